#pragma once
// What the roads of the commands ask of the windows, as one interface: the
// main window answers it, and a test answers it without a window.
#include <optional>
#include <string>

#include "platform/progress.h"

namespace kalorvisto {

// The answer of an open dialog. The dialog may hold a file name even when it
// was cancelled (an earlier selection).
struct OpenAnswer {
  bool confirmed = false;
  std::string path;
  int filterIndex = 1;  // 1: 1D project files, 2: 3D project files
};

// What the roads need of the windows.
class RoadWindows {
 public:
  virtual ~RoadWindows() = default;
  // The save dialog with file type 1 (1D) or 2 (3D) chosen; nullopt when
  // cancelled.
  virtual std::optional<std::string> AskSavePath(int filterIndex) = 0;
  // The open dialog, starting in the input folder, with the type of the
  // dimension chosen.
  virtual OpenAnswer AskOpenPath(int filterIndex) = 0;

  virtual bool ReportEditorVisible() = 0;
  // A report editor exists, shown or minimized.
  virtual bool ReportEditorOpen() { return ReportEditorVisible(); }
  // Closes an open report editor; an editor with changes asks first, and its
  // Cancel keeps it open.
  virtual void CloseReportEditor() = 0;
  // The same before a command writes the report `reportFile`: an editor
  // with changes to that very file says that the new report takes its place
  // and offers to save the changes under another name.
  virtual void CloseReportEditorBeforeReport(const std::string& reportFile) {
    (void)reportFile;
    CloseReportEditor();
  }
  // The same in two steps, so that a command asks everything before it
  // writes anything: the editor's question about its changes (none when it
  // has none), with the name of a save it asks for, writes nothing; false
  // when the user keeps the editor (Cancel). reportFile: the report the
  // command writes anew, or empty.
  virtual bool AskReportEditorToClose(const std::string& reportFile) {
    (void)reportFile;
    return true;
  }
  // Carries the answer out: saves the changes where it said and closes the
  // editor; false when the editor stays (its save failed).
  virtual bool CloseReportEditorAsAnswered(const std::string& reportFile) {
    CloseReportEditorBeforeReport(reportFile);
    return !ReportEditorOpen();
  }
  // A later step of the command failed: the answer is not carried out.
  virtual void ForgetReportEditorAnswer() {}
  // The report editor holds changes not saved.
  virtual bool ReportEditorHoldsChanges() { return false; }
  // Before the problem is replaced: an editor on the report of this problem
  // while it is untitled shows a report of nothing once the problem goes,
  // and closes, with its own question about changes; false when the user
  // keeps it.
  virtual bool CloseReportOfUntitledProblem() { return true; }
  // A new report editor on the report file.
  virtual void OpenReportEditor(const std::string& reportFile) = 0;
  // Closes an open graph window and opens a new one on the model's choice.
  virtual void OpenGraphWindow() = 0;
  virtual void Close3DView() = 0;
  // Closes an open 3D view and opens a new one.
  virtual void Open3DView() = 0;
  virtual bool VisibilityWindowExists() = 0;
  virtual void OpenVisibilityWindow() = 0;
  // The progress window (created when none is open) as the calculation's
  // progress object.
  virtual CalculationProgress& StartProgress() = 0;
  virtual void CloseProgress() = 0;

  virtual void SetCaption(const std::string& caption) = 0;
  // The dimension controls and indicator follow Model().Is3D.
  virtual void ShowDimension() = 0;
  virtual void SetBusy(bool busy) = 0;
  virtual void ProcessEvents() = 0;
  virtual void CloseAboutBox() = 0;
  // Closes every child window, the last one first.
  virtual void CloseAllChildren() = 0;
  // The recent-files menu is renewed from the list.
  virtual void ShowRecentFiles() = 0;
  // Closes every window that shows results or the mesh of the problem (the
  // graph window with its node histories, the 3D view and its settings
  // window): New and Open clear the problem they draw from.
  virtual void CloseResultWindows() = 0;
  // Before a command that saves, calculates or reads the whole problem: an
  // open input form that holds input its OK has not taken is settled, the
  // user taking it as OK does, giving it up as Cancel does, or going back to
  // the form; false when the user went back, and the command then does
  // nothing. Forms without such input stay open.
  virtual bool SettleInputForms() { return true; }
  // The same before the problem is replaced or calculated anew: then every
  // input form closes, those without unconfirmed input without a question.
  virtual bool SettleAndCloseInputForms() { return true; }
  // As SettleInputForms, leaving out the form `caller` (an opaque handle of
  // the window the command came from): it shows its own input.
  virtual bool SettleInputFormsBeside(const void* caller) {
    (void)caller;
    return SettleInputForms();
  }
  // Some open form holds input its OK has not taken (nothing is asked).
  virtual bool InputFormsHoldUnconfirmedInput() { return false; }
  // Asks whether a changed problem is saved before it is replaced: mrYes
  // (save first), mrNo (replace it unsaved) or mrCancel (keep it). The
  // program's message box asks.
  virtual int AskSaveChanges();
  // Asks whether the project file, changed or replaced by another program
  // since the roads read or wrote it, may be overwritten; true for Yes. The
  // program's message box asks.
  virtual bool AskOverwriteChangedFile(const std::string& path);
  // The outermost command has ended: nothing of the roads is at work, and
  // what had to wait for it (the program's closing) may go on.
  virtual void CommandsEnded() {}
};

}  // namespace kalorvisto
