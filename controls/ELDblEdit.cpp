// Qt events of the numeric edit box turned into calls of its core; byte positions mapped to characters.
#include "controls/ELDblEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include "platform/gui/DialogFields.h"
#include "platform/gui/InfoTip.h"
#include "platform/gui/KeyChords.h"
#include "platform/gui/VirtualKey.h"

namespace {

// Character index of a byte offset into the UTF-8 form of s.
int CharIndex(const QString& s, int bytes) {
  if (bytes < 0) return static_cast<int>(s.size());
  return static_cast<int>(QString::fromUtf8(s.toUtf8().left(bytes)).size());
}

int ByteOffset(const QString& s, int chars) { return static_cast<int>(s.left(chars).toUtf8().size()); }

}  // namespace

ELDblEdit::ELDblEdit(QWidget* parent) : QLineEdit(parent), ELDblEditCore(static_cast<ELEditWindow&>(*this)) {}

ELDblEdit::~ELDblEdit() = default;

QString ELDblEdit::TipText() const { return tip_ && tip_->isVisible() ? tip_->Text() : QString(); }

std::string ELDblEdit::GetWindowText() const { return text().toStdString(); }

void ELDblEdit::SetWindowText(const std::string& text) { setText(QString::fromStdString(text)); }

void ELDblEdit::GetSel(int* start, int* end) const {
  const QString t = text();
  int from = cursorPosition(), to = from;
  if (hasSelectedText()) {
    from = selectionStart();
    to = from + static_cast<int>(selectedText().size());
  }
  *start = ByteOffset(t, from);
  *end = ByteOffset(t, to);
}

void ELDblEdit::SetSel(int start, int end) {
  const QString t = text();
  const int from = CharIndex(t, start);
  const int to = CharIndex(t, end);
  if (from == to)
    setCursorPosition(from);
  else
    setSelection(from, to - from);
}

void ELDblEdit::ReplaceSel(const std::string& text) { insert(QString::fromStdString(text)); }

void ELDblEdit::ShowTip(const std::string& text) {
  if (!tip_) tip_ = std::make_unique<platform::gui::InfoTip>(this);
  tip_->ShowAt(QString::fromStdString(text), mapToGlobal(QPoint(width() / 2, 0)));
}

void ELDblEdit::HideTip() { tip_.reset(); }

void ELDblEdit::FocusAndSelectAll() {
  selectAll();
  if (hasFocus()) return;
  // Not from inside the focus change that is still running.
  QPointer<ELDblEdit> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    self->setFocus(Qt::OtherFocusReason);
    self->selectAll();
  });
}

bool ELDblEdit::event(QEvent* event) {
  // Return, Escape, F2 and the Ctrl keys are the box's own even where the window has them as accelerators.
  if (platform::gui::AcceptEditorShortcut(event)) return true;
  return QLineEdit::event(event);
}

void ELDblEdit::keyPressEvent(QKeyEvent* event) {
  const int key = platform::gui::ToVirtualKey(event->key());
  switch (PreTranslateKey(key)) {
    case KeyRoute::Eaten:
      event->accept();
      return;
    case KeyRoute::Dialog:
      event->ignore();
      return;
    case KeyRoute::Edit:
      break;
  }
  const bool taken = key != 0 && KeyDown(key);
  const QString typed = event->text();
  const bool control = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!typed.isEmpty() && typed.at(0).isPrint() && !control) {
    // The character arrives whatever the key-down did, as typing always does.
    const std::string utf8 = typed.toStdString();
    if (utf8.size() == 1)
      TypeChar(utf8[0]);
    else if (IsEditable())
      insert(typed);
    event->accept();
    return;
  }
  if (taken) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void ELDblEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  selectOnClick_ = event->reason() == Qt::MouseFocusReason;
  FocusGained();
}

void ELDblEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Another window taking the activation (a message box, a menu) is no move of the focus inside the dialog.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  FocusLost(platform::gui::IsCancelButton(QApplication::focusWidget()));
}

void ELDblEdit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (selectOnClick_) ClickWithoutFocus();
  selectOnClick_ = false;
}

void ELDblEdit::wheelEvent(QWheelEvent* event) {
  if (Wheel(event->angleDelta().y()))
    event->accept();
  else
    QLineEdit::wheelEvent(event);
}
