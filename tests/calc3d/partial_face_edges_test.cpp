// Nodes on the edges of a face's loaded part: summed mesh coordinates must not
// decide by rounding which of them get the fire. A node on an edge whose
// outward normal points to +A (or, for an edge along A, to +B) belongs to the
// part, one on the other edges to the rest of the face, whichever way round
// the corners are listed.
#include "calc3d_fixture.h"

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
    {"LeftHalfAlongA", 0, 0, 0.5, 0, 1, 2, 6, 2, 5},
    {"RightHalfLowerHalf", 0, 0.5, 1, 0, 0.5, 7, 11, 2, 3},
    {"InnerPartAllEdgesOnRows", 0, 0.3, 0.7, 0.25, 0.75, 5, 8, 3, 4},
    {"UpperStrip", 0, 0.1, 0.9, 0.5, 1, 3, 10, 4, 5},
    {"WholeFaceAsPart", 0, 0, 1, 0, 1, 2, 11, 2, 5},
    {"OtherFaceInnerPart", 3, 0.25, 0.75, 0.5, 1, 3, 4, 4, 5},
    // No node on any edge: the plain test already decided these.
    {"NoNodeOnAnEdge", 0, 0.05, 0.55, 0.1, 0.9, 2, 6, 2, 4},
};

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
  // Corners of the part, clockwise or counter-clockwise.
  static void SetPart(const EdgeCase& c, bool clockwise) {
    TData3D& d = Model().Data3D;
    const double cw[2][5] = {{0, c.a0, c.a0, c.a1, c.a1}, {0, c.b0, c.b1, c.b1, c.b0}};
    const double ccw[2][5] = {{0, c.a0, c.a1, c.a1, c.a0}, {0, c.b0, c.b0, c.b1, c.b1}};
    const auto& src = clockwise ? cw : ccw;
    for (int k = 1; k <= 4; ++k) {
      d.Alfa[k][c.face] = src[0][k];
      d.Beta[k][c.face] = src[1][k];
    }
  }
  // Node (i, j, k) of face f from its in-face indices along A and B.
  static void FaceNode(int f, int ia, int jb, int& i, int& j, int& k) {
    const TData3D& d = Model().Data3D;
    if (f == 0) i = ia, j = jb, k = 1;
    else i = d.NX, j = ia, k = jb;
  }
};

TEST_F(PartialFaceEdgeTest, NodesOnThePartsEdgesFollowTheEdgeRule) {
  const TData3D& d = Model().Data3D;
  for (const EdgeCase& c : kCases) {
    for (bool clockwise : {true, false}) {
      SetPart(c, clockwise);
      // Listed clockwise from (0, 0) the whole face is the default: not partial.
      const bool whole = clockwise && c.a0 == 0 && c.a1 == 1 && c.b0 == 0 && c.b1 == 1;
      const int na = c.face == 0 ? d.NX : d.NY, nb = c.face == 0 ? d.NY : d.NZ;
      for (int ib = 1; ib <= nb; ++ib)
        for (int ia = 1; ia <= na; ++ia) {
          int i, j, k;
          FaceNode(c.face, ia, ib, i, j, k);
          const bool expected = whole || (ia >= c.iLo && ia <= c.iHi && ib >= c.jLo && ib <= c.jHi);
          double air = -1;
          bool partial = false, inside = !expected;
          EvaluateFaceBoundary(i, j, k, c.face, 0, 6, air, partial, inside);
          EXPECT_EQ(partial, !whole) << c.name;
          EXPECT_EQ(inside, expected && !whole) << c.name << (clockwise ? " cw" : " ccw") << " node " << ia << "," << ib;
          EXPECT_EQ(air, expected ? kFire : kRest) << c.name << " node " << ia << "," << ib;
          EXPECT_EQ(FaceCondition(i, j, k, c.face).restArea, !expected) << c.name;
        }
    }
  }
}

// The whole face listed as a part loads every node that the edge rule keeps
// exactly as the whole-face load does; only the rows A = 0 and B = 0 (edges
// with outward normals to -A and -B) take the rest condition.
TEST_F(PartialFaceEdgeTest, WholeFaceAsPartLoadsLikeTheWholeFace) {
  TData3D& d = Model().Data3D;
  std::vector<double> whole;
  for (int j = 1; j <= d.NY; ++j)
    for (int i = 1; i <= d.NX; ++i) {
      double air = -1;
      bool partial = true, inside = true;
      EvaluateFaceBoundary(i, j, 1, 0, 0, 6, air, partial, inside);
      EXPECT_FALSE(partial);
      whole.push_back(air);
    }
  SetPart(kCases[4], false);
  size_t n = 0;
  for (int j = 1; j <= d.NY; ++j)
    for (int i = 1; i <= d.NX; ++i, ++n) {
      double air = -1;
      bool partial = false, inside = false;
      EvaluateFaceBoundary(i, j, 1, 0, 0, 6, air, partial, inside);
      EXPECT_TRUE(partial);
      EXPECT_EQ(air, i > 1 && j > 1 ? whole[n] : kRest) << i << "," << j;
    }
}

TEST(Calc3DHelpers, PointInLoadedPartDecidesEdgesWithinTolerance) {
  const PlanePoint cw[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const PlanePoint ccw[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const double e = 1e-13, tol = 1e-9;
  const std::vector<std::pair<PlanePoint, bool>> cases = {
      {{0.5, 0.5}, true},     {{1 + e, 0.5}, true},  {{1 - e, 0.5}, true},   {{0.5, 1 + e}, true},
      {{0.5, 1 - e}, true},   {{e, 0.5}, false},     {{-e, 0.5}, false},     {{0.5, e}, false},
      {{0.5, -e}, false},     {{1 + e, 1 + e}, true}, {{1 + e, -e}, false},  {{-e, 1 + e}, false},
      {{0, 0}, false},        {{1.001, 0.5}, false}, {{0.999, 0.5}, true},   {{0.001, 0.5}, true},
      {{1 + e, 1.5}, false},  {{2, 2}, false}};
  for (auto [pt, inside] : cases) {
    EXPECT_EQ(PointInLoadedPart(cw, pt, tol), inside) << pt.x << "," << pt.y;
    EXPECT_EQ(PointInLoadedPart(ccw, pt, tol), inside) << pt.x << "," << pt.y;
  }
  // Exactly on an edge, or away from every edge, the plain test agrees.
  for (PlanePoint pt : {PlanePoint{1, 0.5}, PlanePoint{0, 0.5}, PlanePoint{0.5, 0}, PlanePoint{0.5, 1},
                        PlanePoint{0.3, 0.6}, PlanePoint{3, 0.5}})
    EXPECT_EQ(PointInLoadedPart(cw, pt, tol), PointInPolygon(cw, 4, pt)) << pt.x << "," << pt.y;
  // A crossed quadrilateral has no outward side: the plain test decides.
  const PlanePoint bowTie[4] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  for (PlanePoint pt : {PlanePoint{1 + e, 0.5}, PlanePoint{0.5, 0.5 + e}, PlanePoint{0.9, 0.5}})
    EXPECT_EQ(PointInLoadedPart(bowTie, pt, tol), PointInPolygon(bowTie, 4, pt)) << pt.x << "," << pt.y;
}

// In a run, the node row on the part's inner edge A = 0.5 gets the fire.
TEST_F(PartialFaceEdgeTest, TheRowOnTheInnerEdgeIsHeatedInARun) {
  SetPart(kCases[0], true);
  SetControl(kMethodExplicit3D, 10, 200);
  RunOk();
  for (int j = 2; j <= Model().Data3D.NY; ++j) {
    EXPECT_GT(Last(6, j, 1), 100.0) << "j " << j;
    EXPECT_DOUBLE_EQ(Last(7, j, 1), kRest) << "j " << j;
  }
}

}  // namespace
}  // namespace kalorvisto::test
