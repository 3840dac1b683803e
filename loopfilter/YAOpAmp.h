// YAOpAmp: the op-amp model of the active loop filters: model choice, noise, rails, rows, record and archive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YAUpdateSource.h"
#include "dataflow/YAWorkbookDocObject.h"

class EdListRow;
class EdListRows;
class IntegrationContext;
class LoopFilterHost;
class OpAmpData;
class PLLContext;
class YADataSource;
namespace platform {
class Archive;
}

class YAOpAmp : public YAUpdateSource, public YAWorkbookDocObject {
 public:
  static constexpr int kArchiveVersion = 3;
  static constexpr int kRecalcCode = 1501;
  // A time simulation whose start voltage the output cannot reach.
  static constexpr int kErrorOutOfRange = 2001;
  // Values of the kind.
  static constexpr int kIdeal = 0, kCustom = 1, kLibrary = 2, kDiffAmp = 99;
  // Clamp states of the output in the time simulation.
  static constexpr int kAtUpperRail = 0, kLinear = 1, kAtLowerRail = 2;
  // Parameter ids.
  static constexpr int kIdChoice = 101, kIdVoltageNoise = 102, kIdCurrentNoise = 103, kIdOffsetVoltage = 104,
                       kIdOffsetCurrent = 105, kIdBiasCurrent = 106, kIdVMax = 107, kIdVMin = 108,
                       kIdVoltageCorner = 109, kIdCurrentCorner = 110, kIdGain = 111;

  explicit YAOpAmp(LoopFilterHost* system);
  ~YAOpAmp() override;
  YAOpAmp(const YAOpAmp&) = delete;
  YAOpAmp& operator=(const YAOpAmp&) = delete;

  // The source and change bits every accepted edit signals.
  void SetSource(YADataSource* dataSource, int bits);
  // The difference-amplifier preset of the differential topologies: "Diff Amp", read-only.
  void SetDiffAmpPreset();
  int GetKind() const { return kind; }
  double GetGain() const { return gain.Value(); }
  std::string GetModelName() const { return choice.GetText(); }
  const std::string& GetNotes() const { return notes; }

  // Input noise densities squared with their 1/f corners: V²/Hz and A²/Hz.
  double GetVoltageNoise2(double f) const {
    const double vn = voltageNoise.Value(), fc = voltageCorner.Value();
    return fc > 0 ? vn * vn * (1.0 + fc / f) : vn * vn;
  }
  double GetCurrentNoise2(double f) const {
    const double in = currentNoise.Value(), fc = currentCorner.Value();
    return fc > 0 ? in * in * (1.0 + fc / f) : in * in;
  }

  // Choosing a model: from the constructor and on an edit of the choice.
  int LoadModel();
  void ApplyRecord(const OpAmpData& record);
  void FillRecord(OpAmpData& record) const;
  void ApplyContext(PLLContext& context);
  void WriteContext(PLLContext& context) const;

  // Rows: the choice takes the parent row; nine rows for the parameters below it.
  void AttachRows(EdListRows* list, EdListRow* parent);
  void ShowRows();
  void DetachRows();

  void Broadcast(int code, int arg);
  // Every check runs; 0 when the failing parameter is id.
  int Validate(int id);
  int CheckUpdate(int id) override;
  int Notify(int id, int code, int arg) override;
  void Serialize(platform::Archive& ar);

  static constexpr const char* kRailOrderText = "V Max must be > V Min";
  bool RailsInOrder() const { return vMin.Value() < vMax.Value(); }

  // Time simulation: the output and its rails. InitOutput throws XRecalc
  // (kRecalcCode) when V Min is not below V Max.
  int InitOutput(double v);
  // InitOutput for the start of a run of the owning filter; a start voltage outside the rails (or
  // not a number) throws XRecalc kErrorOutOfRange naming it.
  void StartOutput(double v);
  int ClampToRails(double v);
  void SetLastOutput(double v) { lastOutput = v; }
  double GetClampedOutput() const {
    return (clampState == kAtUpperRail || clampState == kAtLowerRail) ? clampVoltage : 0.0;
  }
  int GetClampState() const { return clampState; }
  // Linear before, new output x: 1 accepted (possibly now held at a rail), 0
  // with a shorter step asked of the context.
  int CheckLinear(double x, IntegrationContext* context);
  // Held before, the circuit drives x: 1 held or released, 0 with a shorter step asked.
  int CheckClamped(double x, IntegrationContext& context);
  void UpdateThresholds();

  ELModel choice;
  ELDouble voltageNoise, currentNoise, voltageCorner, currentCorner, offsetVoltage, offsetCurrent,
      biasCurrent, vMax, vMin, gain;

 private:
  OpAmpData& CustomRecord();
  // Runs f with the document's automatic recalculation held off; what f
  // queued is recalculated afterwards when it was on.
  template <class F>
  void WithRecalcSuspended(F f);
  // The shorter step both checks ask for when the output would pass rail.
  int RequestShorterStep(double rail, double x, IntegrationContext& context, bool reduceFirst);

  LoopFilterHost* system;  // not owned
  YADataSource* source = nullptr;
  int changeBits = 0;
  EdListRows* list = nullptr;
  EdListRow* parentRow = nullptr;
  int parentId = -1;
  EdListRow* rows[9] = {};
  int kind = kIdeal;
  std::unique_ptr<OpAmpData> custom;
  std::string notes;
  int clampState = kLinear;
  double railTolerance = 0.001;
  double lastOutput = 0;
  double clampVoltage = 0;
  double thresholds[4] = {};  // V Max + e, V Max - e, V Min + e, V Min - e
};
