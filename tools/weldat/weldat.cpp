// weldat OUTPUT PAGE...: writes the welcome file with the pages in the order given.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/SaveFile.h"
#include "presentation/AdFile.h"

// Reads the page files whole into memory, in binary so line ends arrive unchanged, then has
// AdFile::Write turn the list into one image to save. An unreadable page returns 1 before the
// output is touched.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: weldat OUTPUT PAGE...\n");
    return 2;
  }
  std::vector<std::string> pages;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "weldat: cannot read %s\n", argv[i]);
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    pages.push_back(text.str());
  }
  if (!platform::SaveFileAtomically(argv[1], AdFile::Write(pages))) {
    std::fprintf(stderr, "weldat: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
