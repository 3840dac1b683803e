// The icon images come from the program's resources, authored under data/icons.
#include "controls/IconCell.h"

#include <QApplication>
#include <QPalette>

platform::gui::ImageList ParameterIcons(int size, double pixelRatio) {
  platform::gui::ImageList images(size, pixelRatio);
  for (const char* name : {"switch-off", "switch-on", "noise-off", "noise-on"})
    images.Add(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
  return images;
}

void PaintIconCell(platform::gui::DrawContext& dc, const ELIconSubItem& cell,
                   const platform::gui::ImageList& images, const platform::gui::LogicalRect& rect) {
  const QColor window = QApplication::palette().color(QPalette::Base);
  const platform::gui::Colour c = platform::gui::Rgb(window.red(), window.green(), window.blue());
  dc.SetPen({c, 0, platform::gui::PenStyle::Solid});
  dc.SetBrush({c, false});
  if (!cell.IsShown()) return;
  const QImage image = images.Image(cell.GetImage());
  if (image.isNull()) return;
  // Centred in the cell at the list's image size.
  const double side = images.Size() * dc.UnitsPerPixel();
  const double cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
  dc.DrawImage(image, {cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2});
}
