// What the widget tests share: one application object on the offscreen platform, and PNG renders at the
// application's scale factor, 100 % or 200 %.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/gui/ProjectFonts.h"

namespace guitest {

class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    // The 200 % pass (the scale factor at 2) lays out on a screen of twice the pixels, so both passes
    // have the same units; an offscreen platform with options of its own is kept.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:"))
      qputenv("QT_QPA_PLATFORM", qgetenv("QT_SCALE_FACTOR") == "2"
                                     ? "offscreen:configfile=" OSTREL_BINARY_DIR "/offscreen-200.json"
                                     : "offscreen");
    app_ = std::make_unique<QApplication>(argc, argv);
    // The fonts the programs set at start-up, so widgets are measured as the programs show them.
    platform::gui::UseProjectFonts();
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

// Writes the widget as this test process shows it: <name>-100.png, or
// <name>-200.png in the 200 % pass; true when written. Qt reads its scale
// factor only when the application object is made, so the 200 % renders come
// from a process of their own: ctest runs every test with "Render" in its name
// a second time (suffix "@200") with QT_SCALE_FACTOR=2, where the widgets are
// laid out at that factor, not merely drawn at twice the pixels.
inline bool SaveRenders(QWidget* w, const std::string& name) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string full = test ? std::string(test->test_suite_name()) + "." + test->name() : name;
  EXPECT_NE(full.find("Render"), std::string::npos)
      << full << " writes renders but has no \"Render\" in its name, so no 200 % pass runs it";
  const double ratio = w->devicePixelRatioF();
  const std::string file = RenderDir() + name + "-" + std::to_string(qRound(ratio * 100)) + ".png";
  return Grab(w, ratio).save(QString::fromStdString(file));
}

}  // namespace guitest
