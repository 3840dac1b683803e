// A page that keeps its place in the wizard's order and navigation while its controls are missing.
#include "wizard/WizardPlaceholderPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/gui/DialogUnits.h"

// Shows a caption, a purpose and a fixed notice, and inherits the base page's handlers unchanged,
// so it takes part in navigation while its load and store steps do nothing. Both texts are read as
// Latin-1, and the sheet takes the caption from the window title on activation.
WizardPlaceholderPage::WizardPlaceholderPage(int id, const char* caption, const char* purpose,
                                             WizardState* shared, QWidget* parent)
    : WizardPage(id, shared, parent) {
  setWindowTitle(QString::fromLatin1(caption));
  const platform::gui::DialogUnits du(font());
  auto* what = new QLabel(QString::fromLatin1(purpose), this);
  what->setWordWrap(true);
  auto* missing = new QLabel(
      QStringLiteral("This page is not available in this version; leaving it keeps the design as it is."),
      this);
  missing->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  layout->addWidget(what);
  layout->addWidget(missing);
  layout->addStretch(1);
}
