// FreqReqtsPlan: the rules of the output-frequency page: its four values, their checks, labels and route.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

class PLLContext;

// Holds no widget: the page binds its edit boxes to the values and its check
// boxes to the two flags, and every check reports through the message sink.
class FreqReqtsPlan : public YAUpdateSource {
 public:
  // Value identifiers.
  static constexpr int kMaximum = 1;
  static constexpr int kMinimum = 2;
  static constexpr int kSpacing = 3;
  static constexpr int kReference = 4;
  static constexpr int kPrescalerPageId = 305;
  static constexpr int kChipPageId = 226;

  // What the page shows for a design type.
  struct Labels {
    const char* minimum;
    const char* third;
    const char* explanation;
    bool showMaximum;
  };
  static Labels LabelsFor(int designType);

  FreqReqtsPlan();

  ELDouble& Value(int id) { return values_[static_cast<std::size_t>(id - 1)]; }
  double Get(int id) const { return values_[static_cast<std::size_t>(id - 1)].Value(); }
  // A typed value, checked as the user's own.
  int Set(int id, double value) { return Value(id).SetValueChecked(value, 1, 1); }

  int CheckUpdate(int id) override;
  int IsWindow() const override { return 1; }

  // Fills the values and flags: from the record's wizard defaults on a forward
  // move in a new design, else from the record.
  void Load(PLLContext& design, bool forward);
  // Every check of the page in order; 1 when the page may be left. `tutorial`:
  // the wizard runs the tutorial, whose plan may not change.
  int Validate(PLLContext& design, bool tutorial);
  // Where Next goes: the prescaler page, the chip page, or 0 for the sheet's
  // order (the maker's VCO page, which the list kept in the record feeds).
  int NextPageId(PLLContext& design);

  // The limit messages gathered into one text; empty when the numbers pass.
  static std::string LimitMessages(double minimum, double maximum, double third, int designType);
  // The checks the Validate steps use; they adjust the frequency they are given when they pass.
  static int RangeCheck(const PLLContext& design);
  // A reference that is no multiple of half the phase-detector frequency is offered the nearest one; the
  // message opens with `problem`.
  static constexpr const char* kReferenceProblem =
      "Reference frequency must be a multiple of the the phase detector frequency";
  static int ReferenceCheck(double& reference, double pdFrequency,
                            const std::string& problem = kReferenceProblem);
  static int IntegerNOutputCheck(double& output, double pdFrequency);
  // The multiple of `step` nearest to `value`, never below one step: a proposal of 0 Hz would be stored
  // and leave the design with nothing to divide.
  static double NearestNonZeroMultiple(double value, double step);
  // The chosen chip's catalogue summary against the record; the reasons are shown when it cannot serve it.
  static int CompatibilityCheck(PLLContext& design);
  // The nearest ratio an allowed-divider table offers for r; 1 when r itself
  // is achievable, 0 with the candidate, -1 when the table has none.
  static int NearestTableRatio(const std::vector<int>& table, bool fractional, int maxFractionality, double r,
                               double* candidate);

  int referenceGiven = 0;
  int externalPrescaler = 0;
  // Set when the reference box changed: the page shows or hides the reference edit.
  bool ReferenceShown() const { return referenceGiven != 0; }

 private:
  int ChipChecks(PLLContext& design);
  std::array<ELDouble, 4> values_;
};
