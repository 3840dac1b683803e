// One pass of parameter checks reported through a data source, as the filters and the op amp run them.
#pragma once

#include "dataflow/YADataSource.h"

// Every failed check is logged; the result turns 0 only when the failing
// parameter is the one being validated (or the check names no parameter of
// its own, id -1). Without a source nothing is logged.
class ParamChecks {
 public:
  ParamChecks(YADataSource* source, int validatedId, int code)
      : source_(source), validatedId_(validatedId), code_(code) {}

  void Check(bool failed, int paramId, const char* text) {
    if (!failed) return;
    if (source_)
      result_ = source_->ReportParamError(validatedId_, paramId, code_, text, result_);
    else if (paramId == validatedId_ || paramId == -1)
      result_ = 0;
  }
  int Result() const { return result_; }

 private:
  YADataSource* source_;
  int validatedId_;
  int code_;
  int result_ = 1;
};
