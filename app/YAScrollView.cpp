// Scroll-view base: handler link, routing, the lent scroll bar and the view's tab.
#include "app/YAScrollView.h"

#include <QScrollBar>

#include "app/CYAWorkbookView.h"

namespace {

// The view's own horizontal bar. A bar tells nobody of a new page or line step (there is no signal for
// them), yet a resized view refits both; this one hands them on to the bar lent in its place, so that
// the lent bar's thumb keeps the length of the page the view shows.
class StepsForwardingBar : public QScrollBar {
 public:
  explicit StepsForwardingBar(QPointer<QScrollBar>& lent) : QScrollBar(Qt::Horizontal), lent_(lent) {}

 protected:
  void sliderChange(SliderChange change) override {
    QScrollBar::sliderChange(change);
    if (change != SliderStepsChange || !lent_) return;
    lent_->setPageStep(pageStep());
    lent_->setSingleStep(singleStep());
  }

 private:
  QPointer<QScrollBar>& lent_;
};

}  // namespace

YAScrollView::YAScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBar(new StepsForwardingBar(lentBar_));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

YAScrollView::~YAScrollView() {
  SetScrollBarCtrl(nullptr);
  SetContextMenuHandler(nullptr);
}

void YAScrollView::SetContextMenuHandler(YAContextMenuHandler* handler) {
  if (handler_ == handler) return;
  if (handler_) handler_->ClearHost();
  handler_ = handler;
  if (!handler) return;
  // A handler shown by another view leaves it first.
  if (YAContextMenuHost* other = handler->GetHost(); other && other != this)
    other->ForgetContextMenuHandler(handler);
  handler->SetHost(this);
}

void YAScrollView::ForgetContextMenuHandler(YAContextMenuHandler* handler) {
  if (handler_ != handler) return;
  handler_ = nullptr;
  if (handler) handler->ClearHost();
}

bool YAScrollView::ShowHandlerMenu(const QPoint& globalPos) {
  if (!handler_) return false;
  handler_->ShowContextMenu(globalPos.x(), globalPos.y(), &routingHost_);
  return true;
}

bool YAScrollView::RoutingMenuHost::TrackPopupMenu(const platform::PopupMenu& menu, int x, int y,
                                                   platform::CommandTarget*) {
  return view_.menuHost_.TrackPopupMenu(menu, x, y, &view_);
}

bool YAScrollView::ObjectRoutingHost::TrackPopupMenu(const platform::PopupMenu& menu, int x, int y,
                                                     platform::CommandTarget* target) {
  platform::CommandChain chain;
  chain.SetTargets({target, &view_});
  return view_.menuHost_.TrackPopupMenu(menu, x, y, &chain);
}

int YAScrollView::OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) {
  if (handler_ && handler_->OnCommand(id, code, state, handlerInfo)) return 1;
  return OnViewCommand(id, code, state, handlerInfo);
}

void YAScrollView::SetScrollBarCtrl(QScrollBar* bar) {
  QScrollBar* own = horizontalScrollBar();
  if (lentBar_) {
    own->disconnect(lentBar_);
    lentBar_->disconnect(own);
  }
  lentBar_ = bar;
  if (!bar) return;
  // The view keeps its own state while another page is in front; the bar takes it back.
  bar->setRange(own->minimum(), own->maximum());
  bar->setPageStep(own->pageStep());
  bar->setSingleStep(own->singleStep());
  bar->setValue(own->value());
  connect(own, &QScrollBar::rangeChanged, bar, &QScrollBar::setRange);
  connect(own, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
  connect(bar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
}

void YAScrollView::SetTabVisible(int show) {
  if (tabManaged_ && workbookView_) workbookView_->SetViewTabVisible(this, show, 0);
}

void YAScrollView::RunActivationAction() {
  if (activation_) activation_->Invoke();
}
