// A workbook with its "System" over the shipped libraries, recalculated without a display.
#pragma once

#include <string>
#include <vector>

#include "analysis/PLLManager.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/LoopFilterType.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "library/LibraryHost.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "models/PLLSynthChip.h"
#include "models/Prescaler.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"

// The program's folders over the build's data folder.
class ShippedDataHost : public LibraryHost {
 public:
  ShippedDataHost() { SetLibraryHost(this); }
  ~ShippedDataHost() override { SetLibraryHost(nullptr); }
  std::string GetAppPath(int kind) override {
    const std::string data = std::string(OSTREL_BINARY_DIR) + "/data/";
    if (kind == kChipLibraryFolder) return data + "libraries/Chip5.80/";
    if (kind == kRestrictedChipFolder) return data + "libraries/ChipX/";
    if (kind == kOpAmpLibraryFolder) return data + "libraries/OpAmp/";
    if (kind == kProgramDataFolder) return data;
    return data;
  }
  void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

struct SystemWorld {
  explicit SystemWorld(PLLManagerParts parts = {}) : system("System", &doc, std::move(parts)) {
    RegisterLoopFilterTypes();
    doc.GetRecalcManager()->SetErrorSink(&log);
    doc.GetRecalcManager()->autoRecalc = 0;
  }
  std::string Log() const { return log.Text(); }
  ShippedDataHost libraries;
  CYAWorkbookDoc doc{"Workbook"};
  YATextMessageLog log;
  PLLManager system;
};

// The tutorial design, with the active charge-pump filter, pushed into the
// System's own components one by one (the parts of other layers are left out).
inline void ApplyTutorialToComponents(PLLManager& s, PLLContext& design) {
  design.SetTutorialDesign();
  design.loopFilterType = FindLoopFilterType("CPA_AmpCPP");
  design.SetResetLoopFilter(1);
  std::string messages;
  s.GetSpecifications()->ApplyContext(design);
  s.GetReference()->ApplyContext(design, messages);
  s.GetPrescaler()->ApplyContext(design, messages);
  s.GetFullChip()->ApplyContext(design, messages);
  s.GetLoopFilterManager()->ApplyContext(design, messages);
  s.GetVCO()->ApplyContext(design, messages);
}
