// A drawing context that keeps what an object draws as its outline as feedback shapes for a view's overlay,
// so outlines are shown over the drawing and taken away by repainting, never by drawing them twice.
#pragma once

#include "platform/core/DrawContext.h"
#include "schematic/SelectHandle.h"

// Lines, rectangles, ellipses, arcs, polygons and stroked paths become outline or frame shapes in the
// pen of the moment; fills, texts and bitmaps leave nothing. Texts measure as on the context the
// recorder copies its mapping and resolution from.
class OutlineRecorder : public platform::DrawContext {
 public:
  OutlineRecorder(const platform::DrawContext& like, HandleMarks& out);

  double PixelsPerInchX() const override { return like_.PixelsPerInchX(); }
  double PixelsPerInchY() const override { return like_.PixelsPerInchY(); }
  void LineTo(double x, double y) override;
  void Polyline(const std::vector<platform::LogicalPoint>& points) override;
  void Polygon(const std::vector<platform::LogicalPoint>& points) override;
  void Rectangle(const platform::LogicalRect& r) override;
  void Ellipse(const platform::LogicalRect& r) override;
  void Arc(const platform::LogicalRect& box, double startAngle, double sweepAngle) override;
  void FillRect(const platform::LogicalRect&, platform::Colour) override {}
  void StrokePath(const platform::Path& path) override;
  void FillPath(const platform::Path&) override {}
  void StrokeAndFillPath(const platform::Path& path) override { StrokePath(path); }
  void FillRegion(const platform::Region&, platform::Colour) override {}
  void FrameRegion(const platform::Region&, platform::Colour) override {}
  void DrawText(double, double, const std::string&, unsigned) override {}
  platform::LogicalPoint TextExtent(const std::string& text) const override;
  platform::TextMetrics GetTextMetrics() const override;
  void DrawBitmap(const platform::Bitmap&, const platform::LogicalRect&) override {}
  void SetClipRect(const platform::LogicalRect&) override {}
  void ClearClip() override {}

 private:
  void Add(const platform::Path& path);

  const platform::DrawContext& like_;
  HandleMarks& out_;
};
