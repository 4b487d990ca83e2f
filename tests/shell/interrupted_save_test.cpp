// The opening of a project or material file whose save in place was killed:
// the copy of its old text is offered, and put back only on a Yes.
#include "shell/interrupted_save.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "killed_save.h"
#include "project_test_support.h"
#include "shell/atomic_file.h"
#include "shell/material_file.h"
#include "shell/project1d.h"
#include "shell/project3d.h"
#include "child_process.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;  // the shared file helpers

// ---- the kinds of file ---------------------------------------------------------

std::string Description(const char* line) {
  FreshModel();
  Model().ProblemDescription = {line};
  return {};
}

std::string Project1D(const char* line) {
  Description(line);
  return Project1DText();
}
std::string Project3D(const char* line) {
  Description(line);
  Model().Is3D = true;
  return Project3DText();
}
// The description line the project read has, or "" after a failed read.
std::string OpenProject1D(const std::string& path) {
  FreshModel();
  Model().ProblemDescription = {"before"};
  LoadProject1D(path);
  return Model().ReadFailed || Model().ProblemDescription.empty() ? "" : Model().ProblemDescription[0];
}
std::string OpenProject3D(const std::string& path) {
  FreshModel();
  LoadProject3D(path);
  return Model().ReadFailed || Model().ProblemDescription.empty() ? "" : Model().ProblemDescription[0];
}

MaterialFileData Material(const char* line) {
  MaterialFileData data;
  data.Description = {line};
  data.Density = 2400;
  for (auto& table : data.Tables) {
    for (int i = 0; i < 40; ++i) table.push_back(TablePair{20.0 * i, 1.5 + i});
  }
  return data;
}
std::string LayerMaterial(const char* line) { return MaterialFileText(Material(line), MaterialFileKind::Layer); }
std::string OpenLayerMaterial(const std::string& path) {
  MaterialFileData data;
  const MaterialReadResult r = ReadMaterialFile(path, data, MaterialFileKind::Layer);
  return r.Complete && !data.Description.empty() ? data.Description[0] : "";
}
std::string CategoryMaterial(const char* line) {
  return MaterialFileText(Material(line), MaterialFileKind::Category3D);
}
std::string OpenCategoryMaterial(const std::string& path) {
  MaterialFileData data;
  const MaterialReadResult r = ReadMaterialFile(path, data, MaterialFileKind::Category3D);
  return r.Complete && !data.Description.empty() ? data.Description[0] : "";
}

struct OpenCase {
  const char* name;
  const char* fileName;
  std::string (*text)(const char* descriptionLine);
  std::string (*open)(const std::string& path);  // the description line read
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class InterruptedSaveOpenTest : public ::testing::TestWithParam<OpenCase> {
 protected:
  void SetUp() override {
    FreshModel();
    path_ = folder_.File(GetParam().fileName);
    oldText_ = GetParam().text("the previous text");
    // More than twice as long as the old one, so that its first half, where
    // the kill comes, differs from the old text wherever the line stands.
    longLine_ = "the new text " + std::string(2 * oldText_.size(), 'n');
    newText_ = GetParam().text(longLine_.c_str());
    ASSERT_GT(newText_.size(), 2 * oldText_.size());
    ASSERT_GT(oldText_.size(), 200u);
    WriteFile(path_, oldText_);
    // Two names: the save goes in place.
    ASSERT_EQ(::link(path_.c_str(), (path_ + ".second").c_str()), 0);
    ASSERT_TRUE(SaveKilledAt(path_, newText_, InPlaceStage::HalfWritten));
    copy_ = InterruptedSaveCopy(path_);
    ASSERT_FALSE(copy_.empty());
    RecordedMessages().clear();
  }
  void TearDown() override { SetRecordedAnswer(mrNo); }

  std::string Question() const { return Txt(9735) + path_ + Txt(9736) + copy_ + Txt(9737); }

  TempFolder folder_;
  std::string path_, oldText_, newText_, copy_, longLine_;
};

// Yes puts the old text back before the file is read, so the file opens
// whole with what it held before the save; the copy is gone.
TEST_P(InterruptedSaveOpenTest, YesRestoresThePreviousTextBeforeTheRead) {
  SetRecordedAnswer(mrYes);
  EXPECT_EQ(GetParam().open(path_), "the previous text");
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Question());
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Confirmation);
  EXPECT_EQ(RecordedMessages()[0].buttons, MbYes | MbNo);
  EXPECT_EQ(ReadFile(path_), oldText_);
  EXPECT_TRUE(InterruptedSaveCopy(path_).empty());
  // Nothing more is asked at the next opening.
  RecordedMessages().clear();
  GetParam().open(path_);
  EXPECT_TRUE(RecordedMessages().empty());
}

// No opens the file as it is (here cut) and keeps the copy, which is asked
// about again at the next opening.
TEST_P(InterruptedSaveOpenTest, NoOpensTheFileAsItIsAndKeepsTheCopy) {
  SetRecordedAnswer(mrNo);
  const std::string cut = ReadFile(path_);
  ASSERT_NE(cut, oldText_);
  EXPECT_NE(GetParam().open(path_), "the previous text");
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages()[0].text, Question());
  EXPECT_EQ(ReadFile(path_), cut);
  EXPECT_EQ(InterruptedSaveCopy(path_), copy_);
  EXPECT_EQ(ReadFile(copy_), oldText_);
}

// After No the copy is kept until the file is saved again: a save of the
// cut file that is interrupted too leaves the copy of the previous text, so
// Yes at the next opening still puts the previous text back.
TEST_P(InterruptedSaveOpenTest, NoAndAnotherInterruptedSaveStillKeepThePreviousText) {
  SetRecordedAnswer(mrNo);
  GetParam().open(path_);
  ASSERT_TRUE(SaveKilledAt(path_, newText_, InPlaceStage::HalfWritten));
  RecordedMessages().clear();
  SetRecordedAnswer(mrYes);
  EXPECT_EQ(GetParam().open(path_), "the previous text");
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages()[0].text, Question());
  EXPECT_EQ(ReadFile(path_), oldText_);
  EXPECT_TRUE(InterruptedSaveCopy(path_).empty());
}

// A save killed in its last sync leaves its new text whole: the opening
// asks nothing and reads it. When the save after it is killed half-way, Yes
// puts back that new text, the last the file held whole, not the text the
// first copy holds.
TEST_P(InterruptedSaveOpenTest, ASaveKilledInItsLastSyncLeavesItsTextAsTheOneToPutBack) {
  ASSERT_TRUE(SaveKilledAt(path_, newText_, InPlaceStage::NewTextWritten));
  SetRecordedAnswer(mrYes);
  EXPECT_EQ(GetParam().open(path_), longLine_);
  EXPECT_TRUE(RecordedMessages().empty()) << "the file holds its new text whole";
  EXPECT_EQ(ReadFile(path_), newText_);

  // Again more than twice as long: its first half differs from the new text.
  const std::string thirdLine = "a third text " + std::string(2 * newText_.size(), 't');
  ASSERT_TRUE(SaveKilledAt(path_, GetParam().text(thirdLine.c_str()), InPlaceStage::HalfWritten));
  RecordedMessages().clear();
  EXPECT_EQ(GetParam().open(path_), longLine_);
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Confirmation);
  EXPECT_EQ(ReadFile(path_), newText_);
  EXPECT_TRUE(InterruptedSaveCopy(path_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, InterruptedSaveOpenTest,
    ::testing::Values(OpenCase{"Project1D", "wall.Kalorvisto", Project1D, OpenProject1D},
                      OpenCase{"Project3D", "block.Kalorvisto3D", Project3D, OpenProject3D},
                      OpenCase{"LayerMaterial", "concrete.TempData", LayerMaterial, OpenLayerMaterial},
                      OpenCase{"CategoryMaterial", "steel.TempData", CategoryMaterial, OpenCategoryMaterial}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// A file without such a copy opens without a question.
TEST(InterruptedSaveTest, AFileWithoutACopyOpensWithoutAQuestion) {
  FreshModel();
  TempFolder folder;
  const std::string path = folder.File("wall.Kalorvisto");
  WriteFile(path, Project1D("plain"));
  SetRecordedAnswer(mrYes);
  OfferInterruptedSaveCopy(path);
  SetRecordedAnswer(mrNo);
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_EQ(OpenProject1D(path), "plain");
}

}  // namespace
}  // namespace kalorvisto
