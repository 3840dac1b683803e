// The loop picture over the shipped symbol sources: every listed filter topology, plain and floating,
// with each lock-detect circuit, with and without a prescaler, on every chip symbol, laid out and then
// checked from the layout's own geometry: every wire end meets a pin line, a component lead or another
// wire; every terminal the layout joins has its pin line; no two symbols, labels or texts overlap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingDrawContext.h"
#include "platform/core/SaveFile.h"
#include "schematic/DrawFonts.h"
#include "schematic/DrawLine.h"
#include "schematic/SchematicComponent.h"
#include "schematic/YACptGraphic.h"
#include "schematic/YADrawText.h"
#include "schematic/YAPLLSchematic.h"
#include "schematic/YASchTerminal.h"
#include "schematic/YASchematicLib.h"
#include "schematic/YASubSchematic.h"
#include "tools/schlibc/SymbolSource.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Segment {
  DrawPoint a, b;
};

bool OnSegment(DrawPoint p, const Segment& s) {
  const long long cross = static_cast<long long>(s.b.x - s.a.x) * (p.y - s.a.y) -
                          static_cast<long long>(s.b.y - s.a.y) * (p.x - s.a.x);
  if (cross != 0) return false;
  return p.x >= std::min(s.a.x, s.b.x) && p.x <= std::max(s.a.x, s.b.x) && p.y >= std::min(s.a.y, s.b.y) &&
         p.y <= std::max(s.a.y, s.b.y);
}

// Interiors meet; rectangles that only touch do not overlap.
bool Overlap(const DrawRect& a, const DrawRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Text(const DrawRect& r) {
  std::ostringstream os;
  os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
  return os.str();
}

std::string Text(DrawPoint p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// What parts of the picture offer to be joined at, and what they show.
struct Geometry {
  struct Box {
    DrawRect r;
    std::string what;
    const void* owner;
  };
  std::vector<Segment> lines;    // pin lines and the parts' own wiring
  std::vector<DrawPoint> leads;  // component lead ends
  std::vector<Box> boxes;        // shown component symbols, their labels and texts

  void Add(const YASubSchematic& part, const std::string& partName) {
    for (const DrawObject* o = part.children.head; o; o = o->next) {
      if (const auto* l = dynamic_cast<const DrawLine*>(o)) {
        if (!l->IsHidden()) lines.push_back({l->start, l->end});
        continue;
      }
      if (const auto* t = dynamic_cast<const YADrawText*>(o)) {
        if (!t->IsHidden() && !t->text.empty())
          boxes.push_back({t->bounds.Normalised(), partName + " text \"" + t->text + "\"", t});
        continue;
      }
      const auto* c = dynamic_cast<const SchematicComponent*>(o);
      if (!c || (c->flags & SchematicComponent::kHidden) || !c->graphic) continue;
      const DrawRect g = c->graphic->GetBounds().Normalised();
      // A symbol is joined at its anchor and at the middle of each side of its box.
      leads.push_back(c->graphic->anchor);
      leads.push_back({g.left, (g.top + g.bottom) / 2});
      leads.push_back({g.right, (g.top + g.bottom) / 2});
      leads.push_back({(g.left + g.right) / 2, g.top});
      leads.push_back({(g.left + g.right) / 2, g.bottom});
      const std::string name = partName + " " + c->GetName();
      boxes.push_back({g, name + " symbol", c});
      if (c->flags & SchematicComponent::kLabelsSuppressed) continue;
      for (const ComponentText* t : {&c->designator, &c->value})
        if (t->visible && !t->text.empty() && t->boundsValid)
          boxes.push_back({t->bounds, name + " label \"" + t->text + "\"", c});
    }
  }
  bool Joins(DrawPoint p) const {
    for (const DrawPoint& q : leads)
      if (q == p) return true;
    for (const Segment& s : lines)
      if (OnSegment(p, s)) return true;
    return false;
  }
};

// The shipped sources compiled as the build compiles them and installed as the program's two libraries.
class ShippedLoopPicture : public testing::Test {
 protected:
  ShippedLoopPicture()
      : dir(std::filesystem::temp_directory_path() / ("ostrel-shipped-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    int number = 1;
    for (const std::string source : {"schdat", "schChipDat"}) {
      const auto symbols =
          ReadSymbolSource(ReadFile(OSTREL_SOURCE_DIR "/data/schematic/" + source + ".sym"), source);
      platform::Archive ar = platform::Archive::ForStoring();
      ar.WriteUInt32(static_cast<std::uint32_t>(symbols.size()));
      for (const auto& s : symbols) s->Serialize(ar);
      const std::string path = (dir / (source + ".lib")).string();
      EXPECT_TRUE(platform::SaveArchive(path, ar));
      SetSchematicLib(number++, std::make_unique<YASchematicLib>(path, nullptr));
    }
    // The program's label fonts: designators and values 30 high, each character measured 15 wide.
    previous = SetDrawFontLookup([](int role) -> std::optional<platform::Font> {
      platform::Font f;
      f.height = role >= 5 ? 30 : 20 + 5 * role;
      return f;
    });
  }
  ~ShippedLoopPicture() override {
    SetDrawFontLookup(previous);
    SetSchematicLib(1, nullptr);
    SetSchematicLib(2, nullptr);
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  DrawFontLookup previous;
};

// Every value a model binds shows some text; one as long as the models' texts of three figures with a
// prefix and a unit stands in for it.
void GiveValues(YASubSchematic& part) {
  for (DrawObject* o = part.children.head; o; o = o->next) {
    auto* c = dynamic_cast<SchematicComponent*>(o);
    if (!c || !c->value.text.empty()) continue;
    switch (c->kind) {
      case SchematicComponent::kResistor:
        c->value.text = "1.00k";
        break;
      case SchematicComponent::kCapacitor:
        c->value.text = "1.00nF";
        break;
      case SchematicComponent::kInductor:
        c->value.text = "1.00uH";
        break;
      case SchematicComponent::kVCO:
      case SchematicComponent::kReference:
        c->value.text = "10.0MHz";
        break;
      default:
        break;
    }
  }
}

void ShowEveryComponent(YASubSchematic& part) {
  for (DrawObject* o = part.children.head; o; o = o->next)
    if (auto* c = dynamic_cast<SchematicComponent*>(o)) c->ShowValue(true);
}

// The faults of one laid-out picture, one line each.
std::vector<std::string> Faults(YAPLLSchematic& s) {
  std::vector<std::string> faults;
  std::vector<std::pair<YASubSchematic*, std::string>> parts{
      {s.chip, "chip"}, {s.loopFilter, "filter"}, {s.reference, "reference"}};
  if (s.lockDetectKind) parts.push_back({s.lockDetect, "lock detect"});
  if (!s.integratedVCO) parts.push_back({s.vco, "VCO"});
  if (s.externalPrescaler) parts.push_back({s.prescaler, "prescaler"});
  platform::RecordingDrawContext dc;
  Geometry all;
  std::map<const YASubSchematic*, Geometry> own;
  for (auto& [part, name] : parts) {
    // A chip's optional parts need their room for the designs that use them.
    if (part == s.chip) ShowEveryComponent(*part);
    GiveValues(*part);
    for (DrawObject* o = part->children.head; o; o = o->next) o->UpdateBounds(dc);
    all.Add(*part, name);
    own[part].Add(*part, name);
  }
  std::vector<Segment> wires;
  for (const DrawObject* w = s.wires.head; w; w = w->next)
    if (const auto* l = dynamic_cast<const DrawLine*>(w)) wires.push_back({l->start, l->end});
  // A terminal is joined when a wire ends on it or another part's terminal lies on it; a joined one
  // needs its part's pin line, and a part other than the chip draws no pin line to a terminal that
  // nothing joins (an input left open).
  struct Terminal {
    const YASubSchematic* part;
    std::string name;
    int id;
    DrawPoint at;
  };
  std::vector<Terminal> terminals;
  for (auto& [part, name] : parts)
    for (const DrawObject* o = part->children.head; o; o = o->next)
      if (const auto* t = dynamic_cast<const YASchTerminal*>(o))
        terminals.push_back({part, name, t->id, t->position});
  for (const Terminal& t : terminals) {
    bool joined = false;
    for (const Segment& w : wires) joined = joined || w.a == t.at || w.b == t.at;
    for (const Terminal& u : terminals) joined = joined || (u.part != t.part && u.at == t.at);
    const bool drawn = own[t.part].Joins(t.at);
    if (joined && !drawn) faults.push_back(t.name + " terminal " + std::to_string(t.id) + " has no pin line");
    if (!joined && drawn && t.part != s.chip)
      faults.push_back(t.name + " terminal " + std::to_string(t.id) + " is drawn but joined to nothing");
  }
  for (std::size_t i = 0; i < wires.size(); ++i)
    for (const DrawPoint end : {wires[i].a, wires[i].b}) {
      bool joined = all.Joins(end);
      for (std::size_t j = 0; j < wires.size() && !joined; ++j) joined = j != i && OnSegment(end, wires[j]);
      if (!joined) faults.push_back("wire end in free space " + Text(end));
    }
  for (std::size_t i = 0; i < all.boxes.size(); ++i)
    for (std::size_t j = i + 1; j < all.boxes.size(); ++j)
      if (all.boxes[i].owner != all.boxes[j].owner && Overlap(all.boxes[i].r, all.boxes[j].r))
        faults.push_back(all.boxes[i].what + " overlaps " + all.boxes[j].what + " " + Text(all.boxes[i].r) +
                         " " + Text(all.boxes[j].r));
  return faults;
}

}  // namespace

TEST_F(ShippedLoopPicture, EveryTopologyOnEveryChipDrawsAClosedCircuitWithoutOverlaps) {
  RegisterLoopFilterTypes();
  std::vector<LoopFilterType> types;
  for (LoopFilterTypePosition pos = GetFirstLoopFilterTypePosition(); pos;) {
    const LoopFilterType type = GetNextLoopFilterType(pos);
    if (!(type.flags & LoopFilterType::kNotListed)) types.push_back(type);
  }
  ASSERT_GE(types.size(), 40u);
  struct LockDetect {
    int kind, variant;
  };
  std::set<std::string> reported;
  YAPLLSchematic s(nullptr);
  for (const char* chip : {"Chip", "HVL-1560"})
    for (const int integrated : {0, 1})
      for (const LoopFilterType& type : types)
        for (const bool floating : {false, true})
          for (const LockDetect ld : {LockDetect{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 0}})
            for (const int prescaler : {0, 1}) {
              s.chipSymbolName = chip;
              s.integratedVCO = integrated;
              s.loopFilterSymbolName = type.name + (floating ? "_FLOAT" : "");
              s.layoutFlags = floating ? YAPLLSchematic::kFloatingFilter : 0;
              s.chargePumpKind = type.pdOutputType;
              s.chargePumpVariant = type.speedupType;
              s.lockDetectKind = ld.kind;
              s.lockDetectVariant = ld.variant;
              s.UpdateLockDetectName();
              s.externalPrescaler = prescaler;
              s.RefreshParts();
              ASSERT_TRUE(s.Layout()) << s.loopFilterSymbolName;
              ASSERT_EQ(s.loopFilter->name, s.loopFilterSymbolName);
              for (const std::string& fault : Faults(s)) {
                // Each fault once, with the first design that shows it.
                if (!reported.insert(s.loopFilterSymbolName + ": " + fault.substr(0, fault.find(" (")))
                         .second)
                  continue;
                ADD_FAILURE() << chip << (integrated ? " integrated VCO, " : ", ") << s.loopFilterSymbolName
                              << ", lock detect " << ld.kind << "/" << ld.variant
                              << (prescaler ? ", prescaler" : "") << ": " << fault;
              }
            }
}
