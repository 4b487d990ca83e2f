// The smallest meshes: two or three nodes along every axis, in every
// combination and every scheme, three nodes made of one block or of two
// blocks of one interval each. Every run must end, and its result must be
// the one-dimensional heating of the wall it stands for.
#include <algorithm>
#include <string>
#include <vector>

#include "calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

struct AxisKind {
  const char* name;
  Axis axis;
};
const std::vector<AxisKind> kAxisKinds = {
    {"2", {{0.02}, {1}}},
    {"3", {{0.02}, {2}}},
    {"1+1", {{0.01, 0.01}, {1, 1}}},
};

class SmallMeshTest : public Calc3DSchemeTest {
 protected:
  // The index of node (i, j, k) along `axis`.
  static int Along(int axis, int i, int j, int k) { return axis == 0 ? i : axis == 1 ? j : k; }
};

// Convection to air at 100 °C on the first face of one axis, every other
// face virtual, a temperature-dependent material: after 10 minutes every
// plane parallel to the loaded face is uniform, lies between the start and
// the air temperature and is no warmer than the plane before it, and the
// profile along the loaded axis does not depend on the nodes across it;
// after ten hours the block has taken the air temperature.
TEST_P(SmallMeshTest, EveryCombinationEndsWithTheWallsHeating) {
  const int method = GetParam();
  for (int loaded = 0; loaded < 3; ++loaded) {
    for (const AxisKind& along : kAxisKinds) {
      std::vector<double> profile;  // of the first mesh with this loaded axis and axis kind
      for (const AxisKind& a : kAxisKinds)
        for (const AxisKind& b : kAxisKinds) {
          // a and b are the other two axes in order x, y, z.
          const Axis* axes[3];
          axes[loaded] = &along.axis;
          axes[loaded == 0 ? 1 : 0] = &a.axis;
          axes[loaded == 2 ? 1 : 2] = &b.axis;
          SetUp();
          SetMesh(*axes[0], *axes[1], *axes[2]);
          const TData3D& d = Model().Data3D;
          SCOPED_TRACE(std::string("axis ") + "xyz"[loaded] + " loaded, nodes " + (loaded == 0 ? along : a).name +
                       " x " + (loaded == 1 ? along : loaded == 0 ? a : b).name + " x " +
                       (loaded == 2 ? along : b).name);
          AddCategory(2300, {{20, 1.6}, {100, 1.4}}, {{20, 900}, {100, 1000}}, 20);
          const int face = loaded == 0 ? 2 : loaded == 1 ? 4 : 0;
          SetConstant(face, 100, 25, false);
          ProblemModel& m = Model();
          m.CalculationMethod = method;
          m.OutputTimeCount = 2;
          m.OutputTimes[1] = 10;
          m.OutputTimes[2] = 600;
          m.TimeStepCount = 600;
          if (method == kMethodExplicit3D) {
            m.TimeStepCount = 2400;
            ASSERT_LE(StableExplicitTimeStepCount3D(), m.TimeStepCount);
          }
          ASSERT_NO_FATAL_FAILURE(RunOk());

          // Every scheme is exact across the heated direction here.
          const double across = 1e-9;
          const int n = loaded == 0 ? d.NX : loaded == 1 ? d.NY : d.NZ;
          std::vector<double> lo(n + 1, 1e300), hi(n + 1, -1e300);
          for (int i = 1; i <= d.NX; ++i)
            for (int j = 1; j <= d.NY; ++j)
              for (int k = 1; k <= d.NZ; ++k) {
                const int q = Along(loaded, i, j, k);
                const double t = d.TN3D[1][P(i, j, k)];
                lo[q] = std::min(lo[q], t);
                hi[q] = std::max(hi[q], t);
                EXPECT_NEAR(d.TN3D[2][P(i, j, k)], 100.0, 0.01) << i << "," << j << "," << k;
              }
          std::vector<double> plane(n + 1);
          for (int q = 1; q <= n; ++q) {
            EXPECT_LT(hi[q] - lo[q], across) << "plane " << q;
            plane[q] = lo[q];
            EXPECT_GT(plane[q], 20.0) << "plane " << q;
            EXPECT_LT(plane[q], 100.0) << "plane " << q;
            if (q > 1) EXPECT_LE(plane[q], plane[q - 1]) << "plane " << q;
          }
          if (profile.empty()) {
            profile = plane;
            continue;
          }
          for (int q = 1; q <= n; ++q) EXPECT_NEAR(plane[q], profile[q], 1e-6) << "plane " << q;
        }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, SmallMeshTest,
                         ::testing::Values(kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn),
                         [](const ::testing::TestParamInfo<int>& info) { return MethodName(info.param); });

}  // namespace
}  // namespace kalorvisto::test
