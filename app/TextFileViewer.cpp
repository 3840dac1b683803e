// The read-only file viewer: the whole file, the line of interest selected and scrolled into view.
#include "app/TextFileViewer.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include "platform/gui/DialogUnits.h"
#include "platform/gui/ProjectFonts.h"

// Displays a file in a read-only, unwrapped, fixed-pitch text box and selects a requested line.
// Open does the work and can be called again for another file, replacing title, label and text.
// Afterwards the text cursor is the only record of the position, and CurrentLine reads it back
// from there.
TextFileViewer::TextFileViewer(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  where_ = new QLabel(this);
  where_->setTextFormat(Qt::PlainText);
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(platform::gui::FixedFont());
  // A read-only view still shows where the line is.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(where_);
  layout->addWidget(text_, 1);
  layout->addWidget(buttons);
  resize(platform::gui::DialogUnits(font()).Size(320, 200));
}

bool TextFileViewer::Open(const std::string& path, int line) {
  const QString name = QString::fromStdString(path);
  setWindowTitle(name);
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    where_->setText(QStringLiteral("Cannot read %1: %2").arg(name, file.errorString()));
    // Text from a file opened earlier is removed, so it cannot be taken for the content of the one
    // named in the title.
    text_->clear();
    return false;
  }
  // Library files are single-byte text.
  text_->setPlainText(QString::fromLatin1(file.readAll()));
  // A negative line counts as 0, and a number past the end gives an invalid block, for which the
  // last block is used instead.
  const QTextBlock block = text_->document()->findBlockByNumber(std::max(line, 0));
  QTextCursor cursor(block.isValid() ? block : text_->document()->lastBlock());
  // The anchor stays at the start of the block, so this move selects the whole line.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  text_->setTextCursor(cursor);
  text_->centerCursor();
  where_->setText(QStringLiteral("%1, line %2").arg(name).arg(cursor.blockNumber() + 1));
  return true;
}

int TextFileViewer::CurrentLine() const { return text_->textCursor().blockNumber(); }
