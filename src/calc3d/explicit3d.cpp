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
            const double cpx = r.cpA[0][i], cmx = r.cmA[0][i], gx = r.gA[0][i];
            const double cpy = r.cpA[1][j], cmy = r.cmA[1][j], gy = r.gA[1][j];
            for (; k < NZ; ++k) {
              const int64_t p = base + k;
              const double tp = T[p], lp = L[p];
              const unsigned mask = gm[p];
              const double sxv = lp * (cpx * (T[p + sx] - tp) + cmx * (T[p - sx] - tp)) +
                                 (mask & 1 ? gx : 0.0) * (L[p + sx] - L[p - sx]) * (T[p + sx] - T[p - sx]);
              const double syv = lp * (cpy * (T[p + sy] - tp) + cmy * (T[p - sy] - tp)) +
                                 (mask & 2 ? gy : 0.0) * (L[p + sy] - L[p - sy]) * (T[p + sy] - T[p - sy]);
              const double szv = lp * (cpz[k] * (T[p + 1] - tp) + cmz[k] * (T[p - 1] - tp)) +
                                 (mask & 4 ? gz[k] : 0.0) * (L[p + 1] - L[p - 1]) * (T[p + 1] - T[p - 1]);
              out[p] = tp + dt / rc[p] * (sxv + syv + szv);
            }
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
