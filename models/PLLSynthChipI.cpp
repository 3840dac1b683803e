// Construction of the chip-model interface's bases.
#include "models/PLLSynthChipI.h"

PLLSynthChipI::PLLSynthChipI(const char* name, YAWorkbookDocObject* parent)
    : YAWorkbookDocObject(parent), YAResultsSource(name, parent) {}

PLLSynthChipI::~PLLSynthChipI() = default;
