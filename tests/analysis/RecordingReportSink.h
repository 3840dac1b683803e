// A report stand-in for the analysis tests: options to set, every figure it is handed, in order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "analysis/ReportFigureSink.h"

// Tests set the public options, run the code under test and then read the public members. The
// Is...Enabled calls answer straight from the options, and a figure that was not delivered leaves
// no map entry, so it can be told from a figure of zero.
class RecordingReportSink : public ReportFigureSink {
 public:
  RecordingReportSink() {
    for (double f : {100.0, 1000.0, 10000.0}) offsets.push_back(f);
  }

  // Returns a reference to the live member, so a test may change an option between two runs.
  const ReportOptions& Options() const override { return options; }
  void SetAnalysisFrequency(double hz) override { analysisFrequency = hz; }
  void DisableItemsOutsideRange(double low, double high) override {
    rangeLow = low;
    rangeHigh = high;
  }
  void ClearAnalysisNotes() override { notes.clear(); }
  // Adds no separator, so a test sees exactly the spacing that the caller wrote.
  void AppendAnalysisNotes(const std::string& text) override { notes += text; }
  int IsPhaseNoiseTableEnabled() override { return options.phaseNoiseTable; }
  // An index outside the list gives 0 instead of reading past the vector.
  double GetPhaseNoiseOffset(int index) const override {
    return index >= 0 && index < static_cast<int>(offsets.size()) ? offsets[static_cast<std::size_t>(index)]
                                                                  : 0;
  }
  // A second entry for the same index replaces the first, so the map's size counts distinct rows,
  // not calls.
  void SetPhaseNoiseEntry(int index, const PhaseNoiseEntry& entry) override { entries[index] = entry; }
  int IsJitterEnabled() override { return options.jitter; }
  void SetJitter(double value) override { figures["jitter"] = value; }
  int IsCarrierRecoveryEnabled() override { return options.carrierRecovery; }
  void SetCarrierRecoveryJitter(double value) override { figures["carrier"] = value; }
  int IsResidualFmEnabled() override { return options.residualFm; }
  void SetResidualFm(double hz) override { figures["fm"] = hz; }
  int IsFmSnrEnabled() override { return options.fmSnr; }
  void SetFmSnr(double db) override { figures["fmsnr"] = db; }
  int IsAcpEnabled1() override { return options.acp1; }
  void SetAcp1(double dbc) override { figures["acp1"] = dbc; }
  int IsAcpEnabled2() override { return options.acp2; }
  void SetAcp2(double dbc) override { figures["acp2"] = dbc; }
  int IsRefSpursEnabled() override { return options.refSpurs; }
  // The number becomes part of the key: k = 1 is stored as "ref1".
  void SetRefSpur(int k, double dbc) override { figures["ref" + std::to_string(k)] = dbc; }
  int IsFracSpurEnabled() override { return options.fracSpurs; }
  int GetFracSpurCount() const override { return options.fracSpurCount; }
  void SetFracSpur(int index, const SpurLevel& spur) override { fracSpurs[index] = spur; }
  void SetFracSpurMessage(const char* text) override { fracMessage = text; }
  int GetSpurEstimateCount() const override {
    return options.fracSpurCount + (options.integerBoundarySpur ? 1 : 0);
  }
  // The argument is noted before the answer is given, so a test can see it even when the spur is
  // off. Not applicable overrides the option.
  int IsIntegerBoundarySpurEnabled(int notApplicable) override {
    boundaryNotApplicable = notApplicable;
    return notApplicable ? 0 : options.integerBoundarySpur;
  }
  void SetIntegerBoundarySpur(const SpurLevel& spur) override {
    boundary = spur;
    boundarySet = true;
  }
  void SetLoopFilterDesignNote(int designed) override { designNote = designed; }
  int designNote = -1;

  // Ask this before reading figures[name], because operator[] on a map inserts a zero for a
  // missing key and the figure would then seem present.
  bool Has(const std::string& name) const { return figures.count(name) != 0; }

  ReportOptions options;
  std::vector<double> offsets;
  double analysisFrequency = 0;
  double rangeLow = 0, rangeHigh = 0;
  std::string notes;
  std::map<int, PhaseNoiseEntry> entries;
  std::map<std::string, double> figures;
  std::map<int, SpurLevel> fracSpurs;
  // Differs from the empty string, which the code under test may send as a real message.
  std::string fracMessage = "(none)";
  // Stays at -1 until the boundary spur question has been asked.
  int boundaryNotApplicable = -1;
  SpurLevel boundary;
  bool boundarySet = false;
};
