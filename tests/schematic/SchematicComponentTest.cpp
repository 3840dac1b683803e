// Schematic components: found by link label or designator, the zero-ohm rule, multiplexer inputs, hiding,
// label bounds by alignment, pins' labels turning with them, and the archive records of versions 1 and 4
// against bytes written by hand.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "DrawTestSupport.h"
#include "dataflow/YAStringSource.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingDrawContext.h"
#include "schematic/SchematicComponent.h"
#include "schematic/YADrawOptions.h"

using namespace drawtest;

namespace {

// Only calls starting with DrawText count, and the text must stand between double quotes. Looking
// for "0" therefore matches neither a drawn "10" nor a zero among the coordinates.
int TextCalls(const platform::RecordingDrawContext& dc, const std::string& text) {
  int n = 0;
  for (const std::string& c : dc.Calls())
    if (c.rfind("DrawText", 0) == 0 && c.find("\"" + text + "\"") != std::string::npos) ++n;
  return n;
}

// The two labels of a hand-written record: "C7" and "100p" at (5, 6), visible, left and bottom aligned.
void PutLabels(std::vector<std::uint8_t>& bytes) {
  // The designator comes first and the value second, each as text, x, y, visibility and alignment.
  // A reader tells the two apart by this order alone.
  for (const char* text : {"C7", "100p"}) {
    Put(bytes, Str(text));
    Put(bytes, Le32(5));
    Put(bytes, Le32(6));
    Put(bytes, Le32(1));
    Put(bytes, Le32(8));
  }
}

// The texts are set while the control string is still empty. A test that needs a rule assigns
// control afterwards and then calls ApplyControlString.
std::unique_ptr<SchematicComponent> Make(int kind, const std::string& des, const std::string& val) {
  auto c = std::make_unique<SchematicComponent>(kind, YADrawOptions{});
  c->designator.SetText(des);
  c->value.SetText(val);
  return c;
}

}  // namespace

TEST(SchematicComponent, FoundByLinkLabelWhenItHasOneElseByDesignator) {
  auto c = Make(SchematicComponent::kResistor, "R1", "1k");
  EXPECT_EQ(c->GetName(), "R1");
  NamedTextRequest request;
  request.code = NamedTextRequest::kGetTextView;
  request.name = "R1";
  EXPECT_TRUE(c->ProcessNamedTextRequest(request));
  // The name is matched against the designator, but the view handed back is the value label, since
  // that is the one a parameter attaches to.
  EXPECT_EQ(request.result, &c->value);

  SchematicComponent::Properties seen;
  // The dialog is shared by all components, and this one holds a reference to the local seen. The
  // previous dialog is put back right after use, so no later test calls into a dead variable.
  auto previous = SchematicComponent::SetPropertiesDialog([&seen](SchematicComponent::Properties& p) {
    seen = p;
    p.link = "Rset";
    return true;
  });
  EXPECT_EQ(c->EditProperties(nullptr), 1);
  SchematicComponent::SetPropertiesDialog(previous);
  EXPECT_EQ(seen.designator, "R1");
  EXPECT_EQ(c->GetName(), "Rset");
  // The designator is still R1, yet once a link label exists it no longer answers for the
  // component.
  request.name = "R1";
  EXPECT_FALSE(c->ProcessNamedTextRequest(request));
}

TEST(SchematicComponent, ZeroOhmRuleDrawsAWireWithoutLabels) {
  auto c = Make(SchematicComponent::kResistor, "R3", "0");
  c->control = "ZH";
  c->ApplyControlString();
  EXPECT_TRUE(c->flags & SchematicComponent::kLabelsSuppressed);
  platform::RecordingDrawContext dc;
  c->Draw(dc, false);  // measuring: the labels are wiped, never shown
  // The measuring pass may record calls of its own, so the counts below are taken from the second
  // drawing alone.
  dc.ClearCalls();
  c->Draw(dc, false);
  EXPECT_EQ(TextCalls(dc, "R3"), 0);
  EXPECT_EQ(TextCalls(dc, "0"), 0);
  EXPECT_TRUE(c->graphic->flags & YACptGraphic::kWire);

  // Setting the text is enough to lift the rule: ApplyControlString is not called again, and both
  // the component's flag and the graphic's wire flag must follow the new value.
  c->value.SetText("10");
  EXPECT_FALSE(c->flags & SchematicComponent::kLabelsSuppressed);
  EXPECT_FALSE(c->graphic->flags & YACptGraphic::kWire);
  dc.ClearCalls();
  c->Draw(dc, false);
  EXPECT_EQ(TextCalls(dc, "R3"), 1);
  EXPECT_EQ(TextCalls(dc, "10"), 1);

  // Without the rule a value of 0 is just a value.
  auto plain = Make(SchematicComponent::kResistor, "R4", "0");
  EXPECT_FALSE(plain->flags & SchematicComponent::kLabelsSuppressed);
}

TEST(SchematicComponent, MultiplexerInputsFromTheControlString) {
  struct Case {
    const char* control;
    const char* value;
    int inputs;
    // Counted from 1, with 0 for a value that names no input. "LO:MID:HI" splits into three names,
    // so MID gives 2, while OTHER or an empty value gives 0. A leading colon adds no input:
    // ":LO:HI" still has two and HI is the second.
    int selected;
  } cases[] = {{"LO:MID:HI", "MID", 3, 2}, {"LO:MID:HI", "HI", 3, 3}, {"LO:MID:HI", "OTHER", 3, 0},
               {"LO:HI", "LO", 2, 1},      {"LO:HI", "", 2, 0},       {":LO:HI", "HI", 2, 2}};
  for (const Case& k : cases) {
    auto c = Make(SchematicComponent::kMux, "SW", "");
    c->control = k.control;
    c->ApplyControlString();
    // The value arrives after the inputs are known, so this call by itself has to move the
    // selection.
    c->value.SetText(k.value);
    auto* mux = dynamic_cast<YASchMuxGraphic*>(c->graphic.get());
    ASSERT_NE(mux, nullptr);
    EXPECT_EQ(mux->InputCount(), k.inputs) << k.control;
    EXPECT_EQ(mux->SelectedInput(), k.selected) << k.control << " " << k.value;
  }
}

TEST(SchematicComponent, HiddenComponentDrawsNothingAndConditionsShowIt) {
  auto c = Make(SchematicComponent::kCapacitor, "C1", "1n");
  // Despite its name this hides the whole component, symbol and designator included, as the empty
  // call list shows.
  c->ShowValue(false);
  platform::RecordingDrawContext dc;
  c->Draw(dc, false);
  EXPECT_TRUE(dc.Calls().empty());
  c->control = "S:NO_NCTR";
  // The condition after "S:" shows the component while it holds and hides it again when it fails.
  // The cast is there because the command takes a pointer to non-const data.
  c->ApplyCommand(DrawCommand::kConditionHolds, const_cast<char*>("NO_NCTR"));
  EXPECT_FALSE(c->IsHidden());
  c->ApplyCommand(DrawCommand::kConditionFails, const_cast<char*>("NO_NCTR"));
  EXPECT_TRUE(c->IsHidden());
}

TEST(SchematicComponent, LabelBoundsFollowAlignment) {
  platform::RecordingDrawContext dc;  // the default GUI font: each character half its height wide
  ComponentText t;
  t.text = "abcd";
  t.font = platform::Font{"", 20};
  t.position = {100, 50};
  // Four characters of 10 make 40, so a right-aligned text ends at x = 100 and starts at 60.
  // Bottom alignment stands it on y = 50, reaching up to 70.
  t.alignment = ComponentText::kRight | ComponentText::kBottom;
  t.MeasureBounds(dc);
  EXPECT_EQ(t.bounds, (DrawRect{60, 50, 100, 70}));
  // Centring puts 20 on either side of x = 100. Without the bottom flag the text hangs below its
  // position, from 50 down to 30.
  t.alignment = ComponentText::kCentred;
  t.MeasureBounds(dc);
  EXPECT_EQ(t.bounds, (DrawRect{80, 30, 120, 50}));
  // An empty text still gets bounds, a rectangle of no size at its position, not the stale ones of
  // the previous text.
  t.text.clear();
  t.MeasureBounds(dc);
  EXPECT_EQ(t.bounds, (DrawRect{100, 50, 100, 50}));
}

TEST(SchematicComponent, RotatingAPinPlacesItsLabelsAgain) {
  auto pin = Make(SchematicComponent::kPin, "CP", "out");
  EXPECT_EQ(pin->designator.position, (DrawPoint{-10, 0}));
  EXPECT_EQ(pin->designator.alignment, ComponentText::kRight);
  // For a pin this call is a turn: the label offset (-10, 0) becomes (0, -10), and the alignments
  // are chosen anew to suit the new direction.
  pin->InvertColours();
  EXPECT_EQ(pin->graphic->Orientation(), 1);
  EXPECT_EQ(pin->designator.position, (DrawPoint{0, -10}));
  EXPECT_EQ(pin->designator.alignment, ComponentText::kCentred);
  EXPECT_EQ(pin->value.alignment, ComponentText::kBottom);
}

TEST(SchematicComponent, ValueLabelShowsItsParameter) {
  auto c = Make(SchematicComponent::kResistor, "R1", "");
  YAStringSource source;
  source.SetText("4.7k");
  source.AttachView(&c->value);
  EXPECT_EQ(c->value.text, "4.7k");
  source.SetText("10k");
  EXPECT_EQ(c->value.text, "10k");
  MappedView view;
  c->SetViewDelegate(&view);
  platform::RecordingDrawContext dc;
  // Drawing first gives the label measured bounds, so that the next change has an old area to
  // repaint as well as a new one.
  c->Draw(dc, false);
  source.SetText("22k");
  EXPECT_EQ(view.invalidated, 2);  // the old area and the new one
  // Detached while both ends still exist, so that neither is left pointing at the other when the
  // locals are destroyed.
  source.RemoveView(&c->value);
}

TEST(SchematicComponent, ReadsAVersion1RecordWithDefaults) {
  std::vector<std::uint8_t> bytes;
  // A version 1 record has no version word and starts with the kind. Later ones start with
  // 0x1000000 plus the version, which is how a reader can tell them apart.
  Put(bytes, Le32(2));  // kind: capacitor
  Put(bytes, Le32(100));
  Put(bytes, Le32(-50));
  Put(bytes, Le32(1));  // orientation 1
  PutLabels(bytes);
  platform::Archive ar = platform::Archive::FromBytes(bytes);
  SchematicComponent c;
  c.Serialize(ar);
  EXPECT_TRUE(ar.AtEnd());
  EXPECT_EQ(c.kind, SchematicComponent::kCapacitor);
  EXPECT_EQ(c.graphic->anchor, (DrawPoint{100, -50}));
  EXPECT_EQ(c.graphic->Orientation(), 1);
  EXPECT_EQ(c.scale, 1.0);
  EXPECT_EQ(c.colour, 0u);
  EXPECT_TRUE(c.control.empty());
  EXPECT_EQ(c.GetName(), "C7");
  EXPECT_EQ(c.value.text, "100p");
}

TEST(SchematicComponent, WritesTheVersion4Record) {
  auto c = Make(SchematicComponent::kMux, "SW", "B");
  c->control = "A:B:C";
  c->ApplyControlString();
  // Here the value "B" was set before the inputs were named, so it is matched to them explicitly.
  // It is the second of three.
  c->SelectMuxInput();
  c->colour = 0x0000FF;
  platform::Archive out = platform::Archive::ForStoring();
  c->Serialize(out);
  std::vector<std::uint8_t> expected;
  // Storing writes the type code ahead of the record, but loading through Serialize expects it to
  // have been consumed already.
  Put(expected, Le16(51));
  Put(expected, Le32(0x1000004));
  Put(expected, Le32(12));
  Put(expected, Le32(0));
  Put(expected, Le32(0));
  // This word is the graphic's whole flags value, in the same place where the capacitor records
  // carry their orientation.
  Put(expected, Le32(0x210));  // three inputs, input 2
  Put(expected, Le32(0));
  Put(expected, Str(""));
  Put(expected, Le32(0xFF));
  Put(expected, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // 1.0
  Put(expected, Str("A:B:C"));
  for (const char* text : {"SW", "B"}) {
    Put(expected, Str(text));
    Put(expected, Le32(0));
    Put(expected, Le32(0));
    Put(expected, Le32(1));
    Put(expected, Le32(8));
  }
  EXPECT_EQ(out.Bytes(), expected);

  // The first two bytes, the type code, are skipped because Serialize is called directly on an
  // existing component.
  platform::Archive in =
      platform::Archive::FromBytes(std::vector<std::uint8_t>(out.Bytes().begin() + 2, out.Bytes().end()));
  SchematicComponent back;
  back.Serialize(in);
  EXPECT_EQ(back.control, "A:B:C");
  EXPECT_EQ(back.graphic->flags, 0x210u);
}

TEST(SchematicComponent, TextFormDropsTheControlStringAndRefusesABrokenLabel) {
  auto c = Make(SchematicComponent::kResistor, "R2", "1k");
  c->control = "ZH";
  c->graphic->SetOrientation(1);
  std::ostringstream os;
  c->WriteText(os);
  std::istringstream is(os.str());
  // This call must come before ReadText: it consumes the opening of the form and leaves the stream
  // where the component's own fields begin.
  ASSERT_EQ(DrawObject::ReadTypeCode(is, true), 51);
  SchematicComponent back;
  back.ReadText(is);
  EXPECT_EQ(back.GetName(), "R2");
  EXPECT_EQ(back.value.text, "1k");
  EXPECT_EQ(back.graphic->Orientation(), 1);
  EXPECT_TRUE(back.control.empty());

  std::string broken = os.str();
  // Everything from the character before the last closing brace onwards is cut off, so the form
  // ends inside its final part.
  broken.erase(broken.rfind('}') - 1);
  std::istringstream bad(broken);
  DrawObject::ReadTypeCode(bad, true);
  SchematicComponent none;
  // The exception is caught by hand because the test also checks which item the error names.
  try {
    none.ReadText(bad);
    FAIL() << "read a broken text form";
  } catch (const PWS_error& e) {
    EXPECT_EQ(e.what, "cptText");
  }
}

namespace {

// A capacitor record of `version` written field by field with every field that version holds.
struct ComponentVersion {
  int version;
  // This and the fields below are what the component should hold after reading, not what is
  // written. For version 2 that means colour 0 and scale 1.0, the defaults for fields its record
  // lacks.
  std::uint32_t flags;
  const char* link;
  std::uint32_t colour;
  double scale;
  const char* control;
};

class ComponentRecordVersion : public testing::TestWithParam<ComponentVersion> {};

}  // namespace

TEST_P(ComponentRecordVersion, ReadsItsFieldsAndDefaultsTheRest) {
  const int v = GetParam().version;
  std::vector<std::uint8_t> bytes;
  Put(bytes, Le32(0x1000000 + v));
  Put(bytes, Le32(2));
  Put(bytes, Le32(30));
  Put(bytes, Le32(-40));
  Put(bytes, Le32(1));
  // Each version keeps the fields of the one before and adds its own after them, always ahead of
  // the labels. A reader that misses one field would take the labels from the wrong place.
  if (v >= 2) {
    Put(bytes, Le32(0x02));
    Put(bytes, Str("Cx"));
  }
  if (v >= 3) {
    Put(bytes, Le32(0xFF));
    Put(bytes, {0, 0, 0, 0, 0, 0, 0, 0x40});  // 2.0
  }
  if (v >= 4) Put(bytes, Str("S:NO_NCTR"));
  PutLabels(bytes);
  platform::Archive ar = platform::Archive::FromBytes(bytes);
  SchematicComponent c;
  c.Serialize(ar);
  // Leftover bytes would mean that the reader skipped a field this version holds.
  EXPECT_TRUE(ar.AtEnd()) << ar.Remaining() << " bytes left";
  const ComponentVersion& want = GetParam();
  EXPECT_EQ(c.kind, SchematicComponent::kCapacitor);
  EXPECT_EQ(c.graphic->anchor, (DrawPoint{30, -40}));
  EXPECT_EQ(c.flags, want.flags);
  EXPECT_EQ(c.link, want.link);
  EXPECT_EQ(c.colour, want.colour);
  EXPECT_EQ(c.scale, want.scale);
  EXPECT_EQ(c.control, want.control);
  EXPECT_EQ(c.value.text, "100p");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SchematicComponent, ComponentRecordVersion, testing::Values(
    ComponentVersion{2, 0x02, "Cx", 0,    1.0, ""},
    ComponentVersion{3, 0x02, "Cx", 0xFF, 2.0, ""},
    ComponentVersion{4, 0x02, "Cx", 0xFF, 2.0, "S:NO_NCTR"}));
// clang-format on

// A value that grows after the component was measured: the component's bounds, which selection, copying
// and repainting use, take in the longer label once it is drawn again.
TEST(SchematicComponent, ALongerValueWidensTheComponentsBounds) {
  auto c = Make(SchematicComponent::kResistor, "R1", "1k");
  // Both fonts are fixed before the first drawing, since the widths worked out below depend on the
  // height of 20.
  c->value.font = c->designator.font = platform::Font{"", 20};
  platform::RecordingDrawContext dc;
  c->Draw(dc, false);
  ASSERT_TRUE(c->HasValidBounds());
  // The value stands on its anchor (25, -35 * 2 - 20); each character 10 wide in a font 20 high.
  EXPECT_EQ(c->value.bounds, (DrawRect{25, -90, 45, -70}));
  // A copy, because drawing again changes the component's bounds in place.
  const DrawRect before = c->bounds;
  EXPECT_EQ(before.right, 100);  // the symbol's far lead
  // Fifteen characters of 10 make 150, so the label now runs from 25 to 175, past the lead at 100
  // that set the right edge before.
  c->value.SetText("1.000000000000k");
  c->Draw(dc, false);
  EXPECT_EQ(c->value.bounds, (DrawRect{25, -90, 175, -70}));
  EXPECT_EQ(c->bounds.right, 175);
  // The label grows only to the right of its anchor, so the left edge must stay where the symbol
  // put it.
  EXPECT_EQ(c->bounds.left, before.left);
}
