// PLLTimeSimulation: design-record transfer, choice lists, parameter rows, the inputs of a run and the
// hand-over of its figures to the design report.
#include <cmath>

#include "analysis/PLLManager.h"
#include "analysis/PLLTimeSimulation.h"
#include "analysis/TransientReportSink.h"
#include "analysis/VCOModuleTiming.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "foundation/CStringWithID.h"
#include "foundation/CheckedInt.h"
#include "foundation/Rounding.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "models/LockDetectCircuit.h"
#include "models/PLLSynthChipI.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"
#include "platform/core/Archive.h"

namespace {

// A library chip takes precedence over custom chip data. The result can still be null, which both
// callers test.
const PLLChipData* ChipOf(const PLLContext& c) {
  const PLLChipData* chip = c.GetLibraryChip();
  return chip ? chip : c.GetCustomChipData();
}

}  // namespace

// ---- Design record.

void PLLTimeSimulation::ApplyContext(const PLLContext& c) {
  TimeDomainSettings& s = settings_;
  // A fixed design has no tuning span, so it starts from 0 and needs no step increment.
  const bool fixed = c.IsFixedFrequency();
  // A design that resets the other parameters gets its frequencies from the output range and its
  // times from the PD frequency. Otherwise the values stored in the record are taken over.
  if (c.ResetsOtherParameters()) {
    s.startFrequency.SetValue(fixed ? 0 : c.minOutputFrequency, 0);
    s.newFrequency.SetValue(c.maxOutputFrequency, 0);
    s.ResetTimes(c.pdFrequency);
    if (!fixed) {
      // About a fiftieth of the output range, rounded to a decade step: a range of 500 MHz asks
      // for 10 MHz per step.
      const double step = RoundToDecadeStep((c.maxOutputFrequency - c.minOutputFrequency) / 50, false);
      s.startFrequency.SetStepIncrement(step);
      s.newFrequency.SetStepIncrement(step);
    }
  } else {
    // Only a positive frequency inside the output range is moved to a channel. Zero keeps its
    // meaning of no start frequency, and a value outside the range stays as stored.
    auto snapped = [&](double f) { return f > 0 && c.IsInOutputRange(f) ? c.NearestChannelFrequency(f) : f; };
    s.startFrequency.SetValue(snapped(c.timeDomainStartFrequency), 0);
    s.newFrequency.SetValue(snapped(c.timeDomainNewFrequency), 0);
    s.stopTime.SetValue(c.timeDomainStopTime, 0);
    s.maxTimeStep.SetValue(c.timeDomainMaxTimeStep, 0);
  }

  // Back to the defaults first: SetModulationFamily sets these only for the chip options it finds,
  // and is skipped when modulation is off, so the previous chip's flags would otherwise remain.
  devMax_ = 2047;
  devMin_ = -2048;
  phaseModulus_ = 4096;
  s.rampFamilyFlags = 0;
  modulationFamily_ = 0;
  s.modulationAvailable = c.IsModulationEnabled();
  if (s.modulationAvailable) {
    s.deviationPP.SetValue(c.fskDeviation, 0);
    s.dataRate.SetValue(c.fskDataRate, 0);
    // The increment is two deviation steps: a resolution of 100 Hz gives 200 Hz.
    if (PLLSynthChipI* chip = system_ ? system_->GetActiveChip() : nullptr)
      s.deviationPP.SetStepIncrement(2 * chip->GetDeviationResolution());
    SetModulationFamily(c);
  }
  // Must follow SetModulationFamily, whose family flags decide which kinds and clocks are offered.
  RebuildModulationChoices();

  // Cleared before they are set below, so a change to a chip without these options brings the
  // plots back.
  s.flags &= ~(kHidePDPlot | kHideLockDetectPlot);
  if (const PLLChipData* chip = ChipOf(c)) {
    if (chip->HasExtOption(PLLChipData::EXTOPT_HIDE_TD_LOCK_DETECT)) s.flags |= kHideLockDetectPlot;
    if (chip->HasExtOption(0x80)) s.flags |= kHidePDPlot;
  }

  VCO* vco = system_ ? system_->GetVCO() : nullptr;
  // False without a VCO, so each later test of mbOptions that starts with multiband is also the
  // null check.
  const bool multiband = vco && vco->IsMultiband();
  const bool autocal = multiband && (vco->mbOptions & VCO::MBO_AUTO_VCOSEL);
  s.flags = autocal ? (s.flags | kAutocalPresent) : (s.flags & ~kAutocalPresent);
  // A VCO that states the largest step it can make without a band search lets the search be switched off.
  if (autocal && s.maxFreqStep.Value() > 0) {
    s.flags |= kAutocalSwitchable;
    // The limit comes from the VCO, so the user may read it but not edit it.
    s.maxFreqStep.SetEditable(0);
  } else {
    s.flags &= ~kAutocalSwitchable;
  }
  // RebuildBandChoices works with these settings, so both flags are brought up to date before it
  // is called.
  s.flags &= ~(kBandTransition | kBandOverlap);
  if (multiband && (vco->mbOptions & VCO::MBO_TRANSITION_KV)) s.flags |= kBandTransition;
  if (multiband && (vco->mbOptions & VCO::MBO_TUNING_BANDS_OVERLAP)) s.flags |= kBandOverlap;
  if (vco) {
    DividerSettings d;
    // The bands are looked up at the VCO frequency, which differs from the output frequency
    // whenever there is an output divider.
    SnapNewFrequency(&d);
    RebuildBandChoices(s, *vco, d.vcoFrequency, 1);
    ApplyAutocalRows(s, *vco, c.pdFrequency, c.IsChipChanged() ? 1 : 0);
  }
  // Follows the modulation setting above, which decides whether that type is offered. It comes
  // before the rows because it may change the type they are shown for.
  RebuildTypeChoices();
  UpdateParameterRows();
}

// The counterpart of the branch of ApplyContext that keeps stored values. Of the modulation
// settings only the switch, the data rate and the deviation go into the record; the phase value
// and the ramp words do not.
void PLLTimeSimulation::FillContext(PLLContext& c) const {
  const TimeDomainSettings& s = settings_;
  c.timeDomainStartFrequency = s.startFrequency.Value();
  c.timeDomainNewFrequency = s.newFrequency.Value();
  c.timeDomainMaxTimeStep = s.maxTimeStep.Value();
  c.timeDomainStopTime = s.stopTime.Value();
  c.SetModulationEnabled(s.modulationAvailable);
  c.fskDataRate = s.dataRate.Value();
  c.fskDeviation = s.deviationPP.Value();
}

// Translates the chip's options into the family flags that choose the modulation kinds and rows.
// The blocks are not exclusive: each later one assigns the flags anew, so for a chip with several
// of these options the last match wins. Without chip data the defaults set by ApplyContext stand.
void PLLTimeSimulation::SetModulationFamily(const PLLContext& c) {
  const PLLChipData* chip = ChipOf(c);
  if (!chip) return;
  TimeDomainSettings& s = settings_;
  auto wideWords = [&]() {
    devMax_ = 2047;
    devMin_ = -2048;
    phaseModulus_ = 4096;
    // The initial phase is a quarter turn, 1024 of 4096, set only when the design resets its
    // parameters so that a stored phase survives.
    if (c.ResetsOtherParameters()) s.phaseValue.SetValue(1024, 0);
  };
  if (chip->HasOption(PLLChipData::KSX5394_MODULATION)) {
    s.rampFamilyFlags = kRampGenerator;
    modulationFamily_ = 1;
    if (chip->HasOption(PLLChipData::FAST_RAMP)) {
      s.rampFamilyFlags |= kFastRampFamily;
      // The bit with value 4 is the PSK option: it shows the phase rows and is passed to the run
      // as pskOption. Together with the 1 above the family becomes 5.
      modulationFamily_ |= 4;
      wideWords();
    }
    // Having the option is not enough here: it must also be enabled on this chip.
    if (chip->HasOption(PLLChipData::MODULATION_FASTLOCK) && chip->IsOptionEnabled(PLLChipData::MODULATION_FASTLOCK))
      s.rampFamilyFlags |= kRampFastlock;
    if (chip->HasOption(PLLChipData::FSK_IN_RAMP)) s.rampFamilyFlags |= kRampFsk;
  }
  if (chip->HasOption(PLLChipData::KTZ061_MODULATION)) {
    s.rampFamilyFlags = kFamily24B;
    // The value 3 lacks the bit with value 4, so the phase rows stay hidden for this family and
    // pskOption is off.
    modulationFamily_ = 3;
    wideWords();
  }
  if (chip->HasOption(PLLChipData::KTZ066_MODULATION)) {
    s.rampFamilyFlags = kFamily24FskOnly;
    modulationFamily_ = 0;
  }
  if (chip->HasOption(PLLChipData::KTZ063_MODULATION)) {
    s.rampFamilyFlags = kFamily24A;
    modulationFamily_ = 0;
  }
}

// ---- Choice lists.

void PLLTimeSimulation::RebuildTypeChoices() {
  // A missing specification counts as an adjustable frequency, which is the case when the
  // constructor builds the list.
  PLLSpecifications* spec = system_ ? system_->GetSpecifications() : nullptr;
  const bool fixed = spec && spec->IsFixedFrequency();
  // Power on is offered for every design, so the fallback below always finds an entry for a fixed
  // frequency.
  std::vector<CStringWithID> list = {{TimeDomainSettings::kPowerOn, "Power On"}};
  if (!fixed) list.emplace_back(TimeDomainSettings::kFreqChange, "Freq Change");
  if (settings_.modulationAvailable) list.emplace_back(TimeDomainSettings::kModulation, "Modulation");
  int type = settings_.type;
  bool offered = false;
  for (const CStringWithID& e : list) offered = offered || e.id == type;
  // A type that is no longer offered is replaced: a design that turns fixed while a frequency
  // change is selected goes to power on.
  if (!offered) type = fixed ? TimeDomainSettings::kPowerOn : TimeDomainSettings::kFreqChange;
  settings_.typeChoice.SetChoices(list.data(), static_cast<int>(list.size()), type);
  // The list and the stored type are set together, because other code reads settings_.type without
  // asking the list.
  settings_.type = type;
  settings_.NameNewFrequency();
}

// Builds the lists from the family flags and keeps the current selection where it is still
// offered. FSK is in each variant of the list, which makes it a valid fallback.
void PLLTimeSimulation::RebuildModulationChoices() {
  TimeDomainSettings& s = settings_;
  const std::uint32_t f = s.rampFamilyFlags;
  std::vector<CStringWithID> kinds;
  // One clock source to begin with; the second is added only for chips outside the three 24-bit
  // families.
  std::vector<CStringWithID> clock = {{0, "Fpd"}};
  // Tested before the other two families, since this one offers nothing but FSK.
  if (f & kFamily24FskOnly) {
    kinds = {{kFSK, "FSK"}};
  } else if (f & (kFamily24A | kFamily24B)) {
    kinds.emplace_back(kFSK, "FSK");
    // Of the two families handled here, only the second offers PSK.
    if (!(f & kFamily24A)) kinds.emplace_back(kPSK, "PSK");
    kinds.emplace_back(kSawtooth, "Sawtooth");
    kinds.emplace_back(kTriangle, "Triangle");
  } else {
    kinds = {{kFSK, "FSK"},           {kPSK, "PSK"},         {kSingleRamp, "Single Ramp"},
             {kSingleSawtooth, "Single Sawtooth"}, {kSawtooth, "Sawtooth"}, {kTriangle, "Triangle"}};
    if (f & kFastRampFamily) kinds.emplace_back(kFastRamp, "Fast Ramp");
    clock.emplace_back(1, "CLK1");
  }
  int kind = s.ModulationKind();
  bool offered = false;
  for (const CStringWithID& e : kinds) offered = offered || e.id == kind;
  s.modulation.SetChoices(kinds.data(), static_cast<int>(kinds.size()), offered ? kind : kFSK);
  // The ids run from 0 without gaps, so comparing an id with the list's length tells whether it
  // exists: CLK1, id 1, falls back to Fpd when the list has one entry.
  s.clockSource.SetChoices(clock.data(), static_cast<int>(clock.size()),
                           s.clockSource.GetOptionIndex() < static_cast<int>(clock.size()) ? s.clockSource.GetOptionIndex() : 0);
  const CStringWithID onOff[] = {{0, "disable"}, {1, "enable"}};
  // Any index other than 1 becomes disable, which matches the tests for 1 elsewhere in this class.
  for (ELModel* m : {&s.rampDelay, &s.triangleDelay, &s.enableFastlock, &s.rampFsk})
    m->SetChoices(onOff, 2, m->GetOptionIndex() == 1 ? 1 : 0);
}

// ---- Parameter rows.

void PLLTimeSimulation::AddParameterRows(EdListRows* list, int parent) {
  // Kept even when null: UpdateParameterRows and SetRowExpanded test it, so a component without a
  // list simply skips its row work.
  rows_ = list;
  if (!list) return;
  EdListRow* group = list->AddRow(GetName().c_str(), parent);
  if (!group) return;
  // The row is remembered by id and looked up again when needed, so no row pointer is held between
  // calls.
  groupRow_ = group->id;
  TimeDomainSettings& s = settings_;
  auto add = [&](ELVariable& p, int under) {
    if (EdListRow* row = list->AddRow("", under)) p.CreateCells(row);
  };
  // The order of this array is the order of the rows on screen.
  ELVariable* before[] = {&s.typeChoice,  &s.startFrequency, &s.newFrequency, &s.stopTime,   &s.maxTimeStep,
                          &s.autocal,     &s.maxFreqStep,    &s.bscDiv,       &s.dclkMode,   &s.timeout,
                          &s.slTimeout,   &s.alcTimeout,     &s.autocalTime,  &s.bandSelectTime, &s.bandSel,
                          &s.modulation,  &s.deviationPP,    &s.dataRate,     &s.phaseValue, &s.phaseDeviation,
                          &s.rampDev,     &s.rampTime,       &s.modPeriod,    &s.modFreq,    &s.clk1,
                          &s.clk2,        &s.nSteps,         &s.dev,          &s.devOffset};
  for (ELVariable* p : before) add(*p, groupRow_);
  // The second ramp's words get a group of their own, so UpdateModulationRows can show or hide all
  // of them through one row.
  if (EdListRow* down = list->AddRow("Down Ramp", groupRow_)) {
    downRampRow_ = down->id;
    for (ELVariable* p : {static_cast<ELVariable*>(&s.clk2B), static_cast<ELVariable*>(&s.nStepsB),
                          static_cast<ELVariable*>(&s.devB), static_cast<ELVariable*>(&s.devOffsetB),
                          static_cast<ELVariable*>(&s.rampDevB)})
      add(*p, downRampRow_);
  }
  ELVariable* after[] = {&s.rampDelay, &s.triangleDelay, &s.clockSource,  &s.delayStartWord, &s.delay,
                         &s.enableFastlock, &s.rampFsk,  &s.fskDev,       &s.fskDevOffset,   &s.fskDeviation,
                         &s.rampAnalysis,   &s.rampNo,   &s.skipStart,    &s.skipEnd};
  for (ELVariable* p : after) add(*p, groupRow_);
  // The numbers the user types, each checked by CheckUpdate; the others are derived from them or taken
  // from the VCO. A setting read from a design file comes with its own flags, so this follows the read.
  for (ELDouble* p : {&s.startFrequency, &s.newFrequency, &s.stopTime, &s.maxTimeStep, &s.bscDiv, &s.timeout,
                      &s.slTimeout, &s.alcTimeout, &s.bandSelectTime, &s.deviationPP, &s.dataRate,
                      &s.phaseValue, &s.clk1, &s.clk2, &s.nSteps, &s.dev, &s.devOffset, &s.clk2B, &s.nStepsB,
                      &s.devB, &s.devOffsetB, &s.delayStartWord, &s.fskDev, &s.fskDevOffset, &s.rampNo,
                      &s.skipStart, &s.skipEnd})
    p->SetEditable(1);
  // Last, because the rows were added without regard to the type or the chip; this call hides
  // those that do not apply.
  UpdateParameterRows();
}

void PLLTimeSimulation::SetRowExpanded(int state) {
  if (EdListRow* row = rows_ ? rows_->FindRow(groupRow_) : nullptr) row->SetExpanded(state);
}

// Brings the visible rows into line with the type, the VCO's flags and the modulation kind. Call
// it after any change to these; it reads the settings and does not check them.
void PLLTimeSimulation::UpdateParameterRows() {
  TimeDomainSettings& s = settings_;
  const int type = settings_.type;
  // Done before the test for rows, so the label follows the type even when no list is attached.
  s.NameNewFrequency();
  if (!rows_ || groupRow_ < 0) return;
  if (EdListRow* group = rows_->FindRow(groupRow_)) group->SetVisible(IsEnabled());
  s.startFrequency.SetVisible(type == TimeDomainSettings::kFreqChange);
  const bool multiband = (s.flags & kAutocalPresent) != 0;
  // The array mixes numbers and choices, which are shown through different classes, so each entry
  // is tried as both and one cast succeeds.
  for (ELVariable* p : {static_cast<ELVariable*>(&s.autocal), static_cast<ELVariable*>(&s.maxFreqStep),
                        static_cast<ELVariable*>(&s.bscDiv), static_cast<ELVariable*>(&s.timeout)}) {
    if (auto* d = dynamic_cast<ELDouble*>(p)) d->SetVisible(multiband);
    if (auto* m = dynamic_cast<ELModel*>(p)) m->SetVisible(multiband);
  }
  // The timed family shows these two timeouts as well as its own rows below.
  const bool model6 = multiband && (s.flags & (kFamilyModel6 | kFamilyTimed));
  for (ELDouble* p : {&s.slTimeout, &s.alcTimeout}) p->SetVisible(model6);
  const bool timed = multiband && (s.flags & kFamilyTimed);
  for (ELDouble* p : {&s.dclkMode, &s.autocalTime, &s.bandSelectTime}) p->SetVisible(timed);
  // The flag alone is not enough: without any band to choose from the row stays hidden.
  s.bandSel.SetVisible((s.flags & (kBandTransition | kBandOverlap)) && s.bandChoiceCount > 0);
  UpdateModulationRows();
  // Once, after all visibility changes, including those made by UpdateModulationRows.
  rows_->RecalcLayout();
}

// Works out the visibility of every modulation row from the type, the kind, the chip family and
// the on/off choices. Each row is set on every call, so nothing depends on what was shown before.
void PLLTimeSimulation::UpdateModulationRows() {
  TimeDomainSettings& s = settings_;
  const bool modulation = settings_.type == TimeDomainSettings::kModulation;
  const int kind = s.ModulationKind();
  // Single runs have a ramp time, periodic kinds a period and a frequency. FSK and PSK are
  // neither, which hides all ramp words.
  const bool ramp = kind == kSingleRamp || kind == kSingleSawtooth;
  const bool periodic = kind == kSawtooth || kind == kTriangle || kind == kFastRamp;
  const bool wide = s.Is24BitFamily() != 0;
  const bool delayOn = s.rampDelay.GetOptionIndex() == 1;
  const bool fskOn = s.rampFsk.GetOptionIndex() == 1;
  // Besides showing rows, this keeps a flag in the settings that CalculateResult hands to the
  // result builders. It is on for the single ramps and for the fast ramp, and only while
  // modulation is the selected type.
  s.flags = (modulation && (ramp || kind == kFastRamp)) ? (s.flags | kRampKind) : (s.flags & ~kRampKind);
  auto show = [](ELVariable& p, bool on) {
    if (auto* d = dynamic_cast<ELDouble*>(&p)) d->SetVisible(on);
    if (auto* m = dynamic_cast<ELModel*>(&p)) m->SetVisible(on);
  };
  show(s.modulation, modulation);
  show(s.deviationPP, modulation && kind == kFSK);
  show(s.dataRate, modulation && (kind == kFSK || kind == kPSK));
  // PSK can be in the list without the chip's PSK option; the phase rows need both.
  const bool psk = modulation && kind == kPSK && (modulationFamily_ & 4);
  show(s.phaseValue, psk);
  show(s.phaseDeviation, psk);
  const bool words = modulation && (ramp || periodic);
  for (ELVariable* p : {static_cast<ELVariable*>(&s.rampDev), static_cast<ELVariable*>(&s.dev),
                        static_cast<ELVariable*>(&s.nSteps)})
    show(*p, words);
  // The 24-bit families do without an offset and clock dividers, so these words are hidden for
  // them.
  for (ELVariable* p : {static_cast<ELVariable*>(&s.devOffset), static_cast<ELVariable*>(&s.clk1),
                        static_cast<ELVariable*>(&s.clk2)})
    show(*p, words && !wide);
  show(s.rampTime, modulation && ramp);
  show(s.modPeriod, modulation && periodic);
  show(s.modFreq, modulation && periodic);
  // The row is missing until AddParameterRows has run, hence the lookup and the test.
  if (EdListRow* down = rows_ ? rows_->FindRow(downRampRow_) : nullptr)
    down->SetVisible(modulation && kind == kFastRamp);
  show(s.rampDelay, modulation && periodic);
  show(s.triangleDelay, modulation && kind == kTriangle && !wide);
  // The delay's details appear only once the delay itself is switched on.
  show(s.clockSource, modulation && periodic && delayOn);
  show(s.delayStartWord, modulation && periodic && delayOn);
  show(s.delay, modulation && periodic && delayOn);
  // The list for the 24-bit families has a single clock, so there is nothing to edit.
  s.clockSource.SetEditable(!wide);
  show(s.enableFastlock, modulation && periodic && delayOn && (s.rampFamilyFlags & kRampFastlock));
  // Needs a periodic ramp on a chip that can put FSK on it. The switch is shown under this
  // condition; its three values below also need the switch to be on.
  const bool fskRows = modulation && periodic && !wide && (s.rampFamilyFlags & kRampFsk);
  show(s.rampFsk, fskRows);
  for (ELVariable* p : {static_cast<ELVariable*>(&s.fskDev), static_cast<ELVariable*>(&s.fskDevOffset),
                        static_cast<ELVariable*>(&s.fskDeviation)})
    show(*p, fskRows && fskOn);
  const bool analysis = modulation && (ramp || periodic);
  show(s.rampAnalysis, analysis);
  const bool analysisOn = analysis && s.rampAnalysis.GetOptionIndex() == 1;
  for (ELDouble* p : {&s.rampNo, &s.skipStart, &s.skipEnd}) show(*p, analysisOn);
  // The same settings serve both kinds of chip and only their labels change, so a stored value
  // keeps its place when the chip does.
  s.dev.SetLabel(wide ? "MODSTEP" : "DEV");
  s.nSteps.SetLabel(wide ? "Num Steps" : "N Steps");
  s.delayStartWord.SetLabel(wide ? "Dwell Cycles" : "Delay Start Word");
  s.delay.SetLabel(wide ? "Dwell Time" : "Delay");
}

// Collects the typed words into one record, used both for the derived values and for the run, so
// the two work from the same numbers. Each word goes through CheckedInt because the parameters
// hold doubles.
RampWords PLLTimeSimulation::ReadRampWords() const {
  const TimeDomainSettings& s = settings_;
  auto word = [](const ELDouble& p) { return CheckedInt(p.Value()); };
  RampWords w;
  w.clk1 = word(s.clk1);
  w.clk2 = word(s.clk2);
  w.nSteps = word(s.nSteps);
  w.dev = word(s.dev);
  w.devOffset = word(s.devOffset);
  w.clk2B = word(s.clk2B);
  w.nStepsB = word(s.nStepsB);
  w.devB = word(s.devB);
  w.devOffsetB = word(s.devOffsetB);
  w.rampDelay = s.rampDelay.GetOptionIndex() == 1;
  w.clockSource = s.clockSource.GetOptionIndex() == 1;
  w.delayStartWord = word(s.delayStartWord);
  w.triangleDelay = s.triangleDelay.GetOptionIndex() == 1;
  w.enableFastlock = s.enableFastlock.GetOptionIndex() == 1;
  w.rampFsk = s.rampFsk.GetOptionIndex() == 1;
  w.fskDev = word(s.fskDev);
  w.fskDevOffset = word(s.fskDevOffset);
  w.fskDeviation = s.fskDeviation.Value();
  w.family24 = s.Is24BitFamily();
  // Whether the chip is able to use fastlock in a ramp, which is separate from the user's choice
  // in enableFastlock.
  w.chipRampFastlock = (s.rampFamilyFlags & kRampFastlock) != 0;
  return w;
}

// Recomputes the read-only figures that follow from the ramp words and the current PD frequency.
// CheckUpdate calls it after each accepted word, before it announces the change.
void PLLTimeSimulation::UpdateRampDerivedValues() {
  TimeDomainSettings& s = settings_;
  const RampDerivedValues v = ComputeRampDerivedValues(s.ModulationKind(), ReadRampWords(), PDFrequency());
  s.rampDev.SetValue(v.rampDev, 1);
  if (s.rampFsk.GetOptionIndex() == 1) s.fskDeviation.SetValue(v.fskDeviation, 1);
  // The result says which figures apply to the kind. A single ramp's time or a period that does
  // not apply is not written, so the parameter keeps its earlier value.
  if (v.hasRampTime) s.rampTime.SetValue(v.rampTime, 1);
  if (v.hasPeriod) {
    s.modPeriod.SetValue(v.modPeriod, 1);
    s.modFreq.SetValue(v.modFreq, 1);
    s.delay.SetValue(v.delay, 1);
  }
  // Only the fast ramp has a down ramp with words of its own.
  if (s.ModulationKind() == kFastRamp) s.rampDevB.SetValue(v.rampDevB, 1);
}

// ---- Data flow and switching.

void PLLTimeSimulation::ConnectDataSources() {
  // The settings are a separate source, so this object has to subscribe to its own member. That is
  // done before the test for a system, since it needs none.
  settings_.AddUser(this, 0xFFFFFFFFu, 1);
  if (!system_) return;
  if (VCO* vco = system_->GetVCO()) vco->AddUser(this, 0xFFFFFFFFu, 1);
  if (YADataSource* ref = system_->GetReference()) ref->AddUser(this, 0xFFFFFFFFu, 1);
  // The chip is the one source with a narrower mask: it leaves out the bit 0x10.
  if (PLLSynthChipI* chip = system_->GetActiveChip()) chip->AddUser(this, ~0x10u, 1);
  if (YADataSource* filters = system_->GetLoopFilterManager()) filters->AddUser(this, 0xFFFFFFFFu, 1);
  if (YADataSource* spec = system_->GetSpecifications()) spec->AddUser(this, 0xFFFFFFFFu, 1);
  if (YADataSource* lock = system_->GetLockDetect()) lock->AddUser(this, 0xFFFFFFFFu, 1);
}

void PLLTimeSimulation::Serialize(platform::Archive& ar) {
  settings_.Serialize(ar);
  // The loaded type decides the frequency's name and the rows.
  if (!ar.IsStoring()) UpdateParameterRows();
}

// The switch is a bit in the settings' flags word, the one IsEnabled reads and Calculate tests
// first. The group row follows it at once.
void PLLTimeSimulation::SetEnabled(int on) {
  settings_.flags = on ? (settings_.flags | kEnabled) : (settings_.flags & ~kEnabled);
  UpdateParameterRows();
}

// ---- The run.

TimeSimulationInputs PLLTimeSimulation::PrepareInputs() {
  // Needs a system with specifications and a VCO, since their pointers are used directly. It also
  // changes the VCO: the band selected last in here is the one the run starts in.
  TimeDomainSettings& s = settings_;
  TimeSimulationInputs in;
  in.type = ReadSimulationType();
  in.stopTime = s.stopTime.Value();
  in.maxStep = s.maxTimeStep.Value();
  PLLSpecifications* spec = system_->GetSpecifications();
  VCO* vco = system_->GetVCO();

  // Practically 0 V, the starting point when there is neither a start frequency nor a band search.
  double startVoltage = 1e-6;
  DividerSettings start;
  const bool fromStart = s.startFrequency.Value() > 0;
  if (fromStart) {
    spec->SnapToChannel(s.startFrequency.Value(), &start);
    // Selected before the voltage is asked for, because the same frequency needs a different
    // tuning voltage in another band.
    vco->SelectBand(start.vcoFrequency, 0);
    vco->GetVoltageAtFrequency(start.vcoFrequency, &startVoltage);
  }
  DividerSettings d;
  in.targetOutputFrequency = spec->SnapToChannel(s.newFrequency.Value(), &d);

  bool autocalStart = false;
  in.automaticBand = vco->IsMultiband() && (vco->mbOptions & VCO::MBO_AUTO_VCOSEL) ? 1 : 0;
  if (vco->IsMultiband() && vco->GetMultibandModelArg1() != 0) {
    const int choice = AutocalChoiceId();
    const bool available = (s.flags & kAutocalPresent) != 0;
    // Manual counts only for the families that support it; for other chips that choice starts no
    // search here.
    const bool manual = available && choice == kAutocalManual && (s.flags & (kFamilyModel6 | kFamilyModel7 | kFamilyTimed));
    autocalStart = (available && choice == kAutocalEnable) || manual;
    // A manual band still uses the start point of a search below, but the run must not choose
    // bands by itself.
    if (manual) in.automaticBand = 0;
    if (autocalStart) {
      const int preference = BandChoiceId();
      // Replaces the band selected for the start frequency, since after a search the loop settles
      // in the target's band.
      vco->SelectBand(d.vcoFrequency, preference);
      double fa = 0, fb = 0;
      vco->GetAdjacentBandFrequencies(d.vcoFrequency, preference, &fa, &fb);
      // Starts from the neighbour that is farther away, the longer way to pull in: for a target of
      // 2000 MHz between 1980 and 2030, it takes 2030. At equal distances the second one is used.
      const double farther = std::fabs(fa - d.vcoFrequency) > std::fabs(fb - d.vcoFrequency) ? fa : fb;
      vco->GetVoltageAtFrequency(farther, &startVoltage);
    }
  }

  in.nTotal = d.totalN;
  in.fPD = d.pdFrequency;
  in.vcoToOutput = d.GetVCOToOutputRatio();
  in.newVCOFrequency = d.vcoFrequency;
  in.mixing = d.offsetLoop ? 1 : 0;
  // An offset loop mixes with a multiple of the LO: a multiplier of 2 at 1000 MHz gives 2000 MHz.
  // Without mixing the offset must be 0.
  in.mixingOffset = d.offsetLoop ? d.loMultiplier * d.loFrequency : 0;
  in.fixesLoopSign = d.offsetLoop ? 1 : 0;
  in.loopSignNegative = d.pdSignNegative ? 1 : 0;
  // A search takes precedence over the start frequency, and its frequency is read back from the
  // voltage in the selected band, so that both describe the same point.
  in.startVCOFrequency = autocalStart ? vco->GetFrequencyAtVoltage(startVoltage)
                                      : (fromStart ? start.vcoFrequency : vco->GetFrequencyAtVoltage(startVoltage));
  in.useMinMaxSampling = system_->GetOptions().sampling;
  // Copied from the record that Calculate built before this run; it is not computed again here.
  in.autocal = autocal_;

  // Without a report the lock criteria keep their initial values.
  if (TransientReportSink* report = Report()) {
    const ReportOptions& o = report->Options();
    in.lock.frequencyOn = report->IsFreqLockEnabled();
    in.lock.frequencyTolerance[0] = o.freqLockTolerance1;
    in.lock.frequencyTolerance[1] = o.freqLockTolerance2;
    in.lock.phaseOn = report->IsPhaseLockEnabled();
    in.lock.phaseTolerance[0] = o.phaseLockTolerance1;
    in.lock.phaseTolerance[1] = o.phaseLockTolerance2;
    in.lock.lockDetectOn = report->IsLockDetectEnabled();
    in.lock.lockDetectThreshold = o.lockDetectThreshold;
  }

  in.modulationKind = s.ModulationKind();
  in.deviationPP = s.deviationPP.Value();
  in.dataRate = s.dataRate.Value();
  in.pskOption = (modulationFamily_ & 4) != 0;
  in.phaseValue = s.phaseValue.Value();
  in.phaseModulus = phaseModulus_;
  in.ramp = ReadRampWords();
  // The VCO divider counts only when it sits inside the loop: a fixed prescaler of 2 and a divider
  // of 4 give 8, and a divider outside the loop leaves 2.
  in.prescalerFactor = d.fixedPrescaler * (d.dividerPlacement == DividerSettings::kDividerInsideLoop ? d.vcoDivider : 1);
  in.rampAnalysis = s.rampAnalysis.GetOptionIndex() == 1;
  in.rampNumber = CheckedInt(s.rampNo.Value());
  in.skipStart = CheckedInt(s.skipStart.Value());
  in.skipEnd = CheckedInt(s.skipEnd.Value());
  return in;
}

// Calculate makes sure that there is a loop filter before it calls this; another caller must do
// the same.
void PLLTimeSimulation::RunSimulation(int nodeIndex) {
  LoopFilter* filter = system_->GetLoopFilterManager()->GetFilter();
  run_.SetComponents(filter, system_->GetVCO(), system_->GetLockDetect(), system_->GetActiveChip());
  TimeSimulationInputs in = PrepareInputs();
  in.recordNode = nodeIndex;
  // Stored before the run, so the run and the result builders read the same inputs, and later
  // edits to the settings do not reach them.
  lastInputs_ = in;
  run_.Run(lastInputs_);
  // After the run, because it reads the run's lock times and final voltage.
  HandOverToReport();
}

void PLLTimeSimulation::HandOverToReport() {
  TransientReportSink* report = Report();
  if (!report) return;
  const TimeDomainSettings& s = settings_;
  // A cancelled run reports the time it reached, not the time it was asked for.
  report->SetTransient(s.type, s.startFrequency.Value(), s.newFrequency.Value(),
                       run_.cancelled ? run_.endTime : s.stopTime.Value(), run_.finalOutputVoltage);
  DividerSettings d;
  SnapNewFrequency(&d);
  // Falls back to the specifications' figure when the snapped settings carry no PD frequency.
  const double fPD = d.pdFrequency > 0 ? d.pdFrequency : PDFrequency();
  // The position in this array is the index passed to Reported: two frequency locks, two phase
  // locks, then lock detect. Reordering it would put times under the wrong heading.
  void (TransientReportSink::*setters[])(double) = {
      &TransientReportSink::SetFreqLockTime1, &TransientReportSink::SetFreqLockTime2,
      &TransientReportSink::SetPhaseLockTime1, &TransientReportSink::SetPhaseLockTime2,
      &TransientReportSink::SetLockDetectTime};
  for (int i = 0; i < 5; ++i) {
    const double t = run_.lockTimes.Reported(i, run_.endTime, fPD);
    // Only a positive time is handed over; for any other value the setter is not called.
    if (t > 0) (report->*setters[i])(t);
  }
}

// The system is passed twice, once as the document and once as the manager the simulation works
// with. The caller receives a newly allocated object.
YAResultsSource* MakeSystemTimeSimulation(PLLManager& system) {
  return new PLLTimeSimulation("TimeDomain", &system, &system);
}
