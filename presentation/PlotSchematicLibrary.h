// The schematic object's symbols taken from the application's generic symbol library.
#pragma once

// Installs the lookup of the schematic object's symbols by name in "schdat.lib" (library 1):
// each drawn part of the symbol becomes one outline, terminals left out. A name the library
// lacks, or no library, finds nothing, and the object keeps its picture.
void InstallSchematicLibrarySymbolLookup();
