// The explicit scheme: every node's new temperature straight from the
// step-start temperatures. Each node exchanges heat with its neighbours
// through links of the conductivity LinkConductivity gives, over the
// non-uniform spacings, and holds it with its own capacity; every face a
// node lies on adds its exchange with the air (convection, the rest area of
// a partly loaded face through its own transition coefficient, and in the
// loaded part of a face that includes it the radiation between fire and
// surface, both at the step start) or nothing (a virtual face); nodes of an
// imposed face take the face temperature (the mean where several meet). The
// time step limit (StableSteps) takes the radiation's largest slope at the
// face nodes, so a step that passes it stays bounded by the run's
// temperatures; the range check still holds every step to that.
//
// The step is one pass over the planes: the range check and the property
// lookups of a line of plane i + 1 run just before the stencil of the same
// line of plane i, while that line's temperatures are in cache. The
// conductivity goes into a ring of three scratch planes per thread and rc
// into a ring of two, so neither travels to memory and back. Where the
// planes are too large for that ring and three planes of temperatures to
// stay in a core's cache, the pass walks tiles of a few lines (along y)
// through all planes in turn, the ring holding one tile.
#include <algorithm>
#include <mutex>
#include <utility>

#include "calc3d/run3d.h"

namespace kalorvisto::calc3d {
namespace {

// The conductivity of planes i - 1, i and i + 1, indexed like a node within
// its plane: q = (j-1)*NZ + k.
struct LambdaPlanes {
  const double* below;
  const double* at;
  const double* above;
};

// The conduction and face terms of any node, each link with the
// conductivity of LinkConductivity; q is the node's index within its plane.
// The inner lines take InnerLine instead, except at their links between two
// materials.
double NodeTerms(const Run3D& r, const double* T, const LambdaPlanes& L, int i, int j, int k, int64_t p,
                 int64_t q) {
  const int idx[3] = {i, j, k};
  const double tp = T[p], lp = L.at[q];
  const uint8_t cp = r.cat[p];
  double S = 0;
  for (int a = 0; a < 3; ++a) {
    const int x = idx[a], n = r.n[a];
    const int64_t s = r.stride[a];
    if (x > 1) {
      const double lq = a == 0 ? L.below[q] : L.at[q - s];
      S += LinkConductivity(lp, lq, r.cat[p - s] == cp) * r.cmA[a][x] * (T[p - s] - tp);
    }
    if (x < n) {
      const double lq = a == 0 ? L.above[q] : L.at[q + s];
      S += LinkConductivity(lp, lq, r.cat[p + s] == cp) * r.cpA[a][x] * (T[p + s] - tp);
    }
    if (x > 1 && x < n) continue;
    const int f = Run3D::FaceOf(a, x == n ? 1 : 0);
    const uint8_t code = r.Code(f, i, j, k);
    if (Run3D::Kind(code) != FaceNodeKind::Convective) continue;
    const FaceState& fs = r.face[f];
    const double air = r.Air(f, code, kSlotT);
    S += Beta(fs, code) * (air - tp);
    if (Radiates(fs, code)) S += fs.gamma * Radiation(fs, code, air, tp);
  }
  return S;
}

struct InnerLineCoefficients {
  double cpx, cmx, cpy, cmy;  // halved: the mean of a link's two ends is half their sum
  int64_t sx, sy;
  double dt;
};

// The nodes k = kb .. ke - 1 (within 2 .. NZ - 1) of a line whose i and j
// are interior, every link within one material; T starts at the line's node
// 0 in the node arrays, Lb, L, La (the line in planes i - 1, i, i + 1) and rc
// at its node 0 in the scratch planes, whose lines lie NZ apart as in the
// node arrays. Each node's arithmetic is the same whether the compiler does
// one node at a time or several side by side.
[[KALORVISTO_VECTOR_KERNEL]] void InnerLine(
    const InnerLineCoefficients& c, const double* __restrict T, const double* __restrict Lb,
    const double* __restrict L, const double* __restrict La, const double* __restrict rc,
    const double* __restrict cpz, const double* __restrict cmz, double* __restrict out, int kb, int ke) {
  const int64_t sx = c.sx, sy = c.sy;
  for (int k = kb; k < ke; ++k) {
    const double tp = T[k], lp = L[k];
    const double sxv = (lp + Lb[k]) * c.cmx * (T[k - sx] - tp) + (lp + La[k]) * c.cpx * (T[k + sx] - tp);
    const double syv = (lp + L[k - sy]) * c.cmy * (T[k - sy] - tp) + (lp + L[k + sy]) * c.cpy * (T[k + sy] - tp);
    const double szv = (lp + L[k - 1]) * (0.5 * cmz[k]) * (T[k - 1] - tp) +
                       (lp + L[k + 1]) * (0.5 * cpz[k]) * (T[k + 1] - tp);
    out[k] = tp + c.dt / rc[k] * (sxv + syv + szv);
  }
}

// The value of an ascending table with n points (n small) at each T of a
// line, as Lookup gives it: the lowest interval p with T_p < T <= T_(p+1),
// V_1 at or below the first point and V_n at or above the last. The
// interval is chosen without branches, so the compiler can do several
// nodes at once; each candidate value is computed as Lookup computes it.
template <bool scaled, size_t... m>
[[KALORVISTO_SELECT_KERNEL]] void SmallTableLine(
    const TableView& t, double factor, const double* __restrict T, double* __restrict out, int count,
    std::index_sequence<m...>) {
  // Intervals 1 .. n-1 (m + 1), held in registers.
  const double below[] = {t.T[m + 1]...}, slope[] = {t.slope[m + 1]...}, intercept[] = {t.intercept[m + 1]...};
  const double lowT = t.T[1], highT = t.T[t.count], first = t.V[1], last = t.V[t.count];
  for (int k = 0; k < count; ++k) {
    const double x = T[k];
    const bool low = x <= lowT, high = x >= highT;
    double v = first;
    // Every candidate and comparison is computed, only the choice depends
    // on them.
    ((v = [&] {
       const double candidate = slope[m] * x + intercept[m];
       const bool above = x > below[m];
       return above ? candidate : v;
     }()),
     ...);
    v = high ? last : v;
    v = low ? first : v;
    out[k] = scaled ? factor * v : v;
  }
}
template <int n, bool scaled>
void SmallTableLine(const TableView& t, double factor, const double* T, double* out, int count) {
  SmallTableLine<scaled>(t, factor, T, out, count, std::make_index_sequence<n - 1>());
}

// Any table: the interval by binary search when the points ascend, the
// category lookup's own search otherwise.
template <bool scaled>
void AnyTableLine(const TableView& t, double factor, const double* T, double* out, int count) {
  const int n = t.count;
  for (int k = 0; k < count; ++k) {
    const double x = T[k];
    double v;
    if (!t.ascending) {
      uint8_t q = 1;
      v = Lookup(t, x, q);
    } else if (t.T[1] >= x) {
      v = t.V[1];
    } else if (x >= t.T[n]) {
      v = t.V[n];
    } else {
      // Points 2 .. n-1 below x, plus one.
      const int p = static_cast<int>(std::lower_bound(t.T + 2, t.T + n, x) - (t.T + 2)) + 1;
      v = t.slope[p] * x + t.intercept[p];
    }
    out[k] = scaled ? factor * v : v;
  }
}

template <bool scaled>
void TableLine(const TableView& t, double factor, const double* T, double* out, int count) {
  if (!t.ascending) return AnyTableLine<scaled>(t, factor, T, out, count);
  switch (t.count) {
    case 1:
      for (int k = 0; k < count; ++k) out[k] = scaled ? factor * t.V[1] : t.V[1];
      return;
    case 2: return SmallTableLine<2, scaled>(t, factor, T, out, count);
    case 3: return SmallTableLine<3, scaled>(t, factor, T, out, count);
    case 4: return SmallTableLine<4, scaled>(t, factor, T, out, count);
    case 5: return SmallTableLine<5, scaled>(t, factor, T, out, count);
    case 6: return SmallTableLine<6, scaled>(t, factor, T, out, count);
    default: return AnyTableLine<scaled>(t, factor, T, out, count);
  }
}

// Whether every temperature of a line lies in lowest .. highest, checked
// several at a time.
[[KALORVISTO_SELECT_KERNEL]] bool AllInRange(
    const double* __restrict T, int count, double lowest, double highest) {
  double low = 0, high = 0;
  for (int k = 0; k < count; ++k) {
    low = T[k] >= lowest ? low : 1.0;
    high = T[k] <= highest ? high : 1.0;
  }
  return low == 0 && high == 0;
}

// The first node of a line out of range (its index from 0; count when
// none) and its fault.
int FirstRangeFault(const Run3D& r, const double* T, int count, int& fault) {
  const bool inRange = AllInRange(T, count, r.InRangeLow(), r.InRangeHigh());
  if (inRange) return count;
  for (int k = 0; k < count; ++k)
    if ((fault = r.RangeFault(T[k])) != 0) return k;
  return count;
}

// The lookups of nodes [k, e) of a line, all of category c: lambda always,
// rc too when rc is given. A node at the temperature, to the bit, of its
// neighbour in a run at the start or end of the part gets the run's values
// from one lookup: parts of a line that the heat has not reached yet (or
// that it has evened out) then cost hardly more than a copy.
void LookUpPart(const Run3D& r, int c, const double* T, int k, int e, double* lam, double* rc) {
  const TableView lt = View(r.lamTab[c]);
  const TableView ct = View(r.cTab[c]);
  const double rho = r.rho[c];
  // Equal temperatures give equal values: the tables hold no zero, so a
  // zero of either sign gives the same value too.
  int head = k + 1, tail = e - 1;
  while (head < e && T[head] == T[k]) ++head;
  if (head < e)
    while (tail > head && T[tail - 1] == T[e - 1]) --tail;
  else
    tail = e;
  // [k, head) and [tail, e) at one temperature each, [head, tail) looked up node by node.
  auto fill = [&](int a, int b) {
    TableLine<false>(lt, 1.0, T + a, lam + a, 1);
    std::fill_n(lam + a + 1, b - a - 1, lam[a]);
    if (rc) {
      TableLine<true>(ct, rho, T + a, rc + a, 1);
      std::fill_n(rc + a + 1, b - a - 1, rc[a]);
    }
  };
  fill(k, head);
  if (head < tail) {
    TableLine<false>(lt, 1.0, T + head, lam + head, tail - head);
    if (rc) TableLine<true>(ct, rho, T + head, rc + head, tail - head);
  }
  if (tail < e) fill(tail, e);
}

// The lookups of the line of nodes base + 1 .. base + NZ into scratch lines
// (from their node 1 on), by runs of one category; rc may be null.
void LookUpLine(const Run3D& r, int64_t base, int NZ, double* lam, double* rc) {
  const double* T = r.T.data() + base;
  const uint8_t* cat = r.cat.data() + base;
  for (int k = 1; k <= NZ;) {
    const int c = cat[k];
    int e = k + 1;
    while (e <= NZ && cat[e] == c) ++e;
    LookUpPart(r, c, T, k, e, lam, rc);
    k = e;
  }
}

// Range check and lookups of a line in a plane of the thread's own part.
// The first node out of range, 0 when none.
int64_t OwnLine(const Run3D& r, int64_t base, int NZ, double* lam, double* rc, int& fault) {
  if (const int k = FirstRangeFault(r, r.T.data() + base + 1, NZ, fault); k < NZ) return base + 1 + k;
  LookUpLine(r, base, NZ, lam, rc);
  return 0;
}

// The conductivity of a line in a plane that another thread owns (its
// owner checks the range).
void SharedLine(const Run3D& r, int64_t base, int NZ, double* lam) { LookUpLine(r, base, NZ, lam, nullptr); }

// The per-thread scratch planes: three of lambda and two of rc, each of
// `plane` entries: the lines of one tile and the two beside it. Sized on
// first use by the thread and then reused, so the thread first touches its
// own scratch.
struct Scratch {
  NodeVector<double> lam, rc;
  int64_t plane = 0;
  void Size(int64_t planeEntries) {
    if (planeEntries <= plane) return;
    plane = planeEntries;
    lam.clear();
    rc.clear();
    lam.resize(static_cast<size_t>(3 * plane));
    rc.resize(static_cast<size_t>(2 * plane));
    std::fill(lam.begin(), lam.end(), 0.0);
    std::fill(rc.begin(), rc.end(), 0.0);
  }
  double* Lam(int i) { return lam.data() + (i % 3) * plane; }
  double* Rc(int i) { return rc.data() + (i % 2) * plane; }
};

Scratch& ThreadScratch(int64_t planeEntries) {
  thread_local Scratch scratch;
  scratch.Size(planeEntries);
  return scratch;
}

// The nodes of a tile, its lines beside it included, whose temperatures
// over four planes, categories, conductivity and rc over three, with the
// results of one, take about half of a core's own cache (of 2 MB here, some
// 85 bytes a node).
constexpr int64_t kTileNodes = 13000;
// Fewer lines than this would look up the lines beside a tile more often
// than the cache saves.
constexpr int kFewestTileLines = 4;
// The nodes of a line worked on between two requests for the nodes ahead.
constexpr int kAheadBlock = 128;
// The meshes whose nodes are fetched ahead: below this the arrays that the
// step streams (some 17 bytes a node) stayed in the shared cache where it
// was measured, and the requests only cost time.
constexpr int64_t kAheadNodes = int64_t{1} << 21;

// The lines of a tile for planes of NY lines of NZ nodes: the whole plane
// while its working set fits, else as many lines as do.
int TileLines(int NY, int NZ) {
  if (const int lines = ExplicitTileLinesSetting(); lines > 0) return std::min(lines, NY);
  const int64_t lines = kTileNodes / NZ - 2;
  return static_cast<int>(std::clamp<int64_t>(lines, std::min(kFewestTileLines, NY), NY));
}

// The first node out of range of the nodes from .. to, in node order, and
// its fault.
int64_t FirstRangeFaultFrom(const Run3D& r, int64_t from, int64_t to, int& fault) {
  constexpr int64_t kChunk = 1 << 16;
  for (int64_t b = from; b <= to; b += kChunk) {
    const int count = static_cast<int>(std::min(kChunk, to - b + 1));
    if (const int k = FirstRangeFault(r, r.T.data() + b, count, fault); k < count) return b + k;
  }
  return 0;
}

// The step's change of the line of nodes base + 1 .. base + NZ as stored
// heat (Run3D::StoredHeat), rc its scratch line from node 1 on; imposed
// nodes keep their face value. `row` is the line's (i - 1) * NY + (j - 1):
// a line of one category is one run, any other is taken in runs of one
// category. Most runs lie within a level stretch of their table (cold, or
// beyond its end), and are passed over at once.
void StoreLineHeat(Run3D& r, int64_t base, int64_t row, const double* rc, int NZ) {
  const double* T = r.T.data() + base;
  const uint8_t* fixed = r.fixed.data() + base;
  double* out = r.Tnew.data() + base;
  auto run = [&](int c, int k, int e) {
    const HeatContent& h = r.heat[c];
    if (h.Constant()) return;
    ForBlocksOffLevel(T + k, out + k, e - k, h.LevelBelow(), h.LevelAbove(), [&](int m) {
      const int q = k + m;
      const double v = r.StoredHeat(c, T[q], rc[q], out[q], 0.0, 0);
      if (v != out[q] && !fixed[q]) out[q] = v;
    });
  };
  if (const int c = r.lineCategory[row]) return run(c, 1, NZ + 1);
  const uint8_t* cat = r.cat.data() + base;
  for (int k = 1; k <= NZ;) {
    const int c = cat[k];
    int e = k + 1;
    while (e <= NZ && cat[e] == c) ++e;
    run(c, k, e);
    k = e;
  }
}

// Asks for the temperatures and categories of nodes kb .. ke - 1 of a line
// (T and cat at its node 0) to be brought into cache.
[[gnu::always_inline]] inline void FetchAhead(const double* T, const uint8_t* cat, int kb, int ke) {
  for (int k = kb; k < ke; k += 8) __builtin_prefetch(T + k, 0, 2);
  for (int k = kb; k < ke; k += 64) __builtin_prefetch(cat + k, 0, 2);
  if (((reinterpret_cast<uintptr_t>(cat + kb) ^ reinterpret_cast<uintptr_t>(cat + ke - 1)) & ~uintptr_t{63}) != 0)
    __builtin_prefetch(cat + ke - 1, 0, 2);
}

// One step of the planes first .. end - 1 of the lines jb .. je - 1. The
// range check and the lookups of the tile's lines of the next plane run
// just before the stencil of the same line of this plane, the conductivity
// of the two lines beside the tile once a plane. The scratch holds line j of
// the tile at (j - jb + 1) * NZ. Returns the first node out of range that it
// met (0 none), not always the first in node order. Adds the nodes it
// looked up beside its own lines (the conductivity only) to `shared`.
//
// On big meshes, while it works on a line it asks for the same line two
// planes on, bit by bit along the line, which the lookups of the next plane
// read: the tile's planes are small enough that it is still in cache then,
// and the memory works all along instead of in bursts at the start of each
// line, where the processor's own prefetching would leave the lookups
// waiting.
int64_t ExplicitTile(Run3D& r, Scratch& s, int first, int end, int jb, int je, int64_t& shared, int& fault) {
  const double* T = r.T.data();
  double* out = r.Tnew.data();
  const uint8_t* cat = r.cat.data();
  const uint8_t* fixed = r.fixed.data();
  const int NX = r.NX, NY = r.NY, NZ = r.NZ;
  const int64_t sx = r.stride[0], sy = r.stride[1];
  const double dt = r.dt;
  const double* cpz = r.cpA[2].data();
  const double* cmz = r.cmA[2].data();
  const uint8_t* gm = r.gradMask.data();
  const uint8_t* mixed = r.mixedLine.data();
  const int64_t ownNodes = static_cast<int64_t>(je - jb) * NZ;
  auto slot = [&](int j) { return static_cast<int64_t>(j - jb + 1) * NZ; };
  // The lines beside the tile in plane i, for the stencil of plane i.
  auto besides = [&](int i) {
    if (jb > 1) {
      SharedLine(r, r.P(i, jb - 1, 0), NZ, s.Lam(i) + slot(jb - 1));
      shared += NZ;
    }
    if (je <= NY) {
      SharedLine(r, r.P(i, je, 0), NZ, s.Lam(i) + slot(je));
      shared += NZ;
    }
  };
  if (first > 1) {
    for (int j = jb; j < je; ++j) SharedLine(r, r.P(first - 1, j, 0), NZ, s.Lam(first - 1) + slot(j));
    shared += ownNodes;
  }
  for (int j = jb; j < je; ++j)
    if (const int64_t p = OwnLine(r, r.P(first, j, 0), NZ, s.Lam(first) + slot(j), s.Rc(first) + slot(j), fault))
      return p;
  besides(first);
  for (int i = first; i < end; ++i) {
    const LambdaPlanes Lp{s.Lam(i + 2), s.Lam(i), s.Lam(i + 1)};  // (i + 2) % 3 == (i - 1) % 3
    const double* rcPlane = s.Rc(i);
    const bool ownNext = i + 1 < end, sharedNext = !ownNext && i < NX;
    if (ownNext) besides(i + 1);
    if (sharedNext) shared += ownNodes;
    // Plane i + 2 is read in the pass over plane i + 1 where it is this
    // part's or the one beside it.
    const int64_t ahead = r.N >= kAheadNodes && i + 2 <= std::min(end, NX) ? 2 * sx : 0;
    for (int j = jb; j < je; ++j) {
      const int64_t line = slot(j);
      if (ownNext) {
        if (const int64_t p = OwnLine(r, r.P(i + 1, j, 0), NZ, s.Lam(i + 1) + line, s.Rc(i + 1) + line, fault))
          return p;
      } else if (sharedNext) {
        SharedLine(r, r.P(i + 1, j, 0), NZ, s.Lam(i + 1) + line);
      }
      const int64_t base = r.P(i, j, 0);
      const bool innerLine = i > 1 && i < NX && j > 1 && j < NY;
      if (ahead) {
        __builtin_prefetch(fixed + base + ahead + 1, 0, 2);
        __builtin_prefetch(fixed + base + ahead + NZ, 0, 2);
        if (!innerLine) FetchAhead(T + base + ahead, cat + base + ahead, 1, NZ + 1);
      }
      for (int k = 1; k <= NZ; ++k) {
        if (innerLine && k == 2) {
          const InnerLineCoefficients c{0.5 * r.cpA[0][i], 0.5 * r.cmA[0][i], 0.5 * r.cpA[1][j],
                                        0.5 * r.cmA[1][j], sx, sy, dt};
          for (int b = 2; b < NZ; b += kAheadBlock) {
            const int be = std::min(NZ, b + kAheadBlock);
            if (ahead) FetchAhead(T + base + ahead, cat + base + ahead, b == 2 ? 1 : b, be == NZ ? NZ + 1 : be);
            InnerLine(c, T + base, Lp.below + line, Lp.at + line, Lp.above + line, rcPlane + line, cpz, cmz,
                      out + base, b, be);
          }
          // The nodes with a link to another material, again in full.
          if (mixed[static_cast<int64_t>(i - 1) * NY + (j - 1)])
            for (int kk = 2; kk < NZ; ++kk)
              if (gm[base + kk] != 7)
                out[base + kk] = T[base + kk] + dt / rcPlane[line + kk] *
                                                    NodeTerms(r, T, Lp, i, j, kk, base + kk, line + kk);
          k = NZ;
        }
        const int64_t p = base + k;
        if (fixed[p]) {
          out[p] = r.fixv[p];
        } else {
          out[p] = T[p] + dt / rcPlane[line + k] * NodeTerms(r, T, Lp, i, j, k, p, line + k);
        }
      }
      if (r.heatVaries) StoreLineHeat(r, base, static_cast<int64_t>(i - 1) * NY + (j - 1), rcPlane + line, NZ);
    }
  }
  return 0;
}

}  // namespace

int& ExplicitTileLinesSetting() {
  static int lines = 0;
  return lines;
}

void ExplicitStep(Run3D& r) {
  UpdateFaceValues(r);
  const int NX = r.NX, NY = r.NY, NZ = r.NZ;
  const int lines = TileLines(NY, NZ);
  const int tiles = (NY + lines - 1) / lines;
  std::mutex mutex;
  int64_t firstNode = r.N + 1;
  int firstFault = 0;
  // One piece of planes per thread, walked tile by tile: every piece looks
  // up the conductivity of the planes beside it once more, every tile that
  // of the lines beside it in each plane.
  ParallelFor(1, NX + 1, r.N, [&](int64_t ib, int64_t ie) {
    const int first = static_cast<int>(ib), end = static_cast<int>(ie);
    Scratch& s = ThreadScratch(static_cast<int64_t>(lines + 2) * NZ + 2);
    int64_t shared = 0;
    int fault = 0;
    for (int t = 0; t < tiles; ++t) {
      // Tiles that differ by one line at most.
      const int jb = 1 + static_cast<int>(static_cast<int64_t>(NY) * t / tiles);
      const int je = 1 + static_cast<int>(static_cast<int64_t>(NY) * (t + 1) / tiles);
      if (const int64_t met = ExplicitTile(r, s, first, end, jb, je, shared, fault)) {
        // The later tiles have not checked their lines of the lower planes
        // yet: look for the first in node order.
        const int64_t p = FirstRangeFaultFrom(r, r.P(first, 1, 1), met, fault);
        std::lock_guard<std::mutex> lock(mutex);
        if (p < firstNode) {
          firstNode = p;
          firstFault = fault;
        }
        return;
      }
    }
    r.sharedLookups.fetch_add(shared, std::memory_order_relaxed);
  }, 1);
  r.stepFault = firstFault;
  r.stepFaultNode = firstFault ? firstNode : 0;
  if (firstFault == 0) std::swap(r.T, r.Tnew);
}

}  // namespace kalorvisto::calc3d
