// Kalorvisto: transient temperatures in constructions heated on their surfaces.
#include <QApplication>
#include <QScreen>

#include "graphs/ui/axis_dialogs.h"
#include "graphs/ui/plot_print_dialog.h"
#include "platform/run_folder.h"
#include "platform/ui/launcher_progress.h"
#include "platform/ui/qt_message_box.h"
#include "platform/ui/qt_settings.h"
#include "app/calculation_road.h"
#include "shell/model.h"
#include "shell/scaling.h"
#include "app/ui/command_line.h"
#include "app/ui/main_window.h"

int main(int argc, char** argv) {
  // The model exists before any window does.
  kalorvisto::StartUpModel();
  // Folders that runs killed or crashed left in the temporary folder go.
  kalorvisto::RemoveFoldersOfEndedRuns();
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Kalorvisto");
  QApplication::setApplicationName("Kalorvisto");
  QApplication::setWindowIcon(kalorvisto::ProgramIcon());
  kalorvisto::InstallQtSettingsStore();
  // The screen the windows are scaled for, in device-independent pixels.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    kalorvisto::ScreenScaling().ScreenHeight = screen->geometry().height();
    kalorvisto::ScreenScaling().ScreenWidth = screen->geometry().width();
  }
  kalorvisto::InstallQtMessageBox();
  // The docks and task bars match the program's windows by this name.
  QGuiApplication::setDesktopFileName("kalorvisto");
  kalorvisto::InstallLauncherEntryProgress();

  // The project named on the command line, taken as given, byte for byte.
  const std::string project = kalorvisto::CommandLineProject(argc, argv);

  auto* window = new kalorvisto::TMDIAppForm(kalorvisto::ProjectServices(), project);
  window->setAttribute(Qt::WA_DeleteOnClose);
  // The plot print dialog and the two axis dialogs live for the whole run.
  kalorvisto::MFPrintDlg();
  kalorvisto::CreateGraphDialogs();
  window->showMaximized();
  return app.exec();
}
