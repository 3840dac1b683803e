// A picture of part of a drawing for the clipboard: SVG sized in millimetres and a PNG, both drawn through
// the drawing interface, with an optional text first.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

#include "platform/gui/RenderTargets.h"

namespace platform::gui {

struct ClipboardPicture {
  static constexpr const char* kSvgMimeType = "image/svg+xml";
  QByteArray svg;  // one logical unit to 0.1 mm
  QImage png;
  int widthHundredthsMm = 0;
  int heightHundredthsMm = 0;
};

// The drawing inside `bounds` (logical units of 0.1 mm, y up): the SVG at
// its real size, the PNG at `pixelsPerUnit` (its resolution recorded so that
// it has the same size on paper).
ClipboardPicture MakeClipboardPicture(const LogicalRect& bounds, double pixelsPerUnit, const Drawing& draw);
// Replaces the clipboard's contents: the text when not empty, the PNG and the SVG.
void PutOnClipboard(const ClipboardPicture& picture, const std::string& text = std::string());

}  // namespace platform::gui
