// "Program Chip": the settings path and text, and the registered tool.
#include "app/ProgramChip.h"

#include <unistd.h>

#include <filesystem>

#include "analysis/PLLManager.h"
#include "foundation/SimpleIniFile.h"
#include "platform/core/NumberText.h"
#include "platform/core/Profile.h"

namespace programchip {

// The match is case-sensitive and needs something before the extension: "amp.pll" gives "amp.txt",
// while "amp.PLL" and a bare ".pll" give nothing.
std::optional<std::string> SettingsPath(const std::string& designPath) {
  static const std::string kExtension = ".pll";
  if (designPath.size() <= kExtension.size() ||
      designPath.compare(designPath.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
    return std::nullopt;
  return designPath.substr(0, designPath.size() - kExtension.size()) + ".txt";
}

// Nothing is written to disk here; the sections are collected in memory and returned as one text,
// with "File" filled before the system adds its own.
std::string SettingsText(const std::string& designPath, const std::string& programVersion,
                         PLLManager& system) {
  SimpleIniFile ini;
  ini.SelectSection("File", true);
  ini.SetString("path", platform::FormatC("\"%s\"", designPath.c_str()).c_str(), true);
  ini.SetInt("File_Version", 1, true);
  ini.SetString("Corvelle_Version", programVersion.c_str(), true);
  ini.SelectSection(nullptr, false);
  system.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  return text;
}

std::string FindTool(const platform::Profile& profile, const std::string& chip) {
  if (chip.empty()) return {};
  const std::string path = profile.GetString(kToolGroup, chip);
  if (path.empty()) return {};
  // With an error code, a path that cannot be examined counts as no tool instead of throwing. The
  // regular-file test is needed beside the access check because directories can carry execute
  // permission too.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || ::access(path.c_str(), X_OK) != 0) return {};
  return path;
}

}  // namespace programchip
