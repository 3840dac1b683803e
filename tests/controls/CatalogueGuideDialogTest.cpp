// The catalogue guides in the "Select Device" dialog offscreen: the chip guide filled from its caches,
// preselecting the design's chip, two-line VCO headers, and renders of both.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <chrono>
#include <filesystem>

#include "design/PLLContext.h"
#include "library/ChipSelectorGuide.h"
#include "library/PLLChipShortform.h"
#include "platform/core/Archive.h"
#include "platform/core/SaveFile.h"
#include "platform/gui/ListCtrlEx.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "tests/library/TestLibraryHost.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Builds chip records, stores them as catalogue caches in a temporary library folder layout, and
// opens the selector dialog on them. Chip fills one record and WriteCache serializes a list of
// them beside a library file. The test writes both caches and names the design's chip before it
// constructs the guide, then follows the data through the list, the status line and finally the
// guide's selection after the dialog is accepted.
PLLChipShortform Chip(const std::string& part, const std::string& config, double fMin, double fMax,
                      double floor, double vcc) {
  PLLChipShortform s;
  s.partName = part;
  s.manufacturer = "Veltronic";
  s.datasheetAddress = "veltronic.example/" + part + ".pdf";
  s.configuration = config;
  // An F in the part number adds the fractional option: QF6100 and KF4400 get both bits, QX2470
  // and QX1001 integer alone.
  s.options = PLLChipData::INTEGER_N | (part.find('F') != std::string::npos ? PLLChipData::FRACTIONAL_N : 0);
  s.fMinVCO = fMin;
  s.fMaxVCO = fMax;
  s.pdNoiseFloor = floor;
  s.vccMin = vcc;
  s.vccMax = vcc + 0.3;
  s.fMaxRef = 250e6;
  s.icc = 0.021;
  // One bit for each of the seven numeric values set above. A value added to this helper needs its
  // bit here too, or the record won't declare it present.
  s.presenceMask = PLLChipShortform::kHasFMinVCO | PLLChipShortform::kHasFMaxVCO |
                   PLLChipShortform::kHasPDNoiseFloor | PLLChipShortform::kHasVccMin |
                   PLLChipShortform::kHasVccMax | PLLChipShortform::kHasFMaxRef | PLLChipShortform::kHasIcc;
  return s;
}

void WriteCache(TestLibraryHost& host, const std::string& title, std::vector<PLLChipShortform>& chips) {
  // The library's content is no real catalogue, so the rows the test finds have to come from the
  // .sfm cache of the same name.
  const std::string library = host.Write("Libs/Chip/" + title + ".lib", "placeholder");
  const std::string cache = host.Folder("Libs/Chip") + title + ".sfm";
  platform::Archive ar = platform::Archive::ForStoring(cache);
  // The record count goes first, then the records in order; the cache layout depends on that
  // sequence.
  ar.WriteUInt32(static_cast<std::uint32_t>(chips.size()));
  for (PLLChipShortform& c : chips) c.Serialize(ar);
  ASSERT_TRUE(platform::SaveArchive(cache, ar));
  // Dates the library ten seconds before its cache. Both files are written almost at once, and
  // without the gap their times could be equal or too close to tell which is newer.
  fs::last_write_time(library, fs::last_write_time(cache) - std::chrono::seconds(10));
}

TEST(ChipGuideDialog, ListsTheCatalogueSortedWithTheDesignsChipSelectedAndRenders) {
  TestLibraryHost host;
  std::vector<PLLChipShortform> maker;
  maker.push_back(Chip("QX2470", "Single loop", 100e6, 2700e6, -221, 3.0));
  maker.push_back(Chip("QF6100", "Fractional-N", 50e6, 6100e6, -229, 3.15));
  maker.push_back(Chip("QX1001", "Single loop", 20e6, 1100e6, -216, 2.7));
  WriteCache(host, "Veltronic", maker);
  std::vector<PLLChipShortform> extra;
  extra.push_back(Chip("KF4400", "Dual loop", 200e6, 4400e6, -226, 3.3));
  WriteCache(host, "Extra", extra);

  PLLContext design;
  // Lower case on purpose: the row selected below is QF6100, so the match must ignore case.
  design.chipName = "qf6100";
  design.chipLibraryFile = "Veltronic";
  ChipSelectorGuide guide(&design, 0);
  platform::gui::SelectorGuideDialog dialog(guide);
  dialog.show();
  platform::gui::CListCtrlEx* list = dialog.List();
  // Three rows from the first cache and one from the second, merged and sorted by part: KF4400,
  // QF6100, QX1001, QX2470.
  ASSERT_EQ(list->topLevelItemCount(), 4);
  EXPECT_EQ(list->headerItem()->text(0), "Part #");
  EXPECT_EQ(list->headerItem()->toolTip(6), "1Hz Phase Noise Floor (dBc/Hz)");
  EXPECT_EQ(list->topLevelItem(0)->text(0), "KF4400");
  EXPECT_EQ(list->topLevelItem(1)->text(5), "6100");  // Fmax, list column 5: the maker column is hidden
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->selectedItems().front()->text(0), "QF6100");
  EXPECT_EQ(dialog.windowTitle(), "Select Device");
  // Every column fits its widest text.
  for (int c = 0; c < list->columnCount(); ++c)
    for (int r = 0; r < list->topLevelItemCount(); ++r)
      EXPECT_GE(list->columnWidth(c), list->fontMetrics().horizontalAdvance(list->topLevelItem(r)->text(c)));
  // Takes x from the first column's header position and y from the second row, so the pointer
  // rests on the part number of QF6100. Its address was stored without a scheme and is shown with
  // one.
  list->HoverAt(QPoint(list->header()->sectionViewportPosition(0) + 10,
                       list->visualItemRect(list->topLevelItem(1)).center().y()));
  EXPECT_EQ(dialog.StatusLine()->text(), "http://veltronic.example/QF6100.pdf");
  dialog.resize(dialog.width() + 80, dialog.height());
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "chip-selector-guide"));
  dialog.accept();
  ASSERT_NE(guide.GetSelection(), nullptr);
  EXPECT_EQ(guide.GetSelection()->partName, "QF6100");
}

}  // namespace
