// Text boxes on a worksheet, bound to live values: a framed editable field with its label on each side,
// a read-only one, a value too wide for its field, a check box and a radio button; rendered.
#include <gtest/gtest.h>

#include <QTest>

#include "app/CYAView.h"
#include "dataflow/ELDouble.h"
#include "schematic/CYADoc.h"
#include "schematic/DrawTextBox.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Puts text boxes on a CYADoc sheet, binds each to its own ELDouble, and renders them through a
// CYAView. This helper builds one box: position, flag bits, label, then the sheet takes it. The
// test attaches the values by index and sets the toggles before the view is shown, so the picture
// holds live values. Truncation and editability are read once the picture has been made.
DrawTextBox* Box(CYADoc& sheet, DrawPoint at, const char* label, std::int32_t position,
                 std::int32_t bits = 0) {
  auto* box = new DrawTextBox();
  box->anchor = at;
  box->boxFlags |= bits;
  if (label) box->SetLabel(label, position);
  // Asks for editing even though the disabled bit is set. The test expects IsEditable() to stay
  // false, so the bit has to win over this call.
  if (bits & DrawTextBox::kEditDisabled) box->SetEditable(1);
  sheet.AddObject(box);
  return box;
}

}  // namespace

TEST(DrawTextBoxRender, RenderFieldsLabelsAndToggles) {
  // Declared before the values, which are given its address, so it is destroyed after them.
  YAUpdateSource owner;
  ELDouble values[6];
  const double numbers[6] = {1.25e9, 200e3, 10e6, 123456789.0, 1, 0};
  for (int i = 0; i < 6; ++i)
    values[i].Init("v", &owner, i, "Hz", numbers[i], ELDoubleFlags::Initial | ELDoubleFlags::Editable, 0);
  CYADoc sheet;
  sheet.SetSheetSize(1200, 700);
  DrawTextBox* boxes[] = {
      Box(sheet, {400, -100}, "Output", DrawTextBox::kLabelLeft),
      Box(sheet, {400, -200}, "Channel", DrawTextBox::kLabelRight),
      Box(sheet, {400, -320}, "Reference", DrawTextBox::kLabelAbove, DrawTextBox::kEditDisabled),
      Box(sheet, {400, -480}, "Too wide", DrawTextBox::kLabelBelow),
      Box(sheet, {900, -100}, "Fractional", DrawTextBox::kLabelRight, DrawTextBox::kCheckBox),
      Box(sheet, {900, -200}, "Integer", DrawTextBox::kLabelRight, DrawTextBox::kRadio),
  };
  // Six is too narrow for 123456789, so this box must report truncated, while box 0 keeps its
  // default width and must fit 1.25e9.
  boxes[3]->width = 6;
  for (int i = 0; i < 6; ++i) values[i].AttachView(boxes[i]);
  boxes[4]->SetChecked(true, false);
  boxes[5]->SetChecked(true, false);
  CYAView view{sheet};
  view.resize(700, 420);
  view.OnInitialUpdate();
  view.SetZoom(100, true);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_TRUE(guitest::SaveRenders(&view, "textboxes"));
  EXPECT_TRUE(boxes[3]->truncated);
  EXPECT_FALSE(boxes[0]->truncated);
  EXPECT_FALSE(boxes[2]->IsEditable());
}
