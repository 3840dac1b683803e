// The System with every component the layers build, wired as the document wires it.
#pragma once

#include <memory>

#include "analysis/PLLManager.h"
#include "presentation/ReportText.h"

// The makers of the auxiliary outputs, the frequency analysis, the time simulation, the report and
// the sweep; the report writes its text through the hooks.
PLLManagerParts FullSystemParts(ReportTextHooks hooks = {});

// A System made from FullSystemParts with its data flow connected: the analyses follow the
// components, the report follows the analyses and takes the sweep's points while a sweep runs.
std::unique_ptr<PLLManager> MakeFullSystem(const char* name, YAWorkbookDocObject* document,
                                           ReportTextHooks hooks = {});
