// One curve of a plot: bound to a result by the plot, copies its values and display flags on every
// recalculation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dataflow/ClockWaveform.h"
#include "dataflow/YATraceUser.h"
#include "foundation/Vector.h"

class ClippedDC;
class PlotDocument;
class RectPlotAxis;
class YARange;
class YAResult;

// Bits of a result's flag word that traces and plots read.
namespace TraceFlag {
constexpr std::uint32_t kAutoScaleFirst = 1u << 0;
constexpr std::uint32_t kAutoScaleAlways = 1u << 1;
constexpr std::uint32_t kResultXLimits = 1u << 2;
constexpr std::uint32_t kResultYLimits = 1u << 3;
constexpr std::uint32_t kLogX = 1u << 5;
constexpr std::uint32_t kLogY = 1u << 6;
constexpr std::uint32_t kNoLine = 1u << 12;
constexpr std::uint32_t kPoints = 1u << 13;
constexpr std::uint32_t kStems = 1u << 14;
constexpr std::uint32_t kSteps = 1u << 15;
constexpr std::uint32_t kBars = 1u << 16;
constexpr std::uint32_t kLegend = 1u << 17;
constexpr std::uint32_t kRanges = 1u << 18;
constexpr std::uint32_t kOverlay = 1u << 19;
constexpr std::uint32_t kPlainX = 1u << 20;
constexpr std::uint32_t kPlainY = 1u << 21;
constexpr std::uint32_t kPlainY2 = 1u << 22;
constexpr std::uint32_t kTitleIsPlotTitle = 1u << 24;
constexpr std::uint32_t kPlotDisabled = 1u << 25;
constexpr std::uint32_t kNoMarker = 1u << 26;
}  // namespace TraceFlag

// Trace identifiers inside a plot.
namespace TraceId {
constexpr int kMain = 0;
constexpr int kSecond = 1;
constexpr int kFirstSaved = 100;
constexpr int kLastSaved = 999;
constexpr int kMask = 1001;
}  // namespace TraceId

struct TraceHighlight {
  int first = 0;
  int last = 0;
  std::uint32_t colour = 0;
};

class YAPlotTrace : public YATraceUser {
 public:
  YAPlotTrace() = default;
  ~YAPlotTrace() override;

  void SetDocument(PlotDocument* owner, int traceId);
  // Registers as a user of the result (of its parent when it is a
  // companion) and copies its data at once when it is already computed.
  YAResult* BindResult(YAResult* r);
  void Calculate(YARecalcManager* run, int force) override;
  int IsInUse() override { return shown; }
  // The data-flow query names a trace by its identifier (the mask trace's asks
  // whether a plot shows the mask the report measures margins against).
  int UsesSource(const void* source) override {
    return reinterpret_cast<std::uintptr_t>(source) == static_cast<std::uintptr_t>(id) && UsesTrace(id);
  }
  std::string GetTraceLabel() const override { return label; }
  // Nonzero when traceId is this trace's and it is shown with data.
  int UsesTrace(int traceId) const { return traceId == id && shown && hasData; }

  void Draw(ClippedDC& dc, const RectPlotAxis& x, const RectPlotAxis& y, const RectPlotAxis& y2) const;

  // Widen the limits by this trace's data; true when it contributed.
  bool GetXExtents(double& min, double& max) const;
  bool GetYExtents(double& min, double& max) const;
  bool ValueAtInterpolated(double& x, double& y, int& index) const;
  bool ValueAtNearest(double& x, double& y, int& index) const;
  int GetWaveformCount() const { return waveformCount; }
  int ShownWaveformCount() const;
  bool GetWaveformLabel(int i, std::string& text, double& y) const;
  // A detached copy for "&SaveTrace", owned by the caller.
  YAPlotTrace* CloneAsSaved(bool singleTrace) const;
  void SetData(const Vector<double>& x, const Vector<double>& y, bool asLine);
  bool CanExport() const;
  bool IsResultValid() const;
  bool IsMarkerAllowed() const;
  int HandleCommand(int, void*) { return 0; }
  const YARange* GetXRange() const { return xRange.get(); }

  PlotDocument* document = nullptr;
  int id = 0;
  std::string name;
  YAResult* result = nullptr;  // not owned; null for saved and file traces
  std::string label;
  int axesReady = 0;
  int hasData = 0;
  int shown = 1;
  int drawLine = 1;
  int drawPoints = 0;
  int drawStems = 0;
  int drawSteps = 0;
  int drawBars = 0;
  int hasComponents = 0;
  int hasRanges = 0;
  int maskMode = 0;
  int hasHighlight = 0;
  std::unique_ptr<TraceHighlight> highlight;
  std::string note;
  int noteChanged = 0;
  int waveformCount = 0;
  Vector<ClockWaveform> waveforms;
  int overlayStyle = 0;
  std::uint32_t traceFlags = 0;  // bit 0: left out of auto-scaling
  std::uint32_t colour = 0;      // 0x00BBGGRR
  int onY2 = 0;
  int lineWidth = -1;
  int pointCount = 0;
  Vector<double> values;
  std::unique_ptr<YARange> xRange;
  double yMinStep = 0.0;
  YAPlotTrace* next = nullptr;  // link of the plot's trace list

 private:
  void Refresh() const;
};

// A channel 5/8 of the way to white: 0 -> 159, 255 -> 255.
std::uint32_t LightenColour(std::uint32_t colour);
