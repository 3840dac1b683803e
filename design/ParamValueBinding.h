// Hands a design record's value to a numeric parameter, which sits below this layer.
#pragma once

#include "dataflow/ELValueRecord.h"

class ELDouble;
class ParamValue;

// The state bits are the record's own.
ELValueRecord ValueRecordOf(const ParamValue& record);

void SetFromParamValue(ELDouble& parameter, const ParamValue& record, int notify);
void SetFromOptionRecord(ELDouble& parameter, const ParamValue& record, int notify);
// The other way: the record takes the parameter's value, Not Used state and allowed values.
void FillFromParameter(ParamValue& record, const ELDouble& parameter);
