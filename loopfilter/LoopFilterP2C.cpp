// LoopFilterP2C: construction, the design record, schematic texts, the evaluation board and the archive.
#include "loopfilter/LoopFilterP2C.h"

#include "design/PLLContext.h"
#include "design/RecordVersion.h"
#include "foundation/FormatValue.h"
#include "loopfilter/LoopFilterViews.h"
#include "platform/core/Archive.h"

namespace {

int HelpIdOf(int subtype) {
  switch (subtype) {
    case LoopFilterP2C::kPlain:
      return 20189;
    case LoopFilterP2C::kParallelSwitch:
      return 20201;
    case LoopFilterP2C::kSeriesSwitch:
      return 20215;
    case LoopFilterP2C::kSeriesResistance:
      return 20211;
    default:
      return 0;
  }
}

// 3 is not a subtype of this family. Serialize tests a stored number here before it can decide
// whether an R1a record follows.
bool KnownSubtype(int s) { return s == 0 || s == 1 || s == 2 || s == 4; }

}  // namespace

LoopFilterP2C::LoopFilterP2C(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                             LoopFilterHost* system)
    : PassiveLoopFilter(ctx, source, system, entry.subtype, 13) {
  // The order of these calls matters: DefineForSubtype reaches R1a as slots[3], the fourth
  // component added.
  AddComponent(C1, "C1", 10, "F", 1e-8, 0x30, kCapacitor, true);
  AddComponent(R1, "R1", 12, "", 1000, 0x4030, kResistor, true);
  AddComponent(C2, "C2", 11, "F", 1e-7, 0x30, kCapacitor, true);
  AddComponent(R1a, "R1a", 13, "", 1000, 0x4830, kSwitchedResistor, HasSwitch());
  // A series R1a of 0 switches nothing and is sound: a fastlock factor of 1 designs it so.
  SetCheckOrder({10, 11, 12, 13}, subtype == kSeriesSwitch ? 13 : 0);
  SetHelpIdForComponents(HelpIdOf(subtype));
  if (subtype == kSeriesResistance) {
    // The series-resistance design starts from the phase margin; poles cannot be placed freely.
    optionBits |= kPoleZeroBarred;
    BuildDesignModeChoices();
    SetDesignMode(-1);
    // From here on this bit, not the subtype, selects the Rx design equations, the Rx label and
    // the series term in impedance and noise.
    flagWord |= kRxForm;
    rx = kDefaultRx;
  }
  // Starts without the VCO and phase-detector capacitances; synthesis works out the real effective
  // value.
  c1Eff = C1.Value();
}

LoopFilterP2C::~LoopFilterP2C() = default;

// Loading can change the subtype of an existing filter, so what the constructor derived from it is
// set again here.
void LoopFilterP2C::DefineForSubtype() {
  slots[3].present = HasSwitch();
  SetHelpIdForComponents(HelpIdOf(subtype));
}

int LoopFilterP2C::BindSchematicText(LoopFilterValueViews* schematic) {
  if (!schematic) return 0;
  R1.AttachView(schematic->GetLoopFilterValueView("R1", 1));
  // With the capacitors exchanged, the member C1 feeds the drawing's "C2" text and C2 feeds "C1";
  // the circuit equations keep using the members unchanged.
  if (flagWord & kCapacitorsExchanged) {
    C1.AttachView(schematic->GetLoopFilterValueView("C2", 1));
    C2.AttachView(schematic->GetLoopFilterValueView("C1", 1));
    // Records how the views were attached. ApplyPLLContext may flip kCapacitorsExchanged before
    // the unbind, which must still look for each view under the name it was bound to.
    flagWord |= kExchangedBinding;
  } else {
    C1.AttachView(schematic->GetLoopFilterValueView("C1", 1));
    C2.AttachView(schematic->GetLoopFilterValueView("C2", 1));
    flagWord &= ~kExchangedBinding;
  }
  if (HasSwitch()) R1a.AttachView(schematic->GetLoopFilterValueView("R1a", 1));
  if (flagWord & kRxForm) {
    ShowRx();
    rxText.AttachView(schematic->GetLoopFilterValueView("Rx", 1));
  }
  return 1;
}

int LoopFilterP2C::UnbindSchematicText(LoopFilterValueViews* schematic) {
  if (!schematic) return 0;
  R1.RemoveView(schematic->GetLoopFilterValueView("R1", 1));
  // Read before the bit is cleared below, since both capacitors need the answer.
  const bool exchanged = (flagWord & kExchangedBinding) != 0;
  C1.RemoveView(schematic->GetLoopFilterValueView(exchanged ? "C2" : "C1", 1));
  C2.RemoveView(schematic->GetLoopFilterValueView(exchanged ? "C1" : "C2", 1));
  flagWord &= ~kExchangedBinding;
  if (HasSwitch()) R1a.RemoveView(schematic->GetLoopFilterValueView("R1a", 1));
  if (flagWord & kRxForm) rxText.RemoveView(schematic->GetLoopFilterValueView("Rx", 1));
  return 1;
}

void LoopFilterP2C::ShowRx() {
  std::string text;
  FormatValue(text, rx, 3, "", FormatValueFlags::SIPrefix);
  rxText.SetText(text.c_str());
}

// Changes the row labels only. Values stay with their members, and schematic views already
// attached are not moved.
void LoopFilterP2C::RelabelCapacitors() {
  const bool exchanged = (flagWord & kCapacitorsExchanged) != 0;
  C1.SetLabel(exchanged ? "C2" : "C1");
  C2.SetLabel(exchanged ? "C1" : "C2");
}

// The chip decides which way round the capacitors are named. Its series resistance is taken over
// only in the Rx form; other forms keep their rx.
void LoopFilterP2C::ApplyPLLContext(PLLContext& context, int) {
  if (context.GetCustomContextFlag())
    flagWord |= kCapacitorsExchanged;
  else
    flagWord &= ~kCapacitorsExchanged;
  RelabelCapacitors();
  if (flagWord & kRxForm) rx = context.GetChipRX();
  ShowRx();
}

int LoopFilterP2C::GetEvalBoardNetlist(std::string& text) {
  text = "CPP_2C\n";
  // The ids give the order C1, R1, C2.
  AppendNetlistLines(text, {10, 12, 11});
  if (subtype == kParallelSwitch) text += "\nUse Fastlock\nR1a = " + R1a.GetText() + "\n";
  if (subtype == kSeriesSwitch) text += "\nUse FastlockA\nR1a = " + R1a.GetText() + "\n";
  return 1;
}

int LoopFilterP2C::ExportEvalBoard(EvalBoard& board) {
  board.SetC1(C1.Value());
  board.SetR1(R1.Value());
  board.SetC2(C2.Value());
  if (HasSwitch()) board.SetR1a(R1a.Value());
  return 1;
}

// Storing and loading must keep the same order: base record, version, subtype, flags, rx, C1, C2,
// R1 and, for a switched form, R1a.
void LoopFilterP2C::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    LoopFilter::Serialize(ar);
    ar.WriteInt16(kArchiveVersion);
    ar.WriteInt32(subtype);
    ar.WriteUInt32(flagWord);
    ar.WriteDouble(rx);
    for (ELDouble* p : {&C1, &C2, &R1}) p->Serialize(ar);
    if (HasSwitch()) R1a.Serialize(ar);
    return;
  }
  LoadKeepingOnFailure([&] {
    LoopFilter::Serialize(ar);
    const int version = ReadRecordVersion(ar, "two-capacitor filter", kArchiveVersion);
    const int stored = ar.ReadInt32();
    if (!KnownSubtype(stored))
      ar.Fail("two-capacitor filter record: unknown subtype " + std::to_string(stored));
    // Must be set before the components are read: HasSwitch() below looks at it to tell whether an
    // R1a record is there.
    subtype = stored;
    // Version 1 records have no flag word and those before version 3 no rx; the missing fields
    // become 0.
    flagWord = version >= 2 ? ar.ReadUInt32() : 0;
    rx = version >= 3 ? ar.ReadDouble() : 0.0;
    for (ELDouble* p : {&C1, &C2, &R1}) p->Serialize(ar);
    if (HasSwitch()) R1a.Serialize(ar);
  });
  // Component presence, labels and the Rx text follow from the fields just read, so they are
  // refreshed after the load.
  DefineForSubtype();
  RelabelCapacitors();
  ShowRx();
}
