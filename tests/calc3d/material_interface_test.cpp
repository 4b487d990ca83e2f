// Where two materials meet, and where a conductivity changes with the
// temperature, the three schemes must discretise the one heat equation the
// same way: every link between two nodes carries one heat flow that the one
// node loses and the other gains, and every node holds heat with its own
// capacity. Then they agree with each other on any step count they are
// stable and accurate at, a mesh refined gives nearly the same answer, and a
// layered block gives the temperatures of the same wall in 1D.
#include <algorithm>
#include <array>
#include <cstdio>

#include "calc1d/calc1d.h"
#include "calc3d_fixture.h"
#include "wall1d_reference.h"

namespace kalorvisto::test {
namespace {

// Concrete and steel with temperature-dependent tables, roughly those of
// the Eurocodes.
const std::vector<TablePair> kConcreteLambda = {{20, 1.951}, {200, 1.553}, {400, 1.191}, {600, 0.915},
                                                {800, 0.724}, {1000, 0.619}, {1200, 0.600}};
const std::vector<TablePair> kConcreteHeat = {{20, 900}, {100, 900}, {200, 1000}, {400, 1100}, {1200, 1100}};
const std::vector<TablePair> kSteelLambda = {{20, 53.3}, {800, 27.3}, {1200, 27.3}};
const std::vector<TablePair> kSteelHeat = {{20, 440}, {600, 760}, {735, 5000}, {900, 650}, {1200, 650}};
// A light insulating mortar.
const std::vector<TablePair> kMortarLambda = {{20, 0.45}, {1200, 0.25}};
const std::vector<TablePair> kMortarHeat = {{20, 1000}, {1200, 1200}};

const int kMethods[] = {kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn};

// Runs the problem `build` makes with each scheme over `minutes`, the
// implicit ones with `steps` steps, the explicit one with as many as it needs
// to be stable; returns the last row of each.
std::array<std::vector<double>, 3> RunAll(const std::function<void()>& build, double minutes, int steps) {
  std::array<std::vector<double>, 3> rows;
  for (int m = 0; m < 3; ++m) {
    Calc3DTest::ResetToEmptyProblem();
    ProblemModel& model = Model();
    TData3D& d = model.Data3D;
    build();
    Calc3DTest::SetControl(kMethods[m], minutes, steps);
    if (kMethods[m] == kMethodExplicit3D) model.TimeStepCount = std::max(steps, StableExplicitTimeStepCount3D());
    Calc3DTest::RunOk();
    if (::testing::Test::HasFatalFailure()) return rows;
    rows[m].assign(d.TN3D[model.OutputTimeCount].begin(), d.TN3D[model.OutputTimeCount].end());
  }
  return rows;
}

// Every node of every scheme within `share` of the largest rise above the
// start temperature `start`.
void ExpectAgreement(const std::array<std::vector<double>, 3>& rows, double start, double share,
                     const char* what) {
  double rise = 0;
  for (const auto& row : rows)
    for (size_t p = 1; p < row.size(); ++p) rise = std::max(rise, row[p] - start);
  ASSERT_GT(rise, 100.0) << what;
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b)
      for (size_t p = 1; p < rows[a].size(); ++p)
        ASSERT_NEAR(rows[a][p], rows[b][p], share * rise)
            << what << ": " << MethodName(kMethods[a]) << " and " << MethodName(kMethods[b]) << " at node " << p;
}

// The block of the report: 1.0 x 0.6 x 0.4 m, 15 x 9 x 12 nodes with finer
// spacing near the fired face z = 0, fire on it (alpha 50, no radiation),
// the other faces in air at 20 °C (alpha 8); with `rod`, a steel rod along x
// through the nodes at y = 0.3, z = 0.06.
void ReportedBlock(bool rod) {
  Calc3DTest::SetMesh({{0.35, 0.65}, {5, 9}}, {{0.6}, {8}}, {{0.02, 0.08, 0.3}, {1, 2, 8}});
  Calc3DTest::AddCategory(2300, kConcreteLambda, kConcreteHeat, 20);
  Calc3DTest::AddCategory(7850, kSteelLambda, kSteelHeat, 20);
  Calc3DTest::AssignCategories([rod](int, int j, int k) { return rod && j == 5 && k == 3 ? 2 : 1; });
  Calc3DTest::SetIso(0, 50);
  for (int f = 1; f < 6; ++f) Calc3DTest::SetConstant(f, 20, 8, false);
}

TEST(MaterialInterfaces, SchemesAgreeOnABlockWithARod) {
  const auto plain = RunAll([] { ReportedBlock(false); }, 60, 360);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ExpectAgreement(plain, 20, 0.02, "plain concrete");
  const auto rod = RunAll([] { ReportedBlock(true); }, 60, 360);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ExpectAgreement(rod, 20, 0.02, "steel rod");
  // The rod draws heat away from the fired face, it never feeds it: no node
  // of that face is hotter than without the rod, and the one above the rod
  // is clearly cooler.
  const TData3D& d = Model().Data3D;
  for (int m = 0; m < 3; ++m) {
    for (int i = 1; i <= d.NX; ++i)
      for (int j = 1; j <= d.NY; ++j) {
        const int p = NodeNumber(i, j, 1, d.NY, d.NZ);
        EXPECT_LE(rod[m][p], plain[m][p] + 1e-6) << MethodName(kMethods[m]) << " node " << i << "," << j;
      }
    const int above = NodeNumber(6, 5, 1, d.NY, d.NZ);
    EXPECT_LT(rod[m][above], plain[m][above] - 10.0) << MethodName(kMethods[m]);
  }
}

// Heat is kept at a change of material: a closed block of concrete with a
// steel core that starts hot. Every scheme keeps sum(rho c V T) with
// one-point tables, and all three end at the same field.
TEST(MaterialInterfaces, ClosedBlockWithSteelCoreKeepsItsHeat) {
  auto build = [] {
    Calc3DTest::SetMesh({{0.03, 0.06}, {3, 4}}, {{0.04}, {4}}, {{0.01, 0.04}, {2, 3}});
    Calc3DTest::AddCategory(2300, 1.8, 900, 20);
    Calc3DTest::AddCategory(7850, 50, 450, 500);
    Calc3DTest::AssignCategories([](int i, int j, int k) { return i >= 3 && i <= 5 && j >= 2 && j <= 3 && k == 3 ? 2 : 1; });
  };
  const auto rows = RunAll(build, 2, 600);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const TData3D& d = Model().Data3D;
  auto cell = [&](int a, int idx) {
    auto c = [&](int q) {
      const VectorType& v = d.RasterCoordinaten[a == 0 ? q - 1 : 0][a == 1 ? q - 1 : 0][a == 2 ? q - 1 : 0];
      return a == 0 ? v.x : a == 1 ? v.y : v.z;
    };
    const int n = a == 0 ? d.NX : a == 1 ? d.NY : d.NZ;
    return ((idx < n ? c(idx + 1) : c(idx)) - (idx > 1 ? c(idx - 1) : c(idx))) / 2;
  };
  auto heat = [&](auto temperature) {
    double q = 0;
    for (int i = 1; i <= d.NX; ++i)
      for (int j = 1; j <= d.NY; ++j)
        for (int k = 1; k <= d.NZ; ++k) {
          const int p = NodeNumber(i, j, k, d.NY, d.NZ);
          const int c = d.CategorieNummer[p];
          q += d.SM[c] * d.SW[c][1].V * cell(0, i) * cell(1, j) * cell(2, k) * temperature(p, c);
        }
    return q;
  };
  const double start = heat([&](int, int c) { return d.StartTemp[c]; });
  for (int m = 0; m < 3; ++m)
    EXPECT_NEAR(heat([&](int p, int) { return rows[m][p]; }) / start, 1.0, 1e-11) << MethodName(kMethods[m]);
  ExpectAgreement(rows, 20, 0.02, "closed block");
}

// The explicit step count the stability check asks for keeps every node
// between the lowest and the highest start temperature, also a node of a
// poor conductor closed in by a good one of the same diffusivity: its links
// in series conduct nearly twice its own conductivity.
TEST(MaterialInterfaces, ExplicitStableCountHoldsAtAChangeOfMaterial) {
  Calc3DTest::ResetToEmptyProblem();
  TData3D& d = Model().Data3D;
  const Axis a{{0.04}, {4}};
  Calc3DTest::SetMesh(a, a, a);
  Calc3DTest::AddCategory(1000, 1.0, 1000, 500);
  Calc3DTest::AddCategory(1000, 10.0, 10000, 20);
  Calc3DTest::AssignCategories([](int i, int j, int k) { return i == 3 && j == 3 && k == 3 ? 1 : 2; });
  Calc3DTest::SetControl(kMethodExplicit3D, 5, 1, 40);
  Model().TimeStepCount = StableExplicitTimeStepCount3D();
  ASSERT_GT(Model().TimeStepCount, 1);
  ASSERT_LE(Model().TimeStepCount, 40);
  Calc3DTest::RunOk();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  for (size_t row = 1; row < d.TN3D.size(); ++row)
    for (int p = 1; p <= d.NodeTotal(); ++p) {
      ASSERT_GE(d.TN3D[row][p], 20.0 - 1e-9) << "row " << row << " node " << p;
      ASSERT_LE(d.TN3D[row][p], 500.0 + 1e-9) << "row " << row << " node " << p;
    }
}

// A wall of two layers, light mortar on the fired side and concrete behind,
// as a block layered across each axis in turn: the three schemes agree, and
// every node agrees with the 1D calculation of the same wall (within 0.5 %
// of the rise; about 0.13 % here). The change of material lies half way
// between two nodes, where the links put it.
TEST(MaterialInterfaces, LayeredBlockMatchesTheOneDimensionalWall) {
  const int intervals = 40;
  const double L = 0.1, h = L / intervals;
  const double front = 16.5 * h;  // the mortar layer

  // The 1D reference: fire on the left, adiabatic right side.
  const auto reference =
      FireWallAtSixtyMinutes({{front, 900, kMortarLambda, kMortarHeat}, {L - front, 2300, kConcreteLambda, kConcreteHeat}});
  ASSERT_FALSE(::testing::Test::HasFailure());
  const double rise = reference(0) - 20;
  ASSERT_GT(rise, 300.0);

  for (int axis = 0; axis < 3; ++axis) {
    auto build = [&] {
      const Axis fine{{L}, {intervals}}, coarse{{0.02}, {2}};
      Calc3DTest::SetMesh(axis == 0 ? fine : coarse, axis == 1 ? fine : coarse, axis == 2 ? fine : coarse);
      Calc3DTest::AddCategory(900, kMortarLambda, kMortarHeat, 20);
      Calc3DTest::AddCategory(2300, kConcreteLambda, kConcreteHeat, 20);
      Calc3DTest::AssignCategories([&](int i, int j, int k) {
        const int idx = axis == 0 ? i : axis == 1 ? j : k;
        return (idx - 1) * h < front ? 1 : 2;
      });
      Calc3DTest::SetIso(axis == 0 ? 2 : axis == 1 ? 4 : 0, 25);
    };
    const auto rows = RunAll(build, 60, 2000);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ExpectAgreement(rows, 20, 0.02, axis == 0 ? "layers across x" : axis == 1 ? "layers across y" : "layers across z");
    const TData3D& d = Model().Data3D;
    for (int s = 0; s < 3; ++s)
      for (int q = 1; q <= intervals + 1; ++q) {
        const int i = axis == 0 ? q : 2, j = axis == 1 ? q : 2, k = axis == 2 ? q : 2;
        EXPECT_NEAR(rows[s][NodeNumber(i, j, k, d.NY, d.NZ)], reference((q - 1) * h), 0.005 * rise)
            << MethodName(kMethods[s]) << " axis " << axis << " depth " << (q - 1) * h;
      }
  }
}

// A conductivity that falls with the temperature, on one material: the
// coarse mesh of the reported block along z and a mesh ten times finer give
// nearly the same temperatures in every scheme. (A surface node that took
// its own conductivity for its link inward, while the node inside took the
// gradient form for the same link, made heat there: 4.5 % of the rise too
// hot on the coarse mesh, falling off only slowly with the spacing.)
TEST(MaterialInterfaces, TemperatureDependentConductivityConvergesWithTheMesh) {
  auto run = [](int intervals) {
    return RunAll(
        [intervals] {
          Calc3DTest::SetMesh({{0.02}, {2}}, {{0.02}, {2}}, {{0.4}, {intervals}});
          Calc3DTest::AddCategory(2300, kConcreteLambda, kConcreteHeat, 20);
          Calc3DTest::SetIso(0, 50);
        },
        60, 3600);
  };
  const auto coarse = run(20);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const TData3D& dc = Model().Data3D;
  const int coarseNZ = dc.NZ;
  const auto fine = run(200);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const TData3D& d = Model().Data3D;
  const double rise = fine[2][NodeNumber(2, 2, 1, d.NY, d.NZ)] - 20;
  ASSERT_GT(rise, 500.0);
  for (int m = 0; m < 3; ++m)
    for (int k = 1; k <= 6; ++k)  // depths 0 .. 0.1 m
      EXPECT_NEAR(coarse[m][NodeNumber(2, 2, k, 3, coarseNZ)], fine[m][NodeNumber(2, 2, 10 * k - 9, d.NY, d.NZ)],
                  0.01 * rise)
          << MethodName(kMethods[m]) << " depth " << (k - 1) * 0.02;
}

}  // namespace
}  // namespace kalorvisto::test
