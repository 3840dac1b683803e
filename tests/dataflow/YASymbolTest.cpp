// Tests of the symbol tree: path names, lookup by dotted path, ownership, broadcast, hashed children.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YASymbol.h"
#include "dataflow/YASymbolEx.h"

namespace {

// Concrete symbol that the tree tests build from. Its destructor and OnBroadcast append to a log
// the test supplies, so the order of destruction and of delivery can be compared as a list of
// strings. The log is borrowed: it has to outlive the node, because the destructor still writes to
// it. With a null log the node stays silent.
class Node : public YASymbol {
 public:
  explicit Node(const char* name, std::vector<std::string>* events = nullptr)
      : YASymbol(name), events(events) {}
  // Runs ahead of the YASymbol destructor, so the name is still readable, and a parent logs itself
  // before the children that its base class then deletes.
  ~Node() override {
    if (events) events->push_back("~" + GetName());
  }
  int GetSymbolType() const override { return 0; }
  // One string per delivery: code 103 with argument 1 reaching Root gives "Root:103/1".
  void OnBroadcast(int code, int arg) override {
    if (events) events->push_back(GetName() + ":" + std::to_string(code) + "/" + std::to_string(arg));
  }
  std::vector<std::string>* events;
};

// Stands in for a result: only its identity is handed out, never used.
class FakeResult : public YASymbol {
 public:
  FakeResult(const char* name, int typeCode, bool placeholder)
      : YASymbol(name), typeCode(typeCode), placeholder(placeholder) {}
  int GetSymbolType() const override { return kResult; }
  int IsResult() const override { return 1; }
  int IsPlaceholder() const override { return placeholder; }
  // Tests compare this pointer or cast it back to YASymbol* to read the name. That works because
  // the single YASymbol base shares the object's address; a second base class in front of it would
  // break the way back.
  YAResult* AsResult() override { return reinterpret_cast<YAResult*>(this); }
  const YAResult* AsResult() const override { return reinterpret_cast<const YAResult*>(this); }
  int ResultTypeCode() const override { return typeCode; }
  int typeCode;
  bool placeholder;
};

class FakeParameter : public YASymbol {
 public:
  using YASymbol::YASymbol;
  int GetSymbolType() const override { return kNumericParameter; }
  int IsVariable() const override { return 1; }
};

// Builds the real result of a known type code on request, as a results source does.
class FakeResultsSource : public YASymbol {
 public:
  using YASymbol::YASymbol;
  int GetSymbolType() const override { return kResultsSource; }
  int IsResultsSource() const override { return 1; }
  // Plays the owner that turns a placeholder into a result. Type code 0 gives a new FakeResult
  // held in made and not added to the tree, so the placeholder keeps its position; other codes
  // give null.
  YAResult* CreateResult(int typeCode, int arg) override {
    // Noted before the refusal below, so a test can see that an unknown code did reach the source.
    requests.push_back({typeCode, arg});
    if (typeCode != 0) return nullptr;
    made.push_back(std::make_unique<FakeResult>("LoopGain", 0, false));
    return made.back()->AsResult();
  }
  // Pairs of type code and argument, in call order, refused requests included.
  std::vector<std::pair<int, int>> requests;
  // Owns the results handed out, so they live as long as the source. Growing the vector moves the
  // unique_ptrs but not the results, and earlier pointers stay valid.
  std::vector<std::unique_ptr<FakeResult>> made;
};

class YASymbolExNode : public YASymbolEx {
 public:
  using YASymbolEx::YASymbolEx;
  int GetSymbolType() const override { return kLibraryObject; }
};

// Applies the same cast as FakeResult::AsResult, to form the expected pointer for a node already
// in the tree.
YAResult* ResultOf(YASymbol* node) { return reinterpret_cast<YAResult*>(node); }

// doc (path root) -> System -> FreqDomain -> {LoopGain placeholder, Unknown placeholder,
// Phase concrete result, Gain parameter}
class WorkbookTree : public ::testing::Test {
 protected:
  // Nodes passed to AddChild come from new and belong to the tree from then on; gain is a member
  // of the fixture and therefore goes in through AddEmbeddedChild. The order of insertion matters
  // to the test that walks the results.
  WorkbookTree() {
    auto* system = new Node("System");
    doc.AddChild(system);
    freq = new FakeResultsSource("FreqDomain");
    system->AddChild(freq);
    placeholder = new FakeResult("LoopGain", 0, true);
    freq->AddChild(placeholder);
    freq->AddChild(new FakeResult("Unknown", 99, true));
    phase = new FakeResult("Phase", 7, false);
    freq->AddChild(phase);
    freq->AddEmbeddedChild(&gain);
  }

  FakeParameter gain{"Gain"};  // a member: outlives nothing, unlinks itself
  // Declared after gain and so destroyed before it: the tree is taken down while gain still
  // exists. The dot in the name is deliberate input for the path tests.
  CYAWorkbookDoc doc{"Design1.pll"};
  // This pointer and the two below are borrowed from the tree and stay valid until doc is
  // destroyed.
  FakeResultsSource* freq = nullptr;
  FakeResult* placeholder = nullptr;
  FakeResult* phase = nullptr;
};

TEST_F(WorkbookTree, PathNamesBeginBelowTheDocument) {
  // The document's own name, "Design1.pll", does not appear: the path stops below the path root.
  EXPECT_EQ(placeholder->GetPathName(), "System.FreqDomain.LoopGain");
  EXPECT_EQ(freq->GetPathName(), "System.FreqDomain");
  EXPECT_EQ(gain.GetPathName(), "System.FreqDomain.Gain");

  // Without a path root every ancestor is named.
  Node top("Top");
  auto* child = new Node("Child");
  top.AddChild(child);
  auto* leaf = new Node("Leaf");
  child->AddChild(leaf);
  EXPECT_EQ(leaf->GetPathName(), "Top.Child.Leaf");
}

// What a lookup should give: null, a result newly made by freq, or the phase node that was already
// there.
enum class Found { kNothing, kCreated, kPhase };

struct PathCase {
  const char* path;
  Found expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the path in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class FindByPathTest : public WorkbookTree, public ::testing::WithParamInterface<PathCase> {};

TEST_P(FindByPathTest, FindsOnlyResultsAlongDirectChildren) {
  const PathCase& c = GetParam();
  // The 5 is arbitrary; it has to arrive unchanged as the second argument of CreateResult, which
  // the kCreated case checks.
  YAResult* found = doc.FindByPath(c.path, 5);
  switch (c.expected) {
    case Found::kNothing:
      EXPECT_EQ(found, nullptr);
      break;
    case Found::kCreated:
      // ASSERT and not EXPECT, since indexing an empty vector on the next line would be undefined.
      ASSERT_EQ(freq->made.size(), 1u);
      EXPECT_EQ(found, freq->made[0]->AsResult());
      ASSERT_EQ(freq->requests.size(), 1u);
      EXPECT_EQ(freq->requests[0], std::make_pair(0, 5));
      // The placeholder stays in the tree.
      EXPECT_EQ(freq->FindChild("LoopGain"), placeholder);
      break;
    case Found::kPhase:
      EXPECT_EQ(found, ResultOf(phase));
      // A concrete result is returned as it stands, without asking the source to build one.
      EXPECT_TRUE(freq->requests.empty());
      break;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, FindByPathTest, ::testing::Values(
    PathCase{"System.FreqDomain.LoopGain", Found::kCreated},
    PathCase{"System.FreqDomain.Phase", Found::kPhase},
    PathCase{"Design1.pll.System.FreqDomain.LoopGain", Found::kNothing},
    PathCase{"System.FreqDomain.Unknown", Found::kNothing},
    PathCase{"System.FreqDomain.Gain", Found::kNothing},
    PathCase{"System.FreqDomain", Found::kNothing},
    PathCase{"System.Missing.LoopGain", Found::kNothing},
    PathCase{"System.FreqDomain.Missing", Found::kNothing},
    PathCase{"System.", Found::kNothing},
    PathCase{".LoopGain", Found::kNothing},
    PathCase{"System..LoopGain", Found::kNothing},
    PathCase{"system.FreqDomain.Phase", Found::kNothing},
    PathCase{"", Found::kNothing}));
// clang-format on

TEST_F(WorkbookTree, UnknownPlaceholderCodeAsksTheOwnerWithItsTypeCode) {
  // The placeholder carries type code 99, which the source refuses, so its null comes back to the
  // caller. The request must still show 99 and the argument 3.
  EXPECT_EQ(freq->FindResult("Unknown", 3), nullptr);
  ASSERT_EQ(freq->requests.size(), 1u);
  EXPECT_EQ(freq->requests[0], std::make_pair(99, 3));
}

TEST_F(WorkbookTree, ResultsAreCountedAndWalkedAmongOtherChildren) {
  // Three results plus the embedded gain.
  EXPECT_EQ(freq->CountChildren(), 4);
  EXPECT_EQ(freq->CountResults(), 3);  // placeholders and concrete results alike
  std::vector<std::string> names;
  for (YAResult* r = freq->FirstResult(); r; r = freq->NextResult(r))
    names.push_back(reinterpret_cast<YASymbol*>(r)->GetName());
  // Most recently added first; the parameter is skipped.
  EXPECT_EQ(names, (std::vector<std::string>{"Phase", "Unknown", "LoopGain"}));
}

TEST(YASymbolTree, OwnedChildrenDieWithTheParentEmbeddedOnesAreOnlyUnlinked) {
  std::vector<std::string> events;
  // On the heap so that it can be destroyed mid-test, while member is still alive to be examined.
  auto* parent = new Node("Parent", &events);
  Node member("Member", &events);
  parent->AddChild(new Node("Owned", &events));
  parent->AddEmbeddedChild(&member);
  EXPECT_EQ(member.GetFlags() & YASymbol::kEmbedded, YASymbol::kEmbedded);
  delete parent;
  // No "~Member" yet: the parent only unlinks an embedded child, which is destroyed later, at the
  // end of the test.
  EXPECT_EQ(events, (std::vector<std::string>{"~Parent", "~Owned"}));
  EXPECT_EQ(member.GetParent(), nullptr);
  EXPECT_EQ(member.GetPathName(), "Member");
}

TEST(YASymbolTree, AChildThatGoesFirstUnlinksItself) {
  Node parent("Parent");
  {
    // The inner scope ends this node while its parent lives on. Had its destructor not unlinked
    // it, the parent would be left holding a dangling pointer when the children are counted below.
    Node member("Member");
    parent.AddEmbeddedChild(&member);
    auto* owned = new Node("Owned");
    parent.AddChild(owned);
    // An owned child may also be deleted directly; it leaves the parent's list, so the parent does
    // not delete it a second time.
    delete owned;
    EXPECT_EQ(parent.CountChildren(), 1);
  }
  EXPECT_EQ(parent.CountChildren(), 0);
  EXPECT_EQ(parent.FindChild("Member"), nullptr);
}

TEST(YASymbolTree, BroadcastReachesTheSubtreeDepthFirst) {
  std::vector<std::string> events;
  Node root("Root", &events);
  auto* a = new Node("A", &events);
  root.AddChild(a);
  root.AddChild(new Node("B", &events));
  a->AddChild(new Node("A1", &events));
  a->AddChild(new Node("A2", &events));
  // A node is told before its children, and A's whole subtree follows A before the walk returns.
  root.Broadcast(103, 1);
  // Children iterate most recently added first.
  EXPECT_EQ(events, (std::vector<std::string>{"Root:103/1", "B:103/1", "A:103/1", "A2:103/1", "A1:103/1"}));
  events.clear();
}

TEST(YASymbolTree, RemoveChildAnswersWhetherItWasAChild) {
  Node parent("Parent");
  Node other("Other");
  Node child("Child");
  parent.AddEmbeddedChild(&child);
  // Asking the wrong parent changes nothing: the answer is 0 and the link to the real parent
  // remains.
  EXPECT_EQ(other.RemoveChild(&child), 0);
  EXPECT_EQ(child.GetParent(), &parent);
  // Removal unlinks without deleting; child is a local and is read again on the next line.
  EXPECT_EQ(parent.RemoveChild(&child), 1);
  EXPECT_EQ(child.GetParent(), nullptr);
  EXPECT_EQ(parent.HasChildren(), 0);
  EXPECT_EQ(parent.Describe(), "YASymbol: \"Parent\"");
}

TEST(YASymbolExTree, ASecondChildOfTheSameNameIsNotInserted) {
  // Declared first so that it is destroyed last: second still points to it as parent when the two
  // nodes go out of scope.
  YASymbolExNode ex("Library", 15);
  Node first("Value");
  Node second("Value");
  ex.AddEmbeddedChild(&first);
  ex.AddEmbeddedChild(&second);
  EXPECT_EQ(ex.FindChild("Value"), &first);
  EXPECT_EQ(ex.CountChildren(), 1);
  EXPECT_EQ(second.GetParent(), &ex);  // set all the same
  // With first gone the name finds nothing, which shows that second was not kept in reserve behind
  // it.
  ex.RemoveChild(&first);
  EXPECT_EQ(ex.FindChild("Value"), nullptr);
}

TEST(YASymbolExTree, ChildrenIterateInBucketOrder) {
  // A one-letter name hashes to its own code: "a" 97, "b" 98, "c" 99, "d" 100;
  // with 3 buckets: c in 0, a and d in 1 (in insertion order), b in 2.
  YASymbolExNode ex("Library", 3);
  for (const char* name : {"a", "b", "c", "d"}) ex.AddChild(new Node(name));
  std::string order;
  // Within bucket 1, a comes before d, whereas the plain YASymbol list gives the newest child
  // first.
  for (YASymbol* child = ex.FirstChild(); child; child = ex.NextChild(child)) order += child->GetName();
  EXPECT_EQ(order, "cadb");
  EXPECT_EQ(ex.CountChildren(), 4);
  EXPECT_EQ(ex.HasChildren(), 1);
}

TEST(YASymbolExTree, OwnedChildrenDieWithTheNodeAndMembersUnlinkThemselves) {
  std::vector<std::string> events;
  auto* ex = new YASymbolExNode("Library", 7);
  Node member("Member", &events);
  ex->AddEmbeddedChild(&member);
  ex->AddChild(new Node("Owned", &events));
  {
    // Ends before ex does, so "~Short" is logged first and the count falls back to two.
    Node shortLived("Short", &events);
    ex->AddEmbeddedChild(&shortLived);
  }
  EXPECT_EQ(ex->CountChildren(), 2);
  // Created without a log, so its deletion along with Owned leaves no entry in events.
  auto* path = new Node("Leaf");
  static_cast<YASymbol*>(ex->FindChild("Owned"))->AddChild(path);
  EXPECT_EQ(path->GetPathName(), "Library.Owned.Leaf");
  delete ex;
  EXPECT_EQ(events, (std::vector<std::string>{"~Short", "~Owned"}));
  EXPECT_EQ(member.GetParent(), nullptr);
}

}  // namespace
