// The splash picture over the main frame at start: it wipes in, and goes after a few seconds or at
// the first key or mouse press, starting the start-up flow when one is wanted.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class CYAApp;

class CSplashWnd : public QWidget {
 public:
  static constexpr int kShowMs = 4000;
  static constexpr int kWipeTickMs = 15;
  static constexpr int kWipeTicks = 25;  // the picture is whole after this many ticks
  static constexpr const char* kMissingPicture = "Failed to find Splash bitmap - check resource defines";

  // Shows the splash over `owner` unless one is showing. Without its
  // picture it says so and the start-up flow runs at once.
  static void Show(CYAApp& app, QWidget& owner);
  static CSplashWnd* Current() { return current_; }
  // Closes the splash; the flow follows when it is wanted.
  void Hide();
  int RowsShown() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CSplashWnd(CYAApp& app, QWidget& owner, const QPixmap& picture);
  ~CSplashWnd() override;

  CYAApp& app_;
  QWidget& owner_;
  QPixmap picture_;
  int rows_ = 0;
  QTimer showTimer_;
  QTimer wipeTimer_;
  static inline CSplashWnd* current_ = nullptr;
};
