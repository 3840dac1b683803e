// The texts of the rows an active filter shows after its "Op Amp" row, for the tests of the row layouts.
#pragma once

#include <string>
#include <vector>

#include "dataflow/EdListRows.h"

inline std::vector<std::string> RowTextsAfterOpAmp(const EdListRows& list, int parent) {
  std::vector<std::string> rows;
  bool afterOpAmp = false;
  for (EdListRow* r : list.GetChildren(parent)) {
    if (afterOpAmp) rows.push_back(r->GetText());
    if (r->GetText() == "Op Amp") afterOpAmp = true;
  }
  return rows;
}
