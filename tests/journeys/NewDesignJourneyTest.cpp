// Journeys: a new design by the wizard's tutorial route, page by page with Next to Finish, on the tutorial
// chip; the workbook opens with its pages, the loop is the one designed and the plots draw traces. And new
// designs by File New, the values typed on each page left in their boxes with Alt+N, to the workbook of
// the loop that was asked for.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <map>
#include <set>

#include "analysis/FrequencyAnalysis.h"
#include "analysis/PLLManager.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "app/ScrollTab.h"
#include "controls/ELDblEdit.h"
#include "design/PLLContext.h"
#include "platform/gui/ListCtrlEx.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "tests/journeys/DesignJourney.h"
#include "tests/wizard/MeasuredLoop.h"
#include "wizard/DialogItems.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardPropSheet.h"

namespace {

class NewDesign : public DesignJourney {
 protected:
  std::vector<std::string> TabNames() {
    std::vector<std::string> names;
    for (const auto& tab : WorkbookView()->Tabs().Tabs())
      if (tab->visible) names.push_back(tab->name);
    return names;
  }
  // Pixels that are neither the page's white nor the grid's greys: a trace's colour.
  static int TracePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - c.green()) > 60 || std::abs(c.green() - c.blue()) > 60 ||
            std::abs(c.red() - c.blue()) > 60)
          ++count;
      }
    return count;
  }
};

TEST_F(NewDesign, TheTutorialRouteToFinishMakesTheWorkbookOfTheTutorialChipRender) {
  ASSERT_TRUE(Start());
  std::string shown;
  ASSERT_NO_FATAL_FAILURE(RunTheTutorialWizard("journey-new-design", shown));
  Render("new-design");

  // The workbook of a new design with the tutorial's pages and the chip's data sheet.
  const std::vector<std::string> tabs = TabNames();
  std::string tabText;
  for (const std::string& t : tabs) tabText += t + " ";
  for (const char* name :
       {"KSX5331", "Components", "FreqDomain", "TimeDomain", "Schematic", "Report", "Tutorial"})
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), name), tabs.end()) << name << " in " << tabText;
  const std::string report = ReportText();
  EXPECT_NE(std::string::npos, report.find("PLL Chip is KSX5331")) << report;

  // The loop is the one designed on the setup page: the filter's bandwidth and margin as the design record
  // gave them.
  EXPECT_EQ(0u, ParameterText("Loop Bandwidth").find("2.50k")) << ParameterText("Loop Bandwidth");
  EXPECT_EQ(0u, ParameterText("Phase Margin").find("45.0")) << ParameterText("Phase Margin");

  // The plots draw their traces.
  const QImage plots = SheetImage("FreqDomain");
  EXPECT_GT(TracePixels(plots), 200) << "no trace drawn on the frequency-domain plots";
  Render("new-design-plots");
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
  // The route the tutorial takes: each page after its explanation.
  EXPECT_NE(std::string::npos, shown.find("299 PLL Setup")) << shown;
}

// The user's hand on a wizard page: values typed over their boxes, the last one left with the focus in
// it, so that the way on (Alt+N, or Return on the last page) is what hands it over.
class PageHand {
 public:
  explicit PageHand(WizardPage& page) : page_(page) {}
  void Type(int id, const char* text, bool thenTab = false) const {
    auto* box = dynamic_cast<ELDblEdit*>(GetDialogItem(&page_, id));
    ASSERT_NE(box, nullptr) << "value " << id << " on page " << page_.pageId;
    ASSERT_TRUE(box->isVisible() && box->isEnabled()) << "value " << id << " on page " << page_.pageId;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
    if (thenTab) QTest::keyClick(box, Qt::Key_Tab);
  }
  std::string Text(int id) const {
    auto* box = dynamic_cast<ELDblEdit*>(GetDialogItem(&page_, id));
    return box ? box->text().toStdString() : std::string();
  }
  void Click(int id) const {
    auto* button = dynamic_cast<QAbstractButton*>(GetDialogItem(&page_, id));
    ASSERT_NE(button, nullptr) << "control " << id << " on page " << page_.pageId;
    journey::ClickBox(button);
  }

 private:
  WizardPage& page_;
};

// The page that shows the explanation pages (the welcome pages of a first run among them) walks them in
// place.
constexpr int kTutorialPage = 257;

struct FileNewCase {
  const char* name;
  // The chip chosen in the guide the chip page opens by itself.
  const char* chip;
  std::map<int, std::function<void(const PageHand&)>> hands;
  // The loop asked for on the setup page.
  double bandwidth, phaseMargin;
  // What the values left in their boxes became, in the workbook's design.
  std::function<void(const PLLContext&)> check;
};

class FileNewDesign : public NewDesign, public ::testing::WithParamInterface<FileNewCase> {};

TEST_P(FileNewDesign, TypedValuesLeftWithAltNMakeTheLoopAskedForRender) {
  const FileNewCase& c = GetParam();
  ASSERT_TRUE(Start());
  std::vector<int> route;
  std::string stuck;
  hands.OnDialog<WizardPropSheet>("go through the wizard", [&](WizardPropSheet& sheet) {
    for (int step = 0; step < 30; ++step) {
      WizardPage* page = sheet.GetActivePage();
      ASSERT_NE(page, nullptr);
      route.push_back(page->pageId);
      // The keys go to the active window; the guide that closed on the way gives the activation back.
      sheet.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet)) << "page " << page->pageId;
      if (auto hand = c.hands.find(page->pageId); hand != c.hands.end()) hand->second(PageHand(*page));
      QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &sheet;
      if (sheet.FinishButton()->isVisible()) {
        ASSERT_TRUE(sheet.FinishButton()->isEnabled());
        // The last page's box is left with Return, which presses the default button, Finish.
        QTest::keyClick(focus, Qt::Key_Return);
        return;
      }
      ASSERT_TRUE(sheet.NextButton()->isEnabled()) << "page " << page->pageId;
      QTest::keyClick(focus, Qt::Key_N, Qt::AltModifier);
      // The mnemonic's click shows for a moment before it acts.
      QTest::qWait(300);
      if (sheet.GetActivePage() == page && page->pageId != kTutorialPage) {
        stuck = std::to_string(page->pageId);
        if (auto* box = dynamic_cast<ELDblEdit*>(QApplication::focusWidget()))
          stuck += " (the box says: " + box->TipText().toStdString() + ")";
        return;
      }
    }
  });
  // The chip guide opens by itself over the wizard on the chip page of a new design, every title and
  // cell shown whole.
  QRect guideAt, wizardAt, screenAt;
  hands.OnDialog<platform::gui::SelectorGuideDialog>(
      "choose the chip in the guide", [&](platform::gui::SelectorGuideDialog& guide) {
        guitest::SaveRenders(&guide, std::string("journey-file-new-guide-") + c.name);
        guideAt = guide.frameGeometry();
        if (QWidget* owner = guide.parentWidget()) wizardAt = owner->window()->frameGeometry();
        if (guide.screen()) screenAt = guide.screen()->availableGeometry();
        platform::gui::CListCtrlEx* list = guide.List();
        int row = -1;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
          if (list->topLevelItem(r)->text(0) == QString::fromLatin1(c.chip)) row = r;
        ASSERT_GE(row, 0) << c.chip << " in the guide";
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
        QTest::mouseClick(guide.OkButton(), Qt::LeftButton);
      });
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "File", "New"));
  const bool done = hands.WaitDone();
  std::string shown;
  for (int id : route) shown += " " + std::to_string(id);
  ASSERT_TRUE(stuck.empty()) << "Alt+N stayed on " << stuck << ":" << shown << "\n" << boxes.All();
  ASSERT_TRUE(done) << hands.Failures().front() << "\n" << shown << "\n" << boxes.All();
  ASSERT_EQ(1, DesignWindowCount()) << shown << "\n" << boxes.All();
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
  ASSERT_FALSE(wizardAt.isEmpty()) << "the guide has no owner window";
  // On the screen, centred on the wizard along each axis, or against the screen's edge where the guide
  // centred would leave it.
  EXPECT_TRUE(screenAt.contains(guideAt));
  auto centredOrAtAnEdge = [](int start, int size, int ownerCentre, int screenStart, int screenSize) {
    return std::abs(start + size / 2 - ownerCentre) <= 2 || start == screenStart ||
           start + size == screenStart + screenSize;
  };
  EXPECT_TRUE(centredOrAtAnEdge(guideAt.x(), guideAt.width(), wizardAt.center().x(), screenAt.x(),
                                screenAt.width()) &&
              centredOrAtAnEdge(guideAt.y(), guideAt.height(), wizardAt.center().y(), screenAt.y(),
                                screenAt.height()))
      << "guide at " << guideAt.x() << "," << guideAt.y() << " " << guideAt.width() << "x" << guideAt.height()
      << ", wizard at " << wizardAt.x() << "," << wizardAt.y() << " " << wizardAt.width() << "x"
      << wizardAt.height();
  Render(std::string("file-new-") + c.name);

  ASSERT_NE(Document(), nullptr);
  ASSERT_NE(Document()->GetSystem(), nullptr);
  PLLContext design;
  Document()->GetSystem()->FillContext(&design);
  EXPECT_EQ(design.chipName, c.chip);
  c.check(design);
  EXPECT_EQ(MessageText(), "") << "the workbook's recalculation said something";
  const wizardtest::MeasuredLoop loop =
      wizardtest::Measure(Document()->GetSystem()->GetFrequencyAnalysis()->Pass());
  EXPECT_NEAR(loop.bandwidth / c.bandwidth, 1.0, 0.01) << loop.bandwidth << shown;
  EXPECT_NEAR(loop.phaseMargin, c.phaseMargin, 0.5) << shown;
}

// clang-format off
const FileNewCase kFileNew[] = {
    // The tutorial's loop made without the tutorial: 100 to 130 MHz in 25 kHz channels, a custom VCO of
    // 20 MHz/V and a custom 20 MHz reference, a 2.5 kHz loop with 45 degrees.
    {"IntegerN", "KSX5331",
     {{225, [](const PageHand& on) { on.Type(3039, "130M", true); on.Type(3038, "100M", true); on.Type(3040, "25k"); }},
      {226, [](const PageHand& on) { on.Type(3241, "4.5"); }},
      {227, [](const PageHand& on) { on.Click(3031); on.Type(3065, "20M"); }},
      {228, [](const PageHand& on) { on.Click(3035); on.Type(3068, "20M"); }},
      {299, [](const PageHand& on) { on.Type(3338, "2.5k", true); on.Type(3339, "45"); }}},
     2.5e3, 45,
     [](const PLLContext& d) {
       EXPECT_DOUBLE_EQ(d.minOutputFrequency, 100e6);
       EXPECT_DOUBLE_EQ(d.maxOutputFrequency, 130e6);
       EXPECT_DOUBLE_EQ(d.channelSpacing, 25e3);
       EXPECT_DOUBLE_EQ(d.chargePumpSupply, 4.5);
       EXPECT_DOUBLE_EQ(d.customVCOKv, 20e6);
       EXPECT_DOUBLE_EQ(d.referenceFrequency, 20e6);
       // A new design's analysis runs to 100 MHz, past the loop's noise, and at the design's frequency.
       EXPECT_DOUBLE_EQ(d.freqDomainMaxFrequency, 1e8);
       EXPECT_NEAR(d.analysisFrequency, 114.0175e6, 1e3);
     }},
    // A fractional-N loop at 2.0 to 2.2 GHz from a 10 MHz phase detector: the modulus typed over the new
    // design's 1000 makes 20 kHz channels.
    {"FractionalN", "TPL-6420F",
     {{274, [](const PageHand& on) { on.Click(3252); }},
      {225, [](const PageHand& on) { on.Type(3039, "2.2G", true); on.Type(3038, "2G", true); on.Type(3040, "10M"); }},
      // A new fractional-N design opens with the modulus that divides the PD frequency into 10 kHz.
      {226, [](const PageHand& on) { EXPECT_EQ(on.Text(3208), "1000"); on.Type(3208, "500"); }},
      {299, [](const PageHand& on) { on.Type(3338, "20k", true); on.Type(3339, "50"); }}},
     20e3, 50,
     [](const PLLContext& d) {
       EXPECT_TRUE(d.IsFractionalN());
       EXPECT_DOUBLE_EQ(d.minOutputFrequency, 2e9);
       EXPECT_DOUBLE_EQ(d.maxOutputFrequency, 2.2e9);
       EXPECT_DOUBLE_EQ(d.pdFrequency, 10e6);
       EXPECT_EQ(d.modulus, 500);
       EXPECT_DOUBLE_EQ(d.channelSpacing, 20e3);
     }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Designs, FileNewDesign, ::testing::ValuesIn(kFileNew),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
