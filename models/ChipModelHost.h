// What the full chip model asks of the system that owns it.
#pragma once

#include <string>
#include <vector>

class ChipProgrammingRecord;
class DividerSettings;
class PLLChipData;
class PLLContext;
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

  // The chip library: opening the design's file (reused when open), the open file's name, and a chip's
  // record by model name (false when it cannot be read).
  virtual void OpenChipLibrary(const std::string& /*file*/) {}
  virtual std::string GetChipLibraryFileName() { return {}; }
  virtual bool ReadChipData(const std::string& /*name*/, PLLChipData& /*out*/) { return false; }
  // The loop filter in use is an active filter (the chip offers its HiK mode only then).
  virtual int IsActiveFilter() { return 0; }
  // Fills the programming record from the specifications, the reference, the VCO and the active chip's
  // FillProgramDetails, before the chip writes its programming settings.
  virtual void FillProgrammingRecord(ChipProgrammingRecord& /*record*/) {}
  // A value of the design's chip-specific wizard defaults ("Icp"); 0 when it has none or no such value.
  virtual double GetWizardDefault(const PLLContext& /*design*/, const char* /*key*/) { return 0; }
  // The design record being read with the document; null outside loading.
  virtual PLLContext* GetArchiveContext() { return nullptr; }
  // Auxiliary outputs: the main output's enable, the auxiliary divider N (0 without one), the
  // divide-by-2 setting and the names of outputs 1 and 2.
  virtual int IsMainOutputEnabled() { return 1; }
  virtual int GetAuxOutputDividerN() { return 0; }
  virtual int GetAuxDivide2Setting() { return 0; }
  virtual std::string GetOutputName(int /*output*/) { return {}; }
};
