// Compiles a schematic symbol source into a binary symbol library.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Archive.h"
#include "platform/core/SaveFile.h"
#include "tools/schlibc/SymbolSource.h"

// Reads the whole source, lets ReadSymbolSource build the symbols, then stores their count as 32
// bits followed by the record of each in source order. The archive is made only after the source
// has parsed, so a source error returns status 1 before anything is saved.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: schlibc SOURCE OUT.lib\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::in | std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Tested after the read: an unopened stream yields an empty text, which would otherwise compile
  // to a library without symbols.
  if (!in.is_open() || in.bad()) {
    std::fprintf(stderr, "schlibc: cannot read \"%s\"\n", argv[1]);
    return 1;
  }
  try {
    const auto symbols = ReadSymbolSource(text, argv[1]);
    platform::Archive ar = platform::Archive::ForStoring(argv[2]);
    ar.WriteUInt32(static_cast<std::uint32_t>(symbols.size()));
    for (const auto& s : symbols) s->Serialize(ar);
    const platform::SaveResult saved = platform::SaveArchive(argv[2], ar);
    if (!saved) {
      std::fprintf(stderr, "schlibc: %s\n", saved.message.c_str());
      return 1;
    }
  } catch (const SymbolSourceError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
