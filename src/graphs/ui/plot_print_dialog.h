#pragma once
// The plot print dialog: a scaled picture of the printer page with the plot
// on it, which the user drags and resizes with the mouse, a choice between
// the plot's own proportions and filling the page, the printer set-up, and
// the print itself.
#include <QDialog>
#include <QPicture>
#include <QPrinter>
#include <functional>
#include <memory>

#include "graphs/graph_files.h"

class QComboBox;
class QLabel;
class QPushButton;
class QCustomPlot;

namespace kalorvisto {

class TMFPrintDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TMFPrintDlg(QWidget* parent = nullptr);
  ~TMFPrintDlg() override;

  // Prepares the page and the plot on it (steps before the dialog shows).
  // False when no printer is known.
  bool Prepare(QCustomPlot* plot);
  // Prints the picture at its place on the page onto `printer`.
  bool PrintOn(QPrinter& printer);
  // The print after the dialog's Print button: a printer that writes a PDF
  // file first asks for the file (nothing is printed when none is chosen);
  // a print that fails says so. True when the print was made.
  bool PrintAccepted();
  // Asks for the PDF file to write (empty: none chosen); a save dialog by
  // default, replaced in tests.
  std::function<QString()> ChoosePdfFile;
  // "Printer...": the printer, its paper and orientation chosen in the
  // platform's print dialog.
  void SetupPrinter();
  // The caption: "Printing of the figure" with the chosen printer's name, or
  // with "PDF file" when the plot goes to a PDF file.
  QString PrinterCaption() const;
  // The PDF file offered first: the figure's own name in the project's
  // folder (never the report's PDF).
  static QString DefaultPdfFile();
  // The printer the dialog prints on (kept for the whole run).
  QPrinter& Printer() { return *printer_; }
  void SetFitToPage(bool fit);

  IRect PageRect() const { return page_; }
  IRect PlotRect() const { return image_; }
  int pltw = 0, plth = 0;
  bool FitToPage = false;
  bool JustCreated = true;

  QComboBox* cbAspectSize;
  QPushButton *btSetPrinter, *btPrint, *btClose;
  QLabel *Label1, *Label2;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  class Preview;
  void ApplyTexts();
  void LayoutPageShape();
  void LayoutPlotRect();
  void RenderPlotMetafile();
  QCustomPlot* Plot = nullptr;
  std::unique_ptr<QPrinter> printer_;
  QPicture picture_;
  IRect page_, DAR_, image_;
  Preview* preview_ = nullptr;
  friend class Preview;
};

TMFPrintDlg& MFPrintDlg();
// Prints the plot after the user's confirmation.
void PrintPlot(QCustomPlot* plot);

}  // namespace kalorvisto
