// The transmit translation-loop configuration as the translation-loop options page runs it.
#pragma once

#include <string>

class PLLContext;
class WizardPage;

// Runs the configuration of the design's translation loop modally, in wizard mode when there is a
// caller; true when OK or Next committed it into the design (and set the route from `caller`).
// `options` are the PFD chip's bits (N divider 0x1, invert function 0x4) and 0x2 for a loop with a
// variable reference divider.
bool RunTxLoopConfigDialog(PLLContext& design, WizardPage* caller, const std::string& pfdChipName,
                           int options);
