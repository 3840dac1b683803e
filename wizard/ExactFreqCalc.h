// ExactFreqCalc: the exact-frequency dialog's rules: its three values, the rational approximation and the
// outcome.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

// Finds the second modulus (or the number of channels per phase-detector
// frequency) with which multiples of the spacing are exact fractions of Fpd.
class ExactFreqCalc : public YAUpdateSource {
 public:
  static constexpr int kFpd = 1;
  static constexpr int kSpacing = 2;
  static constexpr int kResult = 3;
  static constexpr int kHelpId = 20402;

  ExactFreqCalc();

  ELDouble& Value(int id) { return values_[static_cast<std::size_t>(id - 1)]; }
  double Get(int id) const { return values_[static_cast<std::size_t>(id - 1)].Value(); }
  // A typed value, checked as the user's own; every accepted change recalculates.
  int Set(int id, double value) { return Value(id).SetValueChecked(value, 1, 1); }
  int CheckUpdate(int id) override;
  int IsWindow() const override { return 1; }

  // The values from the caller's inputs, then a calculation.
  void Open();
  // Runs the approximation and the outcome; OkEnabled and Outcome tell the result.
  void Calculate();
  // The members from the values, as OK reads them back.
  void Accept();

  // spacing / fpd as p / q by continued fractions.
  static void Approximate(double spacing, double fpd, long long* p, long long* q);

  const std::string& Outcome() const { return outcome_; }
  bool OkEnabled() const { return okEnabled_; }
  const char* Caption() const {
    return channelsMode ? "Orlane Exact Frequency Wizard" : "Vanto Exact Frequency Wizard";
  }
  const char* ResultLabel() const { return channelsMode ? "Num channels / Fpd" : "MOD2"; }
  const char* OkText() const { return channelsMode ? "Accept Num Ch" : "Accept this MOD2"; }

  // The caller's inputs and the results.
  int channelsMode = 0;
  int maxValue = -1;
  double fpd = 2.6e7;
  double spacing = 1e5;
  int mod1 = 1;
  int result = 100;
  int failed = 0;
  // Told after every calculation, so that a view shows the new outcome.
  std::function<void()> calculated;

 private:
  bool calculating_ = false;
  bool okEnabled_ = false;
  std::string outcome_;
  std::array<ELDouble, 3> values_;
};
