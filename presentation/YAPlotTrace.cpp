// Trace binding, the copy of a result's data and flags, extents, readouts and saved copies.
#include "presentation/YAPlotTrace.h"

#include <algorithm>
#include <cmath>

#include "dataflow/YAMaskResult.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YAResult.h"
#include "presentation/PlotDocument.h"

namespace {

// Keeps a trace's own copy of a result's values, range, flags and note, so that extents and
// readouts work without going back to the result. BindResult registers the trace for the result's
// signals, and Calculate refreshes the copy and then has the document set up or update its axes. A
// waveformCount above zero switches extents and readouts from values to waveforms. CloneAsSaved
// and SetData fill the same fields without a result.
constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return (b << 16) | (g << 8) | r; }

// The display name: the result's curve label.
const std::string& DisplayName(const YAResult& r) { return r.curveLabel; }

}  // namespace

// Moves each channel five eighths of the way to 255: 0 becomes 159, 192 becomes 231 and 255 stays.
// No channel can pass 255, so none carries into the next; bits above the third byte are dropped.
std::uint32_t LightenColour(std::uint32_t c) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t ch = (c >> shift) & 0xFF;
    out |= (ch + (1275 - 5 * ch) / 8) << shift;
  }
  return out;
}

YAPlotTrace::~YAPlotTrace() = default;

void YAPlotTrace::SetDocument(PlotDocument* owner, int traceId) {
  document = owner;
  id = traceId;
}

void YAPlotTrace::Refresh() const {
  if (document) document->Refresh();
}

YAResult* YAPlotTrace::BindResult(YAResult* r) {
  if (!r) return nullptr;
  result = r;
  // A companion is filled when its parent computes, so the parent signals.
  YAResult* source = r->parentResult ? r->parentResult : r;
  source->AddUser(this, 0xFFFFFFFFu, 1);
  // A result computed before binding makes the trace ready here, so Calculate takes the update
  // path; one computed later goes through axis setup first.
  axesReady = r->computed != 0;
  onY2 = r->secondary;
  yMinStep = r->GetExtraValue();
  // The label is fixed at binding, with the result's name as fallback, while Calculate renews name
  // each time.
  label = !DisplayName(*r).empty() ? DisplayName(*r) : r->GetName();
  hasComponents = r->companionMode == YAResult::kCompanionChain;
  if (axesReady) Calculate(nullptr, 0);
  return r;
}

// While the result is not computed, the values, range and flags of the last computation stay in
// place. The view is refreshed in every case, even with no result bound.
void YAPlotTrace::Calculate(YARecalcManager*, int) {
  noteChanged = 0;
  if (result) {
    YAResult& r = *result;
    hasData = r.HasData();
    if (!r.computed) {
      // Any trace can disable the plot here, but in this method only a computed main trace enables
      // it again.
      if ((r.flags & TraceFlag::kPlotDisabled) && document) document->SetPlotEnabled(false);
    } else {
      name = DisplayName(r);
      if (id == TraceId::kMain && document) {
        if (r.flags & TraceFlag::kTitleIsPlotTitle) document->SetTitle(r.caption);
        document->SetPlotEnabled((r.flags & TraceFlag::kPlotDisabled) == 0);
      }
      lineWidth = -1;
      maskMode = 0;
      // The kind must be tested before the casts, which are unchecked. Each branch sets
      // waveformCount, on which the extents and readouts choose their data.
      if (r.GetResultKind() == YAResult::kClockWaveform) {
        const auto& clocks = static_cast<const YAClockWaveformResult&>(r);
        waveformCount = clocks.waveforms.n;
        pointCount = 0;
        waveforms = clocks.waveforms;
      } else if (r.GetResultKind() == YAResult::kMask) {
        const auto& mask = static_cast<const YAMaskResult&>(r);
        waveformCount = 0;
        maskMode = 1;
        values.Assign(mask.maskValues.n, mask.maskValues.data);
        pointCount = values.n;
        lineWidth = mask.value2;
        colour = static_cast<std::uint32_t>(mask.colour);
      } else {
        waveformCount = 0;
        const Vector<double>* data = r.GetData();
        if (data) {
          values.Assign(data->n, data->data);
        } else {
          values.dimension(0);
        }
        pointCount = values.n;
      }
      const YARange* range = r.GetXRange();
      // The existing range is reused when it can take the new contents; otherwise it is dropped
      // and the next line clones the result's range, so the trace always owns its own.
      if (xRange && (!range || !xRange->CopyFrom(range))) xRange.reset();
      if (!xRange && range) xRange.reset(range->Clone());
      drawLine = (r.flags & TraceFlag::kNoLine) == 0;
      drawPoints = (r.flags & TraceFlag::kPoints) != 0;
      drawStems = (r.flags & TraceFlag::kStems) != 0;
      drawSteps = (r.flags & TraceFlag::kSteps) != 0;
      drawBars = (r.flags & TraceFlag::kBars) != 0;
      hasRanges = (r.flags & TraceFlag::kRanges) != 0;
      hasHighlight = r.HasAttachment();
      if (hasHighlight) {
        // Made once and kept afterwards, so hasHighlight, not the pointer, tells whether a
        // highlight applies.
        if (!highlight) highlight = std::make_unique<TraceHighlight>();
        const auto* real = dynamic_cast<const YARealResult*>(&r);
        if (real && real->attachment) {
          highlight->first = static_cast<int>(real->attachment->words[0]);
          highlight->last = static_cast<int>(real->attachment->words[1]);
          highlight->colour = real->attachment->words[2];
        }
      }
      // This has to follow the flag copies above, because an overlay switches off the line they
      // may have set.
      if (r.flags & TraceFlag::kOverlay) {
        const auto* real = dynamic_cast<const YARealResult*>(&r);
        overlayStyle = real ? real->intValue : 0;
        traceFlags |= 3;
        colour = Rgb(192, 0, 192);
        drawLine = 0;
      } else {
        overlayStyle = 0;
      }
      // Compared before note is overwritten. Only a note appearing or vanishing counts; one text
      // replacing another does not.
      noteChanged = note.empty() != r.thirdText.empty();
      note = r.thirdText;
      // Every trace is ready once it has data; only the main and the second
      // trace set the plot's axes up.
      const bool first = !axesReady;
      // Set before the document is called, because the extents methods refuse a trace that is not
      // ready.
      axesReady = 1;
      if (document && (id == TraceId::kMain || id == TraceId::kSecond)) {
        if (first) {
          if (id == TraceId::kMain)
            document->SetupFromMainTrace(this);
          else
            document->SetupFromSecondTrace(this);
        } else if (id == TraceId::kMain) {
          document->UpdateFromMainTrace(this);
        } else {
          document->UpdateFromSecondTrace(this);
        }
      }
    }
  }
  Refresh();
}

// Only widens the limits passed in, so the caller must seed them and can run several traces over
// the same pair.
bool YAPlotTrace::GetXExtents(double& min, double& max) const {
  if (!axesReady || !xRange) return false;
  min = std::min(min, xRange->GetStart());
  max = std::max(max, xRange->GetStop());
  return true;
}

int YAPlotTrace::ShownWaveformCount() const {
  int shownCount = 0;
  for (int i = 0; i < waveformCount && i < waveforms.n; ++i)
    if (waveforms.data[i].enabled) ++shownCount;
  return shownCount;
}

bool YAPlotTrace::GetYExtents(double& min, double& max) const {
  if (!axesReady) return false;
  if (waveformCount > 0) {
    min = std::min(min, 0.0);
    // Each shown waveform takes 1.5 units, so three give an upper limit of 5.
    max = std::max(max, ShownWaveformCount() * 1.5 + 0.5);
    return true;
  }
  const int n = std::min(xRange ? xRange->GetCount() : pointCount, values.n);
  if (n <= 0) return false;
  // An infinite value cannot be scaled to; the axis fits the others.
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(values.data[i])) continue;
    min = std::min(min, values.data[i]);
    max = std::max(max, values.data[i]);
  }
  if (hasRanges) {
    // Values past the first n come in groups of three, and only the third of each can raise the
    // maximum. With n = 10 and 16 values, indexes 12 and 15 are read.
    for (int k = n; k + 2 < std::min(pointCount, values.n); k += 3)
      if (std::isfinite(values.data[k + 2])) max = std::max(max, values.data[k + 2]);
  }
  return true;
}

bool YAPlotTrace::ValueAtNearest(double& x, double& y, int& index) const {
  if (waveformCount > 0 || !xRange) return false;
  xRange->Locate(&x, &index);
  // The range may hold more points than there are values, so the index is checked against values
  // as well.
  if (index < 0 || index >= values.n) return false;
  y = values.data[index];
  return true;
}

bool YAPlotTrace::ValueAtInterpolated(double& x, double& y, int& index) const {
  if (waveformCount > 0 || !xRange || pointCount <= 0) return false;
  const double t = xRange->Interval(&x, &index);
  if (index < 0 || index >= values.n) return false;
  if (drawSteps || index + 1 >= values.n) {
    y = values.data[index];
  } else {
    // With neighbours 2 and 6 and t = 0.25 this gives 3. Steps and the last value take the branch
    // above, which holds the value at index.
    y = (1 - t) * values.data[index] + t * values.data[index + 1];
  }
  return true;
}

bool YAPlotTrace::GetWaveformLabel(int i, std::string& text, double& y) const {
  if (i < 0 || i >= waveformCount || i >= waveforms.n) return false;
  int shownUpTo = 0;
  for (int k = 0; k <= i; ++k)
    if (waveforms.data[k].enabled) ++shownUpTo;
  // Labels run downwards in list order: with three shown they sit at 4, 2.5 and 1. A hidden
  // waveform still fills text and y, but the method returns false.
  y = 1.5 * ShownWaveformCount() + 1 - 1.5 * shownUpTo;
  text = waveforms.data[i].name;
  return waveforms.data[i].enabled != 0;
}

// The caller owns the copy. It is given neither the result nor a registration as its user, so
// later recalculations leave it as it was.
YAPlotTrace* YAPlotTrace::CloneAsSaved(bool singleTrace) const {
  auto* copy = new YAPlotTrace;
  copy->document = document;
  copy->id = id + TraceId::kFirstSaved;
  copy->name = name;
  copy->label = label;
  copy->axesReady = axesReady;
  copy->hasData = hasData;
  copy->shown = shown;
  copy->drawLine = drawLine;
  copy->drawPoints = drawPoints;
  copy->drawStems = drawStems;
  copy->drawSteps = drawSteps;
  copy->drawBars = drawBars;
  copy->hasComponents = hasComponents;
  copy->hasRanges = hasRanges;
  copy->maskMode = maskMode;
  copy->note = note;
  copy->waveformCount = waveformCount;
  copy->waveforms = waveforms;
  copy->overlayStyle = overlayStyle;
  copy->traceFlags = traceFlags;
  // A lone trace is saved in blue; otherwise the copy is a paler shade of its original.
  copy->colour = singleTrace ? Rgb(0, 0, 255) : LightenColour(colour);
  copy->onY2 = onY2;
  copy->lineWidth = lineWidth;
  copy->pointCount = pointCount;
  copy->values = values;
  if (xRange) copy->xRange.reset(xRange->Clone());
  copy->yMinStep = yMinStep;
  return copy;
}

void YAPlotTrace::SetData(const Vector<double>& x, const Vector<double>& y, bool asLine) {
  // The trace takes ownership of the new range, replacing any earlier one.
  auto* range = new YAVectorRange(x.n);
  range->SetPoints(x);
  xRange.reset(range);
  values = y;
  pointCount = values.n;
  colour = Rgb(0, 0, 255);
  drawLine = asLine;
  drawPoints = !asLine;
  drawStems = drawSteps = drawBars = 0;
  axesReady = 1;
  Refresh();
}

// A trace drawn with neither line nor stems, such as points alone, is not offered for export.
bool YAPlotTrace::CanExport() const { return axesReady && hasData && (drawLine || drawStems) && xRange; }

bool YAPlotTrace::IsResultValid() const { return result && result->computed != 0; }

bool YAPlotTrace::IsMarkerAllowed() const { return result && (result->flags & TraceFlag::kNoMarker) == 0; }
