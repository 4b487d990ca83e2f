// The Douglas-Gunn scheme: three implicit sweeps per step (x gives T*, y T**,
// z the new temperatures) that together are Crank-Nicolson in all three
// directions. Every node holds heat with its own capacity and exchanges it
// with its neighbours through links of the conductivity LinkConductivity
// gives, the same links and capacity in all three sweeps (the sweeps only
// add up to Crank-Nicolson when they solve the one equation of the node);
// nodes on faces, edges and corners add the face treatment along every face
// normal they have (mirror or convection, the rest area of a partly loaded
// face through its own transition coefficient). The radiation between fire
// and surface in a face's loaded part enters at the step start in the
// sweeps before the one normal to the face, and from that sweep on at the
// value that sweep gives the node: there it is linearised about the latest
// estimate of that value and solved again until the linearisation holds, so
// that a surface heated by radiation at a large step settles towards the
// fire instead of running past it. Nodes of an imposed face hold the face
// temperature (the mean where several imposed faces meet).
#include <algorithm>
#include <type_traits>

#include "calc3d/sweep3d.h"

namespace kalorvisto::calc3d {
namespace {

// Where a surface node lies along direction d: between its neighbours
// (side -1) or on the face at the first (0) or last (1) index, and then the
// face's code at the node and the face itself if it exchanges with air
// there. The axis is a constant, so the face plane index needs no switch.
struct SurfaceSide {
  int side;
  uint8_t code;
  const FaceState* convective;  // null: no exchange along d
  size_t index;                 // of the node in the face's arrays
};

template <int d>
[[gnu::always_inline]] inline SurfaceSide SideAlong(const Run3D& r, const int idx[3]) {
  const int x = idx[d], n = r.n[d];
  if (static_cast<unsigned>(x - 2) < static_cast<unsigned>(n - 2)) return {-1, 0, nullptr, 0};  // 1 < x < n
  const int side = x == n ? 1 : 0;
  const FaceState& fs = r.face[Run3D::FaceOf(d, side)];
  // The face plane (a, b): (j, k) across x, (i, k) across y, (i, j) across z.
  const int a = d == 0 ? idx[1] : idx[0];
  const int b = d == 2 ? idx[1] : idx[2];
  const size_t q = static_cast<size_t>(a - 1) * fs.nb + (b - 1);
  const uint8_t code = fs.code[q];
  return {side, code, Run3D::Kind(code) == FaceNodeKind::Convective ? &fs : nullptr, q};
}

// The link weights of a surface node along d: both links where the node
// lies between the faces along d, the one link to the inner neighbour on a
// face.
struct SurfaceWeights {
  double wm, wp;
};

template <int d>
[[gnu::always_inline]] inline SurfaceWeights WeightsAlong(const Run3D& r, int64_t p, const int idx[3], int side,
                                                          double lp) {
  const int x = idx[d];
  const double* L = r.lambda.data();
  const uint8_t* cat = r.cat.data();
  const int64_t sd = r.stride[d];
  SurfaceWeights w{0.0, 0.0};
  if (side != 0) w.wm = LinkConductivity(lp, L[p - sd], cat[p - sd] == cat[p]) * r.cmA[d][x];
  if (side != 1) w.wp = LinkConductivity(lp, L[p + sd], cat[p + sd] == cat[p]) * r.cpA[d][x];
  return w;
}

// L_d V at surface node p without the radiation: the links, and on a
// convective face along d its convection to the air of `slot`.
template <int d>
[[gnu::always_inline]] inline double SurfaceLink(const Run3D& r, const SurfaceSide& f, const SurfaceWeights& w,
                                                 const double* V, int64_t p, int slot) {
  const int64_t sd = d == 2 ? 1 : r.stride[d];
  const double v = V[p];
  double L = 0;
  if (f.side != 0) L += w.wm * (V[p - sd] - v);
  if (f.side != 1) L += w.wp * (V[p + sd] - v);
  if (const FaceState* fs = f.convective) {
    const double air = (f.code & 4) ? fs->rest : fs->course[slot];
    L += Beta(*fs, f.code) * (air - v);
  }
  return L;
}

// The radiation term of the face along d at a node of the value v, with the
// air of `slot`: 0 where the radiation does not act.
[[gnu::always_inline]] inline double SurfaceRadiation(const SurfaceSide& f, int slot, double v) {
  const FaceState* fs = f.convective;
  if (!fs || !Radiates(*fs, f.code)) return 0.0;
  return fs->gamma * Radiation(*fs, f.code, fs->course[slot], v);
}

// The row of sweep s at a node on the block surface that no imposed face
// sets: the face treatment along every face normal, both links along the
// directions in which the node lies between the faces. With K_d the links
// and convection along d (SurfaceLink) and Q_d the radiation of the face
// along d, sweep s solves
//   C (U_s - Tn) = sum over d < s of [K_d (Tn + U_d) / 2 + Q_d(U_d)]
//                + K_s (Tn + U_s) / 2 + Q_s(U_s)
//                + sum over d > s of [K_d Tn + Q_d(Tn)],
// Q_d at the step's end from sweep d on and at its start before it.
// `rc` gives the node's heat capacity (indexed by node).
template <int s>
[[gnu::always_inline]] inline void SurfaceRow(const Run3D& r, int64_t p, const int idx[3], const double* Tn,
                                              const double* rc, double* const U[3], double& a, double& b,
                                              double& c, double& R) {
  const double lp = r.lambda[p];
  const double C = rc[p] * (1.0 / r.dt);
  const double tn = Tn[p];
  const SurfaceSide fs = SideAlong<s>(r, idx);
  SurfaceWeights ws;
  // A surface node's coefficients are the same in every sweep, so the y and
  // z rows follow from the previous sweep's equation as in InteriorRow, as
  // long as the previous direction has no convective face: its radiation
  // there is solved only as far as its linearisation holds, which the
  // difference of the two equations would carry on.
  bool delta = false;
  if constexpr (s > 0) delta = SideAlong<s - 1>(r, idx).convective == nullptr;
  if (delta) {
    ws = WeightsAlong<s>(r, p, idx, fs.side, lp);
    R = C * U[s - 1][p] - 0.5 * SurfaceLink<s>(r, fs, ws, Tn, p, kSlotT) - SurfaceRadiation(fs, kSlotT, tn);
  } else {
    R = C * tn;
    auto direction = [&](auto dc) __attribute__((always_inline)) {
      constexpr int d = decltype(dc)::value;
      const SurfaceSide f = d == s ? fs : SideAlong<d>(r, idx);
      const SurfaceWeights w = WeightsAlong<d>(r, p, idx, f.side, lp);
      const double e = SurfaceLink<d>(r, f, w, Tn, p, kSlotT);
      if constexpr (d < s) {
        R += 0.5 * (e + SurfaceLink<d>(r, f, w, U[d], p, kSlotEnd)) + SurfaceRadiation(f, kSlotEnd, U[d][p]);
      } else if constexpr (d == s) {
        R += 0.5 * e;
        ws = w;
      } else {
        R += e + SurfaceRadiation(f, kSlotT, tn);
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
    // The implicit half of the convection, and the radiation at the value
    // this sweep gives the node, linearised about its estimate.
    const double beta = Beta(*face, fs.code);
    b += 0.5 * beta;
    R += 0.5 * beta * air;
    if (Radiates(*face, fs.code)) {
      const LinearRadiation l = Linearise(*face, fs.code, air, face->estimate[fs.index]);
      b += face->gamma * l.slope;
      R += face->gamma * l.constant;
    }
  }
  if (fs.side == 0) a = 0;
  if (fs.side == 1) c = 0;
}

// What the interior rows read.
struct InteriorRowData {
  const double* L;
  const double* rc;
  const uint8_t* cat;
  const double* cm[3];
  const double* cp[3];
  int64_t stride[3];
  double invDt;
};

// The row of sweep s at an interior node. With C the capacity term and L_d
// the link operator of direction d, the x sweep solves
//   C U_x - L_x U_x / 2 = C Tn + L_x Tn / 2 + L_y Tn + L_z Tn,
// and the y and z sweeps have the same form one direction further. The node
// has the same C and links in every sweep, so the difference of two
// successive sweeps' equations is
//   C U_s - L_s U_s / 2 = C U_(s-1) - L_s Tn / 2,
// which needs the links along s only instead of those of every direction.
template <int s>
[[gnu::always_inline]] inline void InteriorRow(const InteriorRowData& q, int64_t p, const int idx[3],
                                               const double* Tn, const double* previous, double& a, double& b,
                                               double& c, double& R) {
  const double C = q.rc[p] * q.invDt;
  const double lp = q.L[p];
  const double tn = Tn[p];
  const uint8_t cat = q.cat[p];
  double wm = 0, wp = 0;
  auto links = [&](int d, double& m, double& pl) __attribute__((always_inline)) {
    const int64_t sd = q.stride[d];
    const int x = idx[d];
    m = LinkConductivity(lp, q.L[p - sd], q.cat[p - sd] == cat) * q.cm[d][x];
    pl = LinkConductivity(lp, q.L[p + sd], q.cat[p + sd] == cat) * q.cp[d][x];
    return m * (Tn[p - sd] - tn) + pl * (Tn[p + sd] - tn);
  };
  if constexpr (s == 0) {
    double m1, p1, m2, p2;
    const double e0 = links(0, wm, wp);
    const double e1 = links(1, m1, p1);
    const double e2 = links(2, m2, p2);
    double sum = C * tn;
    sum += 0.5 * e0;
    sum += e1;
    sum += e2;
    R = sum;
  } else {
    const double e = links(s, wm, wp);
    R = C * previous[p] - 0.5 * e;
  }
  a = -0.5 * wm;
  c = -0.5 * wp;
  b = C + 0.5 * (wm + wp);
}

// The coefficients of the other directions that stay the same along a row
// of nodes at (i, j), halved: a link's mean conductivity is half the sum of
// its two ends.
struct RowConstants {
  int64_t sx, sy;
  double cm0, cp0, cm1, cp1, invDt;
};

// The rows of the interior nodes k = 2 .. NZ - 1 of a row of nodes at
// (i, j), each with its links within its own material: InteriorRow with the
// same formulas in the same order (the halving is exact, so the numbers are
// the same), written as one loop without branches so that it runs over
// several nodes at once. Every array starts at the row's node 0; `U` is the
// previous sweep's result (y and z sweeps). The pointers are parameters so
// that the compiler knows they do not overlap.
template <int s>
[[KALORVISTO_VECTOR_KERNEL]] void PlainRowsKernel(
    const RowConstants k0, const double* __restrict L, const double* __restrict rc, const double* __restrict T,
    const double* __restrict U, const double* __restrict cm2, const double* __restrict cp2, double* __restrict a,
    double* __restrict b, double* __restrict c, double* __restrict R, int NZ) {
  const int64_t sx = k0.sx, sy = k0.sy;
  const double invDt = k0.invDt;
  for (int k = 2; k < NZ; ++k) {
    const double C = rc[k] * invDt;
    const double lp = L[k], tn = T[k];
    if constexpr (s == 0) {
      const double wm0 = (lp + L[k - sx]) * k0.cm0, wp0 = (lp + L[k + sx]) * k0.cp0;
      const double wm1 = (lp + L[k - sy]) * k0.cm1, wp1 = (lp + L[k + sy]) * k0.cp1;
      const double wm2 = (lp + L[k - 1]) * (0.5 * cm2[k]), wp2 = (lp + L[k + 1]) * (0.5 * cp2[k]);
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
      const double cm = s == 2 ? 0.5 * cm2[k] : k0.cm1, cp = s == 2 ? 0.5 * cp2[k] : k0.cp1;
      const double wm = (lp + L[k - sd]) * cm, wp = (lp + L[k + sd]) * cp;
      const double e = wm * (T[k - sd] - tn) + wp * (T[k + sd] - tn);
      R[k] = C * U[k] - 0.5 * e;
      a[k] = -0.5 * wm;
      c[k] = -0.5 * wp;
      b[k] = C + 0.5 * (wm + wp);
    }
  }
}

template <int s>
inline void PlainInteriorRows(const InteriorRowData& q, int64_t base, int i, int j, const double* Tn,
                              const double* previous, const RowSet& w, int NZ) {
  const RowConstants k0{q.stride[0], q.stride[1], 0.5 * q.cm[0][i], 0.5 * q.cp[0][i],
                        0.5 * q.cm[1][j], 0.5 * q.cp[1][j], q.invDt};
  PlainRowsKernel<s>(k0, q.L + base, q.rc + base, Tn + base, previous ? previous + base : nullptr, q.cm[2],
                     q.cp[2], w.a, w.b, w.c, w.R, NZ);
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

// The row of a node on the block surface: imposed or the face treatment.
// Kept out of line so that the sweep loops inline the interior rows.
[[gnu::noinline]] void SurfaceNodeRow(const Run3D& r, int64_t p, const int idx[3], int s, const double* Tn,
                                      const double* rc, double* const U[3], double& a, double& b, double& c,
                                      double& R) {
  if (OnImposingFace(r, idx) && ImposedRow(r, p, a, b, c, R)) return;
  switch (s) {
    case 0: SurfaceRow<0>(r, p, idx, Tn, rc, U, a, b, c, R); return;
    case 1: SurfaceRow<1>(r, p, idx, Tn, rc, U, a, b, c, R); return;
    default: SurfaceRow<2>(r, p, idx, Tn, rc, U, a, b, c, R); return;
  }
}

// The calling thread's room for the heat capacity of a slab of a run
// without rc: node p of slab i at [p - P(i, 1, 0)]. The x sweep's rows
// take the first row of it.
inline double* SlabCapacity(const Run3D& r) { return SweepScratch(3, static_cast<size_t>(r.NY) * r.NZ + 2); }

// The heat capacity of the nodes k = 1 .. NZ of the row of nodes at base,
// at the temperatures Tn, into line[k] (for a run without rc).
void CapacityLine(const Run3D& r, const double* Tn, int64_t base, int NZ, double* line) {
  const uint8_t* cat = r.cat.data();
  int last = -1;
  TableView cap;
  double rho = 0;
  uint8_t at = 1;
  for (int k = 1; k <= NZ; ++k) {
    const int64_t p = base + k;
    const int c = cat[p];
    if (c != last) {
      cap = View(r.cTab[c]);
      rho = r.rho[c];
      last = c;
    }
    line[k] = rho * Lookup(cap, Tn[p], at);
  }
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

// Where the z result of line j of slab i goes, as a view indexed by node:
// `out` itself, or the line's place aside (Run3D::dgAside).
inline double* AsideView(Run3D& r, int i, int j, double* out) {
  const int64_t slab = static_cast<int64_t>(r.NY) * r.NZ + 2;
  if (i == 2 || i == r.NX - 1) return r.dgAside.data() + (i == 2 ? 0 : slab) - r.P(i, 1, 0);
  if (j != 1 && j != r.NY) return out;
  const int64_t line = (static_cast<int64_t>(i - 1) * 2 + (j == 1 ? 0 : 1)) * r.NZ;
  return r.dgAside.data() + 2 * slab + line - 1 - r.P(i, j, 0);
}

// Puts the z results of slab i that went aside into Tnew.
void PutAsideBack(Run3D& r, int i) {
  double* to = r.Tnew.data();
  for (int j = 1; j <= r.NY; ++j) {
    const double* from = AsideView(r, i, j, to);
    if (from == to) continue;
    const int64_t b = r.P(i, j, 1);
    std::copy(from + b, from + b + r.NZ, to + b);
  }
}

// The end of the step for lines whose z rows are built. A surface row that
// lies on a convective face of the previous sweep's direction takes the
// links of every direction, so it reads the conductivity of nodes beside
// its own line: the rows of slab 1 (NX) those of slab 2 (NX - 1), and the z
// rows of lines 1 and NY those of the same line in the slabs beside and of
// lines 2 and NY - 1 in their own slab. Those nodes are done after the
// sweep (StepEndAfterSweeps); line NY - 1 when its slab's lines are all
// solved. Every other line once its z lines are solved.
//
// T**, the y sweep's result, is read by the z rows of its own slab only,
// so it lives in a buffer of one slab per thread instead of a node array.
// The z results that rows of another slab would read as T* go aside
// (Run3D::dgAside) until the sweeps are done.
class DouglasGunnLineEnd {
 public:
  explicit DouglasGunnLineEnd(Run3D& r)
      : r_(r), props_(r), slab_(SweepScratch(2, static_cast<size_t>(r.NY) * r.NZ + 2)) {}
  // Slab i's T** at node p lies at slab_[p - P(i, 1, 0)]: the view is the
  // buffer moved back by the nodes before the slab. Without rc the slab's
  // heat capacity is looked up here, once for its y and z rows.
  double* OutY(int i, double*) {
    if (r_.rcLookedUp) {
      double* rc = SlabCapacity(r_);
      for (int j = 1; j <= r_.NY; ++j)
        CapacityLine(r_, r_.T.data(), r_.P(i, j, 0), r_.NZ, rc + static_cast<int64_t>(j - 1) * r_.NZ);
    }
    return slab_ - r_.P(i, 1, 0);
  }
  bool HoldsY(int i, const double* y) { return LinesHold(r_, 1, y, i, i + 1, 1, r_.NZ + 1); }
  // Line j of slab i: in place, or aside (a view indexed by node).
  double* OutZ(int i, int j, double* out) { return AsideView(r_, i, j, out); }
  bool HoldsZ(int i, int j0, int j1, double* out) {
    // Every line's radiating nodes take their new estimate.
    bool holds = true;
    for (int j = j0; j < j1; ++j) holds = LinesHold(r_, 2, OutZ(i, j, out), i, i + 1, j, j + 1) && holds;
    return holds;
  }
  void Lines(int i, int j0, int j1) {
    if (InnerSlab(r_, i)) props_.StepEndLines(i, std::max(j0, 2), std::min(j1, r_.NY - 1));
  }
  void Slab(int i) {
    if (InnerSlab(r_, i) && r_.NY - 1 >= 2) props_.StepEndLines(i, r_.NY - 1, r_.NY);
  }
  // Slab i is done a line at a time within the sweep.
  static bool InnerSlab(const Run3D& r, int i) { return i != 2 && i != r.NX - 1; }

 private:
  Run3D& r_;
  NodeProperties props_;
  double* slab_;
};

// The nodes that DouglasGunnLineEnd leaves until the sweeps are done.
void StepEndAfterSweeps(Run3D& r) {
  ParallelFor(1, r.NX + 1, 2 * static_cast<int64_t>(r.NZ) * (r.NY + r.NX), [&](int64_t ib, int64_t ie) {
    NodeProperties props(r);
    for (int i = static_cast<int>(ib); i < ie; ++i) {
      PutAsideBack(r, i);
      if (!DouglasGunnLineEnd::InnerSlab(r, i)) {
        props.StepEndLines(i, 1, r.NY + 1);
      } else {
        props.StepEndLines(i, 1, 2);
        props.StepEndLines(i, r.NY, r.NY + 1);
      }
    }
  });
}

}  // namespace

void PrepareDouglasGunn(Run3D& r) {
  PrepareSurfaceRows(r);
  r.dgAside.assign(2 * (static_cast<size_t>(r.NY) * r.NZ + 2) + 2 * static_cast<size_t>(r.NX) * r.NZ, 0.0);
}

void DouglasGunnStep(Run3D& r) {
  UpdateFaceValues(r);
  StartRadiationEstimates(r);
  const double* Tn = r.T.data();
  // T** lives a slab at a time in the y sweep's buffer, and T* in Tnew
  // until the z lines put the new temperatures there (DouglasGunnLineEnd).
  double* const U[3] = {r.Tnew.data(), nullptr, r.Tnew.data()};
  InteriorRowData q{};
  q.L = r.lambda.data();
  q.rc = r.rcLookedUp ? nullptr : r.rc.data();
  q.cat = r.cat.data();
  for (int d = 0; d < 3; ++d) {
    q.cm[d] = r.cmA[d].data();
    q.cp[d] = r.cpA[d].data();
    q.stride[d] = r.stride[d];
  }
  q.invDt = 1.0 / r.dt;
  const uint8_t* mixed = r.mixedLine.data();
  const uint8_t* gm = r.gradMask.data();
  const int NX = r.NX, NY = r.NY, NZ = r.NZ;
  // The rows of sweep s, a row of nodes along z at a time.
  auto rowsOf = [&](auto sc) {
    constexpr int s = decltype(sc)::value;
    // The x row takes the links of every direction, the y and z rows those
    // along their own.
    constexpr unsigned used = s == 0 ? 7u : 1u << s;
    // `y`: the y sweep's array of the row's slab (y and z rows).
    return [&r, &q, &U, Tn, mixed, gm, NX, NY, NZ](int i, int j, const RowSet& w, const double* y = nullptr)
               __attribute__((always_inline)) {
      double* const Us[3] = {U[0], const_cast<double*>(y), U[2]};
      const double* previous = s == 0 ? nullptr : s == 1 ? U[0] : y;
      const int64_t base = r.P(i, j, 0);
      // Without rc the x rows look their heat capacity up first; the y and
      // z rows find it in their slab's (DouglasGunnLineEnd::OutY).
      InteriorRowData looked;
      const InteriorRowData* row = &q;
      if (!q.rc) {
        double* rc = SlabCapacity(r);
        looked = q;
        if constexpr (s == 0) {
          CapacityLine(r, Tn, base, NZ, rc);
          looked.rc = rc - base;
        } else {
          looked.rc = rc - r.P(i, 1, 0);
        }
        row = &looked;
      }
      auto surface = [&](int k) {
        const int idx[3] = {i, j, k};
        SurfaceNodeRow(r, base + k, idx, s, Tn, row->rc, Us, w.a[k], w.b[k], w.c[k], w.R[k]);
      };
      surface(1);
      if (i > 1 && i < NX && j > 1 && j < NY) {
        PlainInteriorRows<s>(*row, base, i, j, Tn, previous, w, NZ);
        // The nodes with a link to another material, again in full.
        if (mixed[static_cast<int64_t>(i - 1) * NY + (j - 1)] & used)
          for (int k = 2; k < NZ; ++k)
            if ((~gm[base + k] & used) != 0) {
              const int idx[3] = {i, j, k};
              InteriorRow<s>(*row, base + k, idx, Tn, previous, w.a[k], w.b[k], w.c[k], w.R[k]);
            }
      } else {
        for (int k = 2; k < NZ; ++k) surface(k);
      }
      surface(NZ);
    };
  };
  // The interior x rows read T and lambda of their row of nodes and of the
  // rows beside it along y, rc of their own.
  SweepLinesX(
      r, U[0], rowsOf(std::integral_constant<int, 0>{}),
      [&](int i, int j0, int j1) {
        RequestRows(r, Tn, i, j0 - 1, j1 + 1);
        RequestRows(r, q.L, i, j0 - 1, j1 + 1);
        if (q.rc) RequestRows(r, q.rc, i, j0, j1);
      },
      [&](int j0, int j1) { return LinesHold(r, 0, U[0], j0, j1, 1, r.NZ + 1); });
  // The z rows of a slab read the y result of that slab only.
  SweepSlabsYZ<DouglasGunnLineEnd>(r, nullptr, rowsOf(std::integral_constant<int, 1>{}), U[2],
                                   rowsOf(std::integral_constant<int, 2>{}));
  StepEndAfterSweeps(r);
  std::swap(r.T, r.Tnew);
}

}  // namespace kalorvisto::calc3d
