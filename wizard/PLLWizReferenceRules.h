// PLLWizReferenceRules: what the reference page knows about the reference frequencies a chip can divide down.
#pragma once

#include <memory>
#include <string>

#include "design/DividerGroup.h"

class PLLContext;

// The reference page's lists, checks, advice and texts, apart from its
// controls: the valid reference frequencies of the design's chip, the
// snapping of entered frequencies to them and the advice on the reference
// divider R, the doubler and the divide-by-2 stage.
class PLLWizReferenceRules {
 public:
  // The page that follows for most designs, and the chip-family setup page.
  static constexpr int kSetupPageId = 299;
  static constexpr int kChipFamilySetupPageId = 354;
  // Advice colours: black, and red for an unreachable frequency.
  static constexpr int kBlack = 0;
  static constexpr int kRed = 255;

  explicit PLLWizReferenceRules(PLLContext& design);

  // Reads the PD frequency, the chip's reference divider and the highest
  // reference the page allows from the design.
  void ReadDesign();

  // The valid reference nearest x: direction 0 the nearest (a tie goes
  // down), +1 the next one up, -1 the next one down.
  double NearestValidReference(double x, int direction);
  bool IsValidReference(double x, double* nearest = nullptr);

  struct Advice {
    std::string text;
    int colour = kBlack;
    // False keeps Next and Finish disabled.
    bool forwardEnabled = true;
  };
  // The setup advice for the frequency x.
  Advice MakeAdvice(double x);
  std::string Instruction() const;
  std::string Requirement();

  // The frequency the page proposes on entry, by the wizard's situation code.
  double ProposedFrequency(int situation) const;
  // A typed frequency: null and the snapped value in `stored`, or the refusal text.
  const char* CheckFrequency(double value, double* stored);
  // The chip's reference limits for the frequency x; empty when it passes.
  std::string CheckChipLimits(double x) const;
  int GetNextPageId() const;

  bool ReferenceApplies() const;
  bool UsesDoubler() const { return group_->GetHalfFlag() != 0; }
  double PDFrequency() const { return pdFrequency_; }
  double MaximumReference() const { return maximumReference_; }

 private:
  bool SnapsToDesign() const;
  bool IsValidRatio(double b);

  PLLContext& design_;
  double pdFrequency_ = 25000;
  double maximumReference_ = 1e12;
  bool halfInteger_ = false;
  bool divideBy2_ = false;
  std::unique_ptr<DividerGroup> group_;
};
