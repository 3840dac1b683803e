// The message window's properties dialog.
#include "app/MessageWindowProperties.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

// Edits a copy of the message window's settings and font, which the caller reads back after
// exec(). The constructor fills the fields and wires the buttons. OK goes through accept(), which
// closes the dialog only when ReadMessageWindowFields finds no fault in either number.
MessageWindowProperties::MessageWindowProperties(const MessageWindowSettings& settings, const QFont& font,
                                                 QWidget* parent)
    : QDialog(parent), settings_(settings), font_(font) {
  setWindowTitle(QStringLiteral("Message Window Properties"));
  autoShow_ = new QCheckBox(QStringLiteral("Auto Show"), this);
  autoShow_->setChecked(settings.autoShow);
  // Settings hold milliseconds, the field shows seconds: 2500 appears as 2.5 and 3000 as 3.
  seconds_ =
      new QLineEdit(QString::fromStdString(platform::FormatC("%g", settings.showForMs / 1000.0)), this);
  lines_ = new QLineEdit(QString::number(settings.lines), this);
  const int fieldWidth = fontMetrics().averageCharWidth() * 8;
  seconds_->setFixedWidth(fieldWidth);
  lines_->setFixedWidth(fieldWidth);
  fontButton_ = new QPushButton(QStringLiteral("Font"), this);

  auto* grid = new QGridLayout;
  grid->addWidget(autoShow_, 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Show for"), this), 1, 0);
  grid->addWidget(seconds_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("seconds"), this), 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Show"), this), 2, 0);
  grid->addWidget(lines_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("lines"), this), 2, 2);
  grid->addWidget(fontButton_, 3, 0);
  grid->setColumnStretch(3, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &MessageWindowProperties::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(autoShow_, &QCheckBox::clicked, this, [this] { EnableFields(); });
  connect(fontButton_, &QPushButton::clicked, this, [this] { ChooseFont(); });
  // The clicked signal comes only from the user, not from setChecked above, so the first state
  // must be set by hand.
  EnableFields();
}

void MessageWindowProperties::EnableFields() {
  seconds_->setEnabled(autoShow_->isChecked());
  lines_->setEnabled(autoShow_->isChecked());
}

void MessageWindowProperties::ChooseFont() {
  QFont chosen = font_;
  bool ok = false;
  if (choose_) {
    ok = choose_(chosen);
  } else {
    QFontDialog dialog(font_, this);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    ok = dialog.exec() == QDialog::Accepted;
    if (ok) chosen = dialog.selectedFont();
  }
  if (!ok) return;
  // The font is kept at once, even if this dialog is cancelled later, so the caller must check the
  // result of exec() before using it.
  font_ = chosen;
  fontChanged_ = true;
}

void MessageWindowProperties::accept() {
  const MessageWindowFields fields{lines_->text().toStdString(), seconds_->text().toStdString()};
  // The numbers are read into a copy, so a refusal leaves settings_ untouched, and whatever the
  // fields do not cover keeps its old value.
  MessageWindowSettings read = settings_;
  const MessageWindowCheck check = ReadMessageWindowFields(fields, &read);
  if (check.field != MessageWindowField::None) {
    platform::ShowMessageBox(check.message);
    // The field at fault gets the focus with its text selected, ready to be typed over.
    QLineEdit* field = check.field == MessageWindowField::Lines ? lines_ : seconds_;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return;
  }
  read.autoShow = autoShow_->isChecked();
  settings_ = read;
  QDialog::accept();
}
