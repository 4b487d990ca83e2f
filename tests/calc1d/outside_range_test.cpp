// A 1D run checks the rows and series it stores against the range its start
// temperatures and loads span: without a source inside the wall no
// temperature can leave it. A run whose step lets a node overshoot there
// stops and says so; runs within
// their range, whatever bounds it (the gas, an imposed surface, the back
// radiation's surroundings, water held at 100 °C) or where a radiation load
// leaves it open above, run through in every scheme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "calc1d/reference_wall.h"
#include "calc1d/texts_calc1d.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto::test {
namespace {

constexpr Scheme1D kSchemes[] = {Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit};

// A concrete slab under a constant gas of 1000 °C with a transfer so strong
// that the Crank-Nicolson surface cell swings past the gas.
void SetStiffFire(int steps) {
  ProblemModel& m = Model();
  m.LayerCount = 1;
  m.LayerThickness[1] = 0.2;
  m.LayerDensity[1] = 2400;
  m.LayerStartTemperature[1] = 20;
  m.ConductivityTable.Count[1] = m.HeatCapacityTable.Count[1] = 1;
  m.ConductivityTable.Point(1, 1) = {20, 1.5};
  m.HeatCapacityTable.Point(1, 1) = {20, 1000};
  m.BoundaryConditions[0].ConstanteTemp = 1000;
  m.BoundaryConditions[0].Alfa = 1e6;
  m.BoundaryConditions[1].Alfa = 8;
  m.EndTime = 60;
  m.TimeStepCount = steps;
  m.OutputTimeCount = 4;
  for (int k = 1; k <= 4; ++k) m.OutputTimes[k] = 15.0 * k;
}

// Crank-Nicolson's surface cell under so strong a transfer swings past the
// gas: a run whose rows are far off stops with the range message or warns by
// its estimate, never shows them silently, and a run near the fine solution
// does not warn. At 1000 steps it stops at its second step; at 3000 its
// first row lies 72 °C below the gas at the face and its estimate says
// 587 °C; at 30,000 it is within a hundredth of a degree. The implicit
// scheme keeps the surface below the gas at any step.
TEST_F(Calc1DTest, CrankNicolsonOvershootingTheGasStopsOrSaysSo) {
  ReferenceWall wall;
  wall.layers = {{0.2, 2400, {{20, 1.5}}, {{20, 1000}}}};
  wall.left = {[](double) { return 1000.0; }, 1e6, 0};
  wall.right = {[](double) { return 20.0; }, 8, 0};
  const std::vector<double> times = {900, 1800, 2700, 3600};
  const ReferenceSolution fine(wall, 1e-4, 20, 0.5, times);
  for (const int steps : {1000, 3000, 30000}) {
    SetUp();
    SetStiffFire(steps);
    CalculateTemperatures1D(Scheme1D::CrankNicolson, NullProgress());
    const std::string what = std::to_string(steps) + " steps";
    if (Model().StopRequested) {
      ASSERT_EQ(RecordedMessages().size(), 1u) << what;
      EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Error) << what;
      EXPECT_TRUE(MessageContains("Grid point 1 has at time step")) << RecordedMessages()[0].text;
      EXPECT_TRUE(MessageContains("outside the range of")) << RecordedMessages()[0].text;
      EXPECT_FALSE(Model().ErrorEstimate1D.Valid) << what;
    } else {
      EXPECT_TRUE(RecordedMessages().empty()) << what << ": " << RecordedMessages()[0].text;
      const std::vector<double> x = NodePlaces1D();
      double off = 0;
      for (int k = 1; k <= 4; ++k)
        for (int i = 1; i <= Model().NodeCount; ++i)
          off = std::max(off, std::fabs(Model().Temperatures1D[k][i] - fine.At(k - 1, x[i])));
      const RunErrorEstimate& e = Model().ErrorEstimate1D;
      ASSERT_TRUE(e.Valid) << what;
      if (off > kErrorWarningBound) EXPECT_GT(e.Largest, kErrorWarningBound) << what << ", off by " << off;
      if (off <= 2.0) EXPECT_LE(e.Largest, kErrorWarningBound) << what << ", off by " << off;
    }
    SetUp();
    SetStiffFire(steps);
    CalculateTemperatures1D(Scheme1D::Implicit, NullProgress(), false);
    EXPECT_FALSE(Model().StopRequested) << what;
    EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text;
  }
}

// The Crank-Nicolson stop ends with what helps, as the other schemes' do,
// not in a blank after "too large for this problem.".
TEST_F(Calc1DTest, CrankNicolsonsRangeStopSaysWhatHelps) {
  SetStiffFire(1000);
  CalculateTemperatures1D(Scheme1D::CrankNicolson, NullProgress(), false);
  ASSERT_TRUE(Model().StopRequested);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_FALSE(Txt(kTxtOutsideRangeCrankNicolson).empty());
  EXPECT_NE(RecordedMessages()[0].text.back(), ' ') << RecordedMessages()[0].text;
}

TEST_F(Calc1DTest, RunsWithinTheirRangeRunThrough) {
  struct Case {
    const char* name;
    std::function<void()> set;
  };
  const std::vector<Case> cases = {
      {"ISO 834 with flames on two layers",
       [] {
         ProblemModel& m = Model();
         m.LayerCount = 2;
         SetLayer(1, 0.004, 500, 0.2, 1000, 20);
         SetLayer(2, 0.1, 2400, 1.5, 1000, 20);
         SetIsoFireWithRadiation();
       }},
      {"a radiation-only cavity between two slabs",
       [] {
         ProblemModel& m = Model();
         m.LayerCount = 3;
         SetLayer(1, 0.05, 2400, 1.5, 1000, 20);
         SetCavity(2, 0.02, true, 0.8, 0.8, 20);
         SetLayer(3, 0.05, 2400, 1.5, 1000, 20);
         SetIsoFireWithRadiation();
       }},
      // Only the water's 100 °C lies below the start and the gas.
      {"a wet layer starting above 100 °C",
       [] {
         ProblemModel& m = Model();
         m.LayerCount = 1;
         SetLayer(1, 0.1, 2400, 1.5, 1000, 150);
         m.LayerWater[1] = true;
         for (auto& r : m.BoundaryConditions) r.ConstanteTemp = r.TEMPTNUL = 150, r.Alfa = 8;
       }},
      // Nothing bounds the surface from above but the load itself.
      {"a radiation load without back radiation",
       [] {
         ProblemModel& m = Model();
         m.LayerCount = 1;
         SetLayer(1, 0.1, 2400, 1.5, 1000, 20);
         auto& r = m.BoundaryConditions[0];
         r.TypeRandvoorwaarde = kLoadRadiation;
         r.VERLOOPSTRALING = kRadBlock;
         r.BlokvormigStralingsVerloop = {50, 60};
         m.SurfaceEmissivityLeft = 0.9;
         m.BoundaryConditions[1].Alfa = 8;
       }},
      // Only the surroundings of the back radiation lie below the start.
      {"a wall cooling by back radiation",
       [] {
         ProblemModel& m = Model();
         m.LayerCount = 1;
         SetLayer(1, 0.1, 2400, 1.5, 1000, 300);
         auto& r = m.BoundaryConditions[0];
         r.TypeRandvoorwaarde = kLoadRadiation;
         r.VERLOOPSTRALING = kRadBlock;
         r.BlokvormigStralingsVerloop = {0, 60};
         m.SurfaceEmissivityLeft = 0.9;
         m.BackRadiation = true;
         m.BackRadiationTemperature = 20;
         auto& right = m.BoundaryConditions[1];
         right.ConstanteTemp = right.TEMPTNUL = 300;
         right.Alfa = 8;
       }},
      {"an imposed surface temperature",
       [] {
         ProblemModel& m = Model();
         m.LayerCount = 1;
         SetLayer(1, 0.1, 2400, 1.5, 1000, 20);
         auto& r = m.BoundaryConditions[0];
         r.DirectOpgelegdeTemp = true;
         r.ConstanteTemp = 500;
         m.BoundaryConditions[1].Alfa = 8;
       }},
  };
  for (const Case& c : cases) {
    for (const Scheme1D s : kSchemes) {
      SetUp();
      c.set();
      SetControl(60, 6000, 3);
      CalculateTemperatures1D(s, NullProgress(), false);
      EXPECT_FALSE(Model().StopRequested) << c.name << ", " << SchemeName(s);
      EXPECT_TRUE(RecordedMessages().empty())
          << c.name << ", " << SchemeName(s) << ": " << RecordedMessages()[0].text;
    }
  }
}

}  // namespace
}  // namespace kalorvisto::test
