#pragma once
// The main window's reach to the report editor, the 3D view and its
// settings window, and the about box: the few calls the roads of the
// commands make on them, kept in one place so the main window's code does not
// depend on how each of these windows is built.
#include <QString>

class QMdiArea;
class QWidget;

namespace kalorvisto {

// ---- report editor ----
bool ReportEditorExists();
bool ReportEditorVisible();
void CloseReportEditor();
// Before a command writes reportFile in place of the one the editor may show.
void CloseReportEditorBeforeReport(const QString& reportFile);
// A new editor window on the report file ("Editor:  " and the file name).
void OpenReportEditorWindow(QMdiArea* area, const QString& reportFile);
// The editor's question before its text goes, asked without writing
// anything (reportFile: the report a command writes anew, or empty); false
// when the user keeps the text. Then, once nothing else stops the command,
// the answer carried out and the editor closed (false when it stays, its
// save having failed), or the answer forgotten.
bool AskReportEditorToClose(const QString& reportFile);
bool CloseReportEditorAsAnswered();
void ForgetReportEditorAnswer();
bool ReportEditorHoldsChanges();
// The editor shows the report of an untitled problem (the roads opened it on
// that report, and it was neither saved under a name nor given another file).
bool ReportEditorShowsUntitledReport();

// ---- 3D view and its settings window ----
void Close3DView();
// Closes an open view and opens a new one.
void Open3DViewWindow(QMdiArea* area);
// The open 3D view draws its first picture now, unless it has drawn one;
// then its picture is drawn anew from the problem.
void Draw3DViewFirstPictureNow();
void Redraw3DView();
bool VisibilityWindowExists();
void OpenVisibilityWindow(QMdiArea* area);

// Puts the 3D view's and its settings window's entry points into Links().
void RegisterView3DLinks();

// ---- about box (in about_box.cpp) ----
bool AboutBoxExists();
void CloseAboutBox();
void OpenAboutBox(QMdiArea* area);

}  // namespace kalorvisto
