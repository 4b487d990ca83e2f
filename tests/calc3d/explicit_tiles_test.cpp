// The explicit step over tiles of lines: big meshes walk their planes a few
// lines at a time, which small meshes are made to do here by setting the
// lines of a tile. Tiles of any size, on any thread count, give the result
// of the whole plane bit for bit, and a range fault is still the first in
// node order.
#include "calc3d/run3d.h"
#include "calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

// Sets the lines of a tile for one scope.
class TileLines {
 public:
  explicit TileLines(int lines) { calc3d::ExplicitTileLinesSetting() = lines; }
  ~TileLines() { calc3d::ExplicitTileLinesSetting() = 0; }
};

// Seven lines along y (a multiple of no tile size tried but one and
// seven), a second material on a pattern that crosses the tiles' edges,
// conductivity and capacity that change with the temperature, fire with
// radiation on one face, an imposed face along y and convection on another.
void TiledBlock() {
  Calc3DTest::SetMesh({{0.03, 0.03}, {3, 3}}, {{0.07}, {6}}, {{0.05}, {5}});
  Calc3DTest::AddCategory(2300, {{20, 1.6}, {1200, 0.6}}, {{20, 900}, {1200, 1100}}, 20);
  Calc3DTest::AddCategory(7800, {{20, 50}, {1200, 30}}, {{20, 450}, {1200, 700}}, 20);
  Calc3DTest::AssignCategories([](int i, int j, int k) { return (i + 3 * j + k) % 4 == 0 ? 2 : 1; });
  Calc3DTest::SetIso(0, 25);
  Model().Data3D.BrandInclBoltzMannStraling[0] = true;
  Model().Data3D.EmissieOpp[0] = 0.7;
  Calc3DTest::SetConstant(5, 80, 0, true);
  Calc3DTest::SetConstant(3, 200, 10, false);
  Calc3DTest::SetControl(kMethodExplicit3D, 2, 400, 2);
}

// One line; tiles of two and one line; of three and two lines; one tile of
// all lines; a setting beyond the lines: each on one and on four threads.
struct TileCase {
  int lines;
  int threads;
};

class ExplicitTilesTest : public Calc3DTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(ExplicitTilesTest, GiveTheResultOfWholePlanes) {
  TiledBlock();
  ASSERT_EQ(Model().Data3D.NY, 7);
  SetCalculationThreads3D(1, 0);
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TPlotTempArray whole = Model().Data3D.TN3D;
  ASSERT_GT(whole[2][P(2, 3, 1)], 50.0);
  const TileLines setting(GetParam().lines);
  SetCalculationThreads3D(GetParam().threads, 0);
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TPlotTempArray& tiled = Model().Data3D.TN3D;
  ASSERT_EQ(tiled.size(), whole.size());
  for (size_t r = 0; r < whole.size(); ++r)
    for (size_t p = 1; p < whole[r].size(); ++p) ASSERT_EQ(tiled[r][p], whole[r][p]) << "row " << r << " node " << p;
}

INSTANTIATE_TEST_SUITE_P(LinesAndThreads, ExplicitTilesTest,
                         ::testing::Values(TileCase{1, 1}, TileCase{1, 4}, TileCase{2, 1}, TileCase{2, 4},
                                           TileCase{3, 1}, TileCase{3, 4}, TileCase{7, 1}, TileCase{7, 4},
                                           TileCase{100, 1}, TileCase{100, 4}),
                         [](const ::testing::TestParamInfo<TileCase>& info) {
                           return "Lines" + std::to_string(info.param.lines) + "_Threads" +
                                  std::to_string(info.param.threads);
                         });

// The tiles walk all planes one after the other, so a later tile's node
// of a lower plane comes first in node order though it is checked later.
TEST_F(Calc3DTest, ExplicitTilesStopAtTheFirstRangeFaultInNodeOrder) {
  struct Case {
    const char* name;
    int lowPlane, lowLine;    // of the node below -273.15
    int highPlane, highLine;  // of the node above 10000
    int text;
  };
  const std::vector<Case> cases = {
      {"low in the first tile, high in a lower plane of the last", 6, 1, 2, 5, 991},
      {"high in the first tile, low in a lower plane of a later one", 3, 3, 5, 1, 990},
      {"low in the last line of a part's last plane, high in the next part's first", 4, 5, 5, 1, 990},
      {"both in one plane, the high one in the lower line", 4, 2, 4, 1, 991},
      {"both in one plane, the low one in the lower line", 4, 1, 4, 4, 990},
  };
  for (const Case& c : cases)
    for (int lines : {1, 2})
      for (int threads : {1, 4}) {
        const std::string name = std::string(c.name) + ", " + std::to_string(lines) + " lines, " +
                                 std::to_string(threads) + " threads";
        SetUp();
        BlockWithRangeFaults({c.lowPlane, c.lowLine, 3}, {c.highPlane, c.highLine, 2});
        SetControl(kMethodExplicit3D, 10, 1000, 2);
        const TileLines setting(lines);
        ASSERT_NO_FATAL_FAILURE(RunToRangeStop(threads, c.text, NullProgress(), name));
      }
}

}  // namespace
}  // namespace kalorvisto::test
