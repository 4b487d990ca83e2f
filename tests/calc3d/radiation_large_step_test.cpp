// The radiation between fire and surface in the implicit schemes at the
// large time steps they are chosen for: taken at the end of the sweep normal
// to the face, solved until its linearisation holds, a face follows the fire
// at a few dozen steps as closely as at thousands, and a light material under
// strong radiation settles at the fire instead of running past it or
// swinging about it. Checked against the 1D wall of the same material and
// load, and against the physical bound: no node is hotter than the fire or
// colder than the start.
#include <cmath>

#include "calc3d_fixture.h"
#include "wall1d_reference.h"

namespace kalorvisto::test {
namespace {

double IsoGas(double minutes) { return 20 + 149.8315963 * std::log(8.0 * minutes + 1.0); }

// The depth of node i below face 2 (x = 0).
double Depth(int i) { return Model().Data3D.RasterCoordinaten[i - 1][0][0].x; }

struct LargeStepCase {
  int method;
  int steps;
  double tolerance = 0;  // [°C]
};

std::string CaseName(const ::testing::TestParamInfo<LargeStepCase>& info) {
  return std::string(MethodName(info.param.method)) + "_" + std::to_string(info.param.steps) + "Steps";
}

// A concrete-like slab 0.2 m deep on a 5 mm mesh, ISO 834 with radiation
// 0.7 on x = 0 for 120 minutes, the other faces virtual.
const std::vector<TablePair> kSlabLambda = {{20, 1.6}, {600, 1.0}, {1200, 0.6}};
const std::vector<TablePair> kSlabHeat = {{20, 900}, {1200, 1100}};

class RadiatingSlabAtLargeStepsTest : public Calc3DTest, public ::testing::WithParamInterface<LargeStepCase> {};

// At 140 steps the face used to run to 1360 °C under a fire of 1049 °C, with
// a zig-zag through the depth; 160 steps were right. Now every row at 30,
// 60, 90 and 120 minutes lies within 2 °C of the 1D wall at every depth at
// 140 and 160 steps (within 8 °C at 20 steps of 6 minutes, the most at 30
// minutes, 10 to 30 mm deep), and within the fire and the start
// temperature.
TEST_P(RadiatingSlabAtLargeStepsTest, FollowsTheOneDimensionalWallAndStaysBelowTheFire) {
  static const std::vector<WallProfile> wall =
      WallProfiles({{0.2, 2300, kSlabLambda, kSlabHeat}}, {kCourseISO834, 20, 25, 0.7}, 120, 4, 20000);
  ASSERT_FALSE(::testing::Test::HasFailure());
  SetUp();  // the reference left a 1D problem behind
  SetMesh({{0.2}, {40}}, {{0.01}, {1}}, {{0.01}, {1}});
  AddCategory(2300, kSlabLambda, kSlabHeat, 20);
  SetIso(2, 25);
  Model().Data3D.BrandInclBoltzMannStraling[2] = true;
  Model().Data3D.EmissieOpp[2] = 0.7;
  SetControl(GetParam().method, 120, GetParam().steps, 4);
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TData3D& d = Model().Data3D;
  for (int r = 1; r <= 4; ++r) {
    const double gas = IsoGas(30.0 * r);
    for (int i = 1; i <= d.NX; ++i)
      for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 2; ++k) {
          const double T = d.TN3D[r][P(i, j, k)];
          ASSERT_NEAR(T, wall[r - 1](Depth(i)), GetParam().tolerance) << "row " << r << " node " << i << "," << j << "," << k;
          ASSERT_LE(T, gas) << "row " << r << " node " << i;
          ASSERT_GE(T, 20.0) << "row " << r << " node " << i;
        }
  }
  // Through the depth the temperature falls, without a zig-zag.
  for (int i = 2; i <= d.NX; ++i) EXPECT_LE(Last(i, 1, 1), Last(i - 1, 1, 1)) << i;
}

INSTANTIATE_TEST_SUITE_P(SchemesAndSteps, RadiatingSlabAtLargeStepsTest,
                         ::testing::Values(LargeStepCase{kMethodLOD, 20, 8}, LargeStepCase{kMethodLOD, 140, 2},
                                           LargeStepCase{kMethodLOD, 160, 2},
                                           LargeStepCase{kMethodDouglasGunn, 20, 8},
                                           LargeStepCase{kMethodDouglasGunn, 140, 2},
                                           LargeStepCase{kMethodDouglasGunn, 160, 2}),
                         CaseName);

// A light insulation (rho 150, c 1000, lambda 0.1 to 0.2) 50 mm deep on a
// 2 mm mesh under a constant 1200 °C with emissivity 1 for 60 minutes: its
// face heats within seconds. Douglas-Gunn at 5000 steps used to swing
// between 1658 and 286 °C from one output to the next, LOD at 7000 steps to
// stand at 1443 °C. Now the face rises towards the fire from output to
// output and never passes it, and every node lies within 1.5 °C of the 1D
// wall at each of the six outputs.
const std::vector<TablePair> kInsulationLambda = {{20, 0.1}, {1200, 0.2}};
const std::vector<TablePair> kInsulationHeat = {{20, 1000}};

class RadiatedInsulationTest : public Calc3DTest, public ::testing::WithParamInterface<LargeStepCase> {};

TEST_P(RadiatedInsulationTest, SettlesAtTheFireWithoutPassingIt) {
  static const std::vector<WallProfile> wall = WallProfiles(
      {{0.05, 150, kInsulationLambda, kInsulationHeat}}, {kCourseConstant, 1200, 25, 1.0}, 60, 6, 20000);
  ASSERT_FALSE(::testing::Test::HasFailure());
  SetUp();
  SetMesh({{0.05}, {25}}, {{0.01}, {1}}, {{0.01}, {1}});
  AddCategory(150, kInsulationLambda, kInsulationHeat, 20);
  SetConstant(2, 1200, 25, false);
  Model().Data3D.BrandInclBoltzMannStraling[2] = true;
  Model().Data3D.EmissieOpp[2] = 1.0;
  SetControl(GetParam().method, 60, GetParam().steps, 6);
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TData3D& d = Model().Data3D;
  double previous = 20;
  for (int r = 1; r <= 6; ++r) {
    const double face = d.TN3D[r][P(1, 1, 1)];
    EXPECT_GE(face, previous) << "row " << r;
    EXPECT_LE(face, 1200.0) << "row " << r;
    previous = face;
    for (int i = 1; i <= d.NX; ++i)
      ASSERT_NEAR(d.TN3D[r][P(i, 2, 2)], wall[r - 1](Depth(i)), 1.5) << "row " << r << " node " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(SchemesAndSteps, RadiatedInsulationTest,
                         ::testing::Values(LargeStepCase{kMethodLOD, 5000}, LargeStepCase{kMethodLOD, 7000},
                                           LargeStepCase{kMethodDouglasGunn, 5000},
                                           LargeStepCase{kMethodDouglasGunn, 7000}),
                         CaseName);

}  // namespace
}  // namespace kalorvisto::test
