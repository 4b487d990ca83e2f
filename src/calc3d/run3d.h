#pragma once
// The state of one 3D run that the driver and the three schemes share, and
// the small parallel-for they split a step with. Not part of the public
// interface: only the calc3d sources and their tests include it.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "calc1d/heat_content.h"
#include "calc3d/calc3d.h"
#include "platform/node_memory.h"
#include "platform/parallel_for.h"
#include "platform/vector_kernels.h"
#include "shell/model.h"

namespace kalorvisto::calc3d {

// The worker pool's loop (see platform/parallel_for.h).
using kalorvisto::ParallelFor;

// Per-node arrays: sized without writing, and then written (and so first
// touched) by the threads that use them.
using kalorvisto::NodeVector;

// Sizes v to n entries that all hold `value`, written in parallel parts.
template <class T>
void FillNodes(NodeVector<T>& v, int64_t n, T value, int64_t nodeCount) {
  v.clear();
  v.resize(static_cast<size_t>(n));
  T* d = v.data();
  ParallelFor(0, n, nodeCount, [&](int64_t b, int64_t e) { std::fill(d + b, d + e, value); });
}
// Makes `to` a copy of `from`, written in parallel parts.
template <class T>
void CopyNodes(NodeVector<T>& to, const NodeVector<T>& from, int64_t nodeCount) {
  to.clear();
  to.resize(from.size());
  T* d = to.data();
  const T* s = from.data();
  ParallelFor(0, static_cast<int64_t>(from.size()), nodeCount,
              [&](int64_t b, int64_t e) { std::copy(s + b, s + e, d + b); });
}

// A property table of one category prepared for fast lookups.
struct PreparedTable {
  int count = 0;
  bool ascending = false;      // strictly ascending temperatures: cached search allowed
  std::vector<double> T, V;    // points 1..count (0 unused)
  std::vector<double> slope, intercept;  // interval q between points q and q+1
};

// The raw arrays of a prepared table, for loops that look up many nodes of
// one category in a row.
struct TableView {
  const double *T = nullptr, *V = nullptr, *slope = nullptr, *intercept = nullptr;
  int count = 0;
  bool ascending = false;
};
inline TableView View(const PreparedTable& t) {
  return {t.T.data(), t.V.data(), t.slope.data(), t.intercept.data(), t.count, t.ascending};
}

// The table value at T as the category lookup defines it, starting the
// interval search at the node's last interval q (updated).
[[gnu::always_inline]] inline double Lookup(const TableView& t, double T, uint8_t& q) {
  const int n = t.count;
  int p = q;
  // Most nodes stay within their interval from one step to the next: T
  // strictly inside it gives the same value as the full search below.
  if (t.ascending && p >= 1 && p < n && T > t.T[p] && T < t.T[p + 1]) return t.slope[p] * T + t.intercept[p];
  if (t.T[1] >= T) return t.V[1];
  if (T >= t.T[n]) return t.V[n];
  if (!t.ascending) {
    for (int m = 1; m + 1 <= n; ++m)
      if (T >= t.T[m] && t.T[m + 1] >= T) return t.slope[m] * T + t.intercept[m];
    return t.V[1];
  }
  if (p < 1 || p >= n) p = 1;
  // The lowest interval holding T: T_p < T <= T_(p+1), or p = 1.
  while (p > 1 && T <= t.T[p]) --p;
  while (T > t.T[p + 1]) ++p;
  q = static_cast<uint8_t>(p);
  return t.slope[p] * T + t.intercept[p];
}
inline double Lookup(const PreparedTable& t, double T, uint8_t& q) { return Lookup(View(t), T, q); }

// Points 1..count of category c's table, prepared for Lookup.
PreparedTable Prepare(const TCategorieEigenschappen& table, int c, int count);

// Course-value slots of a face: the step's start and its end (the loop
// cuts its steps at every turn of the courses, so a step takes one smooth
// piece of each course).
enum Slot { kSlotT = 0, kSlotEnd = 1, kSlotCount = 2 };

struct FaceState {
  int axis = 0;        // 0 x, 1 y, 2 z: the face normal
  bool last = false;   // the face at index n of its axis
  bool isVirtual = false;
  int na = 0, nb = 0;  // node counts of the face plane
  // Per face node (a, b) at (a-1)*nb + (b-1): kind (FaceNodeKind) | restArea << 2.
  std::vector<uint8_t> code;
  double alfa = 0;
  double beta = 0;     // 2*Alfa/D (D the spacing to the inner neighbour)
  // The rest area of a partly loaded face exchanges with its own air through
  // its own transition coefficient (Alpha of the face): 2*Alpha/D.
  double restBeta = 0;
  double gamma = 0;    // 2/D
  bool radiation = false;
  double emission = 0;
  // Nodes of the face in its loaded part (or of a whole face) and in its rest
  // area that are not virtual, and nodes at which the radiation acts.
  bool loadedNodes = false, restNodes = false, radiatingNodes = false;
  // The implicit schemes take the radiation at the end of the sweep normal
  // to the face, linearised about an estimate of the node's value there and
  // solved again about the new value until the linearisation holds. Per
  // face node (as `code`): the latest estimate, and the value the step
  // before ended with (from which the first estimate of a step carries on
  // the change of the step before). Sized only for faces with radiating
  // nodes.
  std::vector<double> estimate, previous;
  // The largest rate, 1/s per unit of rho c, at which the radiation of the
  // face can change a node's temperature over the run: gamma times the
  // largest slope of the exchange, 4 e sigma TK^3 at the highest temperature
  // the run can reach (0 without radiation). The explicit scheme's time step
  // limit adds it at the face's loaded nodes.
  double radiationRate = 0;
  double rest = 0;     // temperature of the rest area
  std::array<double, kSlotCount> course{};
};

struct Run3D {
  int NX = 0, NY = 0, NZ = 0;
  int64_t N = 0;
  std::array<int, 3> n{};         // NX, NY, NZ
  std::array<int64_t, 3> stride{};  // NY*NZ, NZ, 1
  double dt = 0, t = 0, tEnd = 0;
  int method = 0;
  bool singleBlock = false;

  // Per-node arrays of N + 2 entries (node p at p).
  NodeVector<double> T, Tnew, lambda, rc;  // rc = rho * c
  // A Douglas-Gunn run that keeps no heat capacity per node (rc empty)
  // looks it up where a row needs it, at the node's temperature, which
  // gives the very value rc would hold: the error estimate's companion,
  // whose memory counts for more than its speed.
  bool rcLookedUp = false;
  NodeVector<uint8_t> cat;                 // node category
  // Bit d set: the node and both its neighbours along d share one material,
  // so both its links along d lie within that material (see
  // LinkConductivity); a node of a full mask 7 has no link to another one.
  NodeVector<uint8_t> gradMask;
  NodeVector<uint8_t> fixed;               // node imposed by a face
  NodeVector<double> fixv;                 // its value at the step's end (imposed nodes only)
  std::vector<int64_t> fixedNodes;
  // Per row of nodes along z, at (i - 1) * NY + (j - 1): bit d set when one
  // of its nodes k = 2 .. NZ - 1 that lies between the faces along d has a
  // neighbour along d of another material. The line loops build such a row's
  // nodes in their plain form first and then those nodes again in full.
  std::vector<uint8_t> mixedLine;
  // Per row of nodes along z, as mixedLine: 1 when a node k = 2 .. NZ - 1 of
  // the row is imposed (LOD).
  std::vector<uint8_t> innerFixed;
  // Per row of nodes along z, as mixedLine: the category of all its nodes
  // 1 .. NZ where they have one, else 0. The steps' ends take the level
  // stretches of that one table for the whole row.
  std::vector<uint8_t> lineCategory;
  std::atomic<int64_t> skippedLookups{0};      // node property lookups saved so far

  // ---- the range check and lookups at the end of an implicit step ----
  // LOD and Douglas-Gunn check the temperatures a step ends with, and look
  // the next step's properties up at them, within their last sweep: a few
  // lines at a time while those lines are still in cache from the sweep,
  // instead of in a pass of its own over the whole mesh. False on the run's
  // last step, which checks the range only.
  bool lookAhead = false;
  // The temperatures a node can take: without a source inside, none lies
  // outside the range that the start temperatures and the temperatures at
  // the faces (course, rest area, imposed) span. `lowest` and `highest`
  // span those that the run has met so far; the check allows a small margin
  // beyond them (checkLow, checkHigh), as the implicit schemes' sweeps meet
  // the range only to their rounding and to the small over- and undershoot
  // of their time integration.
  double lowest = 0, highest = 0;
  static constexpr double kRangeMargin = 1e-3;     // of the range's width
  double rangeMargin = kRangeMargin;
  static constexpr double kRoundingMargin = 1e-6;  // of its largest temperature
  double checkLow = -273.15, checkHigh = 10000.0;
  // Widens the range by the temperature v.
  void Meet(double v) {
    if (!std::isfinite(v)) return;
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  // The limits of the check from the range met so far.
  void SetCheckRange();

  // The first range fault in node order that a check has found: node * 4 +
  // fault, kNoFault for none. Threads check their parts in any order, so the
  // least one found wins.
  static constexpr int64_t kNoFault = INT64_MAX;
  std::atomic<int64_t> faultKey{kNoFault};
  void NoteFault(int64_t p, int fault) {
    const int64_t key = p * 4 + fault;
    int64_t seen = faultKey.load(std::memory_order_relaxed);
    while (key < seen && !faultKey.compare_exchange_weak(seen, key, std::memory_order_relaxed)) {
    }
  }
  // The fault found (0 none, else as RangeFault) and its node, cleared for
  // the next check.
  int TakeFault(int64_t& node) {
    const int64_t key = faultKey.exchange(kNoFault, std::memory_order_relaxed);
    node = key == kNoFault ? 0 : key / 4;
    return key == kNoFault ? 0 : static_cast<int>(key & 3);
  }

  std::vector<double> rho;                  // per category
  std::vector<PreparedTable> lamTab, cTab;  // per category
  // rho c of node p at the temperature t, as the lookups of rc give it.
  double CapacityAt(int64_t p, double t) const {
    const int c = cat[p];
    uint8_t q = 1;
    return rho[c] * Lookup(cTab[c], t, q);
  }
  // Per category: the heat content per m³, of rho c (HeatContent), and
  // whether some category's c varies (the steps' ends then have work).
  std::vector<HeatContent> heat;
  bool heatVaries = false;
  // The temperature a node of category c holds the step's heat at: the
  // solve gave T1 from T0 with the capacity rc0 (rho c at T0). A node that
  // crosses a peak of c within the step so takes up the peak's heat. Where
  // the step is too long for the change of c, the heat stops at the edge of
  // the temperatures the run can reach.
  // `coupling`: the node's own exchange over the step that the solve took
  // at T1 (HeatContent::Advance).
  [[gnu::always_inline]] double StoredHeat(int c, double T0, double rc0, double T1, double coupling,
                                           int hint) const {
    const double v = heat[c].Advance(T0, rc0, T1, coupling, hint);
    if (v == T1) [[likely]] return T1;
    return std::clamp(v, std::min(lowest, T1), std::max(highest, T1));
  }

  // Per axis and index 1..n: coordinate, 2/(H*h+), 2/(H*h-), 1/H^2 (H = h- + h+,
  // a missing side counting 0; the gradient factor is 0 at the faces).
  std::array<std::vector<double>, 3> coord, cpA, cmA, gA;
  std::array<FaceState, 6> face;

  int64_t P(int i, int j, int k) const { return (static_cast<int64_t>(i - 1) * NY + (j - 1)) * NZ + k; }
  // The face at the first (side 0) or last (side 1) index of an axis.
  static int FaceOf(int axis, int side) {
    static constexpr int f[3][2] = {{2, 3}, {4, 5}, {0, 1}};
    return f[axis][side];
  }
  // The index of node (i, j, k) in the per-node arrays of face f.
  size_t FaceIndex(int f, int i, int j, int k) const {
    const FaceState& fs = face[f];
    int a, b;
    if (fs.axis == 2) { a = i; b = j; } else if (fs.axis == 0) { a = j; b = k; } else { a = i; b = k; }
    return static_cast<size_t>(a - 1) * fs.nb + (b - 1);
  }
  // The node at (a, b) of the plane of face f.
  int64_t FaceNode(int f, int a, int b) const {
    const FaceState& fs = face[f];
    const int x = fs.last ? n[fs.axis] : 1;
    if (fs.axis == 2) return P(a, b, x);
    if (fs.axis == 0) return P(x, a, b);
    return P(a, x, b);
  }
  // The code of face f at node (i, j, k).
  uint8_t Code(int f, int i, int j, int k) const { return face[f].code[FaceIndex(f, i, j, k)]; }
  static FaceNodeKind Kind(uint8_t code) { return static_cast<FaceNodeKind>(code & 3); }
  // Air temperature of a face node with `code` in a slot.
  double Air(int f, uint8_t code, int slot) const { return (code & 4) ? face[f].rest : face[f].course[slot]; }

  // Douglas-Gunn surface rows, set by PrepareDouglasGunn.
  // Bit f set: face f imposes some of its nodes. Only the nodes of such
  // faces need the look at `fixed`, whose entries at the other surface nodes
  // lie each on a cache line of its own.
  uint8_t dgImposedFaces = 0;
  // Douglas-Gunn's T* lives in Tnew, which the z lines then overwrite with
  // the new temperatures, except where rows of another slab still read T*:
  // the z results of slabs 2 and NX - 1 (read by the rows of slabs 1 and
  // NX) and of lines 1 and NY of every other slab (read by the same lines
  // of the slabs beside) wait here until the sweeps are done. Two slabs of
  // NY * NZ + 2, then two lines of NZ per slab.
  std::vector<double> dgAside;

  // ---- the explicit scheme's fused pass ----
  // The explicit step checks the range and looks the properties up itself,
  // plane by plane just ahead of its stencil, so lambda and rc stay in
  // per-thread scratch planes. It leaves the first range fault in node
  // order here (0 none; T then holds the step-start temperatures), and its
  // node.
  int stepFault = 0;
  int64_t stepFaultNode = 0;
  // Nodes outside a thread's part or tile that it looked up as well (the
  // conductivity only): the planes next to the part and, where the step
  // walks tiles of lines, the lines beside each tile in every plane. Summed
  // over the run: traffic beyond one pass.
  std::atomic<int64_t> sharedLookups{0};
  // Range check of one value: 0 fine, 1 below -273.15, 2 above 10000 or not
  // a number, 3 outside the range the run has met (checkLow .. checkHigh).
  int RangeFault(double T) const {
    if (T < -273.15) return 1;
    if (!(T <= 10000.0)) return 2;
    if (T < checkLow || T > checkHigh) return 3;
    return 0;
  }
  // The narrower of the two ranges, for checks of many values that look at
  // each only when one of them is outside.
  double InRangeLow() const { return std::max(-273.15, checkLow); }
  double InRangeHigh() const { return std::min(10000.0, checkHigh); }
};

// Whether some of `count` nodes, from T0 to T1, moves outside the level
// stretches of its table (up to `low`, from `high` on), checked several at
// a time. Most runs of nodes lie wholly on the lower stretch (the heat has
// not reached them yet), or wholly on the upper one: one comparison of
// each temperature with one bound tells those, and only a run that spans
// both, or leaves them, takes the look at each node's two. The comparisons
// are taken whole (& rather than &&), so that no load waits on another.
[[KALORVISTO_SELECT_KERNEL]] inline bool LeavesLevel(const double* __restrict T0, const double* __restrict T1,
                                                     int count, double low, double high) {
  double off = 0;
  for (int k = 0; k < count; ++k) off = (T0[k] <= low) & (T1[k] <= low) ? off : 1.0;
  if (off == 0) return false;
  off = 0;
  for (int k = 0; k < count; ++k) off = (T0[k] >= high) & (T1[k] >= high) ? off : 1.0;
  if (off == 0) return false;
  off = 0;
  for (int k = 0; k < count; ++k) {
    const bool below = (T0[k] <= low) & (T1[k] <= low), above = (T0[k] >= high) & (T1[k] >= high);
    off = below | above ? off : 1.0;
  }
  return off != 0;
}

// The nodes of a run over which a step's heat may stand off its solve:
// `count` nodes of one category from T0 to T1, whose table is level up to
// `low` and from `high` on. Calls node(k) for each node k of every block of
// kHeatBlock in which some node leaves the level stretches, none where all
// stay. A node of such a block that stays on a stretch keeps its
// temperature there (HeatContent::Advance gives it back to the bit), so
// which of them node() also sees changes nothing. Where the heat has come,
// it has mostly come to the nodes of a row next to a face: the rest of the
// row is passed over a block at a time.
constexpr int kHeatBlock = 16;
template <class Node>
[[gnu::always_inline]] inline void ForBlocksOffLevel(const double* T0, const double* T1, int count, double low,
                                                     double high, Node&& node) {
  if (!LeavesLevel(T0, T1, count, low, high)) return;
  for (int b = 0; b < count; b += kHeatBlock) {
    const int n = std::min(kHeatBlock, count - b);
    if (n < count && !LeavesLevel(T0 + b, T1 + b, n, low, high)) continue;
    for (int k = b; k < b + n; ++k) node(k);
  }
}

// The range check and the property lookups of runs of nodes, on one
// thread. A node whose temperature is, to the bit, the one its properties
// were last looked up at keeps them: the lookup would give the same numbers.
// The table interval a lookup starts from is the one the node before found:
// nodes side by side mostly lie in one interval, and Lookup gives the same
// value from any start, so no node keeps its own.
class NodeProperties {
 public:
  explicit NodeProperties(Run3D& r) : r_(r) {}
  NodeProperties(const NodeProperties&) = delete;
  NodeProperties& operator=(const NodeProperties&) = delete;
  ~NodeProperties() {
    if (skipped_) r_.skippedLookups.fetch_add(skipped_, std::memory_order_relaxed);
  }
  // Nodes b .. e - 1 at the temperatures T; with `lookup` their properties
  // too, `at` the temperatures those are at now (null: look every node up).
  // Stops at the first node out of range and notes it in the run.
  template <bool lookup>
  void Update(const double* T, const double* at, int64_t b, int64_t e) {
    const uint8_t* cat = r_.cat.data();
    double* lambda = r_.lambda.data();
    double* rc = r_.rc.empty() ? nullptr : r_.rc.data();
    // Kept in locals: the stores into the node arrays could otherwise be
    // taken to change them.
    int last = last_;
    TableView lam = lam_, cap = cap_;
    double rho = rho_;
    uint8_t lamAt = lamAt_, capAt = capAt_;
    int64_t skipped = 0;
    const double low = r_.InRangeLow(), high = r_.InRangeHigh();
    for (int64_t p = b; p < e; ++p) {
      const double t = T[p];
      if (!(t >= low && t <= high)) {
        r_.NoteFault(p, r_.RangeFault(t));
        break;
      }
      if constexpr (lookup) {
        if (at && std::memcmp(&at[p], &t, sizeof t) == 0) {
          ++skipped;
          continue;
        }
        const int c = cat[p];
        if (c != last) {
          lam = View(r_.lamTab[c]);
          cap = View(r_.cTab[c]);
          rho = r_.rho[c];
          last = c;
        }
        lambda[p] = Lookup(lam, t, lamAt);
        if (rc) rc[p] = rho * Lookup(cap, t, capAt);
      }
    }
    last_ = last;
    lam_ = lam;
    cap_ = cap;
    rho_ = rho;
    lamAt_ = lamAt;
    capAt_ = capAt;
    skipped_ += skipped;
  }
  // The end of a step for nodes b .. e - 1: the step's result in Tnew, the
  // temperatures it started from (where the properties are) in T.
  void StepEnd(int64_t b, int64_t e) {
    if (r_.heatVaries) StoreHeat(b, e);
    if (r_.lookAhead) Update<true>(r_.Tnew.data(), r_.T.data(), b, e);
    else Update<false>(r_.Tnew.data(), nullptr, b, e);
  }
  // The step's change of nodes b .. e - 1 as stored heat (Run3D::StoredHeat),
  // before their properties move on to the new temperatures; imposed nodes
  // keep theirs.
  void StoreHeat(int64_t b, int64_t e);
  // StepEnd for the lines j0 .. j1 - 1 of slab i, which lie one after the
  // other in memory.
  void StepEndLines(int i, int j0, int j1) {
    if (j0 < j1) StepEnd(r_.P(i, j0, 1), r_.P(i, j1 - 1, r_.NZ) + 1);
  }

 private:
  Run3D& r_;
  int last_ = -1;  // the category whose tables are at hand
  TableView lam_, cap_;
  double rho_ = 0;
  uint8_t lamAt_ = 1, capAt_ = 1;  // the intervals the last lookups found
  int64_t skipped_ = 0;
  // StoreHeat for the nodes from .. to - 1 of category c, which lie in the
  // row of nodes along z of (i, j) from its node k on.
  void StoreRunHeat(int c, int64_t from, int64_t to, int i, int j, int k);
};

// The row of a node that an imposed face sets: T = its face value. False
// (row untouched) for any other node.
inline bool ImposedRow(const Run3D& r, int64_t p, double& a, double& b, double& c, double& R) {
  if (!r.fixed[p]) return false;
  a = 0;
  b = 1;
  c = 0;
  R = r.fixv[p];
  return true;
}

// The conductivity of the link between a node and its neighbour, their
// conductivities lp and lq, over the spacing between them. The heat that
// leaves the one through the link is the heat the other gains, in every
// scheme. Within one material the mean of the two ends: for a conductivity
// linear in the temperature that is the exact steady flow between them.
// Between two materials the two halves of the spacing, each in its own
// node's material, in series. Symmetric in lp and lq to the bit.
[[gnu::always_inline]] inline double LinkConductivity(double lp, double lq, bool sameMaterial) {
  return sameMaterial ? 0.5 * (lp + lq) : 2.0 * (lp * lq) / (lp + lq);
}

// Marks the rows of nodes along z that hold a link between two materials
// (mixedLine), and those of one category (lineCategory).
void PrepareMaterialLines(Run3D& r);

constexpr double kStefanBoltzmann3D = 5.67051e-8;  // W/(m² K⁴)

// Whether the radiation between fire and surface acts at a face node of
// `code`: on a face that includes it, in its loaded part (the rest area
// exchanges with its own air by convection only). Virtual and imposed nodes
// have no exchange at all.
inline bool Radiates(const FaceState& f, uint8_t code) { return f.radiation && !(code & 4); }

// Radiation between gas at air temperature and a surface at V [W/m²] at a
// face node of `code`; 0 where it does not act.
inline double Radiation(const FaceState& f, uint8_t code, double air, double V) {
  if (!Radiates(f, code)) return 0.0;
  const double a = air + 273.15, s = V + 273.15;
  return f.emission * kStefanBoltzmann3D * (a * a * a * a - s * s * s * s);
}

// The transition term 2*alpha/D at a face node of `code`: the rest area's
// own coefficient outside the loaded part, the face's inside it.
inline double Beta(const FaceState& f, uint8_t code) { return (code & 4) ? f.restBeta : f.beta; }

// The radiation at a node of the value V, linearised about the estimate E:
// q(V) ~ q(E) - slope * (V - E). The row of the node takes its slope into the
// diagonal and `constant` = q(E) + slope * E into the right-hand side, both
// times gamma.
struct LinearRadiation {
  double slope = 0, constant = 0;
};
inline LinearRadiation Linearise(const FaceState& f, uint8_t code, double air, double E) {
  if (!Radiates(f, code)) return {};
  const double k = E + 273.15;
  const double slope = 4.0 * f.emission * kStefanBoltzmann3D * k * k * k;
  return {slope, Radiation(f, code, air, E) + slope * E};
}

// The sweeps are Crank-Nicolson: half of a node's exchange through a link
// and with a face's air is taken at the step's end, the radiation of a face
// all of it; the links here with the node's own conductivity. A link to a
// neighbour at the node's own temperature (to its rounding) carries
// nothing, and the neighbour, heated alike, moves with the node: it takes
// no part.
inline void NodeProperties::StoreRunHeat(int c, int64_t from, int64_t to, int i, int j, int k) {
  const HeatContent& h = r_.heat[c];
  if (h.Constant()) return;
  const uint8_t* fixed = r_.fixed.data();
  const double* T = r_.T.data();
  const double* rc = r_.rc.empty() ? nullptr : r_.rc.data();
  const double* lambda = r_.lambda.data();
  double* Tnew = r_.Tnew.data();
  const int count = static_cast<int>(to - from);
  ForBlocksOffLevel(T + from, Tnew + from, count, h.LevelBelow(), h.LevelAbove(), [&](int m) {
    const int64_t p = from + m;
    const int idx[3] = {i, j, k + m};
    const double t = T[p], end = Tnew[p];
    const double rc0 = rc ? rc[p] : r_.CapacityAt(p, t);
    // Where c is constant over the step its own temperature stands, and the
    // node's exchange takes no part.
    if (h.Advance(t, rc0, end) == end) return;
    const double same = 1e-9 * std::max(1.0, std::fabs(t));
    double links = 0, faces = 0;
    for (int a = 0; a < 3; ++a) {
      const int x = idx[a];
      const int64_t s = r_.stride[a];
      if (x > 1 && std::fabs(T[p - s] - t) > same) links += r_.cmA[a][x];
      if (x < r_.n[a] && std::fabs(T[p + s] - t) > same) links += r_.cpA[a][x];
      if (x > 1 && x < r_.n[a]) continue;
      const int f = Run3D::FaceOf(a, x == r_.n[a] ? 1 : 0);
      const uint8_t code = r_.Code(f, idx[0], idx[1], idx[2]);
      if (Run3D::Kind(code) != FaceNodeKind::Convective) continue;
      const FaceState& fs = r_.face[f];
      faces += 0.5 * Beta(fs, code);
      if (Radiates(fs, code)) faces += fs.gamma * Linearise(fs, code, r_.Air(f, code, kSlotEnd), end).slope;
    }
    const double v = r_.StoredHeat(c, t, rc0, end, r_.dt * (0.5 * lambda[p] * links + faces), capAt_);
    if (v != end && !fixed[p]) Tnew[p] = v;
  });
}

// Row by row of nodes along z: a row of one category is one run, any other
// is taken in runs of one category.
inline void NodeProperties::StoreHeat(int64_t b, int64_t e) {
  if (b >= e) return;
  const uint8_t* cat = r_.cat.data();
  const uint8_t* lineCategory = r_.lineCategory.data();
  const int NY = r_.NY, NZ = r_.NZ;
  int64_t row = (b - 1) / NZ;  // (i - 1) * NY + (j - 1)
  for (int64_t p = b; p < e; ++row) {
    const int64_t rowEnd = std::min(e, (row + 1) * NZ + 1);
    const int i = static_cast<int>(row / NY) + 1, j = static_cast<int>(row % NY) + 1;
    const int64_t rowStart = row * NZ;  // node k of the row at rowStart + k
    if (const int c = lineCategory[row]) {
      StoreRunHeat(c, p, rowEnd, i, j, static_cast<int>(p - rowStart));
    } else {
      for (int64_t run = p; run < rowEnd;) {
        const int c = cat[run];
        int64_t runEnd = run + 1;
        while (runEnd < rowEnd && cat[runEnd] == c) ++runEnd;
        StoreRunHeat(c, run, runEnd, i, j, static_cast<int>(run - rowStart));
        run = runEnd;
      }
    }
    p = rowEnd;
  }
}

// The Newton passes of the implicit schemes' radiation: a sweep solves its
// lines again, linearised about the values just found, until the
// linearisation moves no radiating node by more than this [°C] (its error
// falls with its square from pass to pass), at most kMaxRadiationPasses
// times.
constexpr double kRadiationTolerance = 1e-6;
constexpr int kMaxRadiationPasses = 50;

// At the start of an implicit step: every radiating node's first estimate of
// its value at the end of its face's normal sweep, the value it ended the
// step before with plus the change of that step, within the range met.
void StartRadiationEstimates(Run3D& r);
// After a solve of lines in the sweep normal to face f: whether the
// linearisation held at the radiating nodes (a, b) of the face plane,
// a0 <= a < a1 and b0 <= b < b1, whose solved values U holds by node
// number; every such node's estimate becomes its solved value. True at
// once for a face without radiating nodes.
bool RadiationHolds(Run3D& r, int f, const double* U, int a0, int a1, int b0, int b1);

// The 3D run's check of its temperatures: the temperatures of a face's
// course and of the rest area of a partly loaded face may not lie below
// absolute zero (a category's start temperature below it stops the run at
// the first step's range check). The first that does is refused with its
// message (False).
bool TemperaturesAboveAbsoluteZero3D();

// Fills the course values of every non-virtual face at the step's start and
// end (the step from t to t + dt holds no turn of a course), sets the
// imposed nodes to their start values and fixv to their end values.
void UpdateFaceValues(Run3D& r);

void ExplicitStep(Run3D& r);
// The lines of a tile of the explicit step; 0 (the default) chooses them
// from the plane size. Tests set it to walk small meshes in tiles.
int& ExplicitTileLinesSetting();
void LodStep(Run3D& r);
// Marks the rows of nodes along z with an imposed node inside (innerFixed).
void PrepareLod(Run3D& r);
void DouglasGunnStep(Run3D& r);
// Marks the faces whose nodes the Douglas-Gunn surface rows check for an
// imposed value.
void PrepareDouglasGunn(Run3D& r);

// ---- the run itself (run_steps3d.cpp): the steps the driver's main run
// and the error estimate's companions both take ----

// The node categories are scanned in pieces: the blocks of a mesh give long
// runs of one category, and a piece of one category, or one without an
// invalid category, is found in a loop that the compiler runs over many
// nodes at once.
constexpr int64_t kCategoryPiece = 4096;
// Whether cat[b .. e) all hold category c.
bool OneCategory(const uint8_t* cat, int64_t b, int64_t e, uint8_t c);
// Marks the categories that occur among cat[b .. e) in `used`.
void MarkUsedCategories(const uint8_t* cat, int64_t b, int64_t e, std::array<bool, 256>& used);

// Mesh geometry, material tables and face conditions of a run of `steps`
// time steps (0: the problem's own count) with the scheme `method` (-1: the
// problem's own).
void BuildRun(Run3D& r, int steps = 0, int method = -1);
// The explicit stability limit of a built run: steps needed over its end
// time, or 0 beyond the largest allowed count.
int StableSteps(const Run3D& r);
// The per-node arrays of a built run at its start temperatures, and the
// set-up of its scheme; `row0`, when given, receives the start temperatures
// too.
void StartRun(Run3D& r, const TData3D& d, double* row0);
// The step of a run from t0 to t1 [s], its first when `first` and its last
// when `last`: after it T holds the temperatures at t1 and Tnew those at
// t0. The range fault (RangeFault) that ends the run before it, 0 for none,
// and its node.
int RunStep(Run3D& r, double t0, double t1, bool first, bool last, int64_t& node);
// The times a run of the problem m lands on, ascending, within its time:
// every output time and every turn of its faces' courses (a fire curve's
// end, a block's, a table's points).
std::vector<double> LandingTimes3D(const ProblemModel& m);
// The range fault of the temperatures after the last step.
int EndFault(Run3D& r, int64_t& node);
// The first range fault in node order of T (0 when none) and its node; with
// `properties` also the lagged conductivity and heat capacity of every node.
int NodeLoop(Run3D& r, bool properties, int64_t& node);

}  // namespace kalorvisto::calc3d
