// A plot of the jitter sweep's curve bound before any sweep ran takes the curve's title at once.
#include <gtest/gtest.h>

#include "dataflow/YAResult.h"
#include "presentation/PlotDocument.h"
#include "tests/presentation/TutorialWorld.h"

TEST(JitterSweepPlot, APlotWithoutATitleTakesTheCurvesBeforeTheFirstSweep) {
  TutorialWorld t;
  ASSERT_TRUE(t.Complete());
  t.doc.AddEmbeddedChild(t.system.get());
  t.doc.SetInitialising(false);
  YAResult* curve = t.doc.FindByPath("System.Sweep.Jitter", 0);
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(curve->computed, 0);
  // The plot tool's plot has no title of its own; the report's default units are seconds.
  PlotDocument plot("");
  plot.BindResult(curve);
  EXPECT_EQ(plot.title, "Jitter");
  EXPECT_EQ(plot.titleShown, 1);
}
