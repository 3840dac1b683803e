// Writes a scrambled ".ldr" library from a plain library file, with the keystream the reader uses.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "library/LibraryInputStream.h"
#include "platform/core/SaveFile.h"

namespace {

// Loads a whole plain library into memory, scrambles the buffer where it lies and saves it under
// the second path. Usage gives exit status 2 for a malformed command line, while an unreadable
// input, an oversized one or a failed save ends with status 1. The size is tested before the
// scrambling, so an input over the limit returns before anything is saved.
int Usage() {
  std::fprintf(stderr,
               "usage: ldrwriter [--scramble-kind N] PLAIN.lib OUT.ldr\n"
               "  N selects the keystream; 1 (the default) is the one of VCO libraries.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int scrambleKind = 1;
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "--scramble-kind") == 0) {
    if (i + 1 >= argc) return Usage();
    char* end = nullptr;
    long k = std::strtol(argv[i + 1], &end, 10);
    // An empty argument leaves end at its start and "1x" leaves it on the x, so both are refused.
    // The range is tested on the long, before the cast to int.
    if (end == argv[i + 1] || *end != '\0' || k < 0 || k > 1000) return Usage();
    scrambleKind = static_cast<int>(k);
    i += 2;
  }
  if (argc - i != 2) return Usage();
  const char* input = argv[i];
  const char* output = argv[i + 1];

  std::ifstream in(input, std::ios::in | std::ios::binary);
  if (!in.is_open()) {
    std::fprintf(stderr, "ldrwriter: cannot read \"%s\"\n", input);
    return 1;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    std::fprintf(stderr, "ldrwriter: cannot read \"%s\"\n", input);
    return 1;
  }
  if (bytes.size() > kMaxScrambledLibrarySize) {
    std::fprintf(stderr, "ldrwriter: \"%s\" has %zu bytes; scrambled libraries hold at most %zu\n", input,
                 bytes.size(), kMaxScrambledLibrarySize);
    return 1;
  }
  ScrambleLibraryBytes(bytes.data(), bytes.size(), scrambleKind);
  platform::SaveResult saved = platform::SaveFileAtomically(output, std::string_view(bytes));
  if (!saved) {
    std::fprintf(stderr, "ldrwriter: %s\n", saved.message.c_str());
    return 1;
  }
  return 0;
}
