// The maker's module page: the module's dividers, their place in the loop, and the frequency the chip sees.
#include "wizard/PLLWizVantoVCORules.h"

#include <cstdio>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "foundation/ValueWithUnits.h"
#include "library/VCOLibManager.h"
#include "library/VCOShortformSelList.h"
#include "platform/core/MessageSink.h"

PLLWizVantoVCORules::Module PLLWizVantoVCORules::ModuleOf(const VCOShortform& row) {
  Module module;
  for (int i = 0; i < row.dividers.n; ++i) module.dividers.push_back(row.dividers[i]);
  // The catalogue row keeps only a table of dividers; a single one is the module's own, read from its model.
  VCOLibManager libraries;
  VCOContext model;
  if (libraries.OpenByName(row.library) && libraries.LoadModel(row.partName, model, 1)) {
    const ParamValue& d = model.DividerN;
    // A table is left to the row's own list, and dividing by 1 changes nothing, so only a single
    // explicit value above 1 counts as fixed.
    if (!d.IsNotUsed() && !d.IsDefaulted() && !d.HasTable() && d.value > 1)
      module.fixedDivider = static_cast<int>(d.value);
  }
  return module;
}

PLLWizVantoVCORules::PLLWizVantoVCORules(PLLContext& design) : design_(design) {
  divider_.Init("Divider", this, kDividerId, "", 2, ELDoubleFlags::Integer, 0);
  Vector<double> allowed(2);
  allowed[0] = 2;
  allowed[1] = 4;
  divider_.SetAllowedValues(allowed);
  divider_.SetValue(2, 0);
}

std::vector<VCOShortform*> PLLWizVantoVCORules::Rows() const {
  std::vector<VCOShortform*> rows;
  // The pointers lead into the design's cached list and own nothing, so they, and a selected row
  // taken from them, must not outlive that list.
  if (design_.vcoShortformCache)
    for (VCOShortform* s = design_.vcoShortformCache->head; s; s = s->next) rows.push_back(s);
  return rows;
}

void PLLWizVantoVCORules::Load(bool forward) {
  // The parts add up: 1 for moving forward, 2 for a new design, 4 for a preselected chip. A
  // forward move in a new design gives 3, or 7 with a chip, and then useLater and the divider
  // members are left as they are.
  activationCase =
      (forward ? 1 : 0) + (design_.IsReconfiguring() ? 0 : 2) + (design_.IsChipPreselected() ? 4 : 0);
  fromRecord = activationCase == 3 || activationCase == 7 ? 0 : 1;
  const PLLChipData* chip = design_.IsChipPreselected() ? design_.libraryChipData.get() : nullptr;
  // Zero stands for no known limit; ChipFrequencyText and Validate then skip their comparison.
  chipMaxFrequency = chip ? chip->FMax_V.value : 0;
  if (!fromRecord) return;
  useLater = design_.IsVantoVCO() ? 0 : 1;
  if (!useLater) ReadArrangement();
}

void PLLWizVantoVCORules::ReadArrangement() {
  int arrangement = 0;
  int value = design_.vcoDivider;
  // A feedback path divider is tested first and brings its own value, so it wins over a VCO
  // divider. The flags set below are the inverse of Arrangement(): 1 sets feedbackFromDivided
  // alone, 2 sets both, 3 sets moduleDivider alone.
  if (design_.HasFeedbackPathDivider()) {
    arrangement = 1;
    value = design_.feedbackPathDivider;
  } else if (design_.IsVCODividerInsideLoop()) {
    arrangement = 2;
  } else if (design_.IsVCODividerOutsideLoop()) {
    arrangement = 3;
  }
  feedbackFromDivided = arrangement == 1 || arrangement == 2 ? 1 : 0;
  moduleDivider = arrangement >= 2 ? 1 : 0;
  divider_.SetValue(value, 1);
}

void PLLWizVantoVCORules::StoreArrangement() {
  const int value = DividerValue();
  switch (Arrangement()) {
    case 1:
      design_.SetFeedbackPathDivider(value);
      break;
    case 2:
    case 3:
      design_.SetFeedbackPathDivider(1);
      // The second argument is 1 for a divider outside the loop and 0 for one inside, the same
      // split ReadArrangement makes between 3 and 2.
      design_.SetVCODivider(value, Arrangement() == 3 ? 1 : 0, 1);
      break;
    default:
      design_.SetFeedbackPathDivider(1);
      break;
  }
}

VCOShortform* PLLWizVantoVCORules::RowToSelect() const {
  const std::vector<VCOShortform*> rows = Rows();
  if (rows.empty()) return nullptr;
  if (fromRecord)
    for (VCOShortform* row : rows)
      if (row->partName == design_.vcoModelName) return row;
  return rows.front();
}

void PLLWizVantoVCORules::Select(VCOShortform* row) {
  if (!row) {
    Select(nullptr, Module{});
    return;
  }
  Select(row, ModuleOf(*row));
}

void PLLWizVantoVCORules::Select(VCOShortform* row, const Module& module) {
  selected = row;
  // Without a row the divider and its flags keep their earlier values; only the listener is told.
  if (!row) {
    Changed();
    return;
  }
  hasDividers = module.dividers.size() >= 2 ? 1 : 0;
  if (!hasDividers) {
    divider_.SetAllowedValueCount(0);
    divider_.SetValue(1, 1);
    feedbackFromDivided = 0;
  } else {
    // The leading 1 is dropped, as feedbackFromDivided at 0 already stands for the undivided
    // output: a module with 1, 2 and 4 leaves 2 and 4 to choose from.
    Vector<double> allowed(static_cast<int>(module.dividers.size()) - 1);
    for (int i = 0; i < allowed.n; ++i) allowed[i] = module.dividers[static_cast<std::size_t>(i) + 1];
    divider_.SetAllowedValues(allowed);
  }
  // A fixed divider is set after the list and is not fitted to it. Otherwise the value left from
  // before moves to the nearest one on offer, so 4 becomes 2 where 2 is the only choice.
  if (module.fixedDivider > 0) {
    moduleDivider = 1;
    divider_.SetValue(module.fixedDivider, 1);
  } else {
    moduleDivider = 0;
    divider_.SetValue(divider_.NearestAllowedValue(divider_.Value()), 1);
  }
  Changed();
}

double PLLWizVantoVCORules::ChipFrequency() const {
  double f = design_.maxOutputFrequency;
  const double d = divider_.Value();
  // With 1 GHz at the output and a divider of 4, arrangement 0 gives 1 GHz, 1 gives 250 MHz, 2
  // multiplies and divides back to 1 GHz, and 3 gives 4 GHz.
  if (moduleDivider) f *= d;
  if (feedbackFromDivided && d > 0) f /= d;
  return f;
}

std::string PLLWizVantoVCORules::ChipFrequencyText() const {
  ValueWithUnits f(ChipFrequency());
  char text[200];
  if (chipMaxFrequency > 0 && chipMaxFrequency < f.value)
    std::snprintf(text, sizeof text, "Max Freq to %s = %s, exceeds specification", design_.chipName.c_str(),
                  f.Text());
  else
    std::snprintf(text, sizeof text, "Max Frequency to Chip: %s", f.Text());
  return text;
}

int PLLWizVantoVCORules::CheckUpdate(int id) {
  if (id == kDividerId) Changed();
  return 1;
}

int PLLWizVantoVCORules::Validate() {
  // Choosing later is settled before the frequency test, so a module that is too fast for the chip
  // cannot hold the user on the page.
  if (useLater) {
    design_.SetVantoVCO(0);
    design_.vantoVCOChosen = 0;
    design_.SetFeedbackPathDivider(1);
    return 1;
  }
  ValueWithUnits f(ChipFrequency());
  if (chipMaxFrequency > 0 && f.value > chipMaxFrequency) {
    char text[300];
    std::snprintf(text, sizeof text,
                  "%s exceeds maximum frequency of %s\nUse divider feedback path, increase divider value\nor "
                  "change chip",
                  f.Text(), design_.chipName.c_str());
    platform::ShowMessageBox(text, platform::MessageButtons::Ok);
    return 0;
  }
  // The module's model is read before anything is written: a module whose library cannot give it would
  // leave the design marked as using a module it knows nothing of.
  VCOContext model;
  if (selected) {
    VCOLibManager libraries;
    if (!libraries.OpenByName(selected->library) || !libraries.LoadModel(selected->partName, model, 0)) {
      const std::string text =
          "Unable to load VCO model " + selected->partName + " from library " + selected->library;
      platform::ShowMessageBox(text, platform::MessageButtons::Ok);
      return 0;
    }
  }
  // Both refusals lie above, so a refused page leaves the design unwritten. With no module
  // selected the arrangement is still stored, while the model name, library name and library
  // record are not touched here.
  design_.SetVantoVCO(1);
  design_.vantoVCOChosen = 1;
  StoreArrangement();
  if (selected) {
    design_.vcoModelName = selected->partName;
    design_.vcoLibraryFile = selected->library;
    design_.vcoKind = 0;
    *design_.GetOrCreateLibraryVCOData() = std::move(model);
  }
  return 1;
}
