// Helpers shared by the per-kind library readers: model framing, key forms and key-check errors.
#pragma once

#include <cstdint>
#include <string>

class BadSyntax;
class SymbolParser;
class YALibraryManager;

namespace modelkeys {

// String-table numbers of the key-check errors are this plus the error number.
constexpr int kKeyErrorBase = 1000;

// Text of a key-check error's string-table number; empty for a number without one.
std::string KeyErrorText(int messageId);
// A key-check error: no position, only the string-table number of `error`.
[[noreturn]] void ThrowKeyError(int error);

// "TRUE"/"true" as 1 and "FALSE"/"false" as 0.
void DefineTruthNames(SymbolParser& parser);

// Steps over ".model NAME", runs the body's statements and stops at
// ".endmodel"; returns the name the text gives.
std::string ParseModelFrame(SymbolParser& parser);

// "Syntax Error in model NAME: MESSAGE DETAIL"; a key-check error shows its
// string-table text with an empty detail. Without `blankBeforeDetail` message
// and detail are joined directly.
std::string SyntaxErrorText(const std::string& model, const BadSyntax& error, bool blankBeforeDetail);

// Reads model `name` of the open library into `text`; false when it is not
// listed, is empty or cannot be read.
bool ReadNamedModel(YALibraryManager& library, const std::string& name, std::string& text);

// The key's text, only when the key is defined and holds a string.
bool ReadText(SymbolParser& parser, const char* key, std::string& out);
// The key's number (times `scale`), only when the key is defined; `bit` is then added to `flags`.
bool ReadFlagged(SymbolParser& parser, const char* key, double& out, std::uint32_t bit, std::uint32_t& flags,
                 double scale = 1);

}  // namespace modelkeys
