// The assistant's reference divider, summary, registers from a frequency and back, warnings and channel
// steps.
#include "analysis/ProgramDetails.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/PLLSpecifications.h"
#include "foundation/FormatValue.h"

namespace {

using namespace ELDoubleFlags;

// Converts an output frequency into divider register values and register values back into a
// frequency, and builds the summary and warning texts that go with them. Take copies the design
// record; Open then prepares texts, labels and limits and loads the start frequency. Later edits
// arrive through CheckUpdate, which runs UpdateRegs for the frequency and UpdateFreq for a
// register. When a usable count exists, UpdateRegs finishes through UpdateFreq, so the frequency
// left in the field is the one the rounded registers produce. The field values in values_ are the
// state both directions share.
std::string Hz(double f) {
  std::string out;
  FormatValue(out, f, 1 | (9 << 4), "Hz", FormatValueFlags::SIPrefix | FormatValueFlags::AutoDigits);
  return out.substr(std::min(out.find_first_not_of(' '), out.size()));
}

// A format with one placeholder can leave b out, since printf ignores surplus arguments. Text
// beyond 255 characters is cut.
std::string Printf(const char* format, const std::string& a, const std::string& b = {}) {
  char text[256];
  std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
  return text;
}

std::string Printf(const char* format, int a, int b = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

ProgramDetails::ProgramDetails() {
  struct Field {
    const char* name;
    const char* units;
    double value;
    double min;
    bool exclusive;
  };
  static constexpr Field kFields[kCount] = {
      {"Frequency", "Hz", 1e8, 0, true}, {"R", "", 64, 1, false},   {"A", "", 0, 0, false},
      {"B", "", 64, 1, false},           {"FRAC", "", 0, 0, false}, {"FRAC2", "", 0, 0, false},
      {"VCO Divider", "", 0, 1, false},
  };
  for (int id = 0; id < kCount; ++id) {
    const Field& f = kFields[id];
    std::uint32_t flags = Editable | (f.exclusive ? MinExclusive : MinInclusive);
    // The frequency takes SI prefixes; the registers are plain whole numbers.
    flags |= id == kFrequency ? Initial : (Valid | Integer);
    values_[id].Init(f.name, this, id, f.units, f.value, flags, 0);
    values_[id].SetMinLimit(f.min);
    if (id != kFrequency) {
      values_[id].SetStepMode(ELStepMode::Increment);
      values_[id].SetStepIncrement(1);
    }
  }
  values_[kFrequency].SetDisplayFormat(1, 9, 9);
}

void ProgramDetails::Take(const ProgrammingAssistantValues& v) {
  specifications = v.specifications;
  chipType = v.chipType;
  pdFrequency = v.pdFrequency;
  referenceFrequency = v.referenceFrequency;
  translationLoop = v.translationLoop;
  fractional = v.fractionalN;
  modulus = v.modulus;
  modulus2 = v.modulus2;
  twoModuli = v.secondModulus;
  prescalerP = v.prescalerP;
  startFrequency = v.analysisFrequency;
  highestFrequency = v.maxOutputFrequency;
  lowestFrequency = v.minOutputFrequency;
  fixedPrescaler = v.feedbackPrescaleInteger;
  vcoDividerMode = v.vcoDividerMode;
  outsideDivider = v.outsideDivider;
  insideDivider = v.insideDivider;
  doublerPresent = v.doublerPresent;
  divideBy2Present = v.divideBy2Present;
  doublerUsed = v.doublerUsed;
  divideBy2Used = v.divideBy2Used;
}

void ProgramDetails::Set(int id, double v) { values_[id].SetValue(v, 1); }

void ProgramDetails::Open() {
  // Must be settled before ReferenceAndSummary, which picks the counter labels from it, and before
  // UpdateRegs, which stores B differently under this naming.
  sNaming_ = chipType == 392 || chipType == 393 || chipType == 395;
  ReferenceAndSummary();
  if (twoModuli) values_[kFrequency].SetDisplayFormat(1, 12, 12);
  Set(kFrequency, startFrequency);
  UpdateRegs();
}

// Guards the divisions in UpdateRegs, UpdateFreq and the channel spacing. A NaN or infinite
// phase-detector frequency fails here, and a modulus counts only in the mode that divides by it.
bool ProgramDetails::Computable() const {
  return std::isfinite(pdFrequency) && pdFrequency > 0 && fixedPrescaler > 0 && outsideDivider > 0 &&
         (!fractional || modulus > 0) && (!twoModuli || modulus2 > 0);
}

void ProgramDetails::ReferenceAndSummary() {
  const double ratio = pdFrequency > 0 ? referenceFrequency / pdFrequency : 0;
  double r = 0;
  options_ = "Reference Divider Options:\n";
  // R is rounded to the nearest whole number, and the divide-by-2 then halves that rounded value.
  // With a 10 MHz reference and a 10 kHz detector the ratio is 1000; the doubler makes R 2000, and
  // the divide-by-2 brings it back to 1000.
  if (doublerUsed) {
    r = std::floor(2 * ratio + 0.5);
    options_ += "   Use Doubler\n";
  } else {
    r = std::floor(ratio + 0.5);
    if (doublerPresent) options_ += "   Doubler disabled\n";
  }
  if (divideBy2Used) {
    r = std::floor(r * 0.5 + 0.5);
    options_ += "   Use Divide by 2";
  } else if (divideBy2Present) {
    options_ += "   Disable divide by 2";
  }
  Set(kR, r);

  summary_.clear();
  if (highestFrequency > lowestFrequency)
    summary_ += Printf("PLL covering %s to %s\n", Hz(lowestFrequency), Hz(highestFrequency));
  else
    summary_ += Printf("Fixed Frequency PLL at %s\n", Hz(lowestFrequency));
  if (translationLoop) summary_ += Printf("Translation Loop: Foffset = %s\n", Hz(translationOffset));
  // One count of the main divider moves the output by this much; a fractional design divides it
  // further by its modulus. With prescaler 1, a 1 MHz detector, outside divider 2 and modulus 100,
  // the spacing is 500 kHz / 100 = 5 kHz.
  double spacing = Computable() ? fixedPrescaler * pdFrequency / outsideDivider : 0;
  if (!fractional) {
    summary_ += "Integer-N Design\n";
  } else if (twoModuli) {
    summary_ += Printf("Fractional-N Design, modulus1 = %d   modulus2 = %d\n", modulus, modulus2);
    if (Computable()) spacing /= static_cast<double>(modulus) * modulus2;
  } else {
    summary_ += Printf("Fractional-N Design, modulus = %d\n", modulus);
    if (Computable()) spacing /= modulus;
  }
  summary_ += Printf("Reference Frequency = %s\n", Hz(referenceFrequency));
  summary_ += Printf("Phase Detector Frequency = %s\n", Hz(pdFrequency));
  summary_ += Printf("Channel Spacing = %s\n", Hz(spacing));
  if (fixedPrescaler > 1) summary_ += Printf("Fixed Prescaler divide by %d\n", fixedPrescaler);
  const unsigned where = vcoDividerMode & 3;
  shown_[kVCODivider] = (vcoDividerMode & 4) != 0;
  // A divider that follows the frequency is described by its place only, because its value changes
  // with each frequency; a fixed one is printed with its number.
  if (vcoDividerMode & 4) {
    if (where == 1) summary_ += "VCO Divider Inside Loop\n";
    if (where == 2) summary_ += "VCO Divider Outside Loop\n";
  } else if (where == 1) {
    summary_ += Printf("VCO Divider = %d  and Inside Loop\n", insideDivider);
  } else if (where == 2) {
    summary_ += Printf("VCO Divider = %d  and Outside Loop\n", outsideDivider);
  }
  if (!fractional) {
    if (prescalerP < 2) {
      summary_ += "No Dual Modulus Prescaler";
      shown_[kA] = false;
    } else {
      summary_ += Printf("P/P+1 Prescaler is %d/%d", prescalerP, prescalerP + 1);
      // A is the remainder of a division by P, so P - 1 is its largest value.
      values_[kA].SetMaxLimit(prescalerP - 1);
    }
    shown_[kFrac] = shown_[kFrac2] = false;
  } else {
    values_[kFrac].SetMaxLimit(modulus - 1);
    if (twoModuli)
      values_[kFrac2].SetMaxLimit(modulus2 - 1);
    else
      shown_[kFrac2] = false;
  }
  if (fractional) {
    // No label for B is needed here: UpdateRegs hides that field for fractional designs.
    labelA_ = "Main Divider\n   INT";
  } else if (sNaming_) {
    labelA_ = "Main Divider\n   S counter";
    labelB_ = "Main Divider\n   A counter";
  } else {
    labelA_ = "Main Divider\n   A counter";
    labelB_ = "Main Divider\n   B counter";
  }
}

void ProgramDetails::UpdateRegs() {
  if (!Computable()) {
    warning_ = kNotComputable;
    return;
  }
  const double f = Get(kFrequency);
  // The divider is looked up for the requested frequency before the count is computed from it. The
  // floor of 1 keeps the later divisions by outsideDivider valid.
  if (vcoDividerMode & 4)
    outsideDivider = specifications ? std::max(1, specifications->GetVCODividerAt(f)) : 1;
  if (specifications) Set(kVCODivider, specifications->GetVCODividerAt(f));
  const double f2 = translationLoop ? f - translationOffset : f;
  // The count the main divider must reach. For 100 MHz, a 10 kHz detector and both dividers at 1
  // it is 10000.
  const double n = outsideDivider * f2 / (fixedPrescaler * pdFrequency);
  // A count no counter holds (a frequency typed far out of range) leaves the registers as they are.
  if (!(std::fabs(n) < 1e18)) {
    // The negated comparison above also catches NaN, and its bound keeps the later cast to long
    // long within range.
    warning_ = "B > Max allowed";
    if (onChanged) onChanged();
    return;
  }
  if (fractional) {
    double whole = std::floor(n);
    // With n = 100.254 and modulus 100, x is 25.4. A single modulus rounds this to 25; with a
    // second modulus of 10, FRAC is cut to 25 and the remaining 0.4 becomes FRAC2 = 4.
    const double x = (n - whole) * modulus;
    // A fraction that rounds up to a whole modulus carries into the register above it: the chip takes
    // at most modulus - 1.
    double frac = twoModuli ? std::floor(x) : std::floor(x + 0.5);
    double frac2 = twoModuli ? std::floor(modulus2 * (x - frac) + 0.5) : 0;
    // This carry comes first because it can push FRAC up to the modulus, which the next test then
    // carries on. With moduli 100 and 10, x = 99.97 gives FRAC2 = 10, so both fractions end at 0
    // and the whole part grows by one.
    if (twoModuli && frac2 >= modulus2) {
      frac2 = 0;
      frac += 1;
    }
    if (frac >= modulus) {
      frac = 0;
      whole += 1;
    }
    Set(kA, whole);
    Set(kFrac, frac);
    if (twoModuli) Set(kFrac2, frac2);
    shown_[kB] = false;
    UpdateFreq();
    // The registers give the nearest channel; a frequency between channels moves to it.
    const double given = f2 + (translationLoop ? translationOffset : 0);
    if (std::fabs(Get(kFrequency) - given) > 1e-9 * std::max(1.0, std::fabs(given))) {
      warning_ += (warning_.empty() ? "" : "\n") + std::string(kMovedToChannel);
      // UpdateFreq already notified, but before this warning was added, so listeners are told
      // again.
      if (onChanged) onChanged();
    }
    return;
  } else {
    const long long count = static_cast<long long>(std::floor(n + 0.5));
    if (prescalerP >= 2) {
      // With P = 32, a count of 10000 splits into A = 16 and B = 312, as 312 * 32 + 16 = 10000.
      // Under S naming the second counter is stored one lower, as 311, and UpdateFreq adds the one
      // back.
      Set(kA, static_cast<double>(count % prescalerP));
      Set(kB, static_cast<double>(count / prescalerP - (sNaming_ ? 1 : 0)));
    } else {
      Set(kB, static_cast<double>(count));
      Set(kA, 0);
    }
    shown_[kB] = true;
  }
  UpdateFreq();
}

// The divider ratio in front of the main divider.
double ProgramDetails::Ratio() const {
  // In this mode the divider comes from the VCO Divider field, not from outsideDivider, and it
  // lowers the output only when it sits outside the loop.
  if (vcoDividerMode & 4) {
    const double divider = Get(kVCODivider);
    return (vcoDividerMode & 2) && divider > 0 ? fixedPrescaler / divider : fixedPrescaler;
  }
  // In double: single precision would move the 8th and 9th digits of the frequency.
  return static_cast<double>(fixedPrescaler) / outsideDivider;
}

void ProgramDetails::UpdateFreq() {
  if (!Computable()) {
    warning_ = kNotComputable;
    if (onChanged) onChanged();
    return;
  }
  // The inverse of the split in UpdateRegs. With moduli 100 and 10, INT 100, FRAC 25 and FRAC2 4
  // give (0.4 + 25) / 100 + 100 = 100.254 detector periods.
  const double a = Get(kA), b = Get(kB);
  double x = 0;
  if (fractional && twoModuli)
    x = pdFrequency * ((Get(kFrac2) / modulus2 + Get(kFrac)) / modulus + a);
  else if (fractional)
    x = pdFrequency * (Get(kFrac) / modulus + a);
  else if (prescalerP >= 2)
    x = pdFrequency * ((b + (sNaming_ ? 1 : 0)) * prescalerP + a);
  else
    x = pdFrequency * b;  // no dual-modulus prescaler: B counts alone
  double f = Ratio() * x;
  if (translationLoop) f += translationOffset;
  Set(kFrequency, f);

  // Warnings describe the current registers only, so the old text goes before the checks append
  // theirs, one per line.
  warning_.clear();
  auto warn = [this](const char* text) { warning_ += (warning_.empty() ? "" : "\n") + std::string(text); };
  if (!fractional && !sNaming_ && a > b) warn("Forbidden: A > B");
  // The stored counter is one below the effective one, hence b + 1: a stored 4 allows S up to 5,
  // and 6 is forbidden.
  if (!fractional && sNaming_ && a > b + 1) warn("Forbidden: S > A+1");
  if (b > maxB) warn("B > Max allowed");
  if (!fractional && b < minB) warn("B < Min allowed");
  if (f > highestFrequency) warn("Freq > Fmax");
  if (f < lowestFrequency) warn("Freq < Fmin");
  if (onChanged) onChanged();
}

bool ProgramDetails::ChannelStep(bool up) {
  if (!Computable()) return false;
  if (fractional) {
    // The step is worked out on copies and written only after the lower bound is checked, so a
    // refused step leaves the registers untouched. FRAC carries into INT: with modulus 100, going
    // up from 99 gives 0 and one more INT.
    double whole = Get(kA), frac = Get(kFrac);
    if (up) {
      if (frac + 1 < modulus) {
        frac += 1;
      } else {
        frac = 0;
        whole += 1;
      }
    } else if (frac - 1 >= 0) {
      frac -= 1;
    } else {
      frac = modulus - 1;
      whole -= 1;
    }
    if (whole < 1) return false;
    Set(kA, whole);
    Set(kFrac, frac);
  } else {
    double a = Get(kA), b = Get(kB);
    if (prescalerP < 2) {
      // Without a dual-modulus prescaler a channel is one count of B.
      b += up ? 1 : -1;
    } else if (up) {
      // A carries into B in the same way: with P = 32, A = 31 and B = 10 step up to A = 0 and B =
      // 11.
      if (a + 1 < prescalerP) {
        a += 1;
      } else {
        a = 0;
        b += 1;
      }
    } else if (a - 1 >= 0) {
      a -= 1;
    } else {
      a = prescalerP - 1;
      b -= 1;
    }
    if (b < 1) return false;
    Set(kA, a);
    Set(kB, b);
  }
  UpdateFreq();
  return true;
}

void ProgramDetails::StepRegister(int id, bool up) {
  // Only the frequency is recomputed; going through UpdateRegs would derive the registers from the
  // old frequency and undo the step.
  values_[id].Step(up ? 1 : 0);
  UpdateFreq();
}

int ProgramDetails::CheckUpdate(int id) {
  // A call that arrives while a recalculation started here is running returns at once, so the two
  // directions cannot set each other off endlessly.
  if (updating_) return 1;
  updating_ = true;
  if (id == kFrequency)
    UpdateRegs();
  else if (id >= kR && id <= kFrac2)
    UpdateFreq();
  updating_ = false;
  return 1;
}

int ProgramDetails::Notify(int id, int code, int arg) {
  if (id == kFrequency && code == 1 && (arg == ELKey::PageUp || arg == ELKey::PageDown)) {
    // The key counts as handled even when ChannelStep refuses the step.
    ChannelStep(arg == ELKey::PageUp);
    return 1;
  }
  return 0;
}
