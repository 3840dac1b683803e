// The wizard pages' navigation: activation, leaving, Next, Back and Finish, buttons and helpers.
#include "wizard/WizardPage.h"

#include <QComboBox>
#include <QFileInfo>
#include <QRegularExpression>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "controls/ELDblEdit.h"
#include "library/YALibraryManager.h"
#include "platform/core/HelpSink.h"
#include "platform/gui/DialogUnits.h"
#include "wizard/DialogItems.h"
#include "wizard/WizardPropSheet.h"

// Implements the default steps by which a wizard page is shown, left and followed by another. Next
// and Back return a target or an answer code, and the sheet then calls OnKillActive on this page
// and OnSetActive on the target. The flags validateOnLeave and checkPending carry the outcome
// between these calls: Next and Finish ask for the check, and OnKillActive performs it and stores.
// The shared state supplies the route, the direction and the tutorial walk, and without it the
// pages follow the order of the sheet.
WizardPage::WizardPage(int id, WizardState* shared, QWidget* parent)
    : QWidget(parent), state(shared), pageId(id) {}

WizardPage::~WizardPage() = default;

// Answers 0 without a state, for a page not on the route and for the last one on it. With the
// route 10, 20, 30, page 20 gives 30 and page 30 gives 0. If an id occurs twice, the first
// occurrence counts.
int WizardPage::RouteNext() const {
  if (!state) return 0;
  const std::vector<int>& route = state->pageRoute;
  const auto at = std::find(route.begin(), route.end(), pageId);
  if (at == route.end() || at + 1 == route.end()) return 0;
  return *(at + 1);
}

int WizardPage::GetNextPageId() { return RouteNext(); }

bool WizardPage::ShowsTutorialPages() const {
  return state && (state->tutorialMode || showTutorialPages) && !tutorialPages.empty();
}

int WizardPage::GetWizardButtons() {
  if (!state) return (nextPageId ? kNext : kFinish) | (prevPageId ? kBack : 0);
  // With a state, the page placed just before the tutorial page in the sheet is the one that
  // offers Finish. With Back allowed it answers 4 | 1 = 5; another page answers 2 | 1 = 3.
  const int forward = nextPageId != 0 && nextPageId == state->tutorialPageId ? kFinish : kNext;
  return forward | (backPageId || ShowsTutorialPages() ? kBack : 0);
}

bool WizardPage::DoDataExchange(bool) { return true; }

void WizardPage::OnInitDialog() {
  initialised_ = true;
  LoadFromDesign();
  DoDataExchange(false);
}

bool WizardPage::OnSetActive() {
  checkPending = 1;
  validateOnLeave = 0;
  // The first activation follows the initialisation, which has read the record and filled the controls.
  if (activated_) {
    LoadFromDesign();
    DoDataExchange(false);
  }
  activated_ = true;
  // The controls are brought up to date before the buttons are asked for, so an override of
  // GetWizardButtons can depend on them.
  UpdateControls();
  if (sheet) sheet->SetWizardButtons(GetWizardButtons());
  return true;
}

bool WizardPage::OnKillActive() {
  // The exchange comes first so that Validate and StoreToDesign work on what the controls show
  // now.
  const bool exchanged = DoDataExchange(true);
  if (!validateOnLeave) {
    // Back or closing: the controls' values are kept in the members, nothing is checked or stored.
    checkPending = exchanged ? 0 : 1;
    return exchanged;
  }
  // Cleared before the checks, so that after a refusal here a following Back is not checked.
  validateOnLeave = 0;
  if (!exchanged) return false;
  const int passed = Validate();
  if (passed) StoreToDesign();
  checkPending = passed ? 0 : 1;
  return passed != 0;
}

// True also means there was nothing to hand over: the focus is in no value box, or in one outside
// this page, or the box is not editable or was left with Escape.
bool WizardPage::CommitFocusedBox() {
  // A button pressed by its mnemonic or by Return takes no focus, so the box typed into has not yet
  // handed its text to its parameter as a click elsewhere would have made it.
  auto* box = dynamic_cast<ELDblEdit*>(window()->focusWidget());
  if (!box || !isAncestorOf(box) || !box->IsEditable() || box->EscapePressed()) return true;
  return box->Commit() != 0;
}

int WizardPage::OnWizardNext() {
  if (!CommitFocusedBox()) return kStay;
  if (!CanLeave()) return kStay;
  // Set before the target is activated, because its LoadFromDesign may ask for the direction.
  if (state) state->movingForward = 1;
  leftForward = 1;
  validateOnLeave = 1;
  // Normally the check runs in the kill-active that follows; a page already
  // checked since its activation is checked and stored here.
  if (!checkPending) {
    if (!Validate()) return kStay;
    StoreToDesign();
  }
  return ChooseNextPage();
}

int WizardPage::ChooseNextPage() {
  if (!state) return nextPageId;
  if (pageId == state->tutorialPageId) {
    // When no rich-text page is left, the walk ends at the page it was started for.
    if (!state->StepTutorial(true)) return state->resumePageId;
    RefreshPage();
    return kStay;
  }
  // The route comes first, then the page's own answer, then the neighbour in the sheet; 0 from all
  // three leaves the choice to the sheet.
  int target = RouteNext();
  if (!target) target = GetNextPageId();
  if (!target) target = nextPageId;
  WizardPage* next = sheet && target ? sheet->FindPage(target) : nullptr;
  // Recorded on the real target even when the tutorial page is shown in between, so Back from
  // there finds this page.
  if (next && target != state->tutorialPageId) next->backPageId = pageId;
  if (!target) return kSheetOrder;
  if (next && next->ShowsTutorialPages()) {
    state->StartTutorialWalk(target, next->tutorialPages, false);
    return state->tutorialPageId;
  }
  return target;
}

int WizardPage::OnWizardBack() {
  if (!CommitFocusedBox()) return kStay;
  if (!state) return prevPageId;
  state->movingForward = 0;
  if (pageId == state->tutorialPageId) {
    if (!state->StepTutorial(false)) {
      const WizardPage* resume = sheet ? sheet->FindPage(state->resumePageId) : nullptr;
      // Walking back past the first rich-text page skips the page they introduce and goes to the
      // one that led to it.
      return resume ? resume->backPageId : kSheetOrder;
    }
    RefreshPage();
    return kStay;
  }
  if (ShowsTutorialPages()) {
    // The page's rich-text pages are walked backwards before the page that led here.
    state->StartTutorialWalk(pageId, tutorialPages, true);
    return state->tutorialPageId;
  }
  // A backPageId of 0 equals kSheetOrder, so the sheet then takes the page before this one.
  return backPageId;
}

bool WizardPage::OnWizardFinish() {
  if (!CommitFocusedBox()) return false;
  validateOnLeave = 1;
  // Called directly because Finish closes the sheet without a move, so no other kill-active
  // follows.
  return OnKillActive();
}

// Page 232, for example, asks for topic 131072 + 232 = 131304.
void WizardPage::OnHelp() { platform::CurrentHelpSink().ShowHelp(pageId + kHelpOffset); }

void WizardPage::EnableForward(bool enable) {
  if (!sheet) return;
  // Starting from the page's full set lets a later call with true restore it. Disabling turns 5
  // (Finish and Back) into 9, and 3 (Next and Back) into 1.
  int buttons = GetWizardButtons();
  if (!enable) {
    buttons &= ~kNext;
    if (buttons & kFinish) buttons = (buttons & ~kFinish) | kDisabledFinish;
  }
  sheet->SetWizardButtons(buttons);
}

int WizardPage::FillComboWithFiles(const std::string& folder, QComboBox* combo, const std::string& pattern) {
  combo->clear();
  const QRegularExpression whole(
      QRegularExpression::wildcardToRegularExpression(QString::fromStdString(pattern)));
  std::vector<QString> names;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty range instead of an
  // exception, and the count is 0.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_directory(error)) continue;
    const QString name = QString::fromStdString(entry.path().filename().string());
    if (whole.match(name).hasMatch()) names.push_back(name);
  }
  // The directory's own order differs between file systems.
  std::sort(names.begin(), names.end());
  // Just the last extension is dropped, so "a.b.txt" is listed as "a.b".
  for (const QString& name : names) combo->addItem(QFileInfo(name).completeBaseName());
  return static_cast<int>(names.size());
}

void WizardPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The sheet sets its caption from the page's window title before showing the page, so a title
  // given here replaces it.
  if (sheet && !title.empty()) sheet->setWindowTitle(QString::fromStdString(title));
}

void WizardPage::Place(QWidget* w, int x, int y, int width, int height) {
  const platform::gui::DialogUnits du(font());
  w->setGeometry(du.X(x), du.Y(y), du.X(width), du.Y(height));
}

QWidget* WizardPage::AddSpinArrows(int id, int x, int y, std::function<void(bool up)> onSpin) {
  auto* box = new QWidget(this);
  SetDialogItemId(box, id);
  Place(box, x, y, 9, 12);
  const platform::gui::DialogUnits du(font());
  for (bool up : {true, false}) {
    auto* arrow = new QToolButton(box);
    // SpinArrow finds the buttons by these names, so both places must agree.
    arrow->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
    arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    arrow->setGeometry(0, up ? 0 : du.Y(6), du.X(9), du.Y(6));
    connect(arrow, &QToolButton::clicked, this, [onSpin, up] { onSpin(up); });
  }
  return box;
}

QToolButton* WizardPage::SpinArrow(QWidget* spin, bool up) {
  return spin->findChild<QToolButton*>(up ? QStringLiteral("up") : QStringLiteral("down"));
}

void WizardPage::ShowModelNames(QComboBox* list, const std::vector<std::string>& names,
                                const std::string& current) {
  list->clear();
  for (const std::string& name : names) list->addItem(QString::fromStdString(name));
  const int at = list->findText(QString::fromStdString(current));
  // The name must match exactly, including case; otherwise the first model becomes current.
  list->setCurrentIndex(at < 0 ? 0 : at);
  list->setFocus();
}

bool WizardPage::ShowLibraryModels(QComboBox* list, YALibraryManager& libraries, const std::string& file,
                                   const std::string& current) {
  if (libraries.Open(file, -1, -1) != 1) {
    list->clear();
    return false;
  }
  ShowModelNames(list, libraries.GetModelNames(), current);
  return true;
}
