// The information box: the page loaded into a read-only rich-text view, each placeholder replaced once.
#include "app/InformationBox.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "controls/YARichEdViewer.h"
#include "controls/YARichEditView.h"
#include "dataflow/YAShell.h"
#include "platform/core/WebLink.h"
#include "platform/gui/DialogUnits.h"
#include "presentation/YARichEditDoc.h"

namespace {
constexpr int kResourceFolder = 10;
}

InformationBox::InformationBox(QWidget* parent)
    : QDialog(parent), document_(std::make_unique<YARichEditDoc>()) {
  auto* layout = new QVBoxLayout(this);
  viewer_ = new YARichEdViewer(this);
  viewer_->setMinimumSize(platform::gui::DialogUnits(font()).Size(280, 160));
  auto* buttons = new QDialogButtonBox(this);
  visit_ = buttons->addButton(QStringLiteral("Visit Website"), QDialogButtonBox::ActionRole);
  ok_ = buttons->addButton(QDialogButtonBox::Ok);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The box stays open: the page may have more to read.
  connect(visit_, &QPushButton::clicked, this, [this] { platform::OpenWebLink(webAddress); });
  layout->addWidget(viewer_, 1);
  layout->addWidget(buttons);
}

InformationBox::~InformationBox() {
  // The view goes with the dialog's children; the document must outlive it.
  delete viewer_;
}

void InformationBox::showEvent(QShowEvent* event) {
  Fill();
  QDialog::showEvent(event);
}

void InformationBox::Fill() {
  if (filled_) return;
  filled_ = true;
  if (!title.empty()) setWindowTitle(QString::fromStdString(title));
  if (!okCaption.empty()) ok_->setText(QString::fromStdString(okCaption));
  visit_->setVisible(!webCaption.empty() && !webAddress.empty());
  visit_->setText(QString::fromStdString(webCaption));
  document_->readOnly = true;
  viewer_->SetDocument(document_.get());
  viewer_->CreateView();
  // A page that cannot be read leaves the box empty.
  if (document_->LoadFromFile((GetAppPath(kResourceFolder) + fileName).c_str()) && viewer_->GetView())
    viewer_->GetView()->ContentChanged();
  ReplacePlaceholder();
  viewer_->update();
}

void InformationBox::ReplacePlaceholder() {
  YARichEditView* view = viewer_->GetView();
  if (!view || placeholder.empty()) return;
  QTextDocument* text = view->document();
  const QString find = QString::fromStdString(placeholder);
  const QString with = QString::fromStdString(replacement);
  // Each search starts after the last insertion, so a replacement that holds
  // the placeholder is not replaced again.
  QTextCursor from(text);
  for (;;) {
    QTextCursor match = text->find(find, from, QTextDocument::FindCaseSensitively);
    if (match.isNull()) break;
    match.insertText(with);
    from = match;
  }
}

QString InformationBox::ShownText() const {
  return viewer_->GetView() ? viewer_->GetView()->toPlainText() : QString();
}
