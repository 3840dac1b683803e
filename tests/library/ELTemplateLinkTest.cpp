// Tests of the template links: rows of an editable object with its switch's case blocks, and the case blocks
// a library model resolves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/EdListRows.h"
#include "library/ELObject.h"
#include "library/ELTemplateLink.h"
#include "library/LibraryObject.h"
#include "tests/library/TemplateTestSupport.h"
#include "tests/library/TestLibraryHost.h"

namespace {

// A model object whose owner accepts every change, as the library editor's do.
class AcceptingObject : public ELObject {
 public:
  using ELObject::ELObject;
  int CheckUpdate(int) override { return 1; }
};

// The ids of the rows of a link tree, case blocks included.
std::vector<int> RowIds(const ELTemplateBlockLink& block) {
  std::vector<int> ids;
  for (const auto& link : block.links) {
    if (link->row) ids.push_back(link->row->id);
    for (const auto& c : link->cases) {
      const std::vector<int> inner = RowIds(*c);
      ids.insert(ids.end(), inner.begin(), inner.end());
    }
  }
  return ids;
}

class EditableLinks : public testing::Test {
 protected:
  EditableLinks() : templates(kSwitchTemplate), object("Sw", nullptr) {
    group = list.AddRow("Group", 0);
    object.SetTemplate(nullptr);
    object.AttachView(&list, group->id);
  }

  EdListRow* RowOf(const char* name) {
    auto* p = dynamic_cast<ELVariable*>(object.FindChild(name));
    return p ? p->GetRow() : nullptr;
  }
  // The text of the row a named parameter draws into and of its parent row.
  std::string ParentOf(const char* name) {
    EdListRow* row = RowOf(name);
    if (!row) return "(no row)";
    EdListRow* parent = list.FindRow(list.GetParentId(row->id));
    return parent ? parent->GetText() : "";
  }
  bool Shown(const char* name) {
    EdListRow* row = RowOf(name);
    return row && list.IsShown(row->id);
  }
  ELModel& A() { return *dynamic_cast<ELModel*>(object.FindChild("A")); }

  TestLibraryHost host;
  InstalledTemplates templates;
  EdListRows list;
  EdListRow* group = nullptr;
  AcceptingObject object;
};

TEST_F(EditableLinks, ParametersForEveryMemberAndCaseRowsUnderTheirSwitch) {
  for (const char* name : {"A", "B", "H", "C1", "C2", "C3"})
    EXPECT_NE(dynamic_cast<ELVariable*>(object.FindChild(name)), nullptr) << name;
  EXPECT_EQ(object.CountChildren(), 6);
  EXPECT_TRUE(A().GetStateFlags() & ELModelFlags::TemplateSwitch);

  // Rows of the top block lie under the group in member order; a switch has
  // no row, its case rows lie under the controlling member's row.
  const std::vector<ELTemplateLink*> top = [&] {
    std::vector<ELTemplateLink*> out;
    for (auto& l : object.GetLinks()->links) out.push_back(l.get());
    return out;
  }();
  ASSERT_EQ(top.size(), 4u);
  EXPECT_EQ(top[1]->row, nullptr);
  std::vector<int> underGroup;
  for (EdListRow* r : list.GetChildren(group->id)) underGroup.push_back(r->id);
  EXPECT_EQ(underGroup, (std::vector<int>{top[0]->row->id, top[2]->row->id, top[3]->row->id}));
  std::vector<int> underA;
  for (EdListRow* r : list.GetChildren(top[0]->row->id)) underA.push_back(r->id);
  ASSERT_EQ(top[1]->cases.size(), 2u);
  EXPECT_EQ(underA,
            (std::vector<int>{top[1]->cases[0]->links[0]->row->id, top[1]->cases[1]->links[0]->row->id,
                              top[1]->cases[1]->links[1]->row->id}));
  EXPECT_EQ(ParentOf("C1"), "A");
  EXPECT_EQ(ParentOf("B"), "Group");
}

TEST_F(EditableLinks, TheSwitchsChoiceDecidesWhichCaseRowsShow) {
  // The first option (identifier 1) is chosen from the start.
  EXPECT_EQ(A().GetOptionIndex(), 1);
  EXPECT_TRUE(Shown("C1"));
  EXPECT_FALSE(Shown("C2"));
  EXPECT_TRUE(Shown("B"));

  const int layouts = list.GetLayoutCount();
  ASSERT_EQ(A().SelectByText("Two", 1), 1);
  EXPECT_EQ(A().GetOptionIndex(), 2);
  EXPECT_FALSE(list.FindRow(object.GetLinks()->links[1]->cases[0]->links[0]->row->id)->IsListed());
  EXPECT_TRUE(Shown("C2"));
  EXPECT_TRUE(Shown("C3"));
  EXPECT_EQ(ParentOf("C3"), "A");
  EXPECT_GT(list.GetLayoutCount(), layouts);
}

TEST_F(EditableLinks, HiddenMembersRowsStayHidden) {
  EdListRow* h = object.GetLinks()->links[3]->row;
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->IsListed());
  object.GetLinks()->ShowRows(1);
  EXPECT_FALSE(h->IsListed());
}

TEST_F(EditableLinks, DetachingRemovesEveryRowAndReleasesTheCells) {
  object.AttachView(nullptr, 0);
  EXPECT_EQ(list.CountRows(), 1);  // the group
  for (const char* name : {"A", "B", "C1"}) EXPECT_EQ(RowOf(name), nullptr) << name;
  // A second attach lists them again.
  object.AttachView(&list, group->id);
  EXPECT_EQ(list.CountRows(), 1 + 6);
  EXPECT_TRUE(Shown("C1"));
}

TEST_F(EditableLinks, LinkingAgainReplacesTheTreeAndReappliesTheDefaults) {
  auto& b = *dynamic_cast<ELDouble*>(object.FindChild("B"));
  const int id = b.GetId();
  b.SetValue(9, 0);
  // A new tree makes new rows, and row ids are never reused.
  const std::vector<int> oldRows = RowIds(*object.GetLinks());
  ASSERT_EQ(oldRows.size(), 6u);
  object.SetTemplate(nullptr);
  const std::vector<int> newRows = RowIds(*object.GetLinks());
  ASSERT_EQ(newRows.size(), 6u);
  for (int id : newRows) EXPECT_EQ(std::count(oldRows.begin(), oldRows.end(), id), 0) << id;
  EXPECT_EQ(object.GetLinks()->links[2]->parameter, &b);
  EXPECT_EQ(object.FindChild("B"), &b);
  EXPECT_EQ(b.GetId(), id);
  EXPECT_EQ(b.Value(), 4);
  EXPECT_EQ(object.CountChildren(), 6);
  EXPECT_EQ(list.CountRows(), 1 + 6);
  EXPECT_TRUE(Shown("B"));
}

TEST(EditableLinksByType, AChildOfTheWrongTypeKeepsAnEmptyRow) {
  TestLibraryHost host;
  InstalledTemplates templates(kSwitchTemplate);
  EdListRows list;
  ELObject object("Sw", nullptr);
  ELModel wrong;  // B is a double member
  object.Register(wrong, "B", 7);
  object.SetTemplate(nullptr);
  object.AttachView(&list, 0);
  ELTemplateLink& b = *object.GetLinks()->links[2];
  EXPECT_EQ(b.parameter, nullptr);
  ASSERT_NE(b.row, nullptr);
  EXPECT_EQ(b.row->CountSubItems(), 0);
  EXPECT_EQ(wrong.GetRow(), nullptr);
}

// A template made by hand: a switch whose controlling member is missing,
// which the template compiler would refuse.
TEST(EditableLinksByType, ASwitchWithoutItsControllerIsReported) {
  TestLibraryHost host;
  ELObjTemplate t;
  t.name = "Broken";
  auto* sw = t.Append(new ELTemplate);
  sw->kind = ELTemplate::kSwitch;
  sw->name = sw->libraryName = "Missing";
  sw->cases = std::make_unique<SimpleNameList<ELObjTemplate>>();
  auto* block = sw->cases->Append(new ELObjTemplate);
  block->identifier = 1;
  auto* x = block->Append(new ELTemplate);
  x->kind = ELTemplate::kDouble;
  x->name = x->libraryName = "X";

  EdListRows list;
  ELObject object("Broken", nullptr);
  object.SetTemplate(&t);
  EXPECT_EQ(object.GetLinkErrors(), "Switch \"Missing\" has no controlling parameter\n");
  ASSERT_EQ(host.messages.size(), 1u);
  object.AttachView(&list, 0);
  EXPECT_EQ(list.CountRows(), 1);
  EXPECT_FALSE(list.FindRow(1)->IsListed());

  LibraryObject library("Broken");
  library.SetTemplate(&t);
  std::string errors;
  EXPECT_EQ(library.ParseModel("X = 1\n", "", errors, 0), 0);
  EXPECT_NE(errors.find("Switch \"Missing\" has no controlling value\n"), std::string::npos) << errors;
}

// What one library model of the switch template leaves in the values.
struct ResolveCase {
  const char* model;
  double a;
  std::vector<std::string> resolved;  // the case values that took the model's number
};

class LibraryLinks : public testing::TestWithParam<ResolveCase> {};

TEST_P(LibraryLinks, OnlyTheSelectedCaseBlocksAreResolved) {
  TestLibraryHost host;
  InstalledTemplates templates(kSwitchTemplate);
  LibraryObject object("Sw");
  object.SetTemplate(nullptr);
  std::string errors;
  object.ParseModel(GetParam().model, "", errors, 0);
  double a = -1;
  ASSERT_EQ(object.GetDouble("A", a), 1);
  EXPECT_EQ(a, GetParam().a);
  std::vector<std::string> resolved;
  for (const char* name : {"C1", "C2"}) {
    auto* v = dynamic_cast<LibDouble*>(object.FindChild(name));
    ASSERT_NE(v, nullptr) << name;
    if (v->value != 0) resolved.push_back(name);
  }
  EXPECT_EQ(resolved, GetParam().resolved);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Models, LibraryLinks, testing::Values(
  ResolveCase{"A = 3\nC1 = 11\nC2 = 22\n", 3, {"C1", "C2"}},
  ResolveCase{"A = 1\nC1 = 11\nC2 = 22\n", 1, {"C1"}},
  ResolveCase{"A = 2\nC1 = 11\nC2 = 22\n", 2, {"C2"}},
  ResolveCase{"C1 = 11\nC2 = 22\n",        0, {}}
));
// clang-format on

TEST(LibraryLinksByParse, UnselectedBlocksKeepWhatAnEarlierModelGave) {
  TestLibraryHost host;
  InstalledTemplates templates(kSwitchTemplate);
  LibraryObject object("Sw");
  object.SetTemplate(nullptr);
  std::string errors;
  EXPECT_EQ(object.ParseModel("A = TWO\nC2 = 22\nC3 = \"x\"\n", "", errors, 0), 1) << errors;
  EXPECT_EQ(object.ParseModel("A = ONE\nC1 = 11\nC2 = 99\n", "", errors, 0), 0);
  double c2 = 0;
  EXPECT_EQ(object.GetDouble("C2", c2), 1);
  EXPECT_EQ(c2, 22);
  // The second model's C2 was not taken: it is reported unused.
  EXPECT_NE(errors.find("unused symbols:\nC2\t\t\n"), std::string::npos) << errors;
}

// One object read with two models in turn: what the blocks of a controlling value the second model
// omits hold came from the first, so none of it, nested blocks included, reads as present. The second
// model's own value in such a block is taken by nothing and reported.
TEST(LibraryLinksByParse, AnOmittedControllerLeavesNothingOfItsBlocksToRead) {
  TestLibraryHost host;
  InstalledTemplates templates(kSwitchTemplate);
  LibraryObject object("SwOmit");
  object.SetTemplate(nullptr);
  std::string errors;
  EXPECT_EQ(object.ParseModel("A = ONE\nC1 = 11\nN = INNER\nD1 = 7\n", "", errors, 0), 1) << errors;
  double v = 0;
  EXPECT_EQ(object.GetDouble("D1", v), 1);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(object.ParseModel("C1 = 5\n", "", errors, 0), 0);
  for (const char* name : {"A", "C1", "N", "D1"}) EXPECT_EQ(object.GetDouble(name, v), 0) << name;
  EXPECT_NE(errors.find("unused symbols:\nC1\t\t\n"), std::string::npos) << errors;
}

TEST(LibraryLinksByParse, ASelectorSwitchResolvesOneBlockAtMost) {
  TestLibraryHost host;
  InstalledTemplates templates(kSwitchTemplate);
  LibraryObject object("Sel");
  object.SetTemplate(nullptr);
  std::string errors;
  object.ParseModel("L = 5\nU = 6\nU2 = 7\n", "", errors, 0);
  double s = -1, u = 0, u2 = 0, l = 0;
  EXPECT_EQ(object.GetDouble("S", s), 1);
  EXPECT_EQ(s, 1);  // "High": the low selection needs "lo"
  EXPECT_EQ(object.GetDouble("U", u), 1);
  EXPECT_EQ(u, 6);
  EXPECT_EQ(object.GetDouble("U2", u2), 0);  // a second block of the same identifier
  EXPECT_EQ(object.GetDouble("L", l), 0);
  object.ParseModel("lo = 1\nL = 5\n", "", errors, 0);
  EXPECT_EQ(object.GetDouble("S", s), 1);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(object.GetDouble("L", l), 1);
  EXPECT_EQ(l, 5);
}

TEST(LibraryLinksByParse, ValuesFoundByNameAreAdoptedWithTheirValues) {
  TestLibraryHost host;
  InstalledTemplates templates(kSwitchTemplate);
  LibraryObject object("Sw");
  auto* b = new LibDouble("B");
  b->value = 17;
  object.AddChild(b);
  auto* wrong = new LibString("C1");  // C1 is a double member
  object.AddChild(wrong);
  object.SetTemplate(nullptr);
  EXPECT_EQ(object.FindChild("B"), b);
  EXPECT_EQ(b->GetTemplate(), templates.Find("Sw")->Find("B"));
  EXPECT_EQ(b->value, 17);
  EXPECT_EQ(wrong->GetTemplate(), nullptr);
  std::string errors;
  EXPECT_EQ(object.ParseModel("A = 1\nC1 = 3\n", "", errors, 0), 0);
  EXPECT_EQ(wrong->text, "");
  EXPECT_NE(errors.find("unused symbols:\nC1\t\t\n"), std::string::npos) << errors;
}

}  // namespace
