#include "model3d/ui/category_wizard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "model3d/model3d_input.h"
#include "model3d/ui/geometry3d_form.h"
#include "model3d/ui/node_table_model.h"
#include "platform/message_box.h"
#include "platform/ui/count_spin_box.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

QPointer<TGeneratieCategorien> GeneratieCategorien;

namespace {
QString T(int id) { return QString::fromStdString(LoadTextTableEntry(id)); }
TData3D& D3() { return Model().Data3D; }
QString Num4(double x) { return QString::fromStdString(FormatNumber(x, 8, 8, 4)).trimmed(); }
double Cell(const QTableWidget* t, int r, int c) {
  const QTableWidgetItem* it = t->item(r, c);
  return it ? TextToNumber(it->text().toStdString()) : 0.0;
}
int BoxNumber(const QComboBox* box) { return LeadingWholeNumber(box->currentText().toStdString()); }
QColor ColourOfCategory(int c) {
  const TData3D& d = D3();
  if (c < 1 || c > static_cast<int>(d.CategorieKleuren.size())) return Qt::white;
  const TColor k = d.CategorieKleuren[c - 1];
  return QColor(k & 0xff, (k >> 8) & 0xff, (k >> 16) & 0xff);
}
void Swatch(QFrame* f, int c) {
  f->setStyleSheet(QString("background: %1; border: 1px solid black").arg(ColourOfCategory(c).name()));
}
}  // namespace

// The pictures: an 8-point volume with its corner numbers (two views that
// alternate) and a cylinder with its axis points.
class VolumePicture : public QWidget {
 public:
  VolumePicture(bool cylinder, QWidget* parent) : QWidget(parent), cylinder_(cylinder) {
    setMinimumSize(120, 100);
    ApplyTexts();
  }
  void ApplyTexts() {
    setToolTip(T(840));
    update();
  }
  void SetAlternate(bool on) {
    alternate_ = on;
    update();
  }
  std::function<void()> clicked;

 protected:
  void mousePressEvent(QMouseEvent*) override {
    if (clicked) clicked();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(250, 250, 240));
    const double w = width() * 0.5, h = height() * 0.45, dx = width() * 0.2, dy = -height() * 0.18;
    const QPointF o(width() * 0.12, height() * 0.88);
    auto P = [&](double x, double y, double z) { return o + QPointF(x * w + y * dx, -z * h + y * dy); };
    if (cylinder_) {
      const QPointF a = P(0.5, 0.5, 0), b = P(0.5, 0.5, 1);
      p.setPen(QPen(Qt::darkGray, 1));
      p.setBrush(QColor(200, 220, 240));
      const double rx = w * 0.35, ry = h * 0.18;
      p.drawRect(QRectF(a.x() - rx, b.y(), 2 * rx, a.y() - b.y()));
      p.drawEllipse(a, rx, ry);
      p.drawEllipse(b, rx, ry);
      p.setPen(QPen(Qt::red, 2, Qt::DashLine));
      p.drawLine(a, b);
      p.setPen(Qt::black);
      p.drawText(a + QPointF(rx + 4, 4), T(812) + " 1");
      p.drawText(b + QPointF(rx + 4, 4), T(812) + " 2");
      p.drawLine(b, b + QPointF(rx, 0));
      p.drawText(b + QPointF(rx * 0.25, ry + 12), "R");
      return;
    }
    static const double c[9][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                   {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    QPointF q[9];
    for (int m = 1; m <= 8; ++m) {
      // The second view leans the top face: a general 8-point volume.
      const double lean = alternate_ && c[m][2] > 0 ? 0.25 : 0;
      q[m] = P(c[m][0] + lean, c[m][1], c[m][2]);
    }
    static const int edges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                                     {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
    for (const auto& e : edges) {
      const bool hidden = e[0] == 4 || e[1] == 4;
      p.setPen(QPen(Qt::darkBlue, 1.5, hidden ? Qt::DashLine : Qt::SolidLine));
      p.drawLine(q[e[0]], q[e[1]]);
    }
    p.setPen(Qt::red);
    for (int m = 1; m <= 8; ++m) p.drawText(q[m] + QPointF(-10, m <= 4 ? 14 : -4), QString::number(m));
  }

 private:
  bool cylinder_;
  bool alternate_ = false;
};

constexpr int kTableMinimumWidth = 300;

// A table never narrower than its row headings and its column headings
// side by side: "Z-coordinate [m]" stays whole in both languages.
static void KeepHeadersWhole(QTableWidget* t) {
  int width = t->verticalHeader()->sizeHint().width() + 2 * t->frameWidth() + 4;
  for (int c = 0; c < t->columnCount(); ++c) width += t->horizontalHeader()->sectionSizeHint(c);
  t->setMinimumWidth(std::max(kTableMinimumWidth, width));
}

namespace {
// The column headings of the corner and axis-point tables.
QStringList CoordinateHeadings() {
  return {"X-" + T(813) + " [m]", "Y-" + T(813) + " [m]", "Z-" + T(813) + " [m]"};
}
}  // namespace

void TGeneratieCategorien::SetGenerationTexts() {
  texts_.SayAgain();
  KeepHeadersWhole(StringGrid1);
  KeepHeadersWhole(StringGrid2);
}

void TGeneratieCategorien::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A language switched while the wizard is open: every caption anew.
  if (event->type() == QEvent::LanguageChange && built_) {
    SetGenerationTexts();
    FormActivate();
  }
}

// ---- creation --------------------------------------------------------------------------------

TGeneratieCategorien::TGeneratieCategorien(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  TData3D& d = D3();
  updating_ = true;
  auto* outer = new QVBoxLayout(this);
  // The panels scroll, whole, above OK and Cancel on a workspace too low
  // for them (a low screen, a large screen format): no button ever lies over
  // a table.
  auto* body = new QWidget(this);
  auto* inner = new QVBoxLayout(body);
  inner->setContentsMargins(0, 0, 0, 0);
  // Every caption is set as it is made and again when the language is
  // switched (SetGenerationTexts).
  auto label = [this](QWidget* parent, std::function<QString()> text) {
    auto* l = new QLabel(parent);
    texts_.Text(l, std::move(text));
    return l;
  };
  auto button = [this](QWidget* parent, std::function<QString()> text) {
    auto* b = new QPushButton(parent);
    texts_.Text(b, std::move(text));
    return b;
  };
  auto group = [this](std::function<QString()> text, QWidget* parent) {
    auto* g = new QGroupBox(parent);
    texts_.Text(g, std::move(text));
    return g;
  };

  // Heading: the bounds of the mesh.
  auto* head = new QHBoxLayout;
  auto* title = label(this, [] { return T(920); });
  QFont big = title->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.3);
  title->setFont(big);
  title->setStyleSheet("color: navy");
  head->addWidget(title);
  head->addStretch(1);
  auto* bounds = new QGridLayout;
  Label17 = new QLabel(this);
  Label18 = new QLabel(this);
  Label19 = new QLabel(this);
  bounds->addWidget(new QLabel("XMin = 0.000 [m]", this), 0, 0);
  bounds->addWidget(new QLabel("YMin = 0.000 [m]", this), 1, 0);
  bounds->addWidget(new QLabel("ZMin = 0.000 [m]", this), 2, 0);
  bounds->addWidget(Label17, 0, 1);
  bounds->addWidget(Label18, 1, 1);
  bounds->addWidget(Label19, 2, 1);
  bounds->addWidget(label(this, [] { return T(976); }), 1, 2);
  head->addLayout(bounds);
  inner->addLayout(head);

  auto* grid = new QGridLayout;
  auto makeCategoryRow = [this, &label](QComboBox*& box, QFrame*& shape, QGridLayout* g, int row) {
    g->addWidget(label(this, [] { return T(822); }), row, 0);
    box = new QComboBox(this);
    box->setEditable(true);
    g->addWidget(box, row, 1);
    g->addWidget(label(this, [] { return T(818); }), row, 2);
    shape = new QFrame(this);
    shape->setFixedSize(40, 18);
    g->addWidget(shape, row, 3);
    g->setColumnStretch(4, 1);
  };
  auto makeTable = [this](int rows, int cols) {
    auto* t = new QTableWidget(rows, cols, this);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(20);
    t->setFixedHeight(t->horizontalHeader()->sizeHint().height() + 20 * rows + 4);
    t->setMinimumWidth(kTableMinimumWidth);
    return t;
  };
  auto makeCount = [this, &label](QSpinBox*& spin, QGridLayout* g, int row) {
    g->addWidget(label(this, [] { return T(823); }), row, 0);
    // A volume count is taken when typing ends, never digit by digit, so
    // that clearing the field drops no volume on the way; out of range it
    // says so and changes nothing.
    auto* count = new CountSpinBox(this);
    count->setRange(0, 25);
    SayCountRefusals(count);
    spin = count;
    g->addWidget(spin, row, 1);
  };

  // (I) layers
  auto* p4 = group([] { return "(I)  " + T(819); }, this);
  auto* g4 = new QGridLayout(p4);
  makeCount(SpinEdit3, g4, 0);
  TabControl3 = new QTabBar(p4);
  g4->addWidget(TabControl3, 1, 0, 1, 4);
  auto* axis = group([] { return T(820); }, p4);
  auto* axisLayout = new QHBoxLayout(axis);
  for (int a = 0; a < 3; ++a) {
    RadioGroup1[a] = new QRadioButton(axis);
    texts_.Say([this, a] { RadioGroup1[a]->setText(QString("XYZ"[a]) + "-" + T(821)); });
    axisLayout->addWidget(RadioGroup1[a]);
  }
  g4->addWidget(axis, 2, 0, 1, 4);
  StringGrid3 = makeTable(1, 2);
  texts_.Say([this] { StringGrid3->setHorizontalHeaderLabels({T(814) + " [m]", T(815) + " [m]"}); });
  g4->addWidget(StringGrid3, 3, 0, 1, 4);
  makeCategoryRow(ComboBox4, Shape2, g4, 4);
  BitBtn10 = button(p4, [] { return T(826); });
  g4->addWidget(BitBtn10, 5, 0, 1, 4);
  g4->setRowStretch(6, 1);

  // (II) 8-point volumes
  auto* p1 = group([] { return "(II)  " + T(829); }, this);
  auto* g1 = new QGridLayout(p1);
  makeCount(SpinEdit1, g1, 0);
  TabControl1 = new QTabBar(p1);
  g1->addWidget(TabControl1, 1, 0, 1, 4);
  StringGrid1 = makeTable(8, 3);
  texts_.Say([this] {
    StringGrid1->setHorizontalHeaderLabels(CoordinateHeadings());
    QStringList pointRows;
    for (int m = 1; m <= 8; ++m) pointRows << T(812) + QString(" %1").arg(m);
    StringGrid1->setVerticalHeaderLabels(pointRows);
    StringGrid1->setToolTip(T(811));
  });
  StringGrid1->setCornerButtonEnabled(false);
  g1->addWidget(StringGrid1, 2, 0, 1, 4);
  Image1 = new VolumePicture(false, p1);
  g1->addWidget(Image1, 2, 4, 2, 1);
  BitBtn5 = button(p1, [] { return T(832); });
  BitBtn6 = button(p1, [] { return T(839) + "1..4/5..8"; });
  g1->addWidget(BitBtn5, 3, 0, 1, 2);
  g1->addWidget(BitBtn6, 3, 2, 1, 2);
  makeCategoryRow(ComboBox1, Shape1, g1, 4);
  BitBtn7 = button(p1, [] { return T(826); });
  g1->addWidget(BitBtn7, 5, 0, 1, 5);

  // (III) series
  auto* p6 = group([] { return "(III)  " + T(830); }, this);
  auto* g6 = new QGridLayout(p6);
  g6->addWidget(label(p6, [] { return T(836) + " " + T(837); }), 0, 0);
  ComboBox2 = new QComboBox(p6);
  ComboBox2->setEditable(true);
  g6->addWidget(ComboBox2, 0, 1);
  g6->addWidget(label(p6, [] { return T(818); }), 0, 2);
  Shape4 = new QFrame(p6);
  Shape4->setFixedSize(40, 18);
  g6->addWidget(Shape4, 0, 3);
  g6->addWidget(label(p6, [] { return T(kTxtNodeRange); }), 1, 0, 1, 4);
  Edit1 = new QLineEdit(p6);
  g6->addWidget(Edit1, 2, 0, 1, 4);
  g6->addWidget(label(p6, [] { return T(kTxtNodeRangeExample); }), 3, 0, 1, 4);
  g6->addWidget(label(p6, [] { return T(833); }), 4, 0, 1, 2);
  Label2 = new QLabel(p6);
  g6->addWidget(Label2, 4, 2, 1, 2);
  BitBtn4 = button(p6, [] { return T(827); });
  g6->addWidget(BitBtn4, 5, 0, 1, 4);
  g6->setRowStretch(6, 1);

  // (IV) cylinders
  auto* p2 = group([] { return "(IV)  " + T(831); }, this);
  auto* g2 = new QGridLayout(p2);
  makeCount(SpinEdit2, g2, 0);
  TabControl2 = new QTabBar(p2);
  g2->addWidget(TabControl2, 1, 0, 1, 4);
  StringGrid2 = makeTable(2, 3);
  texts_.Say([this] {
    StringGrid2->setHorizontalHeaderLabels(CoordinateHeadings());
    StringGrid2->setVerticalHeaderLabels({T(812) + " 1", T(812) + " 2"});
  });
  g2->addWidget(StringGrid2, 2, 0, 1, 4);
  Image2 = new VolumePicture(true, p2);
  g2->addWidget(Image2, 2, 4, 3, 1);
  g2->addWidget(label(p2, [] { return T(834) + " [m]"; }), 3, 0);
  Edit2 = new QLineEdit(p2);
  g2->addWidget(Edit2, 3, 1);
  makeCategoryRow(ComboBox3, Shape3, g2, 4);
  BitBtn8 = button(p2, [] { return T(828); });
  g2->addWidget(BitBtn8, 5, 0, 1, 5);

  // The tab bars keep their room while they have no tabs, so that the
  // tables do not move when the first volume is made.
  for (QTabBar* bar : {TabControl1, TabControl2, TabControl3}) {
    bar->addTab("Volume 1");
    bar->setMinimumHeight(bar->sizeHint().height());
    bar->removeTab(0);
  }
  grid->addWidget(p4, 0, 0);
  grid->addWidget(p1, 0, 1);
  grid->addWidget(p6, 1, 0);
  grid->addWidget(p2, 1, 1);
  inner->addLayout(grid, 1);

  // Bottom.
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(label(this, [] { return T(817); }));
  Label5 = new QLabel(this);
  QFont bold = Label5->font();
  bold.setBold(true);
  Label5->setFont(bold);
  bottom->addWidget(Label5);
  bottom->addStretch(1);
  BitBtn11 = button(this, [] { return T(825); });
  BitBtn12 = button(this, [] { return T(838); });
  bottom->addWidget(BitBtn11);
  bottom->addWidget(BitBtn12);
  inner->addLayout(bottom);
  scroll_ = NewFormScrollArea(this, body);
  outer->addWidget(scroll_, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = button(this, [] { return T(1179).isEmpty() ? "&Ok" : T(1179); });
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  BitBtn2 = button(this, [] { return T(290); });
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  BitBtn3 = button(this, [] { return T(33); });
  BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn3);
  outer->addLayout(buttons);
  texts_.Say([this] {
    setWindowTitle(T(816));
    for (VolumePicture* picture : {Image1, Image2}) picture->ApplyTexts();
  });
  KeepHeadersWhole(StringGrid1);
  KeepHeadersWhole(StringGrid2);

  // The category boxes: 1..NCategorien.
  for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) {
    for (int c = 1; c <= std::max(1, d.NCategorien); ++c) box->addItem(QString::number(c));
    box->setCurrentText("1");
  }
  if (d.KeuzeCatagorie >= 1 && d.KeuzeCatagorie <= d.NCategorien) ComboBox1->setCurrentText(QString::number(d.KeuzeCatagorie));

  // The volume arrays match their counts.
  d.NVolumes8Point = std::clamp(d.NVolumes8Point, 0, 25);
  d.NVolumesCilinder = std::clamp(d.NVolumesCilinder, 0, 25);
  d.NVolumesLagen = std::clamp(d.NVolumesLagen, 0, 25);
  d.IndexVolumes8Point = d.IndexVolumeCilinder = d.IndexVolumesLagen = 0;
  SpinEdit1->setValue(d.NVolumes8Point);
  SpinEdit2->setValue(d.NVolumesCilinder);
  SpinEdit3->setValue(d.NVolumesLagen);
  updating_ = false;
  SpinEdit1Change();
  SpinEdit2Change();
  SpinEdit3Change();
  Label2->setText(QString::number(static_cast<long long>(d.NX) * d.NY * d.NZ));
  d.LagenGeneren = d.Volume8PuntenGeneren = d.CilinderGeneren = d.AllesTegelijkGenereren = false;
  ChooseCategory(ComboBox2, BoxNumber(ComboBox2));

  // Wiring.
  connect(BitBtn1, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, [] {
    if (Links().showHelp) Links().showHelp(540);
  });
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
  connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { SpinEdit2Change(); });
  connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] { SpinEdit3Change(); });
  connect(TabControl1, &QTabBar::currentChanged, this, [this](int) {
    if (updating_) return;
    StoreEightPoint();
    ShowEightPoint();
  });
  connect(TabControl2, &QTabBar::currentChanged, this, [this](int) {
    if (updating_) return;
    StoreCylinder();
    ShowCylinder();
  });
  connect(TabControl3, &QTabBar::currentChanged, this, [this](int) {
    if (updating_) return;
    StoreLayer();
    ShowLayer();
  });
  // Leaving a table stores it: every edit of a cell does so at once.
  connect(StringGrid1, &QTableWidget::cellChanged, this, [this] {
    if (!updating_) StoreEightPoint();
  });
  connect(StringGrid2, &QTableWidget::cellChanged, this, [this] {
    if (!updating_) StoreCylinder();
  });
  connect(StringGrid3, &QTableWidget::cellChanged, this, [this] {
    if (!updating_) StoreLayer();
  });
  for (QRadioButton* r : RadioGroup1)
    connect(r, &QRadioButton::clicked, this, [this] {
      if (!updating_) StoreLayer();
    });
  connect(Edit2, &QLineEdit::editingFinished, this, [this] {
    if (!updating_) StoreCylinder();
  });
  connect(Edit1, &QLineEdit::textChanged, this, [this] { BitBtn4->setEnabled(!Edit1->text().isEmpty()); });
  for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
    connect(box, &QComboBox::currentTextChanged, this, [this, box] {
      if (!updating_) ChooseCategory(box, BoxNumber(box));
    });
  connect(BitBtn5, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn5Click);
  connect(BitBtn6, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn6Click);
  connect(BitBtn7, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn7Click);
  connect(BitBtn8, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn8Click);
  connect(BitBtn10, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn10Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn4Click);
  connect(BitBtn11, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn11Click);
  connect(BitBtn12, &QPushButton::clicked, this, &TGeneratieCategorien::BitBtn12Click);
  // A mouse press on a generate button makes its click a single-kind run.
  // Each carries its glyph from the start: the blinking only moves it, and
  // the button keeps its size.
  for (QPushButton* b : {BitBtn7, BitBtn8, BitBtn10, BitBtn4}) {
    b->installEventFilter(this);
    b->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  }
  Image1->clicked = [this] { AnimatiePlaatje = !AnimatiePlaatje; };
  Image2->clicked = [this] { AnimatiePlaatje = !AnimatiePlaatje; };
  Timer1 = new QTimer(this);
  Timer1->setInterval(2000);
  connect(Timer1, &QTimer::timeout, this, &TGeneratieCategorien::Timer1Timer);
  Timer1->start();
  Timer2 = new QTimer(this);
  Timer2->setInterval(500);
  connect(Timer2, &QTimer::timeout, this, &TGeneratieCategorien::Timer2Timer);
  Timer2->start();
  BitBtn4->setEnabled(false);
  // Escape is Cancel.
  auto* escape = new QAction(this);
  escape->setShortcut(Qt::Key_Escape);
  escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QAction::triggered, this, &TGeneratieCategorien::BitBtn2Click);
  addAction(escape);
  FormActivate();
  opened_ = TakeCategoryWizardState(d);
  openedProblem_ = Model().ProblemSerial;
  built_ = true;
}

TGeneratieCategorien::~TGeneratieCategorien() {
  if (GeneratieCategorien == this) GeneratieCategorien = nullptr;
}

bool TGeneratieCategorien::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) D3().AllesTegelijkGenereren = false;
  return QWidget::eventFilter(watched, event);
}

void TGeneratieCategorien::closeEvent(QCloseEvent* event) {
  // OK has stored the tables; every way of closing leaves a count, a cell
  // or a radius still being typed untaken, also when the model form closes
  // the wizard and then gives the model back.
  updating_ = true;
  DropCellEditorsAndFocus(this);
  // Cancel, Escape and the close box give the wizard's data back as it
  // opened, the categories its runs gave the nodes with them. Closed with
  // its model form, the wizard leaves the data to that form's OK or Cancel.
  if (!accepted_ && !withItsForm_ && Model().ProblemSerial == openedProblem_) {
    RestoreCategoryWizardState(D3(), opened_);
    RefreshNodeTable();
  }
  // The view that shows the generation goes with the wizard.
  if (Links().close3DView) Links().close3DView();
  QWidget::closeEvent(event);
}

void TGeneratieCategorien::FormActivate() {
  const TData3D& d = D3();
  Label5->setText(ComboBox1->currentText());
  Swatch(Shape1, BoxNumber(ComboBox1));
  EnablePanels();
  Label17->setText("XMax = " + QString::fromStdString(FormatNumber(d.MaxXCoord, 8, 8, 3)).trimmed() + " [m]");
  Label18->setText("YMax = " + QString::fromStdString(FormatNumber(d.MaxYCoord, 8, 8, 3)).trimmed() + " [m]");
  Label19->setText("ZMax = " + QString::fromStdString(FormatNumber(d.MaxZCoord, 8, 8, 3)).trimmed() + " [m]");
}

void TGeneratieCategorien::EnablePanels() {
  const TData3D& d = D3();
  auto enable = [](std::initializer_list<QWidget*> ws, bool on) {
    for (QWidget* w : ws) w->setEnabled(on);
  };
  enable({BitBtn7, StringGrid1, BitBtn5, BitBtn6, ComboBox1}, d.NVolumes8Point > 0);
  enable({BitBtn8, StringGrid2, Edit2, ComboBox3}, d.NVolumesCilinder > 0);
  enable({StringGrid3, BitBtn10, ComboBox4, RadioGroup1[0], RadioGroup1[1], RadioGroup1[2]}, d.NVolumesLagen > 0);
  if (d.NVolumesLagen == 0) RadioGroup1[2]->setChecked(true);
  for (QTableWidget* t : {StringGrid1, StringGrid2, StringGrid3}) {
    const bool on = t->isEnabled();
    for (int r = 0; r < t->rowCount(); ++r)
      for (int c = 0; c < t->columnCount(); ++c)
        if (QTableWidgetItem* it = t->item(r, c)) it->setForeground(on ? Qt::black : QColor(0xC0, 0xC0, 0xC0));
  }
}

// ---- counts ----------------------------------------------------------------------------------

bool TGeneratieCategorien::LeavingForCancel(QSpinBox* count, int stored) {
  // A press on Cancel or on the wizard's own window frame (its close box)
  // takes the focus before the close comes: the typing has not ended yet.
  // The count is neither taken nor asked about; the field keeps what was
  // typed and gets the focus back, so that a close drops it and a press
  // that comes to nothing (a move of the window) lets the typing go on.
  QWidget* now = QApplication::focusWidget();
  if (!now || (now != BitBtn2 && now != parentWidget())) return false;
  QLineEdit* edit = count->findChild<QLineEdit*>();
  const QString typed = edit ? edit->text() : QString();
  {
    const QSignalBlocker b(count);
    count->setValue(stored);
    if (edit) edit->setText(typed);
  }
  QTimer::singleShot(0, count, [count] { count->setFocus(Qt::OtherFocusReason); });
  return true;
}

namespace {
bool Filled(const VectorType& v) { return v.x != 0.0 || v.y != 0.0 || v.z != 0.0; }

// A lower volume count that drops volumes holding data is asked first;
// false when the user keeps them.
bool MayDropVolumes(int count, int now, const std::function<bool(int)>& holdsData) {
  bool data = false;
  for (int v = std::max(count, 0); v < now && !data; ++v) data = holdsData(v);
  if (!data) return true;
  return ShowMessageBox(LoadTextTableEntry(9773) + std::to_string(count) + LoadTextTableEntry(9774) +
                            LoadTextTableEntry(9677),
                        MsgKind::Warning, MbYes | MbNo) == mrYes;
}

void RemakeTabs(QTabBar* bar, int n) {
  while (bar->count() > 0) bar->removeTab(0);
  for (int v = 1; v <= n; ++v) bar->addTab("Volume " + QString::number(v));
}
}  // namespace

void TGeneratieCategorien::SpinEdit1Change() {
  if (updating_) return;
  TData3D& d = D3();
  if (LeavingForCancel(SpinEdit1, d.NVolumes8Point)) return;
  const int count = std::clamp(SpinEdit1->value(), 0, 25);
  if (!MayDropVolumes(count, d.NVolumes8Point, [&d](int v) {
        if (v >= static_cast<int>(d.PrismaVorm.size())) return false;
        for (const VectorType& p : d.PrismaVorm[v])
          if (Filled(p)) return true;
        return false;
      })) {
    const QSignalBlocker b(SpinEdit1);
    SpinEdit1->setValue(d.NVolumes8Point);
    return;
  }
  const bool was = updating_;
  updating_ = true;
  d.NVolumes8Point = count;
  d.PrismaVorm.resize(d.NVolumes8Point);
  d.PrismaVormCategorie.resize(d.NVolumes8Point, 1);
  RemakeTabs(TabControl1, d.NVolumes8Point);
  d.IndexVolumes8Point = 0;
  updating_ = was;
  ShowEightPoint();
  EnablePanels();
}

void TGeneratieCategorien::SpinEdit2Change() {
  if (updating_) return;
  TData3D& d = D3();
  if (LeavingForCancel(SpinEdit2, d.NVolumesCilinder)) return;
  const int count = std::clamp(SpinEdit2->value(), 0, 25);
  if (!MayDropVolumes(count, d.NVolumesCilinder, [&d](int v) {
        const auto& c = d.CilinderVorm;
        const bool ends = v < static_cast<int>(c.Coordinaten.size()) &&
                          (Filled(c.Coordinaten[v][0]) || Filled(c.Coordinaten[v][1]));
        return ends || (v < static_cast<int>(c.Straal.size()) && c.Straal[v] != 0.0);
      })) {
    const QSignalBlocker b(SpinEdit2);
    SpinEdit2->setValue(d.NVolumesCilinder);
    return;
  }
  updating_ = true;
  d.NVolumesCilinder = count;
  d.CilinderVorm.Coordinaten.resize(d.NVolumesCilinder);
  d.CilinderVorm.Straal.resize(d.NVolumesCilinder, 0.0);
  d.CilinderCategorie.resize(d.NVolumesCilinder, 1);
  RemakeTabs(TabControl2, d.NVolumesCilinder);
  d.IndexVolumeCilinder = 0;
  updating_ = false;
  ShowCylinder();
  EnablePanels();
}

void TGeneratieCategorien::SpinEdit3Change() {
  if (updating_) return;
  TData3D& d = D3();
  if (LeavingForCancel(SpinEdit3, d.NVolumesLagen)) return;
  const int count = std::clamp(SpinEdit3->value(), 0, 25);
  if (!MayDropVolumes(count, d.NVolumesLagen, [&d](int v) {
        const auto& l = d.LagenVorm;
        return (v < static_cast<int>(l.LaagsteWaarde.size()) && l.LaagsteWaarde[v] != 0.0) ||
               (v < static_cast<int>(l.HoogsteWaarde.size()) && l.HoogsteWaarde[v] != 0.0);
      })) {
    const QSignalBlocker b(SpinEdit3);
    SpinEdit3->setValue(d.NVolumesLagen);
    return;
  }
  updating_ = true;
  d.NVolumesLagen = count;
  d.LagenVorm.Richting.resize(d.NVolumesLagen, 2);
  d.LagenVorm.LaagsteWaarde.resize(d.NVolumesLagen, 0.0);
  d.LagenVorm.HoogsteWaarde.resize(d.NVolumesLagen, 0.0);
  d.LagenVormCategorie.resize(d.NVolumesLagen, 1);
  RemakeTabs(TabControl3, d.NVolumesLagen);
  d.IndexVolumesLagen = 0;
  updating_ = false;
  ShowLayer();
  EnablePanels();
}

// ---- per-volume editing ----------------------------------------------------------------------

void TGeneratieCategorien::FillTable(QTableWidget* t, int rows, const VectorType* points) {
  const bool was = updating_;
  updating_ = true;
  for (int r = 0; r < rows; ++r) {
    const VectorType p = points ? points[r] : VectorType{};
    const double v[3] = {p.x, p.y, p.z};
    for (int c = 0; c < 3; ++c) t->setItem(r, c, new QTableWidgetItem(Num4(v[c])));
  }
  updating_ = was;
}

void TGeneratieCategorien::ReadTable(QTableWidget* t, int rows, VectorType* points) const {
  for (int r = 0; r < rows; ++r) points[r] = {Cell(t, r, 0), Cell(t, r, 1), Cell(t, r, 2)};
}

void TGeneratieCategorien::StoreEightPoint() {
  TData3D& d = D3();
  const int v = d.IndexVolumes8Point;
  if (v < 0 || v >= d.NVolumes8Point) return;
  ReadTable(StringGrid1, 8, &d.PrismaVorm[v][1]);
  d.PrismaVormCategorie[v] = static_cast<uint8_t>(std::clamp(BoxNumber(ComboBox1), 0, 255));
}

void TGeneratieCategorien::ShowEightPoint() {
  TData3D& d = D3();
  d.IndexVolumes8Point = std::max(0, TabControl1->currentIndex());
  const int v = d.IndexVolumes8Point;
  if (v >= d.NVolumes8Point) {
    FillTable(StringGrid1, 8, nullptr);
    return;
  }
  if (d.PrismaVormCategorie[v] == 0) d.PrismaVormCategorie[v] = 1;
  FillTable(StringGrid1, 8, &d.PrismaVorm[v][1]);
  ChooseCategory(ComboBox1, d.PrismaVormCategorie[v]);
}

void TGeneratieCategorien::StoreCylinder() {
  TData3D& d = D3();
  const int v = d.IndexVolumeCilinder;
  if (v < 0 || v >= d.NVolumesCilinder) return;
  ReadTable(StringGrid2, 2, d.CilinderVorm.Coordinaten[v].data());
  d.CilinderVorm.Straal[v] = TextToNumber(Edit2->text().toStdString());
  d.CilinderCategorie[v] = static_cast<uint8_t>(std::clamp(BoxNumber(ComboBox3), 1, 255));
}

void TGeneratieCategorien::ShowCylinder() {
  TData3D& d = D3();
  d.IndexVolumeCilinder = std::max(0, TabControl2->currentIndex());
  const int v = d.IndexVolumeCilinder;
  const bool was = updating_;
  updating_ = true;
  if (v >= d.NVolumesCilinder) {
    FillTable(StringGrid2, 2, nullptr);
    Edit2->setText(Num4(0));
  } else {
    int c = std::clamp<int>(d.CilinderCategorie[v], 1, std::max(1, d.NCategorien));
    d.CilinderCategorie[v] = static_cast<uint8_t>(c);
    FillTable(StringGrid2, 2, d.CilinderVorm.Coordinaten[v].data());
    Edit2->setText(Num4(d.CilinderVorm.Straal[v]));
    updating_ = was;
    ChooseCategory(ComboBox3, c);
  }
  updating_ = was;
}

void TGeneratieCategorien::StoreLayer() {
  TData3D& d = D3();
  const int v = d.IndexVolumesLagen;
  if (v < 0 || v >= d.NVolumesLagen) return;
  d.LagenVorm.LaagsteWaarde[v] = Cell(StringGrid3, 0, 0);
  d.LagenVorm.HoogsteWaarde[v] = Cell(StringGrid3, 0, 1);
  for (int a = 0; a < 3; ++a)
    if (RadioGroup1[a]->isChecked()) d.LagenVorm.Richting[v] = a;
  d.LagenVormCategorie[v] = static_cast<uint8_t>(std::clamp(BoxNumber(ComboBox4), 1, 255));
}

void TGeneratieCategorien::ShowLayer() {
  TData3D& d = D3();
  d.IndexVolumesLagen = std::max(0, TabControl3->currentIndex());
  const int v = d.IndexVolumesLagen;
  const bool was = updating_;
  updating_ = true;
  double lo = 0, hi = 0;
  int axis = 2;
  if (v < d.NVolumesLagen) {
    if (d.LagenVormCategorie[v] == 0) d.LagenVormCategorie[v] = 1;
    lo = d.LagenVorm.LaagsteWaarde[v];
    hi = d.LagenVorm.HoogsteWaarde[v];
    axis = d.LagenVorm.Richting[v] >= 0 && d.LagenVorm.Richting[v] <= 2 ? d.LagenVorm.Richting[v] : 2;
  }
  StringGrid3->setItem(0, 0, new QTableWidgetItem(Num4(lo)));
  StringGrid3->setItem(0, 1, new QTableWidgetItem(Num4(hi)));
  RadioGroup1[axis]->setChecked(true);
  updating_ = was;
  if (v < d.NVolumesLagen) ChooseCategory(ComboBox4, d.LagenVormCategorie[v]);
}

void TGeneratieCategorien::ChooseCategory(QComboBox* box, int category) {
  TData3D& d = D3();
  const int c = std::min(category, std::max(1, d.NCategorien));
  const bool was = updating_;
  updating_ = true;
  if (box->currentText() != QString::number(c)) box->setCurrentText(QString::number(c));
  updating_ = was;
  d.KeuzeCatagorie = c;
  Label5->setText(QString::number(c));
  if (box == ComboBox1) {
    Swatch(Shape1, c);
    if (!updating_ && d.IndexVolumes8Point < d.NVolumes8Point)
      d.PrismaVormCategorie[d.IndexVolumes8Point] = static_cast<uint8_t>(std::max(c, 0));
  } else if (box == ComboBox2) {
    Swatch(Shape4, c);
  } else if (box == ComboBox3) {
    Swatch(Shape3, c);
    if (!updating_ && d.IndexVolumeCilinder < d.NVolumesCilinder)
      d.CilinderCategorie[d.IndexVolumeCilinder] = static_cast<uint8_t>(std::max(c, 1));
  } else if (box == ComboBox4) {
    Swatch(Shape2, c);
    if (!updating_ && d.IndexVolumesLagen < d.NVolumesLagen)
      d.LagenVormCategorie[d.IndexVolumesLagen] = static_cast<uint8_t>(std::max(c, 1));
  }
}

void TGeneratieCategorien::BitBtn5Click() {
  const TData3D& d = D3();
  const int v = d.IndexVolumes8Point;
  if (v >= d.NVolumes8Point) return;
  updating_ = true;
  for (int m = 1; m <= 4; ++m) {
    StringGrid1->setItem(m + 3, 0, new QTableWidgetItem(Num4(d.PrismaVorm[v][m].x)));
    StringGrid1->setItem(m + 3, 1, new QTableWidgetItem(Num4(d.PrismaVorm[v][m].y)));
  }
  updating_ = false;
  StoreEightPoint();
}

void TGeneratieCategorien::BitBtn6Click() {
  const TData3D& d = D3();
  const int v = d.IndexVolumes8Point;
  if (v >= d.NVolumes8Point) return;
  updating_ = true;
  for (int r = 1; r <= 3; ++r) StringGrid1->setItem(r, 2, new QTableWidgetItem(Num4(d.PrismaVorm[v][1].z)));
  for (int r = 5; r <= 7; ++r) StringGrid1->setItem(r, 2, new QTableWidgetItem(Num4(d.PrismaVorm[v][5].z)));
  updating_ = false;
  StoreEightPoint();
}

// ---- runs ------------------------------------------------------------------------------------

int TGeneratieCategorien::BaseCategory() const {
  const TData3D& d = D3();
  if (Geometrie3D && Geometrie3D->ComboBox1->isEnabled())
    return std::clamp(LeadingWholeNumber(Geometrie3D->ComboBox1->currentText().toStdString()), 1,
                      std::max(1, d.NCategorien));
  return 1;
}

bool TGeneratieCategorien::BaseMesh() {
  if (!Geometrie3D) return GenerateMeshFromBlocks(D3(), true);
  Geometrie3D->RasterGrafischWeergeven = false;
  const bool made = Geometrie3D->GenerateMesh(false);
  Geometrie3D->RasterGrafischWeergeven = true;
  return made;
}

GenerationInput TGeneratieCategorien::Input() {
  GenerationInput in;
  in.SeriesText = Edit1->text().toStdString();
  in.SeriesCategory = BoxNumber(ComboBox2);
  in.BaseMesh = [this] { return BaseMesh(); };
  return in;
}

void TGeneratieCategorien::RefreshNodeTable() {
  if (!Geometrie3D) return;
  if (NodeTableModel* t = Geometrie3D->NodeTable()) t->CategoriesChanged();
  if (CategoryNodesModel* c = Geometrie3D->CategoryNodes()) c->Refresh();
}

void TGeneratieCategorien::ShowGenerationPlot() {
  TData3D& d = D3();
  const bool outer = d.AlleenBuitenOmtrek, volumes = d.VolumeEntiteitenTonen;
  d.AlleenBuitenOmtrek = false;
  d.VolumeEntiteitenTonen = true;
  d.RegisterGebruiken = false;
  // The mesh of the form this wizard belongs to, through the roads of the
  // commands, which settle the other open forms first.
  RunWindowCommand(ProblemCommand::ModelFormGeneratedGrid, Geometrie3D ? static_cast<QWidget*>(Geometrie3D.data()) : this, [] {
    if (Links().open3DView) Links().open3DView();
  });
  d.AlleenBuitenOmtrek = outer;
  d.VolumeEntiteitenTonen = volumes;
  d.RegisterGebruiken = true;
}

void TGeneratieCategorien::AfterRun(bool single) {
  RefreshNodeTable();
  if (single) ShowGenerationPlot();
}

namespace {
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

void TGeneratieCategorien::BitBtn7Click() {
  StoreEightPoint();
  WaitCursor wait;
  const bool single = !D3().AllesTegelijkGenereren;
  if (RunGenerationKind(D3(), GenerationKind::EightPoint, Input())) AfterRun(single);
}

void TGeneratieCategorien::BitBtn8Click() {
  StoreCylinder();
  const bool single = !D3().AllesTegelijkGenereren;
  WaitCursor wait;
  D3().IndexVolumeCilinder = std::max(0, TabControl2->currentIndex());
  if (RunGenerationKind(D3(), GenerationKind::Cylinders, Input())) AfterRun(single);
}

void TGeneratieCategorien::BitBtn10Click() {
  StoreLayer();
  const bool single = !D3().AllesTegelijkGenereren;
  WaitCursor wait;
  if (RunGenerationKind(D3(), GenerationKind::Layers, Input())) AfterRun(single);
}

void TGeneratieCategorien::BitBtn4Click() {
  const bool single = !D3().AllesTegelijkGenereren;
  WaitCursor wait;
  if (RunGenerationKind(D3(), GenerationKind::Series, Input())) {
    AfterRun(single);
    if (single) D3().LagenGeneren = D3().Volume8PuntenGeneren = D3().CilinderGeneren = false;
  }
}

void TGeneratieCategorien::BitBtn12Click() {
  StoreEightPoint();
  StoreCylinder();
  StoreLayer();
  WaitCursor wait;
  ActiveKinds kinds;
  kinds.Layers = BitBtn10->isEnabled();
  kinds.EightPoint = BitBtn7->isEnabled();
  kinds.Cylinders = BitBtn8->isEnabled();
  kinds.Series = BitBtn4->isEnabled();
  const bool done = GenerateAllAtOnce(D3(), BaseCategory(), kinds, Input());
  RefreshNodeTable();
  if (done) ShowGenerationPlot();
}

void TGeneratieCategorien::BitBtn11Click() {
  if (ShowMessageBox(Txt(824), MsgKind::Warning, MbYes | MbNo) != mrYes) return;
  EraseGeneratedCategories(D3(), BaseCategory());
  RefreshNodeTable();
}

// ---- OK, Cancel, timers ----------------------------------------------------------------------

void TGeneratieCategorien::BitBtn1Click() {
  // A count typed out of range and not yet refused is refused now.
  if (SayCountRefusalsBeforeOk(this)) return;
  // The volumes taken belong to the model form's input: they change the
  // problem at the form's OK, and its Cancel gives them back.
  Model().ResultsValid = false;
  StoreEightPoint();
  StoreCylinder();
  StoreLayer();
  accepted_ = true;
  CloseWorkspaceChild(this);
}

void TGeneratieCategorien::BitBtn2Click() {
  CloseWorkspaceChild(this);
}

void TGeneratieCategorien::CloseWithItsForm() {
  withItsForm_ = true;
  CloseWorkspaceChild(this);
}

void TGeneratieCategorien::Timer1Timer() {
  if (!AnimatiePlaatje) return;
  AlgemeenPlaatje = !AlgemeenPlaatje;
  Image1->SetAlternate(AlgemeenPlaatje);
}

void TGeneratieCategorien::Timer2Timer() {
  blink_ = !blink_;
  for (QPushButton* b : {BitBtn10, BitBtn7, BitBtn8, BitBtn4})
    if (b->isEnabled()) b->setLayoutDirection(blink_ ? Qt::LeftToRight : Qt::RightToLeft);
}

void TGeneratieCategorien::FitToWorkspace() {
  // As large as its panels want, within the workspace.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) SizeToItsBody(sub, scroll_);
}

TGeneratieCategorien* OpenCategoryWizard(QMdiArea* area) {
  CloseOpenSingleChild(GeneratieCategorien);
  auto* form = new TGeneratieCategorien;
  GeneratieCategorien = form;
  if (area) {
    QMdiSubWindow* sub = AddWorkspaceChild(area, form, [form] { form->FormActivate(); });
    sub->show();
    form->FitToWorkspace();
    sub->move(0, 0);
  } else {
    form->show();
  }
  return form;
}

void RegisterCategoryWizardLinks() {
  Links().openCategoryWizard = [] {
    QMdiArea* area = Links().workspace ? Links().workspace() : nullptr;
    OpenCategoryWizard(area);
  };
}

}  // namespace kalorvisto
