// Symbols of the schematic object from the symbol library.
#include "presentation/PlotSchematicLibrary.h"

#include <algorithm>

#include "presentation/PlotSchematic.h"
#include "schematic/YASchTerminal.h"
#include "schematic/YASchematicLib.h"
#include "schematic/YASubSchematic.h"

namespace {

bool FromLibrary(const std::string& name, SchematicSymbol& out) {
  const YASchematicLib* lib = GetSchematicLib(1);
  const YASubSchematic* symbol = lib ? lib->FindSubSchematic(name) : nullptr;
  if (!symbol) return false;
  SchematicSymbol found;
  found.name = name;
  for (const DrawObject* c = symbol->children.head; c; c = c->next) {
    if (c->GetTypeCode() == YASchTerminal::kTypeCode) continue;
    const DrawRect r = c->bounds.Normalised();
    found.bounds =
        found.outlines.empty()
            ? r
            : DrawRect{std::min(found.bounds.left, r.left), std::min(found.bounds.top, r.top),
                       std::max(found.bounds.right, r.right), std::max(found.bounds.bottom, r.bottom)};
    found.outlines.push_back(r);
  }
  out = std::move(found);
  return true;
}

}  // namespace

void InstallSchematicLibrarySymbolLookup() { SetSchematicSymbolLookup(&FromLibrary); }
