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
#include <algorithm>
#include <vector>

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

// A window the user can close: the main window, a design window inside it, a dialog. Pop-ups and tips
// close as they always do.
bool IsClosableWindow(QObject* watched) {
  if (auto* window = qobject_cast<QWindow*>(watched)) {
    const Qt::WindowType type = window->type();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  const Qt::WindowType type = widget->windowType();
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::SubWindow;
}

// Drops user input meant for anything outside the dialog for the life of one pump, and holds back a
// close of any other window: closing the main window or a design window would delete the documents the
// running computation works on.
class InputOutsideDropped : public QObject {
 public:
  InputOutsideDropped(QWidget* dialog, std::vector<QPointer<QObject>>& heldCloses)
      : dialog_(dialog), heldCloses_(heldCloses) {
    qApp->installEventFilter(this);
  }
  ~InputOutsideDropped() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      if (IsOwn(watched) || !IsClosableWindow(watched)) return false;
      // Refused for now (a close event left accepted would still close the window), asked again once
      // the computation has ended.
      event->ignore();
      if (std::find(heldCloses_.begin(), heldCloses_.end(), watched) == heldCloses_.end())
        heldCloses_.emplace_back(watched);
      return true;
    }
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
  bool IsOwn(QObject* watched) const {
    if (auto* window = qobject_cast<QWindow*>(watched)) return window == dialog_->windowHandle();
    for (QObject* o = watched; o; o = o->parent())
      if (o == dialog_) return true;
    return false;
  }

  QWidget* dialog_;
  std::vector<QPointer<QObject>>& heldCloses_;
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

ProgressDialog::~ProgressDialog() {
  // The computation has ended: the closes it held back are asked again, from the event loop, once the
  // code that ran it has returned.
  for (const QPointer<QObject>& held : heldCloses_) {
    if (!held) continue;
    QObject* target = held.data();
    QMetaObject::invokeMethod(
        target,
        [target] {
          if (auto* widget = qobject_cast<QWidget*>(target))
            widget->close();
          else if (auto* window = qobject_cast<QWindow*>(target))
            window->close();
        },
        Qt::QueuedConnection);
  }
}

bool ProgressDialog::Pump() {
  if (isVisible()) raise();
  // The paint pass stays inside the filter: a window's close can come with it.
  InputOutsideDropped filter(this, heldCloses_);
  QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpMilliseconds);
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
