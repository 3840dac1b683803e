// Printing a page source: the print dialog, the preview, the pages onto a printer, and PDF with no printer.
#pragma once

#include <memory>
#include <string>

#include "platform/core/PageSource.h"
#include "platform/core/SaveFile.h"

class QPagedPaintDevice;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace platform::gui {

// Outcome of a print run; `message` says what went wrong when it failed.
struct PrintResult {
  bool ok = false;
  int pages = 0;  // pages drawn
  std::string message;
  explicit operator bool() const { return ok; }
};

// The margins asked for on every side; a printer that cannot print so near
// its edges keeps its own larger ones.
constexpr double kDefaultMarginMm = 10;

// Printers should be made with QPrinter::HighResolution, so that pages are
// drawn at the printer's own resolution.

// Sets the printer's paper to the source's page size, its margins, and the
// range the print dialog offers (every page); a session printer whose page
// the user chose keeps that page.
void PreparePrinter(QPrinter& printer, const PageSource& source, double marginMm = kDefaultMarginMm);

// Draws pages `first` to `last` (from 0, limited to the source's pages) onto a
// device that is not painting yet, a new sheet for each page, at the
// device's resolution and inside its margins.
PrintResult PrintPages(QPagedPaintDevice& device, PageSource& source, int first, int last);
// The pages the printer's range names (all of them unless a range was chosen).
PrintResult PrintPages(QPrinter& printer, PageSource& source);

// Every page as one PDF file at the source's page size; the file is put in
// place whole, or an old file is left as it was.
SaveResult PrintToPdf(const std::string& path, PageSource& source, double marginMm = kDefaultMarginMm);

// The print dialog, then the chosen pages on the chosen printer; false when
// the user cancelled or printing failed (`result` says which).
bool PrintWithDialog(QWidget* parent, QPrinter& printer, PageSource& source, PrintResult* result = nullptr);

// The preview window over the source's pages, not shown yet; its print
// button prints on `printer`. Source and printer must outlive it.
std::unique_ptr<QPrintPreviewDialog> MakePrintPreview(QWidget* parent, QPrinter& printer, PageSource& source);
// The preview, modal; returns when it closes.
void ShowPrintPreview(QWidget* parent, QPrinter& printer, PageSource& source);

}  // namespace platform::gui
