// The guard between the program's work and the event loop: nothing thrown goes further, the user is told,
// and commands sent by menus, buttons and pop-up menus all pass through it.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "platform/core/Commands.h"
#include "platform/core/EventGuard.h"
#include "platform/core/RecordingSinks.h"

namespace {

// An error record of the program's own kind: no base class, as the engine's records are.
struct OwnRecord {
  const char* text;
};

// Rethrowing is the way to learn the type behind an exception_ptr. The catch-all keeps foreign
// exceptions from leaving the describer.
std::string DescribeOwnRecord(std::exception_ptr thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const OwnRecord& r) {
    return std::string("own: ") + r.text;
  } catch (...) {
    return "other";
  }
}

// Installs a describer for one scope and puts back the one SetFailureDescriber returned. Without
// the restore, a describer set in one test would still be in force in the next.
struct ScopedDescriber {
  explicit ScopedDescriber(platform::FailureDescriber d) : previous(platform::SetFailureDescriber(d)) {}
  ~ScopedDescriber() { platform::SetFailureDescriber(previous); }
  platform::FailureDescriber previous;
};

class Guard : public ::testing::Test {
 protected:
  // Declared before the scoped sink, which is built from it: members are built in this order and
  // destroyed in reverse, so the sink outlives its registration.
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
};

struct ThrowCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*thrower)();
  const char* shown;
};

// clang-format off
const ThrowCase kThrowCases[] = {
    {"runtime_error", [] { throw std::runtime_error("disk gone"); }, "Saving: disk gone"},
    {"bad_alloc", [] { throw std::bad_alloc(); }, "Saving: Out of memory"},
    {"int", [] { throw 7; }, "Saving: An unexpected error occurred"},
};
// clang-format on

TEST_F(Guard, WhateverTheWorkThrowsIsShownAfterItsContextAndGoesNoFurther) {
  for (const ThrowCase& c : kThrowCases) {
    SCOPED_TRACE(c.name);
    // The rows share one fixture, so without this the count of one box would fail from the second
    // row on.
    boxes.Clear();
    bool threw = true;
    // RunGuarded returns false when the work threw, hence the negation. The box text is the
    // context, a colon and the description, as in "Saving: disk gone".
    EXPECT_NO_THROW(threw = !platform::RunGuarded(c.thrower, "Saving"));
    EXPECT_TRUE(threw);
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ(c.shown, boxes.Shown()[0].text);
    EXPECT_EQ(platform::MessageIcon::Error, boxes.Shown()[0].icon);
  }
}

TEST_F(Guard, WorkThatCompletesShowsNothing) {
  int runs = 0;
  EXPECT_TRUE(platform::RunGuarded([&] { ++runs; }));
  EXPECT_EQ(1, runs);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(Guard, TheProgramsDescriberNamesItsOwnRecordsAndAFailingOneFallsBack) {
  {
    ScopedDescriber own(DescribeOwnRecord);
    EXPECT_FALSE(platform::RunGuarded([] { throw OwnRecord{"range"}; }));
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ("own: range", boxes.Shown()[0].text);
  }
  // The first describer is already gone with its block. Emptying the boxes lets the count start
  // again at one.
  boxes.Clear();
  // The describer's own exception must not replace the one being reported: the box says "inner",
  // not "describer". No context is passed, so the text has no prefix.
  ScopedDescriber failing([](std::exception_ptr) -> std::string { throw std::logic_error("describer"); });
  EXPECT_FALSE(platform::RunGuarded([] { throw std::runtime_error("inner"); }));
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ("inner", boxes.Shown()[0].text);
}

// A target whose commands throw, as a command of a damaged design would.
class ThrowingTarget : public platform::CommandTarget {
 public:
  // While this is false a state query is answered with 1, so the command counts as enabled and
  // execution gets as far as the throw below.
  bool throwOnState = false;
  int OnCommand(unsigned id, int code, platform::CommandState*, void*) override {
    if (code == platform::CommandCode::UpdateState) {
      if (throwOnState) throw std::runtime_error("state");
      return 1;
    }
    throw std::runtime_error("command " + std::to_string(id));
  }
};

TEST_F(Guard, ACommandThatThrowsIsReportedWhetherABarOrAPopUpMenuSentIt) {
  ThrowingTarget target;
  EXPECT_FALSE(platform::ExecuteCommand(&target, 5));
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ(std::string(platform::kCommandFailed) + ": command 5", boxes.Shown()[0].text);

  platform::RecordingMenuHost menus;
  menus.choice = 6;
  platform::PopupMenu menu;
  menu.AddItem(6, "Six");
  // The menu call still returns true although the chosen command failed. The first box has not
  // been cleared, so this one is the second.
  EXPECT_TRUE(menus.TrackPopupMenu(menu, 0, 0, &target));
  ASSERT_EQ(2u, boxes.Shown().size());
  EXPECT_EQ(std::string(platform::kCommandFailed) + ": command 6", boxes.Shown()[1].text);
}

TEST_F(Guard, AStateThatCannotBeToldIsADisabledCommandWithoutABox) {
  ThrowingTarget target;
  target.throwOnState = true;
  EXPECT_FALSE(platform::QueryCommandState(&target, 5).IsEnabled());
  // The state is asked before the command is run, and the failed query already disables it. Had
  // the command itself been sent, its throw would have shown a box.
  EXPECT_FALSE(platform::ExecuteCommand(&target, 5));
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
