// "Program Chip": the settings file a chip-programming tool reads beside the design, and finding the tool.
#pragma once

#include <optional>
#include <string>

class PLLManager;
namespace platform {
class Profile;
}

namespace programchip {

// The profile group that names one chip-programming tool per chip.
constexpr const char* kToolGroup = "Chip Prog";
constexpr const char* kSaveQuestion = "This will save your changes";
constexpr const char* kNotAPllPath =
    "Error: Filename must end in .pll, change filename with SaveAs and program again";

// The design's path with its final ".pll" replaced by ".txt"; nothing for any other path, so that
// the settings can never be written over the design or beside a file that is not one.
std::optional<std::string> SettingsPath(const std::string& designPath);

// The whole settings text: section "File" with the design's path in quotes, the file version 1 and
// the program's major.minor version, then the System's own sections.
std::string SettingsText(const std::string& designPath, const std::string& programVersion,
                         PLLManager& system);

// The tool registered for a chip: a non-empty text naming an existing executable regular file;
// empty otherwise.
std::string FindTool(const platform::Profile& profile, const std::string& chip);

}  // namespace programchip
