// Reading the text form of object templates: lines of words, quoted texts and key=value attributes.
#include "tools/templatec/TemplateSource.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "library/ELObjTemplate.h"
#include "library/ELTemplate.h"
#include "library/TemplateRecordError.h"

namespace {

// Kind masks for the attribute table: which member kinds may carry a word.
constexpr unsigned KindBit(int kind) { return 1u << kind; }
constexpr unsigned kDoubleOnly = KindBit(ELTemplate::kDouble);
constexpr unsigned kValueKinds = KindBit(ELTemplate::kDouble) | KindBit(ELTemplate::kString) |
                                 KindBit(ELTemplate::kOptions) | KindBit(ELTemplate::kSelector);
// Switches are missing from kValueKinds, so lib, def, prec, help and icon are refused on them,
// while bold and spc apply to all kinds.
constexpr unsigned kAllKinds = kValueKinds | KindBit(ELTemplate::kSwitch);

// A table row for SetFlag: when word matches, bit is added to the member's flags, provided that
// the member's kind is in the kinds mask.
struct FlagWord {
  const char* word;
  std::int32_t bit;
  unsigned kinds;
};

// Attributes that are a word alone.
constexpr FlagWord kFlagWords[] = {
    {"int", ELTemplate::kInt, kDoubleOnly},
    {"autoprec", ELTemplate::kAutoPrec, kDoubleOnly},
    {"nonzero", ELTemplate::kNonZero, kDoubleOnly},
    {"engmult", ELTemplate::kEngMult, kDoubleOnly},
    {"omit_ok", ELTemplate::kOmitOk,
     KindBit(ELTemplate::kDouble) | KindBit(ELTemplate::kString) | KindBit(ELTemplate::kOptions)},
    {"hidden", ELTemplate::kHidden, KindBit(ELTemplate::kDouble) | KindBit(ELTemplate::kString)},
    {"bold", ELTemplate::kBold, kAllKinds},
    {"spc", ELTemplate::kSpc, kAllKinds},
    {"input", ELTemplate::kInput, kDoubleOnly},
    {"separator", ELTemplate::kSeparator, KindBit(ELTemplate::kDouble) | KindBit(ELTemplate::kString)},
    {"multiples", ELTemplate::kMultiples, kDoubleOnly},
    {"noise", ELTemplate::kNoise, kDoubleOnly},
    {"onoff", ELTemplate::kOnOff, kDoubleOnly},
    {"montecarlo", ELTemplate::kMonteCarlo, kDoubleOnly},
};

// An empty key marks a word. def=5 gives key def and text 5, while "def=5" in quotes is one word
// with no key. quoted also marks a quoted value, as in units="Hz".
struct Token {
  std::string text;
  std::string key;  // for key=value, the key; text is the value
  bool quoted = false;
};

// Blank and comment lines are dropped, so the source line number has to be stored for messages.
struct Line {
  int number;
  std::vector<Token> tokens;
};

// Recursive descent over the split lines. Run opens templates, Members reads a block, Member reads
// one entry, and Switch calls Members again for its case blocks. They share the position at_,
// which moves past each line as it is read, so a function that meets its own "end" returns with
// at_ on the line after it and the caller goes on from there. lines_ does not change after the
// constructor, so references to its lines stay valid throughout.
class Compiler {
 public:
  // file_ is set before Split runs because Tokens already needs it for errors. The tokens copy
  // their characters, so the text need not outlive the constructor.
  Compiler(std::string_view text, const std::string& sourceName) : file_(sourceName) { Split(text); }

  // Templates collect in compiled and move to the manager after the last line has been read, so an
  // error anywhere leaves the manager as it was. The set starts with the names the manager already
  // holds, which makes a clash with those fail like one within the source.
  void Run(ELObjTemplateManager& into) {
    std::vector<std::unique_ptr<ELObjTemplate>> compiled;
    std::set<std::string> names;
    for (ELObjTemplate* t = into.templates.head; t; t = t->next) names.insert(t->name);
    while (at_ < lines_.size()) {
      const Line& line = lines_[at_++];
      Expect(line, "template", 2, 2);
      // Expect counts words without attributes: template A lib=B has two words but three tokens,
      // and is caught here.
      if (line.tokens.size() != 2) Fail(line, "a template takes no attributes");
      auto t = std::make_unique<ELObjTemplate>();
      t->name = Word(line, 1);
      if (!names.insert(t->name).second)
        Fail(line, "a template named \"" + t->name + "\" is already defined");
      Members(*t, line, 0);
      compiled.push_back(std::move(t));
    }
    for (auto& t : compiled) into.templates.Append(t.release());
  }

 private:
  [[noreturn]] void Fail(const Line& line, const std::string& message) const {
    throw TemplateSourceError(file_, line.number, message);
  }

  void Split(std::string_view text) {
    int number = 0;
    while (!text.empty()) {
      ++number;
      const std::size_t end = text.find('\n');
      Line line{number, Tokens(text.substr(0, end), number)};
      // Without a newline the substr above has taken the rest, and an empty text ends the loop. A
      // final newline adds no extra line.
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      if (!line.tokens.empty()) lines_.push_back(std::move(line));
    }
  }

  // The two lambdas share the position i: each starts on the first character of its part and
  // leaves i just behind it.
  std::vector<Token> Tokens(std::string_view raw, int number) const {
    std::vector<Token> tokens;
    std::size_t i = 0;
    auto quoted = [&](Token& token) {
      ++i;  // opening quote
      for (;;) {
        if (i >= raw.size()) throw TemplateSourceError(file_, number, "a quoted text is not closed");
        char c = raw[i++];
        if (c == '"') break;
        if (c == '\\' && i < raw.size() && (raw[i] == '"' || raw[i] == '\\')) c = raw[i++];
        token.text += c;
      }
      token.quoted = true;
    };
    auto bare = [&](Token& token) {
      while (i < raw.size() && !IsSpace(raw[i]) && raw[i] != '"' && raw[i] != '=' && raw[i] != '#')
        token.text += raw[i++];
    };
    while (i < raw.size()) {
      if (IsSpace(raw[i])) {
        ++i;
        continue;
      }
      if (raw[i] == '#') break;
      Token token;
      if (raw[i] == '"') {
        quoted(token);
      } else {
        bare(token);
        // bare stops at blanks, quotes, = and #. The others are handled before it is called, so an
        // empty word means that the token starts with =.
        if (token.text.empty()) throw TemplateSourceError(file_, number, "'=' without a key");
        if (i < raw.size() && raw[i] == '=') {
          ++i;
          token.key = token.text;
          token.text.clear();
          if (i < raw.size() && raw[i] == '"')
            quoted(token);
          else
            bare(token);
          // An empty value must be quoted: units="" passes, units= fails.
          if (!token.quoted && token.text.empty())
            throw TemplateSourceError(file_, number, "\"" + token.key + "=\" has no value");
        }
      }
      // Refuses parts that touch, such as "a"b or the second = in a=b=c. A comment may follow
      // directly.
      if (i < raw.size() && !IsSpace(raw[i]) && raw[i] != '#')
        throw TemplateSourceError(file_, number, "words must be separated by blanks");
      tokens.push_back(std::move(token));
    }
    return tokens;
  }

  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

  // The line must begin with the bare word `head` and hold min..max words
  // (attributes not counted).
  void Expect(const Line& line, const char* head, std::size_t min, std::size_t max) const {
    // Safe to index because Split keeps only lines with at least one token.
    const Token& first = line.tokens[0];
    if (first.quoted || !first.key.empty() || first.text != head)
      Fail(line, "expected \"" + std::string(head) + "\", found \"" + first.text + "\"");
    std::size_t words = 0;
    for (const Token& t : line.tokens)
      if (t.key.empty()) ++words;
    // min includes the head word, which the message subtracts: a lone "option" with min 4 is told
    // that it needs 3 more words.
    if (words < min)
      Fail(line, "\"" + std::string(head) + "\" needs " + std::to_string(min - 1) + " more words");
    if (words > max) Fail(line, "too many words after \"" + std::string(head) + "\"");
  }

  // The n-th word that is not an attribute.
  const std::string& Word(const Line& line, std::size_t n) const {
    // seen grows only on words, so attributes between them do not shift the count. In selection
    // order=2 "Low" word 1 is Low.
    std::size_t seen = 0;
    for (const Token& t : line.tokens)
      if (t.key.empty() && seen++ == n) return t.text;
    Fail(line, "missing word");
  }

  double Number(const Line& line, const Token& t) const {
    double v = 0;
    const char* begin = t.text.data();
    const char* end = begin + t.text.size();
    // from_chars takes no leading plus, so it is skipped here. It does read "inf" and "nan", which
    // is why the result must also be finite.
    if (!t.text.empty() && *begin == '+') ++begin;
    auto result = std::from_chars(begin, end, v);
    if (t.text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(v))
      Fail(line, "\"" + t.text + "\" is not a number");
    return v;
  }

  // Sign and 0x are removed by hand because from_chars accepts neither a plus nor a prefix: -0x10
  // is read as 10 in base 16 and negated to -16. Parsing into 64 bits leaves room to test the
  // 32-bit range afterwards.
  std::int32_t Integer(const Line& line, const std::string& text) const {
    std::string_view s(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
      negative = s[0] == '-';
      s.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is not taken as a prefix. It is read in base 10, stops at the x and fails.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
      base = 16;
      s.remove_prefix(2);
    }
    std::int64_t v = 0;
    auto result = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (s.empty() || result.ec != std::errc() || result.ptr != s.data() + s.size())
      Fail(line, "\"" + text + "\" is not an integer");
    if (negative) v = -v;
    // Bit values are written up to 0xFFFFFFFF and stored as the same 32 bits.
    if (v < INT32_MIN || v > UINT32_MAX) Fail(line, "\"" + text + "\" does not fit in 32 bits");
    // Going through the unsigned type keeps the bit pattern: 0xFFFFFFFF is stored as -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  }

  // At the end of the source there is no line to blame, so the error names the last one and quotes
  // the line where the block was opened. lines_ cannot be empty, since the opener came from it.
  const Line* NextLine(const Line& opener, const std::string& what) {
    if (at_ >= lines_.size())
      Fail(lines_.back(), "missing \"end\" of " + what + " opened at line " + std::to_string(opener.number));
    return &lines_[at_++];
  }

  // A quoted "end" or an "end" with more tokens does not close a block. It falls through to the
  // check for the expected word and fails there.
  static bool IsEnd(const Line& line) {
    return line.tokens.size() == 1 && !line.tokens[0].quoted && line.tokens[0].key.empty() &&
           line.tokens[0].text == "end";
  }

  // Members of a template or case block, up to its "end".
  void Members(ELObjTemplate& block, const Line& opener, int depth) {
    // One set for each block, so a case block may reuse a name of the block around it.
    std::set<std::string> names;
    ELTemplate* last = nullptr;
    for (;;) {
      const Line& line = *NextLine(opener, "\"" + block.name + "\"");
      if (IsEnd(line)) return;
      auto member = std::make_unique<ELTemplate>();
      Member(*member, block, line, depth);
      // Switches are exempt because they carry the name of the member that controls them, which is
      // already in the set.
      if (member->kind != ELTemplate::kSwitch && !names.insert(member->name).second)
        Fail(line, "a member named \"" + member->name + "\" is already defined in \"" + block.name + "\"");
      ELTemplate* m = member.release();
      // Linked as soon as it is complete, because a later switch searches block.head for its
      // controller. The member being read is not in the list yet.
      if (last)
        last->next = m;
      else
        block.head = m;
      last = m;
    }
  }

  void Member(ELTemplate& m, const ELObjTemplate& block, const Line& line, int depth) {
    const Token& first = line.tokens[0];
    static const std::pair<const char*, int> kKinds[] = {{"double", ELTemplate::kDouble},
                                                         {"string", ELTemplate::kString},
                                                         {"options", ELTemplate::kOptions},
                                                         {"selector", ELTemplate::kSelector},
                                                         {"switch", ELTemplate::kSwitch}};
    // The kind must be a bare word. Otherwise m.kind stays kNoKind and the line is refused below.
    if (first.key.empty() && !first.quoted)
      for (const auto& [word, kind] : kKinds)
        if (first.text == word) m.kind = kind;
    if (m.kind == ELTemplate::kNoKind)
      Fail(line, "expected a member kind (double, string, options, selector, switch) or \"end\", found \"" +
                     first.text + "\"");
    Expect(line, first.text.c_str(), 2, SIZE_MAX);  // flag words count as words
    // Expect counts words wherever they stand, so double def=1 X passes it. This test insists that
    // the name comes second, which lets Attributes start at token 2.
    if (!line.tokens[1].key.empty() || line.tokens[1].text.empty()) Fail(line, "a member needs a name");
    m.name = line.tokens[1].text;
    // The default, set before Attributes so that lib= can replace it.
    m.libraryName = m.name;
    Attributes(m, line);
    // Doubles and strings end with their line. The other kinds go on to read the lines up to their
    // own "end".
    switch (m.kind) {
      case ELTemplate::kOptions:
        Options(m, line);
        break;
      case ELTemplate::kSelector:
        Selections(m, line);
        break;
      case ELTemplate::kSwitch:
        Switch(m, block, line, depth);
        break;
      default:
        break;
    }
  }

  void Attributes(ELTemplate& m, const Line& line) const {
    bool stepSet = false;
    // Words 0 and 1 are the kind and the name.
    for (std::size_t i = 2; i < line.tokens.size(); ++i) {
      const Token& t = line.tokens[i];
      if (t.key.empty()) {
        SetFlag(m, line, t.text);
        continue;
      }
      const std::string& key = t.key;
      auto only = [&](unsigned kinds) {
        if (!(kinds & KindBit(m.kind)))
          Fail(line, "\"" + key + "\" does not apply to " + m.KindName() + " members");
      };
      // bits is a group of which a member may have one, and bit is the one being set. min=0
      // gtmin=0 fails because both belong to the same group; for def and units the group is the
      // single bit, which refuses a repeat.
      auto once = [&](std::int32_t bits, std::int32_t bit) {
        if (m.flags & bits)
          Fail(line, "\"" + key + "\" conflicts with an earlier limit or step of the member");
        m.flags |= bit;
      };
      if (key == "lib") {
        only(kValueKinds);
        m.libraryName = t.text;
        if (m.libraryName.empty()) Fail(line, "\"lib\" needs a name");
      } else if (key == "def") {
        only(kValueKinds);
        once(ELTemplate::kDef, ELTemplate::kDef);
        // Only strings keep their default as text. Options and selectors take a number, like
        // doubles.
        if (m.kind == ELTemplate::kString)
          m.defaultText = t.text;
        else
          m.defaultValue = Number(line, t);
      } else if (key == "min" || key == "gtmin") {
        only(kDoubleOnly);
        once(ELTemplate::kMin | ELTemplate::kGtMin, key == "min" ? ELTemplate::kMin : ELTemplate::kGtMin);
        m.minimum = Number(line, t);
      } else if (key == "max" || key == "ltmax") {
        only(kDoubleOnly);
        once(ELTemplate::kMax | ELTemplate::kLtMax, key == "max" ? ELTemplate::kMax : ELTemplate::kLtMax);
        m.maximum = Number(line, t);
      } else if (key == "inc" || key == "ratio") {
        only(kDoubleOnly);
        once(ELTemplate::kInc | ELTemplate::kRatio, key == "inc" ? ELTemplate::kInc : ELTemplate::kRatio);
        m.step = Number(line, t);
        stepSet = true;
      } else if (key == "units") {
        only(kDoubleOnly);
        once(ELTemplate::kUnits, ELTemplate::kUnits);
        m.units = t.text;
      } else if (key == "prec") {
        only(kValueKinds);
        m.precision = Integer(line, t.text);
      } else if (key == "help") {
        only(kValueKinds);
        m.helpId = Integer(line, t.text);
      } else if (key == "icon") {
        only(kValueKinds);
        m.icon = Integer(line, t.text);
      } else {
        Fail(line, "unknown attribute \"" + key + "\"");
      }
    }
    // A double given neither inc nor ratio gets the default ratio, so each double leaves here with
    // a step and exactly one of the two step flags set by this function.
    if (m.kind == ELTemplate::kDouble && !stepSet) {
      m.flags |= ELTemplate::kRatio;
      m.step = ELTemplate::kDefaultRatio;
    }
  }

  // Repeating a word changes nothing, since the same bit is added again. A word known for other
  // kinds gets a different message from an unknown one.
  void SetFlag(ELTemplate& m, const Line& line, const std::string& word) const {
    for (const FlagWord& f : kFlagWords) {
      if (word != f.word) continue;
      if (!(f.kinds & KindBit(m.kind)))
        Fail(line, "\"" + word + "\" does not apply to " + m.KindName() + " members");
      m.flags |= f.bit;
      return;
    }
    Fail(line, "unknown attribute \"" + word + "\"");
  }

  void Options(ELTemplate& m, const Line& opener) {
    for (;;) {
      const Line& line = *NextLine(opener, "options \"" + m.name + "\"");
      if (IsEnd(line)) return;
      Expect(line, "option", 4, 4);
      if (line.tokens.size() != 4) Fail(line, "an option takes no attributes");
      auto* o = m.options.Append(new ELOption);
      // The count already includes the new option, so the first one gets index 0.
      o->index = m.options.count - 1;
      o->identifier = Integer(line, Word(line, 1));
      o->valueName = Word(line, 2);
      o->text = Word(line, 3);
      // Collects the bits of all identifiers: options 1, 2 and 4 give the mask 7.
      m.optionMask |= o->identifier;
    }
  }

  void Selections(ELTemplate& m, const Line& opener) {
    for (;;) {
      const Line& line = *NextLine(opener, "selector \"" + m.name + "\"");
      if (IsEnd(line)) return;
      // Attributes are not counted here, unlike for options, where the token count is tested as
      // well. They may stand before or after the text.
      Expect(line, "selection", 2, 2);
      auto* s = m.selections.Append(new ELSelection);
      s->index = m.selections.count - 1;
      // What loading the file gives: the file carries no value identifiers.
      s->valueIdentifier = s->index;
      s->text = Word(line, 1);
      for (const Token& t : line.tokens) {
        if (t.key.empty()) continue;
        if (t.key == "order")
          s->searchOrder = Integer(line, t.text);
        else if (t.key == "require")
          s->requiredNames = t.text;
        else if (t.key == "exclude")
          s->excludedNames = t.text;
        else
          Fail(line, "unknown selection attribute \"" + t.key + "\"");
      }
    }
  }

  void Switch(ELTemplate& m, const ELObjTemplate& block, const Line& opener, int depth) {
    const ELTemplate* control = nullptr;
    // Searches only the block that holds the switch, so a case block cannot switch on a member of
    // an outer block. Names other than those of switches are unique in a block, so at most one
    // member matches.
    for (const ELTemplate* e = block.head; e; e = e->next)
      if (e->name == m.name && (e->kind == ELTemplate::kOptions || e->kind == ELTemplate::kSelector))
        control = e;
    if (!control)
      Fail(opener, "switch \"" + m.name + "\" needs an options or selector member of that name before it");
    // Editable objects find the controller by name, library objects by library name.
    m.libraryName = control->libraryName;
    // Members of a template are at depth 0 and those of its case blocks at depth 1. Testing before
    // the recursion bounds both the nesting and the call stack.
    if (depth + 1 > kMaxTemplateNesting)
      Fail(opener, "case blocks nest more than " + std::to_string(kMaxTemplateNesting) + " deep");
    std::vector<std::unique_ptr<ELObjTemplate>> blocks;
    for (;;) {
      const Line& line = *NextLine(opener, "switch \"" + m.name + "\"");
      if (IsEnd(line)) break;
      Expect(line, "case", 3, 3);
      if (line.tokens.size() != 3) Fail(line, "a case takes no attributes");
      auto c = std::make_unique<ELObjTemplate>();
      c->flags = ELObjTemplate::kCaseBlock;
      c->identifier = Integer(line, Word(line, 1));
      c->name = Word(line, 2);
      // Reads up to the "end" of this case. The next line is then another case or the "end" of the
      // switch.
      Members(*c, line, depth + 1);
      blocks.push_back(std::move(c));
    }
    // A switch without cases gets no list, so m.cases is not created for it.
    if (blocks.empty()) return;
    m.cases = std::make_unique<SimpleNameList<ELObjTemplate>>();
    for (auto& c : blocks) m.cases->Append(c.release());
  }

  std::string file_;
  std::vector<Line> lines_;
  std::size_t at_ = 0;
};

}  // namespace

// what() gives the joined form, such as "a.txt:10: message", while the parts are also kept
// separately.
TemplateSourceError::TemplateSourceError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
      file_(file),
      line_(line),
      message_(message) {}

void CompileTemplateSource(std::string_view text, const std::string& sourceName, ELObjTemplateManager& into) {
  Compiler(text, sourceName).Run(into);
}
