// The editable numeric parameter: value, limits, steps, allowed values, library and user overrides, switches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dataflow/ELValueRecord.h"
#include "dataflow/ELVariable.h"
#include "dataflow/YAContextMenuHandler.h"
#include "dataflow/YAStringSource.h"
#include "foundation/Vector.h"

class ELIconSubItem;
class ELStringView;
namespace platform {
class Archive;
}

// Bits of the parameter's state flag word (stored in its archive).
namespace ELDoubleFlags {
constexpr std::uint32_t Integer = 0x1;
constexpr std::uint32_t OmitUnlessOverridden = 0x2;
constexpr std::uint32_t NonZero = 0x4;
constexpr std::uint32_t HasChoices = 0x8;
constexpr std::uint32_t PrefixInUnits = 0x10;  // "Use Smart Exponents"
constexpr std::uint32_t EngMultipliers = 0x20;
constexpr std::uint32_t StepToMultiples = 0x40;
constexpr std::uint32_t ReciprocalPrefix = 0x80;
constexpr std::uint32_t FromLibrary = 0x100;
constexpr std::uint32_t LibraryLocked = 0x200;
constexpr std::uint32_t Editable = 0x400;
constexpr std::uint32_t Computed = 0x800;
constexpr std::uint32_t UserOverride = 0x1000;
constexpr std::uint32_t OverrideActive = 0x2000;
constexpr std::uint32_t NoiseSwitch = 0x4000;
constexpr std::uint32_t NoiseOff = 0x8000;
constexpr std::uint32_t SourceSwitch = 0x10000;
constexpr std::uint32_t OnOffSwitch = 0x20000;
constexpr std::uint32_t SwitchedOff = 0x40000;
constexpr std::uint32_t IconWasActive = 0x80000;
constexpr std::uint32_t IconWasShown = 0x100000;
constexpr std::uint32_t OmitAllowed = 0x200000;
constexpr std::uint32_t NotUsed = 0x400000;
constexpr std::uint32_t SpaceNegates = 0x800000;
constexpr std::uint32_t MinInclusive = 0x1000000;
constexpr std::uint32_t MaxInclusive = 0x2000000;
constexpr std::uint32_t MinExclusive = 0x4000000;
constexpr std::uint32_t MaxExclusive = 0x8000000;
constexpr std::uint32_t AutoPrecision = 0x10000000;
constexpr std::uint32_t Valid = 0x40000000;

constexpr std::uint32_t Initial = Valid | EngMultipliers | PrefixInUnits;
constexpr std::uint32_t AnyIcon = NoiseSwitch | SourceSwitch | OnOffSwitch;
}  // namespace ELDoubleFlags

// Bits of the format word beyond the digit word (bits 0..15).
namespace ELDoubleFormat {
constexpr std::uint32_t DigitWordMask = 0xFFFF;
constexpr std::uint32_t FixedDecimals = 1u << 24;
constexpr std::uint32_t PlainFixed = 1u << 26;
}  // namespace ELDoubleFormat

// Step modes.
namespace ELStepMode {
constexpr int None = 0;
constexpr int Increment = 1;
constexpr int Ratio = 2;
constexpr int Series125 = 3;
constexpr int E12 = 4;
constexpr int E24 = 5;
constexpr int E48 = 6;
constexpr int E96 = 7;
}  // namespace ELStepMode

// Virtual-key codes the parameter acts on.
namespace ELKey {
constexpr int Return = 13;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int Home = 36;
}  // namespace ELKey

class ELDouble : public ELVariable, public YAStringSource, public YAContextMenuHandler {
 public:
  static constexpr std::uint16_t kArchiveVersion = 0x0103;
  static constexpr const char* kNotUsedText = "Not Used";

  ELDouble();
  ~ELDouble() override;

  // Definition and copies.
  void Init(const char* name, YAUpdateSource* owner, int id, const char* units, double value,
            std::uint32_t flags, int helpId);
  void CopyFrom(const ELDouble& source, int id, int setValue);
  void Rename(const char* name);
  void SetHelpId(int id);
  int GetHelpId() const { return helpId_; }
  void SetVisible(int show);
  void Refresh();

  // Symbol tree.
  int GetSymbolType() const override { return kNumericParameter; }
  int IsVariable() const override { return 1; }
  int GetValueType() const override { return 1; }
  int GetValue(double* out) const override;
  void Broadcast(int code, int arg) override;
  void OnListCellDeleted(EdListSubItem* cell) override { ForgetDeletedCell(cell); }

  // The value.
  virtual void SetPrecision(int digits, int notify);
  virtual void SetUnits(const char* units, int notify);
  // While switched off only the saved on value takes it.
  virtual void SetValue(double value, int notify);
  virtual void SetValueRounded(double value, int notify);
  virtual void SetRawValue(double value) { value_ = value; }
  // A change by the user: asks the owner (with askOwner) and restores
  // everything on refusal.
  virtual int SetValueChecked(double value, int notify, int askOwner);
  virtual int ValidateWithOwner();
  virtual void SwitchOnOff(int on, int update);
  virtual void SetFromOptionRecord(const ELValueRecord* record, int notify);
  virtual void SetViewAttached(ELStringView* view, int attach);
  int GetNumericValue(double* out) const override;
  double Value() const { return value_; }

  void SetDisplayFormat(int autoPrecision, unsigned digits, int maxDigits);
  void SetEngineeringMultipliers(int on, int update);
  void SetInteger(int on);
  std::uint32_t GetStateFlags() const { return flags_; }
  std::uint32_t GetFormatWord() const { return format_; }
  const std::string& GetUnits() const { return units_; }
  double GetReferenceValue() const { return reference_; }
  double GetSavedOnValue() const { return savedOn_; }
  double GetOffValue() const { return offValue_; }

  // Limits and steps.
  void SetLimits(const double pair[2]);
  void SetMinLimit(double x);
  void SetMaxLimit(double x);
  void SetMinExclusive(double x);
  void ClearMinLimits();
  void ClearMaxLimits();
  double GetMinimum() const { return minimum_; }
  double GetMaximum() const { return maximum_; }
  void SetStepMode(int mode) { stepMode_ = mode; }
  void SetStepIncrement(double x);
  void SetStepRatio(double x);
  int GetStepMode() const { return stepMode_; }
  float GetIncrement() const { return increment_; }
  float GetRatio() const { return ratio_; }

  // Allowed values: in force only while HasChoices is set.
  double NearestAllowedValue(double x) const;
  int GetNearestAllowedIndex() const;
  int GetAllowedValueCount() const;
  double GetAllowedValue(int i) const;
  int TryGetAllowedValue(int i, double* out) const;
  double GetMaxAllowedValue() const;
  int GetAllowedValues(Vector<double>* out) const;
  void SelectAllowedValue(int i);
  void SetAllowedValueCount(int n);
  void SetAllowedValue(int i, double v);
  void SetAllowedValues(const Vector<double>& values);
  void SetChoiceRange(int first, int last);
  void SetChoiceList(const Vector<int>& values);

  // Library and template.
  void SetFromLibrary(const ELLibraryValue* value, int editable) override;
  void OnLibraryVariable(const ELLibraryValue*) override {}
  void Mark(int) override {}
  void SetFromParamValue(const ELValueRecord* record, int notify);
  void InitFlagsFromTemplate(const ELMemberSettings& settings) override;
  void BindTemplate(ELTemplate* member, const ELMemberSettings& settings) override;
  int IsOmitted() const override;
  int GetOptionIndex() const override { return -1; }

  // Overrides.
  void SetOverride(int on, int update);
  void ClearUserOverride(int notify);
  void ApplyUserOverride(int notify);
  void SetComputedValue(double value, int notify);
  void MarkUserOverride();
  // A library-locked value is changed only through its owner, never typed in.
  void SetLibraryLocked(int locked) { SetFlag(ELDoubleFlags::LibraryLocked, locked != 0); }
  // Marks the value as one the design computes (0x800), or clears the mark.
  void SetComputedMark(int on) { SetFlag(ELDoubleFlags::Computed, on != 0); }

  // Switches and Not Used.
  int SetUnused(int notUsed, int update, int notifyOwner);
  void SetOmitAllowed(int allowed);
  int GetIconImage() const;

  // Views and cells.
  void SetEditable(int editable) override;
  void CreateCells(EdListRow* row) override;
  void ReleaseCells() override;
  void AddValueCell(EdListRow* row, int column);

  // Archive form.
  void Serialize(platform::Archive& ar);

  // Text face.
  void FormatText();
  std::string FormatNumber(double x) const;
  std::string GetPlainText() const;
  std::string GetDisplayName() const;
  int Validate(double* x);
  void Step(int up);
  int GetEditKind() override;
  int HasUnits() override;
  std::string GetUnitsText() override;
  int GetChoiceTexts(std::vector<std::string>* list) override;
  void AttachView(ELStringView* view) override;
  YAContextMenuHandler* GetContextMenuHandler() override;
  int CheckUpdate(int tag) override;
  int Notify(int tag, int kind, int arg) override;

  // Menu face.
  platform::PopupMenu BuildContextMenu() const;
  void ShowContextMenu(int x, int y, platform::MenuHost* host) override;
  int OnContextCommand(unsigned number, int code, platform::CommandState* state, void* handlerInfo) override;
  // The "Properties" sheet; 1 when the user confirmed it.
  int ShowProperties();
  // What the sheet changes: the step rule as a whole, single state bits and
  // the significant digits (the low 4 bits of the format word).
  void SetStepRule(int mode, double increment, double ratio);
  void ChangeStateFlags(std::uint32_t set, std::uint32_t clear) { flags_ = (flags_ | set) & ~clear; }
  void SetSignificantDigits(int digits) {
    format_ = (format_ & ~0xFu) | (static_cast<unsigned>(digits) & 0xFu);
  }

 private:
  bool Has(std::uint32_t bits) const { return (flags_ & bits) != 0; }
  void SetFlag(std::uint32_t bits, bool on) { flags_ = on ? (flags_ | bits) : (flags_ & ~bits); }
  bool ListInForce() const { return Has(ELDoubleFlags::HasChoices) && allowed_.n > 0; }
  // FormatValue options shared by the value text and the limit text.
  unsigned TextOptions(bool limitText) const;
  void SetIconImage(int redraw);
  void ToggleNoise();
  // Clears NoiseOff (on) or sets it, asking the owner when it changed.
  void SetNoiseOn(bool on);
  void TakeMemberValue(const ELMemberSettings& settings);
  int StepTarget(int up, double* target) const;

  double value_ = 0;
  int helpId_ = 0;
  std::uint32_t flags_ = ELDoubleFlags::Initial;
  std::uint32_t format_ = 3;
  std::string units_;
  float increment_ = 1.0f;
  float ratio_ = 1.1f;
  int stepMode_ = ELStepMode::Ratio;
  double reference_ = 0;
  double offValue_ = 0;
  double savedOn_ = 0;
  Vector<double> allowed_;
  double minimum_ = 0;
  double maximum_ = 0;
  double memberDefault_ = 0;  // default value of the bound member
};
