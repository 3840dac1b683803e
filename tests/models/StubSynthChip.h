// A synthesizer chip whose every abstract query answers a plain constant; a test overrides what it needs.
#pragma once

#include <string>

#include "design/ChipType.h"
#include "models/PLLSynthChipI.h"

// Supplies a fixed answer for each query and an empty body for each action, so a test can create a
// chip and override just the calls it studies. Nothing is stored: settings passed in are dropped,
// and design exchange, rows and archive calls leave their arguments untouched.
class StubSynthChip : public PLLSynthChipI {
 public:
  StubSynthChip(const char* name, YAWorkbookDocObject* parent) : PLLSynthChipI(name, parent) {}
  double GetNormalPhaseDetectorGain() override { return 1; }
  double GetPhaseDetectorGain() override { return 1; }
  int GetPhaseDetectorType() override { return 0; }
  double GetLeakageCurrent() override { return 0; }
  // The argument is ignored, so the polarity reads 1 whatever was set.
  int SetPolarity(int) override { return 0; }
  int GetPolarity() override { return 1; }
  double GetChargePumpCurrent() override { return 0; }
  std::string GetNoiseModeName() override { return {}; }
  int GetFracNSpurBase(double*) override { return 0; }
  int GetInBandSpur(double*) override { return 0; }
  int GetABPulse(double*) override { return 0; }
  // Answers with the named marker instead of a plain 0, so it stays in step with code that
  // compares against it.
  double GetPNFloor() override { return kNoNoise; }
  double GetFlickerNoise(const DividerSettings&) override { return 0; }
  void AddParameterRows(EdListRows*, int) override {}
  void SetRowExpanded(int) override {}
  void ConnectDataSources() override {}
  void Serialize(platform::Archive&) override {}
  void ApplyContext(const PLLContext&, std::string&) override {}
  void FillContext(PLLContext&) override {}
  void UnbindSchematicText(SchematicValueViews*) override {}
  void BindSchematicText(SchematicValueViews*) override {}
  void WriteProgramSettings(SimpleIniFile&) override {}
  void FillProgramDetails(ChipProgrammingRecord&) override {}
  ChipType GetChipType() override { return {}; }
  std::string GetNotes() override { return {}; }
  std::string GetModelName() override { return "custom"; }
  // Returns the caller's own context unchanged, so the reference is valid for as long as that
  // object is.
  FastlockContext& SetupFastlock(FastlockContext& c, int) override { return c; }
  void SetChargeTransfer(FastlockContext&) override {}
  int StartFastlock(FastlockContext&) override { return 0; }
  void SetupIntegrationContext(IntegrationContext&) override {}
  int StepFastlock(IntegrationContext&) override { return 0; }
};
