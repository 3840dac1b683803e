// PrescalerShortform: filling the row from a prescaler record, and its cache record.
#include "library/PrescalerShortform.h"

#include "design/PrescalerData.h"
#include "design/TruncateToInt.h"
#include "platform/core/Archive.h"

PrescalerShortform::~PrescalerShortform() = default;

void PrescalerShortform::FillFrom(const PrescalerData& record) {
  manufacturer = record.Manuf;
  manufacturerWeb = record.ManufWWW;
  partName = record.modelName;
  datasheetAddress = record.Webpage;
  // A table flag over an empty table has no ratios to range over; its value stands.
  if (record.divN.IsTableValued() && record.divN.table.n > 0) {
    divN = TruncateToInt(record.divN.GetTableMin());
    divNMax = TruncateToInt(record.divN.GetTableMax());
  } else {
    divN = TruncateToInt(record.divN.value);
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
  divNMax = schema >= 2 ? ar.ReadInt32() : 0;
  for (double* x : {&fMin, &fMax, &pnFloor, &pnMeasureFrequency, &pnCorner, &pnFlickerCorner, &vcc, &icc})
    *x = ar.ReadDouble();
}
