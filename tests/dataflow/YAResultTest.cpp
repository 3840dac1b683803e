// Tests of results on demand, companions, value offsets, resampling, text lines and results sources.
#include <gtest/gtest.h>

#include <memory>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YADualRealResult.h"
#include "dataflow/YAFormattedTextResult.h"
#include "dataflow/YAMaskResult.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YAResult.h"
#include "dataflow/YAResultsSource.h"

namespace {

// A frequency-domain analysis in miniature: announces two results and
// computes the loop gain as 2 x the analysis's input at three points.
class Analysis : public YAResultsSource {
 public:
  // Announces two names without making their results. Type code 0 is one that CreateResult can
  // build, 99 one that it refuses, which gives the tests a lookup that must fail.
  explicit Analysis(YAWorkbookDocObject* doc) : YAResultsSource("FreqDomain", doc) {
    AddPlaceholder("LoopGain", 0);
    AddPlaceholder("Unknown", 99);
  }

  // Called when an announced result is first looked up. It builds the real result together with
  // its companion, which from then on belongs to it, and passes the result through
  // KeepCreatedResult. Null for an unknown code makes the lookup fail.
  YAResult* CreateResult(int typeCode, int) override {
    if (typeCode != 0) return nullptr;
    auto* r = new YARealResult("LoopGain", this, typeCode, -1, 0);
    // Three points, to match the three values that CalculateResult writes.
    r->SetXRange(new YALogarithmicRange(1e3, 1e5, 3, 0));
    r->yTitle = "Gain";
    auto* phase = new YARealResult("Phase", this, 1, 0, 0);
    phase->curveLabel = "Phase";
    r->SetCompanion(phase);
    return KeepCreatedResult(r);
  }
  // Only counts. The values are written in CalculateResult, once for each result that is due.
  void Calculate(YARecalcManager*, int) override { ++calculated; }
  // Returning 0 before the values are touched leaves the old ones in place, which is the state the
  // test of a failing owner needs. The call is counted in either case. The cast is good because
  // CreateResult makes a YARealResult.
  int CalculateResult(YAResult* result, int) override {
    ++filled;
    if (!valid) return 0;
    auto* r = static_cast<YARealResult*>(result);
    r->values.dimension(3);
    for (int i = 0; i < 3; ++i) r->values[i] = 2.0 * input;
    return 1;
  }

  double input = 1.0;
  bool valid = true;
  int calculated = 0;
  int filled = 0;
};

class Workbook : public ::testing::Test {
 protected:
  // Both nodes are of the same class and announce the same two results, so only the path tells
  // them apart. Renaming the outer one gives the paths their first part, "System"; the document
  // adds no part of its own.
  Workbook() {
    system = new Analysis(&doc);  // stands in for the system manager
    system->SetName("System");
    doc.AddChild(system);
    fd = new Analysis(&doc);
    system->AddChild(fd);
  }

  CYAWorkbookDoc doc;
  Analysis* system;
  Analysis* fd;
};

TEST_F(Workbook, PlaceholderBecomesItsKindOnDemandWithItsPath) {
  // The lookup itself makes the result: it finds the placeholder and has the owner create the real
  // one.
  YAResult* r = doc.FindByPath("System.FreqDomain.LoopGain", 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetResultKind(), YAResult::kReal);
  EXPECT_EQ(r->GetName(), "LoopGain");
  EXPECT_EQ(r->GetPathName(), "System.FreqDomain.LoopGain");
  EXPECT_EQ(r->IsPlaceholder(), 0);
  EXPECT_EQ(r->GetSymbolType(), YASymbol::kResult);
  EXPECT_EQ(r->HasData(), 0);  // queued, but nothing to compute until the analysis changes
  EXPECT_EQ(fd->filled, 0);
  // The placeholder stays in the tree; only the real result is made.
  EXPECT_EQ(fd->CountResults(), 2);
  EXPECT_EQ(fd->FindChild("LoopGain")->IsPlaceholder(), 1);

  // Expected below: 2 x 21 = 42 at each of the three points.
  fd->input = 21.0;
  fd->Changed(1);
  EXPECT_EQ(fd->calculated, 1);
  // One call although the result has a companion: the owner is asked once for the pair.
  EXPECT_EQ(fd->filled, 1);
  EXPECT_EQ(r->HasData(), 1);
  EXPECT_EQ((*r->GetData())[2], 42.0);

  // The name is announced, but CreateResult returns null for code 99.
  EXPECT_EQ(doc.FindByPath("System.FreqDomain.Unknown", 0), nullptr);
  // A path must start directly below the document; a name further down is not searched for.
  EXPECT_EQ(doc.FindByPath("FreqDomain.LoopGain", 0), nullptr);
}

TEST_F(Workbook, OldValuesDoNotCountWhenTheOwnerFails) {
  YAResult* r = doc.FindByPath("System.FreqDomain.LoopGain", 0);
  fd->Changed(1);
  ASSERT_EQ(r->HasData(), 1);
  // CalculateResult now returns 0 and leaves the three earlier values alone.
  fd->valid = false;
  fd->Changed(1);
  EXPECT_EQ(r->computed, 0);
  EXPECT_EQ(r->GetData()->n, 3);
  // The vector still holds three values, so HasData must look at the computed mark and not just at
  // the size. Otherwise outdated numbers would be shown as current.
  EXPECT_EQ(r->HasData(), 0);
}

TEST_F(Workbook, CompanionUsesItsParentsRangeAndIsFilledByTheOwner) {
  auto* r = static_cast<YARealResult*>(doc.FindByPath("System.FreqDomain.LoopGain", 0));
  // Passing the result itself starts the walk and gives its first companion.
  YAResult* phase = r->NextCompanion(r);
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(phase->parentResult, r);
  // The very same range object, not an equal copy, so the two curves cannot drift apart in x.
  EXPECT_EQ(phase->GetXRange(), r->GetXRange());
  // The companion's path goes through the owner, not through "LoopGain".
  EXPECT_EQ(phase->GetPathName(), "System.FreqDomain.Phase");
  fd->filled = 0;
  // Calculating the companion directly does not reach the owner; only calculating its parent does,
  // which then fills both.
  phase->Calculate(doc.GetRecalcManager(), 0);
  EXPECT_EQ(fd->filled, 0);
  r->Calculate(doc.GetRecalcManager(), 0);
  EXPECT_EQ(fd->filled, 1);
}

// Counts its own deletions.
class Counted : public YAResult {
 public:
  Counted(YAResultsSource* owner, int code, int* deleted)
      : YAResult("c", owner, code, 0, 0), deleted_(deleted) {}
  // Writes through the pointer, so the counter has to outlive every Counted. The test below
  // declares it outside the block that ends them.
  ~Counted() override { ++*deleted_; }

 private:
  int* deleted_;
};

TEST_F(Workbook, CompanionChains) {
  int deleted = 0;
  {
    // On the stack, so that the closing brace destroys it and with it the companions it owns.
    YARealResult total("OutputPhaseNoise", fd, 3, 0, 0);
    total.SetCompanion(new Counted(fd, 10, &deleted));
    // Replaces rather than adds: the companion with code 10 is deleted on the spot and can no
    // longer be found.
    total.SetCompanion(new Counted(fd, 11, &deleted));
    EXPECT_EQ(deleted, 1);  // the first one went
    EXPECT_EQ(total.companionMode, YAResult::kOneCompanion);
    EXPECT_EQ(total.FindCompanion(10), nullptr);
    ASSERT_NE(total.FindCompanion(11), nullptr);

    // Unlike SetCompanion this keeps what is already there, and the mode changes from one
    // companion to a chain.
    total.AddCompanion(new Counted(fd, 12, &deleted));
    total.AddCompanion(new Counted(fd, 13, &deleted));
    EXPECT_EQ(total.companionMode, YAResult::kCompanionChain);
    // Each is linked in directly after the result.
    std::vector<int> codes;
    for (YAResult* c = total.NextCompanion(&total); c != nullptr; c = total.NextCompanion(c))
      codes.push_back(c->typeCode);
    EXPECT_EQ(codes, (std::vector<int>{13, 12, 11}));
    // The parent is the result that heads the chain, not the neighbour in it. Its computes mark is
    // 0 because the parent's owner fills it.
    EXPECT_EQ(total.FindCompanion(12)->parentResult, &total);
    EXPECT_EQ(total.FindCompanion(12)->computes, 0);
    EXPECT_EQ(total.NextCompanion(nullptr), nullptr);
  }
  // One deleted by the replacement and three with the result: 1 + 3 = 4.
  EXPECT_EQ(deleted, 4);
}

struct OffsetRow {
  const char* what;
  // Bit 0x40000 decides whether the values after the range points are treated as triples.
  std::uint32_t flags;
  int count;             // values
  const char* expected;  // 1 where the offset was added
};

class OffsetResult : public ::testing::TestWithParam<OffsetRow> {};

// The first four values belong to the range points and are all offset. What follows is read in
// threes, of which the first stays and the other two are offset: 10 values give 4 + 2 x 3, hence
// 1111 011 011. With 9 values the last two form no full triple and stay. With 67 there are (67 -
// 4) / 3 = 21 triples, and none is touched.
TEST_P(OffsetResult, TouchesRangePointsAndTripleTails) {
  const OffsetRow& row = GetParam();
  CYAWorkbookDoc doc;
  Analysis owner(&doc);
  YARealResult r("r", &owner, 0, 0, 0);
  // Four points, which fixes where the triples start: at index 4.
  r.SetXRange(new YALinearRange(0.0, 3.0, 4));
  r.flags = row.flags;
  r.values.dimension(row.count);
  r.values.Fill(0.0);
  OffsetResultValues(&r, 1.0);
  std::string got;
  // Only an exact 1.0 counts, so a value offset twice would show as 0 and fail the comparison too.
  for (int i = 0; i < r.values.n; ++i) got += r.values[i] == 1.0 ? '1' : '0';
  EXPECT_EQ(got, row.expected) << row.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Triples, OffsetResult, ::testing::Values(
    OffsetRow{"two triples",        0x40003, 10, "1111011011"},
    OffsetRow{"flag clear",         0x3,     10, "1111000000"},
    OffsetRow{"partial triple",     0x40003, 9,  "11110110"
                                                 "0"},
    OffsetRow{"no room for one",    0x40003, 6,  "111100"},
    OffsetRow{"21 triples ignored", 0x40003, 67, "1111000000000000000000000000000000000000000000000000000000000000000"}));
// clang-format on

TEST(YARealResult, ResampleInterpolatesAndClampsAtTheEnds) {
  CYAWorkbookDoc doc;
  Analysis owner(&doc);
  YARealResult curve("c", &owner, 0, 0, 0);
  // Three points from 0 to 10 put the values at x = 0, 5 and 10.
  curve.SetXRange(new YALinearRange(0.0, 10.0, 3));
  curve.values.dimension(3);
  curve.values[0] = 0.0;
  curve.values[1] = 10.0;
  curve.values[2] = 30.0;
  YAVectorRange target(7);
  // Takes in both ends, every point of the curve, a midpoint of each interval and one x beyond
  // either side.
  const double xs[] = {-5.0, 0.0, 2.5, 5.0, 7.5, 10.0, 15.0};
  for (int i = 0; i < 7; ++i) target[i] = xs[i];
  Vector<double> out(7);
  ASSERT_EQ(curve.Resample(&out, &target), 1);
  // By hand: 0 before the start, halfway 0..10 at 2.5, halfway 10..30 at 7.5, 30 past the stop.
  const double expected[] = {0.0, 0.0, 5.0, 10.0, 20.0, 30.0, 30.0};
  for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(out[i], expected[i]) << i;

  YAVectorRange empty(0);
  // A marker: an empty target counts as success, but nothing may be written to the output.
  out.Fill(-1.0);
  EXPECT_EQ(curve.Resample(&out, &empty), 1);
  EXPECT_EQ(out[0], -1.0);
}

TEST(YARealResult, SetValueIsRangeTestedAndSamplesStopAtCapacity) {
  CYAWorkbookDoc doc;
  Analysis owner(&doc);
  YARealResult r("r", &owner, 0, 0, 0);
  r.values.dimension(2);
  r.SetValue(5.0, 1);
  EXPECT_EQ(r.values[1], 5.0);
  // Two values allow the indices 0 and 1, so 2 is the first one refused, by an exception and not
  // by silence as with the samples below.
  EXPECT_THROW(r.SetValue(1.0, 2), XError);

  YASampleResult s("s", &owner, 0, 0, 0);
  EXPECT_EQ(s.HasData(), 0);
  s.samples.dimension(2);
  s.SetValue(1.0, 0);
  s.SetValue(2.0, 1);
  // Index 1 would fit, yet the value is dropped: once two samples are in, the index given makes no
  // difference and the stored 2.0 stays.
  s.SetValue(3.0, 1);  // beyond the capacity: ignored
  s.SetValue(4.0, 5);
  EXPECT_EQ(s.sampleCount, 2);
  EXPECT_EQ(s.samples[1], 2.0);
  EXPECT_EQ(s.HasData(), 1);
  EXPECT_EQ(s.computes, 1);
}

TEST(YAFormattedTextResult, LinesTakeFontSizeStyleAndIndent) {
  CYAWorkbookDoc doc;
  Analysis owner(&doc);
  YAFormattedTextResult t("Report", &owner, 0, 0, 0);
  EXPECT_EQ(t.HasData(), 0);
  // The setters do not grow the array, so the number of lines has to be fixed first.
  t.lines.dimension(2);
  t.SetTextLine(0, "Loop filter", 1.5);
  // The 25 in the indent checked below is 0.5 x the heading size of 50; a heading starts from 10
  // where plain text starts from 5.
  t.SetHeadingLine(1, "Summary", 0.5);
  EXPECT_EQ(t.lines[0].indent, 65);  // 5 + 40 x 1.5
  EXPECT_EQ(t.lines[0].size, 40);
  EXPECT_EQ(t.lines[0].style, 0);
  // The line points to a font held by the result and has no copy, so it must not be used after the
  // result is gone.
  EXPECT_EQ(t.lines[0].font, &t.textFont);
  EXPECT_EQ(t.lines[1].indent, 35);  // 10 + int(25)
  EXPECT_EQ(t.lines[1].size, 50);
  EXPECT_EQ(t.lines[1].style, 3);
  EXPECT_EQ(t.lines[1].font->height, 50);
  EXPECT_EQ(t.lines[1].font->weight, 700);
  t.SetTextLine(2, "beyond", 0.0);  // changes nothing
  t.SetHeadingLine(-1, "before", 0.0);
  EXPECT_EQ(t.lines[1].text, "Summary");
  // Empties the texts but keeps the number of lines and their layout. The indent of 35 therefore
  // survives, and HasData still answers 1 with nothing left to read.
  t.ClearLines();
  EXPECT_EQ(t.lines[0].text, "");
  EXPECT_EQ(t.lines[1].indent, 35);
  EXPECT_EQ(t.HasData(), 1);
}

struct FormRow {
  const char* what;
  int setter;  // 0 time domain, 1 frequency domain, 2 report, 3 mask
  int on;
  std::uint32_t expected;  // from 0xFFFFF; python3: (f & ~clear) | set
};

class ResultForms : public ::testing::TestWithParam<FormRow> {};

TEST_P(ResultForms, SetAndClearTheirBitGroups) {
  CYAWorkbookDoc doc;
  Analysis owner(&doc);
  YAResult r("r", &owner, 0, 0, 0);
  // All twenty low bits start out set, so the expected value shows which ones a setter leaves
  // cleared: for "time on", 0xFFFFF less 0xF9FFF is 0x06000. A bit that was already set cannot
  // show here that the setter also sets it.
  r.flags = 0xFFFFF;
  const FormRow& row = GetParam();
  // Each row names one setter, so only one of these four calls takes effect.
  if (row.setter == 0) r.SetTimeDomainForm(row.on);
  if (row.setter == 1) r.SetFrequencyDomainForm(row.on);
  if (row.setter == 2) r.SetReportForm(row.on);
  if (row.setter == 3) r.SetMaskForm(row.on);
  EXPECT_EQ(r.flags, row.expected) << row.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Flags, ResultForms, ::testing::Values(
    FormRow{"time on",       0, 1, 0xF9FFF},
    FormRow{"time off",      0, 0, 0xF0FFF},
    FormRow{"frequency on",  1, 1, 0xF5FFF},
    FormRow{"frequency off", 1, 0, 0xF8FFF},
    FormRow{"report on",     2, 1, 0xF5FFF},
    FormRow{"report off",    2, 0, 0xECFFF},
    FormRow{"mask on",       3, 1, 0xFEFFF},
    FormRow{"mask off",      3, 0, 0xFFFFF}));
// clang-format on

TEST(YAResult, KindsAndTheirEmptyAnswers) {
  CYAWorkbookDoc doc;
  Analysis owner(&doc);
  YAResult plain("p", &owner, 7, 0, 9);
  EXPECT_EQ(plain.flags, 3u);
  EXPECT_EQ(plain.tag, 9);
  // A plain YAResult is itself the placeholder kind, which is why it has neither data nor range to
  // give. The derived kinds answer 0.
  EXPECT_EQ(plain.IsPlaceholder(), 1);
  EXPECT_EQ(plain.GetData(), nullptr);
  EXPECT_EQ(plain.GetXRange(), nullptr);
  EXPECT_EQ(plain.GetParent(), &owner);
  EXPECT_EQ(owner.FindChild("p"), nullptr);  // a parent, not a child
  YADualRealResult dual("d", &owner, 0, 0, 0);
  dual.xTitle = "Time";
  EXPECT_EQ(dual.GetXTitle(), "Time");
  EXPECT_EQ(dual.GetXUnits(), "");
  // One filled vector is not enough: a dual result has data only once both hold values.
  dual.firstValues.dimension(1);
  EXPECT_EQ(dual.HasData(), 0);
  dual.secondValues.dimension(1);
  EXPECT_EQ(dual.HasData(), 1);
  YAMaskResult mask("Mask", &owner, 0, 0, 0);
  // The mask keeps the default 3 of a plain result and adds 0x1000.
  EXPECT_EQ(mask.flags, 0x1003u);
  EXPECT_EQ(mask.colour, 255);
  EXPECT_EQ(mask.GetResultKind(), YAResult::kMask);
  YAClockWaveformResult clocks("Clocks", &owner, 0, 0, 0);
  EXPECT_EQ(clocks.GetResultKind(), YAResult::kClockWaveform);
  EXPECT_EQ(clocks.IsPlaceholder(), 0);
}

class PostingDoc : public CYAWorkbookDoc {
 public:
  // Notes the message before answering, so a refused post is recorded too. The answer tells the
  // caller whether there was a window to take it.
  int PostToWindow(unsigned message, std::uintptr_t wParam, std::intptr_t) override {
    lastMessage = message;
    lastCode = static_cast<int>(wParam);
    return hasWindow;
  }
  int hasWindow = 1;
  unsigned lastMessage = 0;
  int lastCode = 0;
};

TEST(YAResultsSource, DeferredRequests) {
  PostingDoc doc;
  Analysis* sweep = new Analysis(&doc);
  doc.AddChild(sweep);
  EXPECT_EQ(sweep->GetSymbolType(), YASymbol::kResultsSource);
  EXPECT_EQ(sweep->requestState, 1);
  // Without a window the post fails, and the state must stay at 1 so that the request does not
  // count as under way.
  doc.hasWindow = 0;
  sweep->PostRequest(&doc, 0x8001, 4, nullptr);
  EXPECT_EQ(sweep->requestState, 1);
  doc.hasWindow = 1;
  sweep->PostRequest(&doc, 0x8001, 4, nullptr);
  // Only a post that was accepted moves the state from 1 to 3.
  EXPECT_EQ(sweep->requestState, 3);
  EXPECT_EQ(doc.lastCode, 4);

  sweep->RefreshIfWaiting();  // state 3: nothing
  EXPECT_EQ(sweep->calculated, 0);
  // Set by hand, since only state 2 makes RefreshIfWaiting act. It then calculates the source and
  // leaves the document modified.
  sweep->requestState = 2;
  sweep->RefreshIfWaiting();
  EXPECT_EQ(sweep->calculated, 1);
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
