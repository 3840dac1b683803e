// LF_CPP_P3CL::Designer: the computing part of the passive third-order charge-pump filter with an inductor.
#pragma once

#include <complex>

#include "foundation/Vector.h"

class IntegrationContext;
class LoopFilterHost;

namespace LF_CPP_P3CL {

// The design inputs, in the order the filter hands them over.
struct DesignRecord {
  double inverseGain = 0;  // 1/G0, G0 the loop gain without the filter at the bandwidth
  double bandwidth = 0, phaseMargin = 0, zero = 0, pole = 0, pole2 = 0, q = 0;
  double r2 = 0;   // the series resistance wanted
  int adjust = 0;  // the zero, pole and pole 2 may be moved to find a design
};

// The charge pump drives node P (C3 + Cpd); R2 and L1 in series lead to node V (C1 + Cvco), which
// carries the zero branch R1 + C2 to ground and is the tuning voltage.
class Designer {
 public:
  static constexpr double kFourKT = 1.6008e-20;
  static constexpr int kUnableToSynthesise = 1616;
  // Bits of the design flags.
  static constexpr int kVCOSideNotPositive = 0x1, kPDSideNotPositive = 0x2;

  explicit Designer(LoopFilterHost* system) : system(system) {}
  virtual ~Designer() = default;

  // True when both capacitors came out positive; XRecalc 1616 when no design is found.
  bool Design(const DesignRecord& record);
  void SetComponents(double c1, double c2, double c3, double r1, double r2, double l1);
  void SetNoiseSwitches(bool r1On, bool r2On);

  std::complex<double> Impedance(double f) const;
  // NaN for both parts where the denominator is zero or not finite.
  void ImpedanceRange(const double* f, int n, std::complex<double>* out) const;
  double OutputNoiseDensity(double f) const;

  // Time domain: node V, the C2 voltage, node P and the inductor current.
  void AllocateState(int* next);
  double InitState(Vector<double>& state, double v);
  // Backward Euler only; any other method is refused with XRecalc.
  int TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old);
  double GetOutputVoltage(const Vector<double>& state) const { return state[index[0]]; }
  void WriteOutputVoltage(IntegrationContext& context, const Vector<double>& state) const;

  // The steps of Design, public for the root searches and the tests.
  bool Prepare(double F, double fz, double fp, double fp2, double q, double k);
  bool PlaceZeroAndPole(double F, double pm, double fp2, double q, double* fz, double* fp);
  void SolveComponents(double r);
  void SetSplit(double a, double b);
  void ApplyParasitics();
  // Series resistance as a function of the C2 share x, on the high and the low branch.
  double BranchH(double x);
  double BranchL(double x);

  // Components and totals.
  double C1 = 0, C2 = 0, C3 = 0, R1 = 0, R2 = 0, L1 = 0;
  double CV = 0, CP = 0, Ct = 0;
  // Response: Z = (K0 + K1/(j·w)) / (1 + B·s + A·s² + D·s³).
  double K0 = 0, K1 = 0, B = 0, A = 0, D = 0, tau2 = 0;
  double zero = 0, pole = 0, pole2 = 0, q = 0;
  double NR1 = 0, NR2 = 0;
  bool r1NoiseOn = true, r2NoiseOn = true;
  // Results of the last design.
  double adjustedZero = 0, adjustedPole = 0, adjustedPole2 = 0;
  int flags = 0;
  int prepared = 0;

  // The solver's record.
  struct Solver {
    double F = 0, fz = 0, fp = 0, fp2 = 0, q = 0, k = 0;
    double ctot = 0, B0 = 0, A0 = 0, D0 = 0, tauz = 0;
    double c0 = 0, c1 = 0, c2 = 0, c3 = 0, u0 = 0, t = 0, xmax = 0, rmax = 0;
    double xlow = 0, xhigh0 = 0, rh0 = 0, rlow = 0, ra = 0, rb = 0;
    double lastA = 0;  // the C_V share of the last branch evaluation
    double CV = 0, C2 = 0, CP = 0, R1 = 0, R2 = 0, L1 = 0;
  } solver;

 private:
  void Response();
  double Branch(double x, bool high);

  LoopFilterHost* system;  // not owned
  int index[4] = {-1, -1, -1, -1};
};

}  // namespace LF_CPP_P3CL
