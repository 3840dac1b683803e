// DesignWizardRunner: the new-design wizard as the application and its documents see it.
#pragma once

#include <functional>

class CYAApp;
class PLLContext;

// The wizard stands above app/ (its pages show app/'s views), so the program
// installs it with CYAApp::SetDesignWizardRunner and everything below reaches
// it through CYAApp::RunDesignWizard. It runs modally on the record and
// returns true when it ended with Finish (the record then holds the design),
// false on Cancel; the caller owns the record before and after.
using DesignWizardRunner = std::function<bool(CYAApp& app, PLLContext& design)>;
