#include "model3d/ui/geometry3d_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model3d/category_generation.h"
#include "model3d/ui/category_wizard.h"
#include "model3d/ui/eurocode3d_dialog.h"
#include "model3d/ui/node_table_model.h"
#include "platform/message_box.h"
#include "platform/ui/count_spin_box.h"
#include "platform/ui/form_scaling.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "platform/ui/window_placement.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

QPointer<TGeometrie3D> Geometrie3D;

namespace {

constexpr int kHelpContext = 500;
// The name under which the form's position is kept between runs.
const QString kPlacementName = QStringLiteral("Geometrie3D");

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }
std::string S(const QString& q) { return q.toStdString(); }
QString Fmt(double x, int decimals) { return Q(FormatNumber(x, 8, 8, decimals)); }

// A cell or field that still shows the stored value as it was formatted is
// read back as that value, so that leaving it never rounds the model to
// the shown digits.
std::string ExactOrTyped(const QString& shown, double stored, int decimals) {
  if (shown == Fmt(stored, decimals)) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", stored);
    return buf;
  }
  return shown.toStdString();
}

// Removes every character outside `allowed` from a typed text.
QString Filtered(const QString& text, const std::string& allowed) {
  std::string s = S(text), out;
  for (char ch : s)
    if (allowed.find(ch) != std::string::npos || static_cast<unsigned char>(ch) >= 0x80) out += ch;
  // Multi-byte characters are never allowed in these fields.
  std::string clean;
  for (char ch : out)
    if (static_cast<unsigned char>(ch) < 0x80) clean += ch;
  return Q(clean);
}

// Blocks beyond `count` in a direction that hold a length or intervals.
bool BlockCountDropsData(const TData3D& d, int direction, int count) {
  const auto& lengths = BlockLengths(d, direction);
  const auto& intervals = BlockIntervals(d, direction);
  for (int b = std::max(count, 0); b < BlockCount(d, direction); ++b) {
    const bool length = b < static_cast<int>(lengths.size()) && lengths[b] != 0.0;
    const bool steps = b < static_cast<int>(intervals.size()) && intervals[b] != 0;
    if (length || steps) return true;
  }
  return false;
}

// The question before a lowered block count drops blocks that hold data.
std::string BlockCountQuestion(int count) { return Txt(9771) + std::to_string(count) + Txt(9772) + Txt(9677); }

// A number field keeps only the characters a number can hold while typing.
void FilterWhileTyping(QLineEdit* edit, bool integer) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, integer](const QString& text) {
    const QString f = Filtered(text, integer ? IntegerChars() : NumberChars());
    if (f != text) {
      const int pos = std::max(0, edit->cursorPosition() - static_cast<int>(text.size() - f.size()));
      edit->setText(f);
      edit->setCursorPosition(std::min(pos, static_cast<int>(f.size())));
    }
  });
}

// Writes a cell's text, reusing the item so that a grid may be rewritten
// from inside its own itemChanged.
void SetCell(QTableWidget* grid, int row, int column, const QString& text, bool editable, bool readOnlyLook) {
  QTableWidgetItem* item = grid->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    grid->setItem(row, column, item);
  }
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) f |= Qt::ItemIsEditable;
  if (item->flags() != f) item->setFlags(f);
  if (readOnlyLook) item->setBackground(QApplication::palette().brush(QPalette::Button));
  const Qt::Alignment align = column == 0 ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
  if (item->textAlignment() != static_cast<int>(align)) item->setTextAlignment(align);
  if (item->text() != text) item->setText(text);
}

QString CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

QFrame* Swatch(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::Box);
  f->setFixedSize(28, 18);
  f->setAutoFillBackground(true);
  return f;
}

QFrame* Panel(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::StyledPanel);
  return f;
}

QColor ColourOf(TColor c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

QLabel* Heading(QWidget* parent) {
  auto* l = new QLabel(parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setStyleSheet("color: #000080;");
  return l;
}

}  // namespace

// ---- creation -------------------------------------------------------------------------

TGeometrie3D::TGeometrie3D(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* outer = new QVBoxLayout(this);
  auto* body = new QWidget(this);
  parts_ = new QGridLayout(body);
  parts_->setContentsMargins(0, 0, 0, 0);
  // The mesh part is as wide as its block grid needs; the node and the
  // category parts share what is left. They stand in a row where the
  // workspace is wide enough, else the mesh part stands above the node part
  // (ArrangeParts); on a workspace too low for them (a low screen, a large
  // screen format) the parts scroll, whole, above the buttons.
  BuildMeshPart();  // meshPart_
  nodeBox_ = BuildNodePart();
  categoryBox_ = BuildCategoryPart();
  ArrangeParts(true);
  scroll_ = NewFormScrollArea(this, body);
  outer->addWidget(scroll_, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(this);
  BitBtn2 = new QPushButton(this);
  BitBtn3 = new QPushButton(this);
  BitBtn1->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  outer->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &TGeometrie3D::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TGeometrie3D::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TGeometrie3D::HelpClick);
  auto* escape = new QAction(this);
  escape->setShortcut(Qt::Key_Escape);
  escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QAction::triggered, this, &TGeometrie3D::BitBtn2Click);
  addAction(escape);
  auto* help = new QAction(this);
  help->setShortcut(Qt::Key_F1);
  help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(help, &QAction::triggered, this, &TGeometrie3D::HelpClick);
  addAction(help);

  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TGeometrie3D::Timer1Timer);
  Timer1->start();
  Timer2 = new QTimer(this);
  Timer2->setInterval(750);
  connect(Timer2, &QTimer::timeout, this, &TGeometrie3D::Timer2Timer);
  Timer2->start();

  // Leaving the block grid stores and checks it; the buttons that check the
  // blocks themselves (OK, generate) are left to do so once.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (!old || !now || !StringGrid1) return;
    const bool wasIn = old == StringGrid1 || StringGrid1->isAncestorOf(old);
    const bool nowIn = now == StringGrid1 || StringGrid1->isAncestorOf(now);
    if (!wasIn || nowIn || !isAncestorOf(now) || now == BitBtn1 || now == BitBtn4 || now == BitBtn2) return;
    QMetaObject::invokeMethod(this, [this] { StringGrid1Exit(); }, Qt::QueuedConnection);
  });

  // FormCreate
  TData3D& d = Model().Data3D;
  SizeCategoryArrays3D(d);
  SetGeometry3DTexts();
  FillBaseMaterialList();
  {
    QSignalBlocker b(Edit1);
    Edit1->setText(QString::number(d.AantalBlokkenXRichting));
  }
  d.InitialisatieRandKnoop = true;
  shownCategory_ = std::clamp(d.BasisMatCat, 1, d.NCategorien);
  opened_ = TakeModel3DFormState(d);
  openedProblem_ = Model().ProblemSerial;
}

bool TGeometrie3D::HoldsUnconfirmedInput() {
  if (Model().ProblemSerial != openedProblem_) return false;
  // The wizard's volumes reach the model at its own OK: an open wizard is
  // input still going on.
  if (GeneratieCategorien) return true;
  TakeTypedInput(this);
  StoreVisibleCategory();
  return !Model3DFormInputAsIn(Model().Data3D, opened_);
}

void TGeometrie3D::ConfirmInput() {
  if (GeneratieCategorien) {
    GeneratieCategorien->BitBtn1Click();
    if (GeneratieCategorien && GeneratieCategorien->isVisible()) return;
  }
  BitBtn1Click();
}

TGeometrie3D::~TGeometrie3D() = default;

QWidget* TGeometrie3D::BuildMeshPart() {
  auto* box = Panel(this);
  auto* v = new QVBoxLayout(box);
  LabelEffect3 = Heading(box);
  v->addWidget(LabelEffect3);
  auto* base = new QHBoxLayout;
  LabelEffect4 = new QLabel(box);
  Label14 = new QLabel(box);
  ComboBox1 = new QComboBox(box);
  ComboBox1->setEditable(false);
  Shape2 = Swatch(box);
  base->addWidget(LabelEffect4);
  base->addWidget(Label14);
  base->addWidget(ComboBox1);
  base->addWidget(Shape2);
  base->addStretch(1);
  v->addLayout(base);
  Label25 = new QLabel(box);
  v->addWidget(Label25);
  TabControl2 = new QTabBar(box);
  TabControl2->setShape(QTabBar::RoundedNorth);
  TabControl2->setFocusPolicy(Qt::NoFocus);
  TabControl2->setExpanding(false);
  // All three directions stay in sight: the part is never narrower than its tabs.
  TabControl2->setUsesScrollButtons(false);
  TabControl2->setElideMode(Qt::ElideNone);
  for (int i = 0; i < 3; ++i) TabControl2->addTab(QString());
  v->addWidget(TabControl2);
  LabelEffect1 = Heading(box);
  v->addWidget(LabelEffect1);
  auto* count = new QHBoxLayout;
  Label21 = new QLabel(box);
  Edit1 = new QLineEdit(box);
  Edit1->setMaximumWidth(80);
  MarkAsCountField(Edit1);
  FilterWhileTyping(Edit1, true);
  SpinUp = new QToolButton(box);
  SpinUp->setArrowType(Qt::UpArrow);
  SpinDown = new QToolButton(box);
  SpinDown->setArrowType(Qt::DownArrow);
  count->addWidget(Label21);
  count->addWidget(Edit1);
  count->addWidget(SpinUp);
  count->addWidget(SpinDown);
  count->addStretch(1);
  v->addLayout(count);
  StringGrid1 = new QTableWidget(0, 5, box);
  StringGrid1->verticalHeader()->setVisible(false);
  // Every column as wide as its header and its numbers; the part is made wide
  // enough for all five (FitMeshPart), so no caption or value is cut.
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setWordWrap(false);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  v->addWidget(StringGrid1, 1);
  BitBtn4 = new QPushButton(box);
  v->addWidget(BitBtn4);
  Label26 = new QLabel(box);
  Label26->setVisible(false);
  v->addWidget(Label26);

  meshPart_ = box;
  connect(TabControl2, &QTabBar::currentChanged, this, [this](int dir) {
    if (updating_) return;
    // The blocks of the direction left are stored and checked; the change
    // proceeds whatever the check says.
    ReadAndValidateBlockGrid(shownDirection_);
    ShowBlocks(dir);
  });
  // The block count is taken when typing ends (Enter or leaving the field),
  // never digit by digit: clearing the field to type another count must not
  // drop the blocks on the way.
  connect(Edit1, &QLineEdit::editingFinished, this, [this] {
    if (!updating_) Edit1Change();
  });
  connect(SpinUp, &QToolButton::clicked, this, &TGeometrie3D::SpinButton1UpClick);
  connect(SpinDown, &QToolButton::clicked, this, &TGeometrie3D::SpinButton1DownClick);
  connect(StringGrid1, &QTableWidget::cellChanged, this, &TGeometrie3D::OnBlockCellChanged);
  connect(StringGrid1, &QTableWidget::cellEntered, this, [this](int, int column) {
    StringGrid1->setToolTip(column == 0 || column >= 3 ? T(963) : T(797));
  });
  StringGrid1->setMouseTracking(true);
  connect(BitBtn4, &QPushButton::clicked, this, &TGeometrie3D::BitBtn4Click);
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  return box;
}

QWidget* TGeometrie3D::BuildNodePart() {
  auto* box = Panel(this);
  auto* v = new QVBoxLayout(box);
  LabelEffect5 = Heading(box);
  v->addWidget(LabelEffect5);
  Label5 = new QLabel(box);
  v->addWidget(Label5);
  nodeModel_ = new NodeTableModel(this);
  StringGrid2 = new QTableView(box);
  StringGrid2->setModel(nodeModel_);
  StringGrid2->verticalHeader()->setVisible(false);
  // Rows of one height, never measured one by one: a mesh of millions of
  // nodes scrolls as fast as a small one.
  StringGrid2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid2->verticalHeader()->setDefaultSectionSize(StringGrid2->fontMetrics().height() + 6);
  StringGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  v->addWidget(StringGrid2, 3);
  Button1 = new QPushButton(box);
  v->addWidget(Button1);
  auto* listRow = new QHBoxLayout;
  Label19 = new QLabel(box);
  ComboBox2 = new QComboBox(box);
  Label20 = new QLabel(box);
  Shape1 = Swatch(box);
  SpeedButton10 = new QPushButton(box);
  SpeedButton10->setText("3D");
  listRow->addWidget(Label19);
  listRow->addWidget(ComboBox2);
  listRow->addWidget(Label20);
  listRow->addWidget(Shape1);
  listRow->addWidget(SpeedButton10);
  listRow->addStretch(1);
  v->addLayout(listRow);
  categoryNodes_ = new CategoryNodesModel(this);
  StringGrid3 = new QTableView(box);
  StringGrid3->setModel(categoryNodes_);
  StringGrid3->verticalHeader()->setVisible(false);
  StringGrid3->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid3->verticalHeader()->setDefaultSectionSize(StringGrid3->fontMetrics().height() + 6);
  StringGrid3->horizontalHeader()->setStretchLastSection(true);
  StringGrid3->setSelectionMode(QAbstractItemView::NoSelection);
  StringGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid3->setFocusPolicy(Qt::NoFocus);
  v->addWidget(StringGrid3, 2);
  Panel5 = Panel(box);
  auto* w = new QVBoxLayout(Panel5);
  Label16 = new QLabel(Panel5);
  Label23 = new QLabel(Panel5);
  BitBtn7 = new QPushButton(Panel5);
  w->addWidget(Label16);
  w->addWidget(Label23);
  w->addWidget(BitBtn7);
  v->addWidget(Panel5);

  connect(nodeModel_, &NodeTableModel::categoryRefused, this,
          [this](const QString& msg) { ShowMessageBox(S(msg), MsgKind::Error, MbOK); });
  connect(nodeModel_, &NodeTableModel::categoryChanged, this, [this] { categoryNodes_->Refresh(); });
  connect(Button1, &QPushButton::clicked, this, &TGeometrie3D::Button1Click);
  connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
  connect(SpeedButton10, &QPushButton::clicked, this, &TGeometrie3D::SpeedButton10Click);
  connect(BitBtn7, &QPushButton::clicked, this, &TGeometrie3D::BitBtn7Click);
  return box;
}

QWidget* TGeometrie3D::BuildCategoryPart() {
  auto* box = Panel(this);
  auto* v = new QVBoxLayout(box);
  LabelEffect2 = Heading(box);
  v->addWidget(LabelEffect2);
  auto* countRow = new QHBoxLayout;
  Panel2 = Panel(box);
  Panel2->setAutoFillBackground(true);
  auto* p2 = new QVBoxLayout(Panel2);
  p2->setContentsMargins(6, 2, 6, 2);
  Label7 = new QLabel(Panel2);
  Label13 = new QLabel(Panel2);
  p2->addWidget(Label7);
  p2->addWidget(Label13);
  SpinEdit1 = new CountSpinBox(box);
  SpinEdit1->setRange(1, kMaxCategories3D);
  countRow->addWidget(Panel2);
  countRow->addWidget(SpinEdit1);
  countRow->addStretch(1);
  v->addLayout(countRow);
  TabControl1 = new QTabBar(box);
  TabControl1->setExpanding(false);
  TabControl1->setFocusPolicy(Qt::NoFocus);
  TabControl1->setUsesScrollButtons(true);
  v->addWidget(TabControl1);
  Label6 = Heading(box);
  v->addWidget(Label6);

  auto* tables = new QGridLayout;
  auto makeGrid = [box] {
    auto* g = new QTableWidget(0, 3, box);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Long captions go onto a second line rather than being cut.
    g->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    g->horizontalHeader()->setFixedHeight(2 * g->horizontalHeader()->fontMetrics().lineSpacing() + 10);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
  };
  Label1 = new QLabel(box);
  Label2 = new QLabel(box);
  HyperGrid1 = makeGrid();
  HyperGrid2 = makeGrid();
  Label3 = new QLabel(box);
  Label4 = new QLabel(box);
  SpinEdit2 = new CountSpinBox(box);
  SpinEdit3 = new CountSpinBox(box);
  SpinEdit2->setRange(1, kMaxCategoryPoints);
  SpinEdit3->setRange(1, kMaxCategoryPoints);
  BitBtn14 = new QPushButton("EC", box);
  BitBtn15 = new QPushButton("EC", box);
  BitBtn6 = new QPushButton(box);
  BitBtn5 = new QPushButton(box);
  auto tableColumn = [&](int col, QLabel* title, QTableWidget* grid, QLabel* countLabel, QSpinBox* count,
                         QPushButton* ec, QPushButton* picture) {
    tables->addWidget(title, 0, col);
    tables->addWidget(grid, 1, col);
    auto* row = new QHBoxLayout;
    row->addWidget(countLabel);
    row->addWidget(count);
    row->addStretch(1);
    tables->addLayout(row, 2, col);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ec);
    buttons->addWidget(picture);
    tables->addLayout(buttons, 3, col);
  };
  tableColumn(0, Label1, HyperGrid1, Label3, SpinEdit2, BitBtn14, BitBtn6);
  tableColumn(1, Label2, HyperGrid2, Label4, SpinEdit3, BitBtn15, BitBtn5);
  v->addLayout(tables, 3);

  auto* fields = new QGridLayout;
  Label8 = new QLabel(box);
  MaskEdit3 = new QLineEdit(box);
  Label9 = new QLabel(box);
  MaskEdit5 = new QLineEdit(box);
  FilterWhileTyping(MaskEdit3, false);
  FilterWhileTyping(MaskEdit5, false);
  Label15 = new QLabel(box);
  Label24 = new QLabel(box);
  Shape3 = Swatch(box);
  fields->addWidget(Label8, 0, 0);
  fields->addWidget(MaskEdit3, 0, 1);
  fields->addWidget(Label9, 1, 0);
  fields->addWidget(MaskEdit5, 1, 1);
  fields->addWidget(Label15, 0, 2);
  auto* colour = new QHBoxLayout;
  colour->addWidget(Label24);
  colour->addWidget(Shape3);
  colour->addStretch(1);
  fields->addLayout(colour, 1, 2);
  v->addLayout(fields);

  auto* descr = new QHBoxLayout;
  auto* labels = new QVBoxLayout;
  Label17 = new QLabel(box);
  Label18 = new QLabel(box);
  labels->addWidget(Label17);
  labels->addWidget(Label18);
  labels->addStretch(1);
  Memo1 = new QPlainTextEdit(box);
  Memo1->setMaximumHeight(90);
  descr->addLayout(labels);
  descr->addWidget(Memo1, 1);
  v->addLayout(descr);

  auto* bottom = new QHBoxLayout;
  Panel6 = Panel(box);
  // The heading above its fields: side by side they made the category part
  // wider than its tables.
  auto* p6lines = new QVBoxLayout(Panel6);
  auto* p6 = new QHBoxLayout;
  Label10 = Heading(Panel6);
  p6lines->addWidget(Label10);
  p6lines->addLayout(p6);
  Label11 = new QLabel(Panel6);
  MaskEdit6 = new QLineEdit(Panel6);
  MaskEdit6->setMaxLength(2);
  MaskEdit6->setMaximumWidth(40);
  FilterWhileTyping(MaskEdit6, true);
  Label12 = new QLabel(Panel6);
  Button2 = new QPushButton(Panel6);
  p6->addWidget(Label11);
  p6->addWidget(MaskEdit6);
  p6->addWidget(Label12);
  p6->addWidget(Button2);
  p6->addStretch(1);
  // The copy panel has a line of its own: beside the file buttons its
  // heading and labels were cut in a column as narrow as this one.
  bottom->addWidget(Panel6, 1);
  v->addLayout(bottom);
  auto* files = new QHBoxLayout;
  files->addStretch(1);
  BitBtn16 = new QPushButton(box);
  BitBtn17 = new QPushButton(box);
  files->addWidget(BitBtn16);
  files->addWidget(BitBtn17);
  v->addLayout(files);

  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] {
    if (!updating_) SpinEdit1Change();
  });
  // A count typed outside its range changes nothing and says so.
  for (CountSpinBox* spin : {SpinEdit1, SpinEdit2, SpinEdit3}) SayCountRefusals(spin);
  connect(TabControl1, &QTabBar::currentChanged, this, [this](int index) {
    if (updating_ || index < 0) return;
    StoreVisibleCategory();
    ShowCategory(index + 1);
  });
  connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] {
    if (!updating_) SpinEdit2Change();
  });
  connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] {
    if (!updating_) SpinEdit3Change();
  });
  connect(HyperGrid1, &QTableWidget::cellChanged, this, [this](int r, int c) { OnTableCellChanged(true, r, c); });
  connect(HyperGrid2, &QTableWidget::cellChanged, this, [this](int r, int c) { OnTableCellChanged(false, r, c); });
  connect(MaskEdit3, &QLineEdit::editingFinished, this, &TGeometrie3D::MaskEdit3Exit);
  connect(MaskEdit5, &QLineEdit::editingFinished, this, &TGeometrie3D::MaskEdit5Exit);
  connect(Memo1, &QPlainTextEdit::textChanged, this, &TGeometrie3D::Memo1Change);
  connect(Button2, &QPushButton::clicked, this, &TGeometrie3D::Button2Click);
  connect(BitBtn14, &QPushButton::clicked, this, [this] { OpenEurocode(1); });
  connect(BitBtn15, &QPushButton::clicked, this, [this] { OpenEurocode(2); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] { OpenPicture(5); });
  connect(BitBtn5, &QPushButton::clicked, this, [this] { OpenPicture(6); });
  connect(BitBtn16, &QPushButton::clicked, this, &TGeometrie3D::BitBtn16Click);
  connect(BitBtn17, &QPushButton::clicked, this, &TGeometrie3D::BitBtn17Click);
  return box;
}

void TGeometrie3D::SetGeometry3DTexts() {
  setWindowTitle(T(767));
  BitBtn1->setText(T(1179));
  BitBtn2->setText(T(290));
  BitBtn3->setText(T(33));
  BitBtn3->setToolTip(T(1223));
  LabelEffect3->setText(T(1098));
  LabelEffect2->setText(T(964));
  LabelEffect5->setText(T(1097));
  LabelEffect4->setText(T(974));
  Label25->setText(T(1102));
  TabControl2->setTabText(0, "X - " + T(770));
  TabControl2->setTabText(1, "Y - " + T(770));
  TabControl2->setTabText(2, T(1101) + " Z - " + T(770));
  StringGrid1->setHorizontalHeaderLabels({T(959), T(768) + " [m]", T(960), QString::fromUtf8("Δn [m]"), T(961) + " [m]"});
  StringGrid1->setToolTip(T(797));
  BitBtn4->setText(T(771));
  BitBtn4->setToolTip(T(799));
  Label14->setText(T(772));
  ComboBox1->setToolTip(T(800));
  StringGrid2->setToolTip(T(796));
  Button1->setText(T(777));
  Button1->setToolTip(T(801));
  BitBtn7->setText(T(779));
  for (QWidget* w : std::initializer_list<QWidget*>{Panel5, BitBtn7}) w->setToolTip(T(794));
  Label16->setText(T(912));
  Label23->setText(T(975));
  Label19->setText(T(924));
  ComboBox2->setToolTip(T(822));
  Label20->setText(T(818));
  Label24->setText(T(818));
  SpeedButton10->setToolTip(T(925));
  Label7->setText(T(780));
  Label13->setText(T(781));
  for (QWidget* w : std::initializer_list<QWidget*>{Panel2, SpinEdit1}) w->setToolTip(T(798));
  TabControl1->setToolTip(T(795));
  Label18->setText(T(774));
  Label17->setText(T(775));
  BitBtn16->setText(T(721) + " ...");
  BitBtn17->setText("... " + T(721));
  BitBtn16->setToolTip(T(716));
  BitBtn17->setToolTip(T(717));
  Label1->setText(T(262) + QString::fromUtf8(" [W/m°C]"));
  Label2->setText(T(168) + QString::fromUtf8(" [J/kg°C]"));
  HyperGrid1->setHorizontalHeaderLabels({T(242), T(158) + QString::fromUtf8(" [°C]"), T(776)});
  HyperGrid2->setHorizontalHeaderLabels({T(242), T(158) + QString::fromUtf8(" [°C]"), T(168)});
  HyperGrid1->setToolTip(T(269));
  HyperGrid2->setToolTip(T(270));
  Label3->setText(T(247));
  Label4->setText(T(247));
  SpinEdit2->setToolTip(T(247));
  SpinEdit3->setToolTip(T(247));
  BitBtn6->setText(T(260));
  BitBtn5->setText(T(260));
  BitBtn6->setToolTip(T(261));
  BitBtn5->setToolTip(T(261));
  BitBtn14->setToolTip(T(715) + "Eurocode EN 1992-1-2");
  BitBtn15->setToolTip(T(715) + "Eurocode EN 1992-1-2");
  Label8->setText(T(286) + " [kg/m3]");
  Label9->setText(T(282) + QString::fromUtf8(" [°C]"));
  MaskEdit3->setToolTip(T(287));
  MaskEdit5->setToolTip(T(283));
  Label10->setText(T(783));
  Label11->setText(T(784));
  Label12->setText(T(785));
  Button2->setText(T(786));
  FitMeshPart();
  FitNodeTable();
}

void TGeometrie3D::ArrangeParts(bool inRow) {
  if (parts_->count() == 3 && partsInRow_ == inRow) return;
  partsInRow_ = inRow;
  for (QWidget* part : {meshPart_, nodeBox_, categoryBox_}) parts_->removeWidget(part);
  for (int i = 0; i < 3; ++i) {
    parts_->setColumnStretch(i, 0);
    parts_->setRowStretch(i, 0);
  }
  if (inRow) {
    parts_->addWidget(meshPart_, 0, 0);
    parts_->addWidget(nodeBox_, 0, 1);
    parts_->addWidget(categoryBox_, 0, 2);
    parts_->setColumnStretch(1, 3);
    parts_->setColumnStretch(2, 6);
  } else {
    parts_->addWidget(meshPart_, 0, 0);
    parts_->addWidget(nodeBox_, 1, 0);
    parts_->addWidget(categoryBox_, 0, 1, 2, 1);
    parts_->setColumnStretch(0, 3);
    parts_->setColumnStretch(1, 6);
    parts_->setRowStretch(0, 2);
    parts_->setRowStretch(1, 3);
  }
}

int TGeometrie3D::PartsInRowWidth() const {
  auto least = [](const QWidget* w) { return std::max(w->minimumWidth(), w->minimumSizeHint().width()); };
  const int spacing = parts_->horizontalSpacing() >= 0 ? parts_->horizontalSpacing()
                                                        : style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
  return least(meshPart_) + least(nodeBox_) + least(categoryBox_) + 2 * std::max(spacing, 0);
}

void TGeometrie3D::ArrangePartsFor(int width) {
  // Room for a scroll bar that a low workspace brings.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  ArrangeParts(PartsInRowWidth() + bar <= width);
}

void TGeometrie3D::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (scroll_) ArrangePartsFor(scroll_->width() - 2 * scroll_->frameWidth());
}

void TGeometrie3D::FitToWorkspace() {
  QMdiSubWindow* sub = SubWindow();
  QMdiArea* area = Area();
  if (!sub || !area) return;
  // The parts in a row where the workspace is wide enough for them.
  const int around = sub->width() - scroll_->width() + 2 * scroll_->frameWidth();
  ArrangePartsFor(area->viewport()->width() - around);
  layout()->activate();
  // The form opens as large as its parts want, and at least 1500 × 900
  // where the workspace allows, never beyond it.
  SizeToItsBody(sub, scroll_, QSize(std::min(1500, area->viewport()->width()), std::min(900, area->viewport()->height())));
}

void TGeometrie3D::FitNodeTable() {
  // The designed widths grow with the screen format, and a column is never
  // narrower than its caption in the language shown.
  const int designed[] = {80, 230, 90};
  const double factor = AppliedScaleFactor(this);
  QHeaderView* header = StringGrid2->horizontalHeader();
  int total = 0;
  for (int c = 0; c < 3; ++c) {
    StringGrid2->setColumnWidth(c, std::max(static_cast<int>(std::lround(designed[c] * factor)), header->sectionSizeHint(c)));
    total += StringGrid2->columnWidth(c);
  }
  // The table is as wide as its columns and its scroll bar: the category
  // column never hides behind the bar.
  StringGrid2->setMinimumWidth(total + 2 * StringGrid2->frameWidth() +
                               StringGrid2->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
  // In the two tables of a category the point number takes the room of its
  // caption or of "25"; the temperature and the value share the rest
  // equally, each as wide as the longest word of its caption
  // ("Warmtegel.coëff." cannot wrap).
  for (QTableWidget* grid : {HyperGrid1, HyperGrid2}) {
    QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics fm(header->font());
    const int padding = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 6;
    auto caption = [grid](int c) {
      const QTableWidgetItem* h = grid->horizontalHeaderItem(c);
      return h ? h->text() : QString();
    };
    const int number = std::max(fm.horizontalAdvance(caption(0)), QFontMetrics(grid->font()).horizontalAdvance("25")) + padding;
    int widest = 0;
    for (int c = 1; c < grid->columnCount(); ++c)
      for (const QString& word : caption(c).split(' ')) widest = std::max(widest, fm.horizontalAdvance(word) + padding);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    grid->setColumnWidth(0, number);
    // Two lines of the font the screen format gives, for a caption that wraps.
    header->setFixedHeight(2 * fm.lineSpacing() + 10);
    grid->setMinimumWidth(number + widest * (grid->columnCount() - 1) + 2 * grid->frameWidth() +
                          grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
  }
}

void TGeometrie3D::FitMeshPart() {
  if (!meshPart_) return;
  // Headers wrap onto two lines, so each column needs only its longer half
  // or its widest value; the part is made wide enough for all five columns
  // and for the three direction tabs, so no caption or value is cut.
  QHeaderView* header = StringGrid1->horizontalHeader();
  const QFontMetrics fm(header->font());
  const QFontMetrics cells(StringGrid1->font());
  auto halfWidth = [&fm](const QString& text) {
    int best = fm.horizontalAdvance(text);
    for (int i = text.indexOf(' '); i > 0; i = text.indexOf(' ', i + 1))
      best = std::min(best, std::max(fm.horizontalAdvance(text.left(i)), fm.horizontalAdvance(text.mid(i + 1))));
    return best;
  };
  const int value = cells.horizontalAdvance(Fmt(-0.12345, 5)) + 12;
  // Room for the vertical scroll bar that many blocks bring.
  int grid = 2 * StringGrid1->frameWidth() + 2 + StringGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int c = 0; c < StringGrid1->columnCount(); ++c) {
    const QTableWidgetItem* h = StringGrid1->horizontalHeaderItem(c);
    const int caption = halfWidth(h ? h->text() : QString()) + 16;
    const int content = c == 0 ? cells.horizontalAdvance(T(962) + " 999") + 12 : value;
    const int width = std::max(caption, content);
    StringGrid1->setColumnWidth(c, width);
    grid += width;
  }
  header->setFixedHeight(2 * fm.lineSpacing() + 10);
  const QMargins m = meshPart_->layout()->contentsMargins();
  meshPart_->setMinimumWidth(std::max(grid, TabControl2->sizeHint().width()) + m.left() + m.right());
}

// ---- activation -------------------------------------------------------------------------

void TGeometrie3D::FormActivate() {
  TData3D& d = Model().Data3D;
  if (Model().ProblemSerial != openedProblem_) {
    // The problem was replaced while the form stayed open: Cancel gives
    // back the new problem as the form first shows it.
    opened_ = TakeModel3DFormState(d);
    openedProblem_ = Model().ProblemSerial;
  }
  SizeCategoryArrays3D(d);
  for (int dir = 0; dir < 3; ++dir) SizeBlockArrays(d, dir);
  // The texts follow a language switched while the form was open.
  SetGeometry3DTexts();
  {
    QSignalBlocker b(SpinEdit1);
    SpinEdit1->setValue(d.NCategorien);
  }
  FillBaseMaterialList();
  RebuildCategoryTabs();
  EnableWizardControls();
  ShowBlocks(Direction());
  FillNodeCategoryGrid(false);
  FillListedCategoryList();
  // The state given back is taken again once the first activation has sized
  // the arrays and the node categories to the mesh, so that opening alone
  // changes nothing.
  if (!activated_) {
    activated_ = true;
    opened_ = TakeModel3DFormState(d);
  }
  d.InitialisatieRandKnoop = true;
  // The category shown stays when the form comes back to the front; it is
  // gone only when the count was lowered elsewhere.
  ShowCategory(std::clamp(shownCategory_, 1, d.NCategorien));
}

void TGeometrie3D::FillBaseMaterialList() {
  const TData3D& d = Model().Data3D;
  QSignalBlocker b(ComboBox1);
  ComboBox1->clear();
  if (d.NCategorien < 2) {
    ComboBox1->addItem("1");
    ComboBox1->setEnabled(false);
  } else {
    for (int c = 1; c <= d.NCategorien; ++c) ComboBox1->addItem(QString::number(c));
    ComboBox1->setEnabled(true);
    ComboBox1->setCurrentIndex(std::clamp(d.BasisMatCat, 1, d.NCategorien) - 1);
  }
  SetSwatch(Shape2, LeadingWholeNumber(S(ComboBox1->currentText())));
}

void TGeometrie3D::FillListedCategoryList() {
  const TData3D& d = Model().Data3D;
  const int keep = std::clamp(LeadingWholeNumber(S(ComboBox2->currentText())), 1, d.NCategorien);
  QSignalBlocker b(ComboBox2);
  ComboBox2->clear();
  for (int c = 1; c <= d.NCategorien; ++c) ComboBox2->addItem(QString::number(c));
  ComboBox2->setCurrentIndex(keep - 1);
  int c = keep;
  ListNodesOfCategory(c);
}

void TGeometrie3D::SetSwatch(QFrame* shape, int category) {
  const TData3D& d = Model().Data3D;
  if (category < 1 || category > static_cast<int>(d.CategorieKleuren.size())) return;
  QPalette p = shape->palette();
  p.setColor(QPalette::Window, ColourOf(d.CategorieKleuren[category - 1]));
  shape->setPalette(p);
}

// ---- mesh blocks --------------------------------------------------------------------------

int TGeometrie3D::Direction() const { return std::clamp(TabControl2->currentIndex(), 0, 2); }

void TGeometrie3D::ChooseDirection(int direction) { TabControl2->setCurrentIndex(std::clamp(direction, 0, 2)); }

void TGeometrie3D::ShowBlocks(int dir) {
  TData3D& d = Model().Data3D;
  shownDirection_ = dir;
  const bool was = updating_;
  updating_ = true;
  {
    QSignalBlocker tb(TabControl2);
    TabControl2->setCurrentIndex(dir);
  }
  const QString letter = Q(DirectionLetter(dir));
  LabelEffect1->setText(T(855) + "; " + letter + "-" + T(770));
  Label21->setText(T(948) + letter + "-" + T(770));
  SizeBlockArrays(d, dir);
  const int count = BlockCount(d, dir);
  Edit1->setText(QString::number(count));
  StringGrid1->setRowCount(count);
  const auto& lengths = BlockLengths(d, dir);
  const auto& intervals = BlockIntervals(d, dir);
  for (int b = 0; b < count; ++b) {
    SetCell(StringGrid1, b, 0, T(962) + QString::number(b + 1), false, true);
    SetCell(StringGrid1, b, 1, Fmt(lengths[b], 3), true, false);
    SetCell(StringGrid1, b, 2, QString::number(intervals[b]), true, false);
  }
  UpdateDerivedColumns();
  updating_ = was;
}

void TGeometrie3D::UpdateDerivedColumns() {
  const TData3D& d = Model().Data3D;
  const int dir = shownDirection_;
  const auto& lengths = BlockLengths(d, dir);
  const auto& intervals = BlockIntervals(d, dir);
  const bool was = updating_;
  updating_ = true;
  double total = 0;
  for (int b = 0; b < StringGrid1->rowCount() && b < static_cast<int>(lengths.size()); ++b) {
    total += lengths[b];
    const QString q = intervals[b] > 0 ? Q(IntervalLengthText(lengths[b], intervals[b])) : QString("-");
    SetCell(StringGrid1, b, 3, q, false, true);
    SetCell(StringGrid1, b, 4, Fmt(total, 3), false, true);
  }
  updating_ = was;
}

void TGeometrie3D::OnBlockCellChanged(int row, int column) {
  if (updating_ || (column != 1 && column != 2)) return;
  TData3D& d = Model().Data3D;
  const int dir = shownDirection_;
  QTableWidgetItem* item = StringGrid1->item(row, column);
  if (!item) return;
  const QString f = Filtered(item->text(), column == 1 ? NumberChars() : IntegerChars());
  updating_ = true;
  if (f != item->text()) item->setText(f);
  updating_ = false;
  SizeBlockArrays(d, dir);
  if (row >= BlockCount(d, dir)) return;
  if (column == 1)
    BlockLengths(d, dir)[row] = TextToNumber(S(f));
  else
    BlockIntervals(d, dir)[row] = LeadingWholeNumber(S(f));
  UpdateDerivedColumns();
}

void TGeometrie3D::SetBlockCell(int row, int column, const QString& text) {
  QTableWidgetItem* item = StringGrid1->item(row - 1, column);
  if (item) item->setText(text);
}

QString TGeometrie3D::BlockCell(int row, int column) const { return CellText(StringGrid1, row - 1, column); }

bool TGeometrie3D::ReadAndValidateBlockGrid(int direction) {
  TData3D& d = Model().Data3D;
  SizeBlockArrays(d, direction);
  // The grid shows the blocks of the shown direction; its cells are in the
  // model already as they were typed.
  const std::string msg = BlockCheckMessage(d, direction);
  if (!msg.empty()) {
    ShowMessageBox(msg, MsgKind::Error, MbOK);
    return false;
  }
  ComputeMeshTotals(d);
  return true;
}

void TGeometrie3D::StringGrid1Exit() { ReadAndValidateBlockGrid(shownDirection_); }

void TGeometrie3D::Edit1Change() {
  TData3D& d = Model().Data3D;
  const int dir = shownDirection_;
  const int old = BlockCount(d, dir);
  const QString typedText = Edit1->text().trimmed();
  auto showOld = [&] {
    const QSignalBlocker b(Edit1);
    Edit1->setText(QString::number(old));
  };
  // An empty field changes nothing; a count outside 1..the maximum is
  // refused with a message; a lower count that drops blocks holding data is
  // asked first.
  if (typedText.isEmpty()) {
    showOld();
    return;
  }
  const long long typed = typedText.size() > 9 ? 1000000000LL : typedText.toLongLong();
  if (typed < 1 || typed > kMaxMeshBlocks) {
    showOld();
    ShowLater(Q(CountOutOfRangeMessage(typed, 1, kMaxMeshBlocks)), static_cast<int>(MsgKind::Error));
    return;
  }
  if (typed < old && BlockCountDropsData(d, dir, static_cast<int>(typed)) &&
      ShowMessageBox(BlockCountQuestion(static_cast<int>(typed)), MsgKind::Warning, MbYes | MbNo) != mrYes) {
    showOld();
    return;
  }
  SetBlockCount(d, dir, static_cast<int>(typed));
  const int count = BlockCount(d, dir);
  if (Edit1->text() != QString::number(count)) {
    const QSignalBlocker b(Edit1);
    Edit1->setText(QString::number(count));
  }
  if (count == old && StringGrid1->rowCount() == count) return;
  const bool was = updating_;
  updating_ = true;
  StringGrid1->setRowCount(count);
  const auto& lengths = BlockLengths(d, dir);
  const auto& intervals = BlockIntervals(d, dir);
  for (int b = std::min(old, count); b < count; ++b) {
    SetCell(StringGrid1, b, 0, T(962) + " " + QString::number(b + 1), false, true);
    SetCell(StringGrid1, b, 1, Fmt(lengths[b], 3), true, false);
    SetCell(StringGrid1, b, 2, QString::number(intervals[b]), true, false);
  }
  updating_ = was;
  UpdateDerivedColumns();
}

void TGeometrie3D::SpinButton1UpClick() {
  const int n = BlockCount(Model().Data3D, shownDirection_);
  Edit1->setText(QString::number(std::min(n + 1, kMaxMeshBlocks)));
  Edit1Change();
}

void TGeometrie3D::SpinButton1DownClick() {
  const int n = BlockCount(Model().Data3D, shownDirection_);
  Edit1->setText(QString::number(std::max(n - 1, 1)));
  Edit1Change();
}

void TGeometrie3D::BitBtn4Click() {
  // The mesh made is shown in the 3D view: through the roads of the
  // commands, which settle the other open forms first.
  RunWindowCommand(WindowCommand::ModelFormGeneratedGrid, this, [this] { GenerateMesh(true); });
}

bool TGeometrie3D::GenerateMesh(bool applyStoredVolumes) {
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const bool ok = GenerateMeshFromBlocks(d, true);
  if (!ok) {
    QApplication::restoreOverrideCursor();
    return false;
  }
  // Every node now has the base category. The volumes the model holds are
  // listed in the report as giving their nodes a category: the new grid
  // gets them again, so that what the calculation uses is what the report
  // says, and the user is told.
  const ActiveKinds applied = applyStoredVolumes ? ApplyStoredVolumes(d, {}) : ActiveKinds{};
  meshShownWithCoordinates_ = true;
  FillNodeCategoryGrid(true);
  // A new mesh belongs to other input: no stored result is of it. It
  // changes the problem at the form's OK, and until then the commands that
  // save or calculate ask about it first.
  m.ResultsValid = false;
  m.TemperatureMode = false;
  const bool outerOnly = d.AlleenBuitenOmtrek, volumes = d.VolumeEntiteitenTonen;
  d.AlleenBuitenOmtrek = d.VolumeEntiteitenTonen = false;
  d.RegisterGebruiken = false;
  // A new view opened here must not read the stored display settings.
  if (RasterGrafischWeergeven && Links().open3DView) Links().open3DView();
  d.AlleenBuitenOmtrek = outerOnly;
  d.VolumeEntiteitenTonen = volumes;
  d.RegisterGebruiken = true;
  d.AllesTegelijkGenereren = false;
  d.LagenGeneren = d.Volume8PuntenGeneren = d.CilinderGeneren = false;
  Label26->setText(T(778) + QString::number(static_cast<long long>(d.NX) * d.NY * d.NZ));
  Label26->setVisible(true);
  int c = LeadingWholeNumber(S(ComboBox2->currentText()));
  ListNodesOfCategory(c);
  QApplication::restoreOverrideCursor();
  if (AnyKind(applied)) ShowMessageBox(VolumesAppliedAgainMessage(d, applied), MsgKind::Information, MbOK);
  return true;
}

// ---- nodes ------------------------------------------------------------------------------------

void TGeometrie3D::FillNodeCategoryGrid(bool withCoordinates) {
  TData3D& d = Model().Data3D;
  const long long n = static_cast<long long>(d.NX) * d.NY * d.NZ;
  Label5->setText(T(778) + QString::number(n));
  if (n >= 0 && n <= kMaxNodes3D && static_cast<long long>(d.CategorieNummer.size()) != n + 1) {
    // Nodes the blocks added since the last generation start in the base
    // category, never in category 0.
    const uint8_t base = static_cast<uint8_t>(std::clamp(d.BasisMatCat, 1, std::max(1, d.NCategorien)));
    d.CategorieNummer.resize(static_cast<std::size_t>(n) + 1, base);
  }
  // Coordinates are shown only while they belong to the present mesh.
  const bool coordinatesMatch = static_cast<int>(d.RasterCoordinaten.size()) == d.NX && d.NX > 0 &&
                                static_cast<int>(d.RasterCoordinaten[0].size()) == d.NY && d.NY > 0 &&
                                static_cast<int>(d.RasterCoordinaten[0][0].size()) == d.NZ;
  const bool show = (withCoordinates || meshShownWithCoordinates_) && coordinatesMatch;
  if (nodeModel_->rowCount() == std::max<long long>(std::min<long long>(n, d.CategorieNummer.size() - 1), 1) &&
      nodeModel_->WithCoordinates() == show && !withCoordinates)
    nodeModel_->CategoriesChanged();
  else
    nodeModel_->Refresh(show);
}

void TGeometrie3D::ListNodesOfCategory(int& category) {
  const TData3D& d = Model().Data3D;
  const QString header = T(kTxtNodeCategoryNodes) + ComboBox2->currentText();
  category = LeadingWholeNumber(S(ComboBox2->currentText()));
  if (category >= 1 && category <= d.NCategorien) {
    categoryNodes_->Show(category, header);
    SetSwatch(Shape1, category);
  } else {
    category = 1;
  }
}

bool TGeometrie3D::TypeNodeCategory(int node, const QString& text) {
  return nodeModel_->setData(nodeModel_->index(node - 1, 2), text, Qt::EditRole);
}

void TGeometrie3D::Button1Click() {
  CopyFirstNodeCategory(Model().Data3D);
  nodeModel_->CategoriesChanged();
  categoryNodes_->Refresh();
}

void TGeometrie3D::ComboBox1Change() {
  TData3D& d = Model().Data3D;
  const int c = LeadingWholeNumber(S(ComboBox1->currentText()));
  if (c < 1 || c > d.NCategorien) return;
  d.BasisMatCat = c;
  SetSwatch(Shape2, c);
  ChooseCategory(c);
}

void TGeometrie3D::ComboBox2Change() {
  int c = 1;
  ListNodesOfCategory(c);
  ChooseCategory(c);
}

void TGeometrie3D::SpeedButton10Click() {
  if (!Links().open3DView) {
    ShowMessageBox(Txt(kTxtNo3DViewYet), MsgKind::Information, MbOK);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The main window's mesh view of the blocks this form holds, through the
  // roads of the commands, which settle the other open forms first.
  if (Links().runCommand) {
    RunWindowCommand(WindowCommand::ModelFormGridView, this, [] { Model().Data3D.AlleenBuitenOmtrek = false; });
  } else {
    Model().Data3D.AlleenBuitenOmtrek = false;
    Links().open3DView();
  }
  QApplication::restoreOverrideCursor();
}

void TGeometrie3D::BitBtn7Click() {
  if (!Links().openCategoryWizard) {
    ShowMessageBox(Txt(kTxtNoWizardYet), MsgKind::Information, MbOK);
    return;
  }
  Links().openCategoryWizard();
}

void TGeometrie3D::Timer1Timer() {
  if (!BitBtn7->isEnabled()) return;
  Schakelaar = !Schakelaar;
  BitBtn7->setStyleSheet(Schakelaar ? "color: red;" : "color: blue;");
  BitBtn7->setLayoutDirection(Schakelaar ? Qt::LeftToRight : Qt::RightToLeft);
}

void TGeometrie3D::Timer2Timer() {
  SchakelaarPanel2 = !SchakelaarPanel2;
  QPalette p = Panel2->palette();
  p.setColor(QPalette::Window, SchakelaarPanel2 ? QColor(Qt::green) : QApplication::palette().color(QPalette::Window));
  Panel2->setPalette(p);
}

// ---- categories ------------------------------------------------------------------------------

int TGeometrie3D::VisibleCategory() const { return shownCategory_; }

void TGeometrie3D::ChooseCategory(int c) {
  const TData3D& d = Model().Data3D;
  if (c < 1 || c > d.NCategorien) return;
  if (c - 1 == TabControl1->currentIndex()) {
    ShowCategory(c);
    return;
  }
  TabControl1->setCurrentIndex(c - 1);  // stores the category left, shows c
}

void TGeometrie3D::RebuildCategoryTabs() {
  const TData3D& d = Model().Data3D;
  const bool was = updating_;
  updating_ = true;
  while (TabControl1->count() > d.NCategorien) TabControl1->removeTab(TabControl1->count() - 1);
  while (TabControl1->count() < d.NCategorien) TabControl1->addTab(QString());
  for (int c = 1; c <= d.NCategorien; ++c) TabControl1->setTabText(c - 1, Q(CategoryTabCaption(c)));
  updating_ = was;
}

void TGeometrie3D::EnableWizardControls() {
  const bool several = Model().Data3D.NCategorien >= 2;
  BitBtn7->setEnabled(several);
  if (!several) BitBtn7->setStyleSheet(QString());
  Button1->setVisible(several);
  Panel6->setVisible(several);
}

void TGeometrie3D::ShowCategory(int c) {
  TData3D& d = Model().Data3D;
  SizeCategoryArrays3D(d);
  c = std::clamp(c, 1, d.NCategorien);
  shownCategory_ = c;
  const bool was = updating_;
  updating_ = true;
  TabControl1->setCurrentIndex(c - 1);
  SpinEdit2->setValue(std::clamp<int>(d.LabdaN[c], 1, kMaxCategoryPoints));
  SpinEdit3->setValue(std::clamp<int>(d.SWN[c], 1, kMaxCategoryPoints));
  updating_ = was;
  ShowConductivityOfCategory();
  ShowSpecificHeatOfCategory();
  ShowDensityAndStartTemperature();
  SetSwatch(Shape3, c);
  {
    QSignalBlocker b(ComboBox2);
    ComboBox2->setCurrentIndex(c - 1);
  }
  int listed = c;
  ListNodesOfCategory(listed);
}

void TGeometrie3D::ShowConductivityOfCategory() {
  TData3D& d = Model().Data3D;
  const int c = shownCategory_;
  SetCategoryPointCount(d, c, true, SpinEdit2->value());
  Label6->setText(T(773) + QString::number(c));
  Label15->setText(T(773) + QString::number(c));
  const bool was = updating_;
  updating_ = true;
  Memo1->setPlainText(Q([&] {
    std::string text;
    for (const std::string& line : CategoryDescription(d, c)) text += (text.empty() ? "" : "\n") + line;
    return text;
  }()));
  updating_ = was;
  ShowTable(true);
  d.HoofdMeshGegenereerd = false;
}

void TGeometrie3D::ShowSpecificHeatOfCategory() {
  SetCategoryPointCount(Model().Data3D, shownCategory_, false, SpinEdit3->value());
  ShowTable(false);
}

void TGeometrie3D::ShowTable(bool conductivity) {
  const TData3D& d = Model().Data3D;
  const int c = shownCategory_;
  QTableWidget* grid = conductivity ? HyperGrid1 : HyperGrid2;
  const int n = conductivity ? d.LabdaN[c] : d.SWN[c];
  const auto& pairs = conductivity ? d.Labda[c] : d.SW[c];
  const bool was = updating_;
  updating_ = true;
  if (grid->rowCount() != n) grid->setRowCount(n);
  for (int p = 1; p <= n; ++p) {
    const TablePair v = p < static_cast<int>(pairs.size()) ? pairs[p] : TablePair{};
    SetCell(grid, p - 1, 0, QString::number(p).rightJustified(3), false, true);
    SetCell(grid, p - 1, 1, Fmt(v.T, 3), true, false);
    SetCell(grid, p - 1, 2, Fmt(v.V, 3), true, false);
  }
  updating_ = was;
}

void TGeometrie3D::ShowDensityAndStartTemperature() {
  const TData3D& d = Model().Data3D;
  const int c = shownCategory_;
  const bool was = updating_;
  updating_ = true;
  MaskEdit3->setText(Fmt(d.SM[c], 3));
  MaskEdit5->setText(Fmt(d.StartTemp[c], 3));
  updating_ = was;
  Label12->setText(T(785) + QString::number(c));
}

void TGeometrie3D::SpinEdit1Change() {
  TData3D& d = Model().Data3D;
  StoreVisibleCategory();
  const int count = SpinEdit1->value();
  // Lowering the count removes the categories above it: asked first when
  // they hold anything.
  if (CategoryCountDropsData(d, count) &&
      ShowMessageBox(CategoryCountQuestion(d, count), MsgKind::Warning, MbYes | MbNo) != mrYes) {
    QSignalBlocker b(SpinEdit1);
    SpinEdit1->setValue(d.NCategorien);
    return;
  }
  SetCategoryCount(d, count);
  RebuildCategoryTabs();
  EnableWizardControls();
  FillBaseMaterialList();
  {
    QSignalBlocker b(ComboBox2);
    ComboBox2->clear();
    for (int c = 1; c <= d.NCategorien; ++c) ComboBox2->addItem(QString::number(c));
    ComboBox2->setCurrentIndex(0);
  }
  ShowCategory(1);
}

void TGeometrie3D::SpinEdit2Change() {
  StoreTable(true);
  if (!PointCountAccepted(true)) return;
  ShowConductivityOfCategory();
}

void TGeometrie3D::SpinEdit3Change() {
  StoreTable(false);
  if (!PointCountAccepted(false)) return;
  ShowSpecificHeatOfCategory();
}

bool TGeometrie3D::PointCountAccepted(bool conductivity) {
  const TData3D& d = Model().Data3D;
  CountSpinBox* spin = conductivity ? SpinEdit2 : SpinEdit3;
  const int c = shownCategory_;
  if (!PointCountDropsData(d, c, conductivity, spin->value())) return true;
  if (ShowMessageBox(PointCountQuestion(spin->value()), MsgKind::Warning, MbYes | MbNo) == mrYes) return true;
  // The table keeps its points and the field its count.
  const bool was = updating_;
  updating_ = true;
  spin->setValue(conductivity ? d.LabdaN[c] : d.SWN[c]);
  updating_ = was;
  return false;
}

void TGeometrie3D::StoreTable(bool conductivity) {
  TData3D& d = Model().Data3D;
  SizeCategoryArrays3D(d);
  const int c = std::clamp(shownCategory_, 1, d.NCategorien);
  QTableWidget* grid = conductivity ? HyperGrid1 : HyperGrid2;
  const auto& pairs = conductivity ? d.Labda[c] : d.SW[c];
  std::vector<std::pair<std::string, std::string>> cells;
  for (int r = 0; r < grid->rowCount(); ++r) {
    const TablePair old = r + 1 < static_cast<int>(pairs.size()) ? pairs[r + 1] : TablePair{};
    cells.emplace_back(ExactOrTyped(CellText(grid, r, 1), old.T, 3), ExactOrTyped(CellText(grid, r, 2), old.V, 3));
  }
  // The rows the grid shows are stored; a changed count is taken afterwards.
  const bool accepted = StoreCategoryTable(d, c, conductivity, cells, std::max(1, grid->rowCount()));
  if (!accepted) {
    ShowTable(conductivity);
    ShowLater(T(kTxtSpecificHeatNotPositive), static_cast<int>(MsgKind::Warning));
  }
}

void TGeometrie3D::OnTableCellChanged(bool conductivity, int row, int column) {
  if (updating_ || column < 1) return;
  QTableWidget* grid = conductivity ? HyperGrid1 : HyperGrid2;
  QTableWidgetItem* item = grid->item(row, column);
  if (!item) return;
  const QString f = Filtered(item->text(), NumberChars());
  if (f != item->text()) {
    updating_ = true;
    item->setText(f);
    updating_ = false;
  }
  StoreTable(conductivity);
}

void TGeometrie3D::HyperGrid1Exit() { StoreTable(true); }
void TGeometrie3D::HyperGrid2Exit() { StoreTable(false); }

void TGeometrie3D::SetTableCell(bool conductivity, int row, int column, const QString& text) {
  QTableWidgetItem* item = (conductivity ? HyperGrid1 : HyperGrid2)->item(row - 1, column);
  if (item) item->setText(text);
}

QString TGeometrie3D::TableCell(bool conductivity, int row, int column) const {
  return CellText(conductivity ? HyperGrid1 : HyperGrid2, row - 1, column);
}

void TGeometrie3D::MaskEdit3Exit() {
  if (updating_) return;
  TData3D& d = Model().Data3D;
  const int c = shownCategory_;
  SizeCategoryArrays3D(d);
  const double v = TextToNumber(ExactOrTyped(MaskEdit3->text(), d.SM[c], 3));
  if (v == d.SM[c]) return;
  if (!SetCategoryDensity(d, c, v)) {
    // The old density stays, and the field shows it again.
    ShowDensityAndStartTemperature();
    ShowMessageBox(Txt(789), MsgKind::Warning, MbOK);
  }
}

void TGeometrie3D::MaskEdit5Exit() {
  if (updating_) return;
  TData3D& d = Model().Data3D;
  SizeCategoryArrays3D(d);
  double& t = d.StartTemp[shownCategory_];
  t = TextToNumber(ExactOrTyped(MaskEdit5->text(), t, 3));
}

void TGeometrie3D::StoreVisibleCategory() {
  HyperGrid1Exit();
  HyperGrid2Exit();
  MaskEdit3Exit();
  MaskEdit5Exit();
}

void TGeometrie3D::Memo1Change() {
  if (updating_) return;
  const QStringList lines = Memo1->toPlainText().split('\n');
  std::vector<std::string> v;
  for (const QString& l : lines) v.push_back(S(l));
  SetCategoryDescription(Model().Data3D, shownCategory_, v);
}

void TGeometrie3D::Button2Click() {
  const int from = LeadingWholeNumber(S(MaskEdit6->text()));
  StoreVisibleCategory();
  if (!CopyCategory(Model().Data3D, from, shownCategory_)) {
    ShowMessageBox(Txt(241), MsgKind::Error, MbOK);
    return;
  }
  ShowCategory(shownCategory_);
}

void TGeometrie3D::OpenEurocode(int code) {
  StoreVisibleCategory();
  CodeEurocode = code;
  OpenEurocode3DDialog(Area(), code == 1);
}

void TGeometrie3D::ApplyEurocodeFill(bool conductivity, const CategoryEurocodeFill& fill) {
  TData3D& d = Model().Data3D;
  const int c = shownCategory_;
  std::vector<std::pair<std::string, std::string>> cells;
  for (const TablePair& p : fill.Points) cells.emplace_back(FormatNumber(p.T, 8, 8, 3), FormatNumber(p.V, 8, 8, 3));
  // The fill goes in at full precision; the cells only show it.
  SetCategoryPointCount(d, c, conductivity, static_cast<int>(fill.Points.size()));
  auto& pairs = conductivity ? d.Labda[c] : d.SW[c];
  for (std::size_t p = 0; p < fill.Points.size() && p + 1 < pairs.size(); ++p) pairs[p + 1] = fill.Points[p];
  if (fill.SetsDensity) SetCategoryDensity(d, c, kEurocodeDensity3D);
  SetCategoryDescription(d, c, fill.Description);
  ShowCategory(c);
}

void TGeometrie3D::OpenPicture(int graphKind) {
  StoreTable(graphKind == 5);
  ProblemModel& m = Model();
  if (!Links().openGraphWindow) {
    ShowMessageBox(Txt(kTxtNoGraphWindow), MsgKind::Information, MbOK);
    return;
  }
  if (Links().closeGraphWindow) Links().closeGraphWindow();
  m.GraphKind = graphKind;
  m.GraphLayer = shownCategory_;
  m.GraphForInput = true;
  Links().openGraphWindow(Area() ? static_cast<QWidget*>(Area()) : this);
}

// ---- material files ------------------------------------------------------------------------

void TGeometrie3D::BitBtn16Click() {
  QString file;
  if (ChooseMaterialFile) {
    file = ChooseMaterialFile(false);
  } else {
    file = QFileDialog::getOpenFileName(this, T(718) + T(720), Q(ReadMaterialFolder()),
                                        "Properties data (*.TempData)");
  }
  if (file.isEmpty()) return;
  LoadMaterialFromFile(S(file));
}

void TGeometrie3D::BitBtn17Click() {
  QString file;
  if (ChooseMaterialFile) {
    file = ChooseMaterialFile(true);
  } else {
    file = QFileDialog::getSaveFileName(this, T(719) + T(720), QString(), "Properties data (*.TempData)");
  }
  if (file.isEmpty()) return;
  SaveMaterialToFile(MaterialFileNameFor(S(file)));
}

bool TGeometrie3D::LoadMaterialFromFile(const std::string& fileName) {
  CategoryFileContents contents;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = ReadCategoryFile(fileName, contents);
  QApplication::restoreOverrideCursor();
  // A file that cannot be read whole changes nothing.
  if (!ok) return false;
  ApplyCategoryFile(Model().Data3D, shownCategory_, contents.Data);
  ShowCategory(shownCategory_);
  setWindowTitle(T(59) + Q(fileName));
  SaveMaterialFolder(fileName);
  return true;
}

bool TGeometrie3D::SaveMaterialToFile(const std::string& fileName) {
  StoreVisibleCategory();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Written through a temporary file: a failure leaves the old file whole
  // and says so.
  const bool ok = WriteMaterialFile(fileName, CategoryFileData(Model().Data3D, shownCategory_),
                                    MaterialFileKind::Category3D);
  QApplication::restoreOverrideCursor();
  if (ok) SaveMaterialFolder(fileName);
  return ok;
}

// ---- OK, Cancel, closing ------------------------------------------------------------------------

void TGeometrie3D::BitBtn1Click() {
  // A count typed out of range and not yet refused is refused now.
  if (SayCountRefusalsBeforeOk(this)) return;
  StoreVisibleCategory();
  TData3D& d = Model().Data3D;
  const Model3DCheck check = CheckModel3DInput(d);
  if (!check.Message.empty()) {
    ShowMessageBox(check.Message, MsgKind::Error, MbOK);
    if (check.Category > 0) ChooseCategory(check.Category);
    if (check.Direction >= 0) ShowBlocks(check.Direction);
    if (check.Node > 0) {
      const QModelIndex idx = nodeModel_->index(static_cast<int>(check.Node - 1), 2);
      StringGrid2->scrollTo(idx);
      StringGrid2->setCurrentIndex(idx);
    }
    return;
  }
  ComputeMeshTotals(d);
  d.BasisMatCat = std::clamp(LeadingWholeNumber(S(ComboBox1->currentText())), 1, d.NCategorien);
  Model().ResultsValid = false;
  // The model now differs from its project file until it is saved.
  Model().ProblemModified = true;
  InputFormConfirmed(this);
  accepted_ = true;
  if (QMdiSubWindow* sub = SubWindow()) sub->close();
  else close();
}

// Cancel, as Escape, the close box and the main window's closing: the model
// is given back in closeEvent.
void TGeometrie3D::BitBtn2Click() {
  if (QMdiSubWindow* sub = SubWindow()) sub->close();
  else close();
}

void TGeometrie3D::DropPendingInput() {
  closing_ = true;
  updating_ = true;
  // Typing ends here, not when the hidden form loses the focus after the
  // model has been given back.
  DropCellEditorsAndFocus(this);
}

void TGeometrie3D::closeEvent(QCloseEvent* event) {
  Timer1->stop();
  Timer2->stop();
  // The wizard belongs to this form and goes with it, before the model is
  // given back, so that nothing typed there is stored afterwards.
  if (GeneratieCategorien) GeneratieCategorien->CloseWithItsForm();
  DropPendingInput();
  // Only into the problem the form opened on, and only where the form
  // changed something; the modified flag is the OK's to raise.
  if (!accepted_ && Model().ProblemSerial == openedProblem_ && !Model3DFormInputAsIn(Model().Data3D, opened_))
    RestoreModel3DFormState(Model().Data3D, opened_);
  InputFormClosed(this);
  if (Links().close3DView) Links().close3DView();
  if (QMdiSubWindow* sub = SubWindow(); sub && sub->isVisible()) SaveWindowPosition(sub, kPlacementName);
  event->accept();
}

void TGeometrie3D::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::LanguageChange || !BitBtn1) return;
  // A language switched while the form is open: what was typed is stored
  // first, then every caption and every composed label is shown anew.
  StoreVisibleCategory();
  FormActivate();
  // The other language's captions may no longer fit beside each other.
  if (scroll_) ArrangePartsFor(scroll_->width() - 2 * scroll_->frameWidth());
}

void TGeometrie3D::HelpClick() {
  if (Links().showHelp) Links().showHelp(kHelpContext);
}

void TGeometrie3D::ShowLater(const QString& message, int kind) {
  // A form that closes meanwhile (the press on Cancel ended the typing)
  // has nothing more to say about what was typed.
  QMetaObject::invokeMethod(
      this,
      [this, message, kind] {
        if (!closing_) ShowMessageBox(S(message), static_cast<MsgKind>(kind), MbOK);
      },
      Qt::QueuedConnection);
}

QMdiSubWindow* TGeometrie3D::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

QMdiArea* TGeometrie3D::Area() const {
  QMdiSubWindow* sub = SubWindow();
  return sub ? sub->mdiArea() : nullptr;
}

TGeometrie3D* OpenGeometry3DForm(QMdiArea* area) {
  // A form open over the mesh (an instance of this one, the boundary form
  // on the faces, a node's category dialog) is settled first; the user may
  // go back to it instead.
  if (!SettleInputFormsOver(Model3DFormState::kParts)) return nullptr;
  CloseOpenSingleChild(Geometrie3D);
  Model().ResultsValid = false;
  auto* form = new TGeometrie3D;
  Geometrie3D = form;
  InputFormHooks hooks;
  hooks.parts = Model3DFormState::kParts;
  hooks.holdsUnconfirmedInput = [form] { return form->HoldsUnconfirmedInput(); };
  hooks.confirm = [form] { form->ConfirmInput(); };
  hooks.giveUp = [form] { form->BitBtn2Click(); };
  RegisterInputForm(form, std::move(hooks));
  if (area) {
    QMdiSubWindow* sub = AddWorkspaceChild(area, form, [form] { form->FormActivate(); });
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // At its own size even when another window is maximized.
    ShowInOwnPlace(sub);
    form->FitToWorkspace();
    sub->move(0, 0);
    // The form comes back where the user left it, wholly within the
    // workspace; its size follows the workspace as above.
    RestoreWindowPosition(sub, kPlacementName);
    FitIntoWorkspace(sub);
  } else {
    form->show();
  }
  form->FormActivate();
  return form;
}

}  // namespace kalorvisto
