// Tests of workbook objects and parameter owners: the document link, RecalcAll, the default owner answers.
#include <gtest/gtest.h>

#include "DataFlowNodes.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YAUpdateSource.h"
#include "dataflow/YAWorkbookDocObject.h"

namespace {

TEST(YAUpdateSourceDefaults, AnOwnerThatOverridesNothingRefusesAndIgnores) {
  // The base class itself is instantiated, so the answers checked are its defaults: 0 from the
  // four calls that return numbers, empty text from the last.
  YAUpdateSource owner;
  EXPECT_EQ(owner.CheckUpdate(4), 0);
  EXPECT_EQ(owner.Notify(4, 1, 0), 0);
  EXPECT_EQ(owner.SwitchChanged(4, 1, 0), 0);
  EXPECT_EQ(owner.IsIconReadOnly(4), 0);
  EXPECT_EQ(owner.GetIconText(4), "");
}

TEST(YAWorkbookDocObjectLink, ObjectsLearnTheirDocumentFromTheirParent) {
  CYAWorkbookDoc doc("Design1");
  YAWorkbookDocObject component(&doc);
  // Its parent is another object and not the document, so the link has to be passed on through
  // component.
  YAWorkbookDocObject part(&component);
  EXPECT_EQ(doc.GetWorkbook(), &doc);
  EXPECT_EQ(part.GetWorkbook(), &doc);
  EXPECT_EQ(part.GetRecalcManager(), doc.GetRecalcManager());
  EXPECT_NE(doc.GetRecalcManager(), nullptr);

  YAWorkbookDocObject loose;
  EXPECT_EQ(loose.GetRecalcManager(), nullptr);
  loose.RecalcAll(1);  // no document: nothing to do, nothing to crash
  // Setting the document directly is enough to reach its recalculation manager; no parent is
  // needed.
  loose.SetWorkbook(&doc);
  EXPECT_EQ(loose.GetRecalcManager(), doc.GetRecalcManager());
}

class RecalcAllTest : public ::testing::TestWithParam<int> {};

TEST_P(RecalcAllTest, RecalculatesEverythingBeforeMarkingModified) {
  const int markModified = GetParam();
  CYAWorkbookDoc doc("Design1");
  CalcLog log;
  LoggingSource source(&doc, "S", &log);
  // Starts as true so that the check below passes only if the callback really ran and saw an
  // unmodified document.
  bool modifiedDuringCalc = true;
  source.onCalculate = [&](YARecalcManager*) { modifiedDuringCalc = doc.IsModified(); };
  YAWorkbookDocObject component(&doc);
  // The source was attached to doc, not to component, so its being calculated shows that the call
  // goes through the document.
  component.RecalcAll(markModified);
  EXPECT_EQ(source.calcCount, 1);
  EXPECT_EQ(source.lastForce, 1);  // everything
  EXPECT_FALSE(modifiedDuringCalc);
  EXPECT_EQ(doc.IsModified(), markModified != 0);
}

INSTANTIATE_TEST_SUITE_P(MarkModified, RecalcAllTest, ::testing::Values(0, 1));

}  // namespace
