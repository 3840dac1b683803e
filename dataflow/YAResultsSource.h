// An object that owns results: announces them with placeholders and builds the real ones on request.
#pragma once

#include <memory>
#include <vector>

#include "dataflow/YADataSource.h"
#include "dataflow/YASymbol.h"

class CYAWorkbookDoc;
class YAResult;
class YAWorkbookDocObject;

class YAResultsSource : public YASymbol, public YADataSource {
 public:
  // Request states of work an owner defers.
  enum RequestState { kIdle = 1, kWaiting = 2, kPosted = 3 };

  YAResultsSource(const char* name, YAWorkbookDocObject* owner);
  // Deletes the results it created; the placeholders go with the symbol.
  ~YAResultsSource() override;

  int GetSymbolType() const override { return kResultsSource; }
  int IsResultsSource() const override { return 1; }

  // Asks the document to post (message, code, data) to its window; state 3 when it did.
  void PostRequest(CYAWorkbookDoc* document, int message, int code, void* data);
  // Signals a change with mask 1 while the state is 2.
  void RefreshIfWaiting();

  // Names this source as the result's parent without making it a child.
  void AdoptResult(YAResult* result);

  int requestState = kIdle;

 protected:
  // Announces a result this source can produce.
  YAResult* AddPlaceholder(const char* name, int typeCode);
  // Keeps a result built by CreateResult (owned from here on) and queues it
  // with the manager; answers the result.
  YAResult* KeepCreatedResult(YAResult* result);
  const std::vector<std::unique_ptr<YAResult>>& CreatedResults() const { return created_; }

 private:
  std::vector<std::unique_ptr<YAResult>> created_;
};
