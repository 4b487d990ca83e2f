// Closing the program, by File > Exit or by the main window's close box:
// an input form holding typed input, a changed problem and a report with
// unsaved edits are each asked about once (save, give up, cancel), every
// answer comes before anything is written, and Cancel keeps the program
// open. The project and the report file are compared byte for byte. A close
// that comes while a command is at work waits for it, and a running
// calculation is stopped first only when the user says so.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "app/ui/main_window.h"
#include "calc1d/calculation1d.h"
#include "input/ui/layers_form.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/qt_message_box.h"
#include "report/ui/report_editor.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project1d.h"
#include "shell/project3d.h"
#include "shell/text_table.h"
#include "app/small_problems.h"
#include "app/ui/main_window_test_support.h"
#include "file_bytes.h"
#include "app/ui/window_system_close.h"

namespace kalorvisto {
namespace {

// What is open and unsaved as the program is closed.
enum Unsaved : unsigned { kChangedProblem = 1, kTypedForm = 2, kEditedReport = 4 };

// The answer to each question; Cancel stands for Escape and the title bar's
// close box of the question too.
struct Answers {
  int form = mrCancel, problem = mrCancel, report = mrCancel;
};

struct ClosingCase {
  const char* name;
  unsigned unsaved;
  Answers answers;
  bool closes;
  bool projectSaved;  // the project file holds the change
  bool reportSaved;   // the report file holds the edit
};

enum class Way { Exit, CloseBox };

struct Walk {
  ClosingCase c;
  Way way;
};
void PrintTo(const Walk& w, std::ostream* os) { *os << w.c.name << (w.way == Way::Exit ? "Exit" : "CloseBox"); }

class ProgramClosingTest : public ::testing::TestWithParam<Walk> {
 protected:
  void SetUp() override {
    FreshProgramState();
    ASSERT_TRUE(dir_.isValid());
    project_ = dir_.filePath("wall.Kalorvisto").toStdString();
    report_ = dir_.filePath("wall.TMU").toStdString();
    Model().ProblemDescription = {"as saved"};
    SaveProject1D(project_);
    ASSERT_FALSE(Model().OperationFailed);
    std::ofstream(report_, std::ios::binary) << "{\\rtf1\\ansi the report as written\\par}";
    ResetModel();
    SetMessageBoxPresenter([this](const std::string& msg, MsgKind, unsigned buttons) {
      const Answers& a = GetParam().c.answers;
      if (msg.find("not been confirmed") != std::string::npos) return Note("form", a.form);
      if (msg == Txt(9770)) return Note("problem", a.problem);
      if (msg.find(Txt(432)) != std::string::npos) return Note("report", a.report);
      if (msg == Txt(61)) return Note("61", mrYes);
      others_ += "[" + msg + "]";
      return (buttons & MbYes) ? int(mrYes) : int(mrOK);
    });
    window_ = ShownTestWindow(1400, 900);
    window_->CloseAboutBox();
    ASSERT_TRUE(window_->Road().OpenProject(project_, 1));
    const unsigned unsaved = GetParam().c.unsaved;
    if (unsaved & kEditedReport) {
      window_->OpenReportEditor(report_);
      Flush();
      ASSERT_TRUE(EditForm);
      EditForm->RichEdit1->moveCursor(QTextCursor::End);
      EditForm->RichEdit1->insertPlainText(" and edited");
      ASSERT_TRUE(EditForm->IsModified());
    }
    if (unsaved & kChangedProblem) {
      Model().ProblemDescription = {"changed"};
      Model().ProblemModified = true;
    }
    if (unsaved & kTypedForm) {
      window_->GroothedenLagen->trigger();
      Flush();
      ASSERT_TRUE(Form4);
      Form4->MaskEdit4->setText("0.37");
      Form4->MaskEdit4Exit();
      ASSERT_TRUE(AnyInputFormHoldsUnconfirmedInput());
    }
    projectBefore_ = FileBytes(project_);
    reportBefore_ = FileBytes(report_);
  }
  void TearDown() override {
    if (Form4) Form4->EmergencyClose = false;
    if (EditForm) EditForm->RichEdit1->document()->setModified(false);
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
  }
  int Note(const std::string& question, int answer) {
    asked_.push_back(question);
    return answer;
  }
  // The project file as read back: its description and first thickness.
  std::pair<std::string, double> ProjectHolds() {
    const ProblemModel kept = Model();
    ResetModel();
    LoadProject1D(project_);
    std::pair<std::string, double> holds{Model().ProblemDescription.empty() ? "" : Model().ProblemDescription[0],
                                         Model().LayerThickness[1]};
    Model() = kept;
    return holds;
  }

  QTemporaryDir dir_;
  std::string project_, report_, projectBefore_, reportBefore_;
  std::unique_ptr<TestWindow> window_;
  std::vector<std::string> asked_;
  std::string others_;
};

TEST_P(ProgramClosingTest, AsksOnceForEachAndWritesOnlyWhatTheAnswersLetGo) {
  const ClosingCase& c = GetParam().c;
  if (GetParam().way == Way::Exit)
    window_->ExitItem->trigger();
  else
    CloseAsTheWindowManagerDoes(*window_);
  Flush();
  EXPECT_EQ(window_->isVisible(), !c.closes) << others_;
  EXPECT_TRUE(others_.empty()) << others_;
  // Each question once at most, in this order; the warning that the data
  // gets lost only where nothing is to be lost, and only from Exit.
  std::vector<std::string> expected;
  if (c.unsaved & kTypedForm) expected.push_back("form");
  const bool changedAtTheQuestion = (c.unsaved & kChangedProblem) || ((c.unsaved & kTypedForm) && c.answers.form == mrYes);
  const bool formLetGo = !(c.unsaved & kTypedForm) || c.answers.form != mrCancel;
  if (changedAtTheQuestion && formLetGo) expected.push_back("problem");
  const bool problemLetGo = !changedAtTheQuestion || c.answers.problem != mrCancel;
  if ((c.unsaved & kEditedReport) && formLetGo && problemLetGo) expected.push_back("report");
  if (c.unsaved == 0 && GetParam().way == Way::Exit) expected.push_back("61");
  EXPECT_EQ(asked_, expected);

  if (c.projectSaved) {
    EXPECT_NE(FileBytes(project_), projectBefore_);
    const auto holds = ProjectHolds();
    if (c.unsaved & kChangedProblem) EXPECT_EQ(holds.first, "changed");
    if (c.unsaved & kTypedForm) EXPECT_DOUBLE_EQ(holds.second, 0.37);
  } else {
    EXPECT_EQ(FileBytes(project_), projectBefore_);
  }
  if (c.reportSaved) {
    EXPECT_NE(FileBytes(report_).find("and edited"), std::string::npos);
  } else {
    EXPECT_EQ(FileBytes(report_), reportBefore_);
  }
  if (!c.closes) {
    // Kept open with everything as it was before the answer that kept it.
    if ((c.unsaved & kTypedForm) && c.answers.form == mrCancel) EXPECT_TRUE(Form4 && AnyInputFormHoldsUnconfirmedInput());
    if (c.unsaved & kEditedReport) EXPECT_TRUE(EditForm && EditForm->IsModified());
    if (c.unsaved & kChangedProblem) EXPECT_TRUE(Model().ProblemModified);
  }
}

const ClosingCase kCases[] = {
    {"NothingToLose", 0, {}, true, false, false},
    {"ChangedProblemSaved", kChangedProblem, {.problem = mrYes}, true, true, false},
    {"ChangedProblemGivenUp", kChangedProblem, {.problem = mrNo}, true, false, false},
    {"ChangedProblemKept", kChangedProblem, {.problem = mrCancel}, false, false, false},
    {"TypedInputTakenAndSaved", kTypedForm, {.form = mrYes, .problem = mrYes}, true, true, false},
    {"TypedInputTakenThenKept", kTypedForm, {.form = mrYes, .problem = mrCancel}, false, false, false},
    {"TypedInputGivenUp", kTypedForm, {.form = mrNo}, true, false, false},
    {"TypedInputBackToTheForm", kTypedForm, {.form = mrCancel}, false, false, false},
    {"EditedReportSaved", kEditedReport, {.report = mrYes}, true, false, true},
    {"EditedReportGivenUp", kEditedReport, {.report = mrNo}, true, false, false},
    {"EditedReportKept", kEditedReport, {.report = mrCancel}, false, false, false},
    {"AllSaved", kChangedProblem | kTypedForm | kEditedReport, {mrYes, mrYes, mrYes}, true, true, true},
    // The problem's Yes comes before the report's Cancel: nothing is written.
    {"ProblemSavedThenReportKept", kChangedProblem | kEditedReport, {.problem = mrYes, .report = mrCancel}, false,
     false, false},
    {"ProblemGivenUpReportSaved", kChangedProblem | kEditedReport, {.problem = mrNo, .report = mrYes}, true, false,
     true},
};

std::vector<Walk> Walks() {
  std::vector<Walk> walks;
  for (const ClosingCase& c : kCases)
    for (Way way : {Way::Exit, Way::CloseBox}) walks.push_back({c, way});
  return walks;
}

INSTANTIATE_TEST_SUITE_P(Each, ProgramClosingTest, ::testing::ValuesIn(Walks()),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                           return std::string(info.param.c.name) + (info.param.way == Way::Exit ? "_Exit" : "_CloseBox");
                         });

// The end of the session asks as the close box does when the session lets
// the program ask; without that right a program holding nothing to lose
// goes, and one holding something is not closed by the program itself.
TEST(SessionEndTest, AsksWhenItMayAndKeepsWhatCannotBeAskedAbout) {
  ResetModel();
  ResetInMemorySettings();
  SetLanguage(false);
  std::vector<std::string> asked;
  int answer = mrCancel;
  SetMessageBoxPresenter([&](const std::string& msg, MsgKind, unsigned) {
    asked.push_back(msg);
    return answer;
  });
  {
    TMDIAppForm w(ProjectServices());
    EXPECT_TRUE(w.SessionEnding(false));
    EXPECT_TRUE(asked.empty());
    Model().ProblemModified = true;
    EXPECT_FALSE(w.SessionEnding(false));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(w.SessionEnding(true));
    EXPECT_EQ(asked, std::vector<std::string>{Txt(9770)});
    asked.clear();
    answer = mrNo;
    EXPECT_TRUE(w.SessionEnding(true));
    // The answers are taken: the closing that follows asks nothing again.
    w.show();
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(asked, std::vector<std::string>{Txt(9770)});
  }
  SetMessageBoxPresenter({});
}

}  // namespace
}  // namespace kalorvisto

namespace kalorvisto {
namespace {

// ---------------------------------------------------------------------------
// a close while a command is at work

// The program's own files, calculations and report writers, with a hook at
// the calculation's first step (where a close that comes during the run is
// delivered, by the session's end, the version check's update or the window
// system) and a look at the problem at every step after it.
class HookedServices : public RoadServices {
 public:
  bool SaveProject1D(const std::string& p) override { return real_.SaveProject1D(p); }
  bool SaveProject3D(const std::string& p) override { return real_.SaveProject3D(p); }
  bool LoadProject1D(const std::string& p) override { return real_.LoadProject1D(p); }
  bool LoadProject3D(const std::string& p) override { return real_.LoadProject3D(p); }
  bool FileInUse(const std::string& p) override { return real_.FileInUse(p); }
  void CalculateTemperatures1D(CalculationProgress& progress) override {
    Hooked hooked(progress, *this);
    real_.CalculateTemperatures1D(hooked);
  }
  void CalculateTemperatures3D(CalculationProgress& progress, bool& failed) override {
    Hooked hooked(progress, *this);
    real_.CalculateTemperatures3D(hooked, failed);
  }
  bool GenerateGrid(int base) override { return real_.GenerateGrid(base); }
  void StartResultsReport() override { real_.StartResultsReport(); }
  void WriteInputReport(bool c) override { real_.WriteInputReport(c); }
  void WriteResultsForOutputTime(int i) override { real_.WriteResultsForOutputTime(i); }
  void WriteTimeHistoryTables() override { real_.WriteTimeHistoryTables(); }
  void WriteEndOfCalculation() override { real_.WriteEndOfCalculation(); }
  void AbandonReport() override { real_.AbandonReport(); }

  std::function<void()> atFirstStep;
  // The problem the run works on was reset or replaced while it ran.
  bool problemResetUnderTheRun = false;
  int steps = 0;

 private:
  class Hooked : public CalculationProgress {
   public:
    Hooked(CalculationProgress& inner, HookedServices& s) : inner_(inner), s_(s) {}
    void Step(double f) override {
      inner_.Step(f);
      ++s_.steps;
      if (s_.steps == 1) {
        name_ = Model().ProjectName;
        description_ = Model().ProblemDescription;
        if (s_.atFirstStep) s_.atFirstStep();
      }
      if (Model().ProjectName != name_ || Model().ProblemDescription != description_) {
        s_.problemResetUnderTheRun = true;
        Model().StopRequested = true;  // no further step on a problem that is not the run's
      }
    }
    void EstimateTotalDuration(double f) override { inner_.EstimateTotalDuration(f); }
    void AlmostDone() override { inner_.AlmostDone(); }

   private:
    CalculationProgress& inner_;
    HookedServices& s_;
    std::string name_;
    std::vector<std::string> description_;
  };
  RoadServices& real_ = ProjectServices();
};

// How the close reaches the program while the run is on.
enum class CloseWay {
  CloseBox,    // the main window's close box, by way of the window system
  SessionEnd,  // the end of the session, which lets the program ask
  Exit,        // File > Exit, as the version check's update runs it
};

struct RunCloseCase {
  const char* name;
  bool is3D;
  CloseWay way;
  bool stop;  // the answer to the question whether to stop the run
  // The problem is changed and its save before the run was declined: the
  // close asks about it once the command has ended.
  bool unsaved = false;
};
void PrintTo(const RunCloseCase& c, std::ostream* os) { *os << c.name; }

class CloseDuringARunTest : public ::testing::TestWithParam<RunCloseCase> {
 protected:
  void SetUp() override {
    FreshProgramState();
    ASSERT_TRUE(dir_.isValid());
    const bool is3D = GetParam().is3D;
    project_ = dir_.filePath(is3D ? "block.Kalorvisto3D" : "wall.Kalorvisto").toStdString();
    report_ = dir_.filePath(is3D ? "block.TMU" : "wall.TMU").toStdString();
    WriteProject(is3D);
    SetMessageBoxPresenter([this](const std::string& msg, MsgKind kind, unsigned buttons) {
      asked_.push_back(msg);
      if (msg == Txt(3900)) return AnswerInABox(msg, kind, buttons);
      return (buttons & MbYes) ? int(mrYes) : int(mrOK);
    });
    window_ = std::make_unique<TestWindow>(services_);  // Save As declined
    window_->show();
    Flush();
    window_->CloseAboutBox();
    ASSERT_TRUE(window_->Road().OpenProject(project_, is3D ? 2 : 1));
    if (GetParam().unsaved) {
      Model().ProblemDescription = {kChangedDescription};
      Model().ProblemModified = true;
    }
    asked_.clear();
  }
  void TearDown() override {
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
  }
  // The question whether to stop the run as the user sees it: a box over
  // the run, its answer clicked with the mouse.
  int AnswerInABox(const std::string& msg, MsgKind kind, unsigned buttons) {
    bool clicked = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      QAbstractButton* answer = box->button(GetParam().stop ? QMessageBox::Yes : QMessageBox::No);
      if (answer == nullptr) return;
      clicked = true;
      QTest::mouseClick(answer, Qt::LeftButton);
      if (!box->isVisible()) return;
      ADD_FAILURE() << "the click did not reach the box";
      answer->click();
    });
    const int result = ShowQtMessageBox(msg, kind, buttons);
    EXPECT_TRUE(clicked) << "no box to answer";
    return result;
  }
  void WriteProject(bool is3D) {
    ProblemModel& m = Model();
    if (is3D) {
      SmallBlock(2, 20);
      m.TimeStepCount = 1000;  // the least a file holds
    } else {
      m.Is3D = false;
      NewProblem();
      m.OutputTimeCount = 1;
      m.OutputTimes[1] = 30;
      m.EndTime = 30;
      m.TimeStepCount = 1000;  // the least a file holds
    }
    m.ProblemDescription = {"the run's problem"};
    is3D ? SaveProject3D(project_) : SaveProject1D(project_);
    ASSERT_FALSE(m.OperationFailed);
    ResetModel();
  }

  QTemporaryDir dir_;
  static constexpr const char* kChangedDescription = "changed before the run";
  std::string project_, report_;
  HookedServices services_;
  std::unique_ptr<TestWindow> window_;
  std::vector<std::string> asked_;
};

TEST_P(CloseDuringARunTest, WaitsForTheRunOrStopsItAndResetsNothingUnderIt) {
  const RunCloseCase& c = GetParam();
  std::optional<bool> sessionMayEnd;
  services_.atFirstStep = [&] {
    switch (c.way) {
      case CloseWay::CloseBox:
        // Through the window system, which drops the close of a window that
        // a modal one blocks: a modal progress window would keep the
        // question from coming.
        CloseAsTheWindowManagerDoes(*window_);
        break;
      case CloseWay::SessionEnd:
        // As the session's request does: the answer, then the close.
        sessionMayEnd = window_->SessionEnding(true);
        if (*sessionMayEnd) window_->close();
        break;
      case CloseWay::Exit: window_->ExitItemClick(); break;
    }
    EXPECT_TRUE(window_->isVisible()) << "closed under the run";
  };
  window_->Berekening1->trigger();
  ASSERT_GE(services_.steps, 1) << "the run made no step";
  EXPECT_FALSE(services_.problemResetUnderTheRun);
  // Asked once whether to stop the run, and nothing else in between.
  ASSERT_FALSE(asked_.empty());
  EXPECT_EQ(asked_.front(), Txt(3900));
  EXPECT_EQ(std::count(asked_.begin(), asked_.end(), Txt(3900)), 1);
  EXPECT_EQ(std::count(asked_.begin(), asked_.end(), Txt(9770)), 0) << "asked about the problem under the run";
  if (c.way == CloseWay::SessionEnd) EXPECT_EQ(sessionMayEnd, std::optional<bool>(c.stop));
  if (c.stop) {
    // Stopped: no report of the run; the program closes once the command
    // has ended, after the questions about what is unsaved.
    EXPECT_FALSE(std::filesystem::exists(report_));
    EXPECT_TRUE(window_->isVisible()) << "closed before the command ended";
    Flush();
    EXPECT_FALSE(window_->isVisible());
    if (c.unsaved) {
      EXPECT_EQ(asked_.back(), Txt(9770));
      EXPECT_NE(FileBytes(project_).find(kChangedDescription), std::string::npos) << "the answer Yes saves";
    }
  } else {
    // The run went on to its end and the program stays.
    EXPECT_TRUE(std::filesystem::exists(report_));
    EXPECT_TRUE(Model().ResultsValid);
    Flush();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(Model().ProblemDescription,
              std::vector<std::string>{c.unsaved ? kChangedDescription : "the run's problem"});
    EXPECT_EQ(Model().ProblemModified, c.unsaved);
    EXPECT_EQ(std::count(asked_.begin(), asked_.end(), Txt(9770)), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseDuringARunTest,
    ::testing::Values(RunCloseCase{"CloseStops", false, CloseWay::CloseBox, true},
                      RunCloseCase{"CloseGoesOn", false, CloseWay::CloseBox, false},
                      RunCloseCase{"SessionEndStops", false, CloseWay::SessionEnd, true},
                      RunCloseCase{"SessionEndGoesOn", false, CloseWay::SessionEnd, false},
                      RunCloseCase{"ExitStops", false, CloseWay::Exit, true},
                      RunCloseCase{"ExitGoesOn", false, CloseWay::Exit, false},
                      RunCloseCase{"CloseStops3D", true, CloseWay::CloseBox, true},
                      RunCloseCase{"CloseGoesOn3D", true, CloseWay::CloseBox, false},
                      RunCloseCase{"CloseStops3DUnsaved", true, CloseWay::CloseBox, true, true},
                      RunCloseCase{"CloseGoesOn3DUnsaved", true, CloseWay::CloseBox, false, true}),
    [](const ::testing::TestParamInfo<RunCloseCase>& info) { return std::string(info.param.name); });

// A close while a command waits on the user (a Save As dialog open, when
// the session ends): it asks nothing then, the command writes what the user
// chose, and the program closes after it.
TEST(CloseDuringACommandTest, TheCommandEndsFirstThenTheProgramCloses) {
  ResetModel();
  ResetInMemorySettings();
  SetLanguage(false);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("named.Kalorvisto").toStdString();
  std::vector<std::string> asked;
  SetMessageBoxPresenter([&](const std::string& msg, MsgKind, unsigned buttons) {
    asked.push_back(msg);
    // Were the problem asked about, it would be given up.
    return (buttons & MbNo) ? int(mrNo) : int(mrOK);
  });
  class ClosedInTheDialog : public TMDIAppForm {
   public:
    using TMDIAppForm::TMDIAppForm;
    std::optional<std::string> AskSavePath(int) override {
      if (SessionEnding(true)) close();
      stillOpen = isVisible();
      return path;
    }
    std::string path;
    bool stillOpen = false;
  } w(ProjectServices());
  w.path = path;
  w.show();
  Flush();
  w.CloseAboutBox();
  Model().ProblemDescription = {"typed before the save"};
  Model().ProblemModified = true;
  asked.clear();
  w.BewaarAls1->trigger();
  EXPECT_TRUE(w.stillOpen) << "closed while the dialog was open";
  EXPECT_TRUE(asked.empty()) << asked.front();
  ASSERT_TRUE(std::filesystem::exists(path));
  ResetModel();
  LoadProject1D(path);
  EXPECT_EQ(Model().ProblemDescription, std::vector<std::string>{"typed before the save"});
  Flush();
  EXPECT_FALSE(w.isVisible());
  SetMessageBoxPresenter({});
}

}  // namespace
}  // namespace kalorvisto
