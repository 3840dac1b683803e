// The help window: pages of the help folder in a browser, opened by context or keyword.
#include "app/HelpViewer.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/core/WebLink.h"
#include "platform/gui/DialogUnits.h"

// Shows pages of the help folder in one modeless window that is hidden, not destroyed, by its
// Close button and so serves later requests. A request is looked up in the tables, and ShowPage
// loads the page found, or the index with a note when there is none. File names are appended
// directly to the folder, so it must end with a separator.
HelpViewer::HelpViewer(const std::string& folder, QWidget* parent) : QDialog(parent), folder_(folder) {
  setModal(false);
  // An open help window does not keep the program running once the main window closes.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("Corvelle Help"));
  // The result is not used: with a table missing, its look-ups find nothing and requests fall back
  // to the index with a note.
  topics_.Load(folder_);
  auto* layout = new QVBoxLayout(this);
  note_ = new QLabel(this);
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(true);
  note_->hide();
  browser_ = new QTextBrowser(this);
  browser_->setSearchPaths({QString::fromStdString(folder_)});
  // Links to the web leave the help window for the browser, through the program's checked opener.
  browser_->setOpenExternalLinks(false);
  browser_->setOpenLinks(false);
  // With link opening switched off, the browser only reports clicks, so pages are loaded here too;
  // a relative link is resolved against the page on show.
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
      platform::OpenWebLink(url.toString().toStdString());
    else
      browser_->setSource(browser_->source().resolved(url));
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  layout->addWidget(note_);
  layout->addWidget(browser_, 1);
  layout->addWidget(buttons);
  resize(platform::gui::DialogUnits(font()).Size(300, 220));
}

// isHidden tells whether the note itself was hidden; isVisible would also be false while the whole
// window is closed.
QString HelpViewer::Note() const { return note_->isHidden() ? QString() : note_->text(); }

void HelpViewer::ShowPage(const std::string& page, const QString& note) {
  const QString path = QString::fromStdString(folder_ + page);
  QString shownNote = note;
  // This message replaces the caller's note, and the old page is cleared so that it is not taken
  // for the answer.
  if (!QFileInfo(path).isFile()) {
    shownNote = QStringLiteral("The help page %1 is missing from %2.")
                    .arg(QString::fromStdString(page), QString::fromStdString(folder_));
    browser_->clear();
    page_.clear();
  } else {
    browser_->setSource(QUrl::fromLocalFile(path));
    page_ = QString::fromStdString(page);
  }
  note_->setText(shownNote);
  // A hidden label takes no room in the layout, so the page fills the space when there is nothing
  // to say.
  note_->setVisible(!shownNote.isEmpty());
  show();
  raise();
}

void HelpViewer::ShowHelp(int contextId) {
  if (const auto page = topics_.PageOf(contextId)) {
    ShowPage(*page, {});
    return;
  }
  // The number is given in both bases: context 31 reads "context 31 (0x1f)".
  ShowPage(HelpTopics::kIndexPage, QStringLiteral("There is no help topic for context %1 (0x%2).")
                                       .arg(contextId)
                                       .arg(QString::number(contextId, 16)));
}

void HelpViewer::ShowHelpKeyword(const std::string& keyword) {
  if (const auto page = topics_.PageOfKeyword(keyword)) {
    ShowPage(*page, {});
    return;
  }
  ShowPage(HelpTopics::kIndexPage,
           QStringLiteral("No help topic is indexed under \"%1\".").arg(QString::fromStdString(keyword)));
}
