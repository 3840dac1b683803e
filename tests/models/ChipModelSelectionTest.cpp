// Tests of the active chip model: selection and the one-time move of the data users.
#include <gtest/gtest.h>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"
#include "design/ChipType.h"
#include "design/DividerSettings.h"
#include "models/ChipModelSelection.h"
#include "models/PLLSynthChipI.h"
#include "tests/models/StubSynthChip.h"

namespace {

// A chip that answers every abstract query with a constant of its own.
class FakeChip : public StubSynthChip {
 public:
  FakeChip(YAWorkbookDocObject* parent, double gain) : StubSynthChip(kName, parent), gain(gain) {}
  double GetNormalPhaseDetectorGain() override { return gain; }
  double GetPhaseDetectorGain() override { return gain; }

  double gain;
  bool active = false;
};

class CountingUser : public YADataUser {
 public:
  void Calculate(YARecalcManager*, int) override { ++count; }
  int count = 0;
};

void SetActive(PLLSynthChipI* chip, bool on) { static_cast<FakeChip*>(chip)->active = on; }

int CountLinks(const PLLSynthChipI& chip) {
  int n = 0;
  for (YADataLink* l = chip.FirstUserLink(); l; l = l->next) ++n;
  return n;
}

class Selection : public ::testing::Test {
 protected:
  CYAWorkbookDoc doc;
  FakeChip full{&doc, 1.0};
  FakeChip simple{&doc, 2.0};
  ChipModelSelection selection{&full, &simple, &SetActive};
  CountingUser analysis;
};

TEST_F(Selection, AFreshSystemAnswersFromTheFullChip) {
  EXPECT_EQ(&full, selection.GetActive());
  EXPECT_TRUE(full.active);
  EXPECT_FALSE(simple.active);
  EXPECT_EQ(PLLSynthChipI::kNoNoise, selection.GetActive()->GetPNFloor());
  EXPECT_EQ(0.0, simple.GetDeviationResolution());  // FSK deviation quantises to 0
  EXPECT_EQ(0, simple.GetMaxDeviationWord());
}

TEST_F(Selection, UsersMoveOncePerRealChange) {
  full.AddUser(&analysis, 0xFFFFFFFF, 1);
  selection.Select(true);
  EXPECT_EQ(&simple, selection.GetActive());
  EXPECT_TRUE(simple.active);
  EXPECT_FALSE(full.active);
  EXPECT_EQ(1, CountLinks(simple));
  EXPECT_EQ(0, CountLinks(full));

  // A second special-chip design moves nothing: a user that meanwhile
  // subscribed to the dormant full chip stays there.
  CountingUser report;
  full.AddUser(&report, 0xFFFFFFFF, 1);
  selection.Select(true);
  EXPECT_EQ(1, CountLinks(simple));
  EXPECT_EQ(1, CountLinks(full));

  selection.Select(false);
  EXPECT_EQ(&full, selection.GetActive());
  EXPECT_EQ(2, CountLinks(full));
  EXPECT_EQ(0, CountLinks(simple));
}

TEST_F(Selection, MovedUsersRecalculateOnTheNewChip) {
  full.AddUser(&analysis, 0xFFFFFFFF, 1);
  selection.Select(true);
  doc.GetRecalcManager()->autoRecalc = 1;
  full.Changed(1);
  EXPECT_EQ(0, analysis.count);
  simple.Changed(1);
  EXPECT_EQ(1, analysis.count);
}

}  // namespace
