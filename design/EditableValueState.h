// EditableValueState: what a ParamValue takes over from an editable numeric parameter.
#pragma once

#include "foundation/Vector.h"

// The editable parameter fills it from its own state; keeping the design
// records to this small view spares them the parameter class and its views.
struct EditableValueState {
  double value = 0;
  bool notUsed = false;                           // the parameter shows "Not Used"
  const Vector<double>* allowedValues = nullptr;  // its list of allowed values; null without one
};
