// What a thrown error record says: the detail the recalculation log reports and the event guard shows.
#pragma once

#include <exception>
#include <string>

struct ErrorDescription {
  bool outOfMemory = false;
  std::string detail;  // empty when the record says nothing more
};

// Every record type of Exceptions.h, the standard exceptions and anything else.
ErrorDescription DescribeError(std::exception_ptr thrown);
// The text of a message box about it: the detail, or a fixed text where there is none.
std::string ErrorMessageText(std::exception_ptr thrown);
