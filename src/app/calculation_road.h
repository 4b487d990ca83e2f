#pragma once
// The roads of the commands that touch the problem, as one controller: New,
// Open, Save, Save As, the project named on the command line, opening from
// the recent-files list, the Calculation command with its 1D and 3D roads,
// the graph command, the numerical output, the echo of the input and the
// mesh view, and the way in of the other windows' commands. The controller talks to the windows only through
// RoadWindows and to the files, calculations and report writers only through
// RoadServices, so a test drives a whole road without a window. Every
// command of the list (shell/problem_commands.h) comes in through Run, the
// main window's and the other windows' alike. Its parts each have a file:
// calculation_road.cpp (the way in and the steps the roads share),
// calculation_road_files.cpp (the file commands and the program's end),
// calculation_road_runs.cpp (the calculations) and
// calculation_road_outputs.cpp (the graph command, the numerical output,
// the echo and the mesh view).
//
// Rules every command keeps:
// - a failed read leaves the problem untitled without valid results, so no
//   later Save can write the reset model over the file;
// - a save that failed changes neither the name nor ProblemModified;
// - only a finished calculation of the current input sets ResultsValid, and
//   stored results are reused only when they are results of the current
//   dimension;
// - a command that needs the project file gives the name the project
//   extension of the dimension first (it ends in ".TMU" after a report).
#include <functional>
#include <optional>
#include <string>

#include "app/road_services.h"
#include "app/road_windows.h"
#include "input/control_logic.h"
#include "shell/atomic_file.h"
#include "shell/model.h"
#include "shell/problem_commands.h"
#include "shell/recent_files.h"

namespace kalorvisto {

enum class SaveOutcome { Cancelled, Saved, Failed };
// Kept: the user kept the problem open before (or its save failed), nothing
// was read; Read: the file is the problem now; Refused: the read went wrong.
enum class OpenOutcome { Kept, Read, Refused };

class CalculationRoad {
 public:
  CalculationRoad(RoadWindows& windows, RoadServices& services);

  // ---- the one way in ----
  // Every command of ProblemCommands() comes here: what its kind asks is
  // settled first (CommandKind), then body runs. False when the user kept
  // things as they were (went back to a form, kept a changed problem or
  // report): body did not run. caller: an opaque handle of the window the
  // command came from (a ShowsFormInput command leaves that form as it
  // stands).
  bool Run(ProblemCommand command, const std::function<void()>& body, const void* caller = nullptr);

  // ---- the commands, each through Run ----
  void NewProblemCommand();
  // Open: the dialog, then the reader of the chosen file type.
  void OpenCommand();
  SaveOutcome SaveCommand();
  SaveOutcome SaveAsCommand();
  // Loads the example problem from path (a readable file) as a 1D project:
  // a changed problem is saved, given up or kept first, as before Open. The
  // example is saved only under a name given in Save As.
  OpenOutcome OpenExampleProblem(const std::string& path);
  // Opens recent-files menu item `item` (1..10, entry item - 1).
  void OpenRecentFile(int item);
  // Before the dimension switch replaces the problem: the open input forms
  // are settled and a changed problem is saved, given up or kept as the user
  // answers, as before New; false keeps the dimension. The windows of the
  // dimension left close afterwards.
  bool MayChangeDimension();
  void Calculate();    // the Calculation command
  // The graph command (its menu item and tool button); the progress window
  // closes after it.
  void GraphButton();
  void NumericalOutput();
  void EchoInput();
  void MeshView();           // the mesh view of a 3D model
  // Before the program ends (Exit, the close box, the end of the session):
  // the forms are settled, a changed problem and a changed report are asked
  // about (save, give up, cancel), and only when every answer lets the
  // program go is anything written; false keeps the program open.
  bool MayEndProgram();
  // Something would be lost if the program ended now: a form holding input
  // its OK has not taken, a changed problem or a changed report, or a
  // command still at work.
  bool HoldsUnsaved();
  // A command is at work: its questions, its dialogs or its run are under
  // way, and it holds the problem until it ends, so nothing may reset the
  // problem meanwhile (a close that comes then waits for it).
  bool CommandAtWork() const { return commandDepth_ > 0; }
  // The calculation itself runs: it reads the stop flag at every step.
  bool Calculating() const { return calculating_; }

  // ---- steps of the roads (the commands above use them; so do tests) ----
  // Reads path with the reader of the file type (1 1D, 2 3D) as the Open
  // command does after its dialog; false when the read failed.
  bool OpenProject(const std::string& path, int filterIndex);
  // The project named on the command line, taken as given (at start-up, so
  // no form is open); read when its extension is the 1D one (in any case)
  // and it can be read. True when a project was read (no welcome window
  // then).
  bool OpenFromCommandLine(const std::string& argument);
  // After the switch renewed the problem for the other dimension: the fresh
  // problem holds no change yet, and the name it keeps belongs to the model
  // it replaced, so nothing is written under it before the user names this
  // one.
  void DimensionSwitched();
  // The problem's name is a file of its own model: not untitled, and not the
  // name of the model a dimension switch replaced.
  bool HasOwnName() const { return !WithoutOwnName(); }
  // The problem's name is the file the example was loaded from: a Save As
  // proposes the user's folder, not the example's.
  bool NamedAfterTheExample() const { return NameIsExample(); }
  void Calculate1D();
  void Calculate3D();
  void StartCalculation3D(bool& failed, bool withReport);
  bool PrepareMeshArrays3D();
  void OpenReportEditor();
  // The mesh view's work once settled (the 3D model form's view of its mesh
  // and a 3D view opened anew after a settling run it in their commands).
  void MeshViewBody();

  // The 3D view settings window's choices into the project file, once its
  // closing (SaveViewSettings) settled the forms: written only while the
  // problem has a name of its own and is as its file holds it, so that the
  // choices are all the write changes; a file another program changed is
  // written over only after the question Save asks (No writes nothing, and
  // the choices go with the next save). The results stay valid: the
  // choices change how the view draws, not what was calculated.
  void WriteViewChoices();

  // Stored results may be reused: valid and of the current dimension.
  bool StoredResultsUsable() const;

  RecentFilesList& Recent() { return recent_; }
  const RecentFilesList& Recent() const { return recent_; }

  // The 3D view shows the mesh rather than a result.
  bool WeergaveRaster = false;
  // The report being opened is only the echo of the input.
  bool EchoInvoergegevens = false;

  // Answers the read-only question of an opening from the list (the window
  // sets a dialog here; default No).
  std::function<bool(const std::string& fileName)> AskOpenReadOnly;

 private:
  // Reads path in the dimension asked; on failure the problem is left
  // untitled without valid results and false comes back.
  bool ReadProject(const std::string& path, bool as3D);
  // The project file as the roads last read or wrote it.
  struct KnownFile {
    std::string path;
    FileStamp stamp;
  };
  // The problem open when an open command began, with the stamp of its file.
  struct FoundProblem {
    ProblemModel model;
    std::optional<KnownFile> file;
  };
  FoundProblem TakeFoundProblem() const;
  // After an open command's read went wrong on the file's content: the
  // problem open when the command began, whole, with its caption and the
  // stamp of its file, so nothing of the file or of a reset problem mixes
  // into it.
  void GiveBackFoundProblem(FoundProblem&& found);
  void LeaveUntitled();
  // Untitled, or named after the model a dimension switch replaced: the
  // project is written only under a name given in Save As.
  bool WithoutOwnName() const;
  // The problem's name is the file the example was loaded from.
  bool NameIsExample() const;
  bool SaveByDimension(const std::string& path);
  // What the kind of a command settles (see CommandKind).
  bool Settle(CommandKind kind, const void* caller);
  // The bodies of the commands, reached only through Run.
  void NewProblemBody();
  void OpenBody();
  SaveOutcome SaveBody();
  SaveOutcome SaveAsBody();
  OpenOutcome ExampleBody(const std::string& path);
  void RecentFileBody(int item);
  void CalculateBody();
  void GraphBody();
  void NumericalOutputBody();
  void EchoBody();
  bool EndBody();
  // Save As once its dialog is answered with path.
  SaveOutcome SaveAsTo(const std::string& path);
  // As the problem goes: the untitled problem's report editor (with its own
  // question), every form and the windows of its results close; false when
  // the user keeps the editor, and the problem stays.
  bool CloseWindowsOfReplacedProblem();
  // The report editor before a command writes `report`: its question first,
  // then, once nothing else can stop the command, the answer carried out.
  bool AskReportEditor(const std::string& report);
  bool ReportEditorClosedAsAnswered(const std::string& report);
  // A later step stopped the command: the editor's answer is not carried out.
  void DropReportEditorAnswer();
  // The save a 3D run offers, asked before anything is written.
  struct RunSave3D {
    enum What { None, To, Declined, Cancelled } what = None;
    std::string path;
  };
  RunSave3D AskRunSave3D(bool withReport);
  // Writes the save asked for (and takes its name); false when it failed.
  bool WriteRunSave3D(const RunSave3D& save);
  // The 3D run and its view once the save is settled.
  void RunCalculation3D(bool& failed, bool withReport, bool reuse);
  // Before New, Open or a recent file replace the problem: a changed problem
  // is saved, given up or kept as the user answers; false when it is kept
  // (or its save did not succeed), so the command does nothing.
  bool MayReplaceProblem();
  // Writes the project of the dimension asked. The windows show the busy
  // cursor meanwhile and the dimension after a complete write; reads do the
  // same in ReadProject. The file routines themselves know no window. A
  // project file that another program changed since the roads read or wrote
  // it is overwritten only when the user says so.
  bool WriteProject(const std::string& path, bool as3D);
  void RememberProjectFile(const std::string& path);
  bool MayOverwrite(const std::string& path);
  // Before a command writes a report: an open report editor is closed, so
  // that its question about changes comes now, in front of everything, and
  // no editor is left showing an older text under the new report's name.
  // False when the user keeps the editor (Cancel): the command then writes
  // nothing.
  bool ReportEditorClosed();
  bool RunReportTables();
  bool CalculateOnly1D();
  // The warning of a finished 1D run whose error estimate passes the bound.
  void WarnOfRunError1D();
  void MarkResultsValid();

  // The 1D or 3D calculation with the progress window; the run is marked
  // as running meanwhile.
  void RunCalculation1D();
  void RunTimeLoop3D(bool& failed);

  RoadWindows& windows_;
  RoadServices& services_;
  RecentFilesList recent_;
  // Commands of Run under way (a command may run another inside it).
  int commandDepth_ = 0;
  bool calculating_ = false;
  // The dimension of the results the roads last marked valid.
  std::optional<bool> validResultsAre3D_;
  // The control quantities those results were calculated with.
  std::optional<RunQuantities> validRun_;
  std::optional<KnownFile> knownFile_;
  // The 3D road ran without the save it offered: the problem stays changed.
  bool saveDeclined3D_ = false;
  // ProjectName was given for the model a dimension switch replaced.
  bool nameOfReplacedModel_ = false;
  // The file the example problem was last loaded from.
  std::string exampleFile_;
};

}  // namespace kalorvisto
