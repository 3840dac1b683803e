// The inputs a model's discretised step coefficients were worked out from: most steps of a time
// simulation are as long as the last and meet the same component values, and their coefficients
// (each a division or more) are then the last step's, to the bit.
#pragma once

#include <algorithm>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

template <int N>
class StepKey {
 public:
  StepKey() { Reset(); }
  // True when the inputs differ from the last call's (or none came since Reset): the coefficients
  // must be worked out again. The inputs are kept. A NaN never matches, so it is always worked out.
  template <typename... Inputs>
  bool Changed(Inputs... inputs) {
    static_assert(sizeof...(Inputs) == N, "one value for every input of the key");
    const double in[N] = {static_cast<double>(inputs)...};
    if (Equal(in)) return false;
    int i = 0;
    ((last_[i++] = static_cast<double>(inputs)), ...);
    return true;
  }
  // The first input of the kept ones (a step length, as a rule). After Changed returned false it equals
  // the present input, and a step that computes with it need not wait for the present one to be known.
  double First() const { return last_[0]; }
  void Reset() { std::fill(last_, last_ + N, std::numeric_limits<double>::quiet_NaN()); }

 private:
  // Every input == its kept one; two at a time where the compiler has the instruction for it (an
  // ordered compare, as ==: a NaN never equals, -0 equals +0).
  [[gnu::always_inline]] bool Equal(const double (&in)[N]) const {
    int k = 0;
    bool same = true;
#if defined(__SSE2__)
    if constexpr (N >= 2) {
      __m128d all = _mm_cmpeq_pd(_mm_set_pd(in[1], in[0]), _mm_loadu_pd(last_));
      for (k = 2; k + 2 <= N; k += 2)
        all = _mm_and_pd(all, _mm_cmpeq_pd(_mm_set_pd(in[k + 1], in[k]), _mm_loadu_pd(last_ + k)));
      same = _mm_movemask_pd(all) == 3;
    }
#endif
    for (; k < N; ++k) same = same && in[k] == last_[k];
    return same;
  }

  double last_[N];
};
