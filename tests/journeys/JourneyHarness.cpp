// The journeys' program, hands, menus and message boxes.
#include "tests/journeys/JourneyHarness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "analysis/PLLManager.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CSplashWnd.h"
#include "app/CYAApp.h"
#include "app/CYAWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "app/ScrollTab.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "wizard/DesignWizard.h"

namespace journey {

QWidget* ActiveModal() { return QApplication::activeModalWidget(); }

Hands::Hands() {
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start();
}

Hands::~Hands() { timer_.stop(); }

void Hands::Then(std::string what, std::function<bool()> ready, std::function<void()> act) {
  givenUp_ = false;
  if (steps_.empty()) waitingSince_ = QDateTime::currentMSecsSinceEpoch();
  steps_.push_back({std::move(what), std::move(ready), std::move(act)});
}

void Hands::Tick() {
  if (queued_) return;
  if (QWidget* modal = ActiveModal(); modal && modal != lastSeen_ && modal->isVisible()) {
    lastSeen_ = modal;
    seen_.push_back(modal->windowTitle().toStdString());
  }
  if (givenUp_) {
    // Whatever waits for the journey is let go: every modal dialog is closed unanswered.
    if (QWidget* modal = ActiveModal()) {
      if (auto* d = qobject_cast<QDialog*>(modal)) {
        d->reject();
      } else {
        modal->close();
      }
    }
    return;
  }
  if (steps_.empty()) {
    // A dialog left open with nothing more to do in it stalls the journey as a missed step does.
    if (!ActiveModal()) {
      waitingSince_ = QDateTime::currentMSecsSinceEpoch();
      return;
    }
    if (QDateTime::currentMSecsSinceEpoch() - waitingSince_ < kPatienceMs) return;
    failures_.push_back("nothing more to do in \"" + ActiveModal()->windowTitle().toStdString() + "\"");
    givenUp_ = true;
    return;
  }
  if (!steps_.front().ready()) {
    if (QDateTime::currentMSecsSinceEpoch() - waitingSince_ < kPatienceMs) return;
    std::string seen;
    for (const std::string& t : seen_) seen += " \"" + t + "\"";
    QWidget* front = ActiveModal();
    failures_.push_back(
        "gave up waiting to " + steps_.front().what + "; in front: " +
        (front ? "\"" + front->windowTitle().toStdString() + "\" " + typeid(*front).name() : "nothing") +
        "; seen:" + seen);
    steps_.clear();
    givenUp_ = true;
    return;
  }
  Step step = std::move(steps_.front());
  steps_.pop_front();
  waitingSince_ = QDateTime::currentMSecsSinceEpoch();
  // Acted on from the event loop, not from this timer's signal: a timer does not fire again while its
  // slot runs, and the action may open a dialog whose loop needs the next ticks.
  queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this, step = std::move(step)] {
        queued_ = false;
        step.act();
        if (::testing::Test::HasFatalFailure() && !givenUp_) {
          failures_.push_back("failed to " + step.what);
          steps_.clear();
          givenUp_ = true;
        }
      },
      Qt::QueuedConnection);
}

bool Hands::WaitDone(int ms) {
  const bool done = QTest::qWaitFor([this] { return Done() && !queued_; }, ms);
  return done && failures_.empty();
}

MessageBoxes::MessageBoxes() {
  sink_.SetShowHook([this](QMessageBox& box) {
    texts_.push_back(box.text().toStdString());
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
    QPointer<QMessageBox> shown(&box);
    // Pressed once the box runs, as a user reads it and clicks.
    QTimer::singleShot(0, &box, [shown, answer] {
      if (!shown) return;
      QAbstractButton* button = answer != QMessageBox::NoButton ? shown->button(answer) : nullptr;
      if (!button) button = shown->defaultButton();
      if (button)
        QTest::mouseClick(button, Qt::LeftButton);
      else
        shown->reject();
    });
  });
  previous_ = platform::SetMessageSink(&sink_);
}

MessageBoxes::~MessageBoxes() { platform::SetMessageSink(previous_); }

std::string MessageBoxes::All() const {
  std::string all;
  for (const std::string& t : texts_) all += "[" + t + "] ";
  return all;
}

QString Plain(const QString& text) {
  QString plain = text.section(QLatin1Char('\t'), 0, 0);
  plain.remove(QLatin1Char('&'));
  return plain.trimmed();
}

void ClickBox(QAbstractButton* box) {
  if (qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box))
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(std::min(8, box->width() / 2), box->height() / 2));
  else
    QTest::mouseClick(box, Qt::LeftButton);
}

bool ClickButton(QWidget& window, const QString& text) {
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
    if (Plain(b->text()) != text || !b->isVisible() || !b->isEnabled()) continue;
    ClickBox(b);
    return true;
  }
  return false;
}

namespace {

QMenu* OpenBarMenu(QMainWindow& window, const QString& name) {
  QMenuBar* bar = window.menuBar();
  for (QAction* a : bar->actions()) {
    if (!a->menu() || Plain(a->text()) != name) continue;
    QMenu* menu = a->menu();
    const QRect at = bar->actionGeometry(a);
    if (at.isValid() && bar->isVisible()) QTest::mouseClick(bar, Qt::LeftButton, {}, at.center());
    // A menu bar that is not laid out yet (or a click that missed) opens the pop-up directly.
    if (!menu->isVisible()) menu->popup(bar->mapToGlobal(at.bottomLeft()));
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) return nullptr;
    return menu;
  }
  return nullptr;
}

QAction* FindItem(QMenu*& menu, const QString& path) {
  const QStringList parts = path.split(QLatin1Char('>'));
  for (int i = 0; i < parts.size(); ++i) {
    QAction* found = nullptr;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && Plain(a->text()) == parts[i]) found = a;
    if (!found) return nullptr;
    if (i + 1 == parts.size()) return found;
    if (!found->menu()) return nullptr;
    // Into the sub-menu as the pointer opens it.
    menu->setActiveAction(found);
    QMenu* sub = found->menu();
    if (!sub->isVisible()) sub->popup(menu->mapToGlobal(menu->actionGeometry(found).topRight()));
    if (!QTest::qWaitFor([sub] { return sub->isVisible(); }, 2000)) return nullptr;
    menu = sub;
  }
  return nullptr;
}

void CloseMenus(QMainWindow& window) {
  for (QMenu* m : window.findChildren<QMenu*>())
    if (m->isVisible()) m->hide();
}

}  // namespace

bool ChooseMenu(QMainWindow& window, const QString& menuName, const QString& item) {
  QMenu* menu = OpenBarMenu(window, menuName);
  if (!menu) return false;
  QAction* action = FindItem(menu, item);
  if (!action || !action->isEnabled()) {
    CloseMenus(window);
    return false;
  }
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  CloseMenus(window);
  return true;
}

bool MenuItemEnabled(QMainWindow& window, const QString& menuName, const QString& item) {
  QMenu* menu = OpenBarMenu(window, menuName);
  const QAction* action = menu ? FindItem(menu, item) : nullptr;
  const bool enabled = action && action->isEnabled();
  CloseMenus(window);
  return enabled;
}

bool WaitFor(const std::function<bool()>& condition, int ms) { return QTest::qWaitFor(condition, ms); }

Program::Program() {
  // As main names the program: its settings and data folders follow the names.
  QApplication::setApplicationName(QStringLiteral("Corvelle"));
  QApplication::setOrganizationName(QStringLiteral("Brenhold"));
  platform::SetHelpSink(&help);
  platform::SetWebLinkSink(&links);
}

Program::~Program() {
  Stop();
  platform::SetWebLinkSink(nullptr);
  platform::SetHelpSink(nullptr);
  // The document template's views outlive an application; the next journey starts without them.
  CYAWorkbookView::SetSheetViewMaker(nullptr);
  PLLManager::SetSchematicMaker(nullptr);
}

bool Program::Start(const std::vector<std::string>& arguments, bool splash) {
  app_ = std::make_unique<CYAApp>();
  app_->SetDesignWizardRunner(RunDesignWizard);
  app_->SetDetachedStarter([this](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  app_->SetSplashEnabled(splash);
  if (!app_->InitInstance(arguments)) return false;
  // One size in both passes, so that the 200 % renders lay out the same window.
  QWidget* window = app_->MainWindow();
  window->resize(1100, 760);
  if (!QTest::qWaitForWindowExposed(window)) return false;
  // The user's keys go to the window in front. On a loaded machine the splash's own time may be over
  // while this waits, and the start-up flow's dialogs then run inside the wait: the hands given before
  // the start answer them, and the window is in front once they are done.
  window->activateWindow();
  return WaitFor([window] {
    if (!ActiveModal() && !window->isActiveWindow()) window->activateWindow();
    return window->isActiveWindow();
  });
}

void Program::Stop() {
  if (!app_) return;
  if (app_->MainWindow()) {
    if (auto* frame = dynamic_cast<CMainFrame*>(app_->MainWindow())) frame->MdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  app_->ExitInstance();
  app_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CMainFrame& Program::Frame() { return *dynamic_cast<CMainFrame*>(app_->MainWindow()); }

CChildFrame* Program::Design() const {
  auto* frame = app_ ? dynamic_cast<CMainFrame*>(app_->MainWindow()) : nullptr;
  return frame ? dynamic_cast<CChildFrame*>(frame->ActiveChildFrame()) : nullptr;
}

CYAWorkbookView* Program::WorkbookView() const {
  CChildFrame* child = Design();
  return child ? dynamic_cast<CYAWorkbookView*>(child->WorkbookView()) : nullptr;
}

PLLWorkbookDoc* Program::Document() const {
  CChildFrame* child = Design();
  return child ? AsPLLWorkbookDoc(child->Workbook()) : nullptr;
}

int Program::DesignWindowCount() const {
  auto* frame = app_ ? dynamic_cast<CMainFrame*>(app_->MainWindow()) : nullptr;
  return frame ? static_cast<int>(frame->MdiArea()->subWindowList().size()) : 0;
}

QWidget* Program::ActiveSplash() {
  for (QWidget* w : QApplication::allWidgets())
    if (dynamic_cast<CSplashWnd*>(w) && w->isVisible()) return w;
  return nullptr;
}

void Program::CloseSplashWithAKey() {
  // Given before the start: the splash shows from the start and closes on its own time too, and when that
  // time is past before the key, the flow that follows is met by the steps after this one.
  hands.Then(
      "close the splash", [] { return ActiveSplash() != nullptr || ActiveModal() != nullptr; },
      [] {
        if (QWidget* splash = ActiveSplash()) QTest::keyClick(splash, Qt::Key_Space);
      });
}

bool Program::ClickTab(const std::string& sheet) {
  CYAWorkbookView* view = WorkbookView();
  return view && journey::ClickTab(*view, sheet);
}

bool ClickTab(CYAWorkbookView& view, const std::string& sheet) {
  ScrollTab& tabs = view.Tabs();
  for (int tries = 0; tries < 20; ++tries) {
    for (const auto& tab : tabs.Tabs()) {
      if (tab->name != sheet || !tab->visible) continue;
      if (tabs.TabArea().contains(tab->rect.center())) {
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tab->rect.center());
        return tabs.CurrentTab() == tab.get();
      }
    }
    // Scrolled out of the strip: its arrows bring it in.
    if (!tabs.RightArrow() || !tabs.RightArrow()->isEnabled()) break;
    QTest::mouseClick(tabs.RightArrow(), Qt::LeftButton);
  }
  return false;
}

void Program::Render(const std::string& name) {
  QWidget* window = app_->MainWindow();
  QCoreApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(window, "journey-" + name)) << name;
}

}  // namespace journey
