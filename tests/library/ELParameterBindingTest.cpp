// Tests of handing template members and library values to a numeric parameter.
#include <gtest/gtest.h>

#include "dataflow/ELDouble.h"
#include "library/ELParameterBinding.h"
#include "library/ELTemplate.h"
#include "library/LibVariable.h"

namespace {

using namespace ELDoubleFlags;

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
  AttachTemplate(p, &member, nullptr);
  EXPECT_EQ(p.GetTemplate(), &member);
  EXPECT_EQ(p.GetName(), "Kvco");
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
  SetFromLibrary(p, &text, 0);
  EXPECT_EQ(p.Value(), 1);

  LibDouble defaulted("Fmax");
  defaulted.flags = LibVariable::kDefaulted;
  SetFromLibrary(p, &defaulted, 1);
  EXPECT_EQ(p.Value(), 100);  // the member's default
  EXPECT_FALSE(p.GetStateFlags() & FromLibrary);
  SetFromLibrary(p, nullptr, 1);
  EXPECT_EQ(p.Value(), 100);
}

}  // namespace
