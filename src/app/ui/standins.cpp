#include "app/ui/standins.h"

#include <QFile>
#include <algorithm>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/ui/window_links.h"
#include "model3d/ui/view_settings_window.h"
#include "report/ui/report_editor.h"
#include "views3d/ui/view3d_window.h"
#include "shell/model.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

QMap<QString, QPointer<QMdiSubWindow>> standIns;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A child window that frees itself when closed.
QMdiSubWindow* AddChild(QMdiArea* area, QWidget* content, const QString& caption, QSize size) {
  QMdiSubWindow* sub = area->addSubWindow(content);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(caption);
  sub->resize(size);
  sub->show();
  return sub;
}

void CloseWindow(QPointer<QMdiSubWindow>& w) {
  if (w) w->close();
  w = nullptr;
}

}  // namespace

// The report editor is the real one; these keep the shell's small interface.
bool ReportEditorExists() { return EditFormExists(); }
bool ReportEditorVisible() { return EditFormVisible(); }
void CloseReportEditor() { CloseEditForm(); }
void OpenReportEditorWindow(QMdiArea* area, const QString& reportFile) { OpenEditForm(area, reportFile); }

// The 3D view and its settings window are the real ones behind the roads'
// small interface.
bool View3DExists() { return View3DOpen(); }
void Close3DView() { ClosePlotGeometrie3D(); }

void RegisterStandInLinks() {
  RegisterView3DWindowLinks();
  RegisterViewSettingsWindowLinks();
}

void Open3DViewWindow(QMdiArea* area) { OpenPlotGeometrie3D(area); }

bool VisibilityWindowExists() { return ViewSettingsWindowExists(); }
void OpenVisibilityWindow(QMdiArea* area) { OpenViewSettingsWindow(area); }

void OpenStandInChild(QMdiArea* area, const QString& name, const QString& caption) {
  CloseWindow(standIns[name]);
  standIns[name] = AddChild(area, new QWidget, caption, QSize(600, 400));
}


}  // namespace kalorvisto
