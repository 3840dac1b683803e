// tutorialdesign: makes the bundled tutorial design, a ".pll" file, the way File New makes one from the
// tutorial record, so that the shipped file always matches the program that reads it.
#include <cstdio>
#include <string>

#include "app/AppFolders.h"
#include "app/AppLibraryHost.h"
#include "app/HeadlessWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "design/PLLContext.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/MessageSink.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotFormattedText.h"
#include "schematic/YAPLLSchematic.h"
#include "schematic/YASchematicLib.h"

namespace {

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
  // The "Schematic" sheet: the loop picture from the shipped symbol libraries, as the program makes it.
  InstallLoopSchematicMaker();
  LoadSchematicLibs(folders.GetPath(AppFolders::kResource));

  int status = 0;
  {
    PLLContext design;
    design.SetTutorialDesign();
    design.SetResetAll(1);
    PLLWorkbookDoc doc;
    doc.OnNewDocument();
    doc.SetPendingDesign(&design);
    HeadlessWorkbookWindows windows;
    windows.Attach(doc);
    if (messages.shown || !doc.OnSaveDocument(argv[2])) status = 1;
  }
  SetLibraryHost(nullptr);
  platform::SetMessageSink(nullptr);
  return status;
}
