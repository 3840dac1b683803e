// The topology rows of the loop-filter catalogue and the order in which they are registered.
#include "loopfilter/LoopFilterTypeRegistration.h"

#include <cstddef>
#include <iterator>

#include "design/LoopFilterType.h"

namespace {

// Holds the loop-filter topologies as constant tables and copies them into the shared catalogue.
// FromRow turns a row into a LoopFilterType, which goes to AppendLoopFilterType or, for the
// differential table, to PrependLoopFilterType. Catalogue order therefore follows from the row
// order within a table and the order of calls in RegisterLoopFilterTypes. Rows are initialised by
// position and nine neighbouring columns are plain ints, so swapping two of these fields still
// compiles but puts the values in the wrong place unless every table is changed with it.
struct Row {
  const char* name;
  int family;
  // Unique only within a family: subtype 1 stands for CPP_2C_SWR1 in family 1 and for CPP_3C_SWR1
  // in family 2, so a topology is identified by family and subtype together.
  int subtype;
  // Must agree with the description, which gives the loop order as one more than the poles: 3
  // poles go with a 4th order loop.
  int poles;
  // 1 in the rows of families 3 and 4, 0 in those of families 1, 2, 5 and 8.
  int active;
  int flags;
  int pdOutputType;
  // Goes together with speedupMask: in these tables type 1 has mask 19, type 2 has 16, type 101
  // has 8, and type 0 has 0.
  int speedupType;
  int speedupMask;
  int helpId;
  // Points to a string literal, so a row owns nothing; rows without a text hold an empty string,
  // not null.
  const char* description;
};

// Descriptions: three lines joined by CR LF, no final line break.
const char* const k2Poles3rdLimited =
    "2 poles for 3rd order loop\r\nSimple filter, only 2 poles so limited rolloff";
const char* const kDpfd3Poles =
    "3 poles for 4th order loop\r\n3 poles provides increased rolloff\r\nbetter attenuation for SDM noise "
    "and spurs";
const char* const kPassive2C =
    "2 poles for 3rd order loop\r\nGood for fast locking, low added noise\r\nPoor attenuation of SDM noise "
    "and spurs";
const char* const kPassive2CSwitched =
    "2 poles for 3rd order loop\r\nSwitched resistor for fast locking, low added noise\r\nPoor attenuation "
    "of SDM "
    "noise and spurs";
const char* const kPassive3C =
    "3 poles for 4th order loop\r\nMost common passive filter where some spur attenuation "
    "needed\r\nIncreased gain "
    "rolloff with minimal lock time penalty";
const char* const kPassive3CSwitched =
    "3 poles for 4th order loop\r\nMost common passive filter where some spur attenuation needed\r\nSwitched "
    "resistor "
    "for fastlock";
const char* const kPassive3CR =
    "3 poles for 4th order loop\r\nReversed form of common passive filter, same spur attenuation\r\nReduced "
    "phase "
    "noise, can increase locktime if R2 not small";
const char* const kPassive4C =
    "4 poles for 5th order loop\r\nSimple passive filter, compared to 3 pole:\r\nMore attenuation of SDM "
    "noise and "
    "spurs, increased noise";
const char* const kPassive3CL =
    "4 poles for 5th order loop\r\nInductor gives complex pole pair for increased gain rolloff\r\nBetter "
    "attenuation "
    "of SDM noise and spurs";

const char* const kActiveD1 =
    "2 poles for 3rd order loop\r\nSimple filter, only 2 poles so limited rolloff\r\nminimal attenuation for "
    "SDM noise "
    "and spurs";
const char* const kActiveD2 =
    "2 poles for 3rd order loop\r\nSimple filter, only 2 poles so limited rolloff\r\nnot recommended due to "
    "lack of "
    "input filtering to op amp";
// Shares one text with the 3-pole differential rows, so an edit of that string also changes
// CPA_PPFil and CPA_PFFBP.
const char* const kActiveD3 = kDpfd3Poles;
const char* const kActiveD4 =
    "4 poles for 5th order loop\r\n4 poles provides increased rolloff\r\nnot recommended due to lack of "
    "input "
    "filtering to op amp";
const char* const kActiveD5 =
    "4 poles for 5th order loop\r\n4 poles provides greatly increased rolloff\r\nbetter attenuation for SDM "
    "noise and "
    "spurs";
const char* const kActiveD6 =
    "3 poles for 4th order loop\r\n3 poles provides increased rolloff\r\nnot recommended due to lack of "
    "input "
    "filtering to op amp";
const char* const kActiveD7 =
    "3 poles for 4th order loop\r\n3 poles provides increased rolloff, watch variation in Vcp\r\nbetter "
    "attenuation "
    "for SDM noise and spurs";
const char* const kActiveD8 =
    "3 poles for 4th order loop\r\n3 poles provides increased rolloff, watch variation in Vcp\r\nswitched R "
    "for "
    "fastlock, better attenuation for SDM noise and spurs";
const char* const kActiveD9 =
    "4 poles for 5th order loop\r\n4 poles provides maximum rolloff, watch variation in Vcp\r\neven better "
    "attenuation for SDM noise and spurs";

// clang-format off
// In the order they stand at the head of the catalogue.
const Row kDifferential[] = {
    {"DPFD_PFFBP_CSR",  4, 9, 3, 1, 0, 4, 0, 0, 20237, kDpfd3Poles},
    {"DPFD_PFFBP_CS",   4, 6, 3, 1, 0, 3, 0, 0, 20236, kDpfd3Poles},
    {"DPFD_PFFBP",      4, 3, 3, 1, 0, 1, 0, 0, 20208, kDpfd3Poles},
    {"DPFD_PPF_CSR",    4, 8, 3, 1, 0, 4, 0, 0, 20235, kDpfd3Poles},
    {"DPFD_PPF_CS",     4, 5, 3, 1, 0, 3, 0, 0, 20234, kDpfd3Poles},
    {"DPFD_PPF",        4, 2, 3, 1, 0, 1, 0, 0, 20205, kDpfd3Poles},
    {"DPFD_PreFil_CSR", 4, 7, 2, 1, 0, 4, 0, 0, 20233, k2Poles3rdLimited},
    {"DPFD_PreFil_CS",  4, 4, 2, 1, 0, 3, 0, 0, 20232, k2Poles3rdLimited},
    {"DPFD_PreFil",     4, 1, 2, 1, 0, 1, 0, 0, 20203, k2Poles3rdLimited},
};

// The two switched rows differ only in name, subtype and help id.
const Row kPassiveTwoCapacitor[] = {
    {"CPP_2C",       1, 0, 2, 0, 0,   0, 0, 0,  20189, kPassive2C},
    {"CPP_2C_RX",    1, 4, 2, 0, 0x8, 0, 0, 0,  20211, kPassive2C},
    {"CPP_2C_SWR1",  1, 1, 2, 0, 0,   0, 1, 19, 20201, kPassive2CSwitched},
    {"CPP_2C_SWR1a", 1, 2, 2, 0, 0,   0, 1, 19, 20215, kPassive2CSwitched},
};

const Row kPassiveThreeCapacitor[] = {
    {"CPP_3C",         2, 0,  3, 0, 0, 0, 0, 0,  20190, kPassive3C},
    {"CPP_3C_SWR1",    2, 1,  3, 0, 0, 0, 1, 19, 20202, kPassive3CSwitched},
    {"CPP_3C_SWR1a",   2, 2,  3, 0, 0, 0, 1, 19, 20216, kPassive3CSwitched},
    {"CPP_3C_SWR1R2",  2, 3,  3, 0, 0, 0, 2, 16, 20230, kPassive3CSwitched},
    {"CPP_3C_SWR1R2a", 2, 4,  3, 0, 0, 0, 2, 16, 20231, kPassive3CSwitched},
    {"CPP_3CR",        2, 16, 3, 0, 0, 0, 0, 0,  20187, kPassive3CR},
};

const Row kPassiveFourCapacitor[] = {
    {"CPP_4C",      5, 0, 4, 0, 0, 0, 0, 0,  20213, kPassive4C},
    {"CPP_4C_SWR1", 5, 1, 4, 0, 0, 0, 1, 19, 20214, kPassive4C},
};

// Subtypes 6, 7 and 8 have no entry.
const Row kActiveChargePump[] = {
    {"CPA_PreFil",      3, 1,  2, 1, 1, 0, 0,   0,  20191, kActiveD1},
    {"CPA_PostFil",     3, 2,  2, 1, 3, 0, 0,   0,  20192, kActiveD2},
    {"CPA_PPFil",       3, 3,  3, 1, 1, 0, 0,   0,  20193, kActiveD3},
    {"CPA_FBPPFQ",      3, 19, 4, 1, 7, 0, 0,   0,  20226, kActiveD4},
    {"CPA_PPQFil",      3, 20, 4, 1, 5, 0, 0,   0,  20227, kActiveD5},
    {"CPA_FBP",         3, 4,  2, 1, 3, 0, 0,   0,  20196, kActiveD2},
    {"CPA_PFFBP",       3, 5,  3, 1, 1, 0, 0,   0,  20198, kActiveD3},
    {"CPA_PPFFBP",      3, 13, 4, 1, 1, 0, 0,   0,  20221, kActiveD5},
    {"CPA_PPFFBP1",     3, 15, 4, 1, 1, 0, 0,   0,  20222, kActiveD5},
    {"CPA_FBPPF",       3, 12, 3, 1, 3, 0, 0,   0,  20219, kActiveD6},
    {"CPA_FBP1PF",      3, 14, 3, 1, 3, 0, 0,   0,  20220, kActiveD6},
    {"CPA_AmpCPP",      3, 9,  3, 1, 0, 0, 0,   0,  20199, kActiveD7},
    {"CPA_AmpSWR1",     3, 16, 3, 1, 0, 0, 1,   19, 20223, kActiveD8},
    {"CPA_AmpSWR1a",    3, 17, 3, 1, 0, 0, 1,   19, 20224, kActiveD8},
    {"CPA_AmpCPPQ",     3, 18, 4, 1, 4, 0, 0,   0,  20225, kActiveD9},
    {"Diff_SWR1",       3, 10, 4, 1, 4, 0, 101, 8,  20217, ""},
    {"Diff_SWR1a",      3, 11, 4, 1, 4, 0, 101, 8,  20218, ""},
    {"Diff_SWR1_Plus",  3, 21, 4, 1, 4, 0, 101, 8,  20228, ""},
    {"Diff_SWR1a_Plus", 3, 22, 4, 1, 4, 0, 101, 8,  20229, ""},
};

const Row kPassiveWithInductor[] = {
    {"CPP_3CLR", 8, 2, 4, 0, 0x4, 0, 0, 0, 20188, kPassive3CL},
};
// clang-format on

LoopFilterType FromRow(const Row& row) {
  // Copied field by field because the catalogue type is separate from Row; a column added to Row
  // reaches the catalogue only when it is also assigned here.
  LoopFilterType t;
  t.flags = row.flags;
  t.pdOutputType = row.pdOutputType;
  t.speedupType = row.speedupType;
  t.speedupMask = row.speedupMask;
  t.active = row.active;
  t.family = row.family;
  t.subtype = row.subtype;
  t.poles = row.poles;
  t.helpId = row.helpId;
  t.name = row.name;
  t.description = row.description;
  return t;
}

// The array is taken by reference so that its length N is deduced; a row added to a table is
// registered without a count to update.
template <std::size_t N>
void AppendRows(const Row (&rows)[N]) {
  for (const Row& row : rows) AppendLoopFilterType(FromRow(row));
}

}  // namespace

void RegisterActiveChargePumpTypes() { AppendRows(kActiveChargePump); }

// Walks the table backwards: DPFD_PreFil at index 8 goes in first and DPFD_PFFBP_CSR at index 0
// last, which leaves the catalogue starting in table order. The condition compares before it
// decrements, so the body sees 8 down to 0 and the unsigned index is not used after it wraps.
void RegisterDifferentialActiveTypes() {
  // Each differential entry goes in at the head, so the last one put in stands first.
  for (std::size_t i = std::size(kDifferential); i-- > 0;) PrependLoopFilterType(FromRow(kDifferential[i]));
}

void RegisterLoopFilterTypes() {
  // One entry is enough to stop the whole registration, so neither of the two partial functions
  // may run before this one if the full catalogue is wanted.
  if (GetLoopFilterTypeCount() > 0) return;
  AppendRows(kPassiveTwoCapacitor);
  AppendRows(kPassiveThreeCapacitor);
  AppendRows(kPassiveFourCapacitor);
  RegisterActiveChargePumpTypes();
  // The place of this call among the appends does not affect the result, because its rows go to
  // the head: the 31 entries already present move back by nine.
  RegisterDifferentialActiveTypes();
  // Ends the catalogue at 41 entries: 9 differential, 4, 6 and 2 passive, 19 active charge-pump
  // and this one.
  AppendRows(kPassiveWithInductor);
}
