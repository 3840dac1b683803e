// Settings of the transient simulation: parameters, checks, defaults, record and programming keys.
#include "analysis/TimeDomainSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/RampProgram.h"
#include "analysis/TransientStepCount.h"
#include "design/RecordVersion.h"
#include "foundation/CStringWithID.h"
#include "foundation/CheckedInt.h"
#include "foundation/SimpleIniFile.h"
#include "models/LoadOrKeep.h"
#include "platform/core/Archive.h"

namespace {

// Keeps the editable parameters of a transient run consistent from entry to storage and export.
// The constructor gives each parameter a numeric id, and an edit comes back to CheckUpdate under
// that id, is tested by ValidateInputs and is announced with Changed only when accepted. The
// checks and the deviation snapping also read pdFrequency, deviationResolution and
// maxDeviationWord, plain members that nothing here sets or stores, so they must be current before
// an edit is judged. Store and Load carry the state through an untagged record whose meaning rests
// on field order and version, and WriteProgramSettings turns the same parameters into integer
// words for the chip.
constexpr std::uint32_t kValueFlags = 0x30, kFrequencyFlags = 0x10000030, kWordFlags = 1;
constexpr int kHelpMain = 20270, kHelpModulation = 20278, kHelpAutocal = 20279, kHelpAnalysis = 20281,
              kHelpBand = 20283;

void Choices(ELModel& m, const char* name, YAUpdateSource* owner, int id, std::uint32_t flags, int help,
             std::initializer_list<CStringWithID> list, int selectId) {
  m.Init(name, owner, id, nullptr, flags, help);
  m.SetChoices(list.begin(), static_cast<int>(list.size()), selectId);
}

// The number is passed twice so that one helper serves patterns with a single %d and those with
// two, such as ">= -%d and <= %d"; printf ignores a surplus argument. Text beyond 159 characters
// is cut off.
std::string Format(const char* pattern, int a) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, a);
  return text;
}

// Register words are edited as doubles. A plain cast of a NaN or an out-of-range double to int is
// undefined in C++, so the words of the program section are converted here instead.
int Word(const ELDouble& p) { return CheckedInt(p.Value()); }

}  // namespace

// The third argument of each Init is the id that ValidateInputs and CheckUpdate test against, so
// changing one here silently detaches its check. Ids follow neither declaration nor display order,
// and names do not identify a parameter: "CLK2" is both 15 for the main ramp and 19 for the down
// ramp.
TimeDomainSettings::TimeDomainSettings(YAWorkbookDocObject* parent) : YADataSource(parent) {
  // The option ids must equal the values of the Type enum, because Load copies the selected id
  // straight into type.
  Choices(typeChoice, "Type", this, 5, 1, kHelpMain, {{0, "Power On"}, {1, "Freq Change"}}, 1);
  startFrequency.Init("Start Frequency", this, 0, "Hz", 1e8, kFrequencyFlags, kHelpMain);
  newFrequency.Init("New Freqency", this, 1, "Hz", 1.3e8, kFrequencyFlags, kHelpMain);
  stopTime.Init("Stop Time", this, 3, "s", 0.01, 0x830, kHelpMain);
  maxTimeStep.Init("Max Time Step", this, 2, "s", 1, kValueFlags, kHelpMain);
  Choices(autocal, "VCO Autocal.", this, 23, 0x2000, kHelpAutocal, {{0, "enable"}}, 0);
  maxFreqStep.Init("Max Freq step", this, 24, "Hz", 0, kValueFlags, kHelpAutocal);
  bscDiv.Init("BSC Div", this, 25, "", 1, 0x801, kHelpAutocal);
  dclkMode.Init("DCLK_MODE", this, 48, "", 1, 0x801, kHelpAutocal);
  timeout.Init("Timeout", this, 26, "", 1, 0x801, kHelpAutocal);
  slTimeout.Init("SL Timeout", this, 27, "", 1, 0x801, kHelpAutocal);
  alcTimeout.Init("ALC Timeout", this, 28, "", 1, 0x801, kHelpAutocal);
  autocalTime.Init("AutocalTime", this, 29, "s", 1, kValueFlags, kHelpAutocal);
  bandSelectTime.Init("BandSelectTime", this, 30, "s", 1, kValueFlags, kHelpAutocal);
  Choices(bandSel, "VCO Band Sel", this, 47, 0x2000, kHelpBand, {{0, "N/A"}}, 0);
  Choices(modulation, "Modulation", this, 6, 0, kHelpModulation, {{kFSK, "FSK"}}, kFSK);
  deviationPP.Init("Deviation (p-p)", this, 7, "Hz", 100, kFrequencyFlags, kHelpModulation);
  dataRate.Init("Data Rate", this, 8, "Hz", 1000, kFrequencyFlags, kHelpModulation);
  phaseValue.Init("Phase Value", this, 41, "", 1024, kWordFlags, kHelpModulation);
  phaseDeviation.Init("Phase Deviation", this, 42, "deg", 90, kValueFlags, kHelpModulation);
  rampDev.Init("Ramp Dev", this, 9, "Hz", 100, kFrequencyFlags, kHelpModulation);
  rampTime.Init("Ramp Time", this, 11, "s", 100, kValueFlags, kHelpModulation);
  modPeriod.Init("Mod. Period", this, 12, "s", 100, kValueFlags, kHelpModulation);
  modFreq.Init("Mod. Freq.", this, 13, "Hz", 100, kFrequencyFlags, kHelpModulation);
  clk1.Init("CLK1", this, 14, "", 5, kWordFlags, kHelpModulation);
  clk2.Init("CLK2", this, 15, "", 8, kWordFlags, kHelpModulation);
  nSteps.Init("N steps", this, 16, "", 128, kWordFlags, kHelpModulation);
  dev.Init("DEV", this, 17, "", 1024, kWordFlags, kHelpModulation);
  devOffset.Init("DEV_OFFSET", this, 18, "", 8, kWordFlags, kHelpModulation);
  clk2B.Init("CLK2", this, 19, "", 45, kWordFlags, kHelpModulation);
  nStepsB.Init("N steps", this, 20, "", 4, kWordFlags, kHelpModulation);
  devB.Init("DEV", this, 21, "", 16384, kWordFlags, kHelpModulation);
  devOffsetB.Init("DEV_OFFSET", this, 22, "", 9, kWordFlags, kHelpModulation);
  rampDevB.Init("Ramp Dev", this, 10, "Hz", 100, kFrequencyFlags, kHelpModulation);
  // The named list keeps its backing array alive to the end of the constructor, so several choices
  // can share it. Its ids matter beyond display: WriteProgramSettings writes them unchanged as the
  // 0 or 1 of the enable keys.
  const std::initializer_list<CStringWithID> onOff = {{0, "disable"}, {1, "enable"}};
  Choices(rampDelay, "Ramp Delay", this, 31, 0, kHelpModulation, onOff, 0);
  Choices(triangleDelay, "Triangle Delay", this, 40, 0, kHelpModulation, onOff, 0);
  Choices(clockSource, "Clock Source", this, 32, 0, kHelpModulation, {{0, "Fpd"}, {1, "CLK1"}}, 0);
  delayStartWord.Init("Delay Start Word", this, 33, "", 100, kWordFlags, kHelpModulation);
  delay.Init("Delay", this, 34, "s", 0, kValueFlags, kHelpModulation);
  Choices(enableFastlock, "Enable Fastlock", this, 35, 0, kHelpModulation, onOff, 0);
  Choices(rampFsk, "Ramp FSK", this, 36, 0, kHelpModulation, onOff, 0);
  fskDev.Init("DEV", this, 37, "", 16384, kWordFlags, kHelpModulation);
  fskDevOffset.Init("DEV_OFFSET", this, 38, "", 9, kWordFlags, kHelpModulation);
  fskDeviation.Init("Deviation", this, 39, "Hz", 100, kFrequencyFlags, kHelpModulation);
  Choices(rampAnalysis, "Ramp Analysis", this, 43, 0, kHelpAnalysis, {{0, "OFF"}, {1, "ON"}}, 0);
  rampNo.Init("  Ramp No.", this, 44, "", 2, kWordFlags, kHelpAnalysis);
  skipStart.Init("  Skip Start", this, 45, "", 2, kWordFlags, kHelpAnalysis);
  skipEnd.Init("  Skip End", this, 46, "", 0, kWordFlags, kHelpAnalysis);
}

TimeDomainSettings::~TimeDomainSettings() = default;

// The two times stay in a ratio of 1000 maximum steps per run. At 1 MHz they become 50 us and 50
// ns; with a zero, negative or NaN frequency they become 5 ms and 5 us.
void TimeDomainSettings::ResetTimes(double fPD) {
  const double P = fPD > 0 ? fPD : 10000;
  stopTime.SetValue(50 / P, 0);
  maxTimeStep.SetValue(0.05 / P, 0);
}

double TimeDomainSettings::SnapDeviation(double value, double r, int M) {
  // A chip that states no resolution gives nothing to snap to; forcing 0 would lose the entry.
  if (!(r > 0)) return value;
  // Rounds to the nearest multiple of 2r, with halves going up. For r = 100, an entry of 1050
  // gives floor(5.75) = 5 words and so 1000, while 1100 gives 6 words and so 1200.
  const double words = std::floor(value / (2 * r) + 0.5);
  // The limit M counts words of 2r, not hertz, so the largest result is 2 * r * M: with r = 100
  // and M = 4, the 5 words of an entry of 1050 are cut to 4, giving 800.
  return std::min(static_cast<double>(M), words) * 2 * r;
}

// Adds three times: the slew across the frequency change, k periods of the loop bandwidth for
// settling, and the autocalibration. The bandwidth is limited to the phase detector frequency. B,
// fPD and fNew must be positive, since the formula divides by them. For a 100 MHz step to 1 GHz
// with fPD = 1 MHz and B = 10 kHz at a margin of 50 degrees, slew is 152 us and settling 650 us,
// so 802 us plus autocalTime.
double TimeDomainSettings::DefaultStepStopTime(double B, double pm, double fPD, double fNew, double fOld,
                                               double autocalTime) {
  const double f0 = std::min(fPD, B);
  double k = 6.5;
  // Up to 60 degrees the settling factor stays at 6.5. Above that it grows with the tangent: 70
  // degrees gives (2.747 * 4.4 + 0.6) * 1.2, about 15.2.
  if (pm > 60) {
    k = (std::tan(pm * M_PI / 180) * ((pm - 60) * 0.1 + 3.4) + 0.6) * 1.2;
    // The tangent explodes near 90 degrees and turns negative beyond it; the clamp keeps k between
    // 6.5 and 200, so the stop time stays finite and positive.
    k = std::clamp(k, 6.5, 200.0);
  }
  double slew = std::fabs(fNew - fOld) * fPD * 0.152 / (f0 * f0 * fNew);
  // Limits the slew part to 100000 phase detector cycles, so a very narrow loop bandwidth cannot
  // make the default run arbitrarily long.
  if (slew * fPD > 1e5) slew = 1e5 / fPD;
  return slew + k / f0 + autocalTime;
}

// Results are chained: a passing check hands back the result so far, so an earlier failure is not
// wiped out by a later success. Every call must therefore take r in and assign it back.
int TimeDomainSettings::Check(int mask, int id, bool bad, const char* text, int result) {
  if (!bad) return result;
  return ReportParamError(mask, id, kMessageCode, text, result);
}

// Each check is written so that a NaN from a damaged file fails it: the ramp words are cast to
// int and the times size the run.
int TimeDomainSettings::ValidateInputs(int mask) {
  if (!(flags & kEnabled)) return 1;
  int r = 1;
  const double fPD = pdFrequency;
  r = Check(mask, 0, !(startFrequency.Value() >= 0), "FOld must be >= 0", r);
  r = Check(mask, 1, !(newFrequency.Value() > 0), "FNew must be > 0", r);
  // While no phase detector frequency is known the lower limit is 1 ms; at 100 kHz it is 10 us.
  r = Check(mask, 3, !(stopTime.Value() >= (fPD > 0 ? 1 / fPD : 0.001)),
            "Stop Time must be at least one phase detector cycle", r);
  r = Check(mask, 2, !(maxTimeStep.Value() > 0), "Max Time Step must be > 0", r);
  // Held against whichever of the two times is being edited.
  const std::string steps = TransientStepCountError(stopTime.Value(), maxTimeStep.Value());
  r = Check(mask, mask == 3 ? 3 : 2, !steps.empty(), steps.c_str(), r);
  // A parameter flagged NotUsed is skipped, so a leftover value that the present settings do not
  // use cannot block an edit.
  auto used = [](const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::NotUsed) == 0; };
  r = Check(mask, 7, used(deviationPP) && !(deviationPP.Value() > 0), "Deviation must be >= 0", r);
  r = Check(mask, 8, used(dataRate) && !(dataRate.Value() > 0), "DataRate must be > 0", r);
  const double c1 = clk1.Value(), c2 = clk2.Value();
  r = Check(mask, 14, used(clk1) && !(c1 > 0 && c1 <= 4095),
            Format("CLK1 must be > 0 and < %d", 4095).c_str(), r);
  r = Check(mask, 15, used(clk2) && !(c2 >= 1 && c2 <= 4095),
            Format("CLK2 must be > 0 and < %d", 4095).c_str(), r);
  // Needs both values, so it comes in addition to the separate range checks: 1 with 2 passes, 1
  // with 1 does not. The failure is reported under CLK2's id even when CLK1 is the one being
  // edited.
  r = Check(mask, 15, used(clk2) && c2 == 1 && c1 == 1, "at least one of CLK1 and CLK2 must be > 1", r);
  const double n = nSteps.Value();
  r = Check(mask, 16, used(nSteps) && !(n > 0 && n <= 1048575),
            Format("Nsteps must be > 0 and < %d", 1048575).c_str(), r);
  const double d = dev.Value();
  // The register family decides the width of the deviation word, so rampFamilyFlags must be set
  // before DEV is checked.
  if (Is24BitFamily())
    r = Check(mask, 17, used(dev) && !(d >= -8388608 && d <= 8388608),
              Format("MODSTEP must be >= -%d and <= %d", 8388608).c_str(), r);
  else
    r = Check(mask, 17, used(dev) && !(d >= -32767 && d <= 32767),
              Format("DEV must be >= -%d and <= %d", 32767).c_str(), r);
  r = Check(mask, 18, used(devOffset) && !(devOffset.Value() >= 0 && devOffset.Value() <= 9),
            Format("DEV_OFFSET must be >= 0 and <= %d", 9).c_str(), r);
  // One row per parameter that is checked only while it is itself being edited. openLow makes the
  // lower bound exclusive: 0 is refused for the down ramp's step count but accepted for the delay
  // start word.
  struct Own {
    int id;
    const ELDouble* p;
    double low, high;
    bool openLow;
    const char* text;
    int arg;
  };
  const Own own[] = {
      {19, &clk2B, 1, 4095, false, "Down Ramp: CLK2 must be > 0 and < %d", 4095},
      {20, &nStepsB, 0, 1048575, true, "Down Ramp: Nsteps must be > 0 and < %d", 1048575},
      {21, &devB, -32767, 32767, false, "Down Ramp: DEV must be >= -%d and <= %d", 32767},
      {22, &devOffsetB, 0, 9, false, "Down Ramp: DEV_OFFSET must be >= 0 and <= %d", 9},
      {33, &delayStartWord, 0, 4095, false, "Ramp Delay: Delay Start Word must be >= 0 and <= %d", 4095},
      {37, &fskDev, -32767, 32767, false, "Ramp FSK DEV must be >= -%d and <= %d", 32767},
      {38, &fskDevOffset, 0, 9, false, "Ramp DEV_OFFSET must be >= 0 and <= %d", 9},
  };
  for (const Own& o : own) {
    // Unlike the checks above, which run for any mask, these rows are passed over unless mask is
    // exactly their id. Validating another parameter therefore says nothing about them.
    if (mask != o.id || !used(*o.p)) continue;
    const double v = o.p->Value();
    const bool bad = !((o.openLow ? v > o.low : v >= o.low) && v <= o.high);
    r = Check(mask, o.id, bad, Format(o.text, o.arg).c_str(), r);
  }
  return r;
}

// A refused edit returns 0 before Changed is called, so dependents are not told of it.
int TimeDomainSettings::CheckUpdate(int id) {
  if (id == 7) {
    if (!ValidateInputs(7)) return 0;
    // Snapping follows validation, because only a positive entry should be rounded, and precedes
    // Changed, so that dependents see the value the chip can really produce.
    deviationPP.SetValue(SnapDeviation(deviationPP.Value(), deviationResolution, maxDeviationWord), 0);
  } else if (!ValidateInputs(id)) {
    return 0;
  }
  Changed(1);
  return 1;
}

void TimeDomainSettings::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  // Load can throw after it has already overwritten some parameters, so it is not called directly
  // but handed to LoadOrKeep together with a way to write out the current state.
  LoadOrKeep(
      ar, [this](platform::Archive& a) { Store(a); }, [this](platform::Archive& a) { Load(a); });
}

// Fields carry no names in the record, so this order must match what Load reads at version
// kVersion, and it differs from the constructor's order (maxTimeStep before stopTime, devB before
// nStepsB). A new field needs a higher kVersion, a write here and a read guarded by that version
// at the same position in Load.
void TimeDomainSettings::Store(platform::Archive& ar) {
  ar.WriteInt16(kVersion);
  ar.WriteInt32(type);
  ar.WriteInt32(modulationAvailable);
  ar.WriteInt32(static_cast<std::int32_t>(rampFamilyFlags));
  ar.WriteInt32(static_cast<std::int32_t>(flags));
  ar.WriteInt32(bandChoiceCount);
  for (ELDouble* p : {&startFrequency, &newFrequency, &maxTimeStep, &stopTime}) p->Serialize(ar);
  typeChoice.Serialize(ar);
  modulation.Serialize(ar);
  for (ELDouble* p :
       {&deviationPP, &dataRate, &rampDev, &rampTime, &modPeriod, &modFreq, &clk1, &clk2, &nSteps, &dev})
    p->Serialize(ar);
  autocal.Serialize(ar);
  for (ELDouble* p : {&maxFreqStep, &bscDiv, &devOffset, &clk2B, &devB, &devOffsetB, &nStepsB, &rampDevB})
    p->Serialize(ar);
  rampDelay.Serialize(ar);
  clockSource.Serialize(ar);
  delayStartWord.Serialize(ar);
  delay.Serialize(ar);
  triangleDelay.Serialize(ar);
  enableFastlock.Serialize(ar);
  rampFsk.Serialize(ar);
  for (ELDouble* p : {&fskDev, &fskDevOffset, &fskDeviation, &phaseValue, &phaseDeviation, &timeout,
                      &slTimeout, &alcTimeout})
    p->Serialize(ar);
  rampAnalysis.Serialize(ar);
  for (ELDouble* p : {&rampNo, &skipStart, &skipEnd}) p->Serialize(ar);
  bandSel.Serialize(ar);
  for (ELDouble* p : {&dclkMode, &autocalTime, &bandSelectTime}) p->Serialize(ar);
}

void TimeDomainSettings::Load(platform::Archive& ar) {
  const int v = ReadRecordVersion(ar, "time-domain simulation", kVersion);
  // The plain numbers are collected in locals and assigned only after the whole record has been
  // read, so an exception on the way leaves those members as they were. The initial values are
  // what a record too old to hold the field gets.
  int t = kFreqChange, m = 0;
  std::uint32_t ramp = 0, f = kEnabled;
  int bands = 0;
  if (v >= 2) {
    t = ar.ReadInt32();
    m = ar.ReadInt32();
  }
  if (v >= 3) ramp = static_cast<std::uint32_t>(ar.ReadInt32());
  if (v >= 4) {
    f = static_cast<std::uint32_t>(ar.ReadInt32());
    // Versions 4 to 11 stored the flags word, but its enabled bit is not relied on and is forced
    // on. From version 12 the stored bit counts, and a disabled record stays disabled.
    if (v <= 11) f |= kEnabled;
  }
  if (v >= 13) bands = ar.ReadInt32();
  if (t < kPowerOn || t > kModulation)
    throw platform::ArchiveError("time-domain simulation: unknown type " + std::to_string(t), ar.Name());
  for (ELDouble* p : {&startFrequency, &newFrequency, &maxTimeStep, &stopTime}) p->Serialize(ar);
  if (v >= 2) {
    typeChoice.Serialize(ar);
    // The choice's option id becomes the stored type: an id that names no type is refused here, as
    // the stored type is, instead of being written back into a file that no longer opens.
    if (typeChoice.GetChoiceCount() > 0) {
      const int id = typeChoice.GetOptionIndex();
      if (id < kPowerOn || id > kModulation)
        throw platform::ArchiveError("time-domain simulation: the \"Type\" choice names unknown type " +
                                         std::to_string(id),
                                     ar.Name());
      // The choice is the type shown and simulated: a stored type that says otherwise would hold only
      // until the first recalculation, and each save would then write the other one.
      t = id;
    }
    modulation.Serialize(ar);
    deviationPP.Serialize(ar);
    dataRate.Serialize(ar);
  }
  if (v >= 3)
    for (ELDouble* p : {&rampDev, &rampTime, &modPeriod, &modFreq, &clk1, &clk2, &nSteps, &dev})
      p->Serialize(ar);
  if (v >= 4) {
    autocal.Serialize(ar);
    // The stored selection must still be read to keep the archive position right, but before
    // version 10 it is then replaced by the first option.
    if (v < 10) autocal.SelectIndex(0, 0);
    maxFreqStep.Serialize(ar);
    bscDiv.Serialize(ar);
  }
  // Records older than version 5 get an offset of 4, not the 8 that the constructor sets for new
  // settings.
  if (v >= 5)
    devOffset.Serialize(ar);
  else
    devOffset.SetValue(4, 0);
  if (v >= 6)
    for (ELDouble* p : {&clk2B, &devB, &devOffsetB, &nStepsB, &rampDevB}) p->Serialize(ar);
  if (v >= 7) {
    rampDelay.Serialize(ar);
    clockSource.Serialize(ar);
    delayStartWord.Serialize(ar);
    delay.Serialize(ar);
  }
  if (v >= 8) {
    triangleDelay.Serialize(ar);
    enableFastlock.Serialize(ar);
    rampFsk.Serialize(ar);
    for (ELDouble* p : {&fskDev, &fskDevOffset, &fskDeviation}) p->Serialize(ar);
  }
  if (v >= 9)
    for (ELDouble* p : {&phaseValue, &phaseDeviation, &timeout, &slTimeout, &alcTimeout}) p->Serialize(ar);
  if (v >= 11) {
    rampAnalysis.Serialize(ar);
    for (ELDouble* p : {&rampNo, &skipStart, &skipEnd}) p->Serialize(ar);
  }
  if (v >= 13) bandSel.Serialize(ar);
  if (v >= 14) dclkMode.Serialize(ar);
  if (v >= 15) {
    autocalTime.Serialize(ar);
    bandSelectTime.Serialize(ar);
  }
  if (v < 2) stopTime.ChangeStateFlags(0x800, 0);
  type = t;
  modulationAvailable = m;
  rampFamilyFlags = ramp;
  flags = f;
  bandChoiceCount = bands;
  // Has to come after type is assigned, since the name is chosen from it.
  NameNewFrequency();
}

void TimeDomainSettings::NameNewFrequency() {
  newFrequency.Rename(type == kFreqChange ? "New Frequency" : "Frequency");
}

void TimeDomainSettings::WriteProgramSettings(SimpleIniFile& file) {
  file.SelectSection("TransientSettings", true);
  if (type == kPowerOn) {
    file.SetString("Type", "Powerup", true);
    file.SetDouble("Frequency", newFrequency.Value(), true);
  } else if (type == kFreqChange) {
    file.SetString("Type", "FreqChange", true);
    file.SetDouble("StartFreq", startFrequency.Value(), true);
    file.SetDouble("EndFreq", newFrequency.Value(), true);
  } else {
    file.SetString("Type", "Modulation", true);
    file.SetDouble("Frequency", Word(clk1), true);
    const int kind = ModulationKind();
    // Writes each listed parameter as an integer under its key, in list order.
    auto words = [&](std::initializer_list<std::pair<const char*, const ELDouble*>> list) {
      for (const auto& w : list) file.SetInt(w.first, Word(*w.second), true);
    };
    if (kind == kFSK || kind == kPSK) {
      file.SetString("Modulation", "FSK", true);
      words({{"DEV", &dev}, {"DEV_OFFSET", &devOffset}});
    } else if (kind == kSingleRamp || kind == kSingleSawtooth) {
      file.SetString("Modulation", kind == kSingleRamp ? "SingleRamp" : "SingleSawtooth", true);
      words(
          {{"CLK1", &clk1}, {"CLK2", &clk2}, {"DEV", &dev}, {"DEV_OFFSET", &devOffset}, {"Nsteps", &nSteps}});
    } else {
      file.SetString("Modulation",
                     kind == kSawtooth   ? "Sawtooth"
                     : kind == kTriangle ? "Triangle"
                                         : "FastRamp",
                     true);
      words(
          {{"CLK1", &clk1}, {"CLK2", &clk2}, {"DEV", &dev}, {"DEV_OFFSET", &devOffset}, {"Nsteps", &nSteps}});
      // Only the fast ramp has a down ramp of its own; its words come from the B parameters and go
      // under the keys ending in _2.
      if (kind == kFastRamp)
        words({{"CLK2_2", &clk2B}, {"DEV_2", &devB}, {"DEV_OFFSET_2", &devOffsetB}, {"Nsteps_2", &nStepsB}});
      // The switch is written even when it is 0, so the section states that the delay is off; the
      // details follow only when it is on. The last of them depends on the shape: fastlock for a
      // sawtooth, the triangle delay for a triangle, neither for a fast ramp.
      const int delayOn = rampDelay.GetOptionIndex();
      file.SetInt("DEL_START_ENABLE", delayOn, true);
      if (delayOn) {
        file.SetInt("DEL_CLK_SEL", clockSource.GetOptionIndex(), true);
        file.SetInt("DELAY_START_WORD", Word(delayStartWord), true);
        if (kind == kSawtooth) file.SetInt("RAMP_DELAY_FL", enableFastlock.GetOptionIndex(), true);
        if (kind == kTriangle) file.SetInt("TRI_DEL", triangleDelay.GetOptionIndex(), true);
      }
      // Follows the same pattern as the delay: the switch in every case, its two words only when
      // it is on.
      const int fsk = rampFsk.GetOptionIndex();
      file.SetInt("FSK_RAMP", fsk, true);
      if (fsk) {
        file.SetInt("FSK_RAMP_DEV", Word(fskDev), true);
        file.SetInt("FSK_RAMP_DEV_OFFSET", Word(fskDevOffset), true);
      }
    }
  }
  file.SelectSection(nullptr, false);
}
