// Filling the numeric parameter's property sheet and applying it on OK.
#include "dataflow/ELDoubleProperties.h"

#include "platform/core/MessageSink.h"

using namespace ELDoubleFlags;

namespace {

ELDoublePropertiesRunner* g_runner = nullptr;

}  // namespace

ELDoublePropertiesRunner* GetPropertiesRunner() { return g_runner; }

// The caller should keep the returned pointer and put it back before destroying its own runner,
// because ShowProperties uses whatever is installed.
ELDoublePropertiesRunner* SetPropertiesRunner(ELDoublePropertiesRunner* runner) {
  ELDoublePropertiesRunner* previous = g_runner;
  g_runner = runner;
  return previous;
}

// The page names itself as owner, so a changed increment is submitted to CheckUpdate below. It
// starts at 1.0, which that check accepts.
ELDoubleEditPageData::ELDoubleEditPageData() {
  increment.Init("", this, 1, "", 1.0, PrefixInUnits | EngMultipliers, 0);
}

int ELDoubleEditPageData::CheckUpdate(int) {
  if (increment.Value() > 0) return 1;
  platform::ShowMessageBox(kIncrementMessage, platform::MessageButtons::Ok);
  return 0;
}

void ELDoublePropertiesData::Fill(const ELDouble& p) {
  edit.ratio = p.GetRatio();
  edit.stepMode = p.GetStepMode();
  edit.increment.SetUnits(p.GetUnits().c_str(), 1);
  edit.increment.SetValue(p.GetIncrement(), 1);
  edit.smartExponents = (p.GetStateFlags() & PrefixInUnits) ? 1 : 0;

  format.units = p.GetUnits();
  // The low four bits hold the digit count; the rest of the word carries other format bits. For
  // example, 0x13 gives 3.
  format.digits = static_cast<int>(p.GetFormatWord() & 0xF);
  if (p.GetStateFlags() & Integer)
    format.style = ELDoubleFormatPageData::kInteger;
  else if (p.GetStateFlags() & EngMultipliers)
    format.style = ELDoubleFormatPageData::kEngineering;
  else
    format.style = ELDoubleFormatPageData::kScientific;
}

// Order matters: the format style comes after the smart exponent setting and can cancel it. With
// smartExponents 1 and the scientific style, PrefixInUnits is set and then cleared; the
// engineering style keeps it. Refresh comes last, when all the settings are in place.
void ELDoublePropertiesData::Apply(ELDouble& p) const {
  p.SetStepRule(edit.stepMode, edit.increment.Value(), edit.ratio);
  if (edit.smartExponents)
    p.ChangeStateFlags(PrefixInUnits, 0);
  else
    p.ChangeStateFlags(0, PrefixInUnits);
  p.SetUnits(format.disableUnits ? "" : format.units.c_str(), 0);
  p.SetSignificantDigits(format.digits);
  switch (format.style) {
    case ELDoubleFormatPageData::kInteger:
      p.ChangeStateFlags(Integer, EngMultipliers | PrefixInUnits);
      break;
    case ELDoubleFormatPageData::kScientific:
      p.ChangeStateFlags(0, Integer | EngMultipliers | PrefixInUnits);
      break;
    case ELDoubleFormatPageData::kEngineering:
      p.ChangeStateFlags(EngMultipliers, Integer);
      break;
    default:
      break;
  }
  p.Refresh();
}
