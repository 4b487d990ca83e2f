#include "report/ui/report_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QShortcut>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/rtf_text_document.h"
#include "report/print_settings.h"
#include "report/report_figures.h"
#include "report/ui/editor_icons.h"
#include "report/ui/preview_form.h"
#include "report/ui/print_messages.h"
#include "report/ui/print_rich_printer.h"
#include "report/ui/print_settings_forms.h"
#include "report/ui/report_editor_dialogs.h"
#include "report/ui/report_editor_shared.h"
#include "shell/atomic_file.h"
#include "shell/folder_settings.h"
#include "shell/interrupted_save.h"
#include "shell/model.h"
#include "shell/scaling.h"
#include "shell/text_table.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/print_dialog_exec.h"
#include "platform/ui/print_file_proposal.h"
#include "platform/ui/print_to_file.h"
#include "report/report_export_names.h"
#include "report/report_writer.h"
#include "platform/ui/window_links.h"

namespace kalorvisto {

using namespace editor_shared;

TEditForm* EditForm = nullptr;
bool PageNumbering = true;

namespace {

QPointer<QMdiSubWindow> editorWindow;

// A tool button of the bar; `text` stands for the glyph.
QToolButton* BarButton(const QString& text, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// Four lines aligned as a paragraph: the glyph of an alignment button.
QIcon AlignmentIcon(Qt::Alignment a) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(Qt::black, 1));
  const int widths[] = {14, 9, 14, 9};
  for (int k = 0; k < 4; ++k) {
    const int w = widths[k];
    const int x = a == Qt::AlignLeft ? 1 : a == Qt::AlignRight ? 15 - w : (16 - w) / 2;
    p.drawLine(x, 3 + 3 * k, x + w - 1, 3 + 3 * k);
  }
  return QIcon(pm);
}

}  // namespace

// ============================================================================
// The window

TEditForm::TEditForm(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  RichEdit1 = new TRichEdit(this);
  RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setReadOnly(false);
  RichEdit1->setAcceptRichText(true);
  RichEdit1->document()->setDocumentMargin(4);
  QTextOption option = RichEdit1->document()->defaultTextOption();
  option.setTabStopDistance(48);  // \deftab720
  RichEdit1->document()->setDefaultTextOption(option);
  PopupMenu1 = new QMenu(this);

  CreateMenus();
  CreateToolBar(layout);
  Ruler = new TEditorRuler(this);
  layout->addWidget(Ruler);
  layout->addWidget(RichEdit1, 1);

  CreateFindAndReplace();

  SetUpPrinter();

  // The real dialogs; the tests put their own answers here.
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
    return dialog.exec() == QDialog::Accepted;
  };
  Beep = [] { QApplication::beep(); };
  MemoryLoad = [] { return SystemMemoryLoad(); };
  AskExportFileName = [this](const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(this, QString(), suggested, filter);
  };
  StartProgram = [](const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
  };
  OpenWithDefaultProgram = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };

  // Creation: captions and hints, the font list, the format controls, the
  // clipboard commands and the figure scale.
  BewerkingGeheleTekst = true;
  SetTexts();
  QStringList families = QFontDatabase::families();
  families.sort(Qt::CaseInsensitive);
  FontName->addItems(families);
  SelectionChange();
  UpdateEditCommands();
  ReadFigureScale();
  StoppenAfbeeldingen = false;
  SpeedButton8->setEnabled(Model().ResultsValid);
  // The results may go while the editor is open (a save of a 3D project, an
  // input edit): the button goes with them. It never comes back, as later
  // results belong to another report.
  auto* resultsWatch = new QTimer(this);
  connect(resultsWatch, &QTimer::timeout, this, [this] {
    if (!Model().ResultsValid) SpeedButton8->setEnabled(false);
  });
  resultsWatch->start(200);

  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WidgetWithChildrenShortcut);
  connect(help, &QShortcut::activated, this, [] {
    if (Links().showHelp) Links().showHelp(kHelpContext);
  });
}

TEditForm::~TEditForm() {
  if (EditForm == this) EditForm = nullptr;
}

void TEditForm::CreateMenus() {
  MainMenu1 = new QMenuBar(this);
  static_cast<QVBoxLayout*>(layout())->setMenuBar(MainMenu1);
  auto act = [this](QMenu* menu, const QKeySequence& key, auto&& slot) {
    auto* a = menu->addAction(QString());
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(a);  // the shortcut works wherever the focus is in the editor
    }
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  Bestanden1 = MainMenu1->addMenu(QString());
  Nieuwtekstbestand1 = act(Bestanden1, {}, [] {});  // present, does nothing
  Inlezentekstbestand1 = act(Bestanden1, {}, [this] { FileOpen(); });
  Schrijventekstbestand1 = act(Bestanden1, {}, [this] { FileSave(); });
  SchrijventekstbestandAls1 = act(Bestanden1, {}, [this] { FileSaveAs(); });
  Bestanden1->addSeparator();
  Eindeteksteditor1 = act(Bestanden1, {}, [this] {
    if (parentWidget()) parentWidget()->close();
    else close();
  });

  Printer1 = MainMenu1->addMenu(QString());
  Afdrukkentekstfile1 = act(Printer1, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Print(); });
  Instellenprinter1 = act(Printer1, {}, [this] { PageSetup(); });
  Kopbovenuitvoeroppapier1 = act(Printer1, {}, [] {});
  BitmapLogobovenelkepagina1 = act(Printer1, {}, [] {});
  Kaderlijnenrondom1 = act(Printer1, {}, [this] { ToggleFrameLines(); });
  Kaderlijnenrondom1->setCheckable(true);
  Printpreview1 = act(Printer1, {}, [this] { Preview(); });
  Paginasnummeren1 = act(Printer1, {}, [this] { TogglePageNumbering(); });
  Paginasnummeren1->setCheckable(true);

  Edit1 = MainMenu1->addMenu(QString());
  connect(Edit1, &QMenu::aboutToShow, this, [this] { UpdateEditCommands(); });
  Herstel1 = act(Edit1, {}, [this] { RichEdit1->undo(); });
  Edit1->addSeparator();
  Zoeken1 = act(Edit1, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FindText(); });
  ZoekVolgende1 = act(Edit1, QKeySequence(Qt::CTRL | Qt::Key_N), [this] { FindNext(LastFindText); });
  ZoekVolgende1->setEnabled(false);
  Vervangen1 = act(Edit1, QKeySequence(Qt::CTRL | Qt::Key_R), [this] { ReplaceText(); });
  Edit1->addSeparator();
  Cut1 = act(Edit1, QKeySequence(Qt::CTRL | Qt::Key_T), [this] { RichEdit1->cut(); });
  Copy1 = act(Edit1, QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
    RichEdit1->copy();
    UpdateEditCommands();
  });
  Paste1 = act(Edit1, QKeySequence(Qt::CTRL | Qt::Key_V), [this] { Paste(); });
  Delete1 = act(Edit1, QKeySequence(Qt::CTRL | Qt::Key_D), [this] {
    RichEdit1->textCursor().removeSelectedText();
    UpdateEditCommands();
  });
  Tekstschermschoon1 = act(Edit1, {}, [this] { Clear(); });
  SelectAll1 = act(Edit1, {}, [this] { RichEdit1->selectAll(); });
  Edit1->addSeparator();
  Karakters1 = Edit1->addMenu(QString());
  Left1 = act(Karakters1, {}, [this] { AlignClick(0); });
  Center1 = act(Karakters1, {}, [this] { AlignClick(2); });
  Right1 = act(Karakters1, {}, [this] { AlignClick(1); });
  Wordwrap1 = act(Karakters1, {}, [this] { ToggleWordWrap(); });
  Wordwrap1->setCheckable(true);
  Fonts1 = act(Karakters1, {}, [this] { FontDialogCommand(); });
  Vet1 = act(Karakters1, QKeySequence(Qt::CTRL | Qt::Key_B), [this] {
    BoldButton->setChecked(!BoldButton->isChecked());
    BoldButtonClick();
  });
  Schuin1 = act(Karakters1, QKeySequence(Qt::CTRL | Qt::Key_I), [this] {
    ItalicButton->setChecked(!ItalicButton->isChecked());
    ItalicButtonClick();
  });
  Onderstreept1 = act(Karakters1, QKeySequence(Qt::CTRL | Qt::Key_U), [this] {
    UnderlineButton->setChecked(!UnderlineButton->isChecked());
    UnderlineButtonClick();
  });

  // The popup menu, with its fixed captions.
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { UpdateEditCommands(); });
  Cut2 = PopupMenu1->addAction("C&ut", this, [this] { RichEdit1->cut(); });
  Copy2 = PopupMenu1->addAction("&Copy", this, [this] {
    RichEdit1->copy();
    UpdateEditCommands();
  });
  Paste2 = PopupMenu1->addAction("&Paste", this, [this] { Paste(); });
  Allesselecteren1 = PopupMenu1->addAction("&Select All", this, [this] { RichEdit1->selectAll(); });
  Printen1 = PopupMenu1->addAction("P&rint text", this, [this] { Print(); });
}

void TEditForm::CreateToolBar(QVBoxLayout* layout) {
  auto* bar = new QWidget(this);
  bar->setObjectName("SpeedBar");
  auto* rows = new QVBoxLayout(bar);
  rows->setContentsMargins(2, 2, 2, 2);
  rows->setSpacing(1);
  auto* row1 = new QHBoxLayout;
  auto* row2 = new QHBoxLayout;
  rows->addLayout(row1);
  rows->addLayout(row2);
  auto add = [&](QHBoxLayout* row, QToolButton*& b, const QString& text, auto&& slot) {
    b = BarButton(text, bar);
    row->addWidget(b);
    connect(b, &QToolButton::clicked, this, slot);
  };
  auto gap = [](QHBoxLayout* row) { row->addSpacing(8); };
  add(row1, OpenButton, "Open", [this] { FileOpen(); });
  OpenButton->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  add(row1, SaveButton, "Save", [this] { FileSaveAs(); });
  SaveButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  add(row1, PrintButton, "Print", [this] { Print(); });
  add(row1, SpeedButton1, "Paper", [this] {
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    OpenPaperSettingsForm(sub ? sub->mdiArea() : nullptr);
  });
  add(row1, SpeedButton2, "Preview", [this] { Preview(); });
  const auto glyphs = [](std::initializer_list<std::pair<QToolButton*, EditorGlyph>> list) {
    for (const auto& [b, glyph] : list) {
      b->setIcon(EditorIcon(glyph));
      b->setIconSize(QSize(24, 24));
      b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
  };
  gap(row1);
  add(row1, UndoButton, "Undo", [this] { RichEdit1->undo(); });
  add(row1, CutButton, "Cut", [this] { RichEdit1->cut(); });
  add(row1, CopyButton, "Copy", [this] {
    RichEdit1->copy();
    UpdateEditCommands();
  });
  add(row1, PasteButton, "Paste", [this] { Paste(); });
  gap(row1);
  add(row1, PDFKnop, "PDF", [this] { PDFKnopClick(); });
  add(row1, SpeedButton17, "HTML", [this] { SpeedButton17Click(); });
  add(row1, WordEditor, "Word", [this] { WordEditorClick(); });
  add(row1, OpenOfficeWriter, "Writer", [this] { OpenOfficeWriterClick(); });
  for (QToolButton* b : {OpenButton, SaveButton}) {
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  glyphs({{PrintButton, EditorGlyph::Print}, {SpeedButton1, EditorGlyph::Paper}, {SpeedButton2, EditorGlyph::Preview},
          {UndoButton, EditorGlyph::Undo}, {CutButton, EditorGlyph::Cut}, {CopyButton, EditorGlyph::Copy},
          {PasteButton, EditorGlyph::Paste}, {PDFKnop, EditorGlyph::Pdf}, {SpeedButton17, EditorGlyph::Html},
          {WordEditor, EditorGlyph::Word}, {OpenOfficeWriter, EditorGlyph::Writer}});
  gap(row1);
  FontName = new QComboBox(bar);
  FontName->setEditable(true);
  FontName->setInsertPolicy(QComboBox::NoInsert);
  FontName->setMinimumWidth(160);
  row1->addWidget(FontName);
  connect(FontName, &QComboBox::textActivated, this, [this](const QString& name) { FontNameChange(name); });
  FontSize = new QSpinBox(bar);
  FontSize->setRange(0, 1638);
  FontSize->setValue(10);
  row1->addWidget(FontSize);
  connect(FontSize, &QSpinBox::valueChanged, this, [this] { FontSizeChange(); });
  gap(row1);
  add(row1, BoldButton, "B", [this] { BoldButtonClick(); });
  add(row1, ItalicButton, "I", [this] { ItalicButtonClick(); });
  add(row1, UnderlineButton, "U", [this] { UnderlineButtonClick(); });
  QFont f = BoldButton->font();
  f.setBold(true);
  BoldButton->setFont(f);
  f.setBold(false);
  f.setItalic(true);
  ItalicButton->setFont(f);
  f.setItalic(false);
  f.setUnderline(true);
  UnderlineButton->setFont(f);
  for (QToolButton* b : {BoldButton, ItalicButton, UnderlineButton}) b->setCheckable(true);
  gap(row1);
  add(row1, LeftAlign, "Left", [this] { AlignClick(0); });
  add(row1, CenterAlign, "Centre", [this] { AlignClick(2); });
  add(row1, RightAlign, "Right", [this] { AlignClick(1); });
  LeftAlign->setIcon(AlignmentIcon(Qt::AlignLeft));
  CenterAlign->setIcon(AlignmentIcon(Qt::AlignHCenter));
  RightAlign->setIcon(AlignmentIcon(Qt::AlignRight));
  for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign}) {
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  row1->addStretch();
  add(row1, BitBtn3, QString(), [] {
    if (Links().showHelp) Links().showHelp(kHelpContext);
  });
  // The close button ends the row at the right edge of the window; in the
  // row, a narrow window squeezes it beside the help button rather than
  // laying one over the other.
  BitBtn1 = BarButton(QString(), bar);
  connect(BitBtn1, &QToolButton::clicked, this, [this] {
    if (parentWidget()) parentWidget()->close();
    else close();
  });
  row1->addWidget(BitBtn1);
  for (QToolButton* b : {BitBtn3, BitBtn1}) {
    b->setAutoRaise(false);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  BitBtn3->setIcon(EditorIcon(EditorGlyph::Help));
  BitBtn1->setIcon(EditorIcon(EditorGlyph::Close));

  add(row2, SpeedButton3, "Boundary figures", [this] { SpeedButton3Click(); });
  add(row2, SpeedButton5, "Layer figures", [this] { SpeedButton5Click(); });
  add(row2, SpeedButton8, "Result figures", [this] { SpeedButton8Click(); });
  add(row2, SpeedButton6, "All figures", [this] { SpeedButton6Click(); });
  glyphs({{SpeedButton3, EditorGlyph::BoundaryFigures}, {SpeedButton5, EditorGlyph::LayerFigures},
          {SpeedButton8, EditorGlyph::ResultFigures}, {SpeedButton6, EditorGlyph::AllFigures}});
  gap(row2);
  Edit2 = new QLineEdit(bar);
  Edit2->setMaximumWidth(60);
  row2->addWidget(Edit2);
  add(row2, SpinButtonUp, QString(), [this] { SpinButtonUpClick(); });
  add(row2, SpinButtonDown, QString(), [this] { SpinButtonDownClick(); });
  SpinButtonUp->setArrowType(Qt::UpArrow);
  SpinButtonDown->setArrowType(Qt::DownArrow);
  // An arrow shows only in a button that shows its icon.
  for (QToolButton* b : {SpinButtonUp, SpinButtonDown}) b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  Label1 = new QLabel(bar);
  row2->addWidget(Label1);
  gap(row2);
  CheckBox1 = new QCheckBox(bar);
  CheckBox1->setChecked(true);
  row2->addWidget(CheckBox1);
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { BewerkingGeheleTekst = on; });
  row2->addStretch();
  connect(Edit2, &QLineEdit::textChanged, this, [this] { WriteFigureScale(); });
  // A narrow window cuts the bar off instead of growing wider than the screen.
  bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(bar);
}

namespace {
// A menu item's hint goes where the main window's go: to the hint beside
// the highlighted item and to the status area, never as a tool tip over the
// open menu (the menus show none). The tool tip keeps it for the toolbar
// buttons that copy it.
void SetMenuItemHint(QAction* item, const QString& hint) {
  item->setToolTip(hint);
  item->setStatusTip(hint);
  item->setProperty("hint", hint);
}
}  // namespace

void TEditForm::SetTexts() {
  const struct {
    QAction* action;
    int text;
    int hint;
  } items[] = {
      {Nieuwtekstbestand1, 568, 626}, {Inlezentekstbestand1, 569, 618}, {Schrijventekstbestand1, 570, 637},
      {SchrijventekstbestandAls1, 571, 636}, {Eindeteksteditor1, 572, 613}, {Afdrukkentekstfile1, 575, 600},
      {Instellenprinter1, 576, 619}, {Kopbovenuitvoeroppapier1, 577, 622}, {BitmapLogobovenelkepagina1, 578, 602},
      {Kaderlijnenrondom1, 579, 0}, {Printpreview1, 580, 580}, {Paginasnummeren1, 646, 647},
      {Herstel1, 581, 617}, {Zoeken1, 582, 643}, {ZoekVolgende1, 583, 644}, {Vervangen1, 584, 641},
      {Cut1, 585, 608}, {Copy1, 586, 605}, {Paste1, 587, 629}, {Delete1, 588, 611},
      {Tekstschermschoon1, 589, 639}, {SelectAll1, 590, 638}, {Left1, 592, 624}, {Center1, 594, 604},
      {Right1, 593, 635}, {Wordwrap1, 595, 642}, {Fonts1, 596, 615}, {Vet1, 597, 0}, {Schuin1, 598, 0},
      {Onderstreept1, 599, 0}};
  for (const auto& it : items) {
    it.action->setText(T(it.text));
    if (it.hint) SetMenuItemHint(it.action, T(it.hint));
  }
  Bestanden1->setTitle(T(567));
  Printer1->setTitle(T(574));
  Edit1->setTitle(T(573));
  Karakters1->setTitle(T(591));
  SetMenuItemHint(Karakters1->menuAction(), T(621));
  SetMenuItemHint(Allesselecteren1, T(601));
  SetMenuItemHint(Copy2, T(606));
  SetMenuItemHint(Cut2, T(609));
  SetMenuItemHint(Paste2, T(630));
  SetMenuItemHint(Printen1, T(633));
  const struct {
    QWidget* widget;
    int hint;
  } hints[] = {{BoldButton, 603},     {CopyButton, 607},   {CutButton, 610},    {FontName, 614},
               {FontSize, 616},       {ItalicButton, 620}, {OpenButton, 627},   {PasteButton, 587},
               {PrintButton, 632},    {RichEdit1, 634},    {SaveButton, 636},   {UnderlineButton, 640},
               {UndoButton, 617},     {SpeedButton1, 619}, {BitBtn3, 1223},     {PDFKnop, 1025},
               {WordEditor, 1021},    {OpenOfficeWriter, 1022}, {SpeedButton3, 1041}, {SpeedButton5, 1042},
               {SpeedButton6, 1040},  {SpeedButton8, 1043}, {CheckBox1, 1172},  {SpeedButton17, 1224}};
  for (const auto& h : hints) h.widget->setToolTip(T(h.hint));
  setToolTip(T(612));
  LeftAlign->setToolTip(Left1->toolTip());
  CenterAlign->setToolTip(Center1->toolTip());
  RightAlign->setToolTip(Right1->toolTip());
  SpeedButton2->setToolTip(Printpreview1->toolTip());
  BitBtn3->setText(T(33));
  BitBtn1->setText(T(329));
  CheckBox1->setText(QString(QChar(0x2191)) + " " + T(1171) + " " + QChar(0x2191));
  Label1->setText(T(1039));
}

bool TEditForm::event(QEvent* e) {
  // Inside the workspace every child widget sees WindowActivate whenever the
  // main window becomes active again; only the activation of the editor's own
  // sub-window (see OpenEditForm) counts there.
  if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(parentWidget())) FormActivate();
  return QWidget::event(e);
}

void TEditForm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::LanguageChange) SetTexts();
}

void TEditForm::FormActivate() {
  ApplyPrintHeaderSettings();
  bool marginsStored = false;
  const bool frameLines = ReadFrameLinesSetting(&marginsStored);
  if (marginsStored) {
    RichPrinter1.Landscape = ReadIntSetting("Marges", "CodeDirection", 1, 1) != 1;
    PrintState().FrameLines = frameLines;
    Kaderlijnenrondom1->setChecked(frameLines);
  }
  RichEdit1->setFocus();
  PageNumbering = ReadBoolSetting("PaginasNummerenPrint", "PaginasNummeren", true, true);
  Paginasnummeren1->setChecked(PageNumbering);
  RichPrinter1.Footer = PageNumbering ? T(649) : QString();
}

void TEditForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const double f = GetScreenScaleFactor();
  if (width() < Round(400 * f) && Beep) Beep();
}

// ============================================================================
// What the shell calls

TEditForm* OpenEditForm(QMdiArea* area, const QString& file) {
  if (editorWindow) {
    editorWindow->close();
    if (editorWindow && editorWindow->isVisible()) return EditForm;  // its edits are kept
  }
  auto* form = new TEditForm;
  EditForm = form;
  QMdiSubWindow* sub = AddWorkspaceChild(area, form, [form] { form->FormActivate(); });
  const double f = GetScreenScaleFactor();
  const int width = std::min(Round(917 * f), std::max(area->width(), 400));
  const int height = std::max(area->height() - Round(15 * f), 300);
  sub->setGeometry(Round(5 * f), Round(5 * f), width, height);
  editorWindow = sub;
  form->RichEdit1->document()->setModified(false);
  form->RichEdit1->document()->setDefaultFont(QFont("Courier New", 10));
  form->RichEdit1->setFont(QFont("Courier New", 10));
  form->Open(file);
  sub->show();
  form->FormActivate();
  return form;
}

bool EditFormExists() { return EditForm != nullptr; }
bool EditFormVisible() { return EditForm && EditForm->isVisible(); }

void CloseEditForm() {
  if (editorWindow) editorWindow->close();
  else if (EditForm) EditForm->close();
}

void CloseEditFormBeforeReport(const QString& reportFile) {
  if (!EditForm) return;
  QPointer<TEditForm> form = EditForm;
  form->ReportToBeReplaced = reportFile;
  CloseEditForm();
  if (form) form->ReportToBeReplaced.clear();
}

}  // namespace kalorvisto
