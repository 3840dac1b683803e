// Numeric parameter text face: value and units texts, reading a committed text, limit checks, steps and keys.
#include <cmath>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/ELStringView.h"
#include "dataflow/EdListRow.h"
#include "foundation/FormatValue.h"
#include "foundation/ParseValueText.h"
#include "foundation/PreferredNumbers.h"

using namespace ELDoubleFlags;

// Translates state and format bits into FormatValue options. An editable integer's own text omits
// PowerOfTwo, while limit texts and read-only integers get it.
unsigned ELDouble::TextOptions(bool limitText) const {
  namespace F = FormatValueFlags;
  unsigned o = 0;
  if (Has(Integer)) o |= F::Integer | ((limitText || !Has(Editable)) ? F::PowerOfTwo : 0u);
  if (Has(EngMultipliers)) o |= F::SIPrefix;
  if (Has(ReciprocalPrefix)) o |= F::PrefixInDenominator;
  if (Has(AutoPrecision)) o |= F::AutoDigits;
  if (format_ & ELDoubleFormat::FixedDecimals) o |= F::FixedDecimals;
  if (format_ & ELDoubleFormat::PlainFixed) o |= F::PlainFixed;
  return o;
}

void ELDouble::FormatText() {
  // The text must not contradict the state: a Not Used parameter keeps saying so.
  if (Has(NotUsed)) {
    StoreText(kNotUsedText);
    return;
  }
  std::string text;
  FormatValue(text, value_, static_cast<int>(format_ & ELDoubleFormat::DigitWordMask), units_.c_str(),
              TextOptions(false));
  StoreText(std::move(text));
}

std::string ELDouble::FormatNumber(double x) const {
  std::string text;
  FormatValue(text, x, static_cast<int>(format_ & ELDoubleFormat::DigitWordMask), units_.c_str(),
              TextOptions(true));
  return text;
}

std::string ELDouble::GetPlainText() const {
  namespace F = FormatValueFlags;
  std::string text;
  FormatValue(text, value_, static_cast<int>(format_ & ELDoubleFormat::DigitWordMask), nullptr,
              F::AutoDigits | (Has(Integer) ? F::Integer : 0u));
  return text;
}

std::string ELDouble::GetDisplayName() const { return GetLabel().empty() ? GetName() : GetLabel(); }

// Choices are tested before the lock, so a locked library list can still be picked from. An active
// override skips the first test and leaves the answer to the lock.
int ELDouble::GetEditKind() {
  if (Has(HasChoices) && !Has(OverrideActive)) return 2;
  if (Has(LibraryLocked)) return 0;
  return 1;
}

int ELDouble::HasUnits() { return (Has(PrefixInUnits) || !units_.empty()) ? 1 : 0; }

// With a reciprocal prefix, each '~' in the units marks where the letter goes: "1/~Hz" with letter
// k gives "1/kHz", and with no letter "1/Hz". Otherwise the letter goes in front, as in "kHz".
std::string ELDouble::GetUnitsText() {
  if (!Has(PrefixInUnits)) return units_;
  if (Has(ReciprocalPrefix)) {
    const char letter = SIPrefixLetterInverse(value_);
    std::string out;
    for (char c : units_) {
      if (c != '~')
        out += c;
      else if (letter)
        out += letter;
    }
    return out;
  }
  const char letter = SIPrefixLetter(value_);
  return letter ? std::string(1, letter) + units_ : units_;
}

// Texts are appended in allowed_ order without clearing the list, so the returned index matches
// them only if the list came in empty. A null list still gets the index, and -1 means there are no
// choices.
int ELDouble::GetChoiceTexts(std::vector<std::string>* list) {
  namespace F = FormatValueFlags;
  if (!Has(HasChoices)) return -1;
  unsigned o = 0;
  if (Has(Integer)) o |= F::Integer;
  if (Has(EngMultipliers)) o |= F::SIPrefix;
  if (Has(ReciprocalPrefix)) o |= F::PrefixInDenominator;
  if (Has(AutoPrecision)) o |= F::AutoDigits;
  if (format_ & ELDoubleFormat::FixedDecimals) o |= F::FixedDecimals;
  if (format_ & ELDoubleFormat::PlainFixed) o |= F::PlainFixed;
  for (int i = 0; list && i < allowed_.n; ++i) {
    std::string text;
    FormatValue(text, allowed_.data[i], static_cast<int>(format_ & ELDoubleFormat::DigitWordMask),
                units_.c_str(), o);
    list->push_back(std::move(text));
  }
  return GetNearestAllowedIndex();
}

void ELDouble::AttachView(ELStringView* view) {
  if (!view) return;
  YAStringSource::AttachView(view);
  view->SetEditable(Has(Editable) && !Has(NotUsed) ? 1 : 0);
}

YAContextMenuHandler* ELDouble::GetContextMenuHandler() { return this; }

int ELDouble::CheckUpdate(int tag) {
  if (tag != 1) return 1;
  int defaultGroup = 0;
  // With the prefix shown in the units, the typed number may lack one. The current value's prefix
  // group is therefore worked out and given to the parser as the default.
  if (Has(PrefixInUnits) && GetEditKind() != 2) {
    std::string ignored;
    defaultGroup = FormatValue(ignored, value_, 3, nullptr, FormatValueFlags::SIPrefix);
  }
  ELStringView* view = FindActiveView();
  // Without an edited view there is no text: reading none as empty would set Not Used.
  if (!view) return 0;
  std::string text;
  view->GetText(&text);
  // Unchanged text is accepted without parsing. Reading it back would replace the stored value
  // with its rounded display, for example 1.23456 with 1.23.
  if (text == GetText()) return 1;
  if (text.empty() || text == kNotUsedText) {
    if (!Has(OmitAllowed)) return 0;
    SetUnused(1, 1, 0);
    return 1;
  }
  double x = 0;
  int errorPosition = -1;
  if (!ParseValueText(text, &x, units_.c_str(), &errorPosition, defaultGroup)) {
    std::string prompt;
    view->GetPrompt(&prompt);
    // The position counts in the text as the reader left it (trailing blanks gone).
    const std::size_t from = errorPosition >= 0 ? static_cast<std::size_t>(errorPosition) : 0;
    const std::string message =
        "Unexpected symbols: " + (from < text.size() ? text.substr(from) : std::string()) + "\n" + prompt;
    ViewMessage m;
    m.Set("Syntax Error", message.c_str());
    view->ShowMessage(m, 0);
    return 0;
  }
  if (!Validate(&x)) return 0;
  return SetValueChecked(x, 1, 1);
}

// Rounds integers before checking limits, so with an inclusive maximum of 10, 10.4 becomes 10 and
// passes while 10.5 becomes 11 and fails. On failure *x is set to the broken limit and 0 is
// returned; the message appears only if a view is active.
int ELDouble::Validate(double* x) {
  if (Has(Integer)) *x = std::floor(*x + 0.5);
  const char* format = nullptr;
  double limit = 0;
  if (Has(MinInclusive) && minimum_ > *x) {
    format = "\"%s\" must be >= %s";
    limit = minimum_;
  } else if (Has(MinExclusive) && minimum_ >= *x) {
    format = "\"%s\" must be > %s";
    limit = minimum_;
  } else if (Has(MaxInclusive) && *x > maximum_) {
    format = "\"%s\" must be <= %s";
    limit = maximum_;
  } else if (Has(MaxExclusive) && *x >= maximum_) {
    format = "\"%s\" must be < %s";
    limit = maximum_;
  }
  ELStringView* view = FindActiveView();
  if (!format) {
    if (view) view->ClearMessage();
    return 1;
  }
  if (view) {
    std::string name = GetDisplayName();
    if (name.empty()) name = "Value";
    // The format holds exactly two %s; the limit goes in first so that a "%s" in the name stays text.
    std::string message = format;
    message.replace(message.rfind("%s"), 2, FormatNumber(limit));
    message.replace(message.find("%s"), 2, name);
    std::string prompt;
    view->GetPrompt(&prompt);
    ViewMessage m;
    if (prompt.empty())
      m.Set("", message.c_str());
    else
      m.Set(message.c_str(), prompt.c_str());
    view->ShowMessage(m, 0);
  }
  *x = limit;
  return 0;
}

// Works out the next value without storing it. Returns 0 for no step, 1 for a target that Step
// must still validate, and 2 for a listed choice.
int ELDouble::StepTarget(int up, double* target) const {
  const double v = value_;
  if (Has(HasChoices) && !Has(OverrideActive)) {
    int found = -1;
    // The list need not be sorted: the scan keeps the closest entry strictly beyond the value.
    // From 10 in {47, 10, 22}, up gives 22. Strict comparison skips duplicates of the current
    // value, and at the end of the range nothing is found.
    for (int i = 0; i < allowed_.n; ++i) {
      const double e = allowed_.data[i];
      if (up ? !(e > v) : !(e < v)) continue;
      if (found < 0 || (up ? e < allowed_.data[found] : e > allowed_.data[found])) found = i;
    }
    if (found < 0) return 0;
    *target = allowed_.data[found];
    return 2;  // no limit check
  }
  double r = v;
  switch (stepMode_) {
    case ELStepMode::Increment: {
      const double inc = increment_;
      // Example with increment 0.5: up from 4.7 gives floor(9.4 + 1.01) = 10, so 5.0; down gives
      // ceil(9.4 - 1.01) = 9, so 4.5. The extra 0.01 keeps a value a rounding error below a
      // multiple from stepping onto that same multiple. A zero increment is excluded because it is
      // the divisor.
      if (Has(StepToMultiples) && inc != 0) {
        // Down mirrors up: the nearest multiple clearly below the value.
        r = up ? std::floor(v / inc + 1.01) * inc : std::ceil(v / inc - 1.01) * inc;
      } else if (up) {
        r = v + inc;
        // An overshoot stops at an inclusive limit: 9 plus 2 with maximum 10 gives 10. Exclusive
        // limits are left to Validate, as the limit itself is not allowed there.
        if (Has(MaxInclusive) && r > maximum_) r = maximum_;
      } else {
        r = v - inc;
        if (Has(MinInclusive) && r <= minimum_) r = minimum_;
      }
      break;
    }
    case ELStepMode::Ratio: {
      // Multiplying or dividing cannot leave zero, so the target stays the value itself.
      if (v == 0) break;
      // Up means towards larger numbers, so a negative value must shrink in size: -4 with ratio 2
      // steps up to -2.
      const bool grow = (v < 0) ? !up : up;
      const double ratio = ratio_;
      r = grow ? v * ratio : v / ratio;
      if (Has(MinInclusive) && r <= minimum_) r = minimum_;
      if (Has(MaxInclusive) && r > maximum_) r = maximum_;
      break;
    }
    case ELStepMode::Series125:
      r = NextValue125(v, up != 0);
      break;
    case ELStepMode::E12:
      r = StepE12(v, up != 0);
      break;
    case ELStepMode::E24:
      r = StepE24(v, up != 0);
      break;
    case ELStepMode::E48:
      r = StepE48(v, up != 0);
      break;
    case ELStepMode::E96:
      r = StepE96(v, up != 0);
      break;
    default:
      return 0;
  }
  *target = r;
  return 1;
}

void ELDouble::Step(int up) {
  double target = 0;
  const int kind = StepTarget(up, &target);
  if (kind == 0) return;
  // Choices skip the limit check; a rule-based target outside the limits is dropped and the value
  // stays.
  if (kind == 1 && !Validate(&target)) return;
  SetValueChecked(target, 1, 1);
}

// The owner is asked first and can consume the event. After that, tag 1 carries keys from the
// value cell and tag 2 clicks on the icon; 1 means handled.
int ELDouble::Notify(int tag, int kind, int arg) {
  if (GetOwner() && GetOwner()->Notify(GetId(), kind, arg)) return 1;
  if (tag == 1 && kind == 1) {
    switch (arg) {
      case ELKey::Return:
        return 1;
      case ELKey::Space:
        // Space counts as handled even when the parameter does not negate.
        if (Has(SpaceNegates)) SetValueChecked(-value_, 1, 1);
        return 1;
      case ELKey::PageUp:
        if (Has(Editable)) Step(1);
        return 1;
      case ELKey::PageDown:
        if (Has(Editable)) Step(0);
        return 1;
      case ELKey::Home:
        if (Has(UserOverride)) {
          SetTextColor(ELColours::WindowText);
          // The two tests are independent because a parameter can carry both origins, and each
          // override has its own way of being undone.
          if (Has(FromLibrary)) SetOverride(0, 1);
          if (Has(Computed)) ClearUserOverride(1);
        }
        return 1;
      default:
        return 0;
    }
  }
  if (tag == 2 && kind == 2) {
    // Noise is tested before the other switches, the same order as in GetIconImage, so a click
    // changes the state that the icon shows.
    if (Has(NoiseSwitch)) {
      ToggleNoise();
      return 1;
    }
    if (Has(SourceSwitch | OnOffSwitch)) {
      SwitchOnOff(Has(SwitchedOff) ? 1 : 0, 1);
      return 1;
    }
  }
  return 0;
}
