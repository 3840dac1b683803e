// A node that consumes data: counts the arrivals of a pass and recomputes once all have come.
#pragma once

#include <cstdint>

#include "dataflow/YADataLink.h"

class YARecalcManager;

class YADataUser {
 public:
  // Input-mask bit that says an upstream node did not update.
  static constexpr std::uint32_t kErrorMarker = 0x80000000u;

  YADataUser() = default;
  YADataUser(const YADataUser&) = delete;
  YADataUser& operator=(const YADataUser&) = delete;

  // Recomputes this node; force is nonzero when the pass recalculates everything. Passes call it
  // through Recompute.
  virtual void Calculate(YARecalcManager* run, int force) = 0;
  // Asks the source of every input link to drop it.
  virtual ~YADataUser();
  virtual int IsIdle();
  virtual void ResetPending();
  // Phase 1 of an incremental pass.
  virtual void AddPending();
  virtual int CanUpdate();
  virtual int CanRecalculate();
  // Phase 2 of an incremental pass.
  virtual void InputChanged(std::uint32_t mask, YARecalcManager* run);
  // One arrival of a full pass; code 2 recalculates what changed, 3 everything.
  virtual void InputRecalculated(std::uint32_t mask, int code, YARecalcManager* run);
  // One arrival of an invalidation pass.
  virtual void InputInvalidated(std::uint32_t mask);
  virtual void OnInvalidated();
  virtual int UsesSource(const void* source);
  virtual int IsInUse();

  // The walks below visit a node once per walk (a stacked diamond would
  // otherwise be walked exponentially often). Each walk takes a fresh mark.
  static std::uint32_t NewWalkMark();
  virtual void ResetPendingMarked(std::uint32_t mark);
  // A node already visited by this walk answers "idle" (AND) or "no" (OR): its
  // true answer was already taken into account at the first visit.
  virtual int IsIdleMarked(std::uint32_t mark);
  virtual int UsesSourceMarked(const void* source, std::uint32_t mark);
  virtual int IsInUseMarked(std::uint32_t mark);

  // Links in at the head of the inputs; input count + 1.
  void AddInput(YADataLink* link);
  // Unlinks from the inputs; input count - 1. False when it was not an input.
  bool RemoveInput(YADataLink* link);

  std::uint32_t GetInputMask() const { return inputMask_; }
  int GetInputCount() const { return inputCount_; }
  int GetPendingCount() const { return pendingCount_; }
  int GetArrivedCount() const { return arrivedCount_; }
  YADataLink* FirstInput() const { return inputs_; }

 protected:
  // Calculate inside a YAComputation: the parameters it writes stay finite, and what it could not
  // write is reported to run (or to manager when run is null).
  void Recompute(YARecalcManager* run, int force, YARecalcManager* manager = nullptr);
  // Marks this node visited by walk mark; false when it already was.
  bool Visit(std::uint32_t mark);

  std::uint32_t inputMask_ = 0;  // OR of the masks that arrived in this pass
  int inputCount_ = 0;           // arrivals a full pass delivers
  int pendingCount_ = 0;         // arrivals expected in this incremental or invalidation pass
  int arrivedCount_ = 0;         // arrivals so far in this pass
  YADataLink* inputs_ = nullptr;

 private:
  std::uint32_t walkMark_ = 0;
};
