// Compiles object-template sources, in the order given, into one template file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "library/ELObjTemplate.h"
#include "platform/core/Archive.h"
#include "platform/core/SaveFile.h"
#include "tools/templatec/TemplateSource.h"

// Compiles the sources one after another into a single manager, so later files are checked against
// the templates of earlier ones, then serialises that manager and saves the archive. Saving waits
// until all sources have compiled: an unreadable or faulty one returns 1 with the output path
// untouched. Bad usage returns 2.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: templatec OUT.dat SOURCE...\n");
    return 2;
  }
  ELObjTemplateManager templates;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::in | std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets failbit, not badbit, so without is_open a missing file would compile as
    // empty text.
    if (!in.is_open() || in.bad()) {
      std::fprintf(stderr, "templatec: cannot read \"%s\"\n", argv[i]);
      return 1;
    }
    try {
      CompileTemplateSource(text, argv[i], templates);
    } catch (const TemplateSourceError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  platform::Archive ar = platform::Archive::ForStoring(argv[1]);
  templates.Serialize(ar);
  platform::SaveResult saved = platform::SaveArchive(argv[1], ar);
  if (!saved) {
    std::fprintf(stderr, "templatec: %s\n", saved.message.c_str());
    return 1;
  }
  return 0;
}
