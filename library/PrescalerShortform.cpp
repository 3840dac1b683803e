// PrescalerShortform: filling the row from a prescaler record, and its cache record.
#include "library/PrescalerShortform.h"

#include "design/PLLContext.h"
#include "design/PrescalerData.h"
#include "design/TruncateToInt.h"
#include "platform/core/Archive.h"
#include "platform/core/WebLink.h"

PrescalerShortform::~PrescalerShortform() = default;

namespace {

// The three link methods all ask here, so what is shown as a link and what opens cannot differ.
// The pointer refers into the row's own text and is null when the column has no link.
const std::string* LinkAddress(const PrescalerShortform& s, int column) {
  if (column == 0 && !s.datasheetAddress.empty()) return &s.datasheetAddress;
  if (column == 1 && s.manufacturerShown && !s.manufacturerWeb.empty()) return &s.manufacturerWeb;
  return nullptr;
}

}  // namespace

bool PrescalerShortform::HasLink(int column) const { return LinkAddress(*this, column) != nullptr; }

std::string PrescalerShortform::GetLinkText(int column) const {
  const std::string* address = LinkAddress(*this, column);
  return address ? "http://" + *address : std::string();
}

bool PrescalerShortform::OpenLink(int column) {
  const std::string* address = LinkAddress(*this, column);
  if (!address) return false;
  // Taken even when refused: a damaged address must not accept the row instead.
  platform::OpenWebLink(*address);
  return true;
}

void PrescalerShortform::FillFrom(const PrescalerData& record) {
  manufacturer = record.Manuf;
  manufacturerWeb = record.ManufWWW;
  partName = record.modelName;
  datasheetAddress = record.Webpage;
  // A table flag over an empty table has no ratios to range over; its value stands.
  if (record.divN.IsTableValued() && record.divN.table.n > 0) {
    // A table of ratios from 8 to 16 gives divN 8 and divNMax 16.
    divN = TruncateToInt(record.divN.GetTableMin());
    divNMax = TruncateToInt(record.divN.GetTableMax());
  } else {
    divN = TruncateToInt(record.divN.value);
    // Zero is the mark of a single ratio, which AddPrescalerToList tests before it prints a range.
    divNMax = 0;
  }
  fMin = record.FMin.value;
  fMax = record.FMax.value;
  pnFloor = record.PNFloor.value;
  pnMeasureFrequency = record.PN_MeasFreq.value;
  pnCorner = record.PNCorner.value;
  pnFlickerCorner = record.PNFlickerCorner.value;
  vcc = record.Vcc;
  icc = record.Icc;
  // Bits are added, not replaced, so a row filled a second time would keep flags of the first
  // record. The copy also relies on both classes giving each flag the same bit.
  presenceMask |= record.datasheetItems;
}

void PrescalerShortform::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kSchema);
    ar.WriteUInt32(presenceMask);
    ar.WriteUInt32(reserved);
    ar.WriteString(manufacturer);
    ar.WriteString(partName);
    ar.WriteString(manufacturerWeb);
    ar.WriteString(datasheetAddress);
    ar.WriteInt32(divN);
    ar.WriteInt32(divNMax);
    // The order of these eight figures must match the pointer list in the reading half, as only
    // position tells them apart.
    for (double x : {fMin, fMax, pnFloor, pnMeasureFrequency, pnCorner, pnFlickerCorner, vcc, icc})
      ar.WriteDouble(x);
    return;
  }
  // Caches written by a newer program stay readable: their schema is read as ours.
  const int schema = ar.ReadInt16();
  presenceMask = ar.ReadUInt32();
  reserved = ar.ReadUInt32();
  manufacturer = ar.ReadString();
  partName = ar.ReadString();
  manufacturerWeb = ar.ReadString();
  datasheetAddress = ar.ReadString();
  divN = ar.ReadInt32();
  // Schema 1 has no upper ratio, and 0 makes such a row a single ratio. Reading it regardless
  // would take the first four bytes of fMin.
  divNMax = schema >= 2 ? ar.ReadInt32() : 0;
  for (double* x : {&fMin, &fMax, &pnFloor, &pnMeasureFrequency, &pnCorner, &pnFlickerCorner, &vcc, &icc})
    *x = ar.ReadDouble();
}

int PrescalerShortform::CheckCompatibility(const PLLContext* design, std::vector<std::string>* reasons) const {
  // The design is used at once, so it must not be null; LoadList tests it before calling. The text
  // also serves as a switch: it is empty for a design with a frequency range, which selects the
  // Max and Min wordings below.
  const std::string range = design->IsFixedFrequency() ? "PLL Frequency out of " + partName + " range" : "";
  bool fails = false;
  // A limit the data sheet does not give is not tested, and a frequency equal to the limit passes.
  if ((presenceMask & kHasFMax) && design->maxOutputFrequency > fMax) {
    if (reasons) reasons->push_back(range.empty() ? "PLL Max Frequency out of " + partName + " range" : range);
    // The failure is noted without returning, so the lower end is still examined. A design from
    // 0.5 to 4 GHz against a part for 1 to 3 GHz collects both reasons, Max before Min.
    fails = true;
  }
  if ((presenceMask & kHasFMin) && fMin > design->minOutputFrequency) {
    if (reasons) reasons->push_back(range.empty() ? "PLL Min Frequency out of " + partName + " range" : range);
    return 0;
  }
  return fails ? 0 : 1;
}
