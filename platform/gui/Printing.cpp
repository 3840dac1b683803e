// The multi-page loop every output shares, and the Qt print dialog and preview around it.
#include "platform/gui/Printing.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "platform/gui/QPainterDrawContext.h"
#include "platform/gui/SessionPrinter.h"

namespace platform::gui {

namespace {

// Paper from about a stamp to a few metres; anything else (a NaN, zero) is refused.
bool UsableSize(const PageSize& s) {
  auto usable = [](double mm) { return std::isfinite(mm) && mm >= 10 && mm <= 10000; };
  return usable(s.widthMm) && usable(s.heightMm);
}

QPageSize PageSizeOf(const PageSource& source) {
  // Width and height stay as the source gives them, even for a wide page: PrintToPdf pairs this
  // with Portrait, so 297 x 210 mm is not turned a second time.
  const PageSize s = source.GetPageSize();
  return QPageSize(QSizeF(s.widthMm, s.heightMm), QPageSize::Millimeter);
}

QPageLayout::Orientation OrientationOf(const PageSource& source) {
  const PageSize s = source.GetPageSize();
  return s.widthMm > s.heightMm ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

void PreparePrinter(QPrinter& printer, const PageSource& source, double marginMm) {
  // Clears a page range left by an earlier run on the same printer. It comes before the early
  // return, so a printer that keeps its page is reset too.
  printer.setFromTo(0, 0);
  // The page the user chose in Print Setup is the one printed on.
  if (KeepsChosenPage(printer)) return;
  if (!std::isfinite(marginMm) || marginMm < 0) marginMm = kDefaultMarginMm;
  const PageSize s = source.GetPageSize();
  // A landscape page is the portrait paper turned; an unusable size leaves
  // the printer's own paper.
  if (UsableSize(s)) {
    // For a 297 x 210 mm page the paper is set as 210 x 297 and the orientation as landscape,
    // which gives 297 across again.
    printer.setPageSize(QPageSize(QSizeF(std::min(s.widthMm, s.heightMm), std::max(s.widthMm, s.heightMm)),
                                  QPageSize::Millimeter));
    printer.setPageOrientation(OrientationOf(source));
  }
  printer.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
}

PrintResult PrintPages(QPagedPaintDevice& device, PageSource& source, int first, int last) {
  PrintResult result;
  const int count = source.PageCount();
  first = std::max(first, 0);
  // With 3 pages, a request for -1 to 9 becomes 0 to 2. With no pages `last` is -1 and the run
  // ends below, before the device is touched.
  last = std::min(last, count - 1);
  if (count <= 0 || first > last) {
    result.message = "There are no pages to print.";
    return result;
  }
  QPainter painter;
  if (!painter.begin(&device)) {
    result.message = "The printer could not start printing.";
    return result;
  }
  // Device pixels inside the margins, and the same area in 0.1 mm.
  const double width = device.width(), height = device.height();
  // An inch is 254 tenths of a millimetre: 4800 pixels at 600 dpi are 8 inches, or 2032 units.
  const LogicalRect printable{0, 0, width / device.logicalDpiX() * 254, height / device.logicalDpiY() * 254};
  for (int page = first; page <= last; ++page) {
    // Beginning the painter already opened the first sheet, so a new one is asked for from the
    // second page on. That leaves no blank sheet at either end.
    if (page > first && !device.newPage()) {
      painter.end();
      result.message = "The printer refused a new page.";
      return result;
    }
    // A clip, pen or brush that one page leaves behind must not reach the next, so the painter is
    // restored after each page and the context made anew.
    painter.save();
    QPainterDrawContext dc(painter);
    dc.SetMapping(printable, {0, 0, width, height});
    source.DrawPage(page, dc, printable);
    painter.restore();
    ++result.pages;
  }
  // Ended by hand, since a failure at this point would go unnoticed in the painter's destructor.
  if (!painter.end()) {
    result.message = "Printing could not be finished.";
    return result;
  }
  result.ok = true;
  return result;
}

PrintResult PrintPages(QPrinter& printer, PageSource& source) {
  // The printer counts pages from 1 and the loop from 0: a range of 2 to 4 becomes 1 to 3. A last
  // page of 0 means up to the end.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
    return PrintPages(printer, source, printer.fromPage() - 1,
                      printer.toPage() > 0 ? printer.toPage() - 1 : source.PageCount() - 1);
  return PrintPages(printer, source, 0, source.PageCount() - 1);
}

SaveResult PrintToPdf(const std::string& path, PageSource& source, double marginMm) {
  if (!UsableSize(source.GetPageSize()))
    return {false, "\"" + path + "\" was not written: the page size is not usable."};
  if (!std::isfinite(marginMm) || marginMm < 0) marginMm = kDefaultMarginMm;
  // The PDF is built in memory, so a failed run returns before the file at `path` is touched.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  PrintResult printed;
  {
    // The inner block destroys the writer before the buffer's bytes are read.
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(QPageLayout(PageSizeOf(source), QPageLayout::Portrait,
                                  QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                  QPageLayout::Millimeter));
    printed = PrintPages(pdf, source, 0, source.PageCount() - 1);
  }
  if (!printed) return {false, "\"" + path + "\" was not written: " + printed.message};
  return SaveFileAtomically(path, buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
}

bool PrintWithDialog(QWidget* parent, QPrinter& printer, PageSource& source, PrintResult* result) {
  PreparePrinter(printer, source);
  QPrintDialog dialog(&printer, parent);
  // The upper limit is kept at 1 or more so that a source without pages still gives the dialog a
  // valid range; PrintPages then reports that there is nothing to print.
  dialog.setMinMax(1, std::max(1, source.PageCount()));
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  PrintResult printed;
  // Stands as the result unless the dialog is accepted, when PrintPages replaces it.
  printed.message = "Printing was cancelled.";
  if (dialog.exec() == QDialog::Accepted) printed = PrintPages(printer, source);
  if (result) *result = printed;
  return printed.ok;
}

std::unique_ptr<QPrintPreviewDialog> MakePrintPreview(QWidget* parent, QPrinter& printer,
                                                      PageSource& source) {
  PreparePrinter(printer, source);
  auto preview = std::make_unique<QPrintPreviewDialog>(&printer, parent);
  // The preview emits this whenever it needs its pages drawn, so the source may be drawn several
  // times for one preview.
  QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested,
                   [&source](QPrinter* p) { PrintPages(*p, source); });
  return preview;
}

void ShowPrintPreview(QWidget* parent, QPrinter& printer, PageSource& source) {
  // The temporary pointer keeps the dialog alive until exec returns, then deletes it.
  MakePrintPreview(parent, printer, source)->exec();
}

}  // namespace platform::gui
