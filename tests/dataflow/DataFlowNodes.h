// Test nodes for the data-flow tests: sources and users that record when they recompute.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YADataSource.h"
#include "dataflow/YARecalcManager.h"

using CalcLog = std::vector<std::string>;

// A data source that appends its name to a log every time it recomputes.
class LoggingSource : public YADataSource {
 public:
  LoggingSource(YAWorkbookDocObject* owner, std::string name, CalcLog* log)
      : YADataSource(owner), name(std::move(name)), log(log) {}

  void Calculate(YARecalcManager* run, int force) override {
    ++calcCount;
    lastForce = force;
    if (log) log->push_back(name);
    // A copy: the hook may replace itself.
    if (auto hook = onCalculate) hook(run);
  }
  int CanUpdate() override { return canUpdate; }
  int ValidateInputs(int id) override { return validate ? validate(this, id) : 1; }
  int ReportWarnings() override { return reportWarnings ? reportWarnings(this) : 0; }

  std::string name;
  CalcLog* log;
  int calcCount = 0;
  int lastForce = -1;
  int canUpdate = 1;
  std::function<void(YARecalcManager*)> onCalculate;
  std::function<int(LoggingSource*, int)> validate;
  std::function<int(LoggingSource*)> reportWarnings;
};

// A plain user (a sink such as a plot) that logs its recomputations.
class LoggingUser : public YADataUser {
 public:
  LoggingUser(std::string name, CalcLog* log) : name(std::move(name)), log(log) {}
  void Calculate(YARecalcManager*, int) override {
    ++calcCount;
    if (log) log->push_back(name);
  }

  std::string name;
  CalcLog* log;
  int calcCount = 0;
};

inline int CountOf(const CalcLog& log, const std::string& name) {
  int n = 0;
  for (const std::string& entry : log)
    if (entry == name) ++n;
  return n;
}

inline int PositionOf(const CalcLog& log, const std::string& name) {
  for (std::size_t i = 0; i < log.size(); ++i)
    if (log[i] == name) return static_cast<int>(i);
  return -1;
}
