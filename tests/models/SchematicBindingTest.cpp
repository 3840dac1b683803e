// Tests of the component models' value labels on the loop schematic and of the VCO divider settings.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/ELStringView.h"
#include "dataflow/EdListRow.h"
#include "design/DividerSettings.h"
#include "models/LockDetectCircuit.h"
#include "models/Prescaler.h"
#include "models/SchematicValueViews.h"
#include "tests/models/VCOTestSupport.h"

namespace {

// A drawing whose labels are plain text cells, made on first use.
class FakeDrawing : public SchematicValueViews {
 public:
  ELStringView* GetReferenceValueView() override { return Label("Reference"); }
  ELStringView* GetPrescalerValueView(const char* name) override { return Label(name); }
  ELStringView* GetLockDetectValueView(const char* name) override { return Label(name); }
  ELStringView* GetVCOValueView(const char* name) override { return Label(name); }
  void ShowValueLabel(const char* name, bool show) override { shown[name] = show; }
  void SetLockDetectFilterVariant(int filter) override { variant = filter; }
  std::string Text(const char* name) { return Label(name)->Text(); }
  // Returns the same cell for a name each time, so a test reads the very label a model was bound
  // to. The map owns the cells, so the drawing must outlive any binding.
  ELStringSubItem* Label(const std::string& name) {
    auto& cell = labels[name];
    if (!cell) cell = std::make_unique<ELStringSubItem>(1);
    return cell.get();
  }
  std::map<std::string, std::unique_ptr<ELStringSubItem>> labels;
  std::map<std::string, bool> shown;
  // Stays -1 until a model sets the variant.
  int variant = -1;
};

// Offers only the schematic: there is no chip and no loop filter, and bandwidth and detector
// frequency are 0.
class NoHost : public LockDetectHost {
 public:
  PLLSynthChipI* GetChip() override { return nullptr; }
  YADataSource* GetLoopFilterSource() override { return nullptr; }
  SchematicValueViews* GetSchematic() override { return drawing; }
  int GetLoopBandwidth(double*) override { return 0; }
  double GetPDFrequency() override { return 0; }
  SchematicValueViews* drawing = nullptr;
};

TEST(SchematicLabels, LockDetectFilterChangeRedrawsAndRebinds) {
  CYAWorkbookDoc doc;
  FakeDrawing drawing;
  NoHost host;
  host.drawing = &drawing;
  LockDetectCircuit circuit(&doc, &host);
  circuit.SetType(LockDetectCircuit::kAnalogueOD);
  circuit.BindSchematicViews(&drawing);
  circuit.r20.SetValue(2200, 1);
  // Comparing with the field's own text keeps the test independent of number formatting.
  EXPECT_EQ(drawing.Text("R20"), circuit.r20.GetText());
  circuit.filter.SelectById(LockDetectCircuit::kFilterType2);
  // Selecting the filter is followed by an explicit CheckUpdate, which passes the new variant to
  // the drawing.
  EXPECT_EQ(circuit.CheckUpdate(LockDetectCircuit::kFilterId), 1);
  EXPECT_EQ(drawing.variant, LockDetectCircuit::kFilterType2);
  // A value other than 2200, so a label left over from before the redraw cannot match.
  circuit.r20.SetValue(4700, 1);
  EXPECT_EQ(drawing.Text("R20"), circuit.r20.GetText());  // bound again after the redraw
  circuit.UnbindSchematicViews(&drawing);
  circuit.r20.SetValue(1000, 1);
  // The label still shows 4700, since the unbound field no longer writes to it.
  EXPECT_NE(drawing.Text("R20"), circuit.r20.GetText());
}

TEST(SchematicLabels, PrescalerShowsModelAndRatio) {
  CYAWorkbookDoc doc;
  FakeDrawing drawing;
  Prescaler ps("Prescaler", nullptr, &doc);
  ps.BindSchematicViews(&drawing);
  ps.divideN.SetValue(8, 1);
  EXPECT_EQ(drawing.Text("divide by"), ps.divideN.GetText());
  EXPECT_EQ(drawing.Text("Prescaler"), "custom");
  ps.UnbindSchematicViews(&drawing);
  // Changed after unbinding, so the label must keep the text for 8.
  ps.divideN.SetValue(4, 1);
  EXPECT_NE(drawing.Text("divide by"), ps.divideN.GetText());
}

using namespace vco_test;

TEST_F(VCOTest, SchematicLabelsFollowTheOutputStage) {
  FakeDrawing drawing;
  // Minimum, maximum and design frequency are equal, so the VCO is specified for a single
  // frequency.
  host.specs.minFreq.SetValue(150e6, 0);
  host.specs.maxFreq.SetValue(150e6, 0);
  host.specs.designFreq.SetValue(150e6, 0);
  vco.kind = 1;
  vco.lextType = 1;
  vco.matchingShown = 1;
  vco.matching.SelectIndex(1, 0);
  // Nothing changes between this call and the first checks, so attaching must itself fill the
  // labels and set which are shown.
  vco.AttachSchematicViews(drawing);
  // A custom VCO shows its Kv; the resistive matching shows Rm and hides Lm.
  EXPECT_EQ(drawing.Text("VCO"), vco.kv.GetText());
  EXPECT_EQ(drawing.Text("Rm1"), vco.rm.GetText());
  EXPECT_EQ(vco.rm.Value(), 51);
  EXPECT_TRUE(drawing.shown["Rm1"]);
  EXPECT_FALSE(drawing.shown["Lm2"]);
  // A change made while attached must reach the label; the one made after detaching must not.
  vco.lext.SetValue(12e-9, 1);
  EXPECT_EQ(drawing.Text("Lext"), vco.lext.GetText());
  vco.DetachSchematicViews(drawing);
  vco.lext.SetValue(10e-9, 1);
  EXPECT_NE(drawing.Text("Lext"), vco.lext.GetText());
}

TEST_F(VCOTest, DividerSettingsReachTheOutputDivider) {
  DividerSettings s;
  s.vcoDivider = 4;
  s.vcoMultiplier = 2;
  s.vcoFrequency = 1e9;
  // Without a divider the settings are reported as not applied, yet the multiplier is still taken
  // over.
  vco.dividerPresent = 0;
  EXPECT_FALSE(vco.ApplyDividerSettings(s));
  EXPECT_EQ(vco.multiplier, 2);
  vco.dividerPresent = 1;
  EXPECT_TRUE(vco.ApplyDividerSettings(s));
  EXPECT_EQ(vco.dividerN.Value(), 4);
  EXPECT_EQ(vco.divider.GetRatio(), 4);
  // The divider sees the multiplied frequency: 1 GHz times 2 gives 2 GHz at its input, before the
  // division by 4.
  EXPECT_EQ(vco.divider.fin, 2e9);
}

}  // namespace
