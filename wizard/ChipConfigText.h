// ChipConfigText: the chip page's description of one divider configuration.
#pragma once

#include <string>

struct ChipConfigEntry;

struct ChipConfigTextOptions {
  // The chip names its outputs: the name of the divided and of the undivided output.
  bool showOutput = false;
  std::string dividedOutput;
  std::string undividedOutput;
  // Some configuration of the chip has an external inductor.
  bool hasLext = false;
  // The chip's prescaler ratio and its "FMax_PrescalerOut", for configurations that need the /N prescaler.
  int prescalerRatio = 0;
  double prescalerMaxFrequency = 0;
};

std::string ChipConfigText(const ChipConfigEntry& entry, const ChipConfigTextOptions& options);
