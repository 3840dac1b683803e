// What a user can see a command do, watched from outside the program: the modal dialogs it opens (each
// closed as it comes to the front), the clipboard, the window's picture, and whatever else the journey
// watches (message boxes, help asked for, pages and programs started, the document and its file).
#pragma once

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

class QMainWindow;
class QWidget;

namespace journey {

class CommandWatch {
 public:
  // From now on every modal dialog that comes to the front is counted and closed (a dialog by Cancel, any
  // other window by closing it), so that a command run under the watch returns.
  CommandWatch();
  ~CommandWatch();
  CommandWatch(const CommandWatch&) = delete;
  CommandWatch& operator=(const CommandWatch&) = delete;

  // A text that differs once a command has done something (a count of boxes shown, a file's time).
  void Watch(std::function<std::string()> probe) { probes_.push_back(std::move(probe)); }

  struct State {
    int dialogs = 0;
    int clipboardChanges = 0;
    std::vector<std::string> probes;
    QImage picture;
    bool operator==(const State&) const = default;
  };
  // Everything watched as it is now, with `window`'s picture and the caller's `extra` (a check mark).
  State Now(QWidget& window, const std::string& extra = {}) const;
  int Dialogs() const { return dialogs_; }

 private:
  QTimer closer_;
  QPointer<QWidget> last_;
  int dialogs_ = 0;
  int clipboardChanges_ = 0;
  std::vector<std::function<std::string()>> probes_;
};

// Every item of the window's menu bar, by path: "PLL|PLL Options", "Sheet|Draw>Line".
QStringList MenuPaths(QMainWindow& window);
// The item's check mark as its pop-up shows it (`item` as ChooseMenu takes it).
bool MenuItemChecked(QMainWindow& window, const QString& menu, const QString& item);

// The items of the pop-up menu that `rightClick` opens, by path ("Scale>Axes"), each with its greyed state
// and check mark; the menu is closed without a choice. Empty when no menu opened.
struct ContextItem {
  QString path;
  bool enabled = false;
  bool checked = false;
};
std::vector<ContextItem> ContextMenuItems(const std::function<void()>& rightClick);
// Opens the pop-up with `rightClick` and clicks `path` in it (through its sub-menus); returns once the
// command is done. False when no menu opened or the item is not there or disabled.
bool ChooseContextItem(const std::function<void()>& rightClick, const QString& path);

// Each enabled item of the pop-up `rightClick` opens, chosen in turn by mouse, unless `walked` holds it
// already for a menu of the same `kind` and items; a right-click without a choice comes first, so that what
// the right-click itself selects is not taken for the command's doing, then `prepare` (given the item) sets
// up what the item acts on. The menu's own states (greyed items, check marks) count among what is seen.
// Adds each item walked to `walked` and returns those after which `watch` saw nothing change, as
// "where: item". A right-click that opens no menu must open a dialog or change something besides the
// picture (which shows its selection).
QStringList IdleContextItems(CommandWatch& watch, QWidget& window, const QString& where, const QString& kind,
                             const std::function<void()>& rightClick, QStringList& walked,
                             const std::function<void(const QString&)>& prepare = {});

}  // namespace journey
