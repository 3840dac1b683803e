// The inputs a model's discretised step coefficients were worked out from: most steps of a time
// simulation are as long as the last and meet the same component values, and their coefficients
// (each a division or more) are then the last step's, to the bit.
#pragma once

#include <algorithm>
#include <limits>

template <int N>
class StepKey {
 public:
  StepKey() { Reset(); }
  // True when the inputs differ from the last call's (or none came since Reset): the coefficients
  // must be worked out again. The inputs are kept. A NaN never matches, so it is always worked out.
  template <typename... Inputs>
  bool Changed(Inputs... inputs) {
    static_assert(sizeof...(Inputs) == N, "one value for every input of the key");
    int i = 0;
    if (((static_cast<double>(inputs) == last_[i++]) && ...)) return false;
    i = 0;
    ((last_[i++] = static_cast<double>(inputs)), ...);
    return true;
  }
  // The first input of the kept ones (a step length, as a rule). After Changed returned false it equals
  // the present input, and a step that computes with it need not wait for the present one to be known.
  double First() const { return last_[0]; }
  void Reset() { std::fill(last_, last_ + N, std::numeric_limits<double>::quiet_NaN()); }

 private:
  double last_[N];
};
