// The libraries of a catalogue folder, listed by file title.
#include "library/LibraryTitles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/SelectorGuide.h"

namespace {

// Lists library files of a folder in a fixed order and uses that list to recompile outdated
// caches. Lower gives the caseless form behind both the sort and the maker test;
// RefreshLibraryCaches walks the sorted titles and leaves judging and compiling to the two
// callbacks.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::vector<std::string> ListLibraryTitles(const std::string& folder, const std::string& extension) {
  std::vector<std::string> titles;
  std::error_code ec;
  // Errors go to ec instead of being thrown: a folder that cannot be opened gives an empty list.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) continue;
    const std::filesystem::path& p = it->path();
    // The comparison is exact, so "A.LIB" is not listed for ".lib".
    if (p.extension().string() != extension) continue;
    titles.push_back(p.stem().string());
  }
  // Ties in letter case fall back to the bytes, so the order never depends on the listing.
  std::sort(titles.begin(), titles.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
  });
  return titles;
}

bool IsMakerLibraryNoCase(const std::string& title) { return Lower(title) == Lower(kMakerLibraryTitle); }

void RefreshLibraryCaches(const std::string& folder, platform::StatusBox* status,
                          bool (*isStale)(const std::string& library, const std::string& cache),
                          bool (*compile)(const std::string& library, const std::string& cache)) {
  if (status) status->SetStatusText("Searching for libraries");
  for (const std::string& title : ListLibraryTitles(folder, ".lib")) {
    // The folder must end with its separator, as the title is appended directly: "libs/" and "abc"
    // give "libs/abc.lib" and "libs/abc.sfm".
    const std::string library = folder + title + ".lib", cache = folder + title + ".sfm";
    if (!isStale(library, cache)) continue;
    if (status) status->SetStatusText("Compiling library: " + library);
    compile(library, cache);
  }
}
