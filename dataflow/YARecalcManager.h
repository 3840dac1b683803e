// Per-document recalculation manager: queues changes, runs passes, validates, collects warnings, reports
// errors.
#pragma once

#include <string>

#include "dataflow/YADataLink.h"
#include "dataflow/YASourceList.h"
#include "dataflow/YAWorkbookDocObject.h"

class XRecalc;
class YADataSource;
class YAMessageLog;

class YARecalcManager : public YAWorkbookDocObject {
 public:
  static constexpr const char* kTerminatedLine = "\tProcessing Terminated due to error";
  static constexpr const char* kHelpHintLine =
      "\t\tFor help on messages, right click on the message and select 'Message Help'";

  // The document creates it with itself.
  explicit YARecalcManager(const YAWorkbookDocObject* document);
  // Sources still registered forget this manager.
  ~YARecalcManager() override;
  YARecalcManager(const YARecalcManager&) = delete;
  YARecalcManager& operator=(const YARecalcManager&) = delete;

  void SetErrorSink(YAMessageLog* window) { window_ = window; }
  YAMessageLog* GetErrorSink() const { return window_; }

  void Register(YADataSource* source);
  // Also takes the source off the changed, error and reporter lists.
  void Unregister(YADataSource* source);

  // After an accepted edit: marks the document modified, then SourceChanged.
  void NotifySourceEdited(YADataSource* source);
  // SourceChanged without touching the modified flag (results made on demand).
  void NotifySourceChanged(YADataSource* source);
  // Queues source and, with AutoRecalc on, processes at once. A change reported
  // while a recalculation runs is only queued.
  void SourceChanged(YADataSource* source);
  // Full pass over what changed (0) or everything (1). Asked for while a
  // recalculation runs, it is owed and run when that recalculation ends.
  void Recalc(int all);

  // One validation error; the source (when given) goes on the error list.
  void ReportError(YADataSource* source, int messageId, const char* text);
  // One warning; with once set, an id the message window already holds is not written again.
  void AddWarning(int messageId, const char* text, int once);
  // The source's ReportWarnings is called after the pass.
  void AddPostRecalcSource(YADataSource* source);
  void ShowError(int messageId, const char* text);

  YADataLink* NewLink();
  void FreeLink(YADataLink* link);

  // Writes the graph in the dot language to path, replacing it. Answers 0 and
  // writes and reports nothing when the file cannot be opened.
  int DumpGraph(const std::string& path) const;
  // The same graph as text.
  std::string GraphText() const;

  int autoRecalc = 1;  // read and written directly by the document and by owners that batch changes

  int GetWarningCount() const { return warningCount_; }
  bool IsRecalcOwed() const { return recalcOwed_ != 0; }
  bool IsOwedForEverything() const { return owedAll_ != 0; }
  bool IsRecalculating() const { return busy_; }
  bool IsQueued(const YADataSource* source) const { return changed_.Contains(source); }
  bool IsOnErrorList(const YADataSource* source) const { return errors_.Contains(source); }
  bool IsReporter(const YADataSource* source) const { return reporters_.Contains(source); }
  bool IsRegistered(const YADataSource* source) const { return registered_.Contains(source); }

 private:
  void ProcessChanged();
  void Owe(int all);
  // One Recalc of the owed kind.
  void RecalcOwed();
  void RunRequestedDuringPass();
  void RecalcRegistered(int code);
  bool ValidateAll();
  bool RevalidateErrors();
  void ClearMessages();
  void Report();
  // Runs pass; any exception ends it and is handled over list.
  template <class Pass>
  void RunPass(YASourceList& list, Pass pass);
  // Runs validation; an exception fails it and is reported.
  template <class Validation>
  void RunValidation(Validation validation);
  // Repairs the counts of everything downstream of list and reports the error.
  void HandleFailure(YASourceList& list, const XRecalc& error);
  void ReportRecalcError(const XRecalc& error);

  YASourceList registered_;
  YASourceList changed_;
  YASourceList errors_;
  YASourceList reporters_;
  YAMessageLog* window_ = nullptr;  // not owned
  int warningCount_ = 0;
  int errorFlag_ = 0;
  int validating_ = 0;
  int errorCount_ = 0;
  int recalcOwed_ = 0;
  int owedAll_ = 0;
  bool requestedDuringPass_ = false;
  bool busy_ = false;
};
