// YAResultsBrowser: the modal list of a workbook's results, source by source, and the walk that makes it.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QTreeWidget;
class YASymbol;

// One results source of the tree and the names of its results, in the order the source hands them out.
struct ResultsBrowserEntry {
  std::string source;  // dotted names below the workbook, e.g. "System.FreqDomain"
  std::vector<std::string> results;
};

// Every results source below the workbook (the workbook itself is the root and not listed), depth first
// in child order, with its results; sources that hold no results are left out.
std::vector<ResultsBrowserEntry> ListWorkbookResults(const YASymbol& workbook);

class YAResultsBrowser : public QDialog {
 public:
  explicit YAResultsBrowser(const YASymbol& workbook, QWidget* parent = nullptr);

  QTreeWidget* Tree() const { return tree_; }
  // The dotted path below the workbook of the result the tree's current item names ("System.FreqDomain.
  // LoopGain"); empty when a source or nothing is current.
  std::string ChosenPath() const;

  // Runs the browser modally and answers its result; the program's runner execs it.
  using DialogRunner = std::function<int(QDialog&)>;
  // Installs the runner of every browser (tests answer it); returns the previous one.
  static DialogRunner SetDialogRunner(DialogRunner runner);
  int Run();

 private:
  QTreeWidget* tree_;
};
