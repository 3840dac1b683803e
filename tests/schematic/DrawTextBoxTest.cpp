// The text box: found by link name or label, its tool tip, the keys of a current field, editing in place
// through its window, commits to a live value, layout worked out by hand, drawing, commands, and its
// two stored forms against text and bytes written by hand, damaged records refused.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "DrawTestSupport.h"
#include "dataflow/ELDouble.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingDrawContext.h"
#include "schematic/DrawTextBox.h"
#include "schematic/YADrawOptions.h"

using namespace drawtest;

namespace {

class Owner : public YAUpdateSource {
 public:
  int CheckUpdate(int) override { return accept; }
  int Notify(int, int code, int arg) override {
    notes.push_back({code, arg});
    return 0;
  }
  int accept = 1;
  std::vector<std::pair<int, int>> notes;
};

// A window that shows boxes and opens their editors, recording what it was asked.
class FormWindow : public MappedView, public TextBoxEditorHost {
 public:
  bool OpenBoxTextEditor(DrawTextBox& box, const DrawRect& r, const std::string& text, unsigned align,
                         const platform::Font& font) override {
    opened = &box;
    rect = r;
    editorText = text;
    editorAlign = align;
    editorFont = font;
    return true;
  }
  bool OpenBoxChoiceEditor(DrawTextBox& box, const DrawRect& r, const std::vector<std::string>& o,
                           int current, bool editable, const std::string& text,
                           const platform::Font&) override {
    opened = &box;
    rect = r;
    options = o;
    choice = current;
    choiceEditable = editable;
    editorText = text;
    return true;
  }
  void ForgetBox(DrawTextBox& box) override {
    if (opened == &box) opened = nullptr;
  }
  void ShowInfoTip(const DrawRect& r, const std::string& title, const std::string& text, int flag) override {
    tips.push_back({r, title + "|" + text, flag});
  }
  void HideInfoTip() override { ++tipsHidden; }

  struct Tip {
    DrawRect rect;
    std::string text;
    int flag;
  };
  DrawTextBox* opened = nullptr;
  DrawRect rect;
  std::string editorText;
  unsigned editorAlign = 99;
  platform::Font editorFont;
  std::vector<std::string> options;
  int choice = -2;
  bool choiceEditable = false;
  std::vector<Tip> tips;
  int tipsHidden = 0;
};

void* Arg(int v) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(v)); }

ELStringView* Found(DrawTextBox& box, const std::string& name) {
  NamedTextRequest request;
  request.code = NamedTextRequest::kGetTextView;
  request.name = name;
  return box.ProcessNamedTextRequest(request) ? request.result : nullptr;
}

// A box of role 1 (height 20 in the test roles; the recording context makes characters 10 wide).
std::unique_ptr<DrawTextBox> Box(DrawPoint anchor = {0, 0}) {
  auto box = std::make_unique<DrawTextBox>();
  box->anchor = anchor;
  box->SetFontRole(1);
  return box;
}

class DrawTextBoxTest : public testing::Test {
 protected:
  void Bind(DrawTextBox& box, double v = 1000) {
    value.Init("R1", &owner, 7, "Ohm", v, ELDoubleFlags::Initial | ELDoubleFlags::Editable, 0);
    value.AttachView(&box);
  }
  FontRoles roles;
  Owner owner;
  ELDouble value;
  FormWindow window;
};

}  // namespace

TEST_F(DrawTextBoxTest, BothTypeCodesMakeABoxThatReportsSixteen) {
  for (short code : {13, 16}) {
    std::unique_ptr<DrawObject> o(DrawObject::CreateByType(code, nullptr));
    ASSERT_NE(dynamic_cast<DrawTextBox*>(o.get()), nullptr) << code;
    EXPECT_EQ(o->GetTypeCode(), 16);
    auto* box = static_cast<DrawTextBox*>(o.get());
    EXPECT_TRUE(box->IsEditable());
    EXPECT_EQ(box->flags & 0x3F, YADrawText::kCentre | YADrawText::kMiddle);
    EXPECT_EQ(box->width, 17);
    EXPECT_EQ(box->maxDropRows, 10);
    EXPECT_EQ(box->borderWidth, 4);
    EXPECT_EQ(box->frameColour, 0x00FF00u);
    EXPECT_EQ(box->furtherSetting, 5);
  }
}

// Without a link name the label names the box; with one only the link does.
TEST_F(DrawTextBoxTest, FoundByItsLabelUntilItHasALinkName) {
  auto box = Box();
  box->SetLabel("Fout", DrawTextBox::kLabelLeft);
  EXPECT_TRUE(box->HasName());
  EXPECT_EQ(Found(*box, "Fout"), box.get());
  EXPECT_EQ(Found(*box, "CHIP"), nullptr);
  box->SetLinkName("CHIP");
  EXPECT_EQ(box->boxFlags & DrawTextBox::kHasLink, DrawTextBox::kHasLink);
  EXPECT_EQ(Found(*box, "CHIP"), box.get());
  EXPECT_EQ(Found(*box, "Fout"), nullptr);
  // An unnamed box answers no request, not even one for the empty name.
  auto unnamed = Box();
  EXPECT_EQ(Found(*unnamed, ""), nullptr);

  // A set-text request writes the text and hands no view back.
  NamedTextRequest set;
  set.code = NamedTextRequest::kSetText;
  set.name = "CHIP";
  set.text = "KSX5331";
  set.result = box.get();
  EXPECT_TRUE(box->ProcessNamedTextRequest(set));
  EXPECT_EQ(box->text, "KSX5331");
  EXPECT_EQ(set.result, nullptr);

  // A value attaches through the view the request answers, and the box then shows it.
  value.Init("Kphi", &owner, 3, "", 5, ELDoubleFlags::Initial | ELDoubleFlags::Editable, 0);
  value.AttachView(Found(*box, "CHIP"));
  EXPECT_EQ(box->text, value.GetText());
}

TEST_F(DrawTextBoxTest, ToolTipIsTheTipTextOrForAValueTooWideTheSourcesStatus) {
  auto box = Box();
  EXPECT_FALSE(box->HasToolTip());
  box->SetTipText("Output frequency");
  EXPECT_EQ(box->boxFlags & DrawTextBox::kHasTip, DrawTextBox::kHasTip);
  EXPECT_TRUE(box->HasToolTip());
  EXPECT_EQ(box->GetToolTipText(), "Output frequency");

  // Width 3 fits three 10-unit characters: a longer value is drawn on pink and the tip tells the status.
  box->SetTipText("");
  box->width = 3;
  Bind(*box);
  value.SetStatusText(1, "1.000000 kOhm");
  box->SetText("123456");
  platform::RecordingDrawContext dc;
  box->Draw(dc, false);
  EXPECT_TRUE(box->truncated);
  EXPECT_TRUE(box->HasToolTip());
  EXPECT_EQ(box->GetToolTipText(), "1.000000 kOhm");
  bool pink = false;
  for (const std::string& call : dc.Calls()) pink = pink || call == "SetBackgroundColour(rgb(255,182,193))";
  EXPECT_TRUE(pink);

  box->SetText("12");
  dc.ClearCalls();
  box->Draw(dc, false);
  EXPECT_FALSE(box->truncated);
  EXPECT_FALSE(box->HasToolTip());
}

// The keys typed on a current field: a digit opens the editor and is typed into it, Enter only opens it.
TEST_F(DrawTextBoxTest, DigitsOpenTheEditorAndPassOnEnterOnlyOpens) {
  struct Case {
    int key;
    int answer;
  };
  // clang-format off
  const Case cases[] = {
      {13, TextBoxCommand::kKeyStartsEdit},            // Enter
      {113, TextBoxCommand::kKeyStartsEdit},           // F2
      {'0', TextBoxCommand::kKeyStartsEditAndPasses},
      {'7', TextBoxCommand::kKeyStartsEditAndPasses},
      {96, TextBoxCommand::kKeyStartsEditAndPasses},   // keypad 0
      {105, TextBoxCommand::kKeyStartsEditAndPasses},  // keypad 9
      {109, TextBoxCommand::kKeyStartsEditAndPasses},  // keypad minus
      {110, TextBoxCommand::kKeyStartsEditAndPasses},  // keypad point
      {189, TextBoxCommand::kKeyStartsEditAndPasses},  // minus
      {190, TextBoxCommand::kKeyStartsEditAndPasses},  // full stop
      {'A', TextBoxCommand::kKeyIgnored},
      {33, TextBoxCommand::kKeyUsed},                  // Page Up: the value steps
      {32, TextBoxCommand::kKeyUsed},                  // Space: taken, nothing to negate
  };
  // clang-format on
  auto box = Box();
  Bind(*box, 100);
  for (const Case& c : cases)
    EXPECT_EQ(box->ApplyCommand(TextBoxCommand::kKey, Arg(c.key)), c.answer) << c.key;
  EXPECT_GT(value.Value(), 100);  // stepped by Page Up
  EXPECT_EQ(box->text, value.GetText());
  // Without a value only the editing keys mean anything.
  auto loose = Box();
  EXPECT_EQ(loose->ApplyCommand(TextBoxCommand::kKey, Arg(33)), TextBoxCommand::kKeyIgnored);
  EXPECT_EQ(loose->ApplyCommand(TextBoxCommand::kKey, Arg('5')), TextBoxCommand::kKeyStartsEditAndPasses);
}

TEST_F(DrawTextBoxTest, CommitsGoToTheValueAndARefusalKeepsTheOldText) {
  auto box = Box();
  box->SetViewDelegate(&window);
  Bind(*box, 1000);
  const std::string shown = box->text;
  EXPECT_EQ(box->CommitText(shown), 1);  // unchanged
  EXPECT_EQ(box->CommitText("2k"), 1);
  EXPECT_DOUBLE_EQ(value.Value(), 2000);
  EXPECT_EQ(box->text, value.GetText());
  EXPECT_EQ(box->GetFlags() & ELStringView::kActiveEdit, 0u);

  // A text the value cannot read: refused with its message under the field, the old text back.
  box->SetFlags(box->GetFlags() | ELStringView::kErrorPrompt);  // an editor is open
  const std::string before = box->text;
  EXPECT_EQ(box->CommitText("12x"), 0);
  EXPECT_EQ(box->text, before);
  EXPECT_DOUBLE_EQ(value.Value(), 2000);
  ASSERT_EQ(window.tips.size(), 1u);
  EXPECT_EQ(window.tips[0].text, "Syntax Error|Unexpected symbols: x\nEnter valid data or press ESC");
  EXPECT_EQ(window.tips[0].flag, 0);  // the editor is open: the tip stays
  EXPECT_EQ(window.tips[0].rect, box->fieldRect);
  EXPECT_EQ(box->GetFlags() & ELStringView::kActiveEdit, 0u);

  // The owner refusing a readable value restores the text too.
  owner.accept = 0;
  EXPECT_EQ(box->CommitText("3k"), 0);
  EXPECT_EQ(box->text, before);
  owner.accept = 1;
  EXPECT_EQ(box->CommitText("3k"), 1);
  EXPECT_EQ(box->GetFlags() & ELStringView::kErrorPrompt, 0u);  // accepted: the editor is done
  EXPECT_GT(window.tipsHidden, 0);
}

TEST_F(DrawTextBoxTest, InPlaceEditorsOpenThroughTheWindowOverTheField) {
  auto box = Box({100, 200});
  box->SetViewDelegate(&window);
  platform::RecordingDrawContext dc;
  box->UpdateBounds(dc);
  // No value: nothing to edit.
  EXPECT_FALSE(box->BeginInPlaceEdit(window));
  EXPECT_EQ(window.opened, nullptr);

  Bind(*box);
  ASSERT_TRUE(box->BeginInPlaceEdit(window));
  EXPECT_EQ(window.opened, box.get());
  EXPECT_TRUE(box->IsEditorOpen());
  EXPECT_EQ(window.editorText, box->text);
  EXPECT_EQ(window.editorAlign, platform::TextAlign::Centre);
  // Two units a pixel, y down from 1000: the field (15, 186)-(185, 213) is (7, 894)-(93, 907), less a pixel.
  EXPECT_EQ(box->fieldRect, (DrawRect{15, 186, 185, 213}));
  EXPECT_EQ(window.rect, (DrawRect{8, 895, 92, 906}));
  EXPECT_DOUBLE_EQ(window.editorFont.height, 10);  // 20 units, 10 pixels
  ASSERT_TRUE(box->editFont.has_value());
  box->EditorClosed();
  EXPECT_FALSE(box->IsEditorOpen());

  // A window that opens no editors edits nothing.
  MappedView plain;
  EXPECT_FALSE(box->BeginInPlaceEdit(plain));
  EXPECT_FALSE(box->IsEditorOpen());

  // The box going while its editor is open: the window forgets it.
  ASSERT_TRUE(box->BeginInPlaceEdit(window));
  box.reset();
  EXPECT_EQ(window.opened, nullptr);
}

// Worked out by hand: role 1 is 20 high, so h = 27 and a = 10; width 17 gives a field 170 wide; the
// border 4 grows the bounds by 5 and sets the label 2 + 10 away.
TEST_F(DrawTextBoxTest, LayoutPlacesFieldLabelAndIndicator) {
  struct Case {
    const char* name;
    std::int32_t align, label, type;
    DrawRect field, labelRect, bounds;
  };
  // clang-format off
  const Case cases[] = {
      {"CentredLabelLeft", 0x12, DrawTextBox::kLabelLeft, 0,
       {-85, -14, 85, 13}, {-137, -14, -97, 13}, {-137, -19, 90, 18}},
      {"LeftTopLabelRight", 0x09, DrawTextBox::kLabelRight, 0,
       {0, -27, 170, 0}, {182, -27, 222, 0}, {-5, -32, 222, 5}},
      {"RightBottomLabelAbove", 0x24, DrawTextBox::kLabelAbove, 0,
       {-170, 0, 0, 27}, {-40, 29, 0, 56}, {-175, -5, 5, 56}},
      {"CentredLabelBelow", 0x12, DrawTextBox::kLabelBelow, 0,
       {-85, -14, 85, 13}, {-20, -43, 20, -16}, {-90, -43, 90, 18}},
      {"CheckBoxLeaves37ForItsSquare", 0x09, 0, DrawTextBox::kCheckBox,
       {37, -27, 207, 0}, {0, 0, 0, 0}, {-5, -32, 212, 5}},
  };
  // clang-format on
  for (const Case& c : cases) {
    auto box = Box();
    box->SetAlignment(c.align);
    box->boxFlags |= c.type;
    if (c.label) box->SetLabel("Fout", c.label);
    platform::RecordingDrawContext dc;
    box->UpdateBounds(dc);
    EXPECT_EQ(box->fieldRect, c.field) << c.name;
    EXPECT_EQ(box->labelRect, c.labelRect) << c.name;
    EXPECT_EQ(box->bounds, c.bounds) << c.name;
    EXPECT_TRUE(box->HasValidBounds()) << c.name;
  }
}

TEST_F(DrawTextBoxTest, SimpleTextLaysOutAndDrawsAsAPlainText) {
  auto box = Box({30, 40});
  box->boxFlags |= DrawTextBox::kSimpleText;
  box->YADrawText::SetText("note");
  YADrawText plain;
  plain.anchor = {30, 40};
  plain.SetFontRole(1);
  plain.SetText("note");
  plain.SetAlignment(box->flags & 0x3F);
  platform::RecordingDrawContext a, b;
  box->UpdateBounds(a);
  plain.UpdateBounds(b);
  EXPECT_EQ(box->bounds, plain.bounds);
  a.ClearCalls();
  b.ClearCalls();
  box->Draw(a, false);
  plain.Draw(b, false);
  EXPECT_EQ(a.Calls(), b.Calls());
}

TEST_F(DrawTextBoxTest, DrawingFramesAnEditableFieldGreenAndHighlightsOnHover) {
  auto box = Box();
  box->SetViewDelegate(&window);
  box->SetText("5");
  platform::RecordingDrawContext dc;
  box->Draw(dc, false);
  auto has = [&dc](const std::string& call) {
    for (const std::string& c : dc.Calls())
      if (c.find(call) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("SetPen(rgb(0,255,0), 4"));
  EXPECT_TRUE(has("Rectangle(-87, -16, 87, 15)"));  // the field grown by half the border
  EXPECT_FALSE(has("rgb(230,230,230)"));
  EXPECT_EQ(box->ApplyCommand(TextBoxCommand::kHover, Arg(1)), 1);
  dc.ClearCalls();
  box->Draw(dc, false);
  EXPECT_TRUE(has("SetBackgroundColour(rgb(230,230,230))"));
  EXPECT_EQ(box->ApplyCommand(TextBoxCommand::kHover, Arg(0)), 1);
  EXPECT_EQ(window.invalidatedAll, 1);

  // Editing switched off: no frame, no hover.
  box->SetEditable(0);
  dc.ClearCalls();
  box->Draw(dc, false);
  EXPECT_FALSE(has("rgb(0,255,0)"));
  EXPECT_EQ(box->ApplyCommand(TextBoxCommand::kHover, Arg(1)), 1);
  EXPECT_EQ(box->boxFlags & DrawTextBox::kHover, 0);
  EXPECT_EQ(box->ApplyCommand(TextBoxCommand::kField, Arg(1)), 0);  // cannot become the current field

  // Hidden: nothing drawn, nothing hovers.
  box->Show(0);
  dc.ClearCalls();
  box->Draw(dc, false);
  EXPECT_TRUE(dc.Calls().empty());
  EXPECT_EQ(box->ApplyCommand(TextBoxCommand::kHover, Arg(2)), 0);
}

TEST_F(DrawTextBoxTest, ConditionsFieldsAndToggles) {
  auto box = Box();
  box->boxControl = "xxH:NO_NCTR";
  box->ApplyCommand(DrawCommand::kConditionHolds, const_cast<char*>("NO_NCTR"));
  EXPECT_TRUE(box->IsBoxHidden());
  box->ApplyCommand(DrawCommand::kConditionFails, const_cast<char*>("NO_NCTR"));
  EXPECT_FALSE(box->IsBoxHidden());

  EXPECT_EQ(box->ApplyCommand(TextBoxCommand::kField, Arg(1)), 1);
  EXPECT_EQ(box->boxFlags & DrawTextBox::kCurrentField, DrawTextBox::kCurrentField);
  EXPECT_EQ(box->ApplyCommand(TextBoxCommand::kField, Arg(2)), 1);
  EXPECT_EQ(box->ApplyCommand(TextBoxCommand::kField, Arg(0)), 1);
  EXPECT_EQ(box->boxFlags & DrawTextBox::kCurrentField, 0);

  // A check box toggles and tells its value; a radio button only turns on.
  Bind(*box);
  box->boxFlags |= DrawTextBox::kCheckBox;
  box->ApplyCommand(TextBoxCommand::kField, Arg(1));
  box->ApplyCommand(TextBoxCommand::kField, Arg(1));
  box->boxFlags = (box->boxFlags & ~DrawTextBox::kCheckBox) | DrawTextBox::kRadio;
  box->ApplyCommand(TextBoxCommand::kField, Arg(1));
  box->ApplyCommand(TextBoxCommand::kField, Arg(1));
  EXPECT_TRUE(box->IsChecked());
  const std::vector<std::pair<int, int>> told{{3, 1}, {3, 0}, {3, 1}};
  EXPECT_EQ(owner.notes, told);
}

TEST_F(DrawTextBoxTest, AnOddBorderFromTheDialogIsRaisedToEven) {
  const auto previous = DrawTextBox::SetPropertiesDialog([](DrawTextBox::Properties& p) {
    EXPECT_EQ(p.border, 4);
    p.border = 7;
    p.hasLabel = true;
    p.label = "Fout";
    p.labelPosition = 2;
    p.link = "F";
    p.editDisabled = true;
    p.type = 2;
    return true;
  });
  auto box = Box();
  EXPECT_EQ(box->EditProperties(&window), 1);
  EXPECT_EQ(box->borderWidth, 8);
  EXPECT_EQ(box->boxFlags & ~DrawTextBox::kHasLink, DrawTextBox::kHasLabel | DrawTextBox::kLabelRight |
                                                        DrawTextBox::kEditDisabled | DrawTextBox::kCheckBox);
  EXPECT_FALSE(box->IsEditable());
  EXPECT_EQ(box->GetName(), "F");
  EXPECT_FALSE(box->HasValidBounds());
  EXPECT_EQ(window.invalidatedAll, 1);
  DrawTextBox::SetPropertiesDialog([](DrawTextBox::Properties&) { return false; });
  EXPECT_EQ(box->FinishCreation(&window), 2);  // cancelled: the new box is dropped
  DrawTextBox::SetPropertiesDialog(previous);
}

// ---- Stored forms.

namespace {

// A box at (100, -50) holding "5k", link "CHIP", width 12, border 6, editing disabled.
std::unique_ptr<DrawTextBox> Sample() {
  auto box = std::make_unique<DrawTextBox>();
  box->anchor = {100, -50};
  box->YADrawText::SetText("5k");
  box->colour = 255;
  box->width = 12;
  box->borderWidth = 6;
  box->SetLinkName("CHIP");
  box->boxFlags |= DrawTextBox::kEditDisabled;
  box->SetEditable(0);
  return box;
}

// Flags: centred, middle, single line (0x212), not measured (0x8000); role 2.
const char* kSampleText = "{16 {15 {x:100,y:-50}{4 ~5k~}33298 255 2}12 10 6 3072 65280 5 {0 } {4 CHIP} {0 }}";

void ExpectSample(const DrawTextBox& box) {
  EXPECT_EQ(box.anchor, (DrawPoint{100, -50}));
  EXPECT_EQ(box.text, "5k");
  EXPECT_EQ(box.colour, 255u);
  EXPECT_EQ(box.width, 12);
  EXPECT_EQ(box.borderWidth, 6);
  EXPECT_EQ(box.maxDropRows, 10);
  EXPECT_EQ(box.GetName(), "CHIP");
  EXPECT_FALSE(box.IsEditable());
  EXPECT_FALSE(box.HasValidBounds());
}

std::vector<std::uint8_t> SampleBytes(int baseCode, int version) {
  std::vector<std::uint8_t> b;
  Put(b, Le16(baseCode));
  if (baseCode == 16) Put(b, Le16(2));  // the text's version
  Put(b, Le32(100));
  Put(b, Le32(-50));
  Put(b, Str("5k"));
  Put(b, Le32(0x8212));
  Put(b, Le32(255));
  Put(b, Le32(2));
  if (baseCode == 16) Put(b, Str(""));  // the text's control string
  Put(b, Le16(version));
  for (std::int64_t v : {12, 10, 6, 0xC00, 0xFF00, 5}) Put(b, Le32(v));
  Put(b, Str(""));
  Put(b, Str("CHIP"));
  Put(b, Str(""));
  if (version >= 2) Put(b, Str("H:NO_NCTR"));
  return b;
}

}  // namespace

TEST_F(DrawTextBoxTest, TextFormCarriesThePlainTextsCodeAndABoxReadsItBack) {
  auto box = Sample();
  std::ostringstream os;
  box->WriteText(os);
  EXPECT_EQ(os.str(), kSampleText);

  std::istringstream is(os.str());
  ASSERT_EQ(DrawObject::ReadTypeCode(is, true), 16);
  DrawTextBox back;
  back.ReadText(is);
  ExpectSample(back);
  std::ostringstream again;
  back.WriteText(again);
  EXPECT_EQ(again.str(), kSampleText);
}

TEST_F(DrawTextBoxTest, AFormCarryingTheBoxsOwnCodeInsideIsReadToo) {
  std::string form = kSampleText;
  form.replace(form.find("{15"), 3, "{16");
  std::istringstream is(form);
  ASSERT_EQ(DrawObject::ReadTypeCode(is, true), 16);
  DrawTextBox back;
  back.ReadText(is);
  ExpectSample(back);
}

TEST_F(DrawTextBoxTest, DamagedTextFormsAreRefusedAndChangeNothing) {
  const std::string good = kSampleText;
  auto with = [&good](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    std::string form;
    const char* error;
  };
  const Case cases[] = {
      {with("{15", "{14"), "DrawTextBox"},               // another kind inside
      {with("{15 ", "15 "), "DrawTextBox"},              // no brace before the text
      {with("12 10 6", "1 10 6"), "DrawTextBox"},        // width below 3
      {with("12 10 6", "12 21 6"), "DrawTextBox"},       // more than 20 drop rows
      {with("12 10 6", "12 10 x"), "DrawTextBox"},       // not a number
      {with("{0 }}", "{0 }"), "DrawTextBox"},            // no closing brace
      {good.substr(0, good.find("{4 CHIP")), "string"},  // cut off in the link name
  };
  for (const Case& c : cases) {
    const std::string& form = c.form;
    std::istringstream is(form);
    ASSERT_EQ(DrawObject::ReadTypeCode(is, true), 16) << form;
    auto box = Box({7, 8});
    box->SetText("kept");
    try {
      box->ReadText(is);
      ADD_FAILURE() << "read: " << form;
    } catch (const PWS_error& e) {
      EXPECT_EQ(e.what, c.error) << form;
    }
    EXPECT_EQ(box->anchor, (DrawPoint{7, 8})) << form;
    EXPECT_EQ(box->text, "kept") << form;
    EXPECT_EQ(box->width, 17) << form;
    EXPECT_TRUE(box->IsEditable()) << form;
  }
}

TEST_F(DrawTextBoxTest, ArchiveRecordsOfBothVersionsAgainstBytesByHand) {
  auto box = Sample();
  box->boxControl = "H:NO_NCTR";
  platform::Archive out = platform::Archive::ForStoring();
  box->Serialize(out);
  std::vector<std::uint8_t> expected = Le16(16);
  Put(expected, SampleBytes(16, 2));
  EXPECT_EQ(out.Bytes(), expected);

  platform::Archive in = platform::Archive::FromBytes(expected);
  std::unique_ptr<DrawObject> read(ReadDrawObject(in, nullptr));
  ASSERT_NE(dynamic_cast<DrawTextBox*>(read.get()), nullptr);
  ExpectSample(static_cast<DrawTextBox&>(*read));
  EXPECT_EQ(static_cast<DrawTextBox&>(*read).boxControl, "H:NO_NCTR");
  EXPECT_TRUE(in.AtEnd());

  // A first-version record: code 13, a text without its version word or control string, no box control.
  std::vector<std::uint8_t> first = Le16(13);
  Put(first, SampleBytes(13, 1));
  platform::Archive old = platform::Archive::FromBytes(first);
  std::unique_ptr<DrawObject> oldBox(ReadDrawObject(old, nullptr));
  ExpectSample(static_cast<DrawTextBox&>(*oldBox));
  EXPECT_EQ(static_cast<DrawTextBox&>(*oldBox).boxControl, "");
  EXPECT_TRUE(old.AtEnd());
  platform::Archive rewritten = platform::Archive::ForStoring();
  oldBox->Serialize(rewritten);
  std::vector<std::uint8_t> current = Le16(16);
  Put(current, SampleBytes(16, 2));
  current.resize(current.size() - 10);  // the empty box control string instead of "H:NO_NCTR"
  Put(current, Str(""));
  EXPECT_EQ(rewritten.Bytes(), current);
}

TEST_F(DrawTextBoxTest, DamagedArchiveRecordsAreRefusedAndChangeNothing) {
  std::vector<std::vector<std::uint8_t>> cases;
  std::vector<std::uint8_t> b = SampleBytes(12, 2);  // an unknown text code inside
  cases.push_back(b);
  b = SampleBytes(16, 2);
  b[b.size() - 10 - 7 - 4 * 6 - 2] = 3;  // box version 3
  cases.push_back(b);
  b = SampleBytes(16, 2);
  b[b.size() - 10 - 7 - 4 * 6] = 0xF4;  // width 500
  b[b.size() - 10 - 7 - 4 * 6 + 1] = 0x01;
  cases.push_back(b);
  b = SampleBytes(16, 2);
  b.resize(b.size() - 3);  // cut in the control string
  cases.push_back(b);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto box = Box({7, 8});
    box->SetText("kept");
    platform::Archive in = platform::Archive::FromBytes(cases[i]);
    EXPECT_THROW(box->Serialize(in), platform::ArchiveError) << i;
    EXPECT_EQ(box->anchor, (DrawPoint{7, 8})) << i;
    EXPECT_EQ(box->text, "kept") << i;
    EXPECT_EQ(box->width, 17) << i;
    EXPECT_EQ(box->boxControl, "") << i;
  }
}

TEST_F(DrawTextBoxTest, CopiesKeepEverythingButTheEditFontAndTheValue) {
  auto box = Sample();
  box->SetTipText("tip");
  box->SetLabel("L", DrawTextBox::kLabelBelow);
  box->editFont = platform::Font{};
  Bind(*box);
  std::unique_ptr<DrawObject> copy(box->Clone(true));
  auto& c = static_cast<DrawTextBox&>(*copy);
  EXPECT_FALSE(c.editFont.has_value());
  EXPECT_EQ(c.GetSource(), nullptr);
  EXPECT_EQ(c.linkName, "CHIP");
  EXPECT_EQ(c.tipText, "tip");
  EXPECT_EQ(c.label, "L");
  EXPECT_EQ(c.width, 12);
  EXPECT_FALSE(c.IsEditable());

  // An edited copy moved by (10, -5) gives its state back, marking the sheet changed.
  DrawSize d{10, -5};
  c.MoveBy(&d);
  c.width = 20;
  CountingDoc doc;
  EXPECT_TRUE(box->CopyStateFrom(c, &doc));
  EXPECT_EQ(box->anchor, (DrawPoint{110, -55}));
  EXPECT_EQ(box->width, 20);
  EXPECT_EQ(doc.modified, 1);
  EXPECT_FALSE(box->CopyStateFrom(c, &doc));
  EXPECT_EQ(doc.modified, 1);
}
