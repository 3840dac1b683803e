// A system stand-in for the chip-model tests: specifications, reference and analysis settings it holds.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "design/DividerSettings.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "models/ChipModelHost.h"
#include "models/ChipProgrammingRecord.h"

// A table or list of values written inline.
inline Vector<double> Values(std::initializer_list<double> v) {
  Vector<double> out;
  // The values keep their order, and an empty list gives a count of 0.
  out.Assign(static_cast<int>(v.size()), v.begin());
  return out;
}

// Answers the chip model from public members that a test may change at any time; the getters read
// them on each call, so a change shows at the next one. Chip records come from the library map,
// which AddChip fills.
class FakeChipHost : public ChipModelHost {
 public:
  explicit FakeChipHost(YAWorkbookDocObject* doc) : specs(doc) {}
  PLLSpecifications* GetSpecifications() override { return &specs; }
  double GetReferenceFrequency() override { return reference; }
  void GetAnalysisDividerSettings(DividerSettings* out) override { *out = settings; }
  YADataSource* GetAnalysisSettingsSource() override { return nullptr; }
  // Kept apart from the library map: AddChip does not add a name here, so a test that needs both
  // sets both.
  std::vector<std::string> GetChipModelNames() override { return names; }
  // Only records the request; the open file's name and the library stay as they were.
  void OpenChipLibrary(const std::string& file) override { opened.push_back(file); }
  std::string GetChipLibraryFileName() override { return openFile; }
  bool ReadChipData(const std::string& name, PLLChipData& out) override {
    auto it = library.find(name);
    // An unknown name leaves the caller's record untouched.
    if (it == library.end()) return false;
    out = *it->second;
    return true;
  }
  int IsActiveFilter() override { return activeFilter; }
  double GetWizardDefault(const PLLContext&, const char* key) override {
    // Compares the text of the key and not its pointer; a key other than Icp gives 0.
    return std::string(key) == "Icp" ? wizardIcp : 0;
  }
  void FillProgrammingRecord(ChipProgrammingRecord& out) override { out = programming; }
  PLLContext* GetArchiveContext() override { return loadingDesign; }
  int IsMainOutputEnabled() override { return mainOutput; }
  int GetAuxOutputDividerN() override { return auxDividerN; }
  int GetAuxDivide2Setting() override { return auxDivide2; }
  std::string GetOutputName(int output) override { return output == 1 ? "OUT_A" : "OUT_B"; }
  // A library chip record to read by name.
  PLLChipData& AddChip(const std::string& name) {
    // A second call with the same name replaces the record, so a reference returned by the first
    // must not be used afterwards.
    auto& slot = library[name];
    slot = std::make_shared<PLLChipData>();
    slot->modelName = name;
    return *slot;
  }

  PLLSpecifications specs;
  double reference = 10e6;
  DividerSettings settings;
  std::vector<std::string> names;
  std::vector<std::string> opened;
  std::string openFile = "maker.lib";
  std::map<std::string, std::shared_ptr<PLLChipData>> library;
  int activeFilter = 0;
  double wizardIcp = 0;
  ChipProgrammingRecord programming;  // what the system would have filled, chip entries included
  PLLContext* loadingDesign = nullptr;
  int mainOutput = 1;
  int auxDividerN = 0;
  int auxDivide2 = 0;
};
