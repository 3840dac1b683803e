// The axis-scale page's rules: opening, value checks, recomputation, modes, spin steps and leaving.
#include "presentation/AxisScalePage.h"

#include <cmath>

#include "foundation/PreferredNumbers.h"
#include "platform/core/MessageSink.h"

namespace {

// Holds the rules of a page that edits one axis record through seven linked values. Open repairs
// the record, fills the values and applies the mode handlers, which set the choices and control
// states the other methods go by. Typed values then come in through CheckUpdate and arrow steps
// through Spin; except for minor tics, both lead to Recompute, which derives the dependent values
// from the ones the mode lets the user type. KillActive writes the values back to the record and
// checks them. The settings pointer must be set before Open and KillActive, which use it
// unchecked.
int Refuse(const char* message) {
  platform::ShowMessageBox(message, platform::MessageButtons::Ok);
  return 0;
}

bool Fail(const char* message) { return Refuse(message) != 0; }

constexpr std::uint32_t kRangeFlags = 0x10;
constexpr std::uint32_t kEngFlag = 0x20;
constexpr std::uint32_t kIntegerFlag = 0x1;

}  // namespace

// Get, Set and Param dereference these pointers unchecked, so the objects must exist before Open
// defines them.
AxisScalePage::AxisScalePage() {
  for (auto& v : values_) v = std::make_unique<ELDouble>();
}

void AxisScalePage::Open() {
  AxisSettings& s = *settings;
  centreSpanChoice = s.centreSpan ? 1 : 0;
  byDivisionsChoice = s.byDivisions ? 1 : 0;
  logChoice = s.logScale ? 1 : 0;
  autoScaleCheck = s.autoScale;
  engCheck = s.engMultipliers;
  // A log axis has no centre/span mode: the repair ends it, and the choice follows the repaired record.
  s.Validate(true);
  centreSpanChoice = s.centreSpan ? 1 : 0;
  // The grid for the Start, Stop and Centre arrows; Recompute does not alter it when the scale
  // changes.
  spinStep = s.divisionSize;

  double start, stop, centre, span;
  // Here low is the centre and high the span: low 5 and high 4 open as Start 3 and Stop 7.
  if (s.centreSpan) {
    start = s.low - s.high / 2;
    stop = s.low + s.high / 2;
    centre = s.low;
    span = s.high;
  } else {
    start = s.low;
    stop = s.high;
    centre = (s.low + s.high) / 2;
    span = s.high - s.low;
  }
  const std::uint32_t range = kRangeFlags | (s.engMultipliers ? kEngFlag : 0);
  const double initial[] = {start, stop, centre, span, s.divisionSize};
  // The ids start at 1 and the arrays at 0. The loop needs kStart to kScale to stay contiguous and
  // in the order of the initial values.
  for (int id = kStart; id <= kScale; ++id) {
    values_[id - 1]->Init("", this, id, s.units.c_str(), initial[id - 1], range, 0);
    values_[id - 1]->SetPrecision(3, 1);
  }
  values_[kDivisions - 1]->Init("", this, kDivisions, "", s.numDivs, kIntegerFlag, 0);
  values_[kMinorTics - 1]->Init("", this, kMinorTics, "", s.minorPerDecade, kIntegerFlag, 0);

  // The values must be in place by now, since OnLog tests Start and Stop. The centre/span or
  // start/stop handler comes last, so that its editable states replace those left by OnLinear.
  if (logChoice == 1) {
    if (!OnLog()) OnLinear();
  } else {
    OnLinear();
  }
  if (centreSpanChoice == 1)
    OnCentreSpan();
  else
    OnStartStop();
}

// Judges the value the parameter already holds: 0 after a message, 1 when it is accepted. Minor
// tics return before Recompute, because no other value depends on them and automatic scaling may
// stay on.
int AxisScalePage::CheckUpdate(int id) {
  const bool log = logChoice == 1;
  switch (id) {
    case kStart:
      if (log && Get(kStart) <= 0) return Refuse("Start must be > 0 in Log mode");
      break;
    case kStop:
      if (log && Get(kStop) <= 0) return Refuse("Stop must be > 0 in Log mode");
      break;
    case kCentre:
      break;
    case kSpan:
      if (Get(kSpan) <= 0) return Refuse("Span must be > 0");
      break;
    case kScale:
      if (Get(kScale) <= 0) return Refuse("Scale / Division must be > 0");
      break;
    case kDivisions:
      if (Get(kDivisions) < 1 || Get(kDivisions) > 50)
        return Refuse("Number of divisions must be between 1 and 50");
      break;
    case kMinorTics: {
      const double m = Get(kMinorTics);
      if (m == 0 || m == 3 || m == 9) return 1;
      return Refuse("Minor tics per decade must be 0, 3 or 9");
    }
    default:
      return 0;
  }
  Recompute();
  return 1;
}

// Works in two steps: first the pair that is not typed, Start/Stop or Centre/Span, then Scale or
// Divisions from the span. In start/stop mode with Start 0, Stop 10 and 5 divisions given, it sets
// Centre 5, Span 10 and Scale 2.
void AxisScalePage::Recompute() {
  // A scale set by hand ends automatic scaling.
  autoScaleCheck = 0;
  if (centreSpanChoice == 1) {
    if (Get(kSpan) <= 0) return;
    Set(kStart, Get(kCentre) - Get(kSpan) / 2);
    Set(kStop, Get(kCentre) + Get(kSpan) / 2);
  } else {
    // An inverted range is passed over without a message, so that Start and Stop can be typed one
    // after the other; KillActive refuses it if it remains.
    if (Get(kStop) - Get(kStart) <= 0 || logChoice == 1) return;
    Set(kCentre, (Get(kStart) + Get(kStop)) / 2);
    Set(kSpan, Get(kStop) - Get(kStart));
  }
  if (logChoice == 1) return;
  const double span = Get(kSpan);
  if (byDivisionsChoice == 1) {
    if (Get(kDivisions) < 1 || Get(kDivisions) > 50) Set(kDivisions, 10);
    Set(kScale, span / Get(kDivisions));
  } else {
    if (Get(kScale) <= 0) return;
    // Cutting the scale to the span leaves one division instead of a count that rounds to none.
    if (Get(kScale) > span) Set(kScale, span);
    // The nearest whole count: span 10 and scale 3 give floor(3.83) = 3, and Scale stays 3. A
    // count above 50 is not limited here but refused by KillActive.
    Set(kDivisions, std::floor(span / Get(kScale) + 0.5));
  }
}

// Centre and Span are taken from Start and Stop before they become the typed pair, so the range
// stays put. An inverted range is turned round by fabs: Start 7 and Stop 3 give Centre 5 and Span
// 4.
void AxisScalePage::OnCentreSpan() {
  centreSpanChoice = 1;
  Set(kCentre, (Get(kStart) + Get(kStop)) / 2);
  Set(kSpan, std::fabs(Get(kStop) - Get(kStart)));
  Editable(kStart, false);
  Editable(kStop, false);
  SetEnabled(kStartSpin, false);
  SetEnabled(kStopSpin, false);
  Editable(kCentre, true);
  Editable(kSpan, true);
  SetEnabled(kCentreSpin, true);
  SetEnabled(kSpanSpin, true);
}

// The reverse step: Centre 5 and Span 4 give Start 3 and Stop 7, which are typed from then on.
void AxisScalePage::OnStartStop() {
  centreSpanChoice = 0;
  Set(kStart, Get(kCentre) - Get(kSpan) / 2);
  Set(kStop, Get(kCentre) + Get(kSpan) / 2);
  Editable(kStart, true);
  Editable(kStop, true);
  SetEnabled(kStartSpin, true);
  SetEnabled(kStopSpin, true);
  Editable(kCentre, false);
  Editable(kSpan, false);
  SetEnabled(kCentreSpin, false);
  SetEnabled(kSpanSpin, false);
}

void AxisScalePage::OnLinear() {
  logChoice = 0;
  SetEnabled(kCentreSpanRadio, true);
  SetEnabled(kCentreEdit, true);
  SetEnabled(kSpanEdit, true);
  Editable(kCentre, true);
  Editable(kSpan, true);
  SetEnabled(kCentreSpin, true);
  SetEnabled(kSpanSpin, true);
  for (int c : {kScaleRadio, kDivisionsRadio, kScaleEdit, kDivisionsEdit, kScaleSpin, kDivisionsSpin})
    SetEnabled(c, true);
  // Must follow the loop, which enables both arrows; the handler then switches off the one whose
  // value is derived.
  if (byDivisionsChoice == 1)
    OnDivisionsChoice();
  else
    OnScaleChoice();
  SetEnabled(kMinorEdit, false);
  SetEnabled(kMinorSpin, false);
  // Centre and Span stay read-only while Start and Stop are the ones typed.
  if (centreSpanChoice == 0) {
    Editable(kCentre, false);
    Editable(kSpan, false);
    SetEnabled(kCentreSpin, false);
    SetEnabled(kSpanSpin, false);
  }
}

bool AxisScalePage::OnLog() {
  // Negating the whole test also refuses a NaN in Start or Stop, which a plain Stop <= Start would
  // let through.
  if (centreSpanChoice != 0 || !(Get(kStop) > Get(kStart) && Get(kStart) > 0)) {
    Refuse("Must select Start/Stop and have Stop > Start > 0 to enter Log mode");
    OnLinear();
    return false;
  }
  logChoice = 1;
  SetEnabled(kCentreSpanRadio, false);
  Editable(kCentre, false);
  Editable(kSpan, false);
  SetEnabled(kCentreEdit, false);
  SetEnabled(kSpanEdit, false);
  SetEnabled(kCentreSpin, false);
  SetEnabled(kSpanSpin, false);
  for (int c : {kScaleRadio, kDivisionsRadio, kScaleEdit, kDivisionsEdit, kScaleSpin, kDivisionsSpin})
    SetEnabled(c, false);
  SetEnabled(kMinorEdit, true);
  SetEnabled(kMinorSpin, true);
  return true;
}

void AxisScalePage::OnScaleChoice() {
  byDivisionsChoice = 0;
  Editable(kScale, true);
  SetEnabled(kScaleSpin, true);
  Editable(kDivisions, false);
  SetEnabled(kDivisionsSpin, false);
}

void AxisScalePage::OnDivisionsChoice() {
  byDivisionsChoice = 1;
  Editable(kScale, false);
  SetEnabled(kScaleSpin, false);
  Editable(kDivisions, true);
  SetEnabled(kDivisionsSpin, true);
}

void AxisScalePage::OnEngineering(bool on) {
  engCheck = on ? 1 : 0;
  // Divisions and minor tics are plain counts and are left out.
  for (int id = kStart; id <= kScale; ++id) values_[id - 1]->SetEngineeringMultipliers(engCheck, 1);
}

void AxisScalePage::Spin(int spinId, bool up) {
  const auto powerOfTen = [up](double v) {
    // The tiny addend keeps the logarithm finite at zero. The extra 0.01 moves a value that sits
    // on a power of ten, or a rounding error beside it, on to the next: 100 goes up to floor(3.01)
    // = 3, so 1000, and down to ceil(0.99) = 1, so 10.
    const double l = std::log10(std::fabs(v) + 1e-300);
    return std::pow(10.0, up ? std::floor(l + 1.01) : std::ceil(l - 1.01));
  };
  const auto multiple = [this, up](double v) {
    // Lands on multiples of the step: with step 2, 5 goes up to 6 and down to 4, and 6 goes up to
    // 8.
    return spinStep * (up ? std::floor(v / spinStep + 1.01) : std::ceil(v / spinStep - 1.01));
  };
  switch (spinId) {
    case kStartSpin:
    case kStopSpin: {
      if (!(Get(kScale) > 0)) return;
      const int id = spinId == kStartSpin ? kStart : kStop;
      Set(id, logChoice == 1 ? powerOfTen(Get(id)) : multiple(Get(id)));
      break;
    }
    case kCentreSpin:
      if (!(Get(kScale) > 0)) return;
      if (logChoice != 1) Set(kCentre, multiple(Get(kCentre)));
      break;
    case kSpanSpin:
      Set(kSpan, NextValue125(Get(kSpan), up));
      break;
    case kScaleSpin:
      Set(kScale, NextValue125(Get(kScale), up));
      break;
    case kDivisionsSpin: {
      const double n = Get(kDivisions) + (up ? 1 : -1);
      Set(kDivisions, n < 1 ? 1 : (n > 50 ? 50 : n));
      break;
    }
    case kMinorSpin: {
      // Walks 0, 3, 9 and stops at either end; a value in between goes to a neighbouring one, so 5
      // becomes 9 or 3. The early return leaves automatic scaling as it is.
      const double m = Get(kMinorTics);
      double next;
      if (up)
        next = m < 0 ? 0 : (m <= 2 ? 3 : 9);
      else
        next = m >= 10 ? 9 : (m <= 3 ? 0 : 3);
      Set(kMinorTics, next);
      return;
    }
    default:
      return;
  }
  Recompute();
}

// The record is filled before the checks, so it holds the page's values even when the result is
// false.
bool AxisScalePage::KillActive() {
  AxisSettings& s = *settings;
  s.centreSpan = centreSpanChoice == 1 ? 1 : 0;
  s.high = s.centreSpan ? Get(kSpan) : Get(kStop);
  s.low = s.centreSpan ? Get(kCentre) : Get(kStart);
  s.byDivisions = byDivisionsChoice == 1 ? 1 : 0;
  s.logScale = logChoice == 1 ? 1 : 0;
  s.divisionSize = Get(kScale);
  s.numDivs = static_cast<int>(Get(kDivisions));
  s.minorPerDecade = static_cast<int>(Get(kMinorTics));
  s.minorTics = 0;
  s.autoScale = autoScaleCheck;
  s.engMultipliers = engCheck;

  // A log axis returns here, because the division checks below apply to linear axes.
  if (logChoice == 1) {
    if (centreSpanChoice == 0 && Get(kStart) > 0 && Get(kStop) > Get(kStart)) return true;
    return Fail("Must have Stop > Start > 0 in Log mode");
  }
  if (centreSpanChoice == 1) {
    // Finds a span too fine for a double at this centre. With centre 1e17 and span 100, h is 1,
    // and adding 0.5 or 1 gives 1e17 again, so the two sums are equal and the page is refused.
    const double h = Get(kSpan) / 100;
    if (Get(kCentre) + h / 2 >= Get(kCentre) + h) return Fail("Span too low for this centre value");
  } else {
    if (Get(kStop) <= Get(kStart)) return Fail("Must have Stop > Start");
    const double h = (Get(kStop) - Get(kStart)) / 100;
    if (Get(kStop) + h / 2 >= Get(kStop) + h) return Fail("Stop and Start are too close");
  }
  if (Get(kDivisions) <= 0 || Get(kDivisions) > 50)
    return Fail("Number of divisions must be in range 1 to 50");
  if (Get(kScale) <= 0) return Fail("Scale Per Division must be > 0");
  return true;
}

bool AxisScalePage::Enabled(int control) const {
  const auto it = enabled_.find(control);
  // A control that no handler has set counts as enabled.
  return it == enabled_.end() || it->second;
}
