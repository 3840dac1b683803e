// Figure-of-merit noise model with library base figures and up to four correction tables.
#pragma once

#include "foundation/CubicSpline.h"
#include "foundation/Vector.h"
#include "models/PN_FOM_Model.h"

// Tables are rows of three: x (fRF or icp), integer-mode correction, fractional-mode correction.
class PN_FOM_Basic : public PN_FOM_Model {
 public:
  static constexpr short kBodyVersion = 1;

  PN_FOM_Basic();

  void Reset() override;
  void SetFigures(double floorInt, double floorFrac, double flickerInt, double flickerFrac) override;
  void SetFrequencyTables(const ParamValue& floorTable, const ParamValue& flickerTable) override;
  void SetCurrentTables(const ParamValue& floorTable, const ParamValue& flickerTable) override;
  double GetFloor(double fRF, double icp, double vcp) override;
  double GetFlicker(double fRF, double icp, double vcp) override;
  int GetType() const override { return kTypeBasic; }
  void Serialize(platform::Archive& ar) override;

  int GetMode() const { return mode; }
  bool IsFloorFreqOn() const { return floorFreqOn != 0; }
  bool IsFloorIcpOn() const { return floorIcpOn != 0; }
  bool IsFlickerFreqOn() const { return flickerFreqOn != 0; }
  bool IsFlickerIcpOn() const { return flickerIcpOn != 0; }
  const Vector<double>& GetFloorFreqTable() const { return floorFreqTable; }
  const Vector<double>& GetFloorIcpTable() const { return floorIcpTable; }
  const Vector<double>& GetFlickerFreqTable() const { return flickerFreqTable; }
  const Vector<double>& GetFlickerIcpTable() const { return flickerIcpTable; }

 protected:
  int Rebuild() override;

 private:
  // False when a row's x is not above the x of the row before it.
  static bool RowsAscend(const Vector<double>& table);
  // A table whose rows do not rise is reported, under its library key, and left out.
  static void TakeTable(const ParamValue& source, Vector<double>& table, int& on, const char* key,
                        const char* quantity);
  void RebuildSpline(const Vector<double>& table, int on, CubicSpline& spline) const;
  double BaseFor(double integerFigure, double fracFigure) const;

  int mode = 0;  // 0 integer, 1 fractional, -1 neither
  Vector<double> floorFreqTable;
  Vector<double> floorIcpTable;
  Vector<double> flickerFreqTable;
  Vector<double> flickerIcpTable;
  double floorInt = 0;
  double floorFrac = 0;
  int floorFreqOn = 0;
  CubicSpline floorFreqSpline;
  int floorIcpOn = 0;
  CubicSpline floorIcpSpline;
  double flickerInt = 0;
  double flickerFrac = 0;
  int flickerFreqOn = 0;
  CubicSpline flickerFreqSpline;
  int flickerIcpOn = 0;
  CubicSpline flickerIcpSpline;
};
