// The report option pages without their windows: what each page shows, its value checks and what it writes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

class PLLReport;
struct PhaseNoiseEntry;

// The offset list of the phase-noise table: values separated by commas, each
// an expression with engineering suffixes; at most kMaxOffsets are read and
// the rest ignored. Throws BadSyntax ("Comma Expected" carries no position).
std::vector<double> ParseOffsetList(const std::string& text);
inline constexpr int kMaxOffsets = 100;
// A new count discards the entries' values, the same count keeps them; the
// offsets are set in the order given.
void SetPhaseNoiseOffsets(std::vector<PhaseNoiseEntry>& entries, const std::vector<double>& offsets);

// The message of channels that overlap the carrier; empty when neither does.
std::string AdjacentChannelOverlapText(bool channel1, bool channel2);

// Each page reads the report once, when it is built; Save writes the page's
// values back only when all of its checks pass (a refusal is shown as a box
// and `failedControl` names the control to put the focus in).
class ReportOptionPage : public YAUpdateSource {
 public:
  explicit ReportOptionPage(PLLReport* report) : report_(report) {}
  int Notify(int, int, int) override { return 0; }
  int IsWindow() const override { return 1; }

  // The parameter of identifier id (1, 2, ...).
  ELDouble& Param(int id) { return *params_.at(id - 1); }
  int ParamCount() const { return static_cast<int>(params_.size()); }
  int failedControl = 0;

 protected:
  void Define(const char* units, double value);
  double Value(int id) const { return params_.at(id - 1)->Value(); }
  // Shows the refusal; always 0.
  static int Refuse(const char* message);
  bool Fail(const std::string& message, int control);

  PLLReport* report_;  // not owned

 private:
  std::vector<std::unique_ptr<ELDouble>> params_;
};

class PhaseNoiseReportPage : public ReportOptionPage {
 public:
  static constexpr int kTemplate = 240;
  explicit PhaseNoiseReportPage(PLLReport* report);

  int CheckUpdate(int) override { return 0; }
  // Leaving the page: checks the spur count and, unless the page was
  // cancelled, parses the offset list; only when both pass are the options
  // written and the offsets set into the report's entries. On a syntax error
  // the message is shown and *caret is the error's character position (-1
  // when it carries none).
  bool Save(int* caret = nullptr);
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }

  int phaseNoiseTable;
  std::string offsetListText;
  int marginColumn;
  int refSpurs;
  int fracSpurs;
  int fracSpursOnPlot;
  std::string fracSpurCountText;
  int integerBoundarySpur;
  int integerBoundaryOnPlot;
  int fractionalSpurOptionEnabled = 0;

 private:
  bool cancelled_ = false;
};

class PhaseJitterReportPage : public ReportOptionPage {
 public:
  static constexpr int kTemplate = 242;
  explicit PhaseJitterReportPage(PLLReport* report);
  int CheckUpdate(int id) override;
  bool Save();

  int jitter;
  int filter;  // radio index
  int carrierRecovery;
  std::string dampingText;
  std::string orderText;
  int units;  // radio index
};

class FMModReportPage : public ReportOptionPage {
 public:
  static constexpr int kTemplate = 241;
  explicit FMModReportPage(PLLReport* report);
  int CheckUpdate(int id) override;
  bool Save();

  int residualFm;
  int fmSnr;
};

class ACIReportPage : public ReportOptionPage {
 public:
  static constexpr int kTemplate = 243;
  explicit ACIReportPage(PLLReport* report);
  int CheckUpdate(int id) override;
  bool Save();

  int channel1;
  int channel2;
};

class LockTimeReportPage : public ReportOptionPage {
 public:
  static constexpr int kTemplate = 255;
  explicit LockTimeReportPage(PLLReport* report);
  int CheckUpdate(int id) override;
  bool Save();

  int freqLock;
  int phaseLock;
  int lockDetect;
};
