// The converter clock configuration as the wizard's start page runs it: the dialog in wizard mode.
#pragma once

class PLLContext;
class QWidget;
class WizardPage;

// Runs the configuration of the design's converter chip modally; true when Next committed it into the
// design (and set the route from `caller`, when there is one).
bool RunConverterClockDialog(PLLContext& design, WizardPage* caller);
