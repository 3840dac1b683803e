// Reading the symbol source statement by statement into the drawing objects of each symbol.
#include "tools/schlibc/SymbolSource.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

#include "schematic/DrawDot.h"
#include "schematic/DrawLine.h"
#include "schematic/DrawTextBox.h"
#include "schematic/SchematicComponent.h"
#include "schematic/SheetRange.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YADrawText.h"
#include "schematic/YASchTerminal.h"

namespace {

// Turns symbol source text into sub-schematics, one statement a line. Tokens splits a line into
// words and quoted texts, and Line hands them out from left to right, so the Read functions must
// ask for arguments in source order. ReadSymbolSource picks the reader by the first word, keeps
// track of the one symbol that is open and adds what the readers return to it. Failures are thrown
// as SymbolSourceError with the file and line in front, and the first one ends the whole read.
struct Token {
  std::string text;
  bool quoted = false;
};

// Cursor over the tokens of one statement after its verb. It moves only forward, and readers with
// optional keys loop until AtEnd. where_ is carried along so that a failure deep in a reader still
// names its source line.
class Line {
 public:
  Line(std::vector<Token> tokens, std::string where) : tokens_(std::move(tokens)), where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& what) const { throw SymbolSourceError(where_ + ": " + what); }
  bool AtEnd() const { return next_ >= tokens_.size(); }
  // The argument name goes into the message when the line is too short. The returned reference
  // stays valid as long as the Line, whose tokens do not change after construction.
  const Token& Take(const char* what) {
    if (AtEnd()) Fail(std::string("missing ") + what);
    return tokens_[next_++];
  }
  // Quoted tokens pass here too, which is how a symbol name can contain blanks.
  std::string Word(const char* what) { return Take(what).text; }
  // Refuses a bare word: link abc fails, while link "abc" and the empty text "" pass.
  std::string Text(const char* what) {
    const Token& t = Take(what);
    if (!t.quoted) Fail(std::string(what) + " must be a quoted text");
    return t.text;
  }
  // Base 0 lets strtoll read 0x10 as 16. errno is cleared first because strtoll sets it on
  // overflow but does not reset it, and the empty text needs its own test because it also leaves
  // end on the terminator. The accepted range joins the signed and unsigned 32-bit ranges, so both
  // -1 and 0xFFFFFFFF are valid.
  long long Number(const char* what) {
    const Token& t = Take(what);
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(t.text.c_str(), &end, 0);
    if (t.quoted || t.text.empty() || *end || errno || v < -2147483648LL || v > 4294967295LL)
      Fail(std::string(what) + " is not a number: \"" + t.text + "\"");
    return v;
  }
  // Values above 2147483647 wrap in the cast: 0xFFFFFFFF becomes -1, so callers with a range must
  // test the result.
  int Int(const char* what) { return static_cast<int>(Number(what)); }
  // A coordinate or length, held to what the program reads back from the compiled library.
  int Coordinate(const char* what) {
    // The range is tested on the wide value. After the cast 4294967295 would be -1 and could pass
    // as a coordinate.
    const long long v = Number(what);
    if (!IsSheetCoordinate(v)) Fail(SheetRangeReason(what, v));
    return static_cast<int>(v);
  }
  // The classic locale fixes the decimal point whatever the system setting. The token must be used
  // up: "0.5" reaches the end of the stream, "0.5x" leaves the x unread and fails.
  double Real(const char* what) {
    const Token& t = Take(what);
    std::istringstream is(t.text);
    is.imbue(std::locale::classic());
    double v = 0;
    if (t.quoted || !(is >> v) || !is.eof()) Fail(std::string(what) + " is not a number: \"" + t.text + "\"");
    return v;
  }

 private:
  std::vector<Token> tokens_;
  std::size_t next_ = 0;
  std::string where_;
};

// A carriage return counts as a blank, so files with CRLF line ends read the same. A # starts a
// comment only outside quotes: "a # b" stays one text, while a#b yields the word a. An empty
// result means a blank or comment line.
std::vector<Token> Tokens(const std::string& line, const std::string& where) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token t{std::string(), true};
      for (++i;; ++i) {
        if (i >= line.size()) throw SymbolSourceError(where + ": unterminated text");
        if (line[i] == '"') break;
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        t.text += line[i];
      }
      ++i;
      // Pushed even when empty, so that "" still fills an argument place.
      out.push_back(std::move(t));
    } else {
      Token t;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
        t.text += line[i++];
      out.push_back(std::move(t));
    }
  }
  return out;
}

int KindOf(Line& line) {
  static const std::map<std::string, int> kinds{
      {"resistor", SchematicComponent::kResistor}, {"capacitor", SchematicComponent::kCapacitor},
      {"ground", SchematicComponent::kGround},     {"vco", SchematicComponent::kVCO},
      {"ref", SchematicComponent::kReference},     {"pin", SchematicComponent::kPin},
      {"bus", SchematicComponent::kBus},           {"inductor", SchematicComponent::kInductor},
      {"mixer", SchematicComponent::kMixer},       {"filter", SchematicComponent::kFilter},
      {"mux", SchematicComponent::kMux},           {"none", SchematicComponent::kNone}};
  const std::string word = line.Word("component kind");
  auto it = kinds.find(word);
  if (it == kinds.end()) line.Fail("unknown component kind \"" + word + "\"");
  return it->second;
}

// Kind and position come first, then keys in any order. The unique_ptr frees the half-built
// component when a Fail throws; on success the raw pointer passes to the caller, which hands it to
// AddChild.
DrawObject* ReadComponent(Line& line) {
  const int kind = KindOf(line);
  const int x = line.Coordinate("x"), y = line.Coordinate("y");
  auto c = std::make_unique<SchematicComponent>(kind, YADrawOptions{});
  DrawPoint anchor{x, y};
  // Without a graphic there is no symbol to place, so the anchor goes to both labels instead.
  if (c->graphic)
    c->SetPoint(1, &anchor);
  else
    c->designator.position = c->value.position = anchor;
  // These values wait until the keys are read, because the steps after the loop depend on each
  // other's order while the keys may come in any order.
  std::string designator, value;
  bool desAt = false, valAt = false, hasInput = false;
  DrawPoint desPos, valPos;
  int input = 0;
  while (!line.AtEnd()) {
    const std::string key = line.Word("key");
    // Must run before a key touches c->graphic, which is null for components without a symbol.
    auto needGraphic = [&] {
      if (!c->graphic) line.Fail("\"" + key + "\" needs a component with a symbol");
    };
    if (key == "orient") {
      needGraphic();
      const int o = line.Int("orientation");
      if (o < 0 || o >= c->graphic->OrientationCount()) line.Fail("orientation out of range");
      c->graphic->SetOrientation(o);
    } else if (key == "pins") {
      needGraphic();
      // Replaces just the pin bits: the other flags survive, and bits of the given number outside
      // the mask are dropped. The geometry is recalculated after the flags change.
      c->graphic->flags = (c->graphic->flags & ~YACptGraphic::kPinBits) |
                          (static_cast<std::uint32_t>(line.Int("pins")) & YACptGraphic::kPinBits);
      c->graphic->RecalcGeometry();
    } else if (key == "input") {
      input = line.Int("input");
      if (input < 0 || input > 3) line.Fail("input out of range");
      hasInput = true;
    } else if (key == "scale") {
      c->scale = line.Real("scale");
      if (!SchematicComponent::IsScaleInRange(c->scale)) line.Fail("scale out of range");
    } else if (key == "colour") {
      c->colour = static_cast<std::uint32_t>(line.Number("colour"));
    } else if (key == "link") {
      c->link = line.Text("link");
      if (!c->link.empty()) c->flags |= SchematicComponent::kHasLink;
    } else if (key == "control") {
      c->control = line.Text("control");
    } else if (key == "des") {
      designator = line.Text("designator");
    } else if (key == "val") {
      value = line.Text("value");
    } else if (key == "desat") {
      desPos.x = line.Coordinate("x");
      desPos.y = line.Coordinate("y");
      desAt = true;
    } else if (key == "valat") {
      valPos.x = line.Coordinate("x");
      valPos.y = line.Coordinate("y");
      valAt = true;
    } else if (key == "desalign") {
      c->designator.alignment = line.Int("alignment");
    } else if (key == "valalign") {
      c->value.alignment = line.Int("alignment");
    } else if (key == "deshidden") {
      c->designator.visible = 0;
    } else if (key == "valhidden") {
      c->value.visible = 0;
    } else if (key == "hidden") {
      c->flags |= SchematicComponent::kHidden;
    } else {
      line.Fail("unknown component key \"" + key + "\"");
    }
  }
  // The pin labels are placed before desat and valat are applied, so an explicit position wins.
  // Each is applied on its own, and a label without one keeps its placed position.
  if (kind == SchematicComponent::kPin) c->PlacePinLabels();
  if (desAt) c->designator.position = desPos;
  if (valAt) c->value.position = valPos;
  c->designator.text = designator;
  c->value.text = value;
  c->ApplyControlString();
  // Other kinds may carry an input key, but the cast is valid only for the graphic of a mux.
  // hasInput tells a written "input 0" from no input key at all.
  if (kind == SchematicComponent::kMux && hasInput)
    static_cast<YASchMuxGraphic*>(c->graphic.get())->SelectInput(input);
  // Last, once positions, texts, control string and input have settled.
  c->RecalcBounds();
  return c.release();
}

// The keys are gathered in locals because the DrawLine constructor takes them together. The object
// is allocated after the loop, so an unknown key or bad number leaves nothing to free. Omitted
// keys give flags 1, style 0 and colour 0.
DrawObject* ReadLine(Line& line) {
  DrawPoint a{line.Coordinate("x1"), line.Coordinate("y1")};
  DrawPoint b{line.Coordinate("x2"), line.Coordinate("y2")};
  std::int32_t flags = 1;
  int style = 0;
  std::uint32_t colour = 0;
  std::string control;
  while (!line.AtEnd()) {
    const std::string key = line.Word("key");
    if (key == "flags")
      flags = static_cast<std::int32_t>(line.Number("flags"));
    else if (key == "style")
      style = line.Int("style");
    else if (key == "colour")
      colour = static_cast<std::uint32_t>(line.Number("colour"));
    else if (key == "control")
      control = line.Text("control");
    else
      line.Fail("unknown line key \"" + key + "\"");
  }
  auto* l = new DrawLine(a, b, flags, style, colour);
  l->control = control;
  return l;
}

DrawObject* ReadText(Line& line) {
  auto t = std::make_unique<YADrawText>(YADrawOptions{});
  // A braced list is evaluated from left to right, so x is taken before y. Plain function
  // arguments would not promise that order.
  t->anchor = {line.Coordinate("x"), line.Coordinate("y")};
  t->SetText(line.Text("text"));
  while (!line.AtEnd()) {
    const std::string key = line.Word("key");
    if (key == "role")
      t->SetFontRole(line.Int("role"));
    else if (key == "align")
      t->SetAlignment(line.Int("alignment"));
    else if (key == "control")
      t->control = line.Text("control");
    else
      line.Fail("unknown text key \"" + key + "\"");
  }
  return t.release();
}

DrawObject* ReadTextBox(Line& line) {
  auto box = std::make_unique<DrawTextBox>(YADrawOptions{});
  box->anchor = {line.Coordinate("x"), line.Coordinate("y")};
  // The qualified call runs the YADrawText version of SetText, even if DrawTextBox has its own.
  box->YADrawText::SetText(line.Text("text"));
  std::string boxLabel;
  // The label and its side wait for the end of the loop, so label and labelat may come in either
  // order. A labelat without a label text has no effect.
  std::int32_t position = DrawTextBox::kLabelLeft;
  while (!line.AtEnd()) {
    const std::string key = line.Word("key");
    // Both limits are inclusive, and the value is tested before it reaches the box.
    auto setting = [&](const char* what, int min, int max) {
      const int v = line.Int(what);
      if (v < min || v > max) line.Fail(std::string(what) + " out of range");
      return v;
    };
    if (key == "link") {
      box->SetLinkName(line.Text("link"));
    } else if (key == "label") {
      boxLabel = line.Text("label");
    } else if (key == "labelat") {
      static const std::map<std::string, std::int32_t> positions{{"left", DrawTextBox::kLabelLeft},
                                                                 {"right", DrawTextBox::kLabelRight},
                                                                 {"above", DrawTextBox::kLabelAbove},
                                                                 {"below", DrawTextBox::kLabelBelow}};
      const std::string where = line.Word("label position");
      auto it = positions.find(where);
      if (it == positions.end()) line.Fail("unknown label position \"" + where + "\"");
      position = it->second;
    } else if (key == "tip") {
      box->SetTipText(line.Text("tip"));
    } else if (key == "role") {
      box->SetFontRole(line.Int("role"));
    } else if (key == "align") {
      box->SetAlignment(line.Int("alignment"));
    } else if (key == "width") {
      box->width = setting("width", DrawTextBox::kMinWidth, DrawTextBox::kMaxWidth);
    } else if (key == "rows") {
      box->maxDropRows = setting("rows", DrawTextBox::kMinDropRows, DrawTextBox::kMaxDropRows);
    } else if (key == "border") {
      box->borderWidth = setting("border", DrawTextBox::kMinBorder, DrawTextBox::kMaxBorder);
    } else if (key == "colour") {
      box->colour = static_cast<std::uint32_t>(line.Number("colour"));
    } else if (key == "control") {
      box->boxControl = line.Text("control");
    } else if (key == "checkbox") {
      box->boxFlags |= DrawTextBox::kCheckBox;
    } else if (key == "simple") {
      box->boxFlags |= DrawTextBox::kSimpleText;
    } else if (key == "readonly") {
      box->boxFlags |= DrawTextBox::kEditDisabled;
      box->SetEditable(1);
    } else {
      line.Fail("unknown text box key \"" + key + "\"");
    }
  }
  if (!boxLabel.empty()) box->SetLabel(boxLabel, position);
  return box.release();
}

}  // namespace

std::vector<std::unique_ptr<YASubSchematic>> ReadSymbolSource(const std::string& text,
                                                              const std::string& file) {
  std::vector<std::unique_ptr<YASubSchematic>> symbols;
  // byName and open do not own anything. They point at the heap objects held by symbols, which
  // stay in place when the vector grows.
  std::map<std::string, YASubSchematic*> byName;
  YASubSchematic* open = nullptr;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counted before blank lines are skipped, so the number matches the line in the source.
    const std::string where = file + ":" + std::to_string(++number);
    std::vector<Token> tokens = Tokens(raw, where);
    if (tokens.empty()) continue;
    const std::string verb = tokens.front().text;
    tokens.erase(tokens.begin());
    Line line(std::move(tokens), where);
    auto named = [&](const std::string& name) {
      if (name.empty()) line.Fail("a symbol needs a name");
      if (byName.count(name)) line.Fail("symbol \"" + name + "\" is defined twice");
    };
    if (verb == "symbol" || verb == "alias") {
      // Symbols do not nest, and an alias is refused here as well. The symbol an alias copies is
      // therefore already closed and complete.
      if (open) line.Fail("\"" + verb + "\" inside symbol \"" + open->name + "\"");
      const std::string name = line.Word("symbol name");
      named(name);
      auto symbol = std::make_unique<YASubSchematic>(name);
      if (verb == "alias") {
        const std::string other = line.Word("symbol to copy");
        auto it = byName.find(other);
        if (it == byName.end()) line.Fail("no symbol \"" + other + "\" before this alias");
        it->second->CopyTo(*symbol);
        // Set again after the copy, so that the alias has its own name whatever CopyTo carries
        // over. An alias does not become the open symbol and takes no "end".
        symbol->name = name;
      } else {
        open = symbol.get();
      }
      byName[name] = symbol.get();
      symbols.push_back(std::move(symbol));
    } else if (verb == "end") {
      if (!open) line.Fail("\"end\" outside a symbol");
      // The bounds wait for "end", when all children have been added.
      open->RecalcBounds();
      open = nullptr;
    } else if (!open) {
      // Stands before the drawing statements, so open is not null in the branches below.
      line.Fail("\"" + verb + "\" outside a symbol");
    } else if (verb == "terminal") {
      // The coordinates get a declaration of their own because the order in which call arguments
      // are evaluated is not fixed, and the terminal id must be taken after them.
      const int x = line.Coordinate("x"), y = line.Coordinate("y");
      open->AddChild(new YASchTerminal({x, y}, line.Int("terminal id")));
    } else if (verb == "component") {
      open->AddChild(ReadComponent(line));
    } else if (verb == "line") {
      open->AddChild(ReadLine(line));
    } else if (verb == "dot") {
      const int x = line.Coordinate("x"), y = line.Coordinate("y");
      open->AddChild(new DrawDot({x, y}, line.Coordinate("radius"), 0));
    } else if (verb == "text") {
      open->AddChild(ReadText(line));
    } else if (verb == "textbox") {
      open->AddChild(ReadTextBox(line));
    } else {
      line.Fail("unknown statement \"" + verb + "\"");
    }
    // Catches surplus tokens for the statements with a fixed number of arguments, such as a word
    // after "end".
    if (!line.AtEnd()) line.Fail("more than the statement takes");
  }
  if (open) throw SymbolSourceError(file + ": symbol \"" + open->name + "\" has no \"end\"");
  return symbols;
}
