// The three 1D schemes against analytic solutions, against each other and
// against the heat balance of a run.
#include <gtest/gtest.h>

#include "calc1d/calculation1d.h"
#include "case_name.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/eurocode.h"
#include "platform/progress.h"
#include "support/layer_tables.h"

namespace kalorvisto::test {
namespace {

class SchemeTest : public Calc1DTest, public ::testing::WithParamInterface<Scheme1D> {
 protected:
  void Run() {
    SetMethod(GetParam());
    RecordedMessages().clear();
    CalculateTemperatures1D(NullProgress());
    ASSERT_FALSE(Model().StopRequested) << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
  }
  // The time the stored profile of output time k stands for: the end of the
  // step in which the output time was passed.
  static double StoredTime(double outputMinutes) {
    const double dt = Model().TimeStep;
    double t = 0;
    // Bounded, for a step that does not move the time on.
    for (long k = 0; k < 10000000 && !(outputMinutes * 60.0 < t); ++k) t += dt;
    return t;
  }
};

// Semi-infinite solid, start 0 °C, surface held at 100 °C from t = 0:
// T = 100·erfc(x / (2√(a·t))). The slab is thick enough that the far side
// stays at its start temperature over the hour.
TEST_P(SchemeTest, SemiInfiniteSolidWithImposedSurfaceTemperature) {
  SetLayer(1, 0.5, 2400, 1.5, 1000, 0);
  auto& left = Model().BoundaryConditions[0];
  left.DirectOpgelegdeTemp = true;
  left.ConstanteTemp = 100;
  SetControl(60, 3600);
  Model().StabilityParameter = 3;
  Run();
  const double a = 1.5 / 2400 / 1000;
  const double t = StoredTime(60);
  double worst = 0;
  for (double x = 0.0; x <= 0.2; x += 0.005) {
    const double exact = 100 * std::erfc(x / (2 * std::sqrt(a * t)));
    worst = std::max(worst, std::fabs(ProfileAt(1, x) - exact));
  }
  // Tolerance: 0.5 % of the imposed rise.
  EXPECT_LT(worst, 0.5) << SchemeName(GetParam());
  EXPECT_NEAR(Model().Temperatures1D[1][Model().NodeCount], 0.0, 1e-6);
}

// Plane wall of thickness L, insulated at the back, convection at the front
// to 100 °C with Bi = hL/λ = 4/3; series solution over the roots of
// ζ·tan ζ = Bi.
double SlabSeries(double xFromBack, double L, double Bi, double Fo) {
  double sum = 0;
  for (int n = 1; n <= 60; ++n) {
    double lo = (n - 1) * M_PI + 1e-12, hi = (n - 1) * M_PI + M_PI / 2 - 1e-12;
    for (int it = 0; it < 200; ++it) {
      const double mid = 0.5 * (lo + hi);
      (mid * std::tan(mid) - Bi > 0 ? hi : lo) = mid;
    }
    const double z = 0.5 * (lo + hi);
    const double C = 4 * std::sin(z) / (2 * z + std::sin(2 * z));
    sum += C * std::exp(-z * z * Fo) * std::cos(z * xFromBack / L);
  }
  return sum;  // (T − Ta) / (Ti − Ta)
}

TEST_P(SchemeTest, SlabWithConvection) {
  const double L = 0.1, lambda = 1.5, rhoc = 2.4e6, h = 20;
  SetLayer(1, L, 2400, lambda, 1000, 0);
  auto& left = Model().BoundaryConditions[0];
  left.ConstanteTemp = 100;
  left.TEMPTNUL = 0;
  left.Alfa = h;
  Model().BoundaryConditions[1].Alfa = 0;
  SetControl(120, 7200, 2);
  Run();
  const double a = lambda / rhoc;
  for (int k = 1; k <= 2; ++k) {
    const double Fo = a * StoredTime(Model().OutputTimes[k]) / (L * L);
    double worst = 0;
    for (double x = 0; x <= L + 1e-12; x += L / 20) {
      const double exact = 100 * (1 - SlabSeries(L - x, L, h * L / lambda, Fo));
      worst = std::max(worst, std::fabs(ProfileAt(k, x) - exact));
    }
    // Tolerance: 0.3 % of the gas temperature rise.
    EXPECT_LT(worst, 0.3) << SchemeName(GetParam()) << " output " << k;
  }
}

// Heat in through both surfaces (the recorded heat fluxes) against the change
// of stored heat, for a two-layer wall heated on one side and cooled on the
// other.
TEST_P(SchemeTest, EnergyBalanceOfARun) {
  SetLayer(1, 0.08, 2400, 1.6, 900, 20);
  SetLayer(2, 0.06, 600, 0.2, 1500, 20);
  Model().LayerCount = 2;
  auto& left = Model().BoundaryConditions[0];
  left.TEMPVERLOOP = kCourseISO834;
  left.IsoQDUUR = 120;
  left.TEMPTNUL = 20;
  left.Alfa = 25;
  auto& right = Model().BoundaryConditions[1];
  right.ConstanteTemp = 20;
  right.Alfa = 8;
  SetControl(60, 6000);
  Run();
  const ProblemModel& m = Model();
  double heatIn = 0;
  for (int k = 0; k < m.StoredProfileCount; ++k) heatIn += (m.HeatFluxLeft[k] + m.HeatFluxRight[k]) * m.TimeStep;
  const double stored = StoredHeat();
  ASSERT_GT(heatIn, 1e6);
  EXPECT_NEAR(stored / heatIn, 1.0, 0.01) << SchemeName(GetParam()) << " in " << heatIn << " stored " << stored;
}

// Water-bearing material: no node the water rule covers leaves a step above
// 100 °C, and the heated part of the layer holds its plateau at 100 °C.
TEST_P(SchemeTest, WaterLayerPlateauAt100) {
  SetLayer(1, 0.02, 2400, 1.5, 1000, 20);
  SetLayer(2, 0.1, 2400, 1.5, 1000, 20);
  Model().LayerCount = 2;
  Model().LayerWater[2] = true;
  auto& left = Model().BoundaryConditions[0];
  left.ConstanteTemp = 600;
  left.Alfa = 50;
  SetControl(120, 12000, 50);
  Run();
  const ProblemModel& m = Model();
  const int first = m.PlaceStepCount[1] + 1;  // interface node left of the water layer
  const int last = m.NodeCount - 1;           // last interior node
  int atPlateau = 0;
  for (int k = 1; k <= m.OutputTimeCount; ++k) {
    for (int i = first; i <= last; ++i) {
      ASSERT_LE(m.Temperatures1D[k][i], 100.0f) << "output " << k << " node " << i;
      if (m.Temperatures1D[k][i] == 100.0f) ++atPlateau;
    }
  }
  EXPECT_GT(atPlateau, 0);
  // Steady state of the dry layer against an interface held at 100 °C:
  // 50·(600 − Ts) = 1.5 / 0.02 · (Ts − 100) gives Ts = 300 °C; a held node
  // that its neighbours saw above 100 °C within the step would shift it.
  EXPECT_NEAR(m.Temperatures1D[50][1], 300.0, 0.5);
}

// A fire-loaded wall of two concrete layers with a radiation-only cavity
// between them; concrete tables after EN 1992-1-2. The schemes differ in
// their time stepping and the explicit one in its mesh, but not by more
// than a few degrees.
struct FireCase {
  const char* name;
  int loadType;
  bool backRadiation;
};
void PrintTo(const FireCase& c, std::ostream* os) { *os << c.name; }

class FireWallTest : public Calc1DTest, public ::testing::WithParamInterface<FireCase> {
 protected:
  void SetUpWall(bool conductingCavity) {
    ProblemModel& m = Model();
    auto fill = [&](int l) {
      SetLayer(l, 0.1, 2400, 1, 1, 20);
      StoreLayerTable(m.ConductivityTable, l, EurocodeTable(kEcConductivity, Aggregate::Siliceous, 0, 0, false));
      StoreLayerTable(m.HeatCapacityTable, l, EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 0, 1.5, false));
    };
    fill(1);
    SetCavity(2, 0.05, !conductingCavity, 0.8, 0.7, 20);
    fill(3);
    m.LayerCount = 3;
    auto& left = m.BoundaryConditions[0];
    left.TypeRandvoorwaarde = GetParam().loadType;
    left.TEMPVERLOOP = kCourseISO834;
    left.IsoQDUUR = 120;
    left.TEMPTNUL = 20;
    left.Alfa = 25;
    left.VERLOOPSTRALING = kRadBlock;
    left.BlokvormigStralingsVerloop = {100, 120};
    m.FlameRadiationLeft = true;
    m.FlameRadiationRight = true;
    m.SurfaceEmissivityLeft = m.SurfaceEmissivityRight = 0.7;
    m.FlameEmissivityLeft = m.FlameEmissivityRight = 1.0;
    m.BackRadiation = GetParam().backRadiation;
    m.BackRadiationTemperature = 20;
    auto& right = m.BoundaryConditions[1];
    right.ConstanteTemp = 20;
    right.Alfa = 8;
    SetControl(90, 9000, 3);
    m.StabilityParameter = 3;
  }
  struct Result {
    std::vector<float> boundaries;  // left surface, cavity faces, right surface at the end
    std::vector<double> profile;    // at fixed places at the last output time
  };
  Result RunWith(Scheme1D s) {
    SetMethod(s);
    CalculateTemperatures1D(NullProgress());
    EXPECT_FALSE(Model().StopRequested);
    Result r;
    const auto& m = Model();
    for (int col = 1; col <= m.LayerCount + 1; ++col) r.boundaries.push_back(m.InterfaceTemperatures[1 + (m.StoredProfileCount - 1) / m.StoreInterval][col]);
    for (double x = 0; x <= 0.25 + 1e-9; x += 0.0125) r.profile.push_back(ProfileAt(3, x));
    return r;
  }
};

TEST_P(FireWallTest, ThreeSchemesAgree) {
  SetUpWall(false);
  const Result imp = RunWith(Scheme1D::Implicit);
  const Result cn = RunWith(Scheme1D::CrankNicolson);
  const Result ex = RunWith(Scheme1D::Explicit);
  ASSERT_GT(imp.boundaries[0], 500.0f) << "the fire heats the wall";
  for (size_t i = 0; i < imp.profile.size(); ++i) {
    // Within 1.5 % of the rise at the left surface.
    const double tol = 0.015 * (imp.profile[0] - 20);
    EXPECT_NEAR(cn.profile[i], imp.profile[i], tol) << GetParam().name << " place " << i;
    EXPECT_NEAR(ex.profile[i], imp.profile[i], tol) << GetParam().name << " place " << i;
  }
  for (size_t i = 0; i < imp.boundaries.size(); ++i) {
    const double tol = 0.015 * (imp.boundaries[0] - 20);
    EXPECT_NEAR(cn.boundaries[i], imp.boundaries[i], tol) << GetParam().name << " boundary " << i;
    EXPECT_NEAR(ex.boundaries[i], imp.boundaries[i], tol) << GetParam().name << " boundary " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, FireWallTest,
                         ::testing::Values(FireCase{"gas with flame radiation", kLoadGas, false},
                                           FireCase{"radiation with back radiation", kLoadRadiation, true},
                                           FireCase{"both with back radiation", kLoadBoth, true}),
                         [](const auto& info) { return CaseName(info.param.name); });

// The Thomas algorithm of the implicit schemes: rows 1..n solved, the upper
// column of rows 1..n-1 left as the elimination made it, the last row's
// untouched.
TEST(TridiagonalSolveTest, SolvesTheRowsAndLeavesTheEliminatedUpperColumn) {
  TAMat A(4);
  A[1] = {0, 4, -1};
  A[2] = {-1, 4, -1};
  A[3] = {-1, 4, 0};
  std::vector<double> d = {0, 3, 2, 3}, x(4, 0.0);
  SolveTridiagonal1D(A, 3, d, x);
  for (int r = 1; r <= 3; ++r) EXPECT_NEAR(x[r], 1.0, 1e-15);
  EXPECT_EQ(A[3].c, 0.0);
  EXPECT_DOUBLE_EQ(A[1].c, -0.25);
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeTest,
                         ::testing::Values(Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit),
                         [](const auto& info) { return std::string(SchemeName(info.param)); });

}  // namespace
}  // namespace kalorvisto::test
