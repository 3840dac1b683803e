// The group-box helpers: the controls are found by where they lie, as dialogs place them over the box.
#include "platform/gui/GroupBoxControls.h"

#include <QGroupBox>
#include <functional>

namespace platform::gui {

namespace {

int ForEachInside(QWidget* groupBox, const std::function<void(QWidget*)>& act) {
  if (!qobject_cast<QGroupBox*>(groupBox)) return 0;
  QWidget* parent = groupBox->parentWidget();
  const QRect frame = groupBox->geometry();
  int count = 0;
  if (!parent) {
    act(groupBox);
    return 1;
  }
  for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (sibling->isWindow() || !frame.contains(sibling->geometry())) continue;
    act(sibling);
    ++count;
  }
  if (count > 0) parent->update();
  return count;
}

}  // namespace

int EnableGroupBoxControls(QWidget* groupBox, bool enable) {
  return ForEachInside(groupBox, [enable](QWidget* w) { w->setEnabled(enable); });
}

int ShowGroupBoxControls(QWidget* groupBox, bool show) {
  return ForEachInside(groupBox, [show](QWidget* w) { w->setVisible(show); });
}

}  // namespace platform::gui
