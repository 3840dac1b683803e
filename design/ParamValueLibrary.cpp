// ParamValue: taking a variable of a parsed library model.
#include "design/ParamValue.h"
#include "foundation/SymbolParser.h"

void ParamValue::ReadFromLibrary(SymbolParser& model, const char* name, double defaultValue, double scale) {
  if (!model.IsDefined(name)) {
    SetValue(defaultValue);  // a default is already in program units: not scaled
    flags |= kDefaulted;
    return;
  }
  if (model.IsVector(name)) {
    Vector<double> values;
    model.GetVector(name, values);
    if (scale != 1)
      for (int i = 0; i < values.n; ++i) values[i] *= scale;
    TakeTable(values);
    return;
  }
  SetValue(model.GetNumberOrDefine(name, defaultValue) * scale);
}

void ParamValue::ReadOptionalFromLibrary(SymbolParser& model, const char* name, double defaultValue,
                                         double scale) {
  if (model.IsDefined(name)) {
    ReadFromLibrary(model, name, defaultValue, scale);
    return;
  }
  SetValue(defaultValue);
  flags |= kNotUsed | kDefaulted;
}
