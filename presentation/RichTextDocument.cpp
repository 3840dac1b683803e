// Reader of the program's rich-text subset into paragraphs of styled runs.
#include "presentation/RichTextDocument.h"

#include <array>
#include <cstring>

// Turns rich-text bytes into paragraphs of uniformly styled runs plus a colour list.
// RichTextReader::Read hands the bytes to a Parser, which goes through them once, keeping the
// current formatting in a GroupState that is saved at each opening brace and restored at the
// closing one. Characters gather in an open paragraph until a paragraph end moves it into the
// document. If parsing fails, the caller gets an empty document and an error text.
std::string RichTextParagraph::Text() const {
  std::string text;
  for (const RichTextRun& run : runs) text += run.text;
  return text;
}

std::string RichTextDocument::PlainText() const {
  std::string text;
  for (const RichTextParagraph& paragraph : paragraphs) text += paragraph.Text() + "\n";
  return text;
}

namespace {

// The state is copied whole at every opening brace, so a change made inside a group ends with that
// group.
struct GroupState {
  bool bold = false;
  // Sizes count in half points, so the default of 24 is 12 pt.
  int halfPoints = 24;
  int colour = 0;
  int alignment = RichTextParagraph::kLeft;
  std::vector<int> tabStops;
  bool skip = false;  // inside a destination whose text is not shown
  bool colourTable = false;
  // The number of fallback characters to drop after a Unicode control word.
  int unicodeSkip = 1;
};

// Destinations whose content is never text of the page.
constexpr std::array<const char*, 24> kSkippedDestinations = {
    "fonttbl", "stylesheet", "info",    "pict",      "object",    "header",   "footer",       "headerl",
    "headerr", "headerf",    "footerl", "footerr",   "footerf",   "footnote", "fldinst",      "listtable",
    "revtbl",  "rsidtbl",    "filetbl", "themedata", "datastore", "xmlnstbl", "latentstyles", "generator"};

bool IsSkippedDestination(const std::string& word) {
  for (const char* name : kSkippedDestinations)
    if (word == name) return true;
  return word == "listoverridetable" || word == "colorschememapping";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A parser serves for one run. It keeps a view of the bytes and a reference to the document, so
// both must outlive it.
class Parser {
 public:
  Parser(std::string_view bytes, RichTextDocument& document) : in_(bytes), doc_(document) {}

  bool Run(std::string& error) {
    std::size_t start = 0;
    while (start < in_.size() && (in_[start] == ' ' || in_[start] == '\r' || in_[start] == '\n')) ++start;
    // Only the start of the signature is compared, so a version digit after it does not matter.
    if (in_.substr(start, 5) != "{\\rtf") {
      error = "the data is not rich text";
      return false;
    }
    // Reading starts at the opening brace itself, so the document group is pushed like any other.
    pos_ = start;
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      // A fallback never spans a brace: one that is missing must not eat the text after its group.
      if (c == '{' || c == '}') skipChars_ = 0;
      if (c == '{') {
        if (stack_.size() >= static_cast<std::size_t>(RichTextReader::kMaxDepth)) {
          error = "groups nest too deeply";
          return false;
        }
        stack_.push_back(state_);
        // A group nested in the colour table inherits the formatting but does not count as part of
        // the table.
        state_.colourTable = false;
        groupStart_ = true;
        continue;
      }
      if (c == '\r' || c == '\n') continue;  // line ends mean nothing, not even after a brace
      // Only the first item after a brace can name a destination, so the flag is taken and cleared
      // here.
      const bool atGroupStart = groupStart_;
      groupStart_ = false;
      if (c == '}') {
        if (stack_.empty()) break;
        state_ = stack_.back();
        stack_.pop_back();
        if (stack_.empty()) break;  // the document group is closed: nothing after it is read
        continue;
      }
      if (c == '\\') {
        ControlWord(atGroupStart);
        continue;
      }
      // In the colour table only semicolons count, each closing one entry; other plain characters
      // are dropped.
      if (state_.colourTable && !state_.skip) {
        if (c == ';') EndColour();
        continue;
      }
      if (c == '\t') {
        Put('\t');
        continue;
      }
      if (static_cast<unsigned char>(c) < 0x20) continue;
      Put(c);
    }
    // Text that is not followed by a paragraph mark still becomes a last paragraph.
    if (!paragraph_.runs.empty()) EndParagraph();
    return true;
  }

 private:
  void ControlWord(bool atGroupStart) {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    std::string word;
    while (pos_ < in_.size() && IsLetter(in_[pos_]) && word.size() < 32) word += in_[pos_++];
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;  // an overlong word is ignored whole
    bool hasParam = false;
    bool negative = false;
    long long param = 0;
    // A minus sign belongs to the word only if a digit follows; otherwise it stays in the text as
    // a hyphen.
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
      hasParam = true;
      // Further digits are read but ignored once the number reaches 100000000, so it never exceeds
      // 999999999 and fits an int.
      if (param < 100000000) param = param * 10 + (in_[pos_] - '0');
      ++pos_;
    }
    // One space after a control word is its delimiter and not text; a second space would be shown.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    const int value = static_cast<int>(negative ? -param : param);
    if (atGroupStart && IsSkippedDestination(word)) {
      // The flag lasts until the group's closing brace restores the outer state.
      state_.skip = true;
      return;
    }
    Apply(word, hasParam, value);
  }

  void ControlSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        PutText(c);
        break;
      // Two hex digits give one byte: e9 becomes 14 * 16 + 9 = 233. If either digit is bad,
      // nothing is consumed and the characters after the quote are read as text.
      case '\'': {
        const int high = pos_ < in_.size() ? HexDigit(in_[pos_]) : -1;
        const int low = pos_ + 1 < in_.size() ? HexDigit(in_[pos_ + 1]) : -1;
        if (high < 0 || low < 0) break;
        pos_ += 2;
        PutText(static_cast<char>(high * 16 + low));
        break;
      }
      case '~':
        PutText('\xA0');
        break;
      case '_':
        PutText('-');
        break;
      // This marks a destination that a reader may ignore if it does not know it; here every such
      // group is skipped.
      case '*':
        state_.skip = true;
        break;
      case '\r':
      case '\n':
        if (!state_.skip) EndParagraph();
        break;
      default:
        break;
    }
  }

  void Apply(const std::string& word, bool hasParam, int value) {
    if (word == "colortbl") {
      state_.colourTable = true;
      red_ = green_ = blue_ = 0;
      return;
    }
    // Other words are swallowed inside the table, so they cannot change the formatting.
    if (state_.colourTable) {
      if (word == "red") red_ = value & 0xFF;
      if (word == "green") green_ = value & 0xFF;
      if (word == "blue") blue_ = value & 0xFF;
      return;
    }
    if (word == "uc") {
      state_.unicodeSkip = value < 0 ? 0 : value;
      return;
    }
    if (word == "u") {
      // Codes above 32767 are written as negative numbers: -3913 stands for 61623. Those of 256
      // and up become a question mark, as a run holds single bytes.
      const int code = value < 0 ? value + 65536 : value;
      PutText(code >= 0 && code < 256 ? static_cast<char>(code) : '?');
      // The count is set after the character is put, or the character would be swallowed as its
      // own fallback.
      skipChars_ = state_.unicodeSkip;
      return;
    }
    if (state_.skip) return;
    if (word == "par" || word == "page" || word == "sect") {
      EndParagraph();
    } else if (word == "pard") {
      // Only paragraph settings are reset here; bold, size and colour are left to the word plain.
      state_.alignment = RichTextParagraph::kLeft;
      state_.tabStops.clear();
    } else if (word == "plain") {
      state_.bold = false;
      state_.halfPoints = 24;
      state_.colour = 0;
    } else if (word == "b") {
      // The word alone or with a nonzero number turns bold on, and a 0 turns it off.
      state_.bold = !hasParam || value != 0;
    } else if (word == "fs") {
      state_.halfPoints = hasParam && value > 0 ? value : 24;
    } else if (word == "cf") {
      state_.colour = value < 0 ? 0 : value;
    } else if (word == "ql" || word == "qj") {
      state_.alignment = RichTextParagraph::kLeft;
    } else if (word == "qc") {
      state_.alignment = RichTextParagraph::kCentre;
    } else if (word == "qr") {
      state_.alignment = RichTextParagraph::kRight;
    } else if (word == "tx") {
      // Stops add up until pard clears them, and the limit keeps bad input from growing the list
      // without end.
      if (hasParam && state_.tabStops.size() < 256) state_.tabStops.push_back(value);
    } else if (word == "tab") {
      Put('\t');
    } else if (word == "line") {
      Put('\n');
    } else if (word == "bullet") {
      // The bullet, quotes and dashes are stored as their Windows-1252 codes.
      Put('\x95');
    } else if (word == "lquote") {
      Put('\x91');
    } else if (word == "rquote") {
      Put('\x92');
    } else if (word == "ldblquote") {
      Put('\x93');
    } else if (word == "rdblquote") {
      Put('\x94');
    } else if (word == "endash") {
      Put('\x96');
    } else if (word == "emdash") {
      Put('\x97');
    }
  }

  // A character that came from the text, which an unread Unicode fallback may swallow.
  void PutText(char c) {
    if (state_.colourTable) return;
    Put(c);
  }

  void Put(char c) {
    // The fallback is counted before the skip test, so it is used up even where the text is not
    // shown.
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    if (state_.skip) return;
    std::vector<RichTextRun>& runs = paragraph_.runs;
    // A new run starts only when the formatting differs from the last one, so equal neighbours
    // share a run.
    if (runs.empty() || runs.back().bold != state_.bold || runs.back().halfPoints != state_.halfPoints ||
        runs.back().colour != state_.colour) {
      RichTextRun run;
      run.bold = state_.bold;
      run.halfPoints = state_.halfPoints;
      run.colour = state_.colour;
      runs.push_back(run);
    }
    runs.back().text += c;
  }

  void EndParagraph() {
    skipChars_ = 0;
    // Alignment and tab stops are taken as they stand at the end of the paragraph, so a later
    // change wins over an earlier one.
    paragraph_.alignment = state_.alignment;
    paragraph_.tabStops = state_.tabStops;
    doc_.paragraphs.push_back(std::move(paragraph_));
    paragraph_ = RichTextParagraph();
  }

  void EndColour() {
    // Red goes in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF. An entry with no
    // components is 0.
    doc_.colours.push_back(static_cast<std::uint32_t>(red_) | (static_cast<std::uint32_t>(green_) << 8) |
                           (static_cast<std::uint32_t>(blue_) << 16));
    red_ = green_ = blue_ = 0;
  }

  std::string_view in_;
  RichTextDocument& doc_;
  std::size_t pos_ = 0;
  GroupState state_;
  std::vector<GroupState> stack_;
  RichTextParagraph paragraph_;
  // True after an opening brace until the next item that is not a line end.
  bool groupStart_ = false;
  int skipChars_ = 0;
  int red_ = 0, green_ = 0, blue_ = 0;
};

}  // namespace

bool RichTextReader::Read(std::string_view bytes, RichTextDocument& document) {
  document = RichTextDocument();
  error_.clear();
  Parser parser(bytes, document);
  if (parser.Run(error_)) return true;
  // Paragraphs read before the failure are thrown away, so no partial document gets out.
  document = RichTextDocument();
  return false;
}
