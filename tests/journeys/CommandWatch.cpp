// The watch over a command's effects, and the pop-up menus a right-click opens, read and chosen by mouse.
#include "tests/journeys/CommandWatch.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "tests/journeys/JourneyHarness.h"

namespace journey {

// Records a command's effects as counts of dialogs and clipboard changes, probe texts and a
// picture of the window, and reads and chooses menu items so that such states can be compared
// before and after. While a watch lives, a timer closes modal windows every 20 ms, so a command
// that opens one can return. A right-click may block in its menu's own loop, so OnContextMenu
// meets the menu from a polling timer. IdleContextItems joins the two: it chooses enabled items
// one by one and reports those that left the state equal.
CommandWatch::CommandWatch() {
  QObject::connect(&closer_, &QTimer::timeout, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    // A window still open at the next tick is the same pointer and is not counted twice.
    if (modal != last_) ++dialogs_;
    last_ = modal;
    if (auto* d = qobject_cast<QDialog*>(modal))
      d->reject();
    else
      modal->close();
  });
  // With closer_ as the context object the connection ends when closer_ is destroyed, so the
  // clipboard, which outlives the watch, cannot call into a dead one.
  QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, &closer_,
                   [this] { ++clipboardChanges_; });
  closer_.start(20);
}

CommandWatch::~CommandWatch() { closer_.stop(); }

CommandWatch::State CommandWatch::Now(QWidget& window, const std::string& extra) const {
  State s;
  s.dialogs = dialogs_;
  s.clipboardChanges = clipboardChanges_;
  for (const auto& probe : probes_) s.probes.push_back(probe());
  // The extra text goes last in the probe list, so comparing two states compares it as well.
  s.probes.push_back(extra);
  s.picture = window.grab().toImage();
  return s;
}

// A title on the menu bar is followed by | and each deeper level by >, as in File|Export>Text.
// Hidden items and separators are left out.
QStringList MenuPaths(QMainWindow& window) {
  QStringList paths;
  std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& prefix) {
    // A pop-up is filled as it shows.
    emit menu->aboutToShow();
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      const QString path = prefix + Plain(a->text());
      if (a->menu())
        walk(a->menu(), path + QLatin1Char('>'));
      else
        paths << path;
    }
  };
  for (QAction* a : window.menuBar()->actions())
    if (a->menu() && a->isVisible()) walk(a->menu(), Plain(a->text()) + QLatin1Char('|'));
  return paths;
}

bool MenuItemChecked(QMainWindow& window, const QString& menu, const QString& item) {
  QMenu* shown = nullptr;
  for (QAction* a : window.menuBar()->actions())
    if (a->menu() && Plain(a->text()) == menu) shown = a->menu();
  if (!shown) return false;
  // The menu is not really shown; the signal alone lets its handlers set the check marks before
  // they are read.
  emit shown->aboutToShow();
  QMenu* at = shown;
  bool checked = false;
  for (const QString& part : item.split(QLatin1Char('>'))) {
    QAction* found = nullptr;
    if (at) {
      if (at != shown) emit at->aboutToShow();
      for (QAction* a : at->actions())
        if (!a->isSeparator() && Plain(a->text()) == part) found = a;
    }
    // A part that is not found leaves at null, so the parts after it are passed over.
    at = found ? found->menu() : nullptr;
    if (found && !found->menu()) checked = found->isChecked();
  }
  return checked;
}

namespace {

// Runs `act` on the first pop-up menu that shows while `rightClick` runs; false when none showed.
bool OnContextMenu(const std::function<void()>& rightClick, const std::function<void(QMenu&)>& act) {
  bool shown = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (shown || !menu || !menu->isVisible()) return;
    // The flag and the stop come before act, which can run the event loop itself; a further tick
    // there must not start act again.
    shown = true;
    poll.stop();
    act(*menu);
  });
  // Started before the right-click, because a menu run with exec returns only once it has closed.
  poll.start(10);
  rightClick();
  // A menu shown without a loop of its own (popup rather than exec) is met here.
  const bool met = shown || QTest::qWaitFor([&shown] { return shown; }, 500);
  poll.stop();
  return met;
}

void CloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    // Lets the close take effect before the next pop-up is looked for.
    QCoreApplication::processEvents();
  }
}

}  // namespace

std::vector<ContextItem> ContextMenuItems(const std::function<void()>& rightClick) {
  std::vector<ContextItem> items;
  OnContextMenu(rightClick, [&items](QMenu& menu) {
    std::function<void(QMenu&, const QString&)> walk = [&](QMenu& m, const QString& prefix) {
      for (QAction* a : m.actions()) {
        if (a->isSeparator()) continue;
        const QString path = prefix + Plain(a->text());
        if (a->menu()) {
          // A sub-menu sets its items' states as it shows.
          emit a->menu()->aboutToShow();
          walk(*a->menu(), path + QLatin1Char('>'));
        } else {
          // An item counts as enabled only if the menu holding it is enabled too.
          items.push_back({path, a->isEnabled() && m.isEnabled(), a->isChecked()});
        }
      }
    };
    walk(menu, QString());
    // Without this a menu run with exec would keep rightClick from returning.
    CloseMenus();
  });
  return items;
}

// The path names each level, split at >. The result is true only if a menu showed and the last
// part was found enabled and clicked.
bool ChooseContextItem(const std::function<void()>& rightClick, const QString& path) {
  bool chosen = false;
  const bool shown = OnContextMenu(rightClick, [&chosen, &path](QMenu& top) {
    QMenu* menu = &top;
    const QStringList parts = path.split(QLatin1Char('>'));
    for (int i = 0; i < parts.size(); ++i) {
      QAction* found = nullptr;
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && Plain(a->text()) == parts[i]) found = a;
      if (!found || !found->isEnabled()) break;
      if (i + 1 == parts.size()) {
        chosen = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(found).center());
        return;
      }
      if (!found->menu()) break;
      // Into the sub-menu as the pointer opens it.
      menu->setActiveAction(found);
      QMenu* sub = found->menu();
      // Needed only when making the action active has not already opened the sub-menu.
      if (!sub->isVisible()) sub->popup(menu->mapToGlobal(menu->actionGeometry(found).topRight()));
      if (!QTest::qWaitFor([sub] { return sub->isVisible(); }, 2000)) break;
      menu = sub;
    }
    CloseMenus();
  });
  return shown && chosen;
}

namespace {

// The menu as the user reads it: every item with its greyed state and check mark.
std::string MenuStates(const std::vector<ContextItem>& items) {
  std::string text;
  for (const ContextItem& i : items)
    text += i.path.toStdString() + (i.enabled ? "" : " (greyed)") + (i.checked ? " (checked)" : "") + "\n";
  return text;
}

}  // namespace

QStringList IdleContextItems(CommandWatch& watch, QWidget& window, const QString& where, const QString& kind,
                             const std::function<void()>& rightClick, QStringList& walked,
                             const std::function<void(const QString&)>& prepare) {
  QStringList idle;
  const CommandWatch::State quiet = watch.Now(window);
  const std::vector<ContextItem> items = ContextMenuItems(rightClick);
  QTest::qWait(50);
  if (items.empty()) {
    // No menu: the right-click opens what it edits, as a component's properties.
    const QString key = kind + QStringLiteral(": (right-click)");
    // The key holds kind, not where, so places of the same kind are tried once between them.
    if (!walked.contains(key)) {
      walked << key;
      const CommandWatch::State after = watch.Now(window);
      // The picture is not compared here: a right-click that changes only the window's looks still
      // counts as idle.
      if (after.dialogs == quiet.dialogs && after.clipboardChanges == quiet.clipboardChanges &&
          after.probes == quiet.probes)
        idle << where + QStringLiteral(": the right-click");
    }
    return idle;
  }
  // Items the walk enables (Copy once Select All has chosen something) are met as the menu shows again.
  for (std::vector<ContextItem> shown = items; !shown.empty(); shown = ContextMenuItems(rightClick)) {
    // The item paths identify the menu, so an item met again in a menu with other items is walked
    // again.
    QStringList signature;
    for (const ContextItem& item : shown) signature << item.path;
    const QString menu =
        kind + QStringLiteral(" [") + signature.join(QStringLiteral(", ")) + QStringLiteral("]");
    const ContextItem* next = nullptr;
    for (const ContextItem& item : shown)
      if (!next && item.enabled && !walked.contains(menu + QStringLiteral(": ") + item.path)) next = &item;
    if (!next) break;
    const QString path = next->path;
    // Noted before it is chosen, so an item that cannot be chosen is not tried again and the loop
    // comes to an end.
    walked << menu + QStringLiteral(": ") + path;
    if (prepare) prepare(path);
    // Taken after prepare, so its effects are not credited to the item. The menu's states are
    // included, so an item that only moves a check mark is not idle.
    const CommandWatch::State before = watch.Now(window, MenuStates(ContextMenuItems(rightClick)));
    if (!ChooseContextItem(rightClick, path)) {
      idle << where + QStringLiteral(": ") + path + QStringLiteral(" (greyed when chosen)");
      continue;
    }
    QTest::qWait(50);
    if (watch.Now(window, MenuStates(ContextMenuItems(rightClick))) == before)
      idle << where + QStringLiteral(": ") + path;
  }
  return idle;
}

}  // namespace journey
