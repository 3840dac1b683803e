// Tests of the icon cell of a parameter row: shown and active states, redraws, clicks, text and read-only
// binding.
#include <gtest/gtest.h>

#include "TextViewFakes.h"

namespace {

class IconSource : public YAStringSource {
 public:
  int Notify(int tag, int kind, int arg) override {
    calls.push_back({tag, kind, arg});
    return 7;
  }
  int IsIconReadOnly(int tag) override { return tag == 3; }
  std::string GetIconText(int tag) override { return "icon " + std::to_string(tag); }
  struct Call {
    int tag, kind, arg;
  };
  std::vector<Call> calls;
};

TEST(ELIconSubItem, ClicksReachTheSourceOnlyWhileActive) {
  IconSource source;
  RecordingRow row;
  ELIconSubItem cell(2);
  cell.Bind(&source, 2, &row);
  EXPECT_EQ(cell.Click(), 0);  // a new cell is neither shown nor active
  cell.ShowInactive(1);
  EXPECT_EQ(cell.Click(), 0);
  EXPECT_TRUE(source.calls.empty());
  cell.ShowIcon(0);
  EXPECT_EQ(cell.Click(), 7);
  ASSERT_EQ(source.calls.size(), 1u);
  EXPECT_EQ(source.calls[0].tag, 2);
  EXPECT_EQ(source.calls[0].kind, 2);
  EXPECT_EQ(source.calls[0].arg, 0);
  cell.HideIcon(1);
  EXPECT_FALSE(cell.IsShown());
  EXPECT_EQ(cell.Click(), 0);
  EXPECT_EQ(row.redrawn.size(), 2u);  // ShowInactive and HideIcon asked for it
}

TEST(ELIconSubItem, MakeActiveRedrawsOnlyOnAChange) {
  RecordingRow row;
  ELIconSubItem cell(2);
  cell.Bind(nullptr, 2, &row);
  cell.MakeActive(0);
  EXPECT_TRUE(row.redrawn.empty());
  cell.MakeActive(1);
  cell.MakeActive(1);
  EXPECT_EQ(row.redrawn.size(), 1u);
  EXPECT_TRUE(cell.IsActive());
  cell.SetShown(1);  // never redraws
  EXPECT_EQ(row.redrawn.size(), 1u);
  ELIconSubItem loose(2);  // without a row nothing is redrawn, and nothing fails
  loose.ShowIcon(1);
  loose.MakeActive(0);
}

TEST(ELIconSubItem, TextAndReadOnlyComeFromTheSource) {
  IconSource source;
  ELIconSubItem cell(2);
  EXPECT_EQ(cell.GetText(), "");
  cell.Bind(&source, 3, nullptr);
  EXPECT_NE(cell.GetCellFlags() & EdListSubItem::kReadOnly, 0u);
  EXPECT_EQ(cell.GetText(), "icon 3");
  cell.Bind(&source, 2, nullptr);
  EXPECT_EQ(cell.GetCellFlags() & EdListSubItem::kReadOnly, 0u);
}

}  // namespace
