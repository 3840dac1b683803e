// The template chooser: names before the first "|", descriptions after it.
#include "app/TemplateChooserDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/gui/DialogUnits.h"

// Shows the part of each entry before the bar in a list, keeps the description label in step with
// the selection, and stores the selected name when the dialog is accepted. The caller fills title
// and entries before the first show, because showEvent copies them into the window once. The
// entries are read again at each selection change, so they must stay in place while the dialog is
// open.
TemplateChooserDialog::TemplateChooserDialog(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  description_ = new QLabel(this);
  description_->setTextFormat(Qt::PlainText);
  description_->setWordWrap(true);
  const platform::gui::DialogUnits du(font());
  list_->setMinimumSize(du.Size(160, 80));
  description_->setMinimumHeight(du.Y(24));
  description_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(list_, &QListWidget::itemSelectionChanged, this, &TemplateChooserDialog::ShowDescription);
  layout->addWidget(list_, 1);
  layout->addWidget(description_);
  layout->addWidget(buttons);
}

void TemplateChooserDialog::showEvent(QShowEvent* event) {
  // A dialog can be hidden and shown again; without this guard a second show would append the
  // names a second time.
  if (!filled_) {
    filled_ = true;
    setWindowTitle(QString::fromStdString(title));
    for (const std::string& e : entries) {
      if (!e.empty() && e[0] == '\x01') continue;
      // An entry without a bar is listed whole, because find then returns npos and substr takes
      // the full text: "Basic|One factor" and "Basic" both list as "Basic".
      list_->addItem(QString::fromStdString(e.substr(0, e.find('|'))));
    }
  }
  QDialog::showEvent(event);
}

void TemplateChooserDialog::ShowDescription() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  QString text;
  if (!selected.isEmpty()) {
    const std::string name = selected.front()->text().toStdString();
    for (const std::string& e : entries) {
      if (e.compare(0, name.size(), name) != 0) continue;
      const std::size_t bar = e.find('|');
      if (bar != std::string::npos) text = QString::fromStdString(e.substr(bar + 1));
      break;
    }
  }
  // With no selection, or an entry that has no bar, the text is still empty here and clears the
  // previous description.
  description_->setText(text);
}

// Both the OK button and a double click arrive here, since QDialog::accept is virtual. The name is
// stored before the base call closes the dialog; cancelling leaves chosen as it was.
void TemplateChooserDialog::accept() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  chosen = selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
  QDialog::accept();
}
