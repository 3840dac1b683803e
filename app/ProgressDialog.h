// ProgressDialog: the modeless progress window with Cancel of long computations on the GUI thread.
#pragma once

#include <QDialog>
#include <QPointer>
#include <cstddef>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;

// The owner sets the texts, shows the dialog, calls SetPos and Pump between
// steps and closes it when done. Cancel (or Escape, or closing the window)
// only sets the cancelled flag; the computation reads it from Pump.
class ProgressDialog : public QDialog {
 public:
  static constexpr int kPumpMilliseconds = 20;

  explicit ProgressDialog(QWidget* parent = nullptr);
  // Asks again the closes of other windows held back while it pumped.
  ~ProgressDialog() override;

  void SetTexts(const std::string& first, const std::string& second);
  // 0 to 100.
  void SetPos(int percent);
  int Pos() const;

  // Brings the dialog to the top and handles what is pending for at most
  // kPumpMilliseconds: painting, timers, and input to this dialog; input to
  // every other window is dropped, so no other command can start inside the
  // computation; a close of another window waits until the dialog is gone.
  // Answers the cancelled flag.
  bool Pump();
  // Windows whose close waits for the end of the computation.
  std::size_t HeldCloses() const { return heldCloses_.size(); }
  bool Cancelled() const { return cancelled_; }

  QLabel* FirstText() const { return first_; }
  QLabel* SecondText() const { return second_; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* first_;
  QLabel* second_;
  QProgressBar* bar_;
  bool cancelled_ = false;
  std::vector<QPointer<QObject>> heldCloses_;
};
