// Autocal timing of multiband VCOs: module-family defaults, rows, band choices and the autocal record.
#include "analysis/VCOModuleTiming.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "analysis/TimeDomainSettings.h"
#include "analysis/TimeSimulationRun.h"
#include "foundation/CStringWithID.h"
#include "foundation/CheckedInt.h"
#include "models/VCO.h"

namespace {

namespace F = TimeDomainFlags;

bool Overridden(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::UserOverride) != 0; }

// A default never replaces what the user typed.
void Default(ELDouble& p, double v) {
  if (!Overridden(p)) p.SetValue(v, 1);
}

int Int(const ELDouble& p) { return CheckedInt(p.Value()); }

// Copies the list into a Vector first, since SetAllowedValues is handed one.
void Allowed(ELDouble& p, std::initializer_list<double> values) {
  Vector<double> v;
  v.Assign(static_cast<int>(values.size()), values.begin());
  p.SetAllowedValues(v);
}

void Limits(ELDouble& p, double lo, double hi) {
  const double pair[2] = {lo, hi};
  p.SetLimits(pair);
}

// A family's starting value, replacing any user override.
void Start(ELDouble& p, double v) {
  // Default would leave a typed value alone; here the override is dropped first so that the
  // starting value applies either way.
  p.ClearUserOverride(0);
  p.SetValue(v, 1);
}

}  // namespace

// Picks a calibration clock d from f by dividing by 2, 4 or 8, then turns fixed times into counts
// of that clock, rounded up so that no wait comes out short. With f = 122.88 MHz, d is 61.44 MHz
// and k is 0, and the 1 us ALC wait becomes ceil(61.44) = 62 counts.
void SetVCOModuleTiming(TimeDomainSettings& s, double f, double C) {
  // The calibration clock must stay at or below 80 MHz.
  double d = f / 2;
  int k = 0;
  if (d > 8e7) {
    d = f / 4;
    k = 1;
  }
  if (d > 8e7) {
    d = f / 8;
    k = 2;
  }
  // The row holds the code k (0, 1, 2), not the divisor (2, 4, 8). ComputeAutocalRecord turns it
  // back into the divisor for model 11, so the two mappings must change together.
  Default(s.bscDiv, k);
  Default(s.dclkMode, 1);
  Default(s.maxFreqStep, d);
  Default(s.alcTimeout, std::ceil(d * 1e-6));
  Default(s.timeout, std::ceil(C * 190 * d));
  Default(s.slTimeout, std::ceil(s.bandSelectTime.Value() * d / 16));
  // Comes last because it reads the three timeout rows back: a timeout the user typed is kept by
  // Default and so enters this total. Counts over d in Hz give seconds.
  Default(s.autocalTime, (160 * s.slTimeout.Value() + s.timeout.Value() + s.alcTimeout.Value()) / d);
}

void SetVCOModuleTimingAlt(TimeDomainSettings& s, double f) {
  Default(s.alcTimeout, std::ceil(2e-6 * f));
  Default(s.timeout, std::ceil(1e-6 * f));
  Default(s.slTimeout, std::ceil(8e-6 * f / 16));
  Default(s.autocalTime, ((16 * s.slTimeout.Value() + s.alcTimeout.Value()) * 8 + s.timeout.Value()) / f);
}

void SetVCOModuleClockDefaults(TimeDomainSettings& s, double fPD) {
  const int c = fPD > 2.5e8 ? 4 : 2;
  const double d = fPD / c;
  // Mode 1 is chosen exactly when the divided clock d lies above 80 MHz and up to 125 MHz, for
  // either divisor. At 200 MHz, c is 2, d is 100 MHz and the mode is 1.
  const int mode = (fPD > 1.6e8 && fPD <= 2.5e8) || (fPD > 3.2e8 && fPD <= 5e8) ? 1 : 0;
  Default(s.bscDiv, c);
  Default(s.dclkMode, mode);
  Default(s.maxFreqStep, d);
  Default(s.alcTimeout, std::ceil(d * 5e-5));
  Default(s.slTimeout, std::ceil(d * 2e-4));
  // Reads the mode row after its default is set, so a mode the user typed decides the divisor. At
  // d = 100 MHz mode 1 gives ceil(1500 / 32) = 47, otherwise ceil(1500 / 16) = 94.
  Default(s.timeout, std::ceil(d * 1.5e-5 / (Int(s.dclkMode) == 1 ? 32 : 16)));
}

// Fills the rows the user has not typed and returns a mask of AutocalWarning bits, 0 without
// autocal. The model 6 and 7 branches go by flags that ApplyAutocalRows sets, so that must have
// run for this VCO first.
int ApplyAutocalTimingDefaults(TimeDomainSettings& s, const VCO& vco, double fPD, double C,
                               double vcoToOutputAtNew) {
  if (!(s.flags & F::kAutocal)) return 0;
  int warnings = 0;
  const std::uint32_t family = vco.mbOptions;
  if (family & AutocalFamily::k20) {
    if (vco.GetMultibandModel() == 12)
      SetVCOModuleTimingAlt(s, fPD);
    else
      SetVCOModuleTiming(s, fPD, C);
  } else if (s.flags & F::kModel7) {
    Default(s.bscDiv, vco.GetAuxBandSelectDivider());
    Default(s.timeout, vco.GetMinBandSelectClockDivider());
  } else {
    const int B = vco.GetMinBandSelectClockDivider();
    // A typed divider below the VCO's minimum is kept and only reported; it is not raised.
    if (!Overridden(s.bscDiv))
      s.bscDiv.SetValue(B, 1);
    else if (B > s.bscDiv.Value())
      warnings |= AutocalWarning::kBandSelectDivider;
  }
  if (s.flags & F::kModel6) {
    if (family & AutocalFamily::k2) {
      Default(s.timeout, std::ceil(fPD * 1e-6));
    } else if (family & AutocalFamily::k8) {
      // Two 1024-cycle counters share the low count m; each upper count fits in 5 bits from 2.
      const long a = static_cast<long>(std::ceil(2e-5 * fPD));
      const long b = static_cast<long>(std::ceil(5e-5 * fPD));
      // Taking m as the remainder of b makes b - m a whole number of 1024s, so the upper count
      // hits b exactly unless it is clamped. At 76.81 MHz, a is 1537, b is 3841 and m is 769: the
      // ALC count is 3, as 3 * 1024 + 769 = 3841, while the SL count works out at 1 and is clamped
      // to 2.
      const long m = b % 1024;
      Default(s.slTimeout, std::clamp((a - m + 1023) / 1024, 2L, 31L));
      Default(s.alcTimeout, std::clamp((b - m + 1023) / 1024, 2L, 31L));
      Default(s.timeout, m);
    } else if (!(family & AutocalFamily::k10)) {
      Default(s.slTimeout, 12);
      Default(s.alcTimeout, 30);
      // Divides by the ALC row as it now stands, typed or default, so that row has to be set
      // first. At 100 MHz and 30 this is ceil(5000 / 30) = 167.
      Default(s.timeout, std::ceil(fPD * 5e-5 / s.alcTimeout.Value()));
    }
  }
  const bool step = s.type == TimeDomainSettings::kPowerOn || s.type == TimeDomainSettings::kFreqChange;
  // The start and new frequencies are output frequencies, while the step limit applies at the VCO,
  // hence the division. A 50 MHz limit with a ratio of 2 warns above a 25 MHz output step.
  if (step && s.autocal.IsSelection("disable") && (s.flags & F::kAutocalSwitch) &&
      std::fabs(s.newFrequency.Value() - s.startFrequency.Value()) > s.maxFreqStep.Value() / vcoToOutputAtNew)
    warnings |= AutocalWarning::kFrequencyStep;
  return warnings;
}

// Converts the rows into reference cycles per search step plus extra cycles for the first step.
// The reset comes before the early return, so a VCO without bands leaves an inactive record
// instead of the previous one.
void ComputeAutocalRecord(AutocalTiming& a, const TimeDomainSettings& s, const VCO& vco, double fPD, int R) {
  a.Reset();
  const int steps = vco.GetMultibandModelArg1();
  if (!vco.IsMultiband() || steps <= 0) return;
  const std::uint32_t family = vco.mbOptions, flags = s.flags;
  const int factor = vco.GetBandSelectCycleFactor();
  const double bsc = s.bscDiv.Value(), timeout = s.timeout.Value(), sl = s.slTimeout.Value(),
               alc = s.alcTimeout.Value();
  int cycles = factor * Int(s.bscDiv);
  int extra = 0;
  a.steps = steps;
  // Captures cycles by reference and stores its value at the moment of the call. The branches
  // below must call it before they add their waits, so that the alternate steps get only the bare
  // divider count.
  auto alternate = [&] {
    if (!(flags & F::kAlternateSteps)) return;
    a.alternateCycles = cycles;
    a.alternateSteps = vco.GetMultibandModelArg2();
  };
  if (flags & F::kModel6) {
    if (family & AutocalFamily::k2) {
      extra = Int(s.timeout) * 31;
      cycles += Int(s.timeout) * 8;
    } else if (family & AutocalFamily::k8) {
      alternate();
      cycles += static_cast<int>(alc * 1024 + timeout) * 9;
      extra = static_cast<int>(sl * 1024 + timeout);
    } else if (family & AutocalFamily::k10) {
      // This family replaces the base count instead of adding to it, because the divider
      // multiplies the waits as well.
      cycles = static_cast<int>((alc + timeout) * bsc * factor);
      extra = static_cast<int>(bsc * sl);
    } else {
      alternate();
      cycles += static_cast<int>(timeout * alc) * 5;
      extra = static_cast<int>(timeout * sl);
    }
  } else if (flags & F::kModel7) {
    // Spreads one total of 140 * timeout over all steps, per R. The max keeps an R of 0 from
    // dividing by zero. With timeout 16, 7 steps and R = 2, each step gets 2240 / 14 = 160 cycles
    // on top of the divider.
    const double q = static_cast<double>(steps) * std::max(R, 1);
    cycles = Int(s.bscDiv) + static_cast<int>(140 * timeout / q);
    extra = 0;
  } else if (flags & F::kFamily20) {
    const int model = vco.GetMultibandModel();
    if (model == 11) {
      const int b = Int(s.bscDiv);
      // Maps the divider code back to its divisor, which scales calibration clock counts to
      // reference cycles. With code 0, an SL count of 33 and an ALC count of 62, a step takes (528
      // + 62) * 2 = 1180 cycles.
      const int m = b == 1 ? 4 : b == 2 ? 8 : 2;
      cycles = (Int(s.slTimeout) * 16 + Int(s.alcTimeout)) * m;
      extra = Int(s.timeout) * m;
    } else if (model == 12) {
      cycles = Int(s.slTimeout) * 16 + Int(s.alcTimeout);
      extra = Int(s.timeout);
    }
  }
  a.cyclesPerStep = cycles;
  a.extraCycles = extra;
  a.ComputeTime(fPD);
  a.active = 1;
  // The counts stay in the record even when the choice switches it off; only active changes.
  // Without the switch flag the search counts as on unless "manual" is chosen below.
  if (flags & F::kAutocalSwitch) a.active = s.autocal.IsSelection("enable") ? 1 : 0;
  if ((flags & (F::kModel6 | F::kModel7 | F::kFamily20)) && s.autocal.IsSelection("manual")) a.active = 0;
}

// Returns 1 when f lies where two bands meet, else 0. The list is rebuilt only when that answer
// changes, so pass force after changing the VCO, or the old band names stay.
int RebuildBandChoices(TimeDomainSettings& s, const VCO& vco, double f, int force) {
  if (!(s.flags & (F::kTransitionChoice | F::kOverlapChoice))) {
    s.bandChoiceCount = 0;
    return 0;
  }
  std::string lower, upper;
  const int result = vco.IsInBandTransition(f, lower, upper) ? 1 : 0;
  if (result == s.bandChoiceCount && !force) return s.bandChoiceCount;
  s.bandChoiceCount = result;
  if (result) {
    std::vector<CStringWithID> list;
    const bool nominal = vco.HasNominalBandChoice();
    if (nominal) list.emplace_back(0, "Nominal");
    list.emplace_back(1, lower.empty() ? "LF VCO" : lower);
    list.emplace_back(2, upper.empty() ? "HF VCO" : upper);
    // The last argument is the id to select: Nominal where the VCO has it, otherwise the lower
    // band.
    s.bandSel.SetChoices(list.data(), static_cast<int>(list.size()), nominal ? 0 : 1);
    s.bandSel.SetEditable(1);
  } else {
    const CStringWithID na(0, "N/A");
    s.bandSel.SetChoices(&na, 1, 0);
    s.bandSel.SetEditable(0);
  }
  return s.bandChoiceCount;
}

void RebuildAutocalChoices(TimeDomainSettings& s) {
  if (!(s.flags & F::kAutocal)) return;
  // The text must be read before SetChoices replaces the list, and a list still empty has no
  // current text to ask for.
  const std::string previous = s.autocal.GetChoiceCount() > 0 ? s.autocal.GetCurrentText() : "";
  std::vector<CStringWithID> list = {{0, "enable"}};
  if ((s.flags & F::kAutocalSwitch) && !(s.flags & F::kModel7)) list.emplace_back(1, "disable");
  if (s.flags & F::kModuleFamilies) list.emplace_back(2, "manual");
  int select = 0;
  // Ids are fixed and may have gaps: "manual" is 2 even when "disable" is left out, so the id is
  // passed on, not the position. A previous choice that is no longer offered falls back to
  // "enable".
  for (const CStringWithID& c : list)
    if (c.text == previous) select = c.id;
  s.autocal.SetChoices(list.data(), static_cast<int>(list.size()), select);
  s.autocal.SetEditable(list.size() > 1 ? 1 : 0);
}

void ApplyAutocalRows(TimeDomainSettings& s, const VCO& vco, double fPD, int reset) {
  // Cleared before the early return, so flags of the previous VCO do not survive a change to one
  // without autocal.
  s.flags &= ~(F::kModuleFamilies | F::kAlternateSteps | F::kFixedBandSelection);
  if (!(s.flags & F::kAutocal)) return;
  if (vco.mbOptions & 0x100) s.flags |= F::kFixedBandSelection;
  const std::uint32_t family = vco.mbOptions;
  const int model = vco.GetMultibandModel();

  // A VCO of another family may have renamed and limited the rows before.
  struct Row {
    ELDouble* p;
    const char* name;
  };
  const Row rows[] = {{&s.bscDiv, "BSC Div"},
                      {&s.maxFreqStep, "Max Freq step"},
                      {&s.timeout, "Timeout"},
                      {&s.slTimeout, "SL Timeout"},
                      {&s.alcTimeout, "ALC Timeout"},
                      {&s.autocalTime, "AutocalTime"},
                      {&s.bandSelectTime, "BandSelectTime"}};
  for (const Row& r : rows) {
    r.p->Rename(r.name);
    r.p->SetAllowedValueCount(0);
    r.p->ClearMinLimits();
    r.p->ClearMaxLimits();
  }
  // Model 8 keeps the general row names whatever its family bits say, and it does not get the
  // kFamily20 flag here.
  if (model != 8) {
    if (family & AutocalFamily::k2) {
      s.bscDiv.Rename("VCO_BAND_DIV");
      s.timeout.Rename("VCO_TIMEOUT");
    } else if (family & AutocalFamily::k10) {
      s.bscDiv.Rename("DCLK_DIV");
      s.maxFreqStep.Rename("DIV_RCLK");
      s.timeout.Rename("VCO_BAND_DIV");
    } else if (family & AutocalFamily::k20) {
      s.flags |= F::kFamily20;
      s.bscDiv.Rename("DCLK_DIV1");
      s.maxFreqStep.Rename("F(DIV_RCLK)");
      s.alcTimeout.Rename("CAL_VCO_T0");
      s.timeout.Rename("CAL_VTUNE_T0");
      s.slTimeout.Rename("CAL_COUNT_T0");
      s.autocalTime.Rename("Autocal Time");
    }
  }
  switch (model) {
    case 1:
      Allowed(s.bscDiv, {1, 2, 4, 8});
      // Only the override goes; the value stays until a default replaces it.
      if (reset) s.bscDiv.ClearUserOverride(0);
      break;
    case 2:
    case 4:
      Limits(s.bscDiv, 1, 255);
      if (reset) Start(s.bscDiv, 1);
      break;
    case 3:
    case 5:
      Limits(s.bscDiv, 1, 100000);
      if (reset) Start(s.bscDiv, 1);
      break;
    case 6:
      s.flags |= F::kModel6;
      if (vco.GetMultibandModelArg2() > 0) s.flags |= F::kAlternateSteps;
      // This family packs its counts differently, so it gets neither limits nor starting values
      // here; a reset fills its rows through SetVCOModuleClockDefaults further down.
      if (family & AutocalFamily::k10) break;
      Limits(s.bscDiv, 1, 255);
      Limits(s.timeout, 1, 1023);
      Limits(s.slTimeout, 1, 31);
      Limits(s.alcTimeout, 1, 31);
      if (reset) {
        Start(s.bscDiv, 1);
        Start(s.timeout, 50);
        Start(s.slTimeout, 25);
        Start(s.alcTimeout, 5);
      }
      break;
    case 7:
      s.flags |= F::kModel7;
      // The divider's code has no 16.
      s.bscDiv.Rename("2^n");
      Allowed(s.bscDiv, {1, 2, 4, 8, 32, 64, 128, 256});
      s.timeout.Rename("2^m");
      Allowed(s.timeout, {1, 4, 16, 32});
      if (reset) {
        Start(s.bscDiv, 1);
        Start(s.timeout, 1);
      }
      break;
    case 8:
      s.bscDiv.Rename("B Div");
      Allowed(s.bscDiv, {8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384});
      if (reset) Start(s.bscDiv, 8);
      break;
    case 11:
    case 12:
      // SetVCOModuleTiming turns this time into the SL count: at a 61.44 MHz clock, 8.5 us gives
      // ceil(32.64) = 33 and 23.5 us gives ceil(90.24) = 91.
      Allowed(s.bandSelectTime, {8.5e-6, 2.35e-5});
      if (reset) Start(s.bandSelectTime, 8.5e-6);
      break;
    default:
      break;
  }
  // Has to follow the switch, since the choices depend on the model flags set there. Without a
  // reset the user's autocal choice is carried over; with one, the first entry is selected at the
  // end.
  RebuildAutocalChoices(s);
  if (!reset) return;
  if (family & AutocalFamily::k10) SetVCOModuleClockDefaults(s, fPD);
  s.autocal.SelectById(0);
}
