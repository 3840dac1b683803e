// What the widget tests share: one application object on the offscreen platform, and PNG renders at 100 % and
// 200 %.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>
#include <string>

namespace guitest {

class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Registered once per test program by the first file that includes this header.
inline ::testing::Environment* const kApp = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// The folder of the renders, under the build folder.
inline std::string RenderDir() {
  const QString dir = QStringLiteral(OSTREL_BINARY_DIR "/gui-renders");
  QDir().mkpath(dir);
  return dir.toStdString() + "/";
}

// The widget as it shows at a device-pixel ratio.
inline QImage Grab(QWidget* w, double ratio) {
  w->ensurePolished();
  // A widget that was never shown has no laid-out size yet.
  if (!w->isVisible()) w->resize(w->sizeHint().expandedTo(w->minimumSize()));
  QImage image(w->size() * ratio, QImage::Format_ARGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  w->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return image;
}

// Writes <name>-100.png and <name>-200.png; true when both were written.
inline bool SaveRenders(QWidget* w, const std::string& name) {
  const std::string base = RenderDir() + name;
  return Grab(w, 1.0).save(QString::fromStdString(base + "-100.png")) &&
         Grab(w, 2.0).save(QString::fromStdString(base + "-200.png"));
}

}  // namespace guitest
