// PLLChipShortform: construction, copying, filling from a chip record, list cells and links.
#include "library/PLLChipShortform.h"

#include "platform/core/NumberText.h"
#include "platform/core/WebLink.h"

#include <cmath>
#include <cstdio>

#include "design/TruncateToInt.h"
#include "design/VCOContext.h"
#include "library/VCOShortform.h"

// Holds a chip as one row of a library list: the figures the design checks need, plus the text and
// links the row shows. FillFrom copies a full chip record into it and notes in presenceMask which
// figures were really given; CellText uses those bits to leave a cell blank, and the checks use
// them to skip a limit. The row owns its integrated VCO, which is cloned on copying and deleted
// with it. Check results in configs start out cleared, also in a copy.
PLLChipShortform::PLLChipShortform() {
  for (ChipConfigEntry& c : configs) c.Clear();
}

// Members are listed one by one because integratedVCO needs a clone of its own; a shared pointer
// would be deleted twice. A new member has to be added here, or copies will hold its default.
PLLChipShortform::PLLChipShortform(const PLLChipShortform& o)
    : presenceMask(o.presenceMask),
      options(o.options),
      manufacturer(o.manufacturer),
      partName(o.partName),
      manufacturerWeb(o.manufacturerWeb),
      manufacturerShown(o.manufacturerShown),
      datasheetAddress(o.datasheetAddress),
      modelVersion(o.modelVersion),
      configuration(o.configuration),
      fMinVCO(o.fMinVCO),
      fMaxVCO(o.fMaxVCO),
      fMaxVCOMultiband(o.fMaxVCOMultiband),
      fMaxRef(o.fMaxRef),
      fMaxPrescalerOut(o.fMaxPrescalerOut),
      fMaxPD(o.fMaxPD),
      fMaxPDFrac(o.fMaxPDFrac),
      fMinPD(o.fMinPD),
      pdNoiseFloor(o.pdNoiseFloor),
      pdFlickerFom(o.pdFlickerFom),
      nBits(o.nBits),
      rMin(o.rMin),
      rMax(o.rMax),
      minFractionality(o.minFractionality),
      maxFractionality(o.maxFractionality),
      fixedPrescaler(o.fixedPrescaler),
      prescalerConfigs(o.prescalerConfigs),
      nValues(o.nValues),
      rValues(o.rValues),
      vccMin(o.vccMin),
      vccMax(o.vccMax),
      vp(o.vp),
      icc(o.icc),
      integratedVCO(o.integratedVCO ? new VCOShortform(*o.integratedVCO) : nullptr),
      listItem(o.listItem),
      libraryTitle(o.libraryTitle) {
  for (ChipConfigEntry& c : configs) c.Clear();
}

PLLChipShortform::~PLLChipShortform() { delete integratedVCO; }

namespace {

// Given looks just at whether the value is a default, while Unset also counts a parameter marked
// as not used.
bool Given(const ParamValue& p) { return !p.IsDefaulted(); }
bool Unset(const ParamValue& p) { return p.IsNotUsed() || p.IsDefaulted(); }

// A table-valued figure is listed by its smallest entry.
double Figure(const ParamValue& p) {
  // An empty table falls back to the plain value.
  return p.IsTableValued() && p.GetTableSize() > 0 ? p.GetTableMin() : p.value;
}

}  // namespace

// May be called again on a row already filled: the mask starts from zero because the steps below
// only add bits, and an existing VCO is reused or removed. configs is not touched.
void PLLChipShortform::FillFrom(const PLLChipData& chip) {
  presenceMask = 0;
  manufacturer = chip.Manuf;
  manufacturerWeb = chip.ManufWWW;
  partName = chip.modelName;
  datasheetAddress = chip.OnlineDatasheet;
  modelVersion = chip.Ver;
  options = chip.Options;
  minFractionality = TruncateToInt(chip.MinFractionality.value);
  maxFractionality = TruncateToInt(chip.MaxFractionality.value);
  configuration = chip.Config;
  // The value is stored even when it is a default, so readers must test the bit before relying on
  // it.
  auto take = [this](const ParamValue& p, std::uint32_t bit) {
    if (Given(p)) presenceMask |= bit;
    return p.value;
  };
  fMinVCO = take(chip.FMin_V, kHasFMinVCO);
  fMaxVCO = take(chip.FMax_V, kHasFMaxVCO);
  fMaxRef = take(chip.FMax_R, kHasFMaxRef);
  fMaxVCOMultiband = chip.FMax_VMultiband.IsNotUsed() ? 0 : chip.FMax_VMultiband.value;
  fMaxPrescalerOut = take(chip.FMax_PrescalerOut, kHasFMaxPrescalerOut);
  // Zero keeps the lower limit of CheckPDFrequency from rejecting a positive frequency, as that
  // test consults no presence bit.
  fMinPD = Unset(chip.FMin_PD) ? 0 : chip.FMin_PD.value;
  fMaxPD = take(chip.FMax_PD, kHasFMaxPD);
  // A chip without a separate fractional limit uses its general phase detector maximum.
  fMaxPDFrac = Unset(chip.FMax_PD_Frac) ? chip.FMax_PD.value : chip.FMax_PD_Frac.value;
  pdNoiseFloor = Figure(chip.PDNoiseFloor);
  if (Given(chip.PDNoiseFloor)) presenceMask |= kHasPDNoiseFloor;
  pdFlickerFom = Figure(chip.PD_PN10kHz);
  if (Given(chip.PD_PN10kHz)) presenceMask |= kHasPDFlickerFom;
  nBits = TruncateToInt(take(chip.NBits, kHasNBits));
  // Any one of three sources makes the R limit real: a given bit count, a set maximum or a fixed
  // reference divider.
  const bool rLimited = !chip.RBits.IsDefaulted() || !Unset(chip.RMax) ||
                        (chip.infoFlags & PLLChipData::FIXED_REF_DIVIDER) != 0;
  if (rLimited) {
    rMax = TruncateToInt(chip.GetMaxRDivider());
    presenceMask |= kHasRMax;
  } else {
    // The largest int lets comparisons with rMax pass freely. CheckReferenceDivision sees the
    // missing bit and uses its own default instead.
    rMax = 2147483647;
  }
  if (chip.RMin.IsDefaulted()) {
    rMin = 1;
  } else if (chip.RMin.value < 1) {
    // A minimum such as 0.5 would truncate to 0, so rMin becomes 1 and kRMinBelowOne records that
    // half steps are possible; CheckFractionalFixedReference searches them on that flag.
    rMin = 1;
    presenceMask |= kHasRMin | kRMinBelowOne;
  } else {
    rMin = TruncateToInt(chip.RMin.value);
    presenceMask |= kHasRMin;
  }
  if (Given(chip.PrescalerN)) presenceMask |= kHasPrescalerN;
  if (Given(chip.NMin)) presenceMask |= kHasNMin;
  if (Given(chip.MinCtgsDivideRatio)) presenceMask |= kHasMinCtgs;
  // One is neutral wherever the fixed prescaler is used as a factor.
  fixedPrescaler = Unset(chip.FixedPrescaler) ? 1 : TruncateToInt(chip.FixedPrescaler.value);
  chip.BuildPrescalerConfigs(prescalerConfigs);
  // An unused parameter gives an empty list, which the checks read as no restriction to listed
  // values. A plain value becomes a list of one.
  auto list = [](const ParamValue& p, auto& out, auto convert) {
    if (p.IsNotUsed()) {
      out.dimension(0);
    } else if (p.IsTableValued()) {
      out.dimension(p.GetTableSize());
      for (int i = 0; i < out.n; ++i) out[i] = convert(p.GetTableEntry(i));
    } else {
      out.dimension(1);
      out[0] = convert(p.value);
    }
  };
  list(chip.NValues, nValues, [](double x) { return TruncateToInt(x); });
  // R values stay doubles, since CheckReferenceDivision compares them within 1e-9 and a fraction
  // must survive.
  list(chip.Rvalues, rValues, [](double x) { return x; });
  vccMin = chip.VccMin;
  vccMax = chip.VccMax;
  vp = chip.Vp;
  icc = chip.Icc;
  // No step above sets a presence bit for Vcc, Vp or Icc, so theirs can come only from these low
  // 24 bits. They are added to the mask to keep what was gathered so far.
  presenceMask |= chip.infoFlags & 0xFFFFFF;
  if (chip.HasIntegratedVCO()) {
    if (!integratedVCO) integratedVCO = new VCOShortform();
    integratedVCO->FillFrom(*chip.GetIntegratedVCO());
  } else {
    // Setting the pointer to null matters twice: the destructor deletes it, and CellText shows
    // "yes" for a non-null one.
    delete integratedVCO;
    integratedVCO = nullptr;
  }
}

namespace {

// Decides in one place which cells are links, so the three methods below agree. The pointer refers
// into s and is valid only while that row and its string stay unchanged.
const std::string* LinkAddress(const PLLChipShortform& s, int column) {
  if (column == 0 && !s.datasheetAddress.empty()) return &s.datasheetAddress;
  if (column == 1 && s.manufacturerShown && !s.manufacturerWeb.empty()) return &s.manufacturerWeb;
  return nullptr;
}

}  // namespace

bool PLLChipShortform::HasLink(int column) const { return LinkAddress(*this, column) != nullptr; }

std::string PLLChipShortform::GetLinkText(int column) const {
  const std::string* address = LinkAddress(*this, column);
  // The prefix is added for display; OpenLink hands over the address as stored.
  return address ? "http://" + *address : std::string();
}

bool PLLChipShortform::OpenLink(int column) {
  const std::string* address = LinkAddress(*this, column);
  // False tells the caller that the cell has no link and the action is still free for other use.
  if (!address) return false;
  // Taken even when refused: a damaged address must not accept the row instead.
  platform::OpenWebLink(*address);
  return true;
}

// From 100 upward in size no decimals are shown, below that two significant digits: 2450 stays
// "2450", 0.05 stays "0.05". The absolute value gives negative figures the same treatment, so
// -217.6 becomes "-218".
std::string CatalogueNumber(double x) { return platform::FormatC(std::fabs(x) >= 100 ? "%.0f" : "%.2g", x); }

namespace {

std::string Number(double x) { return CatalogueNumber(x); }

}  // namespace

// The column numbers must match those in LinkAddress, where 0 is the part and 1 the manufacturer.
// An unknown column gives an empty text.
std::string PLLChipShortform::CellText(int column) const {
  switch (column) {
    case 0:
      return partName;
    case 1:
      return manufacturer;
    case 2:
      return configuration;
    case 3: {
      const bool integer = HasOption(PLLChipData::INTEGER_N),
                 fractional = HasOption(PLLChipData::FRACTIONAL_N);
      if (integer && fractional) return "both";
      if (integer) return "int-N";
      if (fractional) return "frac-N";
      return {};
    }
    case 4:
      return integratedVCO ? "yes" : "";
    case 5:
      // Frequencies are listed in MHz, so 2400000000 shows as "2400". A figure that was not given
      // leaves the cell blank instead of showing a default.
      return Has(kHasFMinVCO) ? Number(fMinVCO / 1000000) : "";
    case 6:
      return Has(kHasFMaxVCO) ? Number(fMaxVCO / 1000000) : "";
    case 7:
      return Has(kHasPDNoiseFloor) ? Number(pdNoiseFloor) : "";
    case 8:
      return Has(kHasPDFlickerFom) ? Number(pdFlickerFom) : "";
    case 9:
      return Has(kHasFMaxRef) ? Number(fMaxRef / 1000000) : "";
    case 10:
      return Has(kHasVccMin) ? Number(vccMin) : "";
    case 11:
      return Has(kHasVccMax) ? Number(vccMax) : "";
    case 12:
      return Has(kHasVp) ? Number(vp) : "";
    case 13:
      // Scaled by 1000 for the list: a stored 0.015 shows as "15".
      return Has(kHasIcc) ? Number(icc * 1000) : "";
    default:
      return {};
  }
}
