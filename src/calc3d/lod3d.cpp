// The locally one-dimensional scheme: three Crank-Nicolson sweeps, along x,
// y and z, each treating its own direction only over the whole step. A link
// between two nodes carries the conductivity of LinkConductivity and its own
// spacing, so both nodes see the same flux through it (the scheme conserves
// heat and leaves a uniform field uniform across a conductivity jump). A
// face node is a half cell of its face: mirror for a virtual face, with
// convection to the face's air temperature at the step start and at its end
// (the trapezoidal mean over the step each sweep spans; the rest area of a
// partly loaded face through its own transition coefficient), and in the
// loaded part of a face that includes it the radiation between fire and
// surface at the end of the sweep, linearised about the latest estimate of
// the node's value there and solved again until the linearisation holds: a
// surface heated by radiation at a large step then settles towards the fire
// instead of running past it. Nodes of an imposed face hold the face
// temperature in every sweep.
#include <type_traits>
#include <utility>

#include "calc3d/sweep3d.h"

namespace kalorvisto::calc3d {
namespace {

struct LodSweep {
  const double* L;
  const double* rc;
  const double* cpA;
  const double* cmA;
  const double* T;
  int64_t s;
  int n;
  int slot;
  double invDt;
};

// The row of node p at index x along the sweep axis, the Crank-Nicolson
// equation of the node's cell multiplied by its capacity term rho c / dt (so that building it needs no
// division). The full form below covers every node; nodes between the two
// faces of the axis that no face imposes take the same formulas with the
// face terms zero, written out so that the sweep loops keep them inline.
template <bool onFace>
[[gnu::always_inline]] inline void LodRow(const Run3D& r, const LodSweep& w, int64_t p, int x, int i, int j, int k,
                                          int axis, double& a, double& b, double& c, double& R) {
  const double* L = w.L;
  const double* T = w.T;
  const int64_t s = w.s;
  const double C = w.rc[p] * w.invDt;
  const double lp = L[p], tp = T[p];
  double Km = 0, Kp = 0, Tm = tp, Tp = tp, B = 0, air = 0, G = 0, Q = 0;
  const uint8_t* cat = r.cat.data();
  if (!onFace || x > 1) {
    Km = LinkConductivity(lp, L[p - s], cat[p - s] == cat[p]) * w.cmA[x];
    Tm = T[p - s];
  }
  if (!onFace || x < w.n) {
    Kp = LinkConductivity(lp, L[p + s], cat[p + s] == cat[p]) * w.cpA[x];
    Tp = T[p + s];
  }
  if constexpr (onFace) {
    if (x == 1 || x == w.n) {
      const int f = Run3D::FaceOf(axis, x == w.n ? 1 : 0);
      const uint8_t code = r.Code(f, i, j, k);
      if (Run3D::Kind(code) == FaceNodeKind::Convective) {
        const FaceState& fs = r.face[f];
        const double start = r.Air(f, code, kSlotT), end = r.Air(f, code, w.slot);
        B = Beta(fs, code);
        air = start + end;  // twice the mean
        if (Radiates(fs, code)) {
          const LinearRadiation l = Linearise(fs, code, end, fs.estimate[r.FaceIndex(f, i, j, k)]);
          G = fs.gamma * l.slope;
          Q = fs.gamma * l.constant;
        }
      }
    }
  }
  a = -0.5 * Km;
  c = -0.5 * Kp;
  b = C + 0.5 * (Km + Kp + B) + G;
  R = C * tp + 0.5 * (Km * (Tm - tp) + Kp * (Tp - tp) + B * (air - tp)) + Q;
}

// Imposed nodes and the nodes on the faces of the sweep axis.
[[gnu::noinline]] void LodFaceRow(const Run3D& r, const LodSweep& w, int64_t p, int x, int i, int j, int k,
                                  int axis, double& a, double& b, double& c, double& R) {
  if (ImposedRow(r, p, a, b, c, R)) return;
  LodRow<true>(r, w, p, x, i, j, k, axis, a, b, c, R);
}

// The rows of nodes k = 2 .. NZ - 1 of the row of nodes at (i, j) that lie
// between the two faces of the sweep axis and are not imposed: LodRow<false>
// with the face terms left out (they are zero there) and both links within
// one material, as one loop without branches so that it runs over several
// nodes at once. Gives the same numbers as LodRow for such a node.
template <int axis>
[[KALORVISTO_VECTOR_KERNEL]] void InnerLodKernel(
    const double* __restrict L, const double* __restrict rcv, const double* __restrict T,
    const double* __restrict cmz, const double* __restrict cpz, double cmx, double cpx, int64_t s, double invDt,
    double* __restrict a, double* __restrict b, double* __restrict c, double* __restrict R, int NZ) {
  for (int k = 2; k < NZ; ++k) {
    const double C = rcv[k] * invDt;
    const double lp = L[k], tp = T[k];
    const double Km = 0.5 * (lp + L[k - s]) * (axis == 2 ? cmz[k] : cmx);
    const double Kp = 0.5 * (lp + L[k + s]) * (axis == 2 ? cpz[k] : cpx);
    a[k] = -0.5 * Km;
    c[k] = -0.5 * Kp;
    b[k] = C + 0.5 * (Km + Kp);
    R[k] = C * tp + 0.5 * (Km * (T[k - s] - tp) + Kp * (T[k + s] - tp));
  }
}

template <int axis>
inline void InnerLodRows(const LodSweep& w, int64_t base, int x, const RowSet& out, int NZ) {
  const double cmx = axis == 2 ? 0.0 : w.cmA[x], cpx = axis == 2 ? 0.0 : w.cpA[x];
  InnerLodKernel<axis>(w.L + base, w.rc + base, w.T + base, w.cmA, w.cpA, cmx, cpx, w.s, w.invDt, out.a, out.b,
                       out.c, out.R, NZ);
}

// The end of the step for the z lines just solved: the rows of the y and
// z sweeps read no line but their own along z, so nothing reads a solved
// line's properties again in this step.
//
// The y sweep's result of a slab lives in a buffer of one slab per thread,
// which the z rows of the slab read: the y rows read the x sweep's result,
// which the y lines then leave as it is for another pass.
class LodLineEnd {
 public:
  explicit LodLineEnd(Run3D& r)
      : r_(r), props_(r), slab_(SweepScratch(2, static_cast<size_t>(r.NY) * r.NZ + 2)) {}
  // Slab i's y result at node p lies at slab_[p - P(i, 1, 0)].
  double* OutY(int i, double*) { return slab_ - r_.P(i, 1, 0); }
  bool HoldsY(int i, const double* y) { return LinesHold(r_, 1, y, i, i + 1, 1, r_.NZ + 1); }
  double* OutZ(int, int, double* out) { return out; }
  bool HoldsZ(int i, int j0, int j1, const double* out) { return LinesHold(r_, 2, out, i, i + 1, j0, j1); }
  void Lines(int i, int j0, int j1) { props_.StepEndLines(i, j0, j1); }
  void Slab(int) {}

 private:
  Run3D& r_;
  NodeProperties props_;
  double* slab_;
};

}  // namespace

void PrepareLod(Run3D& r) {
  r.innerFixed.assign(static_cast<size_t>(r.NX) * r.NY, 0);
  for (int64_t p : r.fixedNodes) {
    const int64_t q = p - 1;
    const int64_t line = q / r.NZ;  // (i - 1) * NY + (j - 1)
    const int k = static_cast<int>(q % r.NZ) + 1;
    if (k > 1 && k < r.NZ) r.innerFixed[line] = 1;
  }
}

void LodStep(Run3D& r) {
  UpdateFaceValues(r);
  StartRadiationEstimates(r);
  // The x sweep reads the step start from T and writes Tnew; the y sweep
  // reads Tnew and writes a slab's buffer, which the z sweep reads, writing
  // Tnew. T then still holds the temperatures the properties were looked up
  // at, for the next step's lookups to compare.
  auto sweepAlong = [&](int axis) {
    double* in = axis == 0 ? r.T.data() : r.Tnew.data();
    return LodSweep{r.lambda.data(), r.rc.data(), r.cpA[axis].data(), r.cmA[axis].data(), in,
                    r.stride[axis], r.n[axis], kSlotEnd, 1.0 / r.dt};
  };
  const LodSweep sweeps[3] = {sweepAlong(0), sweepAlong(1), sweepAlong(2)};
  const uint8_t* fixed = r.fixed.data();
  const uint8_t* innerFixed = r.innerFixed.data();
  const uint8_t* mixed = r.mixedLine.data();
  const uint8_t* gm = r.gradMask.data();
  const int NY = r.NY, NZ = r.NZ;
  // The rows of the lines along `axis`, a row of nodes along z at a time.
  auto rowsAlong = [&](auto ac) {
    static constexpr int axis = decltype(ac)::value;
    const LodSweep& w = sweeps[axis];
    return [&r, &sweep = w, fixed, innerFixed, mixed, gm, NY, NZ](int i, int j, const RowSet& out,
                                                                 const double* y = nullptr)
               __attribute__((always_inline)) {
      // The z rows read the y sweep's result in the slab's buffer.
      LodSweep w = sweep;
      if (axis == 2) w.T = y;
      const int64_t base = r.P(i, j, 0);
      auto node = [&](int k) __attribute__((always_inline)) {
        const int64_t p = base + k;
        const int x = axis == 0 ? i : axis == 1 ? j : k;
        double &a = out.a[k], &b = out.b[k], &c = out.c[k], &R = out.R[k];
        if (x > 1 && x < w.n && !fixed[p]) LodRow<false>(r, w, p, x, i, j, k, axis, a, b, c, R);
        else LodFaceRow(r, w, p, x, i, j, k, axis, a, b, c, R);
      };
      const int across = axis == 0 ? i : j;  // the row's index along x or y
      const int64_t line = static_cast<int64_t>(i - 1) * NY + (j - 1);
      const bool inner = (axis == 2 || (across > 1 && across < w.n)) && !innerFixed[line];
      node(1);
      if (inner) {
        InnerLodRows<axis>(w, base, across, out, NZ);
        // The nodes with a link along the axis to another material, again.
        if (mixed[line] >> axis & 1)
          for (int k = 2; k < NZ; ++k)
            if (!(gm[base + k] >> axis & 1)) node(k);
      } else {
        for (int k = 2; k < NZ; ++k) node(k);
      }
      node(NZ);
    };
  };
  double* result = r.Tnew.data();
  // The inner rows along x read T, lambda and rc of their own row of nodes.
  const LodSweep& wx = sweeps[0];
  SweepLinesX(
      r, result, rowsAlong(std::integral_constant<int, 0>{}),
      [&](int i, int j0, int j1) {
        RequestRows(r, wx.T, i, j0, j1);
        RequestRows(r, wx.L, i, j0, j1);
        RequestRows(r, wx.rc, i, j0, j1);
      },
      [&](int j0, int j1) { return LinesHold(r, 0, result, j0, j1, 1, r.NZ + 1); });
  SweepSlabsYZ<LodLineEnd>(r, nullptr, rowsAlong(std::integral_constant<int, 1>{}), result,
                           rowsAlong(std::integral_constant<int, 2>{}));
  std::swap(r.T, r.Tnew);
}

}  // namespace kalorvisto::calc3d
