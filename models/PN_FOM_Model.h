// Figure-of-merit models of a chip's phase-detector noise: the common base and its archive factory.
#pragma once

class ParamValue;

namespace platform {
class Archive;
}

// Computes the chip's normalised noise floor and flicker figure (dB) for one
// operating point (fRF at the chip input, charge-pump current, charge-pump
// voltage) and one divider mode.
class PN_FOM_Model {
 public:
  static constexpr int kTypeOrlane = 1;
  static constexpr int kTypeBasic = 2;
  static constexpr short kVersion = 1;

  PN_FOM_Model() = default;
  PN_FOM_Model(const PN_FOM_Model&) = delete;
  PN_FOM_Model& operator=(const PN_FOM_Model&) = delete;
  virtual ~PN_FOM_Model() = default;

  virtual void Reset() {}
  // Rebuilds the corrections when the inputs changed (or force); returns `updated`.
  virtual int SetMode(int isInteger, int fracMode, int hiK, bool force);
  virtual void SetFigures(double /*floorInt*/, double /*floorFrac*/, double /*flickerInt*/,
                          double /*flickerFrac*/) {}
  virtual void SetFrequencyTables(const ParamValue& /*floorTable*/, const ParamValue& /*flickerTable*/) {}
  virtual void SetCurrentTables(const ParamValue& /*floorTable*/, const ParamValue& /*flickerTable*/) {}
  virtual double GetFloor(double fRF, double icp, double vcp) = 0;
  virtual double GetFlicker(double fRF, double icp, double vcp) = 0;
  virtual int GetType() const = 0;
  // Storing writes the whole record; loading reads what follows the version and type code.
  virtual void Serialize(platform::Archive& ar) = 0;

  // Reads a record's version and type code and returns a new model of that type
  // (loaded from the rest of the record), or null for an unknown type.
  static PN_FOM_Model* CreateFromArchive(platform::Archive& ar);

  int IsUpdated() const { return updated; }
  int IsInteger() const { return isInteger; }
  int GetFracMode() const { return fracMode; }
  int GetHiK() const { return hiK; }

 protected:
  // Rebuilds the curves for the stored mode inputs; returns the new `updated`.
  virtual int Rebuild() { return 0; }
  void WriteHeader(platform::Archive& ar) const;

  int updated = 0;
  int isInteger = 0;
  int fracMode = 0;
  int hiK = 0;
};
