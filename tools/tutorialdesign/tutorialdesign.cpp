// tutorialdesign: makes the bundled tutorial design, a ".pll" file, the way File New makes one from the
// tutorial record, so that the shipped file always matches the program that reads it.
#include <cstdio>
#include <string>

#include "app/AppFolders.h"
#include "app/AppLibraryHost.h"
#include "app/PLLWorkbookDoc.h"
#include "app/WorkbookViewLink.h"
#include "dataflow/CEdListView.h"
#include "dataflow/YATextMessageLog.h"
#include "design/PLLContext.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/MessageSink.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotFormattedText.h"

namespace {

// No window: the document builds its pages with nothing to show them in.
class NoWorkbookWindow : public WorkbookViewLink {
 public:
  SheetViewLink* CreateSheetView(const char*, CYADoc*) override { return nullptr; }
  CEdListView* CreateListView(const char*, CYADesktopWorkbookDoc*) override { return nullptr; }
  bool CreateRichView(const char*, YARichEditDoc*, int) override { return true; }
  int SelectTab(const char*) override { return 0; }
  int RemoveSheetTab(SheetViewLink*) override { return 1; }
  int RemovePageViews(YARichEditDoc*) override { return 1; }
  int SetSheetTabVisible(SheetViewLink*, int, int) override { return 1; }
  int SetTabVisible(const char*, int, int) override { return 1; }
  std::string GetActiveTabName() const override { return {}; }
  int AttachSheetAction(const char*, int) override { return 0; }
  int PostToView(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
  void ShowWorkbookWindow(bool) override {}
};

// Any box the design would show is a fault of the shipped data: it fails the build.
class FailingMessages : public platform::MessageSink {
 public:
  platform::MessageAnswer Show(const platform::MessageBox& box) override {
    std::fprintf(stderr, "tutorialdesign: %s\n", box.text.c_str());
    shown = true;
    return platform::CautiousAnswer(box.buttons);
  }
  bool shown = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tutorialdesign <installation folder> <output .pll>\n");
    return 2;
  }
  FailingMessages messages;
  platform::SetMessageSink(&messages);
  AppFolders folders;
  folders.SetInstallFolder(argv[1]);
  folders.SetLibraryFolder(nullptr);
  AppLibraryHost host(folders);
  SetLibraryHost(&host);
  RegisterLoopFilterTypes();
  RegisterPlotObjectMakers();
  RegisterResultsTextMaker();

  int status = 0;
  {
    PLLContext design;
    design.SetTutorialDesign();
    design.SetResetAll(1);
    PLLWorkbookDoc doc;
    doc.OnNewDocument();
    doc.SetPendingDesign(&design);
    NoWorkbookWindow window;
    CEdListView list;
    YATextMessageLog log;
    doc.SetWorkbookView(&window);
    doc.SetParameterListView(&list);
    doc.SetMessageWindow(&log);
    if (messages.shown || !doc.OnSaveDocument(argv[2])) status = 1;
  }
  SetLibraryHost(nullptr);
  platform::SetMessageSink(nullptr);
  return status;
}
