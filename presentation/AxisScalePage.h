// The axis-scale page without its window: seven linked values, the scale modes, spin steps and leaving
// checks.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"
#include "presentation/AxisSettings.h"

// The page edits one AxisSettings record. Every accepted edit and spin step
// recomputes the linked values and ends automatic scaling; the window shows
// the values through edit boxes attached to the parameters and takes the
// enabled state of its other controls from Enabled().
class AxisScalePage : public YAUpdateSource {
 public:
  static constexpr int kTemplate = 264;
  enum Value { kStart = 1, kStop, kCentre, kSpan, kScale, kDivisions, kMinorTics };
  // Controls whose state the page sets.
  enum Control {
    kCentreSpanRadio = 3182,
    kScaleRadio = 3173,
    kDivisionsRadio = 3172,
    kStartSpin = 3185,
    kStopSpin = 3186,
    kCentreSpin = 3184,
    kSpanSpin = 3179,
    kScaleSpin = 3180,
    kDivisionsSpin = 3181,
    kMinorSpin = 3178,
    kMinorEdit = 3177,
    kScaleEdit = 3174,
    kDivisionsEdit = 3175,
    kCentreEdit = 3170,
    kSpanEdit = 3171,
  };

  AxisScalePage();
  void SetPageTitle(const std::string& text) { pageTitle = text; }

  // Opening: repairs the record, defines the values and runs the mode handlers.
  void Open();
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }
  int IsWindow() const override { return 1; }

  // The mode handlers, as their buttons run them. Log mode can be refused:
  // then the message is shown and linear mode is applied instead.
  void OnCentreSpan();
  void OnStartStop();
  void OnLinear();
  bool OnLog();
  void OnScaleChoice();
  void OnDivisionsChoice();
  void OnEngineering(bool on);
  // A spin arrow on the control of `spinId`.
  void Spin(int spinId, bool up);

  // Writes the record and checks it; false (after the message) keeps the page.
  bool KillActive();

  ELDouble& Param(int id) { return *values_.at(id - 1); }
  double Get(int id) const { return values_.at(id - 1)->Value(); }
  bool Enabled(int control) const;

  int byDivisionsChoice = -1;
  int logChoice = -1;
  int centreSpanChoice = -1;
  int autoScaleCheck = 0;
  int engCheck = 0;
  std::string pageTitle;
  AxisSettings* settings = nullptr;  // not owned
  double spinStep = 1.0;

 private:
  void Set(int id, double v) { values_.at(id - 1)->SetValue(v, 1); }
  void Recompute();
  void SetEnabled(int control, bool on) { enabled_[control] = on; }
  void Editable(int id, bool on) { values_.at(id - 1)->SetEditable(on ? 1 : 0); }

  std::array<std::unique_ptr<ELDouble>, 7> values_;
  std::map<int, bool> enabled_;
};
