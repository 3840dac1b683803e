// Full chip model: its rows in the parameter list and which of them each layout shows.
#include <vector>

#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "design/PLLSpecifications.h"
#include "models/ChipModelHost.h"
#include "models/PLLSynthChip.h"

namespace {

// Keeps the chip's part of the parameter tree in step with its current settings. AddParameterRows
// builds the rows, stores their ids and calls RefreshParameterRows, which releases the movable
// parameters, binds them to rows again by phase-detector type, lock-detect kind and speedup mode,
// and hides what the layout does not use. Rows are held by id, with 0 for a row that does not
// exist; Row turns that into null, and ShowRow and BindRow then do nothing. Without a list a
// refresh returns at once.
bool Unused(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::NotUsed) != 0; }
// The flag alone is not enough: a parameter marked as having choices but with no allowed values
// counts as having no list.
bool HasList(const ELDouble& p) {
  return (p.GetStateFlags() & ELDoubleFlags::HasChoices) && p.GetAllowedValueCount() > 0;
}

}  // namespace

EdListRow* PLLSynthChip::Row(int id) const { return list_ && id > 0 ? list_->FindRow(id) : nullptr; }

void PLLSynthChip::ShowRow(int id, bool show) {
  if (EdListRow* row = Row(id)) row->SetVisible(show ? 1 : 0);
}

// With show false the parameter still gets its cells, so the row is filled but hidden. If the row
// is missing, the parameter is left without new cells.
void PLLSynthChip::BindRow(int rowId, ELVariable& p, bool show) {
  EdListRow* row = Row(rowId);
  if (!row) return;
  p.CreateCells(row);
  row->SetVisible(show ? 1 : 0);
}

// A null list detaches the chip from the tree. list_ is set first because Row looks the new ids up
// through it, and each parent is added before its children because they need its id.
void PLLSynthChip::AddParameterRows(EdListRows* list, int parentRow) {
  list_ = list;
  if (!list) return;
  auto add = [&](const char* text, int parent) {
    EdListRow* row = list->AddRow(text, parent);
    return row ? row->id : 0;
  };
  chipRow_ = add("", parentRow);
  chipChoice.CreateCells(Row(chipRow_));
  groupRows_[0] = add("", chipRow_);
  modeChoice.CreateCells(Row(groupRows_[0]));
  groupRows_[1] = add("", chipRow_);
  refAmp.CreateCells(Row(groupRows_[1]));
  groupRows_[2] = add("", chipRow_);
  for (int& r : slewSubRows_) r = add("", groupRows_[2]);
  groupRows_[3] = add("Main Divider", chipRow_);
  // The order fixes which row each parameter gets. fixedPS has to stay first, since the refresh
  // hides mainRows_[0] when that parameter is not used.
  ELDouble* mainParams[] = {&fixedPS, &prescalerP, &minContiguous, &nBits,
                            &nMin,    &nMaxFreq,   &psMaxOutFreq,  &nMinFreq};
  for (int i = 0; i < 8; ++i) {
    mainRows_[i] = add("", groupRows_[3]);
    mainParams[i]->CreateCells(Row(mainRows_[i]));
  }
  groupRows_[4] = add("Ref Divider", chipRow_);
  ELDouble* refParams[] = {&rBits, &rMin, &rMaxFreq, &rMinFreq};
  for (int i = 0; i < 4; ++i) {
    refRows_[i] = add("", groupRows_[4]);
    refParams[i]->CreateCells(Row(refRows_[i]));
  }
  groupRows_[5] = add("", chipRow_);
  pdChoice.CreateCells(Row(groupRows_[5]));
  for (int i = 0; i < 22; ++i) pdRows_[i] = add("", groupRows_[5]);
  // Nested under row 21, so that vpreset appears beneath cpMid when the refresh binds the pair.
  pdRows_[22] = add("", pdRows_[21]);
  groupRows_[6] = add("", chipRow_);
  lockDetect.CreateCells(Row(groupRows_[6]));
  for (int& r : ldRows_) r = add("", groupRows_[6]);
  groupRows_[7] = add("", chipRow_);
  speedupModeChoice.CreateCells(Row(groupRows_[7]));
  timeoutRow_ = add("", groupRows_[7]);
  timeoutChoice.CreateCells(Row(timeoutRow_));
  // Filled by the refresh according to speedupMode. Row 2 hangs under the timeout row and rows 4
  // and 5 under row 3, which puts the two switch resistors beneath swTimeout in mode 4.
  flRows_[0] = add("", groupRows_[7]);
  flRows_[1] = add("", groupRows_[7]);
  flRows_[2] = add("", timeoutRow_);
  flRows_[3] = add("", groupRows_[7]);
  flRows_[4] = add("", flRows_[3]);
  flRows_[5] = add("", flRows_[3]);
  RefreshParameterRows();
}

void PLLSynthChip::SetRowExpanded(int expanded) {
  if (EdListRow* row = Row(chipRow_)) row->SetExpanded(expanded);
}

// Can be called again after any change of settings. The order matters: release, hide, bind, and
// then hide single parameters, because BindRow makes the rows it fills visible.
void PLLSynthChip::RefreshParameterRows() {
  if (!list_) return;
  // 1. Only the active model is listed.
  ShowRow(chipRow_, IsActive());
  // The chip row has just been hidden, so the layout is still recalculated. The bindings below it
  // stay as they were until a refresh finds the chip active.
  if (!IsActive()) {
    list_->RecalcLayout();
    return;
  }
  // 2. The rows below are rebound from scratch.
  ELVariable* released[] = {&slewRate,
                            &specify,
                            &voltagePP,
                            &powerTo50R,
                            &risetime,
                            &polarityChoice,
                            &vp,
                            &vmin,
                            &vmax,
                            &pdMaxFreq,
                            &pnFloor,
                            &flicker,
                            &noiseMode,
                            &fracNMode,
                            &hiKMode,
                            &icp,
                            &iSink,
                            &rLoad,
                            &abPulse,
                            &leakage,
                            &iOffset,
                            &offsetDir,
                            &csr,
                            &fracNSpurBase,
                            &ibs,
                            &sdmOrder,
                            &cpChiLo,
                            &cpMid,
                            &vpreset,
                            &rset,
                            &vx,
                            &r0,
                            &rsetMin,
                            &rsetMax,
                            &rsetNom,
                            &rsetInom,
                            &vlow,
                            &vhigh,
                            &tPass,
                            &nPass,
                            &tFail,
                            &refIntervals,
                            &timeoutPeriod,
                            &fastlockIcp,
                            &chargeTxfr,
                            &swTimeout,
                            &icpTimeout,
                            &sw12Res,
                            &sw3Res,
                            &stepCycles};
  // A parameter can change rows between layouts, so its old cells go first: icp sits in pdRows_[0]
  // when rsetKind is 0, but in pdRows_[1] when rset takes the first place.
  for (ELVariable* p : released) p->ReleaseCells();
  // Hiding all of these first means a shorter layout leaves no rows showing from a longer one.
  for (int id : pdRows_) ShowRow(id, false);
  for (int id : ldRows_) ShowRow(id, false);
  for (int id : flRows_) ShowRow(id, false);

  // 3. Fixed prescaler and reference amplifier.
  ShowRow(mainRows_[0], !Unused(fixedPS));
  ShowRow(groupRows_[1], (chipFlags & kRefAmpChoices) != 0);

  // 4. Reference input.
  const bool refInput = (chipFlags & kRefInputModel) != 0;
  ShowRow(groupRows_[2], refInput);
  if (refInput) {
    BindRow(groupRows_[2], slewRate, true);
    BindRow(slewSubRows_[0], specify, true);
    // Option 4, for example, puts voltagePP in sub-row 1 and risetime, labelled 10%-90%, in
    // sub-row 2. Option 3 shows only powerTo50R, and options 0 and 1 show neither sub-row. The
    // slew rate itself can be typed in only under option 1.
    const int how = specify.GetOptionIndex();
    slewRate.SetEditable(how == 1 ? 1 : 0);
    if (how == 2 || how == 4 || how == 5) BindRow(slewSubRows_[1], voltagePP, true);
    if (how == 3) BindRow(slewSubRows_[1], powerTo50R, true);
    // These sub-rows are not among those hidden in step 2, so the false case has to be set here
    // too.
    ShowRow(slewSubRows_[1], how >= 2 && how <= 5);
    if (how == 4 || how == 5) {
      risetime.SetLabel(how == 4 ? "10%-90% Rise/Fall" : "20%-80% Rise/Fall");
      BindRow(slewSubRows_[2], risetime, true);
    }
    ShowRow(slewSubRows_[2], how == 4 || how == 5);
    voltagePP.SetEditable(1);
    powerTo50R.SetEditable(1);
    risetime.SetEditable(1);
  }

  // 5. Phase-detector rows by type.
  std::vector<ELVariable*> pd;
  // Position in the list is position on screen: entry i goes to pdRows_[i]. The longest list has
  // 20 entries and ends at row 19, clear of rows 21 and 22, which are bound separately. A type
  // outside 0 to 4 leaves the list empty and the rows hidden.
  if (pdTypeIndex == 0 && rsetKind == 0) {
    pd = {&icp,      &polarityChoice, &leakage, &iOffset,   &offsetDir,     &abPulse,
          &vp,       &vmin,           &vmax,    &pdMaxFreq, &noiseMode,     &fracNMode,
          &hiKMode,  &pnFloor,        &flicker, &csr,       &fracNSpurBase, &ibs,
          &sdmOrder, &cpChiLo};
  } else if (pdTypeIndex == 0) {
    pd = {&rset,      &icp,     &polarityChoice, &leakage, &abPulse,       &vp,  &vmin,    &vmax, &pdMaxFreq,
          &noiseMode, &pnFloor, &flicker,        &csr,     &fracNSpurBase, &ibs, &sdmOrder};
  } else if (pdTypeIndex == 1 || pdTypeIndex == 2) {
    pd = {&vp, &polarityChoice, &vmin, &vmax, &pdMaxFreq, &pnFloor, &flicker};
  } else if (pdTypeIndex == 3 || pdTypeIndex == 4) {
    pd = {&polarityChoice, &vp, &iSink, &rLoad, &pdMaxFreq, &pnFloor, &flicker};
  }
  for (std::size_t i = 0; i < pd.size(); ++i) BindRow(pdRows_[i], *pd[i], true);
  // Index 3 is the place of rLoad in the list shared by types 3 and 4, so reordering that list
  // means changing this index.
  if (pdTypeIndex == 3) ShowRow(pdRows_[3], false);  // "R Load" only with the load resistor
  const bool rsetLayout = pdTypeIndex == 0 && rsetKind != 0;
  // These rows exist only while the rset layout is in use. The first id stands for the whole set,
  // so repeated refreshes do not add them twice.
  if (rsetLayout && rsetSubRows_[0] == 0)
    for (int& r : rsetSubRows_) r = list_->AddRow("", pdRows_[0])->id;
  if (!rsetLayout && rsetSubRows_[0] != 0) {
    for (int& r : rsetSubRows_) {
      list_->RemoveRow(Row(r));
      // Back to 0, so that the next switch to the rset layout adds fresh rows instead of using
      // removed ids.
      r = 0;
    }
  }
  if (rsetLayout) {
    BindRow(rsetSubRows_[0], rsetKind == 3 ? rsetInom : vx, true);
    BindRow(rsetSubRows_[1], r0, true);
    BindRow(rsetSubRows_[2], rsetMin, true);
    BindRow(rsetSubRows_[3], rsetMax, true);
    BindRow(rsetSubRows_[4], rsetNom, true);
  }
  if (pdTypeIndex == 0 && rsetKind == 0) {
    BindRow(pdRows_[21], cpMid, true);
    BindRow(pdRows_[22], vpreset, true);
  }

  // 6. Rows every layout decides the same way.
  PLLSpecifications* specs = owner ? owner->GetSpecifications() : nullptr;
  // Stays false without specifications, which hides the parameters that make sense only for a
  // fractional-N design.
  const bool frac = specs && specs->IsFractionalN();
  const bool hasNoiseModes = noiseMode.CountOptions() > 0;
  noiseMode.SetVisible(hasNoiseModes);
  noiseMode.SetEditable(hasNoiseModes);
  fracNMode.SetVisible((pdTypes & PD_ORLANE_FRAC_AB) && frac);
  ibs.SetVisible(frac);
  const bool hiK = (chipFlags & kHiKAvailable) != 0;
  hiKMode.SetVisible(hiK);
  hiKMode.SetEditable(hiK);
  // The offset direction follows the offset current: without a list of currents to choose from,
  // both are hidden.
  const bool offsets = HasList(iOffset);
  iOffset.SetVisible(offsets);
  offsetDir.SetVisible(offsets);
  offsetDir.SetEditable(1);
  pnFloor.SetEditable(0);
  flicker.SetEditable(0);
  if (Unused(flicker)) flicker.SetVisible(0);
  vmin.SetEditable(1);
  vmax.SetEditable(1);
  const bool hasCSR = (pdTypes & (PD_CSR_VANTO | PD_CSR_ORLANE)) != 0;
  csr.SetVisible(hasCSR);
  csr.SetEditable(hasCSR);
  sdmOrder.SetVisible(frac);
  sdmOrder.SetEditable(0);
  // frac is true only when specs is not null, so the modulus can be read here. A modulus of 4096
  // still shows the spur base; 4097 hides it.
  const bool spurBase = frac && specs->modulus.Value() <= 4096;
  fracNSpurBase.SetVisible(spurBase);
  fracNSpurBase.SetEditable(spurBase);
  cpChiLo.SetVisible((pdTypes & PD_HAS_CPCHILO) != 0);
  const bool vcpMid = (pdTypes & PD_HAS_VCPMID) != 0;
  cpMid.SetVisible(vcpMid);
  vpreset.SetVisible(vcpMid);
  if (vcpMid) vpreset.SetEditable(1);

  // 7. Lock detect.
  std::vector<ELDouble*> ld;
  switch (lockDetectKind) {
    case 1:
      ld = {&vhigh, &vlow};
      break;
    case 2:
      ld = {&vlow};
      break;
    case 3:
      ld = {&vhigh, &vlow, &tPass, &nPass, &tFail};
      break;
    case 4:
      ld = {&vhigh};
      break;
    default:
      break;
  }
  for (std::size_t i = 0; i < ld.size(); ++i) BindRow(ldRows_[i], *ld[i], true);
  if (lockDetectKind == 3) {
    tPass.SetEditable(1);
    nPass.SetEditable(1);
    tFail.SetEditable(1);
    // With an empty table tPass stays editable. Otherwise it is editable only when the first entry
    // is 2, and the size test comes first so that entry 0 exists when read.
    if ((ldTypes & LD_ORLANE) && lockDetectTable.n > 0) tPass.SetEditable(lockDetectTable[0] == 2 ? 1 : 0);
    // Row 4 holds tFail, the fifth entry of the list for kind 3.
    if (ldTypes & LD_NO_TFAIL) ShowRow(ldRows_[4], false);
  }

  // 8. Fastlock.
  if (speedupMode == 0) {
    // Step 2 has already hidden the fastlock rows, but not this one.
    ShowRow(timeoutRow_, false);
  } else if (speedupMode == 4) {
    timeoutChoice.SetHelpId(20120);
    BindRow(flRows_[0], icpTimeout, true);
    BindRow(flRows_[1], fastlockIcp, true);
    BindRow(flRows_[2], stepCycles, timeoutKind == 2);
    BindRow(flRows_[3], swTimeout, true);
    BindRow(flRows_[4], sw12Res, true);
    BindRow(flRows_[5], sw3Res, true);
    icpTimeout.SetEditable(1);
    stepCycles.SetEditable(1);
    swTimeout.SetEditable(1);
    ShowRow(timeoutRow_, true);
  } else {
    timeoutChoice.SetHelpId(20119);
    BindRow(flRows_[0], fastlockIcp, true);
    // Hidden only for speedup mode 5 with timeout kind 0; each other pairing in this branch shows
    // it.
    BindRow(flRows_[1], chargeTxfr, !(timeoutKind == 0 && speedupMode == 5));
    // One row serves both units of the timeout: kind 1 shows timeoutPeriod, any other kind
    // refIntervals.
    BindRow(flRows_[2], timeoutKind == 1 ? timeoutPeriod : refIntervals, true);
    chargeTxfr.SetEditable(1);
    ShowRow(timeoutRow_, true);
  }
  // 9.
  list_->RecalcLayout();
}
