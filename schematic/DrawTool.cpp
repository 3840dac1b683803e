// The objects the drawing tools make.
#include "schematic/DrawTool.h"

#include <map>

#include "schematic/DrawDot.h"
#include "schematic/DrawLine.h"
#include "schematic/DrawPolyLine.h"
#include "schematic/SchematicComponent.h"
#include "schematic/YADrawIcon.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YADrawRectangle.h"
#include "schematic/YADrawText.h"
#include "schematic/YASchTerminal.h"

namespace {

// Turns a tool code into a new drawing object. CreateObject asks the table of registered makers
// first, then the built-in cases, and last the component table, which maps a tool code to a
// component kind. The maker table is shared by all tools, so a registration affects each DrawTool
// in the program.
constexpr short kTextBoxTypeCode = 16;

// The table is built on first use, so a maker can be registered during static initialisation,
// whatever the order of the source files.
std::map<int, DrawTool::Maker>& Makers() {
  static std::map<int, DrawTool::Maker> makers;
  return makers;
}

// The component kind of each component tool, from tool 6 on; -1 for the tools that are not components.
constexpr int kComponentKind[] = {
    SchematicComponent::kResistor,   // 6
    SchematicComponent::kInductor,   // 7
    SchematicComponent::kCapacitor,  // 8
    SchematicComponent::kGround,     // 9
    SchematicComponent::kVCO,        // 10
    SchematicComponent::kReference,  // 11
    4,                               // 12 no symbol
    -1,                              // 13 terminal
    SchematicComponent::kPin,        // 14
    SchematicComponent::kBus,        // 15
    SchematicComponent::kNone,       // 16
    -1,                              // 17 dot
    SchematicComponent::kMixer,      // 18
    SchematicComponent::kFilter,     // 19
    -1,                              // 20 text box
    SchematicComponent::kMux,        // 21
};

}  // namespace

void DrawTool::RegisterMaker(int code, Maker maker) { Makers()[code] = maker; }

DrawObject* DrawTool::CreateObject() const {
  static const YADrawOptions kDefaults;
  const YADrawOptions& options = options_ ? *options_ : kDefaults;
  // A registered maker wins over the built-in case for the same code; a null maker counts as none
  // and falls through.
  if (auto it = Makers().find(code); it != Makers().end() && it->second) return it->second(options);
  switch (code) {
    case kLine:
      return new DrawLine(options);
    case kPolyLine:
      return new DrawPolyLine(options);
    case kText:
      return new YADrawText(options);
    case kRectangle:
      return new YADrawRectangle(options);
    case kTerminal:
      return new YASchTerminal();
    case kDot:
      return new DrawDot(options);
    case kTextBox:
      // The factory takes the stored type code 16, which is a different numbering from the tool
      // codes, where 16 is kNoKind.
      return DrawObject::CreateByType(kTextBoxTypeCode, options.docDelegate);
    case kIcon:
      return new YADrawIcon();
    default:
      break;
  }
  // This range test keeps the index inside the table: kResistor gives 0 and kMux gives 15, the
  // last entry. A new component tool needs both an entry and a wider range.
  if (code < kResistor || code > kMux) return nullptr;
  const int kind = kComponentKind[code - kResistor];
  return kind < 0 ? nullptr : new SchematicComponent(kind, options);
}
