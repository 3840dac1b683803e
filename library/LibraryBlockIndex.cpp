// Walking the model blocks of a library file.
#include "library/LibraryBlockIndex.h"

#include <cstdio>

#include "foundation/Exceptions.h"
#include "library/YALibraryParser.h"

namespace {

// Each format must take the line number as %d first and the word as %s second, since the arguments
// are passed in that order. Text beyond 255 characters is cut.
[[noreturn]] void Fail(const YALibraryParser& parser, const char* format, const std::string& word) {
  char text[256];
  std::snprintf(text, sizeof text, format, parser.GetLine(), word.c_str());
  throw BadSyntax(parser.GetPosition(), text, "");
}

}  // namespace

void WalkLibraryBlocks(YALibraryParser& parser, const std::string& blockWord, const std::string& endWord,
                       const std::function<void(const std::string& name, int start, int end)>& take) {
  parser.SkipNewlines();
  while (parser.GetTokenKind() != YALibraryParser::END) {
    parser.SkipToContent();
    const int start = parser.GetPosition();
    if (!parser.IsControl(blockWord.c_str())) Fail(parser, "Line %d: .%s expected", blockWord);
    if (parser.NextToken() != YALibraryParser::NAME) Fail(parser, "Line %d: missing %s name", blockWord);
    const std::string name = parser.ExpectName();
    if (parser.GetTokenKind() != YALibraryParser::CR)
      Fail(parser, "Line %d: <cr> expected following .%s modelname", blockWord);
    // Whatever this stops at must be the closing word; the walk itself does not examine the
    // block's body.
    parser.SkipToContent();
    if (!parser.IsControl(endWord.c_str())) Fail(parser, "Line %d: .%s expected", endWord);
    if (parser.NextToken() != YALibraryParser::CR)
      Fail(parser, "Line %d: <cr> expected following .%s", endWord);
    // Stepping past the line end first makes the position below the block's end offset.
    parser.NextToken();
    // Blocks are handed over as they are found, so a fault further on throws after earlier ones
    // were already taken.
    take(name, start, parser.GetPosition());
    // Without this, blank lines after the last block would be taken for the start of another.
    parser.SkipNewlines();
  }
}
