// Common base of the editable parameters: owner, id, template member, list row and label.
#pragma once

#include <string>

#include "dataflow/ELMemberSettings.h"
#include "dataflow/YASymbol.h"

class EdListRow;
class EdListSubItem;
class ELTemplate;
class YAUpdateSource;

// Broadcast codes the parameters act on (only while their row is listed).
namespace ELBroadcast {
constexpr int SwitchIcons = 101;     // arg 1 show, 0 hide (and switch back on)
constexpr int SwitchesEnable = 102;  // arg 1 on and clickable, 0 off and not clickable
constexpr int OnOffIcons = 103;      // arg 1 show, 0 hide
constexpr int DropOverrides = 104;
}  // namespace ELBroadcast

// Image numbers of the icon cell, into the list view's image list.
namespace ELIconImage {
constexpr int None = -1;
constexpr int SwitchOff = 0;
constexpr int SwitchOn = 1;
constexpr int NoiseOff = 2;
constexpr int NoiseOn = 3;
}  // namespace ELIconImage

// Context-menu commands of the parameters lie in [First, Last].
namespace ELCommand {
constexpr unsigned First = 32900;
constexpr unsigned Last = 32999;
}  // namespace ELCommand

class ELIconSubItem;

class ELVariable : public YASymbol {
 public:
  ELVariable();

  // True when the parameter has no value to write into library model text.
  virtual int IsOmitted() const = 0;
  virtual void SetFromLibrary(const ELLibraryValue* value, int editable) = 0;
  virtual void OnLibraryVariable(const ELLibraryValue* value) = 0;
  virtual void Mark(int mark) = 0;
  virtual void CreateCells(EdListRow* row) = 0;
  virtual void ReleaseCells() = 0;
  virtual int GetOptionIndex() const = 0;
  // Binds another member and applies what of it may change.
  virtual void BindTemplate(ELTemplate* member, const ELMemberSettings& settings) = 0;
  virtual void SetEditable(int editable) = 0;
  virtual int SetValueText(const char* text);
  virtual int GetValueText(std::string* out);
  virtual int GetNumericValue(double* out) const;
  // Rebuilds the flag word and settings from the bound member.
  virtual void InitFlagsFromTemplate(const ELMemberSettings& settings) = 0;

  // Stores member and owner, then InitFlagsFromTemplate.
  void AttachTemplate(ELTemplate* member, const ELMemberSettings& settings, YAUpdateSource* owner);
  // Names the parameter, takes owner and id, and joins parent's children as
  // an embedded child when there is a parent.
  void Register(const char* name, YASymbol* parent, YAUpdateSource* owner, int id);
  void SetId(int id) { id_ = id; }
  int GetId() const { return id_; }
  ELTemplate* GetTemplate() const { return template_; }
  YAUpdateSource* GetOwner() const { return owner_; }
  EdListRow* GetRow() const { return row_; }
  // Also sets the row's text (the name when the label is empty).
  void SetLabel(const char* text);
  const std::string& GetLabel() const { return label_; }
  // The label, or the name when the label is empty.
  std::string GetRowText() const;
  // The parameter has a row and the row is listed.
  int IsVisible() const;
  ELIconSubItem* GetIconCell() const { return icon_; }

 protected:
  void SetTemplate(ELTemplate* member) { template_ = member; }
  void SetOwner(YAUpdateSource* owner) { owner_ = owner; }
  void SetRow(EdListRow* row) { row_ = row; }
  // Unbinds the icon cell (the row owns and deletes it) and forgets it.
  void ForgetIcon();
  // Makes the row this parameter's, empties it and sets its text. An icon in the
  // row being rebuilt goes with its cells; one in another row is unbound.
  void BeginCells(EdListRow* row);
  // One of this parameter's cells is being deleted: a dead icon is forgotten,
  // and a cell of the parameter's row going means the row is no longer its.
  void ForgetDeletedCell(EdListSubItem* cell);

  ELIconSubItem* icon_ = nullptr;  // not owned: the row owns its cells

 private:
  ELTemplate* template_ = nullptr;   // not owned
  YAUpdateSource* owner_ = nullptr;  // not owned
  int id_ = -1;
  EdListRow* row_ = nullptr;  // not owned
  std::string label_;
};
