// Whether every object of a worksheet can be scrolled into view: each one's far edges, with the view
// scrolled to its ends, lie inside the window.
#pragma once

#include <QScrollBar>
#include <sstream>
#include <string>
#include <vector>

#include "app/CYAView.h"
#include "schematic/CYADoc.h"
#include "schematic/DrawObject.h"

namespace apptest {

// The objects of the view's sheet that stay (partly) out of reach at the view's zoom, described; the view
// is left scrolled back to its top left corner.
inline std::vector<std::string> ObjectsOutOfScrollReach(CYAView& view) {
  QScrollBar* h = view.horizontalScrollBar();
  QScrollBar* v = view.verticalScrollBar();
  h->setValue(h->maximum());
  v->setValue(v->maximum());
  const QSize client = view.viewport()->size();
  std::vector<std::string> out;
  for (const DrawObject* o = view.Sheet().FirstObject(); o; o = o->next) {
    DrawRect r;
    o->GetBounds(&r);
    r = r.Normalised();
    // y grows upward: the lowest edge is the smaller y.
    const QPoint farCorner = view.LogicalToDevicePoint({r.right, r.top});
    if (farCorner.x() > client.width() || farCorner.y() > client.height()) {
      std::ostringstream where;
      where << o->Describe(true) << " ends at (" << farCorner.x() << ", " << farCorner.y()
            << ") in a window of " << client.width() << " x " << client.height();
      out.push_back(where.str());
    }
  }
  h->setValue(0);
  v->setValue(0);
  return out;
}

}  // namespace apptest
