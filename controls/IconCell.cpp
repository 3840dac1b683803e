// The icon images come from the program's resources, authored under data/icons.
#include "controls/IconCell.h"

#include <QApplication>
#include <QPalette>

#include "platform/gui/QPainterDrawContext.h"

// Loads the parameter icons and draws one of them centred in a cell. An image's position in the
// name list is the index that a cell's GetImage() refers to, so the order must not change.
platform::gui::ImageList ParameterIcons(int size, double pixelRatio) {
  platform::gui::ImageList images(size, pixelRatio);
  for (const char* name : {"switch-off", "switch-on", "noise-off", "noise-on"})
    images.Add(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
  return images;
}

void PaintIconCell(platform::DrawContext& dc, const ELIconSubItem& cell,
                   const platform::gui::ImageList& images, const platform::LogicalRect& rect) {
  const platform::Colour c = platform::gui::FromQColor(QApplication::palette().color(QPalette::Base));
  dc.SetPen({c, 0, platform::PenStyle::Solid});
  dc.SetBrush({c, false});
  // A hidden icon or an empty image draws nothing, but the pen and brush set above stay selected.
  if (!cell.IsShown()) return;
  const platform::Bitmap& image = images.BitmapAt(cell.GetImage());
  if (image.Empty()) return;
  // Centred in the cell at the list's image size.
  const double side = images.Size() * dc.UnitsPerPixel();
  const double cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
  dc.DrawBitmap(image, {cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2});
}
