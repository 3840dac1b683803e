// Journey: the library editor on the shipped VCO library in the user's folder: a VCO added and the library
// saved; Ostrel's VCO guide, over the library read again, lists it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/AppFolders.h"
#include "app/AppLibraryHost.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAWorkbookView.h"
#include "app/ScrollTab.h"
#include "library/LibraryHost.h"
#include "libraryeditor/CYAApp.h"
#include "libraryeditor/DesktopLibraryPrompts.h"
#include "libraryeditor/LibraryModelEditInfoWindow.h"
#include "libraryeditor/VCOLibWBDoc.h"
#include "libraryeditor/WBFrame.h"
#include "platform/core/InstallDir.h"
#include "platform/core/Profile.h"
#include "platform/gui/ListCtrlEx.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "tests/journeys/CommandWatch.h"
#include "tests/journeys/DesignJourney.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardPropSheet.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LibraryEditor : public DesignJourney {
 protected:
  // The user's own copy of the shipped libraries, current for this version, as the library folder.
  std::string MakeUserLibraries() {
    const fs::path library = dirs.Root() / "libraries";
    fs::copy(OSTREL_BINARY_DIR "/data/libraries", library, fs::copy_options::recursive);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(library))
      if (e.is_regular_file()) fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(library / "Version.txt") << "5.8001\n";
    platform::Profile("Brenhold", "Corvelle").WriteString("5.80 FileInfo", "lib dir", library.string() + "/");
    return library.string() + "/";
  }

  // The editor as its main runs it, on one library file, its window shown and active while `act` runs.
  void InTheEditor(const std::string& file, const std::function<void(WBFrame&, VCOLibWBDoc&)>& act) {
    const QString cwd = QDir::currentPath();
    kestrane::CYAApp editor;
    editor.ReadCommandLine({file});
    // Found from the editor's place in the build's "bin" folder, beside the main program's version file.
    editor.FindHostProduct(OSTREL_BINARY_DIR "/bin/kestrane");
    ASSERT_FALSE(editor.LibraryFolder().empty()) << "the editor did not find Ostrel's library folder";
    QDir::setCurrent(QString::fromStdString(editor.LibraryFolder()));
    editor.LoadRecentFileList();
    AppFolders folders;
    folders.SetInstallFolder(platform::InstallDir());
    const std::string library = editor.LibraryFolder();
    folders.SetLibraryFolder(&library);
    AppLibraryHost host(folders);
    SetLibraryHost(&host);
    std::string error;
    EXPECT_TRUE(editor.LoadTemplates("templates.dat", error)) << error;
    {
      DesktopLibraryPrompts prompts;
      VCOLibWBDoc document(&prompts, editor.IsReferenceMode());
      WBFrame frame(editor, document);
      prompts.SetParent(&frame);
      host.SetMainWindow(&frame);
      ASSERT_TRUE(frame.OpenLibrary(editor.FileName()));
      frame.resize(1000, 700);
      frame.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
      frame.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
      act(frame, document);
      host.SetMainWindow(nullptr);
    }
    SetLibraryHost(nullptr);
    QDir::setCurrent(cwd);
  }

  // A copy of the shown model inserted, then saved.
  void AddAVCOInTheEditor(const std::string& file, std::string* added) {
    InTheEditor(file, [this, added](WBFrame& frame, VCOLibWBDoc& document) {
      const int before = frame.ModelCombo()->count();
      ASSERT_GT(before, 0);
      QToolBar* bar = frame.findChild<QToolBar*>(QStringLiteral("modelBar"));
      ASSERT_NE(bar, nullptr);
      QWidget* insertCopy = nullptr;
      for (QAction* a : bar->actions())
        if (a->text() == QStringLiteral("Insert Copy")) insertCopy = bar->widgetForAction(a);
      ASSERT_NE(insertCopy, nullptr);
      // The copy asks for its name and maker's details first.
      hands.OnDialog<LibraryModelEditInfoWindow>("name the new VCO", [](LibraryModelEditInfoWindow& info) {
        QLineEdit* name = info.NameField();
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("JRNY-120"));
        guitest::SaveRenders(&info, "journey-library-editor-model-info");
        EXPECT_TRUE(journey::ClickButton(info, "OK"));
      });
      QTest::mouseClick(insertCopy, Qt::LeftButton);
      ASSERT_TRUE(hands.WaitDone()) << hands.Failures().front();
      ASSERT_EQ(before + 1, frame.ModelCombo()->count())
          << boxes.All() << (hands.Failures().empty() ? "" : hands.Failures().front());
      *added = frame.ModelCombo()->currentText().toStdString();
      EXPECT_EQ("JRNY-120", *added);
      // The copy is made to tune the tutorial's 100 to 130 MHz: the values typed over the old ones on its
      // "Text" page, each found and selected as a double click selects it.
      QTextEdit* text = frame.TextEdit();
      ASSERT_NE(text, nullptr);
      text->setFocus();
      for (const auto& [old, typed] : {std::pair<const char*, const char*>{"F0 = 1.0G", "F0 = 115M"},
                                       {"Fmin = 0.9G", "Fmin = 90M"},
                                       {"Fmax = 1.1G", "Fmax = 140M"},
                                       {"Kv = 42M", "Kv = 12M"}}) {
        text->moveCursor(QTextCursor::Start);
        ASSERT_TRUE(text->find(QString::fromLatin1(old))) << old;
        QTest::keyClicks(text, QString::fromLatin1(typed));
      }
      guitest::SaveRenders(&frame, "journey-library-editor-added");
      ASSERT_TRUE(journey::ChooseMenu(frame, "File", "Save"));
      EXPECT_TRUE(journey::WaitFor([&] { return !document.IsModified(); }, 5000));
    });
  }
};

TEST_F(LibraryEditor, AVCOAddedAndSavedIsListedByOstrelsVCOGuideRender) {
  const std::string library = MakeUserLibraries();
  const std::string file = library + "VCO/Halvard_VCO.lib";
  ASSERT_TRUE(fs::exists(file));
  std::string added;
  AddAVCOInTheEditor(file, &added);
  if (HasFatalFailure()) return;
  ASSERT_FALSE(added.empty());
  EXPECT_NE(std::string::npos, Bytes(file).find(".model \"" + added + "\""))
      << "the saved library lacks " << added;
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();

  // Ostrel reads the library again: "PLL Configuration" on the tutorial, on to the VCO page, and its search.
  ASSERT_TRUE(OpenTutorialCopy());
  std::vector<std::string> listed;
  hands.OnDialog<WizardPropSheet>("reach the VCO page and search the libraries", [&](WizardPropSheet& sheet) {
    for (int step = 0; step < 30 && sheet.GetActivePage() && sheet.GetActivePage()->pageId != 227; ++step)
      QTest::mouseClick(sheet.NextButton(), Qt::LeftButton);
    ASSERT_NE(sheet.GetActivePage(), nullptr);
    ASSERT_EQ(227, sheet.GetActivePage()->pageId);
    ASSERT_TRUE(journey::ClickButton(*sheet.GetActivePage(), "Search VCO Libraries"));
    QTest::mouseClick(sheet.CancelButton(), Qt::LeftButton);
  });
  hands.Then(
      "see the VCO guide",
      [] {
        auto* d = journey::Hands::FrontDialog<platform::gui::SelectorGuideDialog>();
        return d && d->windowTitle() == QStringLiteral("Choose VCO");
      },
      [&] {
        platform::gui::SelectorGuideDialog& d =
            *journey::Hands::FrontDialog<platform::gui::SelectorGuideDialog>();
        platform::gui::CListCtrlEx* list = d.List();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
          for (int c = 0; c < list->columnCount(); ++c)
            listed.push_back(list->topLevelItem(i)->text(c).toStdString());
        guitest::SaveRenders(&d, "journey-library-editor-vco-guide");
        QTest::keyClick(&d, Qt::Key_Escape);
      });
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "PLL", "PLL Configuration"));
  ASSERT_TRUE(hands.WaitDone()) << hands.Failures().front();
  // The design is re-configured, not new: the chip page does not open its guide by itself.
  EXPECT_EQ(std::find(hands.DialogsSeen().begin(), hands.DialogsSeen().end(), "Select Device"),
            hands.DialogsSeen().end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), added), listed.end()) << added << " is not in the guide";
  EXPECT_EQ(1, DesignWindowCount());
}

// Every enabled button of the editor's tool bars and every enabled item of its menus, chosen one by one with
// the mouse, does something the user sees: a dialog, a message, help, the clipboard, the model shown, the
// library, its file or the window's picture. File > New comes last: it leaves an empty library.
TEST_F(LibraryEditor, EveryEnabledButtonAndMenuItemOfTheEditorDoesSomething) {
  const std::string library = MakeUserLibraries();
  // The library whose models the editor edits in its parameter list, tables among them.
  const std::string file = library + "VCO/Brenhold_Editable_VCO.lib";
  ASSERT_TRUE(fs::exists(file));
  InTheEditor(file, [&](WBFrame& frame, VCOLibWBDoc& document) {
    journey::CommandWatch watch;
    watch.Watch([this] { return std::to_string(boxes.Texts().size()); });
    watch.Watch([this] { return std::to_string(help.Contexts().size() + help.Keywords().size()); });
    watch.Watch([&frame] { return frame.TitleText().toStdString(); });
    watch.Watch([&frame] {
      return std::to_string(frame.ModelCombo()->count()) + " " +
             frame.ModelCombo()->currentText().toStdString();
    });
    watch.Watch([&document] { return std::string(document.IsModified() ? "modified" : ""); });
    watch.Watch([&document] {
      std::error_code ec;
      return std::to_string(fs::last_write_time(document.PathName(), ec).time_since_epoch().count());
    });
    watch.Watch([] { return std::string(QWhatsThis::inWhatsThisMode() ? "what's this" : ""); });
    // Each step chooses one command as the user does and names it; every enabled one is taken once.
    struct Step {
      QString name;
      std::function<bool()> enabled;
      std::function<void()> choose;
      std::function<std::string()> checked;
    };
    // The commands as the page in front offers them (each page kind has its table menu). The model bar's,
    // which change the model shown, the View items, which hide the bars, and New, which leaves an empty
    // library, come after every page's.
    const auto stepsNow = [&frame](std::vector<Step>& steps, std::vector<Step>& late) {
      for (QToolBar* bar : frame.findChildren<QToolBar*>())
        for (QAction* a : bar->actions()) {
          auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
          if (!button) continue;
          const Step step{bar->windowTitle() + QStringLiteral(" bar: ") + journey::Plain(a->text()),
                          [button] { return button->isEnabled() && button->isVisible(); },
                          [button] { QTest::mouseClick(button, Qt::LeftButton); },
                          [] { return std::string(); }};
          (a == frame.Action(WBFrame::kFileNew) ||
                   bar == frame.findChild<QToolBar*>(QStringLiteral("modelBar"))
               ? late
               : steps)
              .push_back(step);
        }
      // Exit ends the editor; a recent file is the library already open.
      for (const QString& full : journey::MenuPaths(frame)) {
        static const QRegularExpression kLeftOut(QStringLiteral("^File\\|(Exit|Recent)"));
        if (kLeftOut.match(full).hasMatch()) continue;
        const QString menu = full.section(QLatin1Char('|'), 0, 0), item = full.section(QLatin1Char('|'), 1);
        const Step step{full, [&frame, menu, item] { return journey::MenuItemEnabled(frame, menu, item); },
                        [&frame, menu, item] { EXPECT_TRUE(journey::ChooseMenu(frame, menu, item)); },
                        [&frame, menu, item] {
                          return std::string(journey::MenuItemChecked(frame, menu, item) ? "checked" : "");
                        }};
        (menu == QStringLiteral("View") || full == QStringLiteral("File|New") ? late : steps).push_back(step);
      }
    };
    // With every result current, recalculating draws the same graphs.
    const QStringList kSame{"Recalc|Manual Recalc", "Recalc|Recalc All"};
    QStringList idle, taken;
    int chosen = 0;
    // `reset` brings back, before each step, what the steps before may have changed (the model, the page).
    const auto take = [&](const std::vector<Step>& steps, const std::function<void()>& reset) {
      for (const Step& step : steps) {
        if (taken.contains(step.name)) continue;
        reset();
        if (!step.enabled()) continue;
        taken << step.name;
        const auto before = watch.Now(frame, step.checked());
        step.choose();
        QTest::qWait(50);
        if (watch.Now(frame, step.checked()) == before && !kSame.contains(step.name)) idle << step.name;
        QWhatsThis::leaveWhatsThisMode();
        ++chosen;
      }
    };
    // A model with tables, so that their pages and menus are there: chosen from the list by its keys, again
    // before each step, as the navigation commands show other models.
    QComboBox* models = frame.ModelCombo();
    const auto showModelWithTables = [models] {
      const int withTables = models->findText(QStringLiteral("BSV-2400T"));
      ASSERT_GE(withTables, 0);
      models->setFocus();
      while (models->currentIndex() != withTables)
        QTest::keyClick(models, models->currentIndex() < withTables ? Qt::Key_Down : Qt::Key_Up);
    };
    showModelWithTables();
    std::vector<Step> late;
    std::vector<std::string> pages;
    for (const auto& tab : frame.Pages()->Tabs().Tabs())
      if (tab->visible) pages.push_back(tab->name);
    ASSERT_GE(pages.size(), 2u);
    for (const std::string& page : pages) {
      const auto reset = [&] {
        showModelWithTables();
        EXPECT_TRUE(journey::ClickTab(*frame.Pages(), page)) << page;
        // The menu bar lays out the table's menu as it appears.
        QTest::qWait(20);
      };
      reset();
      std::vector<Step> steps;
      late.clear();
      stepsNow(steps, late);
      take(steps, reset);
    }
    std::stable_partition(late.begin(), late.end(),
                          [](const Step& s) { return !s.name.endsWith(QStringLiteral("New")); });
    take(late, [] {});
    // Cut, Copy and Paste stay greyed: they act on a field that holds the focus and a selection.
    for (const char* item : {"Tuning Table|Properties", "Phase Noise Table|Properties"})
      EXPECT_TRUE(taken.contains(QLatin1String(item))) << item << " was never offered";
    EXPECT_GT(chosen, 30);
    EXPECT_TRUE(idle.isEmpty()) << idle.join(QStringLiteral("\n")).toStdString();
  });
}

}  // namespace
