// The report editor's tool bar: in its first row the file, clipboard and
// export buttons, the font controls, the style and alignment buttons, help
// and close; in its second the figure buttons with the figure scale and the
// whole-text box. Captions and hints come from the text table
// (report_editor_texts.cpp).
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "platform/ui/command_triggers.h"
#include "platform/ui/window_links.h"
#include "report/ui/editor_icons.h"
#include "report/ui/print_settings_forms.h"
#include "report/ui/report_editor.h"
#include "report/ui/report_editor_shared.h"

namespace kalorvisto {

using namespace editor_shared;

namespace {

// A tool button of the bar; `text` stands for the glyph.
QToolButton* BarButton(const QString& text, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// A button of the bar put at the end of `row`, running `slot` when clicked.
template <class Slot>
void AddButton(TEditForm* form, QWidget* bar, QHBoxLayout* row, QToolButton*& b, const QString& text, Slot&& slot) {
  // b refers to a pointer member of the form, so the button is stored there for later steps such
  // as ShowGlyphs and SetTexts, which dereference it. With form as the context object, the
  // connection ends when the form is destroyed.
  b = BarButton(text, bar);
  row->addWidget(b);
  QObject::connect(b, &QToolButton::clicked, form, slot);
}

void Gap(QHBoxLayout* row) { row->addSpacing(8); }

// Buttons that show their glyph alone, at the bar's size.
void ShowGlyphs(std::initializer_list<std::pair<QToolButton*, EditorGlyph>> list) {
  // The text given to AddButton stays in the button and is merely hidden by the icon-only style.
  for (const auto& [b, glyph] : list) {
    b->setIcon(EditorIcon(glyph));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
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

// Creates the widgets that SetTexts later dereferences, so it has to run before SetTexts.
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
  // Each call appends to the end of its row, so the order of the calls is the order on screen. The
  // help and close group must come last in the first row, since it starts with the stretch that
  // pushes it to the right edge.
  AddFileButtons(bar, row1);
  AddClipboardButtons(bar, row1);
  AddExportButtons(bar, row1);
  AddFontControls(bar, row1);
  AddStyleButtons(bar, row1);
  AddAlignmentButtons(bar, row1);
  AddHelpAndCloseButtons(bar, row1);
  AddFigureRow(bar, row2);
  // A narrow window cuts the bar off instead of growing wider than the screen.
  bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(bar);
}

void TEditForm::AddFileButtons(QWidget* bar, QHBoxLayout* row) {
  AddButton(this, bar, row, OpenButton, "Open", [this] { FileOpen(); });
  OpenButton->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  // This button runs FileSaveAs, not FileSave, and SetTexts accordingly gives it the same hint as
  // the Save As menu item.
  AddButton(this, bar, row, SaveButton, "Save", [this] { FileSaveAs(); });
  SaveButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  // These two take their icons from the widget style instead of EditorIcon, so they get the size
  // and icon-only style here that ShowGlyphs gives the others.
  for (QToolButton* b : {OpenButton, SaveButton}) {
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  AddButton(this, bar, row, PrintButton, "Print", [this] { Print(); });
  AddButton(this, bar, row, SpeedButton1, "Paper", [this] {
    // Looked up at each click, so it follows the window the editor is in at that moment. Outside
    // an MDI subwindow the cast gives null and the form is opened without an area.
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    OpenPaperSettingsForm(sub ? sub->mdiArea() : nullptr);
  });
  AddButton(this, bar, row, SpeedButton2, "Preview", [this] { Preview(); });
  ShowGlyphs({{PrintButton, EditorGlyph::Print}, {SpeedButton1, EditorGlyph::Paper},
              {SpeedButton2, EditorGlyph::Preview}});
}

void TEditForm::AddClipboardButtons(QWidget* bar, QHBoxLayout* row) {
  Gap(row);
  AddButton(this, bar, row, UndoButton, "Undo", [this] { RichEdit1->undo(); });
  AddButton(this, bar, row, CutButton, "Cut", [this] { RichEdit1->cut(); });
  // A copy changes the clipboard but not the text, so no text change follows that could refresh
  // the commands; it is done here.
  AddButton(this, bar, row, CopyButton, "Copy", [this] {
    RichEdit1->copy();
    UpdateEditCommands();
  });
  AddButton(this, bar, row, PasteButton, "Paste", [this] { Paste(); });
  ShowGlyphs({{UndoButton, EditorGlyph::Undo}, {CutButton, EditorGlyph::Cut}, {CopyButton, EditorGlyph::Copy},
              {PasteButton, EditorGlyph::Paste}});
}

void TEditForm::AddExportButtons(QWidget* bar, QHBoxLayout* row) {
  Gap(row);
  AddButton(this, bar, row, PDFKnop, "PDF", [this] { PDFKnopClick(); });
  AddButton(this, bar, row, SpeedButton17, "HTML", [this] { SpeedButton17Click(); });
  // Both hand-over buttons end in HandOver, which tries the same programs in the same order; they
  // differ in the text shown when none of them starts.
  AddButton(this, bar, row, WordEditor, "Word", [this] { WordEditorClick(); });
  AddButton(this, bar, row, OpenOfficeWriter, "Writer", [this] { OpenOfficeWriterClick(); });
  ShowGlyphs({{PDFKnop, EditorGlyph::Pdf}, {SpeedButton17, EditorGlyph::Html}, {WordEditor, EditorGlyph::Word},
              {OpenOfficeWriter, EditorGlyph::Writer}});
}

void TEditForm::AddFontControls(QWidget* bar, QHBoxLayout* row) {
  Gap(row);
  FontName = new QComboBox(bar);
  FontName->setEditable(true);
  // A typed font name is used without being added to the list.
  FontName->setInsertPolicy(QComboBox::NoInsert);
  FontName->setMinimumWidth(160);
  row->addWidget(FontName);
  // textActivated comes from the user's choice and not from a change made by code, so showing
  // another font name in the box does not call FontNameChange.
  connect(FontName, &QComboBox::textActivated, this, [this](const QString& name) { FontNameChange(name); });
  FontSize = new QSpinBox(bar);
  FontSize->setRange(0, 1638);
  // Set before the connection below, so the starting size does not run FontSizeChange. Unlike the
  // font box, valueChanged also fires when code changes the value later.
  FontSize->setValue(10);
  row->addWidget(FontSize);
  connect(FontSize, &QSpinBox::valueChanged, this, [this] { FontSizeChange(); });
}

void TEditForm::AddStyleButtons(QWidget* bar, QHBoxLayout* row) {
  Gap(row);
  AddButton(this, bar, row, BoldButton, "B", [this] { BoldButtonClick(); });
  AddButton(this, bar, row, ItalicButton, "I", [this] { ItalicButtonClick(); });
  AddButton(this, bar, row, UnderlineButton, "U", [this] { UnderlineButtonClick(); });
  // One font object is reused, so each style is switched off before the next is switched on;
  // otherwise the italic letter would be bold too.
  QFont f = BoldButton->font();
  f.setBold(true);
  BoldButton->setFont(f);
  f.setBold(false);
  f.setItalic(true);
  ItalicButton->setFont(f);
  f.setItalic(false);
  f.setUnderline(true);
  UnderlineButton->setFont(f);
  // Qt flips a checkable button before it emits clicked, so the click handlers run with the new
  // state already in place.
  for (QToolButton* b : {BoldButton, ItalicButton, UnderlineButton}) b->setCheckable(true);
}

void TEditForm::AddAlignmentButtons(QWidget* bar, QHBoxLayout* row) {
  Gap(row);
  // The numbers passed to AlignClick do not follow the button order: 0 is left, 1 is right and 2
  // is centre.
  AddButton(this, bar, row, LeftAlign, "Left", [this] { AlignClick(0); });
  AddButton(this, bar, row, CenterAlign, "Centre", [this] { AlignClick(2); });
  AddButton(this, bar, row, RightAlign, "Right", [this] { AlignClick(1); });
  LeftAlign->setIcon(AlignmentIcon(Qt::AlignLeft));
  CenterAlign->setIcon(AlignmentIcon(Qt::AlignHCenter));
  RightAlign->setIcon(AlignmentIcon(Qt::AlignRight));
  for (QToolButton* b : {LeftAlign, CenterAlign, RightAlign}) {
    b->setCheckable(true);
    // Exclusion works among the auto-exclusive buttons of one parent, here the bar. The style
    // buttons share that parent but are not auto-exclusive, so they stay independent. Another
    // auto-exclusive button on the bar would join this group.
    b->setAutoExclusive(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
}

void TEditForm::AddHelpAndCloseButtons(QWidget* bar, QHBoxLayout* row) {
  row->addStretch();
  // showHelp is a hook that may be unset, in which case the click does nothing. The caption is
  // empty until SetTexts fills it, as is that of the close button.
  AddButton(this, bar, row, BitBtn3, QString(), [] {
    if (Links().showHelp) Links().showHelp(kHelpContext);
  });
  // The close button ends the row at the right edge of the window; in the
  // row, a narrow window squeezes it beside the help button rather than
  // laying one over the other.
  BitBtn1 = BarButton(QString(), bar);
  // Inside another widget, such as an MDI subwindow, it is that parent which is closed, so that no
  // empty frame is left behind; a free-standing editor closes itself.
  connect(BitBtn1, &QToolButton::clicked, this, [this] {
    if (parentWidget()) parentWidget()->close();
    else close();
  });
  row->addWidget(BitBtn1);
  for (QToolButton* b : {BitBtn3, BitBtn1}) {
    b->setAutoRaise(false);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  BitBtn3->setIcon(EditorIcon(EditorGlyph::Help));
  BitBtn1->setIcon(EditorIcon(EditorGlyph::Close));
}

void TEditForm::AddFigureRow(QWidget* bar, QHBoxLayout* row) {
  // Each figure button appears three times in this method: with its click handler, its glyph and
  // its ProblemCommand. The three must be changed together, and SpeedButton8 stands before
  // SpeedButton6.
  AddButton(this, bar, row, SpeedButton3, "Boundary figures", [this] { SpeedButton3Click(); });
  AddButton(this, bar, row, SpeedButton5, "Layer figures", [this] { SpeedButton5Click(); });
  AddButton(this, bar, row, SpeedButton8, "Result figures", [this] { SpeedButton8Click(); });
  AddButton(this, bar, row, SpeedButton6, "All figures", [this] { SpeedButton6Click(); });
  ShowGlyphs({{SpeedButton3, EditorGlyph::BoundaryFigures}, {SpeedButton5, EditorGlyph::LayerFigures},
              {SpeedButton8, EditorGlyph::ResultFigures}, {SpeedButton6, EditorGlyph::AllFigures}});
  NameProblemCommand(SpeedButton3, ProblemCommand::BoundaryFigures);
  NameProblemCommand(SpeedButton5, ProblemCommand::LayerFigures);
  NameProblemCommand(SpeedButton8, ProblemCommand::ResultFigures);
  NameProblemCommand(SpeedButton6, ProblemCommand::AllFigures);
  Gap(row);
  Edit2 = new QLineEdit(bar);
  Edit2->setMaximumWidth(60);
  row->addWidget(Edit2);
  AddButton(this, bar, row, SpinButtonUp, QString(), [this] { SpinButtonUpClick(); });
  AddButton(this, bar, row, SpinButtonDown, QString(), [this] { SpinButtonDownClick(); });
  SpinButtonUp->setArrowType(Qt::UpArrow);
  SpinButtonDown->setArrowType(Qt::DownArrow);
  // An arrow shows only in a button that shows its icon.
  for (QToolButton* b : {SpinButtonUp, SpinButtonDown}) b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  SpinButtonUp->setObjectName("SpinButtonUp");
  SpinButtonDown->setObjectName("SpinButtonDown");
  Label1 = new QLabel(bar);
  row->addWidget(Label1);
  Gap(row);
  CheckBox1 = new QCheckBox(bar);
  // Checked before the connection exists, so this does not write BewerkingGeheleTekst; the flag
  // follows the box from the first toggle on.
  CheckBox1->setChecked(true);
  row->addWidget(CheckBox1);
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { BewerkingGeheleTekst = on; });
  row->addStretch();
  // Connected last, so WriteFigureScale cannot run while widgets of this row are still missing.
  // textChanged also fires for text set by code, not just for typing.
  connect(Edit2, &QLineEdit::textChanged, this, [this] { WriteFigureScale(); });
}

}  // namespace kalorvisto
