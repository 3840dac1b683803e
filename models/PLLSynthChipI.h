// The PLL synthesizer chip as the analyses, filters and report see it, whichever model implements it.
#pragma once

#include <string>

#include "dataflow/YAResultsSource.h"
#include "dataflow/YAWorkbookDocObject.h"

class ChipProgrammingRecord;
class ChipType;
class DividerSettings;
class EdListRows;
class FastlockContext;
class IntegrationContext;
class PLLContext;
class SimpleIniFile;
class SchematicValueViews;

namespace platform {
class Archive;
}

// Units: amperes, ohms, farads, seconds, hertz, dBc/Hz and dBc.
class PLLSynthChipI : public YAWorkbookDocObject, public YAResultsSource {
 public:
  // Both implementations are built under this name.
  static constexpr const char* kName = "Synth Chip";
  // The floor of a chip whose noise is switched off.
  static constexpr double kNoNoise = -300;

  PLLSynthChipI(const char* name, YAWorkbookDocObject* parent);
  ~PLLSynthChipI() override;

  // Divider side.
  virtual double GetFixedPrescaler() { return 1.0; }
  virtual int GetPrescalerP() { return 1; }

  // Phase detector.
  virtual double GetNormalPhaseDetectorGain() = 0;
  // Signed by the polarity; a charge pump gives its current over 2 pi (A/rad).
  virtual double GetPhaseDetectorGain() = 0;
  // 0 is the charge pump.
  virtual int GetPhaseDetectorType() = 0;
  virtual double GetLeakageCurrent() = 0;
  // Nonzero when the chip allows the polarity (+1 or -1) and took it.
  virtual int SetPolarity(int polarity) = 0;
  virtual int GetPolarity() = 0;
  virtual double GetPDOutputCapacitance() { return 0.0; }
  virtual double GetChargePumpCurrent() = 0;
  // Empty when the chip has no noise modes.
  virtual std::string GetNoiseModeName() = 0;
  // 1 and the value when the chip specifies it; 0 and out untouched otherwise.
  virtual int GetFracNSpurBase(double* level) = 0;
  virtual int GetInBandSpur(double* level) = 0;
  virtual int GetABPulse(double* width) = 0;
  virtual int HasFixedRLoad() { return 0; }
  virtual double GetRLoad() { return 0.0; }

  // Noise.
  // Normalised floor; exactly kNoNoise with the chip's noise switched off.
  virtual double GetPNFloor() = 0;
  // Normalised 1/f noise at 10 kHz for the analysed channel; 0 when unused or switched off.
  virtual double GetFlickerNoise(const DividerSettings& settings) = 0;
  virtual int GetSDMOrder() { return 0; }
  // Which of the analysis's two modulator noise-shaping formulas applies: 1 or 2.
  virtual int GetSDMNoiseShape() { return 1; }
  virtual int IsFractionalN() { return 0; }

  // Parameter list, wiring, archive and design record.
  virtual void AddParameterRows(EdListRows* list, int parentRow) = 0;
  virtual void SetRowExpanded(int expanded) = 0;
  virtual void ConnectDataSources() = 0;
  virtual void Serialize(platform::Archive& ar) = 0;
  // Lines appended to messages are shown to the user once the whole design is applied.
  virtual void ApplyContext(const PLLContext& context, std::string& messages) = 0;
  virtual void FillContext(PLLContext& context) = 0;
  virtual void UnbindSchematicText(SchematicValueViews* schematic) = 0;
  virtual void BindSchematicText(SchematicValueViews* schematic) = 0;
  virtual void WriteProgramSettings(SimpleIniFile& settings) = 0;
  virtual void FillProgramDetails(ChipProgrammingRecord& record) = 0;
  virtual ChipType GetChipType() = 0;
  // The two note texts joined by one line feed.
  virtual std::string GetNotes() = 0;
  // The library model name, or "custom".
  virtual std::string GetModelName() = 0;
  virtual int UsesIntegratedVCO() { return 0; }

  // Time simulation.
  // A chip without fastlock clears the context's enabled flag.
  virtual FastlockContext& SetupFastlock(FastlockContext& context, int startState) = 0;
  virtual void SetChargeTransfer(FastlockContext& context) = 0;
  virtual int StartFastlock(FastlockContext& context) = 0;
  virtual void SetupIntegrationContext(IntegrationContext& context) = 0;
  // 1 when fastlock ends at this cycle.
  virtual int StepFastlock(IntegrationContext& context) = 0;
  virtual double GetDeviationResolution() { return 0.0; }
  virtual int GetMaxDeviationWord() { return 0; }
  // Switch 1 (switches 1 and 2) or 3; 0 when the chip has none.
  virtual double GetSwitchResistance(int /*which*/) { return 0.0; }
  virtual double GetFastlockFactor() { return 1.0; }
  virtual int IsFastlockActive() { return 0; }
};
