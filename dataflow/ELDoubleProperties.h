// The numeric parameter's property sheet as data: the "Edit" page (step rule) and the "Format" page
// (display).
#pragma once

#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

// Page "Edit". The increment is typed into an edit box like any parameter, so
// the page owns one and refuses an increment of 0 or below.
class ELDoubleEditPageData : public YAUpdateSource {
 public:
  static constexpr const char* kIncrementMessage = "Increment must be > 0";
  static constexpr double kRatioMin = 1;
  static constexpr double kRatioMax = 2;

  ELDoubleEditPageData();
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }
  int IsWindow() const override { return 1; }

  ELDouble increment;
  float ratio = 0;
  int stepMode = -1;  // ELStepMode, -1 for none chosen
  int smartExponents = 0;
};

// Page "Format".
struct ELDoubleFormatPageData {
  static constexpr int kDigitsMin = 1;
  static constexpr int kDigitsMax = 10;
  enum Style { kNone = -1, kInteger = 0, kScientific = 1, kEngineering = 2 };

  int disableUnits = 0;
  int style = kNone;
  int digits = 0;
  std::string units;
};

class ELDoublePropertiesData {
 public:
  void Fill(const ELDouble& p);
  // What OK does, in the sheet's order; ends with the parameter's refresh.
  void Apply(ELDouble& p) const;

  ELDoubleEditPageData edit;
  ELDoubleFormatPageData format;
};

// Runs the sheet modally; the GUI installs one. 1 for OK, 0 for Cancel.
class ELDoublePropertiesRunner {
 public:
  virtual ~ELDoublePropertiesRunner() = default;
  virtual int Run(ELDoublePropertiesData& sheet) = 0;
};

// Without a runner (headless) "Properties" does nothing.
ELDoublePropertiesRunner* GetPropertiesRunner();
// Installs the runner (not owned) and returns the one it replaces.
ELDoublePropertiesRunner* SetPropertiesRunner(ELDoublePropertiesRunner* runner);
