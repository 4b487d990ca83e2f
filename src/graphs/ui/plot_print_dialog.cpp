/*
 * Lets the user place a plot on a picture of the printer page and prints it there. The plot is
 * recorded as a QPicture, and the preview and the printer both replay that recording, scaled to
 * their own rectangle. The page, its printable part and the plot's place are kept in preview
 * pixels and turned into paper pixels only for the print. Prepare has to run before the dialog is
 * shown, since it sets the plot, its size and the recording that later steps use. One dialog
 * serves the whole run and keeps its printer and placement.
 */
#include "graphs/ui/plot_print_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include "graphs/ui/axis_dialogs.h"
#include "platform/message_box.h"
#include "platform/ui/print_dialog_exec.h"
#include "platform/ui/print_file_proposal.h"
#include "platform/ui/print_to_file.h"
#include "report/report_export_names.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {
constexpr int kTxtCannotPrint = 9801;  // + the printer or file
constexpr int kTxtPdfFile = 9840;
constexpr int kTxtFigureWord = 9295;
QString T(int id) { return QString::fromStdString(Txt(id)); }
// IRect ends before its right and bottom, while a QRect built from two points includes both, hence
// the 1 taken off: left 10 and right 110 give pixels 10 to 109, a width of 100.
QRect ToQ(const IRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
}  // namespace

// The preview area: the page, the plot picture on it, and the mover.
class TMFPrintDlg::Preview : public QWidget {
 public:
  explicit Preview(TMFPrintDlg* dlg) : QWidget(dlg), dlg_(dlg) {
    setMinimumSize(360, 300);
    // Without tracking, move events come only while a button is held, and the cursor could not
    // show the grips beforehand.
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.fillRect(ToQ(dlg_->page_), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(ToQ(dlg_->page_));
    // During a drag the mover holds the working rectangle; image_ changes only when the button is
    // released.
    const IRect r = mover_.state() == PlotMover::Idle ? dlg_->image_ : mover_.rect();
    if (r.Width() > 0 && r.Height() > 0 && dlg_->pltw > 0 && dlg_->plth > 0) {
      p.save();
      p.translate(r.left, r.top);
      const QRect b = dlg_->picture_.boundingRect();
      // The recording starts at 0,0, so its extent is measured from there: a right edge of 599
      // gives 600, and in a place 300 pixels wide the scale is 0.5. An empty recording counts as 1
      // by 1, which avoids a division by zero.
      const double w = std::max(b.right() + 1, 1), h = std::max(b.bottom() + 1, 1);
      p.scale(r.Width() / w, r.Height() / h);
      p.drawPicture(0, 0, dlg_->picture_);
      p.restore();
    }
    if (mover_.state() != PlotMover::Idle) {
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.drawRect(ToQ(mover_.rect()));
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const IRect& im = dlg_->image_;
    const QPoint pos = e->position().toPoint();
    if (!ToQ(im).contains(pos)) return;
    mover_.Start(pos.x(), pos.y(), im, dlg_->page_,
                 PlotMover::GripAt(pos.x() - im.left, pos.y() - im.top, im.Width(), im.Height()));
    update();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint pos = e->position().toPoint();
    if (mover_.state() == PlotMover::Idle) {
      const IRect& im = dlg_->image_;
      const bool inside = ToQ(im).contains(pos);
      const PlotMover::Grip g = inside ? PlotMover::GripAt(pos.x() - im.left, pos.y() - im.top, im.Width(), im.Height())
                                       : PlotMover::None;
      setCursor(g == PlotMover::Horizontal ? Qt::SizeHorCursor
                                           : (g == PlotMover::Vertical ? Qt::SizeVerCursor : Qt::ArrowCursor));
      return;
    }
    if (mover_.Move(pos.x(), pos.y())) update();
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (mover_.state() == PlotMover::Idle) return;
    dlg_->image_ = mover_.Finish();
    update();
  }
  void resizeEvent(QResizeEvent*) override {
    // Until the first Prepare there is no plot size to lay out. Afterwards a resize makes a new
    // page rectangle and places the plot afresh on it, which replaces a place the user dragged it
    // to.
    if (!dlg_->JustCreated) {
      dlg_->LayoutPageShape();
      dlg_->LayoutPlotRect();
    }
  }

 private:
  TMFPrintDlg* dlg_;
  PlotMover mover_;
};

TMFPrintDlg::TMFPrintDlg(QWidget* parent) : QDialog(parent), printer_(std::make_unique<QPrinter>()) {
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* top = new QHBoxLayout(this);
  preview_ = new Preview(this);
  top->addWidget(preview_, 1);
  auto* side = new QVBoxLayout;
  Label1 = new QLabel(this);
  cbAspectSize = new QComboBox(this);
  cbAspectSize->addItems({QString(), QString()});
  btSetPrinter = new QPushButton(this);
  btPrint = new QPushButton(this);
  btClose = new QPushButton(this);
  btPrint->setDefault(true);
  Label2 = new QLabel(this);
  Label2->setWordWrap(true);
  Label2->setAutoFillBackground(true);
  QPalette pal = Label2->palette();
  pal.setColor(QPalette::Window, Qt::cyan);
  Label2->setPalette(pal);
  side->addWidget(Label1);
  side->addWidget(cbAspectSize);
  side->addWidget(btSetPrinter);
  side->addWidget(btPrint);
  side->addWidget(btClose);
  side->addWidget(Label2);
  side->addStretch();
  top->addLayout(side);
  connect(cbAspectSize, qOverload<int>(&QComboBox::activated), this, [this](int i) { SetFitToPage(i == 1); });
  connect(btSetPrinter, &QPushButton::clicked, this, &TMFPrintDlg::SetupPrinter);
  connect(btPrint, &QPushButton::clicked, this, &QDialog::accept);
  connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
  ApplyTexts();
  resize(720, 460);
  ChoosePdfFile = [this] {
    return QFileDialog::getSaveFileName(this, T(227), DefaultPdfFile(), QStringLiteral("PDF (*.pdf)"));
  };
}

TMFPrintDlg::~TMFPrintDlg() = default;

void TMFPrintDlg::ApplyTexts() {
  Label1->setText(T(426));
  btSetPrinter->setText(T(427));
  btPrint->setText(T(155));
  btClose->setText(T(329));
  Label2->setText(T(428));
  cbAspectSize->setItemText(0, T(429));
  cbAspectSize->setItemText(1, T(430));
  cbAspectSize->setCurrentIndex(0);
}

// The dialog is shown many times in one run, so the captions are fetched again here and follow a
// language changed in between.
void TMFPrintDlg::showEvent(QShowEvent* e) {
  ApplyTexts();
  QDialog::showEvent(e);
}

// Fits a page of the paper's proportions into the preview: upright A4, 595 by 842 points, gives a
// ratio of about 0.71. The lower bounds equal the preview's minimum size, because the widget may
// still be smaller before its first layout.
void TMFPrintDlg::LayoutPageShape() {
  const QRectF paper = printer_->pageLayout().fullRectPoints();
  const double a = paper.height() > 0 ? paper.width() / paper.height() : 1.0;
  const QRect outer = preview_->rect();
  const PageLayout layout = LayoutPage({0, 0, std::max(outer.width(), 360), std::max(outer.height(), 300)}, a);
  page_ = layout.page;
  DAR_ = layout.printable;
}

void TMFPrintDlg::LayoutPlotRect() { image_ = LayoutPlot(DAR_, FitToPage, pltw, plth); }

// Records the plot at its own size or, when it fills the page, at a size brought to the ratio of
// the printable part. QCustomPlot then lays the plot out in that shape instead of having its
// letters stretched. DAR_ must be up to date by then.
void TMFPrintDlg::RenderPlotMetafile() {
  if (!Plot) return;
  int w = pltw, h = plth;
  if (FitToPage && DAR_.Height() > 0) RatioFit(w, h, static_cast<double>(DAR_.Width()) / DAR_.Height());
  picture_ = QPicture();
  QCPPainter p(&picture_);
  // Each call switches on one more mode: the first keeps the drawing as vector commands, the
  // second keeps cached pixmaps out of it.
  p.setMode(QCPPainter::pmVectorized);
  p.setMode(QCPPainter::pmNoCaching);
  Plot->toPainter(&p, w, h);
  p.end();
  preview_->update();
}

void TMFPrintDlg::SetFitToPage(bool fit) {
  FitToPage = fit;
  LayoutPlotRect();
  RenderPlotMetafile();
}

bool TMFPrintDlg::Prepare(QCustomPlot* plot) {
  const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
  if (printers.isEmpty() && printer_->outputFormat() != QPrinter::PdfFormat) {
    ShowMessageBox("There is not any printer available", MsgKind::Error, MbOK);
    return false;
  }
  setWindowTitle(PrinterCaption());
  Plot = plot;
  const int previousW = pltw, previousH = plth;
  pltw = std::max(plot->width(), 1);
  plth = std::max(plot->height(), 1);
  RaiseToMinimumPictureSize(pltw, plth);
  // Only the first use picks the orientation from the plot, 800 by 600 landscape and 600 by 600
  // portrait; later the printer's present setting stands.
  if (JustCreated)
    printer_->setPageOrientation(pltw > plth ? QPageLayout::Landscape : QPageLayout::Portrait);
  // A later plot with unchanged proportions keeps the place the user gave the last one, and so
  // does any later plot while the page is filled.
  if (JustCreated || (!FitToPage && ProportionsChanged(pltw, plth, previousW, previousH))) {
    LayoutPageShape();
    LayoutPlotRect();
    JustCreated = false;
  }
  RenderPlotMetafile();
  return true;
}

QString TMFPrintDlg::DefaultPdfFile() {
  // The figure's own name beside the project: the report's PDF has the
  // project's name alone, and a figure of another kind another number.
  const ProblemModel& m = Model();
  const QString file = QString::fromStdString(
      FigurePrintFileName(m.ProjectName, Txt(kTxtFigureWord), m.GraphKind, QDir::currentPath().toStdString()));
  return QFileInfo(file).absoluteFilePath();
}

QString TMFPrintDlg::PrinterCaption() const {
  // The dialog's own name with the printer it prints on; without a printer
  // the plot goes to a PDF file.
  const QString target = printer_->outputFormat() == QPrinter::PdfFormat || printer_->printerName().isEmpty()
                             ? T(kTxtPdfFile)
                             : printer_->printerName();
  return T(227) + QStringLiteral(" - ") + target;
}

void TMFPrintDlg::SetupPrinter() {
  const QRectF before = printer_->pageLayout().fullRectPoints();
  // The platform's print dialog: the installed printers (and the PDF file
  // when there is none) with their paper and orientation. It only chooses;
  // the plot is printed by this dialog's own Print button.
  // The PDF file it offers is the one the print would ask for; a file
  // confirmed here is kept, a cancelled dialog leaves the print to ask.
  const bool noFile = printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty();
  if (noFile) printer_->setOutputFileName(DefaultPdfFile());
  QPrintDialog dialog(printer_.get(), this);
  dialog.setWindowTitle(T(427).remove('.').trimmed());
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
  dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
  if (auto* box = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(T(1179));
  // With a printer chosen, a print to a file still proposes the figure's
  // own name, not one made up from no title in the home folder.
  ProposePrintFile(dialog, DefaultPdfFile());
  if (ExecPrintDialog(dialog) != QDialog::Accepted) {
    // The proposed name is taken back, or PrintAccepted would find a name set and print without
    // asking.
    if (noFile) printer_->setOutputFileName(QString());
    return;
  }
  setWindowTitle(PrinterCaption());
  LayoutPageShape();
  const QRectF after = printer_->pageLayout().fullRectPoints();
  // Turning A4 from 595 by 842 to 842 by 595 points changes both sides, so the plot is placed
  // anew.
  if (after.width() != before.width() && after.height() != before.height()) {
    LayoutPlotRect();
    if (FitToPage) RenderPlotMetafile();
  }
  preview_->update();
}

// Carries the plot's place from preview pixels over to the paper, with page_ standing for the
// whole sheet at the printer's resolution. False when the target is empty or the painter cannot
// start or finish.
bool TMFPrintDlg::PrintOn(QPrinter& printer) {
  const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
  const IRect target = PrintedRect(page_, image_, paper.width(), paper.height());
  if (target.Width() <= 0 || target.Height() <= 0) return false;
  // Puts the origin at the corner of the sheet instead of the printable area, to match a target
  // worked out on the full sheet. It has to be set before the painter begins.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect b = picture_.boundingRect();
  const double w = std::max(b.right() + 1, 1), h = std::max(b.bottom() + 1, 1);
  painter.translate(target.left, target.top);
  painter.scale(target.Width() / w, target.Height() / h);
  painter.drawPicture(0, 0, picture_);
  return painter.end();
}

bool TMFPrintDlg::PrintAccepted() {
  QPrinter& printer = *printer_;
  // A PDF printer without a file writes nothing at all: it gets one first,
  // for this print only.
  const bool askFile = printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty();
  if (askFile) {
    const QString file = ChoosePdfFile ? ChoosePdfFile() : QString();
    if (file.isEmpty()) return false;
    printer.setOutputFileName(file);
  }
  // Read now for the message, because a name asked for this print is cleared before the message
  // appears.
  const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
  bool printed = false;
  QString why;
  {
    // A PDF file is written through the safe writer, tried before the print.
    PrintToFile file(printer);
    // Each step runs only if the one before succeeded, so a failed print is not committed.
    printed = file.Ready() && PrintOn(printer) && file.Commit();
    why = file.Failure();
  }
  // Cleared after the block has ended the file writer; the next print then asks for a name again.
  if (askFile) printer.setOutputFileName(QString());
  if (!printed)
    ShowMessageBox(Txt(kTxtCannotPrint) + target.toStdString() + (why.isEmpty() ? "" : "\n" + why.toStdString()),
                   MsgKind::Error, MbOK);
  return printed;
}

// Created at the first call, which needs an existing QApplication, and never deleted, so the
// chosen printer, its paper and the placement last for the whole run.
TMFPrintDlg& MFPrintDlg() {
  static TMFPrintDlg* dlg = new TMFPrintDlg;
  return *dlg;
}

void CreateGraphDialogs() {
  FAxisLmtsDlg();
  FAxisPrptsDlg();
  MFPrintDlg();
}

// Prepare reports a missing printer itself, so no message is needed here. The print starts after
// the dialog has closed.
void PrintPlot(QCustomPlot* plot) {
  TMFPrintDlg& dlg = MFPrintDlg();
  if (!dlg.Prepare(plot)) return;
  if (dlg.exec() == QDialog::Accepted) dlg.PrintAccepted();
}

}  // namespace kalorvisto
