// The widgets of the boundary-conditions form and their texts: the frame,
// the load-type choice, the nine temperature-course panels, the three
// radiation panels, the transition, back-radiation and flame-radiation
// panels. The captions are set by one function per part, at creation and
// again at a language switch.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QVBoxLayout>
#include <algorithm>

#include "input/ui/boundary_form.h"
#include "input/ui/boundary_number_cells.h"
#include "platform/ui/count_spin_box.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// The text is looked up at the moment of the call. A caption built from it therefore keeps the old
// language until one of the Set...Texts functions runs again.
QString T(int id) { return QString::fromStdString(Txt(id)); }
const QString kDegrees = QStringLiteral(" [°C]");
const QString kAtZero = QStringLiteral(" = 0 [°C]");
const QString kMinutes = QStringLiteral(" [min.]");
const QString kKiloWatt = QStringLiteral(" [kW/m2]");

// The fixed width makes the edits of a panel line up in one column. The parent owns the edit.
QLineEdit* Edit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setFixedWidth(110);
  e->setAlignment(Qt::AlignRight);
  return e;
}

QLabel* Caption(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

// A course panel: its heading as title and rows of (label, edit).
QGroupBox* Panel(QWidget* parent, const QString& heading) {
  auto* p = new QGroupBox(heading, parent);
  // Qt hands a group box's font down to its children, so everything created inside the panel turns
  // bold along with the title. NormalFont undoes that for each child that should not be bold.
  QFont f = p->font();
  f.setBold(true);
  p->setFont(f);
  auto* grid = new QGridLayout(p);
  grid->setColumnStretch(0, 1);
  return p;
}

// Children of a bold panel keep the normal font.
void NormalFont(QWidget* w) {
  QFont f = w->font();
  // Setting the weight explicitly, even to not bold, stops the child from inheriting it from the
  // panel.
  f.setBold(false);
  w->setFont(f);
}

// Appends below what the grid already holds, so the order of the Row calls is the order on screen.
// An empty QGridLayout already counts one row: in Panel1, MaskEdit17 lands in row 1, MaskEdit1 in
// row 2 and MaskEdit2 in row 3. The panel must come from Panel(), since its layout is cast to a
// grid unchecked.
QLineEdit* Row(QGroupBox* panel, const QString& label) {
  auto* grid = static_cast<QGridLayout*>(panel->layout());
  const int row = grid->rowCount();
  QLabel* l = Caption(panel, label);
  QLineEdit* e = Edit(panel);
  NormalFont(l);
  NormalFont(e);
  grid->addWidget(l, row, 0);
  grid->addWidget(e, row, 1, Qt::AlignRight | Qt::AlignVCenter);
  return e;
}

// The caption in front of a widget placed by Row or in a panel's first row:
// the label in column 0 of the widget's grid row.
QLabel* RowCaption(QWidget* field) {
  // Finds the label by position, so captions need no member of their own. The field must be a
  // direct child of the widget that owns the grid, with a QLabel in column 0 of its row.
  // MaskEdit16 lies in a QHBoxLayout and cannot be looked up this way; its caption is kept as
  // Label18.
  auto* grid = static_cast<QGridLayout*>(field->parentWidget()->layout());
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(grid->indexOf(field), &row, &column, &rowSpan, &columnSpan);
  return qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
}

void SetRowCaption(QWidget* field, const QString& text) { RowCaption(field)->setText(text); }

void SetPointTableHeader(QTableWidget* t, const QString& value) {
  // Column 0 holds the point number, column 1 the time in minutes, column 2 the value. Only the
  // last heading differs between the two tables: degrees for HyperGrid1, kW/m2 for HyperGrid2.
  t->setHorizontalHeaderLabels({T(242), T(160) + kMinutes, value});
}

QTableWidget* PointTable(QWidget* parent) {
  // Starts without rows. The number column is as wide as its contents and the other two share the
  // remaining width.
  auto* t = new QTableWidget(0, 3, parent);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  t->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  t->setMinimumHeight(180);
  NormalFont(t);
  return t;
}

CountSpinBox* CountField(QWidget* parent) {
  // A point count is taken when typing ends, never digit by digit; a count
  // out of range is refused and changes nothing.
  auto* s = new CountSpinBox(parent);
  s->setRange(0, kMaxTablePoints);
  s->setFixedWidth(80);
  NormalFont(s);
  s->SetAboveRangeText(347);  // "The nummer of time steps is not allowed to be larger than "
  SayCountRefusals(s);
  return s;
}

QPushButton* PictureButton(QWidget* parent) {
  auto* b = new QPushButton(parent);
  // Only the icon is set here; the group's text function adds the caption.
  b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogContentsView));
  return b;
}

}  // namespace

// Builds the form from the outside in and must run once, before any of the text functions, which
// use the widgets without checking them. Widgets created with the form as parent but placed in a
// layout of page_ are moved under page_ by Qt when that layout takes them, so they scroll with the
// page.
void TRandvoorwaarden::BuildFrame() {
  // Everything but the buttons lies on a page that scrolls within the form
  // when the workspace is lower than the form: the form itself always fits
  // the workspace, and OK and Cancel stay in sight.
  page_ = new QWidget;
  auto* outer = new QVBoxLayout(page_);
  outer->setContentsMargins(0, 0, 0, 0);

  auto* top = new QHBoxLayout;
  TabSet1 = new QTabBar(this);
  TabSet1->addTab(T(1028));
  TabSet1->addTab(T(1033));
  TabSet1->setExpanding(false);
  TabControl1 = new QTabBar(this);
  TabControl1->setExpanding(false);
  RadioButton13 = new QRadioButton(T(1029), this);
  // Without auto-exclusivity the button switches on and off by itself, whatever other radio
  // buttons share its parent.
  RadioButton13->setAutoExclusive(false);
  top->addWidget(TabSet1);
  top->addWidget(TabControl1);
  top->addStretch(1);
  top->addWidget(RadioButton13);
  // The side and face tabs stay above the page that scrolls: they choose
  // what the page shows and must never scroll out of sight.
  tabsRow_ = top;

  auto* heading = new QHBoxLayout;
  Zijde = new QLabel(this);
  QFont big = Zijde->font();
  big.setBold(true);
  // The heading is scaled from the form's own font, for example from 10 to 14 points.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  Zijde->setFont(big);
  Zijde->setStyleSheet("color: navy");
  LabelEffect13 = new QLabel(T(844), this);
  QFont bold = LabelEffect13->font();
  bold.setBold(true);
  LabelEffect13->setFont(bold);
  LabelEffect11 = new QLabel(this);
  LabelEffect11->setFont(bold);
  heading->addWidget(Zijde);
  heading->addSpacing(20);
  heading->addWidget(LabelEffect13);
  heading->addStretch(1);
  heading->addWidget(LabelEffect11);
  outer->addLayout(heading);

  // Panel13 has to exist before the Build functions below are called: they use it as the parent of
  // what they create.
  Panel13 = new QFrame(this);
  Panel13->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(Panel13);
  auto* left = new QVBoxLayout;
  left->addWidget(BuildCourseGroup());
  left->addWidget(BuildRadiationGroup());
  left->addStretch(1);
  auto* right = new QGridLayout;
  BuildCoursePanels(right);
  BuildRadiationPanels(right);
  // The stretch goes to the row after the last panel and takes up the spare height, so a shown
  // panel stays at the top. The nine course panels fill rows 1 to 9 and the three radiation panels
  // rows 10 to 12, which puts the stretch in row 13.
  right->setRowStretch(right->rowCount(), 1);
  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  grid->addWidget(BuildTransitionGroup(), 1, 0);
  // Beside the transition: the flame radiation in 1D, the 3D explanation
  // of the face (only one of the two is shown), which keeps a 3D form low.
  auto* beside = new QVBoxLayout;
  beside->addWidget(BuildFlamePanel());
  Panel14 = new QFrame(Panel13);
  Panel14->setFrameShape(QFrame::StyledPanel);
  new QVBoxLayout(Panel14);
  beside->addWidget(Panel14);
  beside->addStretch(1);
  grid->addLayout(beside, 1, 1);
  grid->setColumnStretch(1, 1);
  outer->addWidget(Panel13, 1);

  // The loaded part of a face takes its place here.
  Panel20 = new QFrame(this);
  Panel20->setFrameShape(QFrame::StyledPanel);
  new QVBoxLayout(Panel20);
  outer->addWidget(Panel20);

  auto* buttons = new QHBoxLayout;
  // The three buttons go into the form's own layout, not the page's, which is what keeps them out
  // of the scrolled part.
  BitBtn1 = new QPushButton(T(1179), this);
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  BitBtn2 = new QPushButton(T(290), this);
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  BitBtn3 = new QPushButton(T(33), this);
  BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  BitBtn3->setToolTip(T(1223));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);

  auto* frame = new QVBoxLayout(this);
  frame->addLayout(top);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Lets the page widen with the form. Without it the page would keep its own size whatever the
  // form's size.
  scroll_->setWidgetResizable(true);
  // With no horizontal bar, a form that is too narrow would cut off the right edge of the page.
  // sizeHint therefore adds the width of the vertical bar to that of the page.
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The page already has its layout here, as QScrollArea requires for the contents to show. The
  // scroll area takes ownership of page_, which was created without a parent.
  scroll_->setWidget(page_);
  frame->addWidget(scroll_, 1);
  frame->addLayout(buttons);
}

QSize TRandvoorwaarden::sizeHint() const {
  // The whole page and the buttons, as low as the workspace asks: what does
  // not fit scrolls within the form.
  if (!page_ || !scroll_) return QWidget::sizeHint();
  const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
  // A layout can report a spacing of -1 when it has no single value; that counts as 0.
  const int spacing = layout() ? std::max(0, layout()->spacing()) : 0;
  const QSize pageHint = page_->sizeHint();
  const int bar = scroll_->verticalScrollBar()->sizeHint().width();
  const QSize tabsHint = tabsRow_ ? tabsRow_->sizeHint() : QSize();
  // The width is the larger of page plus scroll bar and tab row: a page of 700, a bar of 16, tabs
  // of 500 and margins of 9 on each side give 716 + 18 = 734. The height stacks tabs, page and
  // buttons, hence two spacings.
  QSize hint(std::max(pageHint.width() + bar, tabsHint.width()) + m.left() + m.right(),
             tabsHint.height() + spacing + pageHint.height() + m.top() + m.bottom() + spacing +
                 BitBtn1->sizeHint().height());
  // The height is limited only inside an MDI workspace; anywhere else the full hint stands.
  if (const QMdiSubWindow* sub = SubWindow(); sub && sub->mdiArea()) {
    // The sub-window's frame and title take their part of the workspace.
    QStyleOptionTitleBar title;
    title.initFrom(sub);
    const int titleHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, sub);
    const int frameWidth = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    // With a viewport 700 high, a title of 24 and a frame of 4 the room is 700 - 24 - 8 = 668. A
    // hint of 900 is then cut to 668, while one of 500 stays as it is.
    const int room = sub->mdiArea()->viewport()->height() - titleHeight - 2 * frameWidth;
    // A workspace that leaves 200 or less, perhaps even a negative height, does not limit the
    // form, which would otherwise shrink to a useless strip.
    if (room > 200) hint.setHeight(std::min(hint.height(), room));
  }
  return hint;
}

QWidget* TRandvoorwaarden::BuildCourseGroup() {
  auto* box = new QWidget(Panel13);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);

  RadioGroup2 = new QGroupBox(box);
  auto* lv = new QVBoxLayout(RadioGroup2);
  loadButtons_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    LoadItem[i] = new QRadioButton(RadioGroup2);
    // The ids 0 to 2 equal the index in LoadItem, so the checked id can serve directly as the
    // index.
    loadButtons_->addButton(LoadItem[i], i);
    lv->addWidget(LoadItem[i]);
  }
  QFont red = LoadItem[0]->font();
  red.setPointSize(12);
  LoadItem[0]->setFont(red);
  LoadItem[0]->setStyleSheet("color: red");
  v->addWidget(RadioGroup2);

  GroupBox1 = new QGroupBox(box);
  auto* cv = new QVBoxLayout(GroupBox1);
  courseButtons_ = new QButtonGroup(this);
  // Pointers to the members let one loop create all nine buttons. The order here is the order on
  // screen and fixes the ids.
  QRadioButton** courses[9] = {&RadioButton1,  &RadioButton2,  &RadioButton3,  &RadioButton4, &RadioButton5,
                               &RadioButton11, &RadioButton12, &RadioButton14, &RadioButton15};
  for (int k = 0; k < 9; ++k) {
    *courses[k] = new QRadioButton(GroupBox1);
    // The ids run from 1 to 9 by place in the list, not by the number in the member's name:
    // RadioButton11 has id 6, RadioButton12 id 7, RadioButton14 id 8 and RadioButton15 id 9.
    // Inserting a button in the middle shifts all later ids.
    courseButtons_->addButton(*courses[k], k + 1);
    cv->addWidget(*courses[k]);
  }
  BitBtn4 = PictureButton(GroupBox1);
  cv->addWidget(BitBtn4, 0, Qt::AlignRight);
  v->addWidget(GroupBox1);
  SetCourseGroupTexts();
  return box;
}

void TRandvoorwaarden::SetCourseGroupTexts() {
  RadioGroup2->setTitle(T(349));
  RadioGroup2->setToolTip(T(353));
  for (int i = 0; i < 3; ++i) {
    // Texts 350, 351 and 352 belong to the three items in this order, so they must stay
    // consecutive in the text table.
    LoadItem[i]->setText(T(350 + i));
    LoadItem[i]->setToolTip(T(i == 0 ? 1148 : 1149));
  }
  // The member holds the number of the title rather than its text, so the title in force can be
  // read again in the new language.
  GroupBox1->setTitle(T(courseGroupTitle_));
  // Button and text are paired one by one because the text numbers do not run on: after 355 to 360
  // come 388 and 1030. The last caption has a fixed prefix that is the same in every language.
  const std::pair<QRadioButton*, QString> courses[9] = {
      {RadioButton1, T(355)},  {RadioButton2, T(356)},  {RadioButton3, T(357)},
      {RadioButton4, T(358)},  {RadioButton5, T(359)},  {RadioButton11, T(360)},
      {RadioButton12, T(388)}, {RadioButton14, T(1030)}, {RadioButton15, "RABT-ZTV " + T(1153)}};
  for (const auto& [button, text] : courses) button->setText(text);
  BitBtn4->setText(T(260));
}

QWidget* TRandvoorwaarden::BuildRadiationGroup() {
  GroupBox2 = new QGroupBox(Panel13);
  auto* v = new QVBoxLayout(GroupBox2);
  radiationButtons_ = new QButtonGroup(this);
  RadioButton6 = new QRadioButton(GroupBox2);
  RadioButton7 = new QRadioButton(GroupBox2);
  RadioButton8 = new QRadioButton(GroupBox2);
  // The kRad constants serve as ids, so the id of the checked button is the kind of radiation
  // itself. QButtonGroup gives -1 while none is checked.
  radiationButtons_->addButton(RadioButton6, kRadBlock);
  radiationButtons_->addButton(RadioButton7, kRadTable);
  radiationButtons_->addButton(RadioButton8, kRadHalfSine);
  v->addWidget(RadioButton6);
  v->addWidget(RadioButton7);
  v->addWidget(RadioButton8);
  BitBtn5 = PictureButton(GroupBox2);
  v->addWidget(BitBtn5, 0, Qt::AlignRight);
  SetRadiationGroupTexts();
  return GroupBox2;
}

void TRandvoorwaarden::SetRadiationGroupTexts() {
  GroupBox2->setTitle(T(364));
  RadioButton6->setText(T(365));
  RadioButton7->setText(T(366));
  RadioButton8->setText(T(367));
  BitBtn5->setText(T(260));
}

// Creates the panels with empty captions and leaves the words to SetCoursePanelTexts, so creation
// and language switch share one source of texts. The panels lie one below another in a single
// column and all start hidden.
void TRandvoorwaarden::BuildCoursePanels(QGridLayout* column) {
  QWidget* p = Panel13;
  Panel1 = Panel(p, QString());
  MaskEdit17 = Row(Panel1, QString());
  MaskEdit1 = Row(Panel1, QString());
  MaskEdit2 = Row(Panel1, QString());

  Panel3 = Panel(p, QString());
  MaskEdit5 = Row(Panel3, QString());
  MaskEdit6 = Row(Panel3, QString());

  Panel4 = Panel(p, QString());
  // The start temperature comes first, then the duration. The member numbers run the other way
  // here, as they do in Panel10 and Panel11, so go by the order of the calls.
  MaskEdit8 = Row(Panel4, QString());
  MaskEdit7 = Row(Panel4, QString());
  CheckBox5 = new QCheckBox(Panel4);
  NormalFont(CheckBox5);
  auto* rws = static_cast<QGridLayout*>(Panel4->layout());
  // The two Row calls have filled rows 1 and 2, so the check box goes to row 3 across both
  // columns.
  rws->addWidget(CheckBox5, rws->rowCount(), 0, 1, 2);

  Panel5 = Panel(p, QString());
  {
    auto* g = static_cast<QGridLayout*>(Panel5->layout());
    QLabel* count = Caption(Panel5, QString());
    NormalFont(count);
    SpinEdit2 = CountField(Panel5);
    HyperGrid1 = PointTable(Panel5);
    // Typed as the radiation table: number characters only, no number refused.
    HyperGrid1->setItemDelegate(new NumberCellDelegate(HyperGrid1));
    // The label must stay in column 0 of the spin box's row: SetRowCaption finds it there through
    // SpinEdit2, and no member points to it.
    g->addWidget(count, 0, 0);
    g->addWidget(SpinEdit2, 0, 1, Qt::AlignRight);
    g->addWidget(HyperGrid1, 1, 0, 1, 2);
  }

  Panel7 = Panel(p, QString());
  {
    // This panel has two value columns, so it is laid out by hand instead of with Row. Row 0 holds
    // the column headings, which stay bold, rows 1 to 4 the values and row 5 the check box.
    auto* g = static_cast<QGridLayout*>(Panel7->layout());
    Label22 = Caption(Panel7, QString());
    Label27 = Caption(Panel7, QString());
    g->addWidget(Label22, 0, 1, Qt::AlignCenter);
    g->addWidget(Label27, 0, 2, Qt::AlignCenter);
    // Entries with the same index share a row: MaskEdit9 and MaskEdit20 stand in row 1, MaskEdit12
    // and MaskEdit23 in row 4.
    QLineEdit** first[4] = {&MaskEdit9, &MaskEdit10, &MaskEdit11, &MaskEdit12};
    QLineEdit** second[4] = {&MaskEdit20, &MaskEdit21, &MaskEdit22, &MaskEdit23};
    for (int i = 0; i < 4; ++i) {
      Label11[i] = Caption(Panel7, QString());
      NormalFont(Label11[i]);
      *first[i] = Edit(Panel7);
      *second[i] = Edit(Panel7);
      NormalFont(*first[i]);
      NormalFont(*second[i]);
      g->addWidget(Label11[i], i + 1, 0);
      g->addWidget(*first[i], i + 1, 1);
      g->addWidget(*second[i], i + 1, 2);
    }
    CheckBox2 = new QCheckBox(Panel7);
    NormalFont(CheckBox2);
    g->addWidget(CheckBox2, 5, 0, 1, 3);
  }

  Panel10 = Panel(p, QString());
  MaskEdit19 = Row(Panel10, QString());
  MaskEdit18 = Row(Panel10, QString());

  Panel11 = Panel(p, QString());
  MaskEdit25 = Row(Panel11, QString());
  MaskEdit24 = Row(Panel11, QString());

  Panel15 = Panel(p, QString());
  Label31 = new QLabel(Panel15);
  Label31->hide();  // its text heads the panel
  MaskEdit28 = Row(Panel15, QString());

  // This title is fixed and is not set again at a language switch.
  Panel18 = Panel(p, "RABT_ZTV");
  {
    auto* g = static_cast<QGridLayout*>(Panel18->layout());
    RadioGroup1 = new QGroupBox(Panel18);
    NormalFont(RadioGroup1);
    auto* rv = new QVBoxLayout(RadioGroup1);
    rabtButtons_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
      RabtItem[i] = new QRadioButton(RadioGroup1);
      rabtButtons_->addButton(RabtItem[i], i);
      rv->addWidget(RabtItem[i]);
    }
    // The second item is preset. Since the group is exclusive, clicking can change the choice but
    // never clear it.
    RabtItem[1]->setChecked(true);
    // The two time tables of the curve.
    LabelImage3 = new QLabel(Panel18);
    NormalFont(LabelImage3);
    g->addWidget(RadioGroup1, 0, 0, Qt::AlignTop);
    g->addWidget(LabelImage3, 0, 1);
  }
  SetCoursePanelTexts();

  QGroupBox* panels[9] = {Panel1, Panel3, Panel4, Panel5, Panel7, Panel10, Panel11, Panel15, Panel18};
  // Hidden widgets take no room in a layout, so whichever panel is shown moves up to the top of
  // the column.
  for (QGroupBox* panel : panels) {
    column->addWidget(panel, column->rowCount(), 0, Qt::AlignTop);
    panel->hide();
  }
}

void TRandvoorwaarden::SetCoursePanelTexts() {
  // Every course with a start temperature and a duration.
  for (QLineEdit* start : {MaskEdit17, MaskEdit5, MaskEdit8, MaskEdit19, MaskEdit25})
    SetRowCaption(start, T(375) + kAtZero);
  for (QLineEdit* duration : {MaskEdit2, MaskEdit6, MaskEdit7, MaskEdit18, MaskEdit24})
    SetRowCaption(duration, T(376));

  Panel1->setTitle(T(378));
  SetRowCaption(MaskEdit1, T(379) + kDegrees);
  Panel3->setTitle(T(377));
  Panel4->setTitle(T(374));
  CheckBox5->setText(T(1152));

  Panel5->setTitle(T(368));
  SetRowCaption(SpinEdit2, T(247));
  SetPointTableHeader(HyperGrid1, T(158) + kDegrees);

  Panel7->setTitle(T(369));
  Label22->setText(T(111));
  Label27->setText(T(116));
  // The order matches the rows of Panel7: two times in minutes, then two temperatures.
  const QString sineTexts[4] = {T(370) + kMinutes, T(371) + kMinutes, T(372) + kDegrees, T(373) + kDegrees};
  for (int i = 0; i < 4; ++i) Label11[i]->setText(sineTexts[i]);
  CheckBox2->setText(T(387));

  Panel10->setTitle(T(386));
  Panel11->setTitle(T(388));
  Panel15->setTitle(T(1030));
  Label31->setText(T(1030));
  SetRowCaption(MaskEdit28, T(1031) + kDegrees);

  RadioGroup1->setTitle(T(1154));
  for (int i = 0; i < 2; ++i) RabtItem[i]->setText(T(1155 + i));
  // QLabel recognises the markup and draws a table. Both curves rise from 15 to 1200 °C in 5
  // minutes; the first holds until 60 and is back at 15 at 170, the second holds until 30 and is
  // back at 140, so each cools for 110 minutes. The row headings reuse the texts of the two radio
  // buttons.
  LabelImage3->setText(
      "<table border=1 cellspacing=0 cellpadding=3>"
      "<tr><th></th><th>t [min]</th><th>T [°C]</th></tr>"
      "<tr><td rowspan=4>" + T(1155) + "</td><td>0</td><td>15</td></tr>"
      "<tr><td>5</td><td>1200</td></tr><tr><td>60</td><td>1200</td></tr><tr><td>170</td><td>15</td></tr>"
      "<tr><td rowspan=4>" + T(1156) + "</td><td>0</td><td>15</td></tr>"
      "<tr><td>5</td><td>1200</td></tr><tr><td>30</td><td>1200</td></tr><tr><td>140</td><td>15</td></tr>"
      "</table>");
}

// Follows the same scheme as BuildCoursePanels and adds to the same column, so these panels come
// after the course panels.
void TRandvoorwaarden::BuildRadiationPanels(QGridLayout* column) {
  QWidget* p = Panel13;
  Panel2 = Panel(p, QString());
  MaskEdit3 = Row(Panel2, QString());
  MaskEdit4 = Row(Panel2, QString());

  Panel6 = Panel(p, QString());
  {
    auto* g = static_cast<QGridLayout*>(Panel6->layout());
    QLabel* count = Caption(Panel6, QString());
    NormalFont(count);
    SpinEdit1 = CountField(Panel6);
    HyperGrid2 = PointTable(Panel6);
    HyperGrid2->setItemDelegate(new NumberCellDelegate(HyperGrid2));
    // As in Panel5, the label has to share the spin box's row for SetRowCaption to find it.
    g->addWidget(count, 0, 0);
    g->addWidget(SpinEdit1, 0, 1, Qt::AlignRight);
    g->addWidget(HyperGrid2, 1, 0, 1, 2);
  }

  Panel8 = Panel(p, QString());
  MaskEdit13 = Row(Panel8, QString());
  MaskEdit14 = Row(Panel8, QString());
  MaskEdit15 = Row(Panel8, QString());
  SetRadiationPanelTexts();

  for (QGroupBox* panel : {Panel2, Panel6, Panel8}) {
    column->addWidget(panel, column->rowCount(), 0, Qt::AlignTop);
    panel->hide();
  }
}

void TRandvoorwaarden::SetRadiationPanelTexts() {
  Panel2->setTitle(T(384));
  SetRowCaption(MaskEdit3, T(385) + kKiloWatt);
  SetRowCaption(MaskEdit4, T(376));
  Panel6->setTitle(T(380));
  SetRowCaption(SpinEdit1, T(247));
  SetPointTableHeader(HyperGrid2, T(346) + kKiloWatt);
  Panel8->setTitle(T(381));
  SetRowCaption(MaskEdit13, T(382));
  SetRowCaption(MaskEdit14, T(383));
  SetRowCaption(MaskEdit15, T(128) + kKiloWatt);
}

QWidget* TRandvoorwaarden::BuildTransitionGroup() {
  auto* box = new QWidget(Panel13);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);

  GroupBox3 = new QGroupBox(box);
  auto* g = new QVBoxLayout(GroupBox3);
  transitionButtons_ = new QButtonGroup(this);
  RadioButton9 = new QRadioButton(GroupBox3);
  RadioButton10 = new QRadioButton(GroupBox3);
  // Added without an id, the buttons get automatic negative ids from QButtonGroup. Ask the buttons
  // themselves which one is checked, not the group's id.
  transitionButtons_->addButton(RadioButton9);
  transitionButtons_->addButton(RadioButton10);
  g->addWidget(RadioButton9);
  g->addWidget(RadioButton10);
  // A frame of its own around caption and edit lets both be shown or hidden together.
  Panel9 = new QFrame(GroupBox3);
  auto* p9 = new QHBoxLayout(Panel9);
  p9->setContentsMargins(0, 0, 0, 0);
  Label18 = Caption(Panel9, QString());
  MaskEdit16 = Edit(Panel9);
  p9->addWidget(Label18, 1);
  p9->addWidget(MaskEdit16);
  g->addWidget(Panel9);
  v->addWidget(GroupBox3);

  Panel12 = new QFrame(box);
  Panel12->setFrameShape(QFrame::StyledPanel);
  auto* p12 = new QGridLayout(Panel12);
  CheckBox1 = new QCheckBox(Panel12);
  Label30 = Caption(Panel12, QString());
  MaskEdit26 = Edit(Panel12);
  p12->addWidget(CheckBox1, 0, 0, 1, 2);
  p12->addWidget(Label30, 1, 0);
  p12->addWidget(MaskEdit26, 1, 1);
  v->addWidget(Panel12);
  SetTransitionTexts();
  return box;
}

void TRandvoorwaarden::SetTransitionTexts() {
  GroupBox3->setTitle(T(361));
  RadioButton9->setText(T(362) + " (" + QStringLiteral("α") + ")");
  RadioButton10->setText(T(363));
  // Shares text 362 with RadioButton9, but shows the unit where the button shows the symbol.
  Label18->setText(T(362) + " [W/m2°C]");
  CheckBox1->setText(T(735));
  Label30->setText(T(389) + kDegrees);
  Label30->setToolTip(T(390));
}

QWidget* TRandvoorwaarden::BuildFlamePanel() {
  Panel16 = new QFrame(Panel13);
  Panel16->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(Panel16);
  CheckBox4 = new QCheckBox(Panel16);
  LabeledEdit1 = Edit(Panel16);
  Label1150 = Caption(Panel16, QString());
  Label32 = new QLabel(QStringLiteral("≥ 0 ≤ 1"), Panel16);
  LabeledEdit2 = Edit(Panel16);
  Label86 = Caption(Panel16, QString());
  Label33 = new QLabel(QStringLiteral("≥ 0 ≤ 1"), Panel16);
  // The flame emission coefficient is not taken from here.
  LabeledEdit1->hide();
  Label1150->hide();
  Label32->hide();
  // The two formulas differ by the radiation term: the first adds εs·(Ts⁴ − Tf⁴) to the
  // convection, the second is convection alone. Neither is hidden here.
  Image4 = new QLabel(QStringLiteral("q = α·(Ts − Tf) + εs·(Ts⁴ − Tf⁴)"), Panel16);
  Image5 = new QLabel(QStringLiteral("q = α·(Ts − Tf)"), Panel16);
  QFont formula = Image4->font();
  formula.setPointSizeF(formula.pointSizeF() * 1.2);
  formula.setItalic(true);
  Image4->setFont(formula);
  Image5->setFont(formula);
  Label37 = new QLabel(Panel16);
  Label36 = new QLabel(Panel16);
  Label37->setStyleSheet("color: gray");
  Label36->setStyleSheet("color: gray");
  Label34 = new QLabel(Panel16);
  Label35 = new QLabel(Panel16);
  g->addWidget(CheckBox4, 0, 0, 1, 3);
  g->addWidget(Label1150, 1, 0);
  g->addWidget(LabeledEdit1, 1, 1);
  g->addWidget(Label32, 1, 2);
  g->addWidget(Label86, 2, 0);
  g->addWidget(LabeledEdit2, 2, 1);
  g->addWidget(Label33, 2, 2);
  g->addWidget(Image4, 3, 0, 1, 3);
  g->addWidget(Image5, 4, 0, 1, 3);
  auto* terms = new QHBoxLayout;
  terms->addWidget(Label37);
  terms->addWidget(Label36);
  terms->addStretch(1);
  g->addLayout(terms, 5, 0, 1, 3);
  g->addWidget(Label34, 6, 0, 1, 3);
  g->addWidget(Label35, 7, 0, 1, 3);
  g->setColumnStretch(0, 1);
  SetFlameTexts();
  return Panel16;
}

void TRandvoorwaarden::SetFlameTexts() {
  CheckBox4->setText(T(1141));
  CheckBox4->setToolTip(T(1151));
  Label1150->setText(T(1150));
  Label86->setText(T(86) + " (" + QStringLiteral("ε") + "s)");
  Label34->setText("Tf =" + T(1159));
  Label35->setText("Ts = " + T(1158));
  Label37->setText(T(1160));
  Label36->setText(T(1161));
}

// Renews only the window title, which BuildFrame does not set, and the captions of the frame and
// the picture buttons. The groups and panels have their own Set...Texts functions, which must also
// run for the whole form to change language.
void TRandvoorwaarden::ApplyBoundaryFormTexts() {
  setWindowTitle(T(348));
  TabSet1->setTabText(0, T(1028));
  TabSet1->setTabText(1, T(1033));
  LabelEffect13->setText(T(844));
  RadioButton13->setText(T(1029));
  BitBtn1->setText(T(1179));
  BitBtn2->setText(T(290));
  BitBtn3->setText(T(33));
  BitBtn3->setToolTip(T(1223));
  BitBtn4->setText(T(260));
  BitBtn5->setText(T(260));
}

}  // namespace kalorvisto
