// WizardState: what the pages of one wizard run share about the way through it.
#pragma once

#include <string>
#include <vector>

struct WizardState {
  static constexpr int kNoPosition = -1;

  // An explicit page order set by the special-chip configurations: while it
  // holds the current page, the next page is the one after it.
  std::vector<int> pageRoute;
  // Where the tutorial page goes once it has shown its last rich-text page going forward.
  int resumePageId = 0;
  // Set by the tutorial page's constructor; 0 while there is none.
  int tutorialPageId = 0;
  // The rich-text pages the tutorial page is walking (a page's own list, not owned).
  const std::vector<std::string>* tutorialList = nullptr;
  // Index into tutorialList of the page shown; kNoPosition once the walk ran off either end.
  int tutorialPos = kNoPosition;
  int tutorialMode = 0;
  // 1 after Next, 0 after Back.
  int movingForward = 1;

  // The rich-text page shown now; null when there is none.
  const std::string* CurrentTutorialPage() const {
    if (!tutorialList || tutorialPos < 0 || tutorialPos >= static_cast<int>(tutorialList->size()))
      return nullptr;
    return &(*tutorialList)[static_cast<std::size_t>(tutorialPos)];
  }
  // Starts walking `pages` at its first (forward) or last page.
  void StartTutorialWalk(int resumeId, const std::vector<std::string>& pages, bool fromTheEnd) {
    resumePageId = resumeId;
    tutorialList = &pages;
    tutorialPos = pages.empty() ? kNoPosition : fromTheEnd ? static_cast<int>(pages.size()) - 1 : 0;
  }
  // Moves to the next (or previous) rich-text page; false, with no position, past either end.
  bool StepTutorial(bool forward) {
    if (!CurrentTutorialPage()) return false;
    tutorialPos += forward ? 1 : -1;
    if (CurrentTutorialPage()) return true;
    tutorialPos = kNoPosition;
    return false;
  }
};
