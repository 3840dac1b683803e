// A message window kept as text lines, for a workbook without a display and for tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dataflow/YAMessageLog.h"

class YATextMessageLog : public YAMessageLog {
 public:
  void WriteHelpMessage(const char* prefix, int id, const char* detail) override;
  void WriteLine(const std::string& line) override;
  void Clear() override;
  bool HasMessage(int id) const override;
  void AutoShow() override { ++autoShowCount_; }

  const std::vector<std::string>& Lines() const { return lines_; }
  // Every line followed by a newline, as the window would show it.
  std::string Text() const;
  // The help context remembered for a line, or 0 when it has none.
  int HelpContextOfLine(int line) const;
  int AutoShowCount() const { return autoShowCount_; }

 private:
  std::vector<std::string> lines_;
  std::vector<std::pair<int, int>> remembered_;  // (line, help context)
  int autoShowCount_ = 0;
};
