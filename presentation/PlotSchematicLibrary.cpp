// Symbols of the schematic object from the symbol library.
#include "presentation/PlotSchematicLibrary.h"

#include <memory>

#include "presentation/PlotSchematic.h"
#include "schematic/YASchematicLib.h"
#include "schematic/YASubSchematic.h"

namespace {

// Looks a name up in library 1 and hands out a copy of the symbol with recalculated bounds, so the
// object can move its picture apart from the library's. No library or no match answers false and
// leaves `out` untouched.
bool FromLibrary(const std::string& name, SchematicSymbol& out) {
  const YASchematicLib* lib = GetSchematicLib(1);
  const YASubSchematic* symbol = lib ? lib->FindSubSchematic(name) : nullptr;
  if (!symbol) return false;
  SchematicSymbol found;
  found.name = name;
  found.picture = std::make_unique<YASubSchematic>(*symbol);
  found.picture->RecalcBounds();
  found.bounds = found.picture->bounds;
  out = std::move(found);
  return true;
}

}  // namespace

void InstallSchematicLibrarySymbolLookup() { SetSchematicSymbolLookup(&FromLibrary); }
