// The element list the tests' nodal solvers (frequency and time domain) are built from.
#pragma once

#include <vector>

// R, L, C, current injection, ideal op amps and gain blocks between numbered nodes; node 0 is ground.
class Netlist {
 public:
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

 protected:
  enum Kind { kR, kC, kL, kI, kOpAmp, kGain };
  struct Element {
    Kind kind;
    int a, b, c;
    double value;
  };

  // Each amplifier output adds one unknown (its current) and one equation to the node equations.
  int AmplifierCount() const {
    int count = 0;
    for (const Element& e : elements_)
      if (e.kind == kOpAmp || e.kind == kGain) ++count;
    return count;
  }

  int nodes_ = 0;
  std::vector<Element> elements_;
};
