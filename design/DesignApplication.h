// DesignApplication: what a design record takes from the running application.
#pragma once

#include <string>

class PLLDefaults;

// The application shell fills the running one at start-up; until then it holds
// no defaults (the sub-records then use PLLDefaults::Application) and empty
// library names.
struct DesignApplication {
  const PLLDefaults* defaults = nullptr;
  // Copied into a new design's chip, VCO and reference library names.
  std::string chipLibraryFile;
  std::string vcoLibraryFile;
  std::string referenceLibraryFile;

  static DesignApplication& Running();
};
