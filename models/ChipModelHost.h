// What the full chip model asks of the system that owns it.
#pragma once

#include <string>
#include <vector>

class DividerSettings;
class PLLSpecifications;
class YADataSource;

// The system manager implements it; the chip sits below it.
class ChipModelHost {
 public:
  virtual ~ChipModelHost() = default;
  virtual PLLSpecifications* GetSpecifications() = 0;
  virtual double GetReferenceFrequency() = 0;
  // The settings of the frequency analysis's "Analysis at" frequency.
  virtual void GetAnalysisDividerSettings(DividerSettings* out) = 0;
  virtual YADataSource* GetAnalysisSettingsSource() = 0;
  // The model names of the open chip library.
  virtual std::vector<std::string> GetChipModelNames() = 0;
};
