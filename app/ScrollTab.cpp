// Layout, selection, visibility, mouse and painting of the scrolling tab strip.
#include "app/ScrollTab.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>

namespace {

// The desktop's scroll-bar thickness: the arrow width and the strip's height.
int ScrollBarExtent(const QWidget* w) {
  return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
}

// The width of the grip, as wide as a sizing frame.
int FrameWidth(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, w); }

}  // namespace

platform::PopupMenu ScrollTab::TabMenu() {
  platform::PopupMenu menu;
  menu.AddItem(kInsertCommand, "&Insert");
  menu.AddItem(kDeleteCommand, "&Delete");
  menu.AddItem(kRenameCommand, "&Rename");
  menu.AddItem(kCopyCommand, "&Copy");
  return menu;
}

ScrollTab::ScrollTab(QWidget* parent, ScrollTabOwner* owner) : QWidget(parent), owner_(owner) {
  setWindowTitle(QStringLiteral("xxyyzz"));
  setMouseTracking(true);  // the sizing cursor over the grip
  // Both fonts start from the application's font. The bold one also measures the tabs, so
  // selecting a tab never changes its width.
  normalFont_ = QApplication::font();
  normalFont_.setWeight(QFont::Normal);
  boldFont_ = normalFont_;
  boldFont_.setWeight(QFont::Bold);

  leftArrow_ = new QToolButton(this);
  leftArrow_->setArrowType(Qt::LeftArrow);
  rightArrow_ = new QToolButton(this);
  rightArrow_->setArrowType(Qt::RightArrow);
  for (QToolButton* arrow : {leftArrow_, rightArrow_}) {
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setEnabled(false);
  }
  connect(leftArrow_, &QToolButton::clicked, this, &ScrollTab::LineLeft);
  connect(rightArrow_, &QToolButton::clicked, this, &ScrollTab::LineRight);

  scrollBar_ = new QScrollBar(Qt::Horizontal, this);
  scrollBar_->setRange(0, 99);
  scrollBar_->setFocusPolicy(Qt::NoFocus);

  // The strip starts without a size; PlaceAtBottom gives it its place in the owner.
  setGeometry(QRect());
  show();
}

ScrollTab::~ScrollTab() = default;

int ScrollTab::StripHeight() const {
  // A scroll bar's height, or more where the desktop's font needs it, so that no name is clipped.
  return std::max(ScrollBarExtent(this), QFontMetrics(boldFont_).height() + 4);
}

int ScrollTab::PlaceAtBottom(int width, int height) {
  const int h = StripHeight();
  // The slant must be set before the layout, which spaces the tabs by it.
  slant_ = h / 2;
  setGeometry(0, height - h, width, h);
  // A strip not yet shown gets its resize event only when it shows; the owner lays its pages out now.
  Layout(width, h, false);
  PlaceChildren();
  return h;
}

// Keeping the split also bypasses the same-size return in Layout, so everything is measured again
// while the grip stays where it is.
void ScrollTab::Relayout() {
  Layout(width_, height_, true);
  PlaceChildren();
  update();
}

// The strip owns the tab but holds only a pointer to the view. The returned pointer stays valid
// until RemoveTabOfView erases the tab, as other insertions move only the owning pointers. The tab
// gets its rectangle at the next layout, not here.
ViewTab* ScrollTab::AddTab(QWidget* view, const std::string& name, bool append) {
  auto tab = std::make_unique<ViewTab>();
  tab->view = view;
  tab->name = name;
  ViewTab* raw = tab.get();
  tabs_.insert(append ? tabs_.end() : tabs_.begin(), std::move(tab));
  return raw;
}

void ScrollTab::Layout(int width, int height, bool keepSplit) {
  // A split of 350 in a width of 500 becomes 561 at width 801, from 560.7 rounded up. The product
  // is taken in long long so that it cannot overflow an int.
  if (!keepSplit) {
    if (width == width_ && height == height_) return;
    // The grip keeps its share of the width; rounded up as the strip grows.
    split_ =
        width_ < 1 ? 0 : static_cast<int>((static_cast<long long>(split_) * width + width_ - 1) / width_);
  }
  width_ = width;
  height_ = height;
  // Zero means that no split has been set, as on the first layout; the grip then starts at seven
  // tenths, 700 of 1000.
  if (split_ == 0) split_ = width * 7 / 10;
  const int arrow = ScrollBarExtent(this);
  gripWidth_ = FrameWidth(this);
  // The two arrows share this width: an extent of 15 gives 25, which PlaceChildren divides into 12
  // and 13.
  const int arrowsRight = 5 * arrow / 3;
  // Each part runs from its left edge up to the next one's.
  arrowsRect_ = QRect(0, 0, arrowsRight, height);
  tabArea_ = QRect(arrowsRight, 0, split_ - arrowsRight, height);
  gripRect_ = QRect(split_, 0, gripWidth_, height);
  scrollBarRect_ = QRect(split_ + gripWidth_, 0, width - split_ - gripWidth_, height);
  // MoveGrip and the mouse handlers keep the grip at or before this limit, leaving two arrow
  // widths for the grip and the scroll bar.
  largestSplit_ = width - 2 * arrow;
  LayoutTabs();
}

// Sets each tab's rectangle, the selection flags and the arrows. With a tab area from 25 and a
// slant of 10, a first tab 60 wide covers 35 to 94 and the next starts at 105; the gap between
// them holds the slanted edges.
void ScrollTab::LayoutTabs() {
  const QFontMetrics bold(boldFont_);
  int x = tabArea_.left() + slant_;
  int skipped = 0;
  bool foundSelected = false;
  for (const auto& tab : tabs_) {
    if (!tab->visible) {
      tab->selected = 0;
      tab->rect = QRect();
      continue;
    }
    // Only the first visible tab marked as selected keeps its mark. The test precedes the
    // skipping, so a selected tab scrolled out of sight still counts and stays selected.
    if (tab->selected) {
      if (foundSelected) tab->selected = 0;
      foundSelected = true;
    }
    // firstShown_ counts visible tabs scrolled off at the front. They take no room and get an
    // empty rectangle; TabAt and PaintTabs must skip by the same count.
    if (skipped < firstShown_) {
      ++skipped;
      tab->rect = QRect();
      continue;
    }
    const int right = x + bold.horizontalAdvance(QString::fromStdString(tab->name)) + bold.averageCharWidth();
    tab->rect = QRect(QPoint(x, tabArea_.top()), QPoint(right - 1, tabArea_.bottom()));
    x = right + slant_;
  }
  // QRect's right edge is the last pixel inside, hence the 1. Since x already includes the slant
  // after the last tab, that edge must fit as well.
  overflow_ = x > tabArea_.right() + 1;
  leftArrow_->setEnabled(overflow_);
  rightArrow_->setEnabled(firstShown_ > 0);
}

void ScrollTab::PlaceChildren() {
  const int half = arrowsRect_.width() / 2;
  leftArrow_->setGeometry(arrowsRect_.left(), arrowsRect_.top(), half, arrowsRect_.height());
  rightArrow_->setGeometry(arrowsRect_.left() + half, arrowsRect_.top(), arrowsRect_.width() - half,
                           arrowsRect_.height());
  scrollBar_->setGeometry(scrollBarRect_);
}

// Moves the tabs to the left by hiding one more at the front. Only visible tabs are counted,
// because hidden ones do not use up a step.
void ScrollTab::LineLeft() {
  int visible = 0;
  for (const auto& tab : tabs_) visible += tab->visible ? 1 : 0;
  if (firstShown_ >= visible) return;
  ++firstShown_;
  LayoutTabs();
  update();
}

void ScrollTab::LineRight() {
  if (firstShown_ <= 0) return;
  --firstShown_;
  LayoutTabs();
  update();
}

// Returns false for a null or hidden tab and changes nothing then. Selecting the current tab again
// still asks the owner to show its view, but leaves the scroll bar alone.
bool ScrollTab::SelectTab(ViewTab* tab, int initialUpdate) {
  if (!tab || !tab->visible) return false;
  tab->selected = 1;
  const bool switching = current_ != tab;
  // All pages share one scroll bar, so its state is put away in the leaving tab before current_
  // changes and the new tab's values overwrite it.
  if (current_ && switching) {
    current_->selected = 0;
    current_->scroll = {scrollBar_->minimum(), scrollBar_->maximum(), scrollBar_->pageStep(),
                        scrollBar_->value(), scrollBar_->sliderPosition()};
  }
  current_ = tab;
  // A range of 0 to 0 stands for no saved state, and the bar is then left as it is.
  if (switching && (tab->scroll.minimum != 0 || tab->scroll.maximum != 0)) {
    // The bar still belongs to the page going to the back, which must not follow.
    const QSignalBlocker quiet(scrollBar_);
    // The range goes first because the bar clamps the value to it; a position of 300 set under an
    // old maximum of 99 would end at 99.
    scrollBar_->setRange(tab->scroll.minimum, tab->scroll.maximum);
    scrollBar_->setPageStep(tab->scroll.page);
    scrollBar_->setValue(tab->scroll.position);
    scrollBar_->setSliderPosition(tab->scroll.track);
    scrollBar_->update();
  }
  // By now current_ and the bar belong to the new tab, so an owner that calls back finds them up
  // to date; activeView_ follows only after the call.
  if (owner_) owner_->ShowView(tab->view, initialUpdate);
  activeView_ = tab->view;
  update();
  return true;
}

bool ScrollTab::SelectTabByName(const std::string& name) {
  // The current tab answers true without another ShowView. Otherwise the first visible tab of that
  // name is taken, and a hidden one does not count.
  if (current_ && current_->name == name) return true;
  for (ViewTab* tab = FirstVisibleTab(); tab; tab = NextVisibleTab(tab))
    if (tab->name == name) return SelectTab(tab, 0);
  return false;
}

ViewTab* ScrollTab::FirstVisibleTab() const { return NextVisibleTab(nullptr); }

// Null starts at the front, which is how FirstVisibleTab works. A tab no longer in the strip gives
// null, which ends the callers' loops.
ViewTab* ScrollTab::NextVisibleTab(const ViewTab* tab) const {
  auto it = tabs_.begin();
  if (tab) {
    it = std::find_if(tabs_.begin(), tabs_.end(), [tab](const auto& t) { return t.get() == tab; });
    if (it == tabs_.end()) return nullptr;
    ++it;
  }
  for (; it != tabs_.end(); ++it)
    if ((*it)->visible) return it->get();
  return nullptr;
}

// Hidden tabs are searched too, unlike in SelectTabByName.
QWidget* ScrollTab::FindView(const std::string& name) const {
  for (const auto& tab : tabs_)
    if (tab->name == name) return tab->view;
  return nullptr;
}

int ScrollTab::RemoveTabOfView(QWidget* view) {
  // The search runs from the back, so of several tabs with one view the last is removed.
  auto it = std::find_if(tabs_.rbegin(), tabs_.rend(), [view](const auto& t) { return t->view == view; });
  if (it == tabs_.rend()) return 0;
  const bool wasSelected = (*it)->selected || it->get() == current_;
  // Both pointers are cleared before the tab is destroyed; otherwise the SelectTab below would
  // save the scroll state into freed memory.
  if (it->get() == current_) {
    current_ = nullptr;
    activeView_ = nullptr;
  }
  // A reverse iterator's base lies one element further on, so the iterator is stepped once before
  // it is turned into the forward one for the same tab.
  tabs_.erase(std::next(it).base());
  LayoutTabs();
  if (wasSelected)
    if (ViewTab* first = FirstVisibleTab()) SelectTab(first, 0);
  update();
  return 1;
}

// Only the first tab with this view is renamed, and the tabs are laid out again because the name
// sets the width.
int ScrollTab::RenameTabOfView(QWidget* view, const std::string& name) {
  for (const auto& tab : tabs_) {
    if (tab->view != view) continue;
    tab->name = name;
    LayoutTabs();
    update();
    return 1;
  }
  return 0;
}

// The result tells only that there was a tab, not that anything changed. The select argument
// counts only when the visibility is already as asked; a tab that has just been shown is left
// unselected.
int ScrollTab::SetTabVisible(ViewTab* tab, int visible, int select) {
  if (!tab) return 0;
  const int shown = visible ? 1 : 0;
  if (tab->visible != shown) {
    tab->visible = shown;
    LayoutTabs();
    // Hiding the current tab brings the first remaining visible one forward. The layout has run
    // already, so the hidden tab has lost its rectangle and its mark.
    if (tab == current_ && !shown)
      if (ViewTab* first = FirstVisibleTab()) SelectTab(first, 0);
    tab->selected = 0;
    update();
  } else if (select) {
    SelectTab(tab, 0);
  }
  return 1;
}

int ScrollTab::SetViewTabVisible(QWidget* view, int visible, int select) {
  auto it = std::find_if(tabs_.rbegin(), tabs_.rend(), [view](const auto& t) { return t->view == view; });
  return it == tabs_.rend() ? 0 : SetTabVisible(it->get(), visible, select);
}

int ScrollTab::SetTabVisibleByName(const std::string& name, int visible, int select) {
  auto it = std::find_if(tabs_.rbegin(), tabs_.rend(), [&name](const auto& t) { return t->name == name; });
  return it == tabs_.rend() ? 0 : SetTabVisible(it->get(), visible, select);
}

// The owner is not told and current_ stays set, so the page on show does not change; PaintTabs
// checks the selected mark as well as current_.
int ScrollTab::HideAllTabs() {
  for (const auto& tab : tabs_) {
    tab->visible = 0;
    tab->selected = 0;
  }
  LayoutTabs();
  update();
  return 1;
}

void ScrollTab::resizeEvent(QResizeEvent*) {
  Layout(width(), height(), false);
  PlaceChildren();
}

// The rectangles leave out the slanted edges, so a click between two names hits no tab.
ViewTab* ScrollTab::TabAt(const QPoint& point) const {
  if (!tabArea_.contains(point)) return nullptr;
  int skipped = 0;
  for (ViewTab* tab = FirstVisibleTab(); tab; tab = NextVisibleTab(tab)) {
    if (skipped < firstShown_) {
      ++skipped;
      continue;
    }
    if (tab->rect.contains(point)) return tab;
  }
  return nullptr;
}

void ScrollTab::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (gripRect_.contains(at) && !dragging_) {
      dragging_ = true;  // the press grabs the mouse until the release
      dragX_ = at.x();
    } else if (ViewTab* tab = TabAt(at)) {
      // A click on the tab already selected does not ask the owner to show its page again.
      if (!tab->selected) SelectTab(tab, 0);
    }
    return;
  }
  if (event->button() == Qt::RightButton && !dragging_) {
    ViewTab* tab = TabAt(at);
    if (!tab) return;
    // The tab under the pointer is selected before the menu opens, so that the owner receives the
    // command with that tab current.
    if (!tab->selected) SelectTab(tab, 0);
    const QPoint screen = mapToGlobal(at);
    menuHost_.TrackPopupMenu(TabMenu(), screen.x(), screen.y(), owner_);
  }
}

// The grip moves by the pointer's change, not to the pointer: with the split at 700, a press at
// 703 and a move to 710 give 707. Layout must keep the split here, or its same-size return would
// ignore the move.
void ScrollTab::MoveGrip(int x) {
  split_ += x - dragX_;
  // A press off the grip's left edge must not carry it past either limit.
  split_ = std::clamp(split_, tabArea_.left(), std::max(tabArea_.left(), largestSplit_));
  dragX_ = x;
  Layout(width_, height_, true);
  PlaceChildren();
  update();
}

void ScrollTab::mouseMoveEvent(QMouseEvent* event) {
  const int x = qRound(event->position().x());
  if (dragging_) {
    // Moves beyond the limits are passed over without updating dragX_, so the next move inside
    // them makes up the whole distance.
    if (x > tabArea_.left() && x < largestSplit_) MoveGrip(x);
    return;
  }
  if (gripRect_.contains(event->position().toPoint()))
    setCursor(Qt::SizeHorCursor);
  else
    unsetCursor();
}

void ScrollTab::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  // A release outside the limits still puts the grip at the nearest one. The maximum keeps the
  // upper bound from falling below the lower, which std::clamp requires, when the strip is very
  // narrow.
  const int x = std::clamp(qRound(event->position().x()), tabArea_.left() + 1,
                           std::max(tabArea_.left() + 1, largestSplit_));
  MoveGrip(x);
  dragging_ = false;
}

void ScrollTab::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton grip;
  grip.initFrom(this);
  grip.rect = gripRect_;
  grip.state |= QStyle::State_Raised;
  style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &grip, &painter, this);
  // The clip keeps long rows of tabs from painting over the grip; restoring drops it again.
  painter.save();
  painter.setClipRect(tabArea_);
  PaintTabs(painter);
  painter.restore();
}

void ScrollTab::PaintTabs(QPainter& painter) const {
  const QRect area = tabArea_;
  painter.fillRect(area, palette().color(QPalette::Button));
  painter.setPen(Qt::black);
  painter.drawLine(area.left(), area.top(), area.right(), area.top());
  const int top = area.top(), bottom = area.bottom();
  const ViewTab* last = nullptr;
  const ViewTab* shownCurrent = nullptr;
  int skipped = 0;
  // The others first, so that the current tab's trapezoid lies over the slants it shares.
  for (ViewTab* tab = FirstVisibleTab(); tab; tab = NextVisibleTab(tab)) {
    if (skipped < firstShown_) {
      ++skipped;
      continue;
    }
    last = tab;
    const QRect& r = tab->rect;
    // Tabs are wider at the top: this edge runs inward from the top line to the bottom.
    painter.drawLine(r.left() - slant_, top, r.left(), bottom);
    painter.drawLine(r.left(), bottom, r.right() + 1, bottom);
    // The current tab is put off until the others are drawn. If it has lost its selected mark, it
    // is painted like any other.
    if (tab == current_ && tab->selected) {
      shownCurrent = tab;
      continue;
    }
    painter.setFont(normalFont_);
    painter.drawText(r, Qt::AlignCenter, QString::fromStdString(tab->name));
  }
  // Between two tabs the gap shows the next tab's left edge; the last tab has no neighbour, so its
  // right edge is drawn here.
  if (last) painter.drawLine(last->rect.right() + 1, bottom, last->rect.right() + 1 + slant_, top);
  if (shownCurrent) {
    const QRect& r = shownCurrent->rect;
    // For a rectangle from 35 to 94 and a slant of 10, the shape runs from 25 to 105 at the top
    // and from 35 to 95 at the bottom, covering the gaps on both sides.
    const QPolygon trapezoid({QPoint(r.left() - slant_, top), QPoint(r.left(), bottom),
                              QPoint(r.right() + 1, bottom), QPoint(r.right() + 1 + slant_, top)});
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawPolygon(trapezoid);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(boldFont_);
    painter.drawText(r, Qt::AlignCenter, QString::fromStdString(shownCurrent->name));
  }
}
