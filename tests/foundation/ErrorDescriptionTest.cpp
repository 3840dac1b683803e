// Every error record the program throws, described in the words a message box or the log shows.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "foundation/ErrorDescription.h"
#include "foundation/Exceptions.h"

namespace {

// Wraps sample errors in exception pointers and checks how they are described. Thrown copies a
// record into a std::exception_ptr under its static type, so no throw is needed here. The table
// pairs each pointer with an expected out-of-memory flag, detail and message; the loop passes it
// to DescribeError and ErrorMessageText in turn.
template <class E>
std::exception_ptr Thrown(const E& e) {
  return std::make_exception_ptr(e);
}

struct Case {
  const char* name;
  std::exception_ptr thrown;
  bool outOfMemory;
  const char* detail;
  // The message can say more than the detail: detail "Vector::Vector" becomes "Out of memory in
  // Vector::Vector", and an XError with empty text still yields a general sentence.
  const char* message;
};

TEST(ErrorDescription, EachRecordGivesItsOwnDetail) {
  // The expected detail joins the text looked up for code 1600, which prints as "Error 600", with
  // the message given here.
  XRecalc recalc(1600, "in the loop filter");
  // clang-format off
  const Case cases[] = {
      {"XError", Thrown(XError("Logarithmic range needs at least 2 points")), false,
       "Logarithmic range needs at least 2 points", "Logarithmic range needs at least 2 points"},
      {"XMemError", Thrown(XMemError("Vector::Vector")), true, "Vector::Vector", "Out of memory in Vector::Vector"},
      {"BadSyntax", Thrown(BadSyntax(3, "Unexpected token", "')'")), false, "Unexpected token ')'", "Unexpected token ')'"},
      {"NPSyntaxErr", Thrown(NPSyntaxErr(0, "Bad number", "1x")), false, "Bad number 1x", "Bad number 1x"},
      {"PWS_error", Thrown(PWS_error("SchTerm")), false, "SchTerm", "SchTerm"},
      {"XLine", Thrown(XLine(4)), false, "arithmetic failure 4", "arithmetic failure 4"},
      {"LibException", Thrown(LibException(2)), false, "library failure 2", "library failure 2"},
      {"ELLibException", Thrown(ELLibException(9)), false, "template library failure 9", "template library failure 9"},
      {"XRecalc", Thrown(recalc), false, "Error 600: Internal Error - in the loop filter",
       "Error 600: Internal Error - in the loop filter"},
      {"bad_alloc", Thrown(std::bad_alloc()), true, "", "Out of memory"},
      {"runtime_error", Thrown(std::runtime_error("disk full")), false, "disk full", "disk full"},
      {"int", Thrown(42), false, "unexpected exception", "unexpected exception"},
      {"XError without text", Thrown(XError("")), false, "", "An unexpected error occurred"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Names the row in a failure report, since all rows run inside one test.
    SCOPED_TRACE(c.name);
    const ErrorDescription d = DescribeError(c.thrown);
    EXPECT_EQ(c.outOfMemory, d.outOfMemory);
    EXPECT_EQ(c.detail, d.detail);
    EXPECT_EQ(c.message, ErrorMessageText(c.thrown));
  }
}

}  // namespace
