// The fine solution of the 3D balance on the user's mesh (mesh_reference3d.h)
// against the schemes at a fine step on a small block that has what the
// error estimate's loads leave out: two materials with a link between them,
// uneven spacings with a block join, partly loaded faces with each kind of
// rest area (air, a fixed temperature, a virtual edge) and a node on the
// loaded part's border, radiation in a loaded part only, imposed faces that
// meet, and every course the reference writes out. The schemes' remaining
// difference is their first-order time error: it halves with twice the
// steps, which a system that differed would not do.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "calc3d/mesh_reference3d.h"
#include "calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

constexpr double kMinutes = 40;
constexpr int kRows = 4;

class MeshReference3DTest : public Calc3DTest {
 public:
  // 0.08 x 0.04 x 0.08 m: along x 10 mm to 0.03 m, then 25 mm; along z
  // 10 mm to 0.02 m, then 20 mm. Concrete up to x = 0.03, a light mortar
  // beyond.
  static void Build() {
    ResetToEmptyProblem();
    RecordedMessages().clear();
    SetMesh({{0.03, 0.05}, {3, 2}}, {{0.04}, {2}}, {{0.02, 0.06}, {2, 3}});
    AddCategory(2300, {{20, 1.95}, {500, 1.2}, {1200, 0.6}}, {{20, 900}, {100, 900}, {200, 1000}, {400, 1100}},
                20);
    AddCategory(600, {{20, 0.45}, {1200, 0.25}}, {{20, 1000}, {1200, 1200}}, 20);
    AssignCategories([](int i, int, int) { return i <= 4 ? 1 : 2; });
    TData3D& d = Model().Data3D;
    auto part = [&](int f, std::array<double, 4> a, std::array<double, 4> b, int rest) {
      for (int c = 1; c <= 4; ++c) {
        d.Alfa[c][f] = a[c - 1];
        d.Beta[c][f] = b[c - 1];
      }
      d.RestVanDeRand[f] = static_cast<uint8_t>(rest);
    };
    // z-min: ISO 834 with radiation on x <= 0.03 (the node at 0.03 on the
    // border), the rest in air at 20 °C through alpha 8.
    SetIso(0, 25);
    d.BrandInclBoltzMannStraling[0] = true;
    d.EmissieOpp[0] = 0.8;
    part(0, {0, 0, 0.375, 0.375}, {0, 1, 1, 0}, 0);
    d.Alpha[0] = 8;
    d.TempLucht[0] = 20;
    // z-max: a constant 300 °C on x >= 0.04, the rest a virtual edge.
    SetConstant(1, 300, 9, false);
    part(1, {0.5, 0.5, 1, 1}, {0, 1, 1, 0}, 2);
    // x-min imposed: a table rising to 600 °C at 5 minutes; y-min imposed
    // at a constant 100 °C; their edge takes the mean.
    SetConstant(2, 20, 0, true);
    TTempRandvoorwaarden& table = Face(2);
    table.TEMPVERLOOP = kCourseTable;
    table.WillekeurigTempVerloop.NPUNTENL = 3;
    for (auto [q, t, v] : std::vector<std::tuple<int, double, double>>{{1, 0, 20}, {2, 5, 600}, {3, 60, 600}}) {
      table.WillekeurigTempVerloop.XBRANDL[q] = t;
      table.WillekeurigTempVerloop.YBRANDL[q] = v;
    }
    SetConstant(4, 100, 0, true);
    // x-max: a block of 800 °C for 20 minutes (alpha 10) on z <= 0.04, the
    // rest held at 50 °C.
    SetConstant(3, 20, 10, false);
    Face(3).TEMPVERLOOP = kCourseBlock;
    Face(3).LUCHTTEMP = 800;
    Face(3).BlokvormigTempVerloop.Qduur = 20;
    part(3, {0, 0, 1, 1}, {0, 0.5, 0.5, 0}, 1);
    d.TempVast[3] = 50;
  }
  static double LargestDifference(const TPlotTempArray& a, const TPlotTempArray& b) {
    double d = 0;
    for (size_t o = 1; o < a.size(); ++o)
      for (size_t p = 1; p < a[o].size(); ++p) d = std::max(d, std::fabs(a[o][p] - b[o][p]));
    return d;
  }
};

TEST_F(MeshReference3DTest, SchemesAtFineStepsApproachTheReferenceAtFirstOrder) {
  Build();
  SetControl(kMethodLOD, kMinutes, 1000, kRows);
  const MeshReference3D coarse = SolveMeshReference3D(1);
  const MeshReference3D reference = SolveMeshReference3D(2);
  ASSERT_LT(LargestDifference(reference.rows, coarse.rows), 0.01) << "the reference has not converged";
  for (int method : {kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn}) {
    double error[2] = {};
    for (int s = 0; s < 2; ++s) {
      Build();
      SetControl(method, kMinutes, 4000 << s, kRows);
      ASSERT_NO_FATAL_FAILURE(RunOk()) << MethodName(method);
      error[s] = LargestDifference(Model().Data3D.TN3D, reference.rows);
    }
    EXPECT_LT(error[1], 0.2) << MethodName(method);
    EXPECT_NEAR(error[1], 0.5 * error[0], 0.1 * error[0] + 0.01) << MethodName(method);
  }
}

}  // namespace
}  // namespace kalorvisto::test
