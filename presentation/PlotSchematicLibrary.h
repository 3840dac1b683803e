// The schematic object's symbols taken from the application's generic symbol library.
#pragma once

// Installs the lookup of the schematic object's symbols by name in "schdat.lib" (library 1):
// the object shows a copy of the library symbol, drawn by its own objects. A name the library
// lacks, or no library, finds nothing, and the object keeps its picture.
void InstallSchematicLibrarySymbolLookup();
