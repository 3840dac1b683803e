// The VCO guide in the "Select Device" dialog offscreen, over the VCO libraries the build ships: the rows a
// design's range lets through, their cells, the library link, the row handed back, and renders of each list.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "design/PLLContext.h"
#include "library/VCOSelectorGuide.h"
#include "platform/gui/ListCtrlEx.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "tests/library/TestLibraryHost.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kShippedVCOFolder = std::string(OSTREL_BINARY_DIR) + "/data/libraries/VCO/";

// A cell by its column's header, as the header reads.
using Cells = std::vector<std::pair<std::string, std::string>>;

struct ExpectedRow {
  std::string part;
  Cells cells;
};

// Figures written from the readable sources of the shipped libraries, not from their caches.
struct GuideCase {
  const char* name;
  int listType;
  double minOutput;
  double maxOutput;
  const char* caption;
  std::vector<ExpectedRow> rows;
  std::vector<std::string> absentHeaders;
  int chosenRow;
  const char* libraryLink;  // the maker's address over the first row's library cell, "" for none
};

void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }

class VCOGuideDialog : public testing::TestWithParam<GuideCase> {
 protected:
  // The shipped folder is copied: the guide writes its catalogue caches beside the libraries.
  void SetUp() override {
    for (const char* file : {"Orvane_VCO.ldr", "Halvard_VCO.lib", "searchOrder.txt"}) {
      std::error_code ec;
      fs::copy_file(kShippedVCOFolder + file, host.Folder("Libs/VCO") + file, ec);
      ASSERT_FALSE(ec) << file << ": " << ec.message();
    }
  }

  TestLibraryHost host;
};

int ColumnOf(platform::gui::CListCtrlEx* list, const std::string& header) {
  for (int c = 0; c < list->columnCount(); ++c)
    if (list->headerItem()->text(c) == QString::fromStdString(header)) return c;
  return -1;
}

TEST_P(VCOGuideDialog, ListsTheShippedVCOsThatSuitTheDesignAndRenders) {
  const GuideCase& c = GetParam();
  PLLContext design;
  design.minOutputFrequency = c.minOutput;
  design.maxOutputFrequency = c.maxOutput;
  VCOSelectorGuide guide(&design);
  guide.SetListType(c.listType);
  platform::gui::SelectorGuideDialog dialog(guide);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), c.caption);
  EXPECT_TRUE(host.messages.empty()) << host.messages.front();
  EXPECT_TRUE(host.errorTexts.empty());

  platform::gui::CListCtrlEx* list = dialog.List();
  ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(c.rows.size()));
  EXPECT_EQ(list->headerItem()->text(0), "Part Number");
  EXPECT_EQ(list->headerItem()->text(1), "Library");
  for (const std::string& header : c.absentHeaders) EXPECT_EQ(ColumnOf(list, header), -1) << header;
  for (std::size_t r = 0; r < c.rows.size(); ++r) {
    const ExpectedRow& row = c.rows[r];
    QTreeWidgetItem* item = list->topLevelItem(static_cast<int>(r));
    EXPECT_EQ(item->text(0).toStdString(), row.part);
    for (const auto& [header, text] : row.cells) {
      const int column = ColumnOf(list, header);
      ASSERT_GE(column, 0) << header;
      EXPECT_EQ(item->text(column).toStdString(), text) << row.part << ", " << header;
    }
  }

  // Every column fits its widest cell and every line of its header.
  const QFontMetrics cellMetrics = list->fontMetrics();
  const QFontMetrics headerMetrics = list->header()->fontMetrics();
  for (int col = 0; col < list->columnCount(); ++col) {
    for (const QString& line : list->headerItem()->text(col).split('\n'))
      EXPECT_GE(list->columnWidth(col), headerMetrics.horizontalAdvance(line)) << line.toStdString();
    for (int r = 0; r < list->topLevelItemCount(); ++r)
      EXPECT_GE(list->columnWidth(col), cellMetrics.horizontalAdvance(list->topLevelItem(r)->text(col)));
  }
  list->HoverAt(QPoint(list->header()->sectionViewportPosition(1) + 5,
                       list->visualItemRect(list->topLevelItem(0)).center().y()));
  EXPECT_EQ(dialog.StatusLine()->text().toStdString(), c.libraryLink);

  // The scroll bars follow the columns' widths once the posted layout has run.
  QCoreApplication::processEvents();
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(guitest::SaveRenders(&dialog, c.name));
  list->setCurrentItem(list->topLevelItem(c.chosenRow));
  dialog.accept();
  ASSERT_NE(guide.GetSelection(), nullptr);
  EXPECT_EQ(guide.GetSelection()->partName, c.rows[c.chosenRow].part);
}

// Halvard's HMV-1000A (0.9-1.1 GHz) and HMV-LX900 (0.78-1.02 GHz) cover 0.95-1.0 GHz; Orvane's only VCO,
// OVC-1250, starts at 1.2 GHz. The LX900 names no supply or output power and its maker no web address. A law
// of Kv alone spans no tuning voltages, whatever V1 and V2 say. Their noise at 10 kHz is the floor raised by
// 10 log10((1 + (corner/f)^2)(1 + flicker corner/f)): -158 + 10 log10(226 x 1.5) = -132.7 for the 1000A,
// -160 + 10 log10(65) = -141.9 for the LX900.
const GuideCase kCases[] = {
    {"vco-selector-guide",
     1,
     0.95e9,
     1.0e9,
     "Choose VCO",
     {{"HMV-1000A",
       {{"Library", "Halvard_VCO"},
        {"Fmin\n(MHz)", "900"},
        {"Fmax\n(MHz)", "1100"},
        {"Kv\n(MHz/V)", "42.0"},
        {"Vmin\n(Volts)", "0"},
        {"Vmax\n(Volts)", "0"},
        {"PN(10k)\n(dBc/Hz)", "-133"},
        {"Pout\n(dBm)", "3.00"},
        {"Vcc\n(Volts)", "5.00"}}},
      {"HMV-LX900",
       {{"Library", "Halvard_VCO"},
        {"Fmin\n(MHz)", "780"},
        {"Fmax\n(MHz)", "1020"},
        {"Kv\n(MHz/V)", "30.0"},
        {"PN(10k)\n(dBc/Hz)", "-142"},
        {"Pout\n(dBm)", ""},
        {"Vcc\n(Volts)", ""}}}},
     {"Output", "Icc\n(mA)", "PN(100k)\n(dBc/Hz)", "Pulling\n(\u00b1ppm)"},
     1,
     "http://halvard-microwave.example"},
    // The scrambled library first. OVC-1250 gives its phase noise as one level at 10 kHz. HMV-LX900 reaches
    // 1.22-1.28 GHz with an external inductor: from (0.78/1.22)^2 x 4.5 nH - 1.2 nH = 0.64 nH to
    // (1.02/1.28)^2 x 4.5 nH - 1.2 nH = 1.66 nH, inside its 1-10 nH limits.
    {"vco-selector-guide-both-libraries",
     1,
     1.22e9,
     1.28e9,
     "Choose VCO",
     {{"OVC-1250",
       {{"Library", "Orvane_VCO"},
        {"Fmin\n(MHz)", "1200"},
        {"Fmax\n(MHz)", "1300"},
        {"Kv\n(MHz/V)", "18.0"},
        {"Vmin\n(Volts)", "1.00"},
        {"Vmax\n(Volts)", "4.00"},
        {"PN(10k)\n(dBc/Hz)", "-112"},
        {"Pout\n(dBm)", "5.00"},
        {"Vcc\n(Volts)", "5.00"}}},
      {"HMV-LX900", {{"Library", "Halvard_VCO"}, {"Fmax\n(MHz)", "1020"}}}},
     {},
     0,
     "http://orvane.example"},
    // OVX-100 pulls 50 ppm about 100 MHz, its Kv of 20 ppm/V there is 100 MHz x 20e-6 = 2000 Hz/V; OVX-122S
    // sits at 122.88 MHz.
    {"vcxo-selector-guide",
     2,
     100e6,
     100e6,
     "Choose VCXO",
     {{"OVX-100",
       {{"Library", "Orvane_VCO"},
        {"Pulling\n(\u00b1ppm)", "50.0"},
        {"Kv\n(Hz/V)", "2000"},
        {"Vmin\n(Volts)", "0.500"},
        {"Vmax\n(Volts)", "2.80"},
        {"PN(10k)\n(dBc/Hz)", "-150"},
        {"Stability\n(\u00b1ppm)", "2.50"},
        {"Tmin\n(deg C)", "-40.0"},
        {"Tmax\n(deg C)", "85.0"}}}},
     {"Freq\n(MHz)", "Fmin\n(MHz)", "Kv\n(MHz/V)", "Pout\n(dBm)"},
     0,
     ""},
};

INSTANTIATE_TEST_SUITE_P(Shipped, VCOGuideDialog, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GuideCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
