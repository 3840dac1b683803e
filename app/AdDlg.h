// The welcome pages: one rich-text page of "wel.dat" at a time, with Next and Previous.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

class AdFile;
class QPushButton;
class YARichEditDoc;
class YARichEdViewer;

// Pages are read as they are shown; a page that is missing or damaged is
// skipped over by the buttons, which still step. Without a file only
// "Finished" is offered.
class AdDlg : public QDialog {
 public:
  static constexpr int kResourceId = 270;
  static constexpr int kWelcomeMode = 3;

  // `file` is not owned and may be null.
  AdDlg(const std::string& title, AdFile* file, QWidget* parent = nullptr);
  ~AdDlg() override;

  void OnNext();
  void OnPrevious();
  int Page() const { return page_; }
  QPushButton* FinishedButton() const { return finished_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* PreviousButton() const { return previous_; }
  const YARichEditDoc& Document() const { return *document_; }

 private:
  void ShowPage();
  static void Offer(QPushButton* button, bool on);

  AdFile* file_;
  int page_ = -1;
  std::unique_ptr<YARichEditDoc> document_;
  YARichEdViewer* viewer_;
  QPushButton* previous_;
  QPushButton* web_;
  QPushButton* next_;
  QPushButton* finished_;
};
