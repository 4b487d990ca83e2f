// The report editor's question among the commands of the main window: the
// Calculation command asks it before anything is written (the project file
// included), and the editor of an untitled problem's report closes, with
// its question, as the problem is replaced.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTextEdit>
#include <sys/stat.h>

#include <fstream>

#include "app/ui/main_window.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "report/report_writer.h"
#include "report/ui/report_editor.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project1d.h"
#include "shell/text_table.h"
#include "app/small_problems.h"
#include "app/ui/main_window_test_support.h"
#include "file_bytes.h"

namespace kalorvisto {
namespace {

// The file as the file system knows it: a rewrite, even of the same bytes,
// gives it another node or another modification time.
struct FileIdentity {
  ino_t node = 0;
  timespec modified{};
  bool operator==(const FileIdentity& o) const {
    return node == o.node && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
  }
};
FileIdentity IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_ino, st.st_mtim};
}

class ReportEditorQuestionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshProgramState();
    ASSERT_TRUE(dir_.isValid());
    project_ = dir_.filePath("wall.Kalorvisto").toStdString();
    other_ = dir_.filePath("other.Kalorvisto").toStdString();
    SmallWall();
    ProblemModel& m = Model();
    m.ProblemDescription = {"wall"};
    SaveProject1D(project_);
    m.ProblemDescription = {"other"};
    SaveProject1D(other_);
    ASSERT_FALSE(m.OperationFailed);
    ResetModel();
    SetMessageBoxPresenter([this](const std::string& msg, MsgKind, unsigned buttons) {
      if (msg.find(Txt(432)) != std::string::npos || msg.find("holds changes that have not been saved") != std::string::npos) {
        ++editorQuestions_;
        return editorAnswer_;
      }
      others_ += "[" + msg + "]";
      return (buttons & MbYes) ? int(mrYes) : int(mrOK);
    });
    window_ = ShownTestWindow(1400, 900);
    window_->CloseAboutBox();
  }
  void TearDown() override {
    if (EditForm) EditForm->RichEdit1->document()->setModified(false);
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
  }
  void EditTheReport() {
    ASSERT_TRUE(EditForm);
    EditForm->RichEdit1->moveCursor(QTextCursor::End);
    EditForm->RichEdit1->insertPlainText(" and edited");
    ASSERT_TRUE(EditForm->IsModified());
    EditForm->AskSaveFileName = [this](const QString&) { return dir_.filePath("kept.TMU"); };
  }

  QTemporaryDir dir_;
  std::string project_, other_;
  std::unique_ptr<TestWindow> window_;
  std::string others_;
  int editorQuestions_ = 0;
  int editorAnswer_ = mrCancel;
};

// F9 with the project's report edited in the editor: the editor's question
// comes before the project file is written. Cancel leaves the project file
// untouched (not even rewritten with the same bytes), the report and the
// editor as they are, and runs nothing; Yes and No let the run go on.
TEST_F(ReportEditorQuestionsTest, TheCalculationAsksTheEditorBeforeItWritesTheProject) {
  struct Case {
    const char* name;
    bool changed;  // the problem holds changes: the run saves it under the name Save As gives
    int answer;
  };
  for (const Case& c : {Case{"unchanged, Cancel", false, mrCancel}, Case{"changed, Cancel", true, mrCancel},
                        Case{"unchanged, No", false, mrNo}, Case{"changed, Yes", true, mrYes}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(window_->Road().OpenProject(project_, 1));
    const std::string report = ReportFile(project_);
    std::ofstream(report, std::ios::binary) << "{\\rtf1\\ansi the report as written\\par}";
    window_->OpenReportEditor(report);
    Flush();
    EditTheReport();
    if (c.changed) {
      Model().ProblemDescription = {"changed"};
      Model().ProblemModified = true;
      window_->savePath = project_;
    }
    const std::string projectBefore = FileBytes(project_), reportBefore = FileBytes(report);
    const FileIdentity identity = IdentityOf(project_);
    editorQuestions_ = 0;
    editorAnswer_ = c.answer;
    window_->Berekening1->trigger();
    Flush();
    EXPECT_EQ(editorQuestions_, 1);
    if (c.answer == mrCancel) {
      EXPECT_EQ(FileBytes(project_), projectBefore);
      EXPECT_TRUE(IdentityOf(project_) == identity) << "the project file was written again";
      EXPECT_EQ(FileBytes(report), reportBefore);
      EXPECT_TRUE(EditForm && EditForm->IsModified());
      EXPECT_FALSE(Model().ResultsValid);
      EXPECT_EQ(Model().ProblemModified, c.changed);
      EditForm->RichEdit1->document()->setModified(false);
    } else {
      EXPECT_TRUE(Model().ResultsValid) << others_;
      EXPECT_FALSE(Model().ProblemModified);
      EXPECT_NE(FileBytes(report), reportBefore) << "the run wrote its report";
      EXPECT_EQ(QFile::exists(dir_.filePath("kept.TMU")), c.answer == mrYes);
    }
    if (EditForm) EditForm->RichEdit1->document()->setModified(false);
  }
}

// The report of an untitled problem (its echo here) shows a report of
// nothing once the problem goes: New, Open and a recent file close its
// editor as they close the problem's other windows, with the editor's own
// question about its edits; Cancel keeps the editor and the problem.
TEST_F(ReportEditorQuestionsTest, TheReportOfAnUntitledProblemGoesWithTheProblem) {
  enum class Replacer { New, Open, Recent };
  struct Case {
    const char* name;
    Replacer command;
    bool edited;
    int answer;
  };
  const Case cases[] = {
      {"New", Replacer::New, false, mrCancel},         {"New, edited, No", Replacer::New, true, mrNo},
      {"New, edited, Cancel", Replacer::New, true, mrCancel}, {"Open", Replacer::Open, false, mrCancel},
      {"Open, edited, Cancel", Replacer::Open, true, mrCancel}, {"Recent", Replacer::Recent, false, mrCancel},
      {"Recent, edited, No", Replacer::Recent, true, mrNo},   {"Recent, edited, Cancel", Replacer::Recent, true, mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_->Nieuwprobleem1->trigger();
    Flush();
    ASSERT_FALSE(EditForm);
    Model().ProblemDescription = {"untitled one"};
    window_->Echoinvoergegevens1->trigger();
    Flush();
    ASSERT_TRUE(EditForm);
    ASSERT_TRUE(EditForm->Filename.isEmpty());
    if (c.edited) EditTheReport();
    editorQuestions_ = 0;
    editorAnswer_ = c.answer;
    window_->openPath = other_;
    window_->Road().Recent().SetEntries({other_, "", "", "", "", "", "", "", "", ""});
    switch (c.command) {
      case Replacer::New: window_->Nieuwprobleem1->trigger(); break;
      case Replacer::Open: window_->OpenItem->trigger(); break;
      case Replacer::Recent: window_->MRUG[0]->trigger(); break;
    }
    Flush();
    EXPECT_EQ(editorQuestions_, c.edited ? 1 : 0);
    const bool kept = c.edited && c.answer == mrCancel;
    EXPECT_EQ(static_cast<bool>(EditForm), kept);
    // Kept, the problem stays as it was; else another takes its place.
    EXPECT_EQ(Model().ProblemDescription == std::vector<std::string>{"untitled one"}, kept);
    if (EditForm) {
      EditForm->RichEdit1->document()->setModified(false);
      window_->CloseReportEditor();
      Flush();
    }
  }
}

// The report of a named project is a file of its own: it stays open across
// New, as any text the user reads beside the problem.
TEST_F(ReportEditorQuestionsTest, TheReportOfANamedProjectStaysAcrossNew) {
  ASSERT_TRUE(window_->Road().OpenProject(project_, 1));
  window_->Echoinvoergegevens1->trigger();
  Flush();
  ASSERT_TRUE(EditForm);
  ASSERT_FALSE(EditForm->Filename.isEmpty());
  window_->Nieuwprobleem1->trigger();
  Flush();
  EXPECT_TRUE(EditForm);
  EXPECT_EQ(editorQuestions_, 0);
}

}  // namespace
}  // namespace kalorvisto
