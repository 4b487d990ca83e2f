// Entry point of the window tests: one QApplication for the whole process,
// offscreen, with a private settings folder so no user setting leaks in.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

#include "app/ui/main_window.h"

int main(int argc, char** argv) {
  static QTemporaryDir configDir;
  static QTemporaryDir runtimeDir;
  setenv("XDG_CONFIG_HOME", configDir.path().toLocal8Bit().constData(), 1);
  setenv("XDG_DATA_HOME", configDir.path().toLocal8Bit().constData(), 1);
  setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
  // Qt's test mode keeps its settings under the home folder: a private one,
  // or test processes running side by side share each other's window places.
  setenv("HOME", configDir.path().toLocal8Bit().constData(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Kalorvisto");
  QApplication::setApplicationName("Kalorvisto");
  // The windows reach each other through the links, as in the program.
  kalorvisto::RegisterWindowLinks();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
