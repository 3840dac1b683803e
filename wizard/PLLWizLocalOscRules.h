// PLLWizLocalOscRules: the texts of the local oscillator page, apart from its controls.
#pragma once

#include <string>

class OscillatorData;
class PLLContext;

// What the local oscillator page tells the user: the LO frequencies the
// design's translation loop needs, and what a library model offers.
class PLLWizLocalOscRules {
 public:
  // Empty when the design has no translation-loop configuration.
  static std::string RequirementText(const PLLContext& design);
  // The model's single frequency, or its usable range when both limits are given; the reference page
  // describes its library models with it too.
  static std::string ModelInfo(const std::string& modelName, const OscillatorData& record);
  // The refusal of leaving with a library model that did not load; null when the page may be left.
  static const char* CheckLeave(int kindIndex, int librariesFound, const OscillatorData* libraryRecord);
};
