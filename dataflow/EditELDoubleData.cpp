// Defining the one-value dialog's parameter.
#include "dataflow/EditELDoubleData.h"

void EditELDoubleData::Init() {
  param.Init("", this, 1, units.c_str(), value, ELDoubleFlags::EngMultipliers | ELDoubleFlags::PrefixInUnits,
             0);
}
