// The rest of a partly loaded face exchanges with its own air through its
// own transition coefficient, in every scheme, while the loaded part keeps
// the fire's. A slab 0.2 m deep, x = 0 loaded on y 0 .. 0.3 of 0.6 (ISO 834,
// alpha 25, radiation 0.7), the rest in air of 500 °C: far from the border
// of the part each side of the face is the 1D wall of its own load.
#include "calc3d_fixture.h"
#include "wall1d_reference.h"

namespace kalorvisto::test {
namespace {

const std::vector<TablePair> kLambda = {{20, 1.6}, {600, 1.0}, {1200, 0.6}};
const std::vector<TablePair> kHeat = {{20, 900}, {1200, 1100}};

class RestAreaTransitionTest : public Calc3DSchemeTest {
 protected:
  static void PartlyLoadedSlab(double restAlpha) {
    SetMesh({{0.2}, {40}}, {{0.6}, {12}}, {{0.01}, {1}});
    AddCategory(2300, kLambda, kHeat, 20);
    SetIso(2, 25);
    TData3D& d = Model().Data3D;
    d.BrandInclBoltzMannStraling[2] = true;
    d.EmissieOpp[2] = 0.7;
    // The part from y = 0 to 0.3 (nodes j = 1 .. 7) over the whole depth
    // along z.
    const double a[5] = {0, 0, 0, 0.5, 0.5}, b[5] = {0, 0, 1, 1, 0};
    for (int c = 1; c <= 4; ++c) {
      d.Alfa[c][2] = a[c];
      d.Beta[c][2] = b[c];
    }
    d.RestVanDeRand[2] = 0;
    d.TempLucht[2] = 500;
    d.Alpha[2] = restAlpha;
  }
};

// At 60 minutes the rest's face node stands within 1.5 °C of the wall in air
// of 500 °C at alpha 4 at every depth, more than 100 °C below the same wall
// at the fire's alpha 25 (what it used to take); the loaded part stands at
// the fire wall's temperatures, whatever the rest's coefficient.
TEST_P(RestAreaTransitionTest, TheRestTakesItsOwnTransitionCoefficient) {
  static const WallProfile fire =
      WallProfiles({{0.2, 2300, kLambda, kHeat}}, {kCourseISO834, 20, 25, 0.7}, 60, 1, 20000)[0];
  static const WallProfile restOwn =
      WallProfiles({{0.2, 2300, kLambda, kHeat}}, {kCourseConstant, 500, 4, 0}, 60, 1, 20000)[0];
  static const WallProfile restAtFireAlpha =
      WallProfiles({{0.2, 2300, kLambda, kHeat}}, {kCourseConstant, 500, 25, 0}, 60, 1, 20000)[0];
  ASSERT_FALSE(::testing::Test::HasFailure());
  ASSERT_GT(restAtFireAlpha(0) - restOwn(0), 100.0);
  for (double restAlpha : {4.0, 25.0}) {
    SetUp();
    PartlyLoadedSlab(restAlpha);
    SetControl(GetParam(), 60, 600);
    if (GetParam() == kMethodExplicit3D) Model().TimeStepCount = StableExplicitTimeStepCount3D();
    ASSERT_NO_FATAL_FAILURE(RunOk());
    const TData3D& d = Model().Data3D;
    const WallProfile& rest = restAlpha == 4.0 ? restOwn : restAtFireAlpha;
    for (int i = 1; i <= d.NX; ++i) {
      const double depth = Coord(i, 1, 1).x;
      for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(Last(i, 1, k), fire(depth), 1.5) << "loaded, alpha " << restAlpha << " depth " << depth;
        EXPECT_NEAR(Last(i, 13, k), rest(depth), 1.5) << "rest, alpha " << restAlpha << " depth " << depth;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, RestAreaTransitionTest,
                         ::testing::Values(kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn),
                         [](const auto& info) { return std::string(MethodName(info.param)); });

}  // namespace
}  // namespace kalorvisto::test
