// Recalculation manager: the changed and registered lists, incremental and full passes, validation.
#include "dataflow/YARecalcManager.h"

#include <exception>
#include <new>
#include <string>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YADataSource.h"
#include "dataflow/YAShell.h"
#include "foundation/ErrorDescription.h"
#include "foundation/Exceptions.h"

namespace {

// Restores a flag and the busy mark however a recalculation ends.
class RecalcScope {
 public:
  RecalcScope(bool& busy, int& autoRecalc, int& errorFlag)
      : busy_(busy), autoRecalc_(autoRecalc), errorFlag_(errorFlag), savedAuto_(autoRecalc) {
    busy_ = true;
  }
  ~RecalcScope() {
    busy_ = false;
    autoRecalc_ = savedAuto_;
    errorFlag_ = 0;
  }
  RecalcScope(const RecalcScope&) = delete;
  RecalcScope& operator=(const RecalcScope&) = delete;

 private:
  bool& busy_;
  int& autoRecalc_;
  int& errorFlag_;
  int savedAuto_;
};

constexpr int kInternalError = 1600;  // "Error 600: Internal Error - "
// Recalculations asked for from inside the passes they start, run one after another
// before the call that started them returns; a further one stays owed for the next
// change or request, so a component that always asks again cannot hang the program.
constexpr int kMaxRequestedRounds = 4;
constexpr int kOutOfMemory = 1607;  // "Error 602: Out of Memory - "

// The error that an exception of another kind is reported as.
XRecalc AsRecalcError(std::exception_ptr thrown) {
  const ErrorDescription d = DescribeError(thrown);
  return XRecalc(d.outOfMemory ? kOutOfMemory : kInternalError, d.detail.c_str());
}

}  // namespace

// Whatever a node throws ends the pass here, so that the counts are repaired
// before the next pass and no exception reaches the caller of the change.
template <class Pass>
void YARecalcManager::RunPass(YASourceList& list, Pass pass) {
  try {
    pass();
  } catch (const XRecalc& error) {
    HandleFailure(list, error);
  } catch (...) {
    HandleFailure(list, AsRecalcError(std::current_exception()));
  }
}

// A validation that throws has failed: it is reported like an error that ends a
// pass, and nothing is recomputed; the sources it did not reach keep their places.
template <class Validation>
void YARecalcManager::RunValidation(Validation validation) {
  try {
    validation();
    return;
  } catch (const XRecalc& error) {
    ReportRecalcError(error);
  } catch (...) {
    ReportRecalcError(AsRecalcError(std::current_exception()));
  }
  ++errorCount_;
  errorFlag_ = 1;
}

YARecalcManager::YARecalcManager(const YAWorkbookDocObject* document) : YAWorkbookDocObject(document) {}

YARecalcManager::~YARecalcManager() {
  registered_.ForEach([](YADataSource* source) { source->DetachManager(); });
}

void YARecalcManager::Register(YADataSource* source) {
  if (source) registered_.PushBack(source);
}

void YARecalcManager::Unregister(YADataSource* source) {
  registered_.Remove(source);
  changed_.Remove(source);
  errors_.Remove(source);
  reporters_.Remove(source);
}

void YARecalcManager::NotifySourceEdited(YADataSource* source) {
  if (CYAWorkbookDoc* document = GetWorkbook()) document->SetModifiedFlag(true);
  SourceChanged(source);
}

void YARecalcManager::NotifySourceChanged(YADataSource* source) { SourceChanged(source); }

void YARecalcManager::SourceChanged(YADataSource* source) {
  if (source) changed_.PushFront(source);
  if (!autoRecalc || busy_) return;
  if (recalcOwed_) {
    Recalc(owedAll_);
    if (recalcOwed_) return;
  }
  {
    RecalcScope scope(busy_, autoRecalc, errorFlag_);
    errorFlag_ = 0;
    ClearMessages();
    if (RevalidateErrors()) ProcessChanged();
    Report();
  }
  RunRequestedDuringPass();
}

void YARecalcManager::ProcessChanged() {
  if (changed_.Empty()) return;
  changed_.ForEach([](YADataSource* source) { source->AddPending(); });
  YAWaitCursor wait;
  RunPass(changed_, [this] {
    changed_.ForEach([this](YADataSource* source) { source->InputChanged(0, this); });
    // A source queued during the pass (its change refused, not processed) has
    // an input mask and must stay.
    changed_.RemoveIf(
        [](YADataSource* source) { return source->GetOutputMask() == 0 && source->GetInputMask() == 0; });
  });
}

void YARecalcManager::Recalc(int all) {
  Owe(all);
  if (busy_) {
    // Owed, and run when the pass that asked for it has ended.
    requestedDuringPass_ = true;
    return;
  }
  RecalcOwed();
  RunRequestedDuringPass();
}

void YARecalcManager::Owe(int all) {
  if (!recalcOwed_) {
    recalcOwed_ = 1;
    owedAll_ = all ? 1 : 0;
  } else if (all) {
    owedAll_ = 1;
  }
}

void YARecalcManager::RunRequestedDuringPass() {
  for (int round = 0; requestedDuringPass_ && round < kMaxRequestedRounds; ++round) {
    requestedDuringPass_ = false;
    RecalcOwed();
  }
  requestedDuringPass_ = false;
}

void YARecalcManager::RecalcOwed() {
  RecalcScope scope(busy_, autoRecalc, errorFlag_);
  autoRecalc = 1;
  errorFlag_ = 0;
  ClearMessages();
  const bool valid = owedAll_ ? ValidateAll() : RevalidateErrors();
  if (valid) {
    RecalcRegistered(owedAll_ ? YADataSource::kForwardRecalcAll : YADataSource::kForwardRecalcChanged);
    const bool failed = errorFlag_ != 0;
    Report();
    // A request made during this pass is still owed.
    if (!failed && !requestedDuringPass_) recalcOwed_ = owedAll_ = 0;
  } else {
    Report();
  }
}

void YARecalcManager::RecalcRegistered(int code) {
  YAWaitCursor wait;
  RunPass(registered_, [this, code] {
    registered_.ForEach([this, code](YADataSource* source) { source->InputRecalculated(0, code, this); });
  });
}

bool YARecalcManager::ValidateAll() {
  errorCount_ = 0;
  RunValidation([this] { registered_.ForEach([](YADataSource* source) { source->ValidateInputs(-1); }); });
  return errorCount_ == 0;
}

bool YARecalcManager::RevalidateErrors() {
  // Cleared however the validation ends, or later errors would never be listed.
  struct Validating {
    int& flag;
    explicit Validating(int& flag) : flag(flag) { flag = 1; }
    ~Validating() { flag = 0; }
  } validating(validating_);
  errorCount_ = 0;
  RunValidation([this] {
    errors_.ForEach([this](YADataSource* source) {
      const int before = errorCount_;
      source->ValidateInputs(-1);
      if (errorCount_ == before) errors_.Remove(source);
    });
  });
  return errorCount_ == 0;
}

void YARecalcManager::AddPostRecalcSource(YADataSource* source) {
  if (source) reporters_.PushFront(source);
}

YADataLink* YARecalcManager::NewLink() { return new YADataLink; }

void YARecalcManager::FreeLink(YADataLink* link) { delete link; }
