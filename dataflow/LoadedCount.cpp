// The load check of counts stored as numeric parameters.
#include "dataflow/LoadedCount.h"

#include <charconv>
#include <cmath>
#include <string>

#include "dataflow/ELDouble.h"
#include "foundation/CheckedInt.h"
#include "platform/core/Archive.h"

namespace {

// C-locale number text, whatever the value: "1e+300", "nan", "-1".
std::string NumberText(double x) {
  // Six significant digits with sign and exponent, such as "-1.23457e+300", fit easily. to_chars
  // writes no terminating zero, so the string is built from the end pointer.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 6).ptr;
  return std::string(text, end);
}

}  // namespace

void CheckLoadedCount(const platform::Archive& ar, const char* record, const ELDouble& p, int low, int high,
                      CountKind kind) {
  const double x = p.Value();
  const bool whole = kind == CountKind::Whole;
  // With a range of 1 to 10, 2.5 passes as Truncated, but as Whole it differs from its truncation
  // 2 and fails the load.
  if (FitsIntRange(x, low, high) && (!whole || x == std::trunc(x))) return;
  ar.Fail(std::string(record) + " record holds \"" + p.GetName() + "\" = " + NumberText(x) +
          ", which must be " + (whole ? "a whole number " : "") + "from " + std::to_string(low) + " to " +
          std::to_string(high));
}

void CheckLoadedPositive(const platform::Archive& ar, const char* record, const ELDouble& p) {
  const double x = p.Value();
  // The comparison alone would let +infinity through, hence the finite test; zero is refused too.
  if (std::isfinite(x) && x > 0) return;
  ar.Fail(std::string(record) + " record holds \"" + p.GetName() + "\" = " + NumberText(x) +
          ", which must be a finite number above 0");
}

void CheckLoadedOrder(const platform::Archive& ar, const char* record, const ELDouble& low,
                      const ELDouble& high) {
  // Equal ends pass, since only a low end strictly above the high one is refused. A NaN at either
  // end makes the comparison false, so this check does not catch it.
  if (!(low.Value() > high.Value())) return;
  ar.Fail(std::string(record) + " record holds \"" + low.GetName() + "\" = " + NumberText(low.Value()) +
          " above \"" + high.GetName() + "\" = " + NumberText(high.Value()));
}
