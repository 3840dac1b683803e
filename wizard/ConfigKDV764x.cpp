// ConfigKDV764x: reading the chip and the design library, recomputing the clock PLL, and writing the design.
#include "wizard/ConfigKDV764x.h"

#include <cmath>

#include "design/LoopFilterType.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLContext_KDV764x.h"
#include "design/VCOContext.h"
#include "foundation/FormatValue.h"
#include "library/ELTemplateLibrary.h"
#include "library/LibraryHost.h"
#include "library/LibraryObject.h"
#include "platform/core/ReadFile.h"
#include "wizard/WizardPage.h"

namespace {

// The design library says what is wrong with it; the dialog then goes on with its defaults.
class DesignLibrary : public ELTemplateLibrary {
 public:
  DesignLibrary() : ELTemplateLibrary(ConfigKDV764x::kTemplate) { SetBlockKeyword("design"); }
  void ReportError(const char* path, const char* text) override {
    GetLibraryHost().ShowMessage(std::string("The converter designs library ") + path + " is damaged:\n" +
                                 text + "\nThe configuration starts from its own values.");
  }
};

// One chooser is shared by all dialogs. As a function-local static it is built on first use, so it
// is ready whenever SetConfigChooser is called.
ConfigKDV764x::ConfigChooser& Chooser() {
  static ConfigKDV764x::ConfigChooser chooser;
  return chooser;
}

std::string Hz(double value) {
  std::string text;
  FormatValue(text, value, 2 | (4 << 4), "Hz", FormatValueFlags::SIPrefix | FormatValueFlags::AutoDigits);
  return text;
}

// A defaulted limit counts as not given, so RangeMessages reports nothing against a number the
// chip data never stated.
bool IsGiven(const ParamValue& v) { return !v.IsNotUsed() && !v.IsDefaulted(); }

// The allowed values of a chip entry: its table, or its one value; none while it is unset.
Vector<double> ChipValues(const ParamValue& v) {
  Vector<double> out;
  if (v.IsNotUsed()) return out;
  if (v.IsTableValued() && v.table.n > 0) return v.table;
  out.dimension(1);
  out[0] = v.value;
  return out;
}

// A field without a list of allowed values gives an empty vector, which Search passes on as it is.
std::vector<double> AllowedList(const ELDouble& value) {
  std::vector<double> out;
  Vector<double> list;
  if (!value.GetAllowedValues(&list)) return out;
  for (int i = 0; i < list.n; ++i) out.push_back(list[i]);
  return out;
}

void InitFrequency(ELDouble& v, const char* name, YAUpdateSource* owner, int id, double value,
                   int maxDigits) {
  v.Init(name, owner, id, "Hz", value, ELDoubleFlags::Initial | ELDoubleFlags::Editable, 0);
  v.SetDisplayFormat(1, 3, maxDigits);
}

void InitCount(ELDouble& v, const char* name, YAUpdateSource* owner, int id) {
  // Whole numbers are written without a prefix.
  v.Init(name, owner, id, "", 1, ELDoubleFlags::Valid | ELDoubleFlags::Editable | ELDoubleFlags::Integer, 0);
  v.SetStepIncrement(1);
  // Every counter divides a frequency: a typed 0 would give an infinite one.
  v.SetMinLimit(1);
}

// The box is a text list with a single entry, its own label.
void InitCheckBox(ELModel& box, const char* label, YAUpdateSource* owner, int id) {
  const std::vector<std::string> options{label};
  box.Init(label, owner, id, &options, ELModelFlags::TextList | ELModelFlags::Editable, 0);
}

}  // namespace

// The former chooser is handed back so that a caller can put it in place again later.
ConfigKDV764x::ConfigChooser ConfigKDV764x::SetConfigChooser(ConfigChooser chooser) {
  ConfigChooser old = std::move(Chooser());
  Chooser() = std::move(chooser);
  return old;
}

// The record is kept by address and Commit writes through it, so it must outlive this object. The
// values set here are the starting point when neither an earlier design nor a library template
// replaces them.
ConfigKDV764x::ConfigKDV764x(PLLContext& record) : design(&record) {
  helpId = kHelpId;
  hideChooser = 1;
  InitFrequency(clkIn, "ClkIn Freq", this, kClkIn, 500e6, 9);
  clkIn.SetMinExclusive(0);
  InitFrequency(vco, "VCO Freq", this, kVCO, 10e6, 9);
  InitFrequency(pd, "PD Freq", this, kPD, 10e6, 9);
  InitCount(n, "N", this, kN);
  InitCount(r, "R", this, kR);
  InitCount(d, "D", this, kD);
  // The range of D matches the three multiplexer choices below, which MuxFollowsD selects by the
  // same numbers.
  const double dLimits[2] = {1, 3};
  d.SetLimits(dLimits);
  InitCount(l, "L", this, kL);
  InitCount(p, "P", this, kP);
  mux.Init("Doubler_Mux", this, kMux, nullptr, 0, 0);
  const CStringWithID muxChoices[] = {{1, "D1"}, {2, "D2"}, {3, "D3"}};
  mux.SetChoices(muxChoices, 3, 1);
  InitFrequency(dacClk, "DACCLK Freq", this, kDacClk, 4e9, 7);
  InitFrequency(clkOut, "CLKOUT Freq", this, kClkOut, 10e6, 7);
  InitCheckBox(autoBox, "Auto", this, kAuto);
  InitCheckBox(manualBox, "Manual", this, kManual);
  InitCheckBox(clkInBox, "CLK IN", this, kSpecClkIn);
  InitCheckBox(dacClkBox, "DAC CLK", this, kSpecDacClk);
  // The member order matters: SyncCheckBoxes checks by index, 0 for the first box and 1 for the
  // second.
  modeGroup.SetMembers(&autoBox, &manualBox);
  specGroup.SetMembers(&clkInBox, &dacClkBox);
  SyncCheckBoxes();
}

ConfigKDV764x::~ConfigKDV764x() = default;

// Kind 2 runs with P fixed at 8 and kind 1 lets the user edit that divider. Kind 0 marks a code
// outside 500 to 512.
int ConfigKDV764x::KindOfChip(int code) {
  switch (code) {
    case 500:
    case 503:
    case 504:
    case 505:
    case 506:
    case 507:
      return 2;
    case 501:
    case 502:
    case 508:
    case 509:
    case 510:
    case 511:
    case 512:
      return 1;
    default:
      return 0;
  }
}

std::string ConfigKDV764x::GetTitle() {
  // The table is indexed by the chip code less 500, so 503 gives KDV7303. A new part has to go in
  // at the place of its code, and the range test below must cover it.
  static const char* const kParts[] = {"KDV7308", "KDV7643", "KDV7648", "KDV7303", "KDV7301",
                                       "KDV7305", "KDV7309", "KDV7302", "KDV7300", "KDV7742",
                                       "KDV7744", "KDV7860", "KDV7867"};
  if (chipCode < 500 || chipCode > 512) return std::string();
  return std::string("Configure PLL for ") + kParts[chipCode - 500];
}

// After any failure designLibrary stays null. Initialise then skips the template, and the standard
// configurations are neither listed nor offered.
void ConfigKDV764x::OpenLibrary() {
  const std::string path = GetLibraryHost().GetAppPath(kProgramDataFolder) + kLibraryFile;
  // A folder of that name, or a file that cannot be read, is as missing as no file at all.
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) {
    GetLibraryHost().ShowMessage(std::string("Missing ") + kLibraryFile);
    return;
  }
  auto library = std::make_unique<DesignLibrary>();
  // A damaged file has been reported; the dialog then keeps its own values.
  if (library->Open(path.c_str())) designLibrary = std::move(library);
}

void ConfigKDV764x::ReadChipLimits() {
  const PLLChipData* chip = design->GetLibraryChip();
  if (chip) {
    // An unset chip limit leaves the member's present value alone. A set one is cut to a whole
    // number because counters take integers.
    const auto range = [](const ParamValue& low, const ParamValue& high, int& lo, int& hi) {
      if (!low.IsNotUsed()) lo = static_cast<int>(low.value);
      if (!high.IsNotUsed()) hi = static_cast<int>(high.value);
    };
    range(chip->NMin, chip->NMax, nMin, nMax);
    range(chip->RMin, chip->RMax, rMin, rMax);
  }
  // Whatever the chip leaves unsaid, or with no library chip at all, the counters keep their usual ranges.
  n.SetChoiceRange(nMin, nMax);
  r.SetChoiceRange(rMin, rMax);
  if (!chip) return;
  for (auto [value, entry] :
       {std::pair{&p, &chip->PrescalerN}, std::pair{&d, &chip->nVCO_Div}, std::pair{&l, &chip->nAuxDiv}}) {
    if (entry->IsNotUsed()) continue;
    // A table is the list of allowed values even with one entry; only a plain value is set as the value.
    if (entry->IsTableValued() && entry->table.n > 0)
      value->SetAllowedValues(entry->table);
    else
      value->SetValue(entry->value, 0);
  }
  maxReference = chip->FMax_R;
  minReference = chip->FMin_R;
  maxPD = chip->FMax_PD;
  minPD = chip->FMin_PD;
  // Without an integrated VCO the VCO limits stay as they were before the call.
  if (const VCOContext* onChip = chip->GetIntegratedVCO()) {
    maxVCO = onChip->Fmax;
    minVCO = onChip->Fmin;
  }
  // The converter clock is the VCO divided by D, so its highest value needs the smallest divider
  // and its lowest the largest. A VCO of 6 to 12 GHz with D from 1 to 3 gives 2 to 12 GHz.
  const Vector<double> dividers = ChipValues(chip->nVCO_Div);
  if (dividers.n > 0) {
    double smallest = dividers[0], largest = dividers[0];
    for (int i = 1; i < dividers.n; ++i) {
      smallest = std::min(smallest, dividers[i]);
      largest = std::max(largest, dividers[i]);
    }
    maxConverterClock = maxVCO.value / smallest;
    minConverterClock = minVCO.value / largest;
  }
}

// The chip's code, kind and name come first because the steps below depend on them. Chip limits
// are then read, an earlier design or the library template fills the values, and Recompute brings
// the rest into line.
void ConfigKDV764x::Initialise() {
  chipCode = design->chipType.code;
  kind = KindOfChip(chipCode);
  chipName = design->chipName;
  subSchematicName = chipCode == 503 ? "KDV7303config" : kind == 2 ? "KDV7308config7" : "KDV764xConfig1";
  pEditable = kind == 1 ? 1 : 0;
  OpenLibrary();
  ReadChipLimits();
  // This must follow ReadChipLimits, which may have given P another value or a list from the
  // chip's prescaler entry.
  if (kind == 2) p.SetValue(8, 0);

  // The search window is 1 Hz wider at each end than the chip's limits, so a frequency that
  // rounding moves just past a limit still falls inside.
  limits.vcoLow = minVCO.value - 1;
  limits.vcoHigh = maxVCO.value + 1;
  limits.pdLow = minPD.value - 1;
  limits.pdHigh = maxPD.value + 1;
  limits.exclusion = kind == 2;

  if (chipCode == 503) {
    d.SetMinLimit(2);
    // The chip has no undivided output: its D list starts at 2.
    Vector<double> dividers;
    if (d.GetAllowedValues(&dividers)) {
      Vector<double> kept;
      // The entries are counted first because the vector is sized once before it is filled: a list
      // of 1, 2, 3 becomes 2, 3.
      int count = 0;
      for (int i = 0; i < dividers.n; ++i) count += dividers[i] >= 2 ? 1 : 0;
      kept.dimension(count);
      for (int i = 0, k = 0; i < dividers.n; ++i)
        if (dividers[i] >= 2) kept[k++] = dividers[i];
      d.SetAllowedValues(kept);
    }
    // D starts at 1 from InitCount, which this chip does not allow.
    if (d.Value() < 2) d.SetValue(2, 0);
    const CStringWithID choices[] = {{2, "D2"}, {3, "D3"}};
    mux.SetChoices(choices, 2, 2);
  }

  // The cast gives null when the record holds no custom context or one of another type, and the
  // template is then tried instead.
  const auto* previous = dynamic_cast<const PLLContext_KDV764x*>(design->GetCustomContext());
  if (design->IsReconfiguring() && previous) {
    n.SetValue(previous->dividerN, 0);
    d.SetValue(previous->dividerD, 0);
    r.SetValue(previous->dividerR, 0);
    l.SetValue(previous->dividerL, 0);
    // The context keeps P under dividerM, as Commit writes it.
    p.SetValue(previous->dividerM, 0);
    specification = previous->choice1;
    mode = previous->choice2;
    // The boxes must follow the restored mode and specification before Recompute runs. It reads
    // both back from the boxes and would otherwise overwrite what was just restored.
    SyncCheckBoxes();
    clkIn.SetValue(previous->clockInputFrequency, 0);
    dacClk.SetValue(previous->outputFrequency, 0);
    pd.SetValue(design->pdFrequency, 0);
  } else if (designLibrary) {
    std::shared_ptr<LibraryObject> defaults = designLibrary->CreateObject();
    // The chip's own defaults are stored as a model named with two leading underscores and the
    // chip name. If it does not load, the constructor's values stay.
    if (designLibrary->LoadModel(defaults.get(), ("__" + chipName).c_str())) ApplyTemplate(defaults);
  }
  UpdateEnablement();
  if (mode == kAutoMode) {
    // The end that is not given is the one picked from.
    if (specification == KDV764xSearch::kReferenceGiven)
      PickByConverterClock();
    else
      PickByReference();
  }
  Recompute();
}

// Applies a library model, from Initialise or from the user's choice. A key missing from the model
// leaves its field as it is, and the mode always becomes automatic.
void ConfigKDV764x::ApplyTemplate(std::shared_ptr<LibraryObject> object) {
  if (!object) return;
  design->SetChipWizardDefaults(object);
  mode = kAutoMode;
  double x = 0;
  if (object->GetDouble("Fref", x)) {
    clkIn.SetValue(x, 1);
    specification = KDV764xSearch::kReferenceGiven;
  }
  // Fout is read after Fref, so a model that has both counts as giving the converter clock.
  if (object->GetDouble("Fout", x)) {
    dacClk.SetValue(x, 1);
    specification = KDV764xSearch::kConverterClockGiven;
  }
  if (object->GetDouble("N", x)) n.SetValue(x, 1);
  if (object->GetDouble("D", x)) {
    d.SetValue(x, 1);
    MuxFollowsD();
  }
  if (object->GetDouble("L", x)) l.SetValue(x, 1);
  // The key M has two meanings: for kind 1 it is the divider held in p, for the others it is the
  // reference divider held in r, with p under the key P.
  if (kind == 1) {
    if (object->GetDouble("R", x)) r.SetValue(x, 1);
    if (object->GetDouble("M", x)) p.SetValue(x, 1);
  } else {
    if (object->GetDouble("M", x)) r.SetValue(x, 1);
    if (object->GetDouble("P", x)) p.SetValue(x, 1);
  }
  // Recompute takes mode and specification from the boxes, so they are brought up to date first.
  SyncCheckBoxes();
  Recompute();
}

void ConfigKDV764x::SyncCheckBoxes() {
  modeGroup.Check(mode == kManualMode ? 1 : 0);
  specGroup.Check(specification == KDV764xSearch::kConverterClockGiven ? 1 : 0);
}

// Keeps the drawn multiplexer in step with D. It has to be called after each change of D made in
// code, since the multiplexer is not editable itself.
void ConfigKDV764x::MuxFollowsD() {
  const int divider = static_cast<int>(d.Value());
  if (divider >= 1 && divider <= 4) mux.SelectById(divider);
}

// VCO, PD and CLKOUT are results and stay locked. In manual mode the counters and the given end
// are open; in automatic mode the counters are locked and both ends are open, one to type and one
// to pick from. L is open in both.
void ConfigKDV764x::UpdateEnablement() {
  const bool manual = mode == kManualMode;
  const bool clockGiven = specification == KDV764xSearch::kConverterClockGiven;
  for (ELDouble* v : {&vco, &pd, &clkOut}) v->SetEditable(0);
  for (ELDouble* v : {&n, &r, &d}) v->SetEditable(manual ? 1 : 0);
  p.SetEditable(manual && pEditable ? 1 : 0);
  l.SetEditable(1);
  mux.SetEditable(0);
  clkIn.SetEditable(!manual || !clockGiven ? 1 : 0);
  dacClk.SetEditable(!manual || clockGiven ? 1 : 0);
  // The end the user gives is typed freely; only the other end is picked from the offered list.
  if (manual || clockGiven) dacClk.SetAllowedValueCount(0);
  if (manual || !clockGiven) clkIn.SetAllowedValueCount(0);
}

// The check boxes are the source of mode and specification, and the members are copies. Code that
// changes the members must call SyncCheckBoxes first or the change is undone here.
void ConfigKDV764x::Recompute() {
  const int newMode = manualBox.IsChecked() ? kManualMode : kAutoMode;
  const int newSpecification =
      dacClkBox.IsChecked() ? KDV764xSearch::kConverterClockGiven : KDV764xSearch::kReferenceGiven;
  if (newMode != mode || newSpecification != specification) {
    mode = newMode;
    specification = newSpecification;
    UpdateEnablement();
  }
  // Used by the manual branch alone. In automatic mode the chosen candidate may change D, so the
  // Pick methods work out the product again afterwards.
  const double divL = l.Value() * d.Value();
  if (mode == kManualMode) {
    if (specification == KDV764xSearch::kReferenceGiven) {
      // Manual, forward from the reference: 500 MHz with R 2 gives a PD of 250 MHz, P 8 and N 5
      // give a VCO of 10 GHz, and D 2 gives a DACCLK of 5 GHz. With L 4, CLKOUT is 10 GHz / 8 =
      // 1.25 GHz.
      pd.SetValue(clkIn.Value() / r.Value(), 1);
      vco.SetValue(pd.Value() * p.Value() * n.Value(), 1);
      dacClk.SetValue(vco.Value() / d.Value(), 1);
    } else {
      // The same chain backwards: 5 GHz times D 2 is 10 GHz, divided by 8 times 5 is 250 MHz,
      // times R 2 is 500 MHz.
      vco.SetValue(dacClk.Value() * d.Value(), 1);
      pd.SetValue(vco.Value() / (p.Value() * n.Value()), 1);
      clkIn.SetValue(pd.Value() * r.Value(), 1);
    }
    clkOut.SetValue(vco.Value() / divL, 1);
  } else {
    Search();
    // Sorting and merging must be finished before the list is offered, because a position in that
    // list is later used as the position of the candidate.
    KDV764xSearch::SortAndMerge(specification, candidates);
    if (specification == KDV764xSearch::kReferenceGiven)
      OfferConverterClocks();
    else
      OfferReferences();
  }
  RangeMessages();
  // Initialise can get here before a drawing is attached.
  if (drawing) drawing->Repaint();
}

// The allowed D and R values are inputs, while N and P come back with each candidate. The last
// argument receives the results that the Offer and Pick methods read.
void ConfigKDV764x::Search() {
  KDV764xSearch search(kind, limits);
  const double given = specification == KDV764xSearch::kReferenceGiven ? clkIn.Value() : dacClk.Value();
  search.Search(specification, given, AllowedList(d), AllowedList(r), candidates);
  steps_ = search.StepsTaken();
}

// Fills the list of the end that is not given and keeps its value as near as possible to the one
// it had. The member pointer selects which frequency of a candidate is listed, so one routine
// serves both ends.
void ConfigKDV764x::OfferEnd(ELDouble& end, double fallback, double KDV764xCandidate::*frequency) {
  // A value of 0 is what an earlier search without results left behind. The fallback then gives
  // the next search a sensible frequency to look near.
  const double remembered = end.Value() == 0 ? fallback : end.Value();
  const auto visible = KDV764xSearch::Visible(candidates);
  Vector<double> offered;
  offered.dimension(visible.empty() ? 1 : static_cast<int>(visible.size()));
  // With no candidates the list is this single 0, which the end then takes as its value; otherwise
  // the loop overwrites it.
  offered[0] = 0;
  for (std::size_t i = 0; i < visible.size(); ++i) offered[static_cast<int>(i)] = visible[i]->*frequency;
  end.SetAllowedValues(offered);
  end.SetValue(end.NearestAllowedValue(remembered), 1);
}

void ConfigKDV764x::OfferConverterClocks() {
  OfferEnd(dacClk, 4e9, &KDV764xCandidate::converterClock);
  PickByConverterClock();
}

void ConfigKDV764x::OfferReferences() {
  OfferEnd(clkIn, 500e6, &KDV764xCandidate::reference);
  PickByReference();
}

// The visible candidates are built again from the same list OfferEnd used, so the index into the
// offered values fits them.
void ConfigKDV764x::TakeCandidate(int index) {
  const auto visible = KDV764xSearch::Visible(candidates);
  KDV764xCandidate none;
  none.D = 1;
  // An index outside the list, as when nothing was found, takes an empty candidate with D set to
  // 1. HasSetting is what later judges whether the result is usable.
  const KDV764xCandidate& c = index >= 0 && index < static_cast<int>(visible.size())
                                  ? *visible[static_cast<std::size_t>(index)]
                                  : none;
  d.SetValue(c.D, 1);
  MuxFollowsD();
  r.SetValue(c.R, 1);
  n.SetValue(c.N, 1);
  p.SetValue(c.P, 1);
}

// The reference is given here, so PD and VCO are worked out forwards from it with the candidate's
// counters. DACCLK itself keeps the picked value.
void ConfigKDV764x::PickByConverterClock() {
  TakeCandidate(dacClk.GetNearestAllowedIndex());
  pd.SetValue(clkIn.Value() / r.Value(), 1);
  vco.SetValue(pd.Value() * p.Value() * n.Value(), 1);
  clkOut.SetValue(vco.Value() / (l.Value() * d.Value()), 1);
}

// The converter clock is given here, so VCO and PD are worked out backwards from it, and the
// reference keeps the picked value.
void ConfigKDV764x::PickByReference() {
  TakeCandidate(clkIn.GetNearestAllowedIndex());
  vco.SetValue(dacClk.Value() * d.Value(), 1);
  pd.SetValue(vco.Value() / (p.Value() * n.Value()), 1);
  clkOut.SetValue(vco.Value() / (l.Value() * d.Value()), 1);
}

void ConfigKDV764x::RangeMessages() {
  messages_.clear();
  // One line per quantity; when both limits are broken the minimum's is the one kept.
  const auto check = [this](ELDouble& field, double x, const ParamValue& high, const ParamValue& low,
                            const char* maxText, const char* minText) {
    std::string line;
    // A limit that is zero or negative counts as no limit, like one that was not given.
    if (IsGiven(high) && high.value > 0 && high.value < x) line = maxText + Hz(high.value);
    if (IsGiven(low) && low.value > 0 && low.value > x) line = minText + Hz(low.value);
    field.SetStatusText(line.empty() ? 0 : 1, line.c_str());
    if (!line.empty()) messages_.push_back(line);
    return !line.empty();
  };
  if (specification == KDV764xSearch::kReferenceGiven) {
    // The status of the end that is not given is cleared, since a message from before a change of
    // specification could still be on it.
    dacClk.SetStatusText(0, nullptr);
    check(clkIn, clkIn.Value(), maxReference, minReference, "Max Ref Freq is ", "Min Ref Freq is ");
  } else {
    clkIn.SetStatusText(0, nullptr);
    const double x = dacClk.Value();
    std::string line;
    // These limits are derived in ReadChipLimits and are plain numbers, so a value of 0 or less is
    // the sign that there is no limit.
    if (maxConverterClock > 0 && x > maxConverterClock) line = "Max DACCLK Freq is " + Hz(maxConverterClock);
    if (minConverterClock > 0 && x < minConverterClock) line = "Min DACCLK Freq is " + Hz(minConverterClock);
    dacClk.SetStatusText(line.empty() ? 0 : 1, line.c_str());
    if (!line.empty()) messages_.push_back(line);
  }
  check(pd, pd.Value(), maxPD, minPD, "Max PD Freq is ", "Min PD Freq is ");
  const bool vcoOut = check(vco, vco.Value(), maxVCO, minVCO, "Max VCO Freq is ", "Min VCO Freq is ");
  ShowMessages(&messages_);
  // A VCO outside its range is the one thing that blocks Next; messages on the other quantities
  // leave it enabled.
  EnableNext(!vcoOut);
}

// Called with the id of a changed value; returns 1 for the ids handled here and 0 for the rest.
int ConfigKDV764x::CheckUpdate(int id) {
  const bool autoMode = mode == kAutoMode;
  switch (id) {
    case kClkIn:
      // In automatic mode this end is picked from the offered list, so its candidate is taken
      // without a new search, which would rebuild the list under the user's choice. A typed, given
      // end goes through Recompute instead.
      if (autoMode && specification == KDV764xSearch::kConverterClockGiven) {
        PickByReference();
        RangeMessages();
      } else {
        Recompute();
      }
      return 1;
    case kDacClk:
      if (autoMode && specification == KDV764xSearch::kReferenceGiven) {
        PickByConverterClock();
        RangeMessages();
      } else {
        Recompute();
      }
      return 1;
    case kD:
      // The multiplexer is set first so that the repaint at the end of Recompute shows it in step
      // with the new D.
      MuxFollowsD();
      Recompute();
      return 1;
    case kVCO:
    case kN:
    case kR:
    case kP:
    case kL:
      Recompute();
      return 1;
    default:
      return 0;
  }
}

int ConfigKDV764x::Notify(int id, int code, int arg) {
  if (code == 3 && id >= kAuto && id <= kSpecDacClk) {
    // Both arrays are indexed by the id less kAuto, so the four box ids must stay consecutive and
    // in this order. Checking Manual unchecks Auto, and unchecking it checks Auto again.
    static const int kPartner[] = {kManual, kAuto, kSpecDacClk, kSpecClkIn};
    ELModel* boxes[] = {&autoBox, &manualBox, &clkInBox, &dacClkBox};
    boxes[kPartner[id - kAuto] - kAuto]->SetChecked(arg ? 0 : 1);
    Recompute();
  } else if (id == 0 && code == 1 && drawing) {
    // Editing goes on at the field whose value has id 1.
    drawing->EditField(1);
  }
  return 0;
}

int ConfigKDV764x::BindFields() {
  // These are the kind 2 codes. Their drawing names the divider held in p "P", and the other
  // chips' drawing names it "M".
  const bool pField = chipCode == 500 || (chipCode >= 503 && chipCode <= 507);
  const int misses = BindNamedFields({{"FREQ_REF", &clkIn},
                                      {"FREQ_VCO", &vco},
                                      {"R", &r},
                                      {"N", &n},
                                      {"D", &d},
                                      {pField ? "P" : "M", &p},
                                      {"L", &l},
                                      {"FREQ_PD", &pd},
                                      {"FREQ_OUT", &dacClk},
                                      {"FREQ_CLK_OUT", &clkOut},
                                      {"OUT_MUX", &mux},
                                      {"MODE_AUTO", &autoBox},
                                      {"MODE_MANUAL", &manualBox},
                                      {"SPEC_CLK_IN", &clkInBox},
                                      {"SPEC_DAC_CLK", &dacClkBox}});
  // The enabled state is set again now that the text boxes are attached to their values.
  UpdateEnablement();
  return misses == 0 ? 1 : 0;
}

std::vector<std::string> ConfigKDV764x::StandardConfigs() const {
  std::vector<std::string> out;
  if (!designLibrary) return out;
  for (const std::string& name : designLibrary->ModelNames()) {
    // Names with two leading underscores are the chip defaults that Initialise loads, not
    // configurations to choose from.
    if (name.rfind("__", 0) == 0) continue;
    std::unique_ptr<LibraryObject> object = designLibrary->CreateObject();
    if (!designLibrary->LoadModel(object.get(), name.c_str())) continue;
    double fvco = 0;
    // A model must state its VCO frequency and lie within this chip's range, limits included, to
    // be listed.
    if (!object->GetDouble("FVCO", fvco) || fvco < minVCO.value || fvco > maxVCO.value) continue;
    std::string desc;
    // The description follows the name after a bar, and ChooseStandardConfig cuts it off again at
    // the first bar.
    out.push_back(object->GetString("desc", desc) && !desc.empty() ? name + "|" + desc : name);
  }
  return out;
}

void ConfigKDV764x::ChooseStandardConfig() {
  if (!designLibrary || !Chooser()) return;
  const std::string choice = Chooser()(StandardConfigs());
  // An empty answer means nothing was chosen, and the dialog stays as it is.
  if (choice.empty()) return;
  std::shared_ptr<LibraryObject> object = designLibrary->CreateObject();
  // Without a bar, find returns npos and substr keeps the whole name.
  if (designLibrary->LoadModel(object.get(), choice.substr(0, choice.find('|')).c_str()))
    ApplyTemplate(object);
}

// Validate and Commit share this test. Dividing by a zero counter gives infinity or NaN, which
// isfinite rejects, and the counters must be at least 1 to be real dividers.
bool ConfigKDV764x::HasSetting() const {
  const double f = pd.Value();
  return std::isfinite(f) && f > 0 && std::isfinite(vco.Value()) && vco.Value() > 0 && r.Value() >= 1 &&
         n.Value() >= 1 && p.Value() >= 1;
}

int ConfigKDV764x::Validate(std::vector<std::string>& errors) {
  if (HasSetting()) return 1;
  errors.push_back(kNoSetting);
  return 0;
}

void ConfigKDV764x::Commit() {
  // Without a setting the frequencies are not numbers; Validate keeps the dialog open instead.
  if (!HasSetting()) return;
  auto* context = new PLLContext_KDV764x();
  context->dividerN = static_cast<int>(n.Value());
  context->dividerD = static_cast<int>(d.Value());
  context->dividerR = static_cast<int>(r.Value());
  context->dividerL = static_cast<int>(l.Value());
  // Every kind but 1 records the fixed 8, whatever the field shows.
  context->dividerM = kind == 1 ? static_cast<int>(p.Value()) : 8;
  context->clockInputFrequency = clkIn.Value();
  context->outputFrequency = dacClk.Value();
  context->choice1 = specification;
  context->choice2 = mode;
  // The conversion comes before the multiplication, so the product is formed in double and cannot
  // overflow an int. D is left out because it divides the VCO output outside the loop.
  const double totalDivision = static_cast<double>(context->dividerN) * context->dividerM;
  design->SetCustomContext(context);

  PLLContext& rec = *design;
  rec.SetFixedFrequency(1);
  rec.SetChecksAllChannels(1);
  rec.SetFractionalN(0);
  rec.SetTranslationLoopMode(0);
  // Both ends of the output range get the same value, since the design has a single fixed
  // frequency.
  rec.maxOutputFrequency = dacClk.Value();
  rec.minOutputFrequency = dacClk.Value();
  rec.SetExternalPrescaler(0);
  rec.SetReferenceFixed(1);
  rec.pdFrequency = pd.Value();
  rec.channelSpacing = pd.Value();
  rec.enteredSpacing = pd.Value();
  rec.inBandNoiseFrequency = vco.Value();
  const PLLChipData* chip = rec.GetLibraryChip();
  double floor = chip ? chip->PDNoiseFloor.value : 0;
  // A table replaces the single value, and its lowest entry is the floor used. Without a library
  // chip the floor is 0.
  if (chip && chip->PDNoiseFloor.IsTableValued() && chip->PDNoiseFloor.table.n > 0) {
    floor = chip->PDNoiseFloor.table[0];
    for (int i = 1; i < chip->PDNoiseFloor.table.n; ++i) floor = std::min(floor, chip->PDNoiseFloor.table[i]);
  }
  // The floor is scaled by the loop's division and the PD rate: -230 with N 5, M 8 and 250 MHz
  // gives -230 + 32.0 + 84.0, about -114. HasSetting has already made sure that both logarithms
  // get positive numbers.
  rec.inBandPhaseNoise = floor + 20 * std::log10(totalDivision) + 10 * std::log10(pd.Value());
  rec.chipKind = 0;
  rec.pdOutputType = 0;
  rec.speedupType = 0;
  rec.lockDetectType = 0;
  rec.chargePumpSupply = 1.8;
  rec.modulus = 0;
  rec.modulus2 = 0;
  rec.vcoKind = 0;
  rec.vcoLibraryFile.clear();
  // The VCO is the one on the chip, so it is recorded under the chip's name and without a library
  // file.
  rec.vcoModelName = chipName;
  // D is stored as a divider outside the loop with a multiplier of 1, matching a VCO frequency
  // worked out from PD, P and N alone.
  rec.SetVCODivider(static_cast<int>(d.Value()), 1, 1);
  const LoopFilterType filter = FindLoopFilterType("CPP_2C_RX");
  // If the filter type is not found, the record keeps the one it has.
  if (filter.IsValid()) rec.loopFilterType = filter;
  rec.referenceFrequency = clkIn.Value();
  rec.SetReferenceDoubler(0);
  rec.SetConfigMarks(true, true);
  rec.SetTimeDomainDisabled(1);
  // The route is set when a wizard page with state opened the dialog; otherwise there is no page
  // sequence to change.
  if (callerPage && callerPage->state)
    callerPage->state->pageRoute = {callerPage->pageId, kReferencePageId, kSetupPageId};
}
