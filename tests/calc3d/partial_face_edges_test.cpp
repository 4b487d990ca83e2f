// Nodes on the border of a face's loaded part: every node on an edge or a
// corner of the part gets the fire, whichever way round and from whichever
// corner the part is listed, and summed mesh coordinates must not decide by
// rounding which of them do. A part typed as the whole face loads every node.
#include "calc3d_fixture.h"
#include "wall1d_reference.h"
#include "without_error_estimates.h"

namespace kalorvisto::test {
namespace {

constexpr double kFire = 900, kRest = 20;

struct EdgeCase {
  const char* name;
  int face;
  double a0, a1, b0, b1;      // the part as fractions along A and B
  int iLo, iHi, jLo, jHi;     // the in-face node indices expected inside (along A, B)
};

// Face 0 (A = x, 11 nodes 0 .. 1 by 0.1; B = y, 5 nodes 0 .. 0.2 by 0.05) and
// face 3 (A = y, B = z, 5 nodes 0 .. 0.2 by 0.05).
const EdgeCase kCases[] = {
    {"LeftHalfFromTheCorner", 0, 0, 0.5, 0, 1, 1, 6, 1, 5},
    {"RightHalfLowerHalf", 0, 0.5, 1, 0, 0.5, 6, 11, 1, 3},
    {"InnerPartAllEdgesOnRows", 0, 0.3, 0.7, 0.25, 0.75, 4, 8, 2, 4},
    {"UpperStrip", 0, 0.1, 0.9, 0.5, 1, 2, 10, 3, 5},
    {"WholeFaceAsPart", 0, 0, 1, 0, 1, 1, 11, 1, 5},
    {"OtherFaceInnerPart", 3, 0.25, 0.75, 0.5, 1, 2, 4, 3, 5},
    // No node on any edge: the angle-sum test alone decides these.
    {"NoNodeOnAnEdge", 0, 0.05, 0.55, 0.1, 0.9, 2, 6, 2, 4},
};

// The eight ways of listing a rectangle's corners: starting at each corner,
// clockwise or counter-clockwise. Order 0 is the default listing (0, 0),
// (0, 1), (1, 1), (1, 0) of a whole face.
constexpr int kOrders = 8;
std::string OrderName(int order) {
  return std::string(order < 4 ? "cw" : "ccw") + " from corner " + std::to_string(order % 4 + 1);
}
// Corner m (0..3) of listing `order` of the rectangle [a0, a1] x [b0, b1].
PlanePoint CornerOf(int order, int m, double a0, double a1, double b0, double b1) {
  const PlanePoint rect[4] = {{a0, b0}, {a0, b1}, {a1, b1}, {a1, b0}};
  const int start = order % 4, dir = order < 4 ? 1 : 3;
  return rect[(start + dir * m) % 4];
}

void SetPart(int face, int order, double a0, double a1, double b0, double b1) {
  TData3D& d = Model().Data3D;
  for (int m = 0; m < 4; ++m) {
    const PlanePoint c = CornerOf(order, m, a0, a1, b0, b1);
    d.Alfa[m + 1][face] = c.x;
    d.Beta[m + 1][face] = c.y;
  }
}

class PartialFaceEdgeTest : public Calc3DTest {
 protected:
  void SetUp() override {
    Calc3DTest::SetUp();
    SetMesh({{1.0}, {10}}, {{0.2}, {4}}, {{0.2}, {4}});
    AddCategory(2300, 1.6, 1000, 20);
    SetConstant(0, kFire, 25, false);
    SetConstant(3, kFire, 25, false);
    TData3D& d = Model().Data3D;
    for (int f : {0, 3}) {
      d.RestVanDeRand[f] = 1;
      d.TempVast[f] = kRest;
    }
  }
  // Node (i, j, k) of face f from its in-face indices along A and B.
  static void FaceNode(int f, int ia, int jb, int& i, int& j, int& k) {
    const TData3D& d = Model().Data3D;
    if (f == 0) i = ia, j = jb, k = 1;
    else i = d.NX, j = ia, k = jb;
  }
};

TEST_F(PartialFaceEdgeTest, NodesOnThePartsBorderAreLoadedInEveryCornerOrder) {
  const TData3D& d = Model().Data3D;
  for (const EdgeCase& c : kCases) {
    for (int order = 0; order < kOrders; ++order) {
      SetPart(c.face, order, c.a0, c.a1, c.b0, c.b1);
      // The whole face in the default listing is no part at all.
      const bool whole = order == 0 && c.a0 == 0 && c.a1 == 1 && c.b0 == 0 && c.b1 == 1;
      const int na = c.face == 0 ? d.NX : d.NY, nb = c.face == 0 ? d.NY : d.NZ;
      for (int ib = 1; ib <= nb; ++ib)
        for (int ia = 1; ia <= na; ++ia) {
          int i, j, k;
          FaceNode(c.face, ia, ib, i, j, k);
          const bool expected = ia >= c.iLo && ia <= c.iHi && ib >= c.jLo && ib <= c.jHi;
          const std::string where = std::string(c.name) + ", " + OrderName(order) + ", node " +
                                    std::to_string(ia) + "," + std::to_string(ib);
          double air = -1;
          bool partial = false, inside = !expected;
          EvaluateFaceBoundary(i, j, k, c.face, 0, 6, air, partial, inside);
          EXPECT_EQ(partial, !whole) << where;
          EXPECT_EQ(inside, expected && !whole) << where;
          EXPECT_EQ(air, expected ? kFire : kRest) << where;
          EXPECT_EQ(FaceCondition(i, j, k, c.face).restArea, !expected) << where;
        }
    }
  }
}

// The whole face listed in any order loads every node as the whole-face
// load does, its edge rows and corners included.
TEST_F(PartialFaceEdgeTest, WholeFaceAsPartLoadsEveryNode) {
  TData3D& d = Model().Data3D;
  for (int order = 1; order < kOrders; ++order) {
    SetPart(0, order, 0, 1, 0, 1);
    for (int j = 1; j <= d.NY; ++j)
      for (int i = 1; i <= d.NX; ++i) {
        double air = -1;
        bool partial = false, inside = false;
        EvaluateFaceBoundary(i, j, 1, 0, 0, 6, air, partial, inside);
        EXPECT_TRUE(partial) << OrderName(order);
        EXPECT_TRUE(inside) << OrderName(order) << " node " << i << "," << j;
        EXPECT_EQ(air, kFire) << OrderName(order) << " node " << i << "," << j;
        EXPECT_EQ(FaceCondition(i, j, 1, 0).kind, FaceNodeKind::Convective) << OrderName(order);
      }
  }
}

TEST(Calc3DHelpers, PointInLoadedPartLoadsItsBorderWithinTolerance) {
  const double e = 1e-13, tol = 1e-9;
  // Points on or within rounding of the unit square's edges and corners,
  // and points just beyond the tolerance.
  const std::vector<std::pair<PlanePoint, bool>> cases = {
      {{0.5, 0.5}, true},      {{1 + e, 0.5}, true},   {{1 - e, 0.5}, true},   {{0.5, 1 + e}, true},
      {{0.5, 1 - e}, true},    {{e, 0.5}, true},       {{-e, 0.5}, true},      {{0.5, e}, true},
      {{0.5, -e}, true},       {{0, 0.5}, true},       {{0.5, 0}, true},       {{1, 0.5}, true},
      {{0.5, 1}, true},        {{0, 0}, true},         {{1, 1}, true},         {{0, 1}, true},
      {{1, 0}, true},          {{-e, -e}, true},       {{1 + e, 1 + e}, true}, {{1 + e, -e}, true},
      {{-e, 1 + e}, true},     {{0.999, 0.5}, true},   {{0.001, 0.5}, true},   {{1.001, 0.5}, false},
      {{-0.001, 0.5}, false},  {{0.5, -0.001}, false}, {{1 + 1e-8, 0.5}, false}, {{1 + e, 1.5}, false},
      {{-1e-8, -1e-8}, false}, {{2, 2}, false}};
  for (int order = 0; order < kOrders; ++order) {
    PlanePoint square[4];
    for (int m = 0; m < 4; ++m) square[m] = CornerOf(order, m, 0, 1, 0, 1);
    for (auto [pt, inside] : cases)
      EXPECT_EQ(PointInLoadedPart(square, pt, tol), inside) << OrderName(order) << ": " << pt.x << "," << pt.y;
  }
  // Away from every edge the angle-sum test decides, also for a crossed
  // quadrilateral, whose edges are loaded like any other.
  const PlanePoint bowTie[4] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  for (PlanePoint pt : {PlanePoint{0.9, 0.5}, PlanePoint{0.5, 0.9}, PlanePoint{0.1, 0.5}, PlanePoint{3, 0.5}})
    EXPECT_EQ(PointInLoadedPart(bowTie, pt, tol), PointInPolygon(bowTie, 4, pt)) << pt.x << "," << pt.y;
  for (PlanePoint pt : {PlanePoint{1 + e, 0.5}, PlanePoint{0.5, 0.5 + e}, PlanePoint{0.25, 0.75 - e}})
    EXPECT_TRUE(PointInLoadedPart(bowTie, pt, tol)) << pt.x << "," << pt.y;
  // A triangle typed with a corner twice: its edges are loaded too.
  const PlanePoint triangle[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}};
  for (PlanePoint pt : {PlanePoint{0.5, 0.5 + e}, PlanePoint{0, 0.3}, PlanePoint{0.3, -e}, PlanePoint{1, 0}})
    EXPECT_TRUE(PointInLoadedPart(triangle, pt, tol)) << pt.x << "," << pt.y;
  EXPECT_FALSE(PointInLoadedPart(triangle, {0.6, 0.6}, tol));
}

// In a run, the node rows on the part's edges get the fire: the inner edge
// A = 0.5 and the edge B = 0 on the face's own border.
TEST_F(PartialFaceEdgeTest, TheRowsOnThePartsEdgesAreHeatedInARun) {
  SetPart(0, 0, 0, 0.5, 0, 1);
  SetControl(kMethodExplicit3D, 10, 200);
  RunOk();
  for (int j = 1; j <= Model().Data3D.NY; ++j) {
    EXPECT_GT(Last(6, j, 1), 100.0) << "j " << j;
    EXPECT_GT(Last(1, j, 1), 100.0) << "j " << j;
    EXPECT_DOUBLE_EQ(Last(7, j, 1), kRest) << "j " << j;
  }
}

// A slab heated on x-min through a loaded part that covers the whole face,
// typed in every order but the default one, the rest of the face held at
// 20 °C: nothing depends on y or z, and the profile is that of the 1D wall.
// A part over the lower half along y, from the face's corner, leaves the
// block independent of z only.
class LoadedPartAlongZTest : public Calc3DTest, public ::testing::WithParamInterface<int> {
  // Long runs against a converged wall: without the error estimate.
  WithoutErrorEstimates noEstimates_;
};

TEST_P(LoadedPartAlongZTest, BlockDoesNotDependOnZ) {
  const double L = 0.1;
  const std::vector<TablePair> lambda = {{20, 1.6}, {1200, 0.6}};
  const std::vector<TablePair> heat = {{20, 900}, {1200, 1100}};
  const auto reference = FireWallAtSixtyMinutes({{L, 2300, lambda, heat}});
  ASSERT_FALSE(::testing::Test::HasFailure());
  const int method = GetParam();
  for (int order = 1; order < kOrders; ++order)
    for (bool half : {false, true}) {
      const std::string name = OrderName(order) + (half ? ", lower half along y" : ", whole face");
      SetUp();
      SetMesh({{L}, {20}}, {{0.2}, {4}}, {{0.2}, {4}});
      AddCategory(2300, lambda, heat, 20);
      SetIso(2, 25);
      TData3D& d = Model().Data3D;
      SetPart(2, order, 0, half ? 0.5 : 1, 0, 1);
      d.RestVanDeRand[2] = half ? 2 : 1;
      d.TempVast[2] = 20;
      SetControl(method, 60, 8000);
      ASSERT_NO_FATAL_FAILURE(RunOk()) << name;
      for (int i = 1; i <= d.NX; ++i)
        for (int j = 1; j <= d.NY; ++j)
          for (int k = 2; k <= d.NZ; ++k)
            ASSERT_NEAR(Last(i, j, k), Last(i, j, 1), 1e-6) << name << " node " << i << "," << j << "," << k;
      if (half) {
        // The loaded rows are hotter than the unloaded ones beside them.
        EXPECT_GT(Last(1, 1, 1), Last(1, d.NY, 1) + 100.0) << name;
        continue;
      }
      for (int i = 1; i <= d.NX; ++i) {
        for (int j = 2; j <= d.NY; ++j) ASSERT_NEAR(Last(i, j, 1), Last(i, 1, 1), 1e-6) << name << " i " << i;
        const double depth = Coord(i, 1, 1).x;
        EXPECT_NEAR(Last(i, 1, 1), reference(depth), 0.015 * (reference(0) - 20.0) + 0.5)
            << name << " depth " << depth;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, LoadedPartAlongZTest,
                         ::testing::Values(kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn),
                         [](const auto& info) { return std::string(MethodName(info.param)); });

}  // namespace
}  // namespace kalorvisto::test
