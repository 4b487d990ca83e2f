// A block course on a 1D side lasts as long as typed, whatever the step:
// the heat a run takes from it is the block's own, and a block gives what
// the same fire typed as a steep table gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "calc1d/reference_wall.h"
#include "platform/progress.h"
#include "support/layer_tables.h"
#include "without_error_estimates.h"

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

// A board under an imposed block, 1000 °C to 30 minutes (or to 30.01, within
// a step of 0.06 min), then 20 °C, gives the rows of the same course typed
// as a table that drops at once, at counts whose steps end on the block's
// end, before it and after it: the loop lands on the end, and the part
// before it ends at the block's value, so the row at the end shows 1000 °C
// at the face; the row after it 20 °C. Both lie near a run of fine steps.
TEST_P(BlockCourseEnd1DTest, ImposedBlockOnABoardGivesWhatASteepTableGives) {
  struct Run {
    std::vector<double> surface, inside;  // at 10 mm, per output time
  };
  auto run = [&](bool asTable, double end, int steps) {
    const double outputs[] = {10, end, end + 0.5, 32, 40, 60};
    SetUp();
    SetLayer(1, 0.02, 800, 0.25, 1000, 20);
    Model().LayerCount = 1;
    SetControl(60, steps, 6);
    for (int k = 1; k <= 6; ++k) Model().OutputTimes[k] = outputs[k - 1];
    SetMethod(GetParam());
    auto& r = Model().BoundaryConditions[0];
    r.DirectOpgelegdeTemp = true;
    if (asTable) {
      r.TEMPVERLOOP = kCourseTable;
      auto& w = r.WillekeurigTempVerloop;
      const double x[] = {0, end, end, 60}, y[] = {1000, 1000, 20, 20};
      w.NPUNTENL = 4;
      for (int p = 1; p <= 4; ++p) {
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
    for (int k = 1; k <= 6; ++k) {
      result.surface.push_back(ProfileAt(k, 0));
      result.inside.push_back(ProfileAt(k, 0.01));
    }
    return result;
  };
  const std::string scheme = SchemeName(GetParam());
  for (const double end : {30.0, 30.01}) {
    for (const int steps : {999, 1000, 1001, 29999}) {
      const std::string what = scheme + ", block to " + std::to_string(end) + " min, " + std::to_string(steps) + " steps";
      const Run block = run(false, end, steps), table = run(true, end, steps);
      for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(block.surface[k], table.surface[k], 1e-4) << what << ", output " << k;
        EXPECT_NEAR(block.inside[k], table.inside[k], 1e-4) << what << ", output " << k;
      }
      EXPECT_EQ(block.surface[0], 1000) << what;
      EXPECT_EQ(block.surface[1], 1000) << what << ": the row at the block's end shows the block";
      EXPECT_EQ(block.surface[2], 20) << what << ": after the end the surface is at 20 °C";
    }
  }
  // Both come close to a run of fine steps (whose finer mesh differs by a
  // few degrees in itself, the explicit one's up to 9).
  const Run fine = run(false, 30, 20000), block = run(false, 30, 1000), table = run(true, 30, 1000);
  for (int k = 1; k < 6; ++k) {
    EXPECT_NEAR(block.inside[k], fine.inside[k], 10) << scheme << " output " << k;
    EXPECT_NEAR(table.inside[k], fine.inside[k], 10) << scheme << " output " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, BlockCourseEnd1DTest,
                         ::testing::Values(Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit),
                         [](const auto& info) { return std::string(SchemeName(info.param)); });


// 2 mm of steel on 80 mm of concrete under 1100 °C gas (α 25 and the
// flames' radiation) to 12.5 minutes, then 20 °C, or under a radiation
// block of 40 kW/m² as long (load type 3, still air, radiating back to
// 20 °C), room air behind. The block must lie as near to a fine solution
// as the same load typed as a table that drops at once, at every count: a
// step took the block's mean over the step before its own, so that the
// first step lost the block and every later one lagged (3.2 °C off at 3000
// steps where the table was 2.9, 1.7 at 6000 where it was 0.8). The rows
// are judged at their output times, where the loop lands.
constexpr double kBlockEnd = 750;  // [s]
constexpr double kBlockMinutes = 35;
constexpr double kRadiation = 40;  // [kW/m²]
const double kBlockOutputs[] = {12, 13, 20, 35};  // [min]

class SteelOnConcreteBlockTest : public Calc1DTest, public ::testing::WithParamInterface<Scheme1D> {
 protected:
  WithoutErrorEstimates noEstimates_;
  static void Build(bool radiation, bool asTable, int steps) {
    ProblemModel& m = Model();
    m.LayerCount = 2;
    SetLayer(1, 0.002, 7850, 50, 600, 20);
    SetLayer(2, 0.08, 2400, 1.5, 1000, 20);
    SetControl(kBlockMinutes, steps, 4);
    for (int k = 1; k <= 4; ++k) m.OutputTimes[k] = kBlockOutputs[k - 1];
    m.StabilityParameter = 3;
    m.BoundaryConditions[1].Alfa = 9;
    auto& r = m.BoundaryConditions[0];
    const double x[] = {0, 12.5, 12.5, kBlockMinutes};
    if (radiation) {
      r.TypeRandvoorwaarde = kLoadBoth;
      m.SurfaceEmissivityLeft = 0.8;
      m.BackRadiation = true;
      m.BackRadiationTemperature = 20;
      if (asTable) {
        r.VERLOOPSTRALING = kRadTable;
        auto& w = r.WillekeurigStralingVerloop;
        const double y[] = {kRadiation, kRadiation, 0, 0};
        w.NPUNTENSTR = 4;
        for (int p = 1; p <= 4; ++p) w.XBRANDSTR[p] = x[p - 1], w.YBRANDSTR[p] = y[p - 1];
      } else {
        r.VERLOOPSTRALING = kRadBlock;
        r.BlokvormigStralingsVerloop = {kRadiation, 12.5};
      }
      return;
    }
    r.Alfa = 25;
    m.FlameRadiationLeft = true;
    m.SurfaceEmissivityLeft = 0.7;
    m.FlameEmissivityLeft = 1.0;
    if (asTable) {
      r.TEMPVERLOOP = kCourseTable;
      auto& w = r.WillekeurigTempVerloop;
      const double y[] = {1100, 1100, 20, 20};
      w.NPUNTENL = 4;
      for (int p = 1; p <= 4; ++p) w.XBRANDL[p] = x[p - 1], w.YBRANDL[p] = y[p - 1];
    } else {
      r.TEMPVERLOOP = kCourseBlock;
      r.LUCHTTEMP = 1100;
      r.BlokvormigTempVerloop.Qduur = 12.5;
    }
  }
  static ReferenceWall Reference(bool radiation) {
    ReferenceWall w;
    w.layers = {{0.002, 7850, {{20, 50}}, {{20, 600}}}, {0.08, 2400, {{20, 1.5}}, {{20, 1000}}}};
    w.right = {[](double) { return 20.0; }, 9, 0};
    // The absorbed radiation less what the surface radiates back to 20 °C,
    // ε·(q + σ·293.15⁴) − ε·σ·Ts⁴, is what a radiating gas of
    // (q / σ + 293.15⁴)^¼ gives with the same ε.
    const double hot =
        radiation ? std::pow(kRadiation * 1000 / 5.67051e-8 + std::pow(293.15, 4), 0.25) - 273.15 : 1100;
    w.left = {[hot](double t) { return t <= kBlockEnd ? hot : 20.0; }, radiation ? 0.0 : 25, radiation ? 0.8 : 0.7};
    w.jumps = {kBlockEnd};
    return w;
  }
  // The fine solution's profiles: at the block's end and the output times.
  static std::vector<double> FineTimes() {
    std::vector<double> t = {kBlockEnd};
    for (const double minutes : kBlockOutputs) t.push_back(minutes * 60);
    std::sort(t.begin(), t.end());
    return t;
  }
  // The largest distance of the last run's nodes from `fine` (made at
  // FineTimes) at the output times.
  static double Distance(const ReferenceSolution& fine) {
    const ProblemModel& m = Model();
    const std::vector<double> x = NodePlaces1D(), times = FineTimes();
    double worst = 0;
    for (int k = 1; k <= m.OutputTimeCount; ++k) {
      const int profile = static_cast<int>(std::find(times.begin(), times.end(), m.OutputTimes[k] * 60) - times.begin());
      for (int i = 1; i <= m.NodeCount; ++i)
        worst = std::max(worst, std::fabs(m.Temperatures1D[k][i] - fine.At(profile, x[i])));
    }
    return worst;
  }
};

TEST_P(SteelOnConcreteBlockTest, BlockIsAsNearTheFineSolutionAsTheTable) {
  const Scheme1D scheme = GetParam();
  for (const bool radiation : {false, true}) {
    const char* load = radiation ? "radiation block" : "gas block";
    const ReferenceSolution fine(Reference(radiation), 1e-4, 20, 0.25, FineTimes());
    for (const int steps : {1000, 1300, 3000, 6000, 30000}) {
      double off[2];
      std::vector<std::vector<float>> rows[2];
      for (const bool asTable : {false, true}) {
        SetUp();
        Build(radiation, asTable, steps);
        SetMethod(scheme);
        CalculateTemperatures1D(NullProgress());
        ASSERT_FALSE(Model().StopRequested) << load << " at " << steps << " steps";
        off[asTable] = Distance(fine);
        rows[asTable] = Model().Temperatures1D;
      }
      const std::string what = std::string(SchemeName(scheme)) + ", " + load + " at " + std::to_string(steps) + " steps";
      if (std::getenv("KALORVISTO_PRINT_ESTIMATES"))
        std::printf("%s: block %.3f table %.3f\n", what.c_str(), off[0], off[1]);
      EXPECT_LE(off[0], off[1] + 0.1) << what;
      // The loop lands on the end of both: the same rows, to rounding.
      for (std::size_t k = 1; k < rows[0].size(); ++k)
        for (std::size_t i = 1; i < rows[0][k].size(); ++i)
          EXPECT_NEAR(rows[0][k][i], rows[1][k][i], 1e-3) << what << ", row " << k << " node " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, SteelOnConcreteBlockTest,
                         ::testing::Values(Scheme1D::Implicit, Scheme1D::CrankNicolson),
                         [](const auto& info) { return std::string(SchemeName(info.param)); });

}  // namespace
}  // namespace kalorvisto::test
