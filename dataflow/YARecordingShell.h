// A shell with folders set by hand that counts cursor requests, for a workbook without a display and for
// tests.
#pragma once

#include <map>
#include <string>

#include "dataflow/YAShell.h"

class YARecordingShell : public YAShell {
 public:
  std::string GetAppPath(int kind) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

  void SetAppPath(int kind, const std::string& path) { paths_[kind] = path; }
  int WaitCursorDepth() const { return waitDepth_; }
  int WaitCursorShows() const { return waitShows_; }

 private:
  std::map<int, std::string> paths_;
  int waitDepth_ = 0;
  int waitShows_ = 0;
};

// Installs a shell for the life of the object and restores the previous one.
class YAScopedShell {
 public:
  explicit YAScopedShell(YAShell* shell) : previous_(&GetShell()) { SetShell(shell); }
  ~YAScopedShell() { SetShell(previous_); }
  YAScopedShell(const YAScopedShell&) = delete;
  YAScopedShell& operator=(const YAScopedShell&) = delete;

 private:
  YAShell* previous_;
};
