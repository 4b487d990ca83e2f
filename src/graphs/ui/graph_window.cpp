/*
 * Builds and runs the one graph window: menus, toolbar, result choices, tabs, two plots and their
 * read-out panels. The graph's state lives in the GraphWindowModel the window owns, with a few
 * settings in the shared ProblemModel. A control's handler passes the user's choice to one of
 * these, and most handlers then call Refresh, which copies the model back into the widgets and has
 * both plot views redraw. The flag syncing_ keeps that copying from being taken for user input.
 * OpenGraphWindow creates the window and calls FormPaint, which places and shows it. Copying and
 * printing go through RunGraphCommand, which can reopen a window that was closed in the meantime.
 */
#include "graphs/ui/graph_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <qcustomplot.h>

#include "graphs/graph_files.h"
#include "graphs/ui/axis_dialogs.h"
#include "graphs/ui/plot_print_dialog.h"
#include "graphs/ui/plot_view.h"
#include "platform/ui/command_triggers.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/window_links.h"
#include "platform/settings.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {

// The current graph window. As a QPointer it turns null by itself when the window is destroyed, so
// holders test it before use. OpenGraphWindow sets it, and so does the code that draws the
// report's figures.
QPointer<TForm2> Form2;

namespace {

constexpr int kHelpContext = 170;
// Serves as both name arguments of the stored setting, in the constructor's read and in the check
// box's write. The two must stay equal or the stored choice is no longer found.
constexpr const char* kVectorKey = "VectorFormatToClipboard";

QString T(int id) { return QString::fromStdString(Txt(id)); }

// The PlotView of each plot, kept beside the plot.
PlotView* ViewOf(QCustomPlot* plot) { return plot->property("kalorvistoView").value<PlotView*>(); }

}  // namespace

}  // namespace kalorvisto

Q_DECLARE_METATYPE(kalorvisto::PlotView*)

namespace kalorvisto {

// Replaces the present graph window by a new one. The parent decides the form: a QMdiArea gives a
// subwindow in the workspace, another widget gives a window owned by it, and null gives an
// independent window. Form2 is set before FormPaint runs, so code reached from there already finds
// the new window.
TForm2* OpenGraphWindow(QWidget* mdiParent) {
  CloseGraphWindow();
  auto* w = new TForm2(nullptr);
  Form2 = w;
  if (auto* area = qobject_cast<QMdiArea*>(mdiParent)) {
    // The subwindow would otherwise start at the window's minimum size,
    // where the choice captions and the buttons below the plot crowd.
    const QSize design = w->size();
    // addSubWindow wraps w in a QMdiSubWindow that is deleted on close and takes w along. That is
    // why only the other two branches set WA_DeleteOnClose on w itself.
    QMdiSubWindow* sub = area->addSubWindow(w);
    sub->resize(design);
  } else if (mdiParent) {
    w->setParent(mdiParent, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
  } else {
    w->setAttribute(Qt::WA_DeleteOnClose);
  }
  // The placement is applied once the window has its frame.
  w->setProperty("kalorvistoPlace", true);
  // Called directly because the window has not been shown yet: this call places it, scales its
  // axes, lays it out and, unless it is drawn off screen, shows it.
  w->FormPaint();
  return w;
}

// Fills the shared link table, so other windows can open, close and query the graph without
// knowing TForm2. The entries look at Form2 at the moment of the call, so they keep working across
// windows.
void RegisterGraphWindowLinks() {
  WindowLinks& links = Links();
  links.openGraphWindow = [](QWidget* mdiParent) { OpenGraphWindow(mdiParent); };
  links.closeGraphWindow = [] { CloseGraphWindow(); };
  // Also true for the hidden window that draws report figures, since that one is stored in Form2
  // too. The visible test below is false for it, because it is never shown.
  links.graphWindowExists = [] { return !Form2.isNull(); };
  links.graphWindowVisible = [] { return Form2 && Form2->isVisible(); };
  links.setGraphNode = [](uint32_t node) {
    if (Form2) Form2->SetNode(node);
  };
}

// Does nothing when there is no window. Form2 is not reset here: it turns null when the window is
// destroyed, or OpenGraphWindow overwrites it.
void CloseGraphWindow() {
  if (!Form2) return;
  TForm2* w = Form2;
  CloseWorkspaceChild(w);
}

// The order matters: the hooks are set before model_->Create so the model can use them, and the
// controls exist before ApplyTexts and Refresh write into them. The window is not shown here; that
// is left to FormPaint.
TForm2::TForm2(QWidget* parent) : QWidget(parent), model_(std::make_unique<GraphWindowModel>()) {
  // The model asks the boundary form, the layers form and the 3D view through
  // the links.
  GraphWindowHooks& h = model_->hooks;
  // Each hook looks the link up when it is called, so a form that registers later is still found.
  // An unset link counts as "does not exist"; for the side the fallback is the side held in the
  // problem model.
  h.boundaryFormExists = [] { return Links().boundaryFormExists && Links().boundaryFormExists(); };
  h.boundaryFormVisible = [] { return Links().boundaryFormVisible && Links().boundaryFormVisible(); };
  h.boundaryFormSide = [] { return Links().boundaryFormSide ? Links().boundaryFormSide() : Model().GraphSide; };
  h.boundaryFormRebuildRws = [] {
    if (Links().boundaryFormRebuildRws) Links().boundaryFormRebuildRws();
  };
  h.layersFormExists = [] { return Links().layersFormExists && Links().layersFormExists(); };
  h.view3DExists = [] { return Links().view3DExists && Links().view3DExists(); };
  setProperty("helpContext", kHelpContext);  // F1 anywhere in the window
  BuildControls();
  ApplyTexts();
  ProblemModel& m = Model();
  openedIn3D_ = m.Is3D;
  // The clipboard format as stored; the check box follows it.
  m.VectorFormatToClipboard = ReadBoolSetting(kVectorKey, kVectorKey, false, false);
  // True only while figures are being inserted and the report editor exists. Such a window is
  // neither shown by FormPaint nor does it read or save the remembered window geometry.
  offscreen_ = m.InsertingFigures && Links().reportEditorExists && Links().reportEditorExists();
  model_->Create();
  Label16->clear();
  // This is the design size OpenGraphWindow reads back to size the subwindow.
  resize(900, 680);
  Refresh();
}

// Clears Form2 only when it still points here; a newer window may already have taken its place.
TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

// Creates the controls without captions and mostly without positions: ApplyTexts writes the texts,
// FormResize places the parts by hand. Menu and toolbar items share their handlers.
void TForm2::BuildControls() {
  setMinimumSize(480, 400);
  menuBar_ = new QMenuBar(this);
  menuTools_ = menuBar_->addMenu(QString());
  actCopy_ = menuTools_->addAction(QString(), this, &TForm2::CopyToClipboard);
  actPrint_ = menuTools_->addAction(QString(), this, &TForm2::PrintGraph);
  menuView_ = menuBar_->addMenu(QString());
  actAxisLimits_ = menuView_->addAction(QString(), this, &TForm2::ShowAxisLimits);
  actAxisLimits_->setVisible(false);
  actAxisProperties_ = menuView_->addAction(QString(), this, &TForm2::ShowAxisProperties);
  actBackground_ = menuView_->addAction(QString());
  actBackground_->setObjectName("Achtergrond1");
  actBackground_->setVisible(false);
  // The flag tells the model where the command came from: false for the menu item, true for the
  // toolbar button.
  actAllBlack_ = menuView_->addAction(QString(), this, [this] { ToggleAllLinesBlack(false); });
  actAllBlack_->setCheckable(true);
  actPoints_ = menuView_->addAction(QString(), this, [this] { TogglePoints(false); });
  actPoints_->setCheckable(true);
  actLines_ = menuView_->addAction(QString(), this, [this] { ToggleLines(false); });
  actLines_->setCheckable(true);

  toolBar_ = new QToolBar(this);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbCopy_ = toolBar_->addAction(QString(), this, &TForm2::CopyToClipboard);
  tbPrint_ = toolBar_->addAction(QString(), this, &TForm2::PrintGraph);
  tbAxisLimits_ = toolBar_->addAction(QString(), this, &TForm2::ShowAxisLimits);
  tbAxisProperties_ = toolBar_->addAction(QString(), this, &TForm2::ShowAxisProperties);
  tbAllBlack_ = toolBar_->addAction(QString(), this, [this] { ToggleAllLinesBlack(true); });
  tbPoints_ = toolBar_->addAction(QString(), this, [this] { TogglePoints(true); });
  tbLines_ = toolBar_->addAction(QString(), this, [this] { ToggleLines(true); });
  // Print and copy hold what the graph shows of the problem: they run as
  // commands of the list, and their items say which.
  for (QAction* copy : {actCopy_, tbCopy_}) NameProblemCommand(copy, ProblemCommand::CopyGraph);
  for (QAction* print : {actPrint_, tbPrint_}) NameProblemCommand(print, ProblemCommand::PrintGraph);
  checkRow_ = new QWidget(this);
  auto* checkLayout = new QHBoxLayout(checkRow_);
  checkLayout->setContentsMargins(8, 0, 4, 0);
  CheckBox1 = new QCheckBox(checkRow_);
  CheckBox3 = new QCheckBox(checkRow_);
  checkLayout->addWidget(CheckBox1);
  checkLayout->addWidget(CheckBox3);
  // toggled also fires when SyncControls calls setChecked, hence the test of syncing_. Without it
  // each refresh that changes the box would start another one.
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    if (syncing_) return;
    model_->SetLegendShown(on);
    Refresh();
  });
  connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) {
    if (syncing_) return;
    Model().VectorFormatToClipboard = on;
    WriteBoolSetting(kVectorKey, kVectorKey, on);
  });

  RadioGroup1 = new QGroupBox(this);
  auto* radioLayout = new QHBoxLayout(RadioGroup1);
  radioLayout->setContentsMargins(6, 2, 6, 2);
  radioButtons_ = new QButtonGroup(this);
  // The button ids 0 to 2 are the values radioIndex takes in the model and also the indexes into
  // radioItems_.
  for (int i = 0; i < 3; ++i) {
    radioItems_[i] = new QRadioButton(RadioGroup1);
    radioButtons_->addButton(radioItems_[i], i);
    radioLayout->addWidget(radioItems_[i]);
  }
  connect(radioButtons_, &QButtonGroup::idClicked, this, &TForm2::OnRadioClicked);

  // Read-out panels: place (kind 1) and time (kind 2).
  auto readout = [this](QFrame*& panel, QLabel*& quantity, QLineEdit*& field, QLabel*& temperature,
                        QLabel*& value) {
    panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    quantity = new QLabel(panel);
    field = new QLineEdit(panel);
    temperature = new QLabel(panel);
    value = new QLabel(panel);
    value->setStyleSheet(QStringLiteral("color: green; font-weight: bold"));
    value->setMinimumWidth(90);
    grid->addWidget(quantity, 0, 0);
    grid->addWidget(field, 0, 1);
    grid->addWidget(temperature, 1, 0);
    grid->addWidget(value, 1, 1);
  };
  readout(Panel3, Label6, MaskEdit1, Label7, Label10);
  readout(Panel4, Label11, MaskEdit2, Label12, Label15);
  // textEdited fires for typing only, not for setText, so SyncControls can rewrite the field
  // without setting off another change.
  connect(MaskEdit1, &QLineEdit::textEdited, this, [this](const QString& t) { SetPlaceText(t); });
  connect(MaskEdit2, &QLineEdit::textEdited, this, [this](const QString& t) { SetTimeText(t); });

  Panel1 = new QWidget(this);
  Panel2 = new QWidget(this);
  XYPlot = new QCustomPlot(Panel1);
  XYPlot2 = new QCustomPlot(Panel2);
  for (auto [panel, plot] : {std::pair{Panel1, XYPlot}, std::pair{Panel2, XYPlot2}}) {
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(plot);
  }
  auto* view1 = new PlotView(XYPlot, model_.get(), 1);
  auto* view2 = new PlotView(XYPlot2, model_.get(), 2);
  // ViewOf finds the view through this property, and Refresh uses the result without a test, so it
  // has to be set before the first Refresh.
  XYPlot->setProperty("kalorvistoView", QVariant::fromValue(view1));
  XYPlot2->setProperty("kalorvistoView", QVariant::fromValue(view2));
  // The views are freed with their plots. That happens when the window's children are deleted,
  // after model_ has gone, so a PlotView destructor must not touch the model or the plot.
  connect(XYPlot, &QObject::destroyed, [view1] { delete view1; });
  connect(XYPlot2, &QObject::destroyed, [view2] { delete view2; });
  // Shift + click without a drag gives the graph's own ranges back.
  for (QCustomPlot* plot : {XYPlot, XYPlot2}) {
    connect(plot, &QCustomPlot::mouseRelease, this, [this, plot](QMouseEvent* e) {
      if ((e->modifiers() & Qt::ShiftModifier) && plot->selectionRect() && !plot->selectionRect()->isActive())
        ViewOf(plot)->Apply();
    });
  }

  TabControl1 = new QTabBar(this);
  TabControl1->setShape(QTabBar::RoundedNorth);
  TabControl1->setExpanding(false);
  TabControl1->setUsesScrollButtons(true);
  // currentChanged fires for tabs added, removed or selected by code as well; OnTabChanged filters
  // those out through syncing_.
  connect(TabControl1, &QTabBar::currentChanged, this, &TForm2::OnTabChanged);

  PushBtn1 = new QToolButton(this);
  PushBtn2 = new QToolButton(this);
  PushBtn1->setObjectName("PushBtn1");
  PushBtn2->setObjectName("PushBtn2");
  for (QToolButton* b : {PushBtn1, PushBtn2}) {
    b->setCheckable(true);
    b->setFixedSize(26, 26);
  }
  connect(PushBtn1, &QToolButton::clicked, this, [this] {
    if (!syncing_) PushBtn1PushBtnChanged();
  });
  connect(PushBtn2, &QToolButton::clicked, this, [this] {
    if (!syncing_) PushBtn2PushBtnChanged();
  });
  Label2 = new QLabel(this);
  Label3 = new QLabel(this);
  Label4 = new QLabel(this);
  Label5 = new QLabel(this);
  Label4->hide();
  Label5->hide();
  Label16 = new QLabel(this);
  Label16->setStyleSheet(QStringLiteral("color: blue"));
  BitBtn1 = new QPushButton(this);
  BitBtn2 = new QPushButton(this);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { PlacementWidget()->close(); });
  auto help = [] {
    if (Links().showHelp) Links().showHelp(kHelpContext);
  };
  connect(BitBtn2, &QPushButton::clicked, this, help);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, help);
}

// Writes every fixed caption and hint from the text table. It runs once at construction and again
// on a change of language; captions that depend on the graph, such as the tabs, come from the
// model through SyncControls.
void TForm2::ApplyTexts() {
  setWindowTitle(T(152));
  BitBtn1->setText(T(153));
  BitBtn2->setText(T(33));
  BitBtn2->setToolTip(T(1223));
  tbCopy_->setText(T(206));
  tbCopy_->setToolTip(T(226));
  tbPrint_->setText(T(208));
  tbPrint_->setToolTip(T(227));
  Label2->setText(T(156));
  Label2->setToolTip(T(157));
  PushBtn1->setToolTip(T(157));
  Label3->setText(T(666));
  Label7->setText(T(158));
  Label12->setText(T(158));
  Label6->setText(T(1009));
  Label11->setText(T(160));
  CheckBox1->setText(T(1036));
  CheckBox3->setText(T(202));
  CheckBox3->setToolTip(T(203));
  menuTools_->setTitle(T(204));
  menuTools_->setToolTip(T(205));
  actCopy_->setText(T(206));
  actCopy_->setStatusTip(T(207));
  actPrint_->setText(T(208));
  actPrint_->setStatusTip(T(209));
  menuView_->setTitle(T(210));
  menuView_->setToolTip(T(211));
  actAxisLimits_->setText(T(212));
  actAxisProperties_->setText(T(214));
  actAllBlack_->setText(T(216));
  actPoints_->setText(T(218));
  actLines_->setText(T(220));
  struct {
    QAction *menu, *tool;
    int hint;
  } hints[] = {{actAxisLimits_, tbAxisLimits_, 213}, {actAxisProperties_, tbAxisProperties_, 215},
               {actAllBlack_, tbAllBlack_, 217},     {actPoints_, tbPoints_, 219},
               {actLines_, tbLines_, 221}};
  for (auto& h : hints) {
    h.menu->setStatusTip(T(h.hint));
    // The toolbar takes over the menu item's caption, so the menu texts above have to be set
    // first.
    h.tool->setText(h.menu->text());
    h.tool->setToolTip(T(h.hint));
  }
  TabControl1->setToolTip(T(228));
  XYPlot->setToolTip(T(229));
  XYPlot2->setToolTip(T(229));
  RadioGroup1->setTitle(T(222));
  RadioGroup1->setToolTip(T(223));
  radioItems_[0]->setText(T(224));
  radioItems_[1]->setText(T(225));
  radioItems_[2]->setText(T(1145));
}

namespace {
// Graphs of the input and of the results remember their places separately.
QString GraphGeometryName(bool forInput) { return forInput ? "Form2Input" : "Form2Output"; }
}  // namespace

// The widget whose geometry counts as the window's place: the subwindow frame inside the
// workspace, otherwise the window itself. Moving, showing and closing go through it, as the form
// inside a frame does not move on its own.
QWidget* TForm2::PlacementWidget() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

// Picks the place in order of preference: the problem's size file, then the geometry remembered
// for this kind of graph, then the present geometry. The result is limited to the screen and, in
// the workspace, to its viewport.
void TForm2::ApplyPlacement() {
  const ProblemModel& m = Model();
  QWidget* w = PlacementWidget();
  QRect g = w->geometry();
  // WindowRect starts with top and then left, the reverse of QRect's x and y.
  WindowRect r{g.top(), g.left(), g.width(), g.height()};
  if (std::optional<WindowRect> stored = ReadGraphSizeFile(m.ProjectName, m.GraphForInput)) {
    r = *stored;
  } else if (!offscreen_ && RestoreWindowGeometry(w, GraphGeometryName(m.GraphForInput))) {
    // No size file (an untitled problem, or none written yet): the place
    // and size kept from the last graph window of this kind.
    g = w->geometry();
    r = {g.top(), g.left(), g.width(), g.height()};
  }
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                       : QRect(0, 0, 1920, 1080);
  // Drawn off screen for the report: the window is never placed beyond the
  // screen, it is simply not shown.
  r = LimitGraphPlacement(r, screen.width(), screen.height());
  // In the workspace the window stays within the workspace: its automatic
  // placement may put a window of this size partly beyond the right edge.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea()) {
    const QSize room = sub->mdiArea()->viewport()->size();
    // In a room 1000 wide, a window 900 wide asked for at 300 moves to 100. If the window is wider
    // than the room, the inner max gives 0 and the window starts at the left edge; it also keeps
    // the upper bound from falling below the lower one, which std::clamp requires.
    r.left = std::clamp(r.left, 0, std::max(0, room.width() - r.width));
    r.top = std::clamp(r.top, 0, std::max(0, room.height() - r.height));
  }
  w->setGeometry(r.left, r.top, r.width, r.height);
}

// An ordinary method, not a paint event: called after opening and before each report figure.
// Scaling the left axes comes before Refresh, so the views draw with the new scale.
void TForm2::FormPaint() {
  if (property("kalorvistoPlace").toBool()) {
    // Only OpenGraphWindow sets this property. It is cleared at the first call, so later calls
    // leave the window where the user has put it.
    setProperty("kalorvistoPlace", false);
    ApplyPlacement();
    if (!offscreen_) PlacementWidget()->show();
  }
  model_->AutoScaleLeftAxes();
  // Qt holds back the resize event of a hidden window until it is shown, so a window drawn off
  // screen would otherwise keep an unfinished layout.
  FormResize();
  Refresh();
}

void TForm2::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

// Lays the window out by hand. Menu, toolbar, choices and read-outs stack from the top; tabs,
// buttons and the option label hang at fixed distances from the bottom; the plots take what is
// left between them.
void TForm2::FormResize() {
  const int W = width(), H = height();
  const int menuH = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, W, menuH);
  const QSize tools = toolBar_->sizeHint();
  const QSize checks = checkRow_->sizeHint();
  // The check boxes follow the toolbar on its line when both fit, else they
  // get a line of their own, so no caption hides behind the toolbar's end.
  const bool besides = tools.width() + checks.width() <= W;
  const int toolH = besides ? std::max(tools.height(), checks.height()) : tools.height();
  toolBar_->setGeometry(0, menuH, besides ? tools.width() : W, toolH);
  if (besides) checkRow_->setGeometry(tools.width(), menuH + (toolH - checks.height()) / 2, checks.width(), checks.height());
  else checkRow_->setGeometry(0, menuH + toolH, std::min(W, checks.width()), checks.height());
  const int bandTop = menuH + toolH + (besides ? 0 : checks.height()) + 2;
  // The choices side by side when they fit, else one under the other, so no
  // caption is cut (the Dutch ones of place and time differ only at the end).
  auto* radioLayout = static_cast<QBoxLayout*>(RadioGroup1->layout());
  // Set back to a row before measuring, as the size hint follows the current direction. Otherwise
  // a column chosen in a narrow window would remain after widening it.
  radioLayout->setDirection(QBoxLayout::LeftToRight);
  if (RadioGroup1->sizeHint().width() > W - 220) radioLayout->setDirection(QBoxLayout::TopToBottom);
  const int radioH = RadioGroup1->sizeHint().height();
  // The 220 keeps the choices clear of the read-out panels. At a width of 900 the group ends at
  // 688 at most, and the panels start at 709.
  RadioGroup1->setGeometry(8, bandTop, std::min(RadioGroup1->sizeHint().width(), W - 220), radioH);
  for (QFrame* p : {Panel3, Panel4}) {
    const QSize s = p->sizeHint();
    p->setGeometry(W - 191, bandTop, 183, std::max(s.height(), radioH));
  }
  const int top = std::max(78, bandTop + std::max(radioH, Panel3->sizeHint().height()) + 4);
  const int plotBottom = H - 112;
  // Both plots get the same rectangle, since SyncControls shows at most one of them. With a height
  // of 680 and a top of 78 they are 490 high; in a low window they keep at least 50.
  for (QWidget* p : {Panel1, Panel2}) p->setGeometry(8, top, W - 16, std::max(plotBottom - top, 50));
  TabControl1->setGeometry(8, H - 109, W - 16, TabControl1->sizeHint().height());
  const int buttonsTop = H - 72;
  BitBtn1->setGeometry(W - 185, buttonsTop, 75, 27);
  BitBtn2->setGeometry(W - 106, buttonsTop, 75, 27);
  PushBtn1->move(8, buttonsTop);
  Label2->setGeometry(38, buttonsTop + 4, 220, 20);
  PushBtn2->move(270, buttonsTop);
  Label3->setGeometry(300, buttonsTop + 4, 300, 20);
  Label16->setGeometry(8, H - Label16->sizeHint().height() - 3, W - 40, Label16->sizeHint().height());
  if (Model().Is3D) Panel3->hide(), Panel4->hide();
}

// Copies the model's state into the widgets, one way only. A control whose state is not stored in
// the model or the problem before Refresh is set back here.
void TForm2::SyncControls() {
  const GraphSetup& g = model_->Setup();
  const ProblemModel& m = Model();
  // Several calls below emit the same signals as a user's action; the handlers return at once
  // while this is set.
  syncing_ = true;
  RadioGroup1->setVisible(g.radioVisible);
  if (g.radioIndex >= 0 && g.radioIndex < 3) radioItems_[g.radioIndex]->setChecked(true);
  // Tabs
  QStringList wanted;
  for (const std::string& t : g.tabs) wanted << QString::fromStdString(t);
  QStringList present;
  for (int i = 0; i < TabControl1->count(); ++i) present << TabControl1->tabText(i);
  // The tabs are rebuilt only when their captions differ. Removing and adding tabs moves the
  // current index, but with syncing_ set that does not reach tabIndex, which is restored below.
  if (wanted != present) {
    while (TabControl1->count()) TabControl1->removeTab(0);
    for (const QString& t : wanted) TabControl1->addTab(t);
  }
  TabControl1->setVisible(!wanted.isEmpty());
  if (!wanted.isEmpty()) TabControl1->setCurrentIndex(g.tabIndex);
  PushBtn1->setVisible(g.pushButtonsVisible);
  Label2->setVisible(g.pushButtonsVisible);
  PushBtn2->setVisible(g.pushButtonsVisible && g.pushBtn2Visible);
  Label3->setVisible(g.pushButtonsVisible && g.pushBtn2Visible);
  PushBtn1->setChecked(g.pushBtn1Down);
  PushBtn2->setChecked(g.pushBtn2Down);
  PushBtn1->setEnabled(g.pushBtn1Enabled);
  Label2->setEnabled(g.pushBtn1Enabled);
  Panel3->setVisible(g.panel3Visible && !m.Is3D);
  Panel4->setVisible(g.panel4Visible && !m.Is3D);
  // Written only when different: setText moves the cursor to the end, which would disturb someone
  // typing in the middle of the field.
  if (MaskEdit1->text().toStdString() != g.placeField) MaskEdit1->setText(QString::fromStdString(g.placeField));
  if (MaskEdit2->text().toStdString() != g.timeField) MaskEdit2->setText(QString::fromStdString(g.timeField));
  Label10->setText(QString::fromStdString(g.placeReadout));
  Label15->setText(QString::fromStdString(g.timeReadout));
  Label16->setText(QString::fromStdString(g.optionLabel));
  CheckBox1->setVisible(g.legendCheckVisible);
  CheckBox1->setChecked(m.ShowLegend);
  CheckBox3->setChecked(m.VectorFormatToClipboard);
  actAllBlack_->setChecked(m.AllLinesBlack);
  actPoints_->setChecked(g.pointsShown);
  actLines_->setChecked(g.linesShown);
  Panel1->setVisible(g.shownPlot == 1);
  Panel2->setVisible(g.shownPlot == 2);
  setToolTip(QString::fromStdString(g.hint));
  syncing_ = false;
}

// Brings widgets and plots in line with the model. Both views are applied, the hidden one
// included, so switching plots needs no extra step.
void TForm2::Refresh() {
  SyncControls();
  ViewOf(XYPlot)->Apply();
  ViewOf(XYPlot2)->Apply();
}

// Keeps the place for next time. A window that is deleted without being closed, like the one for
// report figures, does not come through here and writes nothing.
void TForm2::closeEvent(QCloseEvent* event) {
  const ProblemModel& m = Model();
  const QRect g = PlacementWidget()->geometry();
  // A size file that cannot be written does not keep the window open.
  WriteGraphSizeFile(m.ProjectName, m.GraphForInput, {g.top(), g.left(), g.width(), g.height()});
  if (!offscreen_) SaveWindowGeometry(PlacementWidget(), GraphGeometryName(m.GraphForInput));
  // A closed window can still exist until its deferred deletion; RunGraphCommand tests this flag
  // so it does not work on such a window.
  closed_ = true;
  event->accept();
}

void TForm2::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Another language, or another decimal separator (the captions write
  // numbers with it).
  if (event->type() != QEvent::LanguageChange && event->type() != QEvent::LocaleChange) return;
  // The model is told before its node captions are read again, and Refresh then brings in the
  // other texts it holds.
  ApplyTexts();
  model_->LanguageChanged();
  ShowNodeCaptions();
  Refresh();
  // The captions of the other language take other widths: laid out now, and
  // once more when their layouts have taken the new sizes.
  FormResize();
  // With this as the context, the call is dropped if the window is destroyed first.
  QTimer::singleShot(0, this, [this] { FormResize(); });
}

void TForm2::OnRadioClicked(int item) {
  if (syncing_) return;
  SetResultKindItem(item);
  RadioGroup1Click();
}

// Only stores the choice and ignores an item outside 0 to 2; RadioGroup1Click makes the model act
// on it. The tab and the second push button are split into two steps in the same way, so code can
// do what a click does.
void TForm2::SetResultKindItem(int item) {
  if (item >= 0 && item < 3) model_->Setup().radioIndex = item;
}

void TForm2::RadioGroup1Click() {
  model_->SelectResultKind(model_->Setup().radioIndex);
  Refresh();
}

// QTabBar reports index -1 when its last tab goes; that is no choice of the user.
void TForm2::OnTabChanged(int index) {
  if (syncing_ || index < 0) return;
  model_->Setup().tabIndex = index;
  TabControl1Change();
}

// An index outside the present tabs is ignored: with two tabs, 2 leaves the selection as it was.
// TabControl1Change has to follow for the graph to change.
void TForm2::SetTabIndex(int index) {
  if (index >= 0 && index < static_cast<int>(model_->Setup().tabs.size())) model_->Setup().tabIndex = index;
}

int TForm2::TabIndex() const { return model_->Setup().tabIndex; }

void TForm2::TabControl1Change() {
  model_->SelectTab(model_->Setup().tabIndex);
  Refresh();
}

void TForm2::SetPushBtn2Down(bool down) { model_->Setup().pushBtn2Down = down; }

// After a click sender() is the button, and its state is taken over into the model. When code
// calls this directly, the state already in the model counts and the button follows in Refresh.
void TForm2::PushBtn1PushBtnChanged() {
  if (sender() == PushBtn1) model_->Setup().pushBtn1Down = PushBtn1->isChecked();
  model_->SetEquivalentLoad(model_->Setup().pushBtn1Down);
  Refresh();
}

// Works like the first button. The report's figures rely on the direct call: they store the state
// with SetPushBtn2Down and then come here.
void TForm2::PushBtn2PushBtnChanged() {
  if (sender() == PushBtn2) model_->Setup().pushBtn2Down = PushBtn2->isChecked();
  model_->SetRestrainedStress(model_->Setup().pushBtn2Down);
  Refresh();
}

void TForm2::SetNode(uint32_t node) {
  model_->SetNode(node);
  ShowNodeCaptions();
  Refresh();
}

void TForm2::ShowNodeCaptions() {
  Label4->setText(QString::fromStdString(model_->NodeCaption()));
  Label5->setText(QString::fromStdString(model_->CategoryCaption()));
  QPalette p = Label5->palette();
  p.setColor(QPalette::WindowText, ToQColor(model_->CategoryColour()));
  Label5->setPalette(p);
}

// The plot that is copied, printed and rendered: the second for graph kind 2, the first for every
// other kind.
QCustomPlot* TForm2::CurrentPlot() const { return Model().GraphKind == 2 ? XYPlot2 : XYPlot; }

// Applies the view first, so the image shows the model's present state even if no Refresh came
// before.
QImage TForm2::RenderPlotImage(int width, int height) {
  ViewOf(CurrentPlot())->Apply();
  return RenderPlot(CurrentPlot(), width, height);
}

// Runs work as a problem command on a live graph window. The command may close this window, so the
// parent and the tab are noted beforehand. The lambda refers to these locals and to work, so
// RunWindowCommand must run it before it returns.
bool TForm2::RunGraphCommand(ProblemCommand command, const std::function<void(TForm2&)>& work) {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  // For a subwindow the opener is the workspace area, not the frame, because the frame goes with
  // the window. If the opener disappears too, the pointer is null and the graph opens as an
  // independent window.
  const QPointer<QWidget> opener = sub ? static_cast<QWidget*>(sub->mdiArea()) : parentWidget();
  const int tab = TabIndex();
  const QPointer<TForm2> self(this);
  // No caller: the work finds the window it runs in once the forms are
  // settled, this one or the one opened in its place.
  return RunWindowCommand(command, nullptr, [&] {
    TForm2* graph = self && !self->closed_ ? self.data() : nullptr;
    if (!graph) {
      graph = OpenGraphWindow(opener);
      // A reopened window starts on the model's own tab; this returns to the one in use before. If
      // that tab no longer exists, SetTabIndex leaves the selection alone.
      if (graph->TabIndex() != tab) {
        graph->SetTabIndex(tab);
        graph->TabControl1Change();
      }
    }
    work(*graph);
  });
}

// A graph of the input shows what the forms hold: its copy and its print
// hold the problem as confirmed, an input form holding input its OK has
// not taken being settled first.
void TForm2::CopyToClipboard() {
  // The work uses the graph it is handed and not this window, which may have been replaced by
  // then.
  RunGraphCommand(ProblemCommand::CopyGraph, [](TForm2& graph) {
    CopyPlotToClipboard(graph.CurrentPlot(), Model().VectorFormatToClipboard);
  });
}

void TForm2::PrintGraph() {
  RunGraphCommand(ProblemCommand::PrintGraph, [](TForm2& graph) { PrintPlot(graph.CurrentPlot()); });
}

// A checkable menu item has already flipped its own mark when this runs; Refresh sets the mark to
// what the model decided.
void TForm2::ToggleAllLinesBlack(bool fromToolbar) {
  model_->ToggleAllLinesBlack(fromToolbar);
  Refresh();
}

void TForm2::TogglePoints(bool fromToolbar) {
  model_->TogglePoints(fromToolbar);
  Refresh();
}

void TForm2::ToggleLines(bool fromToolbar) {
  model_->ToggleLines(fromToolbar);
  Refresh();
}

// The plot number, 1 or 2, follows the same rule as CurrentPlot. Refresh is used rather than
// FormPaint, which would scale the left axes again over the limits just entered. Without OK
// nothing is redrawn.
void TForm2::ShowAxisLimits() {
  const int which = Model().GraphKind == 2 ? 2 : 1;
  if (ShowAxisLimitsDialog(model_->Setup(), which)) Refresh();
}

void TForm2::ShowAxisProperties() {
  const int which = Model().GraphKind == 2 ? 2 : 1;
  ShowAxisPropertiesDialog(model_->Setup().plot(which), [this] { Refresh(); });
  // Captions, ticks and colours do not touch the limits: limits set with the
  // axis limits dialog stay.
  Refresh();
}

// Passes the model a local copy of the typed text. The field itself is rewritten only by
// SyncControls, from placeField, which also brings the new read-out.
void TForm2::SetPlaceText(const QString& text) {
  std::string t = text.toStdString();
  model_->PlaceChanged(t);
  Refresh();
}

// The same path for the time field, through timeField and its read-out.
void TForm2::SetTimeText(const QString& text) {
  std::string t = text.toStdString();
  model_->TimeChanged(t);
  Refresh();
}

}  // namespace kalorvisto
