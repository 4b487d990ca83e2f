// Physics of the three schemes: steady states, conservation, symmetry,
// convection, partial faces and agreement with the 1D calculation.
#include <algorithm>
#include <string>
#include <utility>

#include "calc1d/calc1d.h"
#include "calc3d_fixture.h"
#include "wall1d_reference.h"
#include "without_error_estimates.h"

namespace kalorvisto::test {
namespace {

const Axis kThin{{0.1}, {2}};

// Steady linear profile between two imposed faces, on one block along x and
// on two blocks of different spacing (the join must not bend the line).
TEST_P(Calc3DSchemeTest, SteadyLinearProfileBetweenImposedFaces) {
  const std::vector<Axis> meshes = {Axis{{0.1}, {10}}, Axis{{0.04, 0.06}, {2, 12}}};
  for (const Axis& x : meshes) {
    SetUp();
    SetMesh(x, kThin, kThin);
    AddCategory(1000, 2.0, 1000, 20);
    SetConstant(2, 100, 0, true);
    SetConstant(3, 0, 0, true);
    SetControl(GetParam(), 2000, 25000);
    ASSERT_NO_FATAL_FAILURE(RunOk());
    const TData3D& d = Model().Data3D;
    for (int i = 1; i <= d.NX; ++i)
      for (int j = 1; j <= d.NY; ++j)
        for (int k = 1; k <= d.NZ; ++k)
          ASSERT_NEAR(Last(i, j, k), 100.0 * (1.0 - Coord(i, j, k).x / 0.1), 1e-3)
              << "blocks " << x.lengths.size() << " node " << i << "," << j << "," << k;
  }
}

// A uniform field stays uniform across a conductivity jump, with virtual and
// with convective faces at the same temperature.
TEST_P(Calc3DSchemeTest, UniformFieldWithConductivityJumpStaysUniform) {
  for (bool convective : {false, true}) {
    SetUp();
    SetMesh({{0.05, 0.05}, {5, 3}}, {{0.04}, {4}}, {{0.03}, {3}});
    AddCategory(2300, {{20, 1.0}, {500, 0.5}}, {{20, 900}, {500, 1100}}, 20);
    AddCategory(7800, {{20, 50.0}, {500, 30.0}}, {{20, 450}, {500, 600}}, 20);
    AssignCategories([](int i, int, int) { return i <= 4 ? 1 : 2; });
    if (convective)
      for (int f = 0; f < 6; ++f) SetConstant(f, 20, 25, false);
    SetControl(GetParam(), 60, 4000);
    ASSERT_NO_FATAL_FAILURE(RunOk());
    const TData3D& d = Model().Data3D;
    for (int p = 1; p <= d.NodeTotal(); ++p) ASSERT_NEAR(d.TN3D[1][p], 20.0, 1e-9) << p;
  }
}

// A problem symmetric about the middle plane x = const stays symmetric: both
// x faces on fire, a stiffer middle layer, temperature-dependent tables.
TEST_P(Calc3DSchemeTest, MirrorSymmetricProblemStaysSymmetric) {
  SetMesh({{0.12}, {12}}, {{0.04}, {4}}, {{0.02}, {2}});
  AddCategory(2300, {{20, 1.6}, {600, 0.9}, {1200, 0.6}}, {{20, 900}, {400, 1100}}, 20);
  AddCategory(2000, {{20, 4.0}, {1200, 2.0}}, {{20, 800}, {1200, 1200}}, 20);
  AssignCategories([](int i, int, int) { return i >= 6 && i <= 8 ? 2 : 1; });
  SetIso(2, 25);
  SetIso(3, 25);
  SetControl(GetParam(), 30, 3000);
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TData3D& d = Model().Data3D;
  double hottest = 0;
  for (int i = 1; i <= d.NX; ++i)
    for (int j = 1; j <= d.NY; ++j)
      for (int k = 1; k <= d.NZ; ++k) {
        ASSERT_NEAR(Last(i, j, k), Last(d.NX + 1 - i, j, k), 1e-8) << i << "," << j << "," << k;
        hottest = std::max(hottest, Last(i, j, k));
      }
  EXPECT_GT(hottest, 300.0);
}

// A block with convection on every face to a constant air temperature
// reaches that temperature.
TEST_P(Calc3DSchemeTest, ConvectionToConstantAirIsReached) {
  SetMesh({{0.04}, {4}}, {{0.03}, {3}}, {{0.02, 0.02}, {2, 1}});
  AddCategory(1000, {{20, 2.0}, {100, 1.5}}, {{20, 800}, {100, 1000}}, 20);
  for (int f = 0; f < 6; ++f) SetConstant(f, 100, 50, false);
  SetControl(GetParam(), 600, 8000);
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TData3D& d = Model().Data3D;
  for (int p = 1; p <= d.NodeTotal(); ++p) ASSERT_NEAR(d.TN3D[1][p], 100.0, 1e-3) << p;
}

// Closed block (all faces virtual): the heat content sum(rho c V T) does not
// change, on a mesh of two spacings with two materials of different start
// temperatures and heat capacities.
TEST_P(Calc3DSchemeTest, ClosedBlockKeepsItsHeat) {
  SetMesh({{0.03, 0.06}, {3, 4}}, {{0.04}, {4}}, {{0.01, 0.02}, {2, 1}});
  AddCategory(2000, 1.5, 1000, 20);
  AddCategory(7800, 1.5, 450, 300);
  AssignCategories([](int i, int j, int) { return i + j <= 5 ? 2 : 1; });
  SetControl(GetParam(), 30, 3000);
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TData3D& d = Model().Data3D;
  auto cell = [&](int a, int idx) {
    auto c = [&](int q) {
      return a == 0 ? Coord(q, 1, 1).x : a == 1 ? Coord(1, q, 1).y : Coord(1, 1, q).z;
    };
    const int n = a == 0 ? d.NX : a == 1 ? d.NY : d.NZ;
    return ((idx < n ? c(idx + 1) : c(idx)) - (idx > 1 ? c(idx - 1) : c(idx))) / 2;
  };
  auto heat = [&](int row) {
    double q = 0;
    for (int i = 1; i <= d.NX; ++i)
      for (int j = 1; j <= d.NY; ++j)
        for (int k = 1; k <= d.NZ; ++k) {
          const int c = d.CategorieNummer[P(i, j, k)];
          q += d.SM[c] * d.SW[c][1].V * cell(0, i) * cell(1, j) * cell(2, k) * d.TN3D[row][P(i, j, k)];
        }
    return q;
  };
  EXPECT_NEAR(heat(1) / heat(0), 1.0, 1e-11);
  EXPECT_GT(d.TN3D[1][P(1, 1, 1)], d.TN3D[1][P(d.NX, d.NY, 1)]);  // heat did move
  EXPECT_LT(d.TN3D[1][P(1, 1, 1)], 299.0);
}

// A partial face loads only its part: face 0 loaded on the half y < Ymax/2,
// the rest held at 20 °C (rest condition 1) or a virtual edge (2).
TEST_P(Calc3DSchemeTest, PartialFaceLoadsOnlyItsPart) {
  for (int rest : {1, 2}) {
    SetUp();
    SetMesh({{0.04}, {2}}, {{0.08}, {8}}, {{0.05}, {5}});
    AddCategory(2300, 1.6, 1000, 20);
    SetConstant(0, 800, 50, false);
    TData3D& d = Model().Data3D;
    d.Alfa[1][0] = 0; d.Beta[1][0] = 0;
    d.Alfa[2][0] = 0; d.Beta[2][0] = 0.5;
    d.Alfa[3][0] = 1; d.Beta[3][0] = 0.5;
    d.Alfa[4][0] = 1; d.Beta[4][0] = 0;
    d.RestVanDeRand[0] = static_cast<uint8_t>(rest);
    d.TempVast[0] = 20;
    d.TempLucht[0] = 20;
    SetControl(GetParam(), 20, 2000);
    ASSERT_NO_FATAL_FAILURE(RunOk());
    // A node on the part's border lies inside it: on the face's own edge
    // lines A = 0, A = Amax and B = 0 as on the line B = Bmax/2.
    for (int i = 1; i <= d.NX; ++i) {
      for (int j = 1; j <= d.NY; ++j) {
        const bool loaded = j <= 5;
        if (loaded) EXPECT_GT(Last(i, j, 1), 150.0) << "loaded part, rest " << rest;
        else if (rest == 1) EXPECT_DOUBLE_EQ(Last(i, j, 1), 20.0) << "rest held at 20, j " << j;
        else if (j >= 6) EXPECT_LT(Last(i, j, 1), Last(i, 3, 1) - 50.0) << "rest " << rest << " j " << j;
      }
      for (int k = 1; k <= d.NZ; ++k) EXPECT_LT(Last(i, d.NY, k), Last(i, 3, k)) << "rest " << rest;
    }
  }
}

// One loaded face, the others virtual: every plane parallel to the face is
// uniform (edges and corners included, with a temperature-dependent
// conductivity) and the profile agrees with the 1D implicit scheme, on a
// cross-section of two or three nodes along each of the other axes (two
// nodes across: every node lies on a side face). One case per scheme, face
// and cross-section, each a whole calculation of its own.
struct LoadedFaceCase {
  int method;
  int face;
  int first, second;  // the node counts across: the first and the second of the other two axes
};

class OneLoadedFaceTest : public Calc3DTest, public ::testing::WithParamInterface<LoadedFaceCase> {
  // Many runs against converged walls: without the error estimate.
  WithoutErrorEstimates noEstimates_;
};

std::vector<LoadedFaceCase> LoadedFaceCases() {
  std::vector<LoadedFaceCase> cases;
  for (int method : {kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn})
    for (const auto& [first, second] : std::vector<std::pair<int, int>>{{3, 3}, {2, 2}, {2, 3}, {3, 2}})
      for (int face = 0; face < 6; ++face) cases.push_back({method, face, first, second});
  return cases;
}

TEST_P(OneLoadedFaceTest, MatchesTheOneDimensionalCalculation) {
  const double L = 0.1;
  const std::vector<TablePair> lambda = {{20, 1.6}, {1200, 0.6}};
  const std::vector<TablePair> heat = {{20, 900}, {1200, 1100}};

  // The 1D reference: one layer, fire on the left, adiabatic right side.
  const auto reference = FireWallAtSixtyMinutes({{L, 2300, lambda, heat}});
  ASSERT_FALSE(::testing::Test::HasFailure());

  const LoadedFaceCase& faceCase = GetParam();
  const Axis fine{{L}, {20}}, first{{0.02}, {faceCase.first - 1}}, second{{0.02}, {faceCase.second - 1}};
  const int face = faceCase.face;
  SetUp();  // the reference left a 1D problem behind
  const int axis = face < 2 ? 2 : face < 4 ? 0 : 1;
  SetMesh(axis == 0 ? fine : first, axis == 1 ? fine : axis == 0 ? first : second, axis == 2 ? fine : second);
  AddCategory(2300, lambda, heat, 20);
  SetIso(face, 25);
  SetControl(faceCase.method, 60, 8000);
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TData3D& d = Model().Data3D;
  const int n = axis == 0 ? d.NX : axis == 1 ? d.NY : d.NZ;
  for (int q = 1; q <= n; ++q) {
    double lo = 1e300, hi = -1e300;
    for (int i = 1; i <= d.NX; ++i)
      for (int j = 1; j <= d.NY; ++j)
        for (int k = 1; k <= d.NZ; ++k) {
          const int idx = axis == 0 ? i : axis == 1 ? j : k;
          if (idx != q) continue;
          lo = std::min(lo, Last(i, j, k));
          hi = std::max(hi, Last(i, j, k));
        }
    ASSERT_LT(hi - lo, 1e-6) << "face " << face << " plane " << q;
    const int i = axis == 0 ? q : 1, j = axis == 1 ? q : 1, k = axis == 2 ? q : 1;
    const VectorType& c = Coord(i, j, k);
    const double place = axis == 0 ? c.x : axis == 1 ? c.y : c.z;
    const double depth = face % 2 == 0 ? place : L - place;
    EXPECT_NEAR(Last(i, j, k), reference(depth), 0.015 * (reference(0) - 20.0) + 0.5)
        << "face " << face << " depth " << depth;
  }
}

INSTANTIATE_TEST_SUITE_P(Schemes, Calc3DSchemeTest,
                         ::testing::Values(kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn),
                         [](const ::testing::TestParamInfo<int>& info) { return MethodName(info.param); });

INSTANTIATE_TEST_SUITE_P(SchemesFacesAndCrossSections, OneLoadedFaceTest, ::testing::ValuesIn(LoadedFaceCases()),
                         [](const ::testing::TestParamInfo<LoadedFaceCase>& info) {
                           const LoadedFaceCase& c = info.param;
                           return std::string(MethodName(c.method)) + "_Face" + std::to_string(c.face) + "_" +
                                  std::to_string(c.first) + "x" + std::to_string(c.second);
                         });

// Douglas-Gunn on one block: the rows at a change of material deep inside
// must carry the same heat flow as the rows around them. Two categories with
// the same properties make a change of material that should change nothing:
// a fire on one face gives the profile of the one-category run, for a change
// across each axis. (Links over two spacings at twice their weight gave
// 2.6 °C here.)
TEST_F(Calc3DTest, DouglasGunnChangeBetweenEqualMaterialsChangesNothing) {
  const std::vector<TablePair> lambda = {{20, 1.6}, {1200, 1.6}};
  const std::vector<TablePair> heat = {{20, 1000}, {1200, 1000}};
  for (int axis = 0; axis < 3; ++axis) {
    auto run = [&](bool twoCategories) {
      SetUp();
      const Axis fine{{0.1}, {20}}, cross{{0.06}, {6}};
      SetMesh(axis == 0 ? fine : cross, axis == 1 ? fine : cross, axis == 2 ? fine : cross);
      AddCategory(2300, lambda, heat, 20);
      AddCategory(2300, lambda, heat, 20);
      AssignCategories([&](int i, int j, int k) {
        return twoCategories && (axis == 0 ? i : axis == 1 ? j : k) > 6 ? 2 : 1;
      });
      SetIso(axis == 0 ? 2 : axis == 1 ? 4 : 0, 25);
      SetControl(kMethodDouglasGunn, 60, 2000);
      EXPECT_NO_FATAL_FAILURE(RunOk());
      return Model().Data3D.TN3D[1];
    };
    const TPlotTempRow one = run(false);
    const TPlotTempRow two = run(true);
    const TData3D& d = Model().Data3D;
    // The middle line across the change is flagged at node 7 (for the view's
    // transition symbols); its rows are those of any change of material.
    const auto& flags = axis == 0 ? d.RandKnoopXr : axis == 1 ? d.RandKnoopYr : d.RandKnoopZr;
    const int at[3] = {axis == 0 ? 7 : 4, axis == 1 ? 7 : 4, axis == 2 ? 7 : 4};
    ASSERT_TRUE(flags[at[0] - 1][at[1] - 1][at[2] - 1]) << "axis " << axis;
    EXPECT_GT(one[P(at[0], at[1], at[2])], 100.0) << "axis " << axis;
    for (int p = 1; p <= d.NodeTotal(); ++p) ASSERT_NEAR(two[p], one[p], 0.01) << "axis " << axis << " node " << p;
  }
}

}  // namespace
}  // namespace kalorvisto::test
