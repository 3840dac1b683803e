// LoopFilterManager: the "LoopFilter" component: owns the current filter, switches its type and decides what
// each recalculation redoes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dataflow/ELModel.h"
#include "dataflow/YAResultsSource.h"
#include "dataflow/YAStringSource.h"
#include "dataflow/YAWorkbookDocObject.h"
#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"

class EdListRow;
class EdListRows;
class ELIconSubItem;
class LoopFilter;
class LoopFilterHost;
class LoopFilterSystem;
class LoopFilterValueViews;
class PLLContext;
class YAOpAmp;
struct VCOGainRecord;
namespace platform {
class Archive;
}

// The design inputs outlive each filter, so a filter of another type starts
// from what its predecessor was designed for.
class LoopFilterManager : public YAWorkbookDocObject, public YAResultsSource {
 public:
  static constexpr int kTypeChoiceId = 1;
  static constexpr int kNoiseIconId = 2;
  static constexpr int kHelpId = 20180;
  // State bit: the filter's noise is switched off by the user.
  static constexpr std::uint32_t kNoiseOff = 0x20;
  static constexpr int kImageNoiseOff = 2, kImageNoiseOn = 3;
  // Change bits: design target, design mode, component, everything, loop gain outside the filter.
  static constexpr std::uint32_t kChangedDesign = 0x2, kChangedMode = 0x4, kChangedComponent = 0x8,
                                 kChangedAll = 0x10, kChangedLoopGain = 0x20;
  // Broadcasts: individual noise control switched; one object's noise on or off.
  static constexpr int kIndividualNoiseControl = 101, kObjectNoise = 102;
  static constexpr int kInternalErrorCode = 1600, kPolarityErrorCode = 1404;

  LoopFilterManager(LoopFilterSystem* system, const char* name, YAWorkbookDocObject* owner);
  ~LoopFilterManager() override;

  // Makes type current and builds its filter; without reset a filter of the
  // same type name is kept as it is. 0 when no filter could be made.
  int SetFilterType(const LoopFilterType& type, int reset);
  void ApplyContext(PLLContext& record, std::string& messages);
  void FillContext(PLLContext& record);
  // A stored type this program cannot build fails the load: the filter's
  // section that follows could not be read past. A refused record leaves the
  // manager and its filter as they were.
  void Serialize(platform::Archive& ar);
  void ConnectDataSources();

  // Data flow.
  int CheckUpdate(int) override { return 0; }
  int Notify(int id, int code, int arg) override;
  int ValidateInputs(int id) override;
  void UpdateOutputMask() override { outputMask_ = inputMask_; }
  int CalculateResult(YAResult*, int) override { return 0; }
  void Calculate(YARecalcManager* run, int force) override;
  void Broadcast(int code, int arg) override;

  // Forwarded to the current filter, with the answers of a system without one.
  int GetSign();
  double GetLoopBandwidth();
  double GetPhaseMargin();
  YAOpAmp* GetOpAmp();
  VCOGainRecord* GetVCOGainRecord();
  int IsInverting() const { return (type_.flags & LoopFilterType::kInverting) ? 1 : 0; }
  void Build();
  void ForceComponentsMode();
  int BindSchematicText(LoopFilterValueViews* schematic);
  int UnbindSchematicText(LoopFilterValueViews* schematic);

  void AddParameterRows(EdListRows* tree, int parent);
  void SetRowExpanded(int expanded);

  LoopFilter* GetFilter() const { return filter_.get(); }
  const LoopFilterType& GetType() const { return type_; }
  const LoopFilterContext& GetDesignInputs() const { return inputs_; }
  std::uint32_t GetStateBits() const { return state_; }
  ELIconSubItem* GetNoiseIcon() const { return noiseIcon_; }
  EdListRow* GetRow() const { return row_; }

  ELModel typeChoice;

 protected:
  // The filter of the current type, built from the design inputs.
  virtual std::unique_ptr<LoopFilter> MakeFilter(LoopFilterContext& inputs, const LoopFilterType& type,
                                                 LoopFilterSystem* system);

 private:
  // The icon cell reports its clicks through a text source; they go to Notify.
  class IconSource : public YAStringSource {
   public:
    explicit IconSource(LoopFilterManager* m) : manager(m) {}
    int Notify(int id, int code, int arg) override { return manager->Notify(id, code, arg); }
    LoopFilterManager* manager;
  };

  // Hands (code, arg) to the filter with AutoRecalc held off, then recalculates once.
  void SnapWithRecalcHeld(int code, int arg);
  void Store(platform::Archive& ar);
  void Load(platform::Archive& ar);
  void SetNoiseImage(int redraw);

  EdListRows* tree_ = nullptr;  // not owned
  int rowId_ = -1;
  EdListRow* row_ = nullptr;  // owned by the tree
  LoopFilterType type_;
  std::uint32_t state_ = 0;
  ELIconSubItem* noiseIcon_ = nullptr;  // owned by the row
  IconSource iconSource_{this};
  LoopFilterSystem* system_;  // not owned
  LoopFilterContext inputs_;
  std::unique_ptr<LoopFilter> filter_;
};

// Whether a catalogue family has a topology class.
bool HasLoopFilterClass(int family);
// The filter of a catalogue family; null for a family without a topology class.
std::unique_ptr<LoopFilter> CreateLoopFilter(LoopFilterContext& inputs, const LoopFilterType& type,
                                             YADataSource* source, LoopFilterHost* system);
