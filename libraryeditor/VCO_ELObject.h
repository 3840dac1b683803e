// VCO_ELObject: the editable form of one VCO or reference-oscillator model, checked and written as model
// text.
#pragma once

#include <memory>
#include <string>

#include "dataflow/ELModel.h"
#include "dataflow/ELTable.h"
#include "foundation/Vector.h"
#include "library/ELObject.h"
#include "libraryeditor/VCOGraphRanges.h"
#include "models/OscPhaseNoise.h"

class CEdListView;
class ELDouble;
class YARange;
class YARealResult;
class YAInterpolatingTable;

class VCO_ELObject : public ELObject {
 public:
  enum TuningLaw {
    IDEAL = 0,
    TWOPOINT = 1,
    TUNINGTABLE = 2,
    DATASHEET_KV = 3,
    MULTIBAND = 4,
    VCXO_PULLING = 5
  };
  enum PhaseNoiseKind { NONE = 0, TWO_CORNER = 1, POINT_FLOOR = 2, LEESON = 3, PN_TABLE = 4 };
  enum Id {
    kKv = 1,
    kFV0,
    kV0,
    kF1,
    kV1,
    kF2,
    kV2,
    kTuningLaw,
    kTuningTableId,
    kPNFloor,
    kCornerFreq,
    kFlickerCorner,
    kPNLevel,
    kAtFrequency,
    kPhaseNoiseTableId,
    kPhaseNoise,
    kType,
    kFrequency,
    kVCXOFpull,
    kSpecType,
    kOutputType,
    kLeesonFigure,  // each figure of the resonator (Leeson) noise form
  };
  static constexpr int kEmptyRows = 10;

  // `templateName` is "VCO" or "REF"; it names the object as well.
  VCO_ELObject(const char* templateName, YAWorkbookDocObject* parent);
  ~VCO_ELObject() override;

  bool IsVCOMode() const { return vco_ != 0; }

  // The accept-change answer of every parameter and table: 1 accepts, 0 refuses.
  int CheckUpdate(int id) override { return OnParameterChanged(id); }
  int OnParameterChanged(int id);
  void OnTemplateApplied() override;
  // The recalculation's update: an invalid model ends it with error 1103 and the lines of its checks.
  void Calculate(YARecalcManager* run, int force) override;
  static constexpr int kInvalidModelCode = 1103;

  // Parses a model's text under the template and takes its values; 1 without errors (which are
  // appended to `errors` otherwise; the values the parse could give are taken).
  int LoadModelText(const std::string& text, const std::string& fileName, std::string& errors);
  void AfterLibraryLoad();
  void ResetToDefaults();

  // 1 when valid; appends one line per problem.
  int Validate(std::string& messages);
  // 1 when every value could be written (a value that is not finite, or a text holding a quote, is
  // reported and refused).
  int WriteModelText(std::string& text);

  int GetTuningTableText(std::string& text);
  int GetPhaseNoiseTableText(std::string& text);
  void SetTuningTable(const Vector<double>& values);
  void SetPhaseNoiseTable(const Vector<double>& values);
  int GetFrequencyUnitIndex() const;
  void SetFrequencyUnit(int unit, int refresh, int headingOnly);
  // Binds a table to the list page of its sheet and shows its rows there (null lets the page go).
  void AttachTuningTableView(CEdListView* view) { AttachTableView(tuningTable_, view); }
  void AttachPhaseNoiseTableView(CEdListView* view) { AttachTableView(pnTable_, view); }
  // A model edited as its text shows its tables without taking edits: a typed cell is refused with
  // `reason` shown, so that nothing typed there is dropped unseen. An empty reason lets them be edited.
  void SetTablesReadOnly(const std::string& reason) { tablesReadOnly_ = reason; }
  const std::string& TablesReadOnlyReason() const { return tablesReadOnly_; }
  // Makes a table's rows in its list again, for the columns the list has now.
  void RebuildTableRows(ELTable& table);
  // Resizes a table (1 tuning, 2 phase noise) and applies a data option as the properties dialogs ask.
  void ResizeTable(int which, int rows, int dataOption);

  // The model's name text: "VCO" in VCO mode, "Reference" in reference mode.
  std::string ModelName();
  void SetModelName(const std::string& name);

  // Results "TuningLaw" (0) and "PhaseNoise" (2); "TuningSensitivity" (1) is announced but never computed.
  YAResult* CreateResult(int typeCode, int arg) override;
  YAResult* CreateResult(int typeCode, const YARange* range);
  int CalculateResult(YAResult* result, int flag) override;

  // Frequency at each voltage of the tuning law; 0 (and nothing written) when the law gives no curve.
  int TuningLawAt(const Vector<double>& volts, Vector<double>& frequencies);

  int GetTuningLaw() const;
  int GetPhaseNoiseKind() const;
  int GetType() const;
  int GetSpecType() const;
  int GetOutputType() const { return outputType_; }
  double FrequencyScale() const;

  ELTable& TuningTable() { return tuningTable_; }
  ELTable& PhaseNoiseTable() { return pnTable_; }
  const Vector<double>& TuningVector() const { return tuning_; }
  const Vector<double>& PhaseNoiseVector() const { return pn_; }
  // 2, or 1 + the number of carriers of a table measured at more than one.
  int PhaseNoiseColumns() const { return pnColumns_; }
  OscPhaseNoise& PhaseNoiseModel() { return noise_; }
  VCOGraphRanges& GraphRanges() { return ranges_; }
  ELDouble* Number(const char* name) const;
  ELVariable* Variable(const char* name) const;
  ELVariable* VariableWithId(int id) const;

 private:
  void AttachTableView(ELTable& table, CEdListView* view);
  int OptionOf(const char* name) const;
  bool InUse(const char* name) const;
  double ValueOf(const char* name) const;
  void UpdateTableAvailability();
  void UpdatePhaseNoiseModel();
  // The resonator's loaded Q as the program's reader takes it: "Qloaded", else "QLoaded", else its default.
  double LoadedQ() const;
  void RebuildTuningInterpolation(int refresh);
  void RefreshPhaseNoiseTable();
  void TuningVectorFromTable();
  void SetTuningHeading();
  int ValidateRequiredMembers(std::string& messages);
  int ValidateTuningTable(std::string& messages);
  int ValidatePhaseNoiseTable(std::string& messages);
  int CalculateTuningLaw(YARealResult& r);
  int CalculatePhaseNoise(YARealResult& r);
  void WriteTable(std::ostream& out, const char* key, const Vector<double>& values, double divisor,
                  int columns);
  // The phase-noise table's columns follow its carriers: one noise column for each.
  void SetPhaseNoiseColumns();

  char vco_ = 0;
  int ref_ = 0;
  ELModel nameText_;
  ELModel library_;
  Vector<double> tuning_;
  ELTable tuningTable_;
  OscPhaseNoise noise_;
  Vector<double> pn_;
  ELTable pnTable_;
  std::unique_ptr<YAInterpolatingTable> interpolation_;  // made on first use
  VCOGraphRanges ranges_;
  bool loading_ = false;
  int outputType_ = 0;  // 1 to 5 as the model text names them; 0 none
  std::string tablesReadOnly_;
  Vector<double> pnCarriers_;  // "PNMeasFreq": the carriers the table was measured at
  int pnColumns_ = 2;
};
