// What a loop filter asks of the system that owns it: loop gain, in-band floor, fastlock, series, op amps.
#pragma once

#include <complex>
#include <string>
#include <vector>

class OpAmpData;

// The system manager implements it; the filters and their op amps sit below it.
// Every call is answered from the state of the system at that moment.
class LoopFilterHost {
 public:
  virtual ~LoopFilterHost() = default;

  // Kd·Kv/(j·f·N): the complex gain of the loop without its filter at f (Hz).
  // The same call writes the current filter's VCO-gain record.
  virtual std::complex<double> GetOpenLoopGainFactor(double f) = 0;
  // The chip's in-band phase-noise floor in dBc/Hz at the design point; the
  // VCO gain in Hz/V goes to kv when it is not null.
  virtual double GetInBandPhaseNoise(double* kv) = 0;

  // The active chip's fastlock state and the resistance of its fastlock
  // switch 1 or 3 (ohms), read when the response coefficients are built.
  virtual int IsFastlockActive() = 0;
  virtual double GetSwitchResistance(int which) = 0;
  // The chip's fastlock factor: the ratio by which its fastlock mode raises the
  // loop gain; 1 when the chip has no such mode.
  virtual double GetFastlockFactor() { return 1.0; }

  // Capacitances (F) that the VCO's tuning port and the phase detector's
  // output add to the filter node they sit on; 0 when the system knows none.
  virtual double GetVCOInputCapacitance() { return 0.0; }
  virtual double GetPDOutputCapacitance() { return 0.0; }
  // Charge-pump current in amperes: of the full chip model (fullChip 1) or of the active one (0);
  // 0 when the system knows none.
  virtual double GetChargePumpCurrent(int fullChip) {
    (void)fullChip;
    return 0.0;
  }
  // The phase detector's load resistor: id 100 the chip's "R Load" (ohms), id 101
  // nonzero when the chip fixes it; 0 when the system knows none.
  virtual double GetPDLoadParameter(int id) {
    (void)id;
    return 0.0;
  }

  // Preferred-value series numbers of the program options ("&Build"):
  // 1 E6, 2 E12, 3 E24, 4 E48, 5 E96.
  virtual int GetResistorSeries() = 0;
  virtual int GetCapacitorSeries() = 0;

  // The model names of the op-amp library, and one model read into a record;
  // false (the record untouched or partly filled) when it cannot be read.
  virtual std::vector<std::string> GetOpAmpModelNames() = 0;
  virtual bool LoadOpAmpModel(const std::string& name, OpAmpData& record) = 0;
};
