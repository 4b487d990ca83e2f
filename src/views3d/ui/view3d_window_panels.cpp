// The widgets of the 3D view, one function per panel: the menu, the tool
// row, the picture, the time tabs, the control column with the camera, the
// eye angle, the marking, the visibility button and the animations, the
// row of buttons under the picture, and the timers. Every text of the
// window comes back through texts_, so that a language switch reaches an
// open window at once.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "platform/ui/command_triggers.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "views3d/ui/view3d_control_text.h"
#include "views3d/ui/view3d_pan_control.h"
#include "views3d/ui/view3d_picture.h"
#include "views3d/ui/view3d_window.h"
#include "views3d/view_maths.h"
#include "views3d/view_session.h"

namespace kalorvisto {

using namespace view3d;

namespace {

// Close spacing: at 125 % on a screen 1080 pixels high the whole column
// still fits the workspace.
void Compact(QGridLayout* g) {
  g->setContentsMargins(6, 2, 6, 4);
  g->setSpacing(2);
}

// The time animation and its GIF switch are there for more than one output
// time of a temperature picture.
bool AnimatesTimes(const ProblemModel& m) { return m.TemperatureMode && m.OutputTimeCount > 1; }

// Closing from a button of the window closes its frame in the workspace.
void CloseWithFrame(QWidget* w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    sub->close();
  else
    w->close();
}

}  // namespace

void TPlotGeometrie3D::BuildControls() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);
  // The picture's half: menu, tools, picture and time tabs; then the
  // column on the right, and the row of buttons under the picture.
  BuildMenuBar(left);
  BuildToolRow(left);
  BuildPictureBox(left);
  BuildTimeRow(left);
  QVBoxLayout* col = BuildControlColumn(outer);
  BuildCameraPanel(col);
  BuildEyeAnglePanel(col);
  BuildMarkPanel(col);
  BuildVisibilityButton(col);
  BuildAnimationPanel(col);
  BuildButtonRow(left);
  col->addStretch();
  StartTimers();
  TrackBar[12]->setFocus();
}

void TPlotGeometrie3D::BuildMenuBar(QVBoxLayout* left) {
  auto* menuBar = new QMenuBar(this);
  QMenu* menu = menuBar->addMenu(QString());
  INzoemen1 = menu->addAction(QString(), this, [this] { ZoomIn(); });
  UITzoemen1 = menu->addAction(QString(), this, [this] { ZoomOut(); });
  menu->addSeparator();
  QAction* visibility = menu->addAction(QString(), this, [] {
    if (Links().openVisibilityWindow) Links().openVisibilityWindow();
  });
  menu->addSeparator();
  QAction* clipboard = menu->addAction(QString(), this, [this] { CopyToClipboard(); });
  QAction* printer = menu->addAction(QString(), this, [this] { Print(); });
  NameProblemCommand(clipboard, ProblemCommand::Copy3DView);
  NameProblemCommand(printer, ProblemCommand::Print3DView);
  // The print keys (keyPressEvent) run the print through triggers of their
  // own, which name the command as the menu item does.
  PrintKeys[0] = new QAction(this);
  PrintKeys[0]->setObjectName("CtrlP");
  PrintKeys[1] = new QAction(this);
  PrintKeys[1]->setObjectName("CtrlF1");
  for (QAction* key : PrintKeys) {
    connect(key, &QAction::triggered, this, [this] { Print(); });
    NameProblemCommand(key, ProblemCommand::Print3DView);
  }
  texts_.Say([=, this] {
    menu->setTitle(T(753));
    INzoemen1->setText(T(754));
    UITzoemen1->setText(T(755));
    visibility->setText("&" + T(883));
    clipboard->setText(T(756));
    printer->setText(T(758));
  });
  // The menu heads the picture's half as a row of its own: a nested
  // layout's setMenuBar places nothing, and left the bar under the tools.
  left->addWidget(menuBar);
}

void TPlotGeometrie3D::BuildToolRow(QVBoxLayout* left) {
  auto* tools = new QHBoxLayout;
  auto tool = [&](std::function<QString()> text, std::function<QString()> hint, auto fn) {
    auto* b = new QToolButton;
    texts_.Text(b, std::move(text), std::move(hint));
    connect(b, &QToolButton::clicked, this, fn);
    tools->addWidget(b);
    return b;
  };
  SpeedButton8 = tool([] { return QString("+"); }, [] { return T(900); }, [this] { ZoomIn(); });
  SpeedButton9 = tool([] { return QString("−"); }, [] { return T(901); }, [this] { ZoomOut(); });
  NameProblemCommand(
      tool([] { return QString(T(756)).remove('&'); }, [] { return T(902); }, [this] { CopyToClipboard(); }),
      ProblemCommand::Copy3DView);
  NameProblemCommand(tool([] { return QString(T(758)).remove('&'); }, [] { return QString(T(758)).remove('&'); },
                          [this] { Print(); }),
                     ProblemCommand::Print3DView);
  Label9 = new QLabel;
  tools->addWidget(Label9);
  tools->addStretch();
  left->addLayout(tools);
  SpeedButton9->setEnabled(false);
  UITzoemen1->setEnabled(false);
}

void TPlotGeometrie3D::BuildPictureBox(QVBoxLayout* left) {
  ScrollBox1 = new QScrollArea;
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Image1 = new ViewPicture(this);
  ScrollBox1->setWidget(Image1);
  left->addWidget(ScrollBox1, 1);
}

void TPlotGeometrie3D::BuildTimeRow(QVBoxLayout* left) {
  auto* timeRow = new QHBoxLayout;
  TabSet1 = new QTabBar;
  TabSet1->setExpanding(false);
  TabSet1->setUsesScrollButtons(true);
  ComboBox1 = new QComboBox;
  ComboBox1->setEditable(true);
  Panel3 = new QWidget;
  auto* p3 = new QHBoxLayout(Panel3);
  p3->setContentsMargins(0, 0, 0, 0);
  SpeedButton29 = new QToolButton;
  SpeedButton29->setText("▶");
  SpeedButton29->setCheckable(true);
  p3->addWidget(SpeedButton29);
  timeRow->addWidget(TabSet1, 1);
  timeRow->addWidget(ComboBox1);
  timeRow->addWidget(Panel3);
  left->addLayout(timeRow);
  const ProblemModel& m = Model();
  const bool temp = m.TemperatureMode;
  if (temp) {
    for (int i = 0; i <= m.OutputTimeCount; ++i)
      TabSet1->addTab(Q(TimeTabCaption(i, m.OutputTimes.data(), m.OutputTimeCount)));
    TabSet1->setCurrentIndex(0);
  }
  TabSet1->setVisible(temp);
  Panel3->setVisible(temp);
  const bool animate = AnimatesTimes(m);
  ComboBox1->setVisible(animate);
  if (animate)
    for (int i = 0; i < TabSet1->count(); ++i) ComboBox1->addItem(TabSet1->tabText(i));
  connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) {
    if (ComboBox1->isVisible() && ComboBox1->currentIndex() != tab) {
      QSignalBlocker b(ComboBox1);
      ComboBox1->setCurrentIndex(tab);
    }
    view_.SelectedTimeTab = tab;
    RedrawIfOpen();
  });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
    // A typed text that matches no entry chooses no output time.
    if (i >= 0 && i < TabSet1->count()) TabSet1->setCurrentIndex(i);
  });
  connect(SpeedButton29, &QToolButton::toggled, this, [this](bool down) { SetTabAnimation(down); });
}

QVBoxLayout* TPlotGeometrie3D::BuildControlColumn(QHBoxLayout* outer) {
  auto* column = new QWidget;
  column_ = column;
  column->setFixedWidth(240);
  auto* col = new QVBoxLayout(column);
  col->setContentsMargins(0, 0, 0, 0);
  // Close spacing: at 125 % on a screen 1080 pixels high the whole column
  // still fits the workspace.
  col->setSpacing(2);
  // A window lower than the column (a large screen format on a small
  // screen) scrolls the column instead of pressing its controls onto each
  // other; room for the scroll bar is kept beside it.
  auto* columnScroll = new QScrollArea;
  columnScroll->setObjectName("ControlColumn");
  columnScroll->setFrameShape(QFrame::NoFrame);
  columnScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  columnScroll->setWidgetResizable(true);
  columnScroll->setWidget(column);
  columnScroll->setFixedWidth(column->width() + columnScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
  outer->addWidget(columnScroll);
  columnScroll_ = columnScroll;
  return col;
}

void TPlotGeometrie3D::BuildCameraPanel(QVBoxLayout* col) {
  auto* camera = new QGroupBox;
  texts_.Text(camera, [] { return T(744) + " (X,Y,Z)"; });
  auto* cg = new QGridLayout(camera);
  Compact(cg);
  const int captions[] = {745, 746, 747};
  const char* units[] = {" [m]:", " [m]:", " [-1..1]:"};
  const int bars[3][3] = {{6, 7, 8}, {9, 10, 11}, {3, 4, 5}};
  for (int row = 0; row < 3; ++row) {
    cg->addWidget(texts_.Label([c = captions[row], u = units[row]] { return T(c) + u; }), row * 3, 0, 1, 3);
    for (int c = 0; c < 3; ++c) {
      const int e = row * 3 + c + 1;
      Edit[e] = new QLineEdit;
      Edit[e]->setMaximumWidth(70);
      cg->addWidget(Edit[e], row * 3 + 1, c);
      const int b = bars[row][c];
      TrackBar[b] = new QSlider(Qt::Horizontal);
      if (row < 2) {
        TrackBar[b]->setRange(-5, 5);
        TrackBar[b]->setValue(0);
      } else {
        TrackBar[b]->setRange(0, 10);
        TrackBar[b]->setValue(5);
      }
      TrackBar[b]->setMaximumWidth(70);
      cg->addWidget(TrackBar[b], row * 3 + 2, c);
      connect(TrackBar[b], &QSlider::valueChanged, this, [this, b] { TrackBarChanged(b); });
      if (e <= 6) {
        connect(Edit[e], &QLineEdit::textChanged, this, [this, e] { ApplyEdit(e); });
        connect(Edit[e], &QLineEdit::editingFinished, this, [this, e] { EndCameraEdit(e); });
      } else {
        connect(Edit[e], &QLineEdit::editingFinished, this, [this, e] { ApplyUpVectorEdit(e); });
      }
    }
  }
  auto* presets = new QHBoxLayout;
  const char* presetNames[] = {"X-Y ", "X-Z ", "Y-Z "};
  for (int p = 0; p < 3; ++p) {
    auto* b = new QPushButton;
    texts_.Text(b, [name = presetNames[p]] { return name + T(749); });
    connect(b, &QPushButton::clicked, this, [this, p] { PlanePreset(p); });
    presets->addWidget(b);
  }
  cg->addLayout(presets, 9, 0, 1, 3);
  col->addWidget(camera);
}

void TPlotGeometrie3D::BuildEyeAnglePanel(QVBoxLayout* col) {
  auto* eye = new QGroupBox;
  texts_.Text(eye, [] { return T(748); });
  auto* eg = new QGridLayout(eye);
  Compact(eg);
  TrackBar[12] = new QSlider(Qt::Vertical);
  TrackBar[12]->setRange(0, 30);
  TrackBar[12]->setValue(15);
  TrackBar[12]->setInvertedAppearance(true);
  TrackBar[12]->setFixedHeight(80);
  connect(TrackBar[12], &QSlider::valueChanged, this, [this](int p) { SetEyeAngleBar(p); });
  Edit[10] = new QLineEdit;
  Edit[10]->setMaximumWidth(70);
  connect(Edit[10], &QLineEdit::textChanged, this, [this] { ApplyEdit(10); });
  connect(Edit[10], &QLineEdit::editingFinished, this, [this] { EndCameraEdit(10); });
  eg->addWidget(texts_.Label([] { return T(750); }), 0, 0);
  eg->addWidget(TrackBar[12], 0, 1, 3, 1);
  eg->addWidget(Edit[10], 1, 0);
  eg->addWidget(texts_.Label([] { return T(752); }), 1, 2);
  eg->addWidget(texts_.Label([] { return T(751); }), 2, 0);
  col->addWidget(eye);
}

void TPlotGeometrie3D::BuildMarkPanel(QVBoxLayout* col) {
  const ProblemModel& m = Model();
  const TData3D& d = m.Data3D;
  auto* mark = new QGroupBox;
  texts_.Text(mark, [] { return T(922); });
  auto* mg = new QGridLayout(mark);
  Compact(mg);
  const bool resultsValid = m.ResultsValid;
  const auto markHint = [resultsValid] { return resultsValid ? T(835) : T(1051); };
  const char* axes[] = {"X- ", "Y- ", "Z- "};
  for (int a = 0; a < 3; ++a) {
    auto* l = new QLabel;
    texts_.Text(l, [axis = axes[a]] { return axis + T(813); }, markHint);
    Edit[11 + a] = new QLineEdit;
    texts_.Text(Edit[11 + a], nullptr, markHint);
    connect(Edit[11 + a], &QLineEdit::editingFinished, this, [this, a] { EndMarkCoordinateEdit(a); });
    mg->addWidget(l, a, 0);
    mg->addWidget(Edit[11 + a], a, 1);
  }
  auto* markCoord = new QPushButton;
  texts_.Text(markCoord, [] { return T(1049); }, markHint);
  connect(markCoord, &QPushButton::clicked, this, [this] { MarkByCoordinates(); });
  mg->addWidget(markCoord, 3, 0);
  Label15 = new QLabel;
  Label15->setVisible(false);
  mg->addWidget(Label15, 3, 1);
  mg->addWidget(texts_.Label([] { return T(923); }), 4, 0, 1, 2);
  Edit[14] = new QLineEdit;
  mg->addWidget(Edit[14], 5, 0);
  auto* markNumber = new QPushButton;
  texts_.Text(markNumber, [] { return T(1049); });
  connect(markNumber, &QPushButton::clicked, this, [this] { MarkByNumber(); });
  mg->addWidget(markNumber, 5, 1);
  mg->addWidget(new QLabel("> 0 ; <= " + QString::number(d.NodeTotal())), 6, 0, 1, 2);
  View3DShared& s = View3DValues();
  MarksForProblem(s, m.ProblemSerial);
  Edit[11]->setText(Fmt(s.XRoosterPt, 3));
  Edit[12]->setText(Fmt(s.YRoosterPt, 3));
  Edit[13]->setText(Fmt(s.ZRoosterPt, 3));
  Edit[14]->setText(QString::number(s.MarkerRastPt));
  col->addWidget(mark);
}

void TPlotGeometrie3D::BuildVisibilityButton(QVBoxLayout* col) {
  SpeedButton7 = new QToolButton;
  texts_.Text(SpeedButton7, [] { return T(883); }, [] { return T(884); });
  SpeedButton7->setIcon(ViewIcon());
  SpeedButton7->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(SpeedButton7, &QToolButton::clicked, this, [] {
    if (Links().openVisibilityWindow) Links().openVisibilityWindow();
  });
  col->addWidget(SpeedButton7);
}

void TPlotGeometrie3D::BuildAnimationPanel(QVBoxLayout* col) {
  const TData3D& d = Model().Data3D;
  auto* anim = new QGroupBox;
  texts_.Text(anim, [] { return T(763); });
  auto* ag = new QGridLayout(anim);
  Compact(ag);
  const int axisTexts[] = {760, 761, 762};
  for (int a = 0; a < 3; ++a) {
    RotationButton[a] = new QToolButton;
    texts_.Text(RotationButton[a], [id = axisTexts[a]] { return T(id); }, [] { return T(859); });
    RotationButton[a]->setCheckable(true);
    ag->addWidget(RotationButton[a], 0, a);
    connect(RotationButton[a], &QToolButton::clicked, this, [this, a](bool down) { SetRotation(a, down); });
  }
  SpeedButton1 = new QToolButton;
  texts_.Text(SpeedButton1, [] { return T(158); }, [] { return T(858); });
  SpeedButton1->setCheckable(true);
  connect(SpeedButton1, &QToolButton::clicked, this, [this](bool down) { SetTimeAnimation(down); });
  // With the GIF switch on, the time animation records a picture file of
  // the problem (SetTimeAnimation runs it as that command).
  NameProblemCommand(SpeedButton1, ProblemCommand::Record3DAnimation);
  ag->addWidget(SpeedButton1, 1, 0, 1, 3);
  CheckBox1 = new QCheckBox;
  texts_.Text(CheckBox1, [] { return T(1052); }, [] { return T(939) + ": " + Q(GifFileName(Model().ProjectName)); });
  CheckBox1->setChecked(d.GifAnimatie);
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    if (!SpeedButton1->isChecked()) Model().Data3D.GifAnimatie = on;
  });
  // A row of its own: its caption is wider than a third of the column.
  ag->addWidget(CheckBox1, 2, 0, 1, 3);
  Label17 = texts_.Label([] { return T(764); });
  TrackBar[1] = new QSlider(Qt::Horizontal);
  TrackBar[1]->setRange(1, 1000);
  TrackBar[1]->setValue(500);
  texts_.Text(TrackBar[1], nullptr, [] { return T(860); });
  Label17->setEnabled(false);
  TrackBar[1]->setEnabled(false);
  ag->addWidget(Label17, 3, 0);
  ag->addWidget(TrackBar[1], 3, 1, 1, 2);
  const bool animate = AnimatesTimes(Model());
  SpeedButton1->setVisible(animate);
  CheckBox1->setVisible(animate);
  col->addWidget(anim);
}

void TPlotGeometrie3D::BuildButtonRow(QVBoxLayout* left) {
  auto* buttons = new QGridLayout;
  // Once the pan control has had the focus the eye angle is the user's; a
  // click on one of its buttons gives it the focus too.
  auto* pan = new PanControl([this](int dir) { PanStep(dir); },
                             [this] { view_.ViewLocks[kLockEyeAngle] = true; });
  texts_.Text(pan, nullptr, [] { return T(759); });
  EnhRombButtons1 = pan;
  for (int dir = 0; dir < 4; ++dir) PanButton[dir] = pan->Button(dir);
  buttons->addWidget(pan, 0, 0, 2, 1);
  auto* reset = new QPushButton;
  texts_.Text(reset, [] { return T(743); }, [] { return T(1104); });
  BitBtn3 = reset;
  connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
  auto* ok = new QPushButton;
  texts_.Text(ok, [] { return T(1179); });
  auto* cancel = new QPushButton;
  texts_.Text(cancel, [] { return T(290); });
  auto* help = new QPushButton;
  texts_.Text(help, [] { return T(33); }, [] { return T(1223); });
  connect(ok, &QPushButton::clicked, this, [this] { CloseWithFrame(this); });
  connect(cancel, &QPushButton::clicked, this, [this] { CloseWithFrame(this); });
  connect(help, &QPushButton::clicked, this, [] {
    if (Links().showHelp) Links().showHelp(520);
  });
  buttons->addWidget(reset, 0, 1);
  buttons->addWidget(ok, 0, 2);
  buttons->addWidget(cancel, 1, 1);
  buttons->addWidget(help, 1, 2);
  // The pan control and the buttons stand under the picture, beside the
  // time tabs' row: the column then fits a workspace 850 pixels high (a
  // screen 1000 pixels high) also at 125 %.
  auto* bottomRow = new QHBoxLayout;
  bottomRow->addLayout(buttons);
  bottomRow->addStretch();
  left->addLayout(bottomRow);
}

void TPlotGeometrie3D::StartTimers() {
  rotationTimer_ = new QTimer(this);
  connect(rotationTimer_, &QTimer::timeout, this, [this] { RotationTick(); });
  timeTimer_ = new QTimer(this);
  connect(timeTimer_, &QTimer::timeout, this, [this] { TimeAnimationTick(); });
  tabTimer_ = new QTimer(this);
  connect(tabTimer_, &QTimer::timeout, this, [this] { TabAnimationTick(); });
  secondTimer_ = new QTimer(this);
  connect(secondTimer_, &QTimer::timeout, this, [this] { SecondTick(); });
  secondTimer_->start(1000);
}

}  // namespace kalorvisto
