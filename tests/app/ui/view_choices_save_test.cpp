// Closing the 3D view settings window writes the view choices changed there
// into the project file, by the roads' own write: nothing when no choice
// changed, and over a file another program wrote meanwhile only after the
// question Save asks, whose answer decides what the file holds. So it does
// when the window is closed minimized, where the window itself is hidden in
// its frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui/main_window_test_support.h"
#include "app/ui/small_dialogs.h"
#include "input/ui/boundary_form.h"
#include "file_bytes.h"
#include "model3d/mesh_grid.h"
#include "model3d/model3d_input.h"
#include "model3d/ui/category_panel.h"
#include "model3d/ui/geometry3d_form.h"
#include "model3d/ui/view_settings_window.h"
#include "platform/message_box.h"
#include "platform/ui/mdi_child.h"
#include "shell/model.h"
#include "shell/project3d.h"
#include "shell/text_table.h"
#include "views3d/ui/view3d_window.h"

namespace kalorvisto {
namespace {

// The question before a save over a file another program changed.
constexpr int kChangedSinceReadText = 9544;
// The question about an input form holding input its OK has not taken.
constexpr int kUnconfirmedInputText = 2000;

struct ChoicesCase {
  const char* name;
  bool otherProgramWrites;  // between the window's opening and its closing
  bool choiceChanged;       // only the outer boundary shown
  int answer;               // to the question, when it is asked
  bool minimized = false;   // closed from its minimized frame
};

void PrintTo(const ChoicesCase& c, std::ostream* os) { *os << c.name; }

// What a project file holds of the case: the start temperature of the
// block and the view choice the window changes.
struct Held {
  double startTemperature = 0;
  bool outerOnly = false;
};

Held Read(const std::string& path) {
  const ProblemModel kept = Model();
  NewProblem();
  LoadProject3D(path);
  EXPECT_FALSE(Model().ReadFailed) << path;
  const Held held{Model().Data3D.StartTemp[1], Model().Data3D.AlleenBuitenOmtrek};
  Model() = kept;
  return held;
}

// The main window on a saved block of one category, read from its file;
// each test answers the questions it asks.
class SavedBlock : public ::testing::Test {
 protected:
  virtual int AnswerToTheSave() const { return mrYes; }
  virtual int AnswerToTheForm() const { return mrYes; }

  void SetUp() override {
    FreshProgramState();
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath("block.Kalorvisto3D").toStdString();
    SetMessageBoxPresenter([this](const std::string& msg, MsgKind, unsigned buttons) {
      if (msg.rfind(Txt(kChangedSinceReadText), 0) == 0) {
        ++questions_;
        return AnswerToTheSave();
      }
      if (msg.rfind(Txt(kUnconfirmedInputText).substr(0, Txt(kUnconfirmedInputText).find("%1")), 0) == 0) {
        ++formQuestions_;
        return AnswerToTheForm();
      }
      others_.push_back(msg);
      return (buttons & MbYes) ? int(mrYes) : int(mrOK);
    });
    window_ = ShownTestWindow(1600, 1000);
    // Three dimensions, through the dimension dialog.
    window_->EenofDriedimensionaal1Click();
    ASSERT_TRUE(DravikRekenDimensie);
    DravikRekenDimensie->Item(1)->setChecked(true);
    DravikRekenDimensie->BitBtn1Click();
    Flush();
    ASSERT_TRUE(Model().Is3D);
    // The project: a block of one category that starts at 20 °C.
    TData3D& d = Model().Data3D;
    d.BlokXCoord = d.BlokYCoord = d.BlokZCoord = {0.2};
    d.NXBlok = d.NYBlok = d.NZBlok = {4};
    d.AantalBlokkenXRichting = d.AantalBlokkenYRichting = d.AantalBlokkenZRichting = 1;
    d.NCategorien = 1;
    SizeCategoryArrays3D(d);
    d.LabdaN[1] = d.SWN[1] = 1;
    d.Labda[1].assign(2, TablePair{});
    d.SW[1].assign(2, TablePair{});
    d.Labda[1][1] = {20, 1.6};
    d.SW[1][1] = {20, 900};
    d.SM[1] = 2400;
    d.StartTemp[1] = 20;
    bool failed = false;
    GenerateGrid(d, 1, failed);
    ASSERT_FALSE(failed);
    SaveProject3D(path_);
    ASSERT_FALSE(Model().OperationFailed);
    ResetModel();
    ASSERT_TRUE(window_->Road().OpenProject(path_, 2));
    ASSERT_EQ(Model().Data3D.StartTemp[1], 20);
    outerOnlyBefore_ = Model().Data3D.AlleenBuitenOmtrek;
  }
  void TearDown() override {
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
  }

  // Another program (a second Kalorvisto, say) writes the block at 25 °C,
  // with a description of its own, into the file.
  void WriteFromOutside() {
    const ProblemModel kept = Model();
    Model().Data3D.StartTemp[1] = 25;
    Model().ProblemDescription = {"written by another program"};
    const std::string text = Project3DText();
    Model() = kept;
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    outside_ = FileBytes(path_);
    ASSERT_FALSE(outside_.empty());
  }

  // The workspace frame of the settings window.
  static QMdiSubWindow* Frame() { return qobject_cast<QMdiSubWindow*>(KalorvistoZichtBareKnopen->parentWidget()); }

  // Its close box, minimized first where the case says so.
  static void CloseTheSettingsWindow(bool minimized) {
    if (minimized) {
      ASSERT_TRUE(Frame());
      Frame()->showMinimized();
      Flush();
      ASSERT_TRUE(Frame()->isMinimized());
      ASSERT_FALSE(KalorvistoZichtBareKnopen->isVisible());
    }
    CloseWorkspaceChild(KalorvistoZichtBareKnopen.data());
  }

  std::string Others() const {
    std::string all;
    for (const auto& m : others_) all += "[" + m + "] ";
    return all;
  }

  QTemporaryDir dir_;
  std::string path_, outside_;
  bool outerOnlyBefore_ = false;
  std::unique_ptr<TestWindow> window_;
  int questions_ = 0, formQuestions_ = 0;
  std::vector<std::string> others_;
};

class ViewChoicesSaveTest : public SavedBlock, public ::testing::WithParamInterface<ChoicesCase> {
 protected:
  int AnswerToTheSave() const override { return GetParam().answer; }
};

TEST_P(ViewChoicesSaveTest, TheFileHoldsWhatTheAnswerSays) {
  const ChoicesCase& c = GetParam();
  // The grid view and its settings window.
  window_->Road().MeshView();
  Flush();
  ASSERT_TRUE(PlotGeometrie3D);
  window_->OpenVisibilityWindow();
  Flush();
  ASSERT_TRUE(KalorvistoZichtBareKnopen);
  const std::string before = FileBytes(path_);
  if (c.choiceChanged) {
    KalorvistoZichtBareKnopen->CheckBox5->click();
    ASSERT_NE(Model().Data3D.AlleenBuitenOmtrek, outerOnlyBefore_);
  }
  if (c.otherProgramWrites) ASSERT_NO_FATAL_FAILURE(WriteFromOutside());
  Model().ResultsValid = true;
  ASSERT_NO_FATAL_FAILURE(CloseTheSettingsWindow(c.minimized));
  Flush();
  ASSERT_FALSE(KalorvistoZichtBareKnopen);
  EXPECT_TRUE(others_.empty()) << Others();

  const bool asked = c.choiceChanged && c.otherProgramWrites;
  EXPECT_EQ(questions_, asked ? 1 : 0);
  const bool written = c.choiceChanged && (!c.otherProgramWrites || c.answer == mrYes);
  if (!written) {
    // Nothing written: the file is as it was, the other program's included.
    EXPECT_EQ(FileBytes(path_), c.otherProgramWrites ? outside_ : before);
  } else {
    // The problem as shown, with the choice changed.
    const Held held = Read(path_);
    EXPECT_EQ(held.startTemperature, 20);
    EXPECT_EQ(held.outerOnly, !outerOnlyBefore_);
  }
  // Whatever was written, the choice stays in memory, the problem is not a
  // changed one, and the results stay valid.
  EXPECT_EQ(Model().Data3D.AlleenBuitenOmtrek, c.choiceChanged ? !outerOnlyBefore_ : outerOnlyBefore_);
  EXPECT_FALSE(Model().ProblemModified);
  EXPECT_TRUE(Model().ResultsValid);

  // Written here, the file is the program's own again: a Save goes over it
  // unasked. Left as the other program wrote it, a Save still asks.
  questions_ = 0;
  window_->Road().SaveCommand();
  Flush();
  EXPECT_EQ(questions_, c.otherProgramWrites && !written ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Each, ViewChoicesSaveTest,
    ::testing::Values(ChoicesCase{"NoChange", false, false, mrYes},
                      ChoicesCase{"NoChangeOverAnotherProgramsWrite", true, false, mrYes},
                      ChoicesCase{"ChangeOverItsOwnFile", false, true, mrYes},
                      ChoicesCase{"ChangeOverAnotherProgramsWriteOverwritten", true, true, mrYes},
                      ChoicesCase{"ChangeOverAnotherProgramsWriteKept", true, true, mrNo},
                      ChoicesCase{"ChangeOverItsOwnFileMinimized", false, true, mrYes, true},
                      ChoicesCase{"ChangeOverAnotherProgramsWriteOverwrittenMinimized", true, true, mrYes, true}),
    [](const ::testing::TestParamInfo<ChoicesCase>& i) { return std::string(i.param.name); });

// An input form holding typed input when the settings window closes is
// asked about first. Given up (No), the choice made in the window goes into
// the file, also where the form gives back a choice of its own (the 3D
// model form the section plane) and closes the view and the settings window
// with it; taken (Yes), the problem is a changed one and the choice waits
// for its next save; Cancel leaves the window open with the choice, also
// minimized.
enum class TypedForm { Model, Boundary };
enum class Choice { OuterOnly, SectionOnY };

struct FormChoicesCase {
  const char* name;
  TypedForm form;
  Choice choice;
  int answer;              // to the question about the form
  bool minimized = false;  // the settings window closed from its minimized frame
};

void PrintTo(const FormChoicesCase& c, std::ostream* os) { *os << c.name; }

class ViewChoicesBesideAFormTest : public SavedBlock, public ::testing::WithParamInterface<FormChoicesCase> {
 protected:
  int AnswerToTheForm() const override { return GetParam().answer; }

  // Opens the form and types into it without confirming.
  void TypeIntoTheForm() {
    if (GetParam().form == TypedForm::Model) {
      window_->GroothedenLagen->trigger();
      Flush();
      ASSERT_TRUE(Geometrie3D);
      // A conductivity of the category.
      Geometrie3D->CategoryPart()->HyperGrid1->item(0, 2)->setText("2.5");
      Geometrie3D->CategoryPart()->StoreTable(true);
      ASSERT_TRUE(Geometrie3D->HoldsUnconfirmedInput());
    } else {
      window_->RandvoorwaardenLinkerzijde->trigger();
      Flush();
      ASSERT_TRUE(Randvoorwaarden);
      Randvoorwaarden->ChooseSide(0);
      Randvoorwaarden->ChooseCourse(kCourseISO834);
      ASSERT_TRUE(Randvoorwaarden->HoldsUnconfirmedInput());
    }
  }

  // The settings window of the open view, the grid view where none is.
  void OpenTheSettingsWindow() {
    if (!PlotGeometrie3D) {
      window_->Road().MeshView();
      Flush();
    }
    ASSERT_TRUE(PlotGeometrie3D);
    window_->OpenVisibilityWindow();
    Flush();
    ASSERT_TRUE(KalorvistoZichtBareKnopen);
  }

  void Choose() {
    TKalorvistoZichtBareKnopen& w = *KalorvistoZichtBareKnopen;
    if (GetParam().choice == Choice::OuterOnly) {
      w.CheckBox5->click();
    } else {
      w.ComboBox1->setCurrentIndex(1);
      emit w.ComboBox1->activated(1);
    }
    ASSERT_TRUE(Chosen(Model().Data3D));
  }

  bool Chosen(const TData3D& d) const {
    return GetParam().choice == Choice::OuterOnly ? d.AlleenBuitenOmtrek != outerOnlyBefore_ : d.KeuzePlotVlak == 1;
  }

  bool FileHoldsTheChoice() const {
    const ProblemModel kept = Model();
    NewProblem();
    LoadProject3D(path_);
    const bool holds = !Model().ReadFailed && Chosen(Model().Data3D) && Model().Data3D.StartTemp[1] == 20;
    Model() = kept;
    return holds;
  }

  static bool HoldsTyped(const ProblemModel& m) {
    const TData3D& d = m.Data3D;
    return (d.Labda.size() > 1 && d.Labda[1].size() > 1 && d.Labda[1][1].V == 2.5) ||
           (!m.BoundaryConditions.empty() && m.BoundaryConditions[0].TEMPVERLOOP == kCourseISO834);
  }
};

TEST_P(ViewChoicesBesideAFormTest, TheAnswerDecidesWhereTheChoiceGoes) {
  const FormChoicesCase& c = GetParam();
  // The model form is opened over the grid view and its settings window;
  // the boundary form shows a view of its own, whose settings window then
  // opens.
  if (c.form == TypedForm::Model) {
    ASSERT_NO_FATAL_FAILURE(OpenTheSettingsWindow());
    ASSERT_NO_FATAL_FAILURE(TypeIntoTheForm());
    ASSERT_TRUE(KalorvistoZichtBareKnopen);
  } else {
    ASSERT_NO_FATAL_FAILURE(TypeIntoTheForm());
    ASSERT_NO_FATAL_FAILURE(OpenTheSettingsWindow());
  }
  const std::string before = FileBytes(path_);
  ASSERT_NO_FATAL_FAILURE(Choose());
  ASSERT_NO_FATAL_FAILURE(CloseTheSettingsWindow(c.minimized));
  Flush();
  EXPECT_EQ(formQuestions_, 1);
  EXPECT_TRUE(others_.empty()) << Others();

  if (c.answer == mrCancel) {
    ASSERT_TRUE(KalorvistoZichtBareKnopen);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Frame()->isMinimized(), c.minimized);
    EXPECT_EQ(KalorvistoZichtBareKnopen->isVisible(), !c.minimized);
    EXPECT_TRUE(HoldsTyped(Model()));
    EXPECT_TRUE(Chosen(Model().Data3D));
    EXPECT_EQ(FileBytes(path_), before);
    return;
  }
  EXPECT_FALSE(KalorvistoZichtBareKnopen);
  // The choice stays in memory whatever the answer.
  EXPECT_TRUE(Chosen(Model().Data3D));
  if (c.answer == mrNo) {
    // Given up: the file holds the problem as it was read, with the choice,
    // and the problem is as its file.
    EXPECT_FALSE(HoldsTyped(Model()));
    EXPECT_TRUE(FileHoldsTheChoice()) << "the choice was not written";
    EXPECT_FALSE(Model().ProblemModified);
  } else {
    // Taken: a changed problem, not written over its file; its next save
    // takes the choice along.
    EXPECT_TRUE(HoldsTyped(Model()));
    EXPECT_EQ(FileBytes(path_), before);
    EXPECT_TRUE(Model().ProblemModified);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Each, ViewChoicesBesideAFormTest,
    ::testing::Values(FormChoicesCase{"ModelFormGivenUp", TypedForm::Model, Choice::OuterOnly, mrNo},
                      FormChoicesCase{"ModelFormGivenUpWithASection", TypedForm::Model, Choice::SectionOnY, mrNo},
                      FormChoicesCase{"ModelFormTaken", TypedForm::Model, Choice::OuterOnly, mrYes},
                      FormChoicesCase{"ModelFormTakenWithASection", TypedForm::Model, Choice::SectionOnY, mrYes},
                      FormChoicesCase{"ModelFormGoneBackTo", TypedForm::Model, Choice::SectionOnY, mrCancel},
                      FormChoicesCase{"BoundaryFormGivenUp", TypedForm::Boundary, Choice::OuterOnly, mrNo},
                      FormChoicesCase{"BoundaryFormGivenUpWithASection", TypedForm::Boundary, Choice::SectionOnY, mrNo},
                      FormChoicesCase{"BoundaryFormTaken", TypedForm::Boundary, Choice::OuterOnly, mrYes},
                      FormChoicesCase{"BoundaryFormGoneBackTo", TypedForm::Boundary, Choice::OuterOnly, mrCancel},
                      FormChoicesCase{"ModelFormGivenUpWithASectionMinimized", TypedForm::Model, Choice::SectionOnY, mrNo,
                                      true},
                      FormChoicesCase{"BoundaryFormGivenUpMinimized", TypedForm::Boundary, Choice::OuterOnly, mrNo, true},
                      FormChoicesCase{"BoundaryFormGoneBackToMinimized", TypedForm::Boundary, Choice::OuterOnly,
                                      mrCancel, true}),
    [](const ::testing::TestParamInfo<FormChoicesCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kalorvisto
