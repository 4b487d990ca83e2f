// The locally one-dimensional scheme: three Crank-Nicolson sweeps, along x,
// y and z, each treating its own direction only. A link between two nodes
// carries the mean conductivity of its two ends and its own spacing, so both
// nodes see the same flux through it (the scheme conserves heat and leaves a
// uniform field uniform across a conductivity jump). A face node is a half
// cell of its face: mirror for a virtual face, with convection to the face's
// air temperature at the step start and at the sweep's third of the step.
// Nodes of an imposed face hold the face temperature in every sweep.
#include "calc3d/sweep3d.h"

namespace kalorvisto::calc3d {

void LodStep(Run3D& r) {
  UpdateFaceValues(r, true, true);
  double* T = r.T.data();
  const double* L = r.lambda.data();
  const double* rc = r.rc.data();
  const double dt = r.dt;
  for (int axis = 0; axis < 3; ++axis) {
    const int n = r.n[axis];
    const int64_t s = r.stride[axis];
    const double* cpA = r.cpA[axis].data();
    const double* cmA = r.cmA[axis].data();
    const int slot = axis == 0 ? kSlotThird : axis == 1 ? kSlotTwoThirds : kSlotEnd;
    SweepLines(r, axis, T, [&](int64_t p, int i, int j, int k, double& a, double& b, double& c, double& R) {
      if (r.fixed[p]) {
        a = 0;
        b = 1;
        c = 0;
        R = r.fixv[p];
        return;
      }
      const int x = axis == 0 ? i : axis == 1 ? j : k;
      const double F = dt / rc[p];
      const double lp = L[p], tp = T[p];
      double Xm = 0, Xp = 0, Tm = 0, Tp = 0, B = 0, air = 0;
      if (x > 1) {
        Xm = F * 0.5 * (lp + L[p - s]) * cmA[x];
        Tm = T[p - s];
      }
      if (x < n) {
        Xp = F * 0.5 * (lp + L[p + s]) * cpA[x];
        Tp = T[p + s];
      }
      if (x == 1 || x == n) {
        const int f = Run3D::FaceOf(axis, x == n ? 1 : 0);
        const uint8_t code = r.Code(f, i, j, k);
        if (Run3D::Kind(code) == FaceNodeKind::Convective) {
          B = F * r.face[f].beta;
          air = r.Air(f, code, kSlotT) + r.Air(f, code, slot);
        }
      }
      a = -0.5 * Xm;
      c = -0.5 * Xp;
      b = 1.0 + 0.5 * (Xm + Xp) + 0.5 * B;
      R = 0.5 * Xm * Tm + (1.0 - 0.5 * (Xm + Xp) - 0.5 * B) * tp + 0.5 * Xp * Tp + 0.5 * B * air;
    });
  }
}

}  // namespace kalorvisto::calc3d
