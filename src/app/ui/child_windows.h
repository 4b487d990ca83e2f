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

// ---- 3D view and its settings window ----
void Close3DView();
// Closes an open view and opens a new one.
void Open3DViewWindow(QMdiArea* area);
bool VisibilityWindowExists();
void OpenVisibilityWindow(QMdiArea* area);

// Puts the 3D view's and its settings window's entry points into Links().
void RegisterView3DLinks();

// ---- about box (in about_box.cpp) ----
bool AboutBoxExists();
void CloseAboutBox();
void OpenAboutBox(QMdiArea* area);

}  // namespace kalorvisto
