// PLLWiz_VantoVCOPage: the wizard page that offers the maker's own VCO modules, bound to its plain rules.
#pragma once

#include <vector>

#include "platform/core/ListTable.h"
#include "wizard/PLLWizVantoVCORules.h"
#include "wizard/WizardPage.h"

// Joins the wizard's page protocol to a separate rules object: loading, checking and storing are
// passed straight to rules_, while the page itself handles the controls. The sheet's calls arrive
// through the overrides, and the private Show methods bring the controls in line with the rules
// afterwards.
class CXHyperLink;
class ELDblEdit;
class PLLContext;
class QButtonGroup;
class QLabel;
class QRadioButton;
class QToolButton;
namespace platform::gui {
class CListCtrlEx;
}

class PLLWiz_VantoVCOPage : public WizardPage {
 public:
  static constexpr int kPageId = 232;
  static constexpr const char* kModulesPage = "www.brenhold.example/vanto-vco-modules";

  PLLWiz_VantoVCOPage(PLLContext& design, WizardState* state, QWidget* parent = nullptr);
  ~PLLWiz_VantoVCOPage() override;

  PLLWizVantoVCORules& Rules() { return rules_; }
  platform::gui::CListCtrlEx* List() const { return list_; }
  ELDblEdit* DividerEdit() const { return edit_; }
  QLabel* ChipFrequencyText() const { return chipText_; }
  QRadioButton* Radio(int controlId) const;
  QToolButton* Arrow(bool up) const;

  // Without a shared state IsMovingForward answers 1, so the rules then load as for a forward
  // move.
  void LoadFromDesign() override { rules_.Load(IsMovingForward() != 0); }
  void UpdateControls() override;
  int Validate() override { return rules_.Validate(); }
  void StoreToDesign() override { rules_.Store(); }
  // Used when the state's route names no page after this one.
  int GetNextPageId() override { return PLLWizVantoVCORules::kChipPageId; }
  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;

  // A row of the list chosen as by a click; -1 clears the choice.
  void SelectRow(int item);

 private:
  void FillList();
  void ShowChoice();
  void ShowDivider();

  PLLContext& design_;
  PLLWizVantoVCORules rules_;
  std::vector<platform::ColumnData> columns_;
  QButtonGroup* use_ = nullptr;
  QButtonGroup* feedback_ = nullptr;
  platform::gui::CListCtrlEx* list_ = nullptr;
  // Deleted by the page's destructor, ahead of rules_; the other controls are left to their Qt
  // parent.
  ELDblEdit* edit_ = nullptr;
  QWidget* spin_ = nullptr;
  QLabel* chipText_ = nullptr;
  CXHyperLink* link_ = nullptr;
  // True while the page itself changes the list, so that the selection handler does nothing.
  bool filling_ = false;
};
