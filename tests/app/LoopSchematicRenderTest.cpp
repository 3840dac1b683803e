// Renders of the loop's picture on a worksheet, over the shipped symbol libraries: the tutorial design
// with its labels bound to the live values, and the same chip with a prescaler, a lock detector and the
// maker's VCO module.
#include <gtest/gtest.h>

#include <QTest>

#include "app/CYAView.h"
#include "dataflow/ELStringView.h"
#include "schematic/CYADoc.h"
#include "schematic/YAPLLSchematic.h"
#include "schematic/YASchematicLib.h"
#include "schematic/YASubSchematic.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/presentation/TutorialWorld.h"

namespace {

class LoopSchematicRender : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSchematicLibs(OSTREL_BINARY_DIR "/data/");
    ASSERT_NE(GetSchematicLib(1), nullptr);
    ASSERT_NE(GetSchematicLib(2), nullptr);
    ASSERT_TRUE(world.Complete());
    picture = new YAPLLSchematic(world.system.get());
    picture->UpdateFromContext(world.design);
    world.system->BindSchematic();
    sheet.SetSheetSize(2000, 1000);
    sheet.AddObject(picture);
    view.resize(1000, 560);
    view.OnInitialUpdate();
    view.SetZoom(100, true);
  }
  void TearDown() override {
    SetSchematicLib(1, nullptr);
    SetSchematicLib(2, nullptr);
  }
  std::string Label(const char* name) {
    std::string text;
    if (ELStringView* v = picture->GetLoopFilterValueView(name, 1)) v->GetText(&text);
    return text;
  }

  TutorialWorld world;
  CYADoc sheet;
  CYAView view{sheet};
  YAPLLSchematic* picture = nullptr;  // the sheet's
};

}  // namespace

TEST_F(LoopSchematicRender, RenderTheTutorialDesignsLoop) {
  EXPECT_EQ(picture->chipName, "KSX5331") << world.design.chipKind << " " << world.design.chipName;
  EXPECT_EQ(picture->loopFilter->name, world.design.loopFilterType.name);
  EXPECT_TRUE(world.boxes.Shown().empty());
  // The filter's labels show the filter's values, and follow them.
  EXPECT_FALSE(Label("R1").empty());
  // The chip symbol's box shows the part number.
  NamedTextRequest chip;
  chip.code = NamedTextRequest::kGetTextView;
  chip.name = "CHIP";
  ASSERT_TRUE(picture->chip->ProcessNamedTextRequest(chip));
  std::string part;
  chip.result->GetText(&part);
  EXPECT_EQ(part, "KSX5331");
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_TRUE(guitest::SaveRenders(&view, "loop-schematic-tutorial"));
}

TEST_F(LoopSchematicRender, RenderWithPrescalerLockDetectAndVCOModule) {
  picture->externalPrescaler = 1;
  picture->lockDetectKind = 2;
  picture->lockDetectVariant = 0;
  picture->UpdateLockDetectName();
  picture->layoutFlags |= YAPLLSchematic::kVCOOutputStage;
  picture->RefreshParts();
  ASSERT_TRUE(picture->Layout());
  EXPECT_EQ(picture->lockDetect->name, "AnLockDetectOD");
  EXPECT_EQ(picture->vco->name, "Vanto_VCO");
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_TRUE(guitest::SaveRenders(&view, "loop-schematic-module"));
}

// Filters drawn for themselves: each placed with its component labels, none standing in for another.
class LoopFilterDrawingRender : public LoopSchematicRender,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(LoopFilterDrawingRender, RenderTheFilterInTheLoop) {
  picture->loopFilterSymbolName = GetParam();
  picture->RefreshParts();
  ASSERT_TRUE(picture->Layout());
  ASSERT_NE(picture->loopFilter, nullptr);
  EXPECT_EQ(picture->loopFilter->name, GetParam());
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_TRUE(guitest::SaveRenders(&view, std::string("loop-filter-") + GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Topologies, LoopFilterDrawingRender,
                         ::testing::Values("CPP_2C_RX", "CPP_2C_SWR1a", "CPP_3C_SWR1a", "CPP_4C_SWR1"));

// Active and differential filters joined as the layout joins them: the fastlock returns of the switched
// forms, the second output of a differential charge pump or phase detector.
struct JoinedFilter {
  const char* symbol;
  int chargePumpKind;
  int chargePumpVariant;
};

class JoinedFilterRender : public LoopSchematicRender, public ::testing::WithParamInterface<JoinedFilter> {};

TEST_P(JoinedFilterRender, RenderTheFilterJoinedToTheChip) {
  picture->loopFilterSymbolName = GetParam().symbol;
  picture->chargePumpKind = GetParam().chargePumpKind;
  picture->chargePumpVariant = GetParam().chargePumpVariant;
  picture->RefreshParts();
  ASSERT_TRUE(picture->Layout());
  ASSERT_NE(picture->loopFilter, nullptr);
  EXPECT_EQ(picture->loopFilter->name, GetParam().symbol);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_TRUE(guitest::SaveRenders(&view, std::string("loop-filter-") + GetParam().symbol));
}

INSTANTIATE_TEST_SUITE_P(Joins, JoinedFilterRender,
                         ::testing::Values(JoinedFilter{"CPA_PPFFBP", 0, 0},
                                           JoinedFilter{"CPA_AmpSWR1", 0, 1},
                                           JoinedFilter{"CPP_3C_SWR1R2a", 0, 2},
                                           JoinedFilter{"Diff_SWR1", 0, 101},
                                           JoinedFilter{"DPFD_PPF_CS", 1, 0}));

// Whole loops on each chip symbol: the chip's second outputs and returns on their pin lines, the
// lock-detect circuit clear of the filter, the VCO's tuning capacitance clear of the filter's last part.
struct WholeLoop {
  const char* chip;
  const char* symbol;
  int chargePumpKind;
  int chargePumpVariant;
  int lockDetectKind;
  int integratedVCO;
};

class WholeLoopRender : public LoopSchematicRender, public ::testing::WithParamInterface<WholeLoop> {};

TEST_P(WholeLoopRender, RenderTheLoopOnTheChip) {
  const WholeLoop& w = GetParam();
  picture->chipSymbolName = w.chip;
  picture->loopFilterSymbolName = w.symbol;
  picture->chargePumpKind = w.chargePumpKind;
  picture->chargePumpVariant = w.chargePumpVariant;
  picture->lockDetectKind = w.lockDetectKind;
  picture->integratedVCO = w.integratedVCO;
  picture->UpdateLockDetectName();
  picture->RefreshParts();
  ASSERT_TRUE(picture->Layout());
  EXPECT_EQ(picture->chip->name, w.chip);
  EXPECT_EQ(picture->loopFilter->name, w.symbol);
  view.resize(1400, 800);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_TRUE(guitest::SaveRenders(&view, std::string("loop-on-") + w.chip + "-" + w.symbol));
}

INSTANTIATE_TEST_SUITE_P(Chips, WholeLoopRender,
                         ::testing::Values(WholeLoop{"HVL-1560", "CPP_3C", 0, 0, 2, 1},
                                           WholeLoop{"Chip", "DPFD_PFFBP_CSR", 4, 0, 2, 0},
                                           WholeLoop{"Chip", "CPP_3C_SWR1R2", 0, 2, 1, 0},
                                           WholeLoop{"Chip", "Diff_SWR1", 0, 101, 3, 0},
                                           WholeLoop{"Chip", "CPP_4C", 0, 0, 0, 0}));
