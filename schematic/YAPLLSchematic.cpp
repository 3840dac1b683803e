// Choosing the loop's symbols from the design, laying them out by their terminals, and the picture's
// record, drawing and value-label lookups.
#include "schematic/YAPLLSchematic.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "analysis/PLLManager.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YAShell.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawLine.h"
#include "schematic/SchematicComponent.h"
#include "schematic/SelectHandle.h"
#include "schematic/YASchematicLib.h"
#include "schematic/YASelectManager.h"
#include "schematic/YASubSchematic.h"

namespace {

// Turns a design's settings into symbol names and layout flags, copies the named symbols from the
// libraries into parts the picture owns, and moves those parts until their numbered terminals
// meet, with wires bridging the rest. UpdateFromContext and Serialize both set the fields first,
// then call RefreshParts and then Layout, because Layout reads the terminals of the symbols just
// copied. Layout works in coordinates whose y grows upwards and rebuilds the wire list on each
// run. Value views are found by name inside the parts. A clone shares the parts without owning
// them, so moving it shifts only its bounds.
constexpr int kDotted = 2;
constexpr std::uint32_t kIntegratedVCODisabled = 0x800;
constexpr std::uint32_t kLoopFilterReturn = 0x400;
// The clear space between the lock-detect circuit and a part above it.
constexpr int kLockDetectGap = 50;

DrawPoint Plus(DrawPoint p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

// A picture read from a design's file belongs to that design's system manager, which binds the
// components' values to its labels once the file is read.
PLLManager* SystemOf(DocDelegate* doc) {
  // A null delegate, a delegate without a workbook and a "System" child of another type all give
  // null, which the constructor accepts: the picture is then built without a manager.
  CYAWorkbookDoc* workbook = doc ? doc->GetWorkbook() : nullptr;
  return workbook ? dynamic_cast<PLLManager*>(workbook->FindChild("System")) : nullptr;
}

DrawObject* MakePicture(DocDelegate* doc) { return new YAPLLSchematic(SystemOf(doc)); }

}  // namespace

void InstallLoopSchematicMaker() {
  PLLManager::SetSchematicMaker([](PLLManager& m) -> LoopSchematic* { return new YAPLLSchematic(&m); });
  DrawObject::RegisterMaker(YAPLLSchematic::kTypeCode, &MakePicture);
}

// The seven parts are allocated before any library lookup, so a part pointer is never null later,
// even when its symbol is missing. The lock-detect part starts empty because lockDetectKind starts
// at 0.
YAPLLSchematic::YAPLLSchematic(PLLManager* systemManager)
    : chip(new YASubSchematic),
      loopFilter(new YASubSchematic),
      lockDetect(new YASubSchematic),
      vco(new YASubSchematic),
      reference(new YASubSchematic),
      prescaler(new YASubSchematic),
      offsetOscillator(new YASubSchematic) {
  if (systemManager) {
    manager = systemManager;
    SetWorkbook(systemManager->GetWorkbook());
    systemManager->SetSchematic(this);
  }
  Choose(*chip, 1, "Chip", nullptr);
  Choose(*loopFilter, 1, "CPP_2C", nullptr);
  Choose(*vco, 1, "VCO", nullptr);
  Choose(*reference, 1, "Reference", nullptr);
  Choose(*offsetOscillator, 1, "OFO_SIMPLE_OSC_SCH", nullptr);
  Choose(*prescaler, 1, "Prescaler", nullptr);
  Layout();
  // Set last, since Draw does nothing while it is 0.
  built = 1;
}

// The wire list starts empty, manager stays null, and the names, kinds and flags keep their
// defaults. With ownsParts at 0, the destructor, Layout, MoveBy and RecalcBounds leave the shared
// parts alone. The source has to outlive any use of those parts through the copy.
YAPLLSchematic::YAPLLSchematic(const YAPLLSchematic& other)
    : YAWorkbookDocObject(other),
      DrawObject(other),
      LoopSchematic(),
      SchematicValueViews(),
      LoopFilterValueViews(),
      built(other.built),
      ownsParts(0),
      view(other.view),
      chip(other.chip),
      loopFilter(other.loopFilter),
      lockDetect(other.lockDetect),
      vco(other.vco),
      reference(other.reference),
      prescaler(other.prescaler),
      offsetOscillator(other.offsetOscillator),
      origin(other.origin) {}

YAPLLSchematic::~YAPLLSchematic() {
  // Leaving here for a clone prevents a second delete of the shared parts.
  if (!ownsParts) return;
  // The manager may hold a newer picture by now, so it is cleared only when it still points to
  // this one.
  if (manager && manager->GetLoopSchematic() == this) manager->SetSchematic(nullptr);
  for (YASubSchematic* part : Parts()) delete part;
}

void YAPLLSchematic::ReportMissing(int library) {
  const int id = library == 2 ? kMissingChipSchematicLibId : kMissingSchematicLibId;
  const unsigned bit = library == 2 ? 2u : 1u;
  if (reported_ & bit) return;
  // Marked before the error call, so the library counts as reported even if that call does not
  // return normally.
  reported_ |= bit;
  ShowErrorAndAbort(id);
}

bool YAPLLSchematic::Choose(YASubSchematic& part, int library, const std::string& name,
                            const char* fallback) {
  // The name alone is not enough: a part with the right name but no children is filled again.
  if (part.name == name && part.children.head) return true;
  YASchematicLib* lib = GetSchematicLib(library);
  YASubSchematic* found = lib ? lib->FindSubSchematic(name) : nullptr;
  if (!found && fallback && lib) found = lib->FindSubSchematic(fallback);
  if (!found) {
    ReportMissing(library);
    return false;
  }
  // Catches a fallback that is already in place. If "Vanto_VCO" is wanted but missing and the part
  // already holds "VCO", nothing is copied.
  if (part.name == found->name && part.children.head) return true;
  found->CopyTo(part);
  part.SetViewDelegate(view);
  return true;
}

void YAPLLSchematic::ChooseChipPart() {
  // Choose also returns true when the symbol was already there, so the condition below is sent
  // again every time; translationLoopMode may have changed while the symbol stayed the same.
  if (!Choose(*chip, 2, chipSymbolName, "Chip")) return;
  chip->ApplyCommand(translationLoopMode ? DrawCommand::kConditionHolds : DrawCommand::kConditionFails,
                     const_cast<char*>("NO_NCTR"));
}

void YAPLLSchematic::ChooseVCOPart() {
  std::string name = "VCO";
  // Both special symbols fall back to plain "VCO" when the library has neither the one nor the
  // other.
  if (layoutFlags & kVCOOutputStage) name = translationLoopMode ? "KSX5563A_VCO" : "Vanto_VCO";
  Choose(*vco, 1, name, "VCO");
}

void YAPLLSchematic::ChooseLoopFilterPart() { Choose(*loopFilter, 1, loopFilterSymbolName, nullptr); }

void YAPLLSchematic::ChooseLockDetectPart(bool keepPosition) {
  if (lockDetectKind == 0) return;
  DrawPoint old;
  // The old place of terminal 1 must be read before Choose, which may replace the part's contents.
  // With the old terminal at (450, -700) and the new one at (0, 0), the symbol moves by (450,
  // -700).
  const bool hadOld = lockDetect->FindTerminal(1, &old);
  if (!Choose(*lockDetect, 1, lockDetectSymbolName, nullptr)) return;
  DrawPoint now;
  if (keepPosition && hadOld && lockDetect->FindTerminal(1, &now)) {
    DrawSize d{old.x - now.x, old.y - now.y};
    lockDetect->MoveBy(&d);
  }
  // Layout sends this to all parts, but SetLockDetectVariant swaps the symbol without running
  // Layout, so the new copy is told here.
  lockDetect->ApplyCommand(SchematicCommand::kShowTerminals, nullptr);
}

void YAPLLSchematic::ChooseReferencePart() { Choose(*reference, 1, referenceSymbolName, nullptr); }

void YAPLLSchematic::UpdateLockDetectName() {
  switch (lockDetectKind) {
    case 0:
      lockDetectSymbolName.clear();
      break;
    case 1:
      lockDetectSymbolName = "AnLockDetect";
      break;
    case 2:
      // A variant other than 0 or 1 keeps the name chosen before, as does an unknown kind.
      if (lockDetectVariant == 0) lockDetectSymbolName = "AnLockDetectOD";
      if (lockDetectVariant == 1) lockDetectSymbolName = "AnLockDetectOD2";
      break;
    case 3:
      lockDetectSymbolName = "DigLockDetect";
      break;
    default:
      break;
  }
}

void YAPLLSchematic::UpdateFromContext(const PLLContext& d) {
  chargePumpKind = d.pdOutputType;
  chargePumpVariant = d.speedupType;
  lockDetectKind = d.lockDetectType;
  lockDetectVariant = d.lockDetectFilter;
  translationLoopMode = d.GetTranslationLoopMode();
  integratedVCO = d.UsesIntegratedVCO() ? 1 : 0;
  externalPrescaler = d.HasExternalPrescaler() ? 1 : 0;
  // Assigned afresh from the design on every update, so the "_FLOAT" suffix added below cannot
  // pile up.
  loopFilterSymbolName = d.loopFilterType.name;
  layoutFlags &= ~kFloatingFilter;
  // A library chip whose record is not filled in yet has no symbol of its own nor options.
  static const PLLChipData kNoRecord;
  const PLLChipData* c = nullptr;
  // Kind 0 always ends with a non-null record, so the code below can read it without a check; the
  // other kinds leave it null and get the generic chip symbol.
  if (d.chipKind == 0) c = d.GetLibraryChip() ? d.GetLibraryChip() : &kNoRecord;
  if (!c) {
    chipSymbolName = "Chip";
    chipName.clear();
    chipSymbolText.clear();
  } else {
    chipName = d.chipName;
    // A record that names no symbol tries the chip's own name; ChooseChipPart falls back to "Chip"
    // if the library has no such symbol.
    chipSymbolName = c->Schematic.empty() ? d.chipName : c->Schematic;
    chipSymbolText = c->SchematicBlock;
    // The first test wins: a chip with both options gets the "_E" symbol and keeps the ordinary
    // filter.
    if (c->IsOptionEnabled(kIntegratedVCODisabled)) {
      chipSymbolName += "_E";
    } else if (c->HasOption(kLoopFilterReturn)) {
      loopFilterSymbolName += "_FLOAT";
      layoutFlags |= kFloatingFilter;
    }
  }
  const int code = d.chipType.GetCode();
  layoutFlags =
      (code >= 500 && code <= 512) ? (layoutFlags | kConverterClock) : (layoutFlags & ~kConverterClock);
  // These four bits are derived again below and must be cleared first, or a divider from the
  // previous design would survive.
  layoutFlags &= ~(kVCOOutputStage | kFeedbackDivider | kDividerInLoop | kDividerOutsideLoop);
  const VCOContext* vcoRecord = d.GetVCOData();
  // A missing VCO record does not suppress the output stage; only a record with option bit 1 set
  // does.
  if (d.IsVantoVCO() && !(vcoRecord && (vcoRecord->options & 1))) {
    layoutFlags |= kVCOOutputStage;
    if (d.HasFeedbackPathDivider()) layoutFlags |= kFeedbackDivider;
    if (d.HasVCODivider()) layoutFlags |= d.IsVCODividerOutsideLoop() ? kDividerOutsideLoop : kDividerInLoop;
  }
  UpdateLockDetectName();
  referenceSymbolName = "Reference";
  // Comes after the bits were derived, so modes 1 to 4 add these two whatever the VCO settings
  // gave.
  if (translationLoopMode >= 1 && translationLoopMode <= 4)
    layoutFlags |= kVCOOutputStage | kDividerOutsideLoop;
  if (translationLoopMode == 3) referenceSymbolName = "Ref_DDS";
  RefreshParts();
  Layout();
  RefreshView();
}

void YAPLLSchematic::SetLockDetectVariant(int variant) {
  lockDetectVariant = variant;
  UpdateLockDetectName();
  // Terminal 1 keeps its place, so the wires already drawn to it still meet the new symbol.
  ChooseLockDetectPart(true);
  RefreshView();
}

void YAPLLSchematic::RefreshView() {
  if (view) view->InvalidateAll();
}

void YAPLLSchematic::RefreshParts() {
  bool read = false;
  if (!chipSymbolText.empty()) {
    std::istringstream is(chipSymbolText);
    // The block is read into a temporary, so a failure halfway leaves the chip part untouched.
    YASubSchematic fromRecord;
    try {
      if (ReadTypeCode(is, true) == YASubSchematic::kTypeCode) {
        fromRecord.ReadText(is);
        read = true;
      }
    } catch (const PWS_error&) {
      read = false;  // a broken block: the library's symbol stands in
    }
    if (read) {
      fromRecord.CopyTo(*chip);
      chip->SetViewDelegate(view);
      chip->ApplyCommand(translationLoopMode ? DrawCommand::kConditionHolds : DrawCommand::kConditionFails,
                         const_cast<char*>("NO_NCTR"));
    }
  }
  if (!read) ChooseChipPart();
  ChooseVCOPart();
  ChooseLoopFilterPart();
  // The old position need not be kept, because the callers run Layout next and it places the
  // circuit anew.
  ChooseLockDetectPart(false);
  ChooseReferencePart();
  // Sent for an empty name too: a chip part kept from an earlier design must not show its number.
  NamedTextRequest request;
  request.code = NamedTextRequest::kSetText;
  request.name = "CHIP";
  request.text = chipName;
  chip->ProcessNamedTextRequest(request);
  boundsStale = 1;
}

void YAPLLSchematic::AddWire(DrawPoint a, DrawPoint b, int penStyle, std::int32_t flags) {
  wires.Append(new DrawLine(a, b, flags, penStyle, 0));
}

void YAPLLSchematic::MoveAll(DrawSize d) {
  // MoveBy skips parts and wires unless ownsParts is set, so it is forced on for the call and then
  // restored.
  const bool keep = ownsParts != 0;
  ownsParts = 1;
  MoveBy(&d);
  ownsParts = keep ? 1 : 0;
}

bool YAPLLSchematic::Layout() {
  // A clone must not lay out, as that would move parts belonging to its source.
  if (!ownsParts) return false;
  if (layoutFlags & kConverterClock) {
    LayoutConverterClock();
    return true;
  }
  wires.DeleteAll();
  auto T = [](YASubSchematic* part, int n, DrawPoint& out) { return part->FindTerminal(n, &out); };
  // Moves a whole part so that its terminal n lands on p. For p = (250, -500) and a terminal at
  // (10, 20) the part moves by (240, -520). False, with nothing moved, when the terminal is
  // missing.
  auto attach = [&](YASubSchematic* part, DrawPoint p, int n) {
    DrawPoint t;
    if (!T(part, n, t)) return false;
    DrawSize d{p.x - t.x, p.y - t.y};
    part->MoveBy(&d);
    return true;
  };
  DrawPoint c1, c2, p, s, s2, t;
  // 1: the chip, terminal 1 at x = 200 and its highest point at y = -400.
  if (!T(chip, 1, c1)) return false;
  chip->RecalcBounds();
  {
    // If terminal 1 is at x = 30 and the highest point at y = 150, the chip moves by (170, -550),
    // which puts them at 200 and -400.
    DrawSize d{200 - c1.x, -(400 + std::max(chip->bounds.top, chip->bounds.bottom))};
    chip->MoveBy(&d);
    // The terminal was read before the move, so the stored point has to follow.
    c1 = {c1.x + d.cx, c1.y + d.cy};
  }
  // 2: the reference on the chip's reference input.
  if (!T(chip, 2, c2) || !attach(reference, c2, 1)) return false;
  // 3: the loop filter on the charge-pump output.
  const int k = chargePumpKind;
  if (k == 0) {
    if (!T(chip, 11, p)) return false;
    // Variant 101 and the floating filter sit directly on the pin; otherwise a lead of 50 units
    // separates them.
    if (chargePumpVariant != 101 && !(layoutFlags & kFloatingFilter)) {
      AddWire(p, Plus(p, 50, 0));
      p = Plus(p, 50, 0);
    }
    if (!attach(loopFilter, p, 1)) return false;
    // Variants 1 and 2 join a second chip output to filter terminal 2, and variant 2 joins a third
    // to terminal 3. A wire is left out where both ends already coincide.
    if (chargePumpVariant == 1 || chargePumpVariant == 2) {
      DrawPoint c14, f2;
      if (!T(chip, 14, c14) || !T(loopFilter, 2, f2)) return false;
      s = Plus(c14, 50, 0);
      AddWire(c14, s);
      if (!(f2 == s)) AddWire(f2, s);
      if (chargePumpVariant == 2) {
        DrawPoint c16, f3;
        if (!T(chip, 16, c16) || !T(loopFilter, 3, f3)) return false;
        s2 = Plus(c16, 50, 0);
        AddWire(c16, s2);
        if (!(f3 == s2)) AddWire(f3, s2);
      }
    }
  } else if (k == 1 || k == 3 || k == 4) {
    DrawPoint c12, c13, f2;
    if (!T(chip, 12, c12)) return false;
    // These kinds use two outputs: the filter is attached through pin 12, and pin 13 is then wired
    // to wherever filter terminal 2 ended up.
    s = Plus(c12, 50, 0);
    AddWire(c12, s);
    if (!attach(loopFilter, s, 1) || !T(chip, 13, c13) || !T(loopFilter, 2, f2)) return false;
    s2 = Plus(c13, 50, 0);
    AddWire(c13, s2);
    if (!(f2 == s2)) AddWire(f2, s2);
  }
  // 5: the VCO on the filter output.
  DrawPoint f;
  if (!T(loopFilter, 11, f)) return false;
  // With an integrated VCO the filter output itself is where the feedback starts.
  DrawPoint g = f;
  if (!integratedVCO) {
    g = Plus(f, 50, 0);
    AddWire(f, g);
    if (!attach(vco, g, 1)) return false;
  }
  // 4: the lock-detect circuit below its chip pin, and below the filter and VCO wherever it would reach
  // into them (deep filters hang lower than the pin), so that it never covers another part.
  if (lockDetectKind != 0) {
    DrawPoint c15;
    if (!T(chip, 15, c15)) return false;
    const bool wide = k == 1 || k == 3 || k == 4;
    DrawPoint q = Plus(c15, 0, wide ? -200 : -100);
    DrawPoint r = Plus(q, wide ? 150 : 50, 0);
    if (!attach(lockDetect, r, 1)) return false;
    lockDetect->RecalcBounds();
    const DrawRect ld = lockDetect->bounds.Normalised();
    int drop = 0;
    for (YASubSchematic* other : {loopFilter, integratedVCO ? nullptr : vco}) {
      if (!other) continue;
      other->RecalcBounds();
      const DrawRect o = other->bounds.Normalised();
      // Only parts that overlap horizontally count. In normalised bounds, bottom is the upper
      // edge: with the circuit's upper edge at -650 and the filter's lower edge at -700, the
      // target is -750, so drop becomes 100.
      if (o.left < ld.right && ld.left < o.right) drop = std::max(drop, ld.bottom - (o.top - kLockDetectGap));
    }
    if (drop > 0) {
      DrawSize down{0, -drop};
      lockDetect->MoveBy(&down);
      q = Plus(q, 0, -drop);
      r = Plus(r, 0, -drop);
    }
    // Wired only after any drop, so the vertical wire from the pin reaches the final position.
    AddWire(c15, q);
    AddWire(q, r);
  }
  // 6: the feedback line above everything.
  chip->RecalcBounds();
  loopFilter->RecalcBounds();
  vco->RecalcBounds();
  int yFb = chip->bounds.bottom + 50;
  if (!integratedVCO) yFb = std::max(yFb, vco->bounds.bottom + 50);
  const int yLf = loopFilter->bounds.bottom + 50;
  // The two heights stay separate because the prescaler's placement below depends on which is
  // greater.
  const int yLine = std::max(yFb, yLf);
  // 7: where the feedback leaves the VCO.
  int shift = (layoutFlags & kVCOOutputStage) ? 50 : 0;
  int tap = 2;
  if (layoutFlags & (kFeedbackDivider | kDividerInLoop)) {
    tap = 3;
    if (layoutFlags & kFeedbackDivider) shift = 0;
  }
  DrawPoint o = g;
  bool dot = false;
  if (!integratedVCO) {
    if (!T(vco, tap, o)) return false;
    // Noted before shift is overwritten. With only kVCOOutputStage, the tap moves 50 to the right
    // and gets a dot; adding kDividerOutsideLoop makes it 25, without a dot and with a stub back
    // to the terminal.
    const bool shifted = shift != 0;
    if (layoutFlags & kDividerOutsideLoop) shift = 25;
    o.x += shift;
    dot = !(layoutFlags & kDividerOutsideLoop) && shifted;
  }
  // 8: the feedback path, through the prescaler when there is one.
  const int style = integratedVCO ? 0 : kDotted;
  const DrawPoint a{200, yLine};
  AddWire(c1, a, style);
  const DrawPoint b{o.x, yLine};
  if (!externalPrescaler) {
    AddWire(b, a, style);
  } else {
    DrawPoint f1, v1, pre1, pre2;
    if (!T(loopFilter, 1, f1) || !T(vco, 1, v1) || !T(prescaler, 1, pre1) || !T(prescaler, 2, pre2))
      return false;
    int dx = 0;
    // When the filter alone sets the line's height, the prescaler's terminal 2 goes 50 left of the
    // descending wire. Otherwise the prescaler is centred between the filter and VCO inputs:
    // inputs at 300 and 700 give a centre at 500.
    if (yFb < yLf)
      dx = b.x - pre2.x - 50;
    else
      dx = (f1.x + v1.x) / 2 - (pre1.x + pre2.x) / 2;
    DrawSize d{dx, yLine - pre1.y};
    prescaler->MoveBy(&d);
    // Read again because the prescaler has just moved; the results can be ignored, as both
    // terminals were found above.
    T(prescaler, 1, pre1);
    T(prescaler, 2, pre2);
    AddWire(a, pre1, style);
    AddWire(pre2, b, style);
  }
  AddWire(b, o, style);
  // 9: the short stub to a tap moved past the divider.
  if (layoutFlags & kDividerOutsideLoop) AddWire(Plus(o, -shift, 0), o);
  // 10: the output arrow.
  int u = 0;
  if (layoutFlags & (kVCOOutputStage | kFeedbackDivider)) u = 2;
  // Tested second, so a divider's terminal 3 takes precedence over terminal 2 when both groups of
  // bits are set.
  if (layoutFlags & (kDividerInLoop | kDividerOutsideLoop)) u = 3;
  if (u && !integratedVCO && T(vco, u, t)) AddWire(t, Plus(t, 100, 0), 0, DrawLine::kArrowSecond | 1);
  // 11: the junction where the feedback leaves the output.
  if (dot) wires.Append(new DrawDot(o, 7, 0));
  // 12, 13: onto the page.
  if (yLine > -10) MoveAll({0, -10 - yLine});
  ApplyCommand(SchematicCommand::kShowTerminals, nullptr);
  RecalcBounds();
  // The bounds must be fresh for this test; a left edge at -60 moves everything right by 70.
  // MoveBy shifts the bounds as well, so they stay correct afterwards.
  if (bounds.left < 10) MoveAll({10 - bounds.left, 0});
  boundsStale = 1;
  return true;
}

void YAPLLSchematic::LayoutConverterClock() {
  wires.DeleteAll();
  DrawPoint c2, r1;
  // Only the reference is attached in this layout; without either terminal it stays where it is.
  if (chip->FindTerminal(2, &c2) && reference->FindTerminal(1, &r1)) {
    DrawSize d{c2.x - r1.x, c2.y - r1.y};
    reference->MoveBy(&d);
  }
  ApplyCommand(SchematicCommand::kShowTerminals, nullptr);
  RecalcBounds();
  if (bounds.left < 10) MoveAll({10 - bounds.left, 0});
}

ELStringView* YAPLLSchematic::GetChipValueView(const char* name, bool show) {
  return name ? chip->FindValueView(name, show) : nullptr;
}

ELStringView* YAPLLSchematic::GetLoopFilterValueView(const char* name, int show) {
  if (!name) return nullptr;
  // In the converter-clock layout the filter is not drawn, so its values are looked for in the
  // chip symbol.
  return ((layoutFlags & kConverterClock) ? chip : loopFilter)->FindValueView(name, show != 0);
}

ELStringView* YAPLLSchematic::GetLockDetectValueView(const char* name) {
  return name ? lockDetect->FindValueView(name, true) : nullptr;
}

ELStringView* YAPLLSchematic::GetPrescalerValueView(const char* name) {
  return name ? prescaler->FindValueView(name, true) : nullptr;
}

ELStringView* YAPLLSchematic::GetReferenceValueView() { return reference->FindValueView("Reference", true); }

// An integrated VCO's external parts are drawn in the chip's symbol.
ELStringView* YAPLLSchematic::GetVCOValueView(const char* name) {
  if (!name) return nullptr;
  if (integratedVCO) return chip->FindValueView(name, true);
  return vco->FindValueView(name, true);
}

void YAPLLSchematic::ShowValueLabel(const char* name, bool show) {
  if (!name) return;
  // The search stops at the first part that has the label, with the chip asked first.
  for (YASubSchematic* part : Parts())
    if (part->FindValueView(name, show)) return;
}

void YAPLLSchematic::Draw(platform::DrawContext& dc, bool erase) {
  if (!built) return;
  if (erase) {
    if (!view) return;
    // A copy, because LogicalToDevice converts the rectangle in place and bounds must stay in
    // logical units.
    DrawRect r = bounds;
    view->LogicalToDevice(r);
    view->InvalidateRect(&r, true);
    return;
  }
  chip->Draw(dc, false);
  if (!(layoutFlags & kConverterClock)) {
    loopFilter->Draw(dc, false);
    if (lockDetectKind) lockDetect->Draw(dc, false);
    if (!integratedVCO) vco->Draw(dc, false);
  }
  reference->Draw(dc, false);
  if (externalPrescaler) prescaler->Draw(dc, false);
  for (DrawObject* w = wires.head; w; w = w->next) w->Draw(dc, false);
  // Recalculates once, after the first drawing that follows a change, instead of on every repaint.
  if (boundsStale) {
    RecalcBounds();
    boundsStale = 0;
  }
}

void YAPLLSchematic::DrawOutline(platform::DrawContext& dc) {
  const platform::Pen oldPen = dc.GetPen();
  const platform::Brush oldBrush = dc.GetBrush();
  dc.SetPen(platform::Pen{platform::Rgb(173, 134, 75), 0, platform::PenStyle::Dot});
  dc.SetBrush(platform::Brush{0, true});
  dc.Rectangle(platform::LogicalRect{static_cast<double>(bounds.left), static_cast<double>(bounds.top),
                                     static_cast<double>(bounds.right), static_cast<double>(bounds.bottom)});
  // The caller may go on drawing with its own pen and brush, so both are put back.
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
}

int YAPLLSchematic::CreateHandles(YASelectManager* m, bool) {
  // Handle 1 is the only handle, and the position methods ignore any other number.
  if (m) m->AddHandle(new RectangularHandle(*m, this, 1, 0x13, SelectHandle::kMove));
  return 1;
}

DrawObject* YAPLLSchematic::Clone(bool) const { return new YAPLLSchematic(*this); }

bool YAPLLSchematic::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  return TakeEditedPosition(edited, doc);
}

void YAPLLSchematic::SetHandlePosition(int handle, DrawPoint* p) {
  if (handle == 1 && p) MoveTopLeftTo(*p);
}

void YAPLLSchematic::MoveBy(DrawSize* d) {
  if (!d) return;
  if (ownsParts) {
    for (DrawObject* w = wires.head; w; w = w->next) w->MoveBy(d);
    // An integrated VCO is neither drawn nor counted in the bounds, so its unused part stays put.
    for (YASubSchematic* part : Parts())
      if (part != vco || !integratedVCO) part->MoveBy(d);
  }
  // Done for a clone too, which is how its outline can be dragged while the shared parts stay
  // still.
  bounds = {bounds.left + d->cx, bounds.top + d->cy, bounds.right + d->cx, bounds.bottom + d->cy};
}

void YAPLLSchematic::GetHandlePosition(int handle, void* out, int) const {
  // The caller must pass a DrawRect behind the untyped pointer, as the whole rectangle is written.
  if (handle == 1 && out) *static_cast<DrawRect*>(out) = bounds;
}

void YAPLLSchematic::SetViewDelegate(ViewDelegate* v) {
  view = v;
  for (YASubSchematic* part : {chip, loopFilter, lockDetect, vco, reference, prescaler})
    part->SetViewDelegate(v);
  for (DrawObject* w = wires.head; w; w = w->next) w->SetViewDelegate(v);
}

int YAPLLSchematic::ApplyCommand(int code, void* arg) {
  for (YASubSchematic* part : Parts()) part->ApplyCommand(code, arg);
  for (DrawObject* w = wires.head; w; w = w->next) w->ApplyCommand(code, arg);
  // Zero whatever the parts answer, so a drawing that collects objects by a nonzero answer passes
  // over the picture.
  return 0;
}

void YAPLLSchematic::RecalcBounds() {
  if (!ownsParts) return;
  bool any = false;
  DrawRect r;
  auto take = [&](const DrawRect& b0) {
    const DrawRect b = b0.Normalised();
    // The first rectangle is taken as it is; uniting it with the default one could stretch the
    // bounds beyond the picture.
    if (!any) {
      r = b;
      any = true;
      return;
    }
    r = r.United(b);
  };
  for (DrawObject* w = wires.head; w; w = w->next) take(w->bounds);
  auto part = [&](YASubSchematic* s, bool counted) {
    // Hidden parts and parts without content are skipped, so leftovers of an earlier design do not
    // widen the bounds.
    if (!counted || !s->children.head) return;
    s->RecalcBounds();
    take(s->bounds);
  };
  part(chip, true);
  part(loopFilter, true);
  part(lockDetect, lockDetectKind != 0);
  part(vco, !integratedVCO);
  part(reference, true);
  part(prescaler, externalPrescaler != 0);
  bounds = r;
}

void YAPLLSchematic::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    // Reading below begins at the version, so whoever reads the record must already have consumed
    // this type code.
    ar.WriteInt16(kTypeCode);
    ar.WriteInt16(kVersion);
    ar.WriteInt32(chargePumpKind);
    ar.WriteInt32(chargePumpVariant);
    ar.WriteInt32(lockDetectKind);
    ar.WriteInt32(lockDetectVariant);
    ar.WriteString(chipSymbolName);
    ar.WriteString(loopFilterSymbolName);
    ar.WriteString(lockDetectSymbolName);
    ar.WriteInt32(integratedVCO);
    ar.WriteInt32(externalPrescaler);
    ar.WriteUInt32(layoutFlags);
    ar.WriteString(chipSymbolText);
    ar.WriteString(referenceSymbolName);
    ar.WriteInt32(translationLoopMode);
    ar.WriteString(spareName);
    ar.WriteString(chipName);
    return;
  }
  const int version = ar.ReadInt16();
  if (version < 1 || version > kVersion)
    ar.Fail("loop schematic of unknown version " + std::to_string(version));
  const int cpKind = ar.ReadInt32(), cpVariant = ar.ReadInt32(), ldKind = ar.ReadInt32();
  // Sits among the oldest fields but exists only from version 7 on, so the position in the stream
  // does not follow the order of versions. Fields an older record lacks get defaults.
  const int ldVariant = version >= 7 ? ar.ReadInt32() : 0;
  std::string chipSym = ar.ReadString(), filterSym = ar.ReadString(), ldSym = ar.ReadString();
  const int integrated = version >= 2 ? ar.ReadInt32() : 0;
  const int external = version >= 3 ? ar.ReadInt32() : 0;
  const std::uint32_t flags = version >= 4 ? ar.ReadUInt32() : 0;
  std::string symbolText = version >= 5 ? ar.ReadString() : std::string();
  std::string refSym = "Reference", spare;
  int loopMode = 0;
  if (version >= 6) {
    refSym = ar.ReadString();
    loopMode = ar.ReadInt32();
    spare = ar.ReadString();
  }
  std::string name = version >= 8 ? ar.ReadString() : std::string();
  // Everything read: only now does the picture change.
  chargePumpKind = cpKind;
  chargePumpVariant = cpVariant;
  lockDetectKind = ldKind;
  lockDetectVariant = ldVariant;
  chipSymbolName = std::move(chipSym);
  loopFilterSymbolName = std::move(filterSym);
  lockDetectSymbolName = std::move(ldSym);
  integratedVCO = integrated;
  externalPrescaler = external;
  layoutFlags = flags;
  chipSymbolText = std::move(symbolText);
  referenceSymbolName = std::move(refSym);
  translationLoopMode = loopMode;
  spareName = std::move(spare);
  chipName = std::move(name);
  // Parts and wires are not stored; they are rebuilt from the names and flags just read, symbols
  // first because the layout needs their terminals.
  RefreshParts();
  Layout();
}
