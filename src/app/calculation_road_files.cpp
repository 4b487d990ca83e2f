// The file commands of the roads: New, Open, Save, Save As, the example,
// the recent files, the project named on the command line and the program's
// end, with the steps of reading and writing the project file they share
// with the other roads.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/calculation_road.h"
#include "app/calculation_road_helpers.h"
#include "platform/message_box.h"
#include "shell/folder_settings.h"
#include "shell/model.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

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

// The refusal of a save over the program's own example.
constexpr int kOwnExampleRefusedText = 2001;

}  // namespace

// ---------------------------------------------------------------------------
// reading and writing the project file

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

void CalculationRoad::WriteViewChoices() {
  ProblemModel& m = Model();
  if (!m.Is3D || WithoutOwnName() || m.ProblemModified || windows_.InputFormsHoldUnconfirmedInput()) return;
  const bool resultsValid = m.ResultsValid;
  WriteProject(ChangeExtension(m.ProjectName, ProjectExtension(true)), true);
  m.ResultsValid = resultsValid;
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

}  // namespace kalorvisto
