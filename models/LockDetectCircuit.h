// LockDetectCircuit: the RC circuit on the chip's lock-detect output, its sizing, rows, time step and
// archive.
#pragma once

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YADataSource.h"
#include "foundation/StepKey.h"
#include "foundation/Vector.h"

class EdListRows;
class IntegrationContext;
class PLLContext;
class PLLSynthChipI;
class SchematicValueViews;
class YAWorkbookDocObject;

namespace platform {
class Archive;
}

// What the circuit asks of the system that owns it.
class LockDetectHost {
 public:
  virtual ~LockDetectHost() = default;
  // Null when the system has none.
  virtual PLLSynthChipI* GetChip() = 0;
  virtual YADataSource* GetLoopFilterSource() = 0;
  virtual SchematicValueViews* GetSchematic() = 0;
  // The current loop filter's "Loop Bandwidth" in Hz; 0 when there is no filter.
  virtual int GetLoopBandwidth(double* bandwidth) = 0;
  virtual double GetPDFrequency() = 0;
};

// Volts, ohms, farads, seconds.
class LockDetectCircuit : public YADataSource {
 public:
  static constexpr int kVersion = 3;
  static constexpr int kReportCode = 1506;
  enum Type { kNone = 0, kAnalogue = 1, kAnalogueOD = 2, kDigitalFilter = 3, kODPType = 4 };
  enum Id {
    kTypeId = 0,
    kR20Id = 1,
    kR21Id = 2,
    kC20Id = 3,
    kVDiodeId = 4,
    kVccId = 5,
    kSpecifyId = 6,
    kFilterId = 7
  };
  // Ids of the "Specify" and "Filter" choices.
  static constexpr int kAuto = 1, kComponents = 2;
  static constexpr int kFilterType1 = 0, kFilterType2 = 1;

  LockDetectCircuit(YAWorkbookDocObject* parent, LockDetectHost* host);
  ~LockDetectCircuit() override;

  void ConnectDataSources();
  void CreateRows(EdListRows* list, int parentRowId);
  void UpdateRows();
  void UpdateEditability();
  void SetRowExpanded(int expand);
  // -1 reads the type choice's text. Answers the type in force.
  int SetType(int type);
  int GetType() const { return type_; }
  void RebuildTypeOptions();
  void BindSchematicViews(SchematicValueViews* schematic);
  void UnbindSchematicViews(SchematicValueViews* schematic);
  void OnFilterChanged();

  // Time domain.
  void AssignStateIndex(int& counter) { stateIndex_ = counter++; }
  int GetStateIndex() const { return stateIndex_; }
  void SetInitialState(IntegrationContext& context, Vector<double>& state) const;
  void Step(IntegrationContext& context, Vector<double>& next, const Vector<double>& previous) const;
  // False when Step leaves the state entry as it was: a run need not call it.
  bool StepsState() const {
    return type_ == kAnalogue || type_ == kAnalogueOD || type_ == kODPType || type_ == kDigitalFilter;
  }

  // Design record and archive.
  void ApplyContext(const PLLContext& context);
  void FillContext(PLLContext& context) const;
  // A record that cannot be read (newer, truncated) leaves the circuit as it was.
  void Serialize(platform::Archive& ar);

  // Data flow.
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }
  int ValidateInputs(int id) override;
  void Calculate(YARecalcManager* run, int force) override;

  ELModel typeChoice, specify, filter;
  ELDouble r20, r21, c20, vDiode, vcc;
  // The chip's phase-detector output type as the design record holds it.
  int pdType = 0;

 private:
  void Store(platform::Archive& ar);
  void Load(platform::Archive& ar);
  void Size();

  LockDetectHost* host_;        // not owned
  EdListRows* list_ = nullptr;  // not owned
  int rowId_ = -1;
  int childRows_[7] = {};
  int type_ = kNone;
  // The step's discretised coefficients and what they were worked out from.
  mutable StepKey<4> stepKey_;
  mutable double a20_ = 0, a21_ = 0, aSeries_ = 0;
  int stateIndex_ = 0;
  int schematicBound_ = 0;
};
