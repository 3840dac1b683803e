// The information box, template chooser, tutorial properties, font editing and the posted action, with the
// dialogs' renders.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "app/ActionDelegate.h"
#include "app/FontEditing.h"
#include "app/InformationBox.h"
#include "app/TemplateChooserDialog.h"
#include "app/YAFontManager.h"
#include "app/YATutorialDialogue.h"
#include "dataflow/YAShell.h"
#include "platform/core/RecordingSinks.h"
#include "platform/core/WebLink.h"
#include "platform/gui/ChooseName.h"
#include "tests/app/AppTestSupport.h"

namespace {

class FolderShell : public YAShell {
 public:
  explicit FolderShell(std::string folder) : folder_(std::move(folder)) {}
  // Kind 10 alone yields the folder; a lookup under another kind gets an empty string.
  std::string GetAppPath(int kind) override { return kind == 10 ? folder_ : std::string(); }

 private:
  std::string folder_;
};

class RecordingLinks : public platform::WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

// The order of the members matters: shell is built from dirs, so dirs must be declared before it.
struct InfoFixture : ::testing::Test {
  apptest::IsolatedFolders dirs;
  FolderShell shell{dirs.Path("")};
  RecordingLinks links;
  InfoFixture() {
    SetShell(&shell);
    platform::SetWebLinkSink(&links);
    // The page holds the placeholder twice, on both sides of a paragraph break, so replacing only
    // the first one would show.
    std::ofstream(dirs.Path("NDA.rtf"))
        << "{\\rtf1\\ansi <chip> is restricted.\\par Data of <chip> needs an agreement.}";
  }
  ~InfoFixture() override {
    // Both globals are cleared in the destructor's body, which runs before the members die, so
    // neither is left pointing at a destroyed shell or sink.
    SetShell(nullptr);
    platform::SetWebLinkSink(nullptr);
  }
};

TEST_F(InfoFixture, ReplacesEveryPlaceholderOnceAndVisitsTheWebsiteWithoutClosingAndRenders) {
  InformationBox box;
  box.title = "NDA Restricted Data";
  box.fileName = "NDA.rtf";
  box.okCaption = "Agree";
  box.placeholder = "<chip>";
  box.replacement = "KPW2759 <chip>";  // holds the placeholder: must not loop
  box.webCaption = "Datasheet";
  box.webAddress = "www.brenhold.example/kpw2759";
  box.show();
  EXPECT_EQ(box.windowTitle(), "NDA Restricted Data");
  EXPECT_EQ(box.OkButton()->text(), "Agree");
  // Each placeholder of the page is replaced once and the inserted text is not searched again, so
  // the replacement's own <chip> survives. The \par between the sentences reads back as a line
  // break.
  EXPECT_EQ(box.ShownText(), "KPW2759 <chip> is restricted.\nData of KPW2759 <chip> needs an agreement.");
  ASSERT_TRUE(box.VisitButton()->isVisible());
  EXPECT_EQ(box.VisitButton()->text(), "Datasheet");
  box.VisitButton()->click();
  EXPECT_EQ(links.opened, (std::vector<std::string>{"http://www.brenhold.example/kpw2759"}));
  EXPECT_TRUE(box.isVisible());
  EXPECT_TRUE(guitest::SaveRenders(&box, "information-box"));
}

// The fixture writes only NDA.rtf, so eval.rtf cannot be found. A caption alone does not bring up
// the visit button: webAddress is left unset here.
TEST_F(InfoFixture, AMissingPageLeavesTheBoxEmptyAndNoAddressHidesVisit) {
  InformationBox box;
  box.fileName = "eval.rtf";
  box.webCaption = "visit website";
  box.show();
  EXPECT_TRUE(box.ShownText().isEmpty());
  EXPECT_FALSE(box.VisitButton()->isVisible());
  EXPECT_EQ(box.OkButton()->text(), "OK");
}

TEST(TemplateChooserDialog, ListsNamesShowsDescriptionsAndGivesBackTheChoiceAndRenders) {
  TemplateChooserDialog dialog;
  dialog.title = "Choose a Design Template";
  // An entry is a name and a description split by a bar. The one starting with \x01 is left out of
  // the list, so the four entries give rows 0 to 2: Clock 122.88, Bare, Clock 100.
  dialog.entries = {"Clock 122.88|Converter clock at 122.88 MHz", "\x01hidden|never offered", "Bare",
                    "Clock 100|Converter clock at 100 MHz"};
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Choose a Design Template");
  QListWidget* list = dialog.List();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(1)->text(), "Bare");
  list->setCurrentRow(2);
  EXPECT_EQ(dialog.Description()->text(), "Converter clock at 100 MHz");
  list->setCurrentRow(1);
  // Bare has no bar and so no description; coming from row 2, the label must be emptied and not
  // keep the earlier text.
  EXPECT_EQ(dialog.Description()->text(), "");
  list->setCurrentRow(0);
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "template-chooser"));
  dialog.accept();
  EXPECT_EQ(dialog.chosen, "Clock 122.88");

  TemplateChooserDialog none;
  none.entries = {"A|a"};
  none.show();
  // Accepting with no row selected gives an empty choice; the first entry is not taken by default.
  none.accept();
  EXPECT_EQ(none.chosen, "");
}

TEST(YATutorialDialogue, TheFileListIsEditableOnlyForATutorialAndRenders) {
  YATutorialDialogue dialog;
  dialog.show();
  EXPECT_FALSE(dialog.TutorialCheck()->isChecked());
  EXPECT_FALSE(dialog.FilesEdit()->isEnabled());
  dialog.TutorialCheck()->setChecked(true);
  EXPECT_TRUE(dialog.FilesEdit()->isEnabled());
  dialog.FilesEdit()->setText("rsr/tut1.rtf;rsr/tut2.rtf");
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "tutorial-properties"));
  // The fields are compared after accept(), once the check box and the edit line have been changed
  // through the widgets.
  dialog.accept();
  EXPECT_TRUE(dialog.isTutorial);
  EXPECT_EQ(dialog.files, "rsr/tut1.rtf;rsr/tut2.rtf");
}

// Chooses the role by name and answers the font dialog, changing it or not.
std::function<void(QDialog&)> Answer(const std::string& role, std::function<void(QFontDialog&)> change) {
  // The answer is queued, not given at once: the zero timer fires from an event loop, after this
  // function has returned. Role and change are therefore captured by value, and d as the timer's
  // context drops the call if the dialog is destroyed first.
  return [role, change](QDialog& d) {
    QTimer::singleShot(0, &d, [&d, role, change] {
      // One callback serves both dialogs in turn, so the dialog's type decides whether to pick the
      // role or to answer the font.
      if (auto* choose = dynamic_cast<platform::gui::CChooseName*>(&d)) {
        const auto items = choose->List()->findItems(QString::fromStdString(role), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        choose->List()->setCurrentItem(items.front());
        choose->accept();
      } else if (auto* font = dynamic_cast<QFontDialog*>(&d)) {
        if (change) change(*font);
        font->accept();
      }
    });
  };
}

TEST(EditFonts, TheSameFontChangesNothingAndANewSizeIsStoredInLogicalUnits) {
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped(boxes);
  YAFontManager fonts;
  int startPixels = 0;
  EXPECT_FALSE(EditFonts(fonts, nullptr, Answer("Watermark", [&](QFontDialog& d) {
                           // Only reads the font and leaves it unchanged. Points become pixels at
                           // 96 dpi, rounded: 57 points x 96 / 72 = 76.
                           startPixels = static_cast<int>(d.currentFont().pointSizeF() * 96 / 72 + 0.5);
                         })));
  EXPECT_EQ(startPixels, 76);  // 200 x 96 / 254 = 75.6 on the 96-dpi test screen
  EXPECT_TRUE(boxes.Shown().empty());
  // The stored height must stay untouched when nothing changed: converting the 76 pixels back
  // would give 76 x 254 / 96 = 201.
  EXPECT_EQ(fonts.GetFont(9)->height, 200);

  EXPECT_TRUE(EditFonts(fonts, nullptr, Answer("Chip Pin Label", [](QFontDialog& d) {
                          QFont f = d.currentFont();
                          f.setPointSize(14);  // 18.7 pixels at 96 dpi
                          d.setCurrentFont(f);
                        })));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Font Changed"}));
  EXPECT_EQ(fonts.GetFont(7)->height, 50);  // 19 pixels x 254 / 96 = 50.3
  EXPECT_EQ(fonts.GetFont(7)->italic, 0);
  // The font next to the edited one keeps its height.
  EXPECT_EQ(fonts.GetFont(8)->height, 30);

  YAFontManager empty(0);
  boxes.Clear();
  // No answer is passed, because an empty manager ends in the message box without a dialog to fill
  // in.
  EXPECT_FALSE(EditFonts(empty, nullptr));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"No Fonts to edit"}));
}

class MessageReceiver : public QObject {
 public:
  std::vector<std::tuple<unsigned, quintptr, qintptr>> received;

 protected:
  bool event(QEvent* e) override {
    // Only the posted message type is recorded and consumed; other events keep QObject's normal
    // handling.
    if (e->type() != PostedMessageEvent::EventType()) return QObject::event(e);
    auto* m = static_cast<PostedMessageEvent*>(e);
    received.emplace_back(m->message, m->wparam, m->lparam);
    return true;
  }
};

TEST(PostMessageActionDelegate, PostsItsMessageAndNothingOnceTheWindowIsGone) {
  auto receiver = std::make_unique<MessageReceiver>();
  PostMessageActionDelegate action(receiver.get(), 32770, 5, -1);
  action.Invoke();
  EXPECT_TRUE(receiver->received.empty());  // posted, not sent
  // Delivers the queue for this receiver directly, without running an event loop.
  QCoreApplication::sendPostedEvents(receiver.get());
  ASSERT_EQ(receiver->received.size(), 1u);
  EXPECT_EQ(receiver->received[0], std::make_tuple(32770u, quintptr(5), qintptr(-1)));
  receiver.reset();
  // The delegate outlives its target here, so it must notice that the receiver is gone and not
  // post to a dangling pointer.
  action.Invoke();
  QCoreApplication::sendPostedEvents();
  ActionDelegate nothing;
  // The base delegate can be invoked too, with no effect.
  nothing.Invoke();
}

}  // namespace
