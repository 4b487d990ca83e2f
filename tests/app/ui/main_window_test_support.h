#pragma once
// What the tests that drive the real main window through its commands
// share: the events a command leaves behind done, and the main window with
// its file dialogs answered by the test.
#include <QApplication>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/main_window.h"
#include "fresh_program_state.h"

namespace kalorvisto {

// The posted deletes and events done, three times over: a window that
// closes can post more of them as it goes.
inline void Flush() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

// The main window with its file dialogs answered by the test: the Save As
// dialog gives savePath (none: cancelled), the Open dialog openPath (empty:
// cancelled) with the file type it was asked for.
class TestWindow : public TMDIAppForm {
 public:
  using TMDIAppForm::TMDIAppForm;
  std::optional<std::string> AskSavePath(int) override { return savePath; }
  OpenAnswer AskOpenPath(int filterIndex) override {
    OpenAnswer a;
    a.confirmed = !openPath.empty();
    a.path = openPath;
    a.filterIndex = filterIndex;
    return a;
  }
  std::optional<std::string> savePath;
  std::string openPath;
};

// The main window at a size of the test's, shown, and what showing it
// posts done.
inline std::unique_ptr<TestWindow> ShownTestWindow(int width, int height) {
  auto window = std::make_unique<TestWindow>(ProjectServices());
  window->resize(width, height);
  window->show();
  Flush();
  return window;
}

}  // namespace kalorvisto
