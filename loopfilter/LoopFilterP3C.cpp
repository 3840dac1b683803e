// LoopFilterP3C: construction, the evaluation board and the archive.
#include "loopfilter/LoopFilterP3C.h"

#include "design/RecordVersion.h"
#include "loopfilter/LoopFilterViews.h"
#include "platform/core/Archive.h"

namespace {

int HelpIdOf(int subtype) {
  switch (subtype) {
    case LoopFilterP3C::kPlain:
      return 20190;
    case LoopFilterP3C::kParallelSwitch:
      return 20202;
    case LoopFilterP3C::kSeriesSwitch:
      return 20216;
    case LoopFilterP3C::kParallelSwitches:
      return 20230;
    case LoopFilterP3C::kSeriesSwitches:
      return 20231;
    case LoopFilterP3C::kReversed:
      return 20187;
    default:
      return 0;
  }
}

// The numbers 5 to 15 are unused; 16 and 17 are the reversed forms, which have no switched
// resistors.
bool KnownSubtype(int s) { return (s >= 0 && s <= 4) || s == 16 || s == 17; }

}  // namespace

LoopFilterP3C::LoopFilterP3C(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                             LoopFilterHost* system)
    : PassiveLoopFilter(ctx, source, system, entry.subtype, 16) {
  // The order of these calls matters: DefineForSubtype reaches R1a and R2a as slots[5] and
  // slots[6], the sixth and seventh components added.
  AddComponent(C1, "C1", 10, "F", 1e-8, 0x30, kCapacitor, true);
  AddComponent(R1, "R1", 12, "", 1000, 0x4030, kResistor, true);
  AddComponent(C2, "C2", 11, "F", 1e-7, 0x30, kCapacitor, true);
  // R2 is an input of the design: editable in every mode.
  AddComponent(R2, "R2", 13, "", 1000, 0x4830, kResistor, true, true);
  AddComponent(C3, "C3", 14, "F", 1e-9, 0x30, kCapacitor, true);
  AddComponent(R1a, "R1a", 15, "", 1000, 0x4830, kSwitchedResistor, HasR1a());
  AddComponent(R2a, "R2a", 16, "", 1000, 0x4830, kSwitchedResistor, HasR2a());
  // A series R1a of 0 switches nothing and is sound: a fastlock factor of 1 designs it so.
  SetCheckOrder({10, 11, 14, 12, 13, 15, 16}, SeriesR1a() ? 15 : 0);
  SetHelpIdForComponents(HelpIdOf(subtype));
  pole2Present = 1;
  pole2.Rename("Last Pole");
  // Both effective capacitances start as the bare component values, with no parasitics added.
  c3Eff = C3.Value();
  c1Eff = C1.Value();
}

LoopFilterP3C::~LoopFilterP3C() = default;

// Called after a load, when the subtype may differ from the one the constructor saw; presence and
// help ids must follow it.
void LoopFilterP3C::DefineForSubtype() {
  slots[5].present = HasR1a();
  slots[6].present = HasR2a();
  SetHelpIdForComponents(HelpIdOf(subtype));
}

int LoopFilterP3C::GetEvalBoardNetlist(std::string& text) {
  text = "CPP_3C\n";
  // The ids give the order C1, R1, C2, R2, C3, from the phase detector to the output.
  AppendNetlistLines(text, {10, 12, 11, 13, 14});
  if (HasR1a()) {
    text += SeriesR1a() ? "\nUse Fastlock A\nR1a = " : "\nUse Fastlock\nR1a = ";
    text += R1a.GetText();
    // Nesting this under R1a loses nothing, since both subtypes with an R2a also have an R1a.
    if (HasR2a()) text += "\nR2a = " + R2a.GetText();
    text += "\n";
  }
  return 1;
}

int LoopFilterP3C::ExportEvalBoard(EvalBoard& board) {
  board.SetC1(C1.Value());
  board.SetR1(R1.Value());
  board.SetC2(C2.Value());
  board.SetR2(R2.Value());
  board.SetC3(C3.Value());
  // The board's fastlock resistor is R1a for the two-switch forms too.
  if (HasR1a()) board.SetR1a(R1a.Value());
  return 1;
}

// Storing and loading must keep the same order: base record, version, subtype, the three
// capacitors, R1, R2, then the switched resistors the subtype has.
void LoopFilterP3C::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    LoopFilter::Serialize(ar);
    ar.WriteInt16(kArchiveVersion);
    ar.WriteInt32(subtype);
    for (ELDouble* p : {&C1, &C2, &C3, &R1, &R2}) p->Serialize(ar);
    if (HasR1a()) R1a.Serialize(ar);
    if (HasR2a()) R2a.Serialize(ar);
    return;
  }
  LoadKeepingOnFailure([&] {
    LoopFilter::Serialize(ar);
    const int version = ReadRecordVersion(ar, "three-capacitor filter", kArchiveVersion);
    const int stored = ar.ReadInt32();
    if (!KnownSubtype(stored))
      ar.Fail("three-capacitor filter record: unknown subtype " + std::to_string(stored));
    // Must be set before the components are read, because HasR1a() and HasR2a() decide from it
    // which records follow.
    subtype = stored;
    for (ELDouble* p : {&C1, &C2, &C3, &R1, &R2}) p->Serialize(ar);
    if (HasR1a()) R1a.Serialize(ar);
    // Version 1 records hold no R2a, even for the two-switch subtypes. Reading one would consume
    // data that belongs to whatever comes next, so R2a is left alone.
    if (HasR2a() && version >= 2) R2a.Serialize(ar);
  });
  DefineForSubtype();
}
