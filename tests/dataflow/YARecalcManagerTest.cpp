// Tests of the recalculation manager: AutoRecalc, F9 and Ctrl+F9, owed passes, validation, warnings, error
// reports.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataFlowNodes.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YARecordingShell.h"
#include "dataflow/YATextMessageLog.h"
#include "foundation/Exceptions.h"
#include "platform/core/RecordingSinks.h"

namespace {

using Lines = std::vector<std::string>;

// Expected second in the window whenever an exception ends a pass. A validation error reported
// through ReportParamError stops the recalculation without this line.
const char* const kTerminated = "\tProcessing Terminated due to error";
// Last line of the closing summary. A pass that yields neither a warning nor an error writes no
// summary, so this hint is then absent too.
const char* const kHelpHint =
    "\t\tFor help on messages, right click on the message and select 'Message Help'";

// A document that counts its completion hook.
class CountingDoc : public CYAWorkbookDoc {
 public:
  using CYAWorkbookDoc::CYAWorkbookDoc;
  // Replaces the base hook without calling it, so in these tests the end of a pass leaves nothing
  // behind but the count.
  void OnRecalcComplete() override { ++completions; }
  int completions = 0;
};

// S -> A -> U, plus an unrelated source T.
class Manager : public ::testing::Test {
 protected:
  // T feeds nobody. When a change of T makes S, A or U run, the cause must therefore be queued or
  // owed work left from an earlier pass, and many tests below rely on that.
  Manager() {
    doc.SetMessageWindow(&window);
    s = Source("S");
    a = Source("A");
    t = Source("T");
    s->AddUser(a, -1, 1);
    a->AddUser(&u, -1, 1);
  }
  // The vector owns the node and the caller gets a plain pointer. That pointer stays good when the
  // vector grows, because growing moves the unique_ptrs and not the nodes they hold.
  LoggingSource* Source(const std::string& name) {
    sources.push_back(std::make_unique<LoggingSource>(&doc, name, &log));
    return sources.back().get();
  }
  YARecalcManager& manager() { return *doc.GetRecalcManager(); }
  // Used after failed passes as well as good ones: a pass cut short by an exception must still
  // bring both counts of every node back to zero, or they would carry over into the next pass. U
  // is checked separately because it is not in the sources vector.
  void ExpectAllIdle() {
    for (auto& node : sources) {
      EXPECT_EQ(node->GetPendingCount(), 0) << node->name;
      EXPECT_EQ(node->GetArrivedCount(), 0) << node->name;
    }
    EXPECT_EQ(u.GetPendingCount(), 0);
    EXPECT_EQ(u.GetArrivedCount(), 0);
  }
  // Makes node throw once, the next time it recomputes.
  template <class Thrown>
  void ThrowOnce(LoggingSource* node, Thrown thrown) {
    // The hook clears itself before it throws, so the repeat of the failed pass gets through. A
    // test that needs a second failure has to call ThrowOnce again.
    node->onCalculate = [node, thrown](YARecalcManager*) {
      node->onCalculate = nullptr;
      throw thrown;
    };
  }

  // Declared first because U is built with its address and writes to it; members are built in this
  // order and destroyed in reverse.
  CalcLog log;
  LoggingUser u{"U", &log};
  YATextMessageLog window;
  // Receives the wait cursor calls made during passes, which lets a test check that shows and
  // hides balance.
  YARecordingShell shell;
  YAScopedShell scopedShell{&shell};
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  // Its place matters. It comes after the window, the shell and the message sink, which must
  // outlive it, and before the sources, which are destroyed first while the document and its
  // manager still exist.
  CountingDoc doc{"Design1"};
  std::vector<std::unique_ptr<LoggingSource>> sources;
  LoggingSource* s = nullptr;
  LoggingSource* a = nullptr;
  LoggingSource* t = nullptr;
};

TEST_F(Manager, AutoRecalcOffQueuesAndSwitchingItOnRunsThePendingPass) {
  // The command is a toggle. Recalculation starts switched on, so this call turns it off and the
  // second one turns it on again, running the pending pass before it returns.
  doc.OnAutoRecalc();
  EXPECT_FALSE(doc.IsAutoRecalcChecked());
  s->Changed(1);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(manager().IsQueued(s));

  doc.OnAutoRecalc();
  EXPECT_TRUE(doc.IsAutoRecalcChecked());
  // A full pass of what changed: S and what depends on it, not T.
  EXPECT_EQ(log, (CalcLog{"S", "A", "U"}));
  // 0 marks a pass over what changed; OnRecalcAll leaves 1 here.
  EXPECT_EQ(s->lastForce, 0);
  EXPECT_FALSE(manager().IsRecalcOwed());
  ExpectAllIdle();

  // The queue still holds S; the next change only drains it.
  EXPECT_TRUE(manager().IsQueued(s));
  log.clear();
  t->Changed(1);
  // S was computed by the pass above, so taking it off the queue costs no second computation. Had
  // it been computed again, S, A and U would stand in the log beside T.
  EXPECT_EQ(log, (CalcLog{"T"}));
  EXPECT_FALSE(manager().IsQueued(s));
}

TEST_F(Manager, AnEditReportedThroughNotifySourceChangedLeavesTheDocumentUnmodified) {
  // Goes straight to the manager. The document is marked modified on the way through Changed,
  // which this call bypasses.
  manager().NotifySourceChanged(s);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(log.empty());  // nothing of interest changed
  s->Changed(1);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(Manager, ManualRecalcComputesWhatChangedRecalcAllEverything) {
  doc.OnManualRecalc();
  // Nothing has changed since the fixture was built, so a pass over changes finds no node to
  // compute.
  EXPECT_TRUE(log.empty());
  doc.OnRecalcAll();
  // The sum is compared, not the whole log, because T is unrelated to the others and may run at
  // any point. Only the order S, A, U is fixed, by the two checks that follow.
  EXPECT_EQ(CountOf(log, "S") + CountOf(log, "A") + CountOf(log, "T") + CountOf(log, "U"), 4);
  EXPECT_LT(PositionOf(log, "S"), PositionOf(log, "A"));
  EXPECT_LT(PositionOf(log, "A"), PositionOf(log, "U"));
  for (auto& node : sources) EXPECT_EQ(node->lastForce, 1) << node->name;
  // Two commands, two completions: the first pass reaches the hook although it computed nothing.
  EXPECT_EQ(doc.completions, 2);
  ExpectAllIdle();
}

TEST_F(Manager, ARecalculationErrorIsWrittenWithTheTerminationLineAndTheSummary) {
  ThrowOnce(a, XRecalc(1503, "Unable to fit R2"));
  s->Changed(1);
  // The number printed is the code less 1000, so 1503 appears as 503. The error line comes first,
  // then the termination line, then the summary, which is written even with 0 warnings because the
  // pass failed.
  EXPECT_EQ(window.Lines(), (Lines{"\tError 503: Loop Filter - Unable to fit R2", kTerminated,
                                   "\t\t0 warnings,  processing complete ", kHelpHint}));
  // The help context is built from the full code, not from the printed 503: 1503 + 196608 =
  // 198111.
  EXPECT_EQ(window.HelpContextOfLine(0), 1503 + 0x30000);
  // S itself was computed without trouble, yet it stays queued. That is what makes the next change
  // or F9 start again from S and reach U.
  EXPECT_TRUE(manager().IsQueued(s));
  EXPECT_NE(u.GetInputMask(), 0u);  // marked for recomputation
  ExpectAllIdle();
  // With a window attached the error goes there alone; message boxes are for a document without
  // one.
  EXPECT_TRUE(boxes.Shown().empty());
}

// How the failed pass is repeated: by the next change, or by F9.
class FailedIncremental : public Manager, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedIncremental, IsRepeatedWithEverythingDownstream) {
  // false repeats the pass by a change of the unrelated T, true by F9.
  const bool byF9 = GetParam();
  ThrowOnce(a, XRecalc(1503, "Unable to fit R2"));
  s->Changed(1);
  // A is in the log although it threw, so a node is logged before its hook runs. U is missing
  // because the pass ended before reaching it.
  EXPECT_EQ(log, (CalcLog{"S", "A"}));
  log.clear();
  if (byF9)
    doc.OnManualRecalc();
  else
    t->Changed(1);
  // S is computed again too, although it succeeded the first time: the repeat covers the whole
  // path from the queued source and does not resume at the node that failed.
  EXPECT_EQ(CountOf(log, "S"), 1);
  EXPECT_EQ(CountOf(log, "A"), 1);
  EXPECT_EQ(CountOf(log, "U"), 1);
  // T runs only where it was itself changed, which shows that the repeat after F9 is limited to
  // the failed part.
  EXPECT_EQ(CountOf(log, "T"), byF9 ? 0 : 1);
  EXPECT_LT(PositionOf(log, "A"), PositionOf(log, "U"));
  // The lines of the failed pass are gone as well, so a new pass starts with an emptied window.
  EXPECT_EQ(window.Lines(), Lines{});  // no warning, no error: no summary
  ExpectAllIdle();
}

INSTANTIATE_TEST_SUITE_P(Repeat, FailedIncremental, ::testing::Values(false, true));

// A failed Recalc of everything is repeated for everything before the next
// request or change, even one that asks for what changed only.
class FailedRecalcAll : public Manager, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedRecalcAll, IsRepeatedForEverything) {
  // false repeats by F9, true by a change of T. F9 asks for changes only, and the owed pass must
  // still cover everything.
  const bool byChange = GetParam();
  ThrowOnce(a, XRecalc(1502, "Fmin must be < Fmax"));
  doc.OnRecalcAll();
  EXPECT_TRUE(manager().IsRecalcOwed());
  EXPECT_TRUE(manager().IsOwedForEverything());
  log.clear();
  // Passes store 0 or 1 here, so -1 still being there afterwards would mean that the node was not
  // recomputed.
  for (auto& node : sources) node->lastForce = -1;
  if (byChange)
    t->Changed(1);
  else
    doc.OnManualRecalc();
  EXPECT_FALSE(manager().IsRecalcOwed());
  for (auto& node : sources) {
    // At least once, not exactly once: in the case with a change, T may run in the owed pass and
    // again for its own change. For the same reason the next check accepts 0 as well as 1.
    EXPECT_GE(CountOf(log, node->name), 1) << node->name;
    EXPECT_NE(node->lastForce, -1) << node->name;
  }
  // S did not change, so only the owed pass can have computed it, and the 1 shows that this pass
  // kept its demand for everything.
  EXPECT_EQ(s->lastForce, 1);
  // Exactly once, since T does not feed U and the request that follows the owed pass gives U
  // nothing new to do.
  EXPECT_EQ(CountOf(log, "U"), 1);
  ExpectAllIdle();
}

INSTANTIATE_TEST_SUITE_P(Repeat, FailedRecalcAll, ::testing::Values(false, true));

TEST_F(Manager, AChangeWaitsWhileTheOwedRecalculationFailsAgain) {
  ThrowOnce(a, XRecalc(1502, "x"));
  doc.OnRecalcAll();
  // Armed a second time because the first hook cleared itself when it threw. The texts x and y
  // tell the two failures apart.
  ThrowOnce(a, XRecalc(1502, "y"));
  log.clear();
  t->Changed(1);
  EXPECT_TRUE(manager().IsRecalcOwed());
  // The change of T is not lost when the owed pass fails: it stays queued for a later attempt.
  EXPECT_TRUE(manager().IsQueued(t));
  EXPECT_EQ(CountOf(log, "U"), 0);
  // The first line is from the second failure, so the message of the first was cleared before the
  // new attempt.
  EXPECT_EQ(window.Lines().front(), "\tError 502: Freq Domain - y");
  ExpectAllIdle();
}

struct SummaryCase {
  // Number of AddWarning calls the hook makes, and also the count expected from the manager.
  int warnings;
  // The whole window content. It is empty for 0 warnings, and the summary line says "1 warning"
  // but "2 warnings".
  Lines expected;
};

class Summary : public Manager, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(Summary, CountsWarningsInTheClosingLine) {
  const SummaryCase& c = GetParam();
  a->onCalculate = [&c](YARecalcManager* run) {
    // The last argument, 0, allows repeats: code 1601 is written and counted for each call. The
    // numbered texts keep the lines distinguishable.
    for (int i = 0; i < c.warnings; ++i)
      run->AddWarning(1601, ("LBW failed to converge " + std::to_string(i)).c_str(), 0);
  };
  s->Changed(1);
  EXPECT_EQ(window.Lines(), c.expected);
  EXPECT_EQ(manager().GetWarningCount(), c.warnings);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counts, Summary, ::testing::Values(
    SummaryCase{0, {}},
    SummaryCase{1, {"\tWarning 601- Internal Error - LBW failed to converge 0",
                    "\t\t1 warning,  processing complete ", kHelpHint}},
    SummaryCase{2, {"\tWarning 601- Internal Error - LBW failed to converge 0",
                    "\tWarning 601- Internal Error - LBW failed to converge 1",
                    "\t\t2 warnings,  processing complete ", kHelpHint}}));
// clang-format on

TEST_F(Manager, AWarningGivenOnceIsWrittenAndCountedOncePerClearing) {
  // Three calls with the once argument set to 1. The second 1610 is dropped because its line is
  // already in the window, leaving two lines and a count of 2. With no window nothing can be
  // dropped and the same calls count 3.
  a->onCalculate = [](YARecalcManager* run) {
    run->AddWarning(1610, nullptr, 1);
    run->AddWarning(1610, nullptr, 1);
    run->AddWarning(1611, nullptr, 1);
  };
  // The second pass must give the same two lines again. "Once" lasts until the window is cleared
  // for the next pass, not for the life of the document.
  for (int pass = 0; pass < 2; ++pass) {
    s->Changed(1);
    EXPECT_EQ(window.Lines(),
              (Lines{"\tWarning 610: Cannot set Fastlock Icp to 4x normal Icp",
                     "\tWarning 611: Cannot achieve contiguous channels with this prescaler ratio",
                     "\t\t2 warnings,  processing complete ", kHelpHint}));
  }
  // Without a window there is nothing to look in: every warning counts.
  doc.SetMessageWindow(nullptr);
  s->Changed(1);
  EXPECT_EQ(manager().GetWarningCount(), 3);
}

TEST_F(Manager, ReportersAreAskedAfterThePassUntilTheyHaveNothingLeft) {
  // Traced: the first pass lowers it to 1, the answer is true and A stays a reporter. The second
  // lowers it to 0, the answer is false and A is taken off.
  int left = 2;
  // A joins the reporters while the pass is running and is asked only after the computing is done.
  a->onCalculate = [this](YARecalcManager* run) { run->AddPostRecalcSource(a); };
  a->reportWarnings = [&left](LoggingSource* self) {
    self->GetManager()->AddWarning(1603, nullptr, 0);
    return --left > 0;
  };
  s->Changed(1);
  EXPECT_TRUE(manager().IsReporter(a));
  a->onCalculate = nullptr;
  t->Changed(1);  // A is not recomputed but still asked
  EXPECT_FALSE(manager().IsReporter(a));
  // With a null text the message is looked up by its code. The number in the line need not be the
  // code less 1000: 1603 is written as 620.
  EXPECT_EQ(window.Lines().front(), "\tWarning 620: Phase Noise Table frequencies outside Freq Domain range");
}

TEST_F(Manager, AnErrorOfAnotherParameterBlocksRecalculationUntilItIsMended) {
  bool bad = true;
  // A result of 1 lets the recalculation go on. For a bad value the hook hands back what
  // ReportParamError returns, and that call also writes the line and puts A on the error list.
  a->validate = [&bad](LoggingSource* self, int id) {
    if (!bad) return 1;
    return self->ReportParamError(id, 3, 1503, "R2 must be > 0", 1);
  };
  doc.OnRecalcAll();
  // Validation comes before any computing, so not even S, which lies upstream of the bad
  // parameter, has run.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(manager().IsOnErrorList(a));
  EXPECT_TRUE(manager().IsRecalcOwed());
  // Unlike an exception, a failed validation adds neither the termination line nor a summary.
  EXPECT_EQ(window.Lines(), (Lines{"\tError 503: Loop Filter - R2 must be > 0"}));

  t->Changed(1);  // the owed pass is tried first and fails validation again
  EXPECT_TRUE(log.empty());
  // Still one line after two attempts, since each attempt starts from a cleared window.
  EXPECT_EQ(window.Lines(), (Lines{"\tError 503: Loop Filter - R2 must be > 0"}));

  bad = false;
  // A was not edited. It comes off the error list because the change of T has the listed sources
  // validated again, and A now answers 1.
  t->Changed(1);
  EXPECT_FALSE(manager().IsOnErrorList(a));
  EXPECT_FALSE(manager().IsRecalcOwed());
  // T is due twice, for its own change and in the owed pass over everything, yet it is computed
  // once.
  EXPECT_EQ(CountOf(log, "T"), 1);
  EXPECT_EQ(CountOf(log, "U"), 1);
}

struct ForeignCase {
  const char* name;
  // Throws the exception of the case when called from inside the calculation of A.
  std::function<void()> raise;
  const char* line;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ForeignCase. It makes failure messages show the name instead of raw bytes.
void PrintTo(const ForeignCase& c, std::ostream* out) { *out << c.name; }

class ForeignException : public Manager, public ::testing::WithParamInterface<ForeignCase> {};

// Exceptions without a code of their own still get a numbered line: 602 for the two memory kinds,
// 600 for the rest. For bad_alloc nothing follows the dash, because its what() text differs
// between libraries. An int carries no text at all and gets a fixed one.
TEST_P(ForeignException, EndsThePassAndLeavesTheManagerUsable) {
  const ForeignCase& c = GetParam();
  a->onCalculate = [this, &c](YARecalcManager*) {
    a->onCalculate = nullptr;
    c.raise();
  };
  s->Changed(1);
  EXPECT_EQ(window.Lines(), (Lines{c.line, kTerminated, "\t\t0 warnings,  processing complete ", kHelpHint}));
  ExpectAllIdle();
  EXPECT_FALSE(manager().IsRecalculating());

  log.clear();
  t->Changed(1);
  // A and U run although only T changed: the failed pass is repeated for a foreign exception just
  // as for an XRecalc.
  EXPECT_EQ(CountOf(log, "A"), 1);
  EXPECT_EQ(CountOf(log, "U"), 1);
  ExpectAllIdle();
  log.clear();
  doc.OnRecalcAll();
  // Four entries for four nodes: nothing is skipped and nothing is left over from the failed pass
  // to be run twice.
  EXPECT_EQ(log.size(), 4u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, ForeignException, ::testing::Values(
    ForeignCase{"runtime_error", [] { throw std::runtime_error("boom"); }, "\tError 600: Internal Error - boom"},
    ForeignCase{"XError", [] { throw XError("Vector subscript out of range", 0); }, "\tError 600: Internal Error - Vector subscript out of range"},
    ForeignCase{"XMemError", [] { throw XMemError("Vector::Vector"); }, "\tError 602: Out of Memory - Vector::Vector"},
    ForeignCase{"bad_alloc", [] { throw std::bad_alloc(); }, "\tError 602: Out of Memory - "},
    ForeignCase{"int", [] { throw 42; }, "\tError 600: Internal Error - unexpected exception"}));
// clang-format on

TEST_F(Manager, AnErrorWithoutCodeNamesItsSource) {
  // With code 0 there is no number and no help to offer, so the line starts with the source
  // instead of a tab and "Error". The suffix is appended as it is and has to bring its own leading
  // space.
  XRecalc error(0, "division by zero");
  error.source = "LoopFilter::Synthesize";
  error.suffix = " (C1)";
  ThrowOnce(a, error);
  s->Changed(1);
  EXPECT_EQ(window.Lines(), (Lines{"In LoopFilter::Synthesize Error: division by zero (C1)", kTerminated,
                                   "\t\t0 warnings,  processing complete ", kHelpHint}));
}

TEST_F(Manager, WithoutAWindowErrorsGoToMessageBoxes) {
  doc.SetMessageWindow(nullptr);
  ThrowOnce(a, XRecalc(1503, "Unable to fit R2"));
  s->Changed(1);
  XRecalc plain(0, "division by zero");
  plain.source = "Chip";
  ThrowOnce(a, plain);
  s->Changed(1);
  XRecalc handled(1503, "shown already");
  // Marks the error as already shown to the user. The pass still fails, but no box is raised for
  // it.
  handled.reported = 1;
  ThrowOnce(a, handled);
  s->Changed(1);
  manager().ShowError(1200, "Comparison Frequency must be > 0");
  // With a null text the message comes from the string table under the code.
  manager().ShowError(1505, nullptr);
  // Boxes raised with a string-table id get its help context; a literal text none.
  const auto& r = boxes.Shown();
  // Five errors but four boxes, as the one marked reported raises none. ASSERT rather than EXPECT,
  // since the lines below index all four entries.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].text, "Error 503: Loop Filter - Unable to fit R2");
  EXPECT_EQ(r[0].helpId, 1503 + 0x30000);
  EXPECT_EQ(r[1].text, "In Chip Error: division by zero");
  EXPECT_EQ(r[1].helpId, 0);
  EXPECT_EQ(r[2].text, "Error 200: System Specifications - Comparison Frequency must be > 0");
  EXPECT_EQ(r[2].helpId, 1200 + 0x30000);
  EXPECT_EQ(r[3].text, "Error 505: Zero Loop Gain at Design Frequency");
  EXPECT_EQ(r[3].helpId, 1505 + 0x30000);
  for (const auto& box : r) EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
  EXPECT_GT(shell.WaitCursorShows(), 0);
  // The passes above ended in exceptions, and still each show of the wait cursor was matched by a
  // hide.
  EXPECT_EQ(shell.WaitCursorDepth(), 0);
}

TEST_F(Manager, ARecalculationAskedForFromInsideAPassRunsWhenThePassEnds) {
  a->onCalculate = [this](YARecalcManager* run) {
    // Cleared first, so that the pass asked for below does not ask for another.
    a->onCalculate = nullptr;
    // A change made during a pass is held back: T is not among the first three entries of the log,
    // which belong to the running pass.
    t->Changed(1);
    run->Recalc(1);
    EXPECT_TRUE(manager().IsRecalcOwed());  // owed, not run inside the pass
  };
  s->Changed(1);
  // The change's pass, then everything once more before the edit returns.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ((CalcLog{log[0], log[1], log[2]}), (CalcLog{"S", "A", "U"}));
  // The sum gives 2 for S and A, once in the change's pass and once in the full one, and 1 for T,
  // whose own change is covered by the full pass. Wrapping "T" in std::string compares the text
  // and not the pointers.
  for (const char* node : {"S", "A", "T"})
    EXPECT_EQ(CountOf(log, node), 1 + (node != std::string("T"))) << node;
  EXPECT_EQ(CountOf(log, "U"), 2);
  EXPECT_EQ(s->lastForce, 1);
  EXPECT_FALSE(manager().IsRecalcOwed());
  EXPECT_FALSE(manager().IsRecalculating());
  ExpectAllIdle();
}

TEST_F(Manager, ARecalculationAskedForInsideItsOwnPassIsRunThenOwed) {
  // A component that asks again on every pass: the requests are run a few times,
  // then the last stays owed instead of looping for ever.
  int asked = 0;
  // This hook does not clear itself, so each repeat brings a new request.
  a->onCalculate = [&asked](YARecalcManager* run) {
    ++asked;
    run->Recalc(1);
  };
  doc.OnRecalcAll();
  // Loose bounds on purpose: more than 1 shows that a request was run again, less than 20 that the
  // repeats stop. The manager's exact limit can change without touching this test.
  EXPECT_GT(asked, 1);
  EXPECT_LT(asked, 20);
  EXPECT_TRUE(manager().IsRecalcOwed());
  EXPECT_TRUE(manager().IsOwedForEverything());
  EXPECT_FALSE(manager().IsRecalculating());
  ExpectAllIdle();
  a->onCalculate = nullptr;
  log.clear();
  doc.OnManualRecalc();  // the owed recalculation is of everything
  // T neither changed nor depends on A, so its one run shows that the owed request was still for
  // everything.
  EXPECT_EQ(CountOf(log, "T"), 1);
  EXPECT_FALSE(manager().IsRecalcOwed());
}

TEST_F(Manager, UnregisteringTakesASourceOffEveryList) {
  auto extra = std::make_unique<LoggingSource>(&doc, "X", &log);
  extra->validate = [](LoggingSource* self, int id) { return self->ReportParamError(id, 1, 1500, "bad", 1); };
  extra->reportWarnings = [](LoggingSource*) { return 1; };
  // With automatic recalculation off, the change below leaves X queued instead of computing it at
  // once.
  manager().autoRecalc = 0;
  extra->Changed(1);
  manager().AddPostRecalcSource(extra.get());
  // Runs the validation, which fails for X and so puts it on the third list, the error list.
  doc.OnRecalcAll();
  const YADataSource* gone = extra.get();
  EXPECT_TRUE(manager().IsQueued(gone));
  EXPECT_TRUE(manager().IsOnErrorList(gone));
  EXPECT_TRUE(manager().IsReporter(gone));
  // Destroying the source is enough to unregister it. From here on its address serves only to ask
  // the lists about it.
  extra.reset();
  EXPECT_FALSE(manager().IsRegistered(gone));
  EXPECT_FALSE(manager().IsQueued(gone));
  EXPECT_FALSE(manager().IsOnErrorList(gone));
  EXPECT_FALSE(manager().IsReporter(gone));
  EXPECT_EQ(manager().autoRecalc, 0);  // restored after the Recalc
}

}  // namespace

namespace {

TEST_F(Manager, AValidationThatThrowsIsReportedAndStopsThePass) {
  // Puts A on the error list outside any pass. Without this the change of T would not validate A,
  // and the throwing hook would not be reached.
  a->ReportParamError(-1, 3, 1503, "R2 must be > 0", 1);
  ASSERT_TRUE(manager().IsOnErrorList(a));
  a->validate = [](LoggingSource*, int) -> int { throw std::runtime_error("validation failed"); };
  // Drops the line just written by ReportParamError, so that the check below sees only what the
  // pass writes.
  window.Clear();
  EXPECT_NO_THROW(t->Changed(1));
  EXPECT_EQ(window.Lines(), (Lines{"\tError 600: Internal Error - validation failed", kTerminated,
                                   "\t\t0 warnings,  processing complete ", kHelpHint}));
  EXPECT_TRUE(log.empty());  // nothing recomputed on a failed validation
  // The change of T survives the failed validation, and A stays listed because the exception left
  // its error undecided.
  EXPECT_TRUE(manager().IsQueued(t));
  EXPECT_TRUE(manager().IsOnErrorList(a));
  EXPECT_FALSE(manager().IsRecalculating());
  EXPECT_EQ(manager().autoRecalc, 1);

  // Errors reported afterwards are listed again.
  s->ReportParamError(-1, 3, 1200, "Comparison Frequency must be > 0", 1);
  EXPECT_TRUE(manager().IsOnErrorList(s));
  // Leaves A as the only source whose validation fails in the next step.
  s->validate = [](LoggingSource*, int) { return 1; };

  // A full recalculation whose validation throws stays owed.
  a->validate = [](LoggingSource*, int) -> int { throw XError("Vector subscript out of range", 0); };
  EXPECT_NO_THROW(doc.OnRecalcAll());
  EXPECT_TRUE(manager().IsRecalcOwed());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(window.Lines().front(), "\tError 600: Internal Error - Vector subscript out of range");

  a->validate = nullptr;
  t->Changed(1);
  EXPECT_FALSE(manager().IsRecalcOwed());
  // The log was empty until this change, so 1 is the total for U over the whole test.
  EXPECT_EQ(CountOf(log, "U"), 1);
  ExpectAllIdle();
}

}  // namespace
