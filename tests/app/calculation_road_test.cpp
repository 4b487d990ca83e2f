// The project and calculation roads driven headless: fake windows and fake
// files/calculations/report writers log what they are asked, in order.
#include "app/calculation_road.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "calc1d/calculation1d.h"
#include "calc1d/error_estimate1d.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/folder_settings.h"
#include "shell/model.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"
#include "app/small_problems.h"
#include "case_name.h"
#include "file_bytes.h"

namespace kalorvisto {
namespace {

using Log = std::vector<std::string>;

bool Has(const Log& log, const std::string& event) { return std::find(log.begin(), log.end(), event) != log.end(); }
int IndexOf(const Log& log, const std::string& event) {
  auto it = std::find(log.begin(), log.end(), event);
  return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

// Escape pressed in the progress window at the first step.
class EscapeProgress : public CalculationProgress {
 public:
  void Step(double) override {
    if (!Model().StopRequested && onStop) onStop();
    Model().StopRequested = true;
  }
  std::function<void()> onStop;  // when the user stops the run
};

class FakeServices : public RoadServices {
 public:
  explicit FakeServices(Log& log) : log_(log) {}
  bool SaveProject1D(const std::string& p) override {
    NoteBusy();
    log_.push_back("save1D " + p);
    if (failSave) Model().OperationFailed = true;
    return !failSave;
  }
  bool SaveProject3D(const std::string& p) override {
    NoteBusy();
    log_.push_back("save3D " + p);
    return !failSave;
  }
  bool LoadProject1D(const std::string& p) override {
    NoteBusy();
    log_.push_back("load1D " + p);
    Model().Is3D = false;
    if (failRead) Model().ReadFailed = true;
    return !failRead;
  }
  bool LoadProject3D(const std::string& p) override {
    NoteBusy();
    log_.push_back("load3D " + p);
    Model().Is3D = true;
    if (cutRead3D) {
      // As the reader leaves a cut file: flagged, the model a mix.
      Model().Data3D.NX = Model().Data3D.NY = Model().Data3D.NZ = 2;
      Model().Data3D.NCategorien = 1;
      Model().ProblemDescription.clear();
      Model().ReadFailed = true;
      return false;
    }
    if (failRead) Model().OperationFailed = true;
    return !failRead;
  }
  bool FileInUse(const std::string&) override { return inUse; }
  void CalculateTemperatures1D(CalculationProgress& progress) override {
    log_.push_back("calc1D");
    ProblemModel& m = Model();
    m.StopRequested = false;
    progress.Step(0.5);
    if (m.StopRequested) return;
    m.NodeCount = 3;
    m.Temperatures1D.assign(static_cast<std::size_t>(m.OutputTimeCount) + 1, std::vector<float>(4, 20.0f));
    m.ErrorEstimate1D = estimate1D;
  }
  void CalculateTemperatures3D(CalculationProgress& progress, bool& failed) override {
    log_.push_back("calc3D");
    ProblemModel& m = Model();
    m.StopRequested = false;
    m.ResultsValid = false;
    progress.Step(0.5);
    if (failCalc3D) {
      failed = true;
      return;
    }
    if (m.StopRequested) return;
    const int n = m.Data3D.NX * m.Data3D.NY * m.Data3D.NZ;
    m.Data3D.TN3D.assign(static_cast<std::size_t>(m.OutputTimeCount) + 1,
                         TPlotTempRow(static_cast<std::size_t>(n) + 1, 20.0));
    m.ErrorEstimate3D = estimate3D;
    m.ResultsValid = true;
  }
  bool GenerateGrid(int base) override {
    log_.push_back("grid " + std::to_string(base));
    return !failGrid;
  }
  void StartResultsReport() override {
    log_.push_back("report " + Model().ProjectName);
    if (failReport) throw std::runtime_error("disk full");
    Model().ProjectName = ChangeExtension(Model().ProjectName, ".TMU");
  }
  void WriteInputReport(bool cont) override {
    log_.push_back(std::string("input report ") + (cont ? "open" : "closed"));
    Model().ProjectName = ChangeExtension(Model().ProjectName, ".TMU");
  }
  void WriteResultsForOutputTime(int i) override { log_.push_back("results " + std::to_string(i)); }
  void WriteTimeHistoryTables() override { log_.push_back("history"); }
  void WriteEndOfCalculation() override { log_.push_back("end"); }
  void AbandonReport() override { log_.push_back("drop report"); }

  bool cutRead3D = false;
  bool failSave = false, failRead = false, failReport = false, failCalc3D = false, failGrid = false;
  bool inUse = false;
  // The windows' busy depth, noted at every project read and write.
  const int* busyDepth = nullptr;
  std::vector<int> busyAtFileWork;

  RunErrorEstimate estimate1D{true};  // what the 1D run estimates of its error
  RunErrorEstimate estimate3D{true};  // and the 3D run
 private:
  void NoteBusy() {
    if (busyDepth) busyAtFileWork.push_back(*busyDepth);
  }
  Log& log_;
};

class FakeWindows : public RoadWindows {
 public:
  explicit FakeWindows(Log& log) : log_(log) {}
  std::optional<std::string> AskSavePath(int filter) override {
    log_.push_back("save dialog " + std::to_string(filter));
    return savePath;
  }
  OpenAnswer AskOpenPath(int filter) override {
    log_.push_back("open dialog " + std::to_string(filter));
    return openAnswer;
  }
  bool ReportEditorVisible() override { return editorOpen; }
  void CloseReportEditorBeforeReport(const std::string& reportFile) override {
    reportToBeReplaced = reportFile;
    CloseReportEditor();
  }
  void CloseReportEditor() override {
    log_.push_back("close editor");
    // An editor with changes whose question is answered Cancel stays.
    if (!editorKeepsItsText) editorOpen = false;
  }
  // The editor's question, then its answer carried out (or dropped).
  bool AskReportEditorToClose(const std::string& reportFile) override {
    log_.push_back("editor asked");
    reportToBeReplaced = reportFile;
    return !editorKeepsItsText;
  }
  bool CloseReportEditorAsAnswered(const std::string&) override {
    log_.push_back("close editor");
    if (!editorSaveFails) editorOpen = false;
    return !editorSaveFails;
  }
  void ForgetReportEditorAnswer() override { log_.push_back("editor answer dropped"); }
  bool ReportEditorHoldsChanges() override { return editorOpen && editorChanged; }
  bool CloseReportOfUntitledProblem() override {
    if (!untitledReportOpen) return true;
    log_.push_back("close untitled report");
    if (!editorKeepsItsText) untitledReportOpen = false;
    return !untitledReportOpen;
  }
  bool SettleInputForms() override {
    settling.push_back("settle");
    return settleAnswer;
  }
  bool SettleAndCloseInputForms() override {
    settling.push_back("settle and close");
    return settleAnswer;
  }
  bool SettleInputFormsBeside(const void* caller) override {
    settling.push_back(caller == this ? "settle beside the caller" : "settle beside another");
    return settleAnswer;
  }
  bool InputFormsHoldUnconfirmedInput() override { return formHoldsInput; }
  void OpenReportEditor(const std::string& f) override {
    log_.push_back("editor " + f);
    editorOpen = true;
    resultsValidAtEditor = Model().ResultsValid;
  }
  void OpenGraphWindow() override { log_.push_back("graph " + std::to_string(Model().GraphKind)); }
  void Close3DView() override { log_.push_back("close 3D view"); }
  void Open3DView() override {
    log_.push_back(std::string("3D view ") + (Model().TemperatureMode ? "temperatures" : "mesh"));
  }
  bool VisibilityWindowExists() override { return visibilityOpen; }
  void OpenVisibilityWindow() override {
    log_.push_back("visibility window");
    visibilityOpen = true;
  }
  CalculationProgress& StartProgress() override {
    log_.push_back("progress");
    return escape ? static_cast<CalculationProgress&>(escapeProgress) : NullProgress();
  }
  void CloseProgress() override { log_.push_back("close progress"); }
  void SetCaption(const std::string& c) override { caption = c; }
  void ShowDimension() override { ++dimensionShown; }
  void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
  void ProcessEvents() override {}
  void CloseAboutBox() override {}
  void CloseAllChildren() override { log_.push_back("close children"); }
  void CloseResultWindows() override { log_.push_back("close result windows"); }
  int AskSaveChanges() override {
    log_.push_back("save changes?");
    return saveChangesAnswer;
  }
  void ShowRecentFiles() override { log_.push_back("recent menu"); }
  void CommandsEnded() override { ++commandsEnded; }

  std::optional<std::string> savePath;
  OpenAnswer openAnswer;
  bool editorOpen = false, editorKeepsItsText = false, visibilityOpen = false, escape = false;
  bool editorChanged = false, editorSaveFails = false, untitledReportOpen = false;
  // The forms' settling: what each call was, and the user's answer (false:
  // back to a form).
  std::vector<std::string> settling;
  bool settleAnswer = true;
  bool formHoldsInput = false;
  std::optional<bool> resultsValidAtEditor;
  std::string reportToBeReplaced;  // named to the editor before it was closed
  int saveChangesAnswer = mrCancel;
  std::string caption;
  int busyDepth = 0;
  int dimensionShown = 0;
  int commandsEnded = 0;
  EscapeProgress escapeProgress;


 private:
  Log& log_;
};

class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    ResetInMemorySettings();
    RecordedMessages().clear();
    SetLanguage(false);
    Model().Is3D = false;
    InitBoundaryConditions(false);
    Model().OutputTimeCount = 2;
    Model().OutputTimes[1] = 30;
    Model().OutputTimes[2] = 60;
    dir_ = std::filesystem::temp_directory_path() / ("road_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string PathIn(const std::string& name) const { return (dir_ / name).string(); }
  static void Touch(const std::string& path) { std::ofstream(path) << "x"; }
  void Use3DMesh() {
    ProblemModel& m = Model();
    m.Is3D = true;
    InitBoundaryConditions(true);
    m.Data3D.NX = 2;
    m.Data3D.NY = 2;
    m.Data3D.NZ = 3;
    m.Data3D.NCategorien = 1;
  }
  bool MessageShown(int id) const {
    for (const auto& r : RecordedMessages())
      if (r.text.rfind(Txt(id), 0) == 0) return true;
    return false;
  }

  Log log;
  FakeServices services{log};
  FakeWindows windows{log};
  CalculationRoad road{windows, services};
  std::filesystem::path dir_;
};

// ---------------------------------------------------------------------------
// 1D road

TEST_F(RoadTest, UntitledOneDimensionalRoadSavesReportsCalculatesAndPresents) {
  windows.savePath = "/work/wall.Kalorvisto";
  Model().ProblemModified = true;
  road.Calculate();

  const Log expected = {"save dialog 1", "save1D /work/wall.Kalorvisto", "report /work/wall.Kalorvisto",
                        "progress", "calc1D", "results 1", "results 2", "history", "end",
                        "editor /work/wall.TMU", "graph 1", "close progress"};
  EXPECT_EQ(log, expected);
  const ProblemModel& m = Model();
  EXPECT_TRUE(m.ResultsValid);
  EXPECT_FALSE(m.ProblemModified);
  EXPECT_FALSE(m.GraphForInput);
  EXPECT_EQ(m.ProjectName, "/work/wall.TMU");
  EXPECT_EQ(windows.busyDepth, 0);
}

// A run whose estimate passes the bound says so once, after the report and
// the graph, with the count that brings it under; the results stay valid.
// At the bound it says nothing; without an estimate it says that none
// could be made.
TEST_F(RoadTest, ARunThatMayBeOffSaysSoAtItsEndAndKeepsItsResults) {
  struct Case {
    bool valid;
    double largest;
    int advised;
    bool warns;
  };
  for (const Case c : {Case{true, 12.5, 48000, true}, Case{true, 9.0, 0, true}, Case{true, kErrorWarningBound, 0, false},
                       Case{false, 50.0, 0, true}}) {
    SetUp();
    log.clear();
    windows.savePath = "/work/wall.Kalorvisto";
    Model().ProblemModified = true;
    services.estimate1D = {c.valid, c.largest, 4, 2, 60.0, 0.003, c.advised};
    road.Calculate();
    const std::string what = std::to_string(c.largest) + (c.valid ? "" : " (invalid)");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "close progress") << what;
    EXPECT_TRUE(Model().ResultsValid) << what;
    std::vector<RecordedMessage> warnings;
    for (const auto& r : RecordedMessages())
      if (r.kind == MsgKind::Warning) warnings.push_back(r);
    if (!c.warns) {
      EXPECT_TRUE(warnings.empty()) << what << ": " << warnings.front().text;
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u) << what;
    if (!c.valid) {
      EXPECT_EQ(warnings[0].text.rfind("No estimate of the deviation", 0), 0u) << warnings[0].text;
      EXPECT_NE(warnings[0].text.find("The results of this run are kept"), std::string::npos) << warnings[0].text;
      continue;
    }
    EXPECT_EQ(warnings[0].text, ErrorWarning1D(Model().ErrorEstimate1D));
    EXPECT_NE(warnings[0].text.find("node 4"), std::string::npos) << warnings[0].text;
    EXPECT_NE(warnings[0].text.find("below 5 °C"), std::string::npos) << warnings[0].text;
    if (c.advised > 0)
      EXPECT_NE(warnings[0].text.find("48000 time steps"), std::string::npos) << warnings[0].text;
    else
      EXPECT_NE(warnings[0].text.find("No number of time steps"), std::string::npos) << warnings[0].text;
  }
}

// A 3D run whose estimate could not be made says so at its end, once, and
// goes on to its report and view with its results.
TEST_F(RoadTest, AThreeDimensionalRunWithoutAnEstimateSaysSo) {
  Use3DMesh();
  windows.savePath = "/work/block.Kalorvisto3D";
  services.estimate3D = RunErrorEstimate{};
  road.Calculate();
  EXPECT_TRUE(Model().ResultsValid);
  EXPECT_TRUE(Has(log, "editor /work/block.TMU"));
  std::vector<RecordedMessage> warnings;
  for (const auto& r : RecordedMessages())
    if (r.kind == MsgKind::Warning) warnings.push_back(r);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text.rfind("The error of the temperatures due to the time step could not be estimated", 0), 0u)
      << warnings[0].text;
}

TEST_F(RoadTest, TitledUnchangedProblemIsSavedUnderItsProjectNameWithoutDialog) {
  Model().ProjectName = "/work/wall.TMU";  // after an earlier report
  windows.editorOpen = true;
  road.Calculate();
  EXPECT_FALSE(Has(log, "save dialog 1"));
  // The editor is asked first; its answer is carried out once the project
  // is written, and it is closed before the new report opens.
  EXPECT_EQ(log.front(), "editor asked");
  EXPECT_EQ(log[1], "save1D /work/wall.Kalorvisto");
  EXPECT_LT(IndexOf(log, "close editor"), IndexOf(log, "editor /work/wall.TMU"));
  EXPECT_TRUE(Has(log, "graph 1"));
}

TEST_F(RoadTest, ExampleProblemIsNotSaved) {
  Model().ProjectName = "/ex/Example.Kalorvisto";
  Model().ExampleLoaded = true;
  road.Calculate();
  EXPECT_EQ(log.front(), "report /ex/Example.Kalorvisto");
  EXPECT_TRUE(Has(log, "graph 1"));
  EXPECT_TRUE(Model().ResultsValid);
}

// A cancelled Save As is a save that did not happen: the command ends there,
// after its one question, and writes no report.
TEST_F(RoadTest, CancelledSaveAsEndsTheRoadAfterItsOneQuestion) {
  for (const std::string name : {"", "/work/wall.Kalorvisto"}) {
    SCOPED_TRACE(name.empty() ? "untitled" : "titled and changed");
    log.clear();
    Model().ProjectName = name;
    Model().ProblemModified = true;
    windows.savePath.reset();
    road.Calculate();
    EXPECT_EQ(log, (Log{"save dialog 1"}));
    EXPECT_TRUE(Model().OperationFailed);
    EXPECT_EQ(Model().ProjectName, name);
    EXPECT_TRUE(Model().ProblemModified);
  }
}

// A changed problem confirmed in Save As is asked about once: the graph step
// at the end shows the results of the run without a second question.
TEST_F(RoadTest, ChangedProblemIsAskedForANameOnlyOnce) {
  Model().ProjectName = "/work/old.Kalorvisto";
  Model().ProblemModified = true;
  windows.savePath = "/work/wall.Kalorvisto";
  road.Calculate();
  EXPECT_EQ(std::count(log.begin(), log.end(), "save dialog 1"), 1);
  EXPECT_TRUE(Has(log, "graph 1"));
  EXPECT_LT(IndexOf(log, "graph 1"), IndexOf(log, "close progress"));
  EXPECT_FALSE(Model().ProblemModified);
}

TEST_F(RoadTest, FailedSaveEndsTheRoadBeforeTheReport) {
  windows.savePath = "/work/wall.Kalorvisto";
  services.failSave = true;
  Model().ProjectName = "/work/old.Kalorvisto";
  Model().ProblemModified = true;
  road.Calculate();
  EXPECT_EQ(log, (Log{"save dialog 1", "save1D /work/wall.Kalorvisto"}));
  EXPECT_TRUE(Model().OperationFailed);
  // The failed Save As adopted neither the name nor the saved state.
  EXPECT_EQ(Model().ProjectName, "/work/old.Kalorvisto");
  EXPECT_TRUE(Model().ProblemModified);
}

TEST_F(RoadTest, EscapeStopsTheRunWithoutResultsEditorOrGraph) {
  Model().ProjectName = "/work/wall.Kalorvisto";
  Model().ResultsValid = false;
  windows.escape = true;
  road.Calculate();
  EXPECT_TRUE(Has(log, "calc1D"));
  EXPECT_FALSE(Has(log, "results 1"));
  EXPECT_FALSE(Has(log, "editor /work/wall.TMU"));
  EXPECT_FALSE(Has(log, "graph 1"));
  // The report begun for the run is dropped: the previous one stays.
  EXPECT_EQ(IndexOf(log, "drop report"), IndexOf(log, "calc1D") + 1);
  EXPECT_FALSE(Has(log, "end"));
  EXPECT_EQ(log.back(), "close progress");
  EXPECT_FALSE(Model().ResultsValid);
}

// A project file another program changed or replaced since the roads read
// or wrote it is overwritten only when the user says so; a No saves nothing
// and ends the calculation before its report.
TEST_F(RoadTest, AProjectFileChangedByAnotherProgramIsOverwrittenOnlyAfterAYes) {
  const std::string path = PathIn("wall.Kalorvisto");
  std::ofstream(path) << "as read";
  ASSERT_TRUE(road.OpenProject(path, 1));
  log.clear();
  // Unchanged: no question.
  EXPECT_EQ(road.SaveCommand(), SaveOutcome::Saved);
  EXPECT_TRUE(RecordedMessages().empty());
  std::ofstream(path) << "written by another program";
  SetRecordedAnswer(mrNo);
  EXPECT_EQ(road.SaveCommand(), SaveOutcome::Failed);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(9544) + path);
  EXPECT_EQ(RecordedMessages()[0].buttons, MbYes | MbNo);
  Model().ProjectName = path;
  road.Calculate();
  EXPECT_EQ(log, (Log{"save1D " + path}));  // only the first, unchanged save
  EXPECT_TRUE(Model().OperationFailed);
  SetRecordedAnswer(mrYes);
  RecordedMessages().clear();
  EXPECT_EQ(road.SaveCommand(), SaveOutcome::Saved);
  EXPECT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(log.back(), "save1D " + path);
  // Once answered, the file as it is now is the known one.
  RecordedMessages().clear();
  EXPECT_EQ(road.SaveCommand(), SaveOutcome::Saved);
  EXPECT_TRUE(RecordedMessages().empty());
  SetRecordedAnswer(mrNo);
}

// A write of the program's own that does not go through the roads (the 3D
// view-settings window writes the project when it closes) is no change of
// another program's: the next save asks nothing. A change of another
// program's after it still asks.
TEST_F(RoadTest, AfterAWriteOfTheProgramsOwnTheNextSaveAsksNothing) {
  const std::string path = PathIn("block.Kalorvisto");
  std::ofstream(path) << "as read";
  ASSERT_TRUE(road.OpenProject(path, 1));
  ASSERT_EQ(ReplaceFileContents(path, "written by the view settings, longer"), FileWriteResult::Ok);
  EXPECT_EQ(road.SaveCommand(), SaveOutcome::Saved);
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_EQ(road.SaveCommand(), SaveOutcome::Saved);
  EXPECT_TRUE(RecordedMessages().empty());
  std::ofstream(path) << "then another program";
  SetRecordedAnswer(mrNo);
  EXPECT_EQ(road.SaveCommand(), SaveOutcome::Failed);
  EXPECT_EQ(RecordedMessages().size(), 1u);
}

// Opening a project tidies its folder of the temporary files of saves that
// were killed there.
TEST_F(RoadTest, OpeningAProjectRemovesStaleSaveFilesOfItsFolder) {
  const std::string path = PathIn("wall.Kalorvisto");
  std::ofstream(path) << "x";
  const std::string stale = PathIn(".wall.TMU.kalorvisto-save-Ab12Cd");
  std::ofstream(stale) << "half a report";
  ASSERT_TRUE(road.OpenProject(path, 1));
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(RoadTest, ReportWriterFailureEndsTheRoadWithAMessage) {
  Model().ProjectName = "/work/wall.Kalorvisto";
  services.failReport = true;
  road.Calculate();
  EXPECT_FALSE(Has(log, "calc1D"));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "disk full");
  EXPECT_FALSE(Model().ResultsValid);
}

// ---------------------------------------------------------------------------
// 3D road

TEST_F(RoadTest, UntitledThreeDimensionalRoadSavesBeforeTheReportStarts) {
  Use3DMesh();
  windows.savePath = "/work/block.Kalorvisto3D";
  road.Calculate();
  EXPECT_EQ(log[0], "save dialog 2");
  EXPECT_EQ(log[1], "save3D /work/block.Kalorvisto3D");
  EXPECT_EQ(log[2], "close 3D view");
  // The report carries the name chosen in the dialog.
  EXPECT_EQ(log[3], "report /work/block.Kalorvisto3D");
  EXPECT_LT(IndexOf(log, "grid -1"), IndexOf(log, "calc3D"));
  EXPECT_LT(IndexOf(log, "calc3D"), IndexOf(log, "results 1"));
  EXPECT_LT(IndexOf(log, "end"), IndexOf(log, "editor /work/block.TMU"));
  EXPECT_TRUE(Has(log, "3D view temperatures"));
  EXPECT_TRUE(Has(log, "visibility window"));
  EXPECT_EQ(log.back(), "close progress");
  const ProblemModel& m = Model();
  EXPECT_TRUE(m.ResultsValid);
  EXPECT_TRUE(m.TemperatureMode);
  EXPECT_EQ(m.Data3D.VlakNrContourlijnen, 6);
  EXPECT_TRUE(m.Data3D.HoofdMeshGegenereerd);
  EXPECT_EQ(m.Data3D.CategorieNummer.size(), 13u);
  EXPECT_EQ(m.Data3D.TekenenCategorie.size(), 1u);
  // The graph command that ends the road re-opens the view on the stored
  // results and runs nothing twice.
  EXPECT_EQ(std::count(log.begin(), log.end(), "calc3D"), 1);
}

TEST_F(RoadTest, ThreeDimensionalRoadReusesValidResultsWithoutDialogOrRun) {
  Use3DMesh();
  Model().ProjectName = "/work/block.Kalorvisto3D";
  road.Calculate();  // first run
  log.clear();
  Model().ProblemModified = true;  // valid results are still reused
  road.Calculate();
  EXPECT_FALSE(Has(log, "save dialog 2"));
  EXPECT_FALSE(Has(log, "calc3D"));
  EXPECT_TRUE(Has(log, "report /work/block.Kalorvisto3D"));
  EXPECT_TRUE(Has(log, "results 2"));
  EXPECT_TRUE(Has(log, "3D view temperatures"));
}

// The 3D view names its title block and its animated GIF after the project,
// and the next save writes it: the report's name must not stay behind.
TEST_F(RoadTest, ThreeDimensionalRunGivesTheProjectItsOwnNameBackAfterTheReport) {
  Use3DMesh();
  Model().ProjectName = "/work/block.Kalorvisto3D";
  road.Calculate();
  EXPECT_TRUE(Has(log, "editor /work/block.TMU"));
  EXPECT_EQ(Model().ProjectName, "/work/block.Kalorvisto3D");
}

TEST_F(RoadTest, EarlierThreeDimensionalFailureDoesNotSilenceTheNextRun) {
  Use3DMesh();
  Model().ProjectName = "/work/block.Kalorvisto3D";
  Model().OperationFailed = true;  // left by an earlier failure
  road.Calculate();
  EXPECT_TRUE(Has(log, "calc3D"));
  EXPECT_TRUE(Has(log, "editor /work/block.TMU"));
  EXPECT_FALSE(Model().OperationFailed);
}

TEST_F(RoadTest, ThreeDimensionalFailuresEndTheRoadWithoutTables) {
  struct Case {
    const char* name;
    bool failSave, failCalc, failGrid, escape;
    bool reportStarted;
  };
  const Case cases[] = {
      {"save fails", true, false, false, false, false},
      {"run fails", false, true, false, false, true},
      {"mesh fails", false, false, true, false, true},
      {"escape", false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModel();
    log.clear();
    Use3DMesh();
    Model().ProjectName = "/work/old.Kalorvisto3D";
    Model().ProblemModified = true;
    windows.savePath = "/work/block.Kalorvisto3D";
    services.failSave = c.failSave;
    services.failCalc3D = c.failCalc;
    services.failGrid = c.failGrid;
    windows.escape = c.escape;
    road.Calculate();
    EXPECT_EQ(Has(log, "report /work/block.Kalorvisto3D") || Has(log, "report /work/old.Kalorvisto3D"),
              c.reportStarted);
    EXPECT_FALSE(Has(log, "results 1"));
    EXPECT_FALSE(Has(log, "editor /work/block.TMU"));
    EXPECT_FALSE(Has(log, "3D view temperatures"));
    EXPECT_FALSE(Model().ResultsValid);
    if (c.failSave) EXPECT_EQ(Model().ProjectName, "/work/old.Kalorvisto3D");
    // A report begun is dropped, so the previous one stays.
    if (c.reportStarted) EXPECT_TRUE(Has(log, "drop report"));
    // Whatever ended the run, no later window finds temperature mode
    // without results or a failure left over from it.
    EXPECT_FALSE(Model().TemperatureMode);
    EXPECT_FALSE(Model().OperationFailed);
    EXPECT_EQ(windows.busyDepth, 0);
  }
}

// The graph command's 3D run ends the same way: a run that fails, is
// stopped or whose save is cancelled leaves no temperature mode behind for
// the next view (the category wizard's plot) to open in without results.
TEST_F(RoadTest, ThreeDimensionalGraphCommandThatShowsNoResultsLeavesNoTemperatureMode) {
  struct Case {
    const char* name;
    bool failCalc, escape, cancelSave;
  };
  const Case cases[] = {
      {"run fails", true, false, false},
      {"escape", false, true, false},
      {"save cancelled", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModel();
    log.clear();
    Use3DMesh();
    Model().ProjectName = "/work/block.Kalorvisto3D";
    Model().ProblemModified = c.cancelSave;
    Model().TemperatureMode = false;  // as after the mesh view
    windows.savePath.reset();
    services.failCalc3D = c.failCalc;
    windows.escape = c.escape;
    road.GraphButton();
    EXPECT_FALSE(Has(log, "3D view temperatures"));
    EXPECT_FALSE(Model().TemperatureMode);
  }
}

// An open report editor asks about its changes once, before the command
// writes anything (the project file of the run's save, a report) or shows
// its progress window; Cancel keeps the editor and ends the command with
// nothing written, so no editor shows an older text under the name of a
// report written after it. The name of a Save As comes first: the report
// carries it.
struct EditorQuestionCase {
  const char* name;
  bool is3D;
  bool echo;          // the echo of the input rather than the Calculation command
  bool keepsItsText;  // the question is answered Cancel
  bool changed;       // the problem holds changes: the run saves it under a name given
};
void PrintTo(const EditorQuestionCase& c, std::ostream* os) { *os << c.name; }

class EditorQuestionTest : public RoadTest, public ::testing::WithParamInterface<EditorQuestionCase> {};

TEST_P(EditorQuestionTest, AnOpenEditorIsAskedOnceBeforeAnyReportIsWritten) {
  const EditorQuestionCase& c = GetParam();
  if (c.is3D) Use3DMesh();
  Model().ProjectName = c.is3D ? "/work/block.Kalorvisto3D" : "/work/wall.Kalorvisto";
  Model().ProblemModified = c.changed;
  windows.savePath = c.is3D ? "/work/named.Kalorvisto3D" : "/work/named.Kalorvisto";
  windows.editorOpen = true;
  windows.editorKeepsItsText = c.keepsItsText;
  if (c.echo)
    road.EchoInput();
  else
    road.Calculate();
  EXPECT_EQ(std::count(log.begin(), log.end(), "editor asked"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "close editor"), c.keepsItsText ? 0 : 1);
  // The editor is told which report the command writes, so that changes to
  // it are offered a save under another name.
  const std::string folder = "/work/";
  const std::string base = c.changed && !c.echo ? "named" : c.is3D ? "block" : "wall";
  EXPECT_EQ(windows.reportToBeReplaced, folder + base + ".TMU");
  const int asked = IndexOf(log, "editor asked");
  if (c.changed && !c.echo) EXPECT_LT(IndexOf(log, std::string("save dialog ") + (c.is3D ? "2" : "1")), asked);
  for (int i = 0; i < static_cast<int>(log.size()); ++i) {
    const std::string& e = log[static_cast<std::size_t>(i)];
    const bool writesOrShows = e.rfind("report ", 0) == 0 || e.rfind("input report", 0) == 0 ||
                               e.rfind("save1D", 0) == 0 || e.rfind("save3D", 0) == 0 || e == "progress" ||
                               e.rfind("calc", 0) == 0 || e.rfind("editor /", 0) == 0 || e == "close 3D view";
    if (!writesOrShows) continue;
    EXPECT_FALSE(c.keepsItsText) << e;
    EXPECT_GT(i, asked) << e;
  }
  if (c.keepsItsText) {
    EXPECT_TRUE(windows.editorOpen);
    EXPECT_FALSE(Model().ResultsValid);
    EXPECT_EQ(Model().ProjectName, c.is3D ? "/work/block.Kalorvisto3D" : "/work/wall.Kalorvisto");
    EXPECT_EQ(Model().ProblemModified, c.changed);
  } else {
    EXPECT_TRUE(Has(log, "editor " + folder + base + ".TMU"));
    // Its answer is carried out once the project is written, before the
    // report is.
    const int closed = IndexOf(log, "close editor");
    if (!c.echo) EXPECT_LT(IndexOf(log, c.is3D ? "save3D " + folder + base + ".Kalorvisto3D"
                                               : "save1D " + folder + base + ".Kalorvisto"),
                           closed);
    EXPECT_LT(closed, IndexOf(log, c.echo ? "input report closed" : "report " + folder + base +
                                                                          (c.is3D ? ".Kalorvisto3D" : ".Kalorvisto")));
  }
}

// The project file cannot be written after the editor agreed to close: the
// editor's answer is dropped and the editor stays as it is, with no report
// and no run.
TEST_F(RoadTest, AFailedSaveOfTheRunKeepsTheEditorAsItIs) {
  for (const bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "1D");
    ResetModel();
    log.clear();
    Model().Is3D = false;
    InitBoundaryConditions(false);
    if (is3D) Use3DMesh();
    Model().ProjectName = is3D ? "/work/block.Kalorvisto3D" : "/work/wall.Kalorvisto";
    // A 3D run saves a changed problem only.
    Model().ProblemModified = is3D;
    windows.savePath = "/work/block.Kalorvisto3D";
    windows.editorOpen = true;
    windows.editorKeepsItsText = false;
    services.failSave = true;
    road.Calculate();
    EXPECT_TRUE(Has(log, "editor answer dropped")) << ::testing::PrintToString(log);
    EXPECT_FALSE(Has(log, "close editor"));
    EXPECT_TRUE(windows.editorOpen);
    for (const std::string& e : log) EXPECT_NE(e.rfind("report ", 0), 0u) << e;
    EXPECT_FALSE(Has(log, is3D ? "calc3D" : "calc1D"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, EditorQuestionTest,
    ::testing::Values(EditorQuestionCase{"one_d_run_editor_closes", false, false, false, false},
                      EditorQuestionCase{"one_d_run_editor_kept", false, false, true, false},
                      EditorQuestionCase{"one_d_changed_run_editor_closes", false, false, false, true},
                      EditorQuestionCase{"one_d_changed_run_editor_kept", false, false, true, true},
                      EditorQuestionCase{"three_d_run_editor_closes", true, false, false, false},
                      EditorQuestionCase{"three_d_run_editor_kept", true, false, true, false},
                      EditorQuestionCase{"three_d_changed_run_editor_closes", true, false, false, true},
                      EditorQuestionCase{"three_d_changed_run_editor_kept", true, false, true, true},
                      EditorQuestionCase{"echo_editor_closes", false, true, false, false},
                      EditorQuestionCase{"echo_editor_kept", false, true, true, false}),
    [](const ::testing::TestParamInfo<EditorQuestionCase>& info) { return std::string(info.param.name); });

TEST_F(RoadTest, ResultsOfTheOtherDimensionAreNotReused) {
  // A finished 1D run, then the dimension changes to 3D: the 3D road must
  // calculate instead of presenting the 1D results as its own.
  Model().ProjectName = "/work/wall.Kalorvisto";
  road.Calculate();
  ASSERT_TRUE(Model().ResultsValid);
  Use3DMesh();
  Model().ProjectName = "/work/block.Kalorvisto3D";
  log.clear();
  road.Calculate();
  EXPECT_TRUE(Has(log, "calc3D"));
  // And back: the 1D graph command recalculates rather than drawing nothing.
  Model().Is3D = false;
  Model().ProjectName = "/work/wall.Kalorvisto";
  log.clear();
  road.GraphButton();
  EXPECT_TRUE(Has(log, "calc1D"));
  EXPECT_TRUE(Has(log, "graph 1"));
}

// ---------------------------------------------------------------------------
// graph, numerical output, echo

TEST_F(RoadTest, GraphCommandRereadsTheProjectFileNotTheReport) {
  Model().ProjectName = "/work/wall.TMU";
  road.GraphButton();
  EXPECT_EQ(log[0], "load1D /work/wall.Kalorvisto");
  EXPECT_TRUE(Has(log, "calc1D"));
  EXPECT_TRUE(Has(log, "graph 1"));
  EXPECT_EQ(Model().ProjectName, "/work/wall.TMU");
  EXPECT_TRUE(Model().ResultsValid);
}

TEST_F(RoadTest, GraphCommandStopsWhenTheRereadFails) {
  Model().ProjectName = "/work/wall.TMU";
  services.failRead = true;
  road.GraphButton();
  EXPECT_FALSE(Has(log, "calc1D"));
  EXPECT_FALSE(Has(log, "graph 1"));
  EXPECT_TRUE(IsUntitled(Model().ProjectName));
  EXPECT_FALSE(Model().ResultsValid);
}

TEST_F(RoadTest, GraphCommandAfterStoppedRunShowsNoGraph) {
  Model().ProjectName = "/work/wall.Kalorvisto";
  windows.escape = true;
  road.GraphButton();
  EXPECT_FALSE(Has(log, "graph 1"));
  EXPECT_FALSE(Model().ResultsValid);
}

TEST_F(RoadTest, NumericalOutputOfUntitledProblemWarns) {
  road.NumericalOutput();
  EXPECT_TRUE(MessageShown(723));
  EXPECT_TRUE(log.empty());
}

TEST_F(RoadTest, NumericalOutputOpensAnExistingReportWithoutValidatingResults) {
  const std::string project = PathIn("wall.Kalorvisto");
  Touch(PathIn("wall.TMU"));
  Model().ProjectName = project;  // read, never calculated
  road.NumericalOutput();
  EXPECT_EQ(log, (Log{"editor " + PathIn("wall.TMU")}));
  EXPECT_FALSE(Model().ResultsValid);
  EXPECT_EQ(Model().ProjectName, project);
}

TEST_F(RoadTest, NumericalOutputWithoutReportRereadsAndCalculates) {
  Use3DMesh();
  const std::string project = PathIn("block.Kalorvisto3D");
  Model().ProjectName = project;
  road.NumericalOutput();
  EXPECT_EQ(log[0], "load3D " + project);
  EXPECT_TRUE(Has(log, "calc3D"));
  EXPECT_TRUE(Has(log, "editor " + PathIn("block.TMU")));
  EXPECT_EQ(Model().ProjectName, project);
}

// The numerical output of a changed problem reads another project over it:
// the change is asked about first and the windows showing the old problem
// close, as Open does; Cancel keeps everything.
TEST_F(RoadTest, NumericalOutputOfModifiedProblemOpensAnotherProjectAsOpenDoes) {
  struct Case {
    const char* name;
    int answer;
    Log expected;
  };
  const Case cases[] = {
      {"No", mrNo,
       {"save changes?", "open dialog 1", "close result windows", "load1D /work/other.Kalorvisto", "recent menu",
        "editor /work/other.TMU"}},
      {"Yes", mrYes,
       {"save changes?", "save1D /work/wall.Kalorvisto", "open dialog 1", "close result windows",
        "load1D /work/other.Kalorvisto", "recent menu", "editor /work/other.TMU"}},
      {"Cancel", mrCancel, {"save changes?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    Model().ProjectName = "/work/wall.Kalorvisto";
    Model().ProblemModified = true;
    Model().ResultsValid = true;
    windows.saveChangesAnswer = c.answer;
    windows.openAnswer = {true, "/work/other.Kalorvisto", 1};
    road.NumericalOutput();
    EXPECT_EQ(log, c.expected);
    if (c.answer == mrCancel) {
      EXPECT_TRUE(Model().ProblemModified);
      EXPECT_EQ(Model().ProjectName, "/work/wall.Kalorvisto");
      continue;
    }
    EXPECT_FALSE(Model().ResultsValid);
    EXPECT_FALSE(Model().ProblemModified);
    EXPECT_EQ(Model().ProjectName, "/work/other.Kalorvisto");
  }
}

TEST_F(RoadTest, EchoOpensTheInputReportAndClearsValidResults) {
  Model().ProjectName = "/work/wall.Kalorvisto";
  Model().ResultsValid = true;
  road.EchoInput();
  EXPECT_EQ(log, (Log{"input report closed", "editor /work/wall.TMU"}));
  EXPECT_FALSE(Model().ResultsValid);
  EXPECT_FALSE(road.EchoInvoergegevens);
}

TEST_F(RoadTest, MeshViewGeneratesTheGridAndOpensTheView) {
  Use3DMesh();
  road.MeshView();
  EXPECT_EQ(log, (Log{"grid -1", "3D view mesh"}));
  EXPECT_TRUE(road.WeergaveRaster);
  EXPECT_EQ(Model().Data3D.KeuzePlotVlak, -1);
  EXPECT_EQ(Model().Data3D.TekenenKnopen.size(), 12u);
  log.clear();
  services.failGrid = true;
  road.MeshView();
  EXPECT_EQ(log, (Log{"grid -1"}));
}

// ---------------------------------------------------------------------------
// file commands

TEST_F(RoadTest, SaveAndSaveAsChangeNameAndStateOnlyOnSuccess) {
  for (const bool saveAs : {false, true}) {
    for (const bool fail : {false, true}) {
      SCOPED_TRACE(std::string(saveAs ? "Save As" : "Save") + (fail ? " failing" : ""));
      ResetModel();
      Model().Is3D = false;
      Model().ProjectName = "/work/wall.TMU";
      Model().ProblemModified = true;
      services.failSave = fail;
      windows.savePath = "/work/new.Kalorvisto";
      const SaveOutcome outcome = saveAs ? road.SaveAsCommand() : road.SaveCommand();
      EXPECT_EQ(outcome, fail ? SaveOutcome::Failed : SaveOutcome::Saved);
      const std::string expected = fail ? "/work/wall.TMU" : saveAs ? "/work/new.Kalorvisto" : "/work/wall.Kalorvisto";
      EXPECT_EQ(Model().ProjectName, expected);
      EXPECT_EQ(Model().ProblemModified, fail);
    }
  }
}

// The file routines show nothing themselves: the road shows the busy cursor
// while a project is read or written and the dimension after it.
TEST_F(RoadTest, ProjectReadsAndWritesShowBusyAndThenTheDimension) {
  struct Case {
    const char* name;
    bool is3D, fail;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"open 1D", false, false, [this] { road.OpenProject("/work/wall.Kalorvisto", 1); }},
      {"open 3D", true, false, [this] { road.OpenProject("/work/block.Kalorvisto3D", 2); }},
      {"failed open", false, true, [this] { road.OpenProject("/work/wall.Kalorvisto", 1); }},
      {"save 1D", false, false, [this] { road.SaveCommand(); }},
      {"save 3D", true, false, [this] { road.SaveCommand(); }},
      {"failed save", false, true, [this] { road.SaveCommand(); }},
  };
  services.busyDepth = &windows.busyDepth;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModel();
    Model().Is3D = c.is3D;
    Model().ProjectName = c.is3D ? "/work/block.Kalorvisto3D" : "/work/wall.Kalorvisto";
    services.failRead = services.failSave = c.fail;
    services.busyAtFileWork.clear();
    windows.dimensionShown = 0;
    c.run();
    ASSERT_EQ(services.busyAtFileWork.size(), 1u);
    EXPECT_GT(services.busyAtFileWork[0], 0);
    EXPECT_EQ(windows.busyDepth, 0);
    // A failed read leaves the problem untitled and shows that; a failed
    // write changes nothing to show.
    const bool failedSave = c.fail && std::string(c.name) == "failed save";
    if (failedSave)
      EXPECT_EQ(windows.dimensionShown, 0);
    else
      EXPECT_GE(windows.dimensionShown, 1);
  }
}

TEST_F(RoadTest, SaveOfThreeDimensionalProblemAfterReportWritesTheProjectFile) {
  Use3DMesh();
  Model().ProjectName = "/work/block.TMU";
  road.SaveCommand();
  EXPECT_EQ(log, (Log{"save3D /work/block.Kalorvisto3D"}));
}

TEST_F(RoadTest, NewProblemLeavesTheProblemUntitled) {
  Model().ProjectName = "/work/wall.Kalorvisto";
  Model().ResultsValid = true;
  road.NewProblemCommand();
  EXPECT_TRUE(Model().ProjectName.empty());
  EXPECT_FALSE(Model().ResultsValid);
  EXPECT_EQ(windows.caption, BaseCaption());
  windows.savePath.reset();
  road.SaveCommand();
  EXPECT_EQ(log, (Log{"close result windows", "save dialog 1"}));
}

TEST_F(RoadTest, OpenReadsByFileTypeAndPutsThePathOnTheRecentList) {
  windows.openAnswer = {true, "/work/block.Kalorvisto3D", 2};
  Model().ResultsValid = true;
  road.OpenCommand();
  EXPECT_EQ(log, (Log{"open dialog 1", "close result windows", "load3D /work/block.Kalorvisto3D", "recent menu"}));
  EXPECT_EQ(Model().ProjectName, "/work/block.Kalorvisto3D");
  EXPECT_FALSE(Model().ResultsValid);
  EXPECT_EQ(road.Recent().Entry(0), "/work/block.Kalorvisto3D");
  EXPECT_EQ(windows.caption, ProjectCaption(true, "/work/block.Kalorvisto3D"));
  EXPECT_EQ(ReadStringSetting("InvoerBestanden", "InvoerBestanden", "", ""), "/work/");
  EXPECT_EQ(ReadStringSetting("ExampleDirectory", "ExampleDirectory", "", ""), "/work/");
}

// A read that goes wrong on the file's content gives back the problem that
// was open, with its name and caption, so Save writes that problem to its
// own file and never over the file that could not be read.
TEST_F(RoadTest, FailedReadGivesBackTheProblemFoundSoSaveCannotOverwriteTheFile) {
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  const std::string wall = PathIn("wall.Kalorvisto");
  const Case cases[] = {
      {"Open",
       [&, this] {
         windows.openAnswer = {true, wall, 1};
         road.OpenCommand();
       }},
      {"command line", [&, this] { EXPECT_FALSE(road.OpenFromCommandLine(wall)); }},
      {"recent file",
       [&, this] {
         road.Recent().SetEntries({wall, "", "", "", "", "", "", "", "", ""});
         road.OpenRecentFile(1);
       }},
  };
  Touch(wall);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModel();
    RecordedMessages().clear();
    log.clear();
    Model().Is3D = false;
    Model().ProjectName = "/work/previous.Kalorvisto";
    Model().ResultsValid = true;
    services.failRead = true;
    c.open();
    EXPECT_TRUE(Has(log, "load1D " + wall));
    EXPECT_TRUE(Model().ReadFailed);
    EXPECT_FALSE(MessageShown(60));
    EXPECT_FALSE(MessageShown(1014));
    EXPECT_FALSE(Has(log, "recent menu"));
    log.clear();
    windows.savePath.reset();
    if (std::string(c.name) == "command line") {
      // At start-up there is no problem open before: it stays untitled.
      EXPECT_TRUE(Model().ProjectName.empty());
      EXPECT_EQ(windows.caption, BaseCaption());
      road.SaveCommand();
      EXPECT_EQ(log, (Log{"save dialog 1"}));  // asks for a name, writes nothing
      continue;
    }
    EXPECT_EQ(Model().ProjectName, "/work/previous.Kalorvisto");
    EXPECT_TRUE(Model().ResultsValid);
    EXPECT_EQ(windows.caption, ProjectCaption(false, "/work/previous.Kalorvisto"));
    road.SaveCommand();
    EXPECT_EQ(log, (Log{"save1D /work/previous.Kalorvisto"}));
  }
}

// A cut 3D project read over an open 3D problem: the mesh, the node
// categories and the caption are those of the problem open before.
TEST_F(RoadTest, FailedThreeDimensionalReadGivesBackTheWholeModel) {
  ResetModel();
  ProblemModel& m = Model();
  m.Is3D = true;
  m.ProjectName = "/work/block.Kalorvisto3D";
  TData3D& d = m.Data3D;
  d.NX = 4, d.NY = 3, d.NZ = 2;
  d.NXBlok = {3};
  d.CategorieNummer.assign(25, 2);
  d.NCategorien = 2;
  m.ProblemDescription = {"the block open before"};
  const ProblemModel before = m;
  services.cutRead3D = true;
  windows.openAnswer = {true, "/work/cut.Kalorvisto3D", 2};
  road.OpenCommand();
  EXPECT_TRUE(Has(log, "load3D /work/cut.Kalorvisto3D"));
  EXPECT_TRUE(m.Is3D);
  EXPECT_EQ(m.ProjectName, before.ProjectName);
  EXPECT_EQ(m.ProblemDescription, before.ProblemDescription);
  EXPECT_EQ(m.Data3D.NX, 4);
  EXPECT_EQ(m.Data3D.NXBlok, before.Data3D.NXBlok);
  EXPECT_EQ(m.Data3D.CategorieNummer, before.Data3D.CategorieNummer);
  EXPECT_EQ(m.Data3D.NCategorien, 2);
  EXPECT_EQ(windows.caption, ProjectCaption(true, "/work/block.Kalorvisto3D"));
  EXPECT_FALSE(Has(log, "recent menu"));
  EXPECT_TRUE(road.Recent().Entry(0).empty());
}

// The refused opens of a damaged file: by the Open command, from the recent
// files and as the example.
enum class RefusedOpen { Open, Recent, Example };
struct RefusedOpenCase {
  const char* name;
  RefusedOpen how;
};
void PrintTo(const RefusedOpenCase& c, std::ostream* os) { *os << c.name; }

class RefusedOpenTest : public RoadTest, public ::testing::WithParamInterface<RefusedOpenCase> {
 protected:
  // Tries to open a damaged file the way of the case; the read is refused.
  void OpenDamaged() {
    const std::string damaged = PathIn("damaged.Kalorvisto");
    Touch(damaged);
    services.failRead = true;
    switch (GetParam().how) {
      case RefusedOpen::Open:
        windows.openAnswer = {true, damaged, 1};
        road.OpenCommand();
        break;
      case RefusedOpen::Recent:
        road.Recent().SetEntries({damaged, "", "", "", "", "", "", "", "", ""});
        road.OpenRecentFile(1);
        break;
      case RefusedOpen::Example: road.OpenExampleProblem(damaged); break;
    }
    services.failRead = false;
    ASSERT_TRUE(Has(log, "load1D " + damaged));
    ASSERT_TRUE(Model().ReadFailed);
  }
};

// The problem given back keeps the guard of its file: a change another
// program made to it is asked about before Save writes over it.
TEST_P(RefusedOpenTest, TheProblemGivenBackStillGuardsItsFileAgainstAnotherProgramsChange) {
  const std::string wall = PathIn("wall.Kalorvisto");
  std::ofstream(wall) << "as read";
  ASSERT_TRUE(road.OpenProject(wall, 1));
  std::ofstream(wall) << "written by another program";
  OpenDamaged();
  ASSERT_EQ(Model().ProjectName, wall);
  RecordedMessages().clear();
  log.clear();
  SetRecordedAnswer(mrNo);
  EXPECT_EQ(road.SaveCommand(), SaveOutcome::Failed);
  SetRecordedAnswer(mrNo);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(9544) + wall);
  EXPECT_TRUE(log.empty()) << "nothing written";
}

// The caption after a refused open names the project file of the problem
// given back, as it did before, also when the name stands on the report
// after a calculation.
TEST_P(RefusedOpenTest, TheCaptionNamesTheProjectGivenBackNotItsReport) {
  struct Found {
    const char* name;
    bool is3D;
    std::string projectName;
    bool example;
    std::string caption;
  };
  const Found founds[] = {
      {"1D after a report", false, "/work/wall1.TMU", false, ProjectCaption(false, "/work/wall1.Kalorvisto")},
      {"3D after a report", true, "/work/block.TMU", false, ProjectCaption(true, "/work/block.Kalorvisto3D")},
      {"the example", false, "/ex/Example.Kalorvisto", true, ExampleCaption()},
      {"untitled", false, "", false, BaseCaption()},
  };
  for (const Found& f : founds) {
    SCOPED_TRACE(f.name);
    ResetModel();
    log.clear();
    Model().Is3D = f.is3D;
    Model().ProjectName = f.projectName;
    Model().ExampleLoaded = f.example;
    OpenDamaged();
    EXPECT_EQ(windows.caption, f.caption);
    EXPECT_EQ(Model().ProjectName, f.projectName);
    EXPECT_EQ(Model().Is3D, f.is3D);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, RefusedOpenTest,
                         ::testing::Values(RefusedOpenCase{"Open", RefusedOpen::Open},
                                           RefusedOpenCase{"RecentFile", RefusedOpen::Recent},
                                           RefusedOpenCase{"Example", RefusedOpen::Example}),
                         [](const ::testing::TestParamInfo<RefusedOpenCase>& info) {
                           return std::string(info.param.name);
                         });

// The example's file belongs to the program: Save asks for a name of the
// user's, however the example was changed, and writes nothing when that is
// cancelled. Saved under that name, the problem is the user's project.
// The program puts its own example back as shipped before every load: no
// save, by any command, goes over it, and nothing is lost unsaid.
TEST_F(RoadTest, NoSaveGoesOverTheProgramsOwnExample) {
  const std::string own = OwnExampleFile();
  windows.savePath = own;
  struct Command {
    const char* name;
    std::function<void()> run;
  };
  const Command commands[] = {{"SaveAs", [this] { road.SaveAsCommand(); }},
                              {"Calculate", [this] { road.Calculate(); }},
                              {"Graph", [this] { road.GraphButton(); }}};
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    Model().ProjectName.clear();
    Model().ProblemModified = true;
    log.clear();
    RecordedMessages().clear();
    c.run();
    EXPECT_FALSE(Has(log, "save1D " + own)) << "the own example is never written";
    ASSERT_FALSE(RecordedMessages().empty());
    EXPECT_EQ(RecordedMessages().front().text, Txt(2001) + own);
    EXPECT_TRUE(Model().ProblemModified);
    EXPECT_TRUE(Model().ProjectName.empty());
  }
}

TEST_F(RoadTest, TheExampleIsSavedOnlyUnderANameTheUserGives) {
  const std::string example = PathIn("Example.Kalorvisto");
  Touch(example);
  struct Change {
    const char* name;
    std::function<void(ProblemModel&)> apply;
  };
  const Change changes[] = {
      {"unchanged", [](ProblemModel&) {}},
      // As an input form's OK leaves it.
      {"changed in a form",
       [](ProblemModel& m) {
         m.ProblemModified = true;
         m.ExampleLoaded = false;
       }},
      // No longer the example as loaded, yet not counted as a change.
      {"no longer as loaded, unmarked", [](ProblemModel& m) { m.ExampleLoaded = false; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    windows.saveChangesAnswer = mrNo;  // the changes of the round before go
    ASSERT_EQ(road.OpenExampleProblem(example), OpenOutcome::Read);
    EXPECT_EQ(windows.caption, ExampleCaption());
    c.apply(Model());
    log.clear();
    windows.savePath.reset();
    EXPECT_EQ(road.SaveCommand(), SaveOutcome::Cancelled);
    EXPECT_EQ(log, (Log{"save dialog 1"}));
    // Yes to the question before New is the same Save.
    if (Model().ProblemModified) {
      log.clear();
      windows.saveChangesAnswer = mrYes;
      road.NewProblemCommand();
      EXPECT_EQ(log, (Log{"save changes?", "save dialog 1"}));
    }
    // A calculation of the example as loaded saves nothing; of a changed
    // one, it asks for a name first.
    log.clear();
    road.Calculate();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], Model().ExampleLoaded ? "report " + example : std::string("save dialog 1"));
  }

  windows.saveChangesAnswer = mrNo;
  ASSERT_EQ(road.OpenExampleProblem(example), OpenOutcome::Read);
  const std::string mine = PathIn("mine.Kalorvisto");
  windows.savePath = mine;
  log.clear();
  EXPECT_EQ(road.SaveCommand(), SaveOutcome::Saved);
  EXPECT_EQ(log, (Log{"save dialog 1", "save1D " + mine}));
  EXPECT_FALSE(Model().ExampleLoaded);
  EXPECT_EQ(windows.caption, ProjectCaption(false, mine));
  log.clear();
  EXPECT_EQ(road.SaveCommand(), SaveOutcome::Saved);
  EXPECT_EQ(log, (Log{"save1D " + mine}));
}

// With the real project files: a changed problem given up for a file just
// opened leaves that file as it was. Nothing asks about it at the next New,
// and nothing writes it again.
TEST_F(RoadTest, AFileOpenedInPlaceOfADiscardedProblemIsNotWrittenAgain) {
  const std::string wall = PathIn("wall.Kalorvisto");
  CalculationRoad real(windows, ProjectServices());
  windows.savePath = wall;
  ASSERT_EQ(real.SaveAsCommand(), SaveOutcome::Saved);
  const FileStamp written = StampOfFile(wall);
  Model().LayerCount = 4;
  Model().ProblemModified = true;
  windows.saveChangesAnswer = mrNo;
  windows.openAnswer = {true, wall, 1};
  real.OpenCommand();
  ASSERT_EQ(Model().ProjectName, wall);
  EXPECT_EQ(Model().LayerCount, 1);
  log.clear();
  windows.saveChangesAnswer = mrYes;
  real.NewProblemCommand();
  EXPECT_FALSE(Has(log, "save changes?"));
  EXPECT_TRUE(StampOfFile(wall) == written) << "the file opened is untouched";
}

// A project of an earlier version with fewer steps than the model holds
// was refused as damaged. Opened by the real readers, 1D and 3D, it is read
// with the count brought to 1000, the user is told so, and the problem is
// changed: the next New asks to save it, and Save writes the count read.
TEST_F(RoadTest, AProjectWithFewerStepsOpensChangedAndSaysSo) {
  for (const bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "1D");
    ResetModel();
    if (is3D) SmallBlock(2, 20);
    else SmallWall();
    Model().TimeStepCount = 31234;
    const std::string path = PathIn(is3D ? "block.Kalorvisto3D" : "wall.Kalorvisto");
    CalculationRoad real(windows, ProjectServices());
    windows.savePath = path;
    ASSERT_EQ(real.SaveAsCommand(), SaveOutcome::Saved);
    std::string text = FileBytes(path);
    const std::size_t at = text.find("\n31234 ");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 1, 5, "240");
    std::ofstream(path, std::ios::binary) << text;

    Model().ProblemModified = false;
    RecordedMessages().clear();
    windows.openAnswer = {true, path, is3D ? 2 : 1};
    real.OpenCommand();
    EXPECT_FALSE(Model().ReadFailed);
    EXPECT_EQ(Model().ProjectName, path);
    EXPECT_EQ(Model().TimeStepCount, 1000);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Warning);
    EXPECT_NE(RecordedMessages()[0].text.find("holds the step count 240"), std::string::npos)
        << RecordedMessages()[0].text;
    EXPECT_TRUE(Model().ProblemModified);

    log.clear();
    windows.saveChangesAnswer = mrYes;
    real.NewProblemCommand();
    EXPECT_TRUE(Has(log, "save changes?"));
    EXPECT_NE(FileBytes(path).find("\n1000 "), std::string::npos) << "saved with the count read";
  }
}

// A name on the command line that is not read is said to be so, why, and
// leaves the problem untitled: no later save writes over it or beside it.
struct CommandLineCase {
  const char* name;
  std::string argument;  // in the test's folder
  std::function<void(const std::string& path)> make;
  int text;
};
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineRefusalTest : public RoadTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineRefusalTest, SaysWhyAndLeavesTheProblemUntitled) {
  const CommandLineCase& c = GetParam();
  const std::string path = PathIn(c.argument);
  if (c.make) c.make(path);
  EXPECT_FALSE(road.OpenFromCommandLine(path));
  EXPECT_TRUE(log.empty()) << "nothing read";
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(c.text) + path);
  EXPECT_FALSE(Txt(c.text).empty());
  EXPECT_TRUE(Model().ProjectName.empty());
  for (const bool is3D : {false, true}) {
    Model().Is3D = is3D;
    log.clear();
    windows.savePath.reset();
    road.SaveCommand();
    EXPECT_EQ(log, (Log{is3D ? "save dialog 2" : "save dialog 1"})) << "asks for a name, writes nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineRefusalTest,
    ::testing::Values(
        CommandLineCase{"missing 1D project", "missing.Kalorvisto", nullptr, 9260},
        CommandLineCase{"missing other file", "missing.txt", nullptr, 9260},
        CommandLineCase{"folder named as a 1D project", "dir.Kalorvisto",
                        [](const std::string& p) { std::filesystem::create_directory(p); }, 9261},
        CommandLineCase{"folder with a trailing slash", "dir.Kalorvisto/",
                        [](const std::string& p) { std::filesystem::create_directory(p); }, 9261},
        CommandLineCase{"pipe named as a 1D project", "pipe.Kalorvisto",
                        [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, 9262},
        CommandLineCase{"text file", "notes.txt", [](const std::string& p) { std::ofstream(p) << "x"; }, 9562},
        CommandLineCase{"3D project", "block.Kalorvisto3D", [](const std::string& p) { std::ofstream(p) << "x"; },
                        9562},
        CommandLineCase{"1D project without read permission", "locked.Kalorvisto",
                        [](const std::string& p) {
                          std::ofstream(p) << "x";
                          std::filesystem::permissions(p, std::filesystem::perms::none);
                        },
                        9263}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return CaseName(info.param.name); });

TEST_F(RoadTest, CommandLineProjectIsTakenAsGivenWithExtensionInAnyCase) {
  const std::string lower = PathIn("tunnel.kalorvisto");
  Touch(lower);
  EXPECT_TRUE(road.OpenFromCommandLine(lower));
  EXPECT_EQ(log, (Log{"load1D " + lower}));
  EXPECT_EQ(Model().ProjectName, lower);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(60) + lower);
  EXPECT_EQ(RecordedMessages()[0].buttons, static_cast<unsigned>(MbYes));
  EXPECT_EQ(windows.caption, CommandLineCaption(lower));

  // Names that are not read: CommandLineRefusalTest.
  RecordedMessages().clear();
  EXPECT_FALSE(road.OpenFromCommandLine(""));
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_TRUE(Model().ProjectName.empty());
}

TEST_F(RoadTest, RecentFileOpensByExactExtension) {
  const std::string oneD = PathIn("a.Kalorvisto");
  const std::string upper = PathIn("b.KALORVISTO");
  Touch(oneD);
  Touch(upper);
  road.Recent().SetEntries({"", oneD, upper, "", "", "", "", "", "", ""});
  road.OpenRecentFile(2);
  EXPECT_EQ(log, (Log{"close result windows", "load1D " + oneD, "recent menu", "close children"}));
  EXPECT_EQ(Model().ProjectName, oneD);
  EXPECT_TRUE(MessageShown(1014));
  EXPECT_EQ(windows.caption, RecentFileCaption(false, oneD));
  EXPECT_EQ(road.Recent().Entry(1), oneD);  // opening from the list keeps the order
  log.clear();
  road.OpenRecentFile(3);
  EXPECT_EQ(log[1], "load3D " + upper);
}

TEST_F(RoadTest, RecentFileThatIsMissingOrInUseStopsAfterTheReset) {
  const std::string inUse = PathIn("busy.Kalorvisto");
  Touch(inUse);
  road.Recent().SetEntries({PathIn("gone.Kalorvisto"), inUse, "", "", "", "", "", "", "", ""});
  Model().ProjectName = "/work/previous.Kalorvisto";
  Model().LayerCount = 7;
  road.OpenRecentFile(1);
  EXPECT_TRUE(MessageShown(1012));
  EXPECT_EQ(Model().LayerCount, 1);  // reset
  EXPECT_TRUE(Model().ProjectName.empty());

  RecordedMessages().clear();
  services.inUse = true;
  road.OpenRecentFile(2);
  EXPECT_TRUE(MessageShown(1013));
  EXPECT_EQ(log, (Log{"close result windows", "close result windows"}));
}


// ---------------------------------------------------------------------------
// results, editor and replacing a changed problem

class RoadDimensionTest : public RoadTest, public ::testing::WithParamInterface<bool> {};

// The editor that opens after a run offers its result figures by the mark:
// the mark must stand when it opens.
TEST_P(RoadDimensionTest, ResultsAreMarkedValidBeforeTheEditorOpens) {
  if (GetParam()) Use3DMesh();
  Model().ProjectName = GetParam() ? "/work/block.Kalorvisto3D" : "/work/wall.Kalorvisto";
  road.Calculate();
  ASSERT_TRUE(windows.resultsValidAtEditor.has_value());
  EXPECT_TRUE(*windows.resultsValidAtEditor);
}

// The graph command of a changed problem asks for a name first; Cancel
// means nothing runs and no graph or view opens.
TEST_P(RoadDimensionTest, GraphCommandWhoseSaveAsIsCancelledRunsNothing) {
  if (GetParam()) Use3DMesh();
  Model().ProjectName = GetParam() ? "/work/block.Kalorvisto3D" : "/work/wall.Kalorvisto";
  Model().ProblemModified = true;
  windows.savePath.reset();
  road.GraphButton();
  EXPECT_TRUE(Has(log, GetParam() ? "save dialog 2" : "save dialog 1"));
  EXPECT_FALSE(Has(log, "calc3D"));
  EXPECT_FALSE(Has(log, "calc1D"));
  EXPECT_FALSE(Has(log, "progress"));
  EXPECT_FALSE(Has(log, "3D view temperatures"));
  EXPECT_FALSE(Has(log, "graph 1"));
  EXPECT_FALSE(Model().ResultsValid);
  EXPECT_TRUE(Model().ProblemModified);
}

// A dimension switch keeps the name of the model it replaced, but the fresh
// problem is not that model: it holds no change, and every road that would
// write or read under the kept name asks for a name of its own instead.
TEST_F(RoadTest, AProblemFreshFromADimensionSwitchIsWrittenOnlyUnderANameGivenForIt) {
  Use3DMesh();
  Model().ProjectName = "/work/block.Kalorvisto3D";
  Model().ProblemModified = true;
  windows.saveChangesAnswer = mrCancel;
  EXPECT_FALSE(road.MayChangeDimension());
  EXPECT_EQ(log, (Log{"save changes?"}));
  windows.saveChangesAnswer = mrNo;
  ASSERT_TRUE(road.MayChangeDimension());
  Model().Is3D = false;
  InitBoundaryConditions(false);
  road.DimensionSwitched();
  EXPECT_FALSE(Model().ProblemModified);
  EXPECT_EQ(Model().ProjectName, "/work/block.Kalorvisto3D");
  windows.savePath.reset();
  for (const std::function<void()>& command :
       {std::function<void()>([&] { road.SaveCommand(); }), std::function<void()>([&] { road.Calculate(); }),
        std::function<void()>([&] { road.GraphButton(); })}) {
    log.clear();
    command();
    EXPECT_EQ(log.front(), "save dialog 1");
    EXPECT_FALSE(Has(log, "save1D /work/block.Kalorvisto"));
    EXPECT_FALSE(Has(log, "load1D /work/block.Kalorvisto"));
    EXPECT_FALSE(Has(log, "calc1D"));
  }
  RecordedMessages().clear();
  road.NumericalOutput();
  EXPECT_TRUE(MessageShown(723));
  // A name given in Save As is the problem's own again.
  windows.savePath = "/work/wall.Kalorvisto";
  ASSERT_EQ(road.SaveAsCommand(), SaveOutcome::Saved);
  log.clear();
  EXPECT_EQ(road.SaveCommand(), SaveOutcome::Saved);
  EXPECT_EQ(log, (Log{"save1D /work/wall.Kalorvisto"}));
}

// A 3D run after a switch from 1D whose offered save is cancelled goes on as
// an untitled run: its report does not land on the 1D project's report.
TEST_F(RoadTest, ARunAfterADimensionSwitchWithoutASaveKeepsOffTheReplacedModelsFiles) {
  Model().ProjectName = "/work/wall.Kalorvisto";
  Use3DMesh();
  road.DimensionSwitched();
  windows.savePath.reset();
  road.Calculate();
  EXPECT_TRUE(Has(log, "save dialog 2"));
  EXPECT_TRUE(Has(log, "calc3D"));
  EXPECT_FALSE(Has(log, "report /work/wall.Kalorvisto"));
  EXPECT_FALSE(Has(log, "editor /work/wall.TMU"));
  for (const std::string& line : log) EXPECT_EQ(line.find("/work/wall"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadDimensionTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ThreeD" : "OneD"; });

// A change of what a run computes, made after valid results while the mark
// still stands: the next run calculates, so no report names a method, a step
// count or an output time that did not make its results.
struct RunChange {
  const char* name;
  std::function<void(ProblemModel&)> change;
};
// The case's name in test listings, never its bytes.
void PrintTo(const RunChange& c, std::ostream* os) { *os << c.name; }

class RunChangeTest : public RoadTest, public ::testing::WithParamInterface<RunChange> {};

TEST_P(RunChangeTest, ThreeDimensionalRunCalculatesAgain) {
  Use3DMesh();
  Model().ProjectName = "/work/block.Kalorvisto3D";
  Model().CalculationMethod = 5;
  road.Calculate();
  ASSERT_TRUE(Model().ResultsValid);
  log.clear();
  GetParam().change(Model());
  road.Calculate();
  EXPECT_TRUE(Has(log, "calc3D"));
}

TEST_P(RunChangeTest, OneDimensionalGraphCalculatesAgain) {
  Model().ProjectName = "/work/wall.Kalorvisto";
  road.Calculate();
  ASSERT_TRUE(Model().ResultsValid);
  log.clear();
  GetParam().change(Model());
  road.GraphButton();
  EXPECT_TRUE(Has(log, "calc1D"));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RunChangeTest,
    ::testing::Values(RunChange{"Method3D", [](ProblemModel& m) { m.CalculationMethod = 1; }},
                      RunChange{"Method1D", [](ProblemModel& m) { m.CrankNicolson1D = !m.CrankNicolson1D; }},
                      RunChange{"TimeSteps", [](ProblemModel& m) { m.TimeStepCount += 1000; }},
                      RunChange{"EndTime", [](ProblemModel& m) { m.EndTime += 30; }},
                      RunChange{"OutputTime", [](ProblemModel& m) { m.OutputTimes[1] = 45; }},
                      RunChange{"OutputTimeCount", [](ProblemModel& m) { m.OutputTimeCount = 1; }},
                      RunChange{"StabilityParameter", [](ProblemModel& m) { m.StabilityParameter += 1; }}),
    [](const ::testing::TestParamInfo<RunChange>& info) { return std::string(info.param.name); });

// New, Open, a recent file and the example replace a changed problem only
// after the user said so: saved first, given up, or kept (and nothing
// happens).
enum class Replacer { New, Open, Recent, Example };
struct ReplaceCase {
  const char* name;
  Replacer command;
  int answer;        // to the question whether to save first
  bool saveFails;
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceChangedProblemTest : public RoadTest, public ::testing::WithParamInterface<ReplaceCase> {
 protected:
  void Run(Replacer command) {
    const std::string other = PathIn("other.Kalorvisto");
    Touch(other);
    switch (command) {
      case Replacer::New: road.NewProblemCommand(); break;
      case Replacer::Open:
        windows.openAnswer = OpenAnswer{true, other, 1};
        road.OpenCommand();
        break;
      case Replacer::Recent:
        road.Recent().SetEntries({other, "", "", "", "", "", "", "", "", ""});
        road.OpenRecentFile(1);
        break;
      case Replacer::Example: road.OpenExampleProblem(PathIn("Example.Kalorvisto")); break;
    }
  }
};

TEST_P(ReplaceChangedProblemTest, AsksBeforeTheProblemIsReplaced) {
  const ReplaceCase& c = GetParam();
  ProblemModel& m = Model();
  m.ProjectName = "/work/wall.Kalorvisto";
  m.ProblemModified = true;
  m.LayerCount = 3;
  services.failSave = c.saveFails;
  windows.saveChangesAnswer = c.answer;
  Run(c.command);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "save changes?");
  const bool saved = Has(log, "save1D /work/wall.Kalorvisto");
  EXPECT_EQ(saved, c.answer == mrYes);
  const bool replaced = c.answer == mrNo || (c.answer == mrYes && !c.saveFails);
  EXPECT_EQ(Has(log, "close result windows"), replaced);
  if (replaced) {
    EXPECT_NE(m.ProjectName, "/work/wall.Kalorvisto");
    EXPECT_EQ(m.LayerCount, 1);
    // The problem that took its place holds no change, whatever was
    // answered about the one before: the next command asks nothing, and the
    // Calculation writes a file just opened under its own name unasked.
    EXPECT_FALSE(m.ProblemModified);
    log.clear();
    road.Calculate();
    ASSERT_FALSE(log.empty());
    switch (c.command) {
      case Replacer::New: EXPECT_EQ(log[0], "save dialog 1"); break;  // untitled
      case Replacer::Open:
      case Replacer::Recent: EXPECT_EQ(log[0], "save1D " + PathIn("other.Kalorvisto")); break;
      case Replacer::Example: EXPECT_EQ(log[0], "report " + PathIn("Example.Kalorvisto")); break;
    }
    log.clear();
    services.failSave = false;
    windows.saveChangesAnswer = mrYes;
    road.NewProblemCommand();
    EXPECT_FALSE(Has(log, "save changes?"));
  } else {
    // Kept as it was: its name, its changes and every window.
    EXPECT_EQ(m.ProjectName, "/work/wall.Kalorvisto");
    EXPECT_TRUE(m.ProblemModified);
    EXPECT_EQ(m.LayerCount, 3);
    EXPECT_FALSE(Has(log, "open dialog 1"));
  }
}

TEST_F(RoadTest, AProblemWithoutChangesIsReplacedWithoutAQuestion) {
  for (Replacer command : {Replacer::New, Replacer::Open, Replacer::Recent}) {
    log.clear();
    Model().ProblemModified = false;
    const std::string other = PathIn("other.Kalorvisto");
    Touch(other);
    if (command == Replacer::New) road.NewProblemCommand();
    if (command == Replacer::Open) {
      windows.openAnswer = OpenAnswer{true, other, 1};
      road.OpenCommand();
    }
    if (command == Replacer::Recent) {
      road.Recent().SetEntries({other, "", "", "", "", "", "", "", "", ""});
      road.OpenRecentFile(1);
    }
    EXPECT_FALSE(Has(log, "save changes?"));
    // Windows that draw from the problem go before it is cleared.
    EXPECT_EQ(log[0], command == Replacer::Open ? "open dialog 1" : "close result windows");
    EXPECT_TRUE(Has(log, "close result windows"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReplaceChangedProblemTest,
    ::testing::Values(ReplaceCase{"NewSaved", Replacer::New, mrYes, false},
                      ReplaceCase{"NewDiscarded", Replacer::New, mrNo, false},
                      ReplaceCase{"NewCancelled", Replacer::New, mrCancel, false},
                      ReplaceCase{"NewSaveFailed", Replacer::New, mrYes, true},
                      ReplaceCase{"OpenSaved", Replacer::Open, mrYes, false},
                      ReplaceCase{"OpenDiscarded", Replacer::Open, mrNo, false},
                      ReplaceCase{"OpenCancelled", Replacer::Open, mrCancel, false},
                      ReplaceCase{"OpenSaveFailed", Replacer::Open, mrYes, true},
                      ReplaceCase{"RecentSaved", Replacer::Recent, mrYes, false},
                      ReplaceCase{"RecentDiscarded", Replacer::Recent, mrNo, false},
                      ReplaceCase{"RecentCancelled", Replacer::Recent, mrCancel, false},
                      ReplaceCase{"RecentSaveFailed", Replacer::Recent, mrYes, true},
                      ReplaceCase{"ExampleSaved", Replacer::Example, mrYes, false},
                      ReplaceCase{"ExampleDiscarded", Replacer::Example, mrNo, false},
                      ReplaceCase{"ExampleCancelled", Replacer::Example, mrCancel, false},
                      ReplaceCase{"ExampleSaveFailed", Replacer::Example, mrYes, true}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

// A 3D run whose offered Save As was cancelled runs on the unsaved problem;
// the problem still counts as changed, so nothing later takes it for the
// model of the file its name points at.
TEST_F(RoadTest, ThreeDimensionalRunWithoutTheOfferedSaveLeavesTheProblemChanged) {
  Use3DMesh();
  Model().ProjectName = "/work/block.Kalorvisto3D";
  Model().ProblemModified = true;
  windows.savePath.reset();
  road.Calculate();
  EXPECT_TRUE(Has(log, "calc3D"));
  EXPECT_FALSE(Has(log, "save3D /work/block.Kalorvisto3D"));
  EXPECT_TRUE(Model().ProblemModified);
  // Confirmed, the save clears it.
  log.clear();
  Model().ResultsValid = false;
  windows.savePath = "/work/other.Kalorvisto3D";
  road.Calculate();
  EXPECT_TRUE(Has(log, "save3D /work/other.Kalorvisto3D"));
  EXPECT_FALSE(Model().ProblemModified);
}

// The whole 1D road on a small problem with the real project file, the real
// calculation and the real report writers.
TEST_F(RoadTest, RealOneDimensionalRoadOnASmallProblem) {
  SmallWall();
  ProblemModel& m = Model();
  m.ProblemModified = true;
  const std::string project = PathIn("wall.Kalorvisto");
  windows.savePath = project;
  CalculationRoad real(windows, ProjectServices());
  real.Calculate();

  EXPECT_TRUE(std::filesystem::exists(project));
  const std::string report = PathIn("wall.TMU");
  ASSERT_TRUE(std::filesystem::exists(report));
  const std::string text = FileBytes(report);
  EXPECT_NE(text.find(Txt(79)), std::string::npos);  // results heading
  EXPECT_NE(text.find(Txt(78)), std::string::npos);  // end line
  EXPECT_TRUE(Has(log, "editor " + report));
  EXPECT_TRUE(Has(log, "graph 1"));
  EXPECT_TRUE(m.ResultsValid);
  EXPECT_FALSE(m.ProblemModified);
  EXPECT_FALSE(m.StopRequested);
  EXPECT_GT(m.NodeCount, 1);

  // The graph command now reuses the results; after a change it re-reads
  // the saved project and calculates again.
  log.clear();
  real.GraphButton();
  EXPECT_EQ(log, (Log{"graph 1", "close progress"}));
  m.ResultsValid = false;
  m.LayerCount = 3;  // an edit that was never saved is thrown away
  log.clear();
  real.GraphButton();
  EXPECT_EQ(m.LayerCount, 1);
  EXPECT_TRUE(Has(log, "graph 1"));
  EXPECT_EQ(m.ProjectName, report);
}

// A pipe named like the report made the Calculation command wait for ever
// before its first step: it is refused with a message and no run.
TEST_F(RoadTest, APipeNamedLikeTheReportIsRefusedWithoutWaiting) {
  ProblemModel& m = Model();
  m.Is3D = false;
  NewProblem();
  m.ProblemModified = true;
  windows.savePath = PathIn("wall.Kalorvisto");
  const std::string report = PathIn("wall.TMU");
  ASSERT_EQ(::mkfifo(report.c_str(), 0644), 0);
  CalculationRoad real(windows, ProjectServices());
  ::alarm(20);  // a hang fails the test rather than stopping the run
  real.Calculate();
  ::alarm(0);
  EXPECT_FALSE(Has(log, "progress"));
  EXPECT_TRUE(std::filesystem::is_fifo(report));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(9545) + report);
  EXPECT_FALSE(m.ResultsValid);
}


// The 3D road on the default block with the real files, mesh, calculation
// and report writers: the save comes first, the report carries its name.
TEST_F(RoadTest, RealThreeDimensionalRoadOnTheDefaultBlock) {
  SmallBlock(2, 20);
  ProblemModel& m = Model();
  const std::string project = PathIn("block.Kalorvisto3D");
  windows.savePath = project;
  CalculationRoad real(windows, ProjectServices());
  real.Calculate();

  // 20 steps over the block's time: the run warns at its end that its
  // temperatures may be off, with a count that brings them under, and goes
  // on to its report and view.
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Warning);
  EXPECT_EQ(RecordedMessages()[0].text.rfind(Txt(5104).substr(0, Txt(5104).find("%1")), 0), 0u)
      << RecordedMessages()[0].text;
  EXPECT_NE(RecordedMessages()[0].text.find(std::to_string(m.ErrorEstimate3D.AdvisedSteps) + " "), std::string::npos);
  EXPECT_GT(m.ErrorEstimate3D.AdvisedSteps, 20);
  EXPECT_TRUE(std::filesystem::exists(project));
  EXPECT_TRUE(std::filesystem::exists(PathIn("block.TMU")));
  EXPECT_EQ(log[0], "save dialog 2");
  EXPECT_EQ(log[1], "close 3D view");
  EXPECT_TRUE(Has(log, "editor " + PathIn("block.TMU")));
  EXPECT_TRUE(Has(log, "3D view temperatures"));
  EXPECT_TRUE(m.ResultsValid);
  EXPECT_FALSE(m.StopRequested);
  const std::size_t n = static_cast<std::size_t>(m.Data3D.NX * m.Data3D.NY * m.Data3D.NZ);
  ASSERT_EQ(m.Data3D.TN3D.size(), 2u);
  EXPECT_EQ(m.Data3D.TN3D[1].size(), n + 1);
}

// The small block of the real roads below with every node of the one
// category, as a project read from its file holds it.
void SmallBlockAsRead(int method, double startTemp) {
  SmallBlock(method, startTemp);
  TData3D& d = Model().Data3D;
  d.CategorieNummer.assign(static_cast<std::size_t>(d.NX * d.NY * d.NZ) + 1, 1);
}

std::vector<std::string> FolderEntries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A run that does not finish (the user's Escape, an input the calculation
// refuses, a temperature out of range) writes its report aside and drops
// it: the previous report of the project, with its results, stays as it
// was, and nothing is left beside it. A finished run replaces it.
struct EarlyEndCase {
  const char* name;
  bool is3D;
  int method;  // 3D scheme
  double startTemp;
  bool escape;
  bool finishes;
};
void PrintTo(const EarlyEndCase& c, std::ostream* os) { *os << c.name; }

class EarlyEndTest : public RoadTest, public ::testing::WithParamInterface<EarlyEndCase> {};

TEST_P(EarlyEndTest, TheReportOfTheProjectIsReplacedOnlyByAFinishedRun) {
  const EarlyEndCase& c = GetParam();
  if (c.is3D)
    SmallBlockAsRead(c.method, c.startTemp);
  else
    SmallWall();
  ProblemModel& m = Model();
  const std::string project = PathIn(c.is3D ? "block.Kalorvisto3D" : "wall.Kalorvisto");
  const std::string report = PathIn(c.is3D ? "block.TMU" : "wall.TMU");
  m.ProjectName = project;
  m.ProblemModified = false;
  const std::string previous = "{\\rtf1 the previous run's good report\\par }";
  std::ofstream(report, std::ios::binary) << previous;
  windows.escape = c.escape;
  // What lies in the folder while a message of the run is open, and when the
  // user stops it: a kill at that moment must leave nothing behind.
  std::vector<std::vector<std::string>> seen;
  SetMessageBoxPresenter([&](const std::string& text, MsgKind kind, unsigned buttons) {
    seen.push_back(FolderEntries(dir_));
    RecordedMessages().push_back({text, kind, buttons});
    return (buttons & MbOK) ? int(mrOK) : int(mrNo);
  });
  windows.escapeProgress.onStop = [&] { seen.push_back(FolderEntries(dir_)); };
  CalculationRoad real(windows, ProjectServices());
  real.Calculate();
  SetMessageBoxPresenter(nullptr);
  windows.escapeProgress.onStop = nullptr;

  if (c.finishes) {
    EXPECT_NE(FileBytes(report).find(Txt(78)), std::string::npos);  // the end line
    EXPECT_TRUE(m.ResultsValid);
  } else {
    EXPECT_EQ(FileBytes(report), previous);
    EXPECT_FALSE(Has(log, "editor " + report));
    EXPECT_FALSE(m.ResultsValid);
    EXPECT_FALSE(m.TemperatureMode);
    EXPECT_FALSE(m.OperationFailed);
  }
  std::vector<std::string> expected = {"block.TMU"};
  if (!c.is3D) expected = {"wall.Kalorvisto", "wall.TMU"};  // the 1D road saves first
  EXPECT_EQ(FolderEntries(dir_), expected);
  if (!c.finishes) EXPECT_FALSE(seen.empty()) << "a message or the stop";
  for (const auto& entries : seen) EXPECT_EQ(entries, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, EarlyEndTest,
    ::testing::Values(EarlyEndCase{"one_d_stopped_by_the_user", false, 0, 0, true, false},
                      EarlyEndCase{"one_d_finished", false, 0, 0, false, true},
                      EarlyEndCase{"three_d_stopped_by_the_user", true, 2, 20, true, false},
                      EarlyEndCase{"three_d_unknown_method_refused", true, 99, 20, false, false},
                      EarlyEndCase{"three_d_start_below_absolute_zero", true, 2, -300, false, false},
                      EarlyEndCase{"three_d_finished", true, 2, 20, false, true}),
    [](const ::testing::TestParamInfo<EarlyEndCase>& info) { return std::string(info.param.name); });

// An untitled 3D run (its offered save cancelled) and the echo of an
// untitled problem write no file under an empty name: nothing appears in
// the current folder, and the report goes to a folder of the program's own
// that only the user can read, where the editor opens it.
TEST_F(RoadTest, AnUntitledReportGoesToAPrivateFolderNotToTheCurrentOne) {
  SmallBlockAsRead(2, 20);
  Model().ProjectName.clear();
  Model().ProblemModified = true;
  windows.savePath.reset();
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  CalculationRoad real(windows, ProjectServices());
  real.Calculate();
  std::filesystem::current_path(before);

  // The end-of-run warning of the coarse step aside.
  for (const auto& r : RecordedMessages())
    if (r.kind != MsgKind::Warning) ADD_FAILURE() << r.text;
  EXPECT_TRUE(FolderEntries(dir_).empty());
  std::string opened;
  for (const std::string& e : log)
    if (e.rfind("editor ", 0) == 0) opened = e.substr(7);
  const std::filesystem::path report(opened);
  ASSERT_TRUE(report.is_absolute()) << opened;
  EXPECT_EQ(report.filename(), "untitled.TMU");
  EXPECT_NE(report.parent_path(), dir_);
  EXPECT_EQ(std::filesystem::status(report.parent_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  const std::string text = FileBytes(opened);
  EXPECT_NE(text.find(Txt(79)), std::string::npos);  // results heading
  EXPECT_NE(text.find("untitled.TMU"), std::string::npos);  // the file it says it is
  EXPECT_TRUE(IsUntitled(Model().ProjectName));
  EXPECT_TRUE(Model().ResultsValid);

  // The echo of the input of the still untitled problem goes there too.
  log.clear();
  std::filesystem::current_path(dir_);
  real.EchoInput();
  std::filesystem::current_path(before);
  EXPECT_TRUE(FolderEntries(dir_).empty());
  EXPECT_TRUE(Has(log, "editor " + opened));
  EXPECT_EQ(FileBytes(opened).find(Txt(79)), std::string::npos);
}

// ---------------------------------------------------------------------------
// the one way in

// What each kind settles before the command's body runs, and that the body
// does not run when the user goes back to a form or keeps a changed problem.
struct KindCase {
  const char* name;
  ProblemCommandEntry entry;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class SettlingByKindTest : public RoadTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  // Runs the command once; true when its body ran.
  bool RunOnce() {
    bool ran = false;
    windows.settling.clear();
    log.clear();
    road.Run(GetParam().entry.command, [&ran] { ran = true; }, &windows);
    return ran;
  }
};

TEST_P(SettlingByKindTest, SettlesWhatItsKindAsksBeforeItsBodyRuns) {
  const CommandKind kind = GetParam().entry.kind;
  using Calls = std::vector<std::string>;
  const Calls first = kind == CommandKind::Calculates       ? Calls{"settle and close"}
                      : kind == CommandKind::ShowsFormInput ? Calls{"settle beside the caller"}
                                                            : Calls{"settle"};
  // Back at a form: nothing else is asked and the body does not run.
  windows.settleAnswer = false;
  Model().ProblemModified = true;
  EXPECT_FALSE(RunOnce());
  EXPECT_EQ(windows.settling, first);
  EXPECT_TRUE(log.empty());

  // Settled, a changed problem is asked about where the command replaces it
  // or ends the program; Cancel keeps it, and the body does not run.
  windows.settleAnswer = true;
  windows.saveChangesAnswer = mrCancel;
  const bool asksAboutTheChange = kind == CommandKind::Replaces || kind == CommandKind::Ends;
  EXPECT_EQ(RunOnce(), !asksAboutTheChange);
  EXPECT_EQ(Has(log, "save changes?"), asksAboutTheChange);
  EXPECT_EQ(windows.settling, first);

  // Nothing changed: no question, and the body runs; the end of the program
  // closes the forms left, which hold nothing unconfirmed.
  Model().ProblemModified = false;
  EXPECT_TRUE(RunOnce());
  EXPECT_TRUE(log.empty());
  Calls all = first;
  if (kind == CommandKind::Ends) all.push_back("settle and close");
  EXPECT_EQ(windows.settling, all);
}

std::vector<KindCase> KindCases() {
  std::vector<KindCase> cases;
  for (const ProblemCommandEntry& e : ProblemCommands()) cases.push_back({e.name, e});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, SettlingByKindTest, ::testing::ValuesIn(KindCases()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// The commands of the road go through the same settling as the list says:
// a user back at a form leaves each of them without a trace.
TEST_F(RoadTest, EveryCommandOfTheRoadEndsAtOnceWhenTheUserGoesBackToAForm) {
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"New", [&] { road.NewProblemCommand(); }},
      {"Open", [&] { road.OpenCommand(); }},
      {"Save", [&] { road.SaveCommand(); }},
      {"SaveAs", [&] { road.SaveAsCommand(); }},
      {"Example", [&] { road.OpenExampleProblem(PathIn("Example.Kalorvisto")); }},
      {"RecentFile", [&] { road.OpenRecentFile(1); }},
      {"DimensionSwitch", [&] { road.MayChangeDimension(); }},
      {"Calculate", [&] { road.Calculate(); }},
      {"Graph", [&] { road.GraphButton(); }},
      {"NumericalOutput", [&] { road.NumericalOutput(); }},
      {"Echo", [&] { road.EchoInput(); }},
      {"MeshView", [&] { road.MeshView(); }},
      {"Exit", [&] { road.MayEndProgram(); }},
  };
  windows.settleAnswer = false;
  windows.savePath = "/work/wall.Kalorvisto";
  windows.openAnswer = {true, "/work/other.Kalorvisto", 1};
  road.Recent().SetEntries({"/work/other.Kalorvisto", "", "", "", "", "", "", "", "", ""});
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    Model().ProjectName = "/work/wall.Kalorvisto";
    Model().ProblemModified = true;
    log.clear();
    windows.settling.clear();
    command();
    EXPECT_EQ(windows.settling.size(), 1u);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(Model().ProjectName, "/work/wall.Kalorvisto");
    EXPECT_TRUE(Model().ProblemModified);
  }
}

// A command holds the problem from its first question to its end, the run
// inside it counts as running only while it calculates, and the windows are
// told once, after the outermost command, that nothing is at work any more
// (a close that came meanwhile may go on then).
TEST_F(RoadTest, ACommandIsAtWorkUntilItEndsAndItsEndIsToldOnce) {
  EXPECT_FALSE(road.CommandAtWork());
  bool atWork = false;
  int endsToldInside = -1;
  road.Run(ProblemCommand::Echo, [&] {
    atWork = road.CommandAtWork();
    road.Run(ProblemCommand::MeshView, {});
    endsToldInside = windows.commandsEnded;
  });
  EXPECT_TRUE(atWork);
  EXPECT_EQ(endsToldInside, 0);
  EXPECT_EQ(windows.commandsEnded, 1);
  EXPECT_FALSE(road.CommandAtWork());

  // Back at a form: nothing ran, and the end is told all the same.
  windows.settleAnswer = false;
  EXPECT_FALSE(road.Run(ProblemCommand::Save, [] { ADD_FAILURE() << "ran"; }));
  EXPECT_EQ(windows.commandsEnded, 2);
  windows.settleAnswer = true;

  bool calculatingAtTheStep = false, atWorkAtTheStep = false;
  windows.escape = true;
  windows.escapeProgress.onStop = [&] {
    calculatingAtTheStep = road.Calculating();
    atWorkAtTheStep = road.CommandAtWork();
  };
  windows.savePath = PathIn("wall.Kalorvisto");
  EXPECT_FALSE(road.Calculating());
  road.Calculate();
  EXPECT_TRUE(calculatingAtTheStep);
  EXPECT_TRUE(atWorkAtTheStep);
  EXPECT_FALSE(road.Calculating());
  EXPECT_FALSE(road.CommandAtWork());
  EXPECT_EQ(windows.commandsEnded, 3);
}

// ---------------------------------------------------------------------------
// the end of the program

// Every question is answered before anything is written: a changed problem
// and a changed report are asked about once each, and a Cancel anywhere
// keeps the program open with every file as it was.
struct EndCase {
  const char* name;
  bool changed, untitled, editorChanged;
  int saveAnswer;           // to the question whether to save the changed problem
  bool saveDialogAnswered;  // the Save As of an untitled problem
  bool editorKeeps;         // the editor's question is answered Cancel
  bool saveFails;
  Log expected;
  bool ends;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndOfProgramTest : public RoadTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfProgramTest, AsksEverythingFirstAndWritesOnlyWhenItMayEnd) {
  const EndCase& c = GetParam();
  Model().ProjectName = c.untitled ? "" : "/work/wall.TMU";  // after a run
  Model().ProblemModified = c.changed;
  windows.editorOpen = c.editorChanged;
  windows.editorChanged = c.editorChanged;
  windows.editorKeepsItsText = c.editorKeeps;
  windows.saveChangesAnswer = c.saveAnswer;
  windows.savePath = c.saveDialogAnswered ? std::optional<std::string>("/work/named.Kalorvisto") : std::nullopt;
  services.failSave = c.saveFails;
  EXPECT_EQ(road.HoldsUnsaved(), c.changed || c.editorChanged);
  EXPECT_EQ(road.MayEndProgram(), c.ends);
  EXPECT_EQ(log, c.expected);
  EXPECT_EQ(windows.settling.front(), "settle");
  EXPECT_EQ(windows.settling.back() == "settle and close", c.ends);
  if (!c.ends && c.changed) EXPECT_TRUE(Model().ProblemModified);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EndOfProgramTest,
    ::testing::Values(
        EndCase{"NothingToAsk", false, false, false, mrYes, true, false, false, {}, true},
        EndCase{"ChangedSaved", true, false, false, mrYes, true, false, false, {"save changes?", "save1D /work/wall.Kalorvisto"}, true},
        EndCase{"ChangedGivenUp", true, false, false, mrNo, true, false, false, {"save changes?"}, true},
        EndCase{"ChangedKept", true, false, false, mrCancel, true, false, false, {"save changes?"}, false},
        EndCase{"UntitledSavedUnderAName", true, true, false, mrYes, true, false, false,
                {"save changes?", "save dialog 1", "save1D /work/named.Kalorvisto"}, true},
        EndCase{"UntitledSaveAsCancelled", true, true, false, mrYes, false, false, false,
                {"save changes?", "save dialog 1"}, false},
        EndCase{"ReportSavedOrGivenUp", false, false, true, mrYes, true, false, false, {"editor asked", "close editor"}, true},
        EndCase{"ReportKept", false, false, true, mrYes, true, true, false, {"editor asked"}, false},
        // Yes to the problem, then Cancel in the editor: the project is not
        // written.
        EndCase{"SavedThenReportKept", true, false, true, mrYes, true, true, false, {"save changes?", "editor asked"}, false},
        EndCase{"BothSaved", true, false, true, mrYes, true, false, false,
                {"save changes?", "editor asked", "save1D /work/wall.Kalorvisto", "close editor"}, true},
        EndCase{"SaveFailsTheEditorStays", true, false, true, mrYes, true, false, true,
                {"save changes?", "editor asked", "save1D /work/wall.Kalorvisto", "editor answer dropped"}, false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// the report of an untitled problem

// A report editor on the report of an untitled problem shows a report of
// nothing once the problem goes: New, Open, a recent file and the Example
// close it with its own question; kept (Cancel), the problem stays.
TEST_F(RoadTest, TheReportOfAnUntitledProblemClosesWithTheProblem) {
  const std::string other = PathIn("other.Kalorvisto");
  Touch(other);
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"New", [&] { road.NewProblemCommand(); }},
      {"Open",
       [&] {
         windows.openAnswer = OpenAnswer{true, other, 1};
         road.OpenCommand();
       }},
      {"RecentFile",
       [&] {
         road.Recent().SetEntries({other, "", "", "", "", "", "", "", "", ""});
         road.OpenRecentFile(1);
       }},
      {"Example", [&] { road.OpenExampleProblem(other); }},
  };
  for (const bool keeps : {false, true}) {
    for (const auto& [name, command] : commands) {
      SCOPED_TRACE(std::string(name) + (keeps ? " kept" : " closed"));
      ResetModel();
      Model().LayerCount = 3;
      log.clear();
      windows.untitledReportOpen = true;
      windows.editorKeepsItsText = keeps;
      command();
      ASSERT_TRUE(Has(log, "close untitled report"));
      // Asked before any window of the problem closes or anything is read.
      for (const std::string& e : log) {
        if (e == "close result windows" || e.rfind("load1D", 0) == 0)
          EXPECT_GT(IndexOf(log, e), IndexOf(log, "close untitled report")) << e;
        if (keeps) EXPECT_TRUE(e == "close untitled report" || e.rfind("open dialog", 0) == 0) << e;
      }
      EXPECT_EQ(Model().LayerCount == 3, keeps);
    }
  }
}

}  // namespace
}  // namespace kalorvisto
