// Journey: what the program saves it opens again. Each extreme value the parameter list accepts is typed,
// the design saved and the saved file opened beside it, without a word of error.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>

#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/DesignWindows.h"
#include "app/PLLWorkbookDoc.h"
#include "tests/journeys/DesignJourney.h"

namespace {

namespace fs = std::filesystem;

class SavedDesigns : public DesignJourney {};

struct AcceptedEdit {
  const char* label;
  const char* text;
};

// clang-format off
const AcceptedEdit kAcceptedEdits[] = {
    {"FreqDomain>Min Freq",       "1G"},    // above Max: accepted, the pass says "Fmin must be < Fmax"
    {"FreqDomain>Max Freq",       "1f"},    // far below Min, still above 0
    {"FreqDomain>Min Freq",       "1f"},
    {"FreqDomain>Max Freq",       "1T"},    // the widest span: more points than the pass takes
    {"FreqDomain>Pts per Decade", "200"},
    {"FreqDomain>Pts per Decade", "1"},
};
// clang-format on

TEST_F(SavedDesigns, EveryAcceptedEditSavesADesignThatOpensAgain) {
  ASSERT_TRUE(OpenTutorialCopy());
  int n = 0;
  for (const AcceptedEdit& e : kAcceptedEdits) {
    SCOPED_TRACE(std::string(e.label) + " = " + e.text);
    boxes.Clear();
    ASSERT_TRUE(EditParameter(e.label, e.text)) << "the edit was not accepted";
    const std::string saved = dirs.Path("edit" + std::to_string(++n) + ".pll");
    ASSERT_TRUE(Document()->OnSaveDocument(saved)) << boxes.All();
    // A copy, so that the file opens in a window of its own beside the design that saved it.
    const std::string copy = dirs.Path("copy" + std::to_string(n) + ".pll");
    fs::copy_file(saved, copy);
    boxes.Clear();
    ASSERT_TRUE(OpenDesignFile(App(), copy)) << boxes.All();
    EXPECT_EQ(2, DesignWindowCount());
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
    // Back to the edited design: the reopened copy, unchanged, closes without a question.
    Frame().MdiArea()->activeSubWindow()->close();
    ASSERT_TRUE(journey::WaitFor([this] { return DesignWindowCount() == 1; }));
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
  }
}

}  // namespace
