// The two-amplifier chips' reference set-up: slew rate from the described signal, each amplifier's FOM.
#include "wizard/PLLWizSetupKSX510XRules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "design/LoopFilterType.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "foundation/CStringWithID.h"
#include "foundation/ValueWithUnits.h"
#include "models/SlewNoiseTerm.h"

namespace {

std::string Hz(double x) {
  ValueWithUnits v(x);
  return v.Text();
}

std::string& WebHost() {
  static std::string host = "www.quellin.example";
  return host;
}

// A scheme is a letter, then letters, digits, '+', '-' or '.', then ':'; a
// colon followed by a digit is a port of a bare host ("host:8080/x").
bool NamesScheme(const std::string& text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ':') return i + 1 >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

}  // namespace

PLLWizSetupKSX510XRules::PLLWizSetupKSX510XRules(PLLContext& design) : design_(design) {
  slewRate_.Init("Slew Rate", this, kSlewRateId, "V/~s", 2e9, 0xB0, 0);
  slewRate_.SetMinExclusive(0);
  specify_.Init("Specify", this, kSpecifyId, nullptr, 0, 0);
  const CStringWithID ways[] = {{kSlewRate, "Slew Rate"},
                                {kSineAmp, "Sine Amp"},
                                {kSinePower, "Sine Power"},
                                {kRise10To90, "10%-90% rise/fall"},
                                {kRise20To80, "20%-80% rise/fall"}};
  specify_.SetChoices(ways, 5, kSlewRate);
  amplitude_.Init("Amplitude", this, kAmplitudeId, "Vp-p", 1, 0, 0);
  riseTime_.Init("Rise/Fall Time", this, kRiseTimeId, "s", 1e-9, 0x30, 0);
  riseTime_.SetMinExclusive(0);
  specify_.SetEditable(1);
  amplitude_.SetEditable(1);
  riseTime_.SetEditable(1);
  // The page opens in volts: from the dBm state, so that both remembered amplitudes start at 1.
  dBm_ = true;
  SetAmplitudeUnits(false);
}

PLLWizSetupKSX510XRules::~PLLWizSetupKSX510XRules() = default;

const std::string& PLLWizSetupKSX510XRules::MakerWebHost() { return WebHost(); }

void PLLWizSetupKSX510XRules::SetMakerWebHost(const std::string& host) { WebHost() = host; }

std::string PLLWizSetupKSX510XRules::LinkTarget(const std::string& shown) {
  if (shown.empty() || NamesScheme(shown)) return shown;
  return "https://" + shown;
}

void PLLWizSetupKSX510XRules::LoadFromDesign() {
  chip_ = design_.GetLibraryChip();
  jitter_ = chip_ ? chip_->RefInJitterData : ParamValue();
  amplifier_ = chip_ && chip_->refAmpIndex == kLNA ? kLNA : kDMA;
}

double PLLWizSetupKSX510XRules::JitterEntry(int i) const {
  double x = 0;
  return jitter_.TryGetTableEntry(i, &x) ? x : 0;
}

void PLLWizSetupKSX510XRules::UpdateControls(int situation) {
  if (situation == 3 || situation == 7 || !chip_) {
    specify_.SelectById(kSlewRate);
    slewRate_.SetValue(2e9, 1);
  } else {
    const PLLChipData::ReferenceInputSignal& stored = chip_->refInput;
    if (!specify_.SelectById(stored.specifyId)) specify_.SelectById(kSlewRate);
    slewRate_.SetValue(stored.slewRate, 1);
    amplitude_.SetValue(stored.amplitude, 1);
    riseTime_.SetValue(stored.riseTime, 1);
    volts_ = dBmValue_ = stored.amplitude;
  }
  Recompute();
}

PLLWizSetupKSX510XRules::Visibility PLLWizSetupKSX510XRules::FieldVisibility() const {
  Visibility v;
  const int choice = SpecifyChoice();
  v.slewEditable = choice == kSlewRate;
  v.amplitudeShown = choice >= kSineAmp && choice <= kRise20To80;
  v.riseShown = choice == kRise10To90 || choice == kRise20To80;
  return v;
}

void PLLWizSetupKSX510XRules::SetAmplitudeUnits(bool dBm) {
  if (dBm == dBm_) return;
  // A power below 0 dBm is ordinary; a voltage not above 0 has no slope and makes no slew rate.
  if (dBm) {
    volts_ = amplitude_.Value();
    amplitude_.SetUnits("dBm", 0);
    amplitude_.ClearMinLimits();
    amplitude_.SetValue(dBmValue_, 1);
  } else {
    dBmValue_ = amplitude_.Value();
    amplitude_.SetUnits("Vp-p", 0);
    amplitude_.SetMinExclusive(0);
    // The stored amplitude seeds both units, and a stored power may be below 0.
    amplitude_.SetValue(volts_ > 0 ? volts_ : 1.0, 1);
  }
  dBm_ = dBm;
}

void PLLWizSetupKSX510XRules::LimitAmplitude() {
  const double amax = JitterEntry(0);
  const int choice = SpecifyChoice();
  double limit;
  if (choice == kSineAmp || choice == kRise10To90 || choice == kRise20To80)
    limit = amax;
  else if (choice == kSinePower)
    limit = 20 * std::log10(amax) + 3.98;  // dBm into 50 ohms of amax volts peak-to-peak
  else
    return;
  // A chip without a largest amplitude sets no limit.
  if (!(amax > 0)) return;
  if (amplitude_.Value() > limit) amplitude_.SetValue(limit, 1);
}

void PLLWizSetupKSX510XRules::Recompute() {
  const double w = 2 * std::numbers::pi * design_.referenceFrequency;
  const int choice = SpecifyChoice();
  // The units first, so that the limit applies to the amplitude in the units it is read in.
  if (choice == kSinePower)
    SetAmplitudeUnits(true);
  else if (choice != kSlewRate)
    SetAmplitudeUnits(false);
  LimitAmplitude();
  const double a = amplitude_.Value();
  const double t = riseTime_.Value();
  switch (choice) {
    case kSineAmp:  // the peak slope of a sine of a volts peak-to-peak
      slewRate_.SetValue(a * 0.5 * w, 1);
      break;
    case kSinePower:  // a dBm into 50 ohms: 0.31623 V peak at 0 dBm
      slewRate_.SetValue(std::pow(10.0, a * 0.05) * 0.31623 * w, 1);
      break;
    case kRise10To90:
      slewRate_.SetValue(a * 0.8 / t, 1);
      break;
    case kRise20To80:
      slewRate_.SetValue(a * 0.6 / t, 1);
      break;
    default:
      break;
  }
}

double PLLWizSetupKSX510XRules::FigureOfMerit(int amplifier) const {
  SlewNoiseTerm model;
  model.LoadFromTable(jitter_, amplifier);
  const double s = slewRate_.Value();
  if (!(model.referenceSlew > 0) || !(s > 0)) return 0;
  return model.Combine(s, model.level);
}

std::string PLLWizSetupKSX510XRules::AmplifierText(int amplifier) const {
  char text[64];
  std::snprintf(text, sizeof text, amplifier == kLNA ? "LNA, FOM = %7.1f" : "DMA, FOM = %7.1f",
                FigureOfMerit(amplifier));
  return text;
}

std::string PLLWizSetupKSX510XRules::RecommendedLoopFilter() const {
  if (amplifier_ == kDMA) return "CPP_3CR";
  if (amplifier_ == kLNA) return "CPP_3CLR";
  return "";
}

PLLWizSetupKSX510XRules::LoopFilterCheck PLLWizSetupKSX510XRules::ShowLoopFilterCheck() const {
  const std::string current = design_.loopFilterType.IsValid() ? design_.loopFilterType.name : "";
  if (current != RecommendedLoopFilter())
    return {"Use the recommended Loop Filter for this configuration (see Help for details) ", true};
  return {"Optimum loop filter chosen", false};
}

void PLLWizSetupKSX510XRules::ChooseAmplifier(int index) {
  amplifier_ = index == kLNA ? kLNA : kDMA;
  Recompute();
}

void PLLWizSetupKSX510XRules::StoreAmplifier() {
  if (chip_) chip_->refAmpIndex = amplifier_;
}

void PLLWizSetupKSX510XRules::Validate(bool useRecommended) {
  if (chip_) {
    PLLChipData::ReferenceInputSignal& stored = chip_->refInput;
    stored.specifyId = SpecifyChoice();
    stored.slewRate = slewRate_.Value();
    stored.amplitude = amplitude_.Value();
    if (stored.specifyId == kRise10To90 || stored.specifyId == kRise20To80)
      stored.riseTime = riseTime_.Value();
  }
  const std::string recommended = RecommendedLoopFilter();
  const std::string current = design_.loopFilterType.IsValid() ? design_.loopFilterType.name : "";
  if (useRecommended && current != recommended) {
    const LoopFilterType type = FindLoopFilterType(recommended.c_str());
    if (type.IsValid()) design_.loopFilterType = type;
  }
}

std::string PLLWizSetupKSX510XRules::ReferenceText() const {
  return "You have chosen a reference frequency of " + Hz(design_.referenceFrequency);
}

std::string PLLWizSetupKSX510XRules::LimitNote() const {
  char text[96];
  std::snprintf(text, sizeof text, "Amplitude will be limited to keep ref in <%4.1f Vp-p      ",
                JitterEntry(0));
  return text;
}

std::string PLLWizSetupKSX510XRules::LinkText() const {
  if (!chip_) return "";
  if (!chip_->OnlineDatasheet.empty()) return chip_->OnlineDatasheet;
  return MakerWebHost() + "/" + chip_->modelName;
}

std::string PLLWizSetupKSX510XRules::TabText() const {
  return (chip_ ? chip_->modelName : std::string()) + " Custom Setup";
}

int PLLWizSetupKSX510XRules::CheckUpdate(int id) {
  if (id != kSlewRateId && id != kSpecifyId && id != kAmplitudeId && id != kRiseTimeId) return 0;
  const double slew = slewRate_.Value();
  Recompute();
  // Without a chip limit a typed signal can describe a slope beyond any double: refused, so that no
  // infinite slew rate reaches the FOM or the chip's stored set-up.
  if ((id == kAmplitudeId || id == kRiseTimeId) && !std::isfinite(slewRate_.Value())) {
    slewRate_.SetValue(slew, 1);
    return 0;
  }
  if (onChanged) onChanged();
  return 1;
}
