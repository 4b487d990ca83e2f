// The report editor's window: its panels put together, the boxes it asks
// through, its activation, and the one editor of the workspace that the
// shell opens and closes.
#include "report/ui/report_editor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QResizeEvent>
#include <QShortcut>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/print_dialog_exec.h"
#include "platform/ui/window_links.h"
#include "report/print_settings.h"
#include "report/report_figures.h"
#include "report/ui/page_setup_fields.h"
#include "report/ui/report_editor_dialogs.h"
#include "report/ui/report_editor_shared.h"
#include "shell/scaling.h"

namespace kalorvisto {

using namespace editor_shared;

// Set by OpenEditForm and reset by the destructor; null means no editor exists.
TEditForm* EditForm = nullptr;
// Replaced by the stored setting at each FormActivate.
bool PageNumbering = true;

namespace {

// The frame round the editor in the workspace. It turns null by itself when the sub-window is
// deleted.
QPointer<QMdiSubWindow> editorWindow;

}  // namespace

// ============================================================================
// The window

TEditForm::TEditForm(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  RichEdit1 = new TRichEdit(this);
  PopupMenu1 = new QMenu(this);

  CreateMenus();
  CreateToolBar(layout);
  Ruler = new TEditorRuler(this);
  layout->addWidget(Ruler);
  // Stretch 1 gives spare height to the text and none to the ruler.
  layout->addWidget(RichEdit1, 1);

  CreateFindAndReplace();
  SetUpPrinter();
  UseRealDialogs();

  // Creation: captions and hints, the font list, the format controls, the
  // clipboard commands and the figure scale.
  BewerkingGeheleTekst = true;
  SetTexts();
  QStringList families = QFontDatabase::families();
  // Without this, names starting with a small letter would come after all the capitals.
  families.sort(Qt::CaseInsensitive);
  FontName->addItems(families);
  SelectionChange();
  UpdateEditCommands();
  ReadFigureScale();
  StoppenAfbeeldingen = false;
  WatchResults();
  AddHelpKey();
}

// The test matters when a new editor was opened while this one still waited for its deletion:
// EditForm then points to the new one and must stay.
TEditForm::~TEditForm() {
  if (EditForm == this) EditForm = nullptr;
}

// The real dialogs; the tests put their own answers here.
void TEditForm::UseRealDialogs() {
  AskOpenFileName = [this] { return QFileDialog::getOpenFileName(this, QString(), QString(), OpenFileFilter()); };
  AskSaveFileName = [this](const QString& current) {
    return QFileDialog::getSaveFileName(this, QString(), current, SaveFileFilter());
  };
  // The platform's confirmation box, with the program's captions on its
  // buttons; Escape and the title bar's close box answer Cancel.
  AskCloseQuestion = [](const QString& question) {
    return ShowMessageBox(question.toStdString(), MsgKind::Confirmation, MbYes | MbNo | MbCancel);
  };
  AskFont = [this](QFont& font, QColor& colour) { return ChooseFontAndColour(this, font, colour); };
  AskPrint = [this](QPrinter& printer, int pageCount) {
    return ExecPrintDialog(*MakePrintDialog(printer, pageCount)) == QDialog::Accepted;
  };
  AskPageSetup = [this](QPrinter& printer) {
    QPageSetupDialog dialog(&printer, this);
    ReadMarginsAsTheForms(&dialog);
    return dialog.exec() == QDialog::Accepted;
  };
  Beep = [] { QApplication::beep(); };
  MemoryLoad = [] { return SystemMemoryLoad(); };
  AskExportFileName = [this](const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(this, QString(), suggested, filter);
  };
  StartProgram = [](const QString& program, const QStringList& arguments) {
    // Detached, so the program goes on when the editor closes. The result tells whether it
    // started, not how it ended.
    return QProcess::startDetached(program, arguments);
  };
  // fromLocalFile is needed because a plain path with a drive letter would be read as a URL
  // scheme.
  OpenWithDefaultProgram = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
}

void TEditForm::AddHelpKey() {
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  // Limits F1 to the time the focus is in the editor. The default context would cover the whole
  // main window, other children included.
  help->setContext(Qt::WidgetWithChildrenShortcut);
  connect(help, &QShortcut::activated, this, [] {
    if (Links().showHelp) Links().showHelp(kHelpContext);
  });
}

// Serves an editor that stands on its own; in a workspace the callback given to AddWorkspaceChild
// calls FormActivate.
bool TEditForm::event(QEvent* e) {
  // Inside the workspace every child widget sees WindowActivate whenever the
  // main window becomes active again; only the activation of the editor's own
  // sub-window (see OpenEditForm) counts there.
  if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget())) FormActivate();
  return QWidget::event(e);
}

void TEditForm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Qt sends this event when a translator is installed or removed, so captions change without
  // reopening the editor.
  if (e->type() == QEvent::LanguageChange) SetTexts();
}

// Takes over what the settings windows stored while the editor was in the background: header,
// frame lines, print direction and page numbering.
void TEditForm::FormActivate() {
  ApplyPrintHeaderSettings();
  bool marginsStored = false;
  const bool frameLines = ReadFrameLinesSetting(&marginsStored);
  // With nothing stored, the current direction and frame lines stay as they are.
  if (marginsStored) {
    // Code 1 is portrait; any other value prints landscape.
    RichPrinter1.Landscape = ReadIntSetting("Marges", "CodeDirection", 1, 1) != 1;
    PrintState().FrameLines = frameLines;
    Kaderlijnenrondom1->setChecked(frameLines);
  }
  RichEdit1->setFocus();
  PageNumbering = ReadBoolSetting("PaginasNummerenPrint", "PaginasNummeren", true, true);
  Paginasnummeren1->setChecked(PageNumbering);
  // An empty footer is how page numbering is switched off.
  RichPrinter1.Footer = PageNumbering ? T(649) : QString();
}

void TEditForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const double f = GetScreenScaleFactor();
  // At a scale factor of 1.5 the limit is 600 pixels: 599 beeps, 600 does not. Beep is tested
  // first because it may not be set.
  if (width() < Round(400 * f) && Beep) Beep();
}

// ============================================================================
// What the shell calls

TEditForm* OpenEditForm(QMdiArea* area, const QString& file) {
  if (editorWindow) {
    // The close can be refused. An accepted one may leave editorWindow non-null until its deferred
    // deletion, so visibility tells the two apart. After a refusal the old editor is returned and
    // `file` is not opened.
    editorWindow->close();
    if (editorWindow && editorWindow->isVisible()) return EditForm;  // its edits are kept
  }
  auto* form = new TEditForm;
  EditForm = form;
  QMdiSubWindow* sub = AddWorkspaceChild(area, form, [form] { form->FormActivate(); });
  const double f = GetScreenScaleFactor();
  // With factor 1, an area 1000 wide gives 917, one of 800 gives 800 and one of 300 gives 400. The
  // height leaves 15 scaled pixels free but is at least 300.
  const int width = std::min(Round(917 * f), std::max(area->width(), 400));
  const int height = std::max(area->height() - Round(15 * f), 300);
  sub->setGeometry(Round(5 * f), Round(5 * f), width, height);
  editorWindow = sub;
  form->RichEdit1->document()->setModified(false);
  // Set before the file is opened, since text without a font of its own takes the document's
  // default.
  form->RichEdit1->document()->setDefaultFont(QFont("Courier New", 10));
  form->RichEdit1->setFont(QFont("Courier New", 10));
  form->Open(file);
  sub->show();
  // Applies the stored print settings even if showing the sub-window did not activate it.
  form->FormActivate();
  return form;
}

bool EditFormExists() { return EditForm != nullptr; }
bool EditFormVisible() { return EditForm && EditForm->isVisible(); }

// Closing the sub-window closes the editor in it; the other branch is for an editor without one.
// The editor may refuse, so callers can't count on it being gone.
void CloseEditForm() {
  if (editorWindow) editorWindow->close();
  else if (EditForm) EditForm->close();
}

void CloseEditFormBeforeReport(const QString& reportFile) {
  if (!EditForm) return;
  // The close may delete the editor, so it is held by a QPointer and tested before it is touched
  // again.
  QPointer<TEditForm> form = EditForm;
  form->ReportToBeReplaced = reportFile;
  CloseEditForm();
  // The name is meant for this one close. An editor that stayed open must not carry it into a
  // later one.
  if (form) form->ReportToBeReplaced.clear();
}

}  // namespace kalorvisto
