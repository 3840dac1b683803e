// OscillatorPhaseNoise: the editable phase-noise description of an oscillator, its rows, record and archive.
#pragma once

#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YAUpdateSource.h"
#include "dataflow/YAWorkbookDocObject.h"
#include "foundation/Vector.h"

class EdListRow;
class EdListRows;
class ModelHost;
class PhaseNoiseData;
class YADataSource;
class YALogarithmicRange;
class YARange;
class YARealResult;

namespace platform {
class Archive;
}

// L(f) in dBc/Hz over the offset f in Hz. Kinds: 0 none, 1 corner and floor,
// 2 point and floor, 3 Leeson, 4 table. Not a data source: an accepted edit
// signals the owner's data source with the owner's mask.
class OscillatorPhaseNoise : public YAWorkbookDocObject, public YAUpdateSource {
 public:
  static constexpr int kVersion = 4;
  enum Id {
    kModelId = 101,
    kFloorId = 102,
    kCornerId = 103,
    kFlickerId = 104,
    kLevelId = 105,
    kOffsetId = 106,
    kPowerId = 107,
    kQId = 108,
    kNoiseFigureId = 109,
    kTestFrequencyId = 110,
  };
  static constexpr int kLevelBelowFloorCode = 1507;

  // A supplier of an offset range for a description without a system.
  class RangeSource {
   public:
    virtual ~RangeSource() = default;
    virtual void GetFrequencyRange(YALogarithmicRange& out) = 0;
  };

  OscillatorPhaseNoise(const YAWorkbookDocObject* parent, const char* name, ModelHost* host);
  ~OscillatorPhaseNoise() override;

  void SetOwner(YADataSource* owner, int mask) {
    owner_ = owner;
    mask_ = mask;
  }
  void SetReportCode(int code) { reportCode_ = code; }
  void SetRangeSource(RangeSource* source) { rangeSource_ = source; }

  // Parameter list.
  void CreateRows(EdListRows* list, int parentRowId);
  void SetShown(int shown);
  void UpdateRows();
  // -1 maps the choice's text to its kind (0 when it names none); a kind outside 0 to 4 changes nothing.
  int SetModel(int kind);
  static bool IsKnownKind(int kind) { return kind >= 0 && kind <= 4; }
  void RebuildModelOptions();
  int GetKind() const { return kind_; }
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }

  // Evaluation.
  double LevelAt(double f) const;
  // The range must ascend for a table. floorOut may be null.
  void EvaluateRange(const YARange& range, Vector<double>& out, double* floorOut) const;
  double GetFloor() const;
  // Interpolates a multi-table at carrier frequency x.
  void SelectCarrierFrequency(double x);
  int CalculateResult(YARealResult* result, int noiseOff);

  // Checks and design record.
  int Validate(int id);
  void CheckPointAboveFloor() const;
  void ApplyData(const PhaseNoiseData& data);
  void FillData(PhaseNoiseData& data) const;

  // A record that cannot be read (a newer version, an unknown kind, cut short) leaves the description as
  // it was.
  virtual void Serialize(platform::Archive& ar);

  // Segments of the point table (count, end frequency, slope per decade, intercept).
  int GetSegmentCount() const { return segmentCount_; }
  bool IsMultiTable() const { return multiTable_ != 0; }
  double GetDivisionCorrection() const { return D_; }

  ELModel model;
  ELDouble floor, corner, flicker, level, offset, power, q, noiseFigure, testFrequency;
  Vector<double> pointTable;
  Vector<double> tableFloors;
  Vector<double> carrierFrequencies;

 private:
  // Floor and corner of the closed forms (kinds 1 to 3).
  void Corner(double* L0, double* F) const;
  void BuildTableSegments();
  void SetSegment(int i, double fi, double Li, double fj, double Lj);
  // K of the roll-off past the last point, L(f) = Lfl + 10 log10(1 + K / f²) - D, which meets the
  // last point at flast and falls towards the floor.
  double RollOffConstant() const;
  int Check(int id, int paramId, const char* text, int result);
  void Store(platform::Archive& ar);
  void Load(platform::Archive& ar);

  ModelHost* host_;
  RangeSource* rangeSource_ = nullptr;
  std::string name_;
  YADataSource* owner_ = nullptr;  // not owned
  int mask_ = 0;
  int reportCode_ = 0;
  EdListRows* list_ = nullptr;  // not owned
  int shown_ = 1;
  int modelRow_ = 0;
  int valueRows_[5] = {};
  int kind_ = 0;
  int multiTable_ = 0;
  int segmentCount_ = 0;
  Vector<double> end_, slope_, intercept_;
  double flast_ = 0;
  double Plast_ = 0;
  double D_ = 0;
};
