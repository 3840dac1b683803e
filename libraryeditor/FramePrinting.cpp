// Printing a page view: worksheets and lists through their page sources, the text page as its document.
#include "libraryeditor/FramePrinting.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/CEdListViewWidget.h"
#include "controls/PageSetupDialog.h"
#include "controls/YARichEditView.h"
#include "platform/core/PageSource.h"
#include "platform/gui/Printing.h"
#include "platform/gui/SessionPrinter.h"

namespace {

// Prints or previews whichever page view it is given, on one printer kept for the whole session.
// SourceOf finds a view's page source; the rich text view has none here and prints itself. Print
// prepares the printer, asks the user and then prints, while Preview builds a preview that paints
// on demand. Setup changes the same printer, so its choices hold for later runs.
platform::PageSource* SourceOf(QWidget* view) {
  if (auto* list = dynamic_cast<CEdListViewWidget*>(view)) return &list->Pages();
  return dynamic_cast<platform::PageSource*>(view);
}

}  // namespace

FramePrinting::FramePrinting() = default;
// Defined here, where SessionPrinter and QPrinter are complete types; the header only declares
// QPrinter, and unique_ptr needs the full type to delete it.
FramePrinting::~FramePrinting() = default;

QPrinter& FramePrinting::Printer() {
  // Created on first use. The reference returned stays valid as long as this object lives.
  if (!printer_) printer_ = std::make_unique<platform::gui::SessionPrinter>();
  return *printer_;
}

bool FramePrinting::CanPrint(const QWidget* view) {
  // SourceOf takes a non-const view, but the result is only tested for null here.
  auto* v = const_cast<QWidget*>(view);
  return v && (SourceOf(v) || dynamic_cast<YARichEditView*>(v));
}

bool FramePrinting::Print(QWidget* parent, QWidget* view, std::string* message) {
  QPrinter& printer = Printer();
  platform::PageSource* source = SourceOf(view);
  auto* text = dynamic_cast<YARichEditView*>(view);
  if (!source && !text) return false;
  // Done before the dialog opens, so the dialog starts from the prepared printer and the user's
  // choices come after it.
  if (source) platform::gui::PreparePrinter(printer, *source);
  // The lambda is called on the spot, so the desktop's dialog is built only when no replacement is
  // set.
  const bool chosen = dialogs_.print ? dialogs_.print(parent, printer) : [&] {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
  }();
  if (!chosen) return false;
  if (text) {
    text->Print(printer);
    return true;
  }
  const platform::gui::PrintResult result = platform::gui::PrintPages(printer, *source);
  // Filled only when printing itself failed; after a cancel, or with nothing to print, `message`
  // keeps its old content.
  if (!result && message) *message = result.message;
  return result.ok;
}

void FramePrinting::Preview(QWidget* parent, QWidget* view) {
  QPrinter& printer = Printer();
  platform::PageSource* source = SourceOf(view);
  auto* text = dynamic_cast<YARichEditView*>(view);
  if (!source && !text) return;
  std::unique_ptr<QPrintPreviewDialog> preview;
  if (source) {
    preview = platform::gui::MakePrintPreview(parent, printer, *source);
  } else {
    preview = std::make_unique<QPrintPreviewDialog>(&printer, parent);
    // The preview calls this whenever it needs the pages, so the view must outlive it. The preview
    // is destroyed when this function returns, and a replacement must not keep its reference.
    QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested,
                     [text](QPrinter* p) { text->Print(*p); });
  }
  if (dialogs_.preview)
    dialogs_.preview(*preview);
  else
    preview->exec();
}

void FramePrinting::Setup(QWidget* parent) {
  QPrinter& printer = Printer();
  if (dialogs_.setup) {
    dialogs_.setup(parent, printer);
    return;
  }
  // The dialog changes the printer only on OK.
  PageSetupDialog::Run(parent, printer);
}
