// The outputs of the roads: the report editor opened on a report, the graph
// command, the numerical output, the echo of the input and the mesh view.
#include <exception>

#include "app/calculation_road.h"
#include "app/calculation_road_helpers.h"
#include "platform/message_box.h"
#include "report/report_writer.h"
#include "shell/model.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"

namespace kalorvisto {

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