// Tests of dialog helpers: range-checked fields with their message and focus, Cancel by role, dialog units,
// key codes.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/core/RecordingSinks.h"
#include "platform/gui/DialogFields.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/VirtualKey.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

TEST(DialogFields, RefusedFieldShowsTheRangeAndTakesTheFocusBack) {
  platform::RecordingMessageSink messages;
  // Messages go to the recorder while this object lives, so the refusal can be read back as text.
  // It is declared after messages so that it ends before the sink it refers to.
  platform::ScopedMessageSink scoped(messages);
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* ratio = new QLineEdit(QStringLiteral("2.5"), &dialog);
  auto* other = new QLineEdit(&dialog);
  layout->addWidget(ratio);
  layout->addWidget(other);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // Focus starts on the other field, so finding it on ratio later proves that the refusal moved
  // it.
  other->setFocus();
  // 1.1 lies inside the range and differs from the 2.5 in the field, so a refused read that still
  // wrote, even a clamped 2, would be noticed.
  float value = 1.1f;
  EXPECT_FALSE(platform::gui::ReadFloatField(ratio, 1, 2, &value));
  EXPECT_FLOAT_EQ(value, 1.1f);
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please enter a number between 1 and 2."}));
  EXPECT_EQ(messages.Shown()[0].buttons, platform::MessageButtons::Ok);
  EXPECT_TRUE(ratio->hasFocus());
  EXPECT_EQ(ratio->selectedText(), "2.5");
  ratio->setText(QStringLiteral("1.25"));
  EXPECT_TRUE(platform::gui::ReadFloatField(ratio, 1, 2, &value));
  EXPECT_FLOAT_EQ(value, 1.25f);
  int digits = 0;
  other->setText(QStringLiteral("11"));
  // 11 is one above the upper limit. Messages accumulate in the sink, so back() is the one for
  // this field.
  EXPECT_FALSE(platform::gui::ReadIntField(other, 1, 10, &digits));
  EXPECT_EQ(messages.Texts().back(), "Please enter an integer between 1 and 10.");
}

// Inside a button box the role decides and the text is ignored; a button outside one is judged by
// its text.
TEST(DialogFields, CancelIsKnownByItsRoleOrItsText) {
  QDialog dialog;
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  EXPECT_TRUE(platform::gui::IsCancelButton(box->button(QDialogButtonBox::Cancel)));
  EXPECT_FALSE(platform::gui::IsCancelButton(box->button(QDialogButtonBox::Ok)));
  // A button box's button that merely reads "Cancel" keeps the role it was given.
  QPushButton* apply = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::ApplyRole);
  EXPECT_FALSE(platform::gui::IsCancelButton(apply));
  // Case and the mnemonic ampersand do not count, but the whole text must match, so "Cancel all"
  // is refused below.
  QPushButton loose(QStringLiteral("&CANCEL"));
  EXPECT_TRUE(platform::gui::IsCancelButton(&loose));
  QPushButton other(QStringLiteral("Cancel all"));
  EXPECT_FALSE(platform::gui::IsCancelButton(&other));
  QLineEdit edit;
  EXPECT_FALSE(platform::gui::IsCancelButton(&edit));
  EXPECT_FALSE(platform::gui::IsCancelButton(nullptr));
}

TEST(DialogUnits, FollowTheFont) {
  QFont small = QApplication::font();
  // Sizes in pixels keep the ratio of the two fonts at 2 whatever the screen's resolution.
  small.setPixelSize(10);
  QFont big = small;
  big.setPixelSize(20);
  const platform::gui::DialogUnits a(small), b(big);
  // Without this check a result of 0 for both fonts would pass the comparison below, as its
  // tolerance would be 0 too.
  EXPECT_GT(a.X(187), 0);
  // Font metrics are fitted to pixels and need not double exactly, hence the 10 percent.
  EXPECT_NEAR(b.X(187), 2 * a.X(187), 0.1 * b.X(187));
  EXPECT_NEAR(b.Y(96), 2 * a.Y(96), 0.1 * b.Y(96));
  // Eight vertical units are one line of the font.
  EXPECT_NEAR(a.Y(8), QFontMetricsF(small).height(), 0.5);
}

// A Qt key and the virtual key code expected for it.
struct KeyCase {
  int qt;
  int vk;
};

class KeyCodes : public ::testing::TestWithParam<KeyCase> {};

// Runs once for each KeyCase below. Return and Enter share code 13, and Key_Exclam expects 0, the
// result for a key without a code.
TEST_P(KeyCodes, MapToVirtualKeys) { EXPECT_EQ(platform::gui::ToVirtualKey(GetParam().qt), GetParam().vk); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, KeyCodes, ::testing::Values(
    KeyCase{Qt::Key_Return, 13}, KeyCase{Qt::Key_Enter, 13}, KeyCase{Qt::Key_Escape, 27},
    KeyCase{Qt::Key_Space, 32}, KeyCase{Qt::Key_PageUp, 33}, KeyCase{Qt::Key_PageDown, 34},
    KeyCase{Qt::Key_Home, 36}, KeyCase{Qt::Key_Left, 37}, KeyCase{Qt::Key_Down, 40},
    KeyCase{Qt::Key_Delete, 46}, KeyCase{Qt::Key_F1, 112}, KeyCase{Qt::Key_F2, 113},
    KeyCase{Qt::Key_A, 65}, KeyCase{Qt::Key_Z, 90}, KeyCase{Qt::Key_0, 48}, KeyCase{Qt::Key_9, 57},
    KeyCase{Qt::Key_Menu, 93}, KeyCase{Qt::Key_Exclam, 0}));
// clang-format on

}  // namespace
