// A block course on a face ends at its typed time at every step count: the
// block typed as a block gives what the same fire typed as a steep table
// gives, and both come close to a run with fine steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "calc3d/calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

// 1000 °C from 0 to 60 minutes, then 20 °C, on z-min of a concrete column
// of 0.2 m (one-dimensional in effect), α 25; the run lasts 120 minutes.
class BlockCourseEnd3DTest : public Calc3DTest, public ::testing::WithParamInterface<int> {
 protected:
  static void SetUpColumn(bool asTable, int steps) {
    ResetToEmptyProblem();
    SetMesh({{0.1}, {1}}, {{0.1}, {1}}, {{0.2}, {20}});
    AddCategory(2300, 1.6, 1000, 20);
    AssignCategories([](int, int, int) { return 1; });
    TTempRandvoorwaarden& r = Face(0);
    r.VirtueleRand = false;
    r.DirectOpgelegdeTemp = false;
    r.TypeRandvoorwaarde = kLoadGas;
    r.TEMPTNUL = 20;
    r.Alfa = 25;
    if (asTable) {
      // The drop a thousandth of a minute after the block's end.
      r.TEMPVERLOOP = kCourseTable;
      WillekeurigTempVerloopTyp& w = r.WillekeurigTempVerloop;
      const double x[] = {0, 60, 60.001, 120}, y[] = {1000, 1000, 20, 20};
      w.NPUNTENL = 4;
      for (int p = 1; p <= 4; ++p) {
        w.XBRANDL[p] = x[p - 1];
        w.YBRANDL[p] = y[p - 1];
      }
    } else {
      r.TEMPVERLOOP = kCourseBlock;
      r.LUCHTTEMP = 1000;
      r.BlokvormigTempVerloop.Qduur = 60;
    }
    SetControl(GetParam(), 120, steps, 4);
  }
  // The face node and a node 4 cm deep at the output times 60, 90 and 120
  // minutes.
  static std::array<double, 6> Run(bool asTable, int steps) {
    SetUpColumn(asTable, steps);
    RunOk();
    const TData3D& d = Model().Data3D;
    std::array<double, 6> v{};
    for (int o = 2; o <= 4; ++o) {
      v[2 * (o - 2)] = d.TN3D[o][P(1, 1, 1)];
      v[2 * (o - 2) + 1] = d.TN3D[o][P(1, 1, 5)];
    }
    return v;
  }
};

TEST_P(BlockCourseEnd3DTest, BlockGivesWhatASteepTableGivesAndApproachesTheFineRun) {
  const std::array<double, 6> fine = Run(false, 12000);
  // The steep table takes its drop at the instants each scheme samples the
  // course: up to one step of fire more than the block at the end.
  for (const int steps : {60, 120, 1200}) {
    SetUpColumn(false, steps);
    if (GetParam() == kMethodExplicit3D && steps < StableExplicitTimeStepCount3D()) continue;
    const std::array<double, 6> block = Run(false, steps), table = Run(true, steps);
    // The table's drop falls within the step after the block's end, which
    // takes half of it (the explicit scheme all of it): some 4.5 °C at 60
    // steps, where a block one and a half steps longer than typed is off by
    // 14 °C. The block itself is off from the fine run by the schemes' own
    // error only.
    const double tableBound = (GetParam() == kMethodExplicit3D ? 600.0 : 300.0) / steps;
    const double fineBound = 150.0 / steps;
    for (int q = 0; q < 6; ++q) {
      const std::string where = std::string(MethodName(GetParam())) + " " + std::to_string(steps) + " steps, value " +
                                std::to_string(q);
      EXPECT_NEAR(block[q], table[q], tableBound) << where;
      EXPECT_NEAR(block[q], fine[q], fineBound) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, BlockCourseEnd3DTest,
                         ::testing::Values(kMethodDouglasGunn, kMethodLOD, kMethodExplicit3D),
                         [](const auto& info) { return std::string(MethodName(info.param)); });

}  // namespace
}  // namespace kalorvisto::test
