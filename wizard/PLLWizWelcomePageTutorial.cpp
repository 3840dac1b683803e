// The tutorial page: a read-only rich-text view filling the page, refilled as the walk moves.
#include "wizard/PLLWizWelcomePageTutorial.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "controls/YARichEditView.h"
#include "dataflow/YAShell.h"
#include "platform/gui/DialogUnits.h"
#include "presentation/RichEditTransfer.h"
#include "presentation/YARichEditDoc.h"
#include "wizard/DialogItems.h"
#include "wizard/WizardPropSheet.h"

PLLWizWelcomePageTutorial::PLLWizWelcomePageTutorial(WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent), document_(std::make_unique<YARichEditDoc>()) {
  setWindowTitle(QStringLiteral("New PLL Wizard - Tutorial"));
  if (state) state->tutorialPageId = kPageId;
  const platform::gui::DialogUnits du(font());
  document_->noContextMenu = 1;
  view_ = new YARichEditView(*document_, this);
  SetDialogItemId(view_, kRichEditId);
  // On the page as its dialog has it; a read-only view shows no caret, so the button stays hidden.
  focusButton_ = new QPushButton(QStringLiteral("Take inital focus from richedit"), this);
  SetDialogItemId(focusButton_, kFocusButtonId);
  focusButton_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  setMinimumSize(du.Size(317, 193));
}

PLLWizWelcomePageTutorial::~PLLWizWelcomePageTutorial() {
  // The view is a child; it must go before the document it shows.
  delete view_;
}

void PLLWizWelcomePageTutorial::OnInitDialog() {
  view_->setReadOnly(true);
  WizardPage::OnInitDialog();
}

bool PLLWizWelcomePageTutorial::DoDataExchange(bool save) {
  if (!save) RefreshPage();
  return true;
}

void PLLWizWelcomePageTutorial::RefreshPage() {
  if (sheet) sheet->SetWizardButtons(GetWizardButtons());
  const std::string* page = state ? state->CurrentTutorialPage() : nullptr;
  if (!page) return;
  path_ = GetAppPath(kResourceFolder) + *page;
  RichEditTransfer transfer;
  // A page that cannot be read leaves the text as it was.
  if (!transfer.LoadFile(path_.c_str())) return;
  transfer.StreamInto(*document_);
  QTextCursor start = view_->textCursor();
  start.movePosition(QTextCursor::Start);
  view_->setTextCursor(start);
}

int PLLWizWelcomePageTutorial::GetWizardButtons() {
  if (!state) return kNext;
  const bool atHead = state->tutorialList && state->tutorialPos == 0;
  const bool resumesOnFirst = sheet && sheet->IsFirstPage(state->resumePageId);
  return kNext | (!atHead || !resumesOnFirst ? kBack : 0);
}
