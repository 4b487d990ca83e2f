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
  auto eliminate = [&](int64_t p, int64_t prev, bool first, int i, int j, int k) __attribute__((always_inline)) {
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
    // The elimination along a z line is a chain of dependent divisions;
    // four lines side by side let those chains overlap. Each line is still
    // solved on its own, in the order of its index.
    ParallelFor(1, NX + 1, r.N, [&](int64_t ib, int64_t ie) {
      for (int i = static_cast<int>(ib); i < ie; ++i) {
        int j = 1;
        for (; j + 3 <= NY; j += 4) {
          const int64_t b0 = r.P(i, j, 0), b1 = b0 + NZ, b2 = b1 + NZ, b3 = b2 + NZ;
          for (int k = 1; k <= NZ; ++k) {
            eliminate(b0 + k, b0 + k - 1, k == 1, i, j, k);
            eliminate(b1 + k, b1 + k - 1, k == 1, i, j + 1, k);
            eliminate(b2 + k, b2 + k - 1, k == 1, i, j + 2, k);
            eliminate(b3 + k, b3 + k - 1, k == 1, i, j + 3, k);
          }
          out[b0 + NZ] = dp[b0 + NZ];
          out[b1 + NZ] = dp[b1 + NZ];
          out[b2 + NZ] = dp[b2 + NZ];
          out[b3 + NZ] = dp[b3 + NZ];
          for (int k = NZ - 1; k >= 1; --k) {
            out[b0 + k] = dp[b0 + k] - cp[b0 + k] * out[b0 + k + 1];
            out[b1 + k] = dp[b1 + k] - cp[b1 + k] * out[b1 + k + 1];
            out[b2 + k] = dp[b2 + k] - cp[b2 + k] * out[b2 + k + 1];
            out[b3 + k] = dp[b3 + k] - cp[b3 + k] * out[b3 + k + 1];
          }
        }
        for (; j <= NY; ++j) {
          const int64_t base = r.P(i, j, 0);
          for (int k = 1; k <= NZ; ++k) eliminate(base + k, base + k - 1, k == 1, i, j, k);
          out[base + NZ] = dp[base + NZ];
          for (int k = NZ - 1; k >= 1; --k) out[base + k] = dp[base + k] - cp[base + k] * out[base + k + 1];
        }
      }
    });
  }
}

}  // namespace kalorvisto::calc3d
