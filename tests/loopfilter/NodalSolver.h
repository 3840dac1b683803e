// A small complex nodal solver for the tests: R, L, C, current injection, ideal op amps and gain blocks.
#pragma once

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

#include "tests/loopfilter/DenseSolve.h"
#include "tests/loopfilter/Netlist.h"

// Modified nodal analysis at one frequency; node 0 is ground.
class Circuit : public Netlist {
 public:
  using Complex = std::complex<double>;

  struct Resistor {
    int a, b;
    double ohms;
  };
  // The resistors in the order they were added.
  std::vector<Resistor> Resistors() const {
    std::vector<Resistor> out;
    for (const Element& e : elements_)
      if (e.kind == kR) out.push_back({e.a, e.b, e.value});
    return out;
  }

  // The node voltages (index 0 is ground) at frequency f.
  std::vector<Complex> Solve(double f) const {
    const double w = 2 * 3.14159265358979323846 * f;
    const int n = nodes_ + AmplifierCount();
    std::vector<std::vector<Complex>> a(n, std::vector<Complex>(n + 1, 0.0));
    auto stamp = [&](int p, int q, Complex y) {
      if (p) a[p - 1][p - 1] += y;
      if (q) a[q - 1][q - 1] += y;
      if (p && q) {
        a[p - 1][q - 1] -= y;
        a[q - 1][p - 1] -= y;
      }
    };
    int row = nodes_;
    for (const Element& e : elements_) {
      switch (e.kind) {
        case kR:
          stamp(e.a, e.b, 1.0 / e.value);
          break;
        case kC:
          stamp(e.a, e.b, Complex(0, w * e.value));
          break;
        case kL:
          stamp(e.a, e.b, 1.0 / Complex(0, w * e.value));
          break;
        case kI:
          if (e.a) a[e.a - 1][n] += e.value;
          break;
        case kOpAmp:
          a[e.c - 1][row] += 1.0;  // output current into the output node
          if (e.a) a[row][e.a - 1] += 1.0;
          if (e.b) a[row][e.b - 1] -= 1.0;
          ++row;
          break;
        case kGain:
          a[e.c - 1][row] += 1.0;
          a[row][e.c - 1] += 1.0;
          if (e.a) a[row][e.a - 1] -= e.value;
          ++row;
          break;
      }
    }
    const std::vector<Complex> x = SolveAugmented(a);
    std::vector<Complex> v(nodes_ + 1, 0.0);
    for (int i = 1; i <= nodes_; ++i) v[i] = x[i - 1];
    return v;
  }
};
