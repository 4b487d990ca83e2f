// A face loaded on part of its surface: the fire reaches exactly the nodes of
// the loaded quadrilateral, the rest of the face takes its own condition.
#include "calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

class PartialFaceTest : public Calc3DSchemeTest {
 protected:
  void SetUp() override {
    Calc3DSchemeTest::SetUp();
    // 1.0 m along X in steps of 0.1; a slow material, so that little heat
    // travels sideways in an hour.
    SetMesh({{1.0}, {10}}, {{0.2}, {4}}, {{0.2}, {4}});
    const int c = AddCategory(2300, 0.1, 900, 20);
    AssignCategories([c](int, int, int) { return c; });
    SetConstant(0, 1000, 50, false);
    // Face 0 (z-min) loaded for x in [0.05, 0.55] and y in [0.02, 0.18]: the
    // nodes x = 0.1 .. 0.5, y = 0.05 .. 0.15 lie inside, none on its edges.
    TData3D& d = Model().Data3D;
    const double a[5] = {0, 0.05, 0.05, 0.55, 0.55}, b[5] = {0, 0.1, 0.9, 0.9, 0.1};
    for (int k = 1; k <= 4; ++k) {
      d.Alfa[k][0] = a[k];
      d.Beta[k][0] = b[k];
    }
    SetControl(GetParam(), 60, 120);
  }
};

TEST_P(PartialFaceTest, OnlyTheLoadedPartGetsTheFire) {
  Model().Data3D.RestVanDeRand[0] = 2;  // virtual through edge
  RunOk();
  const TData3D& d = Model().Data3D;
  for (int j = 2; j <= 4; ++j)
    for (int i = 2; i <= 6; ++i) EXPECT_GT(Last(i, j, 1), 300.0) << "x = " << Coord(i, j, 1).x;
  for (int j = 1; j <= d.NY; ++j)
    for (int i = 9; i <= d.NX; ++i) EXPECT_LT(Last(i, j, 1), 21.0) << "x = " << Coord(i, j, 1).x;
  // Beside the part along y, sideways conduction only.
  for (int i = 2; i <= 6; ++i) EXPECT_LT(Last(i, 1, 1), Last(i, 3, 1) - 200.0);
}

TEST_P(PartialFaceTest, TheRestOfTheFaceTakesItsOwnAirTemperature) {
  TData3D& d = Model().Data3D;
  d.RestVanDeRand[0] = 0;
  d.TempLucht[0] = 200;
  d.Alpha[0] = 50;
  RunOk();
  for (int j = 1; j <= d.NY; ++j)
    for (int i = 9; i <= d.NX; ++i) {
      EXPECT_GT(Last(i, j, 1), 100.0) << "x = " << Coord(i, j, 1).x;
      EXPECT_LT(Last(i, j, 1), 200.5) << "x = " << Coord(i, j, 1).x;
    }
  EXPECT_GT(Last(3, 3, 1), 300.0);
}

INSTANTIATE_TEST_SUITE_P(Schemes, PartialFaceTest,
                         ::testing::Values(kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn),
                         [](const auto& info) { return std::string(MethodName(info.param)); });

}  // namespace
}  // namespace kalorvisto::test
