// The wizard's sheet: pages in the order added, moving between them as their handlers answer.
#include "wizard/WizardPropSheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/gui/DialogUnits.h"
#include "wizard/WizardPage.h"

// Holds the wizard's pages in a stack with one shared row of buttons. A press asks the active
// page's handler for an answer, which MoveTo turns into a target; the active page must then agree
// to be left before Activate prepares and shows the next one. Pages set the buttons through
// SetWizardButtons when activated. Pages must be added before the sheet is first shown, since
// Start chooses the opening page then.
WizardPropSheet::WizardPropSheet(QWidget* parent) : QDialog(parent) {
  const platform::gui::DialogUnits du(font());
  stack_ = new QStackedWidget(this);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  back_ = new QPushButton(QStringLiteral("< &Back"), this);
  next_ = new QPushButton(QStringLiteral("&Next >"), this);
  finish_ = new QPushButton(QStringLiteral("Finish"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  help_ = new QPushButton(QStringLiteral("Help"), this);
  for (QPushButton* b : {back_, next_, finish_, cancel_, help_}) b->setMinimumWidth(du.X(50));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(back_);
  buttons->setSpacing(0);
  buttons->addWidget(next_);
  buttons->addWidget(finish_);
  buttons->addSpacing(du.X(6));
  buttons->addWidget(cancel_);
  buttons->addSpacing(du.X(4));
  buttons->addWidget(help_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(stack_, 1);
  layout->addWidget(rule);
  layout->addLayout(buttons);
  finish_->hide();

  connect(back_, &QPushButton::clicked, this, [this] {
    if (active_) MoveTo(active_->OnWizardBack(), -1);
  });
  connect(next_, &QPushButton::clicked, this, [this] {
    if (active_) MoveTo(active_->OnWizardNext(), 1);
  });
  connect(finish_, &QPushButton::clicked, this, [this] { Finish(); });
  connect(cancel_, &QPushButton::clicked, this, &WizardPropSheet::reject);
  connect(help_, &QPushButton::clicked, this, [this] {
    if (active_) active_->OnHelp();
  });
}

WizardPropSheet::~WizardPropSheet() = default;

// Links the page to the one added before it and hands the widget to the stack. The tutorial page
// has to come after the first page, whose rich-text pages and flags must be set by then, because
// the opening page is settled here.
void WizardPropSheet::AddPage(WizardPage* page) {
  if (pages_.empty())
    firstPageId_ = page->pageId;
  else {
    page->prevPageId = pages_.back()->pageId;
    pages_.back()->nextPageId = page->pageId;
  }
  page->sheet = this;
  pages_.push_back(page);
  stack_->addWidget(page);
  WizardState* state = page->state;
  if (!state || page->pageId != state->tutorialPageId) return;
  WizardPage* first = FindPage(firstPageId_);
  if (first && first != page && (state->tutorialMode || first->showTutorialPages) &&
      !first->tutorialPages.empty()) {
    // A run with a welcome page, or the tutorial, opens on the tutorial page.
    startIndex_ = static_cast<int>(pages_.size()) - 1;
    state->StartTutorialWalk(first->pageId, first->tutorialPages, false);
  }
}

WizardPage* WizardPropSheet::FindPage(int pageId) const {
  const auto at = std::find_if(pages_.begin(), pages_.end(),
                               [pageId](const WizardPage* p) { return p->pageId == pageId; });
  return at == pages_.end() ? nullptr : *at;
}

bool WizardPropSheet::IsFirstPage(int pageId) const { return !pages_.empty() && pageId == firstPageId_; }

WizardPage* WizardPropSheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int WizardPropSheet::IndexOf(const WizardPage* page) const {
  const auto at = std::find(pages_.begin(), pages_.end(), page);
  return at == pages_.end() ? -1 : static_cast<int>(at - pages_.begin());
}

void WizardPropSheet::SetWizardButtons(int buttons) {
  buttons_ = buttons;
  // Hiding a button moves its focus on to the next one; a button of the way through keeps it on that way.
  QWidget* focus = focusWidget();
  // Noted before the buttons change, since hiding or disabling one can already move the focus.
  const bool onTheWay = focus == next_ || focus == finish_ || focus == back_;
  // Finish takes the place of Next even when disabled: the value 9 (Back and disabled Finish)
  // hides Next and shows a grey Finish.
  const bool finishes = (buttons & (WizardPage::kFinish | WizardPage::kDisabledFinish)) != 0;
  back_->setEnabled((buttons & WizardPage::kBack) != 0);
  next_->setVisible(!finishes);
  next_->setEnabled((buttons & WizardPage::kNext) != 0);
  finish_->setVisible(finishes);
  finish_->setEnabled((buttons & WizardPage::kFinish) != 0);
  QPushButton* forward = finishes ? finish_ : next_;
  // Return presses the default button, so it has to follow whichever forward button is visible.
  forward->setDefault(true);
  (finishes ? next_ : finish_)->setDefault(false);
  // Focus goes to Cancel when the forward button is disabled and cannot take it.
  if (onTheWay && !(focus->isVisible() && focus->isEnabled()))
    (forward->isEnabled() ? forward : cancel_)->setFocus();
}

void WizardPropSheet::Start() {
  // A sheet hidden and shown again stays on its active page.
  if (!active_ && !pages_.empty()) Activate(GetStartPage());
}

void WizardPropSheet::showEvent(QShowEvent* event) {
  Start();
  QDialog::showEvent(event);
}

void WizardPropSheet::keyPressEvent(QKeyEvent* event) {
  // F1 asks for the help of the page shown, as the Help button does.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && active_) {
    active_->OnHelp();
    return;
  }
  QDialog::keyPressEvent(event);
}

int WizardPropSheet::DoModal() { return exec(); }

// Cancel and the Escape key both end here, so the caller gets kCancelCommand and the active page
// is not asked.
void WizardPropSheet::reject() { done(kCancelCommand); }

void WizardPropSheet::MoveTo(int answer, int step) {
  if (answer == WizardPage::kStay) return;
  WizardPage* target =
      answer == WizardPage::kSheetOrder ? GetPage(IndexOf(active_) + step) : FindPage(answer);
  if (!target) return;
  // Asked once a target is known, so the page is not made to leave when there is nowhere to go.
  if (!active_->OnKillActive()) return;
  Activate(target);
}

void WizardPropSheet::Activate(WizardPage* page) {
  active_ = page;
  setWindowTitle(page->windowTitle());
  // Controls are initialised once per page, while OnSetActive runs on every activation. Both come
  // before the page is made current, so it appears already filled.
  if (!page->Initialised()) page->OnInitDialog();
  page->OnSetActive();
  stack_->setCurrentWidget(page);
}

void WizardPropSheet::Finish() {
  // A refused value or a failed check leaves the sheet open on the same page.
  if (active_ && active_->OnWizardFinish()) done(kFinishCommand);
}
