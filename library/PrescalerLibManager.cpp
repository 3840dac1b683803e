// Prescaler models: divide ratio, input range, the two phase-noise forms and the data-sheet figures.
#include "library/PrescalerLibManager.h"

#include "design/PLLContext.h"
#include "design/PrescalerData.h"
#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"
#include "library/LibraryHost.h"
#include "library/ModelKeyReading.h"

namespace {

// The output key wins when both are given, and the input form is also taken when neither is
// defined. measuredAtInput keeps which side the frequency belongs to.
void ReadMeasurement(SymbolParser& p, PrescalerData& r) {
  if (p.IsDefined("PN_MeasFreqOut")) {
    r.PN_MeasFreq.ReadFromLibrary(p, "PN_MeasFreqOut", 1e9, 1);
    r.measuredAtInput = 0;
  } else {
    r.PN_MeasFreq.ReadFromLibrary(p, "PN_MeasFreqIn", 1e9, 1);
    r.measuredAtInput = 1;
  }
}

}  // namespace

PrescalerLibManager::PrescalerLibManager() = default;
PrescalerLibManager::~PrescalerLibManager() = default;

std::string PrescalerLibManager::GetFolder() { return GetLibraryHost().GetAppPath(kPrescalerLibraryFolder); }

void PrescalerLibManager::LoadFromContext(PLLContext& record) { Open(record.prescalerLibraryFile, -1, -1); }

void PrescalerLibManager::SaveToContext(PLLContext& record) {
  record.prescalerLibraryFile = openResult_ == 1 ? libraryName_ : std::string();
}

bool PrescalerLibManager::LoadModel(const std::string& name, PrescalerData& record, int quiet) {
  // The reset has to come first: ReadKeys skips the noise fields of a model without noise data, so
  // those of an earlier model could otherwise remain.
  record.Reset();
  return LoadModelText(name, record.modelName, record.libraryStamp, quiet, /*truthNames=*/true,
                       /*blankBeforeDetail=*/true, [&](SymbolParser& parser) { ReadKeys(record, parser); });
}

void PrescalerLibManager::ReadKeys(PrescalerData& r, SymbolParser& p) {
  // The flags start from zero because the lines below only add bits, one for each data-sheet item
  // found. PrescalerShortform::FillFrom passes them on to the catalogue row.
  r.datasheetItems = 0;
  r.divN.ReadFromLibrary(p, "divN", 2, 1);
  if (!r.divN.IsTableValued() && r.divN.value < 2) {
    // The value is set before the throw because the record outlives the failure: for a divN of 1,
    // CompilePrescalerCache still caches the model, with a ratio of 2. The keys after this point
    // stay unread, so their flags stay clear. A table-valued ratio is not tested here.
    r.divN.SetValue(2);
    throw BadSyntax(-1, ("Bad divide ratio for " + r.modelName).c_str(), "");
  }
  // Presence is asked of the key, not judged from the resulting number, so a figure the model
  // never gave can be left blank in the catalogue.
  if (p.IsDefined("FMax")) r.datasheetItems |= PrescalerData::kHasFMax;
  r.FMax.ReadFromLibrary(p, "FMax", 1e9, 1);
  if (p.IsDefined("FMin")) r.datasheetItems |= PrescalerData::kHasFMin;
  r.FMin.ReadFromLibrary(p, "FMin", 0, 1);
  modelkeys::ReadText(p, "Notes", r.Notes);

  // The offset-and-level form wins over the corner form when both are given.
  r.noiseKind = p.IsDefined("PNOffsetFreq") ? 1 : p.IsDefined("PNCorner") ? 2 : 0;
  // PNOffsetFreq or PNCorner decides whether there is noise data at all. A model that gives only
  // PNFloor gets kind 0, and its floor is not read.
  if (r.noiseKind != 0) {
    r.datasheetItems |= PrescalerData::kHasNoiseData;
    r.PNFloor.ReadFromLibrary(p, "PNFloor", -160, 1);
    if (r.noiseKind == 1) {
      r.PNLevel.ReadFromLibrary(p, "PNLevel", -140, 1);
      r.PNOffsetFreq.ReadFromLibrary(p, "PNOffsetFreq", 1000, 1);
    } else {
      r.PNCorner.ReadFromLibrary(p, "PNCorner", 0, 1);
    }
    r.PNFlickerCorner.ReadFromLibrary(p, "PNFlickerCorner", 0, 1);
    r.PNFlickerAlpha.ReadFromLibrary(p, "PNFlickerAlpha", 1, 1);
    r.PN_MeasN.ReadOptionalFromLibrary(p, "PN_MeasN", 2, 1);
    ReadMeasurement(p, r);
  }

  modelkeys::ReadText(p, "Manuf", r.Manuf);
  if (modelkeys::ReadText(p, "ManufWWW", r.ManufWWW)) r.datasheetItems |= PrescalerData::kHasManufWWW;
  if (modelkeys::ReadText(p, "Webpage", r.Webpage)) r.datasheetItems |= PrescalerData::kHasWebpage;
  modelkeys::ReadFlagged(p, "Vcc", r.Vcc, PrescalerData::kHasVcc, r.datasheetItems);
  modelkeys::ReadFlagged(p, "Icc", r.Icc, PrescalerData::kHasIcc, r.datasheetItems);
}
