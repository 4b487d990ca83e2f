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

// Results as they were when the run wrote the air into the model. The
// lining has a radiation-only cavity whose layer holds a density of its own;
// the wall has a conducting cavity whose layer holds concrete. The explicit
// wall has no heat transfer at its surfaces or across its cavity (imposed
// fire side, emissions 0, an adiabatic back), so that its mesh is the one of
// the first table points.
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
                   {{1181.77637f, 1168.98376f, 338.142242f, 10.4291773f, 10.0046988f, 10.0f, 10.0000038f, 10.0002813f, 14.9642544f, 15.064764f},
      {1187.8407f, 1179.28101f, 585.624939f, 23.1062069f, 11.4166451f, 10.0033035f, 10.0009546f, 10.0102062f, 15.9373884f, 16.0186481f},
      {1031.15906f, 1027.14661f, 635.201843f, 46.249157f, 18.1835136f, 10.1492157f, 10.0084658f, 10.0425587f, 16.4958f, 16.5659485f},
      {871.727356f, 869.53949f, 588.12677f, 62.2711143f, 28.311945f, 10.935955f, 10.0417242f, 10.0972099f, 16.9001789f, 16.9622555f}}},
        GoldenCase{"LiningCrankNicolson", Problem::Lining, Scheme1D::CrankNicolson, 670,
                   {{1181.77869f, 1168.98767f, 338.165253f, 10.4245415f, 10.0045443f, 10.0f, 10.0000038f, 10.0002785f, 14.9642429f, 15.0647516f},
      {1187.8418f, 1179.28296f, 585.681458f, 23.1007099f, 11.4126215f, 10.0032463f, 10.0009499f, 10.0101833f, 15.937397f, 16.0186558f},
      {1031.16101f, 1027.14966f, 635.273865f, 46.2653122f, 18.1813126f, 10.1485786f, 10.008441f, 10.0425224f, 16.4957886f, 16.565937f},
      {871.729492f, 869.54248f, 588.18335f, 62.2787704f, 28.3155155f, 10.9347343f, 10.0416059f, 10.0971546f, 16.900156f, 16.9622345f}}},
        GoldenCase{"ConductingCavityImplicit", Problem::ConductingCavity, Scheme1D::Implicit, 390,
                   {{711.299805f, 702.48114f, 420.334015f, 156.955521f, 85.9219437f, 34.7029572f, 20.1352577f, 20.0372562f, 20.0007515f, 20.0007496f},
      {871.092224f, 864.202393f, 628.440002f, 351.125244f, 248.831863f, 118.750694f, 24.9990196f, 22.3564777f, 20.3274498f, 20.326479f},
      {953.424988f, 947.688232f, 747.535828f, 495.398804f, 391.97937f, 212.729568f, 44.748291f, 34.270462f, 23.7808189f, 23.7703037f},
      {1008.34509f, 1003.40204f, 829.062744f, 599.196716f, 496.659729f, 290.188782f, 82.3669586f, 60.7589264f, 35.2864876f, 35.2451248f}}},
        GoldenCase{"ConductingCavityCrankNicolson", Problem::ConductingCavity, Scheme1D::CrankNicolson, 390,
                   {{711.299988f, 702.481323f, 420.329468f, 156.936539f, 85.8992691f, 34.6879692f, 20.1347733f, 20.0370693f, 20.0007439f, 20.0007401f},
      {871.092163f, 864.202332f, 628.438477f, 351.116852f, 248.819275f, 118.738708f, 24.9956608f, 22.354311f, 20.3267899f, 20.3258228f},
      {953.424927f, 947.688232f, 747.535278f, 495.396179f, 391.975616f, 212.724167f, 44.7422409f, 34.2655716f, 23.7781334f, 23.7676258f},
      {1008.34528f, 1003.40228f, 829.06366f, 599.197815f, 496.660553f, 290.186493f, 82.3602448f, 60.7525406f, 35.2816315f, 35.2402802f}}},
        GoldenCase{"ConductingCavityExplicit", Problem::ConductingCavity, Scheme1D::Explicit, 225,
                   {{841.762695f, 826.745911f, 552.525208f, 231.631378f, 133.147873f, 65.3035965f, 20.1432705f, 20.0442066f, 20.0011272f, 20.0011234f},
      {945.323425f, 933.792908f, 716.285767f, 425.736359f, 317.426483f, 227.440704f, 22.6868916f, 21.3958664f, 20.2546425f, 20.2543907f},
      {1005.98767f, 996.602539f, 817.855591f, 571.168762f, 475.060577f, 388.749573f, 28.7668171f, 25.5254383f, 21.9542389f, 21.9532909f},
      {1049.03955f, 1041.3009f, 893.318848f, 686.063171f, 603.311584f, 523.705078f, 37.442646f, 32.258358f, 25.9919376f, 25.9901562f}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto::test
