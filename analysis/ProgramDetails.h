// The chip-programming assistant without its window: an output frequency and the divider values that
// program the chip for it, each computed from the other, and stepping by channels.
#pragma once

#include <functional>
#include <string>

#include "analysis/SystemDialogs.h"
#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

class PLLSpecifications;

// The design facts come from the system manager's record; what the record
// does not carry (a translation offset, reference doubler and divide-by-2,
// counter limits) keeps its neutral value. Values the chip cannot take are
// not refused but named in the warning text.
class ProgramDetails : public YAUpdateSource {
 public:
  static constexpr int kResourceId = 291;
  static constexpr const char* kCaption = "Chip Programming Assistant";
  enum Id { kFrequency = 0, kR = 1, kA = 2, kB = 3, kFrac = 4, kFrac2 = 5, kVCODivider = 6, kCount = 7 };

  // The input record.
  double referenceFrequency = 1e7;
  double pdFrequency = 1e4;
  double translationOffset = 0;
  bool translationLoop = false;
  int modulus = 0;
  int modulus2 = 0;
  bool fractional = false;
  bool twoModuli = false;
  int prescalerP = 0;
  int fixedPrescaler = 1;
  unsigned vcoDividerMode = 0;  // bits 0-1: 1 inside the loop, 2 outside; bit 2: follows the frequency
  int outsideDivider = 1;
  int insideDivider = 1;
  bool doublerPresent = false;
  bool divideBy2Present = false;
  bool doublerUsed = false;
  bool divideBy2Used = false;
  PLLSpecifications* specifications = nullptr;  // not owned
  int chipType = 0;
  double startFrequency = 1e8;
  double minB = 1;
  double maxB = 281474976710656.0;  // 2^48
  double lowestFrequency = 0;
  double highestFrequency = 1e12;

  ProgramDetails();
  // The record as the system manager fills it.
  void Take(const ProgrammingAssistantValues& values);

  // Reference divider, summary and labels, then the registers of the start frequency.
  void Open();
  void UpdateRegs();
  void UpdateFreq();
  // One channel up or down from the registers; false, nothing changed, below the first channel.
  bool ChannelStep(bool up);
  // A register's own step within its limits, then the frequency.
  void StepRegister(int id, bool up);

  // Called whenever the frequency and registers were worked out again.
  std::function<void()> onChanged;

  ELDouble& Value(int id) { return values_[id]; }
  const ELDouble& Value(int id) const { return values_[id]; }
  double Get(int id) const { return values_[id].Value(); }
  void Set(int id, double v);

  // Chips whose main divider's counters are called A and S.
  bool SCounterNaming() const { return sNaming_; }
  // The warning when the design's facts give no frequency at all (a phase-detector frequency,
  // prescaler, divider or modulus that is not above 0): nothing is worked out then.
  static constexpr const char* kNotComputable =
      "The design gives no divider values: a frequency, divider or modulus is not above 0";
  // The warning when the fractional registers cannot give the frequency asked for and give the nearest
  // channel instead.
  static constexpr const char* kMovedToChannel = "Frequency moved to the nearest channel";
  bool Computable() const;
  const std::string& Summary() const { return summary_; }
  const std::string& ReferenceOptions() const { return options_; }
  bool ShowsReferenceOptions() const { return doublerPresent || divideBy2Present; }
  const std::string& Warning() const { return warning_; }
  const std::string& LabelA() const { return labelA_; }
  const std::string& LabelB() const { return labelB_; }
  // Which fields the window shows.
  bool Shows(int id) const { return shown_[id]; }

  // YAUpdateSource
  int CheckUpdate(int id) override;
  int Notify(int id, int code, int arg) override;
  int IsWindow() const override { return 1; }

 private:
  void ReferenceAndSummary();
  double Ratio() const;

  ELDouble values_[kCount];
  bool shown_[kCount] = {true, true, true, true, true, true, true};
  bool sNaming_ = false;
  bool updating_ = false;
  std::string summary_, options_, warning_, labelA_, labelB_;
};
