// The progress window of catalogue fills: two lines, painted as they change.
#include "platform/gui/StatusBoxDialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/gui/DialogUnits.h"
#include "platform/gui/PendingPaint.h"

namespace platform::gui {

// Shows progress from work that blocks the event loop: each text change on a visible box lets
// pending paint through at once. The factory hands ownership of a box to its caller and keeps only
// a plain pointer to the latest one, which the box clears in its destructor.
StatusBoxDialog::StatusBoxDialog(QWidget* parent) : QDialog(parent) {
  setModal(false);
  setWindowTitle(QStringLiteral("Please wait"));
  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel(QStringLiteral("Reading the libraries"), this);
  status_ = new QLabel(this);
  status_->setTextFormat(Qt::PlainText);
  status_->setWordWrap(true);
  layout->addWidget(heading_);
  layout->addWidget(status_);
  const DialogUnits du(font());
  setMinimumSize(du.Size(240, 40));
}

void StatusBoxDialog::SetStatusText(const std::string& text) {
  status_->setText(QString::fromStdString(text));
  // A hidden box only stores the text; there is nothing to paint yet.
  if (isVisible()) LetPendingPaintThrough();
}

void StatusBoxDialog::SetWindowText(const std::string& text) {
  heading_->setText(QString::fromStdString(text));
  setWindowTitle(QString::fromStdString(text));
  if (isVisible()) LetPendingPaintThrough();
}

QString StatusBoxDialog::StatusText() const { return status_->text(); }

namespace {

// Tells the factory when the box it opened goes away.
class OwnedStatusBox : public StatusBoxDialog {
 public:
  explicit OwnedStatusBox(DesktopStatusBoxes* owner) : owner_(owner) {}
  ~OwnedStatusBox() override {
    // With two boxes open, closing the older one must not clear the pointer to the newer, hence
    // the comparison.
    if (owner_->current == this) owner_->current = nullptr;
  }

 private:
  // Not owned, and read in the destructor, so the factory has to outlive its boxes.
  DesktopStatusBoxes* owner_;
};

}  // namespace

std::unique_ptr<StatusBox> DesktopStatusBoxes::OpenStatusBox() {
  auto box = std::make_unique<OwnedStatusBox>(this);
  box->show();
  // Gives the new window a chance to paint before the caller starts its work.
  LetPendingPaintThrough();
  current = box.get();
  return box;
}

}  // namespace platform::gui
