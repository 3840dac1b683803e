// The model choice parameter: one text out of a list of options (or free text), with its row and archive
// form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dataflow/ELVariable.h"
#include "dataflow/YAContextMenuHandler.h"
#include "dataflow/YAStringSource.h"
#include "foundation/CStringWithID.h"

class ELIconSubItem;

namespace platform {
class Archive;
}

// Bits of the choice's state flag word (stored in its archive).
namespace ELModelFlags {
constexpr std::uint32_t TextList = 0x1;
constexpr std::uint32_t WithCustom = 0x2;
constexpr std::uint32_t WithIdeal = 0x4;
constexpr std::uint32_t NoiseSwitch = 0x10;
constexpr std::uint32_t NoiseOff = 0x20;
constexpr std::uint32_t OnOffSwitch = 0x40;
constexpr std::uint32_t SwitchedOff = 0x80;
constexpr std::uint32_t Editable = 0x200;
constexpr std::uint32_t StringArray = 0x1000;
constexpr std::uint32_t IdChoices = 0x2000;
constexpr std::uint32_t UserChoice = 0x8000;
constexpr std::uint32_t NotUsed = 0x10000;
constexpr std::uint32_t Ticked = 0x200000;
constexpr std::uint32_t IconWasShown = 0x1000000;
constexpr std::uint32_t IconWasActive = 0x2000000;
constexpr std::uint32_t TemplateSwitch = 0x80000000;
constexpr std::uint32_t Modes = TextList | StringArray | IdChoices;
}  // namespace ELModelFlags

class ELModel : public ELVariable, public YAStringSource, public YAContextMenuHandler {
 public:
  static constexpr std::uint16_t kArchiveVersion = 4;
  static constexpr const char* kNotUsedText = "Not Used";

  ELModel();
  ~ELModel() override;

  // With TextList in flags the options (may be null) become the text list.
  void Init(const char* name, YAUpdateSource* owner, int id, const std::vector<std::string>* options,
            std::uint32_t flags, int helpId);

  // Symbol tree.
  int GetSymbolType() const override { return kModelChoice; }
  int IsVariable() const override { return 1; }
  int GetValueType() const override { return 4; }

  // Option lists.
  virtual void RebuildOptions(const std::vector<std::string>* options, int notify);
  void ResetOptions();
  void ClearOptions();
  void AddOption(const char* text);
  void SetArrayOptionCount(int n);
  // Throws std::invalid_argument for an index outside the array.
  void SetArrayOption(int i, const char* text);
  int GetArrayOptionCount() const { return static_cast<int>(array_.size()); }
  void SetChoices(const CStringWithID* pairs, int count, int selectId);
  void SetChoicesFromStrings(const std::vector<std::string>& texts);
  // Type 1 "OFF"/"ON", type 2 "disabled"/"enabled", identifiers 0 and 1.
  void SetOnOffChoices(int type, int selectId);
  int GetChoiceCount() const { return static_cast<int>(choices_.size()); }
  // The texts of the mode in force.
  std::vector<std::string> GetOptionTexts() const;
  int CountOptions() const { return static_cast<int>(GetOptionTexts().size()); }

  // Selection.
  // A choice the owner must accept; refused or unknown texts change nothing.
  virtual int SelectByText(const char* text, int notify);
  // Programmatic: the owner is not asked.
  virtual int SetSelectionText(const char* text, int notify);
  virtual int SelectIndex(int index, int notify);
  virtual int SelectIdeal(int notify) { return SetSelectionText("ideal", notify); }
  virtual int SelectCustom(int notify) { return SetSelectionText("custom", notify); }
  int SelectById(int id);
  int GetCurrentIndex() const { return index_; }
  const std::string& GetCurrentText() const { return GetText(); }
  bool IsSelection(const char* text) const { return GetText() == (text ? text : ""); }
  bool IsCustom() const { return IsSelection("custom"); }
  bool IsIdeal() const { return IsSelection("ideal"); }
  int StepSelection(int next);

  // Switches, Not Used, row.
  virtual void SetNoiseSwitch(int on, int redraw);
  // The choice itself does not change.
  virtual void SetOnOffSwitch(int on, int redraw);
  // The check box that check-box views show.
  void SetChecked(int on);
  int SetUnused(int notUsed, int update);
  bool IsUnused() const { return Has(ELModelFlags::NotUsed); }
  void SetHelpId(int id);
  int GetHelpId() const { return helpId_; }
  void SetVisible(int show);
  std::uint32_t GetStateFlags() const { return flags_; }
  bool IsEditable() const { return Has(ELModelFlags::Editable); }
  int GetIconImage() const;

  // ELVariable.
  int IsOmitted() const override { return GetText().empty(); }
  void SetFromLibrary(const ELLibraryValue* value, int editable) override;
  void OnLibraryVariable(const ELLibraryValue*) override {}
  void Mark(int mark) override;
  void CreateCells(EdListRow* row) override;
  void ReleaseCells() override;
  // The identifier of the current choice with IdChoices, else its index.
  int GetOptionIndex() const override;
  void BindTemplate(ELTemplate* member, const ELMemberSettings& settings) override;
  void SetEditable(int editable) override;
  int SetValueText(const char* text) override { return SetSelectionText(text, 1); }
  int GetValueText(std::string* out) override;
  void InitFlagsFromTemplate(const ELMemberSettings& settings) override;
  void Broadcast(int code, int arg) override;

  // YAStringSource.
  int GetEditKind() override;
  int GetChoiceTexts(std::vector<std::string>* list) override;
  int IsChecked() override { return Has(ELModelFlags::Ticked); }
  void OnListCellDeleted(EdListSubItem* cell) override { ForgetDeletedCell(cell); }
  // Then the view becomes editable as the parameter is.
  void AttachView(ELStringView* view) override;
  YAContextMenuHandler* GetContextMenuHandler() override { return this; }
  int CheckUpdate(int tag) override;
  int Notify(int tag, int kind, int arg) override;

  // A stored choice that is no option gives way to the first option, and the user is told. An owner that
  // chooses again after loading passes `stray`: it receives the refused choice instead of the box (empty
  // when there was none), for ReportStrayChoice once the owner has chosen.
  void Serialize(platform::Archive& ar, std::string* stray = nullptr);
  // The box of a stored choice that was no option, naming the choice shown now; none when the choice
  // shown now is the stored one.
  void ReportStrayChoice(const std::string& stray) const;

  // Menu face: "What's this" only.
  platform::PopupMenu BuildContextMenu() const;
  void ShowContextMenu(int x, int y, platform::MenuHost* host) override;
  int OnContextCommand(unsigned number, int code, platform::CommandState* state, void* handlerInfo) override;

 private:
  bool Has(std::uint32_t bits) const { return (flags_ & bits) != 0; }
  void SetFlag(std::uint32_t bits, bool on) { flags_ = on ? (flags_ | bits) : (flags_ & ~bits); }
  void SelectChoiceAt(int i);
  int SelectText(const std::string& text, int notify);
  // SelectByText with the owner's check, for a whole text.
  int SelectWholeText(const std::string& text, int notify);
  // Sets the text and shows it.
  void TakeText(const std::string& text);
  // Template members: choices of options and selector members, and a text
  // member's default text.
  void TakeMemberChoices(const ELMemberSettings& settings);
  void FallBackToDefaultChoice(const std::string& stored, std::string* stray);

  std::uint32_t flags_ = 0;
  int helpId_ = 0;
  std::vector<std::string> list_;
  std::vector<std::string> array_;
  std::vector<CStringWithID> choices_;
  int index_ = 0;
  int memberKind_ = 0;  // kind of the bound template member, 0 without one
};

// A few model choices shown as mutually exclusive check boxes; the group does
// not own them.
class ELModelGroup {
 public:
  // Empties the group, adds the non-null arguments in order and checks the first.
  void SetMembers(ELModel* a, ELModel* b = nullptr, ELModel* c = nullptr, ELModel* d = nullptr);
  // Checks member k and clears every other.
  void Check(int k);
  int GetCount() const { return static_cast<int>(members_.size()); }
  ELModel* GetMember(int k) const { return members_[static_cast<std::size_t>(k)]; }

 private:
  std::vector<ELModel*> members_;
};
