// The rich-text printer on a PDF printer at 600 dpi: pages, header, footer,
// frame lines and logo, and the pages a document needs.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>

#include "platform/settings.h"
#include "platform/ui/rtf_text_document.h"
#include "report/print_settings.h"
#include "report/ui/preview_form.h"
#include "report/ui/print_messages.h"
#include "report/ui/print_rich_printer.h"
#include "report/ui/print_test_support.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;

class RichPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInMemorySettings();
    SetPrintErrorRecorder([this](const QString& m) { messages_ << m; });
    ASSERT_TRUE(dir_.isValid());
  }
  void TearDown() override { SetPrintErrorRecorder(nullptr); }
  QString Pdf(const QString& name) const { return dir_.path() + "/" + name; }

  // The editor's set-up of the printer.
  static void EditorSetup(TRichPrinter& rp) {
    RichPrintLayout& l = rp.Layout();
    l.SetMarginTop(30);
    l.SetMarginBottom(15.9173333333333);
    l.SetMarginLeft(25);
    l.SetMarginRight(15);
    l.HeaderFormat = ">  90";
    l.Footer = "Pagina {$PAGE}";
    l.FooterFormat = ">  90";
    l.PageBorders = pbAll;
    rp.SetTitle("Kalorvisto -- Calculation of temperature distribution -- ");
  }
  // The document as the editor's PDF command writes it, with or without
  // its page counter footer.
  static void ExportPdf(const QString& file, const QTextDocument& doc, bool pageCounter) {
    QPdfWriter pdf(file);
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    TRichPrinter rp(pdf);
    EditorSetup(rp);
    rp.PageCounterFooter = pageCounter;
    rp.PrintRichEdit(doc, 1);
  }

  QTemporaryDir dir_;
  QStringList messages_;
};

TEST_F(RichPrinterTest, MultiPageReportToPdfHasEveryLineOnceWithHeaderFooterAndFrame) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  const QString file = Pdf("report.pdf");
  auto printer = PdfPrinter(file);
  TRichPrinter rp(*printer);
  EditorSetup(rp);
  const int lines = 150;
  auto doc = ReportDocument(lines);
  rp.PrintRichEdit(*doc, 1);

  const int pages = PdfPageCount(file);
  ASSERT_GE(pages, 3);
  EXPECT_EQ(rp.PagesProduced(), pages);
  std::vector<int> seen(lines + 1, 0);
  const QRegularExpression node("node (\\d+):");
  for (int p = 1; p <= pages; ++p) {
    const QString text = PdfPageText(file, p);
    EXPECT_TRUE(text.contains(QString("Pagina %1").arg(p))) << "page " << p;
    EXPECT_FALSE(text.contains(QString("Pagina %1").arg(p + 1))) << "page " << p;
    EXPECT_TRUE(text.contains("Kalorvisto -- Calculation")) << "page " << p;
    for (auto it = node.globalMatch(text); it.hasNext();) ++seen[it.next().captured(1).toInt()];
  }
  // No line lost or cut at a page boundary, none printed twice, also not
  // hidden beyond the text area where a PDF's text layer still holds it.
  for (int i = 1; i <= lines; ++i) EXPECT_EQ(seen[i], 1) << "line " << i;

  // The frame: 2 mm outside the text area left, right and top, 4 mm below.
  const int dpi = 100;
  const QImage page = PdfPageImage(file, 1, dpi, dir_.path());
  ASSERT_FALSE(page.isNull());
  auto px = [&](double mm) { return static_cast<int>(mm / 25.4 * dpi); };
  auto darkNear = [&](int x, int y, bool vertical) {
    for (int d = -1; d <= 1; ++d) {
      const int xx = vertical ? x + d : x, yy = vertical ? y : y + d;
      if (qGray(page.pixel(xx, yy)) < 128) return true;
    }
    return false;
  };
  const int midY = px(150), midX = px(100);
  EXPECT_TRUE(darkNear(px(23), midY, true));           // left
  EXPECT_TRUE(darkNear(px(210 - 15 + 2), midY, true));  // right
  EXPECT_TRUE(darkNear(midX, px(28), false));           // top
  EXPECT_TRUE(darkNear(midX, px(297 - 15.9173333 + 4), false));  // bottom, two offsets
  EXPECT_FALSE(darkNear(px(20), midY, true));           // nothing left of the frame
  EXPECT_TRUE(messages_.isEmpty());
}

// The PDF export's text layer holds each line of the report once: a line
// at a page break is not also on the page before or after, outside its text
// area (copied out of the PDF, a table got rows twice), neither for a
// paragraph of one line nor for one that wraps over the page break.
TEST_F(RichPrinterTest, ThePdfsTextHoldsEachLineOnce) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  const QString file = Pdf("export.pdf");
  auto words = ReportDocument(40);
  QTextCursor c(words.get());
  c.movePosition(QTextCursor::End);
  c.insertBlock();
  for (int i = 1; i <= 2500; ++i) c.insertText(QString("w%1 ").arg(i, 4, 10, QChar('0')));
  QTextDocument report;
  ASSERT_TRUE(LoadRichTextFile(KALORVISTO_SOURCE_DIR "/tests/report/data/wall_en_fixed.tmu", report));
  for (QTextDocument* doc : {words.get(), &report}) {
    ExportPdf(file, *doc, true);
    const int pages = PdfPageCount(file);
    ASSERT_GE(pages, 3);
    // Every paragraph (its text without blanks, letter-spaced headings
    // included) as often in the PDF as in the report.
    auto compact = [](QString t) { return t.remove(QRegularExpression("\\s")); };
    QString inPdf;
    for (int p = 1; p <= pages; ++p) inPdf += compact(PdfPageText(file, p));
    QString inReport;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) inReport += compact(b.text());
    const QRegularExpression word("w(\\d{4})");
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      const QString line = compact(b.text());
      if (line.size() < 12 || line.size() > 200) continue;
      EXPECT_EQ(inPdf.count(line), inReport.count(line)) << b.text().toStdString();
    }
    if (doc == words.get()) {
      std::vector<int> seen(2501, 0);
      for (auto it = word.globalMatch(inPdf); it.hasNext();) ++seen[it.next().captured(1).toInt()];
      for (int i = 1; i <= 2500; ++i) EXPECT_EQ(seen[i], 1) << "word " << i;
    }
  }
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(RichPrinterTest, ReportFileOfACalculationPrintsWholeWithItsFooters) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  QTextDocument doc;
  ASSERT_TRUE(LoadRichTextFile(KALORVISTO_SOURCE_DIR "/tests/report/data/wall_en_fixed.tmu", doc));
  const QString file = Pdf("wall.pdf");
  auto printer = PdfPrinter(file);
  TRichPrinter rp(*printer);
  EditorSetup(rp);
  rp.PrintRichEdit(doc, 1);
  const int pages = PdfPageCount(file);
  ASSERT_GE(pages, 1);
  QString all;
  for (int p = 1; p <= pages; ++p) {
    const QString text = PdfPageText(file, p);
    EXPECT_TRUE(text.contains(QString("Pagina %1").arg(p))) << p;
    all += PdfPageText(file, p, 30, 297 - 15.9173333);
  }
  all.remove(QRegularExpression("\\s"));  // letter-spaced headings come back in any spacing
  EXPECT_TRUE(all.contains("Kalorvisto****--1D--"));
  EXPECT_TRUE(all.contains("--INPUTDATA--"));
  EXPECT_TRUE(PdfPageText(file, pages).contains("*** End of calculation"));
}

TEST_F(RichPrinterTest, APrinterThatCannotStartRaisesAndLeavesNoProgressWindow) {
  const QString file = dir_.path() + "/no/such/folder/x.pdf";
  auto printer = PdfPrinter(file);
  TRichPrinter rp(*printer);
  auto doc = ReportDocument(5);
  try {
    rp.PrintRichEdit(*doc, 1);
    ADD_FAILURE() << "no failure raised";
  } catch (const ELinePrinter& e) {
    // The file it would write is tried first, and named.
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + file.toStdString() + "\". " + Txt(2101));
  }
  EXPECT_EQ(printer->outputFileName(), file);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<TRichPrntProgDlg*>(w) != nullptr && w->isVisible());
  // Not left in the printing state: the margins can change.
  EXPECT_NO_THROW(rp.Layout().SetMarginTop(20));
}

TEST_F(RichPrinterTest, EmptyTextPrintsOnePageOfDecorationAndStartPageCounts) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  const QString file = Pdf("empty.pdf");
  auto printer = PdfPrinter(file);
  TRichPrinter rp(*printer);
  rp.SetTitle("Only decoration");
  QTextDocument empty;
  rp.PrintRichEdit(empty, 5);
  EXPECT_EQ(PdfPageCount(file), 1);
  const QString text = PdfPageText(file, 1);
  EXPECT_TRUE(text.contains("Page 5"));  // the default footer
  EXPECT_TRUE(text.contains("Only decoration"));
}

TEST_F(RichPrinterTest, TrailingParagraphMarksStartNoPageButALastPictureDoes) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setResolution(300);
  auto layOut = [&](QTextDocument& doc) {
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(2000, 2500));
  };
  // Fill the first page to its last line.
  auto fullPage = [&] {
    auto doc = ReportDocument(1);
    layOut(*doc);
    QTextCursor c(doc.get());
    c.movePosition(QTextCursor::End);
    // Bounded: a page that never fills fails the test instead of hanging it.
    for (int lines = 0; doc->pageCount() == 1 && lines < 100000; ++lines) {
      c.insertBlock();
      c.insertText("filler");
    }
    EXPECT_GT(doc->pageCount(), 1);
    // The last filler went over: take it and its paragraph mark back.
    c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.deletePreviousChar();
    return doc;
  };
  {
    auto doc = fullPage();
    ASSERT_EQ(doc->pageCount(), 1);
    QTextCursor c(doc.get());
    c.movePosition(QTextCursor::End);
    for (int i = 0; i < 5; ++i) c.insertBlock();
    c.insertText("   ");
    ASSERT_GE(doc->pageCount(), 2);  // blanks and paragraph marks spill over
    EXPECT_EQ(RichTextPageCount(*doc, 2500), 1);
  }
  {
    auto doc = fullPage();
    QTextCursor c(doc.get());
    c.movePosition(QTextCursor::End);
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    doc->addResource(QTextDocument::ImageResource, QUrl("fig1"), picture);
    c.insertBlock();
    QTextImageFormat f;
    f.setName("fig1");
    f.setWidth(40);
    f.setHeight(40);
    c.insertImage(f);  // one character, a picture, on the next page
    c.insertBlock();
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_EQ(RichTextPageCount(*doc, 2500), 2);
  }
  QTextDocument empty;
  layOut(empty);
  EXPECT_EQ(RichTextPageCount(empty, 2500), 1);
}

// The preview page 0 drawn into an image of the whole sheet at 1/4 scale.
QImage PreviewPageImage(TRichPreviewForm& form) {
  QPicture page;
  EXPECT_TRUE(form.ReadPage(0, page));
  QImage image(form.PreviewPaperWidth / 4, form.PreviewPaperHeight / 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  PlayPagePicture(p, page, QRectF(QPointF(0, 0), image.size()), QSize(form.PreviewPaperWidth, form.PreviewPaperHeight));
  return image;
}

// A picture wider than the text column, as a screen shot pasted into the
// report is (852 pixels on an A4 page): on paper, in the preview and in the
// PDF export it is drawn whole at the column's width, with its own
// proportions, instead of being cut at the right margin.
enum class PageOutput { Printer, Preview, PdfExport };

struct WidePictureCase {
  const char* name;
  PageOutput output;
};

class RichPrinterWidePictureTest : public RichPrinterTest, public ::testing::WithParamInterface<WidePictureCase> {
 protected:
  // Page 1 of `doc` as the output draws it, in colour, the whole sheet.
  QImage PageOne(const QTextDocument& doc) {
    const QString file = Pdf("wide.pdf");
    switch (GetParam().output) {
      case PageOutput::Printer: {
        auto printer = PdfPrinter(file, 300);
        TRichPrinter rp(*printer);
        EditorSetup(rp);
        rp.PrintRichEdit(doc, 1);
        break;
      }
      case PageOutput::Preview: {
        auto printer = PdfPrinter(Pdf("unused.pdf"), 300);
        TRichPrinter rp(*printer);
        EditorSetup(rp);
        TRichPreviewForm* form = rp.PrintRichEditPreview(doc);
        if (form == nullptr) return {};
        const QImage page = PreviewPageImage(*form);
        form->close();
        return page;
      }
      case PageOutput::PdfExport:
        ExportPdf(file, doc, false);
        break;
    }
    return PdfPageImage(file, 1, 100, dir_.path(), false);
  }
};

TEST_P(RichPrinterWidePictureTest, IsScaledDownToTheColumnWhole) {
  if (GetParam().output != PageOutput::Preview && !HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  // Red, with a blue band at its right end that a cut would lose.
  QImage picture(852, 300, QImage::Format_RGB32);
  picture.fill(Qt::red);
  {
    QPainter p(&picture);
    p.fillRect(QRect(792, 0, 60, 300), Qt::blue);
  }
  auto doc = ReportDocument(2);
  // Lines not wrapped, as the editor shows them.
  QTextOption noWrap = doc->defaultTextOption();
  noWrap.setWrapMode(QTextOption::NoWrap);
  doc->setDefaultTextOption(noWrap);
  QTextCursor c(doc.get());
  c.movePosition(QTextCursor::End);
  // 10 points in, as the editor puts every paragraph.
  QTextBlockFormat indented;
  indented.setLeftMargin(10 * 4.0 / 3.0);
  c.insertBlock(indented);
  InsertImageAtCursor(c, picture);
  // Text right after the picture, in its paragraph, and an empty line.
  c.insertText("Example: segmented tunnel lining");
  c.insertBlock();
  c.insertBlock();
  c.insertText("After the picture");
  const QImage page = PageOne(*doc);
  ASSERT_FALSE(page.isNull());
  const double pxPerMm = page.width() / 210.0;
  QRect red, blue;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor col = page.pixelColor(x, y);
      if (col.red() > 200 && col.green() < 80 && col.blue() < 80) red |= QRect(x, y, 1, 1);
      if (col.blue() > 200 && col.red() < 80 && col.green() < 80) blue |= QRect(x, y, 1, 1);
    }
  ASSERT_FALSE(red.isEmpty());
  ASSERT_FALSE(blue.isEmpty()) << "the right end of the picture is cut";
  const QRect drawn = red | blue;
  // The text column runs from 25 mm to 195 mm of the sheet: the picture
  // starts at the paragraph's indent and ends at the right margin.
  EXPECT_GT(drawn.left(), 25 * pxPerMm);
  EXPECT_LT(drawn.left(), 30 * pxPerMm);
  EXPECT_LE(drawn.right(), 195 * pxPerMm + 1);
  EXPECT_GE(drawn.right(), 194 * pxPerMm);
  EXPECT_NEAR(double(drawn.width()) / drawn.height(), 852.0 / 300.0, 0.06);
  EXPECT_NEAR(double(blue.width()) / drawn.width(), 60.0 / 852.0, 0.01);
  // The text beside the picture goes on to the next line, within the
  // column, instead of running past the margin.
  int dark = 0;
  for (int y = drawn.bottom() + 1; y < drawn.bottom() + 4 * pxPerMm; ++y)
    for (int x = static_cast<int>(25 * pxPerMm); x < 195 * pxPerMm; ++x) {
      const QColor col = page.pixelColor(x, y);
      dark += std::max({col.red(), col.green(), col.blue()}) < 100;
    }
  EXPECT_GT(dark, 20);
  // The editor's own text is left as it was.
  const QTextImageFormat own = doc->findBlockByNumber(2).begin().fragment().charFormat().toImageFormat();
  EXPECT_EQ(own.width(), 852);
  EXPECT_TRUE(messages_.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Outputs, RichPrinterWidePictureTest,
                         ::testing::Values(WidePictureCase{"Printer", PageOutput::Printer},
                                           WidePictureCase{"Preview", PageOutput::Preview},
                                           WidePictureCase{"PdfExport", PageOutput::PdfExport}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichPrinterTest, LogoOnlyWithAHeaderLine) {
  auto printer = PdfPrinter(Pdf("unused.pdf"), 300);
  TRichPrinter rp(*printer);
  QImage logo(50, 40, QImage::Format_RGB32);
  logo.fill(Qt::red);
  rp.SetBitmapLogo(logo);
  rp.Layout().LogoLeft = 10;
  rp.Layout().LogoWidth = 30;
  rp.Layout().LogoHeight = 20;
  auto doc = ReportDocument(3);
  auto countRed = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb c = img.pixel(x, y);
        n += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
      }
    return n;
  };
  for (bool withHeader : {true, false}) {
    rp.Layout().Header = withHeader ? "{$TITLE}" : "";
    TRichPreviewForm* form = rp.PrintRichEditPreview(*doc);
    ASSERT_NE(form, nullptr);
    const QImage page = PreviewPageImage(*form);
    // 30 x 20 mm of logo scaled to the text area is far more than 100 px
    // at this scale; without a header line there is none.
    if (withHeader) EXPECT_GT(countRed(page), 100);
    else EXPECT_EQ(countRed(page), 0);
    form->close();
  }
}

// The editor's page with its 12 pt header and a 25 x 20 mm logo: the title,
// too long for the 90 mm column, ends at a whole word, and the first line of
// the text starts clear below the logo.
TEST_F(RichPrinterTest, EditorPageHeaderIsWholeAndTextStartsBelowTheLogo) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  const QString file = Pdf("editor.pdf");
  auto printer = PdfPrinter(file, 300);
  TRichPrinter rp(*printer);
  EditorSetup(rp);
  rp.Layout().PageBorders = 0;
  rp.Font_HeaderFooter.setPointSize(12);
  QImage logo(50, 40, QImage::Format_RGB32);
  logo.fill(Qt::red);
  rp.SetBitmapLogo(logo);
  auto doc = ReportDocument(3);
  rp.PrintRichEdit(*doc, 1);
  const QString title = rp.Title();
  const QString header = PdfPageText(file, 1, 0, 25).simplified();
  ASSERT_FALSE(header.isEmpty());
  // The 90 mm column of the editor's format is too narrow for the title: it
  // reaches to the right margin and the whole title stands in the header.
  EXPECT_EQ(header, title.simplified()) << header.toStdString();

  TRichPreviewForm* form = rp.PrintRichEditPreview(*doc);
  ASSERT_NE(form, nullptr);
  const QImage page = PreviewPageImage(*form);  // 75 pixels per inch
  form->close();
  auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
  auto dark = [](QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; };
  int logoTop = -1, logoBottom = -1, textTop = -1;
  for (int y = 0; y < page.height() && textTop < 0; ++y) {
    bool anyRed = false, anyDark = false;
    for (int x = 0; x < page.width(); ++x) {
      anyRed = anyRed || red(page.pixel(x, y));
      anyDark = anyDark || dark(page.pixel(x, y));
    }
    if (anyRed) {
      if (logoTop < 0) logoTop = y;
      logoBottom = y;
    }
    if (anyDark && logoTop >= 0 && y > logoTop + 2 && textTop < 0) textTop = y;
  }
  ASSERT_GE(logoTop, 0);
  ASSERT_GE(textTop, 0);
  // Two border offsets (4 mm, 12 px here) less the blank above the letters.
  EXPECT_GE(textTop - logoBottom, 8) << "logo " << logoTop << "-" << logoBottom << ", text at " << textTop;
}

TEST_F(RichPrinterTest, MarginsFollowThePrinterAndTheStoredSettings) {
  auto printer = PdfPrinter(Pdf("unused.pdf"), 600);
  printer->setPageMargins(QMarginsF(10, 12, 8, 6), QPageLayout::Millimeter);
  TRichPrinter rp(*printer);
  EXPECT_NEAR(rp.Layout().GutterLeft(), 10, 0.2);
  EXPECT_NEAR(rp.Layout().GutterTop(), 12, 0.2);
  EXPECT_NEAR(rp.Layout().GutterRight(), 8, 0.2);
  EXPECT_NEAR(rp.Layout().GutterBottom(), 6, 0.2);
  rp.Layout().SetMarginLeft(5);
  EXPECT_NEAR(rp.Layout().MarginLeft(), rp.Layout().GutterLeft(), 1e-9);

  // Stored in inches, landscape: taken in their own unit.
  WriteDoubleSetting("Marges", "MarginLeft", 1.0, kRichPrintRoot);
  WriteDoubleSetting("Marges", "MarginTop", 1.5, kRichPrintRoot);
  WriteDoubleSetting("Marges", "MarginBottom", 1.0, kRichPrintRoot);
  WriteDoubleSetting("Marges", "MarginRight", 0.75, kRichPrintRoot);
  WriteIntSetting("Marges", "CodeMeasurement", 2, kRichPrintRoot);
  WriteIntSetting("Marges", "CodeDirection", 2, kRichPrintRoot);
  rp.ReadIniFile();
  EXPECT_EQ(rp.MeasureUnit(), TMeasureUnit::muInches);
  EXPECT_EQ(rp.Orientation(), QPageLayout::Landscape);
  EXPECT_DOUBLE_EQ(rp.Layout().MarginTop(), 1.5);
  EXPECT_GT(rp.Layout().PhysicalPageWidth(), rp.Layout().PhysicalPageHeight());
  // Never written by the printer.
  EXPECT_FALSE(Settings().SubkeyExists(kRichPrintRoot, "Compress"));
}

}  // namespace
}  // namespace kalorvisto
