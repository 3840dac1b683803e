// The line-oriented tokenizer of library files: control lines, names, skipped lines and blocks.
#pragma once

#include <istream>
#include <ostream>
#include <string>

class YALibraryParser {
 public:
  enum TokenKind {
    NAME = 'N',
    END = 'E',
    CONTROL = 'C',
    CR = 'R',
    LT = '<',
  };

  // Unquoted names hold at most this many characters, quoted names one fewer.
  static constexpr int kMaxName = 126;

  // Reads the first token at once. Neither stream is owned; `trace` may be null.
  YALibraryParser(std::istream* input, std::ostream* trace);

  int NextToken();
  int GetTokenKind() const { return kind_; }
  const std::string& GetTokenText() const { return text_; }
  // The current token is CONTROL and `word` is null or equal to its text,
  // ignoring case.
  bool IsControl(const char* word) const;
  // Takes the current NAME token and advances; throws BadSyntax otherwise.
  std::string ExpectName();
  // Called with LT current; leaves the first token after the block current.
  void SkipBlock();
  void SkipNewlines();
  // Advances over CR tokens and blocks; returns NAME, CONTROL or END.
  int SkipToContent();
  // Skips white space other than the line feed; a line feed or the end of the
  // input gives '\n' (consumed, not counted as a line).
  int NextNonSpaceChar();
  int GetLine() const { return line_; }
  int GetPosition() const { return position_; }

 private:
  int Get();
  void Unget();
  int ScanToken(bool atLineStart);
  void ReadIdentifier(int first);
  bool SkipRestOfLine();
  [[noreturn]] void Fail(const std::string& message) const;
  [[noreturn]] void FailAt(int position, const std::string& message) const;
  std::string LineMessage(const char* format) const;
  void Trace() const;

  std::istream* input_;
  int position_ = 0;
  int kind_ = CR;
  std::string text_;
  int line_ = 1;
  std::ostream* trace_;
  int offset_ = 0;  // byte offset of the next character to read
};
