#pragma once
// The per-line tridiagonal solves of the implicit schemes, done so that
// memory is read in order and the elimination factors stay in cache: a sweep
// along x eliminates a few (j, k) rows of lines at a time, plane by plane,
// before their back-substitution; a sweep along y does the same for all
// lines of one i slab; lines along z are contiguous. Rows are built on the
// fly by `row(p, i, j, k, a, b, c, R)` during the elimination. Each line is
// solved as its own system in the order of its index, so the result does not
// depend on how the lines are shared over threads or grouped into blocks.
//
// The factors (cp, dp) live in a scratch area of the thread that solves the
// lines: it is sized once per thread and then reused by every sweep, so no
// step allocates, and it is first touched by the thread that uses it.
#include "calc3d/run3d.h"

namespace kalorvisto::calc3d {

// Room for `n` factor pairs on the calling thread, kept for later calls.
inline void SweepScratch(size_t n, double*& cp, double*& dp) {
  thread_local NodeVector<double> scratch;
  if (scratch.size() < 2 * n) {
    scratch.clear();
    scratch.shrink_to_fit();
    scratch.resize(2 * n);
  }
  cp = scratch.data();
  dp = cp + n;
}

// The number of x lines (a row of them along z per j) that a sweep along x
// keeps the factors of at once: about half a megabyte of factors.
inline int XBlockRows(const Run3D& r) {
  constexpr int64_t kNodes = 32768;
  const int64_t perRow = static_cast<int64_t>(r.NX) * r.NZ;
  return static_cast<int>(std::clamp<int64_t>(kNodes / std::max<int64_t>(perRow, 1), 1, r.NY));
}

template <class RowFn>
void SweepLines(Run3D& r, int axis, double* out, RowFn&& row) {
  const int NX = r.NX, NY = r.NY, NZ = r.NZ;
  // Row p into the factors at q; qprev holds those of the line's previous node.
  auto eliminate = [&row](double* __restrict cp, double* __restrict dp, int64_t p, int64_t q, int64_t qprev,
                          bool first, int i, int j, int k) __attribute__((always_inline)) {
    double a, b, c, R;
    row(p, i, j, k, a, b, c, R);
    if (first) {
      const double m = 1.0 / b;
      cp[q] = c * m;
      dp[q] = R * m;
    } else {
      const double m = 1.0 / (b - a * cp[qprev]);
      cp[q] = c * m;
      dp[q] = (R - a * dp[qprev]) * m;
    }
  };
  if (axis == 0) {
    const int64_t s = r.stride[0];
    const int rows = XBlockRows(r);
    ParallelFor(1, NY + 1, r.N, [&](int64_t jb, int64_t je) {
      double *cp, *dp;
      SweepScratch(static_cast<size_t>(NX) * rows * NZ + 2, cp, dp);
      for (int j0 = static_cast<int>(jb); j0 < je; j0 += rows) {
        const int j1 = static_cast<int>(std::min<int64_t>(je, j0 + rows));
        const int64_t plane = static_cast<int64_t>(j1 - j0) * NZ;  // factors of one i plane
        // Node (i, j, k) of the block keeps its factors at
        // (i - 1) * plane + (j - j0) * NZ + k.
        for (int i = 1; i <= NX; ++i)
          for (int j = j0; j < j1; ++j) {
            const int64_t base = r.P(i, j, 0);
            const int64_t qb = (i - 1) * plane + static_cast<int64_t>(j - j0) * NZ;
            for (int k = 1; k <= NZ; ++k) eliminate(cp, dp, base + k, qb + k, qb + k - plane, i == 1, i, j, k);
          }
        for (int i = NX; i >= 1; --i)
          for (int j = j0; j < j1; ++j) {
            const int64_t base = r.P(i, j, 0);
            const int64_t qb = (i - 1) * plane + static_cast<int64_t>(j - j0) * NZ;
            if (i == NX) {
              for (int k = 1; k <= NZ; ++k) out[base + k] = dp[qb + k];
            } else {
              for (int k = 1; k <= NZ; ++k) out[base + k] = dp[qb + k] - cp[qb + k] * out[base + k + s];
            }
          }
      }
    });
  } else if (axis == 1) {
    const int64_t s = NZ;
    ParallelFor(1, NX + 1, r.N, [&](int64_t ib, int64_t ie) {
      double *cp, *dp;
      SweepScratch(static_cast<size_t>(NY) * NZ + 2, cp, dp);
      for (int i = static_cast<int>(ib); i < ie; ++i) {
        const int64_t shift = r.P(i, 1, 0);  // node p keeps its factors at p - shift
        for (int j = 1; j <= NY; ++j) {
          const int64_t base = r.P(i, j, 0);
          const int64_t qb = base - shift;
          for (int k = 1; k <= NZ; ++k) eliminate(cp, dp, base + k, qb + k, qb + k - s, j == 1, i, j, k);
        }
        for (int j = NY; j >= 1; --j) {
          const int64_t base = r.P(i, j, 0);
          const int64_t qb = base - shift;
          if (j == NY) {
            for (int k = 1; k <= NZ; ++k) out[base + k] = dp[qb + k];
          } else {
            for (int k = 1; k <= NZ; ++k) out[base + k] = dp[qb + k] - cp[qb + k] * out[base + k + s];
          }
        }
      }
    });
  } else {
    // The elimination along a z line is a chain of dependent divisions;
    // four lines side by side let those chains overlap. Each line is still
    // solved on its own, in the order of its index.
    ParallelFor(1, NX + 1, r.N, [&](int64_t ib, int64_t ie) {
      double *cp, *dp;
      SweepScratch(static_cast<size_t>(NY) * NZ + 2, cp, dp);
      for (int i = static_cast<int>(ib); i < ie; ++i) {
        const int64_t shift = r.P(i, 1, 0);  // node p keeps its factors at p - shift
        int j = 1;
        for (; j + 3 <= NY; j += 4) {
          const int64_t b0 = r.P(i, j, 0), b1 = b0 + NZ, b2 = b1 + NZ, b3 = b2 + NZ;
          const int64_t q0 = b0 - shift, q1 = b1 - shift, q2 = b2 - shift, q3 = b3 - shift;
          for (int k = 1; k <= NZ; ++k) {
            eliminate(cp, dp, b0 + k, q0 + k, q0 + k - 1, k == 1, i, j, k);
            eliminate(cp, dp, b1 + k, q1 + k, q1 + k - 1, k == 1, i, j + 1, k);
            eliminate(cp, dp, b2 + k, q2 + k, q2 + k - 1, k == 1, i, j + 2, k);
            eliminate(cp, dp, b3 + k, q3 + k, q3 + k - 1, k == 1, i, j + 3, k);
          }
          out[b0 + NZ] = dp[q0 + NZ];
          out[b1 + NZ] = dp[q1 + NZ];
          out[b2 + NZ] = dp[q2 + NZ];
          out[b3 + NZ] = dp[q3 + NZ];
          for (int k = NZ - 1; k >= 1; --k) {
            out[b0 + k] = dp[q0 + k] - cp[q0 + k] * out[b0 + k + 1];
            out[b1 + k] = dp[q1 + k] - cp[q1 + k] * out[b1 + k + 1];
            out[b2 + k] = dp[q2 + k] - cp[q2 + k] * out[b2 + k + 1];
            out[b3 + k] = dp[q3 + k] - cp[q3 + k] * out[b3 + k + 1];
          }
        }
        for (; j <= NY; ++j) {
          const int64_t base = r.P(i, j, 0);
          const int64_t qb = base - shift;
          for (int k = 1; k <= NZ; ++k) eliminate(cp, dp, base + k, qb + k, qb + k - 1, k == 1, i, j, k);
          out[base + NZ] = dp[qb + NZ];
          for (int k = NZ - 1; k >= 1; --k) out[base + k] = dp[qb + k] - cp[qb + k] * out[base + k + 1];
        }
      }
    });
  }
}

}  // namespace kalorvisto::calc3d
