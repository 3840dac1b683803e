// Placeholders, created results and deferred requests of results sources.
#include "dataflow/YAResultsSource.h"

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YAResult.h"

// Owns results in two ways: placeholders become children, while built results are kept in created_
// and queued with the manager. Deferred work is tracked in requestState, which PostRequest sets
// and RefreshIfWaiting tests.
YAResultsSource::YAResultsSource(const char* name, YAWorkbookDocObject* owner)
    : YASymbol(name), YADataSource(owner) {}

// Created results go while the base parts of this source, which they point back to, still exist.
YAResultsSource::~YAResultsSource() { created_.clear(); }

void YAResultsSource::AdoptResult(YAResult* result) { AdoptChild(result); }

YAResult* YAResultsSource::AddPlaceholder(const char* name, int typeCode) {
  auto* placeholder = new YAResult(name, this, typeCode, 0, 0);
  AddChild(placeholder);
  return placeholder;
}

YAResult* YAResultsSource::KeepCreatedResult(YAResult* result) {
  created_.emplace_back(result);
  // With AutoRecalc on this can run a recalculation before returning, so the result must be ready
  // for use by now.
  if (GetManager() != nullptr) GetManager()->NotifySourceChanged(result);
  return result;
}

void YAResultsSource::PostRequest(CYAWorkbookDoc* document, int message, int code, void* data) {
  if (document == nullptr) return;
  if (document->PostToWindow(static_cast<unsigned>(message), static_cast<std::uintptr_t>(code),
                             reinterpret_cast<std::intptr_t>(data)) != 0)
    requestState = kPosted;
}

// The state is not changed here, so another call while still waiting signals again.
void YAResultsSource::RefreshIfWaiting() {
  if (requestState == kWaiting) Changed(1);
}
