// The program's error records described in words.
#include "foundation/ErrorDescription.h"

#include <new>
#include <stdexcept>

#include "foundation/Exceptions.h"

// Turns a captured exception into words by rethrowing it and letting the first matching handler
// pick the detail. ErrorMessageText builds on that result and supplies a fixed text where the
// detail is empty. A record type without its own handler ends up in the last one.
ErrorDescription DescribeError(std::exception_ptr thrown) {
  if (!thrown) return {};
  try {
    std::rethrow_exception(thrown);
  } catch (const XRecalc& e) {
    const char* text = RecalcCodeText(e.code);
    return {false, (text ? std::string(text) : std::string()) + e.message};
  } catch (const XError& e) {
    return {false, e.message ? e.message : ""};
  } catch (const XMemError& e) {
    return {true, e.routine ? e.routine : ""};
  } catch (const BadSyntax& e) {
    return {false, e.message + " " + e.detail};
  } catch (const NPSyntaxErr& e) {
    return {false, e.message + " " + e.detail};
  } catch (const PWS_error& e) {
    return {false, e.what};
  } catch (const XLine& e) {
    return {false, "arithmetic failure " + std::to_string(e.code)};
  } catch (const LibException& e) {
    return {false, "library failure " + std::to_string(e.code)};
  } catch (const ELLibException& e) {
    return {false, "template library failure " + std::to_string(e.code)};
  } catch (const std::bad_alloc&) {
    // Has to come before std::exception, its base class, or outOfMemory would stay false.
    return {true, {}};
  } catch (const std::exception& e) {
    return {false, e.what()};
  } catch (...) {
    return {false, "unexpected exception"};
  }
}

std::string ErrorMessageText(std::exception_ptr thrown) {
  const ErrorDescription d = DescribeError(thrown);
  // For memory failures the detail is a routine name, not a sentence, so it is only appended.
  if (d.outOfMemory) return d.detail.empty() ? "Out of memory" : "Out of memory in " + d.detail;
  return d.detail.empty() ? "An unexpected error occurred" : d.detail;
}
