// The colour swatch of dialogs: painted in its colour, changed through the colour dialog.
#include "platform/gui/ColourBox.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

#include "platform/gui/DialogUnits.h"

namespace platform::gui {

ColourBox::ColourBox(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

bool ColourBox::ChooseColour() {
  // Qt's own dialog, so that it is the same on every desktop and tests can reach its buttons.
  QColorDialog dialog(color, this);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (hook_) hook_(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  color = dialog.selectedColor();
  update();
  return true;
}

QSize ColourBox::sizeHint() const { return DialogUnits(font()).Size(20, 12); }

void ColourBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColourBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ChooseColour();
  QWidget::mousePressEvent(event);
}

}  // namespace platform::gui
