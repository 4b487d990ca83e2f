// The Douglas-Gunn scheme: three implicit sweeps per step (x gives T*, y T**,
// z the new temperatures) that together are Crank-Nicolson in all three
// directions. Interior rows take their coefficients from the builder the
// node's material and mesh call for; nodes on faces, edges and corners take
// the face treatment along every face normal they have (mirror or convection
// with radiation) and the non-uniform form with the conductivity gradient
// along the directions in which they are interior. Nodes of an imposed face
// hold the face temperature (the mean where several imposed faces meet).
#include <type_traits>

#include "calc3d/sweep3d.h"
#include "model3d/data3d.h"
#include "shell/model.h"

namespace kalorvisto::calc3d {
namespace {

// The coefficients of an interior node with an interface builder for one
// sweep: capacity term C, link weights (wm, wp) of each direction and their
// reach (the same along every direction), and the implicit weights (vm, vp)
// of the sweep direction. Every member is set by InteriorCoefficients.
struct NodeCoefficients {
  double C;
  double wm[3], wp[3];
  int reach;
  double vm, vp;
};

double Avg6(const Run3D& r, int64_t p) {
  const double* rc = r.rc.data();
  const int64_t sx = r.stride[0], sy = r.stride[1];
  return (rc[p - sx] + rc[p + sx] + rc[p - sy] + rc[p + sy] + rc[p - 1] + rc[p + 1]) / 6.0;
}

// Conductivity of the category of node q at temperature T.
double NeighbourLambda(const Run3D& r, int64_t q, double T) {
  uint8_t idx = 1;
  return Lookup(r.lamTab[r.cat[q]], T, idx);
}

void InteriorCoefficients(const Run3D& r, int64_t p, const int idx[3], int s, NodeCoefficients& nc) {
  const double* L = r.lambda.data();
  const double lp = L[p];
  const uint8_t builder = r.builder[s][p] & kBuilderKind;
  nc.reach = 1;
  switch (builder) {
    case kFourier:
    case kNonUniformConstant:
      nc.C = (builder == kFourier ? r.rc[p] : Avg6(r, p)) / r.dt;
      for (int d = 0; d < 3; ++d) {
        nc.wm[d] = lp * r.cmA[d][idx[d]];
        nc.wp[d] = lp * r.cpA[d][idx[d]];
      }
      break;
    case kDouglasGunn:
    case kNonUniform:
      nc.C = (builder == kDouglasGunn ? r.rc[p] : Avg6(r, p)) / r.dt;
      for (int d = 0; d < 3; ++d) {
        const int64_t sd = r.stride[d];
        const double g = (r.gradMask[p] >> d & 1) ? (L[p + sd] - L[p - sd]) * r.gA[d][idx[d]] : 0.0;
        nc.wm[d] = lp * r.cmA[d][idx[d]] - g;
        nc.wp[d] = lp * r.cpA[d][idx[d]] + g;
      }
      break;
    case kAveragedCapacity:
    case kBlockTransition: {
      // Each direction's links take the conductivities of that direction's
      // own neighbours (their own temperature, or the node's temperature in
      // their material), so the links of one direction never see another
      // direction's material.
      nc.C = Avg6(r, p) / r.dt;
      const double T = r.T[p];
      for (int d = 0; d < 3; ++d) {
        const int64_t sd = r.stride[d];
        const double lm = builder == kAveragedCapacity ? L[p - sd] : NeighbourLambda(r, p - sd, T);
        const double lpl = builder == kAveragedCapacity ? L[p + sd] : NeighbourLambda(r, p + sd, T);
        nc.wm[d] = (L[p - sd] + lm) * 0.5 * r.cmA[d][idx[d]];
        nc.wp[d] = (L[p + sd] + lpl) * 0.5 * r.cpA[d][idx[d]];
      }
      break;
    }
    default: {  // kInterfaceNeighbour: links to the nodes two away
      nc.C = Avg6(r, p) / r.dt;
      nc.reach = 2;
      nc.vm = nc.vp = 0;  // the loop sets them along s
      const double T = r.T[p];
      for (int d = 0; d < 3; ++d) {
        const int64_t sd = r.stride[d];
        const double lm = NeighbourLambda(r, p - sd, T);
        const double lpl = NeighbourLambda(r, p + sd, T);
        // Links over two spacings: conductance over 2D for the cell of one
        // spacing, a quarter of the weight of a link over one spacing.
        nc.wm[d] = (L[p - 2 * sd] + 2.0 * L[p - sd] + lm) * 0.0625 * r.cmA[d][idx[d]];
        nc.wp[d] = (L[p + 2 * sd] + 2.0 * L[p + sd] + lpl) * 0.0625 * r.cpA[d][idx[d]];
        if (d == s) {
          nc.vm = (L[p - sd] + lm) * 0.5 * r.cmA[d][idx[d]];
          nc.vp = (L[p + sd] + lpl) * 0.5 * r.cpA[d][idx[d]];
        }
      }
      return;
    }
  }
  nc.vm = nc.wm[s];
  nc.vp = nc.wp[s];
}

// L_d V at an interior node p.
inline double Link(const Run3D& r, const NodeCoefficients& nc, int d, const double* V, int64_t p) {
  const int64_t sd = r.stride[d] * nc.reach;
  const double v = V[p];
  double L = 0;
  L += nc.wm[d] * (V[p - sd] - v);
  L += nc.wp[d] * (V[p + sd] - v);
  return L;
}

// Where a surface node lies along direction d: between its neighbours
// (side -1) or on the face at the first (0) or last (1) index, and then the
// face's code at the node and the face itself if it exchanges with air
// there. The axis is a constant, so the face plane index needs no switch.
struct SurfaceSide {
  int side;
  uint8_t code;
  const FaceState* convective;  // null: no exchange along d
};

template <int d>
[[gnu::always_inline]] inline SurfaceSide SideAlong(const Run3D& r, const int idx[3]) {
  const int x = idx[d], n = r.n[d];
  if (static_cast<unsigned>(x - 2) < static_cast<unsigned>(n - 2)) return {-1, 0, nullptr};  // 1 < x < n
  const int side = x == n ? 1 : 0;
  const FaceState& fs = r.face[Run3D::FaceOf(d, side)];
  // The face plane (a, b): (j, k) across x, (i, k) across y, (i, j) across z.
  const int a = d == 0 ? idx[1] : idx[0];
  const int b = d == 2 ? idx[1] : idx[2];
  const uint8_t code = fs.code[static_cast<size_t>(a - 1) * fs.nb + (b - 1)];
  return {side, code, Run3D::Kind(code) == FaceNodeKind::Convective ? &fs : nullptr};
}

// The link weights of a surface node along d: the non-uniform form with the
// conductivity gradient where the node is interior along d, the one link to
// the inner neighbour on a face.
struct SurfaceWeights {
  double wm, wp;
};

template <int d>
[[gnu::always_inline]] inline SurfaceWeights WeightsAlong(const Run3D& r, int64_t p, const int idx[3], int side,
                                                          double lp) {
  const int x = idx[d];
  if (side < 0) {
    const double* L = r.lambda.data();
    const int64_t sd = r.stride[d];
    const double g = (r.gradMask[p] >> d & 1) ? (L[p + sd] - L[p - sd]) * r.gA[d][x] : 0.0;
    return {lp * r.cmA[d][x] - g, lp * r.cpA[d][x] + g};
  }
  if (side) return {lp * r.cmA[d][x], 0.0};
  return {0.0, lp * r.cpA[d][1]};
}

// L_d V at surface node p; a convective face along d adds its exchange with
// the air of `slot`, the radiation taken at the node value `vr`.
template <int d>
[[gnu::always_inline]] inline double SurfaceLink(const Run3D& r, const SurfaceSide& f, const SurfaceWeights& w,
                                                 const double* V, int64_t p, int slot, double vr) {
  const int64_t sd = d == 2 ? 1 : r.stride[d];
  const double v = V[p];
  double L = 0;
  if (f.side != 0) L += w.wm * (V[p - sd] - v);
  if (f.side != 1) L += w.wp * (V[p + sd] - v);
  if (const FaceState* fs = f.convective) {
    const double air = (f.code & 4) ? fs->rest : fs->course[slot];
    // Without radiation its term would add an exact zero.
    if (fs->radiation) L += fs->beta * (air - v) + fs->gamma * Radiation(*fs, air, vr);
    else L += fs->beta * (air - v);
  }
  return L;
}

// The row of sweep s at a node on the block surface that no imposed face
// sets: the face treatment along every face normal, the non-uniform form
// along the directions in which the node is interior.
template <int s>
[[gnu::always_inline]] inline void SurfaceRow(const Run3D& r, int64_t p, const int idx[3], const double* Tn,
                                              double* const U[3], double& a, double& b, double& c, double& R) {
  const double lp = r.lambda[p];
  const double C = r.rc[p] / r.dt;
  const double tn = Tn[p];
  const SurfaceSide fs = SideAlong<s>(r, idx);
  SurfaceWeights ws;
  // A surface node's coefficients are the same in every sweep, so the y and
  // z rows follow from the previous sweep's result as in DeltaRow, as long
  // as the previous direction has no convective face: its exchange there
  // lagged the radiation on the sweep array's old value, which the explicit
  // term of this sweep would take at the new one.
  bool delta = false;
  if constexpr (s > 0) delta = SideAlong<s - 1>(r, idx).convective == nullptr;
  if (delta) {
    ws = WeightsAlong<s>(r, p, idx, fs.side, lp);
    R = C * U[s - 1][p] - 0.5 * SurfaceLink<s>(r, fs, ws, Tn, p, kSlotT, tn);
  } else {
    R = C * tn;
    auto direction = [&](auto dc) __attribute__((always_inline)) {
      constexpr int d = decltype(dc)::value;
      const SurfaceSide f = d == s ? fs : SideAlong<d>(r, idx);
      const SurfaceWeights w = WeightsAlong<d>(r, p, idx, f.side, lp);
      const double e = SurfaceLink<d>(r, f, w, Tn, p, kSlotT, tn);
      if constexpr (d < s) {
        R += 0.5 * (e + SurfaceLink<d>(r, f, w, U[d], p, kSlotEnd, U[d][p]));
      } else if constexpr (d == s) {
        R += 0.5 * e;
        ws = w;
      } else {
        R += e;
      }
    };
    direction(std::integral_constant<int, 0>{});
    direction(std::integral_constant<int, 1>{});
    direction(std::integral_constant<int, 2>{});
  }
  a = -0.5 * ws.wm;
  c = -0.5 * ws.wp;
  b = C + 0.5 * (ws.wm + ws.wp);
  if (const FaceState* face = fs.convective) {
    const double air = (fs.code & 4) ? face->rest : face->course[kSlotEnd];
    // The implicit half of the face exchange; the radiation lags on the
    // value the sweep's own array holds (the step start in the z sweep).
    const double own = s == 2 ? tn : U[s][p];
    b += 0.5 * face->beta;
    R += 0.5 * (face->beta * air + face->gamma * Radiation(*face, air, own));
  }
  if (fs.side == 0) a = 0;
  if (fs.side == 1) c = 0;
}

// The row of an interior node whose builder is one of the four
// central-difference ones (constant property, conductivity gradient, and
// their non-uniform forms), written out without the general coefficient
// record: the same formulas in the same order as InteriorCoefficients, Link
// and the sweep equation, so the result is the same to the bit. False for
// the interface builders, which take the general path.
struct InteriorRowData {
  const double* L;
  const double* rc;
  const uint8_t* mask;
  const double* cm[3];
  const double* cp[3];
  const double* g[3];
  int64_t stride[3];
  double dt;
};

template <int s>
[[gnu::always_inline]] inline bool FastInteriorRow(const Run3D& r, const InteriorRowData& q, uint8_t builder, int64_t p,
                            const int idx[3], const double* Tn, double* const U[3], double& a,
                            double& b, double& c, double& R) {
  double C;
  unsigned mask;
  switch (builder) {
    case kFourier: C = q.rc[p] / q.dt; mask = 0; break;
    case kDouglasGunn: C = q.rc[p] / q.dt; mask = q.mask[p]; break;
    case kNonUniformConstant: C = Avg6(r, p) / q.dt; mask = 0; break;
    case kNonUniform: C = Avg6(r, p) / q.dt; mask = q.mask[p]; break;
    default: return false;
  }
  const double lp = q.L[p];
  const double tn = Tn[p];
  double sum = C * tn, vm = 0, vp = 0;
  auto direction = [&](auto dc) __attribute__((always_inline)) {
    constexpr int d = decltype(dc)::value;
    const int64_t sd = q.stride[d];
    const int x = idx[d];
    const double g = (mask >> d & 1) ? (q.L[p + sd] - q.L[p - sd]) * q.g[d][x] : 0.0;
    const double wm = lp * q.cm[d][x] - g;
    const double wp = lp * q.cp[d][x] + g;
    double e = 0;
    e += wm * (Tn[p - sd] - tn);
    e += wp * (Tn[p + sd] - tn);
    if constexpr (d < s) {
      const double* V = U[d];
      const double v = V[p];
      double e2 = 0;
      e2 += wm * (V[p - sd] - v);
      e2 += wp * (V[p + sd] - v);
      sum += 0.5 * (e + e2);
    } else if constexpr (d == s) {
      sum += 0.5 * e;
      vm = wm;
      vp = wp;
    } else {
      sum += e;
    }
  };
  direction(std::integral_constant<int, 0>{});
  direction(std::integral_constant<int, 1>{});
  direction(std::integral_constant<int, 2>{});
  R = sum;
  a = -0.5 * vm;
  c = -0.5 * vp;
  b = C + 0.5 * (vm + vp);
  return true;
}

// The row of sweep s (1 or 2) at an interior node whose builder is the same
// central-difference one as in sweep s - 1. With C the capacity term and L_d
// the link operator of direction d, sweep s - 1 solved
//   C U_(s-1) - L_(s-1) U_(s-1) / 2 = C Tn + sum over d < s-1 of L_d (Tn + U_d) / 2
//                                      + L_(s-1) Tn / 2 + sum over d > s-1 of L_d Tn,
// and sweep s has the same form one direction further; their difference is
//   C U_s - L_s U_s / 2 = C U_(s-1) - L_s Tn / 2,
// which needs the links along s only instead of those of every direction.
template <int s>
[[gnu::always_inline]] inline void DeltaRow(const Run3D& r, const InteriorRowData& q, uint8_t builder, int64_t p,
                                            int x, const double* Tn, const double* previous, double& a,
                                            double& b, double& c, double& R) {
  double C;
  bool gradient;
  switch (builder & kBuilderKind) {
    case kFourier: C = q.rc[p] / q.dt; gradient = false; break;
    case kDouglasGunn: C = q.rc[p] / q.dt; gradient = q.mask[p] >> s & 1; break;
    case kNonUniformConstant: C = Avg6(r, p) / q.dt; gradient = false; break;
    default: C = Avg6(r, p) / q.dt; gradient = q.mask[p] >> s & 1; break;  // kNonUniform
  }
  const int64_t sd = s == 2 ? 1 : q.stride[s];
  const double lp = q.L[p];
  const double tn = Tn[p];
  const double g = gradient ? (q.L[p + sd] - q.L[p - sd]) * q.g[s][x] : 0.0;
  const double wm = lp * q.cm[s][x] - g;
  const double wp = lp * q.cp[s][x] + g;
  const double e = wm * (Tn[p - sd] - tn) + wp * (Tn[p + sd] - tn);
  R = C * previous[p] - 0.5 * e;
  a = -0.5 * wm;
  c = -0.5 * wp;
  b = C + 0.5 * (wm + wp);
}

// The coefficients of the other directions that stay the same along a row
// of nodes at (i, j).
struct RowConstants {
  int64_t sx, sy;
  double cm0, cp0, g0, cm1, cp1, g1, dt;
};

// The rows of the interior nodes k = 2 .. NZ - 1 of a row of nodes at
// (i, j) whose rows are all central ones: FastInteriorRow in the x sweep,
// DeltaRow in the y and z sweeps, with the same formulas in the same order,
// written as one loop without branches so that it runs over several nodes at
// once. The builders with a conductivity gradient are the odd ones
// (kDouglasGunn, kNonUniform); `averaged` is the capacity of the several-block
// builders.
// Every array starts at the row's node 0; `U` is the previous sweep's
// result (y and z sweeps). The pointers are parameters so that the compiler
// knows they do not overlap.
template <int s, bool averaged>
[[KALORVISTO_VECTOR_KERNEL]] void PlainRowsKernel(
    const RowConstants k0, const double* __restrict L, const double* __restrict rc, const uint8_t* __restrict gm,
    const uint8_t* __restrict bl, const double* __restrict T, const double* __restrict U,
    const double* __restrict cm2, const double* __restrict cp2, const double* __restrict g2, double* __restrict a,
    double* __restrict b, double* __restrict c, double* __restrict R, int NZ) {
  const int64_t sx = k0.sx, sy = k0.sy;
  const double dt = k0.dt;
  for (int k = 2; k < NZ; ++k) {
    double C;
    if constexpr (averaged) {
      C = (rc[k - sx] + rc[k + sx] + rc[k - sy] + rc[k + sy] + rc[k - 1] + rc[k + 1]) / 6.0 / dt;
    } else {
      C = rc[k] / dt;
    }
    const unsigned mask = gm[k] & (0u - (bl[k] & 1u));
    const double lp = L[k], tn = T[k];
    if constexpr (s == 0) {
      const double gx = (L[k + sx] - L[k - sx]) * k0.g0 * static_cast<double>(mask & 1);
      const double gy = (L[k + sy] - L[k - sy]) * k0.g1 * static_cast<double>(mask >> 1 & 1);
      const double gz = (L[k + 1] - L[k - 1]) * g2[k] * static_cast<double>(mask >> 2 & 1);
      const double wm0 = lp * k0.cm0 - gx, wp0 = lp * k0.cp0 + gx;
      const double wm1 = lp * k0.cm1 - gy, wp1 = lp * k0.cp1 + gy;
      const double wm2 = lp * cm2[k] - gz, wp2 = lp * cp2[k] + gz;
      const double e0 = wm0 * (T[k - sx] - tn) + wp0 * (T[k + sx] - tn);
      const double e1 = wm1 * (T[k - sy] - tn) + wp1 * (T[k + sy] - tn);
      const double e2 = wm2 * (T[k - 1] - tn) + wp2 * (T[k + 1] - tn);
      double sum = C * tn;
      sum += 0.5 * e0;
      sum += e1;
      sum += e2;
      R[k] = sum;
      a[k] = -0.5 * wm0;
      c[k] = -0.5 * wp0;
      b[k] = C + 0.5 * (wm0 + wp0);
    } else {
      const int64_t sd = s == 2 ? 1 : sy;
      const double cm = s == 2 ? cm2[k] : k0.cm1, cp = s == 2 ? cp2[k] : k0.cp1, gf = s == 2 ? g2[k] : k0.g1;
      const double g = (L[k + sd] - L[k - sd]) * gf * static_cast<double>(mask >> s & 1);
      const double wm = lp * cm - g, wp = lp * cp + g;
      const double e = wm * (T[k - sd] - tn) + wp * (T[k + sd] - tn);
      R[k] = C * U[k] - 0.5 * e;
      a[k] = -0.5 * wm;
      c[k] = -0.5 * wp;
      b[k] = C + 0.5 * (wm + wp);
    }
  }
}

template <int s, bool averaged>
inline void PlainInteriorRows(const InteriorRowData& q, const uint8_t* builders, int64_t base, int i, int j,
                              const double* Tn, const double* previous, const RowSet& w, int NZ) {
  const RowConstants k0{q.stride[0], q.stride[1], q.cm[0][i], q.cp[0][i], q.g[0][i],
                        q.cm[1][j], q.cp[1][j], q.g[1][j], q.dt};
  PlainRowsKernel<s, averaged>(k0, q.L + base, q.rc + base, q.mask + base, builders + base, Tn + base,
                               previous ? previous + base : nullptr, q.cm[2], q.cp[2], q.g[2], w.a, w.b, w.c,
                               w.R, NZ);
}

// Whether surface node idx lies on a face that imposes some of its nodes.
[[gnu::always_inline]] inline bool OnImposingFace(const Run3D& r, const int idx[3]) {
  const unsigned faces = r.dgImposedFaces;
  if (faces == 0) return false;
  for (int d = 0; d < 3; ++d) {
    if (idx[d] == 1 && (faces >> Run3D::FaceOf(d, 0) & 1)) return true;
    if (idx[d] == r.n[d] && (faces >> Run3D::FaceOf(d, 1) & 1)) return true;
  }
  return false;
}

// The row of any node: imposed, on the block surface or with an interface
// builder. Kept out of line so that the sweep loops inline the fast path.
[[gnu::noinline]] void GeneralRow(const Run3D& r, int64_t p, const int idx[3], bool interior, int s,
                                  const double* Tn, double* const U[3], double& a, double& b, double& c,
                                  double& R) {
  if (!interior) {
    if (OnImposingFace(r, idx) && ImposedRow(r, p, a, b, c, R)) return;
    switch (s) {
      case 0: SurfaceRow<0>(r, p, idx, Tn, U, a, b, c, R); return;
      case 1: SurfaceRow<1>(r, p, idx, Tn, U, a, b, c, R); return;
      default: SurfaceRow<2>(r, p, idx, Tn, U, a, b, c, R); return;
    }
  }
  // Only faces impose nodes, so an interior one never is.
  NodeCoefficients nc;
  InteriorCoefficients(r, p, idx, s, nc);
  const double tn = Tn[p];
  R = nc.C * tn;
  for (int d = 0; d < 3; ++d) {
    const double e = Link(r, nc, d, Tn, p);
    if (d < s) R += 0.5 * (e + Link(r, nc, d, U[d], p));
    else if (d == s) R += 0.5 * e;
    else R += e;
  }
  a = -0.5 * nc.vm;
  c = -0.5 * nc.vp;
  b = nc.C + 0.5 * (nc.vm + nc.vp);
}

// The faces whose nodes the surface rows must check for an imposed value.
void PrepareSurfaceRows(Run3D& r) {
  r.dgImposedFaces = 0;
  for (int f = 0; f < 6; ++f)
    for (uint8_t code : r.face[f].code)
      if (Run3D::Kind(code) == FaceNodeKind::Imposed) {
        r.dgImposedFaces |= static_cast<uint8_t>(1u << f);
        break;
      }
}

}  // namespace

void PrepareDouglasGunn(Run3D& r) {
  const TData3D& d = Model().Data3D;
  const std::array<const std::vector<std::vector<std::vector<bool>>>*, 3> flags{
      &d.RandKnoopXr, &d.RandKnoopYr, &d.RandKnoopZr};
  // The flags of the line at (i, j) along z of sweep s, or null where the
  // flag arrays do not reach it.
  auto flagLine = [&](int s, int i, int j) -> const std::vector<bool>* {
    const auto& f = *flags[s];
    if (static_cast<int>(f.size()) < i || static_cast<int>(f[i - 1].size()) < j) return nullptr;
    return &f[i - 1][j - 1];
  };
  std::vector<uint8_t> onePoint(r.rho.size(), 0);  // constant-property categories
  for (size_t c = 1; c < onePoint.size(); ++c)
    onePoint[c] = static_cast<int>(c) < static_cast<int>(d.LabdaN.size()) &&
                  static_cast<int>(c) < static_cast<int>(d.SWN.size()) && d.LabdaN[c] == 1 && d.SWN[c] == 1;
  for (int s = 0; s < 3; ++s) {
    FillNodes<uint8_t>(r.builder[s], r.N + 2, kFourier, r.N);
    r.plainLine[s].assign(static_cast<size_t>(r.NX) * r.NY, 0);
  }
  ParallelFor(2, r.NX, r.N, [&](int64_t ib, int64_t ie) {
    for (int i = static_cast<int>(ib); i < ie; ++i)
      for (int j = 2; j < r.NY; ++j) {
        const std::vector<bool>* line[3] = {flagLine(0, i, j), flagLine(1, i, j), flagLine(2, i, j)};
        bool plain[3] = {true, true, true};
        for (int k = 2; k < r.NZ; ++k) {
          const int64_t p = r.P(i, j, k);
          const int c = r.cat[p];
          for (int s = 0; s < 3; ++s) {
            const int64_t ss = r.stride[s];
            const bool continuous = !onePoint[c] && r.cat[p - ss] == c && r.cat[p + ss] == c;
            const bool flagged = line[s] && static_cast<int>(line[s]->size()) >= k && (*line[s])[k - 1];
            uint8_t b;
            if (r.singleBlock) {
              if (flagged) {
                const bool deep = i >= 3 && i <= r.NX - 2 && j >= 3 && j <= r.NY - 2 && k >= 3 && k <= r.NZ - 2;
                b = deep ? kInterfaceNeighbour : kAveragedCapacity;
              } else {
                b = continuous ? kDouglasGunn : kFourier;
              }
            } else {
              b = flagged ? kBlockTransition : continuous ? kNonUniform : kNonUniformConstant;
            }
            // The y and z rows can be built from the previous sweep's result
            // when both sweeps use the same central-difference builder.
            const bool central = b == kFourier || b == kDouglasGunn || b == kNonUniform || b == kNonUniformConstant;
            if (s > 0 && central && (r.builder[s - 1][p] & kBuilderKind) == b) b |= kSameAsPreviousSweep;
            r.builder[s][p] = b;
            plain[s] = plain[s] && central && (s == 0 || (b & kSameAsPreviousSweep));
          }
        }
        for (int s = 0; s < 3; ++s) r.plainLine[s][static_cast<size_t>(i - 1) * r.NY + (j - 1)] = plain[s];
      }
  });
  PrepareSurfaceRows(r);
}

void DouglasGunnStep(Run3D& r) {
  UpdateFaceValues(r, false, true);
  const double* Tn = r.T.data();
  double* const U[3] = {r.Ts.data(), r.Tss.data(), r.Tnew.data()};
  InteriorRowData q{};
  q.L = r.lambda.data();
  q.rc = r.rc.data();
  q.mask = r.gradMask.data();
  for (int d = 0; d < 3; ++d) {
    q.cm[d] = r.cmA[d].data();
    q.cp[d] = r.cpA[d].data();
    q.g[d] = r.gA[d].data();
    q.stride[d] = r.stride[d];
  }
  q.dt = r.dt;
  auto sweep = [&](auto sc) {
    constexpr int s = decltype(sc)::value;
    const uint8_t* builders = r.builder[s].data();
    const uint8_t* plain = r.plainLine[s].data();
    const int NX = r.NX, NY = r.NY, NZ = r.NZ;
    SweepLines(r, s, U[s], [&](int i, int j, const RowSet& w) __attribute__((always_inline)) {
      const int64_t base = r.P(i, j, 0);
      const bool lineInterior = i > 1 && i < NX && j > 1 && j < NY;
      auto node = [&](int k) __attribute__((always_inline)) {
        const int64_t p = base + k;
        const int idx[3] = {i, j, k};
        const bool interior = lineInterior && k > 1 && k < NZ;
        const uint8_t builder = builders[p];
        double &a = w.a[k], &b = w.b[k], &c = w.c[k], &R = w.R[k];
        if constexpr (s > 0) {
          if (interior && (builder & kSameAsPreviousSweep)) {
            DeltaRow<s>(r, q, builder, p, idx[s], Tn, U[s - 1], a, b, c, R);
            return;
          }
        }
        if (interior && FastInteriorRow<s>(r, q, builder & kBuilderKind, p, idx, Tn, U, a, b, c, R)) return;
        GeneralRow(r, p, idx, interior, s, Tn, U, a, b, c, R);
      };
      node(1);
      if (lineInterior && plain[static_cast<int64_t>(i - 1) * NY + (j - 1)]) {
        const double* previous = s > 0 ? U[std::max(s - 1, 0)] : nullptr;
        if (r.singleBlock) PlainInteriorRows<s, false>(q, builders, base, i, j, Tn, previous, w, NZ);
        else PlainInteriorRows<s, true>(q, builders, base, i, j, Tn, previous, w, NZ);
      } else {
        for (int k = 2; k < NZ; ++k) node(k);
      }
      node(NZ);
    });
  };
  sweep(std::integral_constant<int, 0>{});
  sweep(std::integral_constant<int, 1>{});
  sweep(std::integral_constant<int, 2>{});
  std::swap(r.T, r.Tnew);
}

}  // namespace kalorvisto::calc3d
