// Tests of the registered loop-filter catalogue: order, rows and lookup by name.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilterTypeRegistration.h"

namespace {

// Registration fills one program-wide list, so it is done once for the suite and the tests just
// read it afterwards, apart from the repeated call in RegistrationOrder.
class Catalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterLoopFilterTypes(); }

  static std::vector<LoopFilterType> All() {
    std::vector<LoopFilterType> all;
    // GetNextLoopFilterType returns the row at pos and moves pos on, which is why the loop has no
    // step of its own. Registration order is kept, and a pos that tests false after the last row
    // ends the loop.
    for (LoopFilterTypePosition pos = GetFirstLoopFilterTypePosition(); pos;)
      all.push_back(GetNextLoopFilterType(pos));
    return all;
  }
};

TEST_F(Catalogue, RegistrationOrder) {
  // The order of the registration table: differential first, inductor filter last.
  const std::vector<std::string> expected = {
      "DPFD_PFFBP_CSR", "DPFD_PFFBP_CS",   "DPFD_PFFBP",     "DPFD_PPF_CSR",   "DPFD_PPF_CS",
      "DPFD_PPF",       "DPFD_PreFil_CSR", "DPFD_PreFil_CS", "DPFD_PreFil",    "CPP_2C",
      "CPP_2C_RX",      "CPP_2C_SWR1",     "CPP_2C_SWR1a",   "CPP_3C",         "CPP_3C_SWR1",
      "CPP_3C_SWR1a",   "CPP_3C_SWR1R2",   "CPP_3C_SWR1R2a", "CPP_3CR",        "CPP_4C",
      "CPP_4C_SWR1",    "CPA_PreFil",      "CPA_PostFil",    "CPA_PPFil",      "CPA_FBPPFQ",
      "CPA_PPQFil",     "CPA_FBP",         "CPA_PFFBP",      "CPA_PPFFBP",     "CPA_PPFFBP1",
      "CPA_FBPPF",      "CPA_FBP1PF",      "CPA_AmpCPP",     "CPA_AmpSWR1",    "CPA_AmpSWR1a",
      "CPA_AmpCPPQ",    "Diff_SWR1",       "Diff_SWR1a",     "Diff_SWR1_Plus", "Diff_SWR1a_Plus",
      "CPP_3CLR"};
  std::vector<std::string> names;
  for (const LoopFilterType& t : All()) names.push_back(t.name);
  // Compares whole sequences, so a row that moved fails as well as one that is missing or doubled.
  EXPECT_EQ(names, expected);
  // The 41 rows are 9 differential, 12 passive and 19 active charge-pump ones plus the inductor
  // filter.
  EXPECT_EQ(GetLoopFilterTypeCount(), 41);

  RegisterLoopFilterTypes();  // a second call adds nothing
  EXPECT_EQ(GetLoopFilterTypeCount(), 41);
}

TEST_F(Catalogue, ActiveChargePumpRows) {
  int active = 0;
  for (const LoopFilterType& t : All()) {
    // Family 3 holds the CPA_ and Diff_ rows. The name prefix is no guide to families in general:
    // CPP_ rows are spread over 1, 2, 5 and 8.
    if (t.family != 3) continue;
    ++active;
    EXPECT_EQ(t.pdOutputType, 0) << t.name;
    EXPECT_EQ(t.active, 1) << t.name;
    EXPECT_EQ(t.flags & LoopFilterType::kNotListed, 0) << t.name;
    // Family 3 uses subtypes 1 to 5 and 9 to 22, 5 + 14 = 19 rows, which is the count checked
    // below. Subtypes 6 to 8 occur in family 4, so a subtype means something only together with
    // its family.
    EXPECT_TRUE(t.subtype < 6 || t.subtype > 8) << t.name;
  }
  EXPECT_EQ(active, 19);

  LoopFilterType t = FindLoopFilterType("CPA_FBPPFQ");
  EXPECT_EQ(t.subtype, 19);
  EXPECT_EQ(t.poles, 4);
  EXPECT_EQ(t.flags, 7);
  EXPECT_EQ(t.helpId, 20226);
  EXPECT_EQ(t.description,
            "4 poles for 5th order loop\r\n4 poles provides increased rolloff\r\nnot recommended due to lack "
            "of input "
            "filtering to op amp");
  // Speedup type 101 with mask 8 is shared by the four Diff_ rows; the switched CPP_ and CPA_ rows
  // have 1 with 19 or 2 with 16.
  LoopFilterType diff = FindLoopFilterType("Diff_SWR1a_Plus");
  EXPECT_EQ(diff.speedupType, 101);
  EXPECT_EQ(diff.speedupMask, 8);
  EXPECT_EQ(diff.subtype, 22);
  EXPECT_EQ(diff.description, "");
}

TEST_F(Catalogue, OtherFamiliesRows) {
  LoopFilterType rx = FindLoopFilterType("CPP_2C_RX");
  EXPECT_EQ(rx.flags, 0x8);  // not offered by the wizard
  EXPECT_EQ(rx.active, 0);
  LoopFilterType r2 = FindLoopFilterType("CPP_3C_SWR1R2a");
  EXPECT_EQ(r2.speedupType, 2);
  EXPECT_EQ(r2.speedupMask, 16);
  // In family 4 the phase-detector output type follows the suffix: 4 for _CSR, 3 for _CS and 1
  // without one.
  LoopFilterType csr = FindLoopFilterType("DPFD_PFFBP_CSR");
  EXPECT_EQ(csr.family, 4);
  EXPECT_EQ(csr.pdOutputType, 4);
  LoopFilterType prefil = FindLoopFilterType("DPFD_PreFil");
  EXPECT_EQ(prefil.description,
            "2 poles for 3rd order loop\r\nSimple filter, only 2 poles so limited rolloff");
  LoopFilterType inductor = FindLoopFilterType("CPP_3CLR");
  EXPECT_EQ(inductor.family, 8);
  EXPECT_EQ(inductor.subtype, 2);
  EXPECT_EQ(inductor.helpId, 20188);
}

TEST_F(Catalogue, FindIsCaseSensitive) {
  EXPECT_EQ(FindLoopFilterType("CPA_PPFil").IsValid(), 1);
  // A failed lookup does not throw; it returns an entry with family -1, and a null name gets the
  // same answer. Callers have to look at this before they use the other fields.
  EXPECT_EQ(FindLoopFilterType("cpa_ppfil").family, -1);
  EXPECT_EQ(FindLoopFilterType("CPA_PPFIL").family, -1);
  EXPECT_EQ(FindLoopFilterType("").family, -1);
  EXPECT_EQ(FindLoopFilterType(nullptr).family, -1);
}

TEST_F(Catalogue, WizardMatching) {
  // CPA_PPFil has speedup type 0 and CPA_AmpSWR1 type 1 with mask 19. Each matches one of the two
  // argument pairs and not the other, so a filter without speedup does not pass where one with
  // speedup does, nor the reverse.
  EXPECT_EQ(FindLoopFilterType("CPA_PPFil").MatchesChip(0, 0), 1);
  EXPECT_EQ(FindLoopFilterType("CPA_AmpSWR1").MatchesChip(0, 0), 0);
  EXPECT_EQ(FindLoopFilterType("CPA_AmpSWR1").MatchesChip(2, 1), 1);
  EXPECT_EQ(FindLoopFilterType("CPA_PPFil").MatchesChip(2, 1), 0);
}

// Every row of the catalogue, head to tail, written out by hand (the
// descriptions shared by several rows are named D1 to D17).
struct CatalogueRow {
  const char* name;
  // The nine numbers are filled in by position, so their order here must be the order in the rows
  // below. Two swapped columns would still compile.
  int family, subtype, poles, active, flags, pdOutputType, speedupType, speedupMask, helpId;
  const char* description;
};

// Texts are compared character for character, including the CR LF pairs between lines. Adjacent
// literals join without a separator, so the space at a break has to be inside the quotes.
const char* const D1 =
    "3 poles for 4th order loop\r\n3 poles provides increased rolloff\r\nbetter attenuation for SDM noise "
    "and spurs";
// D9 and D10 begin with these same two lines and add a third, so they cannot replace D2 or each
// other.
const char* const D2 = "2 poles for 3rd order loop\r\nSimple filter, only 2 poles so limited rolloff";
const char* const D3 =
    "2 poles for 3rd order loop\r\nGood for fast locking, low added noise\r\nPoor attenuation of SDM noise "
    "and spurs";
const char* const D4 =
    "2 poles for 3rd order loop\r\nSwitched resistor for fast locking, low added noise\r\nPoor attenuation "
    "of SDM noise and spurs";
const char* const D5 =
    "3 poles for 4th order loop\r\nMost common passive filter where some spur attenuation "
    "needed\r\nIncreased gain rolloff with minimal lock time penalty";
const char* const D6 =
    "3 poles for 4th order loop\r\nMost common passive filter where some spur attenuation needed\r\nSwitched "
    "resistor for fastlock";
const char* const D7 =
    "3 poles for 4th order loop\r\nReversed form of common passive filter, same spur attenuation\r\nReduced "
    "phase noise, can increase locktime if R2 not small";
const char* const D8 =
    "4 poles for 5th order loop\r\nSimple passive filter, compared to 3 pole:\r\nMore attenuation of SDM "
    "noise and spurs, increased noise";
const char* const D9 =
    "2 poles for 3rd order loop\r\nSimple filter, only 2 poles so limited rolloff\r\nminimal attenuation for "
    "SDM noise and spurs";
const char* const D10 =
    "2 poles for 3rd order loop\r\nSimple filter, only 2 poles so limited rolloff\r\nnot recommended due to "
    "lack of input filtering to op amp";
// The same text that ActiveChargePumpRows expects for CPA_FBPPFQ, broken at other places; a change
// of wording has to be made in both.
const char* const D11 =
    "4 poles for 5th order loop\r\n4 poles provides increased rolloff\r\nnot recommended due to lack of "
    "input filtering to op amp";
const char* const D12 =
    "4 poles for 5th order loop\r\n4 poles provides greatly increased rolloff\r\nbetter attenuation for SDM "
    "noise and spurs";
// Differs from D11 in the counts alone: 3 poles and 4th order instead of 4 poles and 5th order.
const char* const D13 =
    "3 poles for 4th order loop\r\n3 poles provides increased rolloff\r\nnot recommended due to lack of "
    "input filtering to op amp";
const char* const D14 =
    "3 poles for 4th order loop\r\n3 poles provides increased rolloff, watch variation in Vcp\r\nbetter "
    "attenuation for SDM noise and spurs";
// D14 with the switched R put in front of its last line, for the two CPA_AmpSWR1 rows.
const char* const D15 =
    "3 poles for 4th order loop\r\n3 poles provides increased rolloff, watch variation in Vcp\r\nswitched R "
    "for fastlock, better attenuation for SDM noise and spurs";
const char* const D16 =
    "4 poles for 5th order loop\r\n4 poles provides maximum rolloff, watch variation in Vcp\r\neven better "
    "attenuation for SDM noise and spurs";
const char* const D17 =
    "4 poles for 5th order loop\r\nInductor gives complex pole pair for increased gain rolloff\r\nBetter "
    "attenuation of SDM noise and spurs";

// clang-format off
const CatalogueRow kPublishedRows[] = {
    {"DPFD_PFFBP_CSR", 4, 9, 3, 1, 0, 4, 0, 0, 20237, D1},
    {"DPFD_PFFBP_CS", 4, 6, 3, 1, 0, 3, 0, 0, 20236, D1},
    {"DPFD_PFFBP", 4, 3, 3, 1, 0, 1, 0, 0, 20208, D1},
    {"DPFD_PPF_CSR", 4, 8, 3, 1, 0, 4, 0, 0, 20235, D1},
    {"DPFD_PPF_CS", 4, 5, 3, 1, 0, 3, 0, 0, 20234, D1},
    {"DPFD_PPF", 4, 2, 3, 1, 0, 1, 0, 0, 20205, D1},
    {"DPFD_PreFil_CSR", 4, 7, 2, 1, 0, 4, 0, 0, 20233, D2},
    {"DPFD_PreFil_CS", 4, 4, 2, 1, 0, 3, 0, 0, 20232, D2},
    {"DPFD_PreFil", 4, 1, 2, 1, 0, 1, 0, 0, 20203, D2},
    {"CPP_2C", 1, 0, 2, 0, 0, 0, 0, 0, 20189, D3},
    {"CPP_2C_RX", 1, 4, 2, 0, 0x8, 0, 0, 0, 20211, D3},
    {"CPP_2C_SWR1", 1, 1, 2, 0, 0, 0, 1, 19, 20201, D4},
    {"CPP_2C_SWR1a", 1, 2, 2, 0, 0, 0, 1, 19, 20215, D4},
    {"CPP_3C", 2, 0, 3, 0, 0, 0, 0, 0, 20190, D5},
    {"CPP_3C_SWR1", 2, 1, 3, 0, 0, 0, 1, 19, 20202, D6},
    {"CPP_3C_SWR1a", 2, 2, 3, 0, 0, 0, 1, 19, 20216, D6},
    {"CPP_3C_SWR1R2", 2, 3, 3, 0, 0, 0, 2, 16, 20230, D6},
    {"CPP_3C_SWR1R2a", 2, 4, 3, 0, 0, 0, 2, 16, 20231, D6},
    {"CPP_3CR", 2, 16, 3, 0, 0, 0, 0, 0, 20187, D7},
    {"CPP_4C", 5, 0, 4, 0, 0, 0, 0, 0, 20213, D8},
    {"CPP_4C_SWR1", 5, 1, 4, 0, 0, 0, 1, 19, 20214, D8},
    {"CPA_PreFil", 3, 1, 2, 1, 0x1, 0, 0, 0, 20191, D9},
    {"CPA_PostFil", 3, 2, 2, 1, 0x3, 0, 0, 0, 20192, D10},
    {"CPA_PPFil", 3, 3, 3, 1, 0x1, 0, 0, 0, 20193, D1},
    {"CPA_FBPPFQ", 3, 19, 4, 1, 0x7, 0, 0, 0, 20226, D11},
    {"CPA_PPQFil", 3, 20, 4, 1, 0x5, 0, 0, 0, 20227, D12},
    {"CPA_FBP", 3, 4, 2, 1, 0x3, 0, 0, 0, 20196, D10},
    {"CPA_PFFBP", 3, 5, 3, 1, 0x1, 0, 0, 0, 20198, D1},
    {"CPA_PPFFBP", 3, 13, 4, 1, 0x1, 0, 0, 0, 20221, D12},
    {"CPA_PPFFBP1", 3, 15, 4, 1, 0x1, 0, 0, 0, 20222, D12},
    {"CPA_FBPPF", 3, 12, 3, 1, 0x3, 0, 0, 0, 20219, D13},
    {"CPA_FBP1PF", 3, 14, 3, 1, 0x3, 0, 0, 0, 20220, D13},
    {"CPA_AmpCPP", 3, 9, 3, 1, 0, 0, 0, 0, 20199, D14},
    {"CPA_AmpSWR1", 3, 16, 3, 1, 0, 0, 1, 19, 20223, D15},
    {"CPA_AmpSWR1a", 3, 17, 3, 1, 0, 0, 1, 19, 20224, D15},
    {"CPA_AmpCPPQ", 3, 18, 4, 1, 0x4, 0, 0, 0, 20225, D16},
    {"Diff_SWR1", 3, 10, 4, 1, 0x4, 0, 101, 8, 20217, ""},
    {"Diff_SWR1a", 3, 11, 4, 1, 0x4, 0, 101, 8, 20218, ""},
    {"Diff_SWR1_Plus", 3, 21, 4, 1, 0x4, 0, 101, 8, 20228, ""},
    {"Diff_SWR1a_Plus", 3, 22, 4, 1, 0x4, 0, 101, 8, 20229, ""},
    {"CPP_3CLR", 8, 2, 4, 0, 0x4, 0, 0, 0, 20188, D17},
};
// clang-format on

TEST_F(Catalogue, EveryRowHasThePublishedFields) {
  const std::vector<LoopFilterType> all = All();
  // ASSERT, not EXPECT: the loop runs to the size of the catalogue and indexes kPublishedRows with
  // it, so a longer catalogue would read past the end of the table.
  ASSERT_EQ(all.size(), std::size(kPublishedRows));
  // Rows are paired by position and not looked up by name, so two rows exchanged in the
  // registration fail here too, even if their fields are right.
  for (std::size_t i = 0; i < all.size(); ++i) {
    const CatalogueRow& want = kPublishedRows[i];
    const LoopFilterType& t = all[i];
    // Adds the expected name to each failure message below; without it a wrong number would not
    // tell which row it came from.
    SCOPED_TRACE(want.name);
    EXPECT_EQ(t.name, want.name);
    EXPECT_EQ(t.family, want.family);
    EXPECT_EQ(t.subtype, want.subtype);
    EXPECT_EQ(t.poles, want.poles);
    EXPECT_EQ(t.active, want.active);
    EXPECT_EQ(t.flags, want.flags);
    EXPECT_EQ(t.pdOutputType, want.pdOutputType);
    EXPECT_EQ(t.speedupType, want.speedupType);
    EXPECT_EQ(t.speedupMask, want.speedupMask);
    EXPECT_EQ(t.helpId, want.helpId);
    EXPECT_EQ(t.description, want.description);
  }
}

}  // namespace
