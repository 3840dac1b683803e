// The library error window: the file, the error and what each button does.
#include "app/LibraryFileErrorWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/LibraryFileErrorDlg.h"
#include "platform/gui/DialogUnits.h"

// Builds the whole window in its constructor: heading, file name, error text and two hints as
// word-wrapped labels, then a right-aligned row with the two buttons. Each button ends the dialog
// through done() with its own code, so exec() returns which one was pressed.
LibraryFileErrorWindow::LibraryFileErrorWindow(const std::string& fileName, const std::string& errorText,
                                               QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(LibraryFileErrorDlg::kCaption));
  auto* layout = new QVBoxLayout(this);
  const auto text = [this, layout](const QString& s) {
    auto* label = new QLabel(s, this);
    // Plain text is forced because a label otherwise guesses its format, and a file name or error
    // text holding angle brackets could then be laid out as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
  };
  text(QString::fromLatin1(LibraryFileErrorDlg::kHeading));
  text(QString::fromStdString(fileName));
  text(QString::fromStdString(errorText));
  text(QString::fromLatin1(LibraryFileErrorDlg::kOkHint));
  text(QString::fromLatin1(LibraryFileErrorDlg::kEditHint));
  auto* row = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  edit_ = new QPushButton(QString::fromLatin1(LibraryFileErrorDlg::kEditButton), this);
  ok_->setDefault(true);
  row->addStretch(1);
  row->addWidget(ok_);
  row->addWidget(edit_);
  layout->addLayout(row);
  connect(ok_, &QPushButton::clicked, this, [this] { done(kOk); });
  connect(edit_, &QPushButton::clicked, this, [this] { done(kEditFile); });
  setMinimumWidth(platform::gui::DialogUnits(font()).X(260));
}
