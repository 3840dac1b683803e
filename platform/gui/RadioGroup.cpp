// The radio-group exchange: buttons found by their order among their siblings.
#include "platform/gui/RadioGroup.h"

#include <QRadioButton>
#include <vector>

namespace platform::gui {

namespace {

constexpr const char* kStartsGroup = "ostrelStartsGroup";

std::vector<QRadioButton*> GroupOf(QWidget* first) {
  std::vector<QRadioButton*> buttons;
  if (!first) return buttons;
  QWidget* parent = first->parentWidget();
  const QList<QWidget*> siblings =
      parent ? parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly) : QList<QWidget*>{first};
  const qsizetype start = siblings.indexOf(first);
  for (qsizetype i = start; i >= 0 && i < siblings.size(); ++i) {
    QWidget* w = siblings[i];
    if (i > start && w->property(kStartsGroup).toBool()) break;
    if (auto* radio = qobject_cast<QRadioButton*>(w)) buttons.push_back(radio);
  }
  return buttons;
}

}  // namespace

void StartGroup(QWidget* widget) { widget->setProperty(kStartsGroup, true); }

void ExchangeRadioGroup(QWidget* first, int* index, bool save) {
  const std::vector<QRadioButton*> buttons = GroupOf(first);
  if (save) {
    *index = -1;
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->isChecked()) *index = static_cast<int>(i);
    return;
  }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    QRadioButton* b = buttons[i];
    const bool on = static_cast<int>(i) == *index;
    // An exclusive button refuses to be unchecked by itself; the group must
    // be able to show no choice at all.
    const bool exclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(on);
    b->setAutoExclusive(exclusive);
  }
}

}  // namespace platform::gui
