// A system stand-in for the chip-model tests: specifications, reference and analysis settings it holds.
#pragma once

#include <string>
#include <vector>

#include "design/DividerSettings.h"
#include "design/PLLSpecifications.h"
#include "models/ChipModelHost.h"

class FakeChipHost : public ChipModelHost {
 public:
  explicit FakeChipHost(YAWorkbookDocObject* doc) : specs(doc) {}
  PLLSpecifications* GetSpecifications() override { return &specs; }
  double GetReferenceFrequency() override { return reference; }
  void GetAnalysisDividerSettings(DividerSettings* out) override { *out = settings; }
  YADataSource* GetAnalysisSettingsSource() override { return nullptr; }
  std::vector<std::string> GetChipModelNames() override { return names; }

  PLLSpecifications specs;
  double reference = 10e6;
  DividerSettings settings;
  std::vector<std::string> names;
};
