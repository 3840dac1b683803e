// The feedback a view shows over its drawing while the user works on it: rubber bands, drag outlines and
// selection handles, as a list of shapes in logical units that the owner sets and clears.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/DrawContext.h"

namespace platform {

struct FeedbackShape {
  enum class Kind {
    Frame,    // a rectangle's outline with the pen: a rubber band, the frame of a group
    Outline,  // a path with the pen: an object's outline while it is dragged
    Handle,   // a square mark of a fixed size in device pixels, centred on a point
    Text,     // lines of text hanging from `at`, left-aligned, in `font` and the pen's colour
  };
  Kind kind = Kind::Frame;
  LogicalRect rect;                // Frame
  Path path;                       // Outline
  LogicalPoint at;                 // Handle
  double size = 6;                 // Handle: the side in device pixels, whatever the zoom
  Pen pen;                         // every kind: the line (of a handle: its border)
  Brush brush{0, true};            // Handle: its inside; Outline: filled unless hollow
  std::vector<std::string> lines;  // Text
  Font font;                       // Text
  double lineHeight = 0;           // Text: the spacing of its lines; `rect` the area they cover

  // A dotted black frame.
  static FeedbackShape RubberBand(const LogicalRect& r);
  static FeedbackShape Frame(const LogicalRect& r, const Pen& pen);
  static FeedbackShape Outline(const Path& path, const Pen& pen);
  // A light-grey square with a dark border, seen on any drawing.
  static FeedbackShape Handle(const LogicalPoint& at, double sizePixels = 6);
  static FeedbackShape Text(const LogicalPoint& at, std::vector<std::string> lines, const Font& font,
                            double lineHeight);

  DeviceRect DeviceArea(const DrawContext::Mapping& mapping) const;
};

// The shapes are drawn over the view's own drawing each time the view
// paints, never drawn twice to remove them: a change repaints the areas the
// old and the new shapes cover, so the drawing beneath comes back as it was.
class FeedbackOverlay {
 public:
  void Set(std::vector<FeedbackShape> shapes);
  void Add(FeedbackShape shape);
  void Clear();
  const std::vector<FeedbackShape>& Shapes() const { return shapes_; }
  bool Empty() const { return shapes_.empty(); }

  // Called after every change, so the view's host repaints.
  void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }

  // Draws every shape through the context, whose mapping the view has set.
  void Draw(DrawContext& dc) const;
  // The device rectangle each shape covers under a mapping, in order, with a
  // margin for its pen.
  std::vector<DeviceRect> DeviceAreas(const DrawContext::Mapping& mapping) const;
  // Their union; empty (zero size) when there are no shapes.
  DeviceRect DeviceBounds(const DrawContext::Mapping& mapping) const;

 private:
  void Changed() const {
    if (changed_) changed_();
  }

  std::vector<FeedbackShape> shapes_;
  std::function<void()> changed_;
};

}  // namespace platform
