// The picture of the design's loop on its "Schematic" worksheet: chip, reference, loop filter, VCO,
// prescaler and lock detect copied from the symbol libraries, placed by their terminals and wired.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "analysis/LoopSchematic.h"
#include "dataflow/YAWorkbookDocObject.h"
#include "foundation/Slist.h"
#include "loopfilter/LoopFilterViews.h"
#include "models/SchematicValueViews.h"
#include "schematic/DrawObject.h"

class PLLManager;
class YASubSchematic;

class YAPLLSchematic : public YAWorkbookDocObject,
                       public DrawObject,
                       public LoopSchematic,
                       public SchematicValueViews,
                       public LoopFilterValueViews {
 public:
  static constexpr short kTypeCode = 56;
  static constexpr std::int16_t kVersion = 8;

  // Bits of layoutFlags.
  static constexpr std::uint32_t kFloatingFilter = 0x01;
  static constexpr std::uint32_t kVCOOutputStage = 0x02;
  static constexpr std::uint32_t kFeedbackDivider = 0x04;
  static constexpr std::uint32_t kDividerInLoop = 0x08;
  static constexpr std::uint32_t kDividerOutsideLoop = 0x10;
  static constexpr std::uint32_t kConverterClock = 0x20;

  // Registers with the manager, when there is one, as its picture.
  explicit YAPLLSchematic(PLLManager* manager);
  ~YAPLLSchematic() override;
  YAPLLSchematic& operator=(const YAPLLSchematic&) = delete;

  void UpdateFromContext(const PLLContext& design);
  void FillContext(PLLContext&) {}
  void SetLockDetectVariant(int variant);
  void RefreshView();
  void UpdateLockDetectName();
  void RefreshParts();
  // False when a part lacks a terminal the layout needs; what was placed stays.
  bool Layout();
  void LayoutConverterClock();

  ELStringView* GetChipValueView(const char* name, bool show) override;
  ELStringView* GetLoopFilterValueView(const char* name, int show) override;
  ELStringView* GetLockDetectValueView(const char* name) override;
  ELStringView* GetPrescalerValueView(const char* name) override;
  ELStringView* GetReferenceValueView() override;
  ELStringView* GetVCOValueView(const char* name) override;
  void ShowValueLabel(const char* name, bool show) override;
  void SetLockDetectFilterVariant(int filter) override { SetLockDetectVariant(filter); }

  SchematicValueViews* GetValueViews() override { return this; }
  LoopFilterValueViews* GetFilterViews() override { return this; }
  YAPLLSchematic* GetPicture() override { return this; }
  void ApplyDesign(const PLLContext& design) override { UpdateFromContext(design); }

  int GetKind() const override { return DrawKind::kGroup; }
  void Serialize(platform::Archive& ar) override;
  int GetTypeCode() const override { return kTypeCode; }
  int EditProperties(ViewDelegate*) override { return 0; }
  void Draw(platform::DrawContext& dc, bool erase) override;
  void DrawOutline(platform::DrawContext& dc) override;
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  DrawObject* Clone(bool editCopy) const override;
  std::string Describe(bool) const override { return "!!!!!! PLL Schematic not yet described !!!!!!\n"; }
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;
  void DropHandle(int handle, DrawPoint* p, ViewDelegate*) override { SetHandlePosition(handle, p); }
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void MoveBy(DrawSize* d) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  void SetViewDelegate(ViewDelegate* view) override;
  int ApplyCommand(int code, void* arg) override;
  void RecalcBounds() override;

  PLLManager* manager = nullptr;
  Slist<DrawObject> wires;
  int built = 0;
  int boundsStale = 1;
  int ownsParts = 1;
  ViewDelegate* view = nullptr;
  std::string chipName;
  std::string chipSymbolName = "Chip";
  std::string loopFilterSymbolName = "CPP_2C";
  std::string lockDetectSymbolName;
  std::string spareName;
  std::string referenceSymbolName = "Reference";
  std::string chipSymbolText;
  int chargePumpKind = 0;
  int chargePumpVariant = 0;
  int lockDetectKind = 0;
  int lockDetectVariant = 0;
  int translationLoopMode = 0;
  int integratedVCO = 0;
  int externalPrescaler = 0;
  std::uint32_t layoutFlags = 0;
  YASubSchematic* chip = nullptr;
  YASubSchematic* loopFilter = nullptr;
  YASubSchematic* lockDetect = nullptr;
  YASubSchematic* vco = nullptr;
  YASubSchematic* reference = nullptr;
  YASubSchematic* prescaler = nullptr;
  YASubSchematic* offsetOscillator = nullptr;
  DrawPoint origin{200, 400};

 private:
  // Shares the source's parts without owning them.
  YAPLLSchematic(const YAPLLSchematic& other);
  std::array<YASubSchematic*, 7> Parts() const {
    return {chip, loopFilter, lockDetect, vco, reference, prescaler, offsetOscillator};
  }
  // Copies the symbol into the part unless the part already holds it; a
  // symbol the library lacks is reported once and the part left as it was.
  bool Choose(YASubSchematic& part, int library, const std::string& name, const char* fallback);
  void ChooseChipPart();
  void ChooseVCOPart();
  void ChooseLoopFilterPart();
  void ChooseLockDetectPart(bool keepPosition);
  void ChooseReferencePart();
  void ReportMissing(int library);
  void AddWire(DrawPoint a, DrawPoint b, int penStyle = 0, std::int32_t flags = 1);
  void MoveAll(DrawSize d);
  unsigned reported_ = 0;
};

// Installs the maker through which the system manager makes the picture for the "Schematic" worksheet,
// and the drawing-object factory's maker of type code 56.
void InstallLoopSchematicMaker();
