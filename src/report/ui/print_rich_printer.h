#pragma once
// The rich-text printer: prints a QTextDocument page by page on a QPrinter,
// or draws the same pages as pictures for the print preview. Every page gets
// a header line, an optional logo, a footer line and optional frame lines
// round the text area, inside margins in millimetres or inches. A small
// progress window shows what is being done.
//
// The document is laid out for the printer's resolution: its text width is
// the text area, its page height the text area's height, so that the layout
// breaks the text into pages itself.
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPicture>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "report/print_layout.h"

class QLabel;
class QMdiArea;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class QTextDocument;

namespace kalorvisto {

class TRichPreviewForm;

// The progress window: a stay-on-top tool window without border icons.
class TRichPrntProgDlg : public QWidget {
  Q_OBJECT
 public:
  explicit TRichPrntProgDlg(QWidget* parent = nullptr);
  QLabel *lblStatus, *lblTitle, *lblPageNumDesc, *lblPageNumber;
};

class TRichPrinter {
 public:
  // `printer` is the platform printer; it must outlive this object.
  explicit TRichPrinter(QPrinter& printer);
  // The same pages into a PDF file (no preview); the writer's whole page is
  // the printable area.
  explicit TRichPrinter(QPdfWriter& pdf);
  ~TRichPrinter();
  TRichPrinter(const TRichPrinter&) = delete;
  TRichPrinter& operator=(const TRichPrinter&) = delete;

  // Margins, logo rectangle, header/footer texts and formats, frame lines,
  // border offset and unit (all lengths in the measure unit).
  RichPrintLayout& Layout() { return layout_; }
  const RichPrintLayout& Layout() const { return layout_; }
  TMeasureUnit MeasureUnit() const { return layout_.MeasureUnit(); }
  void SetMeasureUnit(TMeasureUnit unit);

  bool CompressPreview = true;
  bool ShowProgress = true;
  // The footer as the PDF export has it: a double line over the text width
  // and the page counter "n/N" at the left margin, in place of `Footer`.
  bool PageCounterFooter = false;
  // Font of the header and footer lines [Courier New, 10 points].
  QFont Font_HeaderFooter;

  // The logo; a null image means no logo. Setting it copies the picture.
  void SetBitmapLogo(const QImage& logo) { logo_ = logo.copy(); }

  // Read and written through the printer; refused while printing.
  QString Title() const;
  void SetTitle(const QString& title);
  QPageLayout::Orientation Orientation() const;
  void SetOrientation(QPageLayout::Orientation orientation);

  int LineNumber() const { return 0; }  // no line counting in rich-text printing

  // Prints the document; page numbers count from `startPage`. `fromPage` to
  // `toPage` (1-based, of the document's pages; 0 for either end: from the
  // first or to the last) is the range printed. Throws ELinePrinter when the
  // printer fails.
  void PrintRichEdit(const QTextDocument& document, int startPage, int fromPage = 0, int toPage = 0);
  // The pages the document takes as PrintRichEdit lays it out now.
  int PageCount(const QTextDocument& document);
  // Opens a new print preview (in `area` when given, else in the main
  // window's workspace when there is one, else as a window of its own) and
  // draws all pages into it. The window frees itself when closed.
  TRichPreviewForm* PrintRichEditPreview(const QTextDocument& document, QMdiArea* area = nullptr);

  // The stored margins, unit and orientation under "RichPrint.Settings",
  // when there are any; otherwise the current ones are applied again.
  void ReadIniFile();
  // Takes the printer's page again and re-applies every length.
  void Refresh();

  // Pages of the last print or preview.
  int PagesProduced() const { return pagesProduced_; }

 private:
  void BeginDoc();
  void NewPage();
  void EndDoc();
  void DecoratePage();
  // One header (header true) or footer line at its place on the page.
  void WriteTableLine(const std::string& line, const std::string& format, bool header);
  void PrepareFont();
  void ShowStatus(const QString& status);
  void MakePreviewMap();
  void StorePreviewPage(bool lastPage);
  void UpdateMetrics();
  void PrepareDocument();
  std::unique_ptr<QTextDocument> LaidOut(const QTextDocument& document, int& pageHeight);
  void DrawPageCounter();
  int TextWidth(const std::string& text) const;
  // The logo is drawn only under a header line.
  bool LogoShown() const { return !layout_.Header.empty() && !logo_.isNull(); }

  QPagedPaintDevice& device_;
  QPrinter* printer_ = nullptr;
  QPdfWriter* pdf_ = nullptr;
  int totalPages_ = 1;
  RichPrintLayout layout_;
  QImage logo_;
  int pageNumber_ = 1;
  int pagesProduced_ = 0;
  bool previewing_ = false;
  QFont drawFont_;
  int lineHeight_ = 0;
  int ascent_ = 0;
  QPainter* canvas_ = nullptr;
  std::unique_ptr<QPainter> printerPainter_;
  std::unique_ptr<QPicture> previewPage_;
  std::unique_ptr<QPainter> previewPainter_;
  QPointer<TRichPreviewForm> preview_;
  QPointer<TRichPrntProgDlg> progress_;
};

// Pages the document would need when laid out as `TRichPrinter` lays it out
// on `printer`'s text area of `width` × `height` pixels: the page of the last
// character that is not a blank or a paragraph mark, at least one. A page
// ends before the first line that would not fit on it whole, so that no
// line is cut at a page foot; a line taller than a page has pages of its
// own.
int RichTextPageCount(const QTextDocument& laidOut, double pageHeight);

}  // namespace kalorvisto
