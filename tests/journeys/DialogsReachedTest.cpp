// A scan of the program's source: every dialog class of the GUI folders is made somewhere in the program
// other than its own files, so none is built and left unreached. The journeys that choose every menu,
// tool-bar and right-click item drive them there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A mention in a comment reaches nothing. (By hand: the library's regular expressions over the whole
// program's source take minutes under the sanitizers.)
std::string WithoutComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = std::string::npos;
    if (text.compare(i, 2, "//") == 0) {
      end = std::min(text.find('\n', i), text.size());
    } else if (text.compare(i, 2, "/*") == 0) {
      end = text.find("*/", i + 2);
      if (end != std::string::npos) end += 2;
    }
    if (end == std::string::npos) {
      out += text[i++];
    } else {
      out += ' ';
      i = end;
    }
  }
  return out;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// name stands in text as a whole word.
bool HasWord(const std::string& text, const std::string& name) {
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at == 0 || !IsWordChar(text[at - 1])) && (end == text.size() || !IsWordChar(text[end]))) return true;
  }
  return false;
}

struct Declared {
  std::string header;
  std::set<std::string> bases;
};

// Every class of the folder's headers, with its public bases and the header that declares it.
void ReadClasses(const fs::path& folder, std::map<std::string, Declared>& classes) {
  static const std::regex kClass(R"(class\s+(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{)");
  static const std::regex kBase(R"((?:public|protected|private)\s+([\w:]+))");
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    if (e.path().extension() != ".h") continue;
    const std::string text = Text(e.path());
    for (std::sregex_iterator m(text.begin(), text.end(), kClass), end; m != end; ++m) {
      Declared& d = classes[(*m)[1]];
      d.header = e.path().string();
      const std::string bases = (*m)[2];
      for (std::sregex_iterator b(bases.begin(), bases.end(), kBase); b != end; ++b) d.bases.insert((*b)[1]);
    }
  }
}

TEST(DialogsReached, EveryDialogClassOfTheGuiFoldersIsMadeByTheProgram) {
  const fs::path root = OSTREL_SOURCE_DIR;
  std::map<std::string, Declared> classes;
  for (const char* folder : {"platform/gui", "controls", "app", "wizard", "libraryeditor"})
    ReadClasses(root / folder, classes);
  // The dialogs: QDialog and every class that derives from one, however deep.
  std::set<std::string> dialogs{"QDialog"};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [name, d] : classes)
      for (const std::string& base : d.bases)
        if (dialogs.count(base) && dialogs.insert(name).second) grew = true;
  }
  dialogs.erase("QDialog");
  ASSERT_GT(dialogs.size(), 40u) << "the scan found too few dialogs to mean anything";

  // The program's own sources, tests left out.
  std::map<std::string, std::string> sources;
  for (const char* folder : {"platform/gui", "controls", "app", "wizard", "libraryeditor", "program",
                             "analysis", "presentation", "schematic", "dataflow", "library", "design"})
    for (const fs::directory_entry& e : fs::directory_iterator(root / folder))
      if (e.path().extension() == ".cpp" || e.path().extension() == ".h")
        sources[e.path().string()] = WithoutComments(Text(e.path()));
  const auto elsewhere = [&sources](const std::string& name, const std::string& own) {
    for (const auto& [path, text] : sources)
      if (fs::path(path).replace_extension().string() != own && HasWord(text, name)) return true;
    return false;
  };
  static const std::regex kInstaller(R"(\bvoid\s+(Install\w+)\s*\()");
  std::set<std::string> reached;
  for (const std::string& dialog : dialogs) {
    const Declared& d = classes[dialog];
    const std::string own = fs::path(d.header).replace_extension().string();
    // Made elsewhere, or made by an installer of its own files that the program calls.
    bool made = elsewhere(dialog, own);
    const std::string header = sources[d.header];
    for (std::sregex_iterator m(header.begin(), header.end(), kInstaller), end; !made && m != end; ++m)
      made = elsewhere((*m)[1], own);
    if (made) reached.insert(dialog);
  }
  for (const std::string& dialog : dialogs) {
    // A base is reached through the dialogs made from it.
    bool made = reached.count(dialog) != 0;
    for (const auto& [name, other] : classes)
      if (other.bases.count(dialog) && reached.count(name)) made = true;
    EXPECT_TRUE(made) << dialog << " (" << classes[dialog].header << ") is made nowhere in the program";
  }
}

}  // namespace
