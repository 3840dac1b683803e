// The exception records that the program's own code throws by value.
//
// Texts are held as std::string; the program uses std::string wherever a text
// is owned (there is no separate string class). Fixed texts that are never
// freed (XError, XMemError) stay plain pointers to string literals.
//
// The records deliberately share no base class and have no virtual functions:
// a handler names every record type it is prepared to take.
#pragma once

#include <string>

// Misuse of a container (negative size, subscript out of range).
class XError {
 public:
  XError(const char* message, int code = 0) : message(message), reserved(0), code(code) {}

  const char* message;  // fixed text, not owned
  int reserved;         // always 0
  int code;             // 0 at every throw
};

// A storage request that could not be met; names the routine that made it.
class XMemError {
 public:
  explicit XMemError(const char* routine) : routine(routine) {}

  const char* routine;  // fixed text, not owned
};

// Syntax error of the model-definition language and the library readers.
class BadSyntax {
 public:
  BadSyntax(int position, const char* message, const char* detail)
      : position(position), message(message ? message : ""), detail(detail ? detail : ""), messageId(0) {}
  // An error named only by its string-table id; it carries no position.
  BadSyntax(int position, int messageId) : position(position), messageId(messageId) {}

  int position;  // character offset of the offending token, -1 when none applies
  std::string message;
  std::string detail;
  int messageId;  // 0 when the error is given as text
};

// Syntax error of the number parser.
class NPSyntaxErr {
 public:
  NPSyntaxErr(int position, const char* message, const char* detail)
      : position(position), message(message ? message : ""), detail(detail ? detail : "") {}

  int position;  // -1 when none applies
  std::string message;
  std::string detail;
};

// Error that ends a recalculation; code is a string-table id (see RecalcCodeText).
class XRecalc {
 public:
  XRecalc(int code, const char* message) : message(message ? message : ""), code(code), reported(0) {}

  std::string source;   // empty at every throw
  std::string message;  // detail appended after the code's text
  std::string suffix;   // empty at every throw
  int code;
  int reported;  // 0 at every throw
};

// A drawing object's text form did not parse; names the element being read.
class PWS_error {
 public:
  explicit PWS_error(const char* what) : what(what ? what : "") {}

  std::string what;
};

// Failure inside the multi-precision integers.
class XLine {
 public:
  explicit XLine(int code) : code(code) {}
  int code;
};

// Failure of a library manager.
class LibException {
 public:
  explicit LibException(int code) : code(code) {}
  int code;
};

// Failure of the template library.
class ELLibException {
 public:
  explicit ELLibException(int code) : code(code) {}
  int code;
};

// The string-table text of an XRecalc code, or null for a code without one.
// Texts ending in " - " expect the record's message to follow.
const char* RecalcCodeText(int code);
