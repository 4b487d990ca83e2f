#include "app/calculation_road.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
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

const std::vector<ProblemCommandEntry>& ProblemCommands() {
  static const std::vector<ProblemCommandEntry> commands = {
      {ProblemCommand::New, CommandKind::Replaces, "New"},
      {ProblemCommand::Open, CommandKind::Replaces, "Open"},
      {ProblemCommand::RecentFile, CommandKind::Replaces, "RecentFile"},
      {ProblemCommand::Example, CommandKind::Replaces, "Example"},
      {ProblemCommand::DimensionSwitch, CommandKind::Replaces, "DimensionSwitch"},
      // Its report, or for a changed problem another project read in its
      // place: that is asked about as the problem goes, as Open does.
      {ProblemCommand::NumericalOutput, CommandKind::Reads, "NumericalOutput"},
      {ProblemCommand::Save, CommandKind::Writes, "Save"},
      {ProblemCommand::SaveAs, CommandKind::Writes, "SaveAs"},
      {ProblemCommand::Calculate, CommandKind::Calculates, "Calculate"},
      {ProblemCommand::Graph, CommandKind::Calculates, "Graph"},
      {ProblemCommand::Echo, CommandKind::Reads, "Echo"},
      // The mesh view derives the node coordinates from the blocks.
      {ProblemCommand::MeshView, CommandKind::Reads, "MeshView"},
      {ProblemCommand::Exit, CommandKind::Ends, "Exit"},
      {ProblemCommand::Print3DView, CommandKind::Reads, "Print3DView"},
      {ProblemCommand::Record3DAnimation, CommandKind::Reads, "Record3DAnimation"},
      // The copy holds what the view draws from the problem, as the print.
      {ProblemCommand::Copy3DView, CommandKind::Reads, "Copy3DView"},
      // A graph of the input draws the courses and tables a form writes
      // while the user types; its print and its copy hold what it shows.
      {ProblemCommand::PrintGraph, CommandKind::Reads, "PrintGraph"},
      {ProblemCommand::CopyGraph, CommandKind::Reads, "CopyGraph"},
      // The 3D view settings window's choices of the problem go into the
      // project file as it closes.
      {ProblemCommand::SaveViewSettings, CommandKind::Writes, "SaveViewSettings"},
      {ProblemCommand::ModelFormGridView, CommandKind::ShowsFormInput, "ModelFormGridView"},
      {ProblemCommand::ModelFormGeneratedGrid, CommandKind::ShowsFormInput, "ModelFormGeneratedGrid"},
  };
  return commands;
}

namespace {
const ProblemCommandEntry& EntryOf(ProblemCommand command) {
  for (const ProblemCommandEntry& e : ProblemCommands())
    if (e.command == command) return e;
  // A command outside the list would run unsettled: it is a fault of the
  // program, not of the user.
  throw std::logic_error("a command missing from the list of commands");
}
}  // namespace

CommandKind KindOf(ProblemCommand command) { return EntryOf(command).kind; }
const char* NameOf(ProblemCommand command) { return EntryOf(command).name; }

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
    case mrYes: return SaveBody() == SaveOutcome::Saved;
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

bool CalculationRoad::AskReportEditor(const std::string& report) {
  return !windows_.ReportEditorOpen() || windows_.AskReportEditorToClose(report);
}

bool CalculationRoad::ReportEditorClosedAsAnswered(const std::string& report) {
  return !windows_.ReportEditorOpen() || windows_.CloseReportEditorAsAnswered(report);
}

void CalculationRoad::DropReportEditorAnswer() {
  if (windows_.ReportEditorOpen()) windows_.ForgetReportEditorAnswer();
}

bool CalculationRoad::ReportEditorClosed() {
  const std::string report = ReportFile(Model().ProjectName);
  return AskReportEditor(report) && ReportEditorClosedAsAnswered(report);
}

bool CalculationRoad::CloseWindowsOfReplacedProblem() {
  // The editor's question first: its Cancel keeps the problem and every
  // window of it.
  if (!windows_.CloseReportOfUntitledProblem()) return false;
  // No form goes on showing, or giving back into, the problem replaced.
  if (!windows_.SettleAndCloseInputForms()) return false;
  windows_.CloseResultWindows();
  return true;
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

namespace {
// Marks the calculation as running for as long as the scope lasts.
class RunningScope {
 public:
  explicit RunningScope(bool& running) : running_(running) { running_ = true; }
  ~RunningScope() { running_ = false; }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  bool& running_;
};
}  // namespace

void CalculationRoad::RunCalculation1D() {
  RunningScope running(calculating_);
  services_.CalculateTemperatures1D(windows_.StartProgress());
}

void CalculationRoad::RunTimeLoop3D(bool& failed) {
  RunningScope running(calculating_);
  services_.CalculateTemperatures3D(windows_.StartProgress(), failed);
}

// A 1D run without a report; true when it finished.
bool CalculationRoad::CalculateOnly1D() {
  RunCalculation1D();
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
// the one way in

bool CalculationRoad::Settle(CommandKind kind, const void* caller) {
  switch (kind) {
    case CommandKind::Reads:
    case CommandKind::Writes:
      // What is read or written is the input as confirmed.
      return windows_.SettleInputForms();
    case CommandKind::Calculates:
      // The run reads the input as confirmed, and a form left open would
      // give back, at its Cancel, input from before the run.
      return windows_.SettleAndCloseInputForms();
    case CommandKind::Replaces:
      // The forms close only as the problem goes (the Open dialog may still
      // be cancelled).
      return windows_.SettleInputForms() && MayReplaceProblem();
    case CommandKind::Ends: return EndBody();
    case CommandKind::ShowsFormInput: return windows_.SettleInputFormsBeside(caller);
  }
  return false;
}

bool CalculationRoad::Run(ProblemCommand command, const std::function<void()>& body, const void* caller) {
  // From its first question to its last step the command holds the
  // problem; the windows learn when the last command has let it go.
  struct AtWork {
    CalculationRoad& road;
    explicit AtWork(CalculationRoad& r) : road(r) { ++road.commandDepth_; }
    ~AtWork() {
      if (--road.commandDepth_ == 0) road.windows_.CommandsEnded();
    }
    AtWork(const AtWork&) = delete;
    AtWork& operator=(const AtWork&) = delete;
  } atWork(*this);
  if (!Settle(KindOf(command), caller)) return false;
  if (body) body();
  return true;
}

void CalculationRoad::NewProblemCommand() { Run(ProblemCommand::New, [this] { NewProblemBody(); }); }
void CalculationRoad::OpenCommand() { Run(ProblemCommand::Open, [this] { OpenBody(); }); }

SaveOutcome CalculationRoad::SaveCommand() {
  SaveOutcome outcome = SaveOutcome::Cancelled;
  Run(ProblemCommand::Save, [&] { outcome = SaveBody(); });
  return outcome;
}

SaveOutcome CalculationRoad::SaveAsCommand() {
  SaveOutcome outcome = SaveOutcome::Cancelled;
  Run(ProblemCommand::SaveAs, [&] { outcome = SaveAsBody(); });
  return outcome;
}

OpenOutcome CalculationRoad::OpenExampleProblem(const std::string& path) {
  OpenOutcome outcome = OpenOutcome::Kept;
  Run(ProblemCommand::Example, [&] { outcome = ExampleBody(path); });
  return outcome;
}

void CalculationRoad::OpenRecentFile(int item) {
  Run(ProblemCommand::RecentFile, [this, item] { RecentFileBody(item); });
}

bool CalculationRoad::MayChangeDimension() { return Run(ProblemCommand::DimensionSwitch, {}); }
void CalculationRoad::Calculate() { Run(ProblemCommand::Calculate, [this] { CalculateBody(); }); }
void CalculationRoad::GraphCommand() { Run(ProblemCommand::Graph, [this] { GraphBody(); }); }

void CalculationRoad::GraphButton() {
  Run(ProblemCommand::Graph, [this] {
    GraphBody();
    windows_.CloseProgress();
  });
}

void CalculationRoad::NumericalOutput() { Run(ProblemCommand::NumericalOutput, [this] { NumericalOutputBody(); }); }
void CalculationRoad::EchoInput() { Run(ProblemCommand::Echo, [this] { EchoBody(); }); }
void CalculationRoad::MeshView() { Run(ProblemCommand::MeshView, [this] { MeshViewBody(); }); }
bool CalculationRoad::MayEndProgram() { return Run(ProblemCommand::Exit, {}); }

bool CalculationRoad::HoldsUnsaved() {
  return CommandAtWork() || windows_.InputFormsHoldUnconfirmedInput() || Model().ProblemModified ||
         windows_.ReportEditorHoldsChanges();
}

// ---------------------------------------------------------------------------
// file commands

void CalculationRoad::NewProblemBody() {
  ProblemModel& m = Model();
  if (!CloseWindowsOfReplacedProblem()) return;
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

void CalculationRoad::OpenBody() {
  const OpenAnswer answer = windows_.AskOpenPath(Model().Is3D ? 2 : 1);
  if (answer.confirmed) OpenProject(answer.path, answer.filterIndex);
  // Confirmed or not, the folder of the dialog's file name is remembered.
  if (!answer.path.empty()) WriteExampleDirectory(answer.path);
}

bool CalculationRoad::OpenProject(const std::string& path, int filterIndex) {
  ProblemModel& m = Model();
  if (!CloseWindowsOfReplacedProblem()) return false;
  windows_.CloseAboutBox();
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

SaveOutcome CalculationRoad::SaveBody() {
  ProblemModel& m = Model();
  // The example's file is the program's, shared by every session: the
  // user's version of it gets a name of the user's.
  if (WithoutOwnName() || NameIsExample()) return SaveAsBody();
  const std::string name = ChangeExtension(m.ProjectName, ProjectExtension(m.Is3D));
  if (!SaveByDimension(name)) return SaveOutcome::Failed;
  m.ProjectName = name;
  m.ProblemModified = false;
  return SaveOutcome::Saved;
}

SaveOutcome CalculationRoad::SaveAsTo(const std::string& path) {
  ProblemModel& m = Model();
  if (!SaveByDimension(path)) return SaveOutcome::Failed;
  m.ProjectName = path;
  nameOfReplacedModel_ = false;
  m.ProblemModified = false;
  // Saved under the user's name, the example is the user's project.
  m.ExampleLoaded = false;
  exampleFile_.clear();
  windows_.ShowDimension();
  windows_.SetCaption(ProjectCaption(m.Is3D, m.ProjectName));
  return SaveOutcome::Saved;
}

SaveOutcome CalculationRoad::SaveAsBody() {
  ProblemModel& m = Model();
  SaveOutcome outcome = SaveOutcome::Cancelled;
  if (const auto path = windows_.AskSavePath(m.Is3D ? 2 : 1)) outcome = SaveAsTo(*path);
  if (!m.ProjectName.empty()) WriteExampleDirectory(m.ProjectName);
  return outcome;
}

bool CalculationRoad::EndBody() {
  ProblemModel& m = Model();
  if (!windows_.SettleInputForms()) return false;
  // Every answer first, each asked once: a later Cancel keeps the program
  // open with nothing written.
  std::optional<std::string> saveTo;
  bool newName = false;
  if (m.ProblemModified) {
    switch (windows_.AskSaveChanges()) {
      case mrYes:
        newName = WithoutOwnName() || NameIsExample();
        if (newName)
          saveTo = windows_.AskSavePath(m.Is3D ? 2 : 1);
        else
          saveTo = ChangeExtension(m.ProjectName, ProjectExtension(m.Is3D));
        if (!saveTo) return false;
        break;
      case mrNo: break;
      default: return false;
    }
  }
  if (!AskReportEditor({})) return false;
  if (saveTo) {
    const bool saved = newName ? SaveAsTo(*saveTo) == SaveOutcome::Saved : SaveByDimension(*saveTo);
    if (!saved) {
      // The writer said why; the program stays with the problem as it is.
      DropReportEditorAnswer();
      return false;
    }
    m.ProjectName = *saveTo;
    m.ProblemModified = false;
  }
  if (!ReportEditorClosedAsAnswered({})) return false;
  // The forms left hold nothing unconfirmed: they close without a question.
  return windows_.SettleAndCloseInputForms();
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

OpenOutcome CalculationRoad::ExampleBody(const std::string& path) {
  ProblemModel& m = Model();
  if (!CloseWindowsOfReplacedProblem()) return OpenOutcome::Kept;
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

void CalculationRoad::RecentFileBody(int item) {
  ProblemModel& m = Model();
  if (!CloseWindowsOfReplacedProblem()) return;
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

void CalculationRoad::CalculateBody() {
  if (Model().Is3D)
    Calculate3D();
  else
    Calculate1D();
}

void CalculationRoad::Calculate1D() {
  ProblemModel& m = Model();
  m.OperationFailed = false;
  // Every answer comes before anything is written: the name of a save, then
  // the report editor's question; a Cancel in either leaves every file as
  // it was.
  std::optional<std::string> saveTo;
  bool newName = false;
  // The example as loaded runs unsaved; changed in any way, it is saved
  // only under a name of the user's.
  if (WithoutOwnName() || m.ProblemModified || (NameIsExample() && !m.ExampleLoaded)) {
    newName = true;
    saveTo = windows_.AskSavePath(1);
    if (!saveTo) {
      // A run goes on only on a saved problem: a cancelled dialog ends the
      // command as a failed write does, so it asks once and the report never
      // lands beside a project file of another model.
      if (!m.ProjectName.empty()) WriteExampleDirectory(m.ProjectName);
      m.OperationFailed = true;
      return;
    }
  } else if (!m.ExampleLoaded) {
    saveTo = ChangeExtension(m.ProjectName, kProjectExtension1D);
  }
  const std::string report = ReportFile(saveTo ? *saveTo : m.ProjectName);
  // The editor's question comes before the progress window, which stays on
  // top of it.
  if (!AskReportEditor(report)) return;
  if (saveTo) {
    bool saved = false;
    if (newName) {
      saved = SaveAsTo(*saveTo) == SaveOutcome::Saved;
      if (!m.ProjectName.empty()) WriteExampleDirectory(m.ProjectName);
    } else {
      m.ProjectName = *saveTo;
      saved = WriteProject(m.ProjectName, false);
    }
    if (!saved) {
      DropReportEditorAnswer();
      m.OperationFailed = true;
      return;
    }
  }
  if (!ReportEditorClosedAsAnswered(report)) return;

  try {
    services_.StartResultsReport();
  } catch (const std::exception& e) {
    ReportWriteFailure(e);
    return;
  }
  RunCalculation1D();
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
  GraphBody();
  windows_.CloseProgress();
  m.ProblemModified = false;
}

void CalculationRoad::Calculate3D() {
  ProblemModel& m = Model();
  // One earlier failure must not silence every later run.
  m.OperationFailed = false;
  saveDeclined3D_ = false;
  m.StopRequested = false;
  const bool reuse = StoredResultsUsable();
  // The report editor's question comes after the save's name (the report
  // carries it) and before anything of the run: a Cancel keeps the editor,
  // the view and the files as they are.
  const RunSave3D save = reuse ? RunSave3D{} : AskRunSave3D(true);
  std::string reportName = m.ProjectName;
  if (save.what == RunSave3D::To) reportName = save.path;
  // The name of the model a dimension switch replaced must not carry this
  // run's report: the run goes on as an untitled one.
  if (save.what == RunSave3D::Declined && nameOfReplacedModel_) reportName.clear();
  const std::string report = ReportFile(reportName);
  if (!AskReportEditor(report)) return;
  if (!WriteRunSave3D(save)) {
    // The report would carry a name the project never got; the writer has
    // told why, and the failure is over.
    DropReportEditorAnswer();
    m.TemperatureMode = false;
    WeergaveRaster = false;
    m.OperationFailed = false;
    return;
  }
  if (!ReportEditorClosedAsAnswered(report)) return;
  windows_.Close3DView();
  RunCalculation3D(m.OperationFailed, true, reuse);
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
  GraphBody();
  // A run whose offered save was cancelled leaves the problem unsaved.
  if (!saveDeclined3D_) m.ProblemModified = false;
  windows_.CloseProgress();
}

CalculationRoad::RunSave3D CalculationRoad::AskRunSave3D(bool withReport) {
  RunSave3D save;
  if (!WithoutOwnName() && !Model().ProblemModified) return save;
  if (const auto path = windows_.AskSavePath(2)) {
    save.what = RunSave3D::To;
    save.path = *path;
  } else {
    // The graph command runs only what the user agreed to: Cancel leaves
    // the problem as it is, without a run or a view.
    save.what = withReport ? RunSave3D::Declined : RunSave3D::Cancelled;
  }
  return save;
}

bool CalculationRoad::WriteRunSave3D(const RunSave3D& save) {
  ProblemModel& m = Model();
  switch (save.what) {
    case RunSave3D::None: return true;
    case RunSave3D::Cancelled: return false;
    case RunSave3D::Declined:
      saveDeclined3D_ = true;
      if (nameOfReplacedModel_) {
        m.ProjectName.clear();
        nameOfReplacedModel_ = false;
      }
      return true;
    case RunSave3D::To:
      if (!WriteProject(save.path, true)) return false;
      m.ProjectName = save.path;
      nameOfReplacedModel_ = false;
      m.ProblemModified = false;
      windows_.ShowDimension();
      windows_.SetCaption(ProjectCaption(true, m.ProjectName));
      return true;
  }
  return false;
}

void CalculationRoad::StartCalculation3D(bool& failed, bool withReport) {
  ProblemModel& m = Model();
  // A stop of an earlier run must not end this one.
  m.StopRequested = false;
  const bool reuse = StoredResultsUsable();
  // The save dialog is answered first; then the hourglass.
  const RunSave3D save = reuse ? RunSave3D{} : AskRunSave3D(withReport);
  if (!WriteRunSave3D(save)) {
    // Temperature mode holds only where the road ends in the view of the
    // temperatures.
    m.TemperatureMode = false;
    WeergaveRaster = false;
    failed = true;
    return;
  }
  RunCalculation3D(failed, withReport, reuse);
}

void CalculationRoad::RunCalculation3D(bool& failed, bool withReport, bool reuse) {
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
  m.StopRequested = false;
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
    RunTimeLoop3D(failed);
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

void CalculationRoad::GraphBody() {
  ProblemModel& m = Model();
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

void CalculationRoad::NumericalOutputBody() {
  ProblemModel& m = Model();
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
      // The project is read again and calculated: no form goes on showing,
      // or giving back into, the problem read over.
      if (!windows_.SettleAndCloseInputForms()) {
        m.ProjectName = project;
        return;
      }
      m.ProjectName = project;
      if (!ReadProject(project, m.Is3D)) return;
      m.ProjectName = project;
      CalculateBody();
    }
  }
  m.ProjectName = ChangeExtension(m.ProjectName, ProjectExtension(m.Is3D));
}

void CalculationRoad::EchoBody() {
  if (!ReportEditorClosed()) return;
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

void CalculationRoad::MeshViewBody() {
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
