// The one-value dialog as data: prompt, title, units and the value it edits through its own parameter.
#pragma once

#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

// The caller sets prompt, title, units and value, runs the dialog and reads
// value after OK.
class EditELDoubleData : public YAUpdateSource {
 public:
  // Defines the parameter from units and value (engineering multipliers with
  // the prefix in the units); the dialog's edit box then attaches to it.
  void Init();
  // OK: the value is the parameter's.
  void Ok() { value = param.Value(); }

  int CheckUpdate(int id) override { return id == 1 ? 1 : 0; }
  int Notify(int, int, int) override { return 0; }
  int IsWindow() const override { return 1; }

  std::string prompt;
  std::string title;  // empty: the dialog's own caption
  std::string units;
  double value = 0;
  ELDouble param;
};
