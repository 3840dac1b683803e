// PLLWizLoopFilterRules: which loop-filter topologies suit the design, in the order the loop-filter page
// offers them.
#pragma once

#include <string>
#include <vector>

class PLLContext;

// The loop-filter page's choices apart from its controls: the topology list
// for the design's phase detector, speed-up mode and chip, the name the page
// remembers between visits, what a chip's wizard defaults preset on a forward
// visit of a new design, and where the page leads.
class PLLWizLoopFilterRules {
 public:
  static constexpr int kReferencePageId = 228;
  // Flag bits of a catalogue entry the list reads.
  static constexpr int kOfferedLast = 0x2;
  static constexpr int kNeverOffered = 0x8;
  // The op-amp library a chip's defaults choose their op amp from.
  static constexpr const char* kChipOpAmpLibrary = "Veltronic";
  // The supply rails lie within -kRailLimit .. kRailLimit volts.
  static constexpr double kRailLimit = 30;

  explicit PLLWizLoopFilterRules(PLLContext& design);

  // State of "Include Active Filters" the entry leaves.
  struct ActiveBox {
    bool enabled = false;
    bool checked = true;
  };
  // What a visit with the wizard's situation code sets up (1 forward, 2 a new
  // design, 4 chip chosen on the start page): the remembered name and the
  // preferred prefix, the chip's op-amp defaults on a forward visit of a new
  // design, and the check box. `railsSet` is true when the chip's defaults
  // gave new supply rails, which the page then shows; rails it could not hold
  // are refused, the design keeping its own, with `message` saying why.
  ActiveBox Enter(int situation, bool* railsSet = nullptr, std::string* message = nullptr);

  // The names offered, in order; actives only when `activesAllowed`. A re-configured design's own
  // topology is offered among them even when it is one never offered for a new design.
  std::vector<std::string> BuildList(bool activesAllowed) const;
  // The entry the page shows first: the remembered name, else the first with
  // the preferred prefix, else the first; -1 for an empty list.
  int ChooseCurrent(const std::vector<std::string>& list) const;

  // The speed-up setting the remembered topology implies, stored on leaving.
  void StoreToDesign();
  int GetNextPageId() const;
  // Whether the entry asks for an op amp; the differential switched forms do not.
  static bool NeedsOpAmp(const std::string& name);
  // A refusal when V- lies above V+, else null.
  static const char* CheckRails(double vMinus, double vPlus);

  std::string remembered;
  std::string preferredPrefix;

 private:
  PLLContext& design_;
  // The topology a re-configured design came with, taken on the first visit.
  std::string ownType_;
  bool ownTypeTaken_ = false;
};
