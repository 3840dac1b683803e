// Scanning of library files at file level; the model bodies are skipped, never parsed here.
#include "library/YALibraryParser.h"

#include <strings.h>

#include <cctype>
#include <cstdio>

#include "foundation/Exceptions.h"

namespace {

// Turns a library file into a flat stream of tokens that callers pull one at a time. NextToken
// runs ScanToken, which reads characters through Get and Unget and leaves its result in the shared
// kind, text, line and position fields. The kind of the previous token sets the mode: after CR a
// new line begins and just a few first characters count, otherwise names are read. SkipBlock also
// reads characters directly and then resynchronises the token state. Syntax errors leave as
// BadSyntax carrying a byte position.
bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsLetter(int c) { return c != EOF && std::isalpha(static_cast<unsigned char>(c)); }
bool IsNameChar(int c) { return c != EOF && (std::isalnum(static_cast<unsigned char>(c)) || c == '_'); }

}  // namespace

// Offsets start from the stream's current place, so positions in errors count from the start of
// the stream even when reading begins further in. A stream that can't tell its place gives a
// negative value and counts from 0. As kind_ starts as CR, the first token is scanned as the
// beginning of a line.
YALibraryParser::YALibraryParser(std::istream* input, std::ostream* trace) : input_(input), trace_(trace) {
  std::streamoff start = input_->tellg();
  offset_ = start > 0 ? static_cast<int>(start) : 0;
  NextToken();
}

int YALibraryParser::Get() {
  int c = input_->get();
  if (c == EOF) return EOF;
  ++offset_;
  return c;
}

// Call this only after a Get that returned a character. Get doesn't count EOF, so stepping back
// over it would put offset_ one too low.
void YALibraryParser::Unget() {
  input_->unget();
  --offset_;
}

[[noreturn]] void YALibraryParser::FailAt(int position, const std::string& message) const {
  throw BadSyntax(position, message.c_str(), "");
}

[[noreturn]] void YALibraryParser::Fail(const std::string& message) const { FailAt(position_, message); }

// The format must hold exactly one %d, which receives the current line; the result is cut at 63
// characters.
std::string YALibraryParser::LineMessage(const char* format) const {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, line_);
  return buf;
}

int YALibraryParser::NextToken() {
  // END is final: further calls return it again without touching the stream.
  if (kind_ == END) {
    Trace();
    return END;
  }
  kind_ = ScanToken(kind_ == CR);
  Trace();
  return kind_;
}

bool YALibraryParser::SkipRestOfLine() {
  for (;;) {
    int c = Get();
    if (c == EOF) return false;
    if (c == '\n') {
      ++line_;
      return true;
    }
  }
}

int YALibraryParser::ScanToken(bool atLineStart) {
  // The position is taken before blanks are skipped. For '<' and '.' at a line start it is the
  // exact offset of that character, while for a name after blanks it is the offset of the first
  // blank.
  position_ = offset_;
  int c = Get();
  if (c == EOF) return END;
  // At a line start only a line feed, '<' and '.' have a meaning. Another first character, a blank
  // included, drops the whole line, so an indented ".model" is skipped. The line ".model abc"
  // gives CONTROL "model", NAME "abc" and then CR.
  if (atLineStart) {
    if (c == '\n') {
      ++line_;
      return CR;
    }
    if (c == '<') return LT;
    if (c == '.') {
      int d = Get();
      if (!IsLetter(d)) Fail(LineMessage("Line %d: non-alpha character following '.'"));
      ReadIdentifier(d);
      return CONTROL;
    }
    return SkipRestOfLine() ? CR : END;
  }
  for (;;) {
    if (c == '\n') {
      ++line_;
      return CR;
    }
    if (IsSpace(c)) {
      c = Get();
      if (c == EOF) return END;
      continue;
    }
    // "//" after the start of a line runs to the line feed and yields the CR that the line would
    // have given anyway.
    if (c == '/') {
      c = Get();
      if (c == EOF) return END;
      if (c != '/') Fail(LineMessage("Line %d: unexpected '/'"));
      return SkipRestOfLine() ? CR : END;
    }
    if (IsLetter(c) || c == '"') {
      ReadIdentifier(c);
      return NAME;
    }
    char buf[80];
    std::snprintf(buf, sizeof buf, "Line %d: unexpected character '%c'", line_, c);
    Fail(buf);
  }
}

void YALibraryParser::ReadIdentifier(int first) {
  text_.clear();
  const bool quoted = first == '"';
  const std::size_t limit = quoted ? kMaxName - 1 : kMaxName;
  // The length is checked before the character is added, so an unquoted name may reach 126
  // characters and the 127th throws; a quoted name throws on its 126th.
  auto store = [&](int c) {
    if (text_.size() >= limit) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "Line %d: identifier too long - %.15s...", line_, text_.c_str());
      Fail(buf);
    }
    text_.push_back(static_cast<char>(c));
  };
  if (quoted) {
    // A name is one line of text: written back, a line break inside it would
    // split its control line, and a NUL would cut it short.
    for (int c = Get(); c != EOF && c != '"'; c = Get()) {
      if (c == '\n' || c == '\r') Fail(LineMessage("Line %d: line break inside a quoted name"));
      if (c == '\0') Fail(LineMessage("Line %d: NUL character inside a quoted name"));
      store(c);
    }
    return;
  }
  store(first);
  for (;;) {
    int c = Get();
    if (!IsNameChar(c)) {
      // The character that ended the name goes back, because a line feed there must still become a
      // CR token and a ':' or '>' is read next by SkipBlock.
      if (c != EOF) Unget();
      return;
    }
    store(c);
  }
}

bool YALibraryParser::IsControl(const char* word) const {
  return kind_ == CONTROL && (word == nullptr || strcasecmp(word, text_.c_str()) == 0);
}

std::string YALibraryParser::ExpectName() {
  if (kind_ != NAME) Fail("identifier expected");
  // Copied first, since NextToken may overwrite text_.
  std::string name = text_;
  NextToken();
  return name;
}

int YALibraryParser::NextNonSpaceChar() {
  for (;;) {
    int c = Get();
    if (c == EOF || c == '\n') return '\n';
    if (!IsSpace(c)) return c;
  }
}

// Accepts "<name>" or "<name:parent>", then searches the body for "</name>". The ':' and '>' are
// no tokens, so they are read as characters between the calls to NextToken.
void YALibraryParser::SkipBlock() {
  const int open = position_;
  if (NextToken() != NAME) Fail(" Block name expected");
  // Kept apart from text_, which the parent's name and each closing name replace.
  const std::string block = text_;
  int c = NextNonSpaceChar();
  if (c == ':') {
    if (NextToken() != NAME) Fail(" Parent Block name expected after :");
    c = NextNonSpaceChar();
  }
  if (c != '>') Fail(" Missing '>' after Block name");
  for (;;) {
    c = Get();
    // Reported at the opening '<' rather than at the end of the input, so the message leads to the
    // block that was left open.
    if (c == EOF) FailAt(open, " Missing end of block for <" + block + "> ");
    if (c == '\n') ++line_;
    if (c != '<') continue;
    c = Get();
    if (c == EOF) FailAt(open, " Missing end of block for <" + block + "> ");
    if (c != '/') {
      // In "<</A>" the second '<' must be looked at again, or the closing mark would be missed. A
      // line feed put back here is counted on the next round.
      Unget();  // may itself start "</"
      continue;
    }
    kind_ = ScanToken(false);
    Trace();
    if (kind_ == END) FailAt(open, " Missing end of block for <" + block + "> ");
    if (kind_ != NAME) Fail(" Block name expected after '</'");
    // The closing name of another block is body text, so in "<A> <B> </B> </A>" the search passes
    // "</B>". The comparison is case-sensitive, unlike IsControl.
    if (text_ != block) continue;
    if (Get() != '>') Fail(" Missing '>' after Block name");
    kind_ = CR;  // the rest of the line reads as a new line
    NextToken();
    return;
  }
}

void YALibraryParser::SkipNewlines() {
  while (kind_ == CR) NextToken();
}

// SkipBlock already leaves the following token current, so the loop examines that one without
// advancing first.
int YALibraryParser::SkipToContent() {
  for (;;) {
    if (kind_ == CR) {
      NextToken();
    } else if (kind_ == LT) {
      SkipBlock();
    } else {
      return kind_;
    }
  }
}

void YALibraryParser::Trace() const {
  if (trace_ == nullptr) return;
  switch (kind_) {
    case NAME:
      *trace_ << "NAME: " << text_ << "\n";
      break;
    case CONTROL:
      *trace_ << "CONTROL: " << text_ << "\n";
      break;
    case END:
      *trace_ << "END\n";
      break;
    case CR:
      *trace_ << "CR\n";
      break;
    case LT:
      *trace_ << "LT\n";
      break;
    default:
      *trace_ << "Token: " << static_cast<char>(kind_) << "\n";
  }
}
