// ChipModulus: the chip page's fractional-N modulus: its modes, range, the check of a typed value and
// storing.
#pragma once

#include <functional>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

class PLLChipData;
class PLLContext;
struct ChipConfigEntry;

class ChipModulus : public YAUpdateSource {
 public:
  static constexpr int kModulusId = 1;
  static constexpr int kProgrammable = 1;
  static constexpr int kFixed = 2;
  // The fixed modulus of chips with the programmable-modulus option.
  static constexpr int kFixedModulus = 1 << 25;
  static constexpr int kProgrammableLimit = 32768;

  // What the range depends on besides the chip.
  struct Situation {
    int designType = 0;
    bool libraryChip = true;
    bool referenceGiven = false;
    // A forward move in a new design.
    bool newForward = false;
    int recordModulus = 0;
    int recordModulus2 = 0;
    // The selected configuration; null when the chip has no table.
    const ChipConfigEntry* entry = nullptr;
  };

  ChipModulus();

  ELDouble& Value() { return value_; }
  int Get() const { return static_cast<int>(value_.Value()); }
  // A typed modulus: outside the range it is set to the nearer end with a message, and accepted.
  int Set(double v) { return value_.SetValueChecked(v, 1, 1); }
  int CheckUpdate(int id) override;
  int IsWindow() const override { return 1; }

  // The modes, the range and the value for the chip; `mod1` is the chip's fixed
  // first modulus (0: none).
  void SetRange(const PLLChipData& chip, int mod1, const Situation& situation, bool restoring, bool keepMode);
  // The "Prog" and "Fixed" radios.
  void ChooseMode(int mode, const PLLChipData& chip, const Situation& situation);
  // Into the record for the fractional-N design types (2, 6, 7).
  void Store(PLLContext& design, PLLChipData& chip) const;

  int showModulus = 0;
  int mod1 = 0;
  int modulusMin = 1;
  int modulusMax = 1;
  int modulusMode = kProgrammable;
  int modeAvailability = 0x1;
  bool editable = true;
  // Told after a typed modulus was accepted (bounded or not), so that the figures follow it.
  std::function<void()> accepted;
  // Set when the configuration fixes the modulus: the page takes these figures.
  bool entryFixesModulus = false;
  double entryPDFrequency = 0;
  double entrySpacing = 0;

 private:
  void Bound();
  ELDouble value_;
};
