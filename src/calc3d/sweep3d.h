#pragma once
// The per-line tridiagonal solves of the implicit schemes, done so that
// memory is read in order and the elimination factors stay in cache: a sweep
// along x eliminates a few (j, k) rows of lines at a time, plane by plane,
// before their back-substitution; a sweep along y does the same for all
// lines of one i slab, and the contiguous lines along z of that slab follow
// at once. The scheme builds the rows of one row of nodes along z at a time,
// just before they are eliminated. Each line is solved as its own system in
// the order of its index, so the result does not depend on how the lines are
// shared over threads or grouped into blocks.
//
// The factors and rows live in scratch areas of the thread that solves the
// lines: sized once per thread and then reused by every sweep, so no step
// allocates, and first touched by the thread that uses them.
#include "calc3d/run3d.h"

namespace kalorvisto::calc3d {

// Room for `n` doubles on the calling thread, kept for later calls. Slot
// 0 holds the elimination factors of the line solves, slot 1 the rows of
// the lines being built, slot 2 what a scheme keeps of one slab, slot 3 the
// heat capacity of a slab's nodes where the run keeps none per node.
inline double* SweepScratch(int slot, size_t n) {
  thread_local NodeVector<double> scratch[4];
  NodeVector<double>& s = scratch[slot];
  if (s.size() < n) {
    s.clear();
    s.shrink_to_fit();
    s.resize(n);
  }
  return s.data();
}

// The number of x lines (a row of them along z per j) that a sweep along x
// keeps the factors of at once: about half a megabyte of factors. On meshes
// too big for the shared cache at least a thousand nodes of every plane,
// read in one piece from memory: a short piece from every plane of a line
// left the sweep waiting on memory far more than factors beyond a core's
// own cache did.
constexpr int64_t kXBlockFactorNodes = 32768;
constexpr int64_t kXBlockPlaneNodes = 1000;
constexpr int64_t kXBlockMemoryNodes = int64_t{1} << 21;
inline int XBlockRows(const Run3D& r) {
  const int64_t perRow = static_cast<int64_t>(r.NX) * r.NZ;
  int64_t rows = kXBlockFactorNodes / std::max<int64_t>(perRow, 1);
  if (r.N >= kXBlockMemoryNodes) rows = std::max<int64_t>(rows, (kXBlockPlaneNodes + r.NZ - 1) / r.NZ);
  return static_cast<int>(std::clamp<int64_t>(rows, 1, r.NY));
}

// The rows of a row of nodes along z, k = 1..n, into a, b, c and R.
struct RowSet {
  double *a, *b, *c, *R;
};
inline RowSet RowsAt(double* base, int n, int set) {
  const size_t len = static_cast<size_t>(n) + 2;
  double* p = base + 4 * len * set;
  return {p, p + len, p + 2 * len, p + 3 * len};
}

// One step of the elimination for a row of nodes along z whose lines run
// across it (x or y): the rows against the factors of the previous node of
// every line, or the first node of each line. The pointers are parameters so
// that the compiler knows they do not overlap and runs the nodes side by side.
[[KALORVISTO_VECTOR_KERNEL]] inline void EliminateAcross(
    const double* __restrict a, const double* __restrict b, const double* __restrict c,
    const double* __restrict R, const double* __restrict cpPrev, const double* __restrict dpPrev,
    double* __restrict cp, double* __restrict dp, bool first, int n) {
  if (first) {
    for (int k = 1; k <= n; ++k) {
      const double m = 1.0 / b[k];
      cp[k] = c[k] * m;
      dp[k] = R[k] * m;
    }
  } else {
    for (int k = 1; k <= n; ++k) {
      const double m = 1.0 / (b[k] - a[k] * cpPrev[k]);
      cp[k] = c[k] * m;
      dp[k] = (R[k] - a[k] * dpPrev[k]) * m;
    }
  }
}

// The back-substitution of a row of nodes along z whose lines run across
// it: out = dp - cp * next, the node after on every line.
[[KALORVISTO_VECTOR_KERNEL]] inline void SubstituteAcross(
    const double* __restrict cp, const double* __restrict dp, const double* __restrict next,
    double* __restrict out, bool last, int n) {
  if (last) {
    for (int k = 1; k <= n; ++k) out[k] = dp[k];
  } else {
    for (int k = 1; k <= n; ++k) out[k] = dp[k] - cp[k] * next[k];
  }
}

// Four lines along z solved at once, lane l of each vector holding line l:
// the divisions of the elimination chain then go four at a time. The rows of
// line l are RowsAt(rows, n, l); the factors overwrite their c and R
// columns. Each lane does the scalar arithmetic of its own line, so the
// result is the same as solving the lines one by one.
[[KALORVISTO_VECTOR_KERNEL]] inline void SolveFourLines(double* rows, int n, double* const out[4]) {
  typedef double Lanes __attribute__((vector_size(32)));
  const size_t len = static_cast<size_t>(n) + 2;
  // Column `part` (0 a, 1 b, 2 c, 3 R) of line l.
  double* col[4][4];
  for (int part = 0; part < 4; ++part)
    for (int l = 0; l < 4; ++l) col[part][l] = rows + (4 * l + part) * len;
#define KALORVISTO_LANES(part, k) \
  Lanes { col[part][0][k], col[part][1][k], col[part][2][k], col[part][3][k] }
#define KALORVISTO_STORE(part, k, v)      \
  for (int l = 0; l < 4; ++l) col[part][l][k] = (v)[l]
  const Lanes one = {1.0, 1.0, 1.0, 1.0};
  Lanes m = one / KALORVISTO_LANES(1, 1);
  Lanes cp = KALORVISTO_LANES(2, 1) * m;
  Lanes dp = KALORVISTO_LANES(3, 1) * m;
  KALORVISTO_STORE(2, 1, cp);
  KALORVISTO_STORE(3, 1, dp);
  for (int k = 2; k <= n; ++k) {
    const Lanes a = KALORVISTO_LANES(0, k);
    m = one / (KALORVISTO_LANES(1, k) - a * cp);
    cp = KALORVISTO_LANES(2, k) * m;
    dp = (KALORVISTO_LANES(3, k) - a * dp) * m;
    KALORVISTO_STORE(2, k, cp);
    KALORVISTO_STORE(3, k, dp);
  }
  Lanes next = dp;
  for (int l = 0; l < 4; ++l) out[l][n] = next[l];
  for (int k = n - 1; k >= 1; --k) {
    next = KALORVISTO_LANES(3, k) - KALORVISTO_LANES(2, k) * next;
    for (int l = 0; l < 4; ++l) out[l][k] = next[l];
  }
#undef KALORVISTO_LANES
#undef KALORVISTO_STORE
}

// Whether the radiation's linearisation held on lines along `axis` just
// solved into U (indexed by node): at the nodes (a, b), a0 <= a < a1 and
// b0 <= b < b1, of the planes of the axis's two faces.
inline bool LinesHold(Run3D& r, int axis, const double* U, int a0, int a1, int b0, int b1) {
  const int f0 = Run3D::FaceOf(axis, 0), f1 = Run3D::FaceOf(axis, 1);
  if (!r.face[f0].radiatingNodes && !r.face[f1].radiatingNodes) return true;
  const bool first = RadiationHolds(r, f0, U, a0, a1, b0, b1);
  const bool second = RadiationHolds(r, f1, U, a0, a1, b0, b1);
  return first && second;
}

// Pieces per thread of a sweep: its first and last planes (surface rows
// only) take longer than the others, so finer pieces even the threads out.
constexpr int kSweepPieces = 8;

// Asks the cache ahead for the nodes of rows ja .. jb - 1 (those within the
// mesh) of plane i of the node array `a`.
template <class T>
inline void RequestRows(const Run3D& r, const T* a, int i, int ja, int jb) {
  ja = std::max(ja, 1);
  jb = std::min(jb, r.NY + 1);
  if (ja >= jb) return;
  const char* p = reinterpret_cast<const char*>(a + r.P(i, ja, 1));
  const char* e = reinterpret_cast<const char*>(a + r.P(i, jb - 1, r.NZ));
  for (; p < e; p += 64) __builtin_prefetch(p, 0, 2);
  __builtin_prefetch(e, 0, 2);
}

// The planes a sweep along x asks for ahead of the one it builds rows in.
// Its rows jump a whole plane from one to the next, a stride the processor
// does not follow by itself.
constexpr int kPlanesAhead = 2;

// Solves every line along x into `out`. `rows(i, j, set)` fills the rows of
// the nodes k = 1..NZ at (i, j) into the RowSet `set`. Building the rows of
// a whole row of nodes at a time lets a scheme build them in one tight loop
// over k, and lets the eliminations run across k side by side.
// `ahead(i, j0, j1)` asks for the nodes that the rows j0 .. j1 - 1 of plane
// i will read (RequestRows), kPlanesAhead planes before they are built.
// `holds(j0, j1)` follows the solve of the lines of rows j0 .. j1 - 1: false
// when the rows are to be built and solved again (the radiation's
// linearisation did not hold yet), at most kMaxRadiationPasses times.
template <class RowsFn, class AheadFn, class HoldsFn>
void SweepLinesX(Run3D& r, double* out, RowsFn&& rows, AheadFn&& ahead, HoldsFn&& holds) {
  const int NX = r.NX, NZ = r.NZ;
  const size_t rowLen = static_cast<size_t>(NZ) + 2;
  const int64_t s = r.stride[0];
  const int blockRows = XBlockRows(r);
  ParallelFor(1, r.NY + 1, r.N, [&](int64_t jb, int64_t je) {
    double* cp = SweepScratch(0, 2 * (static_cast<size_t>(NX) * blockRows * NZ + 2));
    double* dp = cp + static_cast<size_t>(NX) * blockRows * NZ + 2;
    const RowSet w = RowsAt(SweepScratch(1, 4 * rowLen), NZ, 0);
    for (int j0 = static_cast<int>(jb); j0 < je; j0 += blockRows) {
      const int j1 = static_cast<int>(std::min<int64_t>(je, j0 + blockRows));
      const int64_t plane = static_cast<int64_t>(j1 - j0) * NZ;  // factors of one i plane
      for (int pass = 1;; ++pass) {
        // Node (i, j, k) of the block keeps its factors at
        // (i - 1) * plane + (j - j0) * NZ + k.
        for (int i = 1; i <= NX; ++i) {
          if (i + kPlanesAhead <= NX) ahead(i + kPlanesAhead, j0, j1);
          for (int j = j0; j < j1; ++j) {
            const int64_t qb = (i - 1) * plane + static_cast<int64_t>(j - j0) * NZ;
            const int64_t qprev = i == 1 ? qb : qb - plane;
            rows(i, j, w);
            EliminateAcross(w.a, w.b, w.c, w.R, cp + qprev, dp + qprev, cp + qb, dp + qb, i == 1, NZ);
          }
        }
        // The rows j0 .. j1 - 1 of a plane lie one after the other, in the
        // node arrays as in the factors: one pass substitutes them all.
        for (int i = NX; i >= 1; --i) {
          const int64_t base = r.P(i, j0, 0);
          const int64_t qb = (i - 1) * plane;
          SubstituteAcross(cp + qb, dp + qb, i == NX ? out + base : out + base + s, out + base, i == NX,
                           static_cast<int>(plane));
        }
        if (holds(j0, j1) || pass == kMaxRadiationPasses) break;
      }
    }
  }, kSweepPieces);
}

// Solves every line along y into `outY` and then every line along z into
// `outZ`, one i slab after the other: the lines of both directions lie
// within their slab, so the z lines of a slab are solved while the slab is
// still in cache from its y lines, instead of in a second pass over the
// whole mesh. The rows of a z line may read the y result of its own slab
// only (`outY` there, or `outZ` when the two are one array), and the rows of
// a y line nothing that the z lines of another slab write. `rowsY` and
// `rowsZ` are as `rows` of SweepLinesX.
//
// Each thread's part keeps a `LineEnd end(r)` for what a scheme does with
// a slab's lines: `end.OutY(i, outY)` gives where the y result of slab i
// goes (indexed by node, as outY), `end.Lines(i, j0, j1)` follows its z
// lines j0 .. j1 - 1 and `end.Slab(i)` the last of them. `end.OutZ(i, j,
// outZ)` gives where the z result of line j of slab i goes (indexed by
// node, as outZ). The rows get the y result's array as a fourth argument. `end.HoldsY(i, y)` after the y lines
// of slab i and `end.HoldsZ(i, j0, j1, outZ)` after its z lines j0 .. j1 - 1
// are false when those lines are to be built and solved again (the
// radiation's linearisation did not hold yet), at most kMaxRadiationPasses
// times; the rows of a line must then read nothing that its own solve
// writes.
template <class LineEnd, class RowsY, class RowsZ>
void SweepSlabsYZ(Run3D& r, double* outY, RowsY&& rowsY, double* outZ, RowsZ&& rowsZ) {
  const int NY = r.NY, NZ = r.NZ;
  const size_t rowLen = static_cast<size_t>(NZ) + 2;
  // The elimination along a z line is a chain of dependent divisions;
  // four lines at once share them out over the lanes of a vector. Each
  // line is still solved on its own, in the order of its index.
  constexpr int kLanes = 4;
  ParallelFor(1, r.NX + 1, r.N, [&](int64_t ib, int64_t ie) {
    double* cp = SweepScratch(0, 2 * (static_cast<size_t>(NY) * NZ + 2));
    double* dp = cp + static_cast<size_t>(NY) * NZ + 2;
    double* scratch = SweepScratch(1, 4 * rowLen * kLanes);
    LineEnd end(r);
    RowSet w[kLanes];
    for (int l = 0; l < kLanes; ++l) w[l] = RowsAt(scratch, NZ, l);
    auto slabY = [&](int i, double* y) {
      const int64_t s = NZ;
      for (int j = 1; j <= NY; ++j) {
        const int64_t qb = static_cast<int64_t>(j - 1) * NZ;  // the factors of (i, j, k) at qb + k
        const int64_t qprev = j == 1 ? qb : qb - s;
        rowsY(i, j, w[0], y);
        EliminateAcross(w[0].a, w[0].b, w[0].c, w[0].R, cp + qprev, dp + qprev, cp + qb, dp + qb, j == 1, NZ);
      }
      for (int j = NY; j >= 1; --j) {
        const int64_t base = r.P(i, j, 0);
        const int64_t qb = static_cast<int64_t>(j - 1) * NZ;
        SubstituteAcross(cp + qb, dp + qb, j == NY ? y + base : y + base + s, y + base, j == NY, NZ);
      }
    };
    auto solveZ = [&](int i, int j, int lanes, const double* y) __attribute__((always_inline)) {
      for (int l = 0; l < lanes; ++l) rowsZ(i, j + l, w[l], y);
      if (lanes == kLanes) {
        double* const o[kLanes] = {end.OutZ(i, j, outZ) + r.P(i, j, 0), end.OutZ(i, j + 1, outZ) + r.P(i, j + 1, 0),
                                   end.OutZ(i, j + 2, outZ) + r.P(i, j + 2, 0),
                                   end.OutZ(i, j + 3, outZ) + r.P(i, j + 3, 0)};
        SolveFourLines(scratch, NZ, o);
        return;
      }
      for (int l = 0; l < lanes; ++l) {
        const double m = 1.0 / w[l].b[1];
        w[l].c[1] *= m;
        w[l].R[1] *= m;
      }
      for (int k = 2; k <= NZ; ++k)
        for (int l = 0; l < lanes; ++l) {
          const RowSet& x = w[l];
          const double m = 1.0 / (x.b[k] - x.a[k] * x.c[k - 1]);
          x.c[k] = x.c[k] * m;
          x.R[k] = (x.R[k] - x.a[k] * x.R[k - 1]) * m;
        }
      for (int l = 0; l < lanes; ++l) {
        double* o = end.OutZ(i, j + l, outZ) + r.P(i, j + l, 0);
        o[NZ] = w[l].R[NZ];
        for (int k = NZ - 1; k >= 1; --k) o[k] = w[l].R[k] - w[l].c[k] * o[k + 1];
      }
    };
    for (int i = static_cast<int>(ib); i < ie; ++i) {
      double* y = end.OutY(i, outY);
      for (int pass = 1;; ++pass) {
        slabY(i, y);
        if (end.HoldsY(i, y) || pass == kMaxRadiationPasses) break;
      }
      auto lines = [&](int j, int lanes) __attribute__((always_inline)) {
        for (int pass = 1;; ++pass) {
          solveZ(i, j, lanes, y);
          if (end.HoldsZ(i, j, j + lanes, outZ) || pass == kMaxRadiationPasses) break;
        }
        end.Lines(i, j, j + lanes);
      };
      int j = 1;
      for (; j + kLanes - 1 <= NY; j += kLanes) lines(j, kLanes);
      for (; j <= NY; ++j) lines(j, 1);
      end.Slab(i);
    }
  }, kSweepPieces);
}

}  // namespace kalorvisto::calc3d
