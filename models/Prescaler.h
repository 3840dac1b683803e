// Prescaler: the fixed external prescaler between the VCO and the chip, its divide ratio and phase noise.
#pragma once

#include <cstdint>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YAResultsSource.h"
#include "dataflow/YAWorkbookDocObject.h"
#include "design/ParamValue.h"
#include "foundation/Vector.h"
#include "models/NoiseIcon.h"

class EdListRows;
class ModelHost;
class PLLContext;
class PrescalerData;
class SchematicValueViews;
class SimpleIniFile;
class YARange;
class YARealResult;

namespace platform {
class Archive;
}

// L(f) in dBc/Hz over the offset f in Hz. The curve was measured at output frequency fmeas and is moved to
// the prescaler's actual output frequency: the floor by 10 log10, the part above it by 20 log10 of the ratio.
class Prescaler : public YAWorkbookDocObject, public YAResultsSource {
 public:
  static constexpr int kVersion = 2;
  static constexpr int kReportCode = 1508;
  static constexpr std::uint32_t kNoiseOff = 0x20;
  static constexpr std::uint32_t kDivideChanged = 2, kNoiseChanged = 4;
  enum Id {
    kModelId = 1,
    kIconId = 2,
    kDivideId = 3,
    kNoiseModelId = 4,
    kCornerId = 5,
    kFlickerCornerId = 6,
    kExponentId = 7,
    kFloorId = 8,
    kLevelId = 9,
    kOffsetId = 10,
    kMeasFreqId = 11,
  };
  enum NoiseModel { kNoNoiseModel = 0, kPointFloor = 1, kTwoCorner = 2 };

  Prescaler(const char* name, ModelHost* host, YAWorkbookDocObject* parent);
  ~Prescaler() override;

  // Parameter list.
  void CreateRows(EdListRows* list, int parentRowId);
  void UpdateRows();
  void SetRowExpanded(int expand);
  void ConnectDataSources() {}
  void BindSchematicViews(SchematicValueViews* schematic);
  void UnbindSchematicViews(SchematicValueViews* schematic);

  // The ratio the loop sees: 1 when not in use.
  double GetDivideRatio() const;
  bool IsInUse() const { return inUse != 0; }
  bool IsNoiseOff() const { return (flags & kNoiseOff) != 0; }
  int GetNoiseModel() const { return noiseModel.GetCurrentIndex(); }
  // -300 dBc/Hz (0 as a power ratio) when silent: noise off, model "none" or not in use.
  double LevelAt(double f) const;
  void EvaluatePower(const YARange& range, Vector<double>& out) const;
  void EvaluateRange(const YARange& range, Vector<double>& out) const;
  // Corner from the point (Point/Floor) or the point from the corner (2 Corner); 0 when the point lies
  // too close to the floor for a corner, which then keeps its value.
  int DeriveNoiseParameters();

  // Design record, export and archive.
  void ApplyContext(PLLContext& context, std::string& messages);
  void FillContext(PLLContext& context) const;
  void ApplyData(const PrescalerData& record);
  void FillData(PrescalerData& record) const;
  void WriteProgramSettings(SimpleIniFile& settings) const;
  // A record that cannot be read (newer, truncated) leaves the prescaler as it was.
  virtual void Serialize(platform::Archive& ar);

  // Results.
  YAResult* CreateResult(int type, int arg) override;
  YAResult* CreateResult(int type, const YARange* range);
  int CalculateResult(YAResult* result, int flag) override;

  // Data flow.
  int CheckUpdate(int id) override;
  int Notify(int id, int code, int arg) override;
  int ValidateInputs(int id) override;
  void UpdateOutputMask() override { outputMask_ = inputMask_; }
  void Calculate(YARecalcManager*, int) override {}
  void Broadcast(int code, int arg) override;

  ELModel prescalerChoice, noiseModel;
  ELDouble divideN, pnFloor, corner, flickerCorner, exponent, pnLevel, offset, measFreq;
  // The divide ratio at which the library measured the noise; may be unset.
  ParamValue measN;
  int inUse = 0;
  int custom = 1;
  std::string libraryName;
  std::string notes;
  std::uint32_t flags = 0;

 private:
  // S(f) as a power ratio at output frequency ratio r = fout/fmeas, ignoring the switches.
  double Power(double f, double r) const;
  double OutputFrequency() const;
  bool Silent() const;
  void Store(platform::Archive& ar);
  void Load(platform::Archive& ar);

  ModelHost* host_;  // not owned
  NoiseIcon icon_{this};
  EdListRows* list_ = nullptr;  // not owned
  int rowId_ = -1;
  int divideRow_ = 0;
  int noiseRow_ = 0;
  int valueRows_[6] = {};
};
