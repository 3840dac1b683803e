// Tokens of the model-definition language: scanning, expectations, raw bracketed text and position texts.
#include "foundation/SymbolParser.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

#include "foundation/Exceptions.h"
#include "foundation/FormatValue.h"

namespace {

constexpr int kFunctionBuckets = 15;
constexpr int kWorkEntries = 64;
constexpr int kMaxLineText = 255;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordChar(int c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Token types after which a binary operator may follow.
bool EndsOperand(int type) {
  // ScanToken puts this question to the token before a line end when the next line starts with
  // "+".
  return type == SymbolParser::Number || type == SymbolParser::Integer || type == SymbolParser::Name ||
         type == SymbolParser::String || type == ')' || type == ']' || type == '}';
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Dividing by an exact power keeps 10m exactly 0.01, as typed values read it.
double ScaleByPowerOfTen(double v, int exponent) {
  const double factor = std::pow(10.0, std::abs(exponent));
  return exponent >= 0 ? v * factor : v / factor;
}

// Whether a number text that from_chars found out of range is too large
// (rather than too small): its decimal order of magnitude is positive.
bool Overflows(const std::string& text) {
  // The order counts digits before the point from the first non-zero one, or minus the zeros that
  // follow the point: "12.5" gives 2, "0.001" gives -2. The exponent is added below, so "1e400"
  // gives 401 and "1e-400" gives -399.
  long order = 0;
  bool seenNonZero = false;
  bool afterPoint = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      afterPoint = true;
    } else if (IsDigit(c)) {
      if (c != '0') seenNonZero = true;
      if (!afterPoint && seenNonZero) ++order;
      if (afterPoint && !seenNonZero) --order;
    } else {
      break;
    }
  }
  if (i < text.size()) {  // the exponent part
    long exponent = 0;
    const char* first = text.data() + i + 1;
    // from_chars accepts a minus sign but no plus sign, so the plus is stepped over.
    if (*first == '+') ++first;
    std::from_chars(first, text.data() + text.size(), exponent);
    order += exponent;
  }
  return order > 0;
}

double ReadDouble(const std::string& text) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars leaves value untouched when the number is out of range, so the result is chosen
  // here: infinity for "1e400", 0 for "1e-400".
  if (result.ec == std::errc::result_out_of_range)
    value = Overflows(text) ? std::numeric_limits<double>::infinity() : 0.0;
  return value;
}

}  // namespace

SymbolParser::SymbolParser(std::istream* input, bool engineeringSuffixes)
    : SymbolParser(nullptr, input, engineeringSuffixes) {}

SymbolParser::SymbolParser(const char* text, bool engineeringSuffixes)
    : SymbolParser(std::make_unique<std::istringstream>(std::string(text ? text : "")), nullptr,
                   engineeringSuffixes) {}

// The class declares ownedInput before input, so the pointer has already been moved in when input
// is initialised from it. Keep that order.
SymbolParser::SymbolParser(std::unique_ptr<std::istringstream> owned, std::istream* input,
                           bool engineeringSuffixes)
    : symbols(1),
      ownedInput(std::move(owned)),
      input(ownedInput ? ownedInput.get() : input),
      buffer(nullptr),
      offset(0),
      tokenPosition(0),
      lineStart(0),
      nextLineStart(-1),
      tokenType(CR),
      numberValue(0),
      work(kWorkEntries),
      integerValue(0),
      engineeringSuffixes(engineeringSuffixes),
      colonIsToken(false),
      skipAllLineEnds(false),
      primaryDepth(0),
      functions(kFunctionBuckets) {
  // A null stream, or one without a buffer, is read as an empty text, so buffer is never null and
  // the first token is End.
  if (!this->input || !this->input->rdbuf()) {
    ownedInput = std::make_unique<std::istringstream>(std::string());
    this->input = ownedInput.get();
  }
  Start();
}

SymbolParser::~SymbolParser() = default;

void SymbolParser::Start() {
  buffer = input->rdbuf();
  const auto start = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
  // Counting starts at the stream's present position, so offsets can be handed back to SeekTo even
  // when the caller has already read part of the stream.
  offset = start < 0 ? 0 : static_cast<int>(start);
  tokenPosition = lineStart = offset;
  // A preceding CR makes ScanToken treat the first character as column one, so a control word or
  // comment line may open the text.
  tokenType = CR;
  NextToken(false);
}

void SymbolParser::Reset() {
  // Only the tables are emptied; the stream position and the current token stay as they are.
  symbols.DeleteAll();
  functions.DeleteAll();
}

int SymbolParser::Get() {
  const int c = buffer->sbumpc();
  // The end of the input is not a character: offset stays put however often Get is called there.
  if (c != std::char_traits<char>::eof()) ++offset;
  return c;
}

int SymbolParser::Peek() const { return buffer->sgetc(); }

bool SymbolParser::SeekTo(int position) const {
  // offset changes only when the stream has really moved, so the two stay in step.
  if (buffer->pubseekpos(position, std::ios::in) < 0) return false;
  offset = position;
  return true;
}

void SymbolParser::Fail(const char* message, const std::string& detail) const {
  throw BadSyntax(tokenPosition, message, detail.c_str());
}

int SymbolParser::NextToken(bool skipLineEnds) {
  // ScanToken still needs the previous type in tokenType, to recognise the first column and to
  // judge a continuation line, so the new type is stored only on return.
  tokenType = ScanToken(skipLineEnds || skipAllLineEnds);
  return tokenType;
}

int SymbolParser::ScanToken(bool skipLineEnds) {
  constexpr int eof = std::char_traits<char>::eof();
  // A CR token belongs to the line it ends, so lineStart moves on only when the token after it is
  // scanned.
  if (nextLineStart >= 0) {
    lineStart = nextLineStart;
    nextLineStart = -1;
  }
  for (;;) {
    tokenPosition = offset;
    if (tokenType == CR) {
      // Control words and comment lines are recognised only in the first column.
      const int first = Peek();
      // The point is dropped from the text: ".end" becomes a Control token with the text "end".
      // Passing eof to ReadWord means that there is no first character to keep.
      if (first == '.') {
        Get();
        tokenText.clear();
        ReadWord(eof, "Syntax error - Name too long");
        return Control;
      }
      if (first == ';') {
        while (Peek() != eof && Peek() != '\n') Get();
        // The line end stays in the stream for the next pass, which returns it as CR or skips it
        // like any other.
        continue;
      }
    }
    // Skipped line ends leave the token on the line its statement began on, so
    // a message quotes that line.
    int c = Get();
    while (c != eof && IsBlank(c) && (skipLineEnds || c != '\n')) c = Get();
    if (c == eof) return End;
    switch (c) {
      // Reached only when line ends count, because the blank loop above has otherwise consumed
      // them.
      case '\n': {
        const int following = Peek();
        if (following == '+') {
          // A continuation line: after an operand its "+" adds to it (a = 1 then
          // + 2 is 3); after an operator, "=", "," or an opening bracket there
          // is nothing to add to, and the "+" only marks the line as continued.
          Get();
          if (EndsOperand(tokenType)) {
            tokenPosition = offset - 1;
            return '+';
          }
          continue;
        }
        // A line end that is the very last character gives End at once, with no CR before it.
        if (following == eof) return End;
        // The line end itself still belongs to the line it ends.
        nextLineStart = offset;
        return CR;
      }
      case '"':
        tokenText.clear();
        // Text runs to the next quote, across line ends if need be, and has no escape character;
        // the end of the input closes it too.
        for (c = Get(); c != eof && c != '"'; c = Get()) tokenText.push_back(static_cast<char>(c));
        return String;
      case '/':
        if (Peek() != '/') return '/';
        while (Peek() != eof && Peek() != '\n') Get();
        continue;
      case '(':
      case ')':
      case '*':
      case '+':
      case ',':
      case '-':
      case '<':
      case '=':
      case '>':
      case '[':
      case ']':
      case '^':
      case '{':
      case '}':
      case ';':
        return c;
      case ':':
        if (colonIsToken) return c;
        // Fail does not return, so control cannot run on into the next case.
        Fail("Syntax error - bad token");
      case '.':
        if (!IsDigit(Peek())) return '.';
        // ScanNumber sets tokenType itself, here always to Number because of the leading point.
        ScanNumber(c);
        return tokenType;
      default:
        break;
    }
    if (IsDigit(c)) {
      ScanNumber(c);
      return tokenType;
    }
    if (IsLetter(c)) {
      ReadWord(c, "Syntax error - Name too long");
      return Name;
    }
    Fail("Syntax error - bad token");
  }
}

void SymbolParser::ReadWord(int first, const char* tooLong) {
  tokenText.clear();
  if (first != std::char_traits<char>::eof()) tokenText.push_back(static_cast<char>(first));
  while (IsWordChar(Peek())) {
    // Testing before the append lets a word of exactly MaxNameLength characters pass; one more
    // character throws.
    if (static_cast<int>(tokenText.size()) >= MaxNameLength) Fail(tooLong);
    tokenText.push_back(static_cast<char>(Get()));
  }
}

// Sets tokenType to Number or Integer. The type is decided by what follows the
// leading run of digits: a point or exponent makes a floating value, so does
// an SI letter when engineering suffixes are on; a plain run is an integer.
void SymbolParser::ScanNumber(int first) {
  std::string text(1, static_cast<char>(first));
  int digits = 0;
  while (IsDigit(Peek())) {
    if (++digits > MaxNumberDigits) Fail("Syntax error - Number has too many digits");
    text.push_back(static_cast<char>(Get()));
  }
  int following = Peek();
  const bool floating = first == '.' || following == '.' || following == 'e' || following == 'E';
  if (floating) {
    // For ".5" the loop above has already read the fraction. A second point is left alone, so
    // ".5.3" scans as .5 and then .3.
    if (first != '.' && following == '.') {
      text.push_back(static_cast<char>(Get()));
      while (IsDigit(Peek())) text.push_back(static_cast<char>(Get()));
    }
    if (Peek() == 'e' || Peek() == 'E') {
      // An exponent needs a digit; otherwise the letter starts the next token.
      const int mark = offset;
      std::string exponent(1, static_cast<char>(Get()));
      if (Peek() == '+' || Peek() == '-') exponent.push_back(static_cast<char>(Get()));
      if (IsDigit(Peek())) {
        while (IsDigit(Peek())) exponent.push_back(static_cast<char>(Get()));
        text += exponent;
      } else {
        // The letter and a sign after it go back together, which a one-character peek could not
        // manage. With suffixes off, "2eV" gives the Number 2 and then the Name "eV".
        SeekTo(mark);
      }
    }
  }
  const int suffix = engineeringSuffixes ? SIPrefixExponent(static_cast<char>(Peek())) : 0;
  if (floating || suffix != 0) {
    numberValue = ReadDouble(text);
    if (suffix != 0) {
      // Only the prefix letter belongs to the number: "10mH" gives 0.01, and "H" is left for the
      // next token.
      Get();
      numberValue = ScaleByPowerOfTen(numberValue, suffix);
    }
    tokenType = Number;
    return;
  }
  long long whole = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), whole);
  // The text carries no sign, since "-" is a token of its own, so only the upper limit matters:
  // 2147483647 is an Integer, 2147483648 a Number. An Integer leaves numberValue unchanged, so
  // readers must pick the field by token type.
  if (result.ec == std::errc() && whole <= std::numeric_limits<int>::max()) {
    integerValue = static_cast<int>(whole);
    tokenType = Integer;
  } else {
    // Beyond the range of an int the digits keep their value as a number.
    numberValue = ReadDouble(text);
    tokenType = Number;
  }
}

// Line ends are taken one token at a time so that each new line gets its first-column test;
// skipping them inside the scan would miss control words and comment lines.
void SymbolParser::SkipNewlines() {
  while (tokenType == CR) NextToken(false);
}

void SymbolParser::Expect(int type, bool advance) {
  if (tokenType != type) {
    // Each quoted name stands before its label: a missing ")" at the end of the text reads
    // unexpected token: ")" expected "end" received.
    const std::string message = "unexpected token: \"" + TokenTypeName(type) + "\" expected \"" +
                                TokenTypeName(tokenType) + "\" received at " + PositionText();
    Fail(message.c_str());
  }
  if (advance) NextToken(false);
}

std::string SymbolParser::ExpectName() {
  Expect(Name, false);
  // The copy comes before NextToken, which may overwrite tokenText; that is also why Expect is
  // told not to advance.
  std::string text = tokenText;
  NextToken(false);
  return text;
}

std::string SymbolParser::ExpectString() {
  Expect(String, false);
  std::string text = tokenText;
  NextToken(false);
  return text;
}

bool SymbolParser::IsControl(const char* word) const {
  if (tokenType != Control) return false;
  // A null word matches any control word.
  if (!word) return true;
  // Equal lengths rule out a mere prefix and keep the index into word within bounds below.
  if (std::strlen(word) != tokenText.size()) return false;
  for (std::size_t i = 0; i < tokenText.size(); ++i)
    if (LowerAscii(tokenText[i]) != LowerAscii(word[i])) return false;
  return true;
}

std::string SymbolParser::TokenTypeName(int type) {
  // Indexed by the TokenType values, so both must keep the same order. Other types are character
  // codes and stand for themselves.
  static const char* const names[] = {"name", "number", "end", "control", "string", "CR", "integer"};
  if (type >= 0 && type <= Integer) return names[type];
  if (type > 0 && type < 256) return std::string(1, static_cast<char>(type));
  return std::string();
}

bool SymbolParser::ReadBracedText(std::string& out) {
  // The brace may stand on a later line. The line ends stay consumed even when no brace follows.
  SkipNewlines();
  if (tokenType != '{') return false;
  return ReadBalancedText(out);
}

bool SymbolParser::ReadBalancedText(std::string& out) {
  constexpr int eof = std::char_traits<char>::eof();
  // The scanner stands just behind the opening bracket, so the raw characters are read from there
  // without forming tokens.
  const int open = tokenType;
  int close;
  switch (open) {
    case '(':
      close = ')';
      break;
    case '[':
      close = ']';
      break;
    case '{':
      close = '}';
      break;
    default:
      return false;
  }
  std::string text;
  int depth = 1;
  int lastLineStart = lineStart;
  for (int c = Get();; c = Get()) {
    if (c == eof) break;
    // Only brackets of the opening kind are counted, inside quotes too. "{a{b}c}" takes depth from
    // 1 to 2, back to 1 and then 0, and yields a{b}c.
    if (c == open) ++depth;
    if (c == close && --depth == 0) break;
    if (c == '\n') lastLineStart = offset;
    text.push_back(static_cast<char>(c));
  }
  // An empty text fails just as a missing closing bracket does. Either way out is untouched and
  // End becomes the current token.
  if (depth != 0 || text.empty()) {
    tokenType = End;
    return false;
  }
  out = text;
  // Must precede NextToken: a bad token after the bracket is then reported against the line on
  // which the bracket closed.
  lineStart = lastLineStart;
  NextToken(false);
  return true;
}

std::string SymbolParser::GetCurrentLine() const {
  constexpr int eof = std::char_traits<char>::eof();
  const int resume = offset;
  std::string line;
  // On a stream that cannot seek the line comes back empty, and nothing has moved.
  if (!SeekTo(lineStart)) return line;
  // Reading the buffer directly leaves offset uncounted; SeekTo(resume) afterwards restores both,
  // so a message can be built in mid-parse without disturbing the scan.
  for (int c = buffer->sbumpc(); c != eof && c != '\n' && c != '\r'; c = buffer->sbumpc()) {
    if (static_cast<int>(line.size()) >= kMaxLineText) break;
    line.push_back(static_cast<char>(c));
  }
  SeekTo(resume);
  return line;
}

std::string SymbolParser::PositionText() const {
  char head[48];
  // Positions count from 0 at the start of the line. The fixed words and the longest int fit well
  // within head.
  std::snprintf(head, sizeof head, "position %d in line \"", tokenPosition - lineStart);
  return head + GetCurrentLine() + "\"";
}
