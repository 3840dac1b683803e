// A small time-domain nodal solver for the tests: backward-Euler steps of R, L, C, current injection,
// ideal op amps and gain blocks, with op-amp outputs or a node that can be held at a fixed voltage.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "tests/loopfilter/DenseSolve.h"
#include "tests/loopfilter/Netlist.h"

// Modified nodal analysis with the backward-Euler companion of every capacitor and inductor; node 0 is
// ground. Every capacitor starts discharged and every inductor without current.
class TransientCircuit : public Netlist {
 public:
  // Every op-amp and gain-block output held at volts (a saturated amplifier), or released.
  void HoldAmplifiers(bool hold, double volts = 0) {
    holdAmps_ = hold;
    ampVolts_ = volts;
  }
  // The node held at volts by an ideal source (the phase-detector output at a rail); node 0 releases.
  void HoldNode(int node, double volts) {
    heldNode_ = node;
    heldVolts_ = volts;
  }

  // One step of length h; returns the node voltages (index 0 is ground).
  std::vector<double> Step(double h) {
    if (state_.size() != elements_.size()) state_.assign(elements_.size(), 0.0);
    const int n = nodes_ + AmplifierCount() + (heldNode_ ? 1 : 0);
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    auto stamp = [&](int p, int q, double y) {
      if (p) a[p - 1][p - 1] += y;
      if (q) a[q - 1][q - 1] += y;
      if (p && q) {
        a[p - 1][q - 1] -= y;
        a[q - 1][p - 1] -= y;
      }
    };
    auto source = [&](int p, int q, double amps) {  // amps flowing from q through the element into p
      if (p) a[p - 1][n] += amps;
      if (q) a[q - 1][n] -= amps;
    };
    int row = nodes_;
    for (std::size_t k = 0; k < elements_.size(); ++k) {
      const Element& e = elements_[k];
      switch (e.kind) {
        case kR:
          stamp(e.a, e.b, 1.0 / e.value);
          break;
        case kC:
          stamp(e.a, e.b, e.value / h);
          source(e.a, e.b, e.value / h * state_[k]);
          break;
        case kL:
          stamp(e.a, e.b, h / e.value);
          source(e.b, e.a, state_[k]);
          break;
        case kI:
          if (e.a) a[e.a - 1][n] += e.value;
          break;
        case kOpAmp:
        case kGain:
          a[e.c - 1][row] += 1.0;
          if (holdAmps_) {
            a[row][e.c - 1] = 1.0;
            a[row][n] = ampVolts_;
          } else if (e.kind == kOpAmp) {
            if (e.a) a[row][e.a - 1] += 1.0;
            if (e.b) a[row][e.b - 1] -= 1.0;
          } else {
            a[row][e.c - 1] += 1.0;
            if (e.a) a[row][e.a - 1] -= e.value;
          }
          ++row;
          break;
      }
    }
    if (heldNode_) {
      a[heldNode_ - 1][row] += 1.0;
      a[row][heldNode_ - 1] = 1.0;
      a[row][n] = heldVolts_;
    }
    const std::vector<double> x = SolveAugmented(a);
    std::vector<double> v(nodes_ + 1, 0.0);
    for (int i = 1; i <= nodes_; ++i) v[i] = x[i - 1];
    for (std::size_t k = 0; k < elements_.size(); ++k) {
      const Element& e = elements_[k];
      const double vab = v[e.a] - v[e.b];
      if (e.kind == kC) state_[k] = vab;
      if (e.kind == kL) state_[k] += h / e.value * vab;
    }
    return v;
  }

 private:
  std::vector<double> state_;  // capacitor voltage a - b, inductor current a -> b
  bool holdAmps_ = false;
  double ampVolts_ = 0;
  int heldNode_ = 0;
  double heldVolts_ = 0;
};
