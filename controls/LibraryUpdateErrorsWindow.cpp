// The library-update-errors window: its texts, the problem list, clipboard copy, folder and help.
#include "controls/LibraryUpdateErrorsWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/HelpSink.h"
#include "platform/gui/DialogUnits.h"

namespace {

// The texts were written with Windows line ends for a fixed-width box; here they wrap as the window does.
QString Flowing(const char* text) {
  // Each "\r\n" becomes a space and simplified() then folds runs of white space into one and trims
  // the ends, so "one \r\ntwo" comes out as "one two" and the label picks its own line breaks.
  QString t = QString::fromLatin1(text);
  t.replace(QLatin1String("\r\n"), QLatin1String(" "));
  return t.simplified();
}

QLabel* Wrapped(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

LibraryUpdateErrorsWindow::LibraryUpdateErrorsWindow(const LibUpdateErrorsDlg& record,
                                                     FolderOpener openFolder, QWidget* parent)
    : QDialog(parent), folder_(record.folder) {
  setWindowTitle(QString::fromLatin1(LibUpdateErrorsDlg::kCaption));
  const platform::gui::DialogUnits u(font());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Wrapped(QString::fromLatin1(LibUpdateErrorsDlg::kIntro), this));
  auto* folder = new QLabel(QString::fromStdString(record.folder), this);
  folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = folder->font();
  bold.setBold(true);
  folder->setFont(bold);
  layout->addWidget(folder);
  problems_ = new QPlainTextEdit(this);
  problems_->setReadOnly(true);
  QString text = QString::fromStdString(record.problemText);
  // Carriage returns are dropped so that '\n' alone ends a line, and trimmed() below takes the
  // blank lines off both ends. This shapes the shown text; the record keeps its own.
  text.remove('\r');
  problems_->setPlainText(text.trimmed());
  problems_->setMinimumSize(u.Size(280, 70));
  layout->addWidget(problems_, 1);
  auto* tools = new QHBoxLayout;
  copy_ = new QPushButton(QStringLiteral("Copy text to Clipboard"), this);
  browse_ = new QPushButton(QStringLiteral("Browse Lib Dir"), this);
  tools->addWidget(copy_);
  tools->addWidget(browse_);
  tools->addStretch(1);
  layout->addLayout(tools);
  layout->addWidget(Wrapped(Flowing(LibUpdateErrorsDlg::kAdvice), this));
  layout->addWidget(Wrapped(Flowing(LibUpdateErrorsDlg::kRetryHint), this));
  layout->addWidget(Wrapped(Flowing(LibUpdateErrorsDlg::kCancelHint), this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  help_ = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
  layout->addWidget(buttons);
  // expandedTo takes the larger width and the larger height separately, so a big font or long text
  // can enlarge the window past 300 by 220 units but not shrink it below them.
  resize(u.Size(300, 220).expandedTo(sizeHint()));

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The lambda holds its own copy of the record, because the constructor has just a reference that
  // may be gone when the button is clicked. The clipboard gets the text with its original line
  // ends.
  connect(copy_, &QPushButton::clicked, this,
          [this, record] { QApplication::clipboard()->setText(QString::fromStdString(record.problemText)); });
  connect(browse_, &QPushButton::clicked, this, [this, openFolder] {
    // An empty opener is allowed and makes the button do nothing; calling an empty std::function
    // would throw.
    if (openFolder) openFolder(folder_);
  });
  connect(help_, &QPushButton::clicked, this,
          [] { platform::CurrentHelpSink().ShowHelpKeyword(LibUpdateErrorsDlg::kHelpKeyword); });
}

// Builds the record and the window on the stack and blocks in exec() until the user answers.
// Cancel, Escape and closing the window all end in a rejected dialog and so return false.
bool LibraryUpdateErrorsWindow::AskRetry(const std::string& folder, const std::string& problems,
                                         const FolderOpener& openFolder, QWidget* parent) {
  LibUpdateErrorsDlg record(parent);
  record.folder = folder;
  record.problemText = problems;
  LibraryUpdateErrorsWindow window(record, openFolder, parent);
  return window.exec() == QDialog::Accepted;
}
