// The worksheets a new design gets: names, identifiers, help and the plots and result texts on each.
#pragma once

#include <vector>

#include "schematic/DrawGeometry.h"

struct DesignSheetObject {
  enum Kind { kPlot, kResultText };
  Kind kind;
  const char* path;
  const char* title;
  DrawRect frame;  // left, top, right, bottom in 0.1 mm, y upward
};

struct DesignSheet {
  const char* name;
  int id;
  int helpId;
  std::vector<DesignSheetObject> objects;
  // The loop schematic the System makes stands on this sheet instead of plots.
  bool schematic = false;
  // 0 keeps the worksheet's default size.
  int width = 0, height = 0;
};

// In the order they are built.
const std::vector<DesignSheet>& DesignSheets();
