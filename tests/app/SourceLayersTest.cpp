// The folders' includes point only downward: a folder includes nothing from a folder that stands above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Layer {
  const char* folder;
  int level;  // a folder may include folders of its own level or lower only
};

// The layer chain as the build's folders stand; the library editor and the wizard both stand on app/.
constexpr Layer kLayers[] = {
    {"platform/core", 0}, {"foundation", 1},   {"dataflow", 2},       {"design", 3},
    {"library", 4},       {"models", 5},       {"loopfilter", 6},     {"analysis", 7},
    {"schematic", 8},     {"presentation", 9}, {"platform/gui", 10},  {"controls", 11},
    {"app", 12},          {"wizard", 13},      {"libraryeditor", 13}, {"program", 14},
};

const Layer* LayerOfInclude(const std::string& path) {
  const Layer* best = nullptr;
  for (const Layer& layer : kLayers) {
    const std::string prefix = std::string(layer.folder) + "/";
    if (path.rfind(prefix, 0) == 0 &&
        (best == nullptr || prefix.size() > std::string(best->folder).size() + 1)) {
      best = &layer;
    }
  }
  return best;
}

TEST(SourceLayers, NoFolderIncludesAFolderAboveIt) {
  const std::filesystem::path root = OSTREL_SOURCE_DIR;
  const std::regex include_line(R"re(^\s*#\s*include\s+"([^"]+)")re");
  std::vector<std::string> upward;
  for (const Layer& layer : kLayers) {
    const std::filesystem::path folder = root / layer.folder;
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      // platform/gui lies inside platform/: its files belong to it, not to platform/core.
      const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
      if (LayerOfInclude(relative) != &layer) continue;
      std::ifstream in(entry.path());
      std::string line;
      std::smatch match;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, match, include_line)) continue;
        const Layer* target = LayerOfInclude(match[1].str());
        if (target != nullptr && target->level > layer.level)
          upward.push_back(relative + " -> " + match[1].str());
      }
    }
  }
  EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

}  // namespace
