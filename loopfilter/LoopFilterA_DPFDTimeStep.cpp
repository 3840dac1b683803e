// LoopFilterA_DPFD: the time simulation: state layout, start, equivalent voltage outputs and the
// backward-Euler step with the op amp linear or held at a rail.
#include <cmath>

#include "foundation/Exceptions.h"
#include "foundation/LinEquation.h"
#include "loopfilter/LoopFilterA_DPFD.h"
#include "models/IntegrationContext.h"

// Steps the filter in time on a state vector that holds capacitor voltages, V+ and the output.
// AllocateState reserves the entries and has to run first, InitState fills them with a point at
// rest, and TimeStep computes new entries from old ones. Each step solves the non-inverting half
// first, because its V+ enters the inverting half, which is then solved for a linear or a clamped
// op amp. TimeStep returns 1 for an accepted step and 0 when the op amp's check refuses it or no
// state is allocated.
void LoopFilterA_DPFD::AllocateState(int* next) {
  for (int& i : index) i = -1;
  const int n = *next;
  for (int i = 0; i < 4; ++i) index[i] = n + i;
  if (GetStructure() == kFeedbackPole) {
    for (int i = 4; i < kEntryCount; ++i) index[i] = n + i;
    *next = n + 8;
    return;
  }
  index[GetStructure() == kPostFilter ? S4 : S6] = n + 4;
  index[S7] = n + 5;
  *next = n + 6;
}

double LoopFilterA_DPFD::InitState(IntegrationContext& context, Vector<double>& state, double v) {
  opAmp.StartOutput(v);
  const double q = context.outputOneHigh;
  auto put = [&](Entry e, double x) {
    if (index[e] >= 0) state[index[e]] = x;
  };
  if (GetStructure() == kFeedbackPole) {
    // At rest the inputs sit at the high level and no current flows, so C2 in the feedback holds q
    // - v. With q = 5 and v = 2 it holds 3, and V+ minus that gives back the output 2.
    const double values[kEntryCount] = {q, q, 0.0, q, q - v, 0.0, v, q};
    for (int e = 0; e < kEntryCount; ++e) put(static_cast<Entry>(e), values[e]);
    return 0.0;
  }
  put(S0, q);
  put(S1, q);
  put(S2, q);
  put(S3, q - v);
  put(S4, v);
  put(S6, v);
  put(S7, q);
  return 0.0;
}

void LoopFilterA_DPFD::AddDCError(IntegrationContext& context) {
  if (!HasCurrentOutputs()) return;
  // A current source into its load R1 is simulated as a voltage output that
  // drops by the current times R1 while it is on.
  context.outputTwoHigh = context.outputOneHigh;
  context.outputIsCurrent = 0;
  // 5 V with 10 mA into 300 ohms gives a low level of 2 V; 600 ohms would give -1 V, which is cut
  // to 0.
  double low = context.outputOneHigh - std::fabs(context.pdGain) * Value(R1);
  if (low < 0) low = 0;
  context.outputOneLow = low;
  context.outputTwoLow = low;
}

void LoopFilterA_DPFD::WriteOutputVoltage(IntegrationContext& context, const Vector<double>& state) {
  context.tuningVoltage = GetOutputVoltage(state);
}

double LoopFilterA_DPFD::GetOutputVoltage(const Vector<double>& state) {
  const int i = OutputEntry();
  return i >= 0 && i < state.n ? state[i] : 0.0;
}

int LoopFilterA_DPFD::TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old) {
  if (context.integrationMethod != 0)
    throw XRecalc(2002, "the differential loop filter steps by backward Euler only");
  const bool threeCaps = GetStructure() == kFeedbackPole;
  const bool post = GetStructure() == kPostFilter;
  const int last = index[S7];
  if (last < 0) return 0;
  if (last >= next.n || last >= old.n || OutputEntry() >= next.n)
    throw XError("Loop filter state outside the state vector", 0);
  // old and next must not share storage: impliedOutput reads the old V+ after the new one has been
  // written.
  const double* o = old.data;
  double* n = next.data;
  const int* ix = index;
  const double h = context.stepLength, v1 = context.outputOneLevel, v2 = context.outputTwoLevel;
  const double ra = k.ra, r1 = k.r1, r2 = k.r2, c1 = k.c1, c2 = k.c2, c3 = k.c3;
  const double ratio = r2 / r1;

  // Non-inverting half: C1 charged from V2 through Ra, R1 on to V+, the
  // feedback-equivalent network from V+ to ground.
  double vPlus;
  if (!threeCaps) {
    const double a = h / (ra * c1), b = h / ((r1 + r2) * c1), c = h / ((r1 + r2) * c2);
    // Both new voltages depend on each other, hence a 2x2 system; det equals (1 + a)(1 + c) + b
    // and cannot reach zero for positive parts. With a = b = c = 1, V2 = 5 and old entries 0, det
    // is 5, x0 is 2 and x1 is 1.
    const double det = (1 + a + b) * (1 + c) - b * c;
    const double rhs0 = o[ix[S0]] + a * v2, rhs1 = o[ix[S1]];
    const double x0 = (rhs0 * (1 + c) + b * rhs1) / det;
    const double x1 = ((1 + a + b) * rhs1 + c * rhs0) / det;
    n[ix[S0]] = x0;
    n[ix[S1]] = x1;
    vPlus = (r1 * x1 + r2 * x0) / (r1 + r2);
  } else {
    const double a = h / (ra * c1), b = h / (r1 * c1), c = h / (r1 * c2), d = h / (r1 * c3),
                 e = h / (r2 * c3);
    LinEquation3 eq;
    const double rows[3][4] = {
        {1 + a + b, -b, -b, o[ix[S0]] + a * v2}, {-c, 1 + c, c, o[ix[S1]]}, {-d, d, 1 + d + e, o[ix[S2]]}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) eq.a[i][j] = rows[i][j];
      eq.b[i] = rows[i][3];
    }
    if (!eq.Solve()) throw XRecalc(1600, "A_DPFD 001 BE Timestep");
    n[ix[S0]] = eq.x[0];
    n[ix[S1]] = eq.x[1];
    n[ix[S2]] = eq.x[2];
    vPlus = eq.x[1] + eq.x[2];
  }
  n[ix[S7]] = vPlus;

  // The inverting half's entries.
  const int node = ix[threeCaps ? S3 : S2], cap2 = ix[threeCaps ? S4 : S3], cap3 = threeCaps ? ix[S5] : -1;
  const int out = OutputEntry();
  // The op-amp output the old entries imply.
  auto impliedOutput = [&] {
    // The current (node - V+)/R1 also flows through R2, so without C3 the output lies R2/R1 times
    // that difference plus the C2 voltage below V+.
    return threeCaps ? o[ix[S7]] - o[cap2] - o[cap3] : (1 + ratio) * o[ix[S7]] - ratio * o[node] - o[cap2];
  };
  auto finish = [&](double drive) {
    if (post) {
      // C3 is read from the part, since k.c3 is 0 in this structure. With kp = 1, drive 4 and old
      // output 2, the new output is 3.
      const double kp = h / (Value(R3) * Value(C3));
      n[out] = (kp * drive + o[out]) / (1 + kp);
    } else {
      n[out] = drive;
    }
    context.tuningVoltage = n[out];
    return 1;
  };

  if (opAmp.GetClampState() == YAOpAmp::kLinear) {
    // With the post filter the stored output is the voltage behind R3, so the op amp's own output
    // has to be rebuilt from the other entries.
    opAmp.SetLastOutput(post ? impliedOutput() : o[ix[S6]]);
    const double d = h / (ra * c1), e = h / (r1 * c1);
    // In the linear state the inverting input equals V+, which is already known, so the unknowns
    // follow one after another without a system of equations.
    const double nv = (o[node] + d * v1 + e * vPlus) / (1 + d + e);
    const double y = o[cap2] + (h / (r1 * c2)) * (nv - vPlus);
    double u;
    n[node] = nv;
    n[cap2] = y;
    if (threeCaps) {
      const double z = (o[cap3] + (h / (r1 * c3)) * (nv - vPlus)) / (1 + h / (r2 * c3));
      n[cap3] = z;
      u = vPlus - y - z;
    } else {
      u = (1 + ratio) * vPlus - ratio * nv - y;
    }
    if (!opAmp.CheckLinear(u, &context)) return 0;
    return finish(u);
  }

  // Held at a rail: the output node stays at the clamp voltage read here, and
  // the inverting input follows the network.
  opAmp.SetLastOutput(impliedOutput());
  const double vc = opAmp.GetClampedOutput();
  double nv, y, x;
  if (!threeCaps) {
    const double d = h / (ra * c1), f = h / ((r1 + r2) * c1), g = h / ((r1 + r2) * c2);
    const double det = (1 + d + f) * (1 + g) - f * g;
    // Same form as the 2x2 system above, but the network now ends at vc instead of ground, which
    // shifts both right-hand sides.
    const double rhs0 = o[node] + d * v1 + f * vc, rhs1 = o[cap2] - g * vc;
    nv = (rhs0 * (1 + g) + f * rhs1) / det;
    y = ((1 + d + f) * rhs1 + g * rhs0) / det;
    n[node] = nv;
    n[cap2] = y;
    // x is the output that would hold the inverting input at V+; CheckClamped receives it, while
    // the state gets vc.
    x = (1 + ratio) * vPlus - ratio * nv - y;
  } else {
    const double d = h / (ra * c1), e = h / (r1 * c1), c = h / (r1 * c2), kk = h / (r1 * c3),
                 m = h / (r2 * c3);
    LinEquation3 eq;
    const double rows[3][4] = {{1 + d + e, -e, -e, o[node] + d * v1 + e * vc},
                               {-c, 1 + c, c, o[cap2] - c * vc},
                               {-kk, kk, 1 + kk + m, o[cap3] - kk * vc}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) eq.a[i][j] = rows[i][j];
      eq.b[i] = rows[i][3];
    }
    if (!eq.Solve()) throw XRecalc(1600, "A_DPFD 002 BE Timestep");
    nv = eq.x[0];
    y = eq.x[1];
    n[node] = nv;
    n[cap2] = y;
    n[cap3] = eq.x[2];
    x = vPlus - y - eq.x[2];
  }
  if (!opAmp.CheckClamped(x, context)) return 0;
  return finish(vc);
}
