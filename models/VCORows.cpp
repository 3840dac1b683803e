// VCO: parameter-list rows, the tuning-band options, the output divider's settings and the schematic labels.
#include <vector>

#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "design/DividerSettings.h"
#include "design/PLLSpecifications.h"
#include "models/ModelHost.h"
#include "models/SchematicValueViews.h"
#include "models/VCO.h"

namespace {

// Builds the VCO's rows in the parameter list and keeps them, the band options and the schematic
// labels in step with the VCO's state. AddParameterRows records the row ids, and
// UpdateParameterRows then decides which variable each row shows, so it does nothing until those
// ids exist. The rows are made once and reused; a change of law only moves variables between them.
// Attaching and detaching the schematic go through one shared list of bindings.
constexpr int kMaxListedBands = 20;

}  // namespace

void VCO::RebuildTuningBandOptions(VCOContext& source, double scale, bool fresh, bool all) {
  if (!tuningBandsFlag) return;
  PLLSpecifications* specs = host ? host->GetSpecifications() : nullptr;
  // The design's limits are divided by the scale because the source's bands are unscaled: with a
  // scale of 1.25, a maximum of 2.5 GHz is compared as 2 GHz. A scale of zero or less counts as 1.
  const double s = scale > 0 ? scale : 1;
  const double fmax = specs ? specs->GetMaxVCOFrequency() / s : 0;
  const double fmin = specs ? specs->GetMinVCOFrequency() / s : 0;
  std::string kept;
  // The user's band is remembered by name, since its position can change when the list is rebuilt.
  if (!fresh && (tuningBand.GetStateFlags() & ELModelFlags::UserChoice)) kept = tuningBand.GetText();
  // This is an index into the source's bands, not a position in the option list, so it is matched
  // through listed below.
  const int best = source.SelectBand(fmin, fmax);
  std::vector<int> listed;
  for (int i = 0; i < source.TuningBands.n && static_cast<int>(listed.size()) < kMaxListedBands; ++i)
    if (all || source.FitBandDivider(i, fmin, fmax)) listed.push_back(i);
  tuningBand.SetArrayOptionCount(static_cast<int>(listed.size()));
  int selected = -1;
  for (std::size_t k = 0; k < listed.size(); ++k) {
    const std::string& name = source.TuningBands[listed[k]].name;
    tuningBand.SetArrayOption(static_cast<int>(k), name.c_str());
    if (!kept.empty() && name == kept) selected = static_cast<int>(k);
  }
  // Used when there was no user's choice or its band is no longer listed. If the best band is not
  // listed either, no option is selected here.
  if (selected < 0)
    for (std::size_t k = 0; k < listed.size(); ++k)
      if (listed[k] == best) selected = static_cast<int>(k);
  if (selected >= 0) tuningBand.SelectIndex(selected, 1);
}

bool VCO::ApplyDividerSettings(const DividerSettings& s) {
  // The multiplier is taken over even without a divider; the false that follows only says that no
  // divider was set.
  multiplier = s.vcoMultiplier;
  if (!dividerPresent) return false;
  dividerN.SetValue(s.vcoDivider, 1);
  divider.SetRatio(s.vcoDivider);
  // The divider sits after the multiplier, so a 1 GHz VCO with multiplier 2 feeds it 2 GHz.
  divider.SetInputFrequency(multiplier * s.vcoFrequency);
  return true;
}

// An id of 0 stands for a row that could not be added, so callers must expect null.
EdListRow* VCO::Row(int id) const { return list_ && id > 0 ? list_->FindRow(id) : nullptr; }

void VCO::AddParameterRows(EdListRows* list, int parentRow) {
  list_ = list;
  if (!list) return;
  auto add = [&](int parent) {
    EdListRow* row = list->AddRow("", parent);
    return row ? row->id : 0;
  };
  EdListRow* own = list->AddRow(GetName().c_str(), parentRow);
  if (!own) return;
  vcoRow_ = own->id;
  vcoChoice.CreateCells(own);
  // The noise switch is the VCO's, not the choice's: clicks come here as parameter 2.
  noiseIcon_.Create(own, IsNoiseOff());
  kvTempRow_ = add(vcoRow_);
  kvTemp.CreateCells(Row(kvTempRow_));
  kvTemp.SetEditable(0);
  tuningBandRow_ = add(vcoRow_);
  lawRow_ = add(vcoRow_);
  tuningLawChoice.CreateCells(Row(lawRow_));
  // These five rows start empty. Which variables they carry depends on the tuning law and is
  // settled in UpdateParameterRows.
  for (int& r : lawRows_) r = add(lawRow_);
  capRow_ = add(vcoRow_);
  lextRow_ = add(vcoRow_);
  dividerRow_ = add(vcoRow_);
  rfDivRow_ = add(dividerRow_);
  matchingRow_ = add(vcoRow_);
  matching.CreateCells(Row(matchingRow_));
  for (int& r : matchingRows_) r = add(matchingRow_);
  // Has to follow the row creation above, as it finds the rows by the ids just stored.
  UpdateParameterRows();
  phaseNoise.CreateRows(list, vcoRow_);
}

void VCO::SetRowsExpanded(bool expand) {
  if (EdListRow* row = Row(vcoRow_)) row->SetExpanded(expand ? 1 : 0);
}

void VCO::UpdateParameterRows() {
  if (!list_ || vcoRow_ <= 0) return;
  auto show = [&](int id, bool on) {
    if (EdListRow* r = Row(id)) r->SetVisible(on ? 1 : 0);
  };
  // Shows a variable in a row, or hides the row when given null. This is how a row unused by the
  // present law disappears.
  auto place = [&](int id, ELVariable* p, bool readOnly) {
    EdListRow* r = Row(id);
    if (!r) return;
    if (!p) {
      r->SetVisible(0);
      return;
    }
    p->CreateCells(r);
    p->SetEditable(readOnly ? 0 : 1);
    r->SetVisible(1);
  };
  // All cells are released before any are made, because a variable can change rows: V1 is in the
  // first law row for the two-point law and in the second for the datasheet law.
  ELVariable* released[] = {&kv, &f0,       &v0,   &v1,       &f1,         &v2,
                            &f2, &inputCap, &lext, &dividerN, &tuningBand, &rfDiv};
  for (ELVariable* p : released) p->ReleaseCells();
  ELVariable* law[5] = {};
  bool readOnly = false;
  switch (tuningLaw) {
    case kIdealKv:
      law[0] = &kv, law[1] = &f0, law[2] = &v0;
      // Also applies to the input capacitance row further down, not only to the law's own values.
      readOnly = true;
      break;
    case kTwoPoint:
      law[0] = &v1, law[1] = &f1, law[2] = &v2, law[3] = &f2;
      readOnly = true;
      break;
    case kDatasheetKv:
      law[0] = &kv, law[1] = &v1, law[2] = &f1, law[3] = &v2, law[4] = &f2;
      break;
    // The table and multiband laws have no line values, so all five law rows are hidden.
    default:
      break;
  }
  for (int i = 0; i < 5; ++i) place(lawRows_[i], law[i], readOnly);
  place(capRow_, &inputCap, readOnly);
  place(lextRow_, lextType > 0 ? &lext : nullptr, true);
  place(dividerRow_, dividerPresent ? &dividerN : nullptr, false);
  if (dividerPresent) dividerN.SetEditable(1);
  place(rfDivRow_, (flags & kRegisterDivider) ? &rfDiv : nullptr, true);
  place(tuningBandRow_, tuningBandsFlag ? &tuningBand : nullptr, false);
  // Released even when matching is not shown, so that no cells stay behind in hidden rows.
  for (ELVariable* p : std::initializer_list<ELVariable*>{&lm, &rm, &cm, &driverCurrent, &poutNom})
    p->ReleaseCells();
  if (matchingShown) {
    const bool inductive = matching.GetCurrentIndex() == 0;
    // One row serves both kinds of matching: the inductance for the inductive one, the resistance
    // otherwise.
    place(matchingRows_[0], inductive ? static_cast<ELVariable*>(&lm) : &rm, false);
    place(matchingRows_[1], &cm, false);
    place(matchingRows_[2], &driverCurrent, true);
    place(matchingRows_[3], &poutNom, false);
    show(matchingRow_, true);
  } else {
    show(matchingRow_, false);
  }
  if (schematic_) schematic_->ShowValueLabel("Lext", (flags & kUpperBandHalf) == 0);
  show(kvTempRow_, false);
  list_->RecalcLayout();
}

void VCO::AttachSchematicViews(SchematicValueViews& schematic) {
  schematic_ = &schematic;
  ForEachSchematicBinding(schematic, [](ELVariable& p, ELStringView* view) {
    if (auto* s = dynamic_cast<YAStringSource*>(&p)) s->AttachView(view);
  });
  // Comes after schematic_ is set, because this call also switches the matching labels on the
  // schematic.
  if (matchingShown) UpdateOutputMatching();
}

void VCO::DetachSchematicViews(SchematicValueViews& schematic) {
  ForEachSchematicBinding(schematic, [](ELVariable& p, ELStringView* view) {
    if (auto* s = dynamic_cast<YAStringSource*>(&p)) s->RemoveView(view);
  });
  // Detaching some other schematic leaves the current one in place.
  if (schematic_ == &schematic) schematic_ = nullptr;
}

template <class Fn>
void VCO::ForEachSchematicBinding(SchematicValueViews& schematic, Fn fn) {
  // Attach and detach reach the same views only while kind, lextType and matchingShown are
  // unchanged, so detach before changing any of them.
  fn(kind == 1 ? static_cast<ELVariable&>(kv) : static_cast<ELVariable&>(vcoChoice),
     schematic.GetVCOValueView("VCO"));
  fn(inputCap, schematic.GetVCOValueView("Ct"));
  if (lextType > 0)
    for (const char* label : {"L1", "L2", "Lext"}) fn(lext, schematic.GetVCOValueView(label));
  if (matchingShown) {
    for (const char* label : {"Lm1", "Lm2"}) fn(lm, schematic.GetVCOValueView(label));
    for (const char* label : {"Rm1", "Rm2"}) fn(rm, schematic.GetVCOValueView(label));
    for (const char* label : {"Cm1", "Cm2"}) fn(cm, schematic.GetVCOValueView(label));
  }
}
