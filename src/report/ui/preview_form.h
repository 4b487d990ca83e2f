#pragma once
// The print preview: the pages the rich-text printer draws, one picture per
// sheet, kept as page files in a private temporary folder of this window
// ("PreviewMetafile<i>", zlib-compressed to ".CPR" when the setting asks for
// it) and read back whenever a page is shown or printed. The user leafs
// through the pages, zooms, switches to a compact view of four pages per
// window and prints all or some pages from the stored pictures. When the
// screen holds two windows side by side, a second window right of the first
// shows the following page(s).
#include <QPicture>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "report/print_layout.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPrinter;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kalorvisto {

class RunFolder;

class TRichPreviewForm;

// The second window: "next page(s)".
class TPreview2 : public QWidget {
  Q_OBJECT
 public:
  TPreview2(TRichPreviewForm* owner, QMdiArea* area);
  // Takes the preview window's height, width and image bounds and lies
  // directly right of it.
  void Activate();
  void SetLabelsVisible(bool visible);
  void ClearPicture();

  QScrollArea* ScrollBox1;
  QLabel* Image1;
  QWidget* Panel1;
  QLabel *Label1, *Label2, *Label5;
  QPixmap ViewBitmap;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TRichPreviewForm* owner_;
};

class TRichPreviewForm : public QWidget {
  Q_OBJECT
 public:
  // Sized for the workspace `area` (or the screen without one).
  explicit TRichPreviewForm(QMdiArea* area = nullptr);
  ~TRichPreviewForm() override;

  // Set by the printer before the first page is stored.
  double PaperWidthUnits = 0, PaperHeightUnits = 0;
  int PreviewPaperHeight = 0, PreviewPaperWidth = 0;
  TMeasureUnit MeasureUnits = TMeasureUnit::muMillimeters;
  // The printer that printing from the preview uses (a copy of its set-up).
  void SetPrinterTemplate(const QPrinter& printer);
  QPrinter& Printer() { return *printer_; }

  int StartPage = 1, EndPage = 1;
  int ImageIndex = 0;
  int PreviewImageHeight = 0, PreviewImageWidth = 0;
  int MetafileCount = -1;
  int PageCount() const { return MetafileCount + 1; }

  // Shows the window (in its workspace when it has one).
  void ShowForm();
  // Stores a finished page as the next page file.
  void FillImagelist(const QPicture& page);
  // Draws the current page (group) and the rulers.
  void Draw();
  // The window's activation: the switch to viewing after the pages were
  // produced, and back to page 1 at every later activation.
  void Activate();
  void SetupRulers(QWidget* target, QPainter& painter);

  // The commands of the buttons and keys.
  void Next();
  void Previous();
  void Home();
  void End();
  void Larger();
  void Smaller();
  void ResetZoom();
  void SetCompact(bool compact);
  // Shows the page numbered `text` (the pair or group that holds it); false,
  // with nothing changed, when it is not a page of the document.
  bool EnterPage(const QString& text);
  // The page field when typing ends (Enter, leaving the field): a number
  // is taken only then, never digit by digit; one that is no page puts the
  // shown page's number back and says so.
  void TakeTypedPage();
  void SetZoomStep(const QString& text);
  // Printing with the print dialog; the no-printer path first.
  void PrintFromPreview();
  // Printing without a dialog: pages first..last (from 1), or compact
  // sheets first..last of four pages; one print job (one file) in order.
  // Why the printer failed, or empty when it printed them all.
  QString PrintPages(QPrinter& printer, int first, int last);
  QString PrintSheets(QPrinter& printer, int first, int last);
  int SheetCount() const { return MetafileCount / 4 + 1; }

  // A page's plain file name, reached through the private folder of the
  // page files that the preview holds.
  QString PageFileName(int index) const;
  // Reads page i into `page`; false when it has no file.
  bool ReadPage(int index, QPicture& page);

  TPreview2* SecondWindow() const { return second_; }

  QToolButton *ArrowButton2, *ArrowButton1;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
  QLineEdit* Edit1;
  QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *BitBtn1;
  QLineEdit* MaskEdit1;
  QCheckBox* CheckBox1;
  QScrollArea* ScrollBox1;
  QLabel* Image1;
  QWidget* Panel1;

  bool LoadingMetafiles = true;
  bool LoadAgain = true;
  bool CompressPreview = true;
  bool FirstLoad = true;
  bool Compact = false;
  bool RichPreview2Exist = false;
  double Zoomfactor = 1.0;
  double ZoomStep = 0.25;
  QString FileNameMetafile;
  // The file a print of the pages to a file proposes (empty: Qt's own).
  QString PrintFile;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  friend class TPreview2;
  QSize ScreenSize() const;
  QWidget* Frame() const;
  void MoveFrame(int left, int top);
  // Makes the page folder when it has none (or lost it); false after
  // saying why none can be made.
  bool EnsureFolder();
  // A page file's name as the user knows its folder.
  QString Shown(const QString& pageFile) const;
  void LayOutPanel(int& clientHeight);
  void DrawSingle();
  void DrawCompact();
  void FinishDrawing();
  void SizeImage(QScrollArea* box, QLabel* image, QPixmap& bitmap);
  void PaintPage(QPixmap& bitmap, const QRect& rect, const QPicture& page) const;
  void ShowBitmap(QLabel* image, const QPixmap& bitmap);
  void SetNextGroup(bool enabled);
  void SetPreviousGroup(bool enabled);
  void DrawSecondPage();
  void SetEditText(int page);
  void ZoomBy(double delta);
  void CreateSecondWindow();
  int Step() const;
  void DeletePageFiles();
  // The next sheet of a print: the job starts at the first, every later one
  // is a new page of it; false, with the printer's reason, when it refuses.
  bool StartSheet(QPainter& painter, QPrinter& printer, QString& failure);

  QMdiArea* area_;
  // The page files' folder of this window, of the run's own.
  std::unique_ptr<RunFolder> folder_;
  std::unique_ptr<QPrinter> printer_;
  QPixmap ViewBitmap;
  QPicture Persistent;
  QPointer<TPreview2> second_;
  bool activating_ = false;
  bool closed_ = false;
  int windowWidth_ = 0, windowHeight_ = 0;
};

// Draws a stored page (a whole sheet of `sheet` printer pixels) stretched
// over `target` in the painter's coordinates, whatever the resolution of the
// painter's device.
void PlayPagePicture(QPainter& painter, const QPicture& page, const QRectF& target, const QSize& sheet);

}  // namespace kalorvisto
