#include "app/calculation_road.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/message_box.h"
#include "platform/parallel_for.h"
#include "report/report_writer.h"
#include "shell/folder_settings.h"
#include "shell/model.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// The mesh coordinates cleared to the mesh's shape, plane by plane on the
// worker threads; rows of the right length keep their storage.
void ClearMeshCoordinates(TData3D& d, int nodes) {
  d.RasterCoordinaten.resize(static_cast<std::size_t>(d.NX));
  ParallelFor(0, static_cast<int64_t>(d.RasterCoordinaten.size()), static_cast<int64_t>(nodes),
              [&](int64_t ib, int64_t ie) {
                for (int64_t i = ib; i < ie; ++i) {
                  auto& plane = d.RasterCoordinaten[static_cast<std::size_t>(i)];
                  plane.resize(static_cast<std::size_t>(d.NY));
                  for (auto& row : plane) row.assign(static_cast<std::size_t>(d.NZ), VectorType{});
                }
              });
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool FileReadable(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const auto perms = std::filesystem::status(path, ec).permissions();
  if ((perms & (std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                std::filesystem::perms::others_read)) == std::filesystem::perms::none)
    return false;
  return std::ifstream(path, std::ios::binary).is_open();
}

// Why the project named on the command line is not read, as the text that
// says so (followed by the name); 0 when it is to be read.
int CommandLineRefusal(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return 9260;
  if (std::filesystem::is_directory(status)) return 9261;
  if (!std::filesystem::is_regular_file(status)) return 9262;
  if (!SameTextIgnoringCase(FileExtension(path), kProjectExtension1D)) return 9562;
  if (!FileReadable(path)) return 9263;
  return 0;
}

int NodeCount3D() {
  const TData3D& d = Model().Data3D;
  return d.NX * d.NY * d.NZ;
}

// The question before a save over a file another program changed.
constexpr int kChangedSinceReadText = 9544;
// The question before a changed problem is replaced.
constexpr int kSaveChangesText = 9770;
// The refusal of a save over the program's own example.
constexpr int kOwnExampleRefusedText = 2001;

// One file under two names (a link, "./"), as far as the names tell.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ea, eb;
  const auto ca = std::filesystem::weakly_canonical(a, ea), cb = std::filesystem::weakly_canonical(b, eb);
  return !ea && !eb && ca == cb;
}

// A report writer that cannot write ends the command with its reason.
void ReportWriteFailure(const std::exception& e) { ShowMessageBox(e.what(), MsgKind::Error, MbOK); }

// Restores the normal cursor however the scope is left.
class BusyScope {
 public:
  explicit BusyScope(RoadWindows& w) : w_(w) { w_.SetBusy(true); }
  ~BusyScope() { w_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  RoadWindows& w_;
};

}  // namespace

bool RoadWindows::AskOverwriteChangedFile(const std::string& path) {
  return ShowMessageBox(Txt(kChangedSinceReadText) + path, MsgKind::Confirmation, MbYes | MbNo) == mrYes;
}

int RoadWindows::AskSaveChanges() {
  return ShowMessageBox(Txt(kSaveChangesText), MsgKind::Warning, MbYes | MbNo | MbCancel);
}

CalculationRoad::CalculationRoad(RoadWindows& windows, RoadServices& services)
    : windows_(windows), services_(services) {}

// ---------------------------------------------------------------------------
// shared steps

bool CalculationRoad::StoredResultsUsable() const {
  const ProblemModel& m = Model();
  if (!m.ResultsValid) return false;
  // Results the roads marked valid belong to the dimension they were run in.
  if (validResultsAre3D_ && *validResultsAre3D_ != m.Is3D) return false;
  // Results of other control quantities would be reported under these.
  if (validRun_ && !(*validRun_ == CurrentRunQuantities())) return false;
  if (m.Is3D) {
    const int n = NodeCount3D();
    const auto& tn = m.Data3D.TN3D;
    return n > 0 && tn.size() >= static_cast<std::size_t>(m.OutputTimeCount) + 1 &&
           tn[0].size() >= static_cast<std::size_t>(n) + 1;
  }
  return m.NodeCount > 0 && m.Temperatures1D.size() >= static_cast<std::size_t>(m.OutputTimeCount) + 1;
}

bool CalculationRoad::WithoutOwnName() const {
  return nameOfReplacedModel_ || IsUntitled(Model().ProjectName);
}

bool CalculationRoad::NameIsExample() const {
  return !exampleFile_.empty() && !IsUntitled(Model().ProjectName) &&
         SameFile(ChangeExtension(Model().ProjectName, kProjectExtension1D), exampleFile_);
}

void CalculationRoad::DimensionSwitched() {
  Model().ProblemModified = false;
  nameOfReplacedModel_ = !IsUntitled(Model().ProjectName);
}

void CalculationRoad::LeaveUntitled() {
  ProblemModel& m = Model();
  knownFile_.reset();
  m.ProjectName.clear();
  m.ResultsValid = false;
  windows_.ShowDimension();
  windows_.SetCaption(BaseCaption());
}

bool CalculationRoad::ReadProject(const std::string& path, bool as3D) {
  ProblemModel& m = Model();
  m.OperationFailed = false;
  m.ReadFailed = false;
  bool ok = false;
  {
    BusyScope busy(windows_);
    ok = as3D ? services_.LoadProject3D(path) : services_.LoadProject1D(path);
  }
  m.ResultsValid = false;
  if (ok && !m.OperationFailed && !m.ReadFailed) {
    RememberProjectFile(path);
    // Saves killed in this folder before left their temporary files.
    RemoveStaleSaveTemporaries(FolderOfPath(path));
    windows_.ShowDimension();
    return true;
  }
  // The model is the one found before the read (or reset by the command):
  // it must not go over the file it could not be read from.
  LeaveUntitled();
  return false;
}

void CalculationRoad::GiveBackFoundProblem(FoundProblem&& found) {
  ProblemModel& m = Model();
  // A file that could not be opened leaves the problem reset and untitled.
  if (!m.ReadFailed) return;
  const bool operationFailed = m.OperationFailed;
  m = std::move(found.model);
  m.ReadFailed = true;
  m.OperationFailed = operationFailed;
  // The file of the problem given back is guarded as before: a change
  // another program made to it is still asked about before a save.
  knownFile_ = std::move(found.file);
  windows_.ShowDimension();
  // The name may stand on the report after a calculation: the caption
  // names the project file, as it did before the refused read.
  if (nameOfReplacedModel_)
    windows_.SetCaption(DimensionChoiceCaption(m.Is3D));
  else
    windows_.SetCaption(CurrentCaption(m.Is3D, m.ProjectName, m.ExampleLoaded));
}

CalculationRoad::FoundProblem CalculationRoad::TakeFoundProblem() const { return {Model(), knownFile_}; }

bool CalculationRoad::MayReplaceProblem() {
  if (!Model().ProblemModified) return true;
  switch (windows_.AskSaveChanges()) {
    case mrYes: return SaveCommand() == SaveOutcome::Saved;
    case mrNo: return true;
    default: return false;
  }
}

bool CalculationRoad::SaveByDimension(const std::string& path) { return WriteProject(path, Model().Is3D); }

bool CalculationRoad::WriteProject(const std::string& path, bool as3D) {
  // The program puts its own example back as shipped before every load: a
  // project saved over it would be lost without a word.
  if (SameFile(path, OwnExampleFile())) {
    ShowMessageBox(Txt(kOwnExampleRefusedText) + path, MsgKind::Warning, MbOK);
    Model().OperationFailed = true;
    return false;
  }
  if (!MayOverwrite(path)) {
    Model().OperationFailed = true;
    return false;
  }
  bool ok = false;
  {
    BusyScope busy(windows_);
    ok = as3D ? services_.SaveProject3D(path) : services_.SaveProject1D(path);
  }
  if (ok) {
    RememberProjectFile(path);
    windows_.ShowDimension();
  }
  return ok;
}

void CalculationRoad::RememberProjectFile(const std::string& path) {
  knownFile_ = KnownFile{path, StampOfFile(path)};
}

bool CalculationRoad::MayOverwrite(const std::string& path) {
  if (!knownFile_ || !SameFile(knownFile_->path, path)) return true;
  const FileStamp now = StampOfFile(path);
  // A file removed meanwhile holds nothing to lose. A file as this program
  // last wrote it (a window that writes the project itself, such as the 3D
  // view settings) holds nothing of another program's either.
  if (!now.exists || now == knownFile_->stamp) return true;
  if (IsOwnWrite(now)) {
    knownFile_->stamp = now;
    return true;
  }
  if (!windows_.AskOverwriteChangedFile(path)) return false;
  knownFile_->stamp = now;
  return true;
}

bool CalculationRoad::ReportEditorClosed() {
  if (!windows_.ReportEditorOpen()) return true;
  windows_.CloseReportEditorBeforeReport(ReportFile(Model().ProjectName));
  return !windows_.ReportEditorOpen();
}

// The result tables of the report after a run that was not stopped; false
// when a writer could not write.
bool CalculationRoad::RunReportTables() {
  try {
    for (int i = 1; i <= Model().OutputTimeCount; ++i) services_.WriteResultsForOutputTime(i);
    services_.WriteTimeHistoryTables();
    services_.WriteEndOfCalculation();
  } catch (const std::exception& e) {
    ReportWriteFailure(e);
    return false;
  }
  return true;
}

// A 1D run without a report; true when it finished.
bool CalculationRoad::CalculateOnly1D() {
  services_.CalculateTemperatures1D(windows_.StartProgress());
  if (Model().StopRequested) {
    windows_.CloseProgress();
    return false;
  }
  MarkResultsValid();
  return true;
}

void CalculationRoad::MarkResultsValid() {
  Model().ResultsValid = true;
  validResultsAre3D_ = Model().Is3D;
  validRun_ = CurrentRunQuantities();
}

// ---------------------------------------------------------------------------
// file commands

void CalculationRoad::NewProblemCommand() {
  ProblemModel& m = Model();
  if (!windows_.SettleInputForms() || !MayReplaceProblem()) return;
  // No form goes on showing, or giving back into, the problem replaced.
  if (!windows_.SettleAndCloseInputForms()) return;
  windows_.CloseResultWindows();
  m.NewProblemRequested = true;
  NewProblem();
  m.NewProblemRequested = false;
  m.ProjectName.clear();
  nameOfReplacedModel_ = false;
  exampleFile_.clear();
  m.ResultsValid = false;
  knownFile_.reset();
  windows_.SetCaption(BaseCaption());
}

void CalculationRoad::OpenCommand() {
  if (!windows_.SettleInputForms() || !MayReplaceProblem()) return;
  const OpenAnswer answer = windows_.AskOpenPath(Model().Is3D ? 2 : 1);
  if (answer.confirmed) OpenProject(answer.path, answer.filterIndex);
  // Confirmed or not, the folder of the dialog's file name is remembered.
  if (!answer.path.empty()) WriteExampleDirectory(answer.path);
}

bool CalculationRoad::OpenProject(const std::string& path, int filterIndex) {
  ProblemModel& m = Model();
  // No form goes on showing, or giving back into, the problem replaced.
  if (!windows_.SettleAndCloseInputForms()) return false;
  windows_.CloseAboutBox();
  windows_.CloseResultWindows();
  FoundProblem found = TakeFoundProblem();
  m.ProjectName = path;
  m.NewProblemRequested = false;
  NewProblem();
  if (!ReadProject(path, filterIndex != 1)) {
    GiveBackFoundProblem(std::move(found));
    return false;
  }
  nameOfReplacedModel_ = false;
  exampleFile_.clear();
  windows_.ShowDimension();
  windows_.SetCaption(ProjectCaption(m.Is3D, path));
  m.ResultsValid = false;
  m.ExampleLoaded = false;
  recent_.Update(path);
  windows_.ShowRecentFiles();
  WriteInputDirectory(path);
  return true;
}

SaveOutcome CalculationRoad::SaveCommand() {
  ProblemModel& m = Model();
  // The file holds what the user confirmed, never a form's unconfirmed input.
  if (!windows_.SettleInputForms()) return SaveOutcome::Cancelled;
  // The example's file is the program's, shared by every session: the
  // user's version of it gets a name of the user's.
  if (WithoutOwnName() || NameIsExample()) return SaveAsCommand();
  const std::string name = ChangeExtension(m.ProjectName, ProjectExtension(m.Is3D));
  if (!SaveByDimension(name)) return SaveOutcome::Failed;
  m.ProjectName = name;
  m.ProblemModified = false;
  return SaveOutcome::Saved;
}

SaveOutcome CalculationRoad::SaveAsCommand() {
  ProblemModel& m = Model();
  if (!windows_.SettleInputForms()) return SaveOutcome::Cancelled;
  SaveOutcome outcome = SaveOutcome::Cancelled;
  if (const auto path = windows_.AskSavePath(m.Is3D ? 2 : 1)) {
    if (SaveByDimension(*path)) {
      m.ProjectName = *path;
      nameOfReplacedModel_ = false;
      m.ProblemModified = false;
      // Saved under the user's name, the example is the user's project.
      m.ExampleLoaded = false;
      exampleFile_.clear();
      windows_.ShowDimension();
      windows_.SetCaption(ProjectCaption(m.Is3D, m.ProjectName));
      outcome = SaveOutcome::Saved;
    } else {
      outcome = SaveOutcome::Failed;
    }
  }
  if (!m.ProjectName.empty()) WriteExampleDirectory(m.ProjectName);
  return outcome;
}

bool CalculationRoad::OpenFromCommandLine(const std::string& argument) {
  ProblemModel& m = Model();
  m.ProjectName = argument;
  nameOfReplacedModel_ = false;
  if (argument.empty()) return false;
  // A name that is not read must not go on to the problem: the next save or
  // calculation would write over it or beside it (a folder
  // "dir.Kalorvisto" would get a "dir.Kalorvisto3D" next to it). The user
  // is told why, and the problem stays untitled.
  if (const int refusal = CommandLineRefusal(argument)) {
    m.ProjectName.clear();
    ShowMessageBox(Txt(refusal) + argument, MsgKind::Warning, MbOK);
    return false;
  }
  FoundProblem found = TakeFoundProblem();
  found.model.ProjectName.clear();  // the name was the argument's before the read
  if (!ReadProject(argument, false)) {
    GiveBackFoundProblem(std::move(found));
    return false;
  }
  windows_.ShowDimension();
  windows_.SetCaption(CommandLineCaption(m.ProjectName));
  ShowMessageBox(Txt(60) + m.ProjectName, MsgKind::Information, MbYes);
  return true;
}

OpenOutcome CalculationRoad::OpenExampleProblem(const std::string& path) {
  ProblemModel& m = Model();
  if (!windows_.SettleInputForms() || !MayReplaceProblem() || !windows_.SettleAndCloseInputForms())
    return OpenOutcome::Kept;
  windows_.CloseResultWindows();
  FoundProblem found = TakeFoundProblem();
  m.ProjectName = path;
  m.NewProblemRequested = false;
  NewProblem();
  if (!ReadProject(path, false)) {
    GiveBackFoundProblem(std::move(found));
    return OpenOutcome::Refused;
  }
  nameOfReplacedModel_ = false;
  exampleFile_ = path;
  m.ExampleLoaded = true;
  m.ResultsValid = false;
  windows_.ShowDimension();
  windows_.SetCaption(ExampleCaption());
  ShowMessageBox(Txt(151), MsgKind::Information, MbOK);
  return OpenOutcome::Read;
}

void CalculationRoad::OpenRecentFile(int item) {
  ProblemModel& m = Model();
  if (!windows_.SettleInputForms() || !MayReplaceProblem() || !windows_.SettleAndCloseInputForms()) return;
  windows_.CloseResultWindows();
  FoundProblem found = TakeFoundProblem();
  m.NewProblemRequested = false;
  NewProblem();
  const std::string entry = recent_.Entry(item - 1);
  if (entry.empty()) return;
  try {
    windows_.CloseAboutBox();
    // From here on the model is reset: a stop leaves the problem untitled.
    if (!FileExists(entry)) {
      ShowMessageBox(Txt(1012), MsgKind::Warning, MbOK);
      LeaveUntitled();
      return;
    }
    const auto ask = AskOpenReadOnly ? AskOpenReadOnly : [](const std::string&) { return false; };
    if (CheckFileAccessible(entry, ask, [this](const std::string& p) { return services_.FileInUse(p); })) {
      ShowMessageBox(Txt(1013), MsgKind::Warning, MbOK);
      LeaveUntitled();
      return;
    }
    const bool read = ReadProject(entry, !IsRecent1DProject(entry));
    WriteInputDirectory(entry);
    if (!read) {
      GiveBackFoundProblem(std::move(found));
      return;
    }
    m.ResultsValid = false;
    m.ExampleLoaded = false;
    windows_.ShowRecentFiles();
    m.ProjectName = entry;
    nameOfReplacedModel_ = false;
    exampleFile_.clear();
    ShowMessageBox(Txt(1014) + entry, MsgKind::Information, MbOK);
    windows_.ShowDimension();
    windows_.SetCaption(RecentFileCaption(m.Is3D, entry));
    windows_.CloseAllChildren();
  } catch (const std::exception& e) {
    ShowMessageBox(std::string("Exception") + Txt(1017) + e.what(), MsgKind::Error, MbOK);
  }
}

// ---------------------------------------------------------------------------
// calculation

void CalculationRoad::Calculate() {
  // The run reads the input as confirmed, and a form left open would give
  // back, at its Cancel, input from before the run.
  if (!windows_.SettleAndCloseInputForms()) return;
  if (Model().Is3D)
    Calculate3D();
  else
    Calculate1D();
}

void CalculationRoad::Calculate1D() {
  ProblemModel& m = Model();
  m.OperationFailed = false;
  // The example as loaded runs unsaved; changed in any way, it is saved
  // only under a name of the user's.
  if (WithoutOwnName() || m.ProblemModified || (NameIsExample() && !m.ExampleLoaded)) {
    // A run goes on only on a saved problem: a cancelled dialog ends the
    // command as a failed write does, so it asks once and the report never
    // lands beside a project file of another model.
    if (SaveAsCommand() != SaveOutcome::Saved) m.OperationFailed = true;
  } else if (!m.ExampleLoaded) {
    m.ProjectName = ChangeExtension(m.ProjectName, kProjectExtension1D);
    if (!WriteProject(m.ProjectName, false)) m.OperationFailed = true;
  }
  if (m.OperationFailed) return;
  // The editor's question comes before the progress window, which stays on
  // top of it.
  if (!ReportEditorClosed()) return;

  try {
    services_.StartResultsReport();
  } catch (const std::exception& e) {
    ReportWriteFailure(e);
    return;
  }
  services_.CalculateTemperatures1D(windows_.StartProgress());
  if (m.StopRequested) {
    // A stopped or refused run replaces no report: the previous one, with
    // the results it holds, stays as it was.
    services_.AbandonReport();
    windows_.CloseProgress();
    return;
  }
  if (!RunReportTables()) {
    windows_.CloseProgress();
    return;
  }
  // Marked first: the editor offers its result figures by the mark.
  MarkResultsValid();
  OpenReportEditor();
  GraphButton();
  m.ProblemModified = false;
}

void CalculationRoad::Calculate3D() {
  ProblemModel& m = Model();
  // One earlier failure must not silence every later run.
  m.OperationFailed = false;
  saveDeclined3D_ = false;
  // The editor's question comes before anything of the run: a Cancel keeps
  // the editor, the view and the files as they are.
  if (!ReportEditorClosed()) return;
  windows_.Close3DView();
  StartCalculation3D(m.OperationFailed, true);
  // The report writers name the project after the report while they write;
  // the view's title block, its animated GIF and the next save take the
  // project's own name again.
  auto projectNameAgain = [&m] {
    if (!IsUntitled(m.ProjectName)) m.ProjectName = ChangeExtension(m.ProjectName, ProjectExtension(true));
  };
  if (m.StopRequested || m.OperationFailed) {
    // A stopped or refused run replaces no report: the previous one stays
    // as it was.
    services_.AbandonReport();
    projectNameAgain();
    windows_.CloseProgress();
    // The failure is told and over: the windows that follow (the
    // visibility window's category choice) work on as after any command.
    m.OperationFailed = false;
    return;
  }
  const bool tablesWritten = RunReportTables();
  projectNameAgain();
  if (!tablesWritten) {
    windows_.CloseProgress();
    return;
  }
  MarkResultsValid();
  OpenReportEditor();
  GraphButton();
  // A run whose offered save was cancelled leaves the problem unsaved.
  if (!saveDeclined3D_) m.ProblemModified = false;
  windows_.CloseProgress();
}

void CalculationRoad::StartCalculation3D(bool& failed, bool withReport) {
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  WeergaveRaster = false;
  m.TemperatureMode = true;
  // Temperature mode holds only where the road ends in the view of the
  // temperatures: every other way out (a refused or failed run, a stop, a
  // cancelled or failed save) leaves no results to show, and a later view
  // opened in temperature mode would draw rows that are not there.
  struct TemperatureModeOnlyWithResults {
    ProblemModel& m;
    bool shown = false;
    ~TemperatureModeOnlyWithResults() {
      if (!shown) m.TemperatureMode = false;
    }
  } temperatureMode{m};
  // A stop of an earlier run must not end this one.
  m.StopRequested = false;
  const bool reuse = StoredResultsUsable();
  // The save dialog is answered first; then the hourglass.
  if (!reuse) {
    if (WithoutOwnName() || m.ProblemModified) {
      if (const auto path = windows_.AskSavePath(2)) {
        if (!WriteProject(*path, true)) {
          // The report would carry a name the project never got.
          failed = true;
          return;
        }
        m.ProjectName = *path;
        nameOfReplacedModel_ = false;
        m.ProblemModified = false;
        windows_.ShowDimension();
        windows_.SetCaption(ProjectCaption(true, m.ProjectName));
      } else if (!withReport) {
        // The graph command runs only what the user agreed to: Cancel
        // leaves the problem as it is, without a run or a view.
        failed = true;
        return;
      } else {
        saveDeclined3D_ = true;
        // The name of the model a dimension switch replaced must not carry
        // this run's report: the run goes on as an untitled one.
        if (nameOfReplacedModel_) {
          m.ProjectName.clear();
          nameOfReplacedModel_ = false;
        }
      }
    }
  }
  BusyScope busy(windows_);
  // Saved first, so the report and its result tables carry one name.
  if (withReport) {
    try {
      services_.StartResultsReport();
    } catch (const std::exception& e) {
      ReportWriteFailure(e);
      failed = true;
      return;
    }
  }
  if (!reuse) {
    // The calculation sizes every result row and writes it in parallel
    // parts: rows written here first would cost a serial pass each.
    if (!PrepareMeshArrays3D()) {
      failed = true;
      return;
    }
    services_.CalculateTemperatures3D(windows_.StartProgress(), failed);
    if (failed) {
      windows_.CloseProgress();
      return;
    }
    if (m.StopRequested) {
      m.TemperatureMode = false;
      windows_.CloseProgress();
      return;
    }
    m.TemperatureMode = true;
    if (m.ResultsValid) {
      validResultsAre3D_ = true;
      validRun_ = CurrentRunQuantities();
    }
  }
  PrepareMeshArrays3D();
  temperatureMode.shown = true;
  d.VlakNrContourlijnen = 6;
  windows_.Open3DView();
  windows_.ProcessEvents();
  if (!windows_.VisibilityWindowExists()) windows_.OpenVisibilityWindow();
}

bool CalculationRoad::PrepareMeshArrays3D() {
  TData3D& d = Model().Data3D;
  const int n = NodeCount3D();
  d.CategorieNummer.resize(static_cast<std::size_t>(n) + 1);
  d.LagenGeneren = d.Volume8PuntenGeneren = d.CilinderGeneren = false;
  if (d.PrismaVormCategorie.empty()) d.PrismaVormCategorie.assign(1, 1);
  ClearMeshCoordinates(d, n);
  d.TekenenKnopen.assign(static_cast<std::size_t>(n), true);
  if (!services_.GenerateGrid(-1)) return false;
  if (!windows_.VisibilityWindowExists() && d.TekenenCategorie.empty())
    d.TekenenCategorie.assign(static_cast<std::size_t>(d.NCategorien), true);
  d.HoofdMeshGegenereerd = true;
  return true;
}

void CalculationRoad::OpenReportEditor() {
  // An echo of the input holds no results; a result report does not make
  // results valid by itself: only a finished calculation does.
  if (EchoInvoergegevens) Model().ResultsValid = false;
  BusyScope busy(windows_);
  windows_.OpenReportEditor(ReportFile(Model().ProjectName));
}

void CalculationRoad::GraphCommand() {
  ProblemModel& m = Model();
  // It may calculate: the forms are settled as before the Calculation command.
  if (!windows_.SettleAndCloseInputForms()) return;
  if (m.Is3D) {
    bool failed = false;
    StartCalculation3D(failed, false);
    return;
  }
  m.GraphKind = 1;
  m.GraphForInput = false;
  // Results of the current input are shown as they are: the save question
  // belongs to the run that makes results, and the Calculation command has
  // asked it already when it ends here.
  if (StoredResultsUsable()) {
    windows_.OpenGraphWindow();
    return;
  }
  if (m.ExampleLoaded) {
    if (!CalculateOnly1D()) return;
    windows_.OpenGraphWindow();
    return;
  }
  const std::string remembered = m.ProjectName;
  if (WithoutOwnName() || m.ProblemModified) {
    const auto path = windows_.AskSavePath(1);
    if (!path) return;
    if (!WriteProject(*path, false)) return;
    m.ProjectName = *path;
    nameOfReplacedModel_ = false;
    // Saved, the problem is its file again.
    m.ProblemModified = false;
    windows_.ShowDimension();
    windows_.SetCaption(ProjectCaption(false, m.ProjectName));
    m.ResultsValid = false;
    if (!CalculateOnly1D()) return;
    windows_.OpenGraphWindow();
    return;
  }
  // The name may end in ".TMU" after a report: read the project file.
  if (!ReadProject(ChangeExtension(remembered, kProjectExtension1D), false)) return;
  m.ProjectName = remembered;
  if (!CalculateOnly1D()) return;
  windows_.OpenGraphWindow();
}

void CalculationRoad::GraphButton() {
  GraphCommand();
  windows_.CloseProgress();
}

void CalculationRoad::NumericalOutput() {
  ProblemModel& m = Model();
  if (!windows_.SettleInputForms()) return;
  if (WithoutOwnName()) {
    ShowMessageBox(Txt(723), MsgKind::Warning, MbOK);
    return;
  }
  const std::string remembered = m.ProjectName;
  if (m.ProblemModified) {
    // Another project is read over the changed one: it is asked about and
    // replaced as Open does, with the windows that show the old one closed.
    if (!MayReplaceProblem()) return;
    const OpenAnswer answer = windows_.AskOpenPath(m.Is3D ? 2 : 1);
    if (answer.confirmed) {
      if (!OpenProject(answer.path, m.Is3D ? 2 : 1)) return;
      m.ProjectName = ChangeExtension(m.ProjectName, kReportExtension);
      OpenReportEditor();
    }
  } else {
    m.ProjectName = ChangeExtension(m.ProjectName, kReportExtension);
    if (FileExists(m.ProjectName)) {
      OpenReportEditor();
    } else {
      const std::string project = ChangeExtension(remembered, ProjectExtension(m.Is3D));
      m.ProjectName = project;
      if (!ReadProject(project, m.Is3D)) return;
      m.ProjectName = project;
      Calculate();
    }
  }
  m.ProjectName = ChangeExtension(m.ProjectName, ProjectExtension(m.Is3D));
}

void CalculationRoad::EchoInput() {
  // The echo is of the input as confirmed.
  if (!windows_.SettleInputForms() || !ReportEditorClosed()) return;
  try {
    services_.WriteInputReport(false);
  } catch (const std::exception& e) {
    ReportWriteFailure(e);
    return;
  }
  EchoInvoergegevens = true;
  OpenReportEditor();
  EchoInvoergegevens = false;
}

void CalculationRoad::MeshView() {
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  BusyScope busy(windows_);
  m.TemperatureMode = false;
  WeergaveRaster = true;
  const int n = NodeCount3D();
  ClearMeshCoordinates(d, n);
  d.TekenenKnopen.assign(static_cast<std::size_t>(n), true);
  const bool generated = services_.GenerateGrid(-1);
  d.TekenenCategorie.assign(static_cast<std::size_t>(d.NCategorien), true);
  d.HoofdMeshGegenereerd = true;
  d.KeuzePlotVlak = -1;
  d.SelectieKnopen = false;
  if (!generated) return;
  windows_.Open3DView();
  windows_.ProcessEvents();
}

}  // namespace kalorvisto
