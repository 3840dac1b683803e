// Default answers of a parameter owner: refuse every change, ignore every event.
#include "dataflow/YAUpdateSource.h"

YAUpdateSource::~YAUpdateSource() = default;

int YAUpdateSource::CheckUpdate(int) { return 0; }

int YAUpdateSource::Notify(int, int, int) { return 0; }

int YAUpdateSource::SwitchChanged(int, int, int) { return 0; }

int YAUpdateSource::IsIconReadOnly(int) { return 0; }

std::string YAUpdateSource::GetIconText(int) { return std::string(); }
