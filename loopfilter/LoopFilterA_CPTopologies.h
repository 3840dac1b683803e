// The per-topology tables of the active charge-pump filter: components, rows, editability, series, labels.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "loopfilter/LoopFilterA_CP.h"

struct ACPTopology {
  using Component = LoopFilterA_CP::Component;
  int type = 0;
  int order = 0;
  int pole2 = 0, pole3 = 0, q = 0, inverting = 0;
  std::vector<Component> shown;       // the rows of the parameter list, in order
  std::vector<Component> editable;    // editable in the design modes (the other shown ones are read-only)
  std::vector<Component> resistors;   // snapped to the resistor series by "&Build"
  std::vector<Component> capacitors;  // snapped to the capacitor series (with the inductor)
  std::vector<Component> listed;      // ListComponents
  std::vector<std::pair<std::string, Component>> labels;  // schematic label and the component it shows
  int helpId = 0;
  std::vector<Component> helpComponents;
  int helpPole = 0, helpPole2 = 0;  // "Pole Loc." and "Pole 2 Loc." take the help id too
  std::vector<Component> computedSet, computedCleared;
};

// Null for a number that is not a registered topology (6, 7, 8 and out of range).
const ACPTopology* FindACPTopology(int type);
// The fixed name of a component ("C1", "R1a", ...).
const char* ComponentName(LoopFilterA_CP::Component c);
