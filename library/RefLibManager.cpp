// Reference-oscillator models: frequency, its range, notes and the VCO's phase-noise forms.
#include "library/RefLibManager.h"

#include "design/OscillatorData.h"
#include "design/PLLContext.h"
#include "design/PLLDefaults.h"
#include "foundation/SymbolParser.h"
#include "library/LibraryHost.h"
#include "library/ModelKeyReading.h"
#include "library/OscillatorNoiseKeys.h"

// Reads one reference-oscillator model into a reset OscillatorData, either by name from the open
// library or from text supplied by the caller. Both routes end in ReadKeys, which needs a parser
// that has already run the model text. Opening and saving exchange only the library's file name
// with the design record.
RefLibManager::RefLibManager() = default;
RefLibManager::~RefLibManager() = default;

std::string RefLibManager::GetFolder() { return GetLibraryHost().GetAppPath(kReferenceLibraryFolder); }

void RefLibManager::LoadFromContext(PLLContext& record) { Open(record.referenceLibraryFile, -1, -1); }

void RefLibManager::SaveToContext(PLLContext& record) {
  record.referenceLibraryFile = openResult_ == 1 ? libraryName_ : std::string();
}

bool RefLibManager::LoadModel(const std::string& name, OscillatorData& record, int quiet) {
  record.Reset(nullptr);
  // The record's reset keeps its texts; notes of the model loaded before must not stay.
  record.Notes.clear();
  return LoadModelText(name, record.modelName, record.libraryStamp, quiet, /*truthNames=*/true,
                       /*blankBeforeDetail=*/true, [&](SymbolParser& parser) { ReadKeys(record, parser); });
}

void RefLibManager::ParseModelText(const char* text, OscillatorData& record) {
  record.Reset(nullptr);
  record.Notes.clear();
  // A null text is parsed as an empty string, so no null pointer reaches the parser.
  SymbolParser parser(text ? text : "", true);
  modelkeys::DefineTruthNames(parser);
  record.modelName = modelkeys::ParseModelFrame(parser);
  ReadKeys(record, parser);
}

void RefLibManager::ReadKeys(OscillatorData& r, SymbolParser& p) {
  const PLLDefaults& d = PLLDefaults::Application();
  // A model without a frequency gets the application's default, while absent range limits become
  // 0.
  r.Frequency.ReadFromLibrary(p, "Frequency", d.dRef_Frequency, 1);
  r.Fmin.ReadFromLibrary(p, "Fmin", 0, 1);
  r.Fmax.ReadFromLibrary(p, "Fmax", 0, 1);
  modelkeys::ReadText(p, "Notes", r.Notes);
  // A reference has no tuning bands, so null goes where the VCO reader passes its band list.
  ReadOscillatorNoiseKeys(p, r.phaseNoise, nullptr, d);
}
