// Tests of the shipped generic symbols against the loop-filter catalogue: every topology the wizard can
// offer has a drawing of its own (and its "_FLOAT" form) holding a component for every label its filter
// binds and none drawn with a value that nothing binds, and the terminals the loop layout joins.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "loopfilter/LoopFilterViews.h"
#include "schematic/SchematicComponent.h"
#include "schematic/YASubSchematic.h"
#include "tools/schlibc/SymbolSource.h"

namespace {

std::string ShippedSource() {
  std::ifstream in(OSTREL_SOURCE_DIR "/data/schematic/schdat.sym");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The labels a filter asks the schematic for.
class LabelRecorder : public LoopFilterValueViews {
 public:
  ELStringView* GetLoopFilterValueView(const char* label, int) override {
    labels.insert(label);
    return nullptr;
  }
  std::set<std::string> labels;
};

std::set<std::string> ComponentNames(const YASubSchematic& s) {
  std::set<std::string> names;
  for (const DrawObject* c = s.children.head; c; c = c->next)
    if (c->GetTypeCode() == SchematicComponent::kTypeCode) names.insert(c->GetName());
  return names;
}

// The resistors, capacitors and inductors drawn with a visible value label that the source leaves empty:
// the values a filter must fill in.
std::set<std::string> ValueNames(const YASubSchematic& s) {
  std::set<std::string> names;
  for (const DrawObject* o = s.children.head; o; o = o->next) {
    const auto* c = dynamic_cast<const SchematicComponent*>(o);
    // A zero-ohm part without a value is drawn as a plain wire and shows nothing.
    if (!c || !c->value.visible || !c->value.text.empty() || (c->flags & SchematicComponent::kZeroOhmRule))
      continue;
    if (c->kind == SchematicComponent::kResistor || c->kind == SchematicComponent::kCapacitor ||
        c->kind == SchematicComponent::kInductor)
      names.insert(c->GetName());
  }
  return names;
}

// The names the source gives as aliases, and what each stands for.
std::map<std::string, std::string> Aliases(const std::string& source) {
  std::map<std::string, std::string> aliases;
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word, name, other;
    if (words >> word >> name >> other && word == "alias") aliases[name] = other;
  }
  return aliases;
}

TEST(ShippedLoopFilterSymbols, EveryOfferedTopologyIsDrawnForItselfWithEveryLabelItsFilterBinds) {
  RegisterLoopFilterTypes();
  const std::string source = ShippedSource();
  const std::vector<std::unique_ptr<YASubSchematic>> symbols = ReadSymbolSource(source, "schdat.sym");
  std::map<std::string, const YASubSchematic*> byName;
  for (const auto& s : symbols) byName[s->name] = s.get();
  const std::map<std::string, std::string> aliases = Aliases(source);

  int checked = 0;
  for (LoopFilterTypePosition pos = GetFirstLoopFilterTypePosition(); pos;) {
    const LoopFilterType type = GetNextLoopFilterType(pos);
    // A topology the wizard does not offer (a chip's own, a tutorial's) is checked for its bindings
    // when it has a drawing.
    const bool listed = !(type.flags & LoopFilterType::kNotListed);
    if (!listed && byName.count(type.name) == 0) continue;
    SCOPED_TRACE(type.name);
    if (listed) {
      // A floating form may share the drawing of its own topology, never another's.
      EXPECT_EQ(aliases.count(type.name), 0u) << "drawn as " << aliases.at(type.name);
      const auto floating = aliases.find(type.name + "_FLOAT");
      if (floating != aliases.end()) {
        EXPECT_EQ(floating->second, type.name);
      }
      for (const std::string& name : {type.name, type.name + "_FLOAT"}) {
        ASSERT_EQ(byName.count(name), 1u) << name;
        const YASubSchematic& s = *byName[name];
        for (int t : {1, 11}) EXPECT_TRUE(s.FindTerminal(t, nullptr)) << name << " terminal " << t;
      }
    }
    LoopFilterContext ctx;
    std::unique_ptr<LoopFilter> filter = CreateLoopFilter(ctx, type, nullptr, nullptr);
    ASSERT_NE(filter, nullptr);
    // The labels bound, not those let go afterwards.
    LabelRecorder recorder;
    filter->BindSchematicText(&recorder);
    LabelRecorder released;
    filter->UnbindSchematicText(&released);
    EXPECT_FALSE(recorder.labels.empty());
    const std::set<std::string> drawn = ComponentNames(*byName[type.name]);
    for (const std::string& label : recorder.labels) EXPECT_EQ(drawn.count(label), 1u) << "no " << label;
    // And the other way: every part drawn with a value to show has a value bound to it.
    for (const std::string& part : ValueNames(*byName[type.name]))
      EXPECT_EQ(recorder.labels.count(part), 1u) << part << " is drawn with no value bound";
    if (listed) ++checked;
  }
  EXPECT_GE(checked, 40);
}

// The layout's joins: a switched form takes the fastlock return on terminal 2 (and 3 for the R2 switch),
// the differential phase detectors their second output on terminal 2.
TEST(ShippedLoopFilterSymbols, SwitchedAndDifferentialFormsCarryTheirReturnTerminals) {
  RegisterLoopFilterTypes();
  const std::vector<std::unique_ptr<YASubSchematic>> symbols =
      ReadSymbolSource(ShippedSource(), "schdat.sym");
  std::map<std::string, const YASubSchematic*> byName;
  for (const auto& s : symbols) byName[s->name] = s.get();
  for (LoopFilterTypePosition pos = GetFirstLoopFilterTypePosition(); pos;) {
    const LoopFilterType type = GetNextLoopFilterType(pos);
    const YASubSchematic* s = byName[type.name];
    ASSERT_NE(s, nullptr) << type.name;
    if (type.speedupType == 1 || type.speedupType == 2 || type.family == 4) {
      EXPECT_TRUE(s->FindTerminal(2, nullptr)) << type.name;
    }
    if (type.speedupType == 2) {
      EXPECT_TRUE(s->FindTerminal(3, nullptr)) << type.name;
    }
  }
}

}  // namespace
