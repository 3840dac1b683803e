// Tests of printing a page source: pages, sizes, margins and resolution in a PDF with no printer, on a
// printer set to PDF, through the print dialog, and in the preview.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

#include "platform/core/NumberText.h"
#include "platform/gui/Printing.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using namespace platform;
using namespace platform::gui;

// Pages that note what each draw was given and draw a frame round the
// printable area with their number in it.
class NotedPages : public PageSource {
 public:
  NotedPages(int count, PageSize size) : count_(count), size_(size) {}
  int PageCount() const override { return count_; }
  PageSize GetPageSize() const override { return size_; }
  void DrawPage(int page, DrawContext& dc, const LogicalRect& printable) override {
    // Pages are counted from 0 here and from 1 in the printed text. This list grows with each
    // draw, while the fields set below keep only the last page's values.
    drawn.push_back(page);
    area = printable;
    ppi = dc.PixelsPerInchX();
    deviceRight = dc.ToDevice(printable.right, printable.top).x;
    // Lengths are in 0.1 mm units, so the line is 0.5 mm wide and the font below 10 mm high.
    dc.SetPen({0, 5, PenStyle::Solid});
    dc.SetBrush({0, true});
    // Set in by 2.5 mm so that the full width of the line stays inside the printable area. With
    // 1900 x 2770 units the frame runs from (25, 25) to (1875, 2745).
    dc.Rectangle({25, 25, printable.right - 25, printable.top - 25});
    dc.SetFont({"", 100});
    dc.DrawText(printable.right / 2, printable.top / 2, FormatC("Page %d", page + 1), TextAlign::Centre);
  }

  std::vector<int> drawn;
  LogicalRect area;
  double ppi = 0, deviceRight = 0;

 private:
  int count_;
  PageSize size_;
};

const PageSize kA4{210, 297};
// One typographic point in 0.1 mm units: 254 / 72.
constexpr double kPointUnits = 254.0 / 72;

QByteArray ReadAll(const std::string& path) {
  QFile f(QString::fromStdString(path));
  // A file that cannot be opened reads as empty, so the checks on its contents fail rather than
  // crash.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Page objects of a PDF: "/Type /Page" but not "/Type /Pages".
int PdfPages(const QByteArray& pdf) {
  // The word boundary rejects "/Pages", where an "s" follows directly. Latin-1 turns each byte
  // into one character, so the binary parts of the file do no harm to the search.
  return static_cast<int>(
      QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

// The first page's media box, width and height in points.
QSizeF MediaBox(const QByteArray& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"))
          .match(QString::fromLatin1(pdf));
  // Without a match the size is Qt's invalid -1 x -1, which no expected paper size comes near.
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

TEST(Printing, TwoPagesToPdfWithoutAPrinter) {
  const std::string path = guitest::RenderDir() + "print-two-pages.pdf";
  NotedPages pages(2, kA4);
  const SaveResult saved = PrintToPdf(path, pages, 10);
  ASSERT_TRUE(saved) << saved.message;
  const QByteArray pdf = ReadAll(path);
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(PdfPages(pdf), 2);
  // A4 is 595.3 x 841.9 points (72 to the inch, 25.4 mm to the inch).
  const QSizeF box = MediaBox(pdf);
  EXPECT_NEAR(box.width(), 210 / 25.4 * 72, 1);
  EXPECT_NEAR(box.height(), 297 / 25.4 * 72, 1);
  EXPECT_EQ(pages.drawn, (std::vector<int>{0, 1}));
  // Inside 10 mm margins: 190 x 277 mm in 0.1 mm units, at the writer's
  // resolution; Qt keeps paper and margins in whole points (0.35 mm).
  EXPECT_NEAR(pages.area.right, 1900, kPointUnits);
  EXPECT_NEAR(pages.area.top, 2770, kPointUnits);
  // Zero at the left and bottom puts the origin at the corner of the printable area, not of the
  // sheet, with y counted upwards. That is why right and top are its width and height.
  EXPECT_DOUBLE_EQ(pages.area.left, 0);
  EXPECT_DOUBLE_EQ(pages.area.bottom, 0);
  EXPECT_GE(pages.ppi, 300);
  // True size: 254 units an inch at the device's pixels per inch.
  EXPECT_NEAR(pages.deviceRight, pages.area.right / 254 * pages.ppi, 1e-6);
}

TEST(Printing, LandscapePagesGiveALandscapeSheet) {
  const std::string path = guitest::RenderDir() + "print-landscape.pdf";
  NotedPages pages(1, {297, 210});
  ASSERT_TRUE(PrintToPdf(path, pages, 5));
  const QSizeF box = MediaBox(ReadAll(path));
  EXPECT_NEAR(box.width(), 297 / 25.4 * 72, 1);
  EXPECT_NEAR(box.height(), 210 / 25.4 * 72, 1);
  // 297 mm less two margins of 5 mm, in 0.1 mm units.
  EXPECT_NEAR(pages.area.right, 2870, kPointUnits);
  // On a printer the portrait paper is turned.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(guitest::RenderDir() + "print-landscape-printer.pdf"));
  NotedPages turned(1, {297, 210});
  // Paper and margins have to be on the printer before PrintPages, which is given neither. The
  // area expected below is 2970 - 100 by 2100 - 100 units.
  PreparePrinter(printer, turned, 5);
  ASSERT_TRUE(PrintPages(printer, turned));
  EXPECT_NEAR(turned.area.right, 2870, 2 * kPointUnits);
  EXPECT_NEAR(turned.area.top, 2000, 2 * kPointUnits);
}

TEST(Printing, NothingToPrintWritesNoFileAndKeepsTheOldOne) {
  const std::string path = guitest::RenderDir() + "print-kept.pdf";
  {
    // The block closes the file, so the old contents are on disk before printing is tried.
    QFile old(QString::fromStdString(path));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }
  NotedPages none(0, kA4);
  const SaveResult saved = PrintToPdf(path, none);
  EXPECT_FALSE(saved);
  EXPECT_NE(saved.message.find("print-kept.pdf"), std::string::npos) << saved.message;
  EXPECT_NE(saved.message.find("no pages"), std::string::npos) << saved.message;
  EXPECT_EQ(ReadAll(path), QByteArray("old contents"));
  // A zero, a not-a-number and a negative side. NaN compares false with everything, so a plain
  // "not above zero is bad" test and a "zero or less is bad" test treat it differently.
  for (const PageSize bad : {PageSize{0, 297}, PageSize{210, std::nan("")}, PageSize{-210, 297}}) {
    NotedPages odd(1, bad);
    const SaveResult refused = PrintToPdf(path, odd);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message.find("page size"), std::string::npos) << refused.message;
    // The size is refused before any page is drawn.
    EXPECT_TRUE(odd.drawn.empty());
  }
  EXPECT_EQ(ReadAll(path), QByteArray("old contents"));
}

// clang-format off
struct RangeCase { int first, last; std::vector<int> drawn; bool ok; };
// First and last are counted from 0 and both are included. With three pages, 2..9 becomes 2..2 and
// prints one page, while 5..7 has nothing left to cut to and fails.
const RangeCase kRanges[] = {
    {0, 2, {0, 1, 2}, true},
    {1, 1, {1}, true},
    {2, 9, {2}, true},    // the end is cut to the last page
    {-3, 0, {0}, true},   // the start to the first
    {2, 1, {}, false},    // an empty range
    {5, 7, {}, false},    // past the end
};
// clang-format on

TEST(Printing, PageRangesAreCutToThePagesThereAre) {
  for (const RangeCase& c : kRanges) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    NotedPages pages(3, kA4);
    PrintResult result;
    {
      // The writer finishes the PDF when it is destroyed, so the block must end before the pages
      // in bytes are counted.
      QPdfWriter pdf(&buffer);
      result = PrintPages(pdf, pages, c.first, c.last);
    }
    EXPECT_EQ(result.ok, c.ok) << c.first << ".." << c.last;
    EXPECT_EQ(pages.drawn, c.drawn) << c.first << ".." << c.last;
    // Holds for refused ranges too, where both sides are 0.
    EXPECT_EQ(result.pages, static_cast<int>(c.drawn.size()));
    if (c.ok) {
      EXPECT_EQ(PdfPages(bytes), static_cast<int>(c.drawn.size()));
    } else {
      EXPECT_FALSE(result.message.empty());
    }
  }
}

TEST(Printing, PrinterRangeResolutionAndMarginsAreThePrinters) {
  const std::string path = guitest::RenderDir() + "print-printer-range.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  NotedPages pages(3, kA4);
  PreparePrinter(printer, pages, 15);
  printer.setPrintRange(QPrinter::PageRange);
  // The printer counts pages from 1 and the page source from 0, so 2 to 3 here is drawn as 1 and
  // 2. It is set after PreparePrinter so that PrintPages finds this range.
  printer.setFromTo(2, 3);
  const PrintResult result = PrintPages(printer, pages);
  ASSERT_TRUE(result) << result.message;
  EXPECT_EQ(pages.drawn, (std::vector<int>{1, 2}));
  EXPECT_DOUBLE_EQ(pages.ppi, printer.resolution());
  EXPECT_NEAR(pages.area.right, 1800, 2 * kPointUnits);  // 210 - 2 x 15 mm
  EXPECT_NEAR(pages.area.top, 2670, 2 * kPointUnits);
  EXPECT_EQ(PdfPages(ReadAll(path)), 2);
}

TEST(Printing, PrintDialogPrintsEveryPageOnTheChosenPrinterAndRenders) {
  // The 100 % and 200 % passes run side by side: each prints its own file.
  const std::string path = guitest::RenderDir() + "print-dialog-" +
                           std::to_string(qRound(qApp->devicePixelRatio() * 100)) + ".pdf";
  // A file left by an earlier run could otherwise satisfy the page count at the end.
  QFile::remove(QString::fromStdString(path));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  NotedPages pages(2, kA4);
  bool seen = false;
  // Queued before the call that opens the dialog, because that call does not return until the
  // dialog is closed. The timer fires inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Reached only with a print dialog in front, so the later check on seen shows that one really
    // opened.
    seen = true;
    // The dialog's page limits count from 1, unlike the indices given to DrawPage.
    EXPECT_EQ(dialog->minPage(), 1);
    EXPECT_EQ(dialog->maxPage(), 2);
    EXPECT_TRUE(guitest::SaveRenders(dialog, "print-dialog"));
    dialog->accept();
  });
  PrintResult result;
  EXPECT_TRUE(PrintWithDialog(nullptr, printer, pages, &result)) << result.message;
  EXPECT_TRUE(seen);
  EXPECT_EQ(result.pages, 2);
  EXPECT_EQ(PdfPages(ReadAll(path)), 2);
}

TEST(Printing, CancelledDialogPrintsNothing) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(guitest::RenderDir() + "print-cancelled.pdf"));
  NotedPages pages(2, kA4);
  QTimer::singleShot(0, [] {
    // Rejecting stands for the user pressing Cancel. The call must then return false, draw no page
    // and still leave a message.
    if (QWidget* w = QApplication::activeModalWidget()) qobject_cast<QDialog*>(w)->reject();
  });
  PrintResult result;
  EXPECT_FALSE(PrintWithDialog(nullptr, printer, pages, &result));
  EXPECT_TRUE(pages.drawn.empty());
  EXPECT_FALSE(result.message.empty());
}

TEST(Printing, PreviewShowsEveryPageAndRenders) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  NotedPages pages(2, kA4);
  // Declared after the printer and the pages, so the preview is destroyed before either of them.
  const auto preview = MakePrintPreview(nullptr, printer, pages);
  preview->resize(640, 480);
  // Shown without a blocking loop, so the test goes on and has to drive the events itself.
  preview->show();
  auto* view = preview->findChild<QPrintPreviewWidget*>();
  ASSERT_NE(view, nullptr);
  // Makes the preview ask for its pages again, which draws them through the page source; the
  // events still waiting are then handled before anything is counted.
  view->updatePreview();
  QApplication::processEvents();
  EXPECT_EQ(view->pageCount(), 2);
  // A preview may generate its pages more than once, so the list is checked only for not being
  // empty, and the page count is taken from the view.
  EXPECT_FALSE(pages.drawn.empty());
  EXPECT_TRUE(guitest::SaveRenders(preview.get(), "print-preview"));
  preview->close();
}

}  // namespace
