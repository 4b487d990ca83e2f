// The input logic of the 3D model form: block checks, node categories, the
// per-category node index, category tables, checks of OK, the category file
// and the EN 1992-1-2 fill.
#include "model3d/model3d_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "model3d/mesh_grid.h"
#include "model3d/model3d_test_support.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// Each test starts from a fresh one-block problem with three concrete categories. The expected
// counts lean on that start: one block of 0.1 with 21 intervals per direction, so 22 nodes along
// each axis until a test changes it.
class Model3DInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshBlockProblem();
    ThreeConcreteCategories(Model().Data3D);
  }
  // The error_code overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(Dir(), ec);
  }
  // The process id keeps test processes running side by side apart. Tests within one process share
  // the path, so they rely on TearDown to empty it.
  static std::filesystem::path Dir() {
    return std::filesystem::temp_directory_path() / ("kv3d_" + std::to_string(::getpid()));
  }
  // Texts come in the order they were recorded, so back() is the latest message.
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& r : RecordedMessages()) out.push_back(r.text);
    return out;
  }
  // Creates the directory on demand but not the file, which lets a test ask for the path of a file
  // that does not exist.
  std::filesystem::path Temp(const std::string& name) {
    const auto dir = Dir();
    std::filesystem::create_directories(dir);
    return dir / name;
  }
};

TEST_F(Model3DInputTest, BlockChecksReportTheFirstFaultPerDirection) {
  TData3D& d = Model().Data3D;
  // dir is 0 for X, 1 for Y and 2 for Z; an empty expect means the blocks are accepted.
  struct Case {
    int dir, count;
    std::vector<double> len;
    std::vector<int> n;
    std::string expect;
  };
  // Block numbers in the messages count from 1, so intervals {3, 0} name block 2. The expected
  // texts add a blank before the axis letter for a count or interval fault, but not for a length
  // fault.
  const std::vector<Case> cases = {
      {0, 1, {0.1}, {1}, ""},  // the smallest accepted block: two grid points
      {1, 3, {0.1, 0.2, 0.1}, {1, 1, 1}, ""},
      {1, 0, {}, {}, Txt(949) + " Y" + Txt(950)},
      {2, 2, {0.1, 0.2}, {3, 0}, Txt(951) + " Z" + Txt(952) + "2" + Txt(953)},
      {2, 2, {0.1, 0.2}, {3, -1}, Txt(951) + " Z" + Txt(952) + "2" + Txt(953)},
      {0, 1, {0.0}, {4}, Txt(954) + "X" + Txt(955) + "1" + Txt(956)},
      {1, 1, {-1.0}, {4}, Txt(954) + "Y" + Txt(955) + "1" + Txt(956)},
      // both faults in one block: only the intervals are reported
      {0, 1, {0.0}, {0}, Txt(951) + " X" + Txt(952) + "1" + Txt(953)},
  };
  // The model is not reset between cases. Each case overwrites the count, lengths and intervals of
  // its direction, and only that direction is then checked.
  for (const Case& c : cases) {
    BlockCount(d, c.dir) = c.count;
    BlockLengths(d, c.dir) = c.len;
    BlockIntervals(d, c.dir) = c.n;
    EXPECT_EQ(BlockCheckMessage(d, c.dir), c.expect) << c.dir << " " << c.count;
  }
}

// Nodes along an axis are the sum of its intervals plus one: X gives 2 + 3 + 1 = 6 and Z gives 2 +
// 2 + 2 + 1 = 7, while the untouched Y stays at 22.
TEST_F(Model3DInputTest, MeshTotalsFollowEveryDirection) {
  TData3D& d = Model().Data3D;
  SetBlockCount(d, 0, 2);
  d.BlokXCoord = {0.2, 0.3};
  d.NXBlok = {2, 3};
  // Growing from one block to three keeps the first length, 0.1, and appends the others.
  SetBlockCount(d, 2, 3);  // new blocks are 0
  EXPECT_EQ(d.BlokZCoord, (std::vector<double>{0.1, 0, 0}));
  d.BlokZCoord = {0.1, 0.1, 0.1};
  d.NZBlok = {2, 2, 2};
  ComputeMeshTotals(d);
  EXPECT_EQ(d.NX, 6);
  EXPECT_EQ(d.NY, 22);
  EXPECT_EQ(d.NZ, 7);
  EXPECT_DOUBLE_EQ(d.MaxXCoord, 0.5);
  EXPECT_DOUBLE_EQ(d.MaxZCoord, 0.3);
  // A count that is too high is cut to the maximum, not refused.
  SetBlockCount(d, 1, 1'000'000);
  EXPECT_EQ(d.AantalBlokkenYRichting, kMaxMeshBlocks);
  // Without intervals, or without length, the text is empty; no division by zero is shown as a
  // number.
  EXPECT_EQ(IntervalLengthText(0.1, 0), "");
  EXPECT_EQ(IntervalLengthText(0.0, 4), "");
}

TEST_F(Model3DInputTest, GenerationChecksEveryDirectionNotOnlyTheShownOne) {
  TData3D& d = Model().Data3D;
  d.NYBlok = {0};  // a direction not shown in the form
  EXPECT_FALSE(GenerateMeshFromBlocks(d, true));
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(951) + " Y" + Txt(952) + "1" + Txt(953)}));
  d.NYBlok = {2};
  // The corrected value is also written back to BasisMatCat, so the model and its nodes agree
  // afterwards.
  d.BasisMatCat = 9;  // above the count: the highest category
  RecordedMessages().clear();
  ASSERT_TRUE(GenerateMeshFromBlocks(d, true));
  EXPECT_TRUE(RecordedMessages().empty());
  // 21, 2 and 21 intervals give 22 x 3 x 22 = 1452 nodes.
  EXPECT_EQ(d.NX * d.NY * d.NZ, 22 * 3 * 22);
  EXPECT_EQ(d.BasisMatCat, 3);
  // CategorieNummer counts nodes from 1, so these two lines look at the first and the last node.
  EXPECT_EQ(d.CategorieNummer[1], 3);
  EXPECT_EQ(d.CategorieNummer.back(), 3);
  // The drawing switches have exactly one entry per node or category, without the spare entry 0
  // that CategorieNummer has.
  EXPECT_EQ(d.TekenenKnopen.size(), static_cast<std::size_t>(22 * 3 * 22));
  EXPECT_EQ(d.TekenenCategorie, std::vector<bool>(3, true));
  // One interval is a block too: two nodes along that direction.
  d.NYBlok = {1};
  ASSERT_TRUE(GenerateMeshFromBlocks(d, true));
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_EQ(d.NY, 2);
  // Coordinates are indexed from 0, so [0][1][0] is the second node along Y, which must lie
  // exactly at the end of the single block.
  EXPECT_EQ(d.RasterCoordinaten[0][1][0].y, d.BlokYCoord[0]);
}

TEST_F(Model3DInputTest, NodeCategoryTextIsTakenOnlyWhenWholeAndInRange) {
  struct Case {
    std::string text;
    NodeCategoryInput result;
    int category;
  };
  // A number too large for an int is still a whole number, so it must come back as OutOfRange, not
  // as NotWhole. Blanks around a number are accepted, blanks alone are not.
  const std::vector<Case> cases = {
      {"2", NodeCategoryInput::Ok, 2},         {" 3 ", NodeCategoryInput::Ok, 3},
      {"7x", NodeCategoryInput::NotWhole, 0},  {"", NodeCategoryInput::NotWhole, 0},
      {"   ", NodeCategoryInput::NotWhole, 0}, {"a", NodeCategoryInput::NotWhole, 0},
      {"7", NodeCategoryInput::OutOfRange, 0}, {"300", NodeCategoryInput::OutOfRange, 0},
      {"0", NodeCategoryInput::OutOfRange, 0}, {"-1", NodeCategoryInput::OutOfRange, 0},
      {"99999999999", NodeCategoryInput::OutOfRange, 0},
  };
  for (const Case& c : cases) {
    int cat = 0;
    EXPECT_EQ(ParseNodeCategory(c.text, 3, cat), c.result) << c.text;
    // The category is compared only after Ok; what the output holds after a refusal is not laid
    // down here.
    if (c.result == NodeCategoryInput::Ok) EXPECT_EQ(cat, c.category) << c.text;
  }
}

TEST_F(Model3DInputTest, LoweringTheCountLeavesNodesOutsideThatOkRefusesByNode) {
  TData3D& d = Model().Data3D;
  ASSERT_TRUE(GenerateMeshFromBlocks(d, true));
  d.CategorieNummer[500] = 3;
  EXPECT_EQ(CheckModel3DInput(d).Message, "");
  // Lowering the count does not rewrite the nodes: node 500 keeps category 3 while only 1 and 2
  // remain, and the check finds it by its number.
  SetCategoryCount(d, 2);
  const Model3DCheck check = CheckModel3DInput(d);
  EXPECT_EQ(check.Node, 500);
  EXPECT_EQ(check.Message, Txt(9403) + "500");
  EXPECT_EQ(FirstNodeOutsideCategories(d), 500);
}

// The faults are made one at a time, and each is repaired before the next, because a check returns
// a single message. The Category or Direction in the result tells where the fault is.
TEST_F(Model3DInputTest, OkChecksEveryCategoryAndEveryDirection) {
  TData3D& d = Model().Data3D;
  SetCategoryPointCount(d, 2, true, 2);  // the new point is 0
  Model3DCheck check = CheckModel3DInput(d);
  EXPECT_EQ(check.Message, Txt(913));
  EXPECT_EQ(check.Category, 2);
  d.Labda[2][2] = {-100, 1.0};  // temperatures are not tested
  d.SW[3][1].V = 0;
  check = CheckModel3DInput(d);
  EXPECT_EQ(check.Message, Txt(914));
  EXPECT_EQ(check.Category, 3);
  d.SW[3][1].V = 800;
  d.SM[1] = 0;
  EXPECT_EQ(CheckModel3DInput(d).Message, Txt(915));
  d.SM[1] = 2000;
  // The last result must name the block fault in Z, not the negative start temperature.
  d.StartTemp[1] = -20;
  d.NZBlok = {0};
  check = CheckModel3DInput(d);
  EXPECT_EQ(check.Direction, 2);
  EXPECT_EQ(check.Message, Txt(951) + " Z" + Txt(952) + "1" + Txt(953));
}

TEST_F(Model3DInputTest, CategoryCountCutsOffAndBringsBackEmpty) {
  TData3D& d = Model().Data3D;
  d.NVolumesLagen = 2;
  d.NVolumes8Point = 1;
  // A marker value: it must be gone once category 3 has been cut off and brought back.
  d.StartTemp[3] = 50;
  SetCategoryCount(d, 2);
  // Tables by category have a spare entry 0, so two categories take three entries.
  EXPECT_EQ(d.SM.size(), 3u);
  EXPECT_EQ(d.NVolumesLagen, 2);
  SetCategoryCount(d, 3);
  EXPECT_EQ(d.SM[3], 0);
  EXPECT_EQ(d.StartTemp[3], 0);
  EXPECT_EQ(d.LabdaN[3], 1);
  EXPECT_EQ(d.Labda[3][1].V, 0);
  // With a single category no volumes remain, whereas the two layers survived the step to two
  // categories.
  SetCategoryCount(d, 1);
  EXPECT_EQ(d.NVolumesLagen, 0);
  EXPECT_EQ(d.NVolumes8Point, 0);
  // 40 is cut to 15. TekenenCategorie counts from 0 and so has exactly 15 entries.
  SetCategoryCount(d, 40);
  EXPECT_EQ(d.NCategorien, 15);
  EXPECT_EQ(d.TekenenCategorie.size(), 15u);
}

TEST_F(Model3DInputTest, StoringTablesClampsCountsAndKeepsSpecificHeatAboveZero) {
  TData3D& d = Model().Data3D;
  SetCategoryPointCount(d, 1, true, 3);
  d.Labda[1][2] = {100, 1.2};
  d.Labda[1][3] = {200, 1.1};
  // Growing from 3 to 5 points keeps the values already there and gives the new points 0. Counts
  // outside 1 to 25 are held at the nearest limit.
  SetCategoryPointCount(d, 1, true, 5);
  EXPECT_EQ(d.Labda[1][3].V, 1.1);
  EXPECT_EQ(d.Labda[1][5].V, 0);
  SetCategoryPointCount(d, 1, true, 30);
  EXPECT_EQ(d.LabdaN[1], 25);
  SetCategoryPointCount(d, 1, true, 0);
  EXPECT_EQ(d.LabdaN[1], 1);

  // Conductivity 0 is stored (OK refuses it); specific heat 0 keeps the old.
  EXPECT_TRUE(StoreCategoryTable(d, 2, true, {{"20", "0"}}, 1));
  EXPECT_EQ(d.Labda[2][1].V, 0);
  // False does not mean that nothing was stored: the count, the first row and the temperature 100
  // are taken. Only the value -5 is refused, which leaves the new point at its old value 0.
  EXPECT_FALSE(StoreCategoryTable(d, 2, false, {{"20", "900"}, {"100", "-5"}}, 2));
  EXPECT_EQ(d.SWN[2], 2);
  EXPECT_EQ(d.SW[2][1].V, 900);
  EXPECT_EQ(d.SW[2][2].V, 0);
  EXPECT_EQ(d.SW[2][2].T, 100);
  EXPECT_TRUE(StoreCategoryTable(d, 2, false, {{"20", "900"}, {"100", "1000"}}, 2));
  EXPECT_FALSE(StoreCategoryTable(d, 2, false, {{"20", "0"}, {"100", "1000"}}, 2));
  EXPECT_EQ(d.SW[2][1].V, 900);

  // A refused density leaves the 2400 the category started with.
  EXPECT_FALSE(SetCategoryDensity(d, 1, 0));
  EXPECT_FALSE(SetCategoryDensity(d, 1, -3));
  EXPECT_EQ(d.SM[1], 2400);
  EXPECT_TRUE(SetCategoryDensity(d, 1, 1800));
  EXPECT_EQ(d.SM[1], 1800);
}

TEST_F(Model3DInputTest, CopyTakesEverythingButColourAndSwitch) {
  TData3D& d = Model().Data3D;
  SetCategoryPointCount(d, 2, false, 3);
  d.SW[2][3] = {300, 1100};
  d.SM[2] = 1234;
  d.StartTemp[2] = -20;
  SetCategoryDescription(d, 2, {"a", "b"});
  // Colours and drawing switches count categories from 0, while the tables count from 1: entry 0
  // here belongs to category 1, the target of the copy.
  const TColor colour = d.CategorieKleuren[0];
  d.TekenenCategorie.assign(3, true);
  d.TekenenCategorie[0] = false;
  EXPECT_TRUE(CopyCategory(d, 2, 1));
  EXPECT_EQ(d.SWN[1], 3);
  EXPECT_EQ(d.SW[1][3].V, 1100);
  EXPECT_EQ(d.SM[1], 1234);
  EXPECT_EQ(d.StartTemp[1], -20);
  EXPECT_EQ(CategoryDescription(d, 1), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d.CategorieKleuren[0], colour);
  EXPECT_FALSE(d.TekenenCategorie[0]);
  // Category 4 does not exist, so the copy is refused; copying a category onto itself is accepted.
  EXPECT_FALSE(CopyCategory(d, 4, 1));
  EXPECT_TRUE(CopyCategory(d, 1, 1));
}

TEST_F(Model3DInputTest, DescriptionKeepsTenLines) {
  TData3D& d = Model().Data3D;
  std::vector<std::string> lines;
  for (int i = 1; i <= 12; ++i) lines.push_back("line " + std::to_string(i));
  // Of the twelve lines the first ten are kept and the rest dropped.
  SetCategoryDescription(d, 1, lines);
  EXPECT_EQ(d.CategorieBeschrijvingen[1].Count, 10);
  EXPECT_EQ(CategoryDescription(d, 1).back(), "line 10");
}

TEST_F(Model3DInputTest, NodeIndexListsTheNodesOfACategoryInOrder) {
  TData3D& d = Model().Data3D;
  // The sizes are set directly without generating a mesh; the index is built from these counts and
  // the category array alone.
  d.NX = 3;
  d.NY = 100;
  d.NZ = 50;  // 15000 nodes, several chunks
  const std::size_t n = 15000;
  d.CategorieNummer.assign(n + 1, 1);
  std::vector<uint32_t> expected;
  for (std::size_t p = 1; p <= n; ++p) {
    // Mixes sparse nodes (every seventh) with an unbroken run from 4097 to 8199. The last node is
    // added by itself, since 15000 is not a multiple of 7.
    if (p % 7 == 0 || p == n || (p > 4096 && p < 8200)) {
      d.CategorieNummer[p] = 2;
      expected.push_back(static_cast<uint32_t>(p));
    }
  }
  CategoryNodeIndex index;
  index.Build(d, 2);
  ASSERT_EQ(index.Count(), expected.size());
  for (std::size_t r = 0; r < expected.size(); ++r) ASSERT_EQ(index.NodeAt(d, r), expected[r]) << r;
  // Ranks count from 0 and nodes from 1, so 0 can stand for no node when the rank is past the end.
  EXPECT_EQ(index.NodeAt(d, expected.size()), 0u);
  // Building again replaces the earlier list, so nothing of category 2 may remain.
  index.Build(d, 3);  // a category no node has
  EXPECT_EQ(index.Count(), 0u);
}

TEST_F(Model3DInputTest, CategoryFileRoundTripsAndNamesTheFault) {
  TData3D& d = Model().Data3D;
  SetCategoryDescription(d, 1, {"beton"});
  SetCategoryPointCount(d, 1, true, 2);
  d.Labda[1][1] = {-20, 1.6};
  d.Labda[1][2] = {100, 1.4};
  SetCategoryPointCount(d, 1, false, 3);
  d.SW[1][2] = {100, 1000};
  d.SW[1][3] = {200, 1100};
  const std::string file = Temp("cat.TempData").string();
  ASSERT_TRUE(WriteMaterialFile(file, CategoryFileData(d, 1), MaterialFileKind::Category3D));
  std::ifstream in(file);
  int lines = 0;
  for (std::string l; std::getline(in, l);) ++lines;
  EXPECT_EQ(lines, 12);

  CategoryFileContents contents;
  ASSERT_TRUE(ReadCategoryFile(file, contents));
  // Applied to another category than the one written, so the values checked below can only come
  // from the file.
  ApplyCategoryFile(d, 2, contents.Data);
  EXPECT_EQ(d.LabdaN[2], 2);
  EXPECT_EQ(d.Labda[2][1].T, -20);
  EXPECT_EQ(d.Labda[2][1].V, 1.6);
  EXPECT_EQ(d.SWN[2], 3);
  EXPECT_EQ(d.SW[2][3].V, 1100);
  EXPECT_EQ(CategoryDescription(d, 2), (std::vector<std::string>{"beton"}));

  // A file cut off inside the specific heat is refused as a whole.
  std::ifstream whole(file, std::ios::binary);
  // Read in binary so that the line ends stay as written and the damaged copies differ only where
  // the test changes them.
  std::string text((std::istreambuf_iterator<char>(whole)), {});
  const std::string cut = Temp("cut.TempData").string();
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(cut, std::ios::binary) << text.substr(0, text.find("E-modulus"));
  CategoryFileContents untouched;
  // A marker value: a refused file must leave the caller's contents as they were.
  untouched.Data.Density = 77;
  EXPECT_FALSE(ReadCategoryFile(cut, untouched));
  EXPECT_EQ(untouched.Data.Density, 77);
  EXPECT_EQ(Messages().back(), Txt(kTxtCategoryFileUnreadable) + Txt(kTxtCategoryFileSpecificHeat) + "\n" + cut);
  // A point line that reads as no number is named with its line.
  const std::string noNumber = Temp("no-number.TempData").string();
  const std::size_t heat = text.find("Temperature   Specific heat");
  std::ofstream(noNumber, std::ios::binary) << text.substr(0, heat) + "abc def\r\n" + text.substr(heat);
  EXPECT_FALSE(ReadCategoryFile(noNumber, untouched));
  EXPECT_EQ(Messages().back(), Txt(kTxtCategoryFileUnreadable) +
                                   "line 8 holds \"abc def\", where a point must stand: a temperature and a value, "
                                   "separated by a blank.\n" +
                                   noNumber);
  EXPECT_FALSE(ReadCategoryFile(Temp("missing.TempData").string(), untouched));
  EXPECT_EQ(Messages().back(),
            Txt(kTxtCategoryFileUnreadable) + Txt(kTxtCategoryFileCannotOpen) + "\n" + Temp("missing.TempData").string());
  EXPECT_EQ(MaterialFileNameFor("/a/b.txt"), "/a/b.TempData");
  // The dot in a directory name is not taken for the start of an extension.
  EXPECT_EQ(MaterialFileNameFor("/a.d/b"), "/a.d/b.TempData");
}

TEST_F(Model3DInputTest, ALayerFileIsReadUpToItsEModulus) {
  MaterialFileData layer;
  layer.Description = {"laag"};
  layer.Density = 2300;
  // Every table gets 30 points, with values of 1.0 plus the table's index, so a value read back
  // shows which table it came from.
  for (int t = 0; t < kMaterialTableCount; ++t)
    for (int p = 0; p < 30; ++p) layer.Tables[t].push_back({20.0 + p, 1.0 + t});
  const std::string file = Temp("layer.TempData").string();
  ASSERT_TRUE(WriteMaterialFile(file, layer, MaterialFileKind::Layer));
  CategoryFileContents contents;
  ASSERT_TRUE(ReadCategoryFile(file, contents));
  // Too many points do not make the reading fail: the first 25 are kept, the flag is set and a
  // message is recorded.
  EXPECT_TRUE(contents.Truncated);  // 30 points, a category takes 25
  EXPECT_EQ(contents.Data.Tables[kMatConductivity].size(), 25u);
  EXPECT_EQ(contents.Data.Tables[kMatSpecificHeat].front().V, 2.0);
  EXPECT_EQ(Messages().back(), Txt(kTxtCategoryFileTooManyPoints));
}

TEST_F(Model3DInputTest, EurocodeFillsOfACategory) {
  CategoryEurocodeFill f = MakeCategoryEurocodeFill(true, 0, "");
  ASSERT_EQ(f.Points.size(), 13u);
  // The upper limit curve at 20 °C: 2 - 0.2451 x 0.2 + 0.0107 x 0.04 = 1.951408. The last point,
  // at 1200 °C, gives 2 - 2.9412 + 1.5408 = 0.5996.
  EXPECT_NEAR(f.Points.front().V, 1.951408, 1e-6);
  EXPECT_NEAR(f.Points.back().V, 0.5996, 1e-6);
  EXPECT_FALSE(f.SetsDensity);
  EXPECT_EQ(f.Description, (std::vector<std::string>{Txt(862), Txt(675)}));
  f = MakeCategoryEurocodeFill(true, 1, "");
  // The lower limit curve at 20 °C: 1.36 - 0.136 x 0.2 + 0.0057 x 0.04 = 1.333028.
  EXPECT_NEAR(f.Points.front().V, 1.333028, 1e-6);
  EXPECT_NEAR(f.Points.back().V, 0.5488, 1e-6);
  struct Case {
    std::string u;
    double at101, at115;
    bool limited;
  };
  // Dry concrete follows 900 + (T - 100), so 901 and 915; with moisture the peak value holds at
  // both 101 and 115 °C. A moisture of 5 is held at the peak for 3 and reported, while text that
  // is no number counts as 0 without a message.
  for (const Case& c : std::vector<Case>{{"0", 901, 915, false}, {"1.5", 1470, 1470, false},
                                         {"3", 2020, 2020, false}, {"5", 2020, 2020, true}, {"x", 901, 915, false}}) {
    // Cleared for each case, because the number of messages is compared below.
    RecordedMessages().clear();
    f = MakeCategoryEurocodeFill(false, 1, c.u);
    ASSERT_EQ(f.Points.size(), 15u);
    EXPECT_NEAR(f.Points[2].V, c.at101, 1e-9) << c.u;
    EXPECT_NEAR(f.Points[3].V, c.at115, 1e-9) << c.u;
    // From 200 °C on, the moisture no longer changes the value, so this holds for every case.
    EXPECT_EQ(f.Points[4].V, 1000);  // 200 °C
    EXPECT_EQ(f.Points.back().V, 1100);
    EXPECT_EQ(f.MoistureLimited, c.limited);
    EXPECT_EQ(RecordedMessages().size(), c.limited ? 1u : 0u);
    EXPECT_EQ(f.Description[1], Txt(676));
  }
}

}  // namespace
}  // namespace kalorvisto
