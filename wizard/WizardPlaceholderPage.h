// WizardPlaceholderPage: a wizard page whose own controls are not built yet; it reads and stores nothing.
#pragma once

#include "wizard/WizardPage.h"

class WizardPlaceholderPage : public WizardPage {
 public:
  // `caption` is the page's own caption, `purpose` one line on what the page will ask.
  WizardPlaceholderPage(int pageId, const char* caption, const char* purpose, WizardState* state,
                        QWidget* parent = nullptr);
};
