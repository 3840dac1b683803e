// What every journey shares: the program started as its main starts it, over a fresh per-user profile and
// data folder, and a user's hands that reach menus, keys, mouse and the modal dialogs they open.
#pragma once

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RecordingSinks.h"
#include "platform/core/WebLink.h"
#include "platform/gui/MessageBoxes.h"
#include "tests/app/AppTestSupport.h"

class CChildFrame;
class CMainFrame;
class CYAApp;
class CYAWorkbookView;
class PLLWorkbookDoc;
class QAbstractButton;
class QMainWindow;
class QMenu;
class QWidget;

namespace journey {

// How long a step may wait for what it needs before the journey gives up (sanitised builds are slow).
constexpr int kPatienceMs = 30000;

// Steps the user takes, each once a condition holds among the windows. They run from a timer, so they
// reach modal dialogs whose loops block the journey's own code; a step is taken off before it acts, so
// a dialog its action opens is met by the next step.
class Hands : public QObject {
 public:
  Hands();
  ~Hands() override;

  void Then(std::string what, std::function<bool()> ready, std::function<void()> act);
  // Once a visible modal dialog of type D is in front.
  template <class D>
  void OnDialog(std::string what, std::function<void(D&)> act) {
    Then(
        std::move(what), [] { return FrontDialog<D>() != nullptr; },
        [act] {
          if (D* d = FrontDialog<D>()) act(*d);
        });
  }
  template <class D>
  static D* FrontDialog();

  bool Done() const { return steps_.empty() && !queued_; }
  // Waits until every step is taken; false (with the step that stalled named) when one waited too long.
  bool WaitDone(int ms = kPatienceMs);
  const std::vector<std::string>& Failures() const { return failures_; }
  // Every modal window that came to the front, by its window title, in order.
  const std::vector<std::string>& DialogsSeen() const { return seen_; }

 private:
  void Tick();
  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::deque<Step> steps_;
  std::vector<std::string> failures_;
  std::vector<std::string> seen_;
  QPointer<QWidget> lastSeen_;
  bool givenUp_ = false;
  bool queued_ = false;
  QTimer timer_;
  qint64 waitingSince_ = 0;
};

QWidget* ActiveModal();

template <class D>
D* Hands::FrontDialog() {
  auto* d = dynamic_cast<D*>(ActiveModal());
  return d && d->isVisible() ? d : nullptr;
}

// The desktop's message boxes as main installs them; each is recorded and answered by a click on the
// queued button, or on its default button.
class MessageBoxes {
 public:
  MessageBoxes();
  ~MessageBoxes();
  void Queue(QMessageBox::StandardButton b) { answers_.push_back(b); }
  const std::vector<std::string>& Texts() const { return texts_; }
  void Clear() { texts_.clear(); }
  std::string All() const;

 private:
  platform::gui::DesktopMessageSink sink_;
  platform::MessageSink* previous_;
  std::vector<std::string> texts_;
  std::deque<QMessageBox::StandardButton> answers_;
};

class RecordingWebLinks : public platform::WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

// The text of an action or menu without its mnemonic and shortcut.
QString Plain(const QString& text);
// Clicks the visible, enabled button of the window whose text (without mnemonic) is `text`; false when
// there is none.
bool ClickButton(QWidget& window, const QString& text);
// A click on the box of a check box or radio button (its label may be shorter than the widget).
void ClickBox(QAbstractButton* box);

// Clicks the menu bar's pop-up `menu` and then its item `item` (for a sub-menu, `item` is "Sub>Item"),
// with the mouse; returns once the command is done (its dialogs have been met by the hands). False when
// the menu or item is not there or the item is disabled.
bool ChooseMenu(QMainWindow& window, const QString& menu, const QString& item);
// Whether the item is there and enabled as the pop-up shows it.
bool MenuItemEnabled(QMainWindow& window, const QString& menu, const QString& item);

// Brings the workbook's page to the front by a click on its tab, through the strip's arrows when it is
// scrolled out of sight.
bool ClickTab(CYAWorkbookView& view, const std::string& sheet);

// Waits on a condition, letting events through; false when it did not come in time.
bool WaitFor(const std::function<bool()>& condition, int ms = kPatienceMs);

// The program, as its main starts it, in a scratch folder that is this journey's alone.
class Program : public ::testing::Test {
 protected:
  Program();
  ~Program() override;

  // Makes the application object as main makes it, with the wizard installed, and starts it; the
  // splash is on as in the program.
  bool Start(const std::vector<std::string>& arguments = {}, bool splash = false);
  // Writes the settings and ends the program (its windows close without questions when unmodified).
  void Stop();

  CYAApp& App() { return *app_; }
  CMainFrame& Frame();
  // The active design window, its workbook view and its design; null when none.
  CChildFrame* Design() const;
  CYAWorkbookView* WorkbookView() const;
  PLLWorkbookDoc* Document() const;
  int DesignWindowCount() const;
  // The splash while it shows; null once it has gone.
  static QWidget* ActiveSplash();
  // The splash closes at the user's first key, as it does at the first click. Given with the steps that
  // answer the start-up flow before Start, which may meet them while it waits for the window.
  void CloseSplashWithAKey();
  // Brings the worksheet to the front by a click on its tab.
  bool ClickTab(const std::string& sheet);

  // The main window as it shows now, under the build's render folder: journey-<name>-100.png or -200.png.
  void Render(const std::string& name);

  apptest::IsolatedFolders dirs;
  MessageBoxes boxes;
  platform::RecordingHelpSink help;
  RecordingWebLinks links;
  Hands hands;
  std::vector<std::vector<std::string>> started;  // detached programs the application started

 private:
  std::unique_ptr<CYAApp> app_;
};

}  // namespace journey
