// The keys of a VCO model: tuning law, option word, VCXO derivations, tuning tables, bands and figures.
#include <cstdint>
#include <string>
#include <string_view>

#include "design/PLLDefaults.h"
#include "design/VCOContext.h"
#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"
#include "library/LibraryHost.h"
#include "library/ModelKeyReading.h"
#include "library/OscillatorNoiseKeys.h"
#include "library/VCOLibManager.h"

namespace {

// Turns the keys of a parsed VCO model into the fields of a VCOContext. CheckKeyKinds rejects
// values of the wrong kind; ReadKeys then chooses the tuning law from the keys that are present,
// scales frequencies by the model's fscale and fills the record. The order inside ReadKeys
// matters: the VCXO derivation works on tuning figures read before it, and the noise keys are
// handed the finished band list. Errors leave as exceptions, with the record partly filled.
int TuningLawOf(const SymbolParser& p) {
  const bool kv = p.IsDefined("Kv");
  const bool f1 = p.IsDefined("F1");
  int law = VCOContext::kNoLaw;
  if (kv && !f1) law = VCOContext::kIdealKv;
  if (f1 && !kv) law = VCOContext::kTwoPoint;
  if (kv && f1) law = VCOContext::kDatasheetKv;
  // A VCXO is settled here and returns at once, so Multiband keys do not change its law. Without a
  // TuningTable it is kDatasheetKv, whether or not Kv and F1 are given.
  if (p.IsDefined("VCXO_Fpull"))
    return p.IsDefined("TuningTable") ? VCOContext::kTable : VCOContext::kDatasheetKv;
  // Later tests win: a model with Kv and a TuningTable becomes kTable, and a Multiband key on top
  // of these makes it kMultiband.
  if (p.IsDefined("TuningTable") || p.IsDefined("TuningBands")) law = VCOContext::kTable;
  if (p.IsDefined("Multiband") || p.IsDefined("MultibandModel")) law = VCOContext::kMultiband;
  if (law == VCOContext::kNoLaw) modelkeys::ThrowKeyError(300);
  return law;
}

// Interleaved voltage and frequency pairs; frequencies come out in hertz.
void CheckTuningTable(Vector<double>& table, double fscale) {
  // Two points are the least that give a slope, hence four numbers; an odd count would leave a
  // voltage without its frequency.
  if (table.n < 4 || table.n % 2 != 0) modelkeys::ThrowKeyError(301);
  // Voltages may repeat but not fall: 0, 10, 0, 12 passes, while 1, 10, 0, 12 is refused because 0
  // is below 1.
  for (int i = 2; i < table.n; i += 2)
    if (table[i] < table[i - 2]) modelkeys::ThrowKeyError(302);
  // Starts at 1 to leave the voltages alone: with fscale 1e6 the pair 2, 100 becomes 2, 1e8. The
  // table is changed in place, so a second call on it would scale the frequencies twice.
  for (int i = 1; i < table.n; i += 2) table[i] *= fscale;
}

// Builds one band for each row of TuningTable and joins it by index with its name and its optional
// limits. The limits are read as whole tables first, then handed out one entry per band.
void ReadTuningBands(SymbolParser& p, VCOContext& r, double fscale) {
  Vector<std::string> names;
  p.GetStringVector("TuningBands", names);
  // The rows of the table set the count, not the names. A shorter list of names makes names[i]
  // fail with an XError, which ParseModel turns into a model error.
  const int count = p.GetArrayDimension("TuningTable");
  ParamValue bandFmin, bandFmax, bandFmaxNom;
  bandFmin.ReadOptionalFromLibrary(p, "BandFmin", 0, fscale);
  bandFmax.ReadOptionalFromLibrary(p, "BandFmax", 0, fscale);
  bandFmaxNom.ReadOptionalFromLibrary(p, "BandFmaxNom", 0, fscale);
  Vector<VCOContext::VCOTuningBand> bands(count);
  for (int i = 0; i < count; ++i) {
    VCOContext::VCOTuningBand& band = bands[i];
    band.name = names[i];
    p.GetArrayVector("TuningTable", i, band.table, false);
    CheckTuningTable(band.table, fscale);
    // A limit the model does not give leaves the band's initial value in place.
    if (!bandFmax.IsNotUsed()) band.BandFmax = bandFmax.GetTableEntry(i);
    if (!bandFmaxNom.IsNotUsed()) band.BandFmaxNom = bandFmaxNom.GetTableEntry(i);
    if (!bandFmin.IsNotUsed()) band.BandFmin = bandFmin.GetTableEntry(i);
  }
  // Assigned only after the tables of all bands have passed, so a bad one leaves the record's
  // earlier bands untouched.
  r.TuningBands = bands;
}

// Which entries of each six-entry band are frequencies follows from the first band.
void ReadMultiband(SymbolParser& p, VCOContext& r, double fscale) {
  Vector<double> table;
  p.GetVector("Multiband", table);
  // A band takes six entries, so a partial band is refused; an empty vector passes and skips the
  // scaling.
  if (table.n % 6 != 0) modelkeys::ThrowKeyError(306);
  if (table.n > 0) {
    bool isFrequency[6] = {false, false, false, false, false, false};
    // Only the first two entries of the first band are tested, so the bands must share one layout.
    // With fscale 1e6 and a first band of 0, 10, 5, 20, 0, 30, entry 1 is nonzero: 10, 20 and 30
    // become hertz and the rest stay. In the next band entries 7, 9 and 11 are scaled likewise.
    if (table[1] != 0) {
      isFrequency[1] = isFrequency[3] = isFrequency[5] = true;
    } else if (table[0] != 0) {
      isFrequency[2] = isFrequency[3] = isFrequency[4] = isFrequency[5] = true;
    } else {
      isFrequency[3] = isFrequency[4] = true;
    }
    for (int i = 0; i < table.n; ++i)
      if (isFrequency[i % 6]) table[i] *= fscale;
  }
  r.Multiband = table;
}

// Completes the figures of a VCXO from its pulling. When the model gives both frequency limits, F1
// and F2 stand and only a missing Kv is derived; otherwise F1, F2 and Kv are all replaced. V1 and
// V2 must differ, since the span between them is a divisor.
void DeriveVCXO(VCOContext& r) {
  const double pull = r.VCXO_Fpull.value;
  const double span = r.V2.value - r.V1.value;
  if (r.options & VCOContext::kOptionFrequencyLimits) {
    // The full swing is twice the pulling, so a pull of 1000 over a span of 4 V gives 500 per
    // volt. F0 takes no part here: Kv keeps the unit of the pulling.
    if (r.Kv.IsDefaulted()) r.Kv.SetValue(2 * pull / span);
    return;
  }
  // The pulling is in parts per million of F0: 100 ppm at 10 MHz gives F1 = 9.999 MHz and F2 =
  // 10.001 MHz. Over 4 V a defaulted Kv then becomes 2000 / 4 = 500 Hz/V.
  r.F1.SetValue((1 - pull * 1e-6) * r.F0.value);
  r.F2.SetValue((1 + pull * 1e-6) * r.F0.value);
  // A Kv given in parts per million per volt becomes hertz per volt.
  r.Kv.SetValue(r.Kv.IsDefaulted() ? (r.F2.value - r.F1.value) / span : r.F0.value * r.Kv.value * 1e-6);
}

// Keys read as a number or a table of numbers, and keys read as one number.
constexpr const char* kNumberOrTableKeys[] = {"DesignKv",
                                              "TempData",
                                              "DesignKvTemp1",
                                              "DesignKvTemp2",
                                              "Kv",
                                              "F0",
                                              "V0",
                                              "F1",
                                              "F2",
                                              "V1",
                                              "V2",
                                              "Fmin",
                                              "Fmax",
                                              "VCXO_Fpull",
                                              "Ct",
                                              "BandFmin",
                                              "BandFmax",
                                              "BandFmaxNom",
                                              "MultibandModel",
                                              "MBAuxData",
                                              "LextNom",
                                              "DividerN",
                                              "dDivJitter",
                                              "DriverCurrent",
                                              "PNCorner",
                                              "PNFlickerCorner",
                                              "PNOffsetFreq",
                                              "PNLevel",
                                              "Pout",
                                              "NF",
                                              "Qloaded",
                                              "QLoaded",
                                              "LeesonFreq"};
// A vector is refused for these keys, too. A numeric key newly read by ReadKeys needs an entry in
// one of these lists, or a text given for it goes unnoticed.
constexpr const char* kNumberKeys[] = {
    "fscale", "options", "LextType",      "LextL0", "LextLmin", "LextLmax", "NomKv",     "NomPN10k",
    "Freq",   "Kv_ppm",  "NomPN100k",     "Power",  "Pwr2nd",   "FPush",    "FPull",     "Vcc",
    "Icc",    "Kv_tol",  "Stability_ppm", "Tmin",   "Tmax",     "SlewRate", "OutputVpp", "OutputType"};
// Keys that may also hold one table per band: any kind but a text.
constexpr const char* kNumberTableOrBandKeys[] = {"PNFloor", "PNTable", "PNMeasFreq"};

// Offset of the line that assigns `key` in the model text, or -1 when no line does.
int DefinitionOffset(const char* text, const std::string& key) {
  const std::string_view all(text);
  std::size_t line = 0;
  while (line < all.size()) {
    std::size_t end = all.find('\n', line);
    if (end == std::string_view::npos) end = all.size();
    // On a blank line this stops at the newline or returns npos; neither is below `end`, so the
    // line is passed over.
    std::size_t at = all.find_first_not_of(" \t", line);
    if (at < end && all.compare(at, key.size(), key) == 0) {
      const std::size_t after = all.find_first_not_of(" \t", at + key.size());
      // The equals sign must follow the key directly or after blanks. A search for Kv therefore
      // passes over a line starting with Kv_tol, where the next character is an underscore.
      if (after < end && all[after] == '=') return static_cast<int>(line);
    }
    line = end + 1;
  }
  return -1;
}

[[noreturn]] void ThrowAtKey(const char* text, const char* key, const char* message,
                             const std::string& detail) {
  throw BadSyntax(DefinitionOffset(text, key), message, detail.c_str());
}

// Toward zero; 0 for a value no int holds.
int IntegerPart(double x) {
  // Converting a double outside the range of int is undefined, so such values are caught first.
  // The test is negated so that NaN fails it as well. The bounds lie one beyond the range of int
  // because the fraction is dropped: 2147483647.5 still gives 2147483647.
  if (!(x > -2147483649.0 && x < 2147483648.0)) return 0;
  return static_cast<int>(x);
}

}  // namespace

// Goes through the lists in their own order, so with several bad keys the one reported is the
// first in the lists, not the first in the text.
void VCOLibManager::CheckKeyKinds(const SymbolParser& p, const char* text) {
  // A text or a vector in place of a number would otherwise load as 0.
  for (const char* key : kNumberOrTableKeys)
    if (p.IsDefined(key) && !p.IsNumber(key) && !p.IsVector(key))
      ThrowAtKey(text, key, "Number or table of numbers expected for", key);
  for (const char* key : kNumberKeys)
    if (p.IsDefined(key) && !p.IsNumber(key)) ThrowAtKey(text, key, "Number expected for", key);
  for (const char* key : kNumberTableOrBandKeys)
    if (p.IsDefined(key) && (p.IsString(key) || p.IsStringVector(key)))
      ThrowAtKey(text, key, "Number or table of numbers expected for", key);
  // A VCXO pulls over the span from V1 to V2: without a span its Kv would be infinite.
  if (p.IsDefined("VCXO_Fpull") && (p.IsDefined("V1") || p.IsDefined("V2"))) {
    // A voltage left out takes the application default, just as in ReadKeys. A model that sets
    // only V1, to the same value as the default V2, is therefore refused, and the error points at
    // its V1 line.
    const PLLDefaults& d = PLLDefaults::Application();
    // A table of voltages has no single value to compare, so the test is skipped when either key
    // holds one.
    const bool v1Number = !p.IsDefined("V1") || p.IsNumber("V1");
    const bool v2Number = !p.IsDefined("V2") || p.IsNumber("V2");
    if (v1Number && v2Number && p.GetNumberOr("V1", d.dVCO_V1) == p.GetNumberOr("V2", d.dVCO_V2))
      ThrowAtKey(text, p.IsDefined("V2") ? "V2" : "V1",
                 "VCXO tuning voltages V1 and V2 must differ:", "V1 = V2");
  }
}

// Fields such as TuningTable and Multiband are written only when the model has them, so the record
// must be reset beforehand, as ParseModel does.
void VCOLibManager::ReadKeys(VCOContext& r, SymbolParser& p) {
  const PLLDefaults& d = PLLDefaults::Application();
  r.datasheetItems = 0;
  r.tuningLaw = TuningLawOf(p);
  const bool vcxo = p.IsDefined("VCXO_Fpull");
  r.options = 0;
  if (vcxo) {
    r.options |= VCOContext::kOptionVCXO;
    // Both limits are needed for this bit, which tells DeriveVCXO to keep F1 and F2 as given.
    if (p.IsDefined("F1") && p.IsDefined("F2")) r.options |= VCOContext::kOptionFrequencyLimits;
  }

  modelkeys::ReadText(p, "Notes", r.Notes);
  // Must come before the frequency keys, which are multiplied by it: with fscale 1e6 an Fmin of
  // 100 is stored as 1e8.
  const double fscale = p.GetNumberOrDefine("fscale", 1);
  r.DesignKv.ReadOptionalFromLibrary(p, "DesignKv", 0, fscale);
  r.TempData.ReadOptionalFromLibrary(p, "TempData", 25, 1);
  r.DesignKvTemp1.ReadOptionalFromLibrary(p, "DesignKvTemp1", 0, fscale);
  r.DesignKvTemp2.ReadOptionalFromLibrary(p, "DesignKvTemp2", 0, fscale);
  // The Kv of a VCXO is left unscaled, because DeriveVCXO either converts it with F0 or keeps it
  // in the unit of the pulling.
  r.Kv.ReadFromLibrary(p, "Kv", vcxo ? 1 : d.dVCO_Kv, vcxo ? 1 : fscale);
  // The library editor writes the centre frequency of a VCXO given without its pulling limits as "Freq".
  r.F0.ReadFromLibrary(p, !p.IsDefined("F0") && p.IsDefined("Freq") ? "Freq" : "F0", d.dVCO_F0, fscale);
  r.V0.ReadFromLibrary(p, "V0", 0, 1);
  r.F1.ReadOptionalFromLibrary(p, "F1", d.dVCO_F1, fscale);
  r.F2.ReadOptionalFromLibrary(p, "F2", d.dVCO_F2, fscale);
  r.V1.ReadFromLibrary(p, "V1", d.dVCO_V1, 1);
  r.V2.ReadFromLibrary(p, "V2", d.dVCO_V2, 1);
  r.Fmin.ReadOptionalFromLibrary(p, "Fmin", 0, fscale);
  r.Fmax.ReadOptionalFromLibrary(p, "Fmax", 1e15, fscale);
  r.VCXO_Fpull.ReadFromLibrary(p, "VCXO_Fpull", 0, 1);
  // The model's option word is added to the VCXO bits set above and cannot clear them.
  r.options |= static_cast<std::uint32_t>(IntegerPart(p.GetNumberOrDefine("options", 0)));
  // From here on at least one of bit 0x1 and the VCXO bit is set: options of 256 for a plain VCO
  // become 257.
  if ((r.options & (0x1 | VCOContext::kOptionVCXO)) == 0) r.options |= 0x1;
  // Has to follow the reads of Kv, F0, F1, F2, V1, V2 and the pulling. It works from their values,
  // and a later read would undo what it derives.
  if (r.options & VCOContext::kOptionVCXO) DeriveVCXO(r);

  if (p.IsDefined("Ct")) r.datasheetItems |= 0x10;
  r.Ct.ReadFromLibrary(p, "Ct", 0, 1);

  if (p.IsDefined("TuningBands")) {
    ReadTuningBands(p, r, fscale);
  } else {
    r.TuningBands.dimension(0);
    if (p.IsVector("TuningTable")) {
      Vector<double> table;
      p.GetVector("TuningTable", table);
      CheckTuningTable(table, fscale);
      r.TuningTable = table;
    }
  }
  if (p.IsVector("Multiband")) ReadMultiband(p, r, fscale);
  r.MultibandModel.ReadOptionalFromLibrary(p, "MultibandModel", 0, 1);
  r.MBAuxData.ReadOptionalFromLibrary(p, "MBAuxData", 0, 1);

  r.LextType = IntegerPart(p.GetNumberOrDefine("LextType", 0));
  r.LextL0 = p.GetNumberOrDefine("LextL0", 0);
  r.LextNom.ReadFromLibrary(p, "LextNom", 0, 1);
  r.LextLmin = p.GetNumberOrDefine("LextLmin", 0);
  r.LextLmax = p.GetNumberOrDefine("LextLmax", 0);
  r.DividerN.ReadOptionalFromLibrary(p, "DividerN", 0, 1);
  r.dDivJitter.ReadOptionalFromLibrary(p, "dDivJitter", 0, 1);
  r.Fmin.ReadOptionalFromLibrary(p, "Fmin", 0, fscale);
  r.Fmax.ReadOptionalFromLibrary(p, "Fmax", 1e15, fscale);
  r.DriverCurrent.ReadOptionalFromLibrary(p, "DriverCurrent", 0, 1);
  r.NomKv = p.GetNumberOr("NomKv", 0);
  r.NomPN10k = p.GetNumberOr("NomPN10k", 0);
  r.NomPN100k = p.GetNumberOr("NomPN100k", 0);

  modelkeys::ReadText(p, "Manuf", r.Manuf);
  if (modelkeys::ReadText(p, "ManufWWW", r.ManufWWW)) r.datasheetItems |= 0x1;
  if (modelkeys::ReadText(p, "Webpage", r.Webpage)) r.datasheetItems |= 0x2;
  std::uint32_t& f = r.datasheetItems;
  modelkeys::ReadFlagged(p, "Power", r.Power, 0x8, f);
  modelkeys::ReadFlagged(p, "Pwr2nd", r.Pwr2nd, 0x200, f);
  modelkeys::ReadFlagged(p, "FPush", r.FPush, 0x80, f, fscale);
  modelkeys::ReadFlagged(p, "FPull", r.FPull, 0x100, f, fscale);
  modelkeys::ReadFlagged(p, "Vcc", r.Vcc, 0x20, f);
  modelkeys::ReadFlagged(p, "Icc", r.Icc, 0x40, f);
  modelkeys::ReadFlagged(p, "Kv_tol", r.Kv_tol, 0x10000, f, fscale);
  modelkeys::ReadFlagged(p, "Stability_ppm", r.Stability_ppm, 0x800, f);
  // The temperature range counts only as a pair. Both limits share the bit 0x1000, so a model with
  // just one of them has neither read.
  if (p.IsDefined("Tmin") && p.IsDefined("Tmax")) {
    modelkeys::ReadFlagged(p, "Tmin", r.Tmin, 0x1000, f);
    modelkeys::ReadFlagged(p, "Tmax", r.Tmax, 0x1000, f);
  }
  modelkeys::ReadFlagged(p, "SlewRate", r.SlewRate, 0x2000, f);
  modelkeys::ReadFlagged(p, "OutputVpp", r.OutputVpp, 0x4000, f);
  if (p.IsDefined("OutputType")) r.OutputType = IntegerPart(p.GetNumber("OutputType"));

  // Some noise keys may hold one table per band, so the band list must be complete before it is
  // passed on.
  ReadOscillatorNoiseKeys(p, r.phaseNoise, &r.TuningBands, d);
}
