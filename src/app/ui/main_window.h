#pragma once
// The program's main window: a multi-document workspace with the menus,
// tool buttons and status area of the program, the recent-files list, the
// language switch and the routing of help requests. The commands that touch
// the project and the calculation go to the CalculationRoad controller; the
// window answers the controller's questions as its RoadWindows.
//
// Its parts each have a file: main_window.cpp (the start, the language and
// help, the activation), main_window_menus.cpp (the menu table),
// main_window_bars.cpp (tool bar and status area), main_window_pictures.cpp
// (the glyphs and icons it draws), main_window_road_windows.cpp (the
// windows the roads call), main_window_input_commands.cpp (the Input menu's
// windows), main_window_periphery.cpp (home page, e-mail, background,
// number format, limits, version check, calculator),
// main_window_screen.cpp (screen format and pixel density),
// main_window_keyboard.cpp (touch keyboard) and main_window_closing.cpp
// (the program's end).
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "app/calculation_road.h"
#include "app/ui/progress_window.h"
#include "app/ui/workspace_area.h"
#include "platform/ui/window_links.h"

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QRadioButton;

namespace kalorvisto {

class HintLine;
class TMenuItemHint;
class TouchKeyboard;

class TMDIAppForm : public QMainWindow, public RoadWindows {
  Q_OBJECT
 public:
  // Creates the window in the start-up order: settings, language, dimension,
  // the project named on the command line (commandLineProject, taken as
  // given; empty: none), the recent files, the folders and number format.
  explicit TMDIAppForm(RoadServices& services, const std::string& commandLineProject = {});
  ~TMDIAppForm() override;

  // ---- the language and help ----
  void ApplyLanguageTexts();
  void UitvoerNEDERLANDS1Click();  // the language command
  // A help request of any window: context topic `context` of the help file.
  void HandleHelpCommand(int context);
  void SpeedButton2Click();  // the help file at its start page
  QString HelpFile() const { return helpFile_; }

  // ---- commands ----
  void ExitItemClick();
  // The session ends (a logout): true when the program may close now, the
  // user having answered every question (mayAsk: the session lets it ask);
  // false keeps it open.
  bool SessionEnding(bool mayAsk);
  void Calculator1Click();
  void EenofDriedimensionaal1Click();
  void Wissenlijst1Click();
  void MRUGDisplay();
  // The number-format indicator of the status area follows the format in
  // force (called by the number-format loads and saves and the language).
  void TonenDecimaalScheidingsTeken();
  void Uitvoerwetenschappelijkformaat1Click();  // the number-format dialog
  void Aanpassenformaatschermen1Click();        // the screen-format command
  void Achtergrondwerkblad1Click();             // the background dialog
  void Begrenzingen1Click();                    // the limits window
  // The version check; started False: the silent check of the start-up.
  void Controlevoornieuwereversie1Click(bool started = true);
  void Homepage1Click();
  void Email1Click();
  // Touch keyboard.
  void SpeedButton11Click();
  void SpinButton1UpClick();
  void SpinButton1DownClick();
  void LoadKeyboardSettings();
  void SaveKeyboardSettings();
  void AanpassenFontMenu();
  // The screen format the dialog's OK chose: the window's bars scaled again,
  // the menu font and the glyphs, the window over the whole screen.
  void ApplyScreenFormat();
  // The pixel density changed: noted, and the glyphs drawn for it.
  void FormAfterMonitorDpiChanged(int newDpi);

  CalculationRoad& Road() { return road_; }
  QMdiArea* Workspace() const { return mdi_; }
  bool SplashDone() const { return SplashDone_; }

  // The menu items and tool buttons, named as the rest of the program knows
  // them.
  QMenu *FileMenu = nullptr, *InvoerControle1 = nullptr, *Uitvoer1 = nullptr, *Opties = nullptr, *Help1 = nullptr;
  QAction *Nieuwprobleem1 = nullptr, *OpenItem = nullptr, *SaveItem = nullptr, *BewaarAls1 = nullptr,
          *Berekening1 = nullptr, *ExitItem = nullptr, *Wissenlijst1 = nullptr;
  std::array<QAction*, 10> MRUG{};
  QAction *EenofDriedimensionaal1 = nullptr, *Beschrijvingprobleem1 = nullptr, *GroothedenLagen = nullptr,
          *RandvoorwaardenLinkerzijde = nullptr, *Stuurgrootheden1 = nullptr, *Echoinvoergegevens1 = nullptr;
  QAction *Numeriek1 = nullptr, *GrafischeWeergaveRekenresultaten = nullptr, *Grafischeweergaverooster1 = nullptr;
  QAction *UitvoerNEDERLANDS1 = nullptr, *Calculator1 = nullptr;
  QAction *Hulpindex1 = nullptr, *About1 = nullptr;
  QAction *Uitvoerwetenschappelijkformaat1 = nullptr, *Aanpassenformaatschermen1 = nullptr,
          *Achtergrondwerkblad1 = nullptr, *Begrenzingen1 = nullptr, *Email1 = nullptr, *Homepage1 = nullptr,
          *Controlevoornieuwereversie1 = nullptr;
  // The browser choice of the tool bar: internal or external (at start).
  QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
  QLabel* Label2 = nullptr;  // the home-page link
  QLabel* Image2 = nullptr;  // the help picture of the tool bar
  // The rotated e-mail label at the right edge of the workspace, shown while
  // the pointer is at that edge.
  QWidget* Panel18 = nullptr;
  // The pointer moved over the workspace picture (pos in its co-ordinates).
  void WerkBladAchtergrondMouseMove(QPoint pos, QSize picture);
  // The window-format button and the touch-keyboard button of the status area.
  QToolButton *Panel7 = nullptr, *SpeedButton11 = nullptr;
  TouchKeyboard* TouchKeyboard1 = nullptr;
  QWidget* SpinButton1 = nullptr;
  bool TouchKeyBoardVisible = false;
  double ZoomFactorKeyBoard = 1.0;
  TMenuItemHint* miHint = nullptr;
  QToolButton *OpenBtn = nullptr, *SaveBtn = nullptr, *ExitBtn = nullptr;
  QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr,
              *SpeedButton5 = nullptr, *SpeedButton6 = nullptr, *SpeedButton8 = nullptr, *SpeedButton9 = nullptr,
              *SpeedButton10 = nullptr;
  QLabel* Label1 = nullptr;  // clock
  QLabel* Label5 = nullptr;  // dimension indicator
  // The number-format indicator: separator, text 1109, format name.
  QFrame* Panel9 = nullptr;
  QLabel *Label4 = nullptr, *Label3 = nullptr, *Label6 = nullptr;

  // The point of the 3D view and its marker code (read and written by the
  // 3D view).
  double XRoosterPt = 0, YRoosterPt = 0, ZRoosterPt = 0;
  unsigned MarkerRastPt = 1;
  QString StartDirectory;

  // ---- RoadWindows ----
  std::optional<std::string> AskSavePath(int filterIndex) override;
  OpenAnswer AskOpenPath(int filterIndex) override;
  bool ReportEditorVisible() override;
  bool ReportEditorOpen() override;
  void CloseReportEditor() override;
  void CloseReportEditorBeforeReport(const std::string& reportFile) override;
  void OpenReportEditor(const std::string& reportFile) override;
  void OpenGraphWindow() override;
  void Close3DView() override;
  void Open3DView() override;
  bool VisibilityWindowExists() override;
  void OpenVisibilityWindow() override;
  CalculationProgress& StartProgress() override;
  void CloseProgress() override;
  void SetCaption(const std::string& caption) override;
  void ShowDimension() override;
  void SetBusy(bool busy) override;
  void ProcessEvents() override;
  void CloseAboutBox() override;
  void CloseAllChildren() override;
  void CloseResultWindows() override;
  void ShowRecentFiles() override;
  bool SettleInputForms() override;
  bool SettleAndCloseInputForms() override;
  bool SettleInputFormsBeside(const void* caller) override;
  bool InputFormsHoldUnconfirmedInput() override;
  bool AskReportEditorToClose(const std::string& reportFile) override;
  bool CloseReportEditorAsAnswered(const std::string& reportFile) override;
  void ForgetReportEditorAnswer() override;
  bool ReportEditorHoldsChanges() override;
  bool CloseReportOfUntitledProblem() override;
  void CommandsEnded() override;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The parts of the start, in this order (the constructor runs them).
  void StartAtTheWholeScreen();
  void BuildWorkspace();
  void LinkTheSubsystemsAndTheHelp();
  void LinkTheRoadsToTheWindows();
  void TakeUpTheLastRun(const std::string& commandLineProject);
  void FollowThePixelDensity();
  void RouteTheHints();
  void LinkTheMainWindow();
  void FollowTheEndOfTheSession();
  void ShowAtTheScreenFormat();
  // The menus are built from their table (main_window_menus.cpp), which
  // gives every item its command, picture, shortcut, caption and hint.
  struct MenuEntry;
  struct MenuOfTheTable;
  static const std::vector<MenuOfTheTable>& MenuTable();
  void BuildMenus();
  // The menus' titles and the items' captions and hints from the table.
  void ApplyMenuTexts();
  void BuildToolBar();
  void BuildStatusBar();
  void FormActivate();
  void Timer1Timer();
  void DimensionApplied();
  void GroothedenLagenClick();
  void RandvoorwaardenLinkerzijdeClick();
  void FreeModel3DArrays();
  void ShowHint(QAction* action, int captionId, int hintId);
  void UpdateCursor();
  void MarkNewestWindowAs3D();
  void FormResize();  // places the touch keyboard
  void NoteDpi();     // a change of the window's pixel density, if any
  void RedrawHelpPicture();  // at the scale and pixel density in force
  void ShowKeyboardAt(int width, int height);
  void Close3DWindows();
  // The windows of the dimension the problem leaves close: the report editor
  // of the other dimension first, with its own question about unsaved text;
  // false when it stays open, and then nothing else is closed.
  bool CloseWindowsOfOtherDimension(bool to3D);
  void Close1DWindows();
  // A command of another window through the roads (Links().runCommand).
  bool RunWindowCommand(ProblemCommand command, QWidget* caller, const std::function<void()>& body);
  // A 3D view opened anew in the place of one a settling closed
  // (Links().reopen3DView).
  void Reopen3DView(bool temperatures);
  // The mesh view, the section plane and the categories shown that the
  // project holds kept: a view opened for a form or in the place of another
  // is no choice of the user's.
  void MeshViewKeepingTheViewChoices();
  // A close while a command is at work: the program closes once the command
  // has ended, and a running calculation is stopped first when the user
  // agrees; false when the user lets the run go on and the program stay.
  bool CloseAfterTheCommand();

  WorkspaceArea* mdi_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QAction* gridButton_ = nullptr;  // SpeedButton10's place in the tool bar
  HintLine* hintLabel_ = nullptr;
  QTimer* Timer1 = nullptr;
  CalculationRoad road_;
  ProgressRelay progress_;
  QString helpFile_;
  QString lastOpenName_;
  bool SplashDone_ = false;
  int busyDepth_ = 0;
  bool reportBusy_ = false;
  bool report3D_ = false;  // the report editor shows the report of a 3D calculation
  std::optional<bool> shownIs3D_;  // the dimension the window shows
  // The dimension dialog's OK is switching to the other dimension.
  bool dimensionSwitching_ = false;
  // The window closes by Exit (which releases the 3D model arrays); the
  // questions of the closing were answered already (the session's end).
  bool exitRequested_ = false;
  bool endAnswered_ = false;
  // A close came while a command was at work: it follows the command.
  bool closeAfterCommand_ = false;
};

// Puts every subsystem's window entry points into Links(); the main window
// does so when it starts (window tests without a main window call it too).
void RegisterWindowLinks();

// The program's icon: a flame against a layered wall.
QIcon ProgramIcon();

// The first of the usual Linux calculators that is installed; empty when
// none is.
QString FindCalculator();

}  // namespace kalorvisto
