// Tests of the plain "Select Device" list: column specification, sort order, preselection, the chosen row,
// column sizing, the dialog's widening and the web-link check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ListTable.h"
#include "platform/core/SelectorGuide.h"
#include "platform/core/WebLink.h"

namespace {

using platform::ColumnData;
using platform::ListTable;
using platform::SelectorGuide;

TEST(SelectorGuideColumns, LaterFieldsOverwriteTheLastColumnAndPrefixesSetKind) {
  SelectorGuide guide;
  guide.SetColumnCount(3);
  guide.SetColumnTitles("A\t$B\t~C\tD");
  ASSERT_EQ(guide.columns.size(), 3u);
  EXPECT_EQ(guide.columns[0].title, "A");
  EXPECT_EQ(guide.columns[0].kind, ColumnData::kText);
  EXPECT_EQ(guide.columns[1].title, "B");
  EXPECT_EQ(guide.columns[1].kind, ColumnData::kNumber);
  EXPECT_EQ(guide.columns[2].title, "D");
  EXPECT_EQ(guide.columns[2].shown, 1);
  EXPECT_EQ(guide.columns[2].kind, ColumnData::kText);
  for (const ColumnData& c : guide.columns) EXPECT_EQ(c.width, 50);
}

struct FieldCase {
  const char* field;
  const char* title;
  int shown;
  int kind;
};

class SelectorGuideField : public testing::TestWithParam<FieldCase> {};

TEST_P(SelectorGuideField, OneFieldGivesOneColumn) {
  const FieldCase& c = GetParam();
  SelectorGuide guide;
  guide.SetColumnCount(2);
  guide.SetColumnTooltips("tip\ttip");
  guide.SetColumnTitles(std::string("Part\t") + c.field);
  EXPECT_EQ(guide.columns[1].title, c.title);
  EXPECT_EQ(guide.columns[1].shown, c.shown);
  EXPECT_EQ(guide.columns[1].kind, c.kind);
  EXPECT_EQ(guide.columns[1].tooltip, "");  // a specification empties the tooltips
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, SelectorGuideField, testing::Values(
    FieldCase{"$", "", 1, ColumnData::kNumber},
    FieldCase{"", "", 0, ColumnData::kText},
    FieldCase{"~Output", "Output", 0, ColumnData::kText},
    FieldCase{"$DivN", "DivN", 1, ColumnData::kNumber},
    FieldCase{"Config", "Config", 1, ColumnData::kText}));
// clang-format on

// The wizard's kind of chooser: three rows, number column DivN.
class SelectorGuideRows : public testing::Test {
 protected:
  void SetUp() override {
    guide.SetColumnCount(3);
    guide.SetColumnTitles("Config\t$DivN\t~Hidden");
    guide.SetColumnTooltips("Configuration\tDivider");
  }
  void Fill(int preselect, bool setRows = true) {
    if (setRows) guide.SetRows(&texts, preselect);
    guide.FillList(list, nullptr);
  }
  int RowOf(const std::string& first) const {
    for (int i = 0; i < list.ItemCount(); ++i)
      if (list.ItemText(i, 0) == first) return i;
    return -1;
  }

  std::vector<std::string> texts{"gamma\t100", "alpha\t9", "beta\t20"};
  SelectorGuide guide;
  ListTable list;
};

TEST_F(SelectorGuideRows, PreselectsByRowAndReturnsTheRowIdWhereverTheSortPutsIt) {
  Fill(2);
  // Sorted by the first column: alpha, beta, gamma.
  EXPECT_EQ(list.ItemText(0, 0), "alpha");
  EXPECT_EQ(list.ItemText(1, 1), "20");
  EXPECT_EQ(list.ColumnCount(), 2);  // the hidden column is not listed
  EXPECT_EQ(guide.columns[2].listColumn, -1);
  // Row 2 is "beta"; it stays selected after the sort.
  EXPECT_EQ(list.SelectionMark(), RowOf("beta"));
  // The user picks the row of the second text and accepts.
  list.Select(RowOf("alpha"));
  guide.Accept(list);
  EXPECT_EQ(guide.GetSelection(), 1);
  EXPECT_EQ(guide.selectedItem, RowOf("alpha"));
}

TEST_F(SelectorGuideRows, WithoutRowsToPreselectNothingIsSelected) {
  Fill(-1, false);
  EXPECT_EQ(list.ItemCount(), 0);
  EXPECT_EQ(list.SelectionMark(), -1);
  guide.Accept(list);
  EXPECT_EQ(guide.GetSelection(), -1);
}

TEST_F(SelectorGuideRows, AcceptingWithNoRowSelectedGivesMinusOne) {
  Fill(-1);
  EXPECT_EQ(list.SelectionMark(), -1);
  guide.Accept(list);
  EXPECT_EQ(guide.GetSelection(), -1);
}

TEST_F(SelectorGuideRows, NumberColumnSortsByValueAndARepeatReverses) {
  Fill(-1);
  list.SortOnColumn(1);
  EXPECT_EQ(list.ItemText(0, 0), "alpha");  // 9 < 20 < 100, though "100" < "20" < "9" as text
  EXPECT_EQ(list.ItemText(2, 0), "gamma");
  list.SortOnColumn(1);
  EXPECT_EQ(list.ItemText(0, 0), "gamma");
  EXPECT_EQ(list.ItemText(2, 0), "alpha");
}

TEST(ListTableSort, CellOrderIsAStrictWeakOrdering) {
  const std::vector<std::string> cells{"", "abc", "ABC", "10", "9.5", "-3", "1e3", "x7", "10 ", "nan", "b"};
  for (int kind : {ColumnData::kText, ColumnData::kNumber}) {
    for (const auto& a : cells) {
      EXPECT_FALSE(platform::CellLess(kind, a, a)) << a;
      for (const auto& b : cells) {
        EXPECT_FALSE(platform::CellLess(kind, a, b) && platform::CellLess(kind, b, a)) << a << " " << b;
        for (const auto& c : cells) {
          const bool ab = platform::CellLess(kind, a, b), bc = platform::CellLess(kind, b, c);
          EXPECT_TRUE(!(ab && bc) || platform::CellLess(kind, a, c)) << a << " " << b << " " << c;
          // Incomparability is transitive too.
          const bool eqab = !ab && !platform::CellLess(kind, b, a);
          const bool eqbc = !bc && !platform::CellLess(kind, c, b);
          EXPECT_TRUE(!(eqab && eqbc) || (!platform::CellLess(kind, a, c) && !platform::CellLess(kind, c, a)))
              << a << " " << b << " " << c;
        }
      }
    }
  }
  EXPECT_TRUE(platform::CellLess(ColumnData::kNumber, "9.5", "10"));
  EXPECT_TRUE(platform::CellLess(ColumnData::kNumber, "", "-3"));  // an empty cell before every number
  EXPECT_TRUE(platform::CellLess(ColumnData::kText, "10", "9.5"));
}

TEST(ListTableSize, AutoSizeTakesTheWiderOfCellsAndHeaderLines) {
  std::vector<ColumnData> columns(2);
  columns[0].title = "Part";
  columns[1].title = "Fmax\n(MHz)";
  ListTable list;
  list.SetMeasure([](const std::string& s) { return 10 * static_cast<int>(s.size()); });
  list.SetTwoLineHeader(true);
  list.SetColumns(columns);
  list.InsertItem(0, "KX100-LONG", nullptr);  // 10 characters
  list.SetItemText(0, 1, "1");
  list.AutoSizeColumns(1);
  EXPECT_EQ(list.GetColumn(0).width, 100 + ListTable::kCellMargin);
  EXPECT_EQ(list.GetColumn(1).width, 50 + 10);  // "(MHz)" plus the width of "m"
  list.WidenColumn(0, 5);
  EXPECT_EQ(list.GetTotalColumnWidth(), 112 + 5 + 60);
}

struct WidenCase {
  int left, width, listWidth, needed, screenLeft, screen;
  int newLeft, newWidth;
};

class DialogWidening : public testing::TestWithParam<WidenCase> {};

TEST_P(DialogWidening, GrowsBothWaysUpToNineTenthsOfTheScreen) {
  const WidenCase& c = GetParam();
  const platform::DialogSpan span =
      platform::WidenDialogForList(c.left, c.width, c.listWidth, c.needed, c.screenLeft, c.screen);
  EXPECT_EQ(span.left, c.newLeft);
  EXPECT_EQ(span.width, c.newWidth);
}

// Worked by hand: target = min(width + needed - list, screen * 9 / 10), half = (target - width) / 2;
// the edges are measured from the screen's own left edge and its right edge, screenLeft + screen.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DialogWidening, testing::Values(
    WidenCase{500, 400, 380, 480, 0, 2000, 450, 500},         // half 50 each side
    WidenCase{20, 400, 380, 480, 0, 2000, 20, 500},           // too near the left edge: right moves twice
    WidenCase{2000, 300, 280, 99999, 0, 4000, 350, 3600},     // capped at 3600, the list then scrolls
    WidenCase{500, 400, 500, 480, 0, 2000, 500, 400},         // wide enough: nothing moves
    WidenCase{500, 400, 380, 381, 0, 2000, 500, 400},         // half 0: nothing moves
    WidenCase{100, 300, 280, 9999, 0, 450, 48, 352},          // the right edge would leave the screen: it stays
    // A second screen right of the first, 1920 to 4480: 10 from its edge, the right moves twice by 852.
    WidenCase{1930, 600, 580, 99999, 1920, 2560, 1930, 2304},
    // A screen left of the first, -2560 to 0: the left moves by 852, the right would pass 0 and stays.
    WidenCase{-700, 600, 580, 99999, -2560, 2560, -1552, 1452}));
// clang-format on

struct LinkCase {
  const char* text;
  const char* address;  // empty: refused
};

class WebLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(WebLinks, OnlyOneHttpAddressIsOpened) {
  const LinkCase& c = GetParam();
  const std::optional<std::string> address = platform::WebLinkAddress(c.text);
  if (*c.address == '\0') {
    EXPECT_FALSE(address) << c.text;
  } else {
    EXPECT_EQ(address.value_or("(refused)"), c.address);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, WebLinks, testing::Values(
    LinkCase{"kestrel.example/kx100.pdf", "http://kestrel.example/kx100.pdf"},
    LinkCase{"https://kestrel.example/a", "https://kestrel.example/a"},
    LinkCase{"HTTP://kestrel.example", "HTTP://kestrel.example"},
    LinkCase{"file:///etc/passwd", ""},
    LinkCase{"javascript:alert(1)", ""},
    LinkCase{"kestrel.example/a b.pdf", ""},
    LinkCase{"kestrel.example\" --new-window", ""},
    LinkCase{"http://", ""},
    LinkCase{"user@evil.example", ""},
    LinkCase{"", ""}));
// clang-format on

class RecordingLinks : public platform::WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

TEST(WebLinkSink, RefusedTextsNeverReachTheDesktop) {
  RecordingLinks sink;
  platform::WebLinkSink* old = platform::SetWebLinkSink(&sink);
  EXPECT_TRUE(platform::OpenWebLink("kestrel.example"));
  EXPECT_FALSE(platform::OpenWebLink("ftp://kestrel.example"));
  platform::SetWebLinkSink(old);
  EXPECT_EQ(sink.opened, std::vector<std::string>{"http://kestrel.example"});
}

}  // namespace

namespace {

TEST(SelectorGuideLayout, ButtonsAtTheBottomRightListAboveAndTooSmallLeavesThemAlone) {
  // 600 x 400 client, buttons 75 x 23, hint 39, status 13; the rectangles worked out by hand.
  const std::optional<platform::SelectorLayout> l = platform::LayOutSelectorGuide(600, 400, 75, 23, 39, 13);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->cancel, (platform::Rect{505, 369, 580, 392}));
  EXPECT_EQ(l->help, (platform::Rect{505, 341, 580, 364}));
  EXPECT_EQ(l->ok, (platform::Rect{420, 369, 495, 392}));
  EXPECT_EQ(l->hint, (platform::Rect{5, 353, 415, 392}));
  EXPECT_EQ(l->status, (platform::Rect{3, 338, 503, 351}));
  EXPECT_EQ(l->list, (platform::Rect{5, 5, 595, 333}));
  EXPECT_FALSE(platform::LayOutSelectorGuide(600, 116, 75, 23, 39, 13));  // below three hint heights
  EXPECT_TRUE(platform::LayOutSelectorGuide(300, 117, 75, 23, 39, 13));
  EXPECT_FALSE(platform::LayOutSelectorGuide(299, 400, 75, 23, 39, 13));  // below four button widths
}

}  // namespace
