// ConfigTxLoopKSX5563: reading the translation-loop plan, recomputing the loop, its range messages and the
// design it writes.
#include "wizard/ConfigTxLoopKSX5563.h"

#include <cmath>
#include <utility>

#include "design/DividerSettings.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/TranslationLoopConfig.h"
#include "design/VCOContext.h"
#include "foundation/ValueWithUnits.h"
#include "library/VCOLibManager.h"
#include "schematic/DrawObject.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardState.h"

namespace {

// Keeps the frequencies of a translation loop consistent while the user edits them, and writes the
// result into the design. Initialise takes the plan from the design and fills the fields; later
// edits reach Recompute through CheckUpdate or Notify, and it derives the dependent fields and
// ends with the range checks. With loopMode 1 the loop is solved here from either the reference or
// the LO, while the other modes ask the plan for settings at the output frequency. Commit writes
// what Recompute left in the fields, so Initialise has to run before it.
constexpr const char* kCommentReferenceGiven =
    "Enter the desired Ref frequency and, \nif necessary, adjust the other settings\nto get the desired LO "
    "Frequency.";
constexpr const char* kCommentLOGiven =
    "Enter the desired LO frequency and, \nif necessary, adjust the other settings\nto get the desired "
    "Reference Frequency.";
constexpr const char* kCommentTuned =
    "Vary the output freqency to observethe \nLO / Ref settings chosen.\nTip: place the cursor over the "
    "output\nfrequency and use the mouse wheel.";

// As every frequency of the dialogs is written: SI prefix, the digits the value needs.
std::string Hz(double value) { return ValueWithUnits(value).Text(); }

void InitFrequency(ELDouble& v, const char* name, YAUpdateSource* owner, int id, int maxDigits) {
  v.Init(name, owner, id, "Hz", 10e6, ELDoubleFlags::Initial | ELDoubleFlags::Editable, 0);
  v.SetDisplayFormat(1, 3, maxDigits);
}

// Counts start at 1, so the division by N in Recompute is defined even before Initialise has
// loaded any settings.
void InitCount(ELDouble& v, const char* name, YAUpdateSource* owner, int id) {
  v.Init(name, owner, id, "", 1, ELDoubleFlags::Valid | ELDoubleFlags::Editable | ELDoubleFlags::Integer, 0);
  v.SetStepIncrement(1);
}

void InitCheckBox(ELModel& box, const char* name, const char* label, YAUpdateSource* owner, int id) {
  const std::vector<std::string> options{label};
  box.Init(name, owner, id, &options, ELModelFlags::TextList | ELModelFlags::Editable, 0);
}

// A text the drawing shows and the user never edits.
void InitTextHolder(ELModel& text, const char* name, YAUpdateSource* owner, int id) {
  text.Init(name, owner, id, nullptr, 0, 0);
}

// Interval keeps what it is given; the checks want the smaller bound first.
Interval Ordered(const Interval& r) { return Interval(std::fmin(r.low, r.high), std::fmax(r.low, r.high)); }

}  // namespace

// Only sets up the fields; loop stays null until Initialise. The ids given here are the ones
// CheckUpdate and Notify switch on, so a field and its id have to change together.
ConfigTxLoopKSX5563::ConfigTxLoopKSX5563(PLLContext& record, const std::string& pfdChip, int optionBits)
    : design(&record), pfdChipName(pfdChip), options(optionBits) {
  helpId = kHelpId;
  InitTextHolder(chipNameText, "", this, kChipName);
  InitFrequency(ref, "Ref Freq", this, kRef, 6);
  // Zero itself is refused: PD follows the reference in the reference-given mode, and Commit
  // writes nothing unless both are above 0.
  ref.SetMinExclusive(0);
  InitFrequency(vco, "VCO Freq", this, kVCO, 6);
  InitFrequency(output, "Output Freq", this, kOutput, 6);
  InitFrequency(pd, "PD Freq", this, kPD, 6);
  InitFrequency(lo, "LO Freq", this, kLO, 6);
  InitFrequency(ifFreq, "IF Freq", this, kIF, 4);
  loDoubler.Init("LO Doubler", this, kLODoubler, nullptr, ELModelFlags::Editable, 0);
  const CStringWithID doublerChoices[] = {{kDisabled, "Disabled"}, {kEnabled, "Enabled"}};
  loDoubler.SetChoices(doublerChoices, 2, kDisabled);
  InitFrequency(mixerLO, "LO Freqx2", this, kMixerLO, 6);
  pdInvert.Init("PD Invert", this, kPDInvert, nullptr, ELModelFlags::Editable, 0);
  const CStringWithID invertChoices[] = {{kNormal, "Normal"}, {kInverted, "Inverted"}};
  pdInvert.SetChoices(invertChoices, 2, kNormal);
  InitCount(n, "N", this, kN);
  InitCount(d, "D", this, kD);
  InitCount(r, "R", this, kR);
  InitTextHolder(comment, "", this, kComment);
  InitTextHolder(warning, "", this, kWarning);
  InitCheckBox(autoBox, "Auto", "Auto", this, kAuto);
  InitCheckBox(manualBox, "Manual", "Manual", this, kManual);
  InitCheckBox(refBox, "FRef", "Ref Freq", this, kSpecRef);
  InitCheckBox(loBox, "Fout", "LO Freq", this, kSpecLO);
  modeGroup.SetMembers(&autoBox, &manualBox);
  specGroup.SetMembers(&refBox, &loBox);
}

ConfigTxLoopKSX5563::~ConfigTxLoopKSX5563() = default;

// Only the two divider bits count. Options 0x5, an N divider plus the invert function, give
// "KSX5563A_LoopNDiv2", the same drawing as 0x1.
const char* ConfigTxLoopKSX5563::SubSchematicFor(int bits) {
  const bool nDivider = (bits & kHasNDivider) != 0;
  const bool rDivider = (bits & kReferenceDividerLoop) != 0;
  if (nDivider && rDivider) return "KSX5563A_LoopNRDivs2";
  if (rDivider) return "KSX5563A_LoopRDiv2";
  if (nDivider) return "KSX5563A_LoopNDiv2";
  return "KSX5563A_LoopNoDivs2";
}

// Mode 1 fixes the output and lets the user work on the loop around it; the other modes let the
// output vary within the plan's range. Without a plan loopMode is 0, the fields keep their
// defaults, and Recompute does no more than refresh the messages.
void ConfigTxLoopKSX5563::Initialise() {
  loop = design->GetTranslationLoopConfig();
  loopMode = loop ? loop->mode : 0;
  subSchematicName = SubSchematicFor(options);
  chipNameText.SetSelectionText(pfdChipName.c_str(), 1);
  if (!loop) {
    UpdateEnablement();
    Recompute();
    return;
  }
  const Interval nRange = Ordered(loop->nRange);
  // Never below 1, as the loop divides by it; an upper bound only from a range the page set.
  const double nLimits[2] = {loop->GetMinimumN(), nRange.high};
  // A range left at 0 to 0 must not become the limits: with a minimum of 1 and a maximum of 0, N
  // would have no legal value.
  if (nRange.high > 0)
    n.SetLimits(nLimits);
  else
    n.SetMinLimit(1);

  DividerSettings s;
  if (loopMode == 1) {
    const double f = design->minOutputFrequency;
    double vcoFrequency = f;
    double divider = 1;
    // Both results are set again on failure, so whatever the call left in them, the loop falls
    // back to a VCO running at the output frequency with a divider of 1.
    if (!loop->FindDivider(f, &vcoFrequency, &divider)) {
      vcoFrequency = f;
      divider = 1;
    }
    output.SetValue(f, 1);
    vco.SetValue(vcoFrequency, 1);
    d.SetValue(divider, 1);
    for (ELDouble* v : {&output, &vco, &d}) v->SetEditable(0);
    // Without settings the fields keep their defaults.
    const bool found = design->IsReconfiguring() ? loop->GetSettingsForFrequency(&s, f, false)
                                                 : loop->GetTxLoopChipSettings(&s, f, nullptr);
    // The Recompute at the end keeps ref and N but derives PD and LO from them again, so the
    // doubler and the PD sign have to be loaded here as well or the LO would land elsewhere.
    if (found) {
      ref.SetValue(s.refFrequency, 1);
      pd.SetValue(s.pdFrequency, 1);
      lo.SetValue(s.loFrequency, 1);
      n.SetValue(s.n, 1);
      loDoubler.SelectById(s.loMultiplier > 1 ? kEnabled : kDisabled);
      pdInvert.SelectById(s.pdSignNegative ? kInverted : kNormal);
    }
    // The check box and this value must agree, because Notify later works out the specification
    // from the boxes.
    specification = kReferenceGiven;
    specGroup.Check(0);
  } else {
    const Interval range = Ordered(loopMode == 4 ? loop->outputLimits : loop->outputRange);
    const double limits[2] = {range.low, range.high};
    output.SetLimits(limits);
    // The tuned modes start at the centre: a range of 1 GHz to 2 GHz opens at 1.5 GHz. Failing to
    // find settings here needs no message, as Recompute asks again for the output's value and
    // shows the warning.
    const double middle = (range.low + range.high) / 2;
    output.SetValue(middle, 1);
    if (loop->GetSettingsForFrequency(&s, middle, false)) ApplySettings(s);
  }
  UpdateEnablement();
  Recompute();
}

// Copies a set of settings from the plan into the fields and leaves the output alone, since that
// was the input of the lookup. VCO and mixer LO are set before the IF, which is read back from
// them: a VCO of 1.8 GHz and an LO of 800 MHz with multiplier 2 give 1.6 GHz at the mixer and an
// IF of 200 MHz.
void ConfigTxLoopKSX5563::ApplySettings(const DividerSettings& s) {
  ref.SetValue(s.refFrequency, 1);
  vco.SetValue(s.vcoFrequency, 1);
  pd.SetValue(s.pdFrequency, 1);
  lo.SetValue(s.loFrequency, 1);
  const bool doubled = s.loMultiplier > 1;
  loDoubler.SelectById(doubled ? kEnabled : kDisabled);
  mixerLO.SetValue(doubled ? 2 * s.loFrequency : s.loFrequency, 1);
  n.SetValue(s.n, 1);
  d.SetValue(s.vcoDivider, 1);
  ifFreq.SetValue(std::fabs(vco.Value() - mixerLO.Value()), 1);
  pdInvert.SelectById(s.pdSignNegative ? kInverted : kNormal);
}

// The other fields keep the values of the last settings found. The flag outlives this call because
// BindFields needs it to show or hide the warning on newly bound views.
void ConfigTxLoopKSX5563::ShowUnreachable() {
  unreachable_ = true;
  warning.SetSelectionText(kUnreachable, 1);
  warning.ShowViews(1);
  output.SetStatusText(1, kUnreachable);
}

// Takes back the last unreachable warning first, then solves the loop in the direction that
// loopMode and specification ask for. The range checks come last because they read the fields
// derived here.
void ConfigTxLoopKSX5563::Recompute() {
  unreachable_ = false;
  warning.ShowViews(0);
  output.SetStatusText(0, nullptr);
  // Without an N divider the PFD compares the IF itself, whatever N holds.
  const double nValue = HasNDivider() ? n.Value() : 1;
  // From the LO towards the reference. With the VCO at 1.8 GHz, an LO of 800 MHz doubled to 1.6
  // GHz and N = 2, the IF is 200 MHz, and PD and reference are both 100 MHz.
  if (loopMode == 1 && specification == kLOGiven) {
    mixerLO.SetValue(IsDoublerEnabled() ? 2 * lo.Value() : lo.Value(), 1);
    ifFreq.SetValue(std::fabs(vco.Value() - mixerLO.Value()), 1);
    pd.SetValue(ifFreq.Value() / nValue, 1);
    ref.SetValue(pd.Value(), 1);
    pdInvert.SelectById(vco.Value() <= mixerLO.Value() ? kInverted : kNormal);
  } else if (loopMode == 1) {
    // The same loop from the reference towards the LO. A reference of 100 MHz and N = 2 give an IF
    // of 200 MHz; with the VCO at 1.8 GHz the mixer needs 1.6 GHz, or 2 GHz when inverted, and the
    // doubler halves that to an LO of 800 MHz or 1 GHz.
    pd.SetValue(ref.Value(), 1);
    ifFreq.SetValue(nValue * pd.Value(), 1);
    // The sign decides on which side of the VCO the LO lies. A chip without the invert function
    // gets it below, whatever pdInvert holds.
    const bool above = HasInvertFunction() && IsInverted();
    mixerLO.SetValue(above ? vco.Value() + ifFreq.Value() : vco.Value() - ifFreq.Value(), 1);
    lo.SetValue(IsDoublerEnabled() ? mixerLO.Value() / 2 : mixerLO.Value(), 1);
  } else if (loop) {
    DividerSettings s;
    if (loop->GetSettingsForFrequency(&s, output.Value(), false))
      ApplySettings(s);
    else
      ShowUnreachable();
  }
  RangeMessages();
  if (drawing) drawing->Repaint();
}

void ConfigTxLoopKSX5563::RangeMessages() {
  messages_.clear();
  // Ordering the bounds lets at most one of the two comparisons hold. A value equal to a bound
  // passes, and the status is written in both cases so that a mark from an earlier pass goes away.
  const auto check = [this](ELDouble& field, const Interval& limits, const char* label) {
    const Interval r = Ordered(limits);
    const double x = field.Value();
    std::string line;
    // A pair the plan never set limits nothing.
    if (r.low != 0 || r.high != 0) {
      if (x > r.high) line = std::string("Max ") + label + " is " + Hz(r.high);
      if (x < r.low) line = std::string("Min ") + label + " is " + Hz(r.low);
    }
    field.SetStatusText(line.empty() ? 0 : 1, line.c_str());
    if (!line.empty()) messages_.push_back(line);
  };
  if (loop) {
    check(pd, loop->pfdPDRange, "PD Freq");
    // The range applies to the LO as it enters the doubler, so lo is checked and not the doubled
    // mixerLO.
    if (IsDoublerEnabled())
      check(lo, loop->loDoublerRange, "LO Freq. into doubler");
    else
      check(lo, loop->loRange, "LO Frequency");
    check(vco, loop->vcoRange, "VCO Frequency");
    check(ifFreq, loop->ifRange, "IF Frequency");
  }
  // With the LO above the VCO the IF falls as the VCO rises: against 2 GHz, a VCO going from 1.8
  // to 1.81 GHz takes the IF from 200 to 190 MHz. The loop then needs the opposite PD sign to
  // lock.
  const bool fromAbove = mixerLO.Value() > vco.Value();
  if (HasInvertFunction()) {
    std::string line;
    if (fromAbove && !IsInverted())
      line = "VCO freq < LO freq to mixer so need PD gain inverted";
    else if (!fromAbove && IsInverted())
      line = "VCO freq > LO freq to mixer so need normal PD gain";
    pdInvert.SetStatusText(line.empty() ? 0 : 1, line.c_str());
    if (!line.empty()) messages_.push_back(line);
  } else if (fromAbove) {
    messages_.push_back("VCO freq < LO freq to mixer, need PD gain inverted");
  }
  ShowMessages(&messages_);
}

// Locks the fields first and then opens those the mode takes as input. In mode 1 just one of ref
// and lo opens, because Recompute overwrites the other; this must therefore run again whenever
// specification changes.
void ConfigTxLoopKSX5563::UpdateEnablement() {
  ELDouble* const frequencies[] = {&ref, &lo, &d, &ifFreq, &mixerLO, &output, &pd, &vco, &n};
  for (ELDouble* v : frequencies) v->SetEditable(0);
  for (ELModel* m : {&loDoubler, &pdInvert, &chipNameText, &comment, &warning}) m->SetEditable(0);
  if (loopMode == 1) {
    (specification == kLOGiven ? lo : ref).SetEditable(1);
    n.SetEditable(1);
    loDoubler.SetEditable(1);
    pdInvert.SetEditable(1);
    comment.SetSelectionText(specification == kLOGiven ? kCommentLOGiven : kCommentReferenceGiven, 1);
  } else {
    output.SetEditable(1);
    comment.SetSelectionText(kCommentTuned, 1);
  }
}

// PD, IF and mixer LO are missing from the list because they are results of Recompute, not inputs
// to it.
int ConfigTxLoopKSX5563::CheckUpdate(int id) {
  switch (id) {
    case kPDInvert:
    case kRef:
    case kVCO:
    case kOutput:
    case kLO:
    case kN:
    case kR:
    case kD:
    case kLODoubler:
      Recompute();
      return 1;
    default:
      return 0;
  }
}

// For the two specification boxes arg is taken as the new state of the box that changed, and the
// other box gets the opposite. kSpecLO with arg 1 clears refBox, loBox reads as checked, and the
// LO becomes the given frequency.
int ConfigTxLoopKSX5563::Notify(int id, int code, int arg) {
  if (code == 3 && (id == kSpecRef || id == kSpecLO)) {
    (id == kSpecRef ? loBox : refBox).SetChecked(arg ? 0 : 1);
    specification = loBox.IsChecked() ? kLOGiven : kReferenceGiven;
    UpdateEnablement();
    Recompute();
  } else if (id == 0 && code == 1 && drawing) {
    drawing->EditField(kRef);
  }
  return 0;
}

int ConfigTxLoopKSX5563::BindFields() {
  std::vector<std::pair<const char*, YAStringSource*>> fields{
      {"CHIP_NAME", &chipNameText}, {"FREQ_REF", &ref},    {"FREQ_VCO", &vco},   {"FREQ_PD", &pd},
      {"FREQ_OUT", &output},        {"FREQ_LO", &lo},      {"IF_FREQ", &ifFreq}, {"PD_INVERT", &pdInvert},
      {"LO_DOUBLER", &loDoubler},   {"MIXER_LO", &mixerLO}};
  // One missed field makes the method return 0, so N is listed only when the options give the loop
  // an N divider.
  if (HasNDivider()) fields.emplace_back("N", &n);
  fields.insert(fields.end(), {{"D", &d},
                               {"COMMENT", &comment},
                               {"WARNING", &warning},
                               {"SPEC_FREF", &refBox},
                               {"SPEC_FLO", &loBox}});
  const int misses = BindNamedFields(fields);
  if (drawing) {
    static char kInvert[] = "INV";
    static char kNoSpecification[] = "NOSPEC";
    using namespace DrawCommand;
    drawing->ApplyCommandToAll(HasInvertFunction() ? kConditionHolds : kConditionFails, kInvert);
    drawing->ApplyCommandToAll(loopMode == 1 ? kConditionFails : kConditionHolds, kNoSpecification);
  }
  // The views bound now show the warning only while the output is unreachable.
  warning.ShowViews(unreachable_ ? 1 : 0);
  return misses == 0 ? 1 : 0;
}

bool ConfigTxLoopKSX5563::HasPositiveFrequencies() const { return ref.Value() > 0 && pd.Value() > 0; }

bool ConfigTxLoopKSX5563::ReadLoopVCO(VCOContext& model) {
  VCOLibManager vcoLibraries;
  // Quiet: Validate names the library and the model in the dialog's own error box.
  return vcoLibraries.OpenByName(kVCOLibrary) && vcoLibraries.LoadModel(kVCOModel, model, 1);
}

// Reports one error at a time, frequencies first. The VCO is loaded only to prove that it can be;
// the copy is dropped and Commit reads it again.
int ConfigTxLoopKSX5563::Validate(std::vector<std::string>& errors) {
  if (!HasPositiveFrequencies()) {
    errors.push_back(kNeedPositive);
    return 0;
  }
  VCOContext model;
  if (ReadLoopVCO(model)) return 1;
  errors.push_back(std::string("Unable to load VCO model ") + kVCOModel + " from library " + kVCOLibrary);
  return 0;
}

// The checks and the VCO read that can stop the method come before its first write, so an early
// return leaves the design as it was.
void ConfigTxLoopKSX5563::Commit() {
  // Validate keeps the dialog open without them; nothing is written meanwhile.
  if (!HasPositiveFrequencies() || !loop) return;
  // The VCO is read first: a design naming the loop's VCO without its data would go on to the loop
  // filter with whatever VCO record it had before.
  VCOContext model;
  if (!ReadLoopVCO(model)) return;
  PLLContext& rec = *design;
  if (loopMode == 1) {
    rec.SetFixedFrequency(1);
    rec.referenceFrequency = ref.Value();
    // The sign counts only on a chip that can invert, since Recompute may select Inverted on one
    // that cannot. N is likewise replaced by 1 without an N divider, as in Recompute.
    const double sign = HasInvertFunction() && IsInverted() ? -1 : 1;
    loop->SetFixedDesign(output.Value(), ref.Value(), lo.Value(), d.Value(), IsDoublerEnabled() ? 2 : 1,
                         HasNDivider() ? n.Value() : 1, 1, sign);
  } else {
    rec.SetFixedFrequency(0);
    // In mode 2 the design keeps the reference frequency it already had.
    if (loopMode != 2) rec.referenceFrequency = ref.Value();
  }
  rec.pdFrequency = pd.Value();
  rec.channelSpacing = pd.Value();
  rec.enteredSpacing = pd.Value();
  rec.SetModulationEnabled(0);
  // Reset so that prescaler, speed-up, lock-detect and modulus values of an earlier configuration
  // do not stay in the record.
  rec.prescalerSettingName.clear();
  rec.SetVariablePrescalerSetting(0);
  rec.speedupType = 0;
  rec.lockDetectType = 0;
  rec.modulus = 0;
  rec.modulus2 = 0;

  const PLLChipData* chip = rec.GetLibraryChip();
  const double floor = chip ? chip->PDNoiseFloor.GetMin() : kNoChipNoiseFloor;
  // A PD range that missed the PFD chip's leaves the plan none to estimate at; the loop's PD stands in.
  rec.inBandPhaseNoise = loop->GetInBandNoise(floor, loop->GetNoisePDFrequency() > 0 ? 0 : pd.Value());
  rec.inBandNoiseFrequency = loop->GetDesignVCOFrequency();

  rec.vcoModelName = kVCOModel;
  rec.vcoLibraryFile = kVCOLibrary;
  rec.vcoKind = 0;
  *rec.GetOrCreateLibraryVCOData() = std::move(model);
  rec.SetVCODivider(static_cast<int>(d.Value()), 1, 1);

  // The route is set after the design is written, and only for a caller that has wizard state; a
  // dialog run without a page leaves routing alone.
  if (callerPage && callerPage->state)
    callerPage->state->pageRoute = {callerPage->pageId, kLoopFilterPageId, kReferencePageId, kLocalOscPageId,
                                    kSetupPageId};
}
