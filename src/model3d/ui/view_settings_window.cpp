#include "model3d/ui/view_settings_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "model3d/mesh_grid.h"
#include "model3d/number_lists.h"
#include "platform/message_box.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project3d.h"
#include "shell/text_table.h"
#include "views3d/view_session.h"

namespace kalorvisto {

QPointer<TKalorvistoZichtBareKnopen> KalorvistoZichtBareKnopen;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

struct HourGlass {
  HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourGlass() { QApplication::restoreOverrideCursor(); }
};

// The text that names the section plane of an axis choice (3: the outer
// periphery).
int SectionPlaneText(int axis) {
  const int labels[] = {893, 894, 895, 1106};
  return labels[std::clamp(axis, 0, 3)];
}

double AxisMax(const TData3D& d, int axis) { return axis == 0 ? d.MaxXCoord : axis == 1 ? d.MaxYCoord : d.MaxZCoord; }
double& SectionMinOf(TData3D& d, int axis) { return axis == 0 ? d.MinXPlotVlak : axis == 1 ? d.MinYPlotVlak : d.MinZPlotVlak; }
double& SectionMaxOf(TData3D& d, int axis) { return axis == 0 ? d.MaxXPlotVlak : axis == 1 ? d.MaxYPlotVlak : d.MaxZPlotVlak; }

}  // namespace

TKalorvistoZichtBareKnopen::TKalorvistoZichtBareKnopen(QWidget* parent) : QWidget(parent) {
  setObjectName("KalorvistoZichtBareKnopen");
  setAttribute(Qt::WA_DeleteOnClose);
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  LoadDisplaySettings();
  const ViewState3D& v = View3DState();
  const View3DShared& s = View3DValues();
  rasterlijn_ = d.Rasterlijnen;
  setWindowTitle(T(804));
  // Every text of the window comes back through Say, so that a language
  // switch reaches an open window at once.
  const auto Say = [this](std::function<void()> f) { texts_.Say(std::move(f)); };
  const auto Text = [this](QWidget* w, std::function<QString()> text, std::function<QString()> hint = nullptr) {
    return texts_.Text(w, std::move(text), std::move(hint));
  };
  const auto Label = [this](std::function<QString()> text) { return texts_.Label(std::move(text)); };
  const auto ApplyButton = [&] {
    auto* b = new QPushButton;
    Text(b, [] { return T(673); }, [] { return T(897); });
    return b;
  };

  auto* outer = new QHBoxLayout(this);
  auto* job = new QGroupBox;
  Text(job, [] { return T(908); }, [] { return T(911); });
  auto* jl = new QVBoxLayout(job);
  outer->addWidget(job);
  auto* general = new QGroupBox;
  Text(general, [] { return T(909); }, [] { return T(910); });
  auto* gl = new QVBoxLayout(general);
  outer->addWidget(general);

  // Visible nodes.
  const int total = d.NodeTotal();
  auto* nodes = new QGroupBox;
  Text(nodes, [] { return T(805); });
  auto* nl = new QGridLayout(nodes);
  nl->addWidget(Label([] { return T(147) + ":  3,4,7-10,2 = " + T(806) + "3,4,7,8,9,10,2"; }), 0, 0, 1, 3);
  nl->addWidget(Label([] { return T(808); }), 1, 0);
  nl->addWidget(new QLabel(QString::number(total)), 1, 1);
  Edit1 = new QLineEdit("1-" + QString::number(total));
  Text(Edit1, nullptr, [] { return T(896); });
  nl->addWidget(Edit1, 2, 0, 1, 2);
  auto* b1 = ApplyButton();
  connect(b1, &QPushButton::clicked, this, [this] { ApplyVisibleNodes(); });
  nl->addWidget(b1, 2, 2);
  jl->addWidget(nodes);

  // Visible categories.
  auto* cats = new QGroupBox;
  Text(cats, [] { return T(809); });
  auto* cl = new QGridLayout(cats);
  cl->addWidget(Label([] { return T(147) + ":  3,4,7-10,2 = " + T(807) + "3,4,7,8,9,10,2"; }), 0, 0, 1, 4);
  cl->addWidget(Label([] { return T(810); }), 1, 0);
  cl->addWidget(new QLabel(QString::number(d.NCategorien)), 1, 1);
  Edit2 = new QLineEdit;
  Text(Edit2, nullptr, [] { return T(896); });
  auto* b4 = ApplyButton();
  if (d.NCategorien < 2) {
    QLineEdit* e2 = Edit2;
    Say([e2] { e2->setText(T(916)); });
    Edit2->setReadOnly(true);
    b4->setEnabled(false);
  } else {
    Edit2->setText("1-" + QString::number(d.NCategorien));
  }
  connect(b4, &QPushButton::clicked, this, [this] { ApplyVisibleCategories(); });
  cl->addWidget(Edit2, 2, 0, 1, 3);
  cl->addWidget(b4, 2, 3);
  cl->addWidget(Label([] { return T(1105); }), 3, 0);
  auto* down = new QToolButton;
  down->setArrowType(Qt::DownArrow);
  auto* up = new QToolButton;
  up->setArrowType(Qt::UpArrow);
  connect(up, &QToolButton::clicked, this, [this] { ChooseOneCategory(1); });
  connect(down, &QToolButton::clicked, this, [this] { ChooseOneCategory(-1); });
  Label17 = new QLabel("1");
  cl->addWidget(down, 3, 1);
  cl->addWidget(up, 3, 2);
  cl->addWidget(Label17, 3, 3);
  cats->setVisible(!m.TemperatureMode);
  jl->addWidget(cats);

  // Section plane.
  auto* section = new QGroupBox;
  Text(section, [] { return T(889); });
  auto* sl = new QGridLayout(section);
  sl->addWidget(Label([] { return T(890); }), 0, 0, 1, 3);
  sl->addWidget(Label([] { return T(891); }), 1, 0);
  ComboBox1 = new QComboBox;
  ComboBox1->addItems({QString(), QString(), QString(), QString()});
  Say([this] {
    const QString items[] = {T(898) + " X-" + T(892), T(898) + " Y-" + T(892), T(898) + " Z-" + T(892), T(1106)};
    for (int i = 0; i < 4; ++i) ComboBox1->setItemText(i, items[i]);
  });
  sl->addWidget(ComboBox1, 1, 1, 1, 2);
  // The model's extent per axis, to read only.
  StringGrid2 = new QTableWidget(3, 4);
  StringGrid2->setObjectName("StringGrid2");
  Say([this] {
    StringGrid2->setHorizontalHeaderLabels({T(887), T(885) + " [m]", T(886) + " [m]", QString::fromUtf8("Δ [m]")});
  });
  StringGrid2->verticalHeader()->hide();
  StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid2->setSelectionMode(QAbstractItemView::NoSelection);
  StringGrid2->setFocusPolicy(Qt::NoFocus);
  StringGrid2->setToolTip("Read only");
  StringGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Say([this] { ShowModelExtent(); });
  int gridHeight = StringGrid2->horizontalHeader()->sizeHint().height() + 2 * StringGrid2->frameWidth();
  for (int r = 0; r < 3; ++r) gridHeight += StringGrid2->rowHeight(r);
  StringGrid2->setFixedHeight(gridHeight);
  sl->addWidget(StringGrid2, 2, 0, 3, 3);
  SectionAxisLabel = new QLabel;
  SectionMin = new QLineEdit;
  SectionMax = new QLineEdit;
  Text(SectionMin, nullptr, [] { return T(896); });
  Text(SectionMax, nullptr, [] { return T(896); });
  sl->addWidget(Label([] { return T(885) + " [m]"; }), 5, 1);
  sl->addWidget(Label([] { return T(886) + " [m]"; }), 5, 2);
  sl->addWidget(SectionAxisLabel, 6, 0);
  sl->addWidget(SectionMin, 6, 1);
  sl->addWidget(SectionMax, 6, 2);
  CheckBox14 = new QCheckBox;
  Text(CheckBox14, [] { return T(1165); });
  sl->addWidget(CheckBox14, 7, 0);
  auto* b5 = ApplyButton();
  sl->addWidget(b5, 7, 2);
  Label12 = new QLabel;
  sl->addWidget(Label12, 8, 0, 1, 3);
  sl->addWidget(Label([] { return T(926); }), 9, 0, 1, 3);
  jl->addWidget(section);
  // The section starts on the X axis over the whole model.
  d.KeuzePlotVlak = 0;
  for (int a = 0; a < 3; ++a) {
    if (a > 0) {
      SectionMinOf(d, a) = 0;
      SectionMaxOf(d, a) = AxisMax(d, a);
    }
    if (SectionMinOf(d, a) < 0) SectionMinOf(d, a) = 0;
    if (SectionMaxOf(d, a) <= 0) SectionMaxOf(d, a) = AxisMax(d, a);
  }
  NoteSectionLimits(d);
  ShowSectionPlaneLimits();
  Say([this] {
    ShowSectionAxisLabel();
    Label12->setText(T(SectionPlaneText(ComboBox1->currentIndex())));
  });
  connect(ComboBox1, &QComboBox::activated, this, [this](int i) { ChooseSectionAxis(i); });
  connect(CheckBox14, &QCheckBox::clicked, this, [this](bool on) { HalfWay(on); });
  connect(b5, &QPushButton::clicked, this, [this] { ApplySection(); });
  for (QLineEdit* e : {SectionMin, SectionMax})
    connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
      std::string s = t.toStdString();
      StripToNumberChars(s);
      if (Q(s) != t) e->setText(Q(s));
    });

  // Outer plane.
  auto* plane = new QGroupBox;
  Text(plane, [] { return T(919); });
  auto* pl = new QHBoxLayout(plane);
  ComboBox2 = new QComboBox;
  for (int i = 0; i < 7; ++i) ComboBox2->addItem(QString());
  Say([this] {
    const QString p = T(749);
    const QString items[] = {"X-Y " + p + "; Z=Zmin", "X-Y " + p + "; Z=Zmax", "X-Z " + p + "; Y=Ymin",
                             "X-Z " + p + "; Y=Ymax", "Y-Z " + p + "; X=Xmin", "Y-Z " + p + "; X=Xmax", T(907)};
    for (int i = 0; i < 7; ++i) ComboBox2->setItemText(i, items[i]);
  });
  if (d.WelkVlakKnopenZichtbaar < 0) d.WelkVlakKnopenZichtbaar = 0;
  ComboBox2->setCurrentIndex(std::min(6, d.WelkVlakKnopenZichtbaar));
  auto* b6 = ApplyButton();
  connect(b6, &QPushButton::clicked, this, [this] { ApplyOuterPlane(); });
  pl->addWidget(ComboBox2, 1);
  pl->addWidget(b6);
  jl->addWidget(plane);
  jl->addStretch();

  // Plot options.
  auto* options = new QGroupBox;
  Text(options, [] { return T(864); });
  auto* ol = new QVBoxLayout(options);
  auto check = [&](QCheckBox*& box, int text, bool on, auto fn) {
    box = new QCheckBox;
    Text(box, [text] { return T(text); });
    box->setChecked(on);
    connect(box, &QCheckBox::clicked, this, fn);
    ol->addWidget(box);
  };
  check(CheckBox1, 865, d.KnoopnummersPlotten, [this](bool on) { Model().Data3D.KnoopnummersPlotten = on; ApplyPlotOptions(); });
  check(CheckBox2, 866, d.KnoopnummersIndicatie, [this](bool on) {
    Model().Data3D.KnoopnummersIndicatie = on;
    if (on) CheckBox4->setChecked(false);
    ApplyPlotOptions();
  });
  check(CheckBox4, 874, d.Rasterlijnen, [this](bool on) {
    Model().Data3D.Rasterlijnen = on;
    if (on) {
      CheckBox2->setChecked(false);
      Model().Data3D.KnoopnummersIndicatie = false;
    }
    ApplyPlotOptions();
  });
  CheckBox4->setEnabled(!m.TemperatureMode);
  check(CheckBox5, 867, d.AlleenBuitenOmtrek, [this](bool on) {
    TData3D& dd = Model().Data3D;
    dd.SelectieKnopen = true;
    dd.VlakBuitenOmtrek = false;
    dd.AlleenBuitenOmtrek = on;
    if (on) ComboBox2->setCurrentIndex(6);
    ApplyPlotOptions();
    dd.SelectieKnopen = false;
  });
  check(CheckBox6, 868, d.VolumeEntiteitenTonen, [this](bool on) {
    Model().Data3D.VolumeEntiteitenTonen = on;
    Model().Data3D.AllesTegelijkGenereren = on;
    ApplyPlotOptions();
  });
  check(CheckBox13, 993, d.OvergangSymbolenTonen, [this](bool on) { Model().Data3D.OvergangSymbolenTonen = on; ApplyPlotOptions(); });
  CheckBox13->setVisible(m.CalculationMethod == 1);
  check(CheckBox8, 869, !v.NormaleRichtingAssen[1], [this](bool) { ApplyPlotOptions(); });
  check(CheckBox9, 870, !v.NormaleRichtingAssen[2], [this](bool) { ApplyPlotOptions(); });
  check(CheckBox7, 871, !v.NormaleRichtingAssen[3], [this](bool) { ApplyPlotOptions(); });
  check(CheckBox3, 872, v.AssenTekenen3D, [this](bool on) { CheckBox15->setEnabled(on); ApplyPlotOptions(); });
  check(CheckBox15, 873, v.AsVerdeling3D, [this](bool) { ApplyPlotOptions(); });
  CheckBox15->setEnabled(v.AssenTekenen3D);
  check(CheckBox10, 906, !d.OverallesSchalen, [this](bool on) { Model().Data3D.OverallesSchalen = !on; ApplyPlotOptions(); });
  CheckBox10->setEnabled(m.TemperatureMode);
  check(CheckBox11, 968, d.ContourLijnenTonen, [this](bool on) {
    TData3D& dd = Model().Data3D;
    dd.VlakNrContourlijnen = ComboBox2->currentIndex();
    dd.ContourLijnenTonen = on;
    CheckBox12->setEnabled(on);
    if (on) ComboBox2->setCurrentIndex(6);
    ApplyPlotOptions();
  });
  CheckBox11->setEnabled(m.TemperatureMode);
  check(CheckBox12, 970, d.WaardenContLijnTonen, [this](bool on) { Model().Data3D.WaardenContLijnTonen = on; ApplyPlotOptions(); });
  CheckBox12->setEnabled(CheckBox11->isChecked());
  // Whether the default view fills the picture per axis: kept in the
  // settings, not offered in the window.
  CheckBox17 = new QCheckBox("Gehele scherm");
  CheckBox17->setChecked(v.GeheleScherm3D);
  connect(CheckBox17, &QCheckBox::clicked, this, [this](bool on) {
    View3DState().GeheleScherm3D = on;
    ApplyPlotOptions();
  });
  ol->addWidget(CheckBox17);
  CheckBox17->setVisible(false);
  gl->addWidget(options);

  auto* printing = new QGroupBox;
  Text(printing, [] { return T(877); });
  auto* prl = new QHBoxLayout(printing);
  RadioButton1 = new QRadioButton;
  Text(RadioButton1, [] { return T(878); });
  RadioButton2 = new QRadioButton;
  Text(RadioButton2, [] { return T(879); });
  (s.PrintPortrait ? RadioButton1 : RadioButton2)->setChecked(true);
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { ApplyPlotOptions(); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { ApplyPlotOptions(); });
  prl->addWidget(RadioButton1);
  prl->addWidget(RadioButton2);
  gl->addWidget(printing);
  CheckBox16 = new QCheckBox;
  Text(CheckBox16, [] { return T(876); });
  CheckBox16->setChecked(m.VectorFormatToClipboard);
  connect(CheckBox16, &QCheckBox::clicked, this, [this] { ApplyPlotOptions(); });
  gl->addWidget(CheckBox16);

  auto* font = new QHBoxLayout;
  auto* fontButton = new QPushButton;
  Text(fontButton, [] { return T(kTxtFontButton); });
  CheckBox21 = new QCheckBox;
  Text(CheckBox21, [] { return T(880); });
  CheckBox21->setChecked(s.FontOpnieuwIngesteld);
  connect(CheckBox21, &QCheckBox::clicked, this, [this](bool on) {
    View3DValues().FontOpnieuwIngesteld = on;
    ApplyPlotOptions();
  });
  connect(fontButton, &QPushButton::clicked, this, [this] {
    View3DShared& vs = View3DValues();
    ViewState3D& vv = View3DState();
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, QFont(Q(vs.FontNaamMain), vv.AlgemeneFontGrootte), this);
    if (ok) {
      vs.FontNaamMain = chosen.family().toStdString();
      vv.AlgemeneFontGrootte = std::max(1, chosen.pointSize());
    }
    vs.FontOpnieuwIngesteld = ok;
    CheckBox21->setChecked(ok);
    ApplyPlotOptions();
  });
  font->addWidget(fontButton);
  font->addWidget(CheckBox21);
  gl->addLayout(font);
  auto* diameter = new QHBoxLayout;
  diameter->addWidget(Label([] { return T(1096) + "(pixels)"; }));
  ComboBox3 = new QComboBox;
  ComboBox3->addItems({"1", "2", "3", "4", "5"});
  ComboBox3->setCurrentIndex(std::clamp(d.DiameterKnopen, 1, 5) - 1);
  connect(ComboBox3, &QComboBox::activated, this, [this](int i) {
    Model().Data3D.DiameterKnopen = i + 1;
    ApplyPlotOptions();
  });
  diameter->addWidget(ComboBox3);
  gl->addLayout(diameter);
  auto* buttons = new QHBoxLayout;
  auto* closeButton = new QPushButton;
  Text(closeButton, [] { return T(153); });
  auto* help = new QPushButton;
  Text(help, [] { return T(33); }, [] { return T(1223); });
  connect(closeButton, &QPushButton::clicked, this, [this] { CloseWorkspaceChild(this); });
  connect(help, &QPushButton::clicked, this, [] {
    if (Links().showHelp) Links().showHelp(510);
  });
  buttons->addWidget(closeButton);
  buttons->addWidget(help);
  gl->addLayout(buttons);
  gl->addStretch();

  building_ = false;
  ApplyPlotOptions();
}

void TKalorvistoZichtBareKnopen::ShowModelExtent() {
  const TData3D& d = Model().Data3D;
  const char* axisNames[] = {"X-", "Y-", "Z-"};
  const double mins[] = {d.MinXCoord, d.MinYCoord, d.MinZCoord};
  for (int a = 0; a < 3; ++a) {
    const double lo = mins[a], hi = AxisMax(d, a);
    const QString cells[] = {axisNames[a] + T(887), Q(FormatNumber(lo, 8, 8, 3)), Q(FormatNumber(hi, 8, 8, 3)),
                             Q(FormatNumber(hi - lo, 8, 8, 4))};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c].trimmed());
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
      StringGrid2->setItem(a, c, item);
    }
  }
}

TKalorvistoZichtBareKnopen::~TKalorvistoZichtBareKnopen() {
  if (KalorvistoZichtBareKnopen == this) KalorvistoZichtBareKnopen = nullptr;
}

void TKalorvistoZichtBareKnopen::Redraw() {
  if (Links().redraw3DView) Links().redraw3DView();
}

void TKalorvistoZichtBareKnopen::ApplyPlotOptions() {
  HourGlass busy;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  ViewState3D& v = View3DState();
  const int nx = d.NX, ny = d.NY, nz = d.NZ;
  d.TekenenKnopen.assign(static_cast<std::size_t>(std::max(0, nx * ny * nz)), false);
  auto hull = [&](int i, int j, int k) { return i == 1 || i == nx || j == 1 || j == ny || k == 1 || k == nz; };
  auto onPlane = [&](int plane, int i, int j, int k) {
    switch (plane) {
      case 0: return k == 1;
      case 1: return k == nz;
      case 2: return j == 1;
      case 3: return j == ny;
      case 4: return i == 1;
      case 5: return i == nx;
      case 6: return hull(i, j, k);
      default: return false;
    }
  };
  if (!d.KnoopnummersIndicatie) {
    d.SelectieKnopen = false;
  } else {
    if (!d.AlleenBuitenOmtrek && !d.VlakBuitenOmtrek) d.SelectieKnopen = false;
    std::size_t n = 0;
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j)
        for (int k = 1; k <= nz; ++k, ++n) {
          bool on = true;
          if (d.VlakBuitenOmtrek) on = onPlane(d.VlakNrContourlijnen, i, j, k);
          else if (d.AlleenBuitenOmtrek) on = hull(i, j, k);
          d.TekenenKnopen[n] = on;
        }
  }
  v.NormaleRichtingAssen[1] = !CheckBox8->isChecked();
  v.NormaleRichtingAssen[2] = !CheckBox9->isChecked();
  v.NormaleRichtingAssen[3] = !CheckBox7->isChecked();
  v.AssenTekenen3D = CheckBox3->isChecked();
  v.AsVerdeling3D = CheckBox15->isChecked();
  View3DValues().PrintPortrait = RadioButton1->isChecked();
  m.VectorFormatToClipboard = CheckBox16->isChecked();
  v.ViewLocks[kLockUpX] = v.NormaleRichtingAssen[1];
  v.ViewLocks[kLockUpY] = v.NormaleRichtingAssen[2];
  v.ViewLocks[kLockUpZ] = v.NormaleRichtingAssen[3];
  d.WelkVlakKnopenZichtbaar = ComboBox2->currentIndex();
  v.UpVector.x = v.NormaleRichtingAssen[1] ? 1.0 : -1.0;
  v.UpVector.y = v.NormaleRichtingAssen[2] ? -1.0 : 1.0;
  v.UpVector.z = v.NormaleRichtingAssen[3] ? 1.0 : -1.0;
  if (Links().write3DViewUpVector) Links().write3DViewUpVector(v.UpVector.x, v.UpVector.y, v.UpVector.z);
  Redraw();
  SaveDisplaySettings();
}

void TKalorvistoZichtBareKnopen::ApplyVisibleNodes() {
  HourGlass busy;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  if (m.TemperatureMode) d.Rasterlijnen = false;
  bool failed = false;
  int last = 0;
  TNGelijk list;
  ParseNodeNumberList(Edit1->text().toStdString(), failed, last, list);
  if (!failed) {
    d.TekenenKnopen.assign(static_cast<std::size_t>(d.NodeTotal()), false);
    for (int i = 0; i <= last && i < static_cast<int>(list.size()); ++i)
      if (list[i] >= 1 && list[i] <= d.TekenenKnopen.size()) d.TekenenKnopen[list[i] - 1] = true;
    d.KeuzePlotVlak = -1;
  }
  d.TekenenCategorie.assign(static_cast<std::size_t>(std::max(0, d.NCategorien)), true);
  if (!failed) {
    d.SelectieKnopen = true;
    d.VlakBuitenOmtrek = false;
    Redraw();
  }
}

void TKalorvistoZichtBareKnopen::ApplyVisibleCategories() {
  HourGlass busy;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  d.SelectieKnopen = false;
  if (m.TemperatureMode) d.Rasterlijnen = false;
  bool failed = false;
  int last = 0;
  TNGelijk list;
  ParseCategoryNumberList(d.NCategorien <= 1 ? "1" : Edit2->text().toStdString(), failed, last, list);
  if (!failed) {
    d.TekenenCategorie.assign(static_cast<std::size_t>(std::max(0, d.NCategorien)), false);
    for (int i = 0; i <= last && i < static_cast<int>(list.size()); ++i)
      if (list[i] >= 1 && list[i] <= d.TekenenCategorie.size()) d.TekenenCategorie[list[i] - 1] = true;
  }
  d.KeuzePlotVlak = -1;
  if (m.TemperatureMode) d.AlleenBuitenOmtrek = true;
  if (!failed) Redraw();
}

void TKalorvistoZichtBareKnopen::ChooseOneCategory(int step) {
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  spinButtonIndex_ = std::clamp(spinButtonIndex_ + step, 0, std::max(0, d.NCategorien - 1));
  Label17->setText(QString::number(spinButtonIndex_ + 1));
  if (spinButtonIndex_ < static_cast<int>(d.CategorieKleuren.size())) {
    const uint32_t c = d.CategorieKleuren[spinButtonIndex_];
    Label17->setStyleSheet(QString("color: rgb(%1,%2,%3); font-weight: bold;").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
  }
  d.TekenenCategorie.assign(static_cast<std::size_t>(std::max(0, d.NCategorien)), false);
  if (spinButtonIndex_ < static_cast<int>(d.TekenenCategorie.size())) d.TekenenCategorie[spinButtonIndex_] = true;
  d.KeuzePlotVlak = -1;
  d.SelectieKnopen = false;
  if (m.TemperatureMode) d.Rasterlijnen = d.AlleenBuitenOmtrek = false;
  if (!m.OperationFailed) {
    HourGlass busy;
    Redraw();
  }
}

void TKalorvistoZichtBareKnopen::ShowSectionAxisLabel() {
  const int a = Model().Data3D.KeuzePlotVlak;
  const char* names[] = {"X-", "Y-", "Z-"};
  SectionAxisLabel->setText(a >= 0 && a <= 2 ? names[a] + T(887) : T(1106));
}

void TKalorvistoZichtBareKnopen::ShowSectionPlaneLimits() {
  TData3D& d = Model().Data3D;
  const int a = d.KeuzePlotVlak;
  ShowSectionAxisLabel();
  if (a >= 0 && a <= 2) {
    SectionMin->setText(Q(FormatNumber(SectionMinOf(d, a), 8, 8, 3)));
    SectionMax->setText(Q(FormatNumber(SectionMaxOf(d, a), 8, 8, 3)));
  } else {
    SectionMin->clear();
    SectionMax->clear();
  }
}

void TKalorvistoZichtBareKnopen::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::LanguageChange || building_) return;
  texts_.SayAgain();
  setWindowTitle(T(804));
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(windowTitle());
}

bool TKalorvistoZichtBareKnopen::ReadSectionPlaneLimits() {
  TData3D& d = Model().Data3D;
  const int a = d.KeuzePlotVlak;
  if (a < 0 || a > 2) return true;
  double& lo = SectionMinOf(d, a);
  double& hi = SectionMaxOf(d, a);
  lo = TextToNumber(SectionMin->text().toStdString());
  hi = TextToNumber(SectionMax->text().toStdString());
  NoteSectionLimits(d);
  bool ok = true;
  if (lo < 0 || hi > AxisMax(d, a)) {
    ShowMessageBox(Txt(888), MsgKind::Error, MbOK);
    ok = false;
  }
  if (lo > hi) {
    ShowMessageBox(Txt(899), MsgKind::Error, MbOK);
    ok = false;
  }
  return ok;
}

void TKalorvistoZichtBareKnopen::ChooseSectionAxis(int axis) {
  CheckBox14->setChecked(false);
  ReadSectionPlaneLimits();
  Model().Data3D.KeuzePlotVlak = axis;
  ShowSectionPlaneLimits();
  Label12->setText(T(SectionPlaneText(axis)));
  ApplyPlotOptions();
}

void TKalorvistoZichtBareKnopen::HalfWay(bool on) {
  const TData3D& d = Model().Data3D;
  const int a = ComboBox1->currentIndex();
  if (a < 0 || a > 2) {
    SectionMin->clear();
    SectionMax->clear();
    return;
  }
  const double max = AxisMax(d, a);
  SectionMin->setText(Q(FormatNumber(on ? max * 0.5 : 0.0, 8, 8, 3)));
  SectionMax->setText(Q(FormatNumber(on ? max * 0.5 : max, 8, 8, 3)));
}

void TKalorvistoZichtBareKnopen::ApplySection() {
  HourGlass busy;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  d.SelectieKnopen = false;
  d.VlakNrContourlijnen = 6;
  if (m.TemperatureMode) d.Rasterlijnen = false;
  d.KeuzePlotVlak = ComboBox1->currentIndex();
  ReadSectionPlaneLimits();
  d.VlakBuitenOmtrek = false;
  Redraw();
}

void TKalorvistoZichtBareKnopen::ApplyOuterPlane() {
  TData3D& d = Model().Data3D;
  d.VlakNrContourlijnen = ComboBox2->currentIndex();
  d.VlakBuitenOmtrek = true;
  d.SelectieKnopen = true;
  ApplyPlotOptions();
}

bool TKalorvistoZichtBareKnopen::ProjectTakesTheChoices() {
  // A problem with unsaved changes is not the model of the file its name
  // still points at: writing it there would replace that model without the
  // user's say, so its choices stay in memory until the problem is saved.
  // Nor is a name kept from the model a dimension switch replaced.
  const ProblemModel& m = Model();
  const bool ownName = !Links().projectNameIsOwn || Links().projectNameIsOwn();
  return !m.ProjectName.empty() && !m.ProblemModified && ownName;
}

void TKalorvistoZichtBareKnopen::WriteTheChoicesIntoTheProject() {
  ProblemModel& m = Model();
  // The problem-dependent choices travel with the project file; a save
  // that fails says so (the writer reports its own failures). What this
  // window changes is how the view draws, never what was calculated, so
  // the results stay valid through the save.
  const bool resultsValid = m.ResultsValid;
  struct KeepResults {
    ProblemModel& m;
    bool valid;
    ~KeepResults() { m.ResultsValid = valid; }
  } keep{m, resultsValid};
  try {
    SaveProject3D(m.ProjectName);
  } catch (const std::exception& ex) {
    ShowMessageBox(Txt(9903) + m.ProjectName + " (" + ex.what() + ")", MsgKind::Error, MbOK);
  } catch (...) {
    ShowMessageBox(Txt(9903) + m.ProjectName, MsgKind::Error, MbOK);
  }
}

void TKalorvistoZichtBareKnopen::closeEvent(QCloseEvent* e) {
  Model().Data3D.Rasterlijnen = rasterlijn_;
  SaveDisplaySettings();
  // The write is a command that writes the project: an input form holding
  // input its OK has not taken is asked about first. Taken, the input makes
  // the problem a changed one, which keeps the choices in memory until it
  // is saved; back at the form, they stay there too, and the window closes
  // all the same.
  if (ProjectTakesTheChoices())
    RunWindowCommand(ProblemCommand::SaveViewSettings, this, [this] {
      if (ProjectTakesTheChoices() && !AnyInputFormHoldsUnconfirmedInput()) WriteTheChoicesIntoTheProject();
    });
  if (KalorvistoZichtBareKnopen == this) KalorvistoZichtBareKnopen = nullptr;
  // Closed from the front (its button, Escape, its close box), the window
  // that was in front before comes back there, not whichever the workspace
  // would stack next (a report editor opened after it, say).
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (area && area->activeSubWindow() == sub && inFrontBefore_ && inFrontBefore_ != sub &&
      inFrontBefore_->isVisible() && !inFrontBefore_->isMinimized())
    area->setActiveSubWindow(inFrontBefore_);
  e->accept();
}

void TKalorvistoZichtBareKnopen::SetInFrontBefore(QMdiSubWindow* sub) { inFrontBefore_ = sub; }

QPoint PlaceBesideView(const QSize& size, const QRect& room, const QRect& frame, const QRect& controls) {
  const int w = size.width(), h = size.height();
  const auto top = [&](int y) { return std::clamp(y, room.top(), std::max(room.top(), room.bottom() + 1 - h)); };
  const auto left = [&](int x) { return std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - w)); };
  const QPoint candidates[] = {
      {frame.right() + 1, top(frame.top())},             // right of the view
      {frame.left() - w, top(frame.top())},              // left of it
      {left(frame.left()), top(frame.top())},            // over its picture
      {left(frame.left()), frame.bottom() + 1},          // below it
      {left(frame.left()), frame.top() - h},             // above it
  };
  for (const QPoint& p : candidates) {
    const QRect r(p, size);
    if (room.contains(r) && !r.intersects(controls)) return p;
  }
  // The place along the room's top and left edges, in steps, that covers
  // the least of the controls.
  QPoint best = room.topLeft();
  long long least = -1;
  for (int y = room.top(); y <= std::max(room.top(), room.bottom() + 1 - h); y += 8)
    for (int x = room.left(); x <= std::max(room.left(), room.right() + 1 - w); x += 8) {
      const QRect covered = QRect(QPoint(x, y), size).intersected(controls);
      const long long area = covered.isEmpty() ? 0 : static_cast<long long>(covered.width()) * covered.height();
      if (least < 0 || area < least) {
        least = area;
        best = {x, y};
      }
    }
  return best;
}

TKalorvistoZichtBareKnopen* OpenViewSettingsWindow(QMdiArea* area) {
  CloseViewSettingsWindow();
  auto* w = new TKalorvistoZichtBareKnopen;
  KalorvistoZichtBareKnopen = w;
  if (area) {
    w->SetInFrontBefore(area->activeSubWindow());
    QMdiSubWindow* sub = AddWorkspaceChild(area, w, nullptr, ChildLayout::Fixed);
    sub->setWindowTitle(w->windowTitle());
    const QRect frame = Links().view3DFrameInWorkspace ? Links().view3DFrameInWorkspace() : QRect();
    const QRect controls = Links().view3DControlsInWorkspace ? Links().view3DControlsInWorkspace() : QRect();
    if (!frame.isEmpty())
      sub->move(PlaceBesideView(sub->size(), QRect(QPoint(0, 0), area->viewport()->size()), frame, controls));
    sub->show();
  } else {
    w->show();
  }
  return w;
}

void CloseViewSettingsWindow() {
  if (!KalorvistoZichtBareKnopen) return;
  TKalorvistoZichtBareKnopen* w = KalorvistoZichtBareKnopen;
  KalorvistoZichtBareKnopen = nullptr;
  CloseWorkspaceChild(w);
}

bool ViewSettingsWindowExists() { return !KalorvistoZichtBareKnopen.isNull(); }

void RegisterViewSettingsWindowLinks() {
  WindowLinks& links = Links();
  links.openVisibilityWindow = [] { OpenViewSettingsWindow(Links().workspace ? Links().workspace() : nullptr); };
  links.closeVisibilityWindow = [] { CloseViewSettingsWindow(); };
}

}  // namespace kalorvisto
