// Tests of the counting protocol: each dependant recomputes once, after all its inputs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataFlowNodes.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YADataSource.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "dataflow/YATraceUser.h"

namespace {

// Builds small graphs whose logging nodes append their names to one shared log as they compute, so
// a test can read the order and number of computations from it. The vectors own the nodes; the raw
// pointers that Source and User return stay valid until the vector entry or the fixture goes.
class DataFlow : public ::testing::Test {
 protected:
  LoggingSource* Source(const std::string& name) {
    sources.push_back(std::make_unique<LoggingSource>(&doc, name, &log));
    return sources.back().get();
  }
  LoggingUser* User(const std::string& name) {
    users.push_back(std::make_unique<LoggingUser>(name, &log));
    return users.back().get();
  }
  YARecalcManager& manager() { return *doc.GetRecalcManager(); }
  // Between passes every node has no expected and no arrived inputs.
  void ExpectAllIdle() {
    for (auto& s : sources) {
      EXPECT_EQ(s->GetPendingCount(), 0) << s->name;
      EXPECT_EQ(s->GetArrivedCount(), 0) << s->name;
    }
    for (auto& u : users) {
      EXPECT_EQ(u->GetPendingCount(), 0) << u->name;
      EXPECT_EQ(u->GetArrivedCount(), 0) << u->name;
    }
  }

  // Users first: they go after the sources (the reverse of declaration order).
  std::vector<std::unique_ptr<LoggingUser>> users;
  CYAWorkbookDoc doc{"Design1"};
  // Declared after the document so that the sources are destroyed before it, while the manager
  // they are registered with still exists.
  std::vector<std::unique_ptr<LoggingSource>> sources;
  CalcLog log;
};

// The parameter is the link order: true links A to S before B.
class Diamond : public DataFlow, public ::testing::WithParamInterface<bool> {};

TEST_P(Diamond, EachNodeOnceAndTheSinkLast) {
  const bool aFirst = GetParam();
  LoggingSource* s = Source("S");
  LoggingSource* a = Source("A");
  LoggingSource* b = Source("B");
  LoggingUser* d = User("D");
  if (aFirst) {
    s->AddUser(a, -1, 1);
    s->AddUser(b, -1, 1);
  } else {
    s->AddUser(b, -1, 1);
    s->AddUser(a, -1, 1);
  }
  a->AddUser(d, -1, 1);
  b->AddUser(d, -1, 1);

  s->Changed(1);
  // D has two inputs and must wait for both. If it ran on the first arrival, it would come before
  // A or B in the log, or appear twice. The order of A and B themselves is left open.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log.front(), "S");
  EXPECT_EQ(CountOf(log, "A"), 1);
  EXPECT_EQ(CountOf(log, "B"), 1);
  EXPECT_EQ(log.back(), "D");
  ExpectAllIdle();
  // A finished pass leaves no mask bits behind; an output bit that stayed set would keep the
  // source queued.
  EXPECT_EQ(s->GetInputMask(), 0u);
  EXPECT_EQ(s->GetOutputMask(), 0u);
  EXPECT_EQ(d->GetInputMask(), 0u);
  EXPECT_FALSE(manager().IsQueued(s));
}

INSTANTIATE_TEST_SUITE_P(LinkOrder, Diamond, ::testing::Values(true, false));

TEST_F(DataFlow, ADoubleLinkIsTwoArrivalsAndOneRecomputation) {
  LoggingSource* s = Source("S");
  LoggingUser* u = User("U");
  s->AddUser(u, -1, 1);
  // A repeated link is not merged with the first: the user counts two inputs and expects two
  // arrivals, yet computes once.
  s->AddUser(u, -1, 1);
  EXPECT_EQ(u->GetInputCount(), 2);
  s->AddPending();
  EXPECT_EQ(u->GetPendingCount(), 2);
  // Takes back the two expected arrivals, so that the real pass below starts from zero counts.
  s->ResetPending();

  s->Changed(1);
  EXPECT_EQ(u->calcCount, 1);
  // Nothing has changed since the last pass, but Recalc(1) computes the user again, and still once
  // for its two links.
  manager().Recalc(1);
  EXPECT_EQ(u->calcCount, 2);
  ExpectAllIdle();
}

// A link delivers its value only if its selector shares a bit with the source's output mask, which
// is bit 0 here. Selector 1 with value 4 therefore recomputes the user, and selector 2 with value
// 1 does not. Selector 1 with value 0 is selected but delivers an empty mask, so the user stays as
// it is.
struct SelectorCase {
  std::uint32_t selector;
  std::uint32_t value;
  bool recomputes;
};

class Selector : public DataFlow, public ::testing::WithParamInterface<SelectorCase> {};

TEST_P(Selector, OnlyASelectedOutputDeliversAMask) {
  const SelectorCase& c = GetParam();
  LoggingSource* s = Source("S");
  LoggingUser* u = User("U");
  s->AddUser(u, c.selector, c.value);
  s->Changed(1);  // the default output mask of a changed source is bit 0
  EXPECT_EQ(s->calcCount, 1);
  EXPECT_EQ(u->calcCount, c.recomputes ? 1 : 0);
  // The counts must also return to zero when the link delivered nothing; otherwise the user would
  // carry an old arrival into the next pass.
  ExpectAllIdle();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Masks, Selector, ::testing::Values(
    SelectorCase{0xFFFFFFFFu, 1, true},
    SelectorCase{0, 1, false},
    SelectorCase{1, 4, true},
    SelectorCase{2, 1, false},
    SelectorCase{1, 0, false}));
// clang-format on

class QueuedTwice : public DataFlow, public ::testing::WithParamInterface<bool> {};

TEST_P(QueuedTwice, ASourceAlsoReachedFromAnotherRecomputesOnceAfterIt) {
  const bool downstreamQueuedFirst = GetParam();
  LoggingSource* s1 = Source("S1");
  LoggingSource* s2 = Source("S2");
  s1->AddUser(s2, -1, 1);
  // With automatic recalculation off, Changed only queues the source, so both can wait in the
  // queue before a pass runs.
  manager().autoRecalc = 0;
  if (downstreamQueuedFirst) {
    s2->Changed(1);
    s1->Changed(1);
  } else {
    s1->Changed(1);
    s2->Changed(1);
  }
  EXPECT_TRUE(log.empty());
  manager().autoRecalc = 1;
  // Reporting S1 alone starts the pass that handles both queued sources. S2 is queued itself and
  // also fed by S1, so it must wait for S1 and then run once, whichever was queued first.
  manager().SourceChanged(s1);
  EXPECT_EQ(log, (CalcLog{"S1", "S2"}));
  EXPECT_FALSE(manager().IsQueued(s1));
  EXPECT_FALSE(manager().IsQueued(s2));
  ExpectAllIdle();
}

INSTANTIATE_TEST_SUITE_P(QueueOrder, QueuedTwice, ::testing::Values(true, false));

TEST_F(DataFlow, AnErrorMarkerIsSkippedByIncrementalPassesUntilAFullPass) {
  LoggingSource* s = Source("S");
  LoggingSource* a = Source("A");
  LoggingUser* u = User("U");
  s->AddUser(a, -1, 1);
  a->AddUser(u, -1, 1);
  // S now refuses to update, so nothing computes and the error marker travels down the whole
  // chain, through A to U.
  s->canUpdate = 0;
  s->Changed(1);
  EXPECT_TRUE(log.empty());
  EXPECT_NE(a->GetInputMask() & YADataUser::kErrorMarker, 0u);
  EXPECT_NE(u->GetInputMask() & YADataUser::kErrorMarker, 0u);
  EXPECT_TRUE(manager().IsQueued(s));  // its output mask stays set
  // Even a failed pass has to settle the expected and arrived counts, or the next one would start
  // with wrong numbers.
  ExpectAllIdle();

  s->canUpdate = 1;
  s->Changed(1);
  EXPECT_EQ(log, (CalcLog{"S"}));  // A and U still carry the marker
  ExpectAllIdle();

  manager().Recalc(0);
  // The log was not cleared, so its "S" comes from the pass before: Recalc(0) added only A and U,
  // which were still marked, and did not compute the unchanged S again.
  EXPECT_EQ(log, (CalcLog{"S", "A", "U"}));
  EXPECT_EQ(a->GetInputMask(), 0u);
  EXPECT_EQ(u->GetInputMask(), 0u);

  // From here the log shows a single pass, which proves that an incremental change reaches A and U
  // again once their markers are gone.
  log.clear();
  s->Changed(1);
  EXPECT_EQ(log, (CalcLog{"S", "A", "U"}));
  ExpectAllIdle();
}

TEST_F(DataFlow, ASourceWithoutUsersEndsClean) {
  LoggingSource* s = Source("S");
  s->Changed(1);
  EXPECT_EQ(s->calcCount, 1);
  EXPECT_EQ(s->GetInputMask(), 0u);
  EXPECT_EQ(s->GetOutputMask(), 0u);
  EXPECT_FALSE(manager().IsQueued(s));
  ExpectAllIdle();
}

// Equal ids, -1 with -1 included, give 0 and keep the source off the error list; different ids put
// it on the list. The result so far is handed back for {-1, 4, 1} and {2, 4, 0}, but a parameter
// id of -1 turns the 1 of {2, -1, 1} into 0.
struct ParamErrorCase {
  int validatedId;
  int paramId;
  int resultSoFar;
  int expected;
  bool listed;
};

class ParamError : public DataFlow, public ::testing::WithParamInterface<ParamErrorCase> {};

TEST_P(ParamError, ReportsAndListsUnlessTheEditedParameterIsAtFault) {
  const ParamErrorCase& c = GetParam();
  YATextMessageLog window;
  doc.SetMessageWindow(&window);
  LoggingSource* s = Source("S");
  EXPECT_EQ(s->ReportParamError(c.validatedId, c.paramId, 1501, "Gain must be > 0", c.resultSoFar),
            c.expected);
  EXPECT_EQ(manager().IsOnErrorList(s), c.listed);
  // The message is written in every case, also when the source is not listed. Id 1501 is shown as
  // error 501.
  EXPECT_EQ(window.Lines(), (std::vector<std::string>{"\tError 501: Op Amp - Gain must be > 0"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ids, ParamError, ::testing::Values(
    ParamErrorCase{-1, 4, 1, 1, true},
    ParamErrorCase{4, 4, 1, 0, false},
    ParamErrorCase{2, 4, 0, 0, true},
    ParamErrorCase{2, -1, 1, 0, true},
    ParamErrorCase{-1, -1, 1, 0, false}));
// clang-format on

TEST_F(DataFlow, TakenUsersFollowTheNewSourceWithTheirSelectors) {
  LoggingSource* oldChip = Source("Old");
  LoggingSource* newChip = Source("New");
  LoggingUser* u1 = User("U1");
  LoggingUser* u2 = User("U2");
  oldChip->AddUser(u1, 1, 1);
  oldChip->AddUser(u2, 2, 1);
  // The links move rather than being copied: each user must still count one input afterwards, and
  // the old source must have no users left.
  newChip->TakeUsersFrom(oldChip);
  EXPECT_EQ(oldChip->FirstUserLink(), nullptr);
  EXPECT_EQ(u1->GetInputCount(), 1);
  EXPECT_EQ(u2->GetInputCount(), 1);
  // The old chain held selector 2 before selector 1, because U2 was linked last. Moving the links
  // one by one to the head of the new chain gives 1, 2.
  std::vector<std::uint32_t> selectors;
  for (YADataLink* link = newChip->FirstUserLink(); link; link = link->next) {
    EXPECT_EQ(link->source, newChip);
    selectors.push_back(link->selector);
  }
  // Each moved link went in at the head, so the old chain order is reversed.
  EXPECT_EQ(selectors, (std::vector<std::uint32_t>{1, 2}));

  // The old source still computes when it changes, but no longer reaches anyone.
  oldChip->Changed(1);
  EXPECT_EQ(log, (CalcLog{"Old"}));
  newChip->Changed(1);
  EXPECT_EQ(log, (CalcLog{"Old", "New", "U1"}));  // selector 2 sees no bit-0 change
}

TEST_F(DataFlow, DestroyingEitherEndDropsTheLink) {
  LoggingSource* s = Source("S");
  // The sink and the middle source are held outside the fixture's vectors so that the test can
  // destroy them one at a time.
  auto sink = std::make_unique<LoggingUser>("Sink", &log);
  auto middle = std::make_unique<LoggingSource>(&doc, "M", &log);
  s->AddUser(middle.get(), -1, 1);
  middle->AddUser(sink.get(), -1, 1);
  s->AddUser(sink.get(), -1, 1);
  EXPECT_EQ(sink->GetInputCount(), 2);
  // The address is kept to ask the manager about the node after it is destroyed; it must not be
  // dereferenced then.
  const YADataSource* gone = middle.get();
  EXPECT_TRUE(manager().IsRegistered(gone));
  middle.reset();
  // The sink had one link from M and one from S, and only M's goes with it.
  EXPECT_EQ(sink->GetInputCount(), 1);
  EXPECT_FALSE(manager().IsRegistered(gone));
  sink.reset();
  // A destroyed user must take its link out of the source's chain, or the Changed below would
  // follow it to a dead node.
  EXPECT_EQ(s->FirstUserLink(), nullptr);
  s->Changed(1);
  EXPECT_EQ(log, (CalcLog{"S"}));
}

// A trace that shows data of one source.
class Trace : public YATraceUser {
 public:
  Trace(const void* shown, bool visible) : shown(shown), visible(visible) {}
  void Calculate(YARecalcManager*, int) override { ++calcCount; }
  // A hidden trace uses no source, not even the one it was made for. The pointer is only compared,
  // so any address can serve as the source.
  int UsesSource(const void* source) override { return visible && source == shown; }
  int IsInUse() override { return visible; }
  std::string GetTraceLabel() const override { return "Loop Gain"; }
  const void* shown;
  bool visible;
  int calcCount = 0;
};

// Sixty stacked diamonds have 2^60 paths from top to bottom: any walk that
// follows every path would never finish.
class StackedDiamonds : public DataFlow, public ::testing::WithParamInterface<bool> {
 protected:
  // Each level splits the joint into a left and a right source that meet again in the next joint.
  // Sixty levels of three sources plus the top make 181 nodes, with the trace as the only user at
  // the bottom.
  void Build(Trace* trace) {
    top = Source("Top");
    LoggingSource* joint = top;
    for (int level = 0; level < 60; ++level) {
      LoggingSource* left = Source("L" + std::to_string(level));
      LoggingSource* right = Source("R" + std::to_string(level));
      LoggingSource* next = Source("J" + std::to_string(level));
      joint->AddUser(left, -1, 1);
      joint->AddUser(right, -1, 1);
      left->AddUser(next, -1, 1);
      right->AddUser(next, -1, 1);
      joint = next;
    }
    joint->AddUser(trace, -1, 1);
  }
  LoggingSource* top = nullptr;
};

TEST_P(StackedDiamonds, WalksVisitEachNodeOnce) {
  const bool visible = GetParam();
  Trace trace(&doc, visible);
  Build(&trace);
  // The answer comes from the trace at the bottom, through all sixty levels, so it follows the
  // trace's visibility.
  EXPECT_EQ(top->IsInUse(), visible ? 1 : 0);
  EXPECT_EQ(top->UsesSource(&doc), visible ? 1 : 0);
  EXPECT_EQ(top->UsesSource(nullptr), 0);
  EXPECT_EQ(top->IsIdle(), 1);
  // Expected arrivals on the nodes below are enough to make the top count as busy; ResetPending
  // must clear them before the real pass.
  top->AddPending();
  EXPECT_EQ(top->IsIdle(), 0);
  EXPECT_EQ(top->AllUsersIdle(), 0);
  top->ResetPending();
  EXPECT_EQ(top->IsIdle(), 1);
  ExpectAllIdle();

  top->Changed(1);
  // One log entry per source, 181 in all, since the trace keeps its own counter. The check of each
  // source's count then rules out that one ran twice while another was missed.
  EXPECT_EQ(log.size(), sources.size());
  for (auto& s : sources) EXPECT_EQ(s->calcCount, 1) << s->name;
  EXPECT_EQ(trace.calcCount, 1);
  sources.clear();  // before the trace goes
}

INSTANTIATE_TEST_SUITE_P(Shown, StackedDiamonds, ::testing::Values(true, false));

}  // namespace
