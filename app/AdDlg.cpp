// The welcome-pages dialog: reading a record into the page and which buttons are offered.
#include "app/AdDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/YARichEdViewer.h"
#include "platform/gui/DialogUnits.h"
#include "presentation/AdFile.h"
#include "presentation/YARichEditDoc.h"

// Shows the records of a file one page at a time, all read into one document that the viewer
// draws. page_ starts at -1 and the constructor ends in OnNext, so opening reaches record 0 by the
// same path as the button. Each step moves page_, reads the record and then offers the buttons
// that fit the new position.
AdDlg::AdDlg(const std::string& title, AdFile* file, QWidget* parent)
    : QDialog(parent), file_(file), document_(std::make_unique<YARichEditDoc>()) {
  setWindowTitle(QString::fromStdString(title));
  const platform::gui::DialogUnits u(font());
  auto* layout = new QVBoxLayout(this);
  viewer_ = new YARichEdViewer(this);
  viewer_->setMinimumSize(u.Size(300, 180));
  layout->addWidget(viewer_, 1);
  auto* buttons = new QHBoxLayout;
  previous_ = new QPushButton(QStringLiteral("<< Previous"), this);
  web_ = new QPushButton(QStringLiteral("Web"), this);
  next_ = new QPushButton(QStringLiteral("Next Tip"), this);
  finished_ = new QPushButton(QStringLiteral("Continue"), this);
  buttons->addStretch(1);
  for (QPushButton* b : {previous_, web_, next_, finished_}) buttons->addWidget(b);
  layout->addLayout(buttons);

  Offer(finished_, false);
  finished_->setText(QStringLiteral("Finished"));
  Offer(web_, false);
  next_->setText(QStringLiteral("Next >>"));
  Offer(next_, true);
  Offer(previous_, false);
  connect(next_, &QPushButton::clicked, this, [this] { OnNext(); });
  connect(previous_, &QPushButton::clicked, this, [this] { OnPrevious(); });
  connect(finished_, &QPushButton::clicked, this, &QDialog::accept);

  viewer_->SetDocument(document_.get());
  viewer_->CreateView();
  // Without a valid file page_ stays at -1, and Finished is the one way on.
  if (!file_ || !file_->Valid()) {
    Offer(next_, false);
    Offer(finished_, true);
    return;
  }
  OnNext();
}

// The view goes before the page it shows.
AdDlg::~AdDlg() { delete viewer_; }

// Disabled as well as hidden, so a withdrawn button cannot be triggered from the keyboard either.
void AdDlg::Offer(QPushButton* button, bool on) {
  button->setEnabled(on);
  button->setVisible(on);
}

void AdDlg::ShowPage() {
  if (!file_) return;
  // page_ has already moved, so a record that cannot be read leaves the earlier page in view.
  if (const auto page = file_->GetRecord(page_)) {
    document_->ReadFrom(*page);
    viewer_->update();
  }
}

void AdDlg::OnNext() {
  if (!file_ || !file_->Valid()) return;
  ++page_;
  ShowPage();
  const int n = file_->Count();
  // With three records this holds at page_ 2. With a single record it holds at once, and Previous
  // stays hidden.
  if (page_ >= n - 1) {
    Offer(finished_, true);
    finished_->setDefault(true);
  }
  if (n == page_ + 1) Offer(next_, false);
  if (page_ >= 1) Offer(previous_, true);
}

void AdDlg::OnPrevious() {
  if (!file_ || !file_->Valid()) return;
  if (page_ > 0) {
    --page_;
    ShowPage();
  }
  // Finished is only turned on here, so once the last page has been seen it stays offered on the
  // way back.
  if (page_ >= file_->Count() - 1) Offer(finished_, true);
  Offer(previous_, page_ > 0);
  Offer(next_, true);
}
