// PLLOptions: the per-design analysis options, and the logic of the "PLL Options" dialog without its window.
#pragma once

#include <functional>

namespace platform {
class Archive;
}

// Read by the time-domain loop (sampling), the VCO's tuning tables (cubic
// spline), the frequency analysis and the report (reference spurs) and every
// loop filter's "Build" (the two preferred-value series).
class PLLOptions {
 public:
  static constexpr int kVersion = 4;
  // Preferred-value series codes.
  static constexpr int kExact = 0, kE6 = 1, kE12 = 2, kE24 = 3, kE48 = 4, kE96 = 5;
  static constexpr int kMinReferenceSpurs = 3, kMaxReferenceSpurs = 30;

  virtual ~PLLOptions() = default;

  // A record older than a field keeps the spur count it had and switches
  // sampling and the spline on.
  void Serialize(platform::Archive& ar);

  int sampling = 1;
  int cubicSpline = 1;
  int referenceSpurs = 10;
  int resistorSeries = kE24;
  int capacitorSeries = kE12;
};

// Dialog 231. The series are the indexes of the chosen radio buttons of the
// "Resistors" and "Capacitors" groups, whose buttons carry kSeriesTexts in order.
class PLLOptionsDialogue {
 public:
  static constexpr int kResourceId = 231;
  static constexpr const char* kCaption = "PLL Options";
  static constexpr int kSpurCountEdit = 3240, kSamplingCheck = 3537, kSplineCheck = 3582;
  static constexpr int kFirstResistorButton = 3192, kFirstCapacitorButton = 3193;
  static constexpr const char* kSeriesTexts[6] = {"Exact Value", "Nearest E6",  "Nearest E12",
                                                  "Nearest E24", "Nearest E48", "Nearest E96"};
  static constexpr const char* kSpurCountRangeMessage = "Please enter an integer between 3 and 30.";

  // Shows the dialog modally and returns true for OK. The GUI installs it;
  // without one every dialog answers Cancel.
  using Runner = std::function<bool(PLLOptionsDialogue&)>;
  static Runner SetRunner(Runner runner);

  explicit PLLOptionsDialogue(void* parent = nullptr) : parent_(parent) {}
  void* GetParent() const { return parent_; }

  // The check made when OK takes the entered values: a spur count outside
  // 3..30 is told to the user and keeps the dialog open (false).
  bool AcceptEnteredValues() const;
  // Opens the help topic of a control that has one; false leaves the request
  // to the default handling.
  bool OnHelpInfo(int controlHelpId) const;
  // True for OK with accepted values.
  bool DoModal();

  int capacitorSeries = -1;
  int resistorSeries = -1;
  int referenceSpurs = 0;
  int sampling = 0;
  int cubicSpline = 0;

 private:
  void* parent_;
};

// Copies the options into a dialog without a parent, runs it, and on OK
// copies the five values back (true); Cancel changes nothing (false). Nothing
// is recalculated here.
bool EditOptionsInDialog(PLLOptions& options);
