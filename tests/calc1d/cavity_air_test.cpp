// A cavity is calculated with air while the layer keeps what was typed for
// it: a run leaves the model's tables, counts and density of a cavity as
// they were, and the results are those of the air.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/lining_fixture.h"
#include "calc1d/thermal_layers.h"
#include "platform/progress.h"

namespace kalorvisto::test {
namespace {

class CavityAirTest : public LiningTest, public ::testing::WithParamInterface<Scheme1D> {
 protected:
  // The lining's cavity with data of its own, as a layer holds them when it
  // was material before it became a cavity: three conductivity points, two
  // specific-heat points, a density.
  static void TypeOwnCavityData(int l) {
    ProblemModel& m = Model();
    m.ConductivityTable.Count[l] = 3;
    m.ConductivityTable.Point(l, 1) = {20, 1.6};
    m.ConductivityTable.Point(l, 2) = {500, 1.1};
    m.ConductivityTable.Point(l, 3) = {1000, 0.7};
    m.HeatCapacityTable.Count[l] = 2;
    m.HeatCapacityTable.Point(l, 1) = {20, 900};
    m.HeatCapacityTable.Point(l, 2) = {1000, 1100};
    m.LayerDensity[l] = 2300;
  }
};

TEST_P(CavityAirTest, ARunLeavesTheCavityAsTyped) {
  for (const bool radiationOnly : {true, false}) {
    SetUpLining(6000);
    Model().StabilityParameter = 4;
    Model().CavityProperties.RadiationOnly[3] = radiationOnly;
    TypeOwnCavityData(3);
    const ProblemModel before = Model();
    RunLining(GetParam());
    ASSERT_FALSE(Model().StopRequested) << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
    const ProblemModel& m = Model();
    EXPECT_EQ(m.ConductivityTable.Count, before.ConductivityTable.Count) << radiationOnly;
    EXPECT_EQ(m.HeatCapacityTable.Count, before.HeatCapacityTable.Count) << radiationOnly;
    EXPECT_EQ(m.ConductivityTable.Block, before.ConductivityTable.Block) << radiationOnly;
    EXPECT_EQ(m.HeatCapacityTable.Block, before.HeatCapacityTable.Block) << radiationOnly;
    EXPECT_EQ(m.LayerDensity, before.LayerDensity) << radiationOnly;
    EXPECT_EQ(m.LayerCavity, before.LayerCavity) << radiationOnly;
    EXPECT_EQ(m.CavityProperties, before.CavityProperties) << radiationOnly;
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, CavityAirTest,
                         ::testing::Values(Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit),
                         [](const auto& info) { return std::string(SchemeName(info.param)); });

// What the calculation takes for a cavity: air, one point each at the
// temperature of the layer's first point; every other layer as typed.
TEST_F(CavityAirTest, TheCalculationTakesAirForACavity) {
  SetUpLining(6000);
  TypeOwnCavityData(3);
  const ThermalLayers t = CalculationThermalLayers();
  EXPECT_EQ(t.Conductivity.Count[3], 1);
  EXPECT_EQ(t.HeatCapacity.Count[3], 1);
  EXPECT_EQ(t.Conductivity.Point(3, 1).T, 20);
  EXPECT_EQ(t.Conductivity.Point(3, 1).V, 0.024);
  EXPECT_EQ(t.HeatCapacity.Point(3, 1).V, 1000);
  EXPECT_EQ(t.Density[3], 1.29);
  EXPECT_EQ(InterpolateLayerTable(t.Conductivity, 3, 600.0), 0.024);
  for (int l : {1, 2, 4}) {
    EXPECT_EQ(t.Density[l], Model().LayerDensity[l]) << l;
    EXPECT_EQ(t.Conductivity.Count[l], Model().ConductivityTable.Count[l]) << l;
    EXPECT_EQ(t.Conductivity.Point(l, 2).V, Model().ConductivityTable.Point(l, 2).V) << l;
  }
}

// Results as they were when the run wrote the air into the model, with the
// radiation of the implicit and Crank-Nicolson schemes taken at the step's
// end (which moved them by up to 0.17 °C), and each layer face's cell made
// of the half intervals of both layers beside it (which moved the lining's
// board and its face by up to 0.24 °C, and the Crank-Nicolson right
// surface, whose conduction is now half old and half new as its
// neighbour's, by 3e-4 °C), and each row taken at the end of the step that
// reaches its output time where it lies on a step's end, not one step
// later (which moved them by up to 0.1 °C, and the fire curve that lasts to
// the wall's end time stays on in its last row). The lining has a radiation-only
// cavity whose layer holds a density of its own; the wall has a conducting
// cavity whose layer holds concrete. The explicit wall has no heat transfer
// at its surfaces or across its cavity (imposed fire side, emissions 0, an
// adiabatic back), so that its mesh is the one of the first table points.
enum class Problem { Lining, ConductingCavity };

struct GoldenCase {
  const char* name;
  Problem problem;
  Scheme1D scheme;
  int nodes;
  std::vector<std::vector<float>> rows;  // per output time, at the nodes of GoldenNodes
};

std::vector<int> GoldenNodes(int N) { return {1, 2, N / 10, N / 4, N / 3, N / 2, 2 * N / 3, 3 * N / 4, N - 1, N}; }

class CavityGoldenTest : public LiningTest, public ::testing::WithParamInterface<GoldenCase> {
 protected:
  static void SetUpConductingCavity(Scheme1D s) {
    ProblemModel& m = Model();
    const bool exchange = s != Scheme1D::Explicit;
    SetLayer(1, 0.1, 2400, 1.6, 1000, 20);
    SetLayer(2, 0.01, 2400, 1.6, 1000, 20);
    m.LayerCavity[2] = true;
    m.CavityProperties.RadiationOnly[2] = false;
    m.CavityProperties.EmissionLeft[2] = m.CavityProperties.EmissionRight[2] = exchange ? 0.8 : 0.0;
    SetLayer(3, 0.1, 2400, 1.6, 1000, 20);
    m.LayerCount = 3;
    auto& left = m.BoundaryConditions[0];
    left.TEMPVERLOOP = kCourseISO834;
    left.IsoQDUUR = 120;
    left.Alfa = 25;
    left.DirectOpgelegdeTemp = !exchange;
    m.FlameRadiationLeft = exchange;
    m.SurfaceEmissivityLeft = 0.7;
    m.FlameEmissivityLeft = 1.0;
    m.BoundaryConditions[1].Alfa = exchange ? 8 : 0;
    SetControl(120, 18000, 4);
    m.StabilityParameter = 3;
  }
};

TEST_P(CavityGoldenTest, ResultsAsBefore) {
  const GoldenCase& c = GetParam();
  if (c.problem == Problem::Lining) {
    SetUpLining(6000);
    Model().LayerDensity[3] = 2400;
  } else {
    SetUpConductingCavity(c.scheme);
  }
  RunLining(c.scheme);
  ASSERT_FALSE(Model().StopRequested) << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
  ASSERT_EQ(Model().NodeCount, c.nodes);
  const std::vector<int> nodes = GoldenNodes(c.nodes);
  for (std::size_t k = 0; k < c.rows.size(); ++k)
    for (std::size_t p = 0; p < nodes.size(); ++p)
      EXPECT_FLOAT_EQ(Model().Temperatures1D[k + 1][nodes[p]], c.rows[k][p]) << "output " << k + 1 << " node " << nodes[p];
}

INSTANTIATE_TEST_SUITE_P(
    Problems, CavityGoldenTest,
    ::testing::Values(
        GoldenCase{"LiningImplicit", Problem::Lining, Scheme1D::Implicit, 670,
                   {{1181.82019f, 1169.02649f, 338.095673f, 10.4135542f, 10.0044889f, 10.0f, 10.0000038f, 10.0002832f, 14.9641924f, 15.0647011f},
      {1187.85901f, 1179.29712f, 585.459106f, 22.9061947f, 11.3852272f, 10.0031862f, 10.0009546f, 10.0102043f, 15.9368887f, 16.018158f},
      {1031.36084f, 1027.34473f, 635.137451f, 45.9823151f, 18.090023f, 10.1461735f, 10.0084448f, 10.0425529f, 16.4954624f, 16.5656166f},
      {871.921448f, 869.731384f, 588.200317f, 62.1682968f, 28.2073517f, 10.9239368f, 10.0413914f, 10.0971651f, 16.89991f, 16.9619942f}}},
        GoldenCase{"LiningCrankNicolson", Problem::Lining, Scheme1D::CrankNicolson, 670,
                   {{1181.82239f, 1169.03027f, 338.118866f, 10.4089994f, 10.0043392f, 10.0f, 10.0000038f, 10.0002794f, 14.9642086f, 15.0647078f},
      {1187.85999f, 1179.29895f, 585.506897f, 22.8974667f, 11.3810444f, 10.00313f, 10.0009499f, 10.0101862f, 15.9368591f, 16.0181236f},
      {1031.3623f, 1027.34692f, 635.176453f, 45.9796143f, 18.0848541f, 10.1455173f, 10.0084219f, 10.0425243f, 16.495409f, 16.5655613f},
      {871.922485f, 869.732849f, 588.219849f, 62.1687355f, 28.2048149f, 10.9224138f, 10.041275f, 10.0971193f, 16.8998489f, 16.9619312f}}},
        GoldenCase{"ConductingCavityImplicit", Problem::ConductingCavity, Scheme1D::Implicit, 390,
                   {{711.253296f, 702.434753f, 420.297333f, 156.939117f, 85.9132614f, 34.7006378f, 20.1353455f, 20.0372849f, 20.0007534f, 20.0007496f},
      {871.070068f, 864.180115f, 628.416626f, 351.105103f, 248.814301f, 118.740784f, 24.9997883f, 22.3569164f, 20.3275471f, 20.3265762f},
      {953.396179f, 947.65918f, 747.497314f, 495.352905f, 391.933105f, 212.698517f, 44.7427979f, 34.2670631f, 23.7797394f, 23.7692261f},
      {1008.3244f, 1003.38116f, 829.034241f, 599.16156f, 496.624146f, 290.162903f, 82.3566589f, 60.7516479f, 35.2832603f, 35.2419052f}}},
        GoldenCase{"ConductingCavityCrankNicolson", Problem::ConductingCavity, Scheme1D::CrankNicolson, 390,
                   {{711.253479f, 702.434937f, 420.292786f, 156.920151f, 85.8905869f, 34.6856499f, 20.134861f, 20.0370979f, 20.0007439f, 20.000742f},
      {871.070007f, 864.180054f, 628.415039f, 351.09671f, 248.801697f, 118.728798f, 24.9964314f, 22.3547478f, 20.3268757f, 20.3259068f},
      {953.396118f, 947.659119f, 747.496704f, 495.350281f, 391.929352f, 212.693115f, 44.7367439f, 34.2621613f, 23.7769623f, 23.7664528f},
      {1008.32458f, 1003.38135f, 829.035156f, 599.162659f, 496.624969f, 290.160583f, 82.3499069f, 60.7452011f, 35.2781181f, 35.2367744f}}},
        GoldenCase{"ConductingCavityExplicit", Problem::ConductingCavity, Scheme1D::Explicit, 225,
                   {{841.762695f, 826.745911f, 552.525208f, 231.631378f, 133.147873f, 65.3035965f, 20.1432705f, 20.0442066f, 20.0011272f, 20.0011234f},
      {945.323425f, 933.792908f, 716.285767f, 425.736359f, 317.426483f, 227.440704f, 22.6868916f, 21.3958664f, 20.2546425f, 20.2543907f},
      {1005.97656f, 996.591003f, 817.836426f, 571.140198f, 475.028931f, 388.716522f, 28.7651424f, 25.5242119f, 21.9536171f, 21.9526672f},
      {1049.03125f, 1041.29224f, 893.304138f, 686.040466f, 603.286072f, 523.67804f, 37.4404945f, 32.2566147f, 25.9907665f, 25.988987f}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto::test
