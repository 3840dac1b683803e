// The results browser: a two-level tree of sources and their results with OK and Cancel.
#include "controls/YAResultsBrowser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dataflow/YAResult.h"
#include "dataflow/YASymbol.h"

namespace {

// The tree is built by the program, not read from a file, but a cycle-proof bound costs nothing.
constexpr int kMaxDepth = 64;

// Appends a symbol before its children, which gives the depth-first order. `path` is the symbol's
// own dotted name, already complete when it gets here.
void Collect(const YASymbol& symbol, const std::string& path, int depth,
             std::vector<ResultsBrowserEntry>& out) {
  if (depth > kMaxDepth) return;
  // A source without results gets no entry, but its children are still searched.
  if (symbol.IsResultsSource() && symbol.CountResults() > 0) {
    ResultsBrowserEntry entry{path, {}};
    for (YAResult* r = symbol.FirstResult(); r; r = symbol.NextResult(r))
      entry.results.push_back(r->GetName());
    out.push_back(std::move(entry));
  }
  if (!symbol.HasChildren()) return;
  for (YASymbol* child = symbol.FirstChild(); child; child = symbol.NextChild(child)) {
    // Results are children of their source too; they are listed under it, not as sources of their own.
    if (child->IsResult()) continue;
    // The test for an empty path avoids a leading dot. "System" with child "FreqDomain" gives
    // "System.FreqDomain", one level deeper.
    Collect(*child, path.empty() ? child->GetName() : path + "." + child->GetName(), depth + 1, out);
  }
}

// Holds the one runner shared by all browsers, created on first use. It starts empty, which makes
// Run() fall back to exec().
YAResultsBrowser::DialogRunner& Runner() {
  static YAResultsBrowser::DialogRunner runner;
  return runner;
}

}  // namespace

std::vector<ResultsBrowserEntry> ListWorkbookResults(const YASymbol& workbook) {
  std::vector<ResultsBrowserEntry> out;
  if (!workbook.HasChildren()) return out;
  // Starting at the children keeps the workbook's own name out of the paths.
  for (YASymbol* child = workbook.FirstChild(); child; child = workbook.NextChild(child))
    if (!child->IsResult()) Collect(*child, child->GetName(), 1, out);
  return out;
}

YAResultsBrowser::YAResultsBrowser(const YASymbol& workbook, QWidget* parent)
    : QDialog(parent), tree_(new QTreeWidget(this)) {
  setWindowTitle(QStringLiteral("Results"));
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  for (const ResultsBrowserEntry& entry : ListWorkbookResults(workbook)) {
    // The top row carries the source's whole dotted path, not just its last name; ChosenPath()
    // relies on this to need only two levels.
    auto* source = new QTreeWidgetItem(tree_, QStringList(QString::fromStdString(entry.source)));
    for (const std::string& result : entry.results)
      new QTreeWidgetItem(source, QStringList(QString::fromStdString(result)));
  }
  tree_->expandAll();
  tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree_->setMinimumSize(260, 220);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // Only result rows have a parent item, so a double click on a source does not close the
    // dialog.
    if (item && item->parent()) accept();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_);
  layout->addWidget(buttons);
}

std::string YAResultsBrowser::ChosenPath() const {
  const QTreeWidgetItem* item = tree_->currentItem();
  // OK can be pressed with a source row current, so callers must expect an empty path even after
  // acceptance.
  if (!item || !item->parent()) return std::string();
  return (item->parent()->text(0) + QLatin1Char('.') + item->text(0)).toStdString();
}

YAResultsBrowser::DialogRunner YAResultsBrowser::SetDialogRunner(DialogRunner runner) {
  // A moved-from function has an unspecified state, so it is assigned anew at once. Handing the
  // returned runner back later restores it.
  DialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

int YAResultsBrowser::Run() {
  if (Runner()) return Runner()(*this);
  return exec();
}
