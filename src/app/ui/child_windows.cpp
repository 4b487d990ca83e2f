#include "app/ui/child_windows.h"

#include "model3d/ui/view_settings_window.h"
#include "report/ui/report_editor.h"
#include "views3d/ui/view3d_window.h"

namespace kalorvisto {

bool ReportEditorExists() { return EditFormExists(); }
bool ReportEditorVisible() { return EditFormVisible(); }
void CloseReportEditor() { CloseEditForm(); }
void CloseReportEditorBeforeReport(const QString& reportFile) { CloseEditFormBeforeReport(reportFile); }
void OpenReportEditorWindow(QMdiArea* area, const QString& reportFile) { OpenEditForm(area, reportFile); }

void Close3DView() { ClosePlotGeometrie3D(); }

void RegisterView3DLinks() {
  RegisterView3DWindowLinks();
  RegisterViewSettingsWindowLinks();
}

void Open3DViewWindow(QMdiArea* area) { OpenPlotGeometrie3D(area); }

bool VisibilityWindowExists() { return ViewSettingsWindowExists(); }
void OpenVisibilityWindow(QMdiArea* area) { OpenViewSettingsWindow(area); }

}  // namespace kalorvisto
