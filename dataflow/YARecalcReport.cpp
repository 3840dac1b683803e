// Recalculation manager: validation errors, warnings, the summary report, failure repair, the graph dump.
#include <string>
#include <string_view>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YADataSource.h"
#include "dataflow/YAMessageLog.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YAShell.h"
#include "foundation/Exceptions.h"
#include "platform/core/SaveFile.h"

// Turns what goes wrong in a recalculation into messages: with a window attached they are written
// there, and without one errors go to message boxes while warnings are only counted. Report reads
// warningCount_ and errorFlag_ after the reporters have run. HandleFailure sets that flag, repairs
// the counts over the failed list and then reports the exception. The graph dump stands apart and
// reads just the registered sources.
void YARecalcManager::ReportError(YADataSource* source, int messageId, const char* text) {
  ++errorCount_;
  // While validating_ is set the error list is left as it is; the error is still counted and
  // shown.
  if (source && !validating_) errors_.PushFront(source);
  ShowError(messageId, text);
}

void YARecalcManager::ShowError(int messageId, const char* text) {
  if (window_) {
    window_->WriteHelpMessage("\t", messageId, text);
    window_->AutoShow();
  } else if (text && *text) {
    ShowMessageWithHelp(messageId, text);
  } else {
    ShowStringMessage(messageId);
  }
}

void YARecalcManager::AddWarning(int messageId, const char* text, int once) {
  // A repeat returns before the count: two calls with the same id count 1 if the window still
  // holds the first message, but 2 when there is no window.
  if (once && window_ && window_->HasMessage(messageId)) return;
  ++warningCount_;
  if (!window_) return;
  window_->WriteHelpMessage("\t", messageId, text);
  window_->AutoShow();
}

void YARecalcManager::ClearMessages() {
  warningCount_ = 0;
  if (window_) window_->Clear();
}

void YARecalcManager::Report() {
  // Reporters run before the summary so that warnings they add are in its count. One that answers
  // 0 is dropped, which the list allows during its own walk.
  reporters_.ForEach([this](YADataSource* source) {
    if (!source->ReportWarnings()) reporters_.Remove(source);
  });
  if (window_) {
    if (warningCount_ > 0 || errorFlag_) {
      window_->WriteLine(
          "\t\t" + std::to_string(warningCount_) +
          (warningCount_ == 1 ? " warning,  processing complete " : " warnings,  processing complete "));
      window_->WriteLine(kHelpHintLine);
    }
    window_->AutoShow();
  }
  if (CYAWorkbookDoc* document = GetWorkbook()) document->OnRecalcComplete();
}

void YARecalcManager::HandleFailure(YASourceList& list, const XRecalc& error) {
  errorFlag_ = 1;
  // One mark is shared by the resets of all sources, and each of the three steps finishes for the
  // whole list before the next begins.
  const std::uint32_t mark = YADataUser::NewWalkMark();
  list.ForEach([mark](YADataSource* source) { source->ResetPendingMarked(mark); });
  list.ForEach([](YADataSource* source) { source->AddPending(); });
  // Leaves everything downstream with a nonzero input mask: the next pass that
  // reaches it recomputes it.
  list.ForEach([](YADataSource* source) { source->InputInvalidated(1); });
  ReportRecalcError(error);
}

void YARecalcManager::ReportRecalcError(const XRecalc& error) {
  if (error.reported) return;
  if (error.code != 0) {
    if (window_) {
      window_->WriteHelpMessage("\t", error.code, error.message.c_str());
      window_->WriteLine(kTerminatedLine);
    } else {
      ShowMessageWithHelp(error.code, error.message.c_str());
    }
    return;
  }
  // With code 0 the text comes from the exception alone: source "A", message "b" and an empty
  // suffix give "In A Error: b".
  const std::string text = "In " + error.source + " Error: " + error.message + error.suffix;
  if (window_) {
    window_->WriteLine(text);
    window_->WriteLine(kTerminatedLine);
  } else {
    ShowTextMessage(text);
  }
}

int YARecalcManager::DumpGraph(const std::string& path) const {
  // The temporary string lives until the call returns, so the view onto it stays valid during the
  // write.
  return platform::SaveFileAtomically(path, std::string_view(GraphText())).ok ? 1 : 0;
}

std::string YARecalcManager::GraphText() const {
  std::string text = "digraph G {\n";
  registered_.ForEachConst([&text](const YADataSource* source) {
    std::vector<std::string> lines;
    source->DescribeLinks(lines, 1);
    for (const std::string& line : lines) text += line + "\n";
  });
  text += "}\n";
  return text;
}
