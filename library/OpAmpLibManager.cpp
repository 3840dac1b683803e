// Op-amp models: texts, noise densities, offsets, bias and the noise corner frequencies.
#include "library/OpAmpLibManager.h"

#include "design/OpAmpData.h"
#include "design/PLLContext.h"
#include "design/PLLDefaults.h"
#include "foundation/SymbolParser.h"
#include "library/LibraryHost.h"
#include "library/ModelKeyReading.h"

OpAmpLibManager::OpAmpLibManager() = default;
OpAmpLibManager::~OpAmpLibManager() = default;

std::string OpAmpLibManager::GetFolder() { return GetLibraryHost().GetAppPath(kOpAmpLibraryFolder); }

void OpAmpLibManager::LoadFromContext(PLLContext& record) { Open(record.opAmpLibraryFile, -1, -1); }

void OpAmpLibManager::SaveToContext(PLLContext& record) {
  record.opAmpLibraryFile = openResult_ == 1 ? libraryName_ : std::string();
}

bool OpAmpLibManager::LoadModel(const std::string& name, OpAmpData& record, int quiet) {
  record.Reset(nullptr);
  // The record's reset keeps its texts; those of the model loaded before must not stay.
  record.Description.clear();
  record.Notes.clear();
  // Op-amp models have no predefined names.
  return LoadModelText(name, record.modelName, record.libraryStamp, quiet, /*truthNames=*/false,
                       /*blankBeforeDetail=*/false, [&](SymbolParser& parser) { ReadKeys(record, parser); });
}

void OpAmpLibManager::ReadKeys(OpAmpData& r, SymbolParser& p) {
  const PLLDefaults& d = PLLDefaults::Application();
  modelkeys::ReadText(p, "Description", r.Description);
  modelkeys::ReadText(p, "Notes", r.Notes);
  r.VNoise.ReadFromLibrary(p, "VNoise", d.dOpAmp_VNoise, 1);
  r.INoise.ReadFromLibrary(p, "INoise", d.dOpAmp_INoise, 1);
  r.VOffset.ReadFromLibrary(p, "VOffset", d.dOpAmp_VOffset, 1);
  r.IOffset.ReadFromLibrary(p, "IOffset", d.dOpAmp_IOffset, 1);
  r.IBias.ReadFromLibrary(p, "IBias", d.dOpAmp_IBias, 1);
  r.VnCornerFreq.ReadFromLibrary(p, "VnCornerFreq", 0, 1);
  r.InCornerFreq.ReadFromLibrary(p, "InCornerFreq", 0, 1);
}
