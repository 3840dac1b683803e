// The name-choice dialog: a sorted list of the names offered, OK and Cancel.
#include "platform/gui/ChooseName.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/gui/DialogUnits.h"

namespace platform::gui {

CChooseName::CChooseName(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Choose Name"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setSortingEnabled(true);
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  // QDialog::accept is virtual, so OK and a double click both reach the override below, which
  // stores the choice.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  list_->setMinimumSize(DialogUnits(font()).Size(120, 80));
}

// Runs at the first show or accept, since `names` is filled only after construction. The flag
// prevents duplicate entries when the dialog is shown again; names added later are not picked up.
void CChooseName::FillList() {
  if (filled_) return;
  filled_ = true;
  for (const std::string& name : names) list_->addItem(QString::fromStdString(name));
  // Sorting moves the items, so the preset is looked up by its text and not by its index in
  // `names`.
  const auto found = list_->findItems(QString::fromStdString(choice), Qt::MatchExactly);
  if (!found.isEmpty()) list_->setCurrentItem(found.front());
}

void CChooseName::showEvent(QShowEvent* event) {
  FillList();
  QDialog::showEvent(event);
}

void CChooseName::accept() {
  // Accepting a dialog that was never shown still checks the preset against the list.
  FillList();
  const QListWidgetItem* item = list_->currentItem();
  // An item can be current without being selected; `choice` is then emptied. Cancel does not come
  // through here and leaves `choice` as it was.
  choice = item && item->isSelected() ? item->text().toStdString() : std::string();
  QDialog::accept();
}

}  // namespace platform::gui
