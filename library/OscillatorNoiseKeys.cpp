// Phase-noise keys of oscillator models: corner, point, resonator and table forms, per band or whole.
#include "library/OscillatorNoiseKeys.h"

#include "design/PLLDefaults.h"
#include "design/PhaseNoiseData.h"
#include "foundation/SymbolParser.h"
#include "library/ModelKeyReading.h"

namespace {

// Rows of an offset followed by one level per measurement frequency.
void CheckNoiseTable(const Vector<double>& table, int measurements) {
  // One measurement frequency makes rows of two entries, an offset and a level; two make rows of
  // three, so six entries are two rows and five throw 303. An empty table fails as well.
  const int row = measurements + 1;
  if (table.n < row || table.n % row != 0) modelkeys::ThrowKeyError(303);
  double previous = 0;
  for (int i = 0; i < table.n; i += row) {
    // Starting from 0 rejects a negative first offset; later, an offset of 100 after 1000 throws
    // 304.
    if (table[i] < previous) modelkeys::ThrowKeyError(304);
    previous = table[i];
    for (int k = 1; k < row; ++k)
      if (table[i + k] < PhaseNoiseData::kNoNoise || table[i + k] > 0) modelkeys::ThrowKeyError(305);
  }
}

void ReadWholeTable(SymbolParser& p, PhaseNoiseData& noise, const PLLDefaults& d) {
  // A PNTable that is not a plain vector is passed over, and the point table stays empty as the
  // caller left it.
  if (p.IsVector("PNTable")) {
    // Without PNMeasFreq the table holds one level per offset.
    int m = 1;
    if (p.IsDefined("PNMeasFreq") && p.IsVector("PNMeasFreq")) {
      Vector<double> frequencies;
      m = p.GetVector("PNMeasFreq", frequencies);
      if (m == 0) modelkeys::ThrowKeyError(307);
      noise.carrierFrequencies = frequencies;
    }
    Vector<double> table;
    p.GetVector("PNTable", table);
    // Checked before it is stored, so a faulty table does not reach the noise description.
    CheckNoiseTable(table, m);
    noise.pointTable = table;
    if (p.IsDefined("PNFloor") && p.IsVector("PNFloor")) p.GetVector("PNFloor", noise.tableFloors);
  }
  // A single floor goes to the floor parameter, while a vector of floors goes to tableFloors above
  // and is read only along with a vector table.
  if (p.IsDefined("PNFloor") && !p.IsVector("PNFloor"))
    noise.floor.ReadFromLibrary(p, "PNFloor", d.dVCO_PNFloor, 1);
}

void ReadBandTables(SymbolParser& p, Vector<VCOContext::VCOTuningBand>& bands, const PLLDefaults& d) {
  // PNFloor may be an array with one entry per band, or one vector or number shared by the bands.
  // This is settled once, before the loop.
  const bool floorIsArray = p.GetArrayDimension("PNFloor") > 0;
  for (int b = 0; b < bands.n; ++b) {
    VCOContext::VCOTuningBand& band = bands[b];
    PhaseNoiseData& noise = band.phaseNoise;
    // Gives the band a description of its own, to be filled below.
    band.SetOwnPhaseNoise(true);
    noise.kind = PhaseNoiseData::kTable;
    // Vectors from an earlier model are emptied first, since PNMeasFreq and PNFloor are optional
    // and may not refill them.
    noise.carrierFrequencies.dimension(0);
    noise.tableFloors.dimension(0);
    int m = 1;
    if (p.IsDefined("PNMeasFreq")) {
      Vector<double> frequencies;
      // The count is taken from this band's own entry, so bands may differ in the number of levels
      // per row.
      m = p.GetArrayVector("PNMeasFreq", b, frequencies, true);
      if (m == 0) modelkeys::ThrowKeyError(307);
      noise.carrierFrequencies = frequencies;
    }
    Vector<double> table;
    p.GetArrayVector("PNTable", b, table, true);
    CheckNoiseTable(table, m);
    noise.pointTable = table;
    if (!p.IsDefined("PNFloor")) {
      noise.floor.SetValue(d.dVCO_PNFloor);
      // The flag tells a floor taken from the defaults from one the model gave.
      noise.floor.flags |= ParamValue::kDefaulted;
    } else if (floorIsArray) {
      // Entries of the array may differ in form: one band can have a vector of floors and the next
      // a single number.
      if (p.IsVectorAt("PNFloor", b, true))
        p.GetArrayVector("PNFloor", b, noise.tableFloors, true);
      else
        noise.floor.SetValue(p.GetArrayNumber("PNFloor", b, true));
    } else if (p.IsVector("PNFloor")) {
      p.GetVector("PNFloor", noise.tableFloors);
    } else {
      noise.floor.SetValue(p.GetNumber("PNFloor"));
    }
  }
}

}  // namespace

void ReadOscillatorNoiseKeys(SymbolParser& p, PhaseNoiseData& noise, Vector<VCOContext::VCOTuningBand>* bands,
                             const PLLDefaults& d) {
  // The tests run from weakest to strongest and overwrite each other: a model with both PNCorner
  // and PNTable ends as kTable, and its corner is not read.
  int kind = PhaseNoiseData::kNone;
  if (p.IsDefined("PNCorner")) kind = PhaseNoiseData::kCornerFloor;
  if (p.IsDefined("PNOffsetFreq")) kind = PhaseNoiseData::kPointFloor;
  // The resonator form is chosen by "QLoaded" and its value read as "Qloaded";
  // models in the field use either spelling for both.
  if (p.IsDefined("QLoaded") || p.IsDefined("Qloaded")) kind = PhaseNoiseData::kLeeson;
  if (p.IsDefined("PNTable")) kind = PhaseNoiseData::kTable;
  noise.kind = kind;
  // A table of the model loaded before must not survive into this one.
  noise.tableFloors.dimension(0);
  noise.pointTable.dimension(0);
  noise.carrierFrequencies.dimension(0);

  switch (kind) {
    case PhaseNoiseData::kCornerFloor:
      noise.corner.ReadFromLibrary(p, "PNCorner", d.dVCO_PNCorner, 1);
      noise.floor.ReadFromLibrary(p, "PNFloor", d.dVCO_PNFloor, 1);
      noise.flickerCorner.ReadFromLibrary(p, "PNFlickerCorner", d.dVCO_PNFlickerCorner, 1);
      break;
    case PhaseNoiseData::kPointFloor:
      noise.pointOffset.ReadFromLibrary(p, "PNOffsetFreq", d.dVCO_PNOffsetFreq, 1);
      noise.pointLevel.ReadFromLibrary(p, "PNLevel", d.dVCO_PNLevel, 1);
      noise.flickerCorner.ReadFromLibrary(p, "PNFlickerCorner", d.dVCO_PNFlickerCorner, 1);
      noise.floor.ReadFromLibrary(p, "PNFloor", d.dVCO_PNFloor, 1);
      break;
    case PhaseNoiseData::kLeeson:
      noise.resonatorPower.ReadFromLibrary(p, "Pout", d.dVCO_Pout, 1);
      noise.noiseFigure.ReadFromLibrary(p, "NF", d.dVCO_NF, 1);
      // When both spellings are defined, the value of "Qloaded" is used.
      noise.loadedQ.ReadFromLibrary(p, p.IsDefined("Qloaded") ? "Qloaded" : "QLoaded", d.dVCO_QLoaded, 1);
      noise.testFrequency.ReadFromLibrary(p, "LeesonFreq", d.dVCO_FreqTest, 1);
      break;
    case PhaseNoiseData::kTable:
      // Tables go to the bands only when the array has exactly one per band: three tables for
      // three bands. Otherwise, or without bands, PNTable is read as one table for the whole
      // oscillator.
      if (bands && bands->n > 0 && p.GetArrayDimension("PNTable") == bands->n)
        ReadBandTables(p, *bands, d);
      else
        ReadWholeTable(p, noise, d);
      break;
    // With none of the keys present only the kind and the emptied tables are set.
    default:
      break;
  }
}
