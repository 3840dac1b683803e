// PLLWizSetupKSX510XRules: what the reference-input set-up page of the two-amplifier chips knows.
#pragma once

#include <functional>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YAUpdateSource.h"
#include "design/ParamValue.h"

class PLLChipData;
class PLLContext;

// The chips of this family offer a delay-matched (DMA) and a low-noise (LNA)
// reference amplifier. The rules turn the described reference signal into a
// slew rate, give the noise figure of merit each amplifier reaches at it and
// the loop filter recommended for the chosen one, apart from any widget: they
// own the page's four parameters and are their update source.
class PLLWizSetupKSX510XRules : public YAUpdateSource {
 public:
  static constexpr int kPageId = 354;
  static constexpr int kNextPageId = 299;
  // Parameter identifiers.
  static constexpr int kSlewRateId = 1;
  static constexpr int kSpecifyId = 2;
  static constexpr int kAmplitudeId = 3;
  static constexpr int kRiseTimeId = 4;
  // Specify choices.
  static constexpr int kSlewRate = 1;
  static constexpr int kSineAmp = 2;
  static constexpr int kSinePower = 3;
  static constexpr int kRise10To90 = 4;
  static constexpr int kRise20To80 = 5;
  static constexpr int kDMA = 0;
  static constexpr int kLNA = 1;

  explicit PLLWizSetupKSX510XRules(PLLContext& design);
  ~PLLWizSetupKSX510XRules() override;

  // The host of the maker's product pages, used when a chip names no datasheet address.
  static const std::string& MakerWebHost();
  static void SetMakerWebHost(const std::string& host);
  // The address the link opens for a shown text: "https://" in front when the text names no scheme.
  static std::string LinkTarget(const std::string& shown);

  void LoadFromDesign();
  // Situation code as the wizard pages count it; 3 and 7 start a new design afresh.
  void UpdateControls(int situation);
  // Stores the set-up into the chip record; `useRecommended` is the checked and enabled box.
  void Validate(bool useRecommended);
  // The radio buttons: 0 DMA, 1 LNA.
  void ChooseAmplifier(int index);
  void StoreAmplifier();

  void Recompute();
  void LimitAmplitude();
  void SetAmplitudeUnits(bool dBm);
  std::string RecommendedLoopFilter() const;
  // The FOM of amplifier 0 or 1 at the present slew rate; 0 without a slew corner.
  double FigureOfMerit(int amplifier) const;

  struct Visibility {
    bool slewEditable = true;
    bool amplitudeShown = false;
    bool riseShown = false;
  };
  Visibility FieldVisibility() const;
  struct LoopFilterCheck {
    std::string text;
    bool enabled = false;
  };
  LoopFilterCheck ShowLoopFilterCheck() const;

  // Texts of the page's controls.
  std::string ReferenceText() const;
  std::string LimitNote() const;
  std::string LinkText() const;
  std::string TabText() const;
  std::string AmplifierText(int amplifier) const;
  std::string AmplitudeLabel() const { return dBm_ ? "Power" : "Amplitude"; }
  std::string AmplitudeHint() const { return dBm_ ? "dBm into 50 ohms" : "Voltage peak-to-peak"; }

  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }

  int SpecifyChoice() const { return specify_.GetOptionIndex(); }
  int AmplifierIndex() const { return amplifier_; }
  bool AmplitudeInDBm() const { return dBm_; }
  ELDouble& SlewRate() { return slewRate_; }
  ELModel& Specify() { return specify_; }
  ELDouble& Amplitude() { return amplitude_; }
  ELDouble& RiseTime() { return riseTime_; }
  PLLChipData* Chip() const { return chip_; }

  // Called after a parameter change the page must show (the field visibility for the specify choice).
  std::function<void()> onChanged;

 private:
  double JitterEntry(int i) const;

  PLLContext& design_;
  PLLChipData* chip_ = nullptr;
  ParamValue jitter_;
  int amplifier_ = kDMA;
  bool dBm_ = false;
  double volts_ = 1.0;
  double dBmValue_ = 1.0;
  ELDouble slewRate_;
  ELModel specify_;
  ELDouble amplitude_;
  ELDouble riseTime_;
};
