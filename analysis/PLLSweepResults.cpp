// The jitter sweep's rows, its recalculation (waiting for its worksheet, posting a run) and its two
// results: the jitter curve and the text summary.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "analysis/PLLManager.h"
#include "analysis/PLLSweepAnalysis.h"
#include "analysis/ReportFigureSink.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YAFormattedTextResult.h"
#include "dataflow/YARealResult.h"
#include "foundation/ValueWithUnits.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "models/VCO.h"

namespace {

const char* const kUnitTexts[4] = {"deg", "s", "evm", "dBc"};

// The result flag under which a plot leaves its curve out.
constexpr std::uint32_t kCurveNoData = 1u << 25;

// Integrated phase noise is shown in dB of the integral.
double Displayed(double value, int units) {
  return units == ReportOptions::kIntegratedNoise ? 20 * std::log10(std::fabs(value) + 1e-30) : value;
}

std::string WithUnits(double value, const char* units, bool autoDigits) {
  ValueWithUnits v(value);
  v.units = units;
  if (autoDigits) v.SetAutoDigits(2, 4);
  return v.Text();
}

// The curve's result flag that asks a plot for a logarithmic X axis: the bandwidths are swept in decades.
constexpr std::uint32_t kLogXFlag = 1u << 5;

// The curve's texts follow the report's jitter units.
void SetCurveTexts(YARealResult& curve, int units) {
  if (units == ReportOptions::kIntegratedNoise) {
    curve.yTitle = "Integrated Phase Noise";
    curve.caption = "Integrated PN";
  } else {
    curve.yTitle = "Jitter from Integrated Phase Noise";
    curve.caption = "Jitter";
  }
  curve.yUnits = kUnitTexts[units];
  curve.xTitle = "Loop Bandwidth";
  curve.xUnits = "Hz";
}

}  // namespace

void PLLSweepAnalysis::AddParameterRows(EdListRows* view, int parent) {
  view_ = view;
  if (!view) return;
  groupRow_ = view->AddRow("Sweep", parent);
  if (!groupRow_) return;
  for (EdListRow*& row : rows_) row = view->AddRow("", groupRow_->id);
  RefreshRows();
}

void PLLSweepAnalysis::SetRowExpanded(int on) {
  if (groupRow_) groupRow_->SetExpanded(on);
}

void PLLSweepAnalysis::RefreshRows() {
  if (!view_ || !groupRow_) return;
  const bool on = IsEnabled();
  groupRow_->SetVisible(on ? 1 : 0);
  if (on) {
    ELDouble* params[3] = {&start, &stop, &pointsPerDecade};
    for (int i = 0; i < 3; ++i) {
      if (!rows_[i]) continue;
      params[i]->ReleaseCells();
      params[i]->CreateCells(rows_[i]);
      params[i]->SetEditable(1);
      rows_[i]->SetVisible(1);
    }
  }
  view_->RecalcLayout();
}

void PLLSweepAnalysis::ConnectDataSources() {
  auto* analysis = manager_ ? dynamic_cast<YADataSource*>(manager_->FindChild("FreqDomain")) : nullptr;
  if (analysis) analysis->AddUser(this, 0xFFFFFFFFu, 2);
}

int PLLSweepAnalysis::JitterUnits() const {
  const ReportFigureSink* report = manager_ ? manager_->GetReportSink() : nullptr;
  const int units = report ? report->Options().jitterUnits : ReportOptions::kSeconds;
  return units >= 0 && units <= 3 ? units : ReportOptions::kSeconds;
}

void PLLSweepAnalysis::Calculate(YARecalcManager*, int force) {
  if (!IsEnabled()) return;
  // Every step of a sweep recalculates the design, and so reaches here: the run is under way.
  if (runner_.IsRunning()) return;
  if (!sheet_ && findWorksheet) sheet_ = findWorksheet(kSheetName, kSheetKind);
  if (sheet_ && (!currentWorksheet || currentWorksheet() != sheet_)) {
    requestState = kWaitingForSheet;
    return;
  }
  if (requestState == kRunPosted) return;
  if (requestState == kRunFinished) {
    requestState = kIdle;
    BuildSummary();
    return;
  }
  if (inputMask_ == 0 && !force) return;
  if (Prepare())
    PostRequest(GetWorkbook(), kRunMessage, kRunCode, &runner_);
  else
    BuildSummary();
}

void PLLSweepAnalysis::BuildSummary() {
  double minimum = 1e99, at = -1;
  for (int i = 0; i < pointCount_; ++i)
    if (values_[i] < minimum) {
      minimum = values_[i];
      at = bandwidths_[i];
    }
  const ReportFigureSink* report = manager_ ? manager_->GetReportSink() : nullptr;
  const int units = JitterUnits();
  const double from = report ? report->Options().jitterStart : 0;
  const double to = report ? report->Options().jitterStop : 0;
  LoopFilterManager* filters = manager_ ? manager_->GetLoopFilterManager() : nullptr;
  LoopFilter* filter = filters ? filters->GetFilter() : nullptr;
  const double margin = filter ? filter->phaseMargin.Value() : 0;
  const VCO* vco = manager_ ? manager_->GetVCO() : nullptr;
  const bool vcoNoise = vco && vco->phaseNoise.GetKind() != 0;
  const bool noise = units == ReportOptions::kIntegratedNoise;

  YAFormattedTextResult& text = *summary_;
  text.lines.Resize(0);
  text.lines.Resize(kSummaryLines);
  text.ClearLines();
  for (int i = 1; i < kSummaryLines; ++i) text.SetTextLine(i, "", 0);
  text.SetHeadingLine(0, noise ? "Sweep Analysis" : "Jitter Sweep Analysis", 0);
  if (flags & kUnavailable) {
    text.SetTextLine(1, "Jitter Sweep disabled", 0);
    text.SetTextLine(2, " to enable, set Loop Filter Specify to Phase Margin", 0);
  } else {
    int line = 1;
    if (!vcoNoise) text.SetTextLine(line++, "Warning - no phase noise defined for VCO", 0);
    char buffer[256];
    const std::string a = WithUnits(from, "Hz", false), b = WithUnits(to, "Hz", false);
    std::snprintf(buffer, sizeof buffer, "Phase Noise integrated from  %s  to  %s", a.c_str(), b.c_str());
    text.SetTextLine(line++, buffer, 0);
    std::snprintf(buffer, sizeof buffer, "Loop Phase Margin held at %4.1f deg", margin);
    text.SetTextLine(line++, buffer, 0);
    if (pointCount_ == 0) {
      // The search's starting values are no result: say that there is none, and why when it is known.
      const bool jitterOff = report && !report->Options().jitter;
      text.SetTextLine(line, jitterOff ? kNoPointJitterOff : kNoPoint, 0);
    } else {
      const std::string least = WithUnits(Displayed(minimum, units), kUnitTexts[units], true);
      const std::string where = WithUnits(at, "Hz", true);
      std::snprintf(buffer, sizeof buffer, "Minimum %s of %s at LBW = %s", noise ? "integrated PN" : "jitter",
                    least.c_str(), where.c_str());
      text.SetTextLine(line, buffer, 0);
    }
  }
  text.computed = 1;
}

YAResult* PLLSweepAnalysis::CreateResult(int typeCode, int) {
  if (typeCode != kCurveId) return nullptr;
  auto* curve = new YARealResult("Jitter", this, kCurveId, -1, 0);
  curve->SetXRange(new YAVectorRange(10));
  // A plot bound before the first sweep takes its title and axes from these.
  curve->flags |= kLogXFlag;
  SetCurveTexts(*curve, JitterUnits());
  return KeepCreatedResult(curve);
}

int PLLSweepAnalysis::CalculateResult(YAResult* result, int) {
  auto* curve = dynamic_cast<YARealResult*>(result);
  if (!curve || curve->typeCode != kCurveId) return 0;
  const int units = JitterUnits();
  SetCurveTexts(*curve, units);
  curve->xMin = start.Value();
  curve->xMax = stop.Value();
  Vector<double> x;
  const int got = GetCurve(curve->values, x);
  // Without points the plot shows no curve rather than a line of zeros; the summary says why.
  curve->flags = got ? (curve->flags & ~kCurveNoData) : (curve->flags | kCurveNoData);
  if (got)
    for (int i = 0; i < curve->values.n; ++i) curve->values[i] = Displayed(curve->values[i], units);
  auto* points = new YAVectorRange(0);
  points->SetPoints(x);
  curve->SetXRange(points);
  return got;
}
