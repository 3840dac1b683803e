// Opening, hooking and forgetting the in-place editors of text boxes.
#include "app/InPlaceBoxEditors.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>

#include "controls/CComboInListView.h"
#include "controls/CListEditCtrl.h"

namespace {

QFont EditorFont(const platform::Font& f, const QFont& base) {
  QFont q = base;
  if (!f.family.empty()) q.setFamily(QString::fromStdString(f.family));
  q.setPixelSize(std::max(1, static_cast<int>(f.height + 0.5)));
  q.setBold(f.bold);
  q.setItalic(f.italic);
  return q;
}

// The character a key that opens an editor types: digits, the keypad's digits, minus and point.
QString KeyText(int vk) {
  if (vk >= '0' && vk <= '9') return QString(QChar(vk));
  if (vk >= 96 && vk <= 105) return QString(QChar('0' + vk - 96));
  if (vk == 109 || vk == 189) return QStringLiteral("-");
  if (vk == 110 || vk == 190) return QStringLiteral(".");
  return QString();
}

QRect ToQRect(const DrawRect& r) {
  const DrawRect n = r.Normalised();
  return QRect(n.left, n.top, std::max(1, n.Width()), std::max(1, n.Height()));
}

}  // namespace

InPlaceBoxEditors::~InPlaceBoxEditors() {
  // The window goes first: its editor commits nothing and the box no longer counts on it.
  if (box_) box_->EditorClosed();
  if (editing_) editing_->ForgetOwner();
  delete editor_.data();
}

void InPlaceBoxEditors::Hook(InPlaceEditing& editing, QWidget* editor, DrawTextBox& box) {
  editor_ = editor;
  editing_ = &editing;
  box_ = &box;
  QPointer<QWidget> self(editor);
  editing.returnFocus = [this] {
    if (returnFocus) returnFocus();
  };
  editing.passKey = [this](int key) {
    if (passKey) passKey(key);
  };
  editing.closed = [this, self] {
    if (editor_ != self) return;
    editor_ = nullptr;
    editing_ = nullptr;
    box_ = nullptr;
    parent_.update();
  };
  editor->show();
  editor->setFocus(Qt::OtherFocusReason);
}

bool InPlaceBoxEditors::OpenBoxTextEditor(DrawTextBox& box, const DrawRect& deviceRect,
                                          const std::string& text, unsigned align,
                                          const platform::Font& font) {
  if (editor_) return false;
  font_ = EditorFont(font, parent_.font());
  auto* edit = new CListEditCtrl(text, &box, &font_, &parent_);
  const unsigned h = align & (platform::TextAlign::Centre | platform::TextAlign::Right);
  edit->setAlignment((h == platform::TextAlign::Centre  ? Qt::AlignHCenter
                      : h == platform::TextAlign::Right ? Qt::AlignRight
                                                        : Qt::AlignLeft) |
                     Qt::AlignVCenter);
  edit->setGeometry(ToQRect(deviceRect));
  const QString typed = KeyText(takePendingKey ? takePendingKey() : 0);
  Hook(*edit, edit, box);
  if (!typed.isEmpty()) edit->TypeFirst(typed);
  return true;
}

bool InPlaceBoxEditors::OpenBoxChoiceEditor(DrawTextBox& box, const DrawRect& deviceRect,
                                            const std::vector<std::string>& options, int current,
                                            bool editable, const std::string& text,
                                            const platform::Font& font) {
  if (editor_) return false;
  font_ = EditorFont(font, parent_.font());
  auto* combo = new CComboInListView(options, current, &box, &font_, &parent_, editable, text);
  // The rectangle is as tall as the drop rows; the box itself stands on its first line, widened by the
  // list's scroll bar.
  QRect r = ToQRect(deviceRect);
  r.setWidth(r.width() + parent_.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  r.setHeight(combo->sizeHint().height());
  combo->setGeometry(r);
  if (takePendingKey) takePendingKey();
  Hook(*combo, combo, box);
  if (!editable) combo->showPopup();
  return true;
}

void InPlaceBoxEditors::ForgetBox(DrawTextBox& box) {
  if (!editor_ || box_ != &box) return;
  if (auto* edit = dynamic_cast<CListEditCtrl*>(editor_.data()))
    edit->OwnerGone();
  else if (auto* combo = dynamic_cast<CComboInListView*>(editor_.data()))
    combo->OwnerGone();
  // The editor may be inside its own commit: it goes once that has returned.
  editor_->hide();
  editor_->deleteLater();
  editor_ = nullptr;
  editing_ = nullptr;
  box_ = nullptr;
}
