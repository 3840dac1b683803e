// YAOpAmp: its rows in the parameter list, under the "Op Amp" row of the filter.
#include "dataflow/EdListRows.h"
#include "loopfilter/YAOpAmp.h"

// Binds the op-amp's parameters to nine rows below the filter's own row. AttachRows builds the
// rows once, ShowRows rebinds the cells to suit the current kind, and DetachRows undoes both. A
// non-null list marks the attached state, so the other two do nothing before AttachRows or after
// DetachRows.
void YAOpAmp::AttachRows(EdListRows* rowList, EdListRow* parent) {
  if (!rowList || !parent) return;
  list = rowList;
  parentRow = parent;
  parentId = parent->id;
  choice.CreateCells(parent);
  choice.SetEditable(1);
  for (int i = 0; i <= 6; ++i) rows[i] = list->AddRow("", parentId);
  rows[7] = list->AddRow("", rows[0]->id);
  rows[8] = list->AddRow("", rows[1]->id);
  ShowRows();
}

void YAOpAmp::ShowRows() {
  if (!list) return;
  // Cells are released first because a parameter can change rows or lose its row when the kind
  // changes.
  for (ELDouble* p :
       {&voltageNoise, &currentNoise, &offsetVoltage, &offsetCurrent, &biasCurrent, &vMax, &vMin, &gain})
    p->ReleaseCells();
  ELDouble* bound[7] = {&voltageNoise, &currentNoise, &offsetVoltage, &offsetCurrent,
                        &biasCurrent,  &vMax,         &vMin};
  if (kind == kDiffAmp) {
    // The preset puts gain in row 2 and shows no offset voltage or bias current, so row 6 is left
    // unbound and hidden.
    ELDouble* preset[6] = {&voltageNoise, &currentNoise, &gain, &offsetCurrent, &vMax, &vMin};
    for (int i = 0; i < 6; ++i) bound[i] = preset[i];
    bound[6] = nullptr;
  }
  for (int i = 0; i < 7; ++i) {
    if (bound[i]) bound[i]->CreateCells(rows[i]);
    rows[i]->SetVisible(bound[i] ? 1 : 0);
  }
  voltageCorner.CreateCells(rows[7]);
  currentCorner.CreateCells(rows[8]);
  rows[7]->SetVisible(1);
  rows[8]->SetVisible(1);
  if (kind == kDiffAmp) choice.SetEditable(0);
  list->RecalcLayout();
}

void YAOpAmp::DetachRows() {
  if (!list) return;
  for (ELDouble* p : {&voltageNoise, &currentNoise, &offsetVoltage, &offsetCurrent, &biasCurrent, &vMax,
                      &vMin, &gain, &voltageCorner, &currentCorner})
    p->ReleaseCells();
  choice.ReleaseCells();
  // The corner rows are children of rows 0 and 1, so they go before their parents.
  list->RemoveRow(rows[7]);
  list->RemoveRow(rows[8]);
  for (int i = 0; i <= 6; ++i) list->RemoveRow(rows[i]);
  for (EdListRow*& row : rows) row = nullptr;
  list = nullptr;
  parentRow = nullptr;
}
