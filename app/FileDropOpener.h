// FileDropOpener: files dropped on the main window are opened, each in turn.
#pragma once

#include <QObject>
#include <functional>
#include <string>

class QWidget;

// Watches `window` (which it makes accept drops) and calls `open` with the
// path of each local file dropped on it.
class FileDropOpener : public QObject {
 public:
  FileDropOpener(QWidget* window, std::function<void(const std::string&)> open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const std::string&)> open_;
};
