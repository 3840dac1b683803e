// The per-topology tables of the active charge-pump filter, written as component names one row a type.
#include "loopfilter/LoopFilterA_CPTopologies.h"

#include <map>
#include <sstream>

namespace {

using C = LoopFilterA_CP::Component;

// The position in this array is the enum value: Parse casts the index it finds here to a component
// and ComponentName goes the other way. The order must therefore match LoopFilterA_CP::Component,
// and a new component needs its name at the same position.
const char* const kNames[LoopFilterA_CP::kComponentCount] = {"C1", "R1", "R1a", "C2", "R2", "C3", "R3",
                                                             "R4", "L1", "C4",  "C5", "C6", "R5", "R6"};

// The match is exact and case-sensitive, so "R1a" is found and "R1A" is not. A name that is not in
// kNames comes back as kComponentCount, one past the last component, and List and Labels store
// that value without testing it.
C Parse(const std::string& name) {
  for (int i = 0; i < LoopFilterA_CP::kComponentCount; ++i)
    if (name == kNames[i]) return static_cast<C>(i);
  return LoopFilterA_CP::kComponentCount;
}

// Splits at whitespace and keeps order and duplicates. An empty string gives an empty vector,
// which is how a row states that it has no such components; a null pointer must not be passed.
std::vector<C> List(const char* text) {
  std::vector<C> out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) out.push_back(Parse(word));
  return out;
}

// "label" or "label=component".
std::vector<std::pair<std::string, C>> Labels(const char* text) {
  std::vector<std::pair<std::string, C>> out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    // "R1A2=R1" gives the label R1A2 showing R1, while a bare "R2" serves as both label and
    // component name.
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos)
      out.emplace_back(word, Parse(word));
    else
      out.emplace_back(word.substr(0, eq), Parse(word.substr(eq + 1)));
  }
  return out;
}

// The rows of kRows fill these fields by position, so a field added or moved here must be added or
// moved in each row. Only labels may be null; the other strings go straight into a stream and have
// to be present, if only as "".
struct Row {
  int type, order, pole2, pole3, q, inverting;
  const char *shown, *editable, *resistors, *capacitors, *listed, *labels;
  int helpId;
  const char* help;  // components, and P1 / P2 for "Pole Loc." / "Pole 2 Loc."
  const char *set, *cleared;
};

// Two labels can show one component: R1A2 and R1B2 both show R1. The same label also changes
// meaning between the two strings, since R1A2 shows R1 here but R4 in kDiff11, so they cannot be
// swapped.
const char* const kDiff10 = "R1A2=R1 R1B2=R1 R2 R3 R1A3=R4 R1B3=R4 C1A=C1 C1B=C1 C2A=C2 C2B=C2 C3 L1";
const char* const kDiff11 = "R1A1=R1 R1B1=R1 R2 R3 R1A2=R4 R1B2=R4 C1A=C1 C1B=C1 C2A=C2 C2B=C2 C3 L1";
const char* const kDiffShown = "C1 C2 R1 R4 R2 L1 C3 R3";
const char* const kPlusShown = "C1 C2 R1 R4 R2 L1 C3 R3 C4 C5 R5 C6 R6";
const char* const kPlusHelp = "C1 C2 C3 C4 C5 C6 R1 R2 R3 R4 R5 R6 L1";

// clang-format off
const Row kRows[] = {
  {1, 1, 0, 0, 0, 1, "R1 C1 R2 C2", "R1", "R1 R2", "C1 C2", "R1 C1 R2 C2", "R1 R2 C1 C2",
   20191, "C1 R1 C2 R2 C3 R3 P1", "R1", "R2 R3"},
  {2, 1, 0, 0, 0, 1, "R2 C2 R3 C3", "R3", "R2 R3", "C2 C3", "R2 C2 R3 C3", "R3 R2 C3 C2",
   20192, "C1 R1 C2 R2 C3 R3 P1", "R3", "R1 R2"},
  {3, 2, 1, 0, 0, 1, "R1 C1 R2 C2 R3 C3", "R1 R3", "R1 R2 R3", "C1 C2 C3", "R1 C1 R2 C2 R3 C3",
   "R1 R2 R3 C1 C2 C3", 20193, "C1 R1 C2 R2 C3 R3 P1 P2", "R1 R3", "R2"},
  {4, 1, 0, 0, 0, 1, "R2 C2 C3", "", "R2", "C2 C3", "R2 C2 C3", "R2 C2 C3",
   20196, "C1 R1 C2 R2 C3 R3", "", "R1 R2 R3"},
  {5, 2, 1, 0, 0, 1, "R1 C1 R2 C2 C3", "R1", "R1 R2", "C1 C2 C3", "R1 C1 R2 C2 C3", "R1 R2 C1 C2 C3",
   20198, "C1 R1 C2 R2 C3 R3 P2", "R1", "R2 R3"},
  {9, 2, 1, 0, 0, 0, "R1 C1 C2 R2 C3 R3 R4", "R2 R3 R4", "R1 R2 R3 R4", "C1 C2 C3", "R1 C1 R2 C2 C3",
   "R1 R2 R3 R4 C1 C2 C3", 20199, "C1 R1 C2 R2 C3 R3 R4 P2", "R2", "R1 R3"},
  {10, 3, 1, 0, 1, 0, kDiffShown, "R2", "R1 R2 R3 R4", "C1 C2 C3 L1", "R1 C1 R2 C2 C3", kDiff10,
   20217, "C1 C2 C3 R1 R2 R3 R4 L1", "R2", "R1 R3 R4"},
  {11, 3, 1, 0, 1, 0, kDiffShown, "R2", "R1 R2 R3 R4", "C1 C2 C3 L1", "R1 C1 R2 C2 C3", kDiff11,
   20218, "C1 R1 C2 R2 C3 R3 R4 L1", "R2", "R1 R3 R4"},
  {12, 2, 1, 0, 0, 1, "R2 C2 C3 R3 C4", "R3", "R2 R3", "C2 C3 C4", "R2 C2 C3 R3 C4", "R2 R3 C2 C3 C4",
   20219, "C2 R2 C3 R3 C4 P2", "R3", "R2"},
  {13, 3, 1, 1, 0, 1, "R1 C1 R2 C2 C3 R3 C4", "R1 R3", "R1 R2 R3", "C1 C2 C3 C4", "R1 C1 R2 C2 C3 R3 C4",
   "R1 R2 R3 C1 C2 C3 C4", 20221, "C1 R1 C2 R2 C3 R3 C4 P2", "R1 R3", "R2"},
  {14, 2, 1, 0, 0, 1, "R2 C2 C3 R3 C4", "R3", "R2 R3", "C2 C3 C4", "R2 C2 C3 R3 C4", "R2 R3 C2 C3 C4",
   20220, "C2 R2 C3 R3 C4 P2", "R3", "R2"},
  {15, 3, 1, 1, 0, 1, "R1 C1 R2 C2 C3 R3 C4", "R1 R3", "R1 R2 R3", "C1 C2 C3 C4", "R1 C1 R2 C2 C3 R3 C4",
   "R1 R2 R3 C1 C2 C3 C4", 20222, "C1 R1 C2 R2 C3 R3 C4 P2", "R1 R3", "R2"},
  {16, 2, 1, 0, 0, 0, "R1 R1a C1 C2 R2 C3 R3 R4", "R2 R3 R4", "R1 R2 R3 R4 R1a", "C1 C2 C3",
   "R1 C1 R2 C2 C3", "R1 R2 R3 R4 C1 C2 C3 R1a", 20223, "R1a C1 R1 C2 R2 C3 R3 R4 P2", "R1a R2", "R1 R3"},
  {17, 2, 1, 0, 0, 0, "R1 R1a C1 C2 R2 C3 R3 R4", "R2 R3 R4", "R1 R2 R3 R4 R1a", "C1 C2 C3",
   "R1 C1 R2 C2 C3", "R1 R2 R3 R4 C1 C2 C3 R1a", 20224, "R1a C1 R1 C2 R2 C3 R3 R4 P2", "R1a R2", "R1 R3"},
  {18, 3, 1, 0, 1, 0, "R1 C1 C2 R2 L1 C3 R3 R4", "R2 R3 R4", "R1 R2 R3 R4", "C1 C2 C3 L1",
   "R1 C1 R2 C2 C3 L1", "R1 R2 R3 R4 C1 C2 C3 L1", 20225, "L1 C1 R1 C2 R2 C3 R3 R4 P2", "R2", "R1 R3"},
  {19, 3, 1, 0, 1, 1, "R2 C2 C3 R3 L1 C4", "R3", "R2 R3", "C2 C3 C4 L1", "R2 C2 C3 R3 L1 C4",
   "R2 R3 C2 C3 C4 L1", 20226, "C2 R2 C3 R3 L1 C4 P1 P2", "R3", "R1 R2"},
  {20, 3, 1, 0, 1, 1, "R1 C1 R2 C2 R3 L1 C3", "R1 R3", "R1 R2 R3", "C1 C2 C3 L1", "R1 C1 R2 C2 R3 L1 C3",
   "R1 R2 R3 C1 C2 C3 L1", 20227, "R1 C1 C2 R2 R3 L1 C3 P1 P2", "R1 R3", "R2"},
  {21, 99, 1, 0, 1, 0, kPlusShown, "", "R1 R2 R3 R4 R5 R6", "C1 C2 C3 L1 C4 C5 C6", "",
   nullptr, 20228, kPlusHelp, "R2", "R1 R3 R4"},
  {22, 99, 1, 0, 1, 0, kPlusShown, "", "R1 R2 R3 R4 R5 R6", "C1 C2 C3 L1 C4 C5 C6", "",
   nullptr, 20229, kPlusHelp, "R2", "R1 R3 R4"},
};
// clang-format on

std::map<int, ACPTopology> BuildTable() {
  std::map<int, ACPTopology> table;
  for (const Row& r : kRows) {
    ACPTopology t;
    t.type = r.type;
    t.order = r.order;
    t.pole2 = r.pole2;
    t.pole3 = r.pole3;
    t.q = r.q;
    t.inverting = r.inverting;
    t.shown = List(r.shown);
    t.editable = List(r.editable);
    t.resistors = List(r.resistors);
    t.capacitors = List(r.capacitors);
    t.listed = List(r.listed);
    // A null labels field marks a row whose labels are put together from a shared string plus
    // extras, instead of being written out in the row.
    if (r.labels) {
      t.labels = Labels(r.labels);
    } else {
      // Only type 21 is tested, so any other row with null labels takes the kDiff11 set, as type
      // 22 does.
      t.labels = Labels(r.type == 21 ? kDiff10 : kDiff11);
      // The five extras follow the twelve shared labels, seventeen in all. The label R4 shows
      // component R6 here; component R4 itself appears under the shared labels, R1A3 and R1B3 for
      // type 21.
      for (auto& extra : Labels("R4=R6 R5 C4 C5 C6")) t.labels.push_back(extra);
    }
    t.helpId = r.helpId;
    std::istringstream in(r.help);
    std::string word;
    while (in >> word) {
      // P1 and P2 are not component names, so they are caught before Parse and only set flags. For
      // type 3, "C1 R1 C2 R2 C3 R3 P1 P2" gives six help components and both pole flags.
      if (word == "P1")
        t.helpPole = 1;
      else if (word == "P2")
        t.helpPole2 = 1;
      else
        t.helpComponents.push_back(Parse(word));
    }
    t.computedSet = List(r.set);
    t.computedCleared = List(r.cleared);
    // A map's emplace keeps the entry already present, so of two rows with the same type the first
    // would win without notice.
    table.emplace(r.type, std::move(t));
  }
  return table;
}

}  // namespace

const ACPTopology* FindACPTopology(int type) {
  // Built on the first call and never changed afterwards, so the returned pointers stay valid and
  // callers may keep them.
  static const std::map<int, ACPTopology> table = BuildTable();
  const auto it = table.find(type);
  return it == table.end() ? nullptr : &it->second;
}

const char* ComponentName(LoopFilterA_CP::Component c) {
  // The upper bound also covers the kComponentCount that Parse returns for an unknown name, which
  // gives an empty string instead of a read past kNames.
  return c >= 0 && c < LoopFilterA_CP::kComponentCount ? kNames[c] : "";
}
