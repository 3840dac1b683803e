// The editor's printing: the printer that Print Setup chooses, and the page in front (a worksheet, a table's
// list, the parameter list or the text page) printed or previewed on it.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

class FramePrinting {
 public:
  // The dialogs of a print run; tests answer them themselves. An empty member takes the desktop's dialog.
  struct Dialogs {
    // The print dialog over the printer; false on Cancel.
    std::function<bool(QWidget* parent, QPrinter& printer)> print;
    // The preview, already filled; the desktop's runs it modally.
    std::function<void(QPrintPreviewDialog& preview)> preview;
    // The page setup dialog; false on Cancel (the printer then stays as it was).
    std::function<bool(QWidget* parent, QPrinter& printer)> setup;
  };

  FramePrinting();
  ~FramePrinting();
  FramePrinting(const FramePrinting&) = delete;
  FramePrinting& operator=(const FramePrinting&) = delete;

  void SetDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }
  QPrinter& Printer();

  // Whether the view is one that prints.
  static bool CanPrint(const QWidget* view);
  // False when there was nothing to print, the user cancelled or printing failed (`message` says why
  // when it failed).
  bool Print(QWidget* parent, QWidget* view, std::string* message = nullptr);
  void Preview(QWidget* parent, QWidget* view);
  void Setup(QWidget* parent);

 private:
  std::unique_ptr<QPrinter> printer_;
  Dialogs dialogs_;
};
