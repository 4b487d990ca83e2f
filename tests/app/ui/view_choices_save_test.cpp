// Closing the 3D view settings window writes the view choices changed there
// into the project file, by the roads' own write: nothing when no choice
// changed, and over a file another program wrote meanwhile only after the
// question Save asks, whose answer decides what the file holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui/main_window_test_support.h"
#include "app/ui/small_dialogs.h"
#include "file_bytes.h"
#include "model3d/mesh_grid.h"
#include "model3d/model3d_input.h"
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

struct ChoicesCase {
  const char* name;
  bool otherProgramWrites;  // between the window's opening and its closing
  bool choiceChanged;       // only the outer boundary shown
  int answer;               // to the question, when it is asked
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

class ViewChoicesSaveTest : public ::testing::TestWithParam<ChoicesCase> {
 protected:
  void SetUp() override {
    FreshProgramState();
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath("block.Kalorvisto3D").toStdString();
    SetMessageBoxPresenter([this](const std::string& msg, MsgKind, unsigned buttons) {
      if (msg.rfind(Txt(kChangedSinceReadText), 0) == 0) {
        ++questions_;
        return GetParam().answer;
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

  std::string Others() const {
    std::string all;
    for (const auto& m : others_) all += "[" + m + "] ";
    return all;
  }

  QTemporaryDir dir_;
  std::string path_, outside_;
  bool outerOnlyBefore_ = false;
  std::unique_ptr<TestWindow> window_;
  int questions_ = 0;
  std::vector<std::string> others_;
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
  // Its close box.
  CloseWorkspaceChild(KalorvistoZichtBareKnopen.data());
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
                      ChoicesCase{"ChangeOverAnotherProgramsWriteKept", true, true, mrNo}),
    [](const ::testing::TestParamInfo<ChoicesCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kalorvisto
