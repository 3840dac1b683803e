// TimeDomainSettings: the editable settings of the transient simulation, their checks, defaults,
// stored record and chip-programming section.
#pragma once

#include <cstdint>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YADataSource.h"

class SimpleIniFile;
class YAWorkbookDocObject;
namespace platform {
class Archive;
}

class TimeDomainSettings : public YADataSource {
 public:
  static constexpr int kVersion = 15;
  static constexpr int kMessageCode = 2000;
  static constexpr std::uint32_t kEnabled = 0x10000000;
  // Ramp family flags of the 24-bit register family.
  static constexpr std::uint32_t k24BitFamilies = 0x200000 | 0x400000 | 0x800000;
  enum Type { kPowerOn = 0, kFreqChange = 1, kModulation = 2 };

  explicit TimeDomainSettings(YAWorkbookDocObject* parent);
  ~TimeDomainSettings() override;

  // 0 when a failing check belongs to the parameter mask names; nothing is checked while disabled.
  int ValidateInputs(int mask) override;
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }
  void Calculate(YARecalcManager*, int) override {}

  // "Stop Time" 50 / fPD and "Max Time Step" 0.05 / fPD (fPD 10 kHz when not positive).
  void ResetTimes(double fPD);
  // Even multiples of the chip's deviation resolution r, at most its maximum word M; a chip without a
  // resolution leaves the value as entered.
  static double SnapDeviation(double value, double r, int M);
  // The default stop time of a step: slew plus settling from the filter's bandwidth B and phase margin.
  static double DefaultStepStopTime(double B, double pm, double fPD, double fNew, double fOld,
                                    double autocal);

  void Serialize(platform::Archive& ar);
  void WriteProgramSettings(SimpleIniFile& file);

  int Is24BitFamily() const { return (rampFamilyFlags & k24BitFamilies) != 0; }
  int ModulationKind() const { return modulation.GetOptionIndex(); }
  // The frequency a run ends on is the "New Frequency" of a change of frequency and the "Frequency" of
  // the other types.
  void NameNewFrequency();

  int type = kFreqChange;
  int modulationAvailable = 0;
  std::uint32_t rampFamilyFlags = 0;
  std::uint32_t flags = kEnabled;
  int bandChoiceCount = 0;
  double deviationResolution = 0;
  int maxDeviationWord = 0;
  double pdFrequency = 0;

  ELModel typeChoice, autocal, bandSel, modulation, rampDelay, triangleDelay, clockSource, enableFastlock,
      rampFsk, rampAnalysis;
  ELDouble startFrequency, newFrequency, stopTime, maxTimeStep, maxFreqStep, bscDiv, dclkMode, timeout,
      slTimeout, alcTimeout, autocalTime, bandSelectTime, deviationPP, dataRate, phaseValue, phaseDeviation,
      rampDev, rampTime, modPeriod, modFreq, clk1, clk2, nSteps, dev, devOffset, clk2B, nStepsB, devB,
      devOffsetB, rampDevB, delayStartWord, delay, fskDev, fskDevOffset, fskDeviation, rampNo, skipStart,
      skipEnd;

 private:
  void Store(platform::Archive& ar);
  void Load(platform::Archive& ar);
  int Check(int mask, int id, bool bad, const char* text, int result);
};
