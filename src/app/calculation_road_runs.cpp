// The calculations of the roads: the Calculation command with its 1D and
// 3D roads, the 3D run that the graph command reuses, and the steps of a
// run (its progress window, the result tables of its report).
#include <exception>
#include <string>

#include "app/calculation_road.h"
#include "app/calculation_road_helpers.h"
#include "calc1d/calculation1d.h"
#include "calc1d/error_estimate1d.h"
#include "calc1d/texts_calc1d.h"
#include "calc3d/calc3d.h"
#include "platform/message_box.h"
#include "report/report_writer.h"
#include "shell/folder_settings.h"
#include "shell/model.h"
#include "shell/project_caption.h"

namespace kalorvisto {

// ---------------------------------------------------------------------------
// the steps of a run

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
// A finished 3D run whose estimate's companion left the range.
constexpr int kTxtEstimateNotMadeWarning3D = 5105;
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
  WarnOfRunError1D();
  return true;
}

// A run whose own estimate puts its temperatures further off than the
// warning bound says so, with a count that brings it under, and one whose
// estimate could not be made says that; its results stay valid and the
// road goes on.
void CalculationRoad::WarnOfRunError1D() {
  const RunErrorEstimate& e = Model().ErrorEstimate1D;
  if (!e.Valid) {
    ShowMessageBox(Txt(kTxtErrorEstimateNotMadeWarning), MsgKind::Warning, MbOK);
    return;
  }
  if (!(e.Largest > kErrorWarningBound)) return;
  ShowMessageBox(ErrorWarning1D(e), MsgKind::Warning, MbOK);
}

// ---------------------------------------------------------------------------
// the Calculation command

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
  WarnOfRunError1D();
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
      // A run whose temperatures its time step may put far off says so,
      // and goes on to its report and view.
      if (const std::string warning = ErrorEstimateWarning3D(); !warning.empty())
        ShowMessageBox(warning, MsgKind::Warning, MbOK);
      else if (ErrorEstimate3DSetting() && !m.ErrorEstimate3D.Valid)
        ShowMessageBox(Txt(kTxtEstimateNotMadeWarning3D), MsgKind::Warning, MbOK);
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

}  // namespace kalorvisto
