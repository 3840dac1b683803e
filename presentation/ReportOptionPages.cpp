// The report option pages' checks and their writing into the report's options and phase-noise entries.
#include "presentation/ReportOptionPages.h"

#include "analysis/ReportRecords.h"
#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"
#include "platform/core/DialogData.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"
#include "presentation/PLLReport.h"

namespace {

// Editable with engineering multipliers and the prefix in the units.
constexpr std::uint32_t kParamFlags = 0x30;

}  // namespace

// Alternates between one expression and one comma. The loop tests for the end again after each
// comma, so "1k,10k," is accepted and gives two values, while "1k 10k" fails for want of a comma.
// Empty text gives an empty list.
std::vector<double> ParseOffsetList(const std::string& text) {
  std::vector<double> values;
  SymbolParser parser(text.c_str(), true);
  while (parser.CurrentToken() != SymbolParser::End) {
    // Tested before parsing, so whatever follows the comma after the last permitted value is never
    // evaluated and cannot raise a syntax error.
    if (static_cast<int>(values.size()) == kMaxOffsets) break;
    values.push_back(parser.ParseExpression());
    const int token = parser.CurrentToken();
    if (token == SymbolParser::End) break;
    if (token != ',') throw BadSyntax(-1, "Comma Expected", "");
    parser.NextToken(true);
  }
  return values;
}

// Entries and offsets are paired by index; after the first line both have the same size, so the
// loop cannot run past either.
void SetPhaseNoiseOffsets(std::vector<PhaseNoiseEntry>& entries, const std::vector<double>& offsets) {
  if (entries.size() != offsets.size()) entries.assign(offsets.size(), PhaseNoiseEntry{});
  for (std::size_t i = 0; i < offsets.size(); ++i) entries[i].offset = offsets[i];
}

std::string AdjacentChannelOverlapText(bool channel1, bool channel2) {
  std::string names;
  if (channel1) names = "Channel 1";
  // The second name is lower case only in mid-sentence: "Channel 1 and channel 2", but "Channel 2"
  // alone.
  if (channel2) names += channel1 ? " and channel 2" : "Channel 2";
  if (names.empty()) return names;
  return names + " overlap carrier, reduce bandwidth and/or increase spacing";
}

// Identifiers follow from the order of the calls: the first Define makes parameter 1. Value,
// CheckUpdate and Save use those numbers literally, so reordering or inserting a Define in a
// constructor means renumbering all three.
void ReportOptionPage::Define(const char* units, double value) {
  auto param = std::make_unique<ELDouble>();
  param->Init("", this, static_cast<int>(params_.size()) + 1, units, value, kParamFlags, 0);
  params_.push_back(std::move(param));
}

// The constant 0 lets a CheckUpdate show the box and turn the value down in one return statement.
int ReportOptionPage::Refuse(const char* message) {
  platform::ShowMessageBox(message, platform::MessageButtons::Ok);
  return 0;
}

// Returns false so that Save can leave with it directly. A later successful Save does not reset
// failedControl, so it is meaningful only after a false result.
bool ReportOptionPage::Fail(const std::string& message, int control) {
  platform::ShowMessageBox(message, platform::MessageButtons::Ok);
  failedControl = control;
  return false;
}

// ---- Phase Noise

PhaseNoiseReportPage::PhaseNoiseReportPage(PLLReport* report) : ReportOptionPage(report) {
  // A reference to the report's live options, from which the page takes copies; edits stay in the
  // page until Save. The report must not be null.
  const ReportOptions& o = report->options;
  phaseNoiseTable = o.phaseNoiseTable;
  offsetListText = o.offsetListText;
  marginColumn = o.marginColumn;
  refSpurs = o.refSpurs;
  fracSpurs = o.fracSpurs;
  fracSpursOnPlot = o.fracSpursOnPlot;
  fracSpurCountText = std::to_string(o.fracSpurCount);
  integerBoundarySpur = o.integerBoundarySpur;
  integerBoundaryOnPlot = o.integerBoundaryOnPlot;
}

// Checks come first and writes last, so an early return leaves the report untouched. The spur
// count is checked even on a cancelled page.
bool PhaseNoiseReportPage::Save(int* caret) {
  if (caret) *caret = -1;
  int count = 0;
  // ReadIntField hands back the message to show, and an empty string means the number was read.
  // The accepted count is 1 to 9.
  const std::string range = platform::ReadIntField(fracSpurCountText, 1, 9, &count);
  if (!range.empty()) return Fail(range, 3484);
  std::vector<double> offsets;
  // A cancelled page skips the parse, so a faulty list cannot hold the user on the page.
  if (!cancelled_) {
    try {
      offsets = ParseOffsetList(offsetListText);
    } catch (const BadSyntax& e) {
      std::string text = e.message;
      if (!e.detail.empty()) text += " " + e.detail;
      // Lets the caller place the cursor at the error; it keeps the -1 set on entry in the other
      // failures.
      if (caret) *caret = e.position;
      return Fail(text, 3104);
    }
  }
  ReportOptions& o = report_->options;
  o.phaseNoiseTable = phaseNoiseTable;
  o.offsetListText = offsetListText;
  o.marginColumn = marginColumn;
  o.refSpurs = refSpurs;
  o.fracSpurs = fracSpurs;
  o.fracSpursOnPlot = fracSpursOnPlot;
  o.fracSpurCount = count;
  o.integerBoundarySpur = integerBoundarySpur;
  o.integerBoundaryOnPlot = integerBoundaryOnPlot;
  // The guard matters: after a cancel `offsets` is empty, and passing it on would clear the
  // report's entries.
  if (!cancelled_) SetPhaseNoiseOffsets(report_->phaseNoiseEntries, offsets);
  return true;
}

// ---- Phase Jitter

PhaseJitterReportPage::PhaseJitterReportPage(PLLReport* report) : ReportOptionPage(report) {
  const ReportOptions& o = report->options;
  // Parameters 1 to 4, in the order of the messages in CheckUpdate.
  Define("Hz", o.jitterStart);
  Define("Hz", o.jitterStop);
  Define("Hz", o.carrierLoopBandwidth);
  Define("Hz", o.symbolFilterCutoff);
  jitter = o.jitter;
  filter = o.jitterFilter;
  carrierRecovery = o.carrierRecovery;
  // Damping and order are kept as text and get their range checks in Save, unlike the four
  // parameters, which CheckUpdate judges one at a time.
  dampingText = platform::FormatC("%g", o.dampingFactor);
  orderText = std::to_string(o.butterworthOrder);
  units = o.jitterUnits;
}

// Returns 1 to accept and 0 to refuse. An identifier outside the table also gives 0, but without a
// box; that test protects the index id - 1.
int PhaseJitterReportPage::CheckUpdate(int id) {
  static const char* const kMessages[] = {"Start Frequency must be > 0", "Stop Frequency must be > 0",
                                          "Loop Bandwidth must be > 0",
                                          "Filter Cutoff frequency must be > 0"};
  if (id < 1 || id > 4) return 0;
  return Value(id) > 0 ? 1 : Refuse(kMessages[id - 1]);
}

// The first failing check decides the message and the focus: damping from 0.01 to 10, then order
// from 0 to 20, then the frequency range.
bool PhaseJitterReportPage::Save() {
  double damping = 0;
  std::string range = platform::ReadDoubleField(dampingText, 0.01, 10, &damping);
  if (!range.empty()) return Fail(range, 3117);
  int order = 0;
  range = platform::ReadIntField(orderText, 0, 20, &order);
  if (!range.empty()) return Fail(range, 3119);
  // Written as a negated "less than" so that equal frequencies, and a NaN, are refused too.
  if (!(Value(1) < Value(2))) return Fail("Start Frequency must be < Stop Frequency", 3114);
  ReportOptions& o = report_->options;
  o.carrierRecovery = carrierRecovery;
  o.jitter = jitter;
  o.jitterStart = Value(1);
  o.jitterStop = Value(2);
  o.carrierLoopBandwidth = Value(3);
  o.symbolFilterCutoff = Value(4);
  o.butterworthOrder = order;
  o.dampingFactor = damping;
  o.jitterUnits = units;
  o.jitterFilter = filter;
  return true;
}

// ---- FM Mod

FMModReportPage::FMModReportPage(PLLReport* report) : ReportOptionPage(report) {
  const ReportOptions& o = report->options;
  // Parameters 1 to 3: start, stop and deviation, matching the message table below.
  Define("Hz", o.fmStart);
  Define("Hz", o.fmStop);
  Define("Hz", o.peakDeviation);
  residualFm = o.residualFm;
  fmSnr = o.fmSnr;
}

// Judges one value by itself; that start lies below stop is left to Save, because the user may
// have to change both in turn.
int FMModReportPage::CheckUpdate(int id) {
  static const char* const kMessages[] = {"Start Frequency must be > 0", "Stop Frequency must be > 0",
                                          "FM Deviation must be > 0"};
  if (id < 1 || id > 3) return 0;
  return Value(id) > 0 ? 1 : Refuse(kMessages[id - 1]);
}

bool FMModReportPage::Save() {
  // The one check across two values, made before the first write so that a refusal changes nothing
  // in the report.
  if (!(Value(1) < Value(2))) return Fail("Start Frequency must be < Stop Frequency", 3111);
  ReportOptions& o = report_->options;
  o.residualFm = residualFm;
  o.fmSnr = fmSnr;
  o.fmStart = Value(1);
  o.fmStop = Value(2);
  o.peakDeviation = Value(3);
  return true;
}

// ---- ACR/ACI

ACIReportPage::ACIReportPage(PLLReport* report) : ReportOptionPage(report) {
  const ReportOptions& o = report->options;
  // Odd identifiers are centre offsets and even ones bandwidths: 1 and 2 belong to the first
  // channel, 3 and 4 to the second. CheckUpdate picks its message by that parity.
  Define("Hz", o.acp1Offset);
  Define("Hz", o.acp1Bandwidth);
  Define("Hz", o.acp2Offset);
  Define("Hz", o.acp2Bandwidth);
  channel1 = o.acp1;
  channel2 = o.acp2;
}

int ACIReportPage::CheckUpdate(int id) {
  if (id < 1 || id > 4) return 0;
  if (Value(id) > 0) return 1;
  return Refuse(id % 2 ? "Center Frequency offset must be > 0" : "Channel bandwidth > 0");
}

bool ACIReportPage::Save() {
  // A channel reaching past the carrier would integrate the carrier itself.
  const bool fails1 = channel1 && Value(1) < Value(2) / 2;
  // Half the bandwidth lies on the carrier's side of the centre. An offset of 25 kHz with a
  // bandwidth of 60 kHz reaches 30 kHz and fails; with 50 kHz it just touches the carrier and
  // passes. A channel that is switched off is not checked.
  const bool fails2 = channel2 && Value(3) < Value(4) / 2;
  // When both channels fail, one message names both and the focus goes to the first.
  if (fails1 || fails2) return Fail(AdjacentChannelOverlapText(fails1, fails2), fails1 ? 3119 : 3121);
  ReportOptions& o = report_->options;
  // Offsets and bandwidths are stored even for a channel that is switched off, so its values
  // return when the page is next built.
  o.acp1 = channel1;
  o.acp2 = channel2;
  o.acp1Offset = Value(1);
  o.acp1Bandwidth = Value(2);
  o.acp2Offset = Value(3);
  o.acp2Bandwidth = Value(4);
  return true;
}

// ---- Lock Times

LockTimeReportPage::LockTimeReportPage(PLLReport* report) : ReportOptionPage(report) {
  const ReportOptions& o = report->options;
  // Parameters 1 and 2 are frequency tolerances, 3 and 4 phase tolerances, 5 the threshold; the
  // comparisons in CheckUpdate depend on this grouping.
  Define("Hz", o.freqLockTolerance1);
  Define("Hz", o.freqLockTolerance2);
  Define("deg", o.phaseLockTolerance1);
  Define("deg", o.phaseLockTolerance2);
  Define("V", o.lockDetectThreshold);
  freqLock = o.freqLock;
  phaseLock = o.phaseLock;
  lockDetect = o.lockDetect;
}

int LockTimeReportPage::CheckUpdate(int id) {
  if (id < 1 || id > 5) return 0;
  if (Value(id) > 0) return 1;
  if (id <= 2) return Refuse("FrequencyTolerance must be > 0");
  if (id <= 4) return Refuse("PhaseTolerance must be > 0");
  return Refuse("Lock Detect Threshold must be > 0V");
}

// Has no check across values, so it cannot refuse and returns true in every case.
bool LockTimeReportPage::Save() {
  ReportOptions& o = report_->options;
  o.freqLock = freqLock;
  o.phaseLock = phaseLock;
  o.lockDetect = lockDetect;
  // Tolerances are written only while their measurement is switched on. With it off, the report
  // keeps its earlier tolerances and edits made on the page are dropped.
  if (freqLock) {
    o.freqLockTolerance1 = Value(1);
    o.freqLockTolerance2 = Value(2);
  }
  if (phaseLock) {
    o.phaseLockTolerance1 = Value(3);
    o.phaseLockTolerance2 = Value(4);
  }
  if (lockDetect) o.lockDetectThreshold = Value(5);
  return true;
}
