// Helpers of the passive-filter tests: building a filter of a subtype, recalculation errors, stepping.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "foundation/Exceptions.h"
#include "loopfilter/LoopFilterViews.h"
#include "platform/core/Archive.h"
#include "tests/dataflow/TextViewFakes.h"
#include "tests/loopfilter/LoopFilterFakes.h"
#include "tests/loopfilter/NodalSolver.h"

namespace passive {

constexpr double kTwoPi = 2 * 3.14159265358979323846;
constexpr double kFourKT = 4 * 1.38e-23 * 290;

template <class Filter>
std::unique_ptr<Filter> Make(FilterWorld& world, int family, int subtype, LoopFilterContext ctx = {}) {
  LoopFilterType entry;
  entry.family = family;
  entry.subtype = subtype;
  return std::make_unique<Filter>(ctx, entry, &world.source, &world.host);
}

// The code and detail of the recalculation error that body throws; code -1 when none.
template <class Body>
XRecalc ErrorOf(Body body) {
  try {
    body();
  } catch (const XRecalc& e) {
    return e;
  }
  return XRecalc(-1, "no error");
}

// Every item the schematic is asked for, with its own view.
class FakeViews : public LoopFilterValueViews {
 public:
  ELStringView* GetLoopFilterValueView(const char* label, int) override {
    asked.push_back(label);
    auto& v = views[label];
    if (!v) v = std::make_unique<RecordingView>();
    return v.get();
  }
  // The parameter whose value the item shows; null when none.
  const YAStringSource* Shows(const std::string& label) {
    auto it = views.find(label);
    return it == views.end() ? nullptr : it->second->GetSource();
  }
  std::map<std::string, std::unique_ptr<RecordingView>> views;
  std::vector<std::string> asked;
};

// The board setters a filter called, in order.
class FakeBoard : public EvalBoard {
 public:
  void AddError(const std::string& text) override { calls += "error " + text + ";"; }
  void SetC1(double x) override { Add("C1", x); }
  void SetC2(double x) override { Add("C2", x); }
  void SetC3(double x) override { Add("C3", x); }
  void SetR1(double x) override { Add("R1", x); }
  void SetR2(double x) override { Add("R2", x); }
  void SetR1a(double x) override { Add("R1a", x); }
  void Add(const char* name, double x) {
    calls += name;
    calls += "=" + std::to_string(x) + ";";
  }
  std::string calls;
};

// A filter's circuit as drawn, with 1 A into the phase-detector node.
struct Network {
  Circuit circuit;
  int pd = 0, vco = 0;
  std::vector<Circuit::Resistor> resistors;
};

// The sum over the resistors of 4kT/R times the squared transfer of a Norton source across each to
// the VCO node.
inline double NodalNoise(const Network& n, double f) {
  double sum = 0;
  for (const Circuit::Resistor& r : n.resistors) {
    Circuit one = n.circuit;
    one.Inject(n.pd, -1.0);
    one.Inject(r.b, 1.0);
    one.Inject(r.a, -1.0);
    sum += kFourKT / r.ohms * std::norm(one.Solve(f)[n.vco]);
  }
  return sum;
}

// The bytes that write stores.
template <class Write>
std::vector<std::uint8_t> BytesOf(Write&& write) {
  platform::Archive ar = platform::Archive::ForStoring();
  write(ar);
  return ar.Bytes();
}

// The exact solution of dv/dt = M·v over t, by scaling and squaring a Taylor series.
using Matrix = std::vector<std::vector<double>>;

inline Matrix Multiply(const Matrix& x, const Matrix& y) {
  const std::size_t n = x.size();
  Matrix r(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < n; ++k) r[i][j] += x[i][k] * y[k][j];
  return r;
}

inline Matrix Exponential(const Matrix& m, double t) {
  const std::size_t n = m.size();
  int squarings = 0;
  double norm = 0;
  for (const auto& row : m)
    for (double x : row) norm = std::max(norm, std::fabs(x * t));
  while (norm > 0.01) {
    norm /= 2;
    ++squarings;
  }
  const double h = t / std::pow(2.0, squarings);
  Matrix term(n, std::vector<double>(n, 0.0)), sum = term;
  for (std::size_t i = 0; i < n; ++i) term[i][i] = sum[i][i] = 1;
  for (int k = 1; k < 20; ++k) {
    term = Multiply(term, m);
    for (auto& row : term)
      for (double& x : row) x *= h / k;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) sum[i][j] += term[i][j];
  }
  for (int i = 0; i < squarings; ++i) sum = Multiply(sum, sum);
  return sum;
}

}  // namespace passive
