// Counting protocol of a plain data user.
#include "dataflow/YADataUser.h"

#include "dataflow/YAComputation.h"
#include "dataflow/YADataSource.h"

namespace {
// Shared by all nodes, so that a new walk's mark differs from what earlier walks left behind.
std::uint32_t g_lastWalkMark = 0;
}

std::uint32_t YADataUser::NewWalkMark() {
  // 0 is the mark of a node that was never visited.
  if (++g_lastWalkMark == 0) ++g_lastWalkMark;
  return g_lastWalkMark;
}

bool YADataUser::Visit(std::uint32_t mark) {
  if (walkMark_ == mark) return false;
  walkMark_ = mark;
  return true;
}

// The link leaves this chain before the source is called, because RemoveUserLink frees it.
YADataUser::~YADataUser() {
  while (YADataLink* link = inputs_) {
    inputs_ = link->nextOfUser;
    link->nextOfUser = nullptr;
    --inputCount_;
    if (link->source) link->source->RemoveUserLink(link);
  }
}

int YADataUser::IsIdle() { return IsIdleMarked(NewWalkMark()); }

int YADataUser::IsIdleMarked(std::uint32_t mark) {
  if (!Visit(mark)) return 1;
  return pendingCount_ == 0 && arrivedCount_ == 0;
}

void YADataUser::ResetPending() { ResetPendingMarked(NewWalkMark()); }

void YADataUser::ResetPendingMarked(std::uint32_t mark) {
  if (!Visit(mark)) return;
  pendingCount_ = arrivedCount_ = 0;
}

// A plain user has nothing downstream, so unlike a data source it only counts.
void YADataUser::AddPending() { ++pendingCount_; }

int YADataUser::CanUpdate() { return 1; }

int YADataUser::CanRecalculate() { return 1; }

// With two arrivals pending, masks 0 and then 1 lead to a single computation on the second. When
// the node cannot update or the error marker came in, the mask stays set and only the counters are
// reset.
void YADataUser::InputChanged(std::uint32_t mask, YARecalcManager* run) {
  ++arrivedCount_;
  inputMask_ |= mask;
  if (arrivedCount_ != pendingCount_) return;
  if (inputMask_ != 0 && CanUpdate() && !(inputMask_ & kErrorMarker)) {
    Recompute(run, 0);
    inputMask_ = 0;
  }
  arrivedCount_ = pendingCount_ = 0;
}

// The expected count is the number of input links, since a plain user has no extra arrival from
// the manager. Code 3 overrides both an empty mask and CanRecalculate.
void YADataUser::InputRecalculated(std::uint32_t mask, int code, YARecalcManager* run) {
  ++arrivedCount_;
  inputMask_ |= mask;
  if (arrivedCount_ != inputCount_) return;
  if ((inputMask_ != 0 || code == 3) && (CanRecalculate() || code == 3)) {
    Recompute(run, 0);
    inputMask_ = 0;
  }
  arrivedCount_ = 0;
}

void YADataUser::InputInvalidated(std::uint32_t mask) {
  ++arrivedCount_;
  inputMask_ |= mask;
  if (arrivedCount_ != pendingCount_) return;
  if (inputMask_ != 0) OnInvalidated();
  arrivedCount_ = pendingCount_ = 0;
}

void YADataUser::OnInvalidated() {}

// Refused values are reported even when Calculate throws, and the exception then travels on. The
// manager argument matters when run is null, as in passes that deliver the error marker.
void YADataUser::Recompute(YARecalcManager* run, int force, YARecalcManager* manager) {
  YAComputation computation(*this);
  try {
    Calculate(run, force);
  } catch (...) {
    computation.Report(run ? run : manager);
    throw;
  }
  computation.Report(run ? run : manager);
}

int YADataUser::UsesSource(const void*) { return 0; }

int YADataUser::IsInUse() { return 0; }

// Hands over to the unmarked virtual, so a user type that overrides only UsesSource is still
// reached by walks.
int YADataUser::UsesSourceMarked(const void* source, std::uint32_t mark) {
  if (!Visit(mark)) return 0;
  return UsesSource(source);
}

int YADataUser::IsInUseMarked(std::uint32_t mark) {
  if (!Visit(mark)) return 0;
  return IsInUse();
}

void YADataUser::AddInput(YADataLink* link) {
  link->nextOfUser = inputs_;
  inputs_ = link;
  ++inputCount_;
}

// Neither frees the link nor touches the source's chain; the caller does both. The count drops
// only when the link was found.
bool YADataUser::RemoveInput(YADataLink* link) {
  for (YADataLink** at = &inputs_; *at; at = &(*at)->nextOfUser) {
    if (*at != link) continue;
    *at = link->nextOfUser;
    link->nextOfUser = nullptr;
    --inputCount_;
    return true;
  }
  return false;
}
