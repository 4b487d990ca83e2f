#include "report/ui/print_rich_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "report/print_settings.h"
#include "report/ui/preview_form.h"
#include "platform/ui/print_to_file.h"
#include "platform/ui/window_links.h"

namespace kalorvisto {
namespace {

constexpr double kDesignDpi = 96.0;

bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator ||
         c == QChar::Nbsp || c == u'\r' || c == u'\n';
}

QMdiArea* DefaultArea() { return Links().workspace ? Links().workspace() : nullptr; }

// A picture wider than the line it stands on (a screen shot pasted into the
// report, say) would run past the right margin and be cut there on paper:
// it is drawn at the line's width instead, its height in proportion. The
// figure commands' own pictures fit already and stay as they are. `doc` is
// laid out on the page; only this copy of the text changes.
void FitWidePictures(QTextDocument& doc) {
  struct Fit {
    int position;
    QTextImageFormat format;
  };
  std::vector<Fit> fits;
  (void)doc.pageCount();  // the whole text laid out, every line in place
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* tl = block.layout();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid() || !frag.charFormat().isImageFormat()) continue;
      const QTextImageFormat format = frag.charFormat().toImageFormat();
      const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
      const double w = format.hasProperty(QTextFormat::ImageWidth) ? format.width() : image.width();
      const double h = format.hasProperty(QTextFormat::ImageHeight) ? format.height() : image.height();
      if (w < 1 || h < 1) continue;
      for (int k = 0; k < frag.length(); ++k) {
        const int at = frag.position() + k - block.position();
        const QTextLine line = tl->lineForTextPosition(at);
        if (!line.isValid()) continue;
        // Drawn width and the room from the line's start to the paragraph's
        // right margin, in the pixels of the page (the line itself grows to
        // hold a picture that is too wide for it).
        const double drawn = line.cursorToX(at + 1) - line.cursorToX(at);
        const double room = doc.pageSize().width() - doc.documentMargin() - tl->position().x() - line.x() -
                            block.blockFormat().rightMargin();
        if (room < 1 || drawn <= room + 0.5) continue;
        const int width = std::max(1, static_cast<int>(std::floor(w * room / drawn)));
        QTextImageFormat fitted = format;
        fitted.setWidth(width);
        fitted.setHeight(std::max(1.0, std::nearbyint(h * width / w)));
        fits.push_back({frag.position() + k, fitted});
      }
    }
  }
  for (const Fit& f : fits) {
    QTextCursor c(&doc);
    c.setPosition(f.position);
    c.setPosition(f.position + 1, QTextCursor::KeepAnchor);
    c.setCharFormat(f.format);
  }
}

// The lines of the laid-out text in order, each with its top and bottom
// from the top of the text, and whether it holds more than blanks and
// paragraph marks.
struct TextLine {
  double top, bottom;
  bool text;
};

std::vector<TextLine> TextLines(const QTextDocument& doc) {
  std::vector<TextLine> lines;
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (!block.isVisible()) continue;
    const QTextLayout* tl = block.layout();
    // The block's rectangle starts where its layout is placed, whatever
    // the first line's own offset in it.
    const double origin = layout->blockBoundingRect(block).top();
    const QString text = block.text();
    for (int i = 0; i < tl->lineCount(); ++i) {
      const QTextLine line = tl->lineAt(i);
      bool filled = false;
      for (int k = line.textStart(); k < line.textStart() + line.textLength() && k < text.size(); ++k)
        filled = filled || !IsBlank(text[k]);
      lines.push_back({origin + line.y(), origin + line.y() + line.height(), filled});
    }
  }
  return lines;
}

// Draws the lines of the laid-out document that begin on the page from
// `top` to `bottom` (the next page's top), and none of the page before or
// after it: the page's clip hides those on paper, but a PDF's text layer
// would hold them (a table copied out of the PDF got rows twice). The text
// layout draws the last line above its clip as well: a paragraph that
// comes over from the page before is drawn here line by line. Pages come in
// order: `from` is where the search for such a paragraph starts, past the
// ones that ended above.
void DrawDocumentPage(QPainter& canvas, QTextDocument& doc, double top, double bottom, int width,
                      QTextFrame::iterator& from) {
  // Half a pixel in from either edge: the layout draws a line that only
  // touches its clip, so a line ending on the page's top edge stays with
  // the page before and one beginning at the next page's top with that one.
  const QRectF band(0, top + 0.5, width, std::max(0.5, bottom - top - 1.0));
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  std::vector<QTextBlock> continued;
  for (QTextFrame::iterator it = from; !it.atEnd(); ++it) {
    const QTextBlock block = it.currentBlock();
    if (!block.isValid() || !block.isVisible()) continue;
    const QRectF r = layout->blockBoundingRect(block);
    if (r.top() >= band.top()) break;
    if (r.bottom() <= band.top()) from = it;
    else continued.push_back(block);
  }
  for (QTextBlock& block : continued) block.setVisible(false);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = band;
  context.palette.setColor(QPalette::Text, Qt::black);
  layout->draw(&canvas, context);
  for (QTextBlock& block : continued) block.setVisible(true);
  for (const QTextBlock& block : continued) {
    const QTextLayout* tl = block.layout();
    const QRectF r = layout->blockBoundingRect(block);
    const QPointF at = r.topLeft();
    const QBrush background = block.blockFormat().background();
    if (background.style() != Qt::NoBrush) canvas.fillRect(r & band, background);
    canvas.setPen(Qt::black);
    for (int i = 0; i < tl->lineCount(); ++i) {
      const QTextLine line = tl->lineAt(i);
      const double lineTop = at.y() + line.y();
      // A line of its own page; or one taller than a page, on each page it
      // runs over.
      if (lineTop + line.height() > band.top() && lineTop < band.bottom() &&
          (lineTop >= top - 0.5 || line.height() > bottom - top))
        line.draw(&canvas, at);
    }
  }
}

class OverrideCursor {
 public:
  OverrideCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~OverrideCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TRichPrntProgDlg::TRichPrntProgDlg(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle("Print Progress");
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
  auto* inner = new QVBoxLayout(bevel);
  lblStatus = new QLabel(bevel);
  lblTitle = new QLabel(bevel);
  lblPageNumDesc = new QLabel("Page Number:", bevel);
  lblPageNumber = new QLabel(bevel);
  auto* pageRow = new QHBoxLayout;
  pageRow->addWidget(lblPageNumDesc);
  pageRow->addWidget(lblPageNumber);
  pageRow->addStretch();
  inner->addWidget(lblStatus);
  inner->addWidget(lblTitle);
  inner->addLayout(pageRow);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(bevel);
  setMinimumWidth(300);
}

namespace {

// Where each page of the laid-out text begins, from the top of the text.
std::vector<double> RichTextPageTops(const QTextDocument& doc, double pageHeight) {
  std::vector<double> tops{0.0};
  const double height = std::max(1.0, pageHeight);
  const std::vector<TextLine> lines = TextLines(doc);
  // Trailing paragraph marks and blanks start no page of their own.
  std::size_t last = lines.size();
  while (last > 0 && !lines[last - 1].text) --last;
  for (std::size_t i = 0; i < last; ++i) {
    const TextLine& line = lines[i];
    // A page ends before the first line that would not fit on it whole, so
    // that no line is cut at a page foot.
    if (line.bottom > tops.back() + height + 0.5 && line.top > tops.back() + 0.5) tops.push_back(line.top);
    // A line taller than a page runs over pages of its own.
    while (line.bottom > tops.back() + height + 0.5) tops.push_back(tops.back() + height);
  }
  return tops;
}

}  // namespace

int RichTextPageCount(const QTextDocument& doc, double pageHeight) {
  return static_cast<int>(RichTextPageTops(doc, pageHeight).size());
}

TRichPrinter::TRichPrinter(QPrinter& printer) : device_(printer), printer_(&printer) {
  Font_HeaderFooter = QFont("Courier New");
  Font_HeaderFooter.setStyleHint(QFont::TypeWriter);
  Font_HeaderFooter.setPointSize(10);
  device_.setPageOrientation(QPageLayout::Portrait);
  UpdateMetrics();
}

TRichPrinter::TRichPrinter(QPdfWriter& pdf) : device_(pdf), pdf_(&pdf) {
  Font_HeaderFooter = QFont("Courier New");
  Font_HeaderFooter.setStyleHint(QFont::TypeWriter);
  Font_HeaderFooter.setPointSize(10);
  device_.setPageOrientation(QPageLayout::Portrait);
  UpdateMetrics();
}

TRichPrinter::~TRichPrinter() {
  if (progress_) delete progress_.data();
}

void TRichPrinter::UpdateMetrics() {
  PrinterMetrics m;
  m.dpiX = device_.logicalDpiX();
  m.dpiY = device_.logicalDpiY();
  QRectF paper, page;
  if (printer_ != nullptr) {
    paper = printer_->paperRect(QPrinter::DevicePixel);
    page = printer_->pageRect(QPrinter::DevicePixel);
  } else {
    const QPageLayout l = device_.pageLayout();
    paper = l.fullRectPixels(pdf_->resolution());
    page = l.paintRectPixels(pdf_->resolution());
  }
  m.physicalWidth = static_cast<int>(std::lround(paper.width()));
  m.physicalHeight = static_cast<int>(std::lround(paper.height()));
  m.offsetX = static_cast<int>(std::lround(page.left() - paper.left()));
  m.offsetY = static_cast<int>(std::lround(page.top() - paper.top()));
  m.printableWidth = static_cast<int>(std::lround(page.width()));
  m.printableHeight = static_cast<int>(std::lround(page.height()));
  layout_.SetMetrics(m);
}

void TRichPrinter::SetMeasureUnit(TMeasureUnit unit) {
  layout_.SetMeasureUnit(unit);
  Refresh();
}

void TRichPrinter::Refresh() {
  if (layout_.Printing()) return;
  UpdateMetrics();
  layout_.Refresh();
}

QString TRichPrinter::Title() const { return printer_ != nullptr ? printer_->docName() : pdf_->title(); }

void TRichPrinter::SetTitle(const QString& title) {
  if (layout_.Printing()) throw ELinePrinter("Unable to change title while printing");
  if (printer_ != nullptr) printer_->setDocName(title);
  else pdf_->setTitle(title);
}

QPageLayout::Orientation TRichPrinter::Orientation() const { return device_.pageLayout().orientation(); }

void TRichPrinter::SetOrientation(QPageLayout::Orientation orientation) {
  if (layout_.Printing()) throw ELinePrinter("Unable to change orientation while printing");
  device_.setPageOrientation(orientation);
  Refresh();
}

void TRichPrinter::ReadIniFile() {
  // Unit first, so that the stored margins are taken in their own unit.
  if (auto stored = ReadStoredPrinterMargins()) {
    layout_.SetMeasureUnit(stored->unit);
    SetOrientation(stored->portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    layout_.SetMarginLeft(stored->left);
    layout_.SetMarginTop(stored->top);
    layout_.SetMarginBottom(stored->bottom);
    layout_.SetMarginRight(stored->right);
  } else {
    Refresh();
  }
}

void TRichPrinter::PrepareFont() {
  // The header font at the same point size on paper as on the screen, in
  // printer pixels, so that it is right on the printer and in the picture.
  drawFont_ = Font_HeaderFooter;
  double points = drawFont_.pointSizeF();
  if (points <= 0) points = drawFont_.pixelSize() * 72.0 / kDesignDpi;
  drawFont_.setPixelSize(std::max(1, static_cast<int>(std::lround(points * layout_.Metrics().dpiY / 72.0))));
  const QFontMetrics fm(drawFont_, &device_);
  lineHeight_ = fm.height() + fm.leading();
  ascent_ = fm.ascent();
  if (canvas_ != nullptr) {
    canvas_->setFont(drawFont_);
    QColor colour = canvas_->pen().color();
    canvas_->setPen(colour == Qt::white ? QColor(Qt::black) : colour);
  }
}

int TRichPrinter::TextWidth(const std::string& text) const {
  return QFontMetrics(drawFont_, &device_).horizontalAdvance(QString::fromStdString(text));
}

void TRichPrinter::ShowStatus(const QString& status) {
  if (ShowProgress && (layout_.Printing() || previewing_)) {
    if (!progress_) {
      progress_ = new TRichPrntProgDlg();
      progress_->setAttribute(Qt::WA_DeleteOnClose);
      if (QScreen* screen = QGuiApplication::primaryScreen()) {
        progress_->adjustSize();
        progress_->move(screen->availableGeometry().center() - progress_->rect().center());
      }
    }
    if (progress_->isHidden()) progress_->show();
    if (!status.isEmpty()) progress_->lblStatus->setText(status);
    progress_->lblTitle->setText(Title());
    progress_->lblPageNumber->setText(QString::number(pageNumber_));
    progress_->repaint();
  } else if (progress_) {
    progress_->close();
  }
}

void TRichPrinter::PrepareDocument() {
  if (layout_.SaveMargins) ReadIniFile();
  UpdateMetrics();
  PrepareFont();
}

void TRichPrinter::BeginDoc() {
  if (!previewing_) {
    printerPainter_ = std::make_unique<QPainter>();
    if (!printerPainter_->begin(&device_)) {
      printerPainter_.reset();
      throw ELinePrinter("Not be able to start the printing.");
    }
    canvas_ = printerPainter_.get();
    layout_.SetPrinting(true);
  }
  PrepareFont();
  ShowStatus(previewing_ ? "Preparing to Print Preview" : "Preparing to Print");
  DecoratePage();
}

void TRichPrinter::NewPage() {
  if (!previewing_ && !device_.newPage()) throw ELinePrinter("Not be able to print a new page.");
  ++pageNumber_;
  if (previewing_) StorePreviewPage(false);
  DecoratePage();
}

void TRichPrinter::EndDoc() {
  ShowStatus(previewing_ ? "Finished Preparing Preview" : "Finished Printing");
  bool failed = false;
  if (printerPainter_) {
    failed = !printerPainter_->end();
    printerPainter_.reset();
    canvas_ = nullptr;
    layout_.SetPrinting(false);
  }
  if (previewing_) {
    StorePreviewPage(true);
    previewing_ = false;
  }
  ShowStatus(QString());
  if (failed) throw ELinePrinter("Not be able to end the printing.");
}

void TRichPrinter::WriteTableLine(const std::string& line, const std::string& format, bool header) {
  MacroValues values;
  values.line = LineNumber();
  values.page = pageNumber_;
  const QLocale locale = QLocale::system();
  values.date = locale.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  values.time = locale.toString(QTime::currentTime(), QLocale::LongFormat).toStdString();
  values.title = Title().toStdString();
  auto measure = [this](const std::string& s) { return TextWidth(s); };
  const std::vector<PlacedText> placed = layout_.LayoutTableLine(line, format, values, measure);
  int lines = 1;
  for (const PlacedText& t : placed) lines = std::max(lines, t.line + 1);
  // A header that wraps stays centred in the top margin as one block; a
  // footer goes on downward from its own line.
  const int top = header ? layout_.HeaderLineTop(lineHeight_ * lines) : layout_.FooterLineTop(lineHeight_);
  for (const PlacedText& t : placed)
    canvas_->drawText(t.x, top + t.line * lineHeight_ + ascent_, QString::fromStdString(t.text));
}

void TRichPrinter::DecoratePage() {
  ShowStatus("Currently Printing");
  if (!layout_.Header.empty()) {
    PrepareFont();
    WriteTableLine(layout_.Header, layout_.HeaderFormat, true);
    if (!logo_.isNull()) {
      const IRectPx r = layout_.ComputeLogoRect(lineHeight_);
      canvas_->drawImage(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), logo_);
    }
  }
  if (PageCounterFooter) {
    DrawPageCounter();
  } else if (!layout_.Footer.empty()) {
    PrepareFont();
    WriteTableLine(layout_.Footer, layout_.FooterFormat, false);
  }
  const QPen old = canvas_->pen();
  for (const FrameLine& f : layout_.FrameLines(lineHeight_, LogoShown())) {
    canvas_->setPen(QPen(old.color(), f.penWidth));
    canvas_->drawLine(f.x1, f.y1, f.x2, f.y2);
  }
  canvas_->setPen(old);
}

void TRichPrinter::DrawPageCounter() {
  PrepareFont();
  const bool inches = layout_.MeasureUnit() == TMeasureUnit::muInches;
  auto mm = [&](double v) { return layout_.UnitsToPixelsY(inches ? v / 25.4 : v); };
  const int left = layout_.LeftMarginPixels();
  const int right = left + layout_.AvailablePageWidthPixels();
  // Below the place of the bottom frame line (two border offsets under the
  // text area), so that the two never touch: the double line, then the
  // counter.
  const int areaBottom = layout_.TopMarginPixels() + layout_.AvailablePageHeightPixels(lineHeight_);
  const int y1 = areaBottom + 2 * layout_.UnitsToPixelsY(layout_.BorderOffset) + mm(2.5);
  const int y2 = y1 + std::max(2, mm(0.5));
  const int pen = std::max(1, layout_.Metrics().dpiY / 300);
  const QPen old = canvas_->pen();
  canvas_->setPen(QPen(old.color(), pen));
  canvas_->drawLine(left, y1, right, y1);
  canvas_->drawLine(left, y2, right, y2);
  canvas_->setPen(old);
  canvas_->drawText(left, y2 + mm(0.8) + ascent_, QString("%1/%2").arg(pageNumber_).arg(totalPages_));
}

std::unique_ptr<QTextDocument> TRichPrinter::LaidOut(const QTextDocument& document, int& pageHeight) {
  // A copy of the document laid out on the text area at the printer's
  // resolution; the layout breaks it into pages of the area's height.
  std::unique_ptr<QTextDocument> doc(document.clone());
  doc->documentLayout()->setPaintDevice(&device_);
  doc->setDocumentMargin(0);
  const int width = std::max(1, layout_.AvailablePageWidthPixels());
  pageHeight = std::max(1, layout_.TextHeightPixels(lineHeight_, LogoShown()));
  doc->setPageSize(QSizeF(width, pageHeight));
  // Paper has a width whether the screen wraps lines or not: what does not
  // fit on a line (the text beside a picture, a line longer than the
  // column) goes on to the next line instead of running past the margin.
  QTextOption option = doc->defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  doc->setDefaultTextOption(option);
  FitWidePictures(*doc);
  return doc;
}

int TRichPrinter::PageCount(const QTextDocument& document) {
  PrepareDocument();
  int height = 1;
  const std::unique_ptr<QTextDocument> doc = LaidOut(document, height);
  return RichTextPageCount(*doc, height);
}

void TRichPrinter::PrintRichEdit(const QTextDocument& document, int startPage, int fromPage, int toPage) {
  pagesProduced_ = 0;
  // A printer that writes a file writes it through the safe writer; the
  // file is tried before anything is printed.
  std::optional<PrintToFile> file;
  if (printer_ != nullptr && !previewing_) {
    file.emplace(*printer_);
    if (!file->Ready()) throw ELinePrinter(CannotCreateFileMessage(file->File(), file->Failure()).toStdString());
  }
  PrepareDocument();
  int height = 1;
  const std::unique_ptr<QTextDocument> doc = LaidOut(document, height);
  const int left = layout_.LeftMarginPixels(), top = layout_.TextTopPixels(lineHeight_, LogoShown());
  const int width = std::max(1, layout_.AvailablePageWidthPixels());
  // Trailing paragraph marks and blanks start no page of their own.
  const std::vector<double> tops = RichTextPageTops(*doc, height);
  const int pages = static_cast<int>(tops.size());
  totalPages_ = pages;
  const int first = std::clamp(fromPage > 0 ? fromPage : 1, 1, pages) - 1;
  const int last = std::clamp(toPage > 0 ? toPage : pages, first + 1, pages) - 1;
  pageNumber_ = startPage + first;
  try {
    try {
      BeginDoc();
    } catch (...) {
      if (previewing_) {
        previewPainter_.reset();
        previewPage_.reset();
        previewing_ = false;
      }
      ShowStatus(QString());
      throw;
    }
    try {
      QTextFrame::iterator from = doc->rootFrame()->begin();
      for (int page = first; page <= last; ++page) {
        if (page > first) NewPage();
        canvas_->save();
        canvas_->translate(left, top);
        canvas_->setClipRect(QRect(0, 0, width, height));
        const double pageTop = tops[static_cast<std::size_t>(page)];
        const double pageBottom =
            page + 1 < pages ? tops[static_cast<std::size_t>(page) + 1] : pageTop + static_cast<double>(height);
        canvas_->translate(0, -pageTop);
        DrawDocumentPage(*canvas_, *doc, pageTop, pageBottom, width, from);
        canvas_->restore();
        ++pagesProduced_;
      }
    } catch (...) {
      try {
        EndDoc();
      } catch (const ELinePrinter&) {
      }
      throw;
    }
    EndDoc();
  } catch (const ELinePrinter& e) {
    // Printing into the run's own file, the printer fails when the folder
    // for temporary files is full: that is said, with the file not written.
    if (file) throw ELinePrinter(file->PrintFailure(QString::fromUtf8(e.what())).toStdString());
    throw;
  }
  if (file && !file->Commit())
    throw ELinePrinter(CannotCreateFileMessage(file->File(), file->Failure()).toStdString());
}

void TRichPrinter::MakePreviewMap() {
  previewing_ = true;
  previewPage_ = std::make_unique<QPicture>();
  previewPainter_ = std::make_unique<QPainter>(previewPage_.get());
  canvas_ = previewPainter_.get();
  canvas_->setFont(drawFont_);
}

void TRichPrinter::StorePreviewPage(bool lastPage) {
  previewPainter_->end();
  previewPainter_.reset();
  canvas_ = nullptr;
  const PrinterMetrics& m = layout_.Metrics();
  previewPage_->setBoundingRect(QRect(0, 0, m.physicalWidth, m.physicalHeight));
  if (preview_) {
    preview_->FillImagelist(*previewPage_);
    preview_->Draw();  // every stored page is shown at once
  }
  previewPage_.reset();
  if (!lastPage) MakePreviewMap();
}

TRichPreviewForm* TRichPrinter::PrintRichEditPreview(const QTextDocument& document, QMdiArea* area) {
  if (printer_ == nullptr) return nullptr;  // a PDF file has no preview
  OverrideCursor hourglass;
  WriteCompressPreviewSetting(CompressPreview);
  if (layout_.SaveMargins) ReadIniFile();
  UpdateMetrics();
  PrepareFont();
  MakePreviewMap();
  PreviewPageAspect = layout_.PhysicalPageHeight() / layout_.PhysicalPageWidth();
  if (area == nullptr) area = DefaultArea();
  auto* form = new TRichPreviewForm(area);
  preview_ = form;
  form->PreviewPaperWidth = layout_.UnitsToPixelsX(layout_.PhysicalPageWidth());
  form->PreviewPaperHeight = layout_.UnitsToPixelsY(layout_.PhysicalPageHeight());
  form->MeasureUnits = layout_.MeasureUnit();
  form->PaperWidthUnits = layout_.PhysicalPageWidth();
  form->PaperHeightUnits = layout_.PhysicalPageHeight();
  form->SetPrinterTemplate(*printer_);
  form->ShowForm();
  // Preview mode was switched on above; BeginDoc does not read the stored
  // margins a second time.
  const bool saveMargins = layout_.SaveMargins;
  layout_.SaveMargins = false;
  try {
    PrintRichEdit(document, 1);
  } catch (...) {
    layout_.SaveMargins = saveMargins;
    throw;
  }
  layout_.SaveMargins = saveMargins;
  form->Activate();
  return form;
}

}  // namespace kalorvisto
