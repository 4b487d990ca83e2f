// The polygon tests, the face evaluation and the thread pool of the 3D
// calculation.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "calc1d/boundary_course.h"
#include "calc3d/run3d.h"
#include "platform/parallel_for.h"
#include "shell/model.h"
#include "shell/temperature_bound.h"

namespace kalorvisto {

double SignedAngleBetween(double ax, double ay, double bx, double by) {
  constexpr double pi = 3.14159265358979323846;
  double d = std::atan2(by, bx) - std::atan2(ay, ax);
  while (d > pi) d -= 2 * pi;
  while (-pi > d) d += 2 * pi;
  return d;
}

bool PointInPolygon(const PlanePoint* polygon, int count, PlanePoint point) {
  constexpr double pi = 3.14159265358979323846;
  if (count <= 0) return false;
  double sum = 0;
  for (int n = 0; n < count; ++n) {
    const PlanePoint& a = polygon[n];
    const PlanePoint& b = polygon[(n + 1) % count];
    sum += SignedAngleBetween(a.x - point.x, a.y - point.y, b.x - point.x, b.y - point.y);
  }
  return std::fabs(sum) >= pi;
}

bool PointInLoadedPart(const PlanePoint corners[4], PlanePoint point, double tolerance) {
  // A node on the border of the part, an edge or a corner, is loaded,
  // whichever way round and from whichever corner the part is listed: the
  // angle-sum test alone would count a node exactly on an edge in or out by
  // the edge's direction, and mesh coordinates are sums of steps, so a node
  // meant to lie on an edge may miss it by rounding either way.
  for (int n = 0; n < 4; ++n) {
    const PlanePoint& p0 = corners[n];
    const PlanePoint& p1 = corners[(n + 1) % 4];
    const double ex = p1.x - p0.x, ey = p1.y - p0.y;
    const double rx = point.x - p0.x, ry = point.y - p0.y;
    const double length2 = ex * ex + ey * ey;
    // The nearest point of the edge (its start for an edge of no length).
    const double along = length2 > 0 ? std::clamp((rx * ex + ry * ey) / length2, 0.0, 1.0) : 0.0;
    if (std::hypot(rx - along * ex, ry - along * ey) <= tolerance) return true;
  }
  return PointInPolygon(corners, 4, point);
}

namespace {

// The two in-face coordinates of node (i, j, k) on face f and the largest
// ones of the face (the mesh starts at 0 along every axis).
void FacePlanePoint(const TData3D& d, int i, int j, int k, int f, PlanePoint& point, PlanePoint& max) {
  const auto& rc = d.RasterCoordinaten;
  const VectorType& v = rc[i - 1][j - 1][k - 1];
  switch (f) {
    case 0:
    case 1:
      point = {v.x, v.y};
      max = {rc[d.NX - 1][j - 1][k - 1].x, rc[i - 1][d.NY - 1][k - 1].y};
      break;
    case 2:
    case 3:
      point = {v.y, v.z};
      max = {rc[i - 1][d.NY - 1][k - 1].y, rc[i - 1][j - 1][d.NZ - 1].z};
      break;
    default:
      point = {v.x, v.z};
      max = {rc[d.NX - 1][j - 1][k - 1].x, rc[i - 1][j - 1][d.NZ - 1].z};
      break;
  }
}

bool FaceIsPartial(const TData3D& d, int f) {
  static constexpr double wholeA[5] = {0, 0, 0, 1, 1};
  static constexpr double wholeB[5] = {0, 0, 1, 1, 0};
  for (int c = 1; c <= 4; ++c)
    if (d.Alfa[c][f] != wholeA[c] || d.Beta[c][f] != wholeB[c]) return true;
  return false;
}

}  // namespace

void EvaluateFaceBoundary(int i, int j, int k, int f, double time, double dt,
                          double& airTemperature, bool& partial, bool& inside) {
  const ProblemModel& m = Model();
  const TData3D& d = m.Data3D;
  partial = FaceIsPartial(d, f);
  inside = false;
  if (partial) {
    PlanePoint point, max;
    FacePlanePoint(d, i, j, k, f, point, max);
    PlanePoint corners[4];
    for (int c = 1; c <= 4; ++c) corners[c - 1] = {d.Alfa[c][f] * max.x, d.Beta[c][f] * max.y};
    // A billionth of the face's size: far below any mesh step, far above the
    // rounding of summed node coordinates.
    const double tolerance = 1e-9 * std::max(std::fabs(max.x), std::fabs(max.y));
    inside = PointInLoadedPart(corners, point, tolerance);
  }
  if (partial && !inside) {
    if (d.RestVanDeRand[f] == 0) airTemperature = d.TempLucht[f];
    else if (d.RestVanDeRand[f] == 1) airTemperature = d.TempVast[f];
    return;
  }
  const BoundaryCourseOptions options = CourseOptions3D(m);
  airTemperature = StepGasTemperatures(m.BoundaryConditions[f], f, time, time + dt, airTemperature, options).start;
}

FaceNodeCondition FaceCondition(int i, int j, int k, int f) {
  const ProblemModel& m = Model();
  const TTempRandvoorwaarden& bc = m.BoundaryConditions[f];
  FaceNodeCondition c;
  if (bc.VirtueleRand) return c;
  const TData3D& d = m.Data3D;
  bool partial = FaceIsPartial(d, f), inside = false;
  if (partial) {
    double air = 0;
    EvaluateFaceBoundary(i, j, k, f, 0.0, 0.0, air, partial, inside);
  }
  if (partial && !inside) {
    c.restArea = true;
    switch (d.RestVanDeRand[f]) {
      case 2: c.kind = FaceNodeKind::Virtual; c.restArea = false; break;
      case 1: c.kind = FaceNodeKind::Imposed; break;
      default: c.kind = bc.DirectOpgelegdeTemp ? FaceNodeKind::Imposed : FaceNodeKind::Convective; break;
    }
    return c;
  }
  c.kind = bc.DirectOpgelegdeTemp ? FaceNodeKind::Imposed : FaceNodeKind::Convective;
  return c;
}

// ---- threads ----

void SetCalculationThreads3D(int threads, int minNodes) { SetParallelThreads(threads, minNodes); }

int CalculationThreads3D() { return ParallelThreads(); }

namespace calc3d {

bool TemperaturesAboveAbsoluteZero3D() {
  const ProblemModel& m = Model();
  const TData3D& d = m.Data3D;
  // A category's start temperature below absolute zero stops the run at its
  // first step's range check, which names the node.
  const BoundaryCourseOptions options = CourseOptions3D(m);
  for (int f = 0; f < 6 && f < static_cast<int>(m.BoundaryConditions.size()); ++f) {
    const TTempRandvoorwaarden& r = m.BoundaryConditions[f];
    if (r.VirtueleRand) continue;
    if (BelowAbsoluteZero(LowestCourseGasTemperature(r, options))) {
      RefuseRunBelowAbsoluteZero(kTxtBelowZeroFace, f + 1);
      return false;
    }
    if (!FaceIsPartial(d, f)) continue;
    const int rest = d.RestVanDeRand[f];
    if ((rest == 0 && BelowAbsoluteZero(d.TempLucht[f])) || (rest == 1 && BelowAbsoluteZero(d.TempVast[f]))) {
      RefuseRunBelowAbsoluteZero(kTxtBelowZeroRestArea, f + 1);
      return false;
    }
  }
  return true;
}

void Run3D::SetCheckRange() {
  // The rounding of the sweeps' solves counts even where the range has no
  // width (a uniform field stays uniform only to it).
  const double margin =
      rangeMargin * (highest - lowest) + kRoundingMargin * (1.0 + std::max(std::fabs(lowest), std::fabs(highest)));
  checkLow = lowest - margin;
  checkHigh = highest + margin;
}

void StartRadiationEstimates(Run3D& r) {
  for (FaceState& fs : r.face) {
    if (!fs.radiatingNodes) continue;
    const size_t n = fs.code.size();
    for (size_t q = 0; q < n; ++q) {
      if (!Radiates(fs, fs.code[q]) || Run3D::Kind(fs.code[q]) != FaceNodeKind::Convective) continue;
      const double last = fs.estimate[q];
      const double next = last + (last - fs.previous[q]);
      fs.previous[q] = last;
      fs.estimate[q] = std::isfinite(next) ? std::clamp(next, r.lowest, r.highest) : last;
    }
  }
}

bool RadiationHolds(Run3D& r, int f, const double* U, int a0, int a1, int b0, int b1) {
  FaceState& fs = r.face[f];
  if (!fs.radiatingNodes) return true;
  const double air = fs.course[kSlotEnd];
  const double* rc = r.rc.empty() ? nullptr : r.rc.data();
  double worst = 0;
  for (int a = a0; a < a1; ++a)
    for (int b = b0; b < b1; ++b) {
      const size_t q = static_cast<size_t>(a - 1) * fs.nb + (b - 1);
      const uint8_t code = fs.code[q];
      if (!Radiates(fs, code) || Run3D::Kind(code) != FaceNodeKind::Convective) continue;
      const int64_t p = r.FaceNode(f, a, b);
      const double E = fs.estimate[q], V = U[p];
      const LinearRadiation l = Linearise(fs, code, air, E);
      // How far the node's row would move if it took the radiation at V
      // itself: the flux's error over the node's capacity term (its row's
      // diagonal is no smaller).
      const double error =
          std::fabs(Radiation(fs, code, air, V) - (l.constant - l.slope * V)) * fs.gamma * r.dt /
          (rc ? rc[p] : r.CapacityAt(p, r.T[p]));
      fs.estimate[q] = V;
      // A value that is no number ends the passes; the range check of the
      // step reports it.
      if (error > worst) worst = error;
    }
  return !(worst > kRadiationTolerance);
}

void PrepareMaterialLines(Run3D& r) {
  r.mixedLine.assign(static_cast<size_t>(r.NX) * r.NY, 0);
  r.lineCategory.assign(static_cast<size_t>(r.NX) * r.NY, 0);
  uint8_t* mixed = r.mixedLine.data();
  uint8_t* lineCategory = r.lineCategory.data();
  const uint8_t* cat = r.cat.data();
  const uint8_t* mask = r.gradMask.data();
  ParallelFor(1, r.NX + 1, r.N, [&](int64_t ib, int64_t ie) {
    for (int i = static_cast<int>(ib); i < ie; ++i)
      for (int j = 1; j <= r.NY; ++j) {
        // The directions along which the row's nodes lie between the faces.
        const unsigned inner = (i > 1 && i < r.NX ? 1u : 0u) | (j > 1 && j < r.NY ? 2u : 0u) | 4u;
        const uint8_t* m = mask + r.P(i, j, 0);
        unsigned bits = 0;
        for (int k = 2; k < r.NZ; ++k) bits |= ~m[k] & inner;
        mixed[static_cast<size_t>(i - 1) * r.NY + (j - 1)] = static_cast<uint8_t>(bits & 7u);
        const int64_t first = r.P(i, j, 1);
        if (OneCategory(cat, first, first + r.NZ, cat[first]))
          lineCategory[static_cast<size_t>(i - 1) * r.NY + (j - 1)] = cat[first];
      }
  });
}

}  // namespace calc3d
}  // namespace kalorvisto
