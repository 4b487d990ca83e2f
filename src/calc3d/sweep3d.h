#pragma once
// The per-line tridiagonal solves of the implicit schemes, done plane by
// plane so that memory is read in order: a sweep along x eliminates all
// (j, k) lines of plane i at once before going to plane i + 1; a sweep along
// y does the same within each i slab; lines along z are contiguous. Rows are
// built on the fly by `row(p, i, j, k, a, b, c, R)` during the elimination.
// Each line is solved as its own system in the order of its index, so the
// result does not depend on how the lines are shared over threads.
#include "calc3d/run3d.h"

namespace kalorvisto::calc3d {

template <class RowFn>
void SweepLines(Run3D& r, int axis, double* out, RowFn&& row) {
  double* cp = r.cp.data();
  double* dp = r.dp.data();
  const int NX = r.NX, NY = r.NY, NZ = r.NZ;
  auto eliminate = [&](int64_t p, int64_t prev, bool first, int i, int j, int k) {
    double a, b, c, R;
    row(p, i, j, k, a, b, c, R);
    if (first) {
      const double m = 1.0 / b;
      cp[p] = c * m;
      dp[p] = R * m;
    } else {
      const double m = 1.0 / (b - a * cp[prev]);
      cp[p] = c * m;
      dp[p] = (R - a * dp[prev]) * m;
    }
  };
  if (axis == 0) {
    const int64_t s = r.stride[0];
    ParallelFor(1, NY + 1, r.N, [&](int64_t jb, int64_t je) {
      for (int i = 1; i <= NX; ++i)
        for (int j = static_cast<int>(jb); j < je; ++j) {
          const int64_t base = r.P(i, j, 0);
          for (int k = 1; k <= NZ; ++k) eliminate(base + k, base + k - s, i == 1, i, j, k);
        }
      for (int i = NX; i >= 1; --i)
        for (int j = static_cast<int>(jb); j < je; ++j) {
          const int64_t base = r.P(i, j, 0);
          if (i == NX) {
            for (int k = 1; k <= NZ; ++k) out[base + k] = dp[base + k];
          } else {
            for (int k = 1; k <= NZ; ++k) out[base + k] = dp[base + k] - cp[base + k] * out[base + k + s];
          }
        }
    });
  } else if (axis == 1) {
    const int64_t s = NZ;
    ParallelFor(1, NX + 1, r.N, [&](int64_t ib, int64_t ie) {
      for (int i = static_cast<int>(ib); i < ie; ++i) {
        for (int j = 1; j <= NY; ++j) {
          const int64_t base = r.P(i, j, 0);
          for (int k = 1; k <= NZ; ++k) eliminate(base + k, base + k - s, j == 1, i, j, k);
        }
        for (int j = NY; j >= 1; --j) {
          const int64_t base = r.P(i, j, 0);
          if (j == NY) {
            for (int k = 1; k <= NZ; ++k) out[base + k] = dp[base + k];
          } else {
            for (int k = 1; k <= NZ; ++k) out[base + k] = dp[base + k] - cp[base + k] * out[base + k + s];
          }
        }
      }
    });
  } else {
    ParallelFor(1, NX + 1, r.N, [&](int64_t ib, int64_t ie) {
      for (int i = static_cast<int>(ib); i < ie; ++i)
        for (int j = 1; j <= NY; ++j) {
          const int64_t base = r.P(i, j, 0);
          for (int k = 1; k <= NZ; ++k) eliminate(base + k, base + k - 1, k == 1, i, j, k);
          out[base + NZ] = dp[base + NZ];
          for (int k = NZ - 1; k >= 1; --k) out[base + k] = dp[base + k] - cp[base + k] * out[base + k + 1];
        }
    });
  }
}

}  // namespace kalorvisto::calc3d
