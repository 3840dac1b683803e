// The read-only text dialog and the one-number prompt.
#include "app/DialogEditText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <cmath>

#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/ProjectFonts.h"

namespace {

// Two small modal dialogs that share this button row. The caller fills public fields before
// running them, and showEvent copies the fields into the widgets, so values set after construction
// still count. Only the number prompt hands something back, through accept.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

DialogEditText::DialogEditText(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  edit_ = new QPlainTextEdit(this);
  edit_->setReadOnly(true);
  layout->addWidget(edit_, 1);
  layout->addWidget(OkCancel(this));
  resize(platform::gui::DialogUnits(font()).Size(300, 200));
}

void DialogEditText::showEvent(QShowEvent* event) {
  // A dialog can be shown more than once; without the flag, each showing would append the lines to
  // text again. Lines "a" and "b" give "a\r\nb\r\n".
  if (!filled_) {
    filled_ = true;
    for (const std::string& line : lines) text += line + "\r\n";
    edit_->setPlainText(QString::fromStdString(text));
    if (fixedFont) edit_->setFont(platform::gui::FixedFont());
    if (!caption.empty()) setWindowTitle(QString::fromStdString(caption));
  }
  QDialog::showEvent(event);
}

YAEditParamDlg::YAEditParamDlg(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  prompt_ = new QLabel(this);
  prompt_->setAlignment(Qt::AlignCenter);
  field_ = new QLineEdit(this);
  field_->setMinimumWidth(platform::gui::DialogUnits(font()).X(100));
  layout->addWidget(prompt_);
  layout->addWidget(field_);
  layout->addWidget(OkCancel(this));
}

void YAEditParamDlg::showEvent(QShowEvent* event) {
  if (!caption.empty()) setWindowTitle(QString::fromStdString(caption));
  prompt_->setText(QString::fromStdString(prompt));
  // Ten significant digits show 0.1 as "0.1", without binary rounding noise.
  field_->setText(QString::fromStdString(platform::FormatC("%.10g", value)));
  QDialog::showEvent(event);
}

void YAEditParamDlg::accept() {
  const std::string typed = field_->text().trimmed().toStdString();
  const char* end = nullptr;
  const double v = platform::ParseDoubleC(typed.c_str(), &end);
  // The end pointer must reach the terminator, so "12k" is refused at the k. Empty text needs its
  // own test, as its terminator comes first.
  if (typed.empty() || *end != '\0' || !std::isfinite(v)) {
    platform::ShowMessageBox("Please enter a number.");
    field_->setFocus();
    field_->selectAll();
    // Skipping QDialog::accept keeps the dialog open and value unchanged.
    return;
  }
  value = v;
  QDialog::accept();
}
