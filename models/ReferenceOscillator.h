// ReferenceOscillator: the reference or local oscillator of the loop, its frequency, phase noise and library
// model.
#pragma once

#include <cstdint>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YAResultsSource.h"
#include "dataflow/YAWorkbookDocObject.h"
#include "foundation/Vector.h"
#include "models/NoiseIcon.h"
#include "models/OscillatorPhaseNoise.h"

class EdListRows;
class ModelHost;
class OscillatorData;
class PLLContext;
class SchematicValueViews;
class SimpleIniFile;
class YARange;

namespace platform {
class Archive;
}

// Kind 1 is the reference ("Reference"), always in use; kind 2 the local oscillator of a translation loop
// ("Local Osc"), in use only while the design has one.
class ReferenceOscillator : public YAWorkbookDocObject, public YAResultsSource {
 public:
  static constexpr int kVersion = 4;
  static constexpr int kReportCode = 1504;
  static constexpr int kReference = 1, kLocalOscillator = 2;
  static constexpr std::uint32_t kNoiseOff = 0x20;
  // Change masks.
  static constexpr std::uint32_t kFrequencySet = 1, kFrequencyEdited = 2, kNoiseChanged = 4,
                                 kModelChanged = 6;
  enum Id { kModelId = 1, kIconId = 2, kFrequencyId = 3, kDDSId = 4 };

  ReferenceOscillator(const char* name, ModelHost* host, YAWorkbookDocObject* parent, int kind);
  ~ReferenceOscillator() override;

  // Parameter list and drawing.
  void CreateRows(EdListRows* list, int parentRowId);
  void UpdateRows();
  void SetRowExpanded(int expand);
  void ConnectDataSources() {}
  void BindSchematicView(SchematicValueViews* schematic);
  void UnbindSchematicView(SchematicValueViews* schematic);

  // Noise and frequency.
  double LevelAt(double f) const;
  void EvaluateNoise(const YARange& range, Vector<double>& out) const;
  double GetFrequency() const { return frequency.Value(); }
  void SetFrequency(double f, int notify);
  std::string GetModelName() const { return model.GetText(); }
  const std::string& GetNotes() const { return notes; }
  std::string Describe() const;
  bool IsInUse() const { return inUse != 0; }
  bool IsNoiseOff() const { return (flags & kNoiseOff) != 0; }
  void MarkUnused() { inUse = 0; }

  // A name (or null to keep the choice's text) and, for "custom", the record to apply. 0 when a library
  // model cannot be loaded; the oscillator then stays as it was.
  int SelectModel(const char* name, const OscillatorData* record);
  // 1 when the editor changed the library and the model was read again.
  int EditInLibraryEditor();

  // Design record, export and archive.
  void ApplyContext(PLLContext& context, std::string& messages);
  void FillContext(PLLContext& context) const;
  void ApplyData(const OscillatorData& record);
  void FillData(OscillatorData& record) const;
  void WriteProgramSettings(SimpleIniFile& settings) const;
  // A record that cannot be read (newer, truncated) leaves the oscillator as it was.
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
  void Calculate(YARecalcManager* run, int force) override;
  void Broadcast(int code, int arg) override;

  int inUse = 1;
  int kind;
  ELModel model;
  int custom = 1;
  std::string notes;
  std::uint32_t modelChecksum = 0;
  std::string libraryName;
  // Kept only for the archive; its row is never shown.
  ELModel dds;
  int archiveOnly = 0;
  std::uint32_t flags = 0;
  ELDouble frequency;
  OscillatorPhaseNoise phaseNoise;

 private:
  bool LoadLibraryModel(const std::string& name, OscillatorData& record) const;
  void Store(platform::Archive& ar);
  void Load(platform::Archive& ar);

  ModelHost* host_;  // not owned
  NoiseIcon icon_{this};
  EdListRows* list_ = nullptr;  // not owned
  int rowId_ = -1;
  int ddsRow_ = 0;
  int frequencyRow_ = 0;
};
