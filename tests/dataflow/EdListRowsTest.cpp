// Tests of the headless parameter list's row tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataflow/EdListRows.h"

namespace {

// Collects the rows' texts in the order given, so a single vector comparison checks both which
// children a row has and their order.
std::vector<std::string> Texts(const std::vector<EdListRow*>& rows) {
  std::vector<std::string> out;
  for (EdListRow* r : rows) out.push_back(r->GetText());
  return out;
}

TEST(EdListRows, RowsNestAndKeepTheirOrder) {
  EdListRows list;
  EdListRow* chip = list.AddRow("Chip", 0);
  ASSERT_TRUE(chip);
  EdListRow* mode = list.AddRow("Mode", chip->id);
  EdListRow* pd = list.AddRow("Phase Detector", chip->id);
  // The third argument is the id of the sibling to follow, so this row lands between "Mode" and
  // "Phase Detector" although it is added last.
  list.AddRow("Ref Amp", chip->id, mode->id);  // placed after "Mode"
  EXPECT_EQ((std::vector<std::string>{"Mode", "Ref Amp", "Phase Detector"}),
            Texts(list.GetChildren(chip->id)));
  EXPECT_EQ(chip->id, list.GetParentId(pd->id));
  EXPECT_EQ(pd, list.FindRow(pd->id));
  // No row has the id 999, so nothing is added and the count below covers just the four rows
  // above.
  EXPECT_EQ(nullptr, list.AddRow("orphan", 999));
  EXPECT_EQ(4, list.CountRows());
}

TEST(EdListRows, HiddenParentHidesItsRowsAndRemovalTakesSubRows) {
  EdListRows list;
  EdListRow* top = list.AddRow("Phase Detector", 0);
  EdListRow* rset = list.AddRow("Rset", top->id);
  EdListRow* vx = list.AddRow("Vx", rset->id);
  EXPECT_TRUE(list.IsShown(vx->id));
  EXPECT_EQ(1, top->SetVisible(0));
  // Visibility was changed on the top row alone; "Vx", two levels below it, is not shown because
  // IsShown also depends on the rows above.
  EXPECT_FALSE(list.IsShown(vx->id));
  top->SetVisible(1);
  // The id is copied first because removing "Rset" takes "Vx" with it, and the pointer must not be
  // read after that.
  const int vxId = vx->id;
  EXPECT_EQ(1, list.RemoveRow(rset));
  EXPECT_EQ(nullptr, list.FindRow(vxId));
  EXPECT_TRUE(list.GetChildren(top->id).empty());
  // Removing null also answers 1 but takes nothing away: the top row is still counted.
  EXPECT_EQ(1, list.RemoveRow(nullptr));
  EXPECT_EQ(1, list.CountRows());
  list.RecalcLayout();
  EXPECT_EQ(1, list.GetLayoutCount());
}

}  // namespace
