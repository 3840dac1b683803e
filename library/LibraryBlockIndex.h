// The block walk shared by the readers that index a library file: control line, name, closing control line.
#pragma once

#include <functional>
#include <string>

class YALibraryParser;

// Walks every block from the parser's current token to the end: each opens
// with the control word `blockWord` and a name on one line and closes with
// `endWord` on a line of its own (control words compared without regard to
// case). `take` gets the name, the offset of the opening control line's '.'
// and the offset just after the closing line. Throws BadSyntax ("Line %d:
// ...") at the first fault; line feeds before the first block are skipped, so
// a file of only comments has no blocks.
void WalkLibraryBlocks(YALibraryParser& parser, const std::string& blockWord, const std::string& endWord,
                       const std::function<void(const std::string& name, int start, int end)>& take);
