// A paint device that draws nothing: it writes down every call a painter makes on it, with the state each
// call draws with, and the box of device pixels the calls would cover.
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QRectF>
#include <memory>

namespace platform::gui {

class PaintCallRecord final : public QPaintDevice {
 public:
  // Measures as `like` does (resolution and pixel ratio), so that what is drawn on it is laid out as on
  // that device.
  explicit PaintCallRecord(const QPaintDevice& like);
  ~PaintCallRecord() override;

  QPaintEngine* paintEngine() const override;

  // Equal for two recordings exactly when their calls and states are equal; pixmaps and images by their
  // cache keys, which change with their pixels.
  const QByteArray& Calls() const;
  // In the device pixels of the painter's mapping; null when nothing was drawn.
  QRectF Covered() const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  class Engine;
  std::unique_ptr<Engine> engine_;
  int dpiX_, dpiY_;
  double ratio_;
};

}  // namespace platform::gui
