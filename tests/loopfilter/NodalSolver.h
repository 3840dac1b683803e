// A small complex nodal solver for the tests: R, L, C, current injection, ideal op amps and gain blocks.
#pragma once

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

#include "tests/loopfilter/DenseSolve.h"

// Modified nodal analysis at one frequency; node 0 is ground.
class Circuit {
 public:
  using Complex = std::complex<double>;

  int Node() { return ++nodes_; }
  void R(int a, int b, double ohms) { elements_.push_back({kR, a, b, 0, ohms}); }
  void C(int a, int b, double farads) { elements_.push_back({kC, a, b, 0, farads}); }
  void L(int a, int b, double henries) { elements_.push_back({kL, a, b, 0, henries}); }
  // A current of `amps` flowing into node a.
  void Inject(int a, double amps) { elements_.push_back({kI, a, 0, 0, amps}); }
  // An ideal op amp: V(plus) = V(minus); its output delivers whatever current it must.
  void OpAmp(int plus, int minus, int out) { elements_.push_back({kOpAmp, plus, minus, out, 0}); }
  // An ideal gain block: V(out) = gain · V(in).
  void Gain(int in, int out, double gain) { elements_.push_back({kGain, in, 0, out, gain}); }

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
    int extra = 0;
    for (const Element& e : elements_)
      if (e.kind == kOpAmp || e.kind == kGain) ++extra;
    const int n = nodes_ + extra;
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

 private:
  enum Kind { kR, kC, kL, kI, kOpAmp, kGain };
  struct Element {
    Kind kind;
    int a, b, c;
    double value;
  };
  int nodes_ = 0;
  std::vector<Element> elements_;
};
