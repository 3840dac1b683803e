// What the data-flow layer knows of a plot trace: a plain data user with a label.
#pragma once

#include <string>

#include "dataflow/YADataUser.h"

// The plot layer's trace derives from this; the graph dump prints its label.
class YATraceUser : public YADataUser {
 public:
  virtual std::string GetTraceLabel() const = 0;
};
