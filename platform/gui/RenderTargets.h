// A drawing rendered off screen: into an image (PNG), as SVG text or as a PDF page.
#pragma once

#include <QImage>
#include <functional>
#include <string>

#include "platform/core/DrawContext.h"

namespace platform::gui {

using Drawing = std::function<void(DrawContext&)>;

// The drawing on a width x height image over a background; the logical
// window is the image in pixels with y up (origin at the bottom left) until
// the drawing sets its own. With a pixel ratio above 1 the image holds that
// many device pixels per pixel (a high-density screen), the sizes stay.
QImage RenderToImage(int width, int height, Colour background, const Drawing& draw, double pixelRatio = 1.0);
bool SavePng(const QImage& image, const std::string& path);
// The drawing as SVG text, width x height in pixels at 96 pixels per inch,
// same logical window.
std::string RenderToSvg(int width, int height, const Drawing& draw);
// One PDF page of the given size in millimetres; the logical window spans the page.
bool RenderToPdf(const std::string& path, double widthMm, double heightMm, const Drawing& draw);

}  // namespace platform::gui
