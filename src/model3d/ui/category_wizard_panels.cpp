// The widgets of the category wizard, one function per panel: the heading
// with the bounds of the mesh, the panels of the layer volumes (I), the
// 8-point volumes (II), the node series (III) and the cylinders (IV), the
// row of the active category with erase and all at once, and OK, Cancel and
// Help. Every caption comes back through texts_, so that a language switch
// reaches an open wizard at once.
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "model3d/ui/category_wizard.h"
#include "model3d/ui/volume_picture.h"
#include "platform/ui/count_spin_box.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

// Reads the text table on each call and stores nothing, so a caption function built on it gives
// the current language whenever it runs again.
QString T(int id) { return QString::fromStdString(LoadTextTableEntry(id)); }

constexpr int kTableMinimumWidth = 300;

// A table never narrower than its row headings and its column headings
// side by side: "Z-coordinate [m]" stays whole in both languages.
void KeepHeadersWhole(QTableWidget* t) {
  // Starts with what surrounds the columns: the row headings, the frame on both sides and 4 pixels
  // of slack. The loop then adds the width each column heading asks for, not the width it now has,
  // so a stretched table does not raise its own minimum.
  int width = t->verticalHeader()->sizeHint().width() + 2 * t->frameWidth() + 4;
  for (int c = 0; c < t->columnCount(); ++c) width += t->horizontalHeader()->sectionSizeHint(c);
  // Row headings of 70 with a frame of 1 give 76; three columns of 90 make 346, which becomes the
  // minimum. With columns of 60 the sum is 256 and the minimum stays 300.
  t->setMinimumWidth(std::max(kTableMinimumWidth, width));
}

// The column headings of the corner and axis-point tables.
QStringList CoordinateHeadings() {
  // The axis letters and the unit are fixed; only the word between them is looked up, so the list
  // has to be built again after a language switch.
  return {"X-" + T(813) + " [m]", "Y-" + T(813) + " [m]", "Z-" + T(813) + " [m]"};
}

// A tab bar keeps its room while it has no tabs, so that the table below
// does not move when the first volume is made.
void KeepRoomWithoutTabs(QTabBar* bar) {
  // This tab is only there to be measured: with it the size hint includes the height of a real
  // tab.
  bar->addTab("Volume 1");
  bar->setMinimumHeight(bar->sizeHint().height());
  // Index 0 is the measuring tab only if the bar was empty on entry. On a bar that already has
  // tabs this would remove the first of those instead, so call it before any volume is shown.
  bar->removeTab(0);
}

}  // namespace

// ---- building blocks -------------------------------------------------------------------------

QLabel* TGeneratieCategorien::CaptionedLabel(QWidget* parent, std::function<QString()> text) {
  auto* l = new QLabel(parent);
  // The function is handed over rather than a finished string, so that the caption can be composed
  // again later. It must therefore capture nothing that dies before the wizard.
  texts_.Text(l, std::move(text));
  return l;
}

QPushButton* TGeneratieCategorien::CaptionedButton(QWidget* parent, std::function<QString()> text) {
  auto* b = new QPushButton(parent);
  texts_.Text(b, std::move(text));
  return b;
}

// Takes the caption first and the parent second, the reverse of CaptionedLabel and
// CaptionedButton.
QGroupBox* TGeneratieCategorien::CaptionedGroup(std::function<QString()> text, QWidget* parent) {
  auto* g = new QGroupBox(parent);
  texts_.Text(g, std::move(text));
  return g;
}

// Box and swatch come back through the references, so the members passed in are null until this
// has run. The widgets are made with the wizard as parent; adding them to the grid of a panel
// moves them into that panel.
void TGeneratieCategorien::BuildCategoryRow(QComboBox*& box, QFrame*& shape, QGridLayout* g, int row) {
  g->addWidget(CaptionedLabel(this, [] { return T(822); }), row, 0);
  box = new QComboBox(this);
  // Editable, so a category can be typed as well as picked from the list.
  box->setEditable(true);
  g->addWidget(box, row, 1);
  g->addWidget(CaptionedLabel(this, [] { return T(818); }), row, 2);
  shape = new QFrame(this);
  shape->setFixedSize(40, 18);
  g->addWidget(shape, row, 3);
  // Columns 0 to 3 hold the row; spare width goes to column 4, which is empty in the layer panel
  // and holds the picture in panels II and IV.
  g->setColumnStretch(4, 1);
}

QTableWidget* TGeneratieCategorien::NewVolumeTable(int rows, int cols) {
  auto* t = new QTableWidget(rows, cols, this);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Rows stay at 20 pixels and cannot be dragged, which the fixed table height below counts on.
  t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  t->verticalHeader()->setDefaultSectionSize(20);
  // Just high enough for all rows without scrolling: with a heading of 24, eight rows give 24 +
  // 160 + 4 = 188 and a single row gives 48. Change the 20 here and in the row size together.
  t->setFixedHeight(t->horizontalHeader()->sizeHint().height() + 20 * rows + 4);
  // Only a first minimum; FitCornerTables replaces it for the two coordinate tables, while the
  // two-column layer table keeps it.
  t->setMinimumWidth(kTableMinimumWidth);
  return t;
}

void TGeneratieCategorien::BuildVolumeCount(QSpinBox*& spin, QGridLayout* g, int row) {
  g->addWidget(CaptionedLabel(this, [] { return T(823); }), row, 0);
  // A volume count is taken when typing ends, never digit by digit, so
  // that clearing the field drops no volume on the way; out of range it
  // says so and changes nothing.
  auto* count = new CountSpinBox(this);
  // Zero is a valid count: the panel then has no volumes, the case for which its tab bar keeps its
  // height.
  count->setRange(0, 25);
  SayCountRefusals(count);
  spin = count;
  g->addWidget(spin, row, 1);
}

// Needs both tables built and their headings set, since the widths are measured from the captions;
// headings in another language call for a new measurement.
void TGeneratieCategorien::FitCornerTables() {
  KeepHeadersWhole(StringGrid1);
  KeepHeadersWhole(StringGrid2);
}

// ---- the panels --------------------------------------------------------------------------------

void TGeneratieCategorien::BuildHeading(QVBoxLayout* inner) {
  // The title, and the bounds of the mesh.
  auto* head = new QHBoxLayout;
  auto* title = CaptionedLabel(this, [] { return T(920); });
  QFont big = title->font();
  big.setBold(true);
  // Relative to the font in use, so the title grows along with it: 10 points become 13.
  big.setPointSizeF(big.pointSizeF() * 1.3);
  title->setFont(big);
  title->setStyleSheet("color: navy");
  head->addWidget(title);
  head->addStretch(1);
  auto* bounds = new QGridLayout;
  // These six get no caption function: they start empty, and only their places in the grid are
  // settled here.
  Label17 = new QLabel(this);
  Label18 = new QLabel(this);
  Label19 = new QLabel(this);
  Label20 = new QLabel(this);
  Label21 = new QLabel(this);
  Label22 = new QLabel(this);
  bounds->addWidget(Label20, 0, 0);
  bounds->addWidget(Label21, 1, 0);
  bounds->addWidget(Label22, 2, 0);
  bounds->addWidget(Label17, 0, 1);
  bounds->addWidget(Label18, 1, 1);
  bounds->addWidget(Label19, 2, 1);
  bounds->addWidget(CaptionedLabel(this, [] { return T(976); }), 1, 2);
  head->addLayout(bounds);
  inner->addLayout(head);
}

QGroupBox* TGeneratieCategorien::BuildLayerPanel() {
  auto* panel = CaptionedGroup([] { return "(I)  " + T(819); }, this);
  auto* g = new QGridLayout(panel);
  BuildVolumeCount(SpinEdit3, g, 0);
  TabControl3 = new QTabBar(panel);
  g->addWidget(TabControl3, 1, 0, 1, 4);
  auto* axis = CaptionedGroup([] { return T(820); }, panel);
  auto* axisLayout = new QHBoxLayout(axis);
  // The buttons share the axis box as parent, which makes them exclusive among themselves.
  for (int a = 0; a < 3; ++a) {
    RadioGroup1[a] = new QRadioButton(axis);
    // The letter is picked by index, so a = 1 gives "Y-" and the text. The index is captured by
    // value because the function can run again long after the loop has ended.
    texts_.Say([this, a] { RadioGroup1[a]->setText(QString("XYZ"[a]) + "-" + T(821)); });
    axisLayout->addWidget(RadioGroup1[a]);
  }
  g->addWidget(axis, 2, 0, 1, 4);
  StringGrid3 = NewVolumeTable(1, 2);
  texts_.Say([this] { StringGrid3->setHorizontalHeaderLabels({T(814) + " [m]", T(815) + " [m]"}); });
  g->addWidget(StringGrid3, 3, 0, 1, 4);
  BuildCategoryRow(ComboBox4, Shape2, g, 4);
  BitBtn10 = CaptionedButton(panel, [] { return T(826); });
  g->addWidget(BitBtn10, 5, 0, 1, 4);
  // Spare height goes to the empty row 6, which keeps the rows above it together.
  g->setRowStretch(6, 1);
  KeepRoomWithoutTabs(TabControl3);
  return panel;
}

QGroupBox* TGeneratieCategorien::BuildEightPointPanel() {
  auto* panel = CaptionedGroup([] { return "(II)  " + T(829); }, this);
  auto* g = new QGridLayout(panel);
  BuildVolumeCount(SpinEdit1, g, 0);
  TabControl1 = new QTabBar(panel);
  g->addWidget(TabControl1, 1, 0, 1, 4);
  StringGrid1 = NewVolumeTable(8, 3);
  texts_.Say([this] {
    StringGrid1->setHorizontalHeaderLabels(CoordinateHeadings());
    QStringList pointRows;
    // Headings count from 1 and table rows from 0: point 1 is row 0, point 8 is row 7.
    for (int m = 1; m <= 8; ++m) pointRows << T(812) + QString(" %1").arg(m);
    StringGrid1->setVerticalHeaderLabels(pointRows);
    StringGrid1->setToolTip(T(811));
  });
  // A click in the corner would otherwise select the whole table.
  StringGrid1->setCornerButtonEnabled(false);
  g->addWidget(StringGrid1, 2, 0, 1, 4);
  Image1 = new VolumePicture(false, panel);
  // Spans rows 2 and 3, beside both the table and the two buttons under it.
  g->addWidget(Image1, 2, 4, 2, 1);
  BitBtn5 = CaptionedButton(panel, [] { return T(832); });
  BitBtn6 = CaptionedButton(panel, [] { return T(839) + "1..4/5..8"; });
  g->addWidget(BitBtn5, 3, 0, 1, 2);
  g->addWidget(BitBtn6, 3, 2, 1, 2);
  BuildCategoryRow(ComboBox1, Shape1, g, 4);
  BitBtn7 = CaptionedButton(panel, [] { return T(826); });
  g->addWidget(BitBtn7, 5, 0, 1, 5);
  KeepRoomWithoutTabs(TabControl1);
  return panel;
}

// Has no count, tabs or table, unlike the other three panels: the nodes are given as text in one
// field, with its help above it and an example below.
QGroupBox* TGeneratieCategorien::BuildSeriesPanel() {
  auto* panel = CaptionedGroup([] { return "(III)  " + T(830); }, this);
  auto* g = new QGridLayout(panel);
  // The row is laid out here and not by BuildCategoryRow because its label joins two texts.
  g->addWidget(CaptionedLabel(panel, [] { return T(836) + " " + T(837); }), 0, 0);
  ComboBox2 = new QComboBox(panel);
  ComboBox2->setEditable(true);
  g->addWidget(ComboBox2, 0, 1);
  g->addWidget(CaptionedLabel(panel, [] { return T(818); }), 0, 2);
  Shape4 = new QFrame(panel);
  Shape4->setFixedSize(40, 18);
  g->addWidget(Shape4, 0, 3);
  g->addWidget(CaptionedLabel(panel, [] { return T(kTxtNodeRange); }), 1, 0, 1, 4);
  Edit1 = new QLineEdit(panel);
  g->addWidget(Edit1, 2, 0, 1, 4);
  g->addWidget(CaptionedLabel(panel, [] { return T(kTxtNodeRangeExample); }), 3, 0, 1, 4);
  g->addWidget(CaptionedLabel(panel, [] { return T(833); }), 4, 0, 1, 2);
  // Left empty here; only the label before it has a fixed caption.
  Label2 = new QLabel(panel);
  g->addWidget(Label2, 4, 2, 1, 2);
  BitBtn4 = CaptionedButton(panel, [] { return T(827); });
  g->addWidget(BitBtn4, 5, 0, 1, 4);
  g->setRowStretch(6, 1);
  return panel;
}

QGroupBox* TGeneratieCategorien::BuildCylinderPanel() {
  auto* panel = CaptionedGroup([] { return "(IV)  " + T(831); }, this);
  auto* g = new QGridLayout(panel);
  BuildVolumeCount(SpinEdit2, g, 0);
  TabControl2 = new QTabBar(panel);
  g->addWidget(TabControl2, 1, 0, 1, 4);
  // One row for each of the two axis points; the radius has its own field below and is not part of
  // the table.
  StringGrid2 = NewVolumeTable(2, 3);
  texts_.Say([this] {
    StringGrid2->setHorizontalHeaderLabels(CoordinateHeadings());
    StringGrid2->setVerticalHeaderLabels({T(812) + " 1", T(812) + " 2"});
  });
  g->addWidget(StringGrid2, 2, 0, 1, 4);
  Image2 = new VolumePicture(true, panel);
  // Spans rows 2 to 4, beside the table, the radius and the category row.
  g->addWidget(Image2, 2, 4, 3, 1);
  g->addWidget(CaptionedLabel(panel, [] { return T(834) + " [m]"; }), 3, 0);
  Edit2 = new QLineEdit(panel);
  g->addWidget(Edit2, 3, 1);
  BuildCategoryRow(ComboBox3, Shape3, g, 4);
  BitBtn8 = CaptionedButton(panel, [] { return T(828); });
  g->addWidget(BitBtn8, 5, 0, 1, 5);
  KeepRoomWithoutTabs(TabControl2);
  return panel;
}

void TGeneratieCategorien::BuildBottomRow(QVBoxLayout* inner) {
  // The category last chosen, erase, and all kinds at once.
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(CaptionedLabel(this, [] { return T(817); }));
  // Shows a value and not a caption, so it is not registered with texts_.
  Label5 = new QLabel(this);
  QFont bold = Label5->font();
  bold.setBold(true);
  Label5->setFont(bold);
  bottom->addWidget(Label5);
  bottom->addStretch(1);
  BitBtn11 = CaptionedButton(this, [] { return T(825); });
  BitBtn12 = CaptionedButton(this, [] { return T(838); });
  bottom->addWidget(BitBtn11);
  bottom->addWidget(BitBtn12);
  inner->addLayout(bottom);
}

// Goes into the outer layout and not into the inner one of the panels, so that the buttons stay in
// sight while the panels scroll.
void TGeneratieCategorien::BuildButtonRow(QVBoxLayout* outer) {
  auto* buttons = new QHBoxLayout;
  // The fallback is decided each time the caption is composed, so a language without entry 1179
  // still gets a readable button.
  BitBtn1 = CaptionedButton(this, [] { return T(1179).isEmpty() ? "&Ok" : T(1179); });
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  BitBtn2 = CaptionedButton(this, [] { return T(290); });
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  BitBtn3 = CaptionedButton(this, [] { return T(33); });
  BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  outer->addLayout(buttons);
}

}  // namespace kalorvisto
