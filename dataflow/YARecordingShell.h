// A shell that records every request, for a workbook without a display and for tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dataflow/YAShell.h"

class YARecordingShell : public YAShell {
 public:
  enum Kind { kMessageWithHelp, kStringMessage, kTextMessage, kHelpContext, kHelpKeyword };
  struct Request {
    Kind kind;
    int id;  // message or help id; 0 when the request has none
    std::string text;
  };

  void ShowMessageWithHelp(int id, const std::string& detail) override;
  void ShowStringMessage(int id) override;
  void ShowTextMessage(const std::string& text) override;
  void ShowHelpContext(int id) override;
  void ShowHelpKeyword(const std::string& keyword) override;
  std::string GetAppPath(int kind) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

  void SetAppPath(int kind, const std::string& path) { paths_[kind] = path; }
  const std::vector<Request>& Requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }
  int WaitCursorDepth() const { return waitDepth_; }
  int WaitCursorShows() const { return waitShows_; }

 private:
  std::vector<Request> requests_;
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
