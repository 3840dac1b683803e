// PLLSweepAnalysis: the jitter sweep "Sweep": the loop bandwidth stepped over a logarithmic range with
// the whole design recalculated at each step, and the integrated jitter recorded against it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "analysis/ReportFigureSink.h"
#include "analysis/SystemPart.h"
#include "dataflow/ELDouble.h"
#include "dataflow/YARange.h"
#include "dataflow/YAResultsSource.h"
#include "dataflow/YAWorkbookDocObject.h"
#include "foundation/Vector.h"

class EdListRow;
class EdListRows;
class LoopFilter;
class PLLManager;
class PLLSweepAnalysis;
class TimeSimulationProgress;
class YAFormattedTextResult;
class YARealResult;

// Drives one sweep for the document; between Begin and End it exists as the
// running sweep the report hands its jitter to.
class SweepRunner : public JitterSweepRecorder {
 public:
  static constexpr int kBegin = 201, kStep = 202, kEnd = 204;
  // Kind of a recorded point that is kept.
  static constexpr int kJitterPoint = 1;

  void Reset();
  void SetOwner(PLLSweepAnalysis* owner) { owner_ = owner; }
  void SetRange(const YARange* range) { range_ = range; }
  void SetResultsSource(YAResultsSource* source) { wake_ = source; }
  void Begin(PLLManager* manager);
  int More();
  void Step();
  void End();
  void Finish();
  void RecordPoint(int kind, double value);
  void RecordJitter(double value) override { RecordPoint(kJitterPoint, value); }
  bool IsRunning() const { return iterator_ != nullptr; }
  double CurrentBandwidth() const { return bandwidth_; }
  int CurrentIndex() const { return index_; }

  // The document's symbol, which passes the code to every worksheet; absent, only the System hears it.
  std::function<void(int code, SweepRunner* runner)> broadcastToDocument;

 private:
  void BroadcastAll(int code);

  PLLSweepAnalysis* owner_ = nullptr;
  PLLManager* manager_ = nullptr;
  LoopFilter* filter_ = nullptr;
  double savedBandwidth_ = 0;
  const YARange* range_ = nullptr;
  std::unique_ptr<YARangeIterator> iterator_;
  YAResultsSource* wake_ = nullptr;
  double bandwidth_ = 0;
  int index_ = 0;
};

class PLLSweepAnalysis : public YAWorkbookDocObject, public YAResultsSource, public SystemPart {
 public:
  static constexpr int kVersion = 1;
  static constexpr int kHelpContext = 20282;
  static constexpr int kMessageCode = 2000;
  enum Id { kStartId = 0, kStopId = 1, kPointsId = 2 };
  static constexpr int kEnabled = 0x1, kUnavailable = 0x2;
  // Results-source states the sweep drives.
  static constexpr int kIdle = 1, kWaitingForSheet = 2, kRunPosted = 3, kRunFinished = 4;
  // The run the document is asked for: message and code of the post.
  static constexpr int kRunMessage = 32769, kRunCode = 3;
  // Result ids, and the text's number of lines.
  static constexpr int kCurveId = 1, kSummaryId = 2, kSummaryLines = 8;
  static constexpr const char* kSheetName = "JitterSweep";
  static constexpr int kSheetKind = 3;
  // "Pts per decade" is checked against these, and a stored count outside them is refused.
  static constexpr int kMinPointsPerDecade = 5, kMaxPointsPerDecade = 100;
  // The summary's last line when a run recorded no point: in general, and with the report's jitter
  // calculation switched off.
  static constexpr const char* kNoPoint = "No point computed: the sweep's recalculations gave no jitter";
  static constexpr const char* kNoPointJitterOff =
      "No point computed: integrated Phase Jitter is not calculated (Report Options)";

  PLLSweepAnalysis(const char* name, YAWorkbookDocObject* document, PLLManager* manager);
  ~PLLSweepAnalysis() override;

  void SetEnabled(int on);
  bool IsEnabled() const { return (flags & kEnabled) != 0; }
  // A group row "Sweep" and the three parameter rows, shown while the sweep is enabled.
  void AddParameterRows(EdListRows* view, int parent);
  void SetRowExpanded(int on);
  // Follows the frequency analysis: every recalculation of the design reaches the sweep.
  void ConnectDataSources();
  void ApplyContext(const PLLContext& ctx);
  void FillContext(PLLContext& ctx) const;
  void Serialize(platform::Archive& ar);

  // Data flow.
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }
  int ValidateInputs(int id) override;
  void UpdateOutputMask() override { outputMask_ = inputMask_; }
  YAResult* CreateResult(int typeCode, int arg) override;
  int CalculateResult(YAResult* result, int flag) override;
  // Waits for its worksheet, posts a run, or after a run builds the summary.
  void Calculate(YARecalcManager* run, int force) override;

  // Sets the range from the three parameters and readies the runner; false,
  // with the sweep marked unavailable, when the filter is not specified by
  // phase margin. A running sweep is left as it is (false).
  bool Prepare();
  // "Pts per decade" as the count it means, within the checked range.
  int PointsPerDecade() const;
  // The curve: y and x of the recorded points; with fewer than two points, or
  // the sweep unavailable, zeros over the range and 0.
  int GetCurve(Vector<double>& y, Vector<double>& x) const;
  void AppendPoint(double bandwidth, double value);
  // The "JitterAnalysis" text from the recorded points, or why the sweep is unavailable.
  void BuildSummary();
  YAFormattedTextResult& Summary() const { return *summary_; }
  int GetPointCount() const { return pointCount_; }
  SweepRunner& Runner() { return runner_; }
  const YALogarithmicRange& Range() const { return range_; }

  // SystemPart.
  void ApplyDesign(PLLContext& design, std::string&) override { ApplyContext(design); }
  void FillDesign(PLLContext& design) override { FillContext(design); }
  void SerializePart(platform::Archive& ar) override { Serialize(ar); }
  void SetPartEnabled(int on) override { SetEnabled(on); }
  int IsPartEnabled() const override { return IsEnabled() ? 1 : 0; }

  // The document's worksheets as the sweep sees them; absent, the document has no "JitterSweep" sheet.
  std::function<const void*(const char* name, int kind)> findWorksheet;
  std::function<const void*()> currentWorksheet;
  std::function<void(const char* name, bool shown)> showWorksheet;

  int option = 0;
  int flags = kEnabled;
  ELDouble start, stop, pointsPerDecade;

 private:
  void Load(platform::Archive& ar);
  void RefreshRows();
  // The report's jitter unit, 3 meaning integrated phase noise in dBc.
  int JitterUnits() const;

  PLLManager* manager_;
  YAFormattedTextResult* summary_ = nullptr;  // a child
  EdListRows* view_ = nullptr;
  EdListRow* groupRow_ = nullptr;
  EdListRow* rows_[3] = {nullptr, nullptr, nullptr};
  const void* sheet_ = nullptr;  // found once
  SweepRunner runner_;
  YALogarithmicRange range_{1, 10, 10, 1};
  Vector<double> bandwidths_;
  Vector<double> values_;
  int pointCount_ = 0;
};

// What the document does on a posted sweep run, without a document: AutoRecalc
// and the time-domain simulation off, every step recalculated by `recalc`, then
// both restored and the design recalculated once more. With `progress`, a sweep
// still far from done after a second opens its dialog; Cancel there ends the
// sweep after the step it is in, with the points recorded so far.
void RunJitterSweep(PLLSweepAnalysis& sweep, PLLManager& manager, const std::function<void()>& recalc,
                    int* autoRecalc = nullptr, TimeSimulationProgress* progress = nullptr);
