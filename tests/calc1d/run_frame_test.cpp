// The run set-up and the frame of the time loop: mesh counts, limits,
// refusals before a run, progress and stop, series and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "calc1d/explicit_stability.h"
#include "calc1d/calc1d_fixture.h"

namespace kalorvisto::test {
namespace {

class MeshTest : public Calc1DTest {};

TEST_F(MeshTest, StoreIntervalFromTimeSteps) {
  const int steps[] = {30000, 1999, 2000, 25000000};
  const int expected[] = {16, 1, 2, 12501};
  for (int k = 0; k < 4; ++k) {
    SetLayer(1, 0.1, 2400, 1.5, 1000, 20);
    SetControl(1, steps[k]);
    bool stop = true;
    BuildLayerMesh(Scheme1D::Implicit, stop);
    EXPECT_EQ(Model().StoreInterval, expected[k]) << steps[k];
  }
}

TEST_F(MeshTest, PlaceStepsPerLayer) {
  // a·dt = 1.44e-4 m²: the smallest implicit step is 0.012 m.
  SetLayer(1, 0.1, 1000, 144, 1000, 20);
  SetLayer(2, 0.005, 1000, 144, 1000, 30);
  Model().LayerCount = 2;
  SetControl(60, 3600);
  bool stop = true;
  BuildLayerMesh(Scheme1D::Implicit, stop);
  ASSERT_FALSE(stop);
  EXPECT_EQ(Model().PlaceStepCount[1], 8);
  EXPECT_DOUBLE_EQ(Model().PlaceStepSize[1], 0.0125);
  EXPECT_EQ(Model().PlaceStepCount[2], 2) << "a layer thinner than its smallest step";
  EXPECT_EQ(Model().NodeCount, 11);
  // Start temperatures: the interface node takes the layer on its left.
  EXPECT_EQ(Model().NodeTemperatures[9], 20);
  EXPECT_EQ(Model().NodeTemperatures[10], 30);
  EXPECT_EQ(Model().MinimumEModulus.size(), 12u);
  EXPECT_EQ(Model().MinimumStrength[11], 1e30);
}

TEST_F(MeshTest, RadiationOnlyCavityHasOneInterval) {
  // Ten steps per layer: a·dt = 1e-4, d = 0.1 → smallest step 0.01.
  SetLayer(1, 0.1, 1000, 100, 1000, 20);
  SetCavity(2, 0.03, true, 1, 1, 20);
  SetLayer(3, 0.1, 1000, 100, 1000, 20);
  Model().LayerCount = 3;
  SetControl(60, 3600);
  bool stop = true;
  BuildLayerMesh(Scheme1D::Implicit, stop);
  ASSERT_FALSE(stop);
  EXPECT_EQ(Model().NodeCount, 22);
  EXPECT_EQ(Model().PlaceStepCount[2], 1);
  EXPECT_EQ(Model().PlaceStepCount[1] + 1, 11) << "left face";
}

TEST_F(MeshTest, NodeLimit) {
  // a·dt = 1e-8: the smallest implicit step is 1e-4 m.
  SetLayer(1, 0.49995, 1000, 0.01, 1000, 20);
  SetControl(60, 3600);
  bool stop = true;
  BuildLayerMesh(Scheme1D::Implicit, stop);
  EXPECT_FALSE(stop);
  EXPECT_EQ(Model().NodeCount, 5000);
  EXPECT_TRUE(RecordedMessages().empty());

  Model().LayerThickness[1] = 0.50005;
  BuildLayerMesh(Scheme1D::Implicit, stop);
  EXPECT_TRUE(stop);
  EXPECT_EQ(Model().NodeCount, 5001);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text,
            "The number of place step is too big (max.5000) Decrease the number of time steps");
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Error);

  CalculateTemperatures1D(Scheme1D::Implicit, NullProgress());
  EXPECT_TRUE(Model().StopRequested) << "the run does not start";
}

TEST_F(MeshTest, InterpolateLayerTable) {
  LayerTable& t = Model().ConductivityTable;
  t.Count[1] = 4;
  t.Point(1, 1) = {20, 2};
  t.Point(1, 2) = {100, 1};
  t.Point(1, 3) = {100, 5};  // same temperature: no segment
  t.Point(1, 4) = {300, 0};
  const double T[] = {-50, 20, 60, 100, 200, 300, 900};
  const double V[] = {2, 2, 1.5, 1, 2.5, 0, 0};
  for (int k = 0; k < 7; ++k) EXPECT_DOUBLE_EQ(InterpolateLayerTable(t, 1, T[k]), V[k]) << T[k];
  t.Count[1] = 1;
  EXPECT_EQ(InterpolateLayerTable(t, 1, 999.0), 2);
}

TEST_F(MeshTest, PlacesOfTheNodes) {
  SetLayer(1, 0.1, 1000, 144, 1000, 20);
  SetLayer(2, 0.05, 1000, 144, 1000, 20);
  Model().LayerCount = 2;
  SetControl(60, 3600);
  bool stop;
  BuildLayerMesh(Scheme1D::Implicit, stop);
  const auto x = NodePlaces1D();
  EXPECT_DOUBLE_EQ(x[1], 0);
  EXPECT_NEAR(x[9], 0.1, 1e-12);
  EXPECT_NEAR(x[Model().NodeCount], 0.15, 1e-12);
}

// ---- refusals before a run ----

struct Refusal {
  const char* name;
  std::function<void()> spoil;
  const char* message;
};

class RefusalTest : public Calc1DTest, public ::testing::WithParamInterface<Scheme1D> {};

TEST_P(RefusalTest, ProblemsThatCannotRunAreRefused) {
  const Refusal cases[] = {
      {"no time steps", [] { Model().TimeStepCount = 0; }, "number of time steps has to be larger than zero"},
      {"no output times", [] { Model().OutputTimeCount = 0; }, "At least one point in time"},
      {"end time zero", [] { Model().EndTime = 0; }, "have to be larger than zero"},
      {"output time negative", [] { Model().OutputTimes[1] = -1; }, "have to be larger than zero"},
      {"times not ascending", [] { Model().OutputTimeCount = 2; Model().OutputTimes[1] = 30; Model().OutputTimes[2] = 30; }, "have to be ascending"},
      {"empty course table", [] { auto& r = Model().BoundaryConditions[1]; r.TEMPVERLOOP = kCourseTable; r.WillekeurigTempVerloop.NPUNTENL = 0; }, "right side has no points"},
      {"empty radiation table", [] { auto& r = Model().BoundaryConditions[0]; r.TypeRandvoorwaarde = kLoadRadiation; r.VERLOOPSTRALING = kRadTable; r.WillekeurigStralingVerloop.NPUNTENSTR = 0; }, "left side has no points"},
      {"empty RWS table", [] { auto& r = Model().BoundaryConditions[0]; r.TEMPVERLOOP = kCourseRWS; r.RWSBrandkromme.NPUNTENLTan = 0; }, "left side has no points"},
      {"one boundary record", [] { Model().BoundaryConditions.resize(1); }, "no boundary conditions for both sides"},
      {"no boundary records", [] { Model().BoundaryConditions.clear(); }, "no boundary conditions for both sides"},
      {"no layers", [] { Model().LayerCount = 0; }, "between 1 and 25. Number of layers: 0"},
      {"26 layers", [] { Model().LayerCount = 26; }, "between 1 and 25. Number of layers: 26"},
      {"cavity first", [] { SetCavity(1, 0.05, true, 1, 1, 20); }, "cannot be the first or the last layer"},
      {"cavity last", [] { SetCavity(2, 0.05, false, 1, 1, 20); }, "cannot be the first or the last layer"},
      {"zero conductivity", [] { Model().ConductivityTable.Point(2, 1).V = 0; }, "Layer: 2"},
      {"zero density", [] { Model().LayerDensity[1] = 0; }, "Layer: 1"},
      // EndTime · 60 s, or the time one step past it, is no longer a number
      // the sum of the steps can reach.
      {"end time without end", [] { Model().EndTime = 3.1e306; }, "The end time is too large to calculate."},
      {"end time past the step", [] { Model().EndTime = 1e307; Model().TimeStepCount = 1; }, "The end time is too large to calculate."},
      {"end time at the largest double", [] { Model().EndTime = std::numeric_limits<double>::max(); }, "The end time is too large to calculate."},
      {"end time infinite", [] { Model().EndTime = std::numeric_limits<double>::infinity(); }, "The end time is too large to calculate."},
      {"time step below the smallest double", [] { Model().EndTime = 1e-320; Model().TimeStepCount = 25000000; }, "the time step becomes zero"},
  };
  for (const Refusal& c : cases) {
    SetUp();
    SetLayer(1, 0.1, 2400, 1.5, 1000, 20);
    SetLayer(2, 0.1, 2400, 1.5, 1000, 20);
    Model().LayerCount = 2;
    SetControl(60, 3600);
    c.spoil();
    Model().StopRequested = false;
    CalculateTemperatures1D(GetParam(), NullProgress());
    EXPECT_TRUE(Model().StopRequested) << c.name;
    ASSERT_EQ(RecordedMessages().size(), 1u) << c.name;
    EXPECT_NE(RecordedMessages()[0].text.find(c.message), std::string::npos)
        << c.name << ": " << RecordedMessages()[0].text;
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, RefusalTest,
                         ::testing::Values(Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit),
                         [](const auto& info) { return std::string(SchemeName(info.param)); });

// The set-up sizes the layer-boundary series by counting the steps of the
// time loop; called without the run's checks, a sum that cannot reach the end
// still stops after the steps the loop may take.
TEST_F(Calc1DTest, SeriesSizingStopsWhereTheSumCannotReachTheEnd) {
  SetLayer(1, 0.1, 2400, 1.5, 1000, 20);
  Model().LayerCount = 1;
  // 1e307 min: EndTime · 60 s is infinite, the step of 6e305 s is not.
  SetControl(60, 1000);
  Model().EndTime = 1e307;
  bool stopHuge = false;
  BuildLayerMesh(Scheme1D::Implicit, stopHuge);  // returns
  ASSERT_FALSE(stopHuge);
  EXPECT_LE(Model().InterfaceTemperatures.size(), 1005u);
  // An ordinary run keeps its count: 30000 steps, store interval 16.
  SetControl(60, 30000);
  bool stop = false;
  BuildLayerMesh(Scheme1D::Implicit, stop);
  ASSERT_FALSE(stop);
  // 30000 or 30001 steps fill rows 1 to 1876; two rows to spare.
  EXPECT_EQ(Model().InterfaceTemperatures.size(), 1878u);
}

TEST_F(Calc1DTest, ExplicitThinLayerIsRefusedWithAStableStepCount) {
  // 0.1 m of concrete and a 2 mm plaster layer, which keeps its two steps of
  // 1 mm: with 3000 steps over an hour a·dt/dx² = 1e-6 · 1.2 / 1e-6 = 1.2.
  SetLayer(1, 0.1, 2400, 1.5, 1000, 20);
  SetLayer(2, 0.002, 1000, 1.0, 1000, 20);
  Model().LayerCount = 2;
  SetControl(60, 3000);
  Model().StabilityParameter = 2;
  Model().BoundaryConditions[0].ConstanteTemp = 500;
  Model().BoundaryConditions[0].Alfa = 25;
  EXPECT_TRUE(CheckExplicitStability(Model().TimeStepCount).Refused());
  CalculateTemperatures1D(Scheme1D::Explicit, NullProgress());
  EXPECT_TRUE(Model().StopRequested);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  // dt ≤ dx² / (M·a) = 0.5 s: 7200 steps.
  EXPECT_EQ(CheckExplicitStability(Model().TimeStepCount).stableSteps, 7200);
  EXPECT_EQ(RecordedMessages()[0].text,
            "The explicit method is not stable with this number of time steps in layer 2: the layer is thinner "
            "than two of the place steps the method needs there. It is stable from 7200 time steps on; the "
            "implicit and the Crank-Nicolson method are stable with any number.");
  // One step fewer is refused, as its mesh is the same.
  Model().TimeStepCount = 7199;
  EXPECT_TRUE(CheckExplicitStability(Model().TimeStepCount).Refused());
  Model().TimeStepCount = 7200;
  RecordedMessages().clear();
  CalculateTemperatures1D(Scheme1D::Explicit, NullProgress());
  EXPECT_FALSE(Model().StopRequested);
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_GT(Model().Temperatures1D[1][1], 100.0f);
  EXPECT_LT(Model().Temperatures1D[1][1], 500.0f);
}

}  // namespace
}  // namespace kalorvisto::test
