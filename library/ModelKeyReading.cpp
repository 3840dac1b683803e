// Model framing, key forms and the texts of key-check errors for the per-kind library readers.
#include "library/ModelKeyReading.h"

#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"
#include "library/YALibraryManager.h"

namespace modelkeys {

// Gives library readers a common way to step through a model, fetch optional keys and word their
// errors. A failed key check travels as a number: ThrowKeyError adds the base and throws, and
// SyntaxErrorText later turns that number back into words through KeyErrorText. The Read helpers
// report a missing key by returning false, which leaves the caller's value untouched.
std::string KeyErrorText(int messageId) {
  // Message 1303 less the base of 1000 selects case 303; a number outside the list ends in the
  // empty text.
  switch (messageId - kKeyErrorBase) {
    case 300:
      return "Error 300: Kv, F1 or TuningTable must be defined for VCO";
    case 301:
      return "Error 301: Number of TuningTable entries must be >4 and even.";
    case 302:
      return "Error 302: Voltage entries in TuningTable must increase";
    case 303:
      return "Error 303:  Number of entries in phase noise table must be >= 2 and even.";
    case 304:
      return "Error 304: Frequencies in phase noise table must be > 0 and increasing.";
    case 305:
      return "Error 305: Noise entries in phase noise table must be in range -300dBc/Hz to 0dBc/Hz.";
    case 306:
      return "Error 306: Number of entries in multiband tuning table must be >= 6 and a multiple of 3";
    case 307:
      return "Error 307:  Must have at least one phase noise measurement frequency";
    default:
      return {};
  }
}

void ThrowKeyError(int error) { throw BadSyntax(-1, kKeyErrorBase + error); }

// Both spellings are defined, all capitals and all small; a mixed form such as "True" is not among
// them.
void DefineTruthNames(SymbolParser& parser) {
  parser.DefineNumber("TRUE", 1, false);
  parser.DefineNumber("true", 1, false);
  parser.DefineNumber("FALSE", 0, false);
  parser.DefineNumber("false", 0, false);
}

std::string ParseModelFrame(SymbolParser& parser) {
  parser.SkipNewlines();
  parser.IsControl("model");
  parser.NextToken(false);
  // A name may be quoted or bare, and the two kinds of token need different calls.
  std::string name =
      parser.CurrentToken() == SymbolParser::String ? parser.ExpectString() : parser.ExpectName();
  parser.SkipNewlines();
  // The assignments take effect in the parser here, so keys can be read from it once this function
  // returns.
  parser.ParseStatements();
  parser.IsControl("endmodel");
  return name;
}

std::string SyntaxErrorText(const std::string& model, const BadSyntax& error, bool blankBeforeDetail) {
  std::string message = error.message;
  std::string detail = error.detail;
  // A nonzero number marks a key-check error, whose own message and detail are replaced; other
  // errors keep the parser's words.
  if (error.messageId != 0) {
    message = KeyErrorText(error.messageId);
    detail.clear();
  }
  return "Syntax Error in model " + model + ": " + message + (blankBeforeDetail ? " " : "") + detail;
}

bool ReadNamedModel(YALibraryManager& library, const std::string& name, std::string& text) {
  const int index = library.FindModel(name);
  // A negative index means the name is not listed, and must be ruled out before the size is asked
  // for.
  if (index < 0 || library.GetModelSize(index) <= 0) return false;
  return library.ReadModelText(index, text);
}

bool ReadText(SymbolParser& parser, const char* key, std::string& out) {
  // A key that holds a number counts as absent, and out keeps its value.
  if (!parser.IsDefined(key) || !parser.IsString(key)) return false;
  out = parser.GetString(key);
  return true;
}

bool ReadFlagged(SymbolParser& parser, const char* key, double& out, std::uint32_t bit, std::uint32_t& flags,
                 double scale) {
  if (!parser.IsDefined(key)) return false;
  // With a scale of 1e6, a key set to 5 gives 5e6; the bit records that the value came from the
  // model.
  out = parser.GetNumber(key) * scale;
  flags |= bit;
  return true;
}

}  // namespace modelkeys
