// Base figures plus spline corrections against RF frequency and charge-pump current.
#include "models/PN_FOM_Basic.h"

#include <string>

#include "design/ParamValue.h"
#include "platform/core/Archive.h"
#include "platform/core/MessageSink.h"

// Gives the noise floor and flicker figures as a base value for the divider mode plus spline
// corrections against RF frequency and charge-pump current. The setters store figures, tables and
// an on flag per table; Rebuild, reached through the base class's SetMode, picks the mode and
// loads the splines that GetFloor and GetFlicker evaluate. The setters do not clear updated, so
// after new tables SetMode needs force if its inputs are unchanged.
PN_FOM_Basic::PN_FOM_Basic() { Reset(); }

// Only the switches are cleared. Figures, tables and mode stay, and the getters then return the
// base figure alone.
void PN_FOM_Basic::Reset() { floorFreqOn = floorIcpOn = flickerFreqOn = flickerIcpOn = 0; }

void PN_FOM_Basic::SetFigures(double fInt, double fFrac, double flInt, double flFrac) {
  floorInt = fInt;
  floorFrac = fFrac;
  flickerInt = flInt;
  flickerFrac = flFrac;
}

// Entries beyond the last whole row are ignored, so 8 values count as two rows. Fewer than two
// rows pass, and the negated test also rejects a NaN.
bool PN_FOM_Basic::RowsAscend(const Vector<double>& table) {
  const int rows = table.n / 3;
  for (int i = 1; i < rows; ++i)
    if (!(table[3 * i] > table[3 * (i - 1)])) return false;
  return true;
}

void PN_FOM_Basic::TakeTable(const ParamValue& source, Vector<double>& table, int& on, const char* key,
                             const char* quantity) {
  if (!source.IsNotUsed() && !source.IsDefaulted() && source.IsTableValued()) {
    table = source.table;
    on = table.n >= 6 ? 1 : 0;  // two whole rows at least
    if (RowsAscend(table)) return;
    // The spline would divide by the zero width between two rows at one x.
    platform::ShowMessageBox(std::string("Chip library error: ") + key + " has two rows at the same " +
                             quantity + " or rows out of order; the correction is left out");
  }
  // Reached without a message when the source holds no usable table, and after the message when
  // its rows are out of order.
  table.dimension(0);
  on = 0;
}

void PN_FOM_Basic::SetFrequencyTables(const ParamValue& floorTable, const ParamValue& flickerTable) {
  TakeTable(floorTable, floorFreqTable, floorFreqOn, "PD_FOM_Freq", "frequency");
  TakeTable(flickerTable, flickerFreqTable, flickerFreqOn, "PD_FlickerFOM_Freq", "frequency");
}

void PN_FOM_Basic::SetCurrentTables(const ParamValue& floorTable, const ParamValue& flickerTable) {
  TakeTable(floorTable, floorIcpTable, floorIcpOn, "PD_FOM_Icp", "current");
  TakeTable(flickerTable, flickerIcpTable, flickerIcpOn, "PD_FlickerFOM_Icp", "current");
}

// Row order is checked again here because Serialize fills the tables without going through
// TakeTable. A table that is off leaves its spline untouched, as the getters test the same flag.
void PN_FOM_Basic::RebuildSpline(const Vector<double>& table, int on, CubicSpline& spline) const {
  const int rows = table.n / 3;
  if (!on || rows < 1) return;
  // Inputs that select neither mode get no correction, nor does a stored table whose rows do not rise.
  if (mode < 0 || !RowsAscend(table)) {
    spline.Load(table, 0, 2, 0);
    return;
  }
  spline.Load(table, rows, 2, mode);
}

int PN_FOM_Basic::Rebuild() {
  // isInteger wins over fracMode. A fractional mode of 2, for example, gives -1, for which BaseFor
  // returns 0 and the splines get no rows.
  if (isInteger == 1)
    mode = 0;
  else if (fracMode == 1)
    mode = 1;
  else
    mode = -1;
  RebuildSpline(floorFreqTable, floorFreqOn, floorFreqSpline);
  RebuildSpline(floorIcpTable, floorIcpOn, floorIcpSpline);
  RebuildSpline(flickerFreqTable, flickerFreqOn, flickerFreqSpline);
  RebuildSpline(flickerIcpTable, flickerIcpOn, flickerIcpSpline);
  return 1;
}

double PN_FOM_Basic::BaseFor(double integerFigure, double fracFigure) const {
  if (mode == 0) return integerFigure;
  if (mode == 1) return fracFigure;
  return 0;
}

double PN_FOM_Basic::GetFloor(double fRF, double icp, double) {
  double x = BaseFor(floorInt, floorFrac);
  if (floorFreqOn) x += floorFreqSpline.Evaluate(fRF);
  if (floorIcpOn) x += floorIcpSpline.Evaluate(icp);
  return x;
}

double PN_FOM_Basic::GetFlicker(double fRF, double icp, double) {
  double x = BaseFor(flickerInt, flickerFrac);
  if (flickerFreqOn) x += flickerFreqSpline.Evaluate(fRF);
  if (flickerIcpOn) x += flickerIcpSpline.Evaluate(icp);
  return x;
}

// When loading, the version and type code must already have been read, as CreateFromArchive does.
// Both branches keep the same field order, and the tables follow the scalars in either direction.
void PN_FOM_Basic::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    WriteHeader(ar);
    ar.WriteInt16(kBodyVersion);
    ar.WriteInt32(isInteger);
    ar.WriteInt32(fracMode);
    ar.WriteInt32(hiK);
    ar.WriteInt32(mode);
    ar.WriteDouble(floorInt);
    ar.WriteDouble(floorFrac);
    ar.WriteInt32(floorFreqOn);
    ar.WriteInt32(floorIcpOn);
    ar.WriteDouble(flickerInt);
    ar.WriteDouble(flickerFrac);
    ar.WriteInt32(flickerFreqOn);
    ar.WriteInt32(flickerIcpOn);
  } else {
    ar.ReadInt16();  // body version, read alike in every version
    isInteger = ar.ReadInt32();
    fracMode = ar.ReadInt32();
    hiK = ar.ReadInt32();
    mode = ar.ReadInt32();
    floorInt = ar.ReadDouble();
    floorFrac = ar.ReadDouble();
    floorFreqOn = ar.ReadInt32();
    floorIcpOn = ar.ReadInt32();
    flickerInt = ar.ReadDouble();
    flickerFrac = ar.ReadDouble();
    flickerFreqOn = ar.ReadInt32();
    flickerIcpOn = ar.ReadInt32();
    updated = 0;  // the splines are not stored: the next SetMode rebuilds them
  }
  floorFreqTable.Serialize(ar);
  floorIcpTable.Serialize(ar);
  flickerFreqTable.Serialize(ar);
  flickerIcpTable.Serialize(ar);
}
