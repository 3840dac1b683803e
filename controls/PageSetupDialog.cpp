// Layout of the "Page Setup" window and its OK onto the printer.
#include "controls/PageSetupDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/core/MessageSink.h"
#include "platform/gui/DialogFields.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/SessionPrinter.h"

namespace {

// The papers offered, the printer's own first when it is none of them.
constexpr QPageSize::PageSizeId kPapers[] = {QPageSize::A4,        QPageSize::A3,     QPageSize::A5,
                                             QPageSize::B5,        QPageSize::Letter, QPageSize::Legal,
                                             QPageSize::Executive, QPageSize::Tabloid};

// A margin takes at most this share of the paper's edge it runs along, so something is left to print on.
constexpr double kMostOfEdge = 0.4;

// Rounds to a tenth of a millimetre, so 12.68 becomes 126.8, then 127, and shows as "12.7". The
// 'g' format drops trailing zeros, so 20 shows as "20".
QString MarginText(double mm) { return QString::number(std::round(mm * 10) / 10, 'g', 6); }

}  // namespace

PageSetupDialog::PageSetupDialog(QPrinter& printer, QWidget* parent) : QDialog(parent), printer_(printer) {
  setWindowTitle(QStringLiteral("Page Setup"));
  const platform::gui::DialogUnits du(font());
  const QPageLayout layout = printer.pageLayout();

  paper_ = new QComboBox(this);
  const QPageSize current = layout.pageSize();
  bool listed = false;
  // This pass just finds out whether the printer's paper is in the list. It has to finish before
  // any item is added, because an unlisted paper goes in first.
  for (QPageSize::PageSizeId id : kPapers) listed = listed || current.id() == id;
  // The first item added to an empty combo box becomes the current one, so an unlisted paper is
  // selected without a further call.
  if (!listed) paper_->addItem(current.name(), QVariant::fromValue(current));
  for (QPageSize::PageSizeId id : kPapers) {
    const QPageSize size(id);
    // The whole QPageSize travels as the item's data, so accept() gets back the exact paper, a
    // custom one included, and need not look it up by name.
    paper_->addItem(size.name(), QVariant::fromValue(size));
    if (id == current.id()) paper_->setCurrentIndex(paper_->count() - 1);
  }
  auto* paperBox = new QGroupBox(QStringLiteral("Paper"), this);
  auto* paperForm = new QFormLayout(paperBox);
  paperForm->addRow(QStringLiteral("Si&ze:"), paper_);

  orientation_ = new QButtonGroup(this);
  auto* orientationBox = new QGroupBox(QStringLiteral("Orientation"), this);
  auto* orientationColumn = new QVBoxLayout(orientationBox);
  for (auto [id, text] :
       {std::pair{QPageLayout::Portrait, "P&ortrait"}, std::pair{QPageLayout::Landscape, "L&andscape"}}) {
    auto* b = new QRadioButton(QString::fromLatin1(text), orientationBox);
    orientation_->addButton(b, id);
    orientationColumn->addWidget(b);
  }
  // One button is checked from the start and the group is exclusive, so checkedId() in accept()
  // has a real orientation to return.
  orientation_->button(layout.orientation())->setChecked(true);

  const QMarginsF m = layout.margins(QPageLayout::Millimeter);
  // The order is that of the Side enum; the labels, the margin fields and accept() all index by
  // it, so the four must change together.
  const double values[4] = {m.left(), m.top(), m.right(), m.bottom()};
  auto* marginBox = new QGroupBox(QStringLiteral("Margins (millimeters)"), this);
  auto* marginGrid = new QFormLayout(marginBox);
  const char* labels[4] = {"&Left:", "&Top:", "&Right:", "&Bottom:"};
  for (int side = 0; side < 4; ++side) {
    margins_[side] = new QLineEdit(MarginText(values[side]), marginBox);
    margins_[side]->setMaximumWidth(du.X(40));
    marginGrid->addRow(QString::fromLatin1(labels[side]), margins_[side]);
  }

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->setSpacing(du.X(7));
  row->addWidget(orientationBox);
  row->addWidget(marginBox);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  column->setSpacing(du.Y(4));
  column->addWidget(paperBox);
  column->addLayout(row);
  column->addWidget(buttons_);
}

// Cancel leaves the printer as it was, because accept() is the one place in the dialog that writes
// to it.
bool PageSetupDialog::Run(QWidget* parent, QPrinter& printer) {
  PageSetupDialog dialog(printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

// Everything is read and checked before the printer is touched. A refused margin or a page the
// printer rejects returns early, which keeps the window open for another try.
void PageSetupDialog::accept() {
  const QPageSize size = paper_->currentData().value<QPageSize>();
  const auto orientation = QPageLayout::Orientation(orientation_->checkedId());
  QSizeF paper = size.size(QPageSize::Millimeter);
  // The paper's size comes as upright width and height, so landscape swaps them: A4 turns from 210
  // by 297 into 297 by 210, and the margin limits below follow the turned sheet.
  if (orientation == QPageLayout::Landscape) paper.transpose();
  // Left and right run along the width, top and bottom along the height.
  const double edges[4] = {paper.width(), paper.height(), paper.width(), paper.height()};
  float mm[4] = {};
  for (int side = 0; side < 4; ++side)
    if (!platform::gui::ReadFloatField(margins_[side], 0, std::floor(edges[side] * kMostOfEdge), &mm[side]))
      return;
  const QPageLayout layout(size, orientation, QMarginsF(mm[kLeft], mm[kTop], mm[kRight], mm[kBottom]),
                           QPageLayout::Millimeter);
  // A session printer has its own entry point for a chosen page, so it is asked through
  // ChoosePage; any other QPrinter takes the layout directly. Both answer false when the page is
  // not accepted.
  auto* session = dynamic_cast<platform::gui::SessionPrinter*>(&printer_);
  if (!(session ? session->ChoosePage(layout) : printer_.setPageLayout(layout))) {
    platform::ShowMessageBox("The printer cannot print on this page; choose another paper or wider margins.");
    return;
  }
  QDialog::accept();
}
