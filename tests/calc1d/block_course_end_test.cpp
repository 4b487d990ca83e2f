// A block course on a 1D side lasts as long as typed, whatever the step:
// the heat a run takes from it is the block's own, and a block gives what
// the same fire typed as a steep table gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "platform/progress.h"

namespace kalorvisto::test {
namespace {

class BlockCourseEnd1DTest : public Calc1DTest, public ::testing::WithParamInterface<Scheme1D> {};

// A slab of so much heat capacity that its surface stays at 20 °C within a
// tenth of a kelvin, its right side closed: the heat it holds after the run
// is α·(Ta − 20) (or the absorbed radiation) over the block's duration,
// whether the block ends within a step, on a step's end or in the last step.
TEST_P(BlockCourseEnd1DTest, HeatOfAnInsulatedSlabIsTheBlocksOwn) {
  struct Case {
    const char* name;
    bool radiation;
    double minutes;  // the block's duration
    int steps;       // over 60 minutes
  };
  const Case cases[] = {
      {"gas, end within a step", false, 33, 10},
      {"gas, end on a step's end", false, 30, 10},
      {"gas, end within a late step", false, 51, 10},
      {"gas, fine steps", false, 33.01, 1000},
      {"radiation, end within a step", true, 33, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    SetLayer(1, 0.2, 1e6, 1000, 1000, 20);
    Model().LayerCount = 1;
    SetControl(60, c.steps);
    SetMethod(GetParam());
    auto& r = Model().BoundaryConditions[0];
    double expected = 0;
    if (c.radiation) {
      r.TypeRandvoorwaarde = kLoadRadiation;
      r.VERLOOPSTRALING = kRadBlock;
      r.BlokvormigStralingsVerloop = {10, c.minutes};
      Model().SurfaceEmissivityLeft = 0.8;
      expected = 10000 * 0.8 * c.minutes * 60;
    } else {
      r.TEMPVERLOOP = kCourseBlock;
      r.LUCHTTEMP = 1000;
      r.BlokvormigTempVerloop.Qduur = c.minutes;
      r.Alfa = 10;
      expected = 10 * 980 * c.minutes * 60;
    }
    CalculateTemperatures1D(NullProgress());
    ASSERT_FALSE(Model().StopRequested) << c.name;
    EXPECT_NEAR(StoredHeat(), expected, 1e-3 * expected) << SchemeName(GetParam()) << ", " << c.name;
  }
}

// The board of the issue under an imposed block, 1000 °C to 30 minutes, then
// 20 °C: at 1000 steps the same as the fire typed as a steep table (which the
// steps sample at the same values), and close to a run of fine steps after
// the drop; also with an end that falls within a step.
TEST_P(BlockCourseEnd1DTest, ImposedBlockOnABoardGivesWhatASteepTableGives) {
  struct Run {
    std::vector<double> surface, inside;  // at 10 mm, per output time
  };
  const double outputs[] = {30, 30.5, 32, 40, 60};
  auto run = [&](bool asTable, double end, int steps) {
    SetUp();
    SetLayer(1, 0.02, 800, 0.25, 1000, 20);
    Model().LayerCount = 1;
    SetControl(60, steps, 5);
    for (int k = 1; k <= 5; ++k) Model().OutputTimes[k] = outputs[k - 1];
    SetMethod(GetParam());
    auto& r = Model().BoundaryConditions[0];
    r.DirectOpgelegdeTemp = true;
    if (asTable) {
      // Up within a thousandth of a minute after the start, down as soon
      // after the end.
      r.TEMPVERLOOP = kCourseTable;
      auto& w = r.WillekeurigTempVerloop;
      const double x[] = {0, 0.001, end, end + 0.001, 60}, y[] = {20, 1000, 1000, 20, 20};
      w.NPUNTENL = 5;
      for (int p = 1; p <= 5; ++p) {
        w.XBRANDL[p] = x[p - 1];
        w.YBRANDL[p] = y[p - 1];
      }
    } else {
      r.TEMPVERLOOP = kCourseBlock;
      r.LUCHTTEMP = 1000;
      r.BlokvormigTempVerloop.Qduur = end;
    }
    CalculateTemperatures1D(NullProgress());
    EXPECT_FALSE(Model().StopRequested);
    Run result;
    for (int k = 1; k <= 5; ++k) {
      result.surface.push_back(ProfileAt(k, 0));
      result.inside.push_back(ProfileAt(k, 0.01));
    }
    return result;
  };
  const std::string scheme = SchemeName(GetParam());
  // The steps end on the block's end: the block and the table agree.
  const Run block = run(false, 30, 1000), table = run(true, 30, 1000);
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(block.surface[k], table.surface[k], 1e-9) << scheme << " output " << k;
    EXPECT_NEAR(block.inside[k], table.inside[k], 1e-9) << scheme << " output " << k;
  }
  EXPECT_EQ(block.surface[2], 20) << scheme << ": after the drop the surface is at 20 °C";
  // An end within a step (30.01 min, steps of 0.06 min): the step takes a
  // sixth of the block, so the board lies between the runs whose block ends
  // at the step's start and at its end, a sixth of the way.
  const Run later = run(false, 30.06, 1000), within = run(false, 30.01, 1000);
  for (int k = 1; k < 5; ++k) {
    const double share = (within.inside[k] - block.inside[k]) / (later.inside[k] - block.inside[k]);
    EXPECT_NEAR(share, 1.0 / 6, 0.02) << scheme << " output " << k;
  }
  // Both come close to a run of fine steps (whose finer mesh differs by a
  // few degrees in itself, the explicit one's up to 9).
  const Run fine = run(false, 30, 20000);
  for (int k = 1; k < 5; ++k) {
    EXPECT_NEAR(block.inside[k], fine.inside[k], 10) << scheme << " output " << k;
    EXPECT_NEAR(table.inside[k], fine.inside[k], 10) << scheme << " output " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, BlockCourseEnd1DTest,
                         ::testing::Values(Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit),
                         [](const auto& info) { return std::string(SchemeName(info.param)); });

}  // namespace
}  // namespace kalorvisto::test
