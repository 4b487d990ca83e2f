// The node at a face between two layers is a node like any other: its cell
// holds the half intervals of both layers, and the heat that leaves one
// neighbour's cell enters its own. So a layer cut in two equal halves gives
// the results of the whole layer, and a wall that exchanges nothing with its
// surroundings keeps its heat exactly, in every scheme and with
// conductivities that change with temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "calc1d/eurocode.h"
#include "platform/progress.h"
#include "support/layer_tables.h"

namespace kalorvisto::test {
namespace {

class LayerFaceTest : public Calc1DTest, public ::testing::WithParamInterface<Scheme1D> {
 protected:
  // A layer (or half of it): λ 1.0 falling to 0.5 and c 1000 rising to 1200 from 20 to 1000 °C,
  // ρ 1000: the largest λ/(ρc) is 1e-6 m²/s at 20 °C, so that one second
  // gives the implicit schemes a smallest place step of 1 mm and the
  // explicit one (M = 4) 2 mm: the whole layer of 100.5 mm and its halves
  // get the same spacing.
  static void HalfOfTheLayer(int l, double d) {
    ProblemModel& m = Model();
    SetLayer(l, d, 1000, 1, 1, 20);
    StoreLayerTable(m.ConductivityTable, l, {{20, 1.0}, {1000, 0.5}});
    StoreLayerTable(m.HeatCapacityTable, l, {{20, 1000}, {1000, 1200}});
  }
  static void Run() {
    SetMethod(GetParam());
    RecordedMessages().clear();
    CalculateTemperatures1D(NullProgress());
    ASSERT_FALSE(Model().StopRequested) << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
  }
};

TEST_P(LayerFaceTest, TwoEqualHalvesGiveTheWholeLayer) {
  // The fire side imposed, so that the mesh depends on the layers alone;
  // the back insulated.
  auto wall = [](int layers) {
    ProblemModel& m = Model();
    m.LayerCount = layers;
    for (int l = 1; l <= layers; ++l) HalfOfTheLayer(l, 0.1005 / layers);
    auto& fire = m.BoundaryConditions[0];
    fire.TEMPVERLOOP = kCourseISO834;
    fire.IsoQDUUR = 120;
    fire.DirectOpgelegdeTemp = true;
    SetControl(60, 3600, 4);
    m.StabilityParameter = 4;
  };
  wall(1);
  Run();
  const ProblemModel whole = Model();
  SetUp();
  wall(2);
  Run();
  const ProblemModel& halves = Model();
  ASSERT_EQ(halves.NodeCount, whole.NodeCount);
  ASSERT_DOUBLE_EQ(halves.PlaceStepSize[2], whole.PlaceStepSize[1]);
  const int face = halves.PlaceStepCount[1] + 1;
  // The heat has passed the face.
  ASSERT_GT(halves.Temperatures1D[4][face], 150.0f);
  for (int k = 1; k <= 4; ++k)
    for (int i = 1; i <= whole.NodeCount; ++i)
      EXPECT_NEAR(halves.Temperatures1D[k][i], whole.Temperatures1D[k][i], 1e-3) << "output " << k << " node " << i;
  for (int s = 0; s < whole.StoredProfileCount; s += 97)
    EXPECT_NEAR(halves.HeatFluxLeft[s], whole.HeatFluxLeft[s], 1e-3 * std::fabs(whole.HeatFluxLeft[s])) << "step " << s + 1;
}

TEST_P(LayerFaceTest, AWallThatExchangesNothingKeepsItsHeat) {
  // Hot concrete whose conductivity falls with temperature against a cold
  // board whose conductivity rises, each of constant specific heat, so
  // that the cells' heat capacities stay what they are; both surfaces
  // insulated. The heat flows from the one into the other.
  ProblemModel& m = Model();
  m.LayerCount = 2;
  SetLayer(1, 0.05, 2400, 1, 1000, 500);
  StoreLayerTable(m.ConductivityTable, 1, {{20, 2.0}, {500, 0.8}});
  SetLayer(2, 0.03, 600, 1, 1200, 20);
  StoreLayerTable(m.ConductivityTable, 2, {{20, 0.1}, {500, 0.5}});
  SetControl(60, 3600, 2);
  m.StabilityParameter = 3;
  bool stop = false;
  BuildLayerMesh(GetParam(), stop);
  ASSERT_FALSE(stop);
  const double before = StoredHeat();
  Run();
  EXPECT_NEAR(StoredHeat() / before, 1.0, 1e-9);
  EXPECT_GT(m.NodeTemperatures[m.NodeCount], 100.0) << "the board's back has warmed";
}

INSTANTIATE_TEST_SUITE_P(Schemes, LayerFaceTest,
                         ::testing::Values(Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit),
                         [](const auto& info) { return std::string(SchemeName(info.param)); });

}  // namespace
}  // namespace kalorvisto::test
