// A minimal topology over the loop-filter base, for the tests of what the base does itself.
#pragma once

#include <complex>
#include <functional>
#include <vector>

#include "design/LoopFilterContext.h"
#include "loopfilter/LoopFilter.h"

// Gives the base a single component and answers its virtual calls from plain members that a test
// sets beforehand, while letting the test read the base's assignments and rows.
class TestFilter : public LoopFilter {
 public:
  TestFilter(LoopFilterContext& ctx, YADataSource* source, LoopFilterHost* host, int withPole2 = 0,
             int withPole3 = 0, int withQ = 0, int barPoleZero = 0)
      : LoopFilter(ctx, source, host) {
    pole2Present = withPole2;
    pole3Present = withPole3;
    qPresent = withQ;
    if (barPoleZero) {
      optionBits = kPoleZeroBarred;
      BuildDesignModeChoices();
      SetDesignMode(-1);
    }
    component.Init("C1", this, 10, "F", 1e-9, 0x30, 0);
  }

  int ListComponents(Vector<ELDouble*>& out) override {
    out.dimension(1);
    out[0] = &component;
    return 1;
  }
  int SnapToPreferredValues(int code, int arg) override {
    // Packs both arguments into one number, so code 3 with arg 1 is kept as 31, in the order of
    // the calls.
    snapped.push_back(code * 10 + arg);
    return 1;
  }
  int GetSign() override { return sign; }
  // Without a function set, the impedance is 1 at every frequency.
  std::complex<double> Impedance(double f) override { return impedance ? impedance(f) : 1.0; }

  void Assign(int count, std::initializer_list<PoleAssignment> records) {
    // The count is taken as given and not from the list, so a test can make the two differ.
    poleAssignmentCount = count;
    int i = 0;
    for (const PoleAssignment& a : records) poleAssignments[i++] = a;
  }
  const PoleAssignment& Assignment(int i) const { return poleAssignments[i]; }
  EdListRow* Row(int i) const { return rows[i]; }
  EdListRow* QRow() const { return qRow; }

  ELDouble component;
  std::vector<int> snapped;
  int sign = 1;
  std::function<std::complex<double>(double)> impedance;
};
