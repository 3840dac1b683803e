// The text dump of a workbook's results tree (symbols, their results and children), a diagnostic.
#pragma once

#include <ostream>

class YASymbol;

// Writes the symbol and everything below it, indented two spaces a level (at most 30 levels deep);
// returns the number of symbols written.
int DumpSymbolTree(YASymbol& symbol, int level, std::ostream& out);
