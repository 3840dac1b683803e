// AuxiliaryOutputs: the chip's second RF output: which kind it has, the user's choices, its frequency and
// divider, the noise modes of both outputs and its stored form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/SystemPart.h"
#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YAResultsSource.h"
#include "dataflow/YAWorkbookDocObject.h"
#include "design/ParamValue.h"
#include "foundation/CStringWithID.h"
#include "models/SimpleDivider.h"

class DividerSettings;
class EdListRow;
class EdListRows;
class PLLChipData;
class PLLContext;
class PLLManager;
class YARealResult;

namespace platform {
class Archive;
}

class AuxiliaryOutputs : public YAWorkbookDocObject, public YAResultsSource, public SystemPart {
 public:
  static constexpr std::int16_t kArchiveVersion = 5;
  static constexpr int kErrorCode = 1509;
  static constexpr int kWarningCode = 1407;
  static constexpr int kMaxStages = 5;
  enum ParamId {
    kAuxOutputs = 1,
    kOutput = 2,
    kSource = 3,
    kDividerN = 4,
    kFrequency = 5,
    kDivideBy2 = 6,
    kSelectOutput = 7
  };
  // Flag bits.
  static constexpr int kDoubledVCO = 0x1, kSeveralOutputs = 0x2;
  // The kind of a chip whose outputs are offered in "Select Output": the chosen entry's identifier.
  static constexpr int kKindFromSelection = -2;
  // Option bits of a VCO record: the chip's VCO always doubles, it has a quadrupler (four outputs),
  // an external VCO offers no auxiliary output.
  static constexpr std::uint32_t kVCODoublerAlways = 0x20000, kVCOQuadrupler = 0x40000,
                                 kVCONoAuxOutput = 0x100000;
  // The design flag that enables a cascaded output on a new design.
  static constexpr std::uint32_t kCascadeOutputOn = 0x10000;

  // One output point along an external VCO's divider chain.
  struct Path {
    static constexpr std::int16_t kArchiveVersion = 1;
    std::vector<int>
        stages;  // 1 design's VCO divider, 2 VCO divider at "Divider N", 3 prescaler, 4 output divider
    int id = 0;
    std::string name;
    bool hasLabel = false;
    std::string label;
    int labelKind = 0;
    int storedRatio = -1;
    void Serialize(platform::Archive& ar);
  };

  // Where the frequency of an output comes from; filled from the analysis divider settings.
  struct Frequencies {
    double vco = 0;     // fVCO', doubled for a doubling integrated VCO
    double output = 0;  // fout
    double vcoRaw = 0;  // the settings' VCO frequency
    double vcoDivider = 1;
  };

  // The system gives the operating point, the active chip, the archive's design record and the
  // auxiliary worksheet; without one these are left alone.
  AuxiliaryOutputs(const char* name, YAWorkbookDocObject* owner, PLLManager* system = nullptr);
  ~AuxiliaryOutputs() override;

  void ApplyContext(const PLLContext& ctx);
  // Subscribes to the analysis settings source of the system.
  void ConnectDataSources();
  // The kind from the chip's options; -1 for a chip without an auxiliary output,
  // kKindFromSelection for a chip that offers its outputs in "Select Output".
  static int KindForOptions(std::uint32_t options, int vcoDivider, bool multiband, int vcoMultiplier);
  // The "Select Output" choices of a chip that offers its outputs there, and the main output's name;
  // none when the chip's name list does not have the expected count or the multiplier is not 1, 2 or 4.
  static std::vector<CStringWithID> OutputChoices(const std::vector<std::string>& names, int expected,
                                                  int vcoMultiplier, bool dividedVCO, std::string* output1);
  // "Frequency" and the output divider for the operating point.
  void ComputeFrequency(const Frequencies& f, const std::string& chipModel);
  void Calculate(YARecalcManager* run, int force) override;
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }
  int ValidateInputs(int id) override;
  int ReportWarnings() override;
  void UpdateOutputMask() override { outputMask_ = inputMask_; }
  void Broadcast(int, int) override {}
  void Serialize(platform::Archive& ar);

  // SystemPart: nothing goes back into the design record.
  void ApplyDesign(PLLContext& design, std::string&) override { ApplyContext(design); }
  void FillDesign(PLLContext&) override {}
  void SerializePart(platform::Archive& ar) override { Serialize(ar); }
  // The group row with "Auxiliary Outputs" and the six rows under it.
  void AddParameterRows(EdListRows* view, int parent);
  void RefreshRows();

  bool IsOutputEnabled() const { return output.GetCurrentIndex() == 1; }
  int GetDivideBy2Setting() const;
  int GetOutputDividerN() const;
  std::string GetOutputName(int which) const;
  int GetNoiseMode(int which) const;
  bool IsAvailable() const { return available != 0; }
  // Available with "Output" enabled: the auxiliary phase-noise plot has something to show.
  bool IsActive() const { return available != 0 && IsOutputEnabled(); }
  bool AddsOwnDividerNoise() const { return kind != 9 && kind != 10; }
  void UpdateNoiseModes();
  // Adds the output path's multiplier and divider to an auxiliary-output phase-noise result.
  void AddOutputPhaseNoise(YARealResult& result, double level, double frequency, int mode);

  int available = 0;
  int kind = 0;
  int divideBy2Present = 0;
  int flags = 0;
  int chipType = 0;
  int vcoDividerRatio = 1;
  std::string output2Name, output1Name;
  int noiseMode1 = 0, noiseMode2 = 0;
  std::string warning;
  int warningFlags = 0;
  std::vector<Path> paths;
  ELModel auxOutputs, selectOutput, output, divideBy2, source;
  ELDouble dividerN, frequency;
  SimpleDivider outputDivider, vcoDivider, prescaler;
  // The allowed values of the output divider and of the VCO divider.
  ParamValue outputDividerValues, vcoDividerValues;
  Frequencies last;
  std::string chipModel;

 private:
  const Path* CurrentPath() const;
  void ApplyPathMode(const PLLContext& ctx);
  void ApplyCurrentPath();
  void BuildSelectOutput(const PLLContext& ctx, const PLLChipData& chip, bool dividedVCO);
  // "Divider N" takes the allowed values of a record that has them.
  void TakeDividerValues(const ParamValue& values);
  void ShowWorksheet(bool shown);
  void TitleWorksheet();
  void PathNoise(YARealResult& result, double level, double f);
  void SerializeParameters(platform::Archive& ar);
  void Store(platform::Archive& ar);
  void Load(platform::Archive& ar);

  PLLManager* system_ = nullptr;  // not owned
  EdListRows* view_ = nullptr;    // not owned
  EdListRow* group_ = nullptr;
  // "Select Output", "Output", "Source", "Divider N", "Divide by 2", "Frequency".
  EdListRow* rows_[6] = {};
};

// The system's "AuxOutputs" child: the maker the system manager is given for it.
YAResultsSource* MakeSystemAuxiliaryOutputs(PLLManager& system);
