// Tests of the value objects a template member makes and adopts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YAUpdateSource.h"
#include "library/ELTemplate.h"
#include "library/LibVariable.h"

namespace {

// The symbol type of what each kind makes, 0 for nothing (from the kind table).
struct FactoryCase {
  // One of ELTemplate's kinds, or 9, a number whose row expects both factories to make nothing and
  // both binds to refuse every candidate.
  int kind;
  int parameterType;  // what CreateVariable makes, and the one type BindVariable adopts
  int libraryType;    // what CreateLibVariable makes, and the one type BindLibVariable adopts
};

class Factories : public testing::TestWithParam<FactoryCase> {};

// The two names differ so that the tests can tell which one a factory copied: a parameter must be
// called "Shown", a library value "inLib".
std::unique_ptr<ELTemplate> Member(int kind) {
  auto m = std::make_unique<ELTemplate>();
  m->kind = kind;
  m->name = "Shown";
  m->libraryName = "inLib";
  return m;
}

TEST_P(Factories, MakeTheKindsClassAndBoundToTheMember) {
  const FactoryCase& c = GetParam();
  auto member = Member(c.kind);
  // Declared before the parameter, so it is destroyed after it; the parameter holds a pointer to
  // this owner.
  YAUpdateSource owner;
  std::unique_ptr<ELVariable> parameter(member->CreateVariable(&owner));
  // Two booleans are compared, so the row also checks refusal: for kSwitch the expected type is 0
  // and the factory must return null.
  ASSERT_EQ(parameter != nullptr, c.parameterType != 0);
  if (parameter) {
    EXPECT_EQ(parameter->GetSymbolType(), c.parameterType);
    EXPECT_EQ(parameter->GetTemplate(), member.get());
    EXPECT_EQ(parameter->GetOwner(), &owner);
    EXPECT_EQ(parameter->GetName(), "Shown");
  }
  std::unique_ptr<LibVariable> value(member->CreateLibVariable());
  ASSERT_EQ(value != nullptr, c.libraryType != 0);
  if (value) {
    EXPECT_EQ(value->GetSymbolType(), c.libraryType);
    EXPECT_EQ(value->GetTemplate(), member.get());
    EXPECT_EQ(value->GetName(), "inLib");
  }
}

TEST_P(Factories, AdoptOnlyAnObjectOfTheFittingType) {
  const FactoryCase& c = GetParam();
  auto member = Member(c.kind);
  YAUpdateSource owner;
  ELDouble number;
  ELModel choice;
  LibDouble libNumber("inLib");
  LibString libText("inLib");
  // One object of each class is offered to both binds. For an options member, whose row reads 3
  // and 10, BindVariable may take only the candidate reporting type 3 and BindLibVariable only the
  // one reporting 10.
  YASymbol* candidates[] = {&number, &choice, &libNumber, &libText};
  for (YASymbol* s : candidates) {
    const int type = s->GetSymbolType();
    // The candidates are locals, so the returned pointer is not put in a unique_ptr, unlike what
    // the Create methods return.
    ELVariable* adopted = member->BindVariable(s, &owner);
    EXPECT_EQ(adopted != nullptr, type == c.parameterType) << "kind " << c.kind << " type " << type;
    if (adopted) {
      EXPECT_EQ(adopted->GetTemplate(), member.get());
    }
    LibVariable* taken = member->BindLibVariable(s);
    EXPECT_EQ(taken != nullptr, type == c.libraryType) << "kind " << c.kind << " type " << type;
    if (taken) {
      EXPECT_EQ(taken->GetTemplate(), member.get());
    }
  }
  // A null symbol must give null for every kind in the table, those that otherwise adopt something
  // included.
  EXPECT_EQ(member->BindVariable(nullptr, &owner), nullptr);
  EXPECT_EQ(member->BindLibVariable(nullptr), nullptr);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, Factories, testing::Values(
  FactoryCase{ELTemplate::kDouble,   2, 10},
  FactoryCase{ELTemplate::kString,   3, 11},
  FactoryCase{ELTemplate::kOptions,  3, 10},
  FactoryCase{ELTemplate::kSelector, 3, 10},
  FactoryCase{ELTemplate::kSwitch,   0, 0},
  FactoryCase{ELTemplate::kNoKind,   0, 0},
  FactoryCase{9,                     0, 0}
));
// clang-format on

}  // namespace
