// Every label the design's parameter list can show fits its column in the shipped font: the list holds the
// rows of every chip model (those of other chips unlisted), so each is listed, opened and painted at its
// own depth.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CEdListViewWidget.h"
#include "dataflow/EdListRow.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/presentation/TutorialWorld.h"

namespace {

TEST(ParameterLabels, EveryLabelOfEveryChipModelFitsItsColumn) {
  TutorialWorld world;
  ASSERT_TRUE(world.Complete());
  CEdListViewWidget list;
  list.SetListStyle(0x0C | 0x11 | 0x33, 0);  // the workbook's styles and the design document's
  world.system->AttachParameterList(&list, 0);
  std::vector<EdListRow*> rows;
  std::function<void(int)> walk = [&](int parent) {
    for (EdListRow* row : list.GetChildren(parent)) {
      rows.push_back(row);
      walk(row->id);
    }
  };
  walk(0);
  ASSERT_GT(rows.size(), 200u);
  bool maxPrescalerFrequency = false;
  for (EdListRow* row : rows) {
    row->SetVisible(1);
    row->SetExpanded(1);
    maxPrescalerFrequency |= row->GetText() == "Max PS Out Freq";
  }
  EXPECT_TRUE(maxPrescalerFrequency);
  list.RecalcLayout();
  list.resize(list.GetPaneWidth(), list.GetLayoutHeight());
  guitest::Grab(&list, 1);  // painting measures each label against its column
  std::string cut;
  for (const EdListRow* row : rows)
    if (!row->laidOut || row->labelTruncated) cut += "\n" + row->GetText();
  EXPECT_EQ(cut, "") << "the label column ends at " << list.GetColumnEdge(0);
}

}  // namespace
