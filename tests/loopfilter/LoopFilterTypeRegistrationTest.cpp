// Tests of the registered loop-filter catalogue: order, rows and lookup by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilterTypeRegistration.h"

namespace {

class Catalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterLoopFilterTypes(); }

  static std::vector<LoopFilterType> All() {
    std::vector<LoopFilterType> all;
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
  EXPECT_EQ(names, expected);
  EXPECT_EQ(GetLoopFilterTypeCount(), 41);

  RegisterLoopFilterTypes();  // a second call adds nothing
  EXPECT_EQ(GetLoopFilterTypeCount(), 41);
}

TEST_F(Catalogue, ActiveChargePumpRows) {
  int active = 0;
  for (const LoopFilterType& t : All()) {
    if (t.family != 3) continue;
    ++active;
    EXPECT_EQ(t.pdOutputType, 0) << t.name;
    EXPECT_EQ(t.active, 1) << t.name;
    EXPECT_EQ(t.flags & LoopFilterType::kNotListed, 0) << t.name;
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
  EXPECT_EQ(FindLoopFilterType("cpa_ppfil").family, -1);
  EXPECT_EQ(FindLoopFilterType("CPA_PPFIL").family, -1);
  EXPECT_EQ(FindLoopFilterType("").family, -1);
  EXPECT_EQ(FindLoopFilterType(nullptr).family, -1);
}

TEST_F(Catalogue, WizardMatching) {
  EXPECT_EQ(FindLoopFilterType("CPA_PPFil").MatchesChip(0, 0), 1);
  EXPECT_EQ(FindLoopFilterType("CPA_AmpSWR1").MatchesChip(0, 0), 0);
  EXPECT_EQ(FindLoopFilterType("CPA_AmpSWR1").MatchesChip(2, 1), 1);
  EXPECT_EQ(FindLoopFilterType("CPA_PPFil").MatchesChip(2, 1), 0);
}

}  // namespace
