// The modulus range from the chip's fractionality and the selected configuration, and the typed value's
// bounds.
#include "wizard/ChipModulus.h"

#include <algorithm>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/ChipConfigEntry.h"
#include "platform/core/MessageSink.h"

// Keeps the modulus value, its limits and its mode consistent with each other. SetRange works out
// the limits for a chip and configuration and then fits the value to them, so it has to run again
// when either changes. A typed value comes through CheckUpdate, which tests it against the limits
// SetRange left behind. Store finally writes the value to the record, in the same two-modulus
// layout that SetRange reads when restoring.
ChipModulus::ChipModulus() {
  value_.Init("Modulus", this, kModulusId, "", 1, ELDoubleFlags::Integer, 0);
  value_.SetStepIncrement(1);
}

int ChipModulus::CheckUpdate(int id) {
  if (id != kModulusId) return 1;
  const double v = value_.Value();
  // Negated so that a value that is not a number goes to the minimum.
  const bool low = !(v >= modulusMin);
  if (low || v > modulusMax) {
    value_.SetValue(low ? modulusMin : modulusMax, 1);
    value_.FormatText();
    platform::ShowMessageBox("Modulus out of range - set to " + value_.GetText(),
                             platform::MessageButtons::Ok);
  }
  // This runs after the correction, so the listener reads a value within the range. An empty
  // std::function would throw if called, hence the test.
  if (accepted) accepted();
  return 1;
}

// Same limits as CheckUpdate, but with no message and no callback, for values set by the program.
void ChipModulus::Bound() {
  const double v = value_.Value();
  if (!(v >= modulusMin))
    value_.SetValue(modulusMin, 1);
  else if (v > modulusMax)
    value_.SetValue(modulusMax, 1);
}

void ChipModulus::SetRange(const PLLChipData& chip, int chipMod1, const Situation& s, bool restoring,
                           bool keepMode) {
  const int type = s.designType & 7;
  showModulus = (type & 2) ? 1 : 0;
  entryFixesModulus = false;
  // Leaving here keeps the earlier limits, mode and mod1 as they were; only the two flags above
  // have changed.
  if (!showModulus || !s.libraryChip) return;
  mod1 = chipMod1;
  const int minFrac = static_cast<int>(chip.MinFractionality.value);
  const int maxFrac = static_cast<int>(chip.MaxFractionality.value);
  const bool programmableOption = chip.HasOption(PLLChipData::FIXED_2_25_FRACN);
  // Bit 0x1 offers the programmable mode and bit 0x2 the fixed one. Equal limits leave nothing to
  // program.
  if (minFrac == maxFrac)
    modeAvailability = 0x2;
  else
    modeAvailability = 0x1 | (programmableOption ? 0x2 : 0);
  if (!keepMode) {
    modulusMode = kProgrammable;
    if ((restoring && s.recordModulus > kProgrammableLimit) || (!restoring && modeAvailability == 0x2))
      modulusMode = kFixed;
  }
  // The spacing is given but not the reference, so the configuration's own limits apply. They
  // force the programmable mode even when keepMode is set.
  const bool spacingRange = type == 2 && !s.referenceGiven;
  if (spacingRange && s.entry) {
    modulusMin = s.entry->modulusMin;
    modulusMax = s.entry->modulusMax;
    modulusMode = kProgrammable;
    modeAvailability = 0x1;
  } else if (modulusMode == kProgrammable || !programmableOption) {
    modulusMin = minFrac;
    modulusMax = maxFrac;
  } else {
    modulusMin = modulusMax = kFixedModulus;
  }
  // A modulus set by the configuration overrides whichever range was chosen above, and has to come
  // after it.
  if (s.entry && (s.entry->flags & ChipConfigEntry::kModulusSet)) {
    modulusMin = modulusMax = s.entry->modulus;
    entryFixesModulus = true;
    entryPDFrequency = s.entry->pdFrequency;
    entrySpacing = s.entry->channelStep;
  }
  editable = modulusMin != modulusMax;
  value_.SetLibraryLocked(editable ? 0 : 1);
  // With a fixed first modulus the editable one is the record's second.
  if (restoring)
    value_.SetValue(mod1 ? s.recordModulus2 : s.recordModulus, 1);
  else if (spacingRange && s.newForward)
    value_.SetValue(modulusMax, 1);
  if (entryFixesModulus) value_.SetValue(modulusMin, 1);
  // Has to come last, once limits and value are both set: 5000 in a range up to 4095 becomes 4095.
  Bound();
}

void ChipModulus::ChooseMode(int mode, const PLLChipData& chip, const Situation& situation) {
  modulusMode = mode;
  // The value is set first because SetRange, called with keepMode, keeps this mode and only bounds
  // the value it finds.
  value_.SetValue(mode == kFixed ? kFixedModulus : chip.MaxFractionality.value, 1);
  SetRange(chip, mod1, situation, false, true);
}

void ChipModulus::Store(PLLContext& design, PLLChipData& chip) const {
  if (mod1) {
    design.modulus = mod1;
    design.modulus2 = Get();
    return;
  }
  design.modulus = Get();
  design.modulus2 = 0;
  // The option survives only with a modulus above 32768: 33554432 keeps it, 4095 turns it off.
  chip.EnableOption(PLLChipData::FIXED_2_25_FRACN,
                    chip.HasOption(PLLChipData::FIXED_2_25_FRACN) && design.modulus > kProgrammableLimit);
}
