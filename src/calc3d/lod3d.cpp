// The locally one-dimensional scheme: three Crank-Nicolson sweeps, along x,
// y and z, each treating its own direction only. A link between two nodes
// carries the mean conductivity of its two ends and its own spacing, so both
// nodes see the same flux through it (the scheme conserves heat and leaves a
// uniform field uniform across a conductivity jump). A face node is a half
// cell of its face: mirror for a virtual face, with convection to the face's
// air temperature at the step start and at the sweep's third of the step.
// Nodes of an imposed face hold the face temperature in every sweep.
#include <type_traits>

#include "calc3d/sweep3d.h"

namespace kalorvisto::calc3d {
namespace {

struct LodSweep {
  const double* L;
  const double* rc;
  const double* cpA;
  const double* cmA;
  double* T;
  int64_t s;
  int n;
  int slot;
  double invDt;
};

// The row of node p at index x along the sweep axis, the Crank-Nicolson
// equation of the node's cell multiplied by its capacity term rho c / dt (so
// that building it needs no division). The full form below covers every
// node; nodes between the two faces of the axis that no face imposes take
// the same formulas with the face terms zero, written out so that the sweep
// loops keep them inline.
template <bool onFace>
[[gnu::always_inline]] inline void LodRow(const Run3D& r, const LodSweep& w, int64_t p, int x, int i, int j, int k,
                                          int axis, double& a, double& b, double& c, double& R) {
  const double* L = w.L;
  const double* T = w.T;
  const int64_t s = w.s;
  const double C = w.rc[p] * w.invDt;
  const double lp = L[p], tp = T[p];
  double Km = 0, Kp = 0, Tm = tp, Tp = tp, B = 0, air = 0;
  if (!onFace || x > 1) {
    Km = 0.5 * (lp + L[p - s]) * w.cmA[x];
    Tm = T[p - s];
  }
  if (!onFace || x < w.n) {
    Kp = 0.5 * (lp + L[p + s]) * w.cpA[x];
    Tp = T[p + s];
  }
  if constexpr (onFace) {
    if (x == 1 || x == w.n) {
      const int f = Run3D::FaceOf(axis, x == w.n ? 1 : 0);
      const uint8_t code = r.Code(f, i, j, k);
      if (Run3D::Kind(code) == FaceNodeKind::Convective) {
        B = r.face[f].beta;
        air = r.Air(f, code, kSlotT) + r.Air(f, code, w.slot);  // twice the mean
      }
    }
  }
  a = -0.5 * Km;
  c = -0.5 * Kp;
  b = C + 0.5 * (Km + Kp + B);
  R = C * tp + 0.5 * (Km * (Tm - tp) + Kp * (Tp - tp) + B * (air - tp));
}

// Imposed nodes and the nodes on the faces of the sweep axis.
[[gnu::noinline]] void LodFaceRow(const Run3D& r, const LodSweep& w, int64_t p, int x, int i, int j, int k,
                                  int axis, double& a, double& b, double& c, double& R) {
  if (ImposedRow(r, p, a, b, c, R)) return;
  LodRow<true>(r, w, p, x, i, j, k, axis, a, b, c, R);
}

}  // namespace

void LodStep(Run3D& r) {
  UpdateFaceValues(r, true, true);
  auto sweep = [&](auto ac) {
    constexpr int axis = decltype(ac)::value;
    LodSweep w{r.lambda.data(), r.rc.data(), r.cpA[axis].data(), r.cmA[axis].data(), r.T.data(),
               r.stride[axis], r.n[axis], axis == 0 ? kSlotThird : axis == 1 ? kSlotTwoThirds : kSlotEnd,
               1.0 / r.dt};
    const uint8_t* fixed = r.fixed.data();
    SweepLines(r, axis, w.T, [&](int64_t p, int i, int j, int k, double& a, double& b, double& c,
                                 double& R) __attribute__((always_inline)) {
      const int x = axis == 0 ? i : axis == 1 ? j : k;
      if (x > 1 && x < w.n && !fixed[p]) LodRow<false>(r, w, p, x, i, j, k, axis, a, b, c, R);
      else LodFaceRow(r, w, p, x, i, j, k, axis, a, b, c, R);
    });
  };
  sweep(std::integral_constant<int, 0>{});
  sweep(std::integral_constant<int, 1>{});
  sweep(std::integral_constant<int, 2>{});
}

}  // namespace kalorvisto::calc3d
