// The progress window and its pass over pending events, which lets only its own input through.
#include "app/ProgressDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/gui/DialogUnits.h"
#include "platform/gui/PendingPaint.h"

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    // A drop on the main window opens the files.
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// Drops user input meant for anything outside the dialog for the life of one pump.
class InputOutsideDropped : public QObject {
 public:
  explicit InputOutsideDropped(QWidget* dialog) : dialog_(dialog) { qApp->installEventFilter(this); }
  ~InputOutsideDropped() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsUserInput(event->type())) return false;
    // The window system gives input to the dialog's window first, which
    // passes it on to the widget under the pointer or with the focus.
    if (auto* window = qobject_cast<QWindow*>(watched)) {
      for (QWindow* w = window; w; w = w->transientParent())
        if (w == dialog_->windowHandle()) return false;
      return true;
    }
    for (QObject* o = watched; o; o = o->parent())
      if (o == dialog_) return false;
    return true;
  }

 private:
  QWidget* dialog_;
};

}  // namespace

ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(parent) {
  setModal(false);
  setWindowTitle(QStringLiteral("Progress meter"));
  auto* layout = new QVBoxLayout(this);
  first_ = new QLabel(QStringLiteral("Time simulation in progress "), this);
  second_ = new QLabel(this);
  for (QLabel* l : {first_, second_}) {
    l->setAlignment(Qt::AlignCenter);
    l->setTextFormat(Qt::PlainText);
  }
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &ProgressDialog::reject);
  layout->addWidget(first_);
  layout->addWidget(second_);
  layout->addWidget(bar_);
  layout->addWidget(buttons);
  setMinimumWidth(platform::gui::DialogUnits(font()).X(200));
}

void ProgressDialog::SetTexts(const std::string& first, const std::string& second) {
  first_->setText(QString::fromStdString(first));
  second_->setText(QString::fromStdString(second));
}

void ProgressDialog::SetPos(int percent) { bar_->setValue(std::clamp(percent, 0, 100)); }

int ProgressDialog::Pos() const { return bar_->value(); }

bool ProgressDialog::Pump() {
  if (isVisible()) raise();
  {
    InputOutsideDropped filter(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpMilliseconds);
  }
  platform::gui::LetPendingPaintThrough();
  return cancelled_;
}

void ProgressDialog::reject() { cancelled_ = true; }

// The window's own close button cancels like the Cancel button; the owner's close() still closes.
void ProgressDialog::closeEvent(QCloseEvent* event) {
  if (!event->spontaneous()) {
    // Not QDialog's: that would reject, which here only cancels and keeps the window open.
    event->accept();
    return;
  }
  cancelled_ = true;
  event->ignore();
}
