// Tests of handing template members and library values to a numeric parameter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "library/ELParameterBinding.h"
#include "library/ELTemplate.h"
#include "library/LibVariable.h"

namespace {

using namespace ELDoubleFlags;

// Sets each attribute to a different value, so that two fields swapped on the way to the parameter
// would be noticed.
TEST(ELParameterBinding, AMembersAttributesReachTheParameter) {
  ELTemplate member;
  member.kind = ELTemplate::kDouble;
  member.name = "Kvco";
  member.flags = ELTemplate::kInt | ELTemplate::kMin | ELTemplate::kMax | ELTemplate::kInput |
                 ELTemplate::kRatio | ELTemplate::kOnOff | ELTemplate::kDef;
  member.step = 2;
  member.minimum = 1;
  member.maximum = 64;
  member.precision = 5;
  member.units = "MHz/V";
  member.helpId = 31;
  member.defaultValue = 8;

  ELDouble p;
  // The parameter keeps the pointer it is given, as the next check shows, so the member is
  // declared first and outlives it.
  AttachTemplate(p, &member, nullptr);
  EXPECT_EQ(p.GetTemplate(), &member);
  EXPECT_EQ(p.GetName(), "Kvco");
  // Seven member flags give six state flags. kInput becomes Editable and kDef becomes Valid, while
  // kRatio sets no state flag and instead selects the step mode, with the step 2 as ratio.
  EXPECT_EQ(p.GetStateFlags(), Integer | MinInclusive | MaxInclusive | Editable | OnOffSwitch | Valid);
  EXPECT_EQ(p.GetStepMode(), ELStepMode::Ratio);
  EXPECT_EQ(p.GetRatio(), 2.0f);
  EXPECT_EQ(p.GetMinimum(), 1);
  EXPECT_EQ(p.GetMaximum(), 64);
  EXPECT_EQ(p.GetFormatWord(), 5u);
  EXPECT_EQ(p.GetUnits(), "MHz/V");
  EXPECT_EQ(p.GetHelpId(), 31);
  EXPECT_EQ(p.Value(), 8);

  // Rebinding the same member changes nothing.
  p.SetValue(9, 0);
  // The default of 8 is applied when the member is first attached. A second binding must keep the
  // 9 set since.
  BindTemplate(p, &member);
  EXPECT_EQ(p.Value(), 9);
}

TEST(ELParameterBinding, LibraryNumbersAreTakenAndTextsIgnored) {
  ELTemplate member;
  member.kind = ELTemplate::kDouble;
  member.name = "Fmax";
  member.flags = ELTemplate::kDef;
  member.defaultValue = 100;
  ELDouble p;
  AttachTemplate(p, &member, nullptr);

  LibDouble listed("Fmax");
  // Without kListDefault the field value is not used: it holds 3, yet the parameter becomes 1, the
  // first entry.
  listed.flags = LibVariable::kList;  // no default element: the first entry is taken
  listed.value = 3;
  listed.list.dimension(3);
  listed.list[0] = 1;
  listed.list[1] = 2;
  listed.list[2] = 3;
  listed.SetTemplate(&member);
  SetFromLibrary(p, &listed, 0);
  EXPECT_EQ(p.Value(), 1);
  EXPECT_EQ(p.GetAllowedValueCount(), 3);

  LibString text("Fmax");
  text.flags = 0;
  text.text = "7";
  // The text "7" could be read as a number, but a string variable is not converted for a numeric
  // parameter, so the 1 taken before stays.
  SetFromLibrary(p, &text, 0);
  EXPECT_EQ(p.Value(), 1);

  LibDouble defaulted("Fmax");
  // Marks the variable as not given in the model. The parameter then returns to its member's
  // default, and this does not count as a value from the library.
  defaulted.flags = LibVariable::kDefaulted;
  SetFromLibrary(p, &defaulted, 1);
  EXPECT_EQ(p.Value(), 100);  // the member's default
  EXPECT_FALSE(p.GetStateFlags() & FromLibrary);
  // No library variable at all leaves the parameter as it is.
  SetFromLibrary(p, nullptr, 1);
  EXPECT_EQ(p.Value(), 100);
}

// Options None 0, Frac 1 and Int 2, or selections Low, Mid, High (values 0, 1, 2).
std::unique_ptr<ELTemplate> ChoiceMember(int kind) {
  auto m = std::make_unique<ELTemplate>();
  m->kind = kind;
  m->name = m->libraryName = "Mode";
  m->defaultText = "KDV";
  int at = 0;
  for (const char* text : {"None", "Frac", "Int"}) {
    if (kind == ELTemplate::kOptions) {
      auto* o = m->options.Append(new ELOption);
      o->identifier = at;
      o->text = text;
      // ORs the identifiers 0, 1 and 2 into the mask 3. The 0 adds no bit, so "None" can't be
      // recognised from the mask alone.
      m->optionMask |= at;
    } else {
      // A string member also ends up here and gets selections it has no use for. This lets the
      // test show that its kind decides and the default text is taken.
      auto* s = m->selections.Append(new ELSelection);
      // The added mark keeps selection texts different from option texts, so a mix-up of the two
      // lists would be seen.
      s->text = std::string(text) + "!";
      s->valueIdentifier = at;
    }
    ++at;
  }
  return m;
}

std::vector<std::string> Texts(const ELModel& p) { return p.GetOptionTexts(); }

TEST(ELParameterBinding, AChoiceTakesItsMembersOptionsSelectionsOrDefaultText) {
  auto options = ChoiceMember(ELTemplate::kOptions);
  options->flags = ELTemplate::kNoise;
  ELModel a;
  AttachTemplate(a, options.get(), nullptr);
  EXPECT_EQ(a.GetName(), "Mode");
  // Read with the member's mask (3): the option of identifier 0 is offered too.
  EXPECT_EQ(Texts(a), (std::vector<std::string>{"None", "Frac", "Int"}));
  // Attaching a member picks the first entry as the current one, although the member also has the
  // default text "KDV".
  EXPECT_EQ(a.GetCurrentText(), "None");
  EXPECT_EQ(a.GetOptionIndex(), 0);
  EXPECT_EQ(a.GetStateFlags(), ELModelFlags::IdChoices | ELModelFlags::NoiseSwitch);
  ASSERT_EQ(a.SetSelectionText("Int", 0), 1);
  // The index is the position in the offered list, here the third entry.
  EXPECT_EQ(a.GetOptionIndex(), 2);

  auto selector = ChoiceMember(ELTemplate::kSelector);
  ELModel s;
  AttachTemplate(s, selector.get(), nullptr);
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"None!", "Frac!", "Int!"}));
  EXPECT_EQ(s.GetCurrentText(), "None!");

  auto text = ChoiceMember(ELTemplate::kString);
  ELModel t;
  AttachTemplate(t, text.get(), nullptr);
  EXPECT_EQ(t.GetCurrentText(), "KDV");
  EXPECT_EQ(t.GetEditKind(), 1);  // free text
}

TEST(ELParameterBinding, AChoiceTakesLibraryValuesOfItsKind) {
  auto selector = ChoiceMember(ELTemplate::kSelector);
  ELModel s;
  AttachTemplate(s, selector.get(), nullptr);
  LibDouble picked("Mode");
  picked.SetTemplate(selector.get());
  picked.flags = 0;
  // For a selector the library supplies a number, which is matched with the value identifier of a
  // selection: 2 is "Int!".
  picked.value = 2;
  SetFromLibrary(s, &picked, 0);
  EXPECT_EQ(s.GetCurrentText(), "Int!");
  EXPECT_TRUE(s.IsEditable());

  auto text = ChoiceMember(ELTemplate::kString);
  ELModel t;
  AttachTemplate(t, text.get(), nullptr);
  LibString list("Mode");
  list.SetTemplate(text.get());
  // With kListDefault the field text names the current entry, so the second one is chosen, not the
  // first as for the number list above.
  list.flags = LibVariable::kList | LibVariable::kListDefault;
  list.list.dimension(2);
  list.list[0] = "KDV7301";
  list.list[1] = "KDV7302";
  list.text = "KDV7302";
  SetFromLibrary(t, &list, 1);
  EXPECT_EQ(Texts(t), (std::vector<std::string>{"KDV7301", "KDV7302"}));
  EXPECT_EQ(t.GetCurrentText(), "KDV7302");
  EXPECT_EQ(t.GetOptionIndex(), 1);

  // The flags stay as the constructor set them, and such a variable counts as not given. The list
  // taken before is dropped with it.
  LibString omitted("Mode");
  omitted.SetTemplate(text.get());
  SetFromLibrary(t, &omitted, 0);
  EXPECT_EQ(t.GetCurrentText(), "KDV");  // the member's default, as free text again
  EXPECT_EQ(t.GetEditKind(), 1);
  SetFromLibrary(t, &picked, 0);  // a number is no text
  EXPECT_EQ(t.GetCurrentText(), "KDV");
}

}  // namespace
