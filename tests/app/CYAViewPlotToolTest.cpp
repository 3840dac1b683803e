// The worksheet view's plot tool: the results browser shows first, and the tool is armed whatever it answers.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTreeWidget>

#include "app/CYAView.h"
#include "controls/YAResultsBrowser.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YAResultsSource.h"
#include "schematic/DrawTool.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// The least a source can be: each override does nothing or returns 0, so results can hang under it
// without being calculated.
class Source : public YAResultsSource {
 public:
  Source(const char* name, YAWorkbookDocObject* owner) : YAResultsSource(name, owner) {}
  int CheckUpdate(int) override { return 0; }
  int Notify(int, int, int) override { return 0; }
  void UpdateOutputMask() override {}
  int CalculateResult(YAResult*, int) override { return 0; }
  void Calculate(YARecalcManager*, int) override {}
};

constexpr unsigned kPlotToolCommand = 32777;
constexpr unsigned kLineToolCommand = 32771;

// Answers every browser with `answer` and counts them, instead of running them modally.
class PlotTool : public ::testing::TestWithParam<int> {
 protected:
  PlotTool() {
    auto* source = new Source("FreqDomain", &doc);
    doc.AddChild(source);
    source->AddChild(new YARealResult("Phase", source, 1, 0, 0));
    sheet.SetWorkbook(&doc);
    view.resize(400, 300);
    view.OnInitialUpdate();
    // The runner is shared by all browsers, so the one it replaces is kept and put back by the
    // destructor; otherwise a later dialog would call into a fixture that is gone.
    previous_ = YAResultsBrowser::SetDialogRunner([this](QDialog& dialog) {
      auto* browser = dynamic_cast<YAResultsBrowser*>(&dialog);
      if (browser) {
        ++shown;
        // Counted while the dialog is at hand, since the test sees it nowhere else.
        listed = browser->Tree()->topLevelItemCount();
      }
      return GetParam();
    });
  }
  ~PlotTool() override { YAResultsBrowser::SetDialogRunner(std::move(previous_)); }

  int Command(unsigned id) { return view.OnViewCommand(id, 0, nullptr, nullptr); }

  CYAWorkbookDoc doc{"Workbook"};
  CYADoc sheet;
  CYAView view{sheet};
  int shown = 0;
  // Starts at -1 so that a browser never shown differs from one that listed nothing.
  int listed = -1;

 private:
  YAResultsBrowser::DialogRunner previous_;
};

TEST_P(PlotTool, ShowsTheBrowserOfTheWorkbookThenArmsTheToolWhateverItAnswers) {
  // Starting from the line tool makes the plot tool a real change of tool, which is when the
  // browser is due.
  EXPECT_EQ(Command(kLineToolCommand), 1);
  EXPECT_EQ(shown, 0) << "only the plot tool shows the browser";

  EXPECT_EQ(Command(kPlotToolCommand), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(view.Edit().Tool().code, DrawTool::kPlot);
  EXPECT_EQ(view.GetMode(), CYAView::kPlacing);

  // The same tool again is already chosen: no second browser.
  Command(kPlotToolCommand);
  EXPECT_EQ(shown, 1);
}

// Accepted and Rejected run through the same expectations, so cancelling the browser must still
// leave the tool armed.
INSTANTIATE_TEST_SUITE_P(Answers, PlotTool,
                         ::testing::Values(int(QDialog::Accepted), int(QDialog::Rejected)));

}  // namespace
