// PlotSchematic: a worksheet frame showing one schematic symbol centred in it, named by a result found by
// path.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "presentation/FramedPlotObject.h"

class CYAWorkbookDoc;
class YAResult;
class YASubSchematic;

// A symbol as the object shows it, in worksheet units with the box around
// it: a library symbol's own drawing objects, or the outlines of a stand-in.
struct SchematicSymbol {
  SchematicSymbol() = default;
  SchematicSymbol(const SchematicSymbol& other);
  SchematicSymbol(SchematicSymbol&&) noexcept;
  SchematicSymbol& operator=(const SchematicSymbol& other);
  SchematicSymbol& operator=(SchematicSymbol&&) noexcept;
  ~SchematicSymbol();

  std::string name;
  std::unique_ptr<YASubSchematic> picture;
  std::vector<DrawRect> outlines;
  DrawRect bounds;

  void MoveBy(int dx, int dy);
  void Draw(platform::DrawContext& dc) const;
};

// Finds a symbol by name in the schematic symbol library; false when the
// library has none of that name. The schematic layer installs the library's;
// until then every name gives a stand-in symbol of two rectangles.
using SchematicSymbolLookup = std::function<bool(const std::string& name, SchematicSymbol& out)>;
SchematicSymbolLookup SetSchematicSymbolLookup(SchematicSymbolLookup lookup);

class PlotSchematic : public FramedPlotObject {
 public:
  static constexpr short kTypeCode = 11;
  static constexpr std::int16_t kRecordVersion = 1;
  static constexpr std::int16_t kOldRectangleTag = 11;

  // The factory's; only workbook files make these objects.
  PlotSchematic();
  ~PlotSchematic() override;

  void Bind(CYAWorkbookDoc* workbook, const std::string& path);
  // Takes the named symbol from the library; a name it lacks keeps the picture.
  void LoadSymbol(const std::string& name);

  void AttachDocDelegate(DocDelegate* delegate) override;
  void Serialize(platform::Archive& ar) override;
  int GetTypeCode() const override { return kTypeCode; }
  void Draw(platform::DrawContext& dc, bool erase) override;
  DrawObject* Clone(bool editCopy) const override;
  void RecalcBounds() override;

  // No result kind carries a string value, so a bound object has no name
  // result and its recalculation leaves the symbol as it is.
  void Calculate(YARecalcManager* run, int force) override;

  std::unique_ptr<SchematicSymbol> symbol;
  CYAWorkbookDoc* pendingWorkbook = nullptr;
  std::string symbolName;
  YAResult* nameResult = nullptr;  // not owned
  std::string resultPath;
  std::string schematicTitle;

 private:
  PlotSchematic(const PlotSchematic& other);
};

// Adds the schematic object's maker (type code 11) to the drawing-object factory.
void RegisterSchematicObjectMaker();
