// Menu bar, tool bar, status panes and accelerators built from the command table, with their state updates.
#include "platform/gui/CommandBars.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "platform/gui/KeyChords.h"
#include "platform/gui/PopupMenus.h"

namespace platform::gui {

namespace {

// Menu-bar pop-ups carry this property so a rebuild finds the ones it made.
constexpr const char* kPopupProperty = "ostrelCommandPopup";

// Checkable has to be set before checked, since Qt ignores a check on an action that is not
// checkable. A radio command stays checkable while off; another command is checkable only while
// its check is set.
void ShowCheck(QAction* action, const CommandState& state) {
  action->setEnabled(state.IsEnabled());
  action->setCheckable(state.IsRadio() || state.GetCheck() != 0);
  action->setChecked(state.GetCheck() != 0);
}

}  // namespace

CommandBars::CommandBars(QMainWindow& window, const CommandTable& table, CommandTarget& target)
    : QObject(&window), window_(window), table_(table), target_(target) {
  // One connection on the bar serves the pop-ups through every rebuild. An action without data
  // reads as 0 and sends nothing.
  connect(window_.menuBar(), &QMenuBar::triggered, this, [this](QAction* action) {
    const unsigned id = action->data().toUInt();
    if (id != 0) Send(id);
  });
  connect(qApp, &QApplication::focusChanged, this, [this] { RequestUpdate(); });
  qApp->installEventFilter(this);
}

CommandBars::~CommandBars() {
  qApp->removeEventFilter(this);
  // The pop-ups and shortcuts call the target, which may go before the window.
  for (QAction* a : accelerators_) delete a;
  // Menus already retired by RebuildMenuBar have lost their mark and are left to their pending
  // deleteLater.
  for (QMenu* menu : window_.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    if (menu->property(kPopupProperty).toBool()) delete menu;
}

void CommandBars::SetFrameMenu(MenuBar popups, std::size_t trailing) {
  menus_.SetFrameMenu(std::move(popups), trailing);
  RebuildMenuBar();
}

void CommandBars::SetViewMenu(MenuBar popups) {
  menus_.SetViewMenu(std::move(popups));
  RebuildMenuBar();
}

void CommandBars::RebuildMenuBar() {
  QMenuBar* bar = window_.menuBar();
  for (QMenu* menu : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!menu->property(kPopupProperty).toBool()) continue;
    // A command of this very menu may have changed the view: the menu goes once its signal is done.
    bar->removeAction(menu->menuAction());
    // Without its mark, a menu still waiting for deletion is skipped by another rebuild and by the
    // destructor.
    menu->setProperty(kPopupProperty, false);
    menu->deleteLater();
  }
  for (const MenuPopup& popup : menus_.Compose()) {
    QMenu* menu =
        BuildMenuAskedOnShow(QString::fromStdString(popup.text), popup.menu, &target_, bar, &table_);
    menu->setProperty(kPopupProperty, true);
    bar->addMenu(menu);
  }
  RequestUpdate();
}

QToolBar* CommandBars::SetToolBar(const ToolBarLayout& buttons) {
  // The button actions belong to the tool bar and die with it, so `buttons_` is emptied before
  // UpdateBars can touch them.
  delete toolBar_;
  buttons_.clear();
  toolBar_ = new QToolBar(&window_);
  toolBar_->setObjectName(QStringLiteral("toolBar"));
  toolBar_->setIconSize(QSize(16, 16));
  window_.addToolBar(Qt::TopToolBarArea, toolBar_);
  for (unsigned id : buttons) {
    if (id == 0) {
      toolBar_->addSeparator();
      continue;
    }
    const QString tip = QString::fromStdString(table_.ToolTip(id));
    const QString status = QString::fromStdString(table_.StatusText(id));
    const std::string image = table_.Image(id);
    // The tip doubles as the action's text, with the status text standing in when the table has no
    // tip.
    QAction* action = toolBar_->addAction(image.empty() ? QIcon() : QIcon(QString::fromStdString(image)),
                                          tip.isEmpty() ? status : tip);
    action->setData(id);
    action->setStatusTip(status);
    connect(action, &QAction::triggered, this, [this, id] { Send(id); });
    buttons_.push_back(action);
  }
  UpdateBars();
  return toolBar_;
}

QStatusBar* CommandBars::SetStatusBar(const std::vector<StatusPane>& panes, const QString& idleText) {
  QStatusBar* bar = window_.statusBar();
  for (PaneLabel& p : panes_) delete p.label;
  panes_.clear();
  for (const StatusPane& pane : panes) {
    auto* label = new QLabel(bar);
    // The message pane takes all spare width, and Qt covers it while a temporary message such as a
    // command's prompt is shown. Indicator panes are added as permanent widgets, which such
    // messages do not hide.
    if (pane.id == 0) {
      label->setText(idleText);
      bar->addWidget(label, 1);
    } else {
      label->setAlignment(Qt::AlignCenter);
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      // As wide as its text, so that the pane keeps its place while blank.
      const QFontMetrics metrics(label->font());
      label->setMinimumWidth(metrics.horizontalAdvance(QString::fromStdString(pane.text)) +
                             metrics.averageCharWidth() * 2);
      bar->addPermanentWidget(label);
    }
    // The message pane is stored as well, so indexes match the caller's list; UpdateBars skips it
    // by its id 0.
    panes_.push_back({pane, label});
  }
  UpdateBars();
  return bar;
}

void CommandBars::InstallAccelerators() {
  for (QAction* a : accelerators_) delete a;
  accelerators_.clear();
  std::vector<unsigned> ids;
  // A command with several keys occurs several times in the table but gets one action holding all
  // of them: entries for 5, 7, 5 give the ids 5, 7.
  for (const Accelerator& a : table_.Accelerators())
    if (std::find(ids.begin(), ids.end(), a.id) == ids.end()) ids.push_back(a.id);
  for (unsigned id : ids) {
    QList<QKeySequence> keys;
    for (const KeyChord& key : table_.KeysOf(id)) {
      const QKeySequence sequence = ToKeySequence(key);
      if (!sequence.isEmpty()) keys.push_back(sequence);
    }
    // When no key of the command converts to a Qt sequence, no action is made and
    // AcceleratorAction returns null for it.
    if (keys.isEmpty()) continue;
    auto* action = new QAction(&window_);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { Send(id); });
    window_.addAction(action);
    accelerators_.push_back(action);
  }
}

QAction* CommandBars::AcceleratorAction(unsigned id) const {
  for (QAction* a : accelerators_)
    if (a->data().toUInt() == id) return a;
  return nullptr;
}

// Asks the target afresh for each button and indicator pane. Menu pop-ups are absent here because
// they ask when they open.
void CommandBars::UpdateBars() {
  for (QAction* action : buttons_) ShowCheck(action, QueryCommandState(&target_, action->data().toUInt()));
  for (PaneLabel& p : panes_) {
    if (p.pane.id == 0) continue;
    p.label->setText(QString::fromStdString(StatusPaneText(p.pane, QueryCommandState(&target_, p.pane.id))));
  }
}

void CommandBars::RequestUpdate() {
  if (updatePending_) return;
  updatePending_ = true;
  // A zero timer fires only once control is back in the event loop, so the states are read after
  // the current command or event has finished. With `this` as context, a pending update is dropped
  // if the bars are destroyed first.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the update runs, so a request made during UpdateBars queues another one
    // instead of being lost.
    updatePending_ = false;
    UpdateBars();
  });
}

// Menu, tool bar and shortcuts all end here. The update follows even if the command was not
// executed, which also corrects a check mark that Qt toggled on the click itself.
void CommandBars::Send(unsigned id) {
  ExecuteCommand(&target_, id);
  RequestUpdate();
}

// Installed on the application, it sees the events of every object and keeps to widgets whose
// top-level window is this one, so releases in a separate dialog are ignored. The filter runs
// before the widget handles the release, hence a queued update and not an immediate one. The event
// itself is passed on.
bool CommandBars::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == &window_)
        RequestUpdate();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform::gui
