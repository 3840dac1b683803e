// The in-place edit box: keys passed on to the list, typing through the numeric box's core, commit on focus
// loss.
#include "controls/CListEditCtrl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include "dataflow/EdListRow.h"
#include "dataflow/YAStringSource.h"
#include "platform/gui/VirtualKey.h"
#include "schematic/DrawTextBox.h"

CListEditCtrl::CListEditCtrl(const std::string& text, ELStringSubItem* owner, const QFont* font,
                             QWidget* parent)
    : ELDblEdit(parent), InPlaceEditing(owner) {
  Start(text, owner, font);
}

CListEditCtrl::CListEditCtrl(const std::string& text, DrawTextBox* box, const QFont* font, QWidget* parent)
    : ELDblEdit(parent), InPlaceEditing(box) {
  Start(text, box, font);
}

void CListEditCtrl::Start(const std::string& text, ELStringView* shown, const QFont* font) {
  // The core asks the shown value's source for the unit suffix; the box is no view of that source.
  if (shown) ELStringView::SetSource(shown->GetSource(), shown->GetTag());
  SetWheelSteps(false);
  if (font) setFont(*font);
  setFrame(true);
  setText(QString::fromStdString(text));
  selectAll();
  setFocus(Qt::OtherFocusReason);
}

CListEditCtrl::~CListEditCtrl() { ELStringView::SetSource(nullptr, 0); }

void CListEditCtrl::OwnerGone() {
  ForgetOwner();
  ELStringView::SetSource(nullptr, 0);
}

bool CListEditCtrl::FinishEdit() {
  QPointer<CListEditCtrl> self(this);
  if (!Finish(text().toStdString())) return false;
  if (self) {
    hide();
    deleteLater();
  }
  return true;
}

void CListEditCtrl::TypeFirst(const QString& text) {
  selectAll();
  Type(text);
}

void CListEditCtrl::Type(const QString& typed) {
  const std::string utf8 = typed.toStdString();
  if (utf8.size() == 1)
    TypeChar(utf8[0]);
  else
    insert(typed);
  FitText();
}

void CListEditCtrl::FitText() {
  QWidget* parent = parentWidget();
  const int needed = fontMetrics().horizontalAdvance(text()) + 5 + 2 * (frameGeometry().width() - width());
  if (!parent || width() >= needed) return;
  const int right = std::min(x() + needed, parent->width());
  if (right > x() + width()) resize(right - x(), height());
}

void CListEditCtrl::keyPressEvent(QKeyEvent* event) {
  const int key = platform::gui::ToVirtualKey(event->key());
  switch (key) {
    case ELDblEditCore::kEscape:
      Cancel();
      [[fallthrough]];
    case ELDblEditCore::kReturn:
      event->accept();
      if (returnFocus) returnFocus();
      return;
    case 33:  // Page Up
    case 34:  // Page Down
    case 38:  // Up
    case 40:  // Down
      event->accept();
      if (passKey) passKey(key);
      return;
    default:
      break;
  }
  const QString typed = event->text();
  const bool control = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!typed.isEmpty() && typed.at(0).isPrint() && !control) {
    event->accept();
    Type(typed);
    return;
  }
  QLineEdit::keyPressEvent(event);
  // Every key ends here: the list under the box would take one the box has no use for (a lone Ctrl or
  // Shift on its way to Ctrl+A or a capital) as a key of its own and close the box.
  event->accept();
}

void CListEditCtrl::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A message box of the commit, a menu or another window's activation does not end the edit.
  if (IsClosed() || IsFinishing() || event->reason() == Qt::ActiveWindowFocusReason ||
      event->reason() == Qt::PopupFocusReason)
    return;
  if (FinishEdit()) return;
  QPointer<CListEditCtrl> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self && !self->IsClosed()) self->setFocus(Qt::OtherFocusReason);
  });
}

// The wheel belongs to the list under the box.
void CListEditCtrl::wheelEvent(QWheelEvent* event) { event->ignore(); }
