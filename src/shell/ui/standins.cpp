/*
 * Opens, closes and reports on child windows of the shell's MDI area, and passes the report
 * editor's calls on to its real form. AddChild makes each window delete itself on closing, and the
 * QPointers kept here then turn null, so the Exists functions are right without any close handler,
 * also when the user closes the window.
 */
#include "shell/ui/standins.h"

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
#include "report/ui/report_editor.h"
#include "shell/model.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

QPointer<QMdiSubWindow> view3D;
QPointer<QMdiSubWindow> visibilityWindow;
QPointer<QMdiSubWindow> aboutBox;
// One window per name.
QMap<QString, QPointer<QMdiSubWindow>> standIns;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A child window that frees itself when closed.
QMdiSubWindow* AddChild(QMdiArea* area, QWidget* content, const QString& caption, QSize size) {
  // The sub-window becomes the parent of content, so content is deleted along with it.
  QMdiSubWindow* sub = area->addSubWindow(content);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(caption);
  sub->resize(size);
  sub->show();
  return sub;
}

void CloseWindow(QPointer<QMdiSubWindow>& w) {
  // With WA_DeleteOnClose the window is deleted later, from the event loop; clearing the pointer
  // makes it count as gone at once.
  if (w) w->close();
  w = nullptr;
}

}  // namespace

// The report editor is the real one; these keep the shell's small interface.
bool ReportEditorExists() { return EditFormExists(); }
bool ReportEditorVisible() { return EditFormVisible(); }
void CloseReportEditor() { CloseEditForm(); }
void OpenReportEditorWindow(QMdiArea* area, const QString& reportFile) { OpenEditForm(area, reportFile); }

bool View3DExists() { return !view3D.isNull(); }
void Close3DView() { CloseWindow(view3D); }

// Lets code that knows only Links() close the 3D view; it has to run before such code uses the
// link.
void RegisterStandInLinks() { Links().close3DView = [] { Close3DView(); }; }

void Open3DViewWindow(QMdiArea* area) {
  // An earlier view is closed first, as view3D can follow only one window.
  Close3DView();
  auto* content = new QWidget;
  content->setMinimumSize(400, 300);
  view3D = AddChild(area, content, Model().TemperatureMode ? "3D" : "3D-", QSize(800, 600));
}

bool VisibilityWindowExists() { return !visibilityWindow.isNull(); }
void OpenVisibilityWindow(QMdiArea* area) { visibilityWindow = AddChild(area, new QWidget, "3D", QSize(300, 400)); }

void OpenStandInChild(QMdiArea* area, const QString& name, const QString& caption) {
  // A new name gets a null entry from operator[], which CloseWindow passes over; a known name has
  // its old window closed and replaced.
  CloseWindow(standIns[name]);
  standIns[name] = AddChild(area, new QWidget, caption, QSize(600, 400));
}

bool AboutBoxExists() { return !aboutBox.isNull(); }
void CloseAboutBox() { CloseWindow(aboutBox); }

void OpenAboutBox(QMdiArea* area) {
  CloseAboutBox();
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  auto* title = new QLabel("Kalorvisto");
  QFont big = title->font();
  big.setPointSize(28);
  big.setBold(true);
  title->setFont(big);
  title->setAlignment(Qt::AlignCenter);
  auto* line = new QLabel(Q(BaseCaption()));
  line->setWordWrap(true);
  line->setAlignment(Qt::AlignCenter);
  layout->addStretch();
  layout->addWidget(title);
  layout->addWidget(line);
  layout->addStretch();
  QString caption = Q(Txt(35));
  // A window title would show the ampersand as a plain character.
  caption.remove('&');
  aboutBox = AddChild(area, content, caption.remove(QStringLiteral("..")), QSize(520, 280));
  const QSize room = area->viewport()->size();
  // Centred across, with a third of the free height above: 520 x 280 in a room of 1000 x 880 goes
  // to 240, 200. The lower limit of 0 keeps the top-left corner in view when the room is smaller
  // than the box.
  aboutBox->move(std::max(0, (room.width() - aboutBox->width()) / 2), std::max(0, (room.height() - aboutBox->height()) / 3));
}

}  // namespace kalorvisto
