// LoopFilterP3CL: the passive filter with an inductor: the shell of parameters, rows, schematic texts and
// archive around the inductor-filter designer, which computes the circuit itself.
#pragma once

#include "design/LoopFilterType.h"
#include "loopfilter/LF_CPP_P3CLDesigner.h"
#include "loopfilter/PassiveLoopFilter.h"

class LoopFilterP3CL : public PassiveLoopFilter {
 public:
  static constexpr int kArchiveVersion = 1;
  static constexpr int kFamily = 8;
  static constexpr int kRegisteredSubtype = 2;
  // The series resistance a design takes when the user fixes none.
  static constexpr double kDefaultR2 = 51.0;

  LoopFilterP3CL(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                 LoopFilterHost* system);
  ~LoopFilterP3CL() override;

  int GetEvalBoardNetlist(std::string& text) override;
  // A complex pole pair of Q 1 at ten times the bandwidth.
  double GetPoleRatios(double* q) override;
  void Serialize(platform::Archive& ar) override;

  void Synthesize(YARecalcManager* run) override;
  void ImpedanceGrid(const double* f, int n, std::complex<double>* out) override;
  void NoiseDensityGrid(const double* f, int n, double* out) override;

  // The filter switches nothing for fastlock.
  void AllocateState(int* next) override { designer.AllocateState(next); }
  double InitState(IntegrationContext& context, Vector<double>& state, double v) override;
  int TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old) override;
  void WriteOutputVoltage(IntegrationContext& context, const Vector<double>& state) override;
  double GetOutputVoltage(const Vector<double>& state) override { return designer.GetOutputVoltage(state); }

  LF_CPP_P3CL::Designer& GetDesigner() { return designer; }

  ELDouble C1, R1, C2, R2, C3, L1;

 private:
  LF_CPP_P3CL::Designer designer;
};
