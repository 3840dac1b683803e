// Counting protocol of a data source and its links to the users downstream.
#include "dataflow/YADataSource.h"

#include "dataflow/YARecalcManager.h"
#include "dataflow/YAWorkbookDocObject.h"

// Carries passes from a source to its users along the links, so that a node computes once per pass
// after its inputs have reported. An incremental or invalidation pass first runs AddPending to
// count the expected arrivals, then delivers them through InputChanged or InputInvalidated; a full
// pass counts against inputCount_ instead. When the last arrival is in, the input mask becomes the
// output mask, the node computes, and ForwardToUsers translates the output mask for each link.
// Links sit in two chains, the source's and the user's, and both must be kept in step.
YADataSource::YADataSource(YADataSource* sibling) : manager_(sibling ? sibling->manager_ : nullptr) {
  Register();
}

YADataSource::YADataSource(YAWorkbookDocObject* owner)
    : manager_(owner ? owner->GetRecalcManager() : nullptr) {
  Register();
}

// Runs from the constructors, before any input link exists: AddInput later counts upwards from the
// 1 set here, so a source with two inputs waits for three arrivals in a full pass.
void YADataSource::Register() {
  outputMask_ = 0;
  tag = 0;
  // The one arrival of the manager's own call in a full pass.
  inputCount_ = 1;
  if (manager_) manager_->Register(this);
}

// Each link leaves the user's chain before it is freed, so no user keeps a dangling input. The
// input links of this node go later, when the YADataUser destructor runs.
YADataSource::~YADataSource() {
  while (YADataLink* link = users_.head) {
    users_.head = link->next;
    link->next = nullptr;
    if (link->user) link->user->RemoveInput(link);
    if (manager_)
      manager_->FreeLink(link);
    else
      delete link;
  }
  if (manager_) manager_->Unregister(this);
}

void YADataSource::Calculate(YARecalcManager*, int) {}

// Calls users whose outputs did not change too, with mask 0, because they count arrivals and would
// otherwise wait forever. With outputMask_ 1, a link with selector 3 and value 4 delivers 4, while
// one with selector 2 delivers 0. The next link is read after the call, so a user must not drop
// its link from inside a pass.
void YADataSource::ForwardToUsers(int code, YARecalcManager* run) {
  for (YADataLink* link = users_.head; link; link = link->next) {
    const std::uint32_t m = (link->selector & outputMask_) ? link->value : 0;
    YADataUser* user = link->user;
    switch (code) {
      case kForwardChanged:
        user->InputChanged(m, run);
        break;
      case kForwardInvalidated:
        user->InputInvalidated(m);
        break;
      case kForwardRecalcChanged:
      case kForwardRecalcAll:
        user->InputRecalculated(m, code, run);
        break;
      case kForwardInvalidError:
        user->InputInvalidated(kErrorMarker);
        break;
      case kForwardChangedError:
        user->InputChanged(kErrorMarker, nullptr);
        break;
      default:
        return;
    }
  }
}

// Only the first arrival is passed on, since this node will forward once however many inputs it
// has. If A feeds B and C and both feed D, D ends with 2 pending but announces itself downstream
// once.
void YADataSource::AddPending() {
  if (++pendingCount_ != 1) return;
  for (YADataLink* link = users_.head; link; link = link->next) link->user->AddPending();
}

void YADataSource::InputChanged(std::uint32_t mask, YARecalcManager* run) {
  ++arrivedCount_;
  inputMask_ |= mask;
  if (arrivedCount_ != pendingCount_) return;
  // Nothing relevant changed, yet the users were told to expect an arrival, so it is forwarded
  // without computing.
  if (inputMask_ == 0) {
    ForwardToUsers(kForwardChanged, run);
    arrivedCount_ = pendingCount_ = 0;
    return;
  }
  UpdateOutputMask();
  if (CanUpdate() && !(inputMask_ & kErrorMarker)) {
    // The output mask must be ready before this and stay set until the users are served, because
    // ForwardToUsers tests the selectors against it.
    Recompute(run, 0, manager_);
    ForwardToUsers(kForwardChanged, run);
    outputMask_ = 0;
    inputMask_ = 0;
  } else {
    // The users receive the error marker and do not compute from stale data. Both masks are kept
    // here, so the unprocessed change stays recorded.
    ForwardToUsers(kForwardChangedError, run);
  }
  arrivedCount_ = pendingCount_ = 0;
}

// Waits for inputCount_ arrivals, not pendingCount_, so no AddPending phase is needed. Code 3
// computes with force 1 whatever the masks and CanRecalculate say; code 2 computes only when some
// mask is nonzero, and otherwise just forwards.
void YADataSource::InputRecalculated(std::uint32_t mask, int code, YARecalcManager* run) {
  inputMask_ |= mask;
  ++arrivedCount_;
  if (arrivedCount_ != inputCount_) return;
  UpdateOutputMask();
  if (!CanRecalculate() && code != kForwardRecalcAll) {
    ForwardToUsers(kForwardInvalidError, run);
    arrivedCount_ = 0;
    return;
  }
  if (inputMask_ != 0 || code == kForwardRecalcAll)
    Recompute(run, code == kForwardRecalcAll ? 1 : 0, manager_);
  ForwardToUsers(code, run);
  inputMask_ = 0;
  outputMask_ = 0;
  arrivedCount_ = 0;
}

// Counts against pendingCount_, so AddPending must have run first. Nothing is computed and the
// input mask is kept, which lets a later pass with code 2 see that this node has work to do.
void YADataSource::InputInvalidated(std::uint32_t mask) {
  ++arrivedCount_;
  inputMask_ |= mask;
  if (arrivedCount_ != pendingCount_) return;
  if (inputMask_ != 0) {
    UpdateOutputMask();
    OnInvalidated();
  }
  ForwardToUsers(kForwardInvalidated, nullptr);
  arrivedCount_ = pendingCount_ = 0;
}

int YADataSource::IsIdle() { return IsIdleMarked(NewWalkMark()); }

// A node is idle only when both of its counters are zero and the nodes downstream are idle as
// well.
int YADataSource::IsIdleMarked(std::uint32_t mark) {
  if (!Visit(mark)) return 1;
  if (pendingCount_ != 0 || arrivedCount_ != 0) return 0;
  for (YADataLink* link = users_.head; link; link = link->next)
    if (!link->user->IsIdleMarked(mark)) return 0;
  return 1;
}

// Leaves out this node's own counters. One mark serves all the users, so a node they share is
// examined once.
int YADataSource::AllUsersIdle() {
  const std::uint32_t mark = NewWalkMark();
  for (YADataLink* link = users_.head; link; link = link->next)
    if (!link->user->IsIdleMarked(mark)) return 0;
  return 1;
}

void YADataSource::ResetPending() { ResetPendingMarked(NewWalkMark()); }

void YADataSource::ResetPendingMarked(std::uint32_t mark) {
  if (!Visit(mark)) return;
  pendingCount_ = arrivedCount_ = 0;
  for (YADataLink* link = users_.head; link; link = link->next) link->user->ResetPendingMarked(mark);
}

int YADataSource::UsesSource(const void* source) { return UsesSourceMarked(source, NewWalkMark()); }

// Only passes the question downstream; a yes has to come from a node type that overrides the test.
int YADataSource::UsesSourceMarked(const void* source, std::uint32_t mark) {
  if (!Visit(mark)) return 0;
  for (YADataLink* link = users_.head; link; link = link->next)
    if (link->user->UsesSourceMarked(source, mark)) return 1;
  return 0;
}

int YADataSource::IsInUse() { return IsInUseMarked(NewWalkMark()); }

int YADataSource::IsInUseMarked(std::uint32_t mark) {
  if (!Visit(mark)) return 0;
  for (YADataLink* link = users_.head; link; link = link->next)
    if (link->user->IsInUseMarked(mark)) return 1;
  return 0;
}

int YADataSource::ReportWarnings() { return 0; }

int YADataSource::ValidateInputs(int) { return 1; }

// By default any input change sets output bit 0, which a link with the default selector matches.
// Bits already set are kept.
void YADataSource::UpdateOutputMask() {
  if (inputMask_ != 0) outputMask_ |= 1;
}

int YADataSource::CalculateResult(YAResult*, int) { return 0; }

void YADataSource::AddUser(YADataUser* user, std::uint32_t selector, std::uint32_t value) {
  if (!user) return;
  YADataLink* link = manager_ ? manager_->NewLink() : new YADataLink;
  link->user = user;
  link->source = this;
  link->selector = selector;
  link->value = value;
  users_.Prepend(link);
  user->AddInput(link);
}

// The mask waits in inputMask_ until the next pass, where even an arrival with mask 0 leads to a
// computation.
void YADataSource::Changed(std::uint32_t mask) {
  inputMask_ |= mask;
  if (manager_) manager_->NotifySourceEdited(this);
}

// The next link is saved first because prepending rewires it. Links a, b, c arrive at the head as
// c, b, a, and each user's input count ends unchanged. No change is signalled to the users.
void YADataSource::TakeUsersFrom(YADataSource* other) {
  if (!other || other == this) return;
  YADataLink* link = other->users_.head;
  while (link) {
    YADataLink* following = link->next;
    link->user->RemoveInput(link);
    other->users_.head = following;
    link->source = this;
    users_.Prepend(link);
    link->user->AddInput(link);
    link = following;
  }
}

// While parameter 3 is validated, an error in 3 answers 0, but an error in 5 is reported with this
// source and leaves resultSoFar standing.
int YADataSource::ReportParamError(int validatedId, int paramId, int messageId, const char* text,
                                   int resultSoFar) {
  if (manager_) manager_->ReportError(paramId == validatedId ? nullptr : this, messageId, text);
  if (paramId == validatedId || paramId == -1) return 0;
  return resultSoFar;
}

// The user's chain is not touched, so the link must already be out of it, as the YADataUser
// destructor arranges. A link that is not in this chain is neither changed nor freed.
void YADataSource::RemoveUserLink(YADataLink* link) {
  for (YADataLink** at = &users_.head; *at; at = &(*at)->next) {
    if (*at != link) continue;
    *at = link->next;
    link->next = nullptr;
    if (manager_)
      manager_->FreeLink(link);
    else
      delete link;
    return;
  }
}
