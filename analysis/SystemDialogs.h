// The system manager's two dialogs without their windows: the report-options sheet and the
// chip-programming assistant. The GUI installs a runner for each; without one nothing is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PLLSpecifications;
class YAResultsSource;

// The "Report Options" property sheet: its pages, in order, each bound to the report.
class ReportOptionsSheet {
 public:
  static constexpr const char* kCaption = "Report Options";
  static constexpr const char* kPageTitles[5] = {"Phase Noise", "Phase Jitter", "FM Mod", "ACR/ACI",
                                                 "Lock Times"};

  // Shows the sheet modally and returns true for OK; without a runner every sheet answers Cancel.
  using Runner = std::function<bool(ReportOptionsSheet&)>;
  static Runner SetRunner(Runner runner);

  // The first page offers the fractional-N spur estimate only for a fractional-N design.
  ReportOptionsSheet(YAResultsSource* report, bool fractionalN);
  bool DoModal();

  YAResultsSource* GetReport() const { return report_; }
  bool EnablesFractionalSpurOption() const { return fractionalN_; }
  // The pages write straight into the report, so there is nothing to apply before OK.
  bool HasApplyButton() const { return false; }
  const std::vector<std::string>& Pages() const { return pages_; }

 private:
  YAResultsSource* report_;  // not owned
  bool fractionalN_;
  std::vector<std::string> pages_;
};

// What the chip-programming assistant is shown of the design. It reads nothing back.
struct ProgrammingAssistantValues {
  PLLSpecifications* specifications = nullptr;  // not owned
  int chipType = 0;
  double pdFrequency = 0;
  double referenceFrequency = 0;
  bool translationLoop = false;
  bool fractionalN = false;
  // The fractional settings; zero for an integer-N design.
  int modulus = 0;
  int modulus2 = 0;
  bool secondModulus = false;
  int prescalerP = 1;
  double analysisFrequency = 0;  // snapped to the channel grid
  double maxOutputFrequency = 0;
  double minOutputFrequency = 0;
  double feedbackPrescale = 1;
  int feedbackPrescaleInteger = 1;
  // The divider fields of the programming record.
  std::uint32_t vcoDividerMode = 0;
  int outsideDivider = 1;
  int insideDivider = 1;
  // The chip's reference doubler and divide-by-2: whether it has them and whether the design uses them.
  bool doublerPresent = false;
  bool divideBy2Present = false;
  bool doublerUsed = false;
  bool divideBy2Used = false;
};

class ProgrammingAssistant {
 public:
  using Runner = std::function<void(const ProgrammingAssistantValues&)>;
  static Runner SetRunner(Runner runner);
  // Shows the assistant modally; without a runner nothing happens.
  static void Show(const ProgrammingAssistantValues& values);
};
