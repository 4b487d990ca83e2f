// The time loop: progress and stop, divergence, records and series, and the
// cavity and start-state behaviour of the schemes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "calc1d/error_estimate1d.h"
#include "platform/message_box.h"
#include "shell/model.h"

namespace kalorvisto::test {
namespace {

class LoopTest : public Calc1DTest, public ::testing::WithParamInterface<Scheme1D> {
 protected:
  void Wall() {
    SetLayer(1, 0.1, 2400, 1.5, 1000, 20);
    SetLayer(2, 0.1, 2400, 1.5, 1000, 20);
    Model().LayerCount = 2;
    auto& left = Model().BoundaryConditions[0];
    left.ConstanteTemp = 800;
    left.Alfa = 25;
    SetControl(60, 3000, 4);
    Model().StabilityParameter = 3;
  }
};

class CountingProgress : public CalculationProgress {
 public:
  int steps = 0, estimates = 0, almost = 0;
  double estimateFraction = -1, firstEstimateAt = -1;
  int stopAtStep = -1;
  void Step(double f) override {
    ++steps;
    last = f;
    if (steps == stopAtStep) Model().StopRequested = true;
  }
  void EstimateTotalDuration(double f) override {
    ++estimates;
    estimateFraction = f;
    firstEstimateAt = last;
  }
  void AlmostDone() override { ++almost; }
  double last = 0;
};

TEST_P(LoopTest, ProgressOncePerStepAndSeries) {
  Wall();
  CountingProgress p;
  // The run's own steps, without the companion runs of its error estimate.
  CalculateTemperatures1D(GetParam(), p, false);
  const ProblemModel& m = Model();
  ASSERT_FALSE(m.StopRequested);
  EXPECT_TRUE(m.StoredProfileCount == 3000 || m.StoredProfileCount == 3001) << m.StoredProfileCount;
  EXPECT_EQ(p.steps, m.StoredProfileCount);
  // Once, at the first step from 2.5 % of the time on; the fraction goes by
  // the time the steps took (see the next test).
  EXPECT_EQ(p.estimates, 1);
  EXPECT_GT(p.estimateFraction, 0.0);
  EXPECT_LE(p.estimateFraction, 1.0);
  EXPECT_GE(p.firstEstimateAt, 0.025);
  EXPECT_LT(p.firstEstimateAt, 0.026);
  // The patience notice near the end belongs to the long 3D runs only.
  EXPECT_EQ(p.almost, 0);
  EXPECT_EQ(m.HeatFluxLeft.size(), 3001u);
  EXPECT_GT(m.HeatFluxLeft[0], 0.0f) << "heat enters from the fire";
  EXPECT_FALSE(m.PlaceStepLinePending);
  ASSERT_EQ(m.Temperatures1D.size(), 5u);
  // Profiles rise with time at the heated surface.
  for (int k = 2; k <= 4; ++k) EXPECT_GT(m.Temperatures1D[k][1], m.Temperatures1D[k - 1][1]);
  // Store interval 2: series rows at steps 1, 3, 5, ...; row 1 is the start.
  EXPECT_EQ(m.StoreInterval, 2);
  // Implicit and Crank-Nicolson store the start of the step, explicit its end.
  if (GetParam() != Scheme1D::Explicit) EXPECT_EQ(m.InterfaceTemperatures[1][1], 20.0f);
  else EXPECT_GT(m.InterfaceTemperatures[1][1], 20.0f);
  EXPECT_EQ(m.InterfaceTemperatures[1][3], 20.0f);
  EXPECT_GT(m.InterfaceTemperatures[1500][1], m.InterfaceTemperatures[1500][2]);
  EXPECT_GE(m.InterfaceTemperatures.size(), 1503u);
}

// The duration estimate goes by the steps done when it is made, as the 3D
// run's does: with up to 40 steps that is the first step alone, made before
// the second one, and one step of 20 is 5 % of the run, not the 2.5 % that
// doubled the estimate.
TEST_P(LoopTest, TheDurationEstimateGoesByTheStepsDone) {
  for (const int steps : {20, 30, 40}) {
    SetUp();
    Wall();
    Model().TimeStepCount = steps;
    CountingProgress p;
    CalculateTemperatures1D(GetParam(), p);
    ASSERT_FALSE(Model().StopRequested) << steps;
    EXPECT_EQ(p.estimates, 1) << steps;
    // The run's own steps take the first part of the progress, the
    // companions of its error estimate the rest.
    EXPECT_NEAR(p.firstEstimateAt, kMainRunShare1D / steps, 1e-12) << steps << ": made before the second step";
    EXPECT_DOUBLE_EQ(p.estimateFraction, kMainRunShare1D / steps) << steps;
  }
}

TEST_P(LoopTest, StopFromTheProgressObject) {
  Wall();
  CountingProgress p;
  p.stopAtStep = 1500;
  Model().StoredProfileCount = -7;
  CalculateTemperatures1D(GetParam(), p);
  EXPECT_TRUE(Model().StopRequested);
  EXPECT_EQ(p.steps, 1500);
  EXPECT_EQ(Model().StoredProfileCount, -7) << "a stopped run leaves the count as it was";
  // Stopped just before 30 minutes: only the profile of 15 minutes.
  EXPECT_EQ(Model().Temperatures1D.size(), 2u);
}

TEST_P(LoopTest, DivergenceLimitAtAbsoluteZero) {
  // An interior start temperature below absolute zero stops the run; at
  // exactly −273.15 °C it runs.
  for (double start : {-273.15, -273.16}) {
    SetUp();
    Wall();
    Model().LayerStartTemperature[2] = start;
    // The air at absolute zero: below it the run would not start.
    Model().BoundaryConditions[1].ConstanteTemp = -273.15;
    CalculateTemperatures1D(GetParam(), NullProgress());
    if (start == -273.15) {
      EXPECT_FALSE(Model().StopRequested);
      EXPECT_TRUE(RecordedMessages().empty());
    } else {
      EXPECT_TRUE(Model().StopRequested);
      ASSERT_EQ(RecordedMessages().size(), 1u);
      const std::string& t = RecordedMessages()[0].text;
      EXPECT_EQ(t.rfind("The calculation process diverges. The temperature at grid point ", 0), 0u) << t;
      EXPECT_NE(t.find(" °C Time step no.: 1"), std::string::npos) << t;
    }
  }
}

TEST_F(LoopTest, ExplicitMeshFollowsATableThatOutrunsTheFirstPoint) {
  // A conductivity fifty times higher above 100 °C than at the first point:
  // the mesh takes it, so the run stays within the temperatures it starts
  // from and the fire's 800 °C instead of blowing up.
  Wall();
  Model().ConductivityTable.Count[1] = 2;
  Model().ConductivityTable.Point(1, 1) = {20, 1.5};
  Model().ConductivityTable.Point(1, 2) = {100, 75};
  CalculateTemperatures1D(Scheme1D::Explicit, NullProgress());
  ASSERT_FALSE(Model().StopRequested) << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
  EXPECT_TRUE(RecordedMessages().empty());
  for (int k = 1; k <= Model().OutputTimeCount; ++k) {
    for (int i = 1; i <= Model().NodeCount; ++i) {
      EXPECT_GE(Model().Temperatures1D[k][i], 20.0f) << "output " << k << " node " << i;
      EXPECT_LE(Model().Temperatures1D[k][i], 800.0f) << "output " << k << " node " << i;
    }
  }
  EXPECT_GT(Model().Temperatures1D[4][1], 100.0f) << "the hot part reaches the steep segment";
}

// Steps of a minute, output times 0.2 and 0.5 min into one step and at the
// end, the surface imposed along a ramp from 20 to 1020 °C over the hour:
// the loop lands on each output time, so each row holds the state at its
// own time (the surface on the ramp there), and nothing warns of rows taken
// late.
TEST_P(LoopTest, TwoOutputTimesWithinOneStepAreStoredAtTheirOwnTimes) {
  Wall();
  SetControl(60, 60, 3);
  ProblemModel& m = Model();
  m.OutputTimes[1] = 30.2;
  m.OutputTimes[2] = 30.5;
  m.OutputTimes[3] = 60;
  auto& left = m.BoundaryConditions[0];
  left.DirectOpgelegdeTemp = true;
  left.TEMPVERLOOP = kCourseTable;
  left.WillekeurigTempVerloop.NPUNTENL = 2;
  left.WillekeurigTempVerloop.XBRANDL[1] = 0;
  left.WillekeurigTempVerloop.YBRANDL[1] = 20;
  left.WillekeurigTempVerloop.XBRANDL[2] = 60;
  left.WillekeurigTempVerloop.YBRANDL[2] = 1020;
  CalculateTemperatures1D(GetParam(), NullProgress(), false);
  ASSERT_FALSE(m.StopRequested) << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
  EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text;
  ASSERT_EQ(m.Temperatures1D.size(), 4u);
  for (int k = 1; k <= 3; ++k)
    EXPECT_FLOAT_EQ(m.Temperatures1D[k][1], 20 + 1000 * m.OutputTimes[k] / 60) << SchemeName(GetParam()) << " row " << k;
  // Inside, the heat of the 0.3 minutes between the two rows.
  EXPECT_GT(m.Temperatures1D[2][2], m.Temperatures1D[1][2]) << SchemeName(GetParam());
  EXPECT_EQ(m.Temperatures1D[3].size(), static_cast<size_t>(m.NodeCount + 1));
}

// A step of 23 days past output times of 15 and 30 minutes: the implicit
// run takes its first rows after parts of the step that end at 15 and 30
// minutes, each taken in two halves, the rows a run of 7.5-minute steps on
// the same mesh gives, and
// says nothing of rows taken late (its mesh of three nodes leaves it far
// off, which its estimate says). Crank-Nicolson's last node swings past the
// air in the long part that follows: it stops with the range message alone.
TEST_F(LoopTest, RowsOfAStepLongerThanTheOutputIntervalsStandAtTheirOwnTimes) {
  for (const Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson}) {
    SetUp();
    ProblemModel& m = Model();
    SetLayer(1, 0.2, 2400, 1.5, 1000, 20);
    m.BoundaryConditions[0].ConstanteTemp = 500;
    m.BoundaryConditions[0].Alfa = 25;
    SetControl(1e9, 30000, 3);
    m.OutputTimes[1] = 15;
    m.OutputTimes[2] = 30;
    SetMethod(s);
    // Its estimate apart: the search for a count within the bound would
    // try counts up to the largest.
    CalculateTemperatures1D(s, NullProgress(), false);
    for (const auto& r : RecordedMessages())
      EXPECT_NE(r.kind, MsgKind::Warning) << SchemeName(s) << ": " << r.text;
    if (s == Scheme1D::CrankNicolson) {
      EXPECT_TRUE(m.StopRequested);
      ASSERT_EQ(RecordedMessages().size(), 1u);
      EXPECT_TRUE(MessageContains("outside the range of")) << RecordedMessages()[0].text;
      continue;
    }
    ASSERT_FALSE(m.StopRequested);
    EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text;
    ASSERT_EQ(m.NodeCount, 3);
    EXPECT_GT(EstimateErrorAtCount1D(m, s, 30000).Largest, kErrorWarningBound);
    ProblemModel quarterHours = m;
    quarterHours.EndTime = 30;
    SchemeOptions1D options;
    options.placeSteps[1] = m.PlaceStepCount[1];
    options.timeStep = 450;
    options.times = {900, 1800};
    const SchemeRows1D same = RunScheme1D(quarterHours, s, options, NullProgress());
    ASSERT_TRUE(same.finished);
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= 3; ++i)
        EXPECT_FLOAT_EQ(m.Temperatures1D[k][i], same.rows[k - 1][i]) << "row " << k << " node " << i;
    // 15 minutes of 500 °C air at 25 W/(m² °C) leave the face far below it;
    // the row at the end, after 23 days, is at the air's temperature.
    EXPECT_LT(m.Temperatures1D[1][1], 200.0f);
    EXPECT_NEAR(m.Temperatures1D[3][1], 500.0, 0.01);
  }
}

TEST_P(LoopTest, RadiationSideAndImposedSideRecords) {
  Wall();
  auto& left = Model().BoundaryConditions[0];
  left.TypeRandvoorwaarde = kLoadRadiation;
  left.VERLOOPSTRALING = kRadBlock;
  left.BlokvormigStralingsVerloop = {30, 120};
  auto& right = Model().BoundaryConditions[1];
  right.DirectOpgelegdeTemp = true;
  right.ConstanteTemp = 20;
  Model().SurfaceEmissivityLeft = 0.5;
  CalculateTemperatures1D(GetParam(), NullProgress());
  const ProblemModel& m = Model();
  ASSERT_FALSE(m.StopRequested);
  const int k = 1000;
  EXPECT_FLOAT_EQ(m.RadiationFluxLeft[k], 15000.0f);
  if (GetParam() == Scheme1D::Explicit) {
    EXPECT_LT(m.HeatFluxLeft[k], 15000.0f) << "minus Alfa times the surface's rise over the step";
    EXPECT_GT(m.HeatFluxLeft[k], 14990.0f);
  } else {
    EXPECT_FLOAT_EQ(m.HeatFluxLeft[k], 15000.0f);
  }
  EXPECT_EQ(m.RadiationFluxRight[k], 0.0f);
  EXPECT_EQ(m.Temperatures1D[4][m.NodeCount], 20.0f) << "the imposed surface follows its course";
}

// A new problem has no course on the right side: both sides stay at their
// start temperatures, so a wall at that temperature stays there.
TEST_P(LoopTest, NewProblemRightSideStartsAtItsStartTemperature) {
  ResetModel();
  Model().Is3D = false;
  NewProblem();
  auto& left = Model().BoundaryConditions[0];
  left.TEMPVERLOOP = kCourseConstant;
  left.ConstanteTemp = Model().LayerStartTemperature[1];
  Model().FlameRadiationLeft = Model().FlameRadiationRight = false;
  Model().BoundaryConditions[1].Alfa = 50;
  ASSERT_EQ(Model().BoundaryConditions[1].TEMPVERLOOP, 0);
  ASSERT_EQ(Model().BoundaryConditions[1].TEMPTNUL, Model().LayerStartTemperature[1]);
  Model().StabilityParameter = 3;
  Model().TimeStepCount = 3000;
  CalculateTemperatures1D(GetParam(), NullProgress());
  ASSERT_FALSE(Model().StopRequested);
  for (int i = 1; i <= Model().NodeCount; ++i)
    EXPECT_NEAR(Model().Temperatures1D[1][i], Model().LayerStartTemperature[1], 1e-4) << i;
}

// A radiation-only cavity whose faces have the same temperature exchanges
// nothing, also with unequal emission coefficients.
TEST_P(LoopTest, CavityFacesAtEqualTemperatureExchangeNothing) {
  SetLayer(1, 0.1, 2400, 1.5, 1000, 300);
  SetCavity(2, 0.05, true, 0.9, 0.4, 300);
  SetLayer(3, 0.1, 2400, 1.5, 1000, 300);
  Model().LayerCount = 3;
  for (auto& r : Model().BoundaryConditions) {
    r.DirectOpgelegdeTemp = true;
    r.ConstanteTemp = 300;
  }
  SetControl(60, 3000);
  Model().StabilityParameter = 3;
  CalculateTemperatures1D(GetParam(), NullProgress());
  ASSERT_FALSE(Model().StopRequested);
  for (int i = 1; i <= Model().NodeCount; ++i) EXPECT_NEAR(Model().Temperatures1D[1][i], 300.0, 1e-3) << i;
}

// Grey-body exchange through a radiation-only cavity with ε = 1 on both
// faces: at the first step the flux into the colder face is
// σ·(373.15⁴ − 293.15⁴); the heat the hot side loses the cold side gains.
TEST_P(LoopTest, CavityHeatMovesFromTheHotToTheColdSideAndIsConserved) {
  for (bool radiationOnly : {true, false}) {
    SetUp();
    SetLayer(1, 0.1, 2400, 1.5, 1000, 400);
    SetCavity(2, 0.05, radiationOnly, 0.8, 0.6, 20);
    SetLayer(3, 0.1, 2400, 1.5, 1000, 20);
    Model().LayerCount = 3;
    SetControl(60, 6000);
    Model().StabilityParameter = 3;
    CalculateTemperatures1D(GetParam(), NullProgress());
    ASSERT_FALSE(Model().StopRequested);
    const ProblemModel& m = Model();
    // Both sides insulated: the stored heat stays what it was.
    double stored = 0, start = 0;
    int node = 1;
    for (int l = 1; l <= m.LayerCount; ++l) {
      const double w = m.LayerDensity[l] * m.HeatCapacityTable.Point(l, 1).V * m.PlaceStepSize[l];
      const double T0 = m.LayerStartTemperature[l];
      auto add = [&](double weight, int i) {
        stored += weight * m.NodeTemperatures[i];
        start += weight * (i == node && l > 1 ? m.LayerStartTemperature[l - 1] : T0);
      };
      add(0.5 * w, node);
      for (int k = 1; k < m.PlaceStepCount[l]; ++k) add(w, node + k);
      node += m.PlaceStepCount[l];
      stored += 0.5 * w * m.NodeTemperatures[node];
      start += 0.5 * w * T0;
    }
    EXPECT_NEAR(stored / start, 1.0, 2e-3) << SchemeName(GetParam()) << (radiationOnly ? " radiation only" : " conducting");
    const int a = m.PlaceStepCount[1] + 1, b = a + m.PlaceStepCount[2];
    EXPECT_GT(m.NodeTemperatures[b], 60.0) << "the cold face warms";
    EXPECT_LT(m.NodeTemperatures[a], 400.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, LoopTest,
                         ::testing::Values(Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit),
                         [](const auto& info) { return std::string(SchemeName(info.param)); });

}  // namespace
}  // namespace kalorvisto::test
