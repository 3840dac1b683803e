// The schematic object: its record, binding, centring its symbol in the frame, and frame editing.
#include "presentation/PlotSchematic.h"

#include "analysis/InstalledHook.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YAResult.h"
#include "platform/core/Archive.h"
#include "platform/core/Commands.h"
#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/YASubSchematic.h"

namespace {

DrawObject* MakeSchematic(DocDelegate* doc) {
  auto* object = new PlotSchematic;
  object->docDelegate = doc;
  return object;
}

// Until the schematic layer installs the symbol library, every name gives a stand-in: a body with a pin box.
bool StandInSymbol(const std::string& name, SchematicSymbol& out) {
  out.name = name;
  out.outlines = {DrawRect{0, 0, 200, 100}, DrawRect{-20, 40, 0, 60}};
  out.bounds = DrawRect{-20, 0, 200, 100};
  return true;
}

}  // namespace

SchematicSymbol::SchematicSymbol(const SchematicSymbol& other)
    : name(other.name),
      picture(other.picture ? std::make_unique<YASubSchematic>(*other.picture) : nullptr),
      outlines(other.outlines),
      bounds(other.bounds) {}

SchematicSymbol& SchematicSymbol::operator=(const SchematicSymbol& other) {
  // The temporary is move-assigned, so this does not call itself, and a copy that throws leaves
  // the target as it was.
  if (this != &other) *this = SchematicSymbol(other);
  return *this;
}

// The move members and destructor are defaulted here because the unique_ptr needs the complete
// YASubSchematic, which the header only declares.
SchematicSymbol::SchematicSymbol(SchematicSymbol&&) noexcept = default;
SchematicSymbol& SchematicSymbol::operator=(SchematicSymbol&&) noexcept = default;
SchematicSymbol::~SchematicSymbol() = default;

// Bounds must shift with the contents, since RecalcBounds works out the next move from them;
// bounds left behind would make each recalculation move the symbol again.
void SchematicSymbol::MoveBy(int dx, int dy) {
  if (picture) {
    DrawSize d{dx, dy};
    picture->MoveBy(&d);
  }
  for (DrawRect& r : outlines) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
  bounds.left += dx;
  bounds.right += dx;
  bounds.top += dy;
  bounds.bottom += dy;
}

void SchematicSymbol::Draw(platform::DrawContext& dc) const {
  if (picture) picture->Draw(dc, false);
  for (const DrawRect& r : outlines)
    dc.Rectangle(platform::LogicalRect{static_cast<double>(r.left), static_cast<double>(r.top),
                                       static_cast<double>(r.right), static_cast<double>(r.bottom)});
}

SchematicSymbolLookup SetSchematicSymbolLookup(SchematicSymbolLookup lookup) {
  return InstalledHook<SchematicSymbol, SchematicSymbolLookup>::Set(std::move(lookup));
}

void RegisterSchematicObjectMaker() { DrawObject::RegisterMaker(PlotSchematic::kTypeCode, &MakeSchematic); }

PlotSchematic::PlotSchematic() : symbol(std::make_unique<SchematicSymbol>()) {}

// A dragged copy draws its own symbol, so deleting it leaves the original's picture.
PlotSchematic::PlotSchematic(const PlotSchematic& other)
    : FramedPlotObject(other),
      symbol(std::make_unique<SchematicSymbol>(*other.symbol)),
      pendingWorkbook(other.pendingWorkbook),
      symbolName(other.symbolName),
      nameResult(other.nameResult),
      resultPath(other.resultPath),
      schematicTitle(other.schematicTitle) {}

PlotSchematic::~PlotSchematic() = default;

// A null workbook, an empty path or a path that finds nothing leaves the object unbound without an
// error.
void PlotSchematic::Bind(CYAWorkbookDoc* workbook, const std::string& path) {
  if (!workbook || path.empty()) return;
  YAResult* r = workbook->FindByPath(path.c_str(), 0);
  if (!r) return;
  r->AddUser(this, 0xFFFFFFFFu, 1);
}

void PlotSchematic::LoadSymbol(const std::string& name) {
  const SchematicSymbolLookup& lookup = InstalledHook<SchematicSymbol, SchematicSymbolLookup>::Get();
  // The lookup fills a local symbol, so a failure cannot leave the shown one half replaced.
  SchematicSymbol found;
  if (!(lookup ? lookup(name, found) : StandInSymbol(name, found))) return;
  symbolName = name;
  *symbol = std::move(found);
  RecalcBounds();
}

void PlotSchematic::AttachDocDelegate(DocDelegate* delegate) {
  if (delegate) docDelegate = delegate;
  if (pendingWorkbook) {
    CYAWorkbookDoc* workbook = pendingWorkbook;
    // Cleared before binding, so a later attach does not bind a second time.
    pendingWorkbook = nullptr;
    Bind(workbook, resultPath);
  }
  RecalcBounds();
}

void PlotSchematic::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTypeCode);
    SerializeRectangle(ar);
    ar.WriteInt16(kRecordVersion);
    ar.WriteInt32(0);
    ar.WriteString(resultPath);
    ar.WriteString(schematicTitle);
    ar.WriteInt32(widthFlags);
    ar.WriteInt32(style);
    ar.WriteUInt32(colour);
    return;
  }
  const std::int16_t tag = ar.ReadInt16();
  // The old tag sets firstVersion before the rectangle's fields are read; any tag but these two
  // fails the archive.
  if (tag == kOldRectangleTag) {
    firstVersion = 1;
  } else if (tag != YADrawRectangle::kTypeCode) {
    ar.Fail("schematic record with a rectangle tag of " + std::to_string(tag));
  }
  SerializeRectangle(ar);
  const std::int16_t version = ar.ReadInt16();
  if (version != kRecordVersion) ar.Fail("schematic record of version " + std::to_string(version));
  ar.ReadInt32();  // reserved
  resultPath = ar.ReadString();
  schematicTitle = ar.ReadString();
  widthFlags = ar.ReadInt32();
  style = ar.ReadInt32();
  colour = ar.ReadUInt32();
  CYAWorkbookDoc* workbook = docDelegate ? docDelegate->GetWorkbook() : nullptr;
  // The workbook comes from the old delegate, so it is fetched before the sheet being read takes
  // that delegate's place.
  if (workbook && workbook->GetSheetBeingRead()) docDelegate = workbook->GetSheetBeingRead();
  if (workbook && workbook->IsInitialising())
    pendingWorkbook = workbook;
  else
    Bind(workbook, resultPath);
}

void PlotSchematic::Draw(platform::DrawContext& dc, bool erase) {
  // Erasing draws nothing; it only marks the frame for repainting.
  if (erase) {
    if (docDelegate) docDelegate->InvalidateLogicalRect(frame.Normalised());
    return;
  }
  symbol->Draw(dc);
}

DrawObject* PlotSchematic::Clone(bool) const { return new PlotSchematic(*this); }

void PlotSchematic::RecalcBounds() {
  FramedPlotObject::RecalcBounds();
  // Centres by integer halving, toward zero, as the symbol's own bounds are kept.
  const int frameX = (frame.left + frame.right) / 2, frameY = (frame.top + frame.bottom) / 2;
  const DrawRect& b = symbol->bounds;
  const int symbolX = (b.left + b.right) / 2, symbolY = (b.top + b.bottom) / 2;
  symbol->MoveBy(frameX - symbolX, frameY - symbolY);
}

void PlotSchematic::Calculate(YARecalcManager*, int) {}
