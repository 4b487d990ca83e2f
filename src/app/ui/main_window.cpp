#include "app/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSessionManager>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QMouseEvent>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <QProcess>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <filesystem>
#include <system_error>
#include <utility>

#include "graphs/ui/graph_figure_links.h"
#include "graphs/ui/graph_window.h"
#include "input/ui/boundary_face_pages.h"
#include "input/ui/boundary_form.h"
#include "input/ui/control_form.h"
#include "input/ui/layers_form.h"
#include "input/ui/problem_description_dialog.h"
#include "model3d/ui/model3d_links.h"
#include "model3d/ui/view_settings_window.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "report/report_writer.h"
#include "report/ui/report_editor.h"
#include "graphs/graph_model.h"
#include "shell/dimension_choice.h"
#include "shell/folder_settings.h"
#include "shell/help_file.h"
#include "shell/model.h"
#include "shell/number_format_choice.h"
#include "shell/number_text.h"
#include "shell/project3d.h"
#include "shell/project1d.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"
#include "app/ui/small_dialogs.h"
#include "platform/ui/touch_keyboard.h"
#include "platform/ui/form_scaling.h"
#include "platform/ui/qt_translation.h"
#include "shell/screen_format.h"
#include "shell/scaling.h"
#include "shell/version_check.h"
#include "app/ui/about_box.h"
#include "app/ui/background_dialog.h"
#include "app/ui/hint_routing.h"
#include "app/ui/number_format_dialog.h"
#include "app/ui/screen_format_dialog.h"
#include "app/ui/web_services.h"
#include "app/ui/child_windows.h"

namespace kalorvisto {


namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

// The question before a close stops a running calculation.
constexpr int kStopRunToCloseText = 3900;

// The short and the long part of a hint "short|long".
QString ShortHint(const QString& hint) { return hint.section('|', 0, 0); }
QString LongHint(const QString& hint) { return hint.contains('|') ? hint.section('|', 1) : hint; }

// A flame filling the box, yellow at its tip, red at its foot.
void PaintFlame(QPainter& p, const QRectF& box) {
  const double cx = box.center().x(), w = box.width(), top = box.top(), bottom = box.bottom();
  QPainterPath flame;
  flame.moveTo(cx, top);
  flame.cubicTo(cx + w / 2, top + box.height() * 0.35, cx + w * 0.45, top + box.height() * 0.7, cx, bottom);
  flame.cubicTo(cx - w / 2, top + box.height() * 0.7, cx - w * 0.4, top + box.height() * 0.35, cx, top);
  QLinearGradient g(cx, top, cx, bottom);
  g.setColorAt(0, QColor(255, 225, 70));
  g.setColorAt(1, QColor(222, 50, 20));
  p.setBrush(g);
  p.drawPath(flame);
}

// Glyphs of the tool buttons that the style has no picture for.
enum class Glyph { Layers, Boundary, Control, Graph, Grid, Calculate, Description, Numbers };

// The glyph in its 32 by 32 box; drawn again at every size the buttons take.
void PaintGlyphShape(QPainter& p, Glyph glyph) {
  const QPen outline(QColor(40, 40, 60), 1.5);
  switch (glyph) {
    case Glyph::Layers: {
      const QColor colours[] = {QColor(190, 190, 190), QColor(205, 160, 110), QColor(150, 150, 150)};
      for (int i = 0; i < 3; ++i) {
        p.setPen(outline);
        p.setBrush(colours[i]);
        p.drawRect(QRectF(4 + i * 8, 4, 8, 24));
      }
      break;
    }
    case Glyph::Boundary:
      p.setPen(QPen(QColor(160, 40, 10), 1.2));
      PaintFlame(p, QRectF(6, 3, 20, 26));
      break;
    case Glyph::Control: {
      p.setPen(outline);
      p.setBrush(QColor(235, 235, 245));
      p.drawEllipse(QRectF(4, 4, 24, 24));
      p.setPen(QPen(QColor(30, 60, 160), 2.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(16, 16), QPointF(16, 8));
      p.drawLine(QPointF(16, 16), QPointF(22, 19));
      break;
    }
    case Glyph::Graph: {
      p.setPen(QPen(QColor(40, 40, 60), 1.5));
      p.drawLine(5, 27, 28, 27);
      p.drawLine(5, 27, 5, 4);
      p.setPen(QPen(QColor(210, 40, 30), 2.2));
      QPainterPath curve;
      curve.moveTo(6, 25);
      curve.cubicTo(10, 6, 16, 6, 27, 9);
      p.drawPath(curve);
      p.setPen(QPen(QColor(30, 90, 200), 2.2));
      QPainterPath low;
      low.moveTo(6, 26);
      low.cubicTo(14, 22, 20, 16, 27, 18);
      p.drawPath(low);
      break;
    }
    case Glyph::Grid: {
      p.setPen(QPen(QColor(30, 90, 160), 1.4));
      p.setBrush(QColor(220, 232, 250));
      p.drawRect(QRectF(5, 5, 22, 22));
      for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(5 + i * 5.5, 5), QPointF(5 + i * 5.5, 27));
        p.drawLine(QPointF(5, 5 + i * 5.5), QPointF(27, 5 + i * 5.5));
      }
      break;
    }
    case Glyph::Calculate: {
      p.setPen(QPen(QColor(20, 110, 40), 1.5));
      p.setBrush(QColor(60, 180, 80));
      QPolygonF play;
      play << QPointF(9, 5) << QPointF(27, 16) << QPointF(9, 27);
      p.drawPolygon(play);
      break;
    }
    case Glyph::Description: {
      p.setPen(outline);
      p.setBrush(QColor(255, 255, 240));
      p.drawRect(QRectF(7, 3, 18, 26));
      p.setPen(QPen(QColor(90, 90, 110), 1.2));
      for (int y = 9; y <= 23; y += 4) p.drawLine(10, y, 22, y);
      break;
    }
    case Glyph::Numbers: {
      p.setPen(outline);
      p.setBrush(QColor(250, 250, 255));
      p.drawRect(QRectF(4, 4, 24, 24));
      QFont f("DejaVu Sans Mono");
      f.setPixelSize(9);
      f.setBold(true);
      p.setFont(f);
      p.setPen(QColor(30, 60, 160));
      p.drawText(QRectF(5, 5, 22, 11), Qt::AlignCenter, "1.5");
      p.drawText(QRectF(5, 16, 22, 11), Qt::AlignCenter, "20");
      break;
    }
  }
}

void SetGlyph(QAction* action, Glyph glyph) {
  SetPaintedGlyph(action, [glyph](QPainter& p) { PaintGlyphShape(p, glyph); });
}


// A label whose text runs down the right edge of the workspace; a click on
// it is the e-mail command.
class RotatedLabel : public QWidget {
 public:
  explicit RotatedLabel(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }
  void SetText(const QString& text) {
    text_ = text;
    resize(sizeHint());
    update();
  }
  QString Text() const { return text_; }
  std::function<void()> onClick;
  QSize sizeHint() const override {
    const QFontMetrics fm(font());
    return {fm.height() + 8, fm.horizontalAdvance(text_) + 16};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 225));
    p.setPen(QColor(110, 110, 120));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(0, 0, 170));
    p.translate(width(), 0);
    p.rotate(90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && onClick) onClick();
  }

 private:
  QString text_;
};

// The help picture of the tool bar: a blue disc with a question mark.
QPixmap HelpPicture(int side, qreal ratio) {
  const int pixels = std::max(1, static_cast<int>(std::lround(side * ratio)));
  QPixmap pm(pixels, pixels);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(pixels / 32.0, pixels / 32.0);
  QRadialGradient g(QPointF(12, 10), 20);
  g.setColorAt(0, QColor(120, 170, 245));
  g.setColorAt(1, QColor(20, 70, 170));
  p.setPen(QPen(QColor(15, 40, 110), 1.2));
  p.setBrush(g);
  p.drawEllipse(QRectF(2, 2, 28, 28));
  QFont f("DejaVu Sans");
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, "?");
  p.end();
  pm.setDevicePixelRatio(ratio);
  return pm;
}

QToolButton* ToolButton(QToolBar* bar, QAction* action, QAction** placed = nullptr) {
  auto* button = new QToolButton(bar);
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  // A widget of the bar does not follow the bar's icon size by itself.
  button->setIconSize(bar->iconSize());
  QAction* inBar = bar->addWidget(button);
  if (placed) *placed = inBar;
  return button;
}

}  // namespace

QIcon ProgramIcon() {
  QPixmap pm(64, 64);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 150, 155));
  p.drawRoundedRect(QRectF(36, 6, 22, 52), 3, 3);
  p.setBrush(QColor(200, 160, 110));
  p.drawRect(QRectF(44, 6, 6, 52));
  PaintFlame(p, QRectF(2, 6, 36, 52));
  return QIcon(pm);
}

QString FindCalculator() {
  for (const char* name : {"gnome-calculator", "kcalc", "qalculate-gtk", "galculator", "xcalc"}) {
    const QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty()) return path;
  }
  return {};
}

void RegisterWindowLinks() {
  RegisterGraphWindowLinks();
  RegisterView3DLinks();
  RegisterModel3DWindowLinks();
  RegisterBoundaryFaceLinks();
}

TMDIAppForm::TMDIAppForm(RoadServices& services, const std::string& commandLineProject)
    : road_(*this, services), progress_(this) {
  setObjectName("MDIAppForm");
  ProblemModel& m = Model();
  // The windows are scaled by the program itself, by the screen format the
  // user chose; Qt's device-independent pixels already carry the screen's
  // pixel density underneath, so the two do not stack up twice.
  m.ScreenState.HDPI_Aware = false;
  m.ScreenState.CurrentDPI = 96;
  m.Is3D = false;
  // The window takes the whole screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) resize(screen->availableGeometry().size());
  // The scaling choice of the last run.
  LoadScreenScalingSettings();

  mdi_ = new WorkspaceArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  auto* edge = new RotatedLabel(mdi_);
  edge->setObjectName("Panel18");
  edge->onClick = [this] { Email1Click(); };
  edge->hide();
  Panel18 = edge;
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  StartDirectory = QDir::currentPath();

  ApplyLanguageTexts();  // still English

  // The windows of the subsystems reach each other, the workspace and the
  // help through the links.
  RegisterWindowLinks();
  Links().workspace = [this] { return Workspace(); };
  Links().showHelp = [this](int context) { HandleHelpCommand(context); };
  // Help and hints.
  Links().reportEditorExists = [] { return EditFormExists(); };
  RegisterGraphFigureLinks();
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this, nullptr, nullptr, Qt::ApplicationShortcut);
  connect(f1, &QShortcut::activated, this, [this] {
    int context = 270;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
      const QVariant c = w->property("helpContext");
      if (c.isValid()) {
        context = c.toInt();
        break;
      }
    }
    HandleHelpCommand(context);
  });
  QPalette tips = QToolTip::palette();
  tips.setColor(QPalette::ToolTipBase, QColor(0, 255, 255));
  tips.setColor(QPalette::ToolTipText, Qt::black);
  QToolTip::setPalette(tips);

  // The report writers show their work here; the project files show theirs
  // through the road (SetBusy, ShowDimension).
  ReportBusyCursorHandler() = [this](bool busy) {
    reportBusy_ = busy;
    UpdateCursor();
  };
  // The about box's Example goes through the road, as Open does.
  ExampleOpener() = [this](const std::string& path) {
    return road_.OpenExampleProblem(path) != OpenOutcome::Kept;
  };
  road_.AskOpenReadOnly = [](const std::string& fileName) {
    return ShowMessageBox(fileName + Txt(9003), MsgKind::Confirmation, MbYes | MbNo) == mrYes;
  };

  // Language and dimension of the last run.
  SetLanguage(ReadBoolSetting("TaalInstelling", "TaalInstelling", false, false));
  ApplyLanguageTexts();
  m.Is3D = ReadBoolSetting("Dimensie", "Dimensie", false, false);
  ShowDimension();

  // A project named on the command line.
  if (!commandLineProject.empty() && road_.OpenFromCommandLine(commandLineProject)) SplashDone_ = true;

  // Recent files, folders and the number format.
  road_.Recent().Load(StartDirectory.toStdString());
  MRUGDisplay();
  ReadExampleDirectory(m.ExampleFolder);
  ReadInputDirectory(m.InputFolder);
  // A locale with a separator of its own (neither point nor comma) gets the point.
  SetLocaleSeparator(QLocale().decimalPoint() == QLatin1String(",") ? ',' : '.');
  // Every load and save of the number format shows itself in the status area.
  SetNumberFormatRefresh([this] { TonenDecimaalScheidingsTeken(); });
  LoadNumberFormatSettings();
  // The pixel density the glyphs are drawn for.
  const int dpi = EffectiveDpi(this);
  m.ScreenState.CurrentDPI = dpi;
  m.ScreenState.DPIChanged = dpi > 96;
  // A change of the screen's pixel density (another monitor, another
  // scale) redraws the glyphs for it.
  auto followDpi = [this](QScreen* screen) {
    if (!screen) return;
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { NoteDpi(); });
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, [this] { NoteDpi(); });
  };
  followDpi(QGuiApplication::primaryScreen());
  connect(qApp, &QGuiApplication::screenAdded, this, followDpi);

  // The hints of menu items beside the menu, those of controls in the status area.
  miHint = new TMenuItemHint(this);
  new ControlHintRouter(this, [this](const QString& hint) { statusBar()->showMessage(hint); });
  Links().showNumberFormat = [this] { TonenDecimaalScheidingsTeken(); };
  Links().openCommand = [this] { road_.OpenCommand(); };
  Links().showDimension = [this] { ShowDimension(); };
  Links().setMainCaption = [this](const QString& caption) { setWindowTitle(caption); };
  Links().projectNameIsOwn = [this] { return road_.HasOwnName(); };
  Links().runCommand = [this](WindowCommand command, QWidget* caller, const std::function<void()>& body) {
    return RunWindowCommand(command, caller, body);
  };
  // The end of the session asks as the close box does, when the session
  // lets it ask.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    const bool mayAsk = road_.HoldsUnsaved() && manager.allowsInteraction();
    if (SessionEnding(mayAsk)) {
      if (mayAsk) manager.release();
      close();
    } else if (mayAsk) {
      manager.cancel();
    }
  });
  mdi_->onRightClick = [this] { Achtergrondwerkblad1Click(); };
  mdi_->onMouseMove = [this](QPoint pos, QSize picture) { WerkBladAchtergrondMouseMove(pos, picture); };

  LoadKeyboardSettings();
  // The bars of the window, the menu font and the glyphs at the screen format.
  ScaleFormToScreen(this);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) resize(screen->availableGeometry().size());
  AanpassenFontMenu();
  LoadWorkspaceBackground(mdi_);
  RescaleButtonGlyphs(this);
  RedrawHelpPicture();

  QSettings settings;
  restoreGeometry(settings.value("WindowPositions/MDIAppForm").toByteArray());

  // The version check of the start-up runs in the background and speaks
  // only of a newer version.
  Controlevoornieuwereversie1Click(false);
}

TMDIAppForm::~TMDIAppForm() {
  Links().workspace = nullptr;
  Links().showHelp = nullptr;
  Links().showNumberFormat = nullptr;
  Links().openCommand = nullptr;
  Links().showDimension = nullptr;
  Links().setMainCaption = nullptr;
  Links().projectNameIsOwn = nullptr;
  Links().runCommand = nullptr;
  ExampleOpener() = nullptr;
  Links().reportEditorExists = nullptr;
  SetNumberFormatRefresh(nullptr);
  ReportBusyCursorHandler() = nullptr;
  busyDepth_ = 0;
  reportBusy_ = false;
  UpdateCursor();
}

// ---------------------------------------------------------------------------
// building the window

void TMDIAppForm::BuildMenus() {
  QStyle* st = style();
  auto action = [this](const QString& name, auto slot) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  // An item of a command that touches the problem names its command: the
  // roads settle by its kind, and the tests find every such item by it.
  auto command = [&action](const QString& name, ProblemCommand c, auto slot) {
    QAction* a = action(name, slot);
    a->setProperty(kProblemCommandProperty, static_cast<int>(c));
    return a;
  };
  FileMenu = menuBar()->addMenu(QString());
  Nieuwprobleem1 = command("Nieuwprobleem1", ProblemCommand::New, [this] { road_.NewProblemCommand(); });
  Nieuwprobleem1->setIcon(st->standardIcon(QStyle::SP_FileIcon));
  Nieuwprobleem1->setShortcut(QKeySequence::New);
  OpenItem = command("OpenItem", ProblemCommand::Open, [this] { road_.OpenCommand(); });
  OpenItem->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
  OpenItem->setShortcut(QKeySequence::Open);
  SaveItem = command("SaveItem", ProblemCommand::Save, [this] { road_.SaveCommand(); });
  SaveItem->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
  SaveItem->setShortcut(QKeySequence::Save);
  BewaarAls1 = command("BewaarAls1", ProblemCommand::SaveAs, [this] { road_.SaveAsCommand(); });
  Berekening1 = command("Berekening1", ProblemCommand::Calculate, [this] { road_.Calculate(); });
  SetGlyph(Berekening1, Glyph::Calculate);
  Berekening1->setShortcut(QKeySequence(Qt::Key_F9));
  ExitItem = command("ExitItem", ProblemCommand::Exit, [this] { ExitItemClick(); });
  ExitItem->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
  Wissenlijst1 = action("Wissenlijst1", [this] { Wissenlijst1Click(); });
  FileMenu->addAction(Nieuwprobleem1);
  FileMenu->addAction(OpenItem);
  for (int k = 0; k < 10; ++k) {
    MRUG[static_cast<std::size_t>(k)] = command(QString("MRUG%1").arg(k + 1), ProblemCommand::RecentFile, [this, k] {
      road_.OpenRecentFile(k + 1);
      MRUGDisplay();
    });
    FileMenu->addAction(MRUG[static_cast<std::size_t>(k)]);
  }
  FileMenu->addAction(Wissenlijst1);
  FileMenu->addSeparator();
  FileMenu->addAction(SaveItem);
  FileMenu->addAction(BewaarAls1);
  FileMenu->addSeparator();
  FileMenu->addAction(Berekening1);
  FileMenu->addSeparator();
  FileMenu->addAction(ExitItem);

  InvoerControle1 = menuBar()->addMenu(QString());
  EenofDriedimensionaal1 = action("EenofDriedimensionaal1", [this] { EenofDriedimensionaal1Click(); });
  Beschrijvingprobleem1 = action("Beschrijvingprobleem1", [this] { OpenProblemDescriptionDialog(mdi_); });
  SetGlyph(Beschrijvingprobleem1, Glyph::Description);
  GroothedenLagen = action("GroothedenLagen", [this] { GroothedenLagenClick(); });
  SetGlyph(GroothedenLagen, Glyph::Layers);
  RandvoorwaardenLinkerzijde = action("RandvoorwaardenLinkerzijde", [this] { RandvoorwaardenLinkerzijdeClick(); });
  SetGlyph(RandvoorwaardenLinkerzijde, Glyph::Boundary);
  Stuurgrootheden1 = action("Stuurgrootheden1", [this] { OpenControlQuantitiesForm(mdi_); });
  SetGlyph(Stuurgrootheden1, Glyph::Control);
  Echoinvoergegevens1 = command("Echoinvoergegevens1", ProblemCommand::Echo, [this] { road_.EchoInput(); });
  InvoerControle1->addAction(EenofDriedimensionaal1);
  InvoerControle1->addSeparator();
  InvoerControle1->addAction(Beschrijvingprobleem1);
  InvoerControle1->addAction(GroothedenLagen);
  InvoerControle1->addAction(RandvoorwaardenLinkerzijde);
  InvoerControle1->addAction(Stuurgrootheden1);
  InvoerControle1->addSeparator();
  InvoerControle1->addAction(Echoinvoergegevens1);

  Uitvoer1 = menuBar()->addMenu(QString());
  Numeriek1 = command("Numeriek1", ProblemCommand::NumericalOutput, [this] { road_.NumericalOutput(); });
  SetGlyph(Numeriek1, Glyph::Numbers);
  GrafischeWeergaveRekenresultaten =
      command("GrafischeWeergaveRekenresultaten", ProblemCommand::Graph, [this] { road_.GraphButton(); });
  SetGlyph(GrafischeWeergaveRekenresultaten, Glyph::Graph);
  Grafischeweergaverooster1 =
      command("Grafischeweergaverooster1", ProblemCommand::MeshView, [this] { road_.MeshView(); });
  SetGlyph(Grafischeweergaverooster1, Glyph::Grid);
  Uitvoer1->addAction(Numeriek1);
  Uitvoer1->addAction(GrafischeWeergaveRekenresultaten);
  Uitvoer1->addAction(Grafischeweergaverooster1);

  Opties = menuBar()->addMenu(QString());
  UitvoerNEDERLANDS1 = action("UitvoerNEDERLANDS1", [this] { UitvoerNEDERLANDS1Click(); });
  Calculator1 = action("Calculator1", [this] { Calculator1Click(); });
  Achtergrondwerkblad1 = action("Achtergrondwerkblad1", [this] { Achtergrondwerkblad1Click(); });
  Aanpassenformaatschermen1 = action("Aanpassenformaatschermen1", [this] { Aanpassenformaatschermen1Click(); });
  Uitvoerwetenschappelijkformaat1 =
      action("Uitvoerwetenschappelijkformaat1", [this] { Uitvoerwetenschappelijkformaat1Click(); });
  Opties->addAction(UitvoerNEDERLANDS1);
  Opties->addAction(Uitvoerwetenschappelijkformaat1);
  Opties->addSeparator();
  Opties->addAction(Calculator1);
  Opties->addAction(Achtergrondwerkblad1);
  Opties->addAction(Aanpassenformaatschermen1);

  Help1 = menuBar()->addMenu(QString());
  Hulpindex1 = action("Hulpindex1", [this] { SpeedButton2Click(); });
  Hulpindex1->setIcon(st->standardIcon(QStyle::SP_DialogHelpButton));
  About1 = action("About1", [this] { OpenAboutBox(mdi_); });
  Begrenzingen1 = action("Begrenzingen1", [this] { Begrenzingen1Click(); });
  Email1 = action("Email1", [this] { Email1Click(); });
  Homepage1 = action("Homepage1", [this] { Homepage1Click(); });
  Controlevoornieuwereversie1 =
      action("Controlevoornieuwereversie1", [this] { Controlevoornieuwereversie1Click(true); });
  Help1->addAction(Hulpindex1);
  Help1->addSeparator();
  Help1->addAction(About1);
  Help1->addAction(Begrenzingen1);
  Help1->addSeparator();
  Help1->addAction(Email1);
  Help1->addAction(Homepage1);
  Help1->addAction(Controlevoornieuwereversie1);
}

void TMDIAppForm::BuildToolBar() {
  toolBar_ = addToolBar("Kalorvisto");
  toolBar_->setObjectName("ToolBar");
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(28, 28));
  OpenBtn = ToolButton(toolBar_, OpenItem);
  SaveBtn = ToolButton(toolBar_, SaveItem);
  toolBar_->addSeparator();
  SpeedButton6 = ToolButton(toolBar_, Beschrijvingprobleem1);
  SpeedButton4 = ToolButton(toolBar_, GroothedenLagen);
  SpeedButton3 = ToolButton(toolBar_, RandvoorwaardenLinkerzijde);
  SpeedButton5 = ToolButton(toolBar_, Stuurgrootheden1);
  toolBar_->addSeparator();
  SpeedButton1 = ToolButton(toolBar_, Berekening1);
  toolBar_->addSeparator();
  SpeedButton9 = ToolButton(toolBar_, Numeriek1);
  SpeedButton8 = ToolButton(toolBar_, GrafischeWeergaveRekenresultaten);
  SpeedButton10 = ToolButton(toolBar_, Grafischeweergaverooster1, &gridButton_);
  toolBar_->addSeparator();
  SpeedButton2 = ToolButton(toolBar_, Hulpindex1);
  ExitBtn = ToolButton(toolBar_, ExitItem);
  // The right part: the home-page link and the browser it opens in.
  auto* spacer = new QWidget(toolBar_);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolBar_->addWidget(spacer);
  // The help picture opens the help as the help button does.
  Image2 = new QLabel(toolBar_);
  Image2->setObjectName("Image2");
  Image2->setPixmap(HelpPicture(24, devicePixelRatioF()));
  Image2->setCursor(Qt::PointingHandCursor);
  Image2->setContentsMargins(6, 0, 6, 0);
  Image2->installEventFilter(this);
  toolBar_->addWidget(Image2);
  Label2 = new QLabel(toolBar_);
  Label2->setCursor(Qt::PointingHandCursor);
  connect(Label2, &QLabel::linkActivated, this, [this] { Homepage1Click(); });
  toolBar_->addWidget(Label2);
  RadioButton1 = new QRadioButton(toolBar_);
  RadioButton2 = new QRadioButton(toolBar_);
  RadioButton2->setChecked(true);
  toolBar_->addWidget(RadioButton1);
  toolBar_->addWidget(RadioButton2);
}

void TMDIAppForm::BuildStatusBar() {
  // The keyboard button and the hint label stand in one panel that the bar
  // counts as permanent: the bar then never hides them for a message nor
  // paints the message itself over them; the label shows every hint.
  auto* hintPanel = new QWidget(this);
  auto* hintRow = new QHBoxLayout(hintPanel);
  hintRow->setContentsMargins(0, 0, 0, 0);
  hintLabel_ = new QLabel(hintPanel);
  hintLabel_->setMinimumWidth(300);
  hintRow->addWidget(hintLabel_, 1);
  statusBar()->addPermanentWidget(hintPanel, 1);
  // Every hint reaches the status area.
  connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
    hintLabel_->setText(text.isEmpty() ? LongHint(T(45)) : text);
  });
  Panel9 = new QFrame(this);
  Panel9->setFrameShape(QFrame::StyledPanel);
  auto* numberFormat = new QHBoxLayout(Panel9);
  numberFormat->setContentsMargins(8, 0, 8, 0);
  numberFormat->setSpacing(0);
  Label4 = new QLabel(Panel9);
  QFont bold = Label4->font();
  bold.setBold(true);
  Label4->setFont(bold);
  Label3 = new QLabel(Panel9);
  Label6 = new QLabel(Panel9);
  Label6->setContentsMargins(8, 0, 0, 0);
  numberFormat->addWidget(Label4);
  numberFormat->addWidget(Label3);
  numberFormat->addWidget(Label6);
  statusBar()->addPermanentWidget(Panel9);
  // A click on the indicator opens the number-format dialog.
  Panel9->setCursor(Qt::PointingHandCursor);
  Panel9->installEventFilter(this);
  Panel7 = new QToolButton(this);
  Panel7->setAutoRaise(true);
  Panel7->setCursor(Qt::PointingHandCursor);
  connect(Panel7, &QToolButton::clicked, this, [this] { Aanpassenformaatschermen1Click(); });
  statusBar()->addPermanentWidget(Panel7);
  SpeedButton11 = new QToolButton(this);
  SpeedButton11->setAutoRaise(true);
  SpeedButton11->setText(QString::fromUtf8("\u2328"));
  connect(SpeedButton11, &QToolButton::clicked, this, [this] { SpeedButton11Click(); });
  hintRow->insertWidget(0, SpeedButton11);
  TouchKeyboard1 = new TouchKeyboard(this);
  SpinButton1 = new QWidget(this);
  auto* spin = new QVBoxLayout(SpinButton1);
  spin->setContentsMargins(0, 0, 0, 0);
  spin->setSpacing(0);
  auto* up = new QToolButton(SpinButton1);
  auto* down = new QToolButton(SpinButton1);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  up->setFocusPolicy(Qt::NoFocus);
  down->setFocusPolicy(Qt::NoFocus);
  spin->addWidget(up);
  spin->addWidget(down);
  connect(up, &QToolButton::clicked, this, [this] { SpinButton1UpClick(); });
  connect(down, &QToolButton::clicked, this, [this] { SpinButton1DownClick(); });
  SpinButton1->hide();
  Label5 = new QLabel(this);
  Label5->setFrameShape(QFrame::StyledPanel);
  Label5->setContentsMargins(8, 0, 8, 0);
  statusBar()->addPermanentWidget(Label5);
  Label1 = new QLabel(this);
  Label1->setFrameShape(QFrame::StyledPanel);
  Label1->setContentsMargins(8, 0, 8, 0);
  Label1->setMinimumWidth(90);
  Label1->setAlignment(Qt::AlignCenter);
  statusBar()->addPermanentWidget(Label1);
  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TMDIAppForm::Timer1Timer);
  Timer1->start();
  Timer1Timer();
}

void TMDIAppForm::TonenDecimaalScheidingsTeken() {
  if (ClosingForUpdate()) return;
  Label4->setText(DecimalSeparator() == '.' ? "." : ",");
  Label3->setText(T(1109));
  if (const int name = OutputFormatNameId(NumberFormatSettings().OutputFormat)) Label6->setText(T(name));
  Panel9->setToolTip(T(1108));
  Label3->setToolTip(Panel9->toolTip());
}

void TMDIAppForm::Timer1Timer() { Label1->setText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat)); }

void TMDIAppForm::ShowHint(QAction* action, int captionId, int hintId) {
  if (captionId >= 0) action->setText(T(captionId));
  const QString hint = T(hintId);
  action->setToolTip(ShortHint(hint));
  action->setStatusTip(LongHint(hint));
  action->setProperty("hint", hint);
}

// ---------------------------------------------------------------------------
// language and help

void TMDIAppForm::ApplyLanguageTexts() {
  ProblemModel& m = Model();
  helpFile_ = Q(ChooseHelpFile(IsDutch, QDir::currentPath().toStdString(), StartDirectory.toStdString()));
  SetLanguage(IsDutch);
  // Qt's own dialogs and standard buttons in the same language.
  ApplyQtLanguage(IsDutch);

  FileMenu->setTitle("|| " + T(1));
  FileMenu->setToolTip(T(2));
  ShowHint(Nieuwprobleem1, 3, 4);
  ShowHint(OpenItem, 5, 6);
  ShowHint(SaveItem, 7, 8);
  ShowHint(BewaarAls1, 9, 10);
  ShowHint(Berekening1, 11, 12);
  ShowHint(ExitItem, 13, 14);
  InvoerControle1->setTitle(T(15));
  InvoerControle1->setToolTip(T(16));
  ShowHint(Beschrijvingprobleem1, 17, 18);
  ShowHint(GroothedenLagen, m.Is3D ? 740 : 19, 20);
  ShowHint(RandvoorwaardenLinkerzijde, m.Is3D ? 917 : 21, m.Is3D ? 918 : 22);
  ShowHint(Stuurgrootheden1, 25, 26);
  ShowHint(Echoinvoergegevens1, 27, 28);
  ShowHint(Numeriek1, 29, 30);
  ShowHint(GrafischeWeergaveRekenresultaten, 31, 32);
  Help1->setTitle(T(33));
  Help1->setToolTip(T(1223));
  Hulpindex1->setText(T(34));
  ShowHint(Hulpindex1, -1, 39);
  About1->setText(T(35));
  Opties->setTitle(T(36));
  Opties->setToolTip(T(43));
  ShowHint(UitvoerNEDERLANDS1, 37, 44);
  Uitvoer1->setTitle(T(42));
  hintLabel_->setText(LongHint(T(45)));
  hintLabel_->setToolTip(T(45));
  ShowHint(Calculator1, 46, 47);
  Wissenlijst1->setText(T(1107));
  ShowHint(Wissenlijst1, 1107, 9104);
  ShowHint(EenofDriedimensionaal1, 737, 9105);
  ShowHint(About1, 35, 9103);
  ShowHint(Achtergrondwerkblad1, 48, 49);
  ShowHint(Email1, 50, 51);
  ShowHint(Homepage1, 52, 53);
  ShowHint(Controlevoornieuwereversie1, 54, 55);
  ShowHint(Begrenzingen1, 56, 9102);
  ShowHint(Aanpassenformaatschermen1, 1004, 1001);
  ShowHint(Uitvoerwetenschappelijkformaat1, 1110, 9101);
  mdi_->setToolTip(T(58));
  SpeedButton11->setToolTip(T(1026));
  SpinButton1->setToolTip(T(9106));
  static_cast<RotatedLabel*>(Panel18)->SetText(T(1173));
  Panel18->setToolTip(T(1173) + " (" + Q(MakerEmailAddress()) + ")");
  Image2->setToolTip(ShortHint(T(39)));
  Image2->setStatusTip(LongHint(T(39)));
  Label2->setText("<a href=\"home\">" + T(52).toHtmlEscaped() + "</a>");
  Label2->setToolTip(ShortHint(T(53)));
  RadioButton1->setText(T(1176));
  RadioButton1->setToolTip(T(1174));
  RadioButton2->setText(T(1177));
  RadioButton2->setToolTip(T(1175));
  // The window-format button: the system's display settings when the
  // platform scales the windows, else the screen-format dialog.
  Panel7->setText(m.ScreenState.HDPI_Aware ? T(1169) : T(998));
  Panel7->setToolTip(m.ScreenState.HDPI_Aware ? T(1170) : T(1004));

  // The mesh view: usable in 3D only.
  const QString gridHint = T(863) + T(966);
  Grafischeweergaverooster1->setText(T(969));
  Grafischeweergaverooster1->setToolTip(ShortHint(gridHint));
  Grafischeweergaverooster1->setStatusTip(LongHint(gridHint));
  Grafischeweergaverooster1->setEnabled(m.Is3D);

  // A titled problem keeps its project file in the caption, the example
  // its title.
  SetCaption(CurrentCaption(m.Is3D, m.ProjectName, m.ExampleLoaded));
  Label5->setText(Q(DimensionIndicator(m.Is3D)));
  MRUGDisplay();
  TonenDecimaalScheidingsTeken();
}

void TMDIAppForm::UitvoerNEDERLANDS1Click() {
  SetLanguage(!IsDutch);
  WriteBoolSetting("TaalInstelling", "TaalInstelling", IsDutch);
  ApplyLanguageTexts();
  // Every open window takes the new language at once: the event reaches
  // every window inside the workspace and every dialog of the main window,
  // and the windows that stand on their own get it too.
  QEvent languageChange(QEvent::LanguageChange);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!w->parentWidget() && w != this) QCoreApplication::sendEvent(w, &languageChange);
  QCoreApplication::sendEvent(mdi_, &languageChange);
  for (QObject* child : children())
    if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow()) QCoreApplication::sendEvent(w, &languageChange);
  // Qt's own translation, installed or removed along, queued the same event
  // for every window: each has taken the switch already, and a second one
  // would only redraw them all again.
  QCoreApplication::removePostedEvents(nullptr, QEvent::LanguageChange);
  ShowMessageBox(Txt(62), MsgKind::Information, MbOK);
}

void TMDIAppForm::HandleHelpCommand(int context) { ShowHelp(this, helpFile_, context); }

void TMDIAppForm::SpeedButton2Click() { ShowHelp(this, helpFile_, 0); }

// ---------------------------------------------------------------------------
// activation and shut-down

bool TMDIAppForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FormActivate();
  // The window moved to a screen of another pixel density.
  if (e->type() == QEvent::ScreenChangeInternal) NoteDpi();
  return QMainWindow::event(e);
}

void TMDIAppForm::FormActivate() {
  if (!SplashDone_) {
    OpenAboutBox(mdi_);
    SplashDone_ = true;
  }
  EenofDriedimensionaal1->setVisible(true);
  EenofDriedimensionaal1->setText(T(737));
  const bool is3D = Model().Is3D;
  ShowHint(RandvoorwaardenLinkerzijde, is3D ? 917 : 21, is3D ? 918 : 22);
}

void TMDIAppForm::ExitItemClick() {
  // With nothing to lose, the warning of old; with something, the questions
  // about it, which the closing asks.
  if (!road_.HoldsUnsaved() && ShowMessageBox(Txt(61), MsgKind::Warning, MbYes | MbNo) != mrYes) return;
  exitRequested_ = true;
  close();
  exitRequested_ = false;
}

bool TMDIAppForm::SessionEnding(bool mayAsk) {
  // Without the right to ask, a program holding nothing unsaved goes; one
  // holding something is left as it is for the session to end.
  if (!road_.HoldsUnsaved()) return true;
  if (!mayAsk) return false;
  // A command at work ends first; the closing that follows asks its
  // questions then.
  if (road_.CommandAtWork()) return CloseAfterTheCommand();
  if (!road_.MayEndProgram()) return false;
  endAnswered_ = true;
  return true;
}

bool TMDIAppForm::CloseAfterTheCommand() {
  if (closeAfterCommand_) return true;
  if (road_.Calculating()) {
    if (ShowMessageBox(Txt(kStopRunToCloseText), MsgKind::Confirmation, MbYes | MbNo) != mrYes) return false;
    // As Escape does: the run notices it at its next step and ends.
    Model().StopRequested = true;
  }
  closeAfterCommand_ = true;
  return true;
}

void TMDIAppForm::CommandsEnded() {
  if (!closeAfterCommand_) return;
  // From the event loop, once the command's last window work is done.
  QTimer::singleShot(0, this, [this] {
    if (closeAfterCommand_ && !road_.CommandAtWork()) close();
  });
}

void TMDIAppForm::closeEvent(QCloseEvent* event) {
  // A command at work holds the problem (a run, a dialog it waits on):
  // nothing may reset the problem under it, so the close waits for it.
  if (road_.CommandAtWork()) {
    event->ignore();
    CloseAfterTheCommand();
    return;
  }
  closeAfterCommand_ = false;
  // The close box asks as Exit does: a form holding unconfirmed input, a
  // changed problem and a changed report are asked about, and only the
  // answers that let the program go end it.
  const bool answered = std::exchange(endAnswered_, false);
  if (!answered && !road_.MayEndProgram()) {
    event->ignore();
    return;
  }
  if (exitRequested_) FreeModel3DArrays();
  WriteBoolSetting("Dimensie", "Dimensie", Model().Is3D);
  NewProblem();
  road_.Recent().Store(StartDirectory.toStdString());
  SaveKeyboardSettings();
  QSettings settings;
  settings.setValue("WindowPositions/MDIAppForm", saveGeometry());
  CloseAllHelpWindows();
  CloseProgress();
  event->accept();
}

void TMDIAppForm::FreeModel3DArrays() {
  TData3D& d = Model().Data3D;
  d.RasterCoordinaten.clear();
  d.Points.clear();
  d.Labda.clear();
  d.SW.clear();
  d.SM.clear();
  d.StartTemp.clear();
  d.LabdaN.clear();
  d.SWN.clear();
  d.CategorieNummer.clear();
  d.CategorieBeschrijvingen.clear();
  d.PrismaVorm.clear();
  d.PrismaVormCategorie.clear();
  d.CilinderCategorie.clear();
  d.LagenVormCategorie.clear();
  d.CilinderVorm = {};
  d.TekenenKnopen.clear();
  d.TekenenCategorie.clear();
  d.RandKnoopXr.clear();
  d.RandKnoopYr.clear();
  d.RandKnoopZr.clear();
  d.LagenVorm = {};
  d.TN3D.clear();
  d.NCategorien = 0;
  Model().BoundaryConditions.clear();
}

// ---------------------------------------------------------------------------
// commands

void TMDIAppForm::Calculator1Click() {
  const QString calculator = FindCalculator();
  // Started with an argument list of its own, never through a shell.
  if (!calculator.isEmpty() && QProcess::startDetached(calculator, QStringList())) return;
  QApplication::beep();
  ShowMessageBox(Txt(70), MsgKind::Warning, MbOK);
}

void TMDIAppForm::EenofDriedimensionaal1Click() {
  CloseAboutBox();
  // The user may keep an open one open (No to the emergency-closure question).
  if (DravikRekenDimensie && DravikRekenDimensie->isVisible() && !DravikRekenDimensie->close()) return;
  DravikRekenDimensie = new TDravikRekenDimensie(this, [this] { DimensionApplied(); },
                                                 [this](bool to3D) {
                                                   // The question comes first: Cancel keeps every window.
                                                   dimensionSwitching_ = road_.MayChangeDimension() &&
                                                                         CloseWindowsOfOtherDimension(to3D);
                                                   return dimensionSwitching_;
                                                 });
  DravikRekenDimensie->show();
}

void TMDIAppForm::DimensionApplied() {
  const bool is3D = Model().Is3D;
  if (!is3D) Close3DWindows();
  if (dimensionSwitching_) road_.DimensionSwitched();
  dimensionSwitching_ = false;
  shownIs3D_ = is3D;
  SetCaption(DimensionChoiceCaption(is3D));
  GroothedenLagen->setText(Q(LayersItemCaption(is3D)));
  gridButton_->setVisible(true);
  Grafischeweergaverooster1->setEnabled(is3D);
  Label5->setText(Q(DimensionChoiceIndicator(is3D)));
  ShowHint(RandvoorwaardenLinkerzijde, is3D ? 917 : 21, is3D ? 918 : 22);
}

void TMDIAppForm::GroothedenLagenClick() {
  ProblemModel& m = Model();
  if (AboutBoxExists()) CloseAboutBox();
  // The forms clear ResultsValid as they open; a form the user went back to
  // instead (one open over the same data) leaves everything as it was.
  if (m.Is3D) {
    const QList<QMdiSubWindow*> before = mdi_->subWindowList(QMdiArea::CreationOrder);
    Links().openModel3DForm();
    const QList<QMdiSubWindow*> after = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (!after.isEmpty() && !before.contains(after.back())) {
      m.GraphForInput = true;
      MarkNewestWindowAs3D();
    }
  } else {
    OpenLayersForm(mdi_);
  }
}

void TMDIAppForm::RandvoorwaardenLinkerzijdeClick() {
  // The form clears ResultsValid and sets GraphForInput itself; nothing
  // opens when the user goes back to a form open over the same data.
  if (!OpenBoundaryConditionsForm(mdi_)) return;
  // In 3D the faces are shown while their loads are entered, in a view
  // beside the form rather than over its fields.
  if (Model().Is3D) {
    road_.MeshView();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (!windows.isEmpty()) PlaceWindowBesideBoundaryForm(windows.back());
  }
}

void TMDIAppForm::Wissenlijst1Click() {
  if (VerwijderenBestandenLijst) VerwijderenBestandenLijst->close();
  VerwijderenBestandenLijst = new TVerwijderenBestandenLijst(road_.Recent(), [this] { MRUGDisplay(); });
  VerwijderenBestandenLijst->show();
}

void TMDIAppForm::MRUGDisplay() {
  const auto items = road_.Recent().MenuItems([](const std::string& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
  });
  Wissenlijst1->setVisible(road_.Recent().ClearListVisible());
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction* a = MRUG[i];
    a->setVisible(items[i].visible);
    a->setText(Q(items[i].caption));
    a->setStatusTip(Q(items[i].hint));
    a->setToolTip(Q(items[i].hint));
    a->setIcon(items[i].visible && items[i].grey ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
  }
}

// ---------------------------------------------------------------------------
// RoadWindows

namespace {

QStringList DialogFilters() {
  QStringList filters;
  for (const ProjectFileFilter& f : SetProjectFileFilters().Entries) filters << Q(f.Description);
  return filters;
}

}  // namespace

std::optional<std::string> TMDIAppForm::AskSavePath(int filterIndex) {
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QStringList filters = DialogFilters();
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
  dialog.setDefaultSuffix(filterIndex == 2 ? "Kalorvisto3D" : "Kalorvisto");
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
    dialog.setDefaultSuffix(f == filters.value(1) ? "Kalorvisto3D" : "Kalorvisto");
  });
  // The example's folder is not the user's: its Save As starts where the
  // user's projects are, as the open dialog does.
  if (road_.NamedAfterTheExample()) {
    std::string folder;
    ReadInputDirectory(folder);
    if (QDir(Q(folder)).exists()) dialog.setDirectory(Q(folder));
  } else if (!IsUntitled(Model().ProjectName)) {
    dialog.setDirectory(Q(FolderOf(Model().ProjectName)));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

OpenAnswer TMDIAppForm::AskOpenPath(int filterIndex) {
  std::string folder;
  ReadInputDirectory(folder);
  QDir dir(Q(folder));
  if (!dir.exists()) QDir().mkpath(dir.path());
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QStringList filters = DialogFilters();
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
  dialog.setDirectory(dir);
  OpenAnswer answer;
  answer.confirmed = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (answer.confirmed) lastOpenName_ = dialog.selectedFiles().first();
  answer.path = lastOpenName_.toStdString();
  answer.filterIndex = filters.indexOf(dialog.selectedNameFilter()) + 1;
  if (answer.filterIndex < 1) answer.filterIndex = 1;
  return answer;
}

bool TMDIAppForm::ReportEditorVisible() { return kalorvisto::ReportEditorVisible(); }
bool TMDIAppForm::ReportEditorOpen() { return kalorvisto::ReportEditorExists(); }
void TMDIAppForm::CloseReportEditor() { kalorvisto::CloseReportEditor(); }
void TMDIAppForm::CloseReportEditorBeforeReport(const std::string& reportFile) {
  kalorvisto::CloseReportEditorBeforeReport(Q(reportFile));
}
void TMDIAppForm::OpenReportEditor(const std::string& reportFile) {
  OpenReportEditorWindow(mdi_, Q(reportFile));
  report3D_ = Model().Is3D;
}
void TMDIAppForm::OpenGraphWindow() { kalorvisto::OpenGraphWindow(mdi_); }
void TMDIAppForm::Close3DView() { kalorvisto::Close3DView(); }
void TMDIAppForm::Open3DView() {
  Open3DViewWindow(mdi_);
  MarkNewestWindowAs3D();
}
bool TMDIAppForm::VisibilityWindowExists() { return kalorvisto::VisibilityWindowExists(); }
void TMDIAppForm::OpenVisibilityWindow() {
  kalorvisto::OpenVisibilityWindow(mdi_);
  MarkNewestWindowAs3D();
}

// The windows of a 3D problem are marked when they open, so that a switch
// to 1D (by the dimension dialog or by opening a 1D project) closes them
// together with a report of a 3D calculation.
void TMDIAppForm::MarkNewestWindowAs3D() {
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
  if (!windows.isEmpty()) windows.back()->setProperty("kalorvisto3D", true);
}

namespace {

// An input form closes as it stands, without its emergency question: what
// it holds is in the model.
template <class Form>
void CloseFormAsItStands(Form* form) {
  if (!form) return;
  form->EmergencyClose = false;
  CloseWorkspaceChild(form);
}

}  // namespace

void TMDIAppForm::Close3DWindows() {
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (w->property("kalorvisto3D").toBool() && w->isVisible()) w->close();
  // The boundary form on the six faces and a graph of a 3D node, category
  // or face belong to the 3D problem as well.
  if (Randvoorwaarden && Randvoorwaarden->Is3D()) CloseFormAsItStands(Randvoorwaarden.data());
  if (Form2 && Form2->OpenedIn3D()) kalorvisto::CloseGraphWindow();
  if (report3D_ && kalorvisto::ReportEditorExists()) kalorvisto::CloseReportEditor();
  report3D_ = false;
}

// The windows of a 1D problem: the layers form, the boundary form on the
// two sides, a graph of the layered section and the report of a 1D
// calculation.
void TMDIAppForm::Close1DWindows() {
  CloseFormAsItStands(Form4.data());
  if (Randvoorwaarden && !Randvoorwaarden->Is3D()) CloseFormAsItStands(Randvoorwaarden.data());
  if (Form2 && !Form2->OpenedIn3D()) kalorvisto::CloseGraphWindow();
  if (!report3D_ && kalorvisto::ReportEditorExists()) kalorvisto::CloseReportEditor();
}

bool TMDIAppForm::CloseWindowsOfOtherDimension(bool to3D) {
  if (kalorvisto::ReportEditorExists() && report3D_ != to3D) {
    kalorvisto::CloseReportEditor();
    // Cancel in the editor's question keeps its text and the dimension.
    if (kalorvisto::ReportEditorExists()) return false;
  }
  if (to3D)
    Close1DWindows();
  else
    Close3DWindows();
  // The control form offers the schemes of the dimension it was opened in.
  CloseFormAsItStands(Stuurgrootheden.data());
  return true;
}
CalculationProgress& TMDIAppForm::StartProgress() { return progress_.Start(); }
void TMDIAppForm::CloseProgress() {
  progress_.Close();
  // A road that ends here may have left the report writers' hourglass on.
  reportBusy_ = false;
  UpdateCursor();
}
void TMDIAppForm::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void TMDIAppForm::ShowDimension() {
  const bool is3D = Model().Is3D;
  if (!is3D) Close3DWindows();
  // A project of the other dimension was read: the windows of the one left
  // go (an editor whose text the user keeps stays open).
  if (shownIs3D_ && *shownIs3D_ != is3D) {
    if (is3D) Close1DWindows();
    CloseFormAsItStands(Stuurgrootheden.data());
  }
  shownIs3D_ = is3D;
  gridButton_->setVisible(is3D);
  Grafischeweergaverooster1->setEnabled(is3D);
  Label5->setText(Q(DimensionIndicator(is3D)));
  GroothedenLagen->setText(Q(LayersItemCaption(is3D)));
}

void TMDIAppForm::SetBusy(bool busy) {
  if (busy)
    ++busyDepth_;
  else if (busyDepth_ > 0)
    --busyDepth_;
  UpdateCursor();
}

// The hourglass while a command, a file routine or the report writers work;
// kept as a state, not a stack, so a stop in between (Escape restores the
// normal cursor itself) cannot leave it on.
void TMDIAppForm::UpdateCursor() {
  const bool busy = busyDepth_ > 0 || reportBusy_;
  if (busy && !QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!busy)
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void TMDIAppForm::ProcessEvents() { QApplication::processEvents(); }
void TMDIAppForm::CloseAboutBox() { kalorvisto::CloseAboutBox(); }

void TMDIAppForm::CloseAllChildren() {
  const QList<QMdiSubWindow*> children = mdi_->subWindowList(QMdiArea::CreationOrder);
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->close();
}

void TMDIAppForm::CloseResultWindows() {
  kalorvisto::CloseGraphWindow();
  kalorvisto::Close3DView();
  CloseViewSettingsWindow();
}

void TMDIAppForm::ShowRecentFiles() { MRUGDisplay(); }

bool TMDIAppForm::SettleInputForms() { return kalorvisto::SettleInputForms(); }
bool TMDIAppForm::SettleAndCloseInputForms() { return kalorvisto::SettleAndCloseInputForms(); }
bool TMDIAppForm::SettleInputFormsBeside(const void* caller) {
  // The handle is the window the command came from (RunWindowCommand).
  return kalorvisto::SettleInputFormsBeside(static_cast<const QWidget*>(caller));
}
bool TMDIAppForm::InputFormsHoldUnconfirmedInput() { return AnyInputFormHoldsUnconfirmedInput(); }

bool TMDIAppForm::AskReportEditorToClose(const std::string& reportFile) {
  return kalorvisto::AskReportEditorToClose(Q(reportFile));
}
bool TMDIAppForm::CloseReportEditorAsAnswered(const std::string&) { return kalorvisto::CloseReportEditorAsAnswered(); }
void TMDIAppForm::ForgetReportEditorAnswer() { kalorvisto::ForgetReportEditorAnswer(); }
bool TMDIAppForm::ReportEditorHoldsChanges() { return kalorvisto::ReportEditorHoldsChanges(); }

bool TMDIAppForm::CloseReportOfUntitledProblem() {
  if (!ReportEditorShowsUntitledReport()) return true;
  kalorvisto::CloseReportEditor();
  return !kalorvisto::ReportEditorExists();
}

bool TMDIAppForm::RunWindowCommand(WindowCommand command, QWidget* caller, const std::function<void()>& body) {
  ProblemCommand c = ProblemCommand::Print3DView;
  switch (command) {
    case WindowCommand::Print3DView: c = ProblemCommand::Print3DView; break;
    case WindowCommand::Record3DAnimation: c = ProblemCommand::Record3DAnimation; break;
    case WindowCommand::Copy3DView: c = ProblemCommand::Copy3DView; break;
    case WindowCommand::PrintGraph: c = ProblemCommand::PrintGraph; break;
    case WindowCommand::CopyGraph: c = ProblemCommand::CopyGraph; break;
    case WindowCommand::SaveViewSettings: c = ProblemCommand::SaveViewSettings; break;
    case WindowCommand::ModelFormGridView: c = ProblemCommand::ModelFormGridView; break;
    case WindowCommand::ModelFormGeneratedGrid: c = ProblemCommand::ModelFormGeneratedGrid; break;
  }
  // A form given up or taken closes the views it opened: a command of such
  // a view has nothing left to work on.
  const QPointer<QWidget> alive(caller);
  bool ran = false;
  road_.Run(
      c,
      [&] {
        if (caller && (!alive || !alive->isVisible())) return;
        if (body) body();
        // The model form's view of its mesh is the main window's mesh view.
        if (command == WindowCommand::ModelFormGridView) road_.MeshViewBody();
        ran = true;
      },
      caller);
  return ran;
}

// ---------------------------------------------------------------------------
// number format, screen format, background, limits and the web

void TMDIAppForm::WerkBladAchtergrondMouseMove(QPoint pos, QSize picture) {
  Label5->setVisible(!Label5->text().trimmed().isEmpty());
  if (pos.x() >= std::lround(0.994 * picture.width())) {
    Panel18->resize(Panel18->sizeHint());
    // From half the height down, and pulled up as far as its text needs to
    // stay whole on a low workspace.
    const int top = std::min(static_cast<int>(std::lround(picture.height() / 2.0)),
                             std::max(0, picture.height() - Panel18->height()));
    Panel18->move(mdi_->viewport()->width() - Panel18->width(), top);
    Panel18->show();
    Panel18->raise();
  } else {
    Panel18->hide();
  }
}

bool TMDIAppForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel9 && event->type() == QEvent::MouseButtonRelease) Uitvoerwetenschappelijkformaat1Click();
  if (watched == Image2 && event->type() == QEvent::MouseButtonRelease) SpeedButton2Click();
  return QMainWindow::eventFilter(watched, event);
}

void TMDIAppForm::Uitvoerwetenschappelijkformaat1Click() { OpenNumberFormatDialog(mdi_); }

void TMDIAppForm::Aanpassenformaatschermen1Click() {
  // The window keeps its scale while the dialog is open (each scaling starts
  // from the design size, so nothing needs undoing first); OK scales it to
  // the new choice, Cancel leaves it as it was.
  OpenScreenFormatDialog(mdi_, [this] { ApplyScreenFormat(); });
}

void TMDIAppForm::RedrawHelpPicture() {
  const int side = static_cast<int>(std::lround(24 * AppliedScaleFactor(this)));
  Image2->setPixmap(HelpPicture(side, Model().ScreenState.CurrentDPI / double(DesignDPI)));
}

void TMDIAppForm::ApplyScreenFormat() {
  ScaleFormToScreen(this);
  AanpassenFontMenu();
  RescaleButtonGlyphs(this);
  RedrawHelpPicture();
  // Over the whole screen: maximized, so that its frame is the desktop's
  // business and the status area stays on the screen.
  if (isVisible())
    showMaximized();
  else if (const QScreen* screen = QGuiApplication::primaryScreen())
    resize(screen->availableGeometry().size());
}

void TMDIAppForm::NoteDpi() {
  const int dpi = EffectiveDpi(this);
  if (dpi != Model().ScreenState.CurrentDPI) FormAfterMonitorDpiChanged(dpi);
}

void TMDIAppForm::FormAfterMonitorDpiChanged(int newDpi) {
  Model().ScreenState.CurrentDPI = newDpi;
  Model().ScreenState.DPIChanged = true;
  RescaleButtonGlyphs(this);
  RedrawHelpPicture();
}

void TMDIAppForm::AanpassenFontMenu() {
  if (Model().ScreenState.HDPI_Aware) return;
  const ScreenScalingTyp& s = ScreenScaling();
  const double factor =
      (s.AutomatischeSchermVerhouding ? s.ScreenHeight : s.SchermHoogteVerhouding) / double(DesignScreenHeight);
  const MenuFont font = MenuFontFor(factor);
  QFont f(QString::fromStdString(font.family));
  f.setPointSize(std::max(6, font.pointSize));
  menuBar()->setFont(f);
  // The menus open as windows of their own: they take the font each.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) menu->setFont(f);
  // The bar lays itself out again for the new font; the File menu's caption
  // needs no extra blank to make it do so, and keeps the one the language set.
}

void TMDIAppForm::Achtergrondwerkblad1Click() { OpenBackgroundDialog(mdi_, this); }

void TMDIAppForm::Begrenzingen1Click() { OpenLimitsWindow(mdi_); }

void TMDIAppForm::Controlevoornieuwereversie1Click(bool started) {
  VersionCheckHooks hooks;
  hooks.exitProgram = [this] {
    ExitItemClick();
    return !isVisible();
  };
  hooks.openHomePage = [this] { Homepage1Click(); };
  kalorvisto::Controlevoornieuwereversie1Click(this, started, hooks);
}

void TMDIAppForm::Homepage1Click() {
  // A program closing for an update leaves no window behind to show it in.
  kalorvisto::Homepage1Click(mdi_, RadioButton1->isChecked() && isVisible());
}

void TMDIAppForm::Email1Click() {
  Email1->setStatusTip(T(726));
  Email1->setProperty("hint", T(726));
  kalorvisto::Email1Click();
}

// ---------------------------------------------------------------------------
// touch keyboard

void TMDIAppForm::ShowKeyboardAt(int width, int height) {
  TouchKeyboard1->resize(width, height);
  TouchKeyboard1->show();
  SpinButton1->show();
  TouchKeyboard1->raise();
  SpinButton1->raise();
  FormResize();
}

void TMDIAppForm::SpeedButton11Click() {
  TouchKeyBoardVisible = !TouchKeyBoardVisible;
  if (TouchKeyBoardVisible) {
    const KeyboardSize size = ZoomedKeyboardSize(ZoomFactorKeyBoard);
    ShowKeyboardAt(size.width, size.height);
  } else {
    TouchKeyboard1->hide();
    SpinButton1->hide();
  }
}

void TMDIAppForm::SpinButton1UpClick() {
  const KeyboardZoom z = ZoomKeyboardUp(ZoomFactorKeyBoard, {TouchKeyboard1->width(), TouchKeyboard1->height()},
                                        width(), height());
  ZoomFactorKeyBoard = z.zoom;
  TouchKeyboard1->resize(z.size.width, z.size.height);
  FormResize();
}

void TMDIAppForm::SpinButton1DownClick() {
  const KeyboardZoom z = ZoomKeyboardDown(ZoomFactorKeyBoard, {TouchKeyboard1->width(), TouchKeyboard1->height()},
                                          width(), height());
  ZoomFactorKeyBoard = z.zoom;
  TouchKeyboard1->resize(z.size.width, z.size.height);
  FormResize();
}

void TMDIAppForm::FormResize() {
  if (!TouchKeyboard1) return;
  const KeyboardPlace place = PlaceKeyboard({TouchKeyboard1->width(), TouchKeyboard1->height()}, width(), height(),
                                            statusBar()->height());
  TouchKeyboard1->move(place.left, place.top);
  SpinButton1->adjustSize();
  SpinButton1->move(place.left - SpinButton1->width() - 2, place.top);
}

void TMDIAppForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TMDIAppForm::LoadKeyboardSettings() {
  ZoomFactorKeyBoard = 1.0;
  TouchKeyBoardVisible = false;
  if (Settings().SubkeyExists(kSettingsRoot, "KeyboardAfmetingen")) {
    // A zoom that cannot be right (below 1, absurdly large, not a number)
    // gives the base size rather than a keyboard off the screen.
    ZoomFactorKeyBoard = ReadDoubleSettingInRange("KeyboardAfmetingen", "ZoomFactorKeyBoard", 1.0, 10.0, 1.0, 1.0);
    TouchKeyBoardVisible = ReadBoolSetting("KeyboardAfmetingen", "TouchKeyBoardVisible", false, false);
  }
  if (TouchKeyBoardVisible) {
    const KeyboardSize size = ZoomedKeyboardSize(ZoomFactorKeyBoard);
    ShowKeyboardAt(size.width, size.height);
  }
}

void TMDIAppForm::SaveKeyboardSettings() {
  WriteDoubleSetting("KeyboardAfmetingen", "ZoomFactorKeyBoard", ZoomFactorKeyBoard);
  WriteBoolSetting("KeyboardAfmetingen", "TouchKeyBoardVisible", TouchKeyBoardVisible);
}

}  // namespace kalorvisto
