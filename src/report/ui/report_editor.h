#pragma once
// The report editor: a child window of the main window over one rich-text
// control, in which the report file of a calculation (or any text or
// rich-text file) is shown, edited, formatted, searched, saved and printed.
// One editor exists at a time; `EditForm` holds it (nullptr when none).
// Its parts are files of their own beside this one: report_editor_*.cpp,
// report_exports.cpp.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "report/ui/report_editor_ruler.h"
#include "report/ui/report_editor_text_control.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QKeySequence;
class QPrinter;
class QPrintDialog;
class QSpinBox;
class QHBoxLayout;
class QVBoxLayout;
class QToolButton;

namespace kalorvisto {

class TEditForm;
class FigureTarget;
class TRichPrinter;
class EditorFindDialog;
class EditorReplaceDialog;

// The report editor window; nullptr when none exists.
extern TEditForm* EditForm;

// Page numbers on printouts (process-wide; the header text, frame lines and
// logo switch are in PrintState()).
extern bool PageNumbering;

// What the shell calls: a new editor in the workspace on `file` (an open one
// is closed first; when it stays open because its edits are kept, that one
// is returned). The window is placed and sized as the editor is designed.
TEditForm* OpenEditForm(QMdiArea* area, const QString& file);
bool EditFormExists();
bool EditFormVisible();
// Closes the editor through its close question.
void CloseEditForm();
// Closes it before a command writes reportFile: changes made to that very
// file are offered a Save As under another name, as the new report takes
// its place.
void CloseEditFormBeforeReport(const QString& reportFile);

// The file filters of the editor's Load and Save As dialogs, in the current
// language.
QString OpenFileFilter();
QString SaveFileFilter();

// The margins, header and footer the rich-text printer gets from the editor.
struct RichPrinterSettings {
  bool SaveMargins = true;
  double MarginTop = 30.0, MarginBottom = 15.9173333333333, MarginLeft = 25.0, MarginRight = 15.0;  // mm
  bool UnitInches = false;
  bool Landscape = false;
  double LogoTop = 0, LogoLeft = 0, LogoWidth = 25.0, LogoHeight = 20.0;  // mm
  QImage BitmapLogo;  // the built-in logo unless a logo file replaces it
  QString Header = "{$TITLE}", HeaderFormat = ">  90";
  QString Footer = "Pagina {$PAGE}", FooterFormat = ">  90";
  QFont FontHeaderFooter = QFont("Courier New", 10);
  QColor ColourHeaderFooter = Qt::black;
  QString Title;
  double BorderOffset = 2.0;
  bool PageBorders = false;  // all four sides when set
};



class TEditForm : public QWidget {
  Q_OBJECT
 public:
  explicit TEditForm(QWidget* parent = nullptr);
  ~TEditForm() override;

  // ---- fields ----
  QString Filename;
  bool FUpdating = false;
  bool BewerkingGeheleTekst = true;
  bool StoppenAfbeeldingen = false;
  bool FDragging = false;
  int FDragOfs = 0;
  int SchaalFactorFiguren = 100;
  int ToEndDocument = 0;
  double TopLogo = 0, LeftLogo = 0, WidthLogo = 25, HeightLogo = 20;
  RichPrinterSettings RichPrinter1;

  // ---- components ----
  TRichEdit* RichEdit1 = nullptr;
  QComboBox* FontName = nullptr;
  QSpinBox* FontSize = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QToolButton *OpenButton = nullptr, *SaveButton = nullptr, *PrintButton = nullptr, *SpeedButton1 = nullptr,
              *SpeedButton2 = nullptr, *UndoButton = nullptr, *CutButton = nullptr, *CopyButton = nullptr,
              *PasteButton = nullptr, *PDFKnop = nullptr, *SpeedButton17 = nullptr, *WordEditor = nullptr,
              *OpenOfficeWriter = nullptr, *BoldButton = nullptr, *ItalicButton = nullptr,
              *UnderlineButton = nullptr, *LeftAlign = nullptr, *CenterAlign = nullptr, *RightAlign = nullptr,
              *BitBtn3 = nullptr, *BitBtn1 = nullptr, *SpeedButton3 = nullptr, *SpeedButton5 = nullptr,
              *SpeedButton8 = nullptr, *SpeedButton6 = nullptr, *SpinButtonUp = nullptr, *SpinButtonDown = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLabel* Label1 = nullptr;
  TEditorRuler* Ruler = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu *Bestanden1 = nullptr, *Printer1 = nullptr, *Edit1 = nullptr, *Karakters1 = nullptr;
  QAction *Nieuwtekstbestand1 = nullptr, *Inlezentekstbestand1 = nullptr, *Schrijventekstbestand1 = nullptr,
          *SchrijventekstbestandAls1 = nullptr, *Eindeteksteditor1 = nullptr, *Afdrukkentekstfile1 = nullptr,
          *Instellenprinter1 = nullptr, *Kopbovenuitvoeroppapier1 = nullptr,
          *BitmapLogobovenelkepagina1 = nullptr, *Kaderlijnenrondom1 = nullptr, *Printpreview1 = nullptr,
          *Paginasnummeren1 = nullptr, *Herstel1 = nullptr, *Zoeken1 = nullptr, *ZoekVolgende1 = nullptr,
          *Vervangen1 = nullptr, *Cut1 = nullptr, *Copy1 = nullptr, *Paste1 = nullptr, *Delete1 = nullptr,
          *Tekstschermschoon1 = nullptr, *SelectAll1 = nullptr, *Left1 = nullptr, *Center1 = nullptr,
          *Right1 = nullptr, *Wordwrap1 = nullptr, *Fonts1 = nullptr, *Vet1 = nullptr, *Schuin1 = nullptr,
          *Onderstreept1 = nullptr, *Cut2 = nullptr, *Copy2 = nullptr, *Paste2 = nullptr,
          *Allesselecteren1 = nullptr, *Printen1 = nullptr;
  EditorFindDialog* FindDialog1 = nullptr;
  EditorReplaceDialog* ReplaceDialog1 = nullptr;

  // ---- what the editor asks the user (real dialogs; tests replace them) ----
  std::function<QString()> AskOpenFileName;
  std::function<QString(const QString& current)> AskSaveFileName;  // empty: cancelled
  std::function<int(const QString& question)> AskCloseQuestion;    // mrYes, mrNo or mrCancel
  std::function<bool(QFont& font, QColor& colour)> AskFont;
  std::function<bool(QPrinter& printer, int pageCount)> AskPrint;
  std::function<bool(QPrinter& printer)> AskPageSetup;
  std::function<void()> Beep;
  // Figures: the system's memory load in percent.
  std::function<int()> MemoryLoad;
  // Exports: the name of an export of an untitled report (empty: cancelled),
  // a program started with its arguments (no shell), and a file opened in
  // the desktop's default program for it.
  std::function<QString(const QString& suggested, const QString& filter)> AskExportFileName;
  std::function<bool(const QString& program, const QStringList& arguments)> StartProgram;
  std::function<bool(const QString& file)> OpenWithDefaultProgram;

  // ---- operations ----
  // False, with a message and nothing taken over, when an existing file
  // cannot be loaded (not a regular file, too large, unreadable).
  bool Open(const QString& fileName);
  bool IsModified() const;
  QTextCharFormat CurrText() const;
  void MergeCurrText(const QTextCharFormat& f);
  void SelectionChange();
  void UpdateEditCommands();
  void ApplyPrintHeaderSettings();
  QString LoadLogoSettings();
  void ReadFigureScale();
  void WriteFigureScale();
  void FormActivate();
  void InsertPictureIntoText(const QImage& image);

  // ---- commands ----
  // Asks before a changed text goes (closing, loading another file): true
  // when it may go, saved or not.
  bool MayLeaveText();
  // The same in two steps, so that a command of the main window asks all
  // its questions before it writes anything: AskToLeave asks (and, for a
  // save, takes the name) and writes nothing, false keeping the text;
  // LeaveAsAnswered then saves as answered, false when the save failed.
  // ForgetLeaveAnswer drops an answer not carried out. A close in between
  // carries the answer out without asking again.
  bool AskToLeave();
  bool LeaveAsAnswered();
  void ForgetLeaveAnswer();
  // The report a command is about to write anew (empty: none): changes to
  // that file are asked about as such.
  QString ReportToBeReplaced;
  void FileOpen();
  bool FileSave();
  bool FileSaveAs();
  void Clear();
  void Paste();
  void FindText();                       // shows the find dialog
  bool FindNext(const QString& text);    // the search of Find and Find next
  void ReplaceText();                    // shows the replace dialog
  bool ReplaceOnce(const QString& text, const QString& with);
  void FontDialogCommand();
  void ToggleWordWrap();
  void BoldButtonClick();
  void ItalicButtonClick();
  void UnderlineButtonClick();
  void AlignClick(int tag);  // 0 left, 1 right, 2 centre
  void FontNameChange(const QString& name);
  void FontSizeChange();
  void PageSetup();
  void Print();
  void Preview();
  // Hands the print settings of the editor to the rich-text printer.
  void ConfigureRichPrinter(TRichPrinter& printer) const;
  void ToggleFrameLines();
  void TogglePageNumbering();
  // Figure commands: boundary conditions, layer properties, results, all.
  void SpeedButton3Click();
  void SpeedButton5Click();
  void SpeedButton8Click();
  void SpeedButton6Click();
  // Exports: PDF, Word, OpenOffice Writer, HTML. The rich-text copy handed
  // to a word processor goes to a folder of the run's own (created at the
  // first hand-over, private to the user, one for the whole run and removed
  // with its copies when the program ends).
  void PDFKnopClick();
  void WordEditorClick();
  void OpenOfficeWriterClick();
  void SpeedButton17Click();
  void SpinButtonUpClick();
  void SpinButtonDownClick();
  void EscapeInText();
  void RulerDropped(TEditorRuler::Handle h);
  // Prints the text through the rich-text printer; honours the printer's
  // page range.
  void PrintRichEdit(QPrinter& printer);
  // The print dialog of Print: the page range of the text, and as the file
  // to print to the report's own PDF name.
  std::unique_ptr<QPrintDialog> MakePrintDialog(QPrinter& printer, int pageCount);
  // The PDF a print of the report to a file proposes (also from its
  // preview).
  QString PrintFileName() const;
  int PrintPageCount(QPrinter& printer);

  // The latest last search text of Find (Find next repeats it).
  QString LastFindText;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;
  // A language switch renews every caption and hint from the text table;
  // the document is left as it is.
  void changeEvent(QEvent* e) override;

 private:
  // ---- the parts the constructor puts together, in this order ----
  // The menu bar, one menu each, and the popup menu.
  void CreateMenus();
  void CreateFilesMenu();
  void CreatePrintMenu();
  void CreateEditMenu();
  void CreatePopupMenu();
  // An item of a menu; its shortcut, if any, works wherever the focus is
  // in the editor.
  QAction* AddMenuCommand(QMenu* menu, const QKeySequence& key, const std::function<void()>& command);
  // The tool bar and the groups of its two rows, left to right; their
  // widgets are the bar's children.
  void CreateToolBar(QVBoxLayout* layout);
  void AddFileButtons(QWidget* bar, QHBoxLayout* row);
  void AddClipboardButtons(QWidget* bar, QHBoxLayout* row);
  void AddExportButtons(QWidget* bar, QHBoxLayout* row);
  void AddFontControls(QWidget* bar, QHBoxLayout* row);
  void AddStyleButtons(QWidget* bar, QHBoxLayout* row);
  void AddAlignmentButtons(QWidget* bar, QHBoxLayout* row);
  void AddHelpAndCloseButtons(QWidget* bar, QHBoxLayout* row);
  void AddFigureRow(QWidget* bar, QHBoxLayout* row);
  // The find and replace boxes, reporting to FindNext and ReplaceOnce.
  void CreateFindAndReplace();
  // The printer's logo and print direction as the editor starts.
  void SetUpPrinter();
  // The file, print, font and message boxes the editor asks through.
  void UseRealDialogs();
  // The result-figure button follows the results while the editor is open.
  void WatchResults();
  // F1 opens the editor's help.
  void AddHelpKey();

  // All captions and hints the editor takes from the text table.
  void SetTexts();
  void WholeTextBegin();
  void WholeTextEnd();
  void StyleButtonClick(QToolButton* button, int property);
  void RunFigureCommand(QToolButton* button, bool (*command)(FigureTarget&, double));
  QString ExportName(const char* extension);
  // The file a save or an export of a text without a name proposes.
  QString UnnamedProposal(const char* extension) const;
  // The example's report lies in the program's own folder of the example,
  // which is no place for a file of the user's: what is made of it (its PDF
  // and HTML, a save under another name, a print to a file) is proposed as
  // `name` in the user's folder. Empty for any other text.
  QString InUsersFolderIfExample(const QString& name) const;
  void HandOver(int notFoundText);
  bool PrintSettingsForOutput();
  void ApplyLogo();
  bool WriteTo(const QString& path);
  // The answer AskToLeave took: none yet, let the text go, or save it
  // under leaveSaveName_ first.
  enum class LeaveAnswer { None, Go, SaveFirst };
  LeaveAnswer leaveAnswer_ = LeaveAnswer::None;
  QString leaveSaveName_;
  // Replaces the first `from` of the text from `start` on by `to`: where it
  // stood, or -1 when there is none.
  int ReplaceInText(const QString& from, const QString& to, int start = 0);
  // The name the "Saved at:" line of an untitled report gives its file in
  // the run's folder, which goes when the program ends; empty for any other
  // text. The first save under a name of the user's puts that name there.
  QString untitledSavedAt_;
};

}  // namespace kalorvisto
