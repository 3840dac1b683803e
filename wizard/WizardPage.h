// WizardPage: the base of every page of the new-design wizard and its navigation protocol.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "wizard/WizardState.h"

class QComboBox;
class QToolButton;

class QComboBox;
class WizardPropSheet;
class YALibraryManager;

// A page reads the design record before it is shown (LoadFromDesign) and
// writes it back only when it is left by Next or Finish and its check passes
// (Validate, then StoreToDesign); leaving by Back stores nothing. The sheet
// calls the On... steps in the order a wizard sheet does: the page's Next or
// Back handler chooses the target, then the page's kill-active must pass
// before the target's activation.
class WizardPage : public QWidget {
 public:
  // The sheet's buttons, as GetWizardButtons answers them.
  static constexpr int kBack = 1;
  static constexpr int kNext = 2;
  static constexpr int kFinish = 4;
  static constexpr int kDisabledFinish = 8;
  // Answers of the Next and Back handlers besides a page identifier: stay, or the sheet's own order.
  static constexpr int kStay = -1;
  static constexpr int kSheetOrder = 0;
  // A page's help topic is its identifier plus this.
  static constexpr int kHelpOffset = 0x20000;

  // The page's caption is its window title; `state` may be null.
  WizardPage(int pageId, WizardState* state, QWidget* parent = nullptr);
  ~WizardPage() override;

  // When not empty, showing the page sets the sheet's caption to it.
  std::string title;
  WizardState* state;
  // The page's dialog number, also its identifier in all navigation.
  const int pageId;
  // The page that led here with Next (0: none).
  int backPageId = 0;
  // Rich-text pages shown on the tutorial page before this page.
  std::vector<std::string> tutorialPages;
  // 1: tutorialPages are shown also outside tutorial mode.
  int showTutorialPages = 0;
  int prevPageId = 0;
  int nextPageId = 0;
  WizardPropSheet* sheet = nullptr;
  int checkPending = 0;
  int validateOnLeave = 0;
  int leftForward = 0;

  // The protocol's steps; the base does nothing and lets the page go.
  virtual int Validate() { return 1; }
  virtual void LoadFromDesign() {}
  virtual void UpdateControls() {}
  virtual void StoreToDesign() {}
  virtual int CanLeave() { return 1; }
  // When the route has no say: the page after this one in the state's route, else 0.
  virtual int GetNextPageId();
  virtual void RefreshPage() {}
  virtual int GetWizardButtons();

  // What the sheet calls. The exchange moves members to the controls (save
  // false) or back (save true, false when a control's value is refused).
  virtual bool DoDataExchange(bool save);
  virtual void OnInitDialog();
  virtual bool OnSetActive();
  virtual bool OnKillActive();
  // A page identifier, kStay or kSheetOrder.
  virtual int OnWizardBack();
  virtual int OnWizardNext();
  // True when the sheet may end with Finish.
  virtual bool OnWizardFinish();
  // The page's help topic.
  void OnHelp();

  // Hands the text of the page's focused value box to its parameter, as leaving the box does; false when
  // the value is refused (the box then keeps the focus and says why). Next, Back and Finish run it
  // first, however they were pressed.
  bool CommitFocusedBox();

  bool Initialised() const { return initialised_; }
  int IsMovingForward() const { return state ? state->movingForward : 1; }
  // False takes Next away and shows Finish disabled; true gives the page's buttons back.
  void EnableForward(bool enable);
  // Empties the combo box and adds the title (name without extension) of each
  // file of `folder` whose name matches the wildcard `pattern`; the count added.
  int FillComboWithFiles(const std::string& folder, QComboBox* combo, const std::string& pattern);
  void SetBackPageId(int id) { backPageId = id; }

 protected:
  // Where Next goes from this page (the state's route, GetNextPageId, the
  // sheet's order), through the tutorial page when the target has rich-text
  // pages to show first.
  int ChooseNextPage();
  // True when the page's rich-text pages are shown in this run.
  bool ShowsTutorialPages() const;
  void showEvent(QShowEvent* event) override;

  // Pages are laid out in dialog units of their own font, so they scale with it.
  void Place(QWidget* w, int x, int y, int width, int height);
  // An up/down arrow pair (a spin control, 9 by 12 units) carrying the dialog
  // item id; each click calls onSpin with true for up.
  QWidget* AddSpinArrows(int id, int x, int y, std::function<void(bool up)> onSpin);
  static QToolButton* SpinArrow(QWidget* spin, bool up);
  // Fills a model list with a library's model names and makes the named model
  // current (the first when the library has no such model), focusing the list.
  static void ShowModelNames(QComboBox* list, const std::vector<std::string>& names,
                             const std::string& current);
  // Opens a library file and shows its models as ShowModelNames does. False when
  // the file cannot be read; the list is then emptied, since the models it showed
  // belong to another library.
  static bool ShowLibraryModels(QComboBox* list, YALibraryManager& libraries, const std::string& file,
                                const std::string& current);

 private:
  int RouteNext() const;

  bool initialised_ = false;
  bool activated_ = false;
};
