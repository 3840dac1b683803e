// The in-place option box: filled once, commits on closing its list or losing the focus.
#include "controls/CComboInListView.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "dataflow/EdListRow.h"
#include "schematic/DrawTextBox.h"

CComboInListView::CComboInListView(const std::vector<std::string>& options, int initialIndex,
                                   ELStringSubItem* owner, const QFont* font, QWidget* parent, bool editable,
                                   const std::string& editText)
    : ELModelEdit(parent), InPlaceEditing(owner) {
  Start(options, initialIndex, owner ? owner->GetDropRows() : ELStringSubItem::kDropRows, font, editable,
        editText);
}

CComboInListView::CComboInListView(const std::vector<std::string>& options, int initialIndex,
                                   DrawTextBox* box, const QFont* font, QWidget* parent, bool editable,
                                   const std::string& editText)
    : ELModelEdit(parent), InPlaceEditing(box) {
  Start(options, initialIndex, box ? box->maxDropRows : ELStringSubItem::kDropRows, font, editable, editText);
}

void CComboInListView::Start(const std::vector<std::string>& options, int initialIndex, int rows,
                             const QFont* font, bool editable, const std::string& editText) {
  if (font) setFont(*font);
  setMaxVisibleItems(rows);
  for (const std::string& o : options) addItem(QString::fromStdString(o));
  setCurrentIndex(initialIndex >= 0 && initialIndex < count() ? initialIndex : -1);
  if (editable) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setMaxLength(kMaxEditLength);
    lineEdit()->setText(QString::fromStdString(editText));
    lineEdit()->selectAll();
    // Enter and Escape in the edit field end the edit as in the box itself.
    lineEdit()->installEventFilter(this);
  }
  connect(this, &QComboBox::activated, this, [this](int) { FinishEdit(); });
  setFocus(Qt::OtherFocusReason);
}

bool CComboInListView::FinishEdit() {
  // What an editable box shows is its edit field, typed or chosen.
  std::string text;
  if (isEditable())
    text = currentText().toStdString();
  else
    GetText(&text);
  QPointer<CComboInListView> self(this);
  if (!Finish(text)) return false;
  if (self) {
    hide();
    deleteLater();
  }
  return true;
}

bool CComboInListView::EndKey(int qtKey) {
  if (qtKey != Qt::Key_Escape && qtKey != Qt::Key_Return && qtKey != Qt::Key_Enter) return false;
  if (qtKey == Qt::Key_Escape) Cancel();
  if (returnFocus) returnFocus();
  return true;
}

bool CComboInListView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && EndKey(static_cast<QKeyEvent*>(event)->key())) return true;
  return ELModelEdit::eventFilter(watched, event);
}

void CComboInListView::keyPressEvent(QKeyEvent* event) {
  if (EndKey(event->key())) {
    event->accept();
    return;
  }
  ELModelEdit::keyPressEvent(event);
}

void CComboInListView::hidePopup() {
  ELModelEdit::hidePopup();
  // Closing the list ends the edit once the choice it made has arrived.
  QPointer<CComboInListView> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self && !self->IsClosed() && !self->IsFinishing() && self->returnFocus) self->returnFocus();
  });
}

void CComboInListView::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // The box's own list taking the focus as it opens is no end of the edit.
  if (IsClosed() || IsFinishing() || event->reason() == Qt::PopupFocusReason ||
      event->reason() == Qt::ActiveWindowFocusReason || view()->isVisible())
    return;
  if (FinishEdit()) return;
  QPointer<CComboInListView> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self && !self->IsClosed()) self->setFocus(Qt::OtherFocusReason);
  });
}
