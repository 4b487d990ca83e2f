#include "views3d/ui/view3d_window.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <functional>

#include "graphs/graph_model.h"
#include "platform/message_box.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "views3d/draw3d.h"
#include "views3d/ui/qt_canvas3d.h"
#include "views3d/view_maths.h"

namespace kalorvisto {

QPointer<TPlotGeometrie3D> PlotGeometrie3D;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }
QString Fmt(double x, int decimals) { return Q(FormatNumber(x, 8, 8, decimals)); }
double Num(const QLineEdit* e) { return TextToNumber(e->text().toStdString()); }

struct HourGlass {
  HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourGlass() { QApplication::restoreOverrideCursor(); }
};

// The view's icon on its buttons and frame: the plot icon of the title block.
QPixmap ViewIcon() {
  return QPixmap::fromImage(PlotIcon3D().scaled(24, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Closing from a button of the window closes its frame in the workspace.
void CloseWithFrame(QWidget* w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    sub->close();
  else
    w->close();
}

}  // namespace

// The four-way pan control: four direction buttons in a rhomb. It takes the
// focus as one control (its buttons take none), steps once when an arrow key
// is released while it has the focus, and tells when it gets the focus.
class PanControl : public QWidget {
 public:
  PanControl(std::function<void(int)> step, std::function<void()> entered)
      : step_(std::move(step)), entered_(std::move(entered)) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(62, 62);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    const Qt::ArrowType arrows[] = {Qt::UpArrow, Qt::DownArrow, Qt::LeftArrow, Qt::RightArrow};
    const int places[4][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}};
    for (int dir = 0; dir < 4; ++dir) {
      auto* b = new QToolButton(this);
      b->setArrowType(arrows[dir]);
      b->setFixedSize(20, 20);
      b->setFocusPolicy(Qt::NoFocus);
      b->setStyleSheet("QToolButton { background: maroon; border: none; }");
      connect(b, &QToolButton::clicked, this, [this, dir] { step_(dir); });
      grid->addWidget(b, places[dir][0], places[dir][1]);
      buttons_[dir] = b;
    }
  }
  QToolButton* Button(int dir) const { return buttons_[dir]; }

 protected:
  static int Direction(int key) {
    switch (key) {
      case Qt::Key_Up: return 0;
      case Qt::Key_Down: return 1;
      case Qt::Key_Left: return 2;
      case Qt::Key_Right: return 3;
      default: return -1;
    }
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (Direction(e->key()) >= 0) e->accept();
    else QWidget::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    const int dir = Direction(e->key());
    if (dir < 0) {
      QWidget::keyReleaseEvent(e);
      return;
    }
    e->accept();
    // A held key repeats its press; the step comes with the real release.
    if (!e->isAutoRepeat()) step_(dir);
  }
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    entered_();
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    update();
  }
  void paintEvent(QPaintEvent*) override {
    if (!hasFocus()) return;
    QPainter p(this);
    p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  std::function<void(int)> step_;
  std::function<void()> entered_;
  QToolButton* buttons_[4] = {};
};

// The picture: shows the last drawing and hands the mouse to the window.
class ViewPicture : public QWidget {
 public:
  explicit ViewPicture(TPlotGeometrie3D* owner) : QWidget(nullptr), owner_(owner) {
    setObjectName("Image1");
    setMouseTracking(true);
  }
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!image.isNull()) p.drawImage(0, 0, image);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    owner_->PictureMouseMove(qRound(e->position().x()), qRound(e->position().y()));
  }
  void mousePressEvent(QMouseEvent* e) override {
    owner_->PictureMousePress(qRound(e->position().x()), qRound(e->position().y()));
  }
  void mouseReleaseEvent(QMouseEvent*) override { owner_->PictureMouseRelease(); }
  void mouseDoubleClickEvent(QMouseEvent*) override { owner_->OpenNodeAction(); }
  void wheelEvent(QWheelEvent* e) override {
    if (e->angleDelta().y() != 0) owner_->PictureWheel(e->angleDelta().y() > 0);
    e->accept();
  }

 private:
  TPlotGeometrie3D* owner_;
};

TPlotGeometrie3D::TPlotGeometrie3D(QWidget* parent) : QWidget(parent), view_(View3DState()) {
  setObjectName("PlotGeometrie3D");
  setAttribute(Qt::WA_DeleteOnClose);
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  if (d.RegisterGebruiken) LoadDisplaySettings();
  PrepareNewView(view_, m);
  view_.ViewLocks[kLockAllView] = false;
  view_.ViewLocks[kLockWriteEdits] = true;
  m.DrawViaMetafile = false;
  // Copied once: the redraws in temperature mode switch the grid lines off,
  // and closing gives the user's switch back.
  rasterlijn_ = d.Rasterlijnen;
  view_.WriteEdit = [this](int edit, const std::string& text) {
    if (edit >= 1 && edit <= 10 && Edit[edit]) Edit[edit]->setText(Q(text));
  };
  timeAnimation_.outputTimes = m.OutputTimeCount;
  BuildControls();
  SetWindowTexts();
  QTimer::singleShot(250, this, [this] { FirstDrawing(); });
}

TPlotGeometrie3D::~TPlotGeometrie3D() {
  // A window freed after its successor opened leaves the successor's edits.
  if (!PlotGeometrie3D || PlotGeometrie3D == this) view_.WriteEdit = nullptr;
  if (PlotGeometrie3D == this) PlotGeometrie3D = nullptr;
}

void TPlotGeometrie3D::BuildControls() {
  ProblemModel& m = Model();
  const TData3D& d = m.Data3D;
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);

  // Every text of the window comes back through Say, so that a language
  // switch reaches an open window at once.
  const auto Say = [this](std::function<void()> f) { texts_.Say(std::move(f)); };
  const auto Text = [this](QWidget* w, std::function<QString()> text, std::function<QString()> hint = nullptr) {
    return texts_.Text(w, std::move(text), std::move(hint));
  };
  const auto Label = [this](std::function<QString()> text) { return texts_.Label(std::move(text)); };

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
  Say([=, this] {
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

  auto* tools = new QHBoxLayout;
  auto tool = [&](std::function<QString()> text, std::function<QString()> hint, auto fn) {
    auto* b = new QToolButton;
    Text(b, std::move(text), std::move(hint));
    connect(b, &QToolButton::clicked, this, fn);
    tools->addWidget(b);
    return b;
  };
  SpeedButton8 = tool([] { return QString("+"); }, [] { return T(900); }, [this] { ZoomIn(); });
  SpeedButton9 = tool([] { return QString("−"); }, [] { return T(901); }, [this] { ZoomOut(); });
  tool([] { return QString(T(756)).remove('&'); }, [] { return T(902); }, [this] { CopyToClipboard(); });
  tool([] { return QString(T(758)).remove('&'); }, [] { return QString(T(758)).remove('&'); }, [this] { Print(); });
  Label9 = new QLabel;
  tools->addWidget(Label9);
  tools->addStretch();
  left->addLayout(tools);
  SpeedButton9->setEnabled(false);
  UITzoemen1->setEnabled(false);

  ScrollBox1 = new QScrollArea;
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Image1 = new ViewPicture(this);
  ScrollBox1->setWidget(Image1);
  left->addWidget(ScrollBox1, 1);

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
  const bool temp = m.TemperatureMode;
  if (temp) {
    for (int i = 0; i <= m.OutputTimeCount; ++i)
      TabSet1->addTab(Q(TimeTabCaption(i, m.OutputTimes.data(), m.OutputTimeCount)));
    TabSet1->setCurrentIndex(0);
  }
  TabSet1->setVisible(temp);
  Panel3->setVisible(temp);
  const bool animate = temp && m.OutputTimeCount > 1;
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
  connect(SpeedButton29, &QToolButton::toggled, this, [this](bool down) {
    if (down) {
      tellerTabSet1_ = 0;
      if (TabSet1->count() > 2) {
        tabTimer_->start(250);
      } else {
        tabTimer_->stop();
        SpeedButton29->setChecked(false);
      }
    } else {
      tabTimer_->stop();
    }
  });

  // ---- the column on the right ----
  auto* column = new QWidget;
  column_ = column;
  column->setFixedWidth(240);
  auto* col = new QVBoxLayout(column);
  col->setContentsMargins(0, 0, 0, 0);
  // Close spacing: at 125 % on a screen 1080 pixels high the whole column
  // still fits the workspace.
  col->setSpacing(2);
  const auto compact = [](QGridLayout* g) {
    g->setContentsMargins(6, 2, 6, 4);
    g->setSpacing(2);
  };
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

  auto* camera = new QGroupBox;
  Text(camera, [] { return T(744) + " (X,Y,Z)"; });
  auto* cg = new QGridLayout(camera);
  compact(cg);
  const int captions[] = {745, 746, 747};
  const char* units[] = {" [m]:", " [m]:", " [-1..1]:"};
  const int bars[3][3] = {{6, 7, 8}, {9, 10, 11}, {3, 4, 5}};
  for (int row = 0; row < 3; ++row) {
    cg->addWidget(Label([c = captions[row], u = units[row]] { return T(c) + u; }), row * 3, 0, 1, 3);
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
        connect(Edit[e], &QLineEdit::editingFinished, this, [this, e] { ApplyEdit(e); });
      } else {
        connect(Edit[e], &QLineEdit::editingFinished, this, [this, e] { ApplyUpVectorEdit(e); });
      }
    }
  }
  auto* presets = new QHBoxLayout;
  const char* presetNames[] = {"X-Y ", "X-Z ", "Y-Z "};
  for (int p = 0; p < 3; ++p) {
    auto* b = new QPushButton;
    Text(b, [name = presetNames[p]] { return name + T(749); });
    connect(b, &QPushButton::clicked, this, [this, p] { PlanePreset(p); });
    presets->addWidget(b);
  }
  cg->addLayout(presets, 9, 0, 1, 3);
  col->addWidget(camera);

  auto* eye = new QGroupBox;
  Text(eye, [] { return T(748); });
  auto* eg = new QGridLayout(eye);
  compact(eg);
  TrackBar[12] = new QSlider(Qt::Vertical);
  TrackBar[12]->setRange(0, 30);
  TrackBar[12]->setValue(15);
  TrackBar[12]->setInvertedAppearance(true);
  TrackBar[12]->setFixedHeight(80);
  connect(TrackBar[12], &QSlider::valueChanged, this, [this](int p) { SetEyeAngleBar(p); });
  Edit[10] = new QLineEdit;
  Edit[10]->setMaximumWidth(70);
  connect(Edit[10], &QLineEdit::textChanged, this, [this] { ApplyEdit(10); });
  connect(Edit[10], &QLineEdit::editingFinished, this, [this] {
    // Leaving the edit shows the angle as the projection takes it.
    const double deg = Num(Edit[10]);
    const double kept = ClampEyeAngleDegrees(deg);
    if (kept != deg) Edit[10]->setText(Fmt(kept, 3));
  });
  eg->addWidget(Label([] { return T(750); }), 0, 0);
  eg->addWidget(TrackBar[12], 0, 1, 3, 1);
  eg->addWidget(Edit[10], 1, 0);
  eg->addWidget(Label([] { return T(752); }), 1, 2);
  eg->addWidget(Label([] { return T(751); }), 2, 0);
  col->addWidget(eye);

  auto* mark = new QGroupBox;
  Text(mark, [] { return T(922); });
  auto* mg = new QGridLayout(mark);
  compact(mg);
  const bool resultsValid = m.ResultsValid;
  const auto markHint = [resultsValid] { return resultsValid ? T(835) : T(1051); };
  const char* axes[] = {"X- ", "Y- ", "Z- "};
  for (int a = 0; a < 3; ++a) {
    auto* l = new QLabel;
    Text(l, [axis = axes[a]] { return axis + T(813); }, markHint);
    Edit[11 + a] = new QLineEdit;
    Text(Edit[11 + a], nullptr, markHint);
    mg->addWidget(l, a, 0);
    mg->addWidget(Edit[11 + a], a, 1);
  }
  auto* markCoord = new QPushButton;
  Text(markCoord, [] { return T(1049); }, markHint);
  connect(markCoord, &QPushButton::clicked, this, [this] { MarkByCoordinates(); });
  mg->addWidget(markCoord, 3, 0);
  Label15 = new QLabel;
  Label15->setVisible(false);
  mg->addWidget(Label15, 3, 1);
  mg->addWidget(Label([] { return T(923); }), 4, 0, 1, 2);
  Edit[14] = new QLineEdit;
  mg->addWidget(Edit[14], 5, 0);
  auto* markNumber = new QPushButton;
  Text(markNumber, [] { return T(1049); });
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

  SpeedButton7 = new QToolButton;
  Text(SpeedButton7, [] { return T(883); }, [] { return T(884); });
  SpeedButton7->setIcon(ViewIcon());
  SpeedButton7->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(SpeedButton7, &QToolButton::clicked, this, [] {
    if (Links().openVisibilityWindow) Links().openVisibilityWindow();
  });
  col->addWidget(SpeedButton7);

  auto* anim = new QGroupBox;
  Text(anim, [] { return T(763); });
  auto* ag = new QGridLayout(anim);
  compact(ag);
  const int axisTexts[] = {760, 761, 762};
  for (int a = 0; a < 3; ++a) {
    RotationButton[a] = new QToolButton;
    Text(RotationButton[a], [id = axisTexts[a]] { return T(id); }, [] { return T(859); });
    RotationButton[a]->setCheckable(true);
    ag->addWidget(RotationButton[a], 0, a);
    connect(RotationButton[a], &QToolButton::clicked, this, [this, a](bool down) { SetRotation(a, down); });
  }
  SpeedButton1 = new QToolButton;
  Text(SpeedButton1, [] { return T(158); }, [] { return T(858); });
  SpeedButton1->setCheckable(true);
  connect(SpeedButton1, &QToolButton::clicked, this, [this](bool down) { SetTimeAnimation(down); });
  ag->addWidget(SpeedButton1, 1, 0, 1, 3);
  CheckBox1 = new QCheckBox;
  Text(CheckBox1, [] { return T(1052); }, [] { return T(939) + ": " + Q(GifFileName(Model().ProjectName)); });
  CheckBox1->setChecked(d.GifAnimatie);
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    if (!SpeedButton1->isChecked()) Model().Data3D.GifAnimatie = on;
  });
  // A row of its own: its caption is wider than a third of the column.
  ag->addWidget(CheckBox1, 2, 0, 1, 3);
  Label17 = Label([] { return T(764); });
  TrackBar[1] = new QSlider(Qt::Horizontal);
  TrackBar[1]->setRange(1, 1000);
  TrackBar[1]->setValue(500);
  Text(TrackBar[1], nullptr, [] { return T(860); });
  Label17->setEnabled(false);
  TrackBar[1]->setEnabled(false);
  ag->addWidget(Label17, 3, 0);
  ag->addWidget(TrackBar[1], 3, 1, 1, 2);
  SpeedButton1->setVisible(animate);
  CheckBox1->setVisible(animate);
  col->addWidget(anim);

  auto* buttons = new QGridLayout;
  // Once the pan control has had the focus the eye angle is the user's; a
  // click on one of its buttons gives it the focus too.
  auto* pan = new PanControl([this](int dir) { PanStep(dir); },
                             [this] { view_.ViewLocks[kLockEyeAngle] = true; });
  Text(pan, nullptr, [] { return T(759); });
  EnhRombButtons1 = pan;
  for (int dir = 0; dir < 4; ++dir) PanButton[dir] = pan->Button(dir);
  buttons->addWidget(pan, 0, 0, 2, 1);
  auto* reset = new QPushButton;
  Text(reset, [] { return T(743); }, [] { return T(1104); });
  BitBtn3 = reset;
  connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
  auto* ok = new QPushButton;
  Text(ok, [] { return T(1179); });
  auto* cancel = new QPushButton;
  Text(cancel, [] { return T(290); });
  auto* help = new QPushButton;
  Text(help, [] { return T(33); }, [] { return T(1223); });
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
  col->addStretch();

  rotationTimer_ = new QTimer(this);
  connect(rotationTimer_, &QTimer::timeout, this, [this] { RotationTick(); });
  timeTimer_ = new QTimer(this);
  connect(timeTimer_, &QTimer::timeout, this, [this] { TimeAnimationTick(); });
  tabTimer_ = new QTimer(this);
  connect(tabTimer_, &QTimer::timeout, this, [this] { TabAnimationTick(); });
  secondTimer_ = new QTimer(this);
  connect(secondTimer_, &QTimer::timeout, this, [this] {
    SpeedButton7->setLayoutDirection(blink_ ? Qt::LeftToRight : Qt::RightToLeft);
    blink_ = !blink_;
    edit4Oorspr_ = Edit[4]->text();
    edit5Oorspr_ = Edit[5]->text();
    edit6Oorspr_ = Edit[6]->text();
    alfaOorspr_ = Edit[10]->text();
  });
  secondTimer_->start(1000);
  TrackBar[12]->setFocus();
}

void TPlotGeometrie3D::SetWindowTexts() {
  setWindowTitle(T(742));
  setToolTip(T(1005));
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(windowTitle());
}

void TPlotGeometrie3D::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::LanguageChange || !Image1) return;
  texts_.SayAgain();
  SetWindowTexts();
  SetZoomLabel();
  // The read-out of a node comes with the next move; until then the hint
  // of the picture in the new language.
  if (!Image1->toolTip().isEmpty()) Image1->setToolTip(Model().TemperatureMode ? T(854) : T(766));
  // The title block and the legend are drawn texts.
  RedrawIfOpen();
}

void TPlotGeometrie3D::FirstDrawing() {
  TData3D& d = Model().Data3D;
  d.TekenenCategorie.assign(static_cast<std::size_t>(std::max(0, d.NCategorien)), true);
  view_.ViewLocks[kLockAllView] = false;
  SizePicture();
  Plotten3DUitvoeren();
  SchermGeopend = true;
  edit4Oorspr_ = Edit[4]->text();
  edit5Oorspr_ = Edit[5]->text();
  edit6Oorspr_ = Edit[6]->text();
  alfaOorspr_ = Edit[10]->text();
}

void TPlotGeometrie3D::RedrawIfOpen() {
  if (SchermGeopend) Plotten3DUitvoeren();
}

void TPlotGeometrie3D::Plotten3DUitvoeren() {
  // The drawing writes the camera into the edits, whose change handling
  // redraws: such a request waits for the picture under way.
  if (drawing_) {
    redrawPending_ = true;
    return;
  }
  ProblemModel& m = Model();
  markedNode_ = 0;  // a new picture holds no mark
  do {
    redrawPending_ = false;
    drawing_ = true;
    try {
      if (m.TemperatureMode) m.Data3D.Rasterlijnen = false;
      const int w = std::max(16, Image1->width()), h = std::max(16, Image1->height());
      view_.SelectedTimeTab = m.TemperatureMode ? TabSet1->currentIndex() : 0;
      if (m.DrawViaMetafile) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        DrawViewOnPainter(p, w, h, view_, m);
        p.end();
        Image1->image = image;
      } else {
        Image1->image = DrawViewImage(w, h, view_, m);
      }
    } catch (...) {
      // What was drawn stays; the next event starts afresh.
    }
    drawing_ = false;
    Image1->update();
  } while (redrawPending_);
}

QImage TPlotGeometrie3D::Picture() const { return Image1->image; }

QRect TPlotGeometrie3D::ControlsIn(const QWidget* to) const {
  if (!columnScroll_ || !to) return {};
  return QRect(columnScroll_->mapTo(to, QPoint(0, 0)), columnScroll_->size());
}

int TPlotGeometrie3D::HeightForWholeColumn() const {
  const QMargins margins = layout()->contentsMargins();
  return column_->sizeHint().height() + margins.top() + margins.bottom();
}
QString TPlotGeometrie3D::PictureHint() const { return Image1->toolTip(); }

void TPlotGeometrie3D::SizePicture() {
  const QSize box = ScrollBox1->viewport()->size();
  if (view_.ZoomFactor3D == 1.0) {
    Image1->resize(ScrollBox1->size() - QSize(2, 2));
  } else {
    Image1->resize(static_cast<int>(std::nearbyint(view_.ZoomFactor3D * ScrollBox1->width())),
                   static_cast<int>(std::nearbyint(view_.ZoomFactor3D * ScrollBox1->height())));
  }
  (void)box;
}

void TPlotGeometrie3D::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!View3DValues().FontOpnieuwIngesteld)
    view_.AlgemeneFontGrootte =
        static_cast<int>(std::nearbyint((ScrollBox1->height() + ScrollBox1->width()) / 300.0)) + 5;
  SizePicture();
  RedrawIfOpen();
}

void TPlotGeometrie3D::SetZoomLabel() {
  if (view_.ZoomFactor3D > 1.0) {
    Label9->setText(T(741) + Fmt(view_.ZoomFactor3D, 3));
    SpeedButton9->setEnabled(true);
    UITzoemen1->setEnabled(true);
  } else {
    Label9->clear();
    SpeedButton9->setEnabled(false);
    UITzoemen1->setEnabled(false);
  }
}

void TPlotGeometrie3D::ZoomIn() {
  view_.ZoomFactor3D *= 1.25;
  SetZoomLabel();
  SizePicture();
  RedrawIfOpen();
}

void TPlotGeometrie3D::ZoomOut() {
  view_.ZoomFactor3D /= 1.25;
  if (view_.ZoomFactor3D < 1.0) view_.ZoomFactor3D = 1.0;
  SetZoomLabel();
  SizePicture();
  RedrawIfOpen();
}

void TPlotGeometrie3D::CopyToClipboard() {
  // The copy holds the problem as confirmed, as the print does.
  RunWindowCommand(WindowCommand::Copy3DView, this, [this] { CopyPictureToClipboard(); });
}

void TPlotGeometrie3D::CopyPictureToClipboard() {
  ProblemModel& m = Model();
  m.DrawViaMetafile = m.VectorFormatToClipboard;
  if (m.DrawViaMetafile) {
    RedrawIfOpen();
    // The vector picture: the view drawn anew into a PDF page, with the
    // bitmap beside it for programs that take no vector data.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&buffer);
      const int w = Image1->width(), h = Image1->height();
      writer.setResolution(96);
      writer.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      QPainter p(&writer);
      ViewState3D copy = view_;
      copy.WriteEdit = nullptr;
      DrawViewOnPainter(p, w, h, copy, m);
    }
    auto* mime = new QMimeData;
    mime->setData("application/pdf", pdf);
    mime->setImageData(Image1->image);
    QApplication::clipboard()->setMimeData(mime);
    m.DrawViaMetafile = false;
  } else {
    QApplication::clipboard()->setImage(Image1->image);
  }
}

void TPlotGeometrie3D::Print() {
  // The page shows the problem as confirmed: an input form holding input
  // its OK has not taken is settled first, as before every command that
  // reads the problem.
  RunWindowCommand(WindowCommand::Print3DView, this, [this] {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(View3DValues().PrintPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (SchermGeopend) {
      view_.Printing = true;
      view_.PanAtHome = true;
      QPainter p(&printer);
      const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
      const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
      const int h = static_cast<int>(std::nearbyint(page.height() * (landscape ? 0.95 : 0.5)));
      DrawViewOnPainter(p, page.width(), h, view_, Model());
      p.end();
      view_.Printing = false;
      Plotten3DUitvoeren();
    }
    Reset();
  });
}

void TPlotGeometrie3D::Reset() {
  for (int b = 6; b <= 11; ++b) TrackBar[b]->setValue(0);
  for (int b = 3; b <= 5; ++b) TrackBar[b]->setValue(5);
  TrackBar[12]->setValue(15);
  if (!alfaOorspr_.isEmpty()) Edit[10]->setText(alfaOorspr_);
  for (int i = 0; i <= 9; ++i) view_.ViewLocks[static_cast<std::size_t>(i)] = false;
  view_.PanAtHome = true;
  view_.ZoomFactor3D = 1.0;
  SetZoomLabel();
  SizePicture();
  view_.ViewLocks[kLockAllView] = false;
  view_.ViewLocks[kLockWriteEdits] = true;
  RedrawIfOpen();
}

void TPlotGeometrie3D::SelectTab(int tab) {
  if (tab >= 0 && tab < TabSet1->count()) TabSet1->setCurrentIndex(tab);
}

void TPlotGeometrie3D::ApplyEdit(int e) {
  const double v = Num(Edit[e]);
  switch (e) {
    case 1: view_.ViewPoint.x = v; break;
    case 2: view_.ViewPoint.y = v; break;
    case 3: view_.ViewPoint.z = v; break;
    case 4: view_.EyePoint.x = v; break;
    case 5: view_.EyePoint.y = v; break;
    case 6: view_.EyePoint.z = v; break;
    case 10: view_.EyeAngle = ClampEyeAngleDegrees(v) / 180.0 * M_PI; break;
    default: return;
  }
  view_.ViewLocks[kLockAllView] = true;
  RedrawIfOpen();
}

void TPlotGeometrie3D::ApplyUpVectorEdit(int e) {
  double v = std::clamp(Num(Edit[e]), -1.0, 1.0);
  Edit[e]->setText(Fmt(v, 3));
  v = Num(Edit[e]);
  const int lock = kLockUpX + (e - 7);
  (e == 7 ? view_.UpVector.x : e == 8 ? view_.UpVector.y : view_.UpVector.z) = v;
  if (Num(Edit[7]) == 0 && Num(Edit[8]) == 0 && Num(Edit[9]) == 0) Edit[9]->setText(Fmt(0.001, 3));
  view_.ViewLocks[static_cast<std::size_t>(lock)] = true;
  view_.ViewLocks[kLockAllView] = true;
  RedrawIfOpen();
  view_.ViewLocks[static_cast<std::size_t>(lock)] = false;
}

void TPlotGeometrie3D::TrackBarChanged(int b) {
  HourGlass busy;
  const int p = TrackBar[b]->value();
  if (b >= 6 && b <= 11) {
    const VectorType& ref = b <= 8 ? view_.ViewPointReference : view_.EyePointReference;
    const int axis = (b - 6) % 3;
    const double r = axis == 0 ? ref.x : axis == 1 ? ref.y : ref.z;
    Edit[b - 5]->setText(Fmt(r + p * r, 3));
  } else if (b >= 3 && b <= 5) {
    const int e = b + 4;
    Edit[e]->setText(Fmt((p - 5) / 5.0, 3));
    const double v = Num(Edit[e]);
    (e == 7 ? view_.UpVector.x : e == 8 ? view_.UpVector.y : view_.UpVector.z) = v;
    const std::size_t lock = static_cast<std::size_t>(kLockUpX + (e - 7));
    view_.ViewLocks[lock] = true;
    view_.ViewLocks[kLockAllView] = true;
    RedrawIfOpen();
    view_.ViewLocks[lock] = false;
  }
}

void TPlotGeometrie3D::SetEyeAngleBar(int p) {
  HourGlass busy;
  const double ref = view_.EyeAngleReference;
  if (ref <= 0) return;
  const double step = ref / 16;
  double angle = ref;
  if (p <= 15) {
    angle = ref - (15 - p) * step;
    if (step >= angle) angle = step;
  } else {
    angle = ref + (p - 15) * step;
    if (step >= std::fabs(angle)) angle = step;
  }
  Edit[10]->setText(Fmt(ClampEyeAngleDegrees(angle * 180 / M_PI), 3));
}

void TPlotGeometrie3D::ApplyViewEdits() {
  view_.ViewPoint = {Num(Edit[1]), Num(Edit[2]), Num(Edit[3])};
  view_.EyePoint = {Num(Edit[4]), Num(Edit[5]), Num(Edit[6])};
  view_.UpVector = {Num(Edit[7]), Num(Edit[8]), Num(Edit[9])};
  view_.EyeAngle = ClampEyeAngleDegrees(Num(Edit[10])) * M_PI / 180;
  view_.ViewLocks[kLockAllView] = true;
  view_.ViewLocks[kLockUpX] = view_.ViewLocks[kLockUpY] = view_.ViewLocks[kLockUpZ] = true;
  RedrawIfOpen();
  view_.ViewLocks[kLockUpX] = view_.ViewLocks[kLockUpY] = view_.ViewLocks[kLockUpZ] = false;
}

void TPlotGeometrie3D::PlanePreset(int which) {
  const QString tiny = Fmt(1.0E-5, 6);
  const QString angle = Fmt(ClampEyeAngleDegrees(TextToNumber(alfaOorspr_.toStdString()) * 1.8), 3);
  if (which == 1) {  // X-Z
    Edit[4]->setText(tiny);
    Edit[5]->setText(edit5Oorspr_);
    Edit[6]->setText(tiny);
    Edit[10]->setText(angle);
  } else if (which == 2) {  // Y-Z
    Edit[4]->setText(edit4Oorspr_);
    Edit[5]->setText(tiny);
    Edit[6]->setText(tiny);
    Edit[10]->setText(angle);
  } else {  // X-Y
    Edit[4]->setText(Fmt(0.0, 4));
    Edit[5]->setText(Fmt(0.0, 4));
    Edit[6]->setText(edit6Oorspr_);
    Edit[10]->setText(angle);
    Edit[3]->setText(tiny);
    Edit[7]->setText("0");
    Edit[8]->setText("-1");
    Edit[9]->setText("1");
    ApplyViewEdits();
  }
}

void TPlotGeometrie3D::PanStep(int dir) {
  HourGlass busy;
  for (int i = 0; i < 4; ++i)
    if (i != dir) tellerKlik_[i] = 1;
  const int n = tellerKlik_[dir]++;
  // The step moves the picture from where it stands.
  view_.PanAtHome = false;
  switch (dir) {
    case 0: view_.PanOffsetY -= n * view_.PanStepY; break;
    case 1:
      view_.PanOffsetY += n * view_.PanStepY;
      view_.ViewLocks[kLockAllView] = true;
      break;
    case 2: view_.PanOffsetX -= n * view_.PanStepX; break;
    default: view_.PanOffsetX += n * view_.PanStepX; break;
  }
  RedrawIfOpen();
}

void TPlotGeometrie3D::keyPressEvent(QKeyEvent* e) {
  if ((e->modifiers() & Qt::ControlModifier) && (e->key() == Qt::Key_P || e->key() == Qt::Key_F1)) {
    Print();
    return;
  }
  QWidget::keyPressEvent(e);
}

// ---- picking and marking ----

void TPlotGeometrie3D::PictureMouseMove(int x, int y) {
  try {
    TrackBar[12]->setFocus();
    ProblemModel& m = Model();
    TData3D& d = m.Data3D;
    if (view_.NodeScreenPos.X.empty()) return;
    if (x < static_cast<int>(std::nearbyint(0.1 * Image1->width()))) return;
    // A press on a node starts no drag, and in a dense mesh every place
    // the held pointer reaches lies on a node again: once the pointer has
    // left the press point by more than the pick radius the drag starts,
    // measured from the press point.
    if (mouseButtonDown_ && GevondenKnoop) {
      const double dx = x - dragStartX_, dy = y - dragStartY_;
      if (std::nearbyint(std::sqrt(dx * dx + dy * dy)) > 4) GevondenKnoop = false;
    }
    if (mouseButtonDown_ && !GevondenKnoop) {
      DragPan(x, y);
      view_.DragInProgress = true;
      const bool axes = view_.AssenTekenen3D;
      view_.AssenTekenen3D = true;
      Image1->setCursor(Qt::SizeAllCursor);
      RedrawIfOpen();
      view_.AssenTekenen3D = axes;
      return;
    }
    Image1->setCursor(Qt::ArrowCursor);
    const int vertices = d.NodeTotal();
    GevondenKnoop = PickNode(view_.NodeScreenPos, vertices, x, y, Image1->width(), Image1->height(), KnoopNr,
                             static_cast<int64_t>(markedNode_) - 1);
    if (!GevondenKnoop || KnoopNr >= d.TekenenKnopen.size() || !d.TekenenKnopen[KnoopNr]) {
      Image1->setToolTip(m.TemperatureMode ? T(854) : T(766));
      QToolTip::hideText();
      return;
    }
    Image1->setCursor(Qt::CrossCursor);
    const uint32_t n = KnoopNr + 1;
    if (n >= d.Points.size()) return;
    const VectorType& p = d.Points[n];
    const QString xs = Fmt(p.x, 4), ys = Fmt(p.y, 4), zs = Fmt(p.z, 4);
    QString hint;
    if (!m.TemperatureMode) {
      QString c = n < d.CategorieNummer.size() ? QString::number(d.CategorieNummer[n]) : QString();
      QString suffix;
      if (m.CalculationMethod == 1) {
        // The node's place from its number (Z fastest).
        const int k = static_cast<int>((n - 1) % d.NZ), j = static_cast<int>(((n - 1) / d.NZ) % d.NY),
                  i = static_cast<int>((n - 1) / (static_cast<uint32_t>(d.NZ) * d.NY));
        auto flag = [&](const auto& a) {
          return i < static_cast<int>(a.size()) && j < static_cast<int>(a[i].size()) &&
                 k < static_cast<int>(a[i][j].size()) && a[i][j][k];
        };
        const char* dirName = flag(d.RandKnoopXr) ? "X-" : flag(d.RandKnoopYr) ? "Y-" : flag(d.RandKnoopZr) ? "Z-" : nullptr;
        if (dirName) {
          c.clear();
          suffix = " - " + T(994) + dirName + T(770);
        }
      }
      hint = T(853) + QString::number(n) + "-->" + T(765) + " (X=" + xs + ", Y=" + ys + ", Z=" + zs + ")" + " [m]";
      hint += c.isEmpty() ? suffix : " - " + T(773) + c + suffix;
    } else {
      if (!TabSet1->isVisible()) return;
      const int row = TabSet1->currentIndex();
      if (row < 0 || row >= static_cast<int>(d.TN3D.size()) || n >= d.TN3D[row].size()) return;
      hint = T(848) + "= " + Fmt(d.TN3D[row][n], 3) + " °C  " + T(853) + QString::number(n) + " (" + xs + "," + ys +
             "," + zs + ")";
    }
    Image1->setToolTip(hint);
    QToolTip::showText(Image1->mapToGlobal(QPoint(x + 12, y + 12)), hint, Image1);
  } catch (...) {
  }
}

void TPlotGeometrie3D::PictureMousePress(int x, int y) {
  mouseButtonDown_ = true;
  view_.DragInProgress = !GevondenKnoop;
  dragStartX_ = x;
  dragStartY_ = y;
  dragStartPanX_ = view_.PanOffsetX;
  dragStartPanY_ = view_.PanOffsetY;
}

void TPlotGeometrie3D::DragPan(int x, int y) {
  // The picture follows the pointer: the pan is set from the press point so
  // that the view point moves on the screen as far as the pointer has. The
  // pan is added in view space before the division by the depth, so a pixel
  // is the view point's depth over the viewport's half size. A fixed step
  // per pixel would move a model seen from far away by hardly a pixel.
  const Layout3D& l = view_.Layout;
  const VectorType& p = view_.ViewPoint;
  view_.PanAtHome = false;
  const double depth =
      view_.ViewRowZ.x * p.x + view_.ViewRowZ.y * p.y + view_.ViewRowZ.z * p.z + view_.ViewTranslationZ;
  if (depth > 0 && l.ViewportHalfWidth > 0 && l.ViewportHalfHeight < 0) {
    view_.PanOffsetX = dragStartPanX_ + (x - dragStartX_) * depth / l.ViewportHalfWidth;
    view_.PanOffsetY = dragStartPanY_ - (y - dragStartY_) * depth / l.ViewportHalfHeight;
  } else {
    view_.PanOffsetX -= view_.PanStepX * 0.025 * (dragStartX_ - x);
    view_.PanOffsetY -= view_.PanStepY * 0.025 * (dragStartY_ - y);
  }
}

void TPlotGeometrie3D::PictureMouseRelease() {
  mouseButtonDown_ = false;
  if (!view_.DragInProgress) return;
  view_.DragInProgress = false;
  Image1->setCursor(Qt::ArrowCursor);
  // With the boundary-conditions form open on a partly loaded face, its
  // check draws the view again with the outline of the loaded part; for a
  // whole face, or without the form, the view draws itself.
  if (Links().checkLoadedFacePart && Links().checkLoadedFacePart()) return;
  RedrawIfOpen();
}

void TPlotGeometrie3D::PictureWheel(bool up) {
  QSlider* bar = TrackBar[12];
  if (!up) {
    if (bar->value() > bar->minimum()) {
      bar->setValue(bar->value() - 1);
    } else {
      Reset();
      bar->setValue(15);
    }
  } else {
    if (bar->value() < bar->maximum()) {
      bar->setValue(bar->value() + 1);
    } else {
      Reset();
      bar->setValue(15);
    }
  }
}

void TPlotGeometrie3D::OpenNodeAction() {
  if (!GevondenKnoop) return;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  const uint32_t n = KnoopNr + 1;
  if (n >= d.CategorieNummer.size()) return;
  if (m.TemperatureMode) {
    TemperatuurPerKnoop() = NodeHistoryFromResults(n);
    m.GraphKind = 12;
    if (!Links().openGraphWindow) return;
    Links().openGraphWindow(Links().workspace ? static_cast<QWidget*>(Links().workspace()) : this);
    if (Links().setGraphNode) Links().setGraphNode(n);
  } else {
    if (!Links().openNodeCategoryDialog) {
      ShowMessageBox(Txt(9904), MsgKind::Information, MbOK);
      return;
    }
    Links().openNodeCategoryDialog(n);
  }
}

void TPlotGeometrie3D::MarkGridPoint(uint32_t node) {
  TData3D& d = Model().Data3D;
  Label15->setVisible(true);
  Label15->setText(QString::number(node));
  const bool outer = d.AlleenBuitenOmtrek, selection = d.SelectieKnopen;
  d.AlleenBuitenOmtrek = false;
  d.SelectieKnopen = true;
  try {
    RedrawIfOpen();
    QPainter p(&Image1->image);
    QImageCanvas3D canvas(p, Image1->image);
    if (DrawNodeMarkSquare(canvas, view_, static_cast<int>(node))) markedNode_ = node;
  } catch (...) {
    d.AlleenBuitenOmtrek = outer;
    d.SelectieKnopen = selection;
    throw;
  }
  d.AlleenBuitenOmtrek = outer;
  d.SelectieKnopen = selection;
  Image1->update();
}

void TPlotGeometrie3D::MarkByNumber() {
  TData3D& d = Model().Data3D;
  const long total = d.NodeTotal();
  const long mNode = LeadingInteger(Edit[14]->text().toStdString());
  if (mNode >= 1 && mNode <= total) {
    const long k = (mNode - 1) % d.NZ, j = ((mNode - 1) / d.NZ) % d.NY, i = (mNode - 1) / (static_cast<long>(d.NZ) * d.NY);
    if (i < static_cast<long>(d.RasterCoordinaten.size())) {
      const VectorType& p = d.RasterCoordinaten[i][j][k];
      Edit[11]->setText(Fmt(p.x, 3));
      Edit[12]->setText(Fmt(p.y, 3));
      Edit[13]->setText(Fmt(p.z, 3));
    }
    View3DShared& s = View3DValues();
    MarksForProblem(s, Model().ProblemSerial);
    s.MarkerRastPt = static_cast<uint32_t>(mNode);
    if (SchermGeopend) MarkGridPoint(static_cast<uint32_t>(mNode));
  } else {
    // A number the mesh does not have (one kept from another model, say)
    // marks nothing, and says so.
    ShowMessageBox(NodeOutsideMeshMessage(Edit[14]->text().toStdString(), total), MsgKind::Warning, MbOK);
  }
}

void TPlotGeometrie3D::MarkByCoordinates() {
  ProblemModel& m = Model();
  View3DShared& s = View3DValues();
  MarksForProblem(s, m.ProblemSerial);
  s.XRoosterPt = Num(Edit[11]);
  s.YRoosterPt = Num(Edit[12]);
  s.ZRoosterPt = Num(Edit[13]);
  const uint32_t node = NodeByCoordinates(m.Data3D, s.XRoosterPt, s.YRoosterPt, s.ZRoosterPt);
  if (node == 0) {
    // A point outside the mesh marks no node (not node 1), and says so.
    ShowMessageBox(PointOutsideMeshMessage(m.Data3D, s.XRoosterPt, s.YRoosterPt, s.ZRoosterPt), MsgKind::Warning,
                   MbOK);
    return;
  }
  Edit[14]->setText(QString::number(node));
  MarkGridPoint(node);
  if (m.TemperatureMode) {
    GevondenKnoop = true;
    KnoopNr = node - 1;
    OpenNodeAction();
  }
}

void TPlotGeometrie3D::SetUpVectorEdits(double x, double y, double z) {
  Edit[7]->setText(Fmt(x, 3));
  Edit[8]->setText(Fmt(y, 3));
  Edit[9]->setText(Fmt(z, 3));
}

// ---- animations ----

void TPlotGeometrie3D::SetRotation(int axis, bool down) {
  // One group with the time-animation button: pressing one raises the other.
  for (int a = 0; a < 3; ++a)
    if (a != axis) RotationButton[a]->setChecked(false);
  if (down) SpeedButton1->setChecked(false);
  if (down) {
    rotationAxis_ = axis;
    const int ea = axis == 0 ? 5 : 4, eb = axis == 2 ? 5 : 6;
    rotation_ = StartRotation(Num(Edit[ea]), Num(Edit[eb]));
    Label17->setEnabled(true);
    TrackBar[1]->setEnabled(true);
    rotationTimer_->start(250);
  } else {
    rotationAxis_ = -1;
    rotationTimer_->stop();
    if (!AnimatieTijdstippen) {
      Label17->setEnabled(false);
      TrackBar[1]->setEnabled(false);
    }
  }
}

void TPlotGeometrie3D::RotationTick() {
  if (rotationAxis_ < 0) return;
  try {
    rotationTimer_->setInterval(AnimationInterval(TrackBar[1]->value()));
    double a = 0, b = 0;
    StepRotation(rotation_, a, b);
    const int ea = rotationAxis_ == 0 ? 5 : 4, eb = rotationAxis_ == 2 ? 5 : 6;
    Edit[ea]->setText(Fmt(a, 3));
    Edit[eb]->setText(Fmt(b, 3));
    const double va = Num(Edit[ea]), vb = Num(Edit[eb]);
    (ea == 4 ? view_.EyePoint.x : view_.EyePoint.y) = va;
    (eb == 5 ? view_.EyePoint.y : view_.EyePoint.z) = vb;
    view_.ViewLocks[kLockAllView] = true;
    RedrawIfOpen();
  } catch (...) {
  }
}

void TPlotGeometrie3D::SetTimeAnimation(bool down) {
  ProblemModel& m = Model();
  if (down && m.Data3D.GifAnimatie && !GifFileName(m.ProjectName).empty()) {
    // A recording writes a picture file of the problem: an input form
    // holding input its OK has not taken is settled first; back at the
    // form, the button comes up again.
    const QPointer<TPlotGeometrie3D> self(this);
    if (!RunWindowCommand(WindowCommand::Record3DAnimation, this, [this] { StartTimeAnimation(); }) && self) {
      const QSignalBlocker quiet(SpeedButton1);
      SpeedButton1->setChecked(false);
    }
    return;
  }
  if (down) {
    StartTimeAnimation();
  } else {
    CheckBox1->setEnabled(true);
    AnimatieTijdstippen = false;
    timeTimer_->stop();
    TrackBar[1]->setEnabled(false);
    Label17->setEnabled(false);
    if (gif_) SaveGifRecording();
    timeAnimation_.recording = false;
  }
}

void TPlotGeometrie3D::StartTimeAnimation() {
  ProblemModel& m = Model();
  for (auto* b : RotationButton)
    if (b->isChecked()) b->setChecked(false);
  // Rotation stops acting once its button is up.
  rotationAxis_ = -1;
  rotationTimer_->stop();
  CheckBox1->setEnabled(false);
  AnimatieTijdstippen = true;
  TrackBar[1]->setEnabled(true);
  Label17->setEnabled(true);
  bool record = m.Data3D.GifAnimatie;
  if (record && GifFileName(m.ProjectName).empty()) {
    ShowMessageBox(Txt(9901), MsgKind::Information, MbOK);
    record = false;
  }
  timeAnimation_.outputTimes = m.OutputTimeCount;
  timeAnimation_.Start(record);
  if (record) StartGifRecording();
  timeTimer_->start(250);
}

void TPlotGeometrie3D::TimeAnimationTick() {
  if (!AnimatieTijdstippen) return;
  try {
    timeTimer_->setInterval(AnimationInterval(TrackBar[1]->value()));
    const TimeAnimation::Step step = timeAnimation_.Tick();
    if (TabSet1->currentIndex() == step.tab)
      RedrawIfOpen();
    else
      TabSet1->setCurrentIndex(step.tab);
    if (step.addFrame && gif_) AddGifFrame();
    if (step.endRecording && gif_) EndOfRecordedRun();
  } catch (...) {
  }
}

void TPlotGeometrie3D::StartGifRecording() {
  gif_ = std::make_unique<GifRecording>();
  // The frames change as fast as the screen at the speed chosen now.
  delayGif_ = GifFrameDelay(TrackBar[1]->value());
}

void TPlotGeometrie3D::AddGifFrame() {
  QImage frame = Image1->image.convertToFormat(QImage::Format_RGB32);
  if (gif_->FrameCount() > 0 && frame.size() != QSize(gif_->Width(), gif_->Height()))
    frame = frame.scaled(gif_->Width(), gif_->Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (frame.isNull()) return;
  std::vector<uint32_t> pixels(static_cast<std::size_t>(frame.width()) * frame.height());
  for (int y = 0; y < frame.height(); ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(frame.constScanLine(y));
    std::copy(line, line + frame.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width());
  }
  // The flat colours of the picture stay exact: the white ground, the black
  // and red frame and texts, the blue texts and the legend's swatches.
  std::vector<uint32_t> exact{0xFFFFFFu, 0x000000u, 0xFF0000u, 0x0000FFu};
  for (int i = 0; i < 8; ++i) {
    const TColor c = SpectrumColourValue(i / 7.0);  // red in the low byte
    exact.push_back((c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu));
  }
  gif_->AddFrame(pixels.data(), frame.width(), frame.height(), delayGif_, exact);
}

bool TPlotGeometrie3D::SaveGifRecording() {
  if (!gif_) return false;
  std::unique_ptr<GifRecording> gif = std::move(gif_);
  const std::string file = GifFileName(Model().ProjectName);
  if (file.empty() || gif->FrameCount() == 0) return false;
  // Another picture of that name (an earlier run's, or a file of the
  // user's) is replaced only when the user says so.
  std::error_code missing;
  if (std::filesystem::exists(file, missing) &&
      ShowMessageBox(Txt(9340) + file + "\n" + Txt(9341), MsgKind::Confirmation, MbYes | MbNo) != mrYes)
    return false;
  std::string error;
  if (!gif->Save(file, error)) {
    ShowMessageBox(Txt(9902) + file + " (" + error + ")", MsgKind::Error, MbOK);
    return false;
  }
  return true;
}

void TPlotGeometrie3D::EndOfRecordedRun() {
  CheckBox1->setEnabled(true);
  AnimatieTijdstippen = false;
  timeTimer_->stop();
  TrackBar[1]->setEnabled(false);
  Label17->setEnabled(false);
  const std::string file = GifFileName(Model().ProjectName);
  if (!SaveGifRecording()) return;
  if (ShowMessageBox(Txt(1053), MsgKind::Information, MbYes | MbNo) == mrYes) {
    // The desktop's own program for GIF pictures; no shell is involved.
    // Without one the picture is there all the same: the message says
    // that no program shows it, and where it is.
    constexpr int kTxtNoGifViewer = 2200;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(Q(file))))
      ShowMessageBox(Txt(kTxtNoGifViewer) + file, MsgKind::Error, MbOK);
  }
}

void TPlotGeometrie3D::TabAnimationTick() {
  if (!SpeedButton29->isChecked()) return;
  if (tellerTabSet1_ < TabSet1->count()) {
    TabSet1->setCurrentIndex(tellerTabSet1_);
  } else {
    tabTimer_->stop();
    SpeedButton29->setChecked(false);
  }
  ++tellerTabSet1_;
}

void TPlotGeometrie3D::closeEvent(QCloseEvent* e) {
  try {
    rotationTimer_->stop();
    timeTimer_->stop();
    tabTimer_->stop();
    // A recording that has not ended writes no file.
    gif_.reset();
    Model().Data3D.Rasterlijnen = rasterlijn_;
    if (Links().closeVisibilityWindow) Links().closeVisibilityWindow();
    if (Links().closeNodeCategoryDialog) Links().closeNodeCategoryDialog();
    if (Links().closeGraphWindow) Links().closeGraphWindow();
  } catch (...) {
  }
  if (!PlotGeometrie3D || PlotGeometrie3D == this) view_.WriteEdit = nullptr;
  if (PlotGeometrie3D == this) PlotGeometrie3D = nullptr;
  e->accept();
}

// ---- the view's place in the program ----

namespace {

// The mesh view goes beside the window that opened it where a usable view
// fits there (right of it, else left, else below); where none fits, that
// window stays in front of the view, so that none of its fields and buttons
// is hidden.
void KeepOpenerInSight(QMdiArea* area, QMdiSubWindow* view, QMdiSubWindow* opener) {
  const QRect form = opener->geometry();
  if (opener->isMaximized() || !view->geometry().intersects(form)) return;
  const QRect room(QPoint(0, 0), area->viewport()->size());
  const QSize least = view->minimumSizeHint().expandedTo(view->minimumSize()).expandedTo(QSize(480, 360));
  const int height = std::min(view->height(), room.height());
  const int right = room.right() - form.right(), left = form.left() - room.left(),
            below = room.bottom() - form.bottom();
  QRect place;
  if (right >= least.width() && height >= least.height())
    place = QRect(form.right() + 1, room.top(), std::min(view->width(), right), height);
  else if (left >= least.width() && height >= least.height())
    place = QRect(form.left() - std::min(view->width(), left), room.top(), std::min(view->width(), left), height);
  else if (below >= least.height() && room.width() >= least.width())
    place = QRect(room.left(), form.bottom() + 1, std::min(view->width(), room.width()), std::min(height, below));
  if (!place.isEmpty()) {
    view->setGeometry(place);
    return;
  }
  area->setActiveSubWindow(opener);
  opener->raise();
}

}  // namespace

TPlotGeometrie3D* OpenPlotGeometrie3D(QMdiArea* area) {
  ClosePlotGeometrie3D();
  // The window the mesh view is opened from (the 3D model form's Generate
  // grid, its 3D button, the category wizard) stays wholly in sight.
  QPointer<QMdiSubWindow> opener = area ? area->activeSubWindow() : nullptr;
  auto* w = new TPlotGeometrie3D;
  PlotGeometrie3D = w;
  if (area) {
    QMdiSubWindow* sub = AddWorkspaceChild(area, w, nullptr);
    sub->setWindowTitle(w->windowTitle());
    sub->setWindowIcon(ViewIcon());
    // Tall enough for the whole control column where the workspace has
    // room for it; the column scrolls only in a lower workspace.
    const int chrome = std::max(0, sub->sizeHint().height() - w->sizeHint().height());
    const int room = area->viewport()->height();
    int height = std::max(760, w->HeightForWholeColumn() + chrome);
    if (room > 0) height = std::min(height, room);
    sub->resize(1100, height);
    // Wholly within the workspace, beside whatever window opened it, and
    // not maximized along with a maximized window.
    ShowInOwnPlace(sub);
    if (!Model().TemperatureMode && opener && opener != sub && opener->isVisible() && !opener->isMinimized())
      KeepOpenerInSight(area, sub, opener);
  } else {
    w->resize(1100, 760);
    w->show();
  }
  return w;
}

void ClosePlotGeometrie3D() {
  if (!PlotGeometrie3D) return;
  TPlotGeometrie3D* w = PlotGeometrie3D;
  PlotGeometrie3D = nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    sub->close();
  } else {
    w->close();
  }
}

bool View3DOpen() { return !PlotGeometrie3D.isNull(); }

QImage Draw3DViewFigure(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  ViewState3D copy = View3DState();
  copy.WriteEdit = nullptr;
  if (!PlotGeometrie3D) {
    copy.ViewLocks.fill(false);
    copy.ZoomFactor3D = 1.0;
    copy.PanAtHome = true;
    copy.DragInProgress = false;
  }
  // Laid out as a picture of its own size, not with the legend width and
  // the general font of the picture on screen (a font the user chose stays).
  copy.Layout.LegendWidth = static_cast<int>(std::nearbyint(0.1 * width));
  if (!View3DValues().FontOpnieuwIngesteld)
    copy.AlgemeneFontGrootte = static_cast<int>(std::nearbyint((width + height) / 300.0)) + 5;
  // A temperature picture has no grid lines through the mesh, as on screen;
  // the user's switch (given back when the view or its settings window
  // closes) stays as it is.
  TData3D& d = Model().Data3D;
  struct KeptSwitch {
    bool& value;
    const bool kept;
    ~KeptSwitch() { value = kept; }
  } gridLines{d.Rasterlijnen, d.Rasterlijnen};
  if (Model().TemperatureMode) d.Rasterlijnen = false;
  try {
    return DrawViewImage(width, height, copy, Model());
  } catch (...) {
    return {};
  }
}

void RegisterView3DWindowLinks() {
  WindowLinks& links = Links();
  links.close3DView = [] { ClosePlotGeometrie3D(); };
  links.view3DExists = [] { return View3DOpen(); };
  links.redraw3DView = [] {
    if (PlotGeometrie3D) PlotGeometrie3D->Plotten3DUitvoeren();
  };
  links.open3DView = [] { OpenPlotGeometrie3D(Links().workspace ? Links().workspace() : nullptr); };
  links.draw3DViewFigure = [](int w, int h) { return Draw3DViewFigure(w, h); };
  links.write3DViewUpVector = [](double x, double y, double z) {
    if (PlotGeometrie3D) PlotGeometrie3D->SetUpVectorEdits(x, y, z);
  };
  links.view3DFrameInWorkspace = []() -> QRect {
    auto* sub = PlotGeometrie3D ? qobject_cast<QMdiSubWindow*>(PlotGeometrie3D->parentWidget()) : nullptr;
    return sub && sub->isVisible() ? sub->geometry() : QRect();
  };
  links.view3DControlsInWorkspace = []() -> QRect {
    auto* sub = PlotGeometrie3D ? qobject_cast<QMdiSubWindow*>(PlotGeometrie3D->parentWidget()) : nullptr;
    return sub && sub->isVisible() && sub->parentWidget() ? PlotGeometrie3D->ControlsIn(sub->parentWidget()) : QRect();
  };
}

}  // namespace kalorvisto
