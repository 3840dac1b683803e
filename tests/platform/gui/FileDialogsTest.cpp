// The bar-separated filter split into entries and translated for the desktop's file dialog.
#include <gtest/gtest.h>

#include "platform/core/FileChooser.h"
#include "platform/gui/FileDialogs.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

struct FilterCase {
  // The instantiation's naming function makes this the suffix of the test's name, so it must be
  // unique and hold just letters, digits and underscores.
  const char* name;
  const char* filter;
  // Entries are joined by ";;" and patterns by spaces; a bracket already in the name is not
  // doubled, so "All Files (*.*)|*.*|" gives "All Files (*.*)".
  const char* nameFilters;  // what the desktop dialog is given
};

class FilterTranslation : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTranslation, KeepsTheNamesAndBracketsThePatterns) {
  EXPECT_EQ(platform::gui::ToNameFilters(GetParam().filter).toStdString(), GetParam().nameFilters);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Filters, FilterTranslation, ::testing::Values(
    FilterCase{"Library",      "Library Files (*.lib, *.lix)|*.lib;*.lix|", "Library Files (*.lib *.lix)"},
    FilterCase{"TwoEntries",   "Text|*.txt|All Files (*.*)|*.*|",          "Text (*.txt);;All Files (*.*)"},
    FilterCase{"NoEndingBar",  "Data|*.dat",                                "Data (*.dat)"},
    FilterCase{"NameOnly",     "Data||",                                    ""},
    FilterCase{"Empty",        "",                                          ""}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(FileFilter, SplitsNamesAndPatterns) {
  const auto entries = platform::ParseFileFilter("Library Files (*.lib, *.lix)|*.lib;*.lix|");
  // An assertion, since entries[0] below does not exist in an empty vector; the count of 1 also
  // shows that the ending bar opens no second entry.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "Library Files (*.lib, *.lix)");
  EXPECT_EQ(entries[0].patterns, (std::vector<std::string>{"*.lib", "*.lix"}));
}

}  // namespace
