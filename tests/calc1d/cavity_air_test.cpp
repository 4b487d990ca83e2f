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
// the wall's end time stays on in its last row), and the loop landing on
// the courses' turns with each scheme taking the courses at its step's
// ends, the implicit one at the end (which moved them by up to 0.29 °C,
// each row nearer the fine solution). The lining has a radiation-only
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
                   {{1181.828f, 1169.03979f, 338.381287f, 10.4155779f, 10.0045242f, 10.0f, 10.0000038f, 10.0002832f, 14.9641924f, 15.0647011f},
      {1187.86096f, 1179.30066f, 585.546387f, 22.9198761f, 11.3877649f, 10.0031986f, 10.0009546f, 10.0102043f, 15.9368887f, 16.018158f},
      {1031.25476f, 1027.24023f, 635.127075f, 45.9981995f, 18.0961819f, 10.1464176f, 10.0084467f, 10.0425529f, 16.4954624f, 16.5656166f},
      {871.815125f, 869.626038f, 588.154419f, 62.1745453f, 28.2138805f, 10.924778f, 10.0414181f, 10.0971689f, 16.89991f, 16.9619942f}}},
        GoldenCase{"LiningCrankNicolson", Problem::Lining, Scheme1D::CrankNicolson, 670,
                   {{1181.83093f, 1169.04468f, 338.466766f, 10.4114199f, 10.0043783f, 10.0f, 10.0000038f, 10.0002794f, 14.9646559f, 15.065156f},
      {1187.8623f, 1179.30286f, 585.612305f, 22.9150238f, 11.3842459f, 10.0031452f, 10.0009499f, 10.0101891f, 15.93713f, 16.0183945f},
      {1031.25647f, 1027.24268f, 635.170105f, 46.0002289f, 18.0927296f, 10.1458244f, 10.0084267f, 10.042532f, 16.4956055f, 16.5657578f},
      {871.816345f, 869.627686f, 588.174072f, 62.1768188f, 28.2131767f, 10.9234838f, 10.0413122f, 10.0971346f, 16.9000092f, 16.9620895f}}},
        GoldenCase{"ConductingCavityImplicit", Problem::ConductingCavity, Scheme1D::Implicit, 390,
                   {{711.309875f, 702.491943f, 420.364746f, 156.987885f, 85.9462967f, 34.7124901f, 20.1355362f, 20.0373478f, 20.0007553f, 20.0007515f},
      {871.093445f, 864.203857f, 628.449402f, 351.142273f, 248.849884f, 118.762619f, 25.0021992f, 22.3581982f, 20.327795f, 20.3268242f},
      {953.410706f, 947.673889f, 747.51886f, 495.380157f, 391.960632f, 212.717712f, 44.7492828f, 34.2712784f, 23.7812309f, 23.7707138f},
      {1008.33472f, 1003.3916f, 829.049438f, 599.180786f, 496.643494f, 290.178253f, 82.3666306f, 60.7591019f, 35.2869759f, 35.2456131f}}},
        GoldenCase{"ConductingCavityCrankNicolson", Problem::ConductingCavity, Scheme1D::CrankNicolson, 390,
                   {{711.310059f, 702.492126f, 420.360199f, 156.968903f, 85.9236221f, 34.6975021f, 20.1350517f, 20.037159f, 20.0007458f, 20.0007439f},
      {871.093445f, 864.203796f, 628.447876f, 351.133881f, 248.837296f, 118.750633f, 24.9988403f, 22.3560314f, 20.3271332f, 20.3261642f},
      {953.410645f, 947.673828f, 747.51825f, 495.377533f, 391.956879f, 212.712296f, 44.7432327f, 34.2663918f, 23.7785397f, 23.7680302f},
      {1008.3349f, 1003.39185f, 829.050354f, 599.181946f, 496.644318f, 290.175964f, 82.3599091f, 60.7527161f, 35.2821083f, 35.2407608f}}},
        GoldenCase{"ConductingCavityExplicit", Problem::ConductingCavity, Scheme1D::Explicit, 225,
                   {{841.795898f, 826.780212f, 552.577087f, 231.683502f, 133.189972f, 65.3324509f, 20.1434422f, 20.0442696f, 20.0011311f, 20.0011272f},
      {945.340027f, 933.810059f, 716.312744f, 425.772919f, 317.464874f, 227.478729f, 22.6878757f, 21.3964634f, 20.2548065f, 20.2545567f},
      {1005.98767f, 996.602539f, 817.855591f, 571.168762f, 475.060577f, 388.749573f, 28.7668171f, 25.5254383f, 21.9542389f, 21.9532909f},
      {1049.03955f, 1041.3009f, 893.318848f, 686.063171f, 603.311584f, 523.705078f, 37.442646f, 32.258358f, 25.9919376f, 25.9901562f}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto::test
