#pragma once
// The least the roads need of windows that other parts of the program will
// bring: the report editor (here the report file shown read-only as plain
// text), the 3D view and its settings window (empty children), the input
// forms (empty children with their caption). Each is
// reached only through these functions, so the real window replaces the
// stand-in behind them.
#include <QString>

class QMdiArea;
class QWidget;

namespace kalorvisto {

// ---- report editor ----
bool ReportEditorExists();
bool ReportEditorVisible();
void CloseReportEditor();
// A new editor window on the report file ("Editor:  " and the file name).
void OpenReportEditorWindow(QMdiArea* area, const QString& reportFile);

// ---- 3D view and its settings window ----
bool View3DExists();
void Close3DView();
// Closes an open view and opens a new one.
void Open3DViewWindow(QMdiArea* area);
bool VisibilityWindowExists();
void OpenVisibilityWindow(QMdiArea* area);

// ---- input forms and small windows ----
// Closes an open window of the same name and opens a new, empty one.
void OpenStandInChild(QMdiArea* area, const QString& name, const QString& caption);

// Puts the stand-ins' entry points into Links() (the 3D view for now).
void RegisterStandInLinks();

// ---- about box (the real one, in about_box.cpp) ----
bool AboutBoxExists();
void CloseAboutBox();
void OpenAboutBox(QMdiArea* area);

}  // namespace kalorvisto
