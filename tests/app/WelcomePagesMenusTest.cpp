// The welcome pages send the user to menus: each menu and item a page names is where the page says.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/DesignMenu.h"

namespace {

std::string WithoutAccessKeys(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  const std::size_t tab = text.find('\t');
  return tab == std::string::npos ? text : text.substr(0, tab);
}

const platform::PopupMenu* FindMenu(const platform::MenuBar& bar, const std::string& title) {
  for (const platform::MenuPopup& popup : bar)
    if (WithoutAccessKeys(popup.text) == title) return &popup.menu;
  return nullptr;
}

bool HasItem(const platform::PopupMenu& menu, const std::string& pattern) {
  for (const platform::MenuItem& item : menu.Items())
    if (WithoutAccessKeys(item.text).find(pattern) != std::string::npos) return true;
  return false;
}

std::vector<std::string> Sentences(const std::string& page) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = page.find("\\par", from)) != std::string::npos; from = at + 4)
    out.push_back(page.substr(from, at - from));
  return out;
}

// A page names a menu as "\b Name\b0  menu"; an item it names on that menu stands before it as
// "\b Item\b0  on the \b Name\b0  menu". A menu only a design's window has must be called so, since
// the welcome pages show before any design is open.
TEST(WelcomePageTexts, EveryMenuAndItemAPageNamesIsWhereThePageSays) {
  const platform::MenuBar design = DesignMenu({});
  const platform::MenuBar main = CMainFrame::MainMenu({});
  const std::regex menuRef(R"re(\\b ([^\\]+)\\b0\s+menu)re");
  const std::regex itemOnMenu(R"re(\\b ([^\\]+)\\b0\s+on the \\b ([^\\]+)\\b0\s+menu)re");
  int menusNamed = 0;
  for (const char* name : {"page1.rtf", "page2.rtf", "page3.rtf"}) {
    std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/data/welcome/" + name);
    ASSERT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& sentence : Sentences(text.str())) {
      for (std::sregex_iterator m(sentence.begin(), sentence.end(), menuRef), end; m != end; ++m) {
        const std::string title = (*m)[1].str();
        ++menusNamed;
        const platform::PopupMenu* inDesign = FindMenu(design, title);
        const platform::PopupMenu* inMain = FindMenu(main, title);
        ASSERT_TRUE(inDesign || inMain) << name << ": no menu " << title;
        if (!inMain) {
          EXPECT_NE(sentence.find("design's window"), std::string::npos)
              << name << ": " << title << " exists only in a design's window: " << sentence;
        }
        const platform::PopupMenu& menu = inMain ? *inMain : *inDesign;
        if (sentence.find("library editor") != std::string::npos) {
          EXPECT_TRUE(HasItem(menu, "Library Editor")) << name << ": the library editor is not on " << title;
        }
      }
      for (std::sregex_iterator m(sentence.begin(), sentence.end(), itemOnMenu), end; m != end; ++m) {
        const std::string item = (*m)[1].str(), title = (*m)[2].str();
        const platform::PopupMenu* menu = FindMenu(design, title);
        if (!menu) menu = FindMenu(main, title);
        ASSERT_NE(menu, nullptr) << name << ": no menu " << title;
        EXPECT_TRUE(HasItem(*menu, item)) << name << ": " << item << " is not on " << title;
      }
    }
  }
  EXPECT_GE(menusNamed, 3);  // the pages do send the user to menus: the walk found them
}

}  // namespace
