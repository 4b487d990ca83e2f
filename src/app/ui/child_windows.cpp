/*
 * Passes the main window's calls on to the report editor, the 3D view and its settings window.
 * Closing the editor for a command takes two steps: AskReportEditorToClose gets the answer, then
 * CloseReportEditorAsAnswered carries it out or ForgetReportEditorAnswer drops it.
 */
#include "app/ui/child_windows.h"

#include <QPointer>

#include "model3d/ui/view_settings_window.h"
#include "report/report_writer.h"
#include "report/ui/report_editor.h"
#include "views3d/ui/view3d_window.h"

namespace kalorvisto {
namespace {
// The editor the roads opened on the report of an untitled problem.
QPointer<TEditForm> untitledReportEditor;
}  // namespace

bool ReportEditorExists() { return EditFormExists(); }
bool ReportEditorVisible() { return EditFormVisible(); }
void CloseReportEditor() { CloseEditForm(); }
void CloseReportEditorBeforeReport(const QString& reportFile) { CloseEditFormBeforeReport(reportFile); }

void OpenReportEditorWindow(QMdiArea* area, const QString& reportFile) {
  TEditForm* editor = OpenEditForm(area, reportFile);
  if (IsUntitledReportFile(reportFile.toStdString())) untitledReportEditor = editor;
}

bool AskReportEditorToClose(const QString& reportFile) {
  if (!EditForm) return true;
  // Set only while the question runs, and cleared whatever the answer.
  EditForm->ReportToBeReplaced = reportFile;
  const bool mayGo = EditForm->AskToLeave();
  EditForm->ReportToBeReplaced.clear();
  return mayGo;
}

bool CloseReportEditorAsAnswered() {
  if (!EditForm) return true;
  // The close carries the answer out without asking again.
  CloseEditForm();
  // An editor that is still there did not close; its old answer is dropped so that it does not
  // count for a later close.
  if (!EditForm) return true;
  EditForm->ForgetLeaveAnswer();
  return false;
}

void ForgetReportEditorAnswer() {
  if (EditForm) EditForm->ForgetLeaveAnswer();
}

bool ReportEditorHoldsChanges() { return EditForm && EditForm->IsModified(); }

bool ReportEditorShowsUntitledReport() {
  // The pointer alone is not enough: the same editor may have been given a file name since.
  return EditForm && EditForm == untitledReportEditor && EditForm->Filename.isEmpty();
}

void Close3DView() { ClosePlotGeometrie3D(); }

void RegisterView3DLinks() {
  RegisterView3DWindowLinks();
  RegisterViewSettingsWindowLinks();
}

void Open3DViewWindow(QMdiArea* area) { OpenPlotGeometrie3D(area); }

void Draw3DViewFirstPictureNow() {
  // Acts only while SchermGeopend is false; Redraw3DView acts only while it is true.
  if (PlotGeometrie3D && !PlotGeometrie3D->SchermGeopend) PlotGeometrie3D->FirstDrawing();
}

void Redraw3DView() {
  if (PlotGeometrie3D && PlotGeometrie3D->SchermGeopend) PlotGeometrie3D->Plotten3DUitvoeren();
}

bool VisibilityWindowExists() { return ViewSettingsWindowExists(); }
void OpenVisibilityWindow(QMdiArea* area) { OpenViewSettingsWindow(area); }

}  // namespace kalorvisto
