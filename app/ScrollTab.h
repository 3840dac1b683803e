// The scrolling tab strip under a workbook's pages: arrows that scroll the tabs, the tabs, a grip and the
// horizontal scroll bar lent to the page shown.
#pragma once

#include <QFont>
#include <QRect>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Commands.h"
#include "platform/gui/PopupMenus.h"

class QScrollBar;
class QToolButton;

// The window that made the strip: it brings the page of a selected tab to the
// front and receives the commands of the tab menu.
class ScrollTabOwner : public platform::CommandTarget {
 public:
  virtual void ShowView(QWidget* view, int initialUpdate) = 0;
};

// One tab: the page view it stands for (not owned) and the text it shows.
struct ViewTab {
  // The horizontal scroll state of the page while another tab is in front;
  // minimum and maximum stay 0 until it is first saved.
  struct ScrollState {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
    int track = 0;
  };

  QWidget* view = nullptr;
  std::string name;
  QRect rect;  // strip coordinates, from the last layout
  int visible = 1;
  int selected = 0;
  ScrollState scroll;
};

class ScrollTab : public QWidget {
 public:
  // The tab menu's commands; the owner decides which are enabled.
  static constexpr unsigned kInsertCommand = 32782;
  static constexpr unsigned kDeleteCommand = 32783;
  static constexpr unsigned kRenameCommand = 32784;
  static constexpr unsigned kCopyCommand = 32785;
  static platform::PopupMenu TabMenu();

  // A visible child of the owner's window with an empty rectangle.
  ScrollTab(QWidget* parent, ScrollTabOwner* owner);
  ~ScrollTab() override;

  // Places the strip over the full width at the bottom of a client area of
  // that size, one scroll-bar height tall (taller when the font needs it), and
  // returns that height.
  int PlaceAtBottom(int width, int height);
  int StripHeight() const;
  // Lays the strip out again at its present size, keeping the grip.
  void Relayout();

  // Appends (or puts at the front) a tab for the view; the caller lays the
  // strip out and selects the tab.
  ViewTab* AddTab(QWidget* view, const std::string& name, bool append = true);

  // A hidden tab is refused.
  bool SelectTab(ViewTab* tab, int initialUpdate);
  bool SelectTabByName(const std::string& name);
  ViewTab* FirstVisibleTab() const;
  ViewTab* NextVisibleTab(const ViewTab* tab) const;
  // The view of the first tab of that name (case-sensitive), or null.
  QWidget* FindView(const std::string& name) const;

  // Each answers 0 and changes nothing when no tab holds the view or name.
  int RemoveTabOfView(QWidget* view);
  int RenameTabOfView(QWidget* view, const std::string& name);
  int SetTabVisible(ViewTab* tab, int visible, int select);
  int SetViewTabVisible(QWidget* view, int visible, int select);
  int SetTabVisibleByName(const std::string& name, int visible, int select);
  int HideAllTabs();

  ViewTab* CurrentTab() const { return current_; }
  QWidget* ActiveView() const { return activeView_; }
  const std::vector<std::unique_ptr<ViewTab>>& Tabs() const { return tabs_; }
  // Lent to the active page as its horizontal scroll bar; the page follows it itself.
  QScrollBar* ScrollBar() const { return scrollBar_; }
  QToolButton* LeftArrow() const { return leftArrow_; }
  QToolButton* RightArrow() const { return rightArrow_; }

  int SplitPosition() const { return split_; }
  int LargestSplit() const { return largestSplit_; }
  int FirstShown() const { return firstShown_; }
  bool Overflow() const { return overflow_; }
  int Slant() const { return slant_; }
  QRect ArrowsRect() const { return arrowsRect_; }
  QRect TabArea() const { return tabArea_; }
  QRect GripRect() const { return gripRect_; }
  QRect ScrollBarRect() const { return scrollBarRect_; }
  const QFont& NormalFont() const { return normalFont_; }
  const QFont& BoldFont() const { return boldFont_; }

  // The host of the tab menu (tests choose an item through its runner).
  platform::gui::WidgetMenuHost& MenuHost() { return menuHost_; }

  // The arrows: a line-left shows one more tab from the right, a line-right one more from the left.
  void LineLeft();
  void LineRight();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Layout(int width, int height, bool keepSplit);
  void LayoutTabs();
  void PlaceChildren();
  ViewTab* TabAt(const QPoint& point) const;
  void MoveGrip(int x);
  void PaintTabs(QPainter& painter) const;

  ScrollTabOwner* owner_;
  std::vector<std::unique_ptr<ViewTab>> tabs_;
  QWidget* activeView_ = nullptr;
  ViewTab* current_ = nullptr;
  int split_ = 0;
  int gripWidth_ = 0;
  int largestSplit_ = 0;
  bool dragging_ = false;
  int dragX_ = 0;
  bool overflow_ = false;
  int firstShown_ = 0;
  int slant_ = 0;
  int width_ = 0;
  int height_ = 0;
  QRect arrowsRect_, tabArea_, gripRect_, scrollBarRect_;
  QToolButton* leftArrow_;
  QToolButton* rightArrow_;
  QScrollBar* scrollBar_;
  QFont normalFont_, boldFont_;
  platform::gui::WidgetMenuHost menuHost_{this};
};
