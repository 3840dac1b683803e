// Tests of the model choice parameter: option modes, owner-checked choices, Not Used and the archive form.
#include <gtest/gtest.h>

#include "dataflow/ELModel.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YAUpdateSource.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"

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

// A version-4 record laid out field by field: flag word, text, name, index,
// help id, label, option list, option array, then the choices when the flag
// word holds IdChoices.
std::vector<std::uint8_t> StoredChoice(std::uint32_t flags, const std::string& text, int index,
                                       const std::vector<std::string>& list,
                                       const std::vector<CStringWithID>& choices) {
  platform::Archive out = platform::Archive::ForStoring("t.pll");
  out.WriteUInt16(4);
  out.WriteUInt32(flags);
  out.WriteString(text);
  out.WriteString("Ref Doubler");
  out.WriteInt32(index);
  out.WriteInt32(0);
  out.WriteString("");
  out.WriteStringList(list);
  out.WriteStringList({});
  if (flags & ELModelFlags::IdChoices) {
    out.WriteInt32(static_cast<std::int32_t>(choices.size()));
    for (const CStringWithID& c : choices) {
      out.WriteInt32(c.id);
      out.WriteString(c.text);
    }
  }
  return out.Bytes();
}

struct StoredChoiceCase {
  const char* what;
  std::uint32_t flags;
  const char* text;
  int index;
  const char* shownText;  // after the load
  int shownIndex;
  const char* message;  // "" for none
};

class ELModelLoad : public testing::TestWithParam<StoredChoiceCase> {};

// After a load the index names the option whose text is shown, and a second
// save and reopen gives the same choice without a word.
TEST_P(ELModelLoad, IndexAndTextNameOneChoice) {
  const StoredChoiceCase& c = GetParam();
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped(boxes);
  const std::vector<CStringWithID> onOff = {{0, "disabled"}, {1, "enabled"}};
  const std::vector<std::string> list = {"Amp A", "Amp B"};
  ELModel m;
  platform::Archive in = platform::Archive::FromBytes(StoredChoice(c.flags, c.text, c.index, list, onOff));
  m.Serialize(in);
  EXPECT_EQ(c.shownText, m.GetText()) << c.what;
  EXPECT_EQ(c.shownIndex, m.GetCurrentIndex()) << c.what;
  ASSERT_EQ(boxes.Shown().size(), *c.message ? 1u : 0u) << c.what;
  if (*c.message) {
    EXPECT_EQ(c.message, boxes.Shown()[0].text) << c.what;
  }

  platform::Archive out = platform::Archive::ForStoring("t.pll");
  m.Serialize(out);
  ELModel again;
  platform::Archive reopened = platform::Archive::FromBytes(out.Bytes());
  again.Serialize(reopened);
  EXPECT_EQ(m.GetText(), again.GetText()) << c.what;
  EXPECT_EQ(m.GetCurrentIndex(), again.GetCurrentIndex()) << c.what;
  EXPECT_EQ(m.GetOptionIndex(), again.GetOptionIndex()) << c.what;
  EXPECT_EQ(boxes.Shown().size(), *c.message ? 1u : 0u) << c.what;
}

constexpr std::uint32_t kId = ELModelFlags::IdChoices;
constexpr std::uint32_t kList = ELModelFlags::TextList;
constexpr std::uint32_t kOff = ELModelFlags::IdChoices | ELModelFlags::NotUsed;
constexpr const char* kMaybe =
    "The stored choice \"maybe\" of \"Ref Doubler\" is not one of its options; \"disabled\" is used instead.";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Records, ELModelLoad, testing::Values(
    StoredChoiceCase{"text wins over index",     kId,  "disabled", 1,    "disabled", 0, ""},
    StoredChoiceCase{"index beyond, text good",  kId,  "enabled",  4096, "enabled",  1, ""},
    StoredChoiceCase{"text no option",           kId,  "maybe",    1,    "disabled", 0, kMaybe},
    StoredChoiceCase{"neither",                  kId,  "maybe",    4096, "disabled", 0, kMaybe},
    StoredChoiceCase{"text list, text no option", kList, "Amp C",  1,    "Amp A",    0,
        "The stored choice \"Amp C\" of \"Ref Doubler\" is not one of its options; \"Amp A\" is used instead."},
    StoredChoiceCase{"not used keeps its index", kOff, "Not Used", 1,    "Not Used", 1, ""},
    StoredChoiceCase{"not used, index beyond",   kOff, "Not Used", 4096, "Not Used", 0,
        "The stored choice number 4096 of \"Ref Doubler\" is not one of its options; \"disabled\" is used instead."},
    StoredChoiceCase{"free text is any text",    0,    "anything", 3,    "anything", 3, ""},
    StoredChoiceCase{"no options, a text left over", ELModelFlags::StringArray, "OFF", 0, "", 0, ""}));
// clang-format on

// Texts with a NUL inside (a damaged record, or one written from such a text) are whole texts: the stored
// text names the option equal to it, not the first option, and the next save keeps every byte.
TEST(ELModel, StoredTextsWithANulAreComparedWhole) {
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped(boxes);
  const std::string low("Lo\0w", 4), high("Hi\0gh", 5), cut("Hi", 2);
  const std::vector<CStringWithID> choices = {{0, "Nominal"}, {1, low}, {2, high}};
  const std::vector<std::uint8_t> bytes = StoredChoice(kId, high, 2, {}, choices);
  ELModel m;
  platform::Archive in = platform::Archive::FromBytes(bytes);
  m.Serialize(in);
  EXPECT_EQ(high, m.GetText());
  EXPECT_EQ(2, m.GetOptionIndex());
  EXPECT_TRUE(boxes.Shown().empty());
  platform::Archive out = platform::Archive::ForStoring("t.pll");
  m.Serialize(out);
  EXPECT_EQ(bytes, out.Bytes());
  // Selecting by index keeps the whole text too.
  m.SelectIndex(1, 0);
  EXPECT_EQ(low, m.GetText());
  // A text that is only the part before the NUL is no option.
  ELModel n;
  platform::Archive cutIn = platform::Archive::FromBytes(StoredChoice(kId, cut, 2, {}, choices));
  n.Serialize(cutIn);
  EXPECT_EQ(0, n.GetOptionIndex());
  EXPECT_EQ(1u, boxes.Shown().size());
}

// An owner that chooses again after loading takes the stray choice instead of the box, and reports it
// once it has chosen, naming what it chose.
TEST(ELModel, AnOwnerThatChoosesAgainReportsTheStrayChoiceItself) {
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped(boxes);
  const std::vector<CStringWithID> onOff = {{0, "disabled"}, {1, "enabled"}};
  ELModel m;
  std::string stray = "left over";
  platform::Archive good = platform::Archive::FromBytes(StoredChoice(kId, "enabled", 1, {}, onOff));
  m.Serialize(good, &stray);
  EXPECT_EQ("", stray);
  platform::Archive in = platform::Archive::FromBytes(StoredChoice(kId, "maybe", 1, {}, onOff));
  m.Serialize(in, &stray);
  EXPECT_EQ("\"maybe\"", stray);
  EXPECT_TRUE(boxes.Shown().empty());
  m.SelectIndex(1, 0);
  m.ReportStrayChoice(stray);
  EXPECT_EQ(
      (std::vector<std::string>{"The stored choice \"maybe\" of \"Ref Doubler\" is not one of its options; "
                                "\"enabled\" is used instead."}),
      boxes.Texts());
}

// A user reaches an option holding a NUL as any other: stepping to it names it whole.
TEST(ELModel, SteppingReachesAnOptionHoldingANul) {
  const std::vector<std::string> texts = {"Nominal", std::string("Lo\0w", 4), std::string("Hi\0gh", 5)};
  ELModel m;
  m.Init("Band", nullptr, 3, &texts, ELModelFlags::TextList, 0);
  EXPECT_EQ(1, m.StepSelection(1));
  EXPECT_EQ(texts[1], m.GetText());
  EXPECT_EQ(1, m.GetCurrentIndex());
  EXPECT_EQ(1, m.StepSelection(1));
  EXPECT_EQ(texts[2], m.GetText());
  EXPECT_EQ(2, m.GetCurrentIndex());
}

TEST(ELModel, NotUsedLoadedLeavesItForTheStoredChoice) {
  ELModel m;
  platform::Archive in =
      platform::Archive::FromBytes(StoredChoice(kOff, "Not Used", 1, {}, {{0, "disabled"}, {1, "enabled"}}));
  m.Serialize(in);
  EXPECT_TRUE(m.IsUnused());
  m.SetUnused(0, 0);
  EXPECT_EQ("enabled", m.GetText());
  EXPECT_EQ(1, m.GetOptionIndex());
}

TEST(ELModel, ADeletedRowTakesTheIconAndTheRowWithIt) {
  ELModel m;
  m.Init("Chip", nullptr, 1, nullptr, ELModelFlags::TextList | ELModelFlags::NoiseSwitch, 20100);
  EdListRows list;
  EdListRow* row = list.AddRow("", 0);
  m.CreateCells(row);
  ASSERT_NE(nullptr, m.GetIconCell());
  ASSERT_EQ(1, list.RemoveRow(row));
  EXPECT_EQ(nullptr, m.GetIconCell());
  EXPECT_EQ(nullptr, m.GetRow());
  m.SetNoiseSwitch(0, 1);
  m.SetLabel("Synthesizer");
  m.SetHelpId(7);
  m.ReleaseCells();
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
