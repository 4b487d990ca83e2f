// The way in of every command of the list, and the steps the roads of the
// files, the calculations and the outputs share.
#include "app/calculation_road.h"

#include "app/calculation_road_helpers.h"
#include "report/report_writer.h"
#include "shell/model.h"

namespace kalorvisto {

CalculationRoad::CalculationRoad(RoadWindows& windows, RoadServices& services)
    : windows_(windows), services_(services) {}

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
// steps the roads share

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

void CalculationRoad::MarkResultsValid() {
  Model().ResultsValid = true;
  validResultsAre3D_ = Model().Is3D;
  validRun_ = CurrentRunQuantities();
}

}  // namespace kalorvisto
