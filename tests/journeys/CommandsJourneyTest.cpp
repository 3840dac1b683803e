// Journeys through commands that open what they name: PLL > PLL Options, Properties on a parameter's row,
// PLL Configuration run through unchanged, Help > Evaluation Boards, and the help topics the Help menu asks
// for.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "analysis/PLLManager.h"
#include "analysis/PLLOptions.h"
#include "analysis/PLLSweepAnalysis.h"
#include "analysis/ProgramDetails.h"
#include "app/CChildFrame.h"
#include "app/CEdListViewWidget.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAView.h"
#include "app/HelpTopics.h"
#include "app/InformationBox.h"
#include "app/PLLWorkbookDoc.h"
#include "app/StartupDialogs.h"
#include "app/TarvisOptionsDlg.h"
#include "app/TextLoggingView.h"
#include "controls/ELDoublePropertySheet.h"
#include "controls/PLLOptionsDialog.h"
#include "dataflow/EdListRow.h"
#include "design/LoopFilterType.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "library/ChipSelectorGuide.h"
#include "library/LibraryMaintenanceDialogs.h"
#include "library/PrescalerSelectorGuide.h"
#include "library/VCOSelectorGuide.h"
#include "loopfilter/LoopFilterManager.h"
#include "presentation/EditPlotMaskData.h"
#include "presentation/ReportOptionPages.h"
#include "schematic/CYADoc.h"
#include "schematic/DrawObject.h"
#include "tests/journeys/CommandWatch.h"
#include "tests/journeys/DesignJourney.h"
#include "wizard/ChipConfigGuide.h"
#include "wizard/ConfigKDV764x.h"
#include "wizard/ConfigTxLoopKSX5563.h"
#include "wizard/ExactFreqCalc.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardPropSheet.h"

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Retype(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

class Commands : public DesignJourney {
 protected:
  std::string Stalled() const { return hands.Failures().empty() ? "timed out" : hands.Failures().front(); }
  PLLOptions& Options() { return Document()->GetSystem()->GetOptions(); }
  // Saves the design where it is, with the clock the file records held still.
  std::string SaveAndRead() {
    Document()->SetClock([] { return 0u; });
    EXPECT_TRUE(journey::ChooseMenu(Frame(), "File", "Save"));
    return Bytes(Document()->GetDocumentPath());
  }
};

// PLL > PLL Options opens the dialog on the design's options; OK takes the typed count and the chosen
// series into the design, which is saved with them and opens with them; Cancel leaves them.
TEST_F(Commands, PLLOptionsOpensOnTheDesignsOptionsAndOkKeepsThemThroughASave) {
  ASSERT_TRUE(OpenTutorialCopy());
  const PLLOptions before = Options();
  hands.OnDialog<PLLOptionsDialog>("look, then cancel a change", [&](PLLOptionsDialog& d) {
    EXPECT_EQ(d.SpurCount()->text(), QString::number(before.referenceSpurs));
    EXPECT_EQ(d.Resistors()->checkedId(), before.resistorSeries);
    EXPECT_EQ(d.Capacitors()->checkedId(), before.capacitorSeries);
    EXPECT_EQ(d.Sampling()->isChecked(), before.sampling != 0);
    EXPECT_EQ(d.Spline()->isChecked(), before.cubicSpline != 0);
    Retype(d.SpurCount(), "4");
    QTest::mouseClick(d.Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "PLL", "PLL Options"));
  ASSERT_TRUE(hands.WaitDone()) << Stalled();
  EXPECT_EQ(Options().referenceSpurs, before.referenceSpurs);

  hands.OnDialog<PLLOptionsDialog>("five spurs, exact resistors, E96 capacitors", [](PLLOptionsDialog& d) {
    Retype(d.SpurCount(), "5");
    QTest::mouseClick(d.Resistors()->button(PLLOptions::kExact), Qt::LeftButton);
    QTest::mouseClick(d.Capacitors()->button(PLLOptions::kE96), Qt::LeftButton);
    QTest::mouseClick(d.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "PLL", "PLL Options"));
  ASSERT_TRUE(hands.WaitDone()) << Stalled();
  EXPECT_EQ(Options().referenceSpurs, 5);
  EXPECT_EQ(Options().resistorSeries, PLLOptions::kExact);
  EXPECT_EQ(Options().capacitorSeries, PLLOptions::kE96);
  EXPECT_TRUE(Document()->IsModified()) << "a change of the options is a change of the design";
  const std::string path = Document()->GetDocumentPath();
  SaveAndRead();
  Stop();
  ASSERT_TRUE(Start({path}));
  ASSERT_NE(Document(), nullptr);
  EXPECT_EQ(Options().referenceSpurs, 5);
  EXPECT_EQ(Options().resistorSeries, PLLOptions::kExact);
  EXPECT_EQ(Options().capacitorSeries, PLLOptions::kE96);
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
}

// "Properties" on the row menu of a numeric parameter opens its Edit and Format sheet.
TEST_F(Commands, PropertiesOnANumericRowOpensItsPropertySheet) {
  ASSERT_TRUE(OpenTutorialCopy());
  CEdListViewWidget* list = ParameterList();
  EdListRow* row = FindParameter("Loop Bandwidth");
  ASSERT_NE(row, nullptr) << ShownRows();
  QStringList tabs;
  hands.Then(
      "choose Properties on the row's menu",
      [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
      [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* a : menu->actions())
          if (journey::Plain(a->text()) == "Properties") {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
          }
        ADD_FAILURE() << "the row's menu has no Properties";
        menu->close();
      });
  hands.OnDialog<ELDoublePropertySheet>("read the pages, then cancel", [&tabs](ELDoublePropertySheet& d) {
    for (QTabWidget* t : d.findChildren<QTabWidget*>())
      for (int i = 0; i < t->count(); ++i) tabs << t->tabText(i);
    QTest::mouseClick(d.Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  const auto* cell = row->GetSubItem(1);
  ASSERT_NE(cell, nullptr);
  const EdListRect r = cell->GetRect();
  const QPoint at((r.left + r.right) / 2 - list->GetScrollX(), (r.top + r.bottom) / 2 - list->GetScrollY());
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
  ASSERT_TRUE(hands.WaitDone()) << Stalled();
  EXPECT_EQ(tabs, (QStringList{"Edit", "Format"}));
}

// PLL Configuration on the tutorial, Next on every page and Finish without a change: the design keeps the
// jitter choice its report options had, and the report gains no jitter line.
TEST_F(Commands, PLLConfigurationRunThroughUnchangedKeepsTheReportsJitterChoice) {
  ASSERT_TRUE(OpenTutorialCopy());
  const auto jitter = [this] {
    PLLContext design;
    Document()->GetSystem()->FillContext(&design);
    return design.IsJitterIntegrationEnabled();
  };
  const int before = jitter();
  const bool reported = ReportText().find("Phase jitter") != std::string::npos;
  ASSERT_EQ(reported, before != 0);
  hands.OnDialog<WizardPropSheet>("Next on every page, then Finish", [](WizardPropSheet& sheet) {
    for (int page = 0; page < 30 && !(sheet.FinishButton()->isVisible() && sheet.FinishButton()->isEnabled());
         ++page)
      QTest::mouseClick(sheet.NextButton(), Qt::LeftButton);
    QTest::mouseClick(sheet.FinishButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "PLL", "PLL Configuration"));
  ASSERT_TRUE(hands.WaitDone()) << Stalled();
  EXPECT_EQ(jitter(), before);
  EXPECT_EQ(ReportText().find("Phase jitter") != std::string::npos, reported);
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
}

// Help > Evaluation Boards: one button, "visit website", opens the page; Cancel closes the box alone.
TEST_F(Commands, EvaluationBoardsOpensThePageFromItsOneVisitButton) {
  ASSERT_TRUE(OpenTutorialCopy());
  std::vector<std::string>& opened = RecordDesktopOpens();
  for (bool visit : {false, true}) {
    opened.clear();
    QStringList shown;
    hands.OnDialog<InformationBox>("read the buttons", [&shown, visit](InformationBox& box) {
      for (QAbstractButton* b : box.findChildren<QAbstractButton*>())
        if (b->isVisible()) shown << journey::Plain(b->text());
      ASSERT_TRUE(journey::ClickButton(box, visit ? "visit website" : "Cancel"));
    });
    ASSERT_TRUE(journey::ChooseMenu(Frame(), "Help", "Evaluation Boards"));
    ASSERT_TRUE(hands.WaitDone()) << Stalled();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Cancel", "visit website"}));
    EXPECT_EQ(opened.size(), visit ? 1u : 0u);
  }
}

// A plot's right-click "What's This", on a design read from its file, opens the help of its worksheet.
TEST_F(Commands, APlotsWhatsThisOpensTheHelpOfItsWorksheet) {
  ASSERT_TRUE(OpenTutorialCopy());
  ASSERT_TRUE(ClickTab("FreqDomain"));
  auto* view = dynamic_cast<CYAView*>(Design()->CurrentView());
  ASSERT_NE(view, nullptr);
  bool enabled = false;
  hands.Then(
      "choose What's This on the plot's menu",
      [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
      [&enabled] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* a : menu->actions())
          if (journey::Plain(a->text()) == "What's This") {
            enabled = a->isEnabled();
            if (enabled) {
              QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
              return;
            }
          }
        menu->close();
      });
  // The open-loop plot's middle.
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->LogicalToDevicePoint({500, -300}));
  ASSERT_TRUE(hands.WaitDone()) << Stalled();
  EXPECT_TRUE(enabled);
  EXPECT_EQ(help.Contexts(), std::vector<int>{20701});
}

// Every help item of the Help menu asks for a topic the shipped help folder answers with a page it holds.
TEST_F(Commands, TheHelpMenusTopicsAreAnsweredByShippedPages) {
  ASSERT_TRUE(OpenTutorialCopy());
  HelpTopics topics;
  const std::string folder = std::string(OSTREL_BINARY_DIR) + "/data/help/";
  ASSERT_TRUE(topics.Load(folder));
  for (const char* item : {"Help - Locating Libraries", "Help - Using Library Files",
                           "Step-by-step guide - Modelling My VCO", "Help Topics", "Obtaining Support"}) {
    const std::size_t asked = help.Keywords().size() + help.Contexts().size();
    ASSERT_TRUE(journey::ChooseMenu(Frame(), "Help", item)) << item;
    ASSERT_EQ(help.Keywords().size() + help.Contexts().size(), asked + 1) << item << " asked for no topic";
  }
  for (const std::string& keyword : help.Keywords()) {
    const std::optional<std::string> page = topics.PageOfKeyword(keyword);
    ASSERT_TRUE(page.has_value()) << "no page for \"" << keyword << "\"";
    EXPECT_TRUE(std::filesystem::exists(folder + *page)) << *page;
  }
  for (int id : help.Contexts()) {
    const std::optional<std::string> page = topics.PageOf(id);
    ASSERT_TRUE(page.has_value()) << "no page for context " << id;
    EXPECT_TRUE(std::filesystem::exists(folder + *page)) << *page;
  }
}

// Every help topic the program can ask for resolves, through the shipped tables, to a page the help folder
// holds: the rows of the design's parameter list (the other chips' rows among them), its worksheets and their
// objects, every loop-filter type, the guides, dialogs and windows that open help, and their keywords.
TEST_F(Commands, EveryHelpTopicTheProgramAsksForHasAPage) {
  ASSERT_TRUE(OpenTutorialCopy());
  std::set<int> ids;
  std::function<void(int)> rows = [&](int parent) {
    for (EdListRow* row : ParameterList()->GetChildren(parent)) {
      ids.insert(row->helpId);
      rows(row->id);
    }
  };
  rows(0);
  for (const CYADoc* sheet = Document()->Sheets().head; sheet; sheet = sheet->next) {
    ids.insert(sheet->GetHelpId());
    for (const DrawObject* o = sheet->FirstObject(); o; o = o->next) ids.insert(o->GetHelpId());
  }
  LoopFilterTypePosition at = GetFirstLoopFilterTypePosition();
  while (at) ids.insert(GetNextLoopFilterType(at).helpId);
  for (int id : {ChipSelectorGuide::kHelpContext, VCOSelectorGuide::kHelpContext,
                 PrescalerSelectorGuide::kHelpContext, ChipConfigGuide::kHelpContext, ExactFreqCalc::kHelpId,
                 EditPlotMaskData::kHelpId, ConfigTxLoopKSX5563::kHelpId, ConfigKDV764x::kHelpId,
                 PLLSweepAnalysis::kHelpContext, TextLoggingView::kDefaultHelpId, LoopFilterManager::kHelpId,
                 PLLSpecifications::kHelpId, YAStartingDialog::kAboutHelpTopic,
                 ProgramDetails::kResourceId + WizardPage::kHelpOffset, 347 + WizardPage::kHelpOffset})
    ids.insert(id);
  // The Help button of each Report Options page asks for its template + 0x30000.
  for (int page : {PhaseNoiseReportPage::kTemplate, PhaseJitterReportPage::kTemplate,
                   FMModReportPage::kTemplate, ACIReportPage::kTemplate, LockTimeReportPage::kTemplate})
    ids.insert(0x30000 + page);
  // No topic, or a type without help (-1): nothing is asked for.
  ids.erase(0);
  ids.erase(-1);
  ASSERT_GT(ids.size(), 50u) << "the walk found too few topics to mean anything";

  HelpTopics topics;
  const std::string folder = std::string(OSTREL_BINARY_DIR) + "/data/help/";
  ASSERT_TRUE(topics.Load(folder));
  for (int id : ids) {
    const std::optional<std::string> page = topics.PageOf(id);
    EXPECT_TRUE(page && std::filesystem::exists(folder + *page)) << "no page for context " << id;
  }
  for (const char* keyword :
       {TarvisOptionsDlg::kHelpKeyword, LibUpdateErrorsDlg::kHelpKeyword, "KSX5371_Special_Filters"}) {
    const std::optional<std::string> page = topics.PageOfKeyword(keyword);
    EXPECT_TRUE(page && std::filesystem::exists(folder + *page)) << "no page for \"" << keyword << "\"";
  }
}

// Chosen one by one with the mouse, each enabled item does something the user sees: a dialog or a message,
// help or a web page, a program started, a check mark or the window's picture changed, the design changed.
TEST_F(Commands, EveryEnabledItemOfTheDesignWindowsMenusDoesSomething) {
  ASSERT_TRUE(OpenTutorialCopy());
  journey::CommandWatch watch;
  WatchTheProgram(watch);
  // Items that end the program or wait for another one are not chosen here; their own tests drive them.
  const QStringList kLeftOut{"File|Exit", "Tools|Edit Current VCO", "Tools|Edit Current Reference",
                             "Tools|VCO Library Editor", "Tools|Reference Library Editor"};
  QStringList idle;
  int chosen = 0;
  for (const QString& full : journey::MenuPaths(Frame())) {
    // The recent-file entries ("1 path") open the file that is already open, which only brings it forward.
    static const QRegularExpression kRecentFile(QStringLiteral("^File\\|(Recent|\\d+ )"));
    if (kLeftOut.contains(full) || kRecentFile.match(full).hasMatch()) continue;
    const QString menu = full.section(QLatin1Char('|'), 0, 0), item = full.section(QLatin1Char('|'), 1);
    if (!journey::MenuItemEnabled(Frame(), menu, item)) continue;
    const auto checkMark = [&] {
      return std::string(journey::MenuItemChecked(Frame(), menu, item) ? "checked" : "");
    };
    const auto before = watch.Now(Frame(), checkMark());
    ASSERT_TRUE(journey::ChooseMenu(Frame(), menu, item)) << full.toStdString();
    QTest::qWait(50);
    // Manual Recalc has nothing to do while every result is current, as it is here.
    if (watch.Now(Frame(), checkMark()) == before && full != QStringLiteral("Recalc|Manual Recalc"))
      idle << full;
    ++chosen;
    if (!Document()) break;
  }
  ASSERT_NE(Document(), nullptr) << "the design window went after " << chosen << " items";
  EXPECT_GT(chosen, 40);
  EXPECT_TRUE(idle.isEmpty()) << idle.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
