// PLLWizPrescalerRules: the rules of the prescaler page: the two ratios, what the chip sees, and the
// arithmetic checks.
#pragma once

#include <functional>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

class PLLContext;
class PrescalerData;

// Holds no widget: the page binds its two edits to the ratios and shows the two texts.
class PLLWizPrescalerRules : public YAUpdateSource {
 public:
  static constexpr int kCustomRatioId = 1;
  static constexpr int kDivNId = 2;
  static constexpr int kMaxRatio = 65536;

  explicit PLLWizPrescalerRules(PLLContext& design);

  ELDouble& CustomRatio() { return customRatio_; }
  ELDouble& DivN() { return divN_; }
  int CheckUpdate(int id) override;
  int IsWindow() const override { return 1; }

  // True when the model's ratio is that table or value exactly.
  static bool Admits(const PrescalerData& model, double ratio);
  // "Div N" takes the model's ratios; its value is the record's ratio when
  // `keepRecordRatio` and the model admits it, else the model's smallest.
  void TakeModelRatio(const PrescalerData& model, bool keepRecordRatio);
  // The ratio the page stands for: the custom one, or "Div N" in library mode.
  int Ratio() const;
  bool LibraryMode() const { return prescalerKind == 0 && librariesFound; }

  // What the model text shows in library mode.
  std::string Description(const PrescalerData& model) const;
  // What the chip will see with ratio n.
  std::string FrequencyPlan(int n) const;

  // The kind and ratio into the record, then its arithmetic and the chosen
  // chip; 1 when the page may be left. `model` is the library record shown.
  int Validate(PrescalerData* model);
  // A ratio below 2 is no prescaler.
  void Store();

  // 0 from a library, 1 custom.
  int prescalerKind = 1;
  int librariesFound = 0;
  std::function<void()> onChange;

 private:
  int RangeCheck();
  int OutputCheck();

  PLLContext& design_;
  ELDouble customRatio_;
  ELDouble divN_;
};
