// PLLWizVantoVCORules: the rules of the maker's VCO module page: the module chosen, its dividers and the chip
// limit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

class PLLContext;
class VCOShortform;

// Holds no widget: the page binds its radios to the members, its edit and
// spin to the divider value and its list to the record's module rows.
class PLLWizVantoVCORules : public YAUpdateSource {
 public:
  static constexpr int kChipPageId = 226;
  static constexpr int kDividerId = 1;

  // What a module offers behind its oscillator.
  struct Module {
    // Its output divider values, the undivided 1 first.
    std::vector<int> dividers;
    // The divider the module always applies itself; 0 when none.
    int fixedDivider = 0;
  };
  // The module's dividers as its row and its library model give them; a
  // model that cannot be read gives the row's dividers alone.
  static Module ModuleOf(const VCOShortform& row);

  explicit PLLWizVantoVCORules(PLLContext& design);

  // The rows of the record's list of suitable modules, in its order.
  std::vector<VCOShortform*> Rows() const;
  // The activation case and, when the page takes its choice from the record, that choice.
  void Load(bool forward);
  // The row to select when the page shows: the first in a new design, else
  // the record's VCO model (the first when it is not listed); null without rows.
  VCOShortform* RowToSelect() const;
  // Restricts the divider to the module's (null: none chosen).
  void Select(VCOShortform* row);
  void Select(VCOShortform* row, const Module& module);
  // Where the page goes, after a module or Choose Later is stored; 0 (stay) after a refusal.
  int Validate();
  void Store() { activationCase = -1; }

  // The divider arrangement 0..3 of the members, and the members of one.
  int Arrangement() const {
    if (!moduleDivider) return feedbackFromDivided ? 1 : 0;
    return feedbackFromDivided ? 2 : 3;
  }
  // The frequency the chip's RF input sees at the highest output frequency.
  double ChipFrequency() const;
  std::string ChipFrequencyText() const;

  int CheckUpdate(int id) override;
  int IsWindow() const override { return 1; }

  ELDouble& Divider() { return divider_; }
  int DividerValue() const { return static_cast<int>(divider_.Value()); }

  // 0 use one of the maker's modules, 1 choose the VCO later.
  int useLater = 0;
  // 0 the fundamental output feeds the chip, 1 the divided output.
  int feedbackFromDivided = 0;
  // The module divides inside itself.
  int moduleDivider = 0;
  // The module offers more than one output divider.
  int hasDividers = 0;
  double chipMaxFrequency = 0;
  int activationCase = -1;
  int fromRecord = 0;
  VCOShortform* selected = nullptr;
  // Called when the frequency to the chip may have changed.
  std::function<void()> onChange;

 private:
  void ReadArrangement();
  void StoreArrangement();
  void Changed() {
    if (onChange) onChange();
  }

  PLLContext& design_;
  ELDouble divider_;
};
