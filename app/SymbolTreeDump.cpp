// The results tree dump, one symbol at a time, depth first.
#include "app/SymbolTreeDump.h"

#include <algorithm>
#include <string>

#include "dataflow/YAResult.h"
#include "dataflow/YASymbol.h"

// Writes a symbol, its results and then its children by recursion, and returns how many symbols it
// wrote. The level sets only the indent and is clamped from 0 to 30: level 2 gives four spaces,
// level 40 gives sixty, and deeper symbols are still written.
int DumpSymbolTree(YASymbol& symbol, int level, std::ostream& out) {
  const std::string indent(2 * static_cast<std::size_t>(std::clamp(level, 0, 30)), ' ');
  out << indent << "Symbol: " << symbol.GetName() << "\n";
  if (symbol.IsResultsSource()) {
    out << indent << "  has " << symbol.CountResults() << " results\n";
    for (YAResult* r = symbol.FirstResult(); r; r = symbol.NextResult(r))
      out << indent << "  - " << r->GetName() << (r->IsPlaceholder() ? "  -- is placeholder\n" : "\n");
  } else {
    out << indent << "  has no results\n";
  }
  // Counts this symbol itself, so one with two childless children returns 3.
  int written = 1;
  if (symbol.HasChildren()) {
    out << indent << "  has " << symbol.CountChildren() << " symbols\n";
    for (YASymbol* child = symbol.FirstChild(); child; child = symbol.NextChild(child))
      written += DumpSymbolTree(*child, level + 1, out);
  }
  return written;
}
