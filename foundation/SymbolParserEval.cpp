// Statements of the model-definition language, evaluated while they are parsed.
#include <cmath>

#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"

namespace {

// Evaluates the model text during a recursive descent, with no tree in between: the expression,
// term, power and primary levels return doubles, while definitions change `symbols` as a side
// effect. The current token lives in tokenType, tokenText, integerValue and numberValue. An
// expression method starts with its first token current and leaves the first unused token current.
// NextToken overwrites these fields, so whatever is needed later is copied before advancing.
// Errors leave through Fail, and definitions made before the error are not undone here.
constexpr int kMaxArrayDimension = 100;
// The limit is also spelled out in ReadRange's error message, so change both together.
constexpr int kMaxRangeEntries = 200;
// Far beyond any model, well within the stack: a crafted text must not overflow it.
constexpr int kMaxPrimaryDepth = 1000;

// Sets a flag for the lifetime of the guard and restores it afterwards.
class FlagScope {
 public:
  // saved_ is taken before the body assigns, so nested guards on one flag unwind to the outer
  // value, also when Fail throws.
  FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

// Counts the calls in progress. The destructor also runs when Fail throws, so an abandoned
// expression does not leave the count raised.
class DepthScope {
 public:
  explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
  ~DepthScope() { --depth_; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  int& depth_;
};

// Takes int so that the end-of-file value from Peek can be passed in; it lies outside both ranges.
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordChar(int c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

// A control token that is current on entry is skipped, and the next one ends the run. Results are
// discarded, since statements act through their side effects. No separator is required: "a=1 b=2"
// is two turns of the loop.
void SymbolParser::ParseStatements() {
  if (tokenType == Control) NextToken(false);
  while (tokenType != End && tokenType != Control) {
    if (tokenType == CR || tokenType == ';')
      NextToken(false);
    else
      ParseExpression();
  }
}

// The first token must already be current. The result is true whenever the call returns, as errors
// leave by exception.
bool SymbolParser::Evaluate(double* out) {
  *out = ParseExpression();
  return true;
}

// Operators of equal rank group from the left: 8-3-2 is (8-3)-2 = 3. A block is recognised only at
// the start of an expression.
double SymbolParser::ParseExpression() {
  if (tokenType == '<') return ParseBlock();
  double value = ParseTerm();
  while (tokenType == '+' || tokenType == '-') {
    // Copied because NextToken overwrites tokenType.
    const int op = tokenType;
    NextToken(false);
    const double right = ParseTerm();
    value = op == '+' ? value + right : value - right;
  }
  return value;
}

double SymbolParser::ParseTerm() {
  double value = ParsePower();
  while (tokenType == '*' || tokenType == '/') {
    const int op = tokenType;
    NextToken(false);
    const double right = ParsePower();
    if (op == '*') {
      value *= right;
    } else {
      // Tested before dividing, so a zero divisor is reported instead of giving infinity or NaN.
      if (right == 0) Fail("Divide by zero");
      value /= right;
    }
  }
  return value;
}

// Powers bind left to right: 2^3^2 is (2^3)^2.
double SymbolParser::ParsePower() {
  double value = ParsePrimary();
  while (tokenType == '^') {
    NextToken(false);
    const double exponent = ParsePrimary();
    // Written as a negation so that NaN fails too. A sign belongs to the primary, so -2^2 means
    // (-2)^2 and fails here, while 2^-1 gives 0.5.
    if (!(value > 0)) Fail("power of negative or zero");
    value = std::pow(value, exponent);
  }
  return value;
}

double SymbolParser::ParsePrimary() {
  // Parentheses, signs, function arguments and nested assignments all recurse through this method,
  // so one counter bounds the whole descent. It includes the present call: 999 opening parentheses
  // around a number pass, 1000 fail.
  const DepthScope depth(primaryDepth);
  if (primaryDepth > kMaxPrimaryDepth) Fail("Syntax error - expression nested too deeply");
  switch (tokenType) {
    case Number: {
      const double value = numberValue;
      NextToken(false);
      return value;
    }
    case Integer: {
      const double value = integerValue;
      NextToken(false);
      return value;
    }
    case End:
      return 1;  // the text ended where a value was expected
    case '(': {
      NextToken(false);
      const double value = ParseExpression();
      if (tokenType != ')') Fail(" ) expected");
      NextToken(false);
      return value;
    }
    case '+':
      NextToken(false);
      return ParsePrimary();
    case '-':
      NextToken(false);
      return -ParsePrimary();
    case Name:
      return ParseNamePrimary();
    default:
      Fail("Bad syntax - primary expected");
  }
}

double SymbolParser::ParseNamePrimary() {
  // The token after the name decides its meaning, and reading it overwrites tokenText, hence the
  // copy.
  const std::string name = tokenText;
  NextToken(false);
  switch (tokenType) {
    case '=':
      NextToken(false);
      // An assignment is itself a value and takes the whole expression to its right: 1 + a = 2 + 3
      // sets a to 5 and yields 6.
      return ParseAssignment(name);
    case '(': {
      // A name before "(" is sought among the functions alone. The parenthesis is still current,
      // so ParsePrimary reads "(argument)" whole and f(2)^2 squares the result.
      const FunctionName* function = functions.Find(name.c_str());
      if (!function) Fail("Undefined Function - ", name);
      return function->function(ParsePrimary());
    }
    case '.':
      return ParseProperty(name);
    case '[':
      return ParseElement(name);
    default: {
      const Symbol* symbol = symbols.Find(name.c_str());
      if (!symbol) Fail("Undefined Symbol - ", name);
      return symbol->value;
    }
  }
}

// name.dim = N dimensions a new array; name.dim reads the dimension of one.
double SymbolParser::ParseProperty(const std::string& name) {
  NextToken(false);
  if (tokenType != Name || tokenText != "dim") Fail("Undefined property of - ", name);
  NextToken(false);
  if (tokenType == '=') {
    NextToken(false);
    // The dimension must be a literal integer from 0 to 100; an expression is not accepted.
    if (tokenType != Integer || integerValue < 0 || integerValue > kMaxArrayDimension)
      Fail("bad .dim for ", name);
    const int dimension = integerValue;
    // An existing symbol is left as it is, neither resized nor cleared, and the statement still
    // yields N.
    if (!symbols.Find(name.c_str())) {
      auto* array = new ArraySymbol(name.c_str());
      array->SetDimension(dimension);
      symbols.Add(array);
    }
    NextToken(false);
    return dimension;
  }
  const Symbol* symbol = symbols.Find(name.c_str());
  // Kind 6 is what makes the cast to ArraySymbol valid.
  if (!symbol || symbol->Kind() != 6) Fail("Undefined property of - ", name);
  return static_cast<const ArraySymbol*>(symbol)->dimension;
}

double SymbolParser::ParseElement(const std::string& name) {
  NextToken(false);
  // The subscript is a literal integer, counted from 0.
  if (tokenType != Integer) Fail("Bad index for - ", name);
  const int index = integerValue;
  const Symbol* symbol = symbols.Find(name.c_str());
  if (!symbol || symbol->Kind() != 6) Fail("Dimension array before using subscripts - ", name);
  NextToken(false);
  if (tokenType != ']') Fail("missing ']' for - ", name);
  NextToken(false);
  if (tokenType == '=') {
    NextToken(false);
    // The index is passed on rather than the symbol, since evaluating the value may replace the
    // array.
    return ParseElementAssignment(name, index);
  }
  const Symbol* element = static_cast<const ArraySymbol*>(symbol)->GetElement(index);
  if (!element) Fail("Undefined array element of - ", name);
  return element->value;
}

double SymbolParser::ParseAssignment(const std::string& name) {
  if (tokenType == String) {
    // The symbol is built before NextToken overwrites tokenText. A string replaces a symbol of any
    // kind.
    ReplaceSymbol(new StringSymbol(name.c_str(), tokenText));
    NextToken(false);
    return 0;
  }
  if (tokenType == '{') {
    // Tested before parsing so that a taken name fails early. The second test, after Add, covers a
    // literal such as v = {v = 1, 2}, whose first element defines v. A non-null result from Add
    // means the table did not take the vector.
    if (symbols.Find(name.c_str())) Fail("Vector Name already used: ", name);
    Symbol* vector = ParseVectorLiteral(name.c_str()).release();
    const double value = vector->value;
    if (symbols.Add(vector)) {  // the literal itself defined the name
      delete vector;
      Fail("Vector Name already used: ", name);
    }
    return value;
  }
  // Assigning a number to an existing string or vector keeps the symbol and its kind and changes
  // just its value field.
  const double value = ParseExpression();
  // Looked up only now: the expression may itself have created or replaced the symbol.
  if (Symbol* existing = symbols.Find(name.c_str()))
    existing->value = value;
  else
    symbols.Add(new Symbol(name.c_str(), value));
  return value;
}

// An element outside the dimension evaluates its value and stores nothing.
double SymbolParser::ParseElementAssignment(const std::string& name, int index) {
  // The array is found again after the value is read: the value may replace it.
  auto arrayNow = [this, &name]() -> ArraySymbol* {
    Symbol* symbol = symbols.Find(name.c_str());
    return symbol && symbol->Kind() == 6 ? static_cast<ArraySymbol*>(symbol) : nullptr;
  };
  // Rejects a null array as well, so it doubles as the test that the name still denotes an array.
  // With dimension 3, indexes 0 to 2 pass.
  auto inside = [index](const ArraySymbol* array) { return array && index >= 0 && index < array->dimension; };
  if (tokenType == String) {
    std::string text = tokenText;
    NextToken(false);
    if (ArraySymbol* array = arrayNow(); inside(array)) {
      array->DeleteElement(index);
      array->SetElement(index, new StringSymbol(name.c_str(), std::move(text)));
    }
    return 0;
  }
  if (tokenType == '{') {
    if (ArraySymbol* array = arrayNow(); array && array->GetElement(index))
      Fail("Vector Name already used: ", name);
    std::unique_ptr<Symbol> vector = ParseVectorLiteral(name.c_str());
    const double value = vector->value;
    ArraySymbol* array = arrayNow();
    // Ownership passes to the array only once SetElement has accepted the vector; otherwise the
    // unique_ptr frees it.
    if (inside(array) && array->SetElement(index, vector.get())) vector.release();
    return value;
  }
  const double value = ParseExpression();
  if (ArraySymbol* array = arrayNow(); inside(array)) {
    if (Symbol* element = array->GetElement(index))
      element->value = value;
    else
      array->SetElement(index, new Symbol(name.c_str(), value));
  }
  return value;
}

// <name[:inherited]>raw text</name>: the text is kept as it stands, after the inherited block's text.
double SymbolParser::ParseBlock() {
  NextToken(false);
  if (tokenType != Name) Fail(" Block name expected");
  const std::string name = tokenText;
  std::string text;
  {
    // The colon has to be a token of its own for the inherited name to be seen. The guard ends
    // before the raw body is read.
    FlagScope colon(colonIsToken, true);
    NextToken(false);
    if (tokenType == ':') {
      NextToken(false);
      if (tokenType != Name) Fail(" Inherited Block name expected");
      const Symbol* inherited = symbols.Find(tokenText.c_str());
      if (!inherited || inherited->Kind() != 4) Fail(" Missing Inherited Block definition", tokenText);
      // A copy of the inherited text as it stands now; the inherited block must already be
      // defined.
      text = static_cast<const BlockSymbol*>(inherited)->text;
      NextToken(false);
    }
    if (tokenType != '>') Fail(" Missing '>' after Block name", name);
  }
  // ">" is still the current token, so raw reading begins right behind it. A NextToken before this
  // call would swallow part of the body.
  text += ReadBlockBody(name);
  auto* block = new BlockSymbol(name.c_str(), std::move(text));
  if (symbols.Add(block)) delete block;  // a block of that name stays as it was
  NextToken(false);
  return 0;
}

// Raw characters up to "</name>"; a closing tag with another name is part of the text.
std::string SymbolParser::ReadBlockBody(const std::string& name) {
  constexpr int eof = std::char_traits<char>::eof();
  std::string text;
  // Kept locally and stored in lineStart only when the closing tag is found.
  int lastLineStart = lineStart;
  for (;;) {
    const int c = Get();
    if (c == eof) {
      const std::string message = " Missing end of block for <" + name + "> ";
      Fail(message.c_str());
    }
    if (c == '\n') lastLineStart = offset;
    if (c != '<' || Peek() != '/') {
      text.push_back(static_cast<char>(c));
      continue;
    }
    Get();
    std::string closing;
    if (IsLetter(Peek()))
      while (IsWordChar(Peek())) closing.push_back(static_cast<char>(Get()));
    // "</" must be followed by a letter, even in the middle of the text.
    if (closing.empty()) Fail(" Block name expected after '</'");
    // The ">" must follow the name directly, so "</name >" counts as text.
    if (closing == name && Peek() == '>') {
      Get();
      lineStart = lastLineStart;
      return text;
    }
    // The character that ended the name is still unread and goes through the loop: in block a,
    // "</ab>" adds "</ab" here and ">" on the next turn.
    text += "</" + closing;
  }
}

std::unique_ptr<Symbol> SymbolParser::ParseVectorLiteral(const char* name) {
  std::unique_ptr<Symbol> vector;
  {
    FlagScope colon(colonIsToken, true);
    FlagScope lineEnds(skipAllLineEnds, true);
    NextToken(false);
    // The first token settles the type of the whole vector. Both parsers return with "}" current.
    vector.reset(tokenType == String ? ParseStringVector(name) : ParseNumberVector(name));
  }
  // The closing "}" is current; what follows is read with the flags restored.
  NextToken(false);
  return vector;
}

Symbol* SymbolParser::ParseStringVector(const char* name) {
  std::vector<std::string> texts;
  std::string defaultText;
  for (;;) {
    // The current token is a string on every turn: the caller checked the first and the comma
    // branch checks the rest. A trailing comma therefore fails.
    texts.push_back(tokenText);
    NextToken(false);
    if (tokenType == ',') {
      NextToken(false);
      if (tokenType != String) Fail("all elements must be strings ");
      continue;
    }
    if (tokenType == ';') {
      NextToken(false);
      if (tokenType != String) Fail("default element must be string ");
      defaultText = tokenText;
      NextToken(false);
      if (tokenType != '}') Fail("Missing '}' after default value ");
      break;
    }
    if (tokenType == '}') break;
    if (tokenType == End) Fail("Missing '}' ");
    Fail("Missing ',' ");
  }
  // Created after the last syntax check, so a Fail above has no raw pointer to free.
  auto* vector = new VectorOfStringsSymbol(name);
  vector->count = static_cast<int>(texts.size());
  vector->values.dimension(vector->count);
  for (int i = 0; i < vector->count; ++i) vector->values[i] = texts[static_cast<std::size_t>(i)];
  vector->defaultText = defaultText;
  return vector;
}

// Doubles the buffer from 64 entries when full, keeping its contents; the 65th value makes it 128.
// The caller holds the count, because work.n is the capacity.
void SymbolParser::PushWork(int& count, double value) {
  if (count >= work.n) work.Resize(work.n > 0 ? work.n * 2 : 64);
  work[count++] = value;
}

Symbol* SymbolParser::ParseNumberVector(const char* name) {
  // Held by a unique_ptr because the expressions below may throw.
  auto vector = std::make_unique<VectorSymbol>(name);
  if (tokenType == '}') return vector.release();
  int count = 0;
  const double first = ParseExpression();
  if (tokenType == ':') {
    ReadRange(*vector, first);
    return vector.release();
  }
  PushWork(count, first);
  for (;;) {
    if (tokenType == ',') {
      NextToken(false);
      PushWork(count, ParseExpression());
      continue;
    }
    if (tokenType == ';') {
      NextToken(false);
      // The default goes into the field that a plain use of the name reads: after v = {1, 2; 7}, v
      // evaluates to 7. hasDefault tells a given 0 from none.
      vector->value = ParseExpression();
      vector->hasDefault = true;
      if (tokenType != '}') Fail("Missing '}' after default value ");
      break;
    }
    if (tokenType == '}') break;
    if (tokenType == End) Fail("Missing '}' ");
    Fail("Missing ',' ");
  }
  vector->count = count;
  vector->values.dimension(count);
  for (int i = 0; i < count; ++i) vector->values[i] = work[i];
  return vector.release();
}

// {start:inc:stop[;default]}, with ":" current after start.
void SymbolParser::ReadRange(VectorSymbol& vector, double start) {
  NextToken(false);
  const double inc = ParseExpression();
  if (inc == 0) Fail("Zero 'inc' value in array syntax {start:inc:stop[;default]} ");
  if (tokenType != ':') Fail("Bad array syntax {start:inc:stop[;default]} ");
  NextToken(false);
  const double stop = ParseExpression();
  // Rounds the number of steps to the nearest whole and adds one, so rounding error cannot drop
  // the last entry: {0:0.1:1} gives floor(11.5) = 11. The last entry may pass stop by up to half a
  // step: {0:4:10} gives 0, 4, 8, 12.
  const double entries = std::floor((stop - start) / inc + 1.5);
  // Both limits are tested on the double, before the cast to int, so a huge quotient cannot
  // overflow. The negated test below also catches NaN and an inc that points away from stop.
  if (entries > kMaxRangeEntries) Fail("> 200 entries in array syntax {start:inc:stop[;default]} ");
  if (!(entries >= 2)) Fail("< 2 entries in array syntax {start:inc:stop[;default]} ");
  const int count = static_cast<int>(entries);
  vector.count = count;
  vector.values.dimension(count);
  // Multiplying instead of adding inc repeatedly keeps rounding errors from building up.
  for (int i = 0; i < count; ++i) vector.values[i] = start + i * inc;
  if (tokenType == ';') {
    NextToken(false);
    vector.value = ParseExpression();
    vector.hasDefault = true;
    if (tokenType != '}') Fail("Missing '}' after default value ");
  } else if (tokenType != '}') {
    Fail("Missing '}' after array definition");
  }
}

// Replaces any symbol of the same name; the new one goes to the end of the table's order.
void SymbolParser::ReplaceSymbol(Symbol* replacement) {
  // The old symbol goes first because Add does not take a name already in the table.
  if (Symbol* existing = symbols.Find(replacement->name)) RemoveSymbol(existing);
  symbols.Add(replacement);
}

void SymbolParser::RemoveSymbol(Symbol* symbol) {
  // The bucket must come from the same hash that filed the symbol. The table's count is adjusted
  // by hand, and only if the bucket really held the symbol.
  Slist<Symbol>& bucket = symbols.buckets[HashBucket(HashName(symbol->name), symbols.nbuckets)];
  if (bucket.Delete(symbol)) --symbols.count;
}
