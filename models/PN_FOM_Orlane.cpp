// Mode figures and the built-in correction curves against RF frequency, current and output voltage.
#include "models/PN_FOM_Orlane.h"

#include <cmath>

#include "design/ParamValue.h"
#include "platform/core/Archive.h"

namespace {

// Rows: fRF (Hz), then one correction (dB) per mode code 0..5.
constexpr double kFloorFreq[] = {
    // clang-format off
    1.0e9, 0.5, 3.0, 4.4,  0.6,  6.5,  8.0,
    1.4e9, 0.5, 1.5, 2.4,  0.7,  3.2,  3.0,
    2.0e9, 0.5, 0.6, 1.2,  0.7,  1.5,  0.8,
    2.8e9, 0.5, 0.3, 0.5,  0.6,  0.6,  0.4,
    4.0e9, 0.5, 0.1, 0.1,  0.4, -0.2, -0.1,
    5.6e9, 0.5, 0.0, 0.05, 0.0,  0.0, -0.3,
    8.0e9, 0.5, 0.0, 0.0, -0.7,  0.3, -0.5,
    // clang-format on
};
constexpr double kFlickerFreq[] = {
    // clang-format off
    1.0e9, 1.4, 3.3, 3.7, 1.4, 2.2,  3.8,
    1.4e9, 1.0, 2.7, 3.3, 1.0, 1.8,  2.6,
    2.0e9, 0.9, 2.4, 3.2, 0.9, 1.6,  2.2,
    2.8e9, 1.2, 2.6, 3.7, 1.2, 1.7,  2.7,
    4.0e9, 1.4, 2.9, 4.1, 1.4, 1.7,  3.3,
    5.6e9, 1.3, 2.8, 3.7, 1.3, 1.75, 2.9,
    8.0e9, 1.1, 2.6, 2.3, 1.1, 1.8,  1.9,
    // clang-format on
};
constexpr int kFreqRows = 7;
constexpr int kModeColumns = 6;

// Rows: icp (A), floor correction, flicker correction.
constexpr double kIcp[] = {
    // clang-format off
    0.0005, 9.8,  5.8,
    0.001,  5.3,  1.6,
    0.0015, 2.8,  0.6,
    0.002,  0.8, -0.1,
    0.0025, 0.0,  0.0,
    // clang-format on
};
constexpr int kIcpRows = 5;

// Rows: vcp (V), integer-mode correction, fractional-mode correction.
constexpr double kFloorVcp[] = {
    // clang-format off
    0.0, 5.8, 5.5,
    0.5, 3.0, 3.0,
    1.0, 1.5, 1.0,
    2.0, 0.0, 0.0,
    2.5, 0.0, 0.0,
    3.0, 0.2, 0.2,
    3.5, 0.2, 0.5,
    4.0, 1.3, 1.3,
    5.0, 4.5, 3.0,
    // clang-format on
};
constexpr int kFloorVcpRows = 9;
constexpr double kFlickerVcp[] = {
    // clang-format off
    0.0, 6.0, 6.0,
    0.5, 4.0, 4.0,
    1.0, 1.0, 1.0,
    2.0, 0.0, 0.0,
    3.0, 0.0, 0.0,
    3.5, 0.5, 0.5,
    4.5, 9.0, 9.0,
    // clang-format on
};
constexpr int kFlickerVcpRows = 7;

}  // namespace

void PN_FOM_Orlane::SetDefaultFigures() {
  floorInt = kDefaultFloorInt;
  floorFrac = kDefaultFloorFrac;
  floorIntHiK = kDefaultFloorIntHiK;
  floorFracHiK = kDefaultFloorFracHiK;
  flickerInt = kDefaultFlicker;
  flickerFrac = kDefaultFlicker;
}

void PN_FOM_Orlane::SetData(const ParamValue& data) {
  fixedFigures = 0;
  if (!data.IsNotUsed() && data.IsTableValued() && data.table.n > 0) {
    // Entry 0 truncated toward zero selects the layout; compared as a double, since a library
    // can hold a number past any int there.
    const double selector = std::trunc(data.GetTableEntry(0));
    const int k = selector == 0 ? 0 : selector == 1 ? 1 : -1;
    const int n = data.GetTableSize();
    if ((k == 0 && n == 6) || (k == 1 && n == 7)) {
      floorInt = data.GetTableEntry(1);
      floorFrac = data.GetTableEntry(2);
      floorIntHiK = data.GetTableEntry(3);
      floorFracHiK = data.GetTableEntry(4);
      flickerInt = data.GetTableEntry(5);
      if (k == 1) {
        fixedFigures = 1;
        flickerFrac = data.GetTableEntry(6);
      }
      return;
    }
  }
  SetDefaultFigures();
}

int PN_FOM_Orlane::Rebuild() {
  if (isInteger == 1)
    modeCode = 0;
  else if (isInteger == 0 && (fracMode == 1 || fracMode == 2))
    modeCode = fracMode;
  else
    modeCode = -1;
  if (hiK == 1) modeCode += 3;
  // A mode code outside the table's columns gets no frequency correction.
  const bool known = modeCode >= 0 && modeCode < kModeColumns;
  floorFreqSpline.Load(kFloorFreq, known ? kFreqRows : 0, kModeColumns, known ? modeCode : 0);
  flickerFreqSpline.Load(kFlickerFreq, known ? kFreqRows : 0, kModeColumns, known ? modeCode : 0);
  floorIcpSpline.Load(kIcp, kIcpRows, 2, 0);
  flickerIcpSpline.Load(kIcp, kIcpRows, 2, 1);
  // The voltage column follows the fractional mode as given, not isInteger.
  const int vcpColumn = fracMode > 0 ? 1 : 0;
  floorVcpSpline.Load(kFloorVcp, kFloorVcpRows, 2, vcpColumn);
  flickerVcpSpline.Load(kFlickerVcp, kFlickerVcpRows, 2, vcpColumn);
  return 1;
}

double PN_FOM_Orlane::BaseFloor() const {
  switch (modeCode) {
    case 0:
      return floorInt;
    case 1:
    case 2:
      return floorFrac;
    case 3:
      return floorIntHiK;
    case 4:
    case 5:
      return floorFracHiK;
    default:
      return -300;
  }
}

double PN_FOM_Orlane::BaseFlicker() const {
  if (!fixedFigures) return flickerInt;
  switch (modeCode) {
    case 1:
    case 2:
    case 4:
    case 5:
      return flickerFrac;
    default:
      return flickerInt;
  }
}

double PN_FOM_Orlane::GetFloor(double fRF, double icp, double vcp) {
  double x = BaseFloor();
  if (!fixedFigures)
    x += floorIcpSpline.Evaluate(icp) + floorFreqSpline.Evaluate(fRF) + floorVcpSpline.Evaluate(vcp);
  return x;
}

double PN_FOM_Orlane::GetFlicker(double fRF, double icp, double vcp) {
  double x = BaseFlicker();
  if (!fixedFigures)
    x += flickerIcpSpline.Evaluate(icp) + flickerFreqSpline.Evaluate(fRF) + flickerVcpSpline.Evaluate(vcp);
  return x;
}

void PN_FOM_Orlane::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) WriteHeader(ar);
}
