// Parser and interpreter of the model-definition language, with typed access to the symbols it leaves.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/HashTable.h"
#include "foundation/Symbol.h"
#include "foundation/Vector.h"

// Reads a model text from a character stream and evaluates it at once: every
// statement is an expression whose assignments create or update symbols.
// Errors are thrown as BadSyntax carrying the stream offset of the token at
// which they were found.
class SymbolParser {
 public:
  // Token types. Every single-character token has the character code as its type.
  enum TokenType : int { Name = 0, Number = 1, End = 2, Control = 3, String = 4, CR = 5, Integer = 6 };

  // Names and control words longer than this are refused.
  static constexpr int MaxNameLength = 510;
  // A number whose run of leading digits is longer than this is refused.
  static constexpr int MaxNumberDigits = 511;

  // Over a stream the caller owns and keeps alive; it must be seekable. The
  // first token is read at once.
  SymbolParser(std::istream* input, bool engineeringSuffixes);
  // Over a private copy of text.
  SymbolParser(const char* text, bool engineeringSuffixes);
  SymbolParser(const SymbolParser&) = delete;
  SymbolParser& operator=(const SymbolParser&) = delete;
  ~SymbolParser();

  // Tokens and statements.
  int NextToken(bool skipLineEnds);
  void SkipNewlines();
  void Expect(int type, bool advance);
  std::string ExpectName();
  std::string ExpectString();
  bool IsControl(const char* word) const;
  void ParseStatements();
  double ParseExpression();
  bool Evaluate(double* out);
  bool ReadBracedText(std::string& out);
  bool ReadBalancedText(std::string& out);
  static std::string TokenTypeName(int type);
  void Reset();

  // The type of the current token.
  int CurrentToken() const { return tokenType; }
  // Text of the current Name, Control or String token.
  const std::string& TokenText() const { return tokenText; }
  double NumberValue() const { return numberValue; }
  int IntegerValue() const { return integerValue; }
  int TokenPosition() const { return tokenPosition; }

  // Definitions; each returns false and changes nothing when the name exists.
  bool DefineNumber(const char* name, double value, bool predefined);
  bool DefineString(const char* name, const char* text, bool predefined);
  double GetNumberOrDefine(const char* name, double defaultValue);

  // Tests.
  bool IsDefined(const char* name) const;
  bool IsNumber(const char* name) const;
  bool IsString(const char* name) const;
  bool IsVector(const char* name) const;
  bool IsStringVector(const char* name) const;
  bool IsVectorAt(const char* name, int index, bool requireArray) const;

  // Values.
  double GetNumber(const char* name) const;
  double GetNumberOr(const char* name, double defaultValue) const;
  std::string GetString(const char* name) const;
  void GetStringOr(std::string& out, const char* name, const char* defaultText) const;
  int GetVector(const char* name, Vector<double>& out) const;
  int GetStringVector(const char* name, Vector<std::string>& out) const;
  int GetArrayDimension(const char* name) const;
  Symbol* GetArrayElement(const char* name, int index) const;
  int GetArrayVector(const char* name, int index, Vector<double>& out, bool requireArray) const;
  double GetArrayNumber(const char* name, int index, bool requireArray) const;
  const char* GetBlockText(const char* name) const;

  // Consumption bookkeeping: loaders set Symbol::Used on what they take.
  void ClearUsedFlags();
  bool ListUnusedSymbols(std::vector<std::string>& out, bool excludePredefined) const;

  // Where parsing stands, for messages.
  std::string GetCurrentLine() const;
  std::string PositionText() const;

  // The symbol table: one bucket, so iteration follows insertion order.
  HashTable<Symbol> symbols;

 private:
  // Both public constructors: over `owned` when given, else over `input`.
  SymbolParser(std::unique_ptr<std::istringstream> owned, std::istream* input, bool engineeringSuffixes);
  void Start();

  // Character access over the stream, keeping our own offset.
  int Get();
  int Peek() const;
  bool SeekTo(int offset) const;

  int ScanToken(bool skipLineEnds);
  void ScanNumber(int first);
  void ReadWord(int first, const char* tooLong);
  [[noreturn]] void Fail(const char* message, const std::string& detail = std::string()) const;

  double ParseTerm();
  double ParsePower();
  double ParsePrimary();
  double ParseNamePrimary();
  double ParseProperty(const std::string& name);
  double ParseElement(const std::string& name);
  double ParseAssignment(const std::string& name);
  double ParseElementAssignment(const std::string& name, int index);
  double ParseBlock();
  std::string ReadBlockBody(const std::string& name);
  std::unique_ptr<Symbol> ParseVectorLiteral(const char* name);
  Symbol* ParseStringVector(const char* name);
  Symbol* ParseNumberVector(const char* name);
  void ReadRange(VectorSymbol& vector, double start);
  void PushWork(int& count, double value);

  void ReplaceSymbol(Symbol* replacement);
  void RemoveSymbol(Symbol* symbol);
  Symbol* FindOrThrow(const char* name) const;

  std::unique_ptr<std::istringstream> ownedInput;  // set when constructed from a text
  std::istream* input;
  std::streambuf* buffer;
  mutable int offset;  // stream offset of the next character
  int tokenPosition;   // stream offset at which the scan for the current token began
  int lineStart;       // stream offset of the first character of the current line
  int nextLineStart;   // where the line after a CR token begins, -1 when none is pending
  int tokenType;
  double numberValue;
  Vector<double> work;  // scratch values while a vector literal is read
  std::string tokenText;
  int integerValue;
  bool engineeringSuffixes;
  bool colonIsToken;     // set while a vector literal or a block header is read
  bool skipAllLineEnds;  // set while a vector literal is read
  int primaryDepth;      // nesting of primaries now being read
  HashTable<FunctionName> functions;
};
