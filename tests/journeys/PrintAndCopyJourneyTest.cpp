// Journey: the report and a worksheet printed to PDF files through the print dialog, the page chosen in
// Print Setup printed on, and a plot copied to the clipboard as PNG and SVG.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPageLayout>
#include <QPrintDialog>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "app/CMainFrame.h"
#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "controls/PageSetupDialog.h"
#include "tests/journeys/DesignJourney.h"

namespace {

namespace fs = std::filesystem;

// The pages of a PDF file: its page objects ("/Type /Page", not "/Pages").
int PdfPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.rfind("%PDF-", 0) != 0) return -1;
  const std::regex page("/Type\\s*/Page[^s]");
  return static_cast<int>(
      std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

// The first page's paper in points, from its "/MediaBox [x0 y0 x1 y1]"; empty when the file has none.
QSizeF PdfPaper(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::smatch box;
  const std::regex mediaBox(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
  if (!std::regex_search(bytes, box, mediaBox)) return {};
  return {std::stod(box[3]) - std::stod(box[1]), std::stod(box[4]) - std::stod(box[2])};
}

class PrintAndCopy : public DesignJourney {
 protected:
  // File > Print with the sheet in front; in the dialog the PDF printer with the file's name, then Print.
  void PrintToPdf(const std::string& sheet, const std::string& pdf) {
    ASSERT_TRUE(ClickTab(sheet));
    hands.OnDialog<QPrintDialog>("print to a PDF file", [pdf](QPrintDialog& d) {
      auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
      ASSERT_NE(printers, nullptr);
      const int pdfPrinter = printers->findText(QStringLiteral("Print to File (PDF)"));
      ASSERT_GE(pdfPrinter, 0);
      printers->setFocus();
      while (printers->currentIndex() != pdfPrinter) {
        const int before = printers->currentIndex();
        QTest::keyClick(printers, printers->currentIndex() < pdfPrinter ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(before, printers->currentIndex());
      }
      auto* file = d.findChild<QLineEdit*>(QStringLiteral("filename"));
      ASSERT_NE(file, nullptr);
      ASSERT_TRUE(file->isEnabled());
      file->setFocus();
      file->selectAll();
      QTest::keyClicks(file, QString::fromStdString(pdf));
      guitest::SaveRenders(&d, "journey-print-dialog");
      EXPECT_TRUE(journey::ClickButton(d, "Print"));
    });
    ASSERT_TRUE(journey::ChooseMenu(Frame(), "File", "Print..."))
        << "File > Print is not offered on " << sheet;
    ASSERT_TRUE(hands.WaitDone()) << hands.Failures().front();
  }
};

TEST_F(PrintAndCopy, TheReportAndAWorksheetPrintToPdfAndAPlotCopiesAsPngAndSvgRender) {
  ASSERT_TRUE(OpenTutorialCopy());
  const std::string report = dirs.Path("report.pdf");
  const std::string sheet = dirs.Path("freqdomain.pdf");
  PrintToPdf("Report", report);
  PrintToPdf("FreqDomain", sheet);
  const int reportPages = PdfPages(report), sheetPages = PdfPages(sheet);
  EXPECT_GE(reportPages, 1) << "the report as printed";
  EXPECT_GE(sheetPages, 1) << "the worksheet as printed";
  EXPECT_GE(reportPages + sheetPages, 2);
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
  Render("printed");

  // A click on the open-loop plot selects it; Edit > Copy puts its picture on the clipboard.
  ASSERT_TRUE(ClickTab("FreqDomain"));
  auto* view = dynamic_cast<CYAView*>(WorkbookView()->ActivePageView());
  ASSERT_NE(view, nullptr);
  QApplication::clipboard()->clear();
  const QPoint onPlot(view->viewport()->width() / 4, view->viewport()->height() / 4);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onPlot);
  ASSERT_EQ(CYAView::kSelection, view->GetMode()) << "the click selected nothing";
  Render("plot-selected");
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "Edit", "Copy"));
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->hasImage()) << copied->formats().join(' ').toStdString();
  const QImage png = qvariant_cast<QImage>(copied->imageData());
  EXPECT_GT(png.width(), 100);
  EXPECT_GT(png.height(), 100);
  const QByteArray svg = copied->data(QStringLiteral("image/svg+xml"));
  EXPECT_TRUE(svg.contains("<svg")) << copied->formats().join(' ').toStdString();
}

// File > Print Setup opens the page set-up on the printer the program prints with; the paper and
// orientation chosen there are the page the next worksheet prints on (A5 turned: 210 mm by 148 mm, 595 by
// 420 points), where the sheet alone would print on A4.
TEST_F(PrintAndCopy, ThePageChosenInPrintSetupIsThePagePrintedAndRenders) {
  ASSERT_TRUE(OpenTutorialCopy());
  const std::string plain = dirs.Path("plain.pdf"), chosen = dirs.Path("chosen.pdf");
  PrintToPdf("FreqDomain", plain);
  const QSizeF a4 = PdfPaper(plain);
  EXPECT_NEAR(std::max(a4.width(), a4.height()), 842, 2) << "the sheet alone prints on A4";

  hands.OnDialog<PageSetupDialog>("A5, landscape, 20 mm margins", [](PageSetupDialog& d) {
    auto* paper = d.Paper();
    paper->setFocus();
    const int a5 = paper->findText(QStringLiteral("A5"));
    ASSERT_GE(a5, 0);
    while (paper->currentIndex() != a5)
      QTest::keyClick(paper, paper->currentIndex() < a5 ? Qt::Key_Down : Qt::Key_Up);
    QTest::mouseClick(d.Orientation()->button(QPageLayout::Landscape), Qt::LeftButton);
    for (int side = 0; side < 4; ++side) {
      d.Margin(side)->selectAll();
      QTest::keyClicks(d.Margin(side), QStringLiteral("20"));
    }
    guitest::SaveRenders(&d, "journey-page-setup");
    EXPECT_TRUE(journey::ClickButton(d, "OK"));
  });
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "File", "Print Setup..."));
  ASSERT_TRUE(hands.WaitDone()) << hands.Failures().front();
  PrintToPdf("FreqDomain", chosen);
  const QSizeF a5 = PdfPaper(chosen);
  EXPECT_NEAR(a5.width(), 595, 2);
  EXPECT_NEAR(a5.height(), 420, 2);
  EXPECT_GE(PdfPages(chosen), 1);
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
}

}  // namespace
