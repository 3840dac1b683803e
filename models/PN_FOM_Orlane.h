// Figure-of-merit noise model with six mode figures and built-in correction curves.
#pragma once

#include "foundation/CubicSpline.h"
#include "models/PN_FOM_Model.h"

class PN_FOM_Orlane : public PN_FOM_Model {
 public:
  // Base figures used when the chip's data table is missing or malformed.
  static constexpr double kDefaultFloorInt = -230;
  static constexpr double kDefaultFloorFrac = -227;
  static constexpr double kDefaultFloorIntHiK = -233;
  static constexpr double kDefaultFloorFracHiK = -230;
  static constexpr double kDefaultFlicker = -130;

  PN_FOM_Orlane() = default;

  // Base figures from the chip's noise-model data table.
  void SetData(const ParamValue& data);
  double GetFloor(double fRF, double icp, double vcp) override;
  double GetFlicker(double fRF, double icp, double vcp) override;
  int GetType() const override { return kTypeOrlane; }
  // Only the header is stored: the figures come back through SetData.
  void Serialize(platform::Archive& ar) override;

  int GetModeCode() const { return modeCode; }
  bool HasFixedFigures() const { return fixedFigures != 0; }

 protected:
  int Rebuild() override;

 private:
  void SetDefaultFigures();
  double BaseFloor() const;
  double BaseFlicker() const;

  int fixedFigures = 0;
  int modeCode = 0;
  CubicSpline floorFreqSpline;
  CubicSpline floorIcpSpline;
  CubicSpline floorVcpSpline;
  CubicSpline flickerFreqSpline;
  CubicSpline flickerIcpSpline;
  CubicSpline flickerVcpSpline;
  double floorInt = kDefaultFloorInt;
  double floorFrac = kDefaultFloorFrac;
  double floorIntHiK = kDefaultFloorIntHiK;
  double floorFracHiK = kDefaultFloorFracHiK;
  double flickerInt = kDefaultFlicker;
  double flickerFrac = kDefaultFlicker;
};
