// The program's main window: its start in the start-up order, its language
// and help, and its activation. Its other parts each have a file of their
// own beside this one (main_window_*.cpp).
#include "app/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>

#include "app/ui/about_box.h"
#include "app/ui/background_dialog.h"
#include "app/ui/child_windows.h"
#include "app/ui/edge_label.h"
#include "app/ui/hint_routing.h"
#include "app/ui/small_dialogs.h"
#include "graphs/ui/graph_figure_links.h"
#include "graphs/ui/graph_window.h"
#include "input/ui/boundary_face_pages.h"
#include "model3d/ui/model3d_links.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/form_scaling.h"
#include "platform/ui/qt_translation.h"
#include "platform/ui/touch_keyboard.h"
#include "platform/ui/window_links.h"
#include "report/report_writer.h"
#include "report/ui/report_editor.h"
#include "shell/folder_settings.h"
#include "shell/help_file.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project_caption.h"
#include "shell/screen_format.h"
#include "shell/text_table.h"
#include "shell/version_check.h"

namespace kalorvisto {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString T(int id) { return Q(Txt(id)); }

}  // namespace

void RegisterWindowLinks() {
  RegisterGraphWindowLinks();
  RegisterView3DLinks();
  RegisterModel3DWindowLinks();
  RegisterBoundaryFaceLinks();
}

TMDIAppForm::TMDIAppForm(RoadServices& services, const std::string& commandLineProject)
    : road_(*this, services), progress_(this) {
  setObjectName("MDIAppForm");
  StartAtTheWholeScreen();
  BuildWorkspace();
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  StartDirectory = QDir::currentPath();
  ApplyLanguageTexts();  // still English
  LinkTheSubsystemsAndTheHelp();
  LinkTheRoadsToTheWindows();
  TakeUpTheLastRun(commandLineProject);
  FollowThePixelDensity();
  RouteTheHints();
  LinkTheMainWindow();
  FollowTheEndOfTheSession();
  ShowAtTheScreenFormat();
  // The version check of the start-up runs in the background and speaks
  // only of a newer version.
  Controlevoornieuwereversie1Click(false);
}

// The screen state, the dimension and the size before anything is built.
void TMDIAppForm::StartAtTheWholeScreen() {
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
}

// The workspace with its picture, the e-mail label at its right edge, and
// what a click and the pointer do over the picture.
void TMDIAppForm::BuildWorkspace() {
  mdi_ = new WorkspaceArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  auto* edge = new RotatedLabel(mdi_);
  edge->setObjectName("Panel18");
  edge->onClick = [this] { Email1Click(); };
  edge->hide();
  Panel18 = edge;
  mdi_->onRightClick = [this] { Achtergrondwerkblad1Click(); };
  mdi_->onMouseMove = [this](QPoint pos, QSize picture) { WerkBladAchtergrondMouseMove(pos, picture); };
}

void TMDIAppForm::LinkTheSubsystemsAndTheHelp() {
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
}

void TMDIAppForm::LinkTheRoadsToTheWindows() {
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
}

// The language, the dimension, the recent files, the folders and the
// number format of the last run, and a project named on the command line.
void TMDIAppForm::TakeUpTheLastRun(const std::string& commandLineProject) {
  ProblemModel& m = Model();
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
  // Every load and save of the number format shows itself in the status
  // area, and an open graph writes its captions with the new separator.
  SetNumberFormatRefresh([this] {
    TonenDecimaalScheidingsTeken();
    QEvent localeChange(QEvent::LocaleChange);
    for (TForm2* graph : mdi_->findChildren<TForm2*>()) QCoreApplication::sendEvent(graph, &localeChange);
  });
  LoadNumberFormatSettings();
}

void TMDIAppForm::FollowThePixelDensity() {
  ProblemModel& m = Model();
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
}

void TMDIAppForm::RouteTheHints() {
  // The hints of menu items beside the menu, those of controls in the status area.
  miHint = new TMenuItemHint(this);
  new ControlHintRouter(this, [this](const QString& hint) { statusBar()->showMessage(hint); });
}

// What other windows reach of the main window through the links.
void TMDIAppForm::LinkTheMainWindow() {
  Links().showNumberFormat = [this] { TonenDecimaalScheidingsTeken(); };
  Links().openCommand = [this] { road_.OpenCommand(); };
  Links().showDimension = [this] { ShowDimension(); };
  Links().setMainCaption = [this](const QString& caption) { setWindowTitle(caption); };
  Links().projectNameIsOwn = [this] { return road_.HasOwnName(); };
  Links().runCommand = [this](ProblemCommand command, QWidget* caller, const std::function<void()>& body) {
    return RunWindowCommand(command, caller, body);
  };
  Links().showMeshView = [this] { road_.MeshViewBody(); };
  Links().reopen3DView = [this](bool temperatures) { Reopen3DView(temperatures); };
  Links().writeViewChoices = [this] { road_.WriteViewChoices(); };
}

// The window as the screen format and the last run leave it.
void TMDIAppForm::ShowAtTheScreenFormat() {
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
  Links().writeViewChoices = nullptr;
  ExampleOpener() = nullptr;
  Links().reportEditorExists = nullptr;
  SetNumberFormatRefresh(nullptr);
  ReportBusyCursorHandler() = nullptr;
  busyDepth_ = 0;
  reportBusy_ = false;
  UpdateCursor();
}

void TMDIAppForm::ApplyLanguageTexts() {
  ProblemModel& m = Model();
  helpFile_ = Q(ChooseHelpFile(IsDutch, QDir::currentPath().toStdString(), StartDirectory.toStdString()));
  SetLanguage(IsDutch);
  // Qt's own dialogs and standard buttons in the same language.
  ApplyQtLanguage(IsDutch);

  ApplyMenuTexts();
  // In 3D the layers item opens the 3D model and the boundary item the faces.
  ShowHint(GroothedenLagen, m.Is3D ? 740 : 19, 20);
  ShowHint(RandvoorwaardenLinkerzijde, m.Is3D ? 917 : 21, m.Is3D ? 918 : 22);
  hintLabel_->SetHint(LongHint(T(45)));
  hintLabel_->SetIdleTip(T(45));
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

}  // namespace kalorvisto
