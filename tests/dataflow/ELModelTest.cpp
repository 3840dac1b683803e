// Tests of the model choice parameter: option modes, owner-checked choices, Not Used and the archive form.
#include <gtest/gtest.h>

#include "dataflow/ELModel.h"
#include "dataflow/EdListRow.h"
#include "dataflow/YAUpdateSource.h"
#include "platform/core/Archive.h"

namespace {

class Owner : public YAUpdateSource {
 public:
  int CheckUpdate(int id) override {
    checked.push_back(id);
    return accept;
  }
  int accept = 1;
  std::vector<int> checked;
};

TEST(ELModel, OnOffAndIdentifiedChoices) {
  ELModel m;
  m.Init("HiK Mode", nullptr, 43, nullptr, 0, 0);
  m.SetOnOffChoices(1, 1);
  EXPECT_EQ("ON", m.GetText());
  EXPECT_EQ(1, m.GetOptionIndex());
  EXPECT_TRUE(m.IsEditable());
  m.SetOnOffChoices(2, -1);
  EXPECT_EQ("disabled", m.GetText());
  const CStringWithID one[] = {{7, "Frac B"}};
  m.SetChoices(one, 1, -1);
  EXPECT_FALSE(m.IsEditable());  // a single choice cannot be changed
  EXPECT_EQ(7, m.GetOptionIndex());
  EXPECT_EQ(1, m.SelectById(7));
  EXPECT_EQ(0, m.SelectById(8));
}

TEST(ELModel, OwnerRefusalAndUnknownTextsChangeNothing) {
  Owner owner;
  ELModel m;
  const std::vector<std::string> texts = {"Normal", "FL Off", "FL Always"};
  m.Init("Mode", &owner, 3, &texts, ELModelFlags::TextList, 20101);
  EXPECT_EQ("Normal", m.GetText());
  EXPECT_EQ(0, m.SelectByText("Turbo", 1));
  EXPECT_TRUE(owner.checked.empty());
  owner.accept = 0;
  EXPECT_EQ(0, m.SelectByText("FL Always", 1));
  EXPECT_EQ("Normal", m.GetText());
  EXPECT_EQ(0, m.GetCurrentIndex());
  owner.accept = 1;
  EXPECT_EQ(1, m.SelectByText("FL Always", 1));
  EXPECT_EQ(2, m.GetCurrentIndex());
  EXPECT_EQ((std::vector<int>{3, 3}), owner.checked);
  EXPECT_EQ(0, m.StepSelection(1));  // already the last entry
}

TEST(ELModel, NotUsedShowsItsTextAndLeavingRestoresTheChoice) {
  ELModel m;
  m.Init("Ref Amp", nullptr, 23, nullptr, 0, 0);
  m.SetChoicesFromStrings({"Amp A", "Amp B"});
  m.SelectIndex(1, 0);
  m.SetUnused(1, 1);
  EXPECT_EQ("Not Used", m.GetText());
  m.SetUnused(1, 1);
  EXPECT_TRUE(m.IsUnused());
  m.SetUnused(0, 1);
  EXPECT_EQ("Amp B", m.GetText());
}

TEST(ELModel, ArchiveRoundTripKeepsChoicesAndSelection) {
  ELModel m;
  m.Init("Specify", nullptr, 67, nullptr, 0, 20121);
  const CStringWithID pairs[] = {{1, "Slew Rate"}, {2, "Sine Amp"}, {3, "Sine Power"}};
  m.SetChoices(pairs, 3, 3);
  platform::Archive out = platform::Archive::ForStoring("t.pll");
  m.Serialize(out);
  ELModel n;
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "t.pll");
  n.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ("Sine Power", n.GetText());
  EXPECT_EQ(3, n.GetOptionIndex());
  EXPECT_EQ("Specify", n.GetName());
  EXPECT_EQ(20121, n.GetHelpId());
  platform::Archive again = platform::Archive::ForStoring("t.pll");
  n.Serialize(again);
  EXPECT_EQ(out.Bytes(), again.Bytes());
  // Cut anywhere, the record is refused with the archive's error.
  std::vector<std::uint8_t> cut(out.Bytes().begin(), out.Bytes().end() - 3);
  platform::Archive short_ = platform::Archive::FromBytes(cut, "t.pll");
  ELModel o;
  EXPECT_THROW(o.Serialize(short_), platform::ArchiveError);
}

TEST(ELModel, CellsCarryTheNoiseIcon) {
  ELModel m;
  m.Init("Chip", nullptr, 1, nullptr, ELModelFlags::TextList | ELModelFlags::NoiseSwitch, 20100);
  EdListRow row;
  m.CreateCells(&row);
  ASSERT_NE(nullptr, m.GetIconCell());
  EXPECT_EQ(ELIconImage::NoiseOn, m.GetIconCell()->GetImage());
  m.SetNoiseSwitch(0, 0);
  EXPECT_EQ(ELIconImage::NoiseOff, m.GetIconCell()->GetImage());
  EXPECT_EQ(20100, row.helpId);
  m.ReleaseCells();
  EXPECT_EQ(0, row.CountSubItems());
}

}  // namespace
