/*
 * Gives mesh nodes a category number, either by testing their coordinates against stored volumes
 * (eight-point bodies, cylinders, layers) or from a typed list of node numbers. RunGenerationKind
 * checks the input, makes sure there are coordinates, runs one assignment and updates which
 * categories are drawn. GenerateAllAtOnce and ApplyStoredVolumes chain such runs in a fixed
 * precedence. All of them write to CategorieNummer, which counts nodes from 1. Volumes are handled
 * one after the other and only the nodes of one volume in parallel, so the last volume that
 * contains a node decides its category.
 */
#include "model3d/category_generation.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "model3d/mesh_grid.h"
#include "model3d/model3d_input.h"
#include "model3d/number_lists.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

// Corner numbers count from 1, and their order sets the direction of the normal. With corners 1 to
// 4 at (0,0,0), (1,0,0), (1,1,0), (0,1,0) and 5 to 8 one unit above them, {1, 2, 3} has the normal
// (0,0,1), which points into the cube. The inside test needs all twelve to point inward; swapping
// two numbers in a row would make it refuse inner nodes.
const std::array<std::array<int, 3>, 12> kVolumeTriangles = {{{1, 3, 4},
                                                              {1, 2, 3},
                                                              {5, 8, 7},
                                                              {5, 8, 6},
                                                              {1, 5, 2},
                                                              {2, 5, 6},
                                                              {3, 8, 4},
                                                              {3, 7, 8},
                                                              {2, 6, 3},
                                                              {3, 6, 7},
                                                              {1, 4, 5},
                                                              {4, 8, 5}}};

namespace {

VectorType Sub(const VectorType& a, const VectorType& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const VectorType& a, const VectorType& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The plane of one triangle, as the side test uses it.
struct TrianglePlane {
  VectorType n;
  double d = 0;
  double length = 0;  // |n|; 0 when the triangle spans no plane
};

// The normal is the cross product of B − A and C − A, left unnormalized, so its length is twice
// the triangle's area. The term d makes the plane equation zero at A.
TrianglePlane PlaneOf(const VectorType& A, const VectorType& B, const VectorType& C) {
  TrianglePlane p;
  p.n.x = (B.y - A.y) * (C.z - A.z) - (C.y - A.y) * (B.z - A.z);
  p.n.y = (B.z - A.z) * (C.x - A.x) - (C.z - A.z) * (B.x - A.x);
  p.n.z = (B.x - A.x) * (C.y - A.y) - (C.x - A.x) * (B.y - A.y);
  p.d = -(p.n.x * A.x + p.n.y * A.y + p.n.z * A.z);
  const double n2 = p.n.x * p.n.x + p.n.y * p.n.y + p.n.z * p.n.z;
  p.length = n2 == 0 ? 0 : std::sqrt(n2);
  return p;
}

// Returns 1 on the side the normal points to, -1 on the other and 0 when there is no plane.
// Dividing by the length gives a true distance, so the tolerance does not depend on the triangle's
// size. A point on the plane counts as 1, which makes nodes on a face part of the volume.
int SideOf(const TrianglePlane& p, const VectorType& P, bool& onPlane) {
  onPlane = false;
  if (p.length == 0) return 0;
  const double dist = (p.n.x * P.x + p.n.y * P.y + p.n.z * P.z + p.d) / p.length;
  if (std::fabs(dist) <= 1e-10) {
    onPlane = true;
    return 1;
  }
  return dist > 0 ? 1 : -1;
}

// Runs part(i) for i in [begin, end) over several threads. Each i is done by
// one thread; which thread does not change what part(i) writes.
template <class F>
void ParallelFor(int begin, int end, int threads, int64_t workPerItem, F part) {
  const int count = end - begin;
  if (count <= 0) return;
  int t = threads > 0 ? threads : UsableCpuCount();
  // Starting threads costs more than a small loop; a count asked for is kept.
  const int64_t work = static_cast<int64_t>(count) * std::max<int64_t>(1, workPerItem);
  // Without a requested count there is at most one thread per 200,000 units of work: 50 items of
  // 20,000 units make 1,000,000 and give at most five threads.
  if (threads <= 0) t = static_cast<int>(std::min<int64_t>(t, std::max<int64_t>(1, work / 200'000)));
  t = std::min(t, count);
  if (t <= 1) {
    for (int i = begin; i < end; ++i) part(i);
    return;
  }
  std::vector<std::thread> pool;
  pool.reserve(t - 1);
  // Worker w takes item begin + w and then every t-th one after it. For items 0 to 9 and four
  // threads, worker 1 does 1, 5 and 9. The calling thread is worker 0.
  auto run = [&](int w) {
    for (int i = begin + w; i < end; i += t) part(i);
  };
  for (int w = 1; w < t; ++w) pool.emplace_back(run, w);
  run(0);
  // The workers use this call's locals by reference, so they must end before it returns. The wait
  // also keeps the volumes in order, as the next one starts only after this one is written.
  for (std::thread& th : pool) th.join();
}

// The node coordinates along each axis: x depends on i only, y on j, z on k.
struct AxisCoordinates {
  std::vector<double> x, y, z;  // [0..NX-1] etc.
};

// Tests the sizes along the first row and column only, taking the array as rectangular. The check
// for zero sizes comes first because the element accesses below need a non-empty grid.
bool CoordinatesMatch(const TData3D& d) {
  if (d.NX <= 0 || d.NY <= 0 || d.NZ <= 0) return false;
  if (static_cast<int>(d.RasterCoordinaten.size()) != d.NX) return false;
  if (static_cast<int>(d.RasterCoordinaten[0].size()) != d.NY) return false;
  return static_cast<int>(d.RasterCoordinaten[0][0].size()) == d.NZ;
}

// Makes sure the record has coordinates of its mesh; false when it has none
// and the blocks make none.
bool EnsureCoordinates(TData3D& d) {
  MeshExtent e;
  // When the blocks give no extent, coordinates already in the record still serve if they fit its
  // sizes.
  if (!MeshExtentFromBlocks(d, e)) return CoordinatesMatch(d);
  // The grid is kept only when the blocks, the record's sizes and the coordinate array all agree;
  // otherwise it is generated again.
  if (e.NX == d.NX && e.NY == d.NY && e.NZ == d.NZ && CoordinatesMatch(d)) return true;
  bool failed = false;
  GenerateGrid(d, -1, failed);
  return !failed && CoordinatesMatch(d);
}

// Reads the three grid edges that meet in the first node, so the caller must have made sure that
// the grid is not empty and matches its sizes.
AxisCoordinates AxesOf(const TData3D& d) {
  AxisCoordinates a;
  a.x.resize(d.NX);
  a.y.resize(d.NY);
  a.z.resize(d.NZ);
  for (int i = 0; i < d.NX; ++i) a.x[i] = d.RasterCoordinaten[i][0][0].x;
  for (int j = 0; j < d.NY; ++j) a.y[j] = d.RasterCoordinaten[0][j][0].y;
  for (int k = 0; k < d.NZ; ++k) a.z[k] = d.RasterCoordinaten[0][0][k].z;
  return a;
}

// The index range [first, last) of the nodes whose coordinate lies in
// [lo, hi]; the coordinates rise along the axis.
std::pair<int, int> IndexRange(const std::vector<double>& c, double lo, double hi) {
  // For coordinates 0, 1, 2, 3 and the interval [1, 2] this gives 1 and 3, thus nodes 1 and 2. The
  // max below turns an inverted interval into an empty range.
  const int first = static_cast<int>(std::lower_bound(c.begin(), c.end(), lo) - c.begin());
  const int last = static_cast<int>(std::upper_bound(c.begin(), c.end(), hi) - c.begin());
  return {first, std::max(first, last)};
}

// Brings a category into range instead of refusing it: with five categories, 0 becomes 1 and 9
// becomes 5. The inner max keeps the limits valid when there are no categories.
uint8_t VolumeCategory(int c, int nCategorien) {
  return static_cast<uint8_t>(std::clamp(c, 1, std::max(1, nCategorien)));
}

// A volume past the end of the list gets category 1, the same value with which RunGenerationKind
// later fills up the list.
int CategoryOfIndex(const std::vector<uint8_t>& categories, int v) {
  return v < static_cast<int>(categories.size()) ? categories[v] : 1;
}

// k runs fastest, then j, then i. In a 4 × 3 × 2 grid, node (1, 2, 0) gets (1·3 + 2)·2 + 0 + 1 =
// 11. The final 1 leaves slot 0 without a node, and the cast comes first so that the product is
// not formed in int.
std::size_t NodeIndex(const TData3D& d, int i, int j, int k) {  // 0-based i, j, k
  return (static_cast<std::size_t>(i) * d.NY + j) * d.NZ + k + 1;
}

// Margin around a bounding box: the tests accept points a little outside.
double Margin(double lo, double hi) { return 1e-9 + 1e-6 * std::max({std::fabs(lo), std::fabs(hi), hi - lo}); }

std::string Num(int64_t n) { return std::to_string(n); }

// Assigning anew also clears flags left from an earlier run, besides fitting the arrays to the
// mesh.
void SizeTransitionFlags(TData3D& d) {
  auto size = [&](std::vector<std::vector<std::vector<bool>>>& f) {
    f.assign(d.NX, std::vector<std::vector<bool>>(d.NY, std::vector<bool>(d.NZ, false)));
  };
  size(d.RandKnoopXr);
  size(d.RandKnoopYr);
  size(d.RandKnoopZr);
}

// A box [lo, hi] along each axis lies wholly outside the block of the
// node coordinates: beyond its first or its last node plane along some axis.
bool BoxOutsideBlock(const AxisCoordinates& ax, const double lo[3], const double hi[3]) {
  const std::vector<double>* axes[3] = {&ax.x, &ax.y, &ax.z};
  for (int a = 0; a < 3; ++a) {
    if (axes[a]->empty()) return false;
    if (hi[a] < axes[a]->front() || lo[a] > axes[a]->back()) return true;
  }
  // A box between two neighbouring node planes also ends here: it holds no node, yet it does not
  // count as outside the block.
  return false;
}

std::string CoordinateText(double v) {
  std::string s = FormatNumber(v, 8, 8, 3);
  const auto a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? s : s.substr(a, b - a + 1);
}

// ---- the assignments ----
// Each assignment adds the numbers (1-based) of the volumes that lie wholly
// outside the block, which give no node their category, to `outside`.

void Assign8Point(TData3D& d, const AxisCoordinates& ax, int threads, std::vector<int>& outside) {
  // The stored count can exceed the list, so the smaller of the two limits the loop.
  const int nv = std::min<int>(d.NVolumes8Point, static_cast<int>(d.PrismaVorm.size()));
  for (int v = 0; v < nv; ++v) {
    const Corners8& c = d.PrismaVorm[v];
    // A triangle without a plane makes SideOf return 0, which never excludes a node, so such a
    // volume could claim nodes beyond it. It is reported and skipped, and the remaining volumes
    // are still handled.
    if (VolumeHasZeroAreaTriangle(c)) {
      ShowMessageBox(Txt(kTxtZeroAreaVolume) + Num(v + 1) + Txt(kTxtZeroAreaVolumeTail), MsgKind::Error, MbOK);
      continue;
    }
    std::array<TrianglePlane, 12> planes;
    for (int t = 0; t < 12; ++t)
      planes[t] = PlaneOf(c[kVolumeTriangles[t][0]], c[kVolumeTriangles[t][1]], c[kVolumeTriangles[t][2]]);
    // Corners are numbered 1 to 8, so the bounding box starts from corner 1 and not from element
    // 0.
    double lo[3] = {c[1].x, c[1].y, c[1].z}, hi[3] = {c[1].x, c[1].y, c[1].z};
    for (int m = 2; m <= 8; ++m) {
      const double p[3] = {c[m].x, c[m].y, c[m].z};
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
    }
    std::pair<int, int> r[3];
    const std::vector<double>* axes[3] = {&ax.x, &ax.y, &ax.z};
    double reachLo[3], reachHi[3];
    for (int a = 0; a < 3; ++a) {
      // The box only preselects nodes and must not cut off one on a face that the plane test would
      // accept. For a box from 0 to 2 the margin is 1e-9 + 2e-6.
      const double m = Margin(lo[a], hi[a]);
      reachLo[a] = lo[a] - m;
      reachHi[a] = hi[a] + m;
      r[a] = IndexRange(*axes[a], reachLo[a], reachHi[a]);
    }
    if (BoxOutsideBlock(ax, reachLo, reachHi)) {
      outside.push_back(v + 1);
      continue;
    }
    const uint8_t cat = VolumeCategory(CategoryOfIndex(d.PrismaVormCategorie, v), d.NCategorien);
    // Counts up to twelve plane tests per node: a slice of 100 by 50 nodes makes 60,000 units of
    // work.
    const int64_t perI = static_cast<int64_t>(r[1].second - r[1].first) * (r[2].second - r[2].first) * 12;
    // The threads divide the nodes by i, and each i writes its own entries of CategorieNummer, so
    // no lock is needed.
    ParallelFor(r[0].first, r[0].second, threads, perI, [&](int i) {
      for (int j = r[1].first; j < r[1].second; ++j)
        for (int k = r[2].first; k < r[2].second; ++k) {
          const VectorType P{ax.x[i], ax.y[j], ax.z[k]};
          bool inside = true, onPlane = false;
          // A node is inside when no plane has it on its negative side, which describes a convex
          // body. The first plane that excludes it ends the search.
          for (const TrianglePlane& p : planes)
            if (SideOf(p, P, onPlane) == -1) {
              inside = false;
              break;
            }
          if (inside) d.CategorieNummer[NodeIndex(d, i, j, k)] = cat;
        }
    });
  }
}

void AssignCylinders(TData3D& d, const AxisCoordinates& ax, int threads, std::vector<int>& outside) {
  const int nv = std::min<int>({d.NVolumesCilinder, static_cast<int>(d.CilinderVorm.Coordinaten.size()),
                                static_cast<int>(d.CilinderVorm.Straal.size())});
  for (int v = 0; v < nv; ++v) {
    const VectorType P1 = d.CilinderVorm.Coordinaten[v][0], P2 = d.CilinderVorm.Coordinaten[v][1];
    const double R = d.CilinderVorm.Straal[v];
    const double R2 = R * R;
    const VectorType axis = Sub(P1, P2);
    const double L2 = Dot(axis, axis);
    // Inside points lie between the end planes and within R·√1.0001 of the
    // axis, so within this box.
    const double reach = std::fabs(R) * std::sqrt(1.0001);
    const double p1[3] = {P1.x, P1.y, P1.z}, p2[3] = {P2.x, P2.y, P2.z};
    std::pair<int, int> r[3];
    const std::vector<double>* axes[3] = {&ax.x, &ax.y, &ax.z};
    double reachLo[3], reachHi[3];
    for (int a = 0; a < 3; ++a) {
      // The reach is added along all three axes, whatever the direction of the cylinder, so the
      // box is larger than the body. It only limits the nodes to try; PointInCylinder decides.
      const double lo = std::min(p1[a], p2[a]) - reach, hi = std::max(p1[a], p2[a]) + reach;
      const double m = Margin(lo, hi);
      reachLo[a] = lo - m;
      reachHi[a] = hi + m;
      r[a] = IndexRange(*axes[a], reachLo[a], reachHi[a]);
    }
    if (BoxOutsideBlock(ax, reachLo, reachHi)) {
      outside.push_back(v + 1);
      continue;
    }
    const uint8_t cat = VolumeCategory(CategoryOfIndex(d.CilinderCategorie, v), d.NCategorien);
    const int64_t perI = static_cast<int64_t>(r[1].second - r[1].first) * (r[2].second - r[2].first) * 4;
    ParallelFor(r[0].first, r[0].second, threads, perI, [&](int i) {
      for (int j = r[1].first; j < r[1].second; ++j)
        for (int k = r[2].first; k < r[2].second; ++k) {
          bool onSurface = false;
          if (PointInCylinder(P1, P2, L2, R2, {ax.x[i], ax.y[j], ax.z[k]}, onSurface))
            d.CategorieNummer[NodeIndex(d, i, j, k)] = cat;
        }
    });
  }
}

void AssignLayers(TData3D& d, const AxisCoordinates& ax, int threads, std::vector<int>& outside) {
  const int nv = std::min<int>({d.NVolumesLagen, static_cast<int>(d.LagenVorm.Richting.size()),
                                static_cast<int>(d.LagenVorm.LaagsteWaarde.size()),
                                static_cast<int>(d.LagenVorm.HoogsteWaarde.size())});
  for (int v = 0; v < nv; ++v) {
    const int dir = d.LagenVorm.Richting[v];
    // A direction other than 0, 1 or 2 names no axis, and the layer is passed over without a
    // message.
    if (dir < 0 || dir > 2) continue;
    const double low = d.LagenVorm.LaagsteWaarde[v], high = d.LagenVorm.HoogsteWaarde[v];
    const std::vector<double>& c = dir == 0 ? ax.x : dir == 1 ? ax.y : ax.z;
    // Beyond the block along its axis, as the range test reads its bounds.
    if (!c.empty() && (high * 1.0000001 < c.front() || low * 0.9999999 > c.back())) {
      outside.push_back(v + 1);
      continue;
    }
    // One mark per node plane along the layer's axis, so the range test runs once per plane and
    // not once per node.
    std::vector<char> in(c.size());
    for (std::size_t m = 0; m < c.size(); ++m) {
      // Only the coordinate along dir is filled in, and PointInLayerRange reads no other.
      VectorType P;
      (dir == 0 ? P.x : dir == 1 ? P.y : P.z) = c[m];
      in[m] = PointInLayerRange(dir, low, high, P);
    }
    const uint8_t cat = VolumeCategory(CategoryOfIndex(d.LagenVormCategorie, v), d.NCategorien);
    // A layer spans the whole block in the other two directions. So direction 0 skips whole i
    // slices, direction 1 whole rows of k, and direction 2 tests each node's k.
    ParallelFor(0, d.NX, threads, static_cast<int64_t>(d.NY) * d.NZ, [&](int i) {
      if (dir == 0 && !in[i]) return;
      for (int j = 0; j < d.NY; ++j) {
        if (dir == 1 && !in[j]) continue;
        for (int k = 0; k < d.NZ; ++k)
          if (dir != 2 || in[k]) d.CategorieNummer[NodeIndex(d, i, j, k)] = cat;
      }
    });
  }
}

// The categories a kind's volumes use are drawn.
void ShowCategoriesOf(TData3D& d, const std::vector<uint8_t>& categories, int count) {
  for (int v = 0; v < count && v < static_cast<int>(categories.size()); ++v) {
    const int c = VolumeCategory(categories[v], d.NCategorien);
    // Only switches categories on, so the kinds of one chain add up. A stored 0 switches nothing
    // on.
    if (categories[v] != 0 && c <= static_cast<int>(d.TekenenCategorie.size())) d.TekenenCategorie[c - 1] = true;
  }
}

// Clears the drawn categories, so it has to run before the ones this kind uses are switched on.
// For a series all three switches end up false.
void SetSingleKindSwitches(TData3D& d, GenerationKind kind) {
  d.TekenenCategorie.assign(static_cast<std::size_t>(std::max(0, d.NCategorien)), false);
  d.LagenGeneren = kind == GenerationKind::Layers;
  d.Volume8PuntenGeneren = kind == GenerationKind::EightPoint;
  d.CilinderGeneren = kind == GenerationKind::Cylinders;
}

// Discards every earlier category. The list is one longer than the node count because node numbers
// start at 1.
void SetEveryNode(TData3D& d, int baseCategory) {
  const std::size_t n = static_cast<std::size_t>(std::max(0, d.NodeTotal()));
  d.CategorieNummer.assign(n + 1, VolumeCategory(baseCategory, d.NCategorien));
}

}  // namespace

// ---- geometric tests ------------------------------------------------------------------------

bool PointInCylinder(const VectorType& P1, const VectorType& P2, double L2, double R2, const VectorType& P,
                     bool& onSurface) {
  onSurface = false;
  // Written as a negation so that a NaN length is refused along with a zero one; t²/L2 below needs
  // a positive L2.
  if (!(L2 > 0)) return false;
  const VectorType D = Sub(P, P1);
  // The projection on the axis is left multiplied by the axis length, so 0 to L2 covers the
  // cylinder with both end planes. For an axis from (0,0,0) to (0,0,2), L2 is 4 and P = (1,0,1)
  // gives t = 2.
  const double t = Dot(D, Sub(P2, P1));
  if (t < 0 || t > L2) return false;
  // The squared distance from the axis by Pythagoras: in the same example 2 − 2²/4 = 1.
  const double s = Dot(D, D) - t * t / L2;
  // The tolerance applies to the square, so a radius of 1 accepts distances up to about 1.00005.
  // AssignCylinders sizes its box by the same factor, and the two must change together.
  if (s > R2 * 1.0001) return false;
  onSurface = std::fabs(s - R2) < 1e-6;
  return true;
}

bool PointInLayerRange(int richting, double low, double high, const VectorType& P) {
  if (richting < 0 || richting > 2) return false;
  const double c = richting == 0 ? P.x : richting == 1 ? P.y : P.z;
  // The tolerance is relative: a layer from 0.5 to 1 accepts 0.49999995 to 1.0000001, while a
  // bound of 0 does not move. AssignLayers uses the same factors to find layers outside the block.
  return low * 0.9999999 <= c && c <= high * 1.0000001;
}

bool VolumeHasZeroAreaTriangle(const Corners8& c) {
  for (const auto& t : kVolumeTriangles) {
    const VectorType e1 = Sub(c[t[1]], c[t[0]]), e2 = Sub(c[t[2]], c[t[0]]);
    const TrianglePlane p = PlaneOf(c[t[0]], c[t[1]], c[t[2]]);
    // Collinear corners give a normal of rounding size only.
    if (p.length <= 1e-12 * std::sqrt(Dot(e1, e1) * Dot(e2, e2))) return true;
  }
  return false;
}

// ---- checks --------------------------------------------------------------------------------

void CheckCylinderRadii(const TData3D& d, bool& failed) {
  // Sets failed but never clears it, so the caller has to start with false. Every cylinder is
  // checked, and each fault gets its own message.
  const int n = std::min<int>({d.NVolumesCilinder, static_cast<int>(d.CilinderVorm.Straal.size()),
                               static_cast<int>(d.CilinderVorm.Coordinaten.size())});
  for (int v = 0; v < n; ++v) {
    if (!(d.CilinderVorm.Straal[v] > 0)) {
      // A fixed Dutch text, in both languages.
      ShowMessageBox("Straal van cylinder nr. " + Num(v + 1) + " moet groter dan nul zijn", MsgKind::Error, MbOK);
      failed = true;
    }
    const VectorType a = Sub(d.CilinderVorm.Coordinaten[v][1], d.CilinderVorm.Coordinaten[v][0]);
    if (Dot(a, a) == 0) {
      ShowMessageBox(Txt(kTxtCylinderAxisZero) + Num(v + 1) + Txt(kTxtCylinderAxisZeroTail), MsgKind::Error, MbOK);
      failed = true;
    }
  }
}

void ValidateLayerVolumes(const TData3D& d, bool& failed) {
  failed = false;
  const TLagenVorm& L = d.LagenVorm;
  const int n = std::min<int>({d.NVolumesLagen, static_cast<int>(L.Richting.size()),
                               static_cast<int>(L.LaagsteWaarde.size()), static_cast<int>(L.HoogsteWaarde.size())});
  for (int v = 0; v < n; ++v) {
    auto error = [&](const std::string& msg) {
      ShowMessageBox(msg, MsgKind::Error, MbYes);
      failed = true;
    };
    // This first pass checks the order of the layers and reports every error. Neighbouring entries
    // with the same direction may touch but not overlap: 0 to 0.2 followed by 0.1 to 0.3 is
    // refused, since 0.1 is below 0.2.
    if (L.HoogsteWaarde[v] <= L.LaagsteWaarde[v]) error(Txt(971) + Num(v + 1) + Txt(972));
    if (v > 0 && L.Richting[v] == L.Richting[v - 1] && L.LaagsteWaarde[v] < L.LaagsteWaarde[v - 1])
      error(Txt(971) + Num(v + 1) + Txt(987) + Num(v));
    if (v > 0 && L.Richting[v] == L.Richting[v - 1] && L.LaagsteWaarde[v] < L.HoogsteWaarde[v - 1])
      error(Txt(971) + Num(v + 1) + Txt(988) + Num(v));
  }
  // The second pass compares the layers with the mesh steps, which needs coordinates. Without them
  // the result of the first pass stands.
  if (failed || !CoordinatesMatch(d)) return;
  const AxisCoordinates ax = AxesOf(d);
  for (int v = 0; v < n; ++v) {
    if (!(L.LaagsteWaarde[v] > 0)) continue;
    const int dir = L.Richting[v];
    if (dir < 0 || dir > 2) continue;
    const std::vector<double>& c = dir == 0 ? ax.x : dir == 1 ? ax.y : ax.z;
    const std::string D = std::string(1, "XYZ"[dir]) + "-" + Txt(821) + ": ";
    // Only a Yes lets the generation go on; any other answer sets failed.
    auto ask = [&](const std::string& msg) {
      failed = ShowMessageBox(D + msg, MsgKind::Warning, MbYes | MbNo) != mrYes;
    };
    for (std::size_t m = 0; m < c.size(); ++m) {
      // The step below the node, or for the first node the step above it. Steps of zero are
      // skipped because the counts below divide by h.
      const double h = c.size() < 2 ? 0 : std::fabs(m == 0 ? c[1] - c[0] : c[m] - c[m - 1]);
      if (h == 0) continue;
      if (c[m] < L.LaagsteWaarde[v]) {
        const double g = v == 0 ? L.LaagsteWaarde[0] : L.LaagsteWaarde[v] - L.HoogsteWaarde[v - 1];
        const int minimum = v == 0 ? 3 : 4;
        // Whole mesh steps that fit in the gap: 0.05 with steps of 0.02 gives trunc(2.5) = 2,
        // which raises the question. The 1e-7 keeps a quotient that rounding left just under 3
        // from counting as 2. A count of 0, as between touching layers, asks nothing.
        const int64_t count = std::llabs(static_cast<int64_t>(std::trunc(g / h + 1e-7)));
        if (count > 0 && count < minimum) {
          if (v == 0)
            ask(Txt(978) + "1" + Txt(981) + Num(count) + Txt(984) + "3" + Txt(985) + Txt(986) + Txt(1167));
          else
            ask(Txt(979) + Num(v) + Txt(982) + Num(v + 1) + Txt(983) + Num(count) + Txt(984) + "4" + Txt(985) +
                Txt(986) + Txt(1167));
          // The first question is also the last: its answer stays in failed and no further node or
          // layer is looked at.
          return;
        }
      }
      if (L.HoogsteWaarde[v] > 0 && c[m] < L.HoogsteWaarde[v]) {
        // The same count for the thickness of the layer itself: 0.03 with steps of 0.02 gives 1,
        // below the two steps wanted.
        const int64_t count =
            std::llabs(static_cast<int64_t>(std::trunc((L.HoogsteWaarde[v] - L.LaagsteWaarde[v]) / h + 1e-7)));
        if (count < 2) {
          ask(Txt(980) + Num(v + 1) + Txt(983) + Num(count) + Txt(984) + "2" + Txt(985) + Txt(986) + Txt(1167));
          return;
        }
      }
    }
  }
}

std::string VolumesOutsideBlockMessage(const TData3D& d, GenerationKind kind, const std::vector<int>& volumes) {
  // Any other kind falls to the layer text; a series never gets here, since it reports no volumes
  // outside.
  const int name = kind == GenerationKind::EightPoint  ? kTxtOutsideEightPoint
                   : kind == GenerationKind::Cylinders ? kTxtOutsideCylinder
                                                       : kTxtOutsideLayer;
  std::string msg;
  for (int v : volumes) msg += Txt(name) + Num(v) + Txt(kTxtOutsideBlock) + "\n";
  // These zeros stay in the message when the record has no coordinates that fit its sizes.
  double first[3] = {0, 0, 0}, last[3] = {0, 0, 0};
  if (CoordinatesMatch(d)) {
    const AxisCoordinates ax = AxesOf(d);
    const std::vector<double>* axes[3] = {&ax.x, &ax.y, &ax.z};
    for (int a = 0; a < 3; ++a) first[a] = axes[a]->front(), last[a] = axes[a]->back();
  }
  const auto point = [](const double p[3]) {
    return "(" + CoordinateText(p[0]) + "; " + CoordinateText(p[1]) + "; " + CoordinateText(p[2]) + ")";
  };
  return msg + Txt(kTxtOutsideBlockFrom) + point(first) + Txt(kTxtOutsideBlockTo) + point(last) + " [m].";
}

// A typed category out of range is refused here, whereas the category of a volume is brought into
// range.
bool CheckSeriesCategory(const TData3D& d, int category) {
  if (category >= 1 && category <= d.NCategorien) return true;
  ShowMessageBox(Txt(kTxtSeriesCategoryRange) + "1 - " + Num(d.NCategorien), MsgKind::Error, MbOK);
  return false;
}

// ---- runs ----------------------------------------------------------------------------------

bool RunGenerationKind(TData3D& d, GenerationKind kind, const GenerationInput& in) {
  // False when this run is one link of a chain; it then skips building the base mesh, resetting
  // the switches and clearing AlleenBuitenOmtrek. Every refusal below returns before this function
  // writes a category, though the mesh may have been rebuilt by then.
  const bool single = !d.AllesTegelijkGenereren;
  if (kind == GenerationKind::Cylinders) {
    bool failed = false;
    CheckCylinderRadii(d, failed);
    if (failed) return false;
  }
  if (kind == GenerationKind::Series && !CheckSeriesCategory(d, in.SeriesCategory)) return false;
  // Base mesh.
  if (!d.HoofdMeshGegenereerd && single) {
    // A callback supplied by the caller takes the place of the standard mesh generation.
    const bool ok = in.BaseMesh ? in.BaseMesh() : GenerateMeshFromBlocks(d, true);
    if (!ok) return false;
  }
  if (!EnsureCoordinates(d)) return false;
  // Layers are checked only now because their mesh-step questions need the coordinates ensured
  // above.
  if (kind == GenerationKind::Layers) {
    bool failed = false;
    ValidateLayerVolumes(d, failed);
    if (failed) return false;
  }
  TNGelijk series;
  if (kind == GenerationKind::Series) {
    bool failed = false;
    int last = 0;
    // The node list against the mesh of this record, not of the model's.
    ParseNumberList(in.SeriesText, static_cast<uint32_t>(std::max(0, d.NodeTotal())), failed, last, series);
    if (failed) return false;
  }
  const std::size_t n = static_cast<std::size_t>(d.NodeTotal());
  const uint8_t base = VolumeCategory(d.BasisMatCat, d.NCategorien);
  // Nodes keep the categories they have, and only added entries get the base category. A single
  // run thus lays its volumes over what is there.
  if (d.CategorieNummer.size() != n + 1) d.CategorieNummer.resize(n + 1, base);
  if (kind == GenerationKind::EightPoint || kind == GenerationKind::Cylinders) SizeTransitionFlags(d);
  const AxisCoordinates ax = AxesOf(d);
  std::vector<int> outside;
  switch (kind) {
    case GenerationKind::EightPoint: Assign8Point(d, ax, in.Threads, outside); break;
    case GenerationKind::Cylinders: AssignCylinders(d, ax, in.Threads, outside); break;
    case GenerationKind::Layers: AssignLayers(d, ax, in.Threads, outside); break;
    case GenerationKind::Series:
      // Entries outside 1 to n are passed over, which also protects slot 0. The cast relies on
      // CheckSeriesCategory having passed.
      for (uint32_t m : series)
        if (m >= 1 && m <= n) d.CategorieNummer[m] = static_cast<uint8_t>(in.SeriesCategory);
      break;
  }
  // A volume outside the block is kept as typed, but the user is told that
  // it gives no node its category (a length typed in millimetres, say).
  if (!outside.empty()) ShowMessageBox(VolumesOutsideBlockMessage(d, kind, outside), MsgKind::Warning, MbOK);
  // Visible categories and the switches.
  if (d.TekenenCategorie.size() != static_cast<std::size_t>(std::max(0, d.NCategorien)))
    d.TekenenCategorie.resize(static_cast<std::size_t>(std::max(0, d.NCategorien)), false);
  // Has to precede the switch below, since it clears the drawn categories that the switch turns
  // on.
  if (single) SetSingleKindSwitches(d, kind);
  switch (kind) {
    case GenerationKind::EightPoint:
      d.PrismaVormCategorie.resize(static_cast<std::size_t>(std::max(0, d.NVolumes8Point)), 1);
      ShowCategoriesOf(d, d.PrismaVormCategorie, d.NVolumes8Point);
      break;
    case GenerationKind::Cylinders:
      d.CilinderCategorie.resize(static_cast<std::size_t>(std::max(0, d.NVolumesCilinder)), 1);
      ShowCategoriesOf(d, d.CilinderCategorie, d.NVolumesCilinder);
      break;
    case GenerationKind::Layers:
      d.LagenVormCategorie.resize(static_cast<std::size_t>(std::max(0, d.NVolumesLagen)), 1);
      ShowCategoriesOf(d, d.LagenVormCategorie, d.NVolumesLagen);
      break;
    case GenerationKind::Series:
      if (in.SeriesCategory >= 1 && in.SeriesCategory <= static_cast<int>(d.TekenenCategorie.size()))
        d.TekenenCategorie[in.SeriesCategory - 1] = true;
      break;
  }
  if (single) d.AlleenBuitenOmtrek = false;
  return true;
}

namespace {

// The active kinds, each after the other in the precedence of all at once
// (the record's AllesTegelijkGenereren set by the caller); the kinds whose
// run went through.
ActiveKinds RunKindsInPrecedence(TData3D& d, const ActiveKinds& kinds, const GenerationInput& in) {
  // Later kinds overwrite earlier ones, so a node in both a layer and a cylinder ends with the
  // cylinder's category. A kind that fails does not stop the ones after it.
  ActiveKinds ran;
  if (kinds.Layers) ran.Layers = RunGenerationKind(d, GenerationKind::Layers, in);
  if (kinds.EightPoint) ran.EightPoint = RunGenerationKind(d, GenerationKind::EightPoint, in);
  if (kinds.Series) ran.Series = RunGenerationKind(d, GenerationKind::Series, in);
  if (kinds.Cylinders) ran.Cylinders = RunGenerationKind(d, GenerationKind::Cylinders, in);
  return ran;
}

}  // namespace

bool AnyKind(const ActiveKinds& k) { return k.Layers || k.EightPoint || k.Series || k.Cylinders; }

// Series keeps its default, since its text comes with GenerationInput and not with the record.
ActiveKinds StoredVolumeKinds(const TData3D& d) {
  ActiveKinds k;
  k.Layers = d.NVolumesLagen > 0;
  k.EightPoint = d.NVolumes8Point > 0;
  k.Cylinders = d.NVolumesCilinder > 0;
  return k;
}

ActiveKinds ApplyStoredVolumes(TData3D& d, const GenerationInput& in) {
  const ActiveKinds stored = StoredVolumeKinds(d);
  if (!AnyKind(stored)) return {};
  // As a part of all at once: no run rebuilds the mesh, clears the drawn
  // categories or changes the generation switches.
  const bool allAtOnce = d.AllesTegelijkGenereren;
  d.AllesTegelijkGenereren = true;
  const ActiveKinds ran = RunKindsInPrecedence(d, stored, in);
  // Put back to its former value and not simply cleared, as the record may have had all at once
  // switched on before.
  d.AllesTegelijkGenereren = allAtOnce;
  return ran;
}

std::string VolumesAppliedAgainMessage(const TData3D& d, const ActiveKinds& applied) {
  std::string list;
  auto add = [&list](int text, int count) {
    if (!list.empty()) list += ", ";
    list += Txt(text) + Num(count);
  };
  if (applied.Layers) add(kTxtAppliedLayers, d.NVolumesLagen);
  if (applied.EightPoint) add(kTxtAppliedEightPoint, d.NVolumes8Point);
  if (applied.Cylinders) add(kTxtAppliedCylinders, d.NVolumesCilinder);
  // Limited in the same way as VolumeCategory does it, so the message names the category the nodes
  // really get.
  return Txt(kTxtVolumesAppliedAgain) + Num(std::clamp(d.BasisMatCat, 1, std::max(1, d.NCategorien))) +
         Txt(kTxtVolumesAppliedAgainAs) + Txt(838) + Txt(kTxtVolumesAppliedAgainDoes) + list +
         Txt(kTxtVolumesAppliedAgainTail);
}

bool GenerateAllAtOnce(TData3D& d, int baseCategory, const ActiveKinds& kinds, const GenerationInput& in) {
  // Comes first because it may generate the grid again, and SetEveryNode sizes the list by the
  // record's node count.
  EnsureCoordinates(d);
  // What the nodes held before, to find those that only go back to the base
  // category: a series typed before the project was stored is not in the
  // file, and neither are categories typed into the node table.
  const std::vector<uint8_t> before = d.CategorieNummer;
  const std::vector<bool> shownBefore = d.TekenenCategorie;
  const bool switches[4] = {d.AllesTegelijkGenereren, d.LagenGeneren, d.Volume8PuntenGeneren, d.CilinderGeneren};
  SetEveryNode(d, baseCategory);
  d.AllesTegelijkGenereren = true;
  d.TekenenCategorie.assign(static_cast<std::size_t>(std::max(0, d.NCategorien)), false);
  d.LagenGeneren = d.Volume8PuntenGeneren = d.CilinderGeneren = true;
  ActiveKinds active = kinds;
  // A chosen series without text counts as not chosen.
  active.Series = kinds.Series && !in.SeriesText.empty();
  if (!AnyKind(active)) {
    ShowMessageBox(Txt(921), MsgKind::Information, MbOK);
    return false;
  }
  RunKindsInPrecedence(d, active, in);
  // The loss can be counted only after the run, which is why the former state was copied first and
  // the question comes last.
  const std::size_t lost = NodesBackToBase(before, d.CategorieNummer, baseCategory);
  if (lost > 0 && ShowMessageBox(Txt(kTxtAllAtOnceDropsNodes) + std::to_string(lost) + Txt(kTxtAllAtOnceDropsNodesTail) +
                                     Txt(1167),
                                 MsgKind::Warning, MbYes | MbNo) != mrYes) {
    // No: the nodes keep what they held, and the view shows what it showed.
    d.CategorieNummer = before;
    d.TekenenCategorie = shownBefore;
    d.AllesTegelijkGenereren = switches[0];
    d.LagenGeneren = switches[1];
    d.Volume8PuntenGeneren = switches[2];
    d.CilinderGeneren = switches[3];
    return false;
  }
  return true;
}

// Counts nodes that held another category and now hold the base. With base 1, nodes going from 2,
// 1, 3 to 1, 1, 3 give 1. Lists of different length cannot be compared node by node and give 0, so
// no question follows.
std::size_t NodesBackToBase(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int baseCategory) {
  if (before.size() != after.size()) return 0;
  std::size_t n = 0;
  for (std::size_t i = 1; i < after.size(); ++i)
    if (after[i] == baseCategory && before[i] != baseCategory) ++n;
  return n;
}

// The volumes and the drawn categories stay in the record, so ApplyStoredVolumes can lay the
// volumes down again.
void EraseGeneratedCategories(TData3D& d, int baseCategory) {
  SetEveryNode(d, baseCategory);
  d.LagenGeneren = d.Volume8PuntenGeneren = d.CilinderGeneren = false;
}

// ---- what the wizard edits ------------------------------------------------------------

CategoryWizardState TakeCategoryWizardState(const TData3D& d) {
  return {decltype(CategoryWizardState::choices)::Of(d), decltype(CategoryWizardState::nodes)::Of(d)};
}

void RestoreCategoryWizardState(TData3D& d, const CategoryWizardState& s) {
  s.choices.GiveBackTo(d);
  // Node categories go back only while the list has the same length; otherwise they would not fit
  // the present mesh. The choices are restored in either case.
  if (s.nodes.CategorieNummer.size() == d.CategorieNummer.size()) s.nodes.GiveBackTo(d);
}

}  // namespace kalorvisto
