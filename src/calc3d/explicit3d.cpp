// The explicit scheme: every node's new temperature straight from the
// step-start temperatures. Interior directions use the non-uniform central
// form with both spacings and, within one material, the conductivity-gradient
// term; every face a
// node lies on contributes its normal term (mirror or convection); nodes of
// an imposed face take the face temperature (the mean where several meet).
#include <utility>

#include "calc3d/run3d.h"

namespace kalorvisto::calc3d {
namespace {

// The conduction and face terms of a node on the block surface.
double SurfaceTerms(const Run3D& r, const double* T, const double* L, int i, int j, int k, int64_t p) {
  const int idx[3] = {i, j, k};
  const double tp = T[p], lp = L[p];
  double S = 0;
  for (int a = 0; a < 3; ++a) {
    const int x = idx[a], n = r.n[a];
    const int64_t s = r.stride[a];
    if (x > 1 && x < n) {
      S += lp * (r.cpA[a][x] * (T[p + s] - tp) + r.cmA[a][x] * (T[p - s] - tp));
      if (r.gradMask[p] >> a & 1) S += r.gA[a][x] * (L[p + s] - L[p - s]) * (T[p + s] - T[p - s]);
      continue;
    }
    const int side = x == n ? 1 : 0;
    const int64_t q = side ? p - s : p + s;
    const double w = side ? r.cmA[a][n] : r.cpA[a][1];
    S += lp * w * (T[q] - tp);
    const int f = Run3D::FaceOf(a, side);
    const uint8_t code = r.Code(f, i, j, k);
    if (Run3D::Kind(code) == FaceNodeKind::Convective) S += r.face[f].beta * (r.Air(f, code, kSlotT) - tp);
  }
  return S;
}

struct InnerLineCoefficients {
  double cpx, cmx, gx, cpy, cmy, gy;
  int64_t sx, sy;
  double dt;
};

// The nodes k = 2 .. NZ - 1 of a line whose i and j are interior; the
// arrays start at the line's node 0. Each node's arithmetic is the same
// whether the compiler does one node at a time or several side by side.
[[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic")]] void InnerLine(const InnerLineCoefficients& c, const double* __restrict T,
                                                  const double* __restrict L, const double* __restrict rc,
                                                  const uint8_t* __restrict gm, const double* __restrict cpz,
                                                  const double* __restrict cmz, const double* __restrict gz,
                                                  double* __restrict out, int NZ) {
  const int64_t sx = c.sx, sy = c.sy;
  for (int k = 2; k < NZ; ++k) {
    const double tp = T[k], lp = L[k];
    // The gradient factors times 1 or 0 (exactly the factor or 0.0),
    // without a branch.
    const unsigned mask = gm[k];
    const double onX = static_cast<double>(mask & 1), onY = static_cast<double>(mask >> 1 & 1),
                 onZ = static_cast<double>(mask >> 2 & 1);
    const double sxv = lp * (c.cpx * (T[k + sx] - tp) + c.cmx * (T[k - sx] - tp)) +
                       (c.gx * onX) * (L[k + sx] - L[k - sx]) * (T[k + sx] - T[k - sx]);
    const double syv = lp * (c.cpy * (T[k + sy] - tp) + c.cmy * (T[k - sy] - tp)) +
                       (c.gy * onY) * (L[k + sy] - L[k - sy]) * (T[k + sy] - T[k - sy]);
    const double szv = lp * (cpz[k] * (T[k + 1] - tp) + cmz[k] * (T[k - 1] - tp)) +
                       (gz[k] * onZ) * (L[k + 1] - L[k - 1]) * (T[k + 1] - T[k - 1]);
    out[k] = tp + c.dt / rc[k] * (sxv + syv + szv);
  }
}

}  // namespace

void ExplicitStep(Run3D& r) {
  UpdateFaceValues(r, false, false);
  const double* T = r.T.data();
  const double* L = r.lambda.data();
  const double* rc = r.rc.data();
  double* out = r.Tnew.data();
  const int NX = r.NX, NY = r.NY, NZ = r.NZ;
  const int64_t sx = r.stride[0], sy = r.stride[1];
  const double dt = r.dt;
  const double* cpz = r.cpA[2].data();
  const double* cmz = r.cmA[2].data();
  const double* gz = r.gA[2].data();
  const uint8_t* gm = r.gradMask.data();
  ParallelFor(1, NX + 1, r.N, [&](int64_t ib, int64_t ie) {
    for (int i = static_cast<int>(ib); i < ie; ++i)
      for (int j = 1; j <= NY; ++j) {
        const int64_t base = r.P(i, j, 0);
        const bool innerLine = i > 1 && i < NX && j > 1 && j < NY;
        for (int k = 1; k <= NZ; ++k) {
          if (innerLine && k == 2) {
            const InnerLineCoefficients c{r.cpA[0][i], r.cmA[0][i], r.gA[0][i], r.cpA[1][j], r.cmA[1][j],
                                          r.gA[1][j], sx, sy, dt};
            InnerLine(c, T + base, L + base, rc + base, gm + base, cpz, cmz, gz, out + base, NZ);
            k = NZ;
          }
          const int64_t p = base + k;
          if (r.fixed[p]) {
            out[p] = r.fixv[p];
          } else {
            out[p] = T[p] + dt / rc[p] * SurfaceTerms(r, T, L, i, j, k, p);
          }
        }
      }
  });
  std::swap(r.T, r.Tnew);
}

}  // namespace kalorvisto::calc3d
