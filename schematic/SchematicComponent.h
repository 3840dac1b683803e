// One electrical element of a schematic symbol: its symbol graphic, designator and value labels, and its
// two stored forms.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "schematic/ComponentText.h"
#include "schematic/DrawObject.h"
#include "schematic/YACptGraphic.h"

struct YADrawOptions;

// Commands the schematic objects answer; the argument is an integer in the pointer.
namespace SchematicCommand {
constexpr int kShowLabels = 100;
constexpr int kShowTerminals = 101;
constexpr int kLabelChanged = 105;  // argument: the label's role
}  // namespace SchematicCommand

class SchematicComponent : public DrawObject {
 public:
  static constexpr short kTypeCode = 51;
  static constexpr std::uint32_t kVersionBase = 0x1000000u;
  static constexpr int kVersion = 4;

  enum Kind {
    kNone = 0,
    kResistor = 1,
    kCapacitor = 2,
    kGround = 3,
    kVCO = 5,
    kReference = 6,
    kPin = 7,
    kBus = 8,
    kInductor = 9,
    kMixer = 10,
    kFilter = 11,
    kMux = 12
  };
  // Bits of flags.
  static constexpr std::uint32_t kHidden = 0x01;
  static constexpr std::uint32_t kHasLink = 0x02;
  static constexpr std::uint32_t kZeroOhmRule = 0x04;
  static constexpr std::uint32_t kLabelsSuppressed = 0x08;
  // The size factors the properties dialog accepts; a file's are held to the same.
  static constexpr double kMinScale = 0.1;
  static constexpr double kMaxScale = 10;
  static bool IsScaleInRange(double s) { return s >= kMinScale && s <= kMaxScale; }

  // What the properties dialog is given and gives back.
  struct Properties {
    std::string designator;
    std::string value;
    bool designatorVisible = true;
    bool valueVisible = true;
    std::string link;
    double scale = 1.0;
    std::uint32_t colour = 0;
    std::string control;
    bool hasPinOptions = false;
    std::uint32_t pins = 0;  // 0x10 north, 0x20 south, 0x40 east, 0x80 west
  };
  using PropertiesDialog = std::function<bool(Properties&)>;
  static PropertiesDialog SetPropertiesDialog(PropertiesDialog dialog);

  static const char* KindName(int kind);

  // The factory's: a resistor without its symbol until read.
  SchematicComponent();
  SchematicComponent(int kind, const YADrawOptions& options);
  SchematicComponent(const SchematicComponent& other);
  ~SchematicComponent() override;

  void CreateGraphic();
  void SetFonts();
  void PlacePinLabels();
  void ApplyControlString();
  void SelectMuxInput();

  int GetTypeCode() const override { return kTypeCode; }
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  void ReadText(std::istream& is) override;
  void InvertColours() override;
  int FinishCreation(ViewDelegate* view) override;
  int EditProperties(ViewDelegate* view) override;
  int HasName() const override { return 1; }
  std::string GetName() const override;
  ELStringView* GetValueView() override { return &value; }
  void ShowValue(bool show) override;
  bool HasValidBounds() const override;
  void UpdateBounds(platform::DrawContext& dc) override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  void DrawOutline(platform::DrawContext& dc) override;
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  DrawObject* Clone(bool editCopy) const override;
  std::string Describe(bool withBounds) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;
  bool HitTest(DrawPoint p, int tolerance) const override;
  void DropHandle(int handle, DrawPoint* p, ViewDelegate* view) override;
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void MoveBy(DrawSize* d) override;
  void SetPoint(int index, DrawPoint* p) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  void SetViewDelegate(ViewDelegate* v) override { view = v; }
  int OnRightClick(DrawPoint* p, ViewDelegate& view) override;
  int ApplyCommand(int code, void* arg) override;
  bool ProcessNamedTextRequest(NamedTextRequest& request) override;
  void RecalcBounds() override;

  // The symbol's anchor, or the designator's position without a symbol.
  DrawPoint Anchor() const;
  bool IsHidden() const { return (flags & kHidden) != 0; }

  int kind = kResistor;
  std::uint32_t flags = 0;
  std::uint32_t colour = 0;
  double scale = 1.0;
  std::string link;
  std::string control;
  std::unique_ptr<YACptGraphic> graphic;
  ComponentText designator;
  ComponentText value;
  ViewDelegate* view = nullptr;
  int boundsValid = 0;

 private:
  static YACptGraphic* MakeGraphic(int kind);
  void FinishReading();
  void ReadLabelText(std::istream& is, ComponentText& label);
  void Repaint();
  // What a handle's corner is off the point it moves, for each of the three handles.
  DrawSize handleOffset_[3];
};
