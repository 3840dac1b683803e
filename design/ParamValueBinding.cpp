// Filling the parameter's value record from a design record.
#include "design/ParamValueBinding.h"

#include "dataflow/ELDouble.h"
#include "design/ParamValue.h"

// Carries values between a design record and a numeric parameter in both directions. Outgoing, the
// record is copied field by field into an ELValueRecord whose address the parameter gets;
// incoming, value, Not Used state and allowed values are gathered into an EditableValueState that
// the record takes over.
ELValueRecord ValueRecordOf(const ParamValue& record) {
  ELValueRecord out;
  out.value = record.value;
  out.flags = record.flags;
  out.table = record.table;
  out.selected = record.selected;
  return out;
}

void SetFromParamValue(ELDouble& parameter, const ParamValue& record, int notify) {
  const ELValueRecord r = ValueRecordOf(record);
  parameter.SetFromParamValue(&r, notify);
}

void SetFromOptionRecord(ELDouble& parameter, const ParamValue& record, int notify) {
  const ELValueRecord r = ValueRecordOf(record);
  parameter.SetFromOptionRecord(&r, notify);
}

void FillFromParameter(ParamValue& record, const ELDouble& parameter) {
  // The state below points at this local vector, so it must live until SetFromELDouble returns.
  Vector<double> allowed;
  parameter.GetAllowedValues(&allowed);
  EditableValueState state;
  state.value = parameter.Value();
  state.notUsed = (parameter.GetStateFlags() & ELDoubleFlags::NotUsed) != 0;
  state.allowedValues = &allowed;
  record.SetFromELDouble(state);
}
