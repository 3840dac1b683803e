// The rows an active filter adds below the base rows: "Op Amp" with the op amp's own rows, then its
// components.
#pragma once

#include "dataflow/ELDouble.h"
#include "dataflow/EdListRows.h"
#include "loopfilter/YAOpAmp.h"

// Adds the "Op Amp" row (the op amp builds its rows in it) and one visible row
// per part, in order, under parent; the rows go to opAmpRow and rows[0..n).
inline void AddOpAmpAndComponentRows(EdListRows* view, int parent, YAOpAmp& amp, ELDouble* const* parts,
                                     int n, EdListRow*& opAmpRow, EdListRow** rows) {
  opAmpRow = view->AddRow("Op Amp", parent, -1, -2);
  amp.AttachRows(view, opAmpRow);
  for (int i = 0; i < n; ++i) {
    EdListRow* row = view->AddRow("", parent, -1, -2);
    parts[i]->CreateCells(row);
    row->SetVisible(1);
    rows[i] = row;
  }
}

// Removes what AddOpAmpAndComponentRows added; the parts have released their cells.
inline void RemoveOpAmpAndComponentRows(EdListRows* view, EdListRow*& opAmpRow, EdListRow** rows, int n) {
  view->RemoveRow(opAmpRow);
  opAmpRow = nullptr;
  for (int i = 0; i < n; ++i) {
    if (rows[i]) view->RemoveRow(rows[i]);
    rows[i] = nullptr;
  }
}
