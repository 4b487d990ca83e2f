// The steps of a 3D run, which the driver's main run and the error
// estimate's companions both take: the run built from the problem (mesh
// geometry, prepared material tables, face conditions), the explicit
// scheme's stable count, the start temperatures, one step with its range
// check and lagged properties, and the steps the result rows are stored
// after. It uses neither the driver nor the estimate.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "calc1d/boundary_course.h"
#include "calc1d/calc1d.h"  // kMaxTimeSteps, the most steps of a run
#include "calc3d/run3d.h"
#include "shell/model.h"

namespace kalorvisto::calc3d {

// Whether cat[b .. e) all hold category c.
bool OneCategory(const uint8_t* cat, int64_t b, int64_t e, uint8_t c) {
  uint8_t diff = 0;
  for (int64_t p = b; p < e; ++p) diff |= static_cast<uint8_t>(cat[p] ^ c);
  return diff == 0;
}

// Marks the categories that occur among cat[b .. e) in `used`.
void MarkUsedCategories(const uint8_t* cat, int64_t b, int64_t e, std::array<bool, 256>& used) {
  for (int64_t p = b; p < e; p += kCategoryPiece) {
    const int64_t q = std::min(e, p + kCategoryPiece);
    if (OneCategory(cat, p, q, cat[p])) {
      used[cat[p]] = true;
      continue;
    }
    for (int64_t x = p; x < q; ++x) used[cat[x]] = true;
  }
}

namespace {

// The gradient mask of the nodes k = 2 .. NZ - 1 of a line whose i and j
// are interior; cat and mask start at the line's node 0.
void InnerGradientMasks(
    const uint8_t* __restrict cat, uint8_t* __restrict mask, int64_t sx, int64_t sy, int NZ) {
  for (int k = 2; k < NZ; ++k) {
    const uint8_t c = cat[k];
    const uint8_t x = (cat[k - sx] == c) & (cat[k + sx] == c);
    const uint8_t y = (cat[k - sy] == c) & (cat[k + sy] == c);
    const uint8_t z = (cat[k - 1] == c) & (cat[k + 1] == c);
    mask[k] = static_cast<uint8_t>(x | y << 1 | z << 2);
  }
}

}  // namespace

// Mesh geometry, material tables and face conditions of a run of `steps`
// time steps (0: the problem's own count) with the scheme `method` (-1: the
// problem's own).
void BuildRun(Run3D& r, int steps, int method) {
  const ProblemModel& m = Model();
  const TData3D& d = m.Data3D;
  r.NX = d.NX;
  r.NY = d.NY;
  r.NZ = d.NZ;
  r.N = static_cast<int64_t>(d.NX) * d.NY * d.NZ;
  r.n = {d.NX, d.NY, d.NZ};
  r.stride = {static_cast<int64_t>(d.NY) * d.NZ, d.NZ, 1};
  r.method = method >= 0 ? method : m.CalculationMethod;
  r.tEnd = m.OutputTimes[m.OutputTimeCount] * 60.0;
  r.dt = r.tEnd / (steps > 0 ? steps : m.TimeStepCount);
  r.singleBlock = d.AantalBlokkenXRichting == 1 && d.AantalBlokkenYRichting == 1 &&
                  d.AantalBlokkenZRichting == 1;

  const auto& rc = d.RasterCoordinaten;
  for (int a = 0; a < 3; ++a) {
    const int n = r.n[a];
    auto& c = r.coord[a];
    c.assign(n + 2, 0.0);
    for (int idx = 1; idx <= n; ++idx)
      c[idx] = a == 0 ? rc[idx - 1][0][0].x : a == 1 ? rc[0][idx - 1][0].y : rc[0][0][idx - 1].z;
    r.cpA[a].assign(n + 2, 0.0);
    r.cmA[a].assign(n + 2, 0.0);
    r.gA[a].assign(n + 2, 0.0);
    for (int idx = 1; idx <= n; ++idx) {
      const double hm = idx > 1 ? c[idx] - c[idx - 1] : 0.0;
      const double hp = idx < n ? c[idx + 1] - c[idx] : 0.0;
      const double H = hm + hp;
      r.cpA[a][idx] = hp > 0 ? 2.0 / (H * hp) : 0.0;
      r.cmA[a][idx] = hm > 0 ? 2.0 / (H * hm) : 0.0;
      r.gA[a][idx] = hm > 0 && hp > 0 ? 1.0 / (H * H) : 0.0;
    }
  }

  const int nc = d.NCategorien;
  r.rho.assign(nc + 1, 0.0);
  r.lamTab.assign(nc + 1, {});
  r.cTab.assign(nc + 1, {});
  r.cat.clear();
  r.cat.resize(r.N + 2);
  r.cat[0] = r.cat[r.N + 1] = 0;
  std::array<bool, 256> used{};
  std::mutex mutex;
  ParallelFor(1, r.N + 1, r.N, [&](int64_t b, int64_t e) {
    std::copy(d.CategorieNummer.begin() + b, d.CategorieNummer.begin() + e, r.cat.begin() + b);
    std::array<bool, 256> partUsed{};
    MarkUsedCategories(r.cat.data(), b, e, partUsed);
    std::lock_guard<std::mutex> lock(mutex);
    for (int c = 0; c < 256; ++c) used[c] = used[c] || partUsed[c];
  });
  // A node of a category the problem does not have (the run refuses it
  // before its first step; the time-step advice comes here unchecked) finds
  // an empty material rather than memory past the tables.
  int top = nc;
  for (int c = nc + 1; c < 256; ++c)
    if (used[c]) top = c;
  r.rho.resize(top + 1, 0.0);
  r.lamTab.resize(top + 1);
  r.cTab.resize(top + 1);
  for (int c = 1; c <= nc; ++c) {
    if (!used[c]) continue;
    r.rho[c] = d.SM[c];
    r.lamTab[c] = Prepare(d.Labda, c, d.LabdaN[c]);
    r.cTab[c] = Prepare(d.SW, c, d.SWN[c]);
  }
  r.heat.assign(top + 1, HeatContent{});
  r.heatVaries = false;
  for (int c = 1; c <= nc; ++c) {
    if (!used[c]) continue;
    const PreparedTable& t = r.cTab[c];
    std::vector<double> rc(t.V.begin() + 1, t.V.begin() + 1 + t.count);
    for (double& v : rc) v *= r.rho[c];
    r.heat[c] = HeatContent(t.T.data() + 1, rc.data(), t.count);
    r.heatVaries = r.heatVaries || !r.heat[c].Constant();
  }

  r.gradMask.clear();
  r.gradMask.resize(r.N + 2);
  r.gradMask[0] = r.gradMask[r.N + 1] = 0;
  ParallelFor(1, r.NX + 1, r.N, [&](int64_t ib, int64_t ie) {
    for (int i = static_cast<int>(ib); i < ie; ++i)
      for (int j = 1; j <= r.NY; ++j)
        for (int k = 1; k <= r.NZ; ++k) {
          const int64_t p = r.P(i, j, k);
          // The inner nodes of the line at once; a line of two nodes has none
          // (and jumping to k = NZ - 1 would not move on).
          if (k == 2 && k < r.NZ && i > 1 && i < r.NX && j > 1 && j < r.NY) {
            InnerGradientMasks(r.cat.data() + (p - 2), r.gradMask.data() + (p - 2), r.stride[0], r.stride[1],
                               r.NZ);
            k = r.NZ - 1;
            continue;
          }
          const int idx[3] = {i, j, k};
          uint8_t mask = 0;
          for (int a = 0; a < 3; ++a)
            if (idx[a] > 1 && idx[a] < r.n[a] && r.cat[p - r.stride[a]] == r.cat[p] &&
                r.cat[p + r.stride[a]] == r.cat[p])
              mask |= static_cast<uint8_t>(1 << a);
          r.gradMask[p] = mask;
        }
  });

  // Faces and the condition each puts on its nodes.
  for (int f = 0; f < 6; ++f) {
    FaceState& fs = r.face[f];
    const TTempRandvoorwaarden& bc = m.BoundaryConditions[f];
    fs.axis = f < 2 ? 2 : f < 4 ? 0 : 1;
    fs.last = f % 2 == 1;
    fs.isVirtual = bc.VirtueleRand;
    if (fs.axis == 2) { fs.na = r.NX; fs.nb = r.NY; }
    else if (fs.axis == 0) { fs.na = r.NY; fs.nb = r.NZ; }
    else { fs.na = r.NX; fs.nb = r.NZ; }
    const auto& c = r.coord[fs.axis];
    const int n = r.n[fs.axis];
    const double D = fs.last ? c[n] - c[n - 1] : c[2] - c[1];
    fs.alfa = bc.Alfa;
    fs.beta = 2.0 * bc.Alfa / D;
    fs.restBeta = 2.0 * d.Alpha[f] / D;
    fs.gamma = 2.0 / D;
    fs.radiation = d.BrandInclBoltzMannStraling[f];
    fs.emission = d.EmissieOpp[f];
    fs.rest = d.RestVanDeRand[f] == 1 ? d.TempVast[f] : d.TempLucht[f];
    fs.course.fill(bc.TEMPTNUL);
    fs.code.assign(static_cast<size_t>(fs.na) * fs.nb, 0);
    // FaceCondition only reads the model, so the face's rows can be decided
    // side by side.
    ParallelFor(1, fs.na + 1, static_cast<int64_t>(fs.na) * fs.nb * r.n[fs.axis], [&](int64_t ab, int64_t ae) {
      for (int a = static_cast<int>(ab); a < ae; ++a)
        for (int b = 1; b <= fs.nb; ++b) {
          int i, j, k;
          const int fixedIndex = fs.last ? n : 1;
          if (fs.axis == 2) { i = a; j = b; k = fixedIndex; }
          else if (fs.axis == 0) { i = fixedIndex; j = a; k = b; }
          else { i = a; j = fixedIndex; k = b; }
          const FaceNodeCondition cond = FaceCondition(i, j, k, f);
          fs.code[static_cast<size_t>(a - 1) * fs.nb + (b - 1)] =
              static_cast<uint8_t>(static_cast<uint8_t>(cond.kind) | (cond.restArea ? 4 : 0));
        }
    });
    for (uint8_t code : fs.code) {
      if (Run3D::Kind(code) == FaceNodeKind::Virtual) continue;
      (code & 4 ? fs.restNodes : fs.loadedNodes) = true;
      if (Run3D::Kind(code) == FaceNodeKind::Convective && Radiates(fs, code)) fs.radiatingNodes = true;
    }
  }

  // Nodes that an imposed face sets.
  // fixv is written and read at imposed nodes only: the rest of it is never
  // touched.
  r.fixed.clear();
  r.fixed.resize(r.N + 2);
  r.fixed[0] = r.fixed[r.N + 1] = 0;
  r.fixv.clear();
  r.fixv.resize(r.N + 2);
  r.fixedNodes.clear();
  // Each part of planes lists its imposed nodes in node order; the lists
  // joined in plane order give all of them in node order.
  std::map<int64_t, std::vector<int64_t>> partFixed;
  ParallelFor(1, r.NX + 1, r.N, [&](int64_t ib, int64_t ie) {
    std::fill(r.fixed.data() + r.P(static_cast<int>(ib), 1, 1), r.fixed.data() + r.P(static_cast<int>(ie), 1, 1),
              uint8_t{0});
    std::vector<int64_t> list;
    for (int i = static_cast<int>(ib); i < ie; ++i)
      for (int j = 1; j <= r.NY; ++j)
        for (int k = 1; k <= r.NZ; ++k) {
          const bool onSurface = i == 1 || i == r.NX || j == 1 || j == r.NY || k == 1 || k == r.NZ;
          if (!onSurface) {
            k = r.NZ - 1;  // jump to the last interior k of this line
            continue;
          }
          const int idx[3] = {i, j, k};
          bool imposed = false;
          for (int a = 0; a < 3; ++a)
            for (int side = 0; side < 2; ++side)
              if (idx[a] == (side ? r.n[a] : 1)) {
                const int f = Run3D::FaceOf(a, side);
                if (Run3D::Kind(r.Code(f, i, j, k)) == FaceNodeKind::Imposed) imposed = true;
              }
          if (imposed) {
            const int64_t p = r.P(i, j, k);
            r.fixed[p] = 1;
            r.fixv[p] = 0.0;
            list.push_back(p);
          }
        }
    std::lock_guard<std::mutex> lock(mutex);
    partFixed[ib] = std::move(list);
  });
  for (const auto& part : partFixed) r.fixedNodes.insert(r.fixedNodes.end(), part.second.begin(), part.second.end());

  // The highest temperature the run can reach: no node of a stable explicit
  // step leaves the range of the temperatures it is made of (its start
  // values, the air and rest temperatures of the faces, the imposed values),
  // so a radiating node's exchange never changes faster than its slope at
  // that temperature.
  double highest = -273.15;
  for (int c = 1; c <= nc; ++c)
    if (used[c] && c < static_cast<int>(d.StartTemp.size())) highest = std::max(highest, d.StartTemp[c]);
  // The range of the run's temperatures starts as that of its start
  // temperatures; each step widens it by the face temperatures it meets.
  bool first = true;
  for (int c = 1; c <= nc; ++c)
    if (used[c] && c < static_cast<int>(d.StartTemp.size()) && std::isfinite(d.StartTemp[c])) {
      if (first) r.lowest = r.highest = d.StartTemp[c];
      first = false;
      r.Meet(d.StartTemp[c]);
    }
  r.SetCheckRange();
  for (int f = 0; f < 6; ++f) {
    const FaceState& fs = r.face[f];
    if (fs.isVirtual) continue;
    const BoundaryCourseOptions options = CourseOptions3D(m);
    highest = std::max(highest, HighestCourseGasTemperature(m.BoundaryConditions[f], f, r.tEnd, options));
    if (std::any_of(fs.code.begin(), fs.code.end(), [](uint8_t code) { return (code & 4) != 0; }))
      highest = std::max(highest, fs.rest);
  }
  const double kelvin = highest + 273.15;
  for (FaceState& fs : r.face)
    fs.radiationRate = fs.radiation && !fs.isVirtual
                           ? fs.gamma * 4.0 * std::fabs(fs.emission) * kStefanBoltzmann3D * kelvin * kelvin * kelvin
                           : 0.0;
}

namespace {

// The largest rate of face f's exchange with the air at a node of `code`:
// convection, and radiation where it acts.
double FaceExchangeRate(const Run3D& r, int f, uint8_t code) {
  if (Run3D::Kind(code) != FaceNodeKind::Convective) return 0.0;
  const FaceState& fs = r.face[f];
  return Radiates(fs, code) ? Beta(fs, code) + fs.radiationRate : Beta(fs, code);
}

// The largest rate of the nodes with a link to another material: such a
// link's conductivity (the two halves in series) reaches up to twice the
// smaller one's, above the highest conductivity of the node's own material
// that the plain bound takes. Each link is bounded by the link of the two
// tables' highest conductivities, the capacity by the lowest specific heat.
double MaterialLinkRate(const Run3D& r) {
  const int nc = static_cast<int>(r.rho.size()) - 1;
  std::vector<double> lmax(nc + 1, 0.0), inv(nc + 1, 0.0);
  int used = 0;
  for (int c = 1; c <= nc; ++c) {
    if (r.lamTab[c].count == 0) continue;
    ++used;
    double cmin = 1e300;
    for (int p = 1; p <= r.lamTab[c].count; ++p) lmax[c] = std::max(lmax[c], r.lamTab[c].V[p]);
    for (int p = 1; p <= r.cTab[c].count; ++p) cmin = std::min(cmin, r.cTab[c].V[p]);
    inv[c] = 1.0 / (r.rho[c] * cmin);
  }
  if (used < 2) return 0.0;
  double kmax = 0;
  std::mutex mutex;
  ParallelFor(1, r.NX + 1, r.N, [&](int64_t ib, int64_t ie) {
    double partMax = 0;
    for (int i = static_cast<int>(ib); i < ie; ++i)
      for (int j = 1; j <= r.NY; ++j)
        for (int k = 1; k <= r.NZ; ++k) {
          const int64_t p = r.P(i, j, k);
          if (r.fixed[p]) continue;
          const int c = r.cat[p];
          const int idx[3] = {i, j, k};
          bool mixed = false;
          double rate = 0;
          for (int a = 0; a < 3; ++a) {
            const int64_t s = r.stride[a];
            if (idx[a] > 1) {
              const int q = r.cat[p - s];
              mixed = mixed || q != c;
              rate += LinkConductivity(lmax[c], lmax[q], q == c) * r.cmA[a][idx[a]];
            }
            if (idx[a] < r.n[a]) {
              const int q = r.cat[p + s];
              mixed = mixed || q != c;
              rate += LinkConductivity(lmax[c], lmax[q], q == c) * r.cpA[a][idx[a]];
            }
            for (int side = 0; side < 2; ++side)
              if (idx[a] == (side ? r.n[a] : 1)) {
                const int f = Run3D::FaceOf(a, side);
                rate += FaceExchangeRate(r, f, r.Code(f, i, j, k));
              }
          }
          if (mixed) partMax = std::max(partMax, inv[c] * rate);
        }
    std::lock_guard<std::mutex> lock(mutex);
    kmax = std::max(kmax, partMax);
  });
  return kmax;
}

}  // namespace

// The explicit stability limit: steps needed over tEnd, or 0 beyond the
// largest allowed count.
int StableSteps(const Run3D& r) {
  const int nc = static_cast<int>(r.rho.size()) - 1;
  std::vector<double> amax(nc + 1, 0.0), inv(nc + 1, 0.0);
  for (int c = 1; c <= nc; ++c) {
    if (r.lamTab[c].count == 0) continue;
    double lmax = 0, cmin = 1e300;
    for (int p = 1; p <= r.lamTab[c].count; ++p) lmax = std::max(lmax, r.lamTab[c].V[p]);
    for (int p = 1; p <= r.cTab[c].count; ++p) cmin = std::min(cmin, r.cTab[c].V[p]);
    inv[c] = 1.0 / (r.rho[c] * cmin);
    amax[c] = lmax * inv[c];
  }
  // The largest rate over all nodes; each part takes the maximum of its
  // planes, and the maximum does not depend on how the planes are shared.
  // The conduction sum of a node, cpA + cmA per axis, added up over the axes
  // in order x, y, z.
  std::array<std::vector<double>, 3> sum;
  for (int a = 0; a < 3; ++a) {
    sum[a].assign(r.n[a] + 2, 0.0);
    for (int idx = 1; idx <= r.n[a]; ++idx) sum[a][idx] = r.cpA[a][idx] + r.cmA[a][idx];
  }
  // The rate of an inner node grows with its z sum, and rounding keeps that
  // order: the largest of a line of one category is the one at the largest
  // z sum, to the bit.
  double zMax = 0;
  for (int k = 2; k < r.NZ; ++k) zMax = std::max(zMax, sum[2][k]);
  double kmax = 0;
  std::mutex mutex;
  ParallelFor(1, r.NX + 1, r.N, [&](int64_t ib, int64_t ie) {
    double partMax = 0;
    for (int i = static_cast<int>(ib); i < ie; ++i)
      for (int j = 1; j <= r.NY; ++j)
        for (int k = 1; k <= r.NZ; ++k) {
          const int64_t p = r.P(i, j, k);
          // Inside the block no face acts and no node is imposed; a line of
          // two nodes has no inner nodes.
          if (k == 2 && k < r.NZ && i > 1 && i < r.NX && j > 1 && j < r.NY) {
            const double xy = sum[0][i] + sum[1][j];
            const uint8_t* cat = r.cat.data() + (p - 2);
            const double* z = sum[2].data();
            if (OneCategory(cat, 2, r.NZ, cat[2])) partMax = std::max(partMax, amax[cat[2]] * (xy + zMax));
            else
              for (int kk = 2; kk < r.NZ; ++kk) partMax = std::max(partMax, amax[cat[kk]] * (xy + z[kk]));
            k = r.NZ - 1;
            continue;
          }
          if (r.fixed[p]) continue;
          const int c = r.cat[p];
          const int idx[3] = {i, j, k};
          double diag = 0, conv = 0;
          for (int a = 0; a < 3; ++a) {
            diag += r.cpA[a][idx[a]] + r.cmA[a][idx[a]];
            for (int side = 0; side < 2; ++side)
              if (idx[a] == (side ? r.n[a] : 1)) {
                const int f = Run3D::FaceOf(a, side);
                conv += FaceExchangeRate(r, f, r.Code(f, i, j, k));
              }
          }
          partMax = std::max(partMax, amax[c] * diag + inv[c] * conv);
        }
    std::lock_guard<std::mutex> lock(mutex);
    kmax = std::max(kmax, partMax);
  });
  kmax = std::max(kmax, MaterialLinkRate(r));
  const double steps = std::ceil(r.tEnd * kmax * (1.0 + 1e-12));
  if (!(steps <= kMaxTimeSteps)) return 0;
  return std::max(1, static_cast<int>(steps));
}

// The first range fault in node order of T (0 when none) and its node; with
// `properties` also the lagged conductivity and heat capacity of every node.
int NodeLoop(Run3D& r, bool properties, int64_t& node) {
  ParallelFor(1, r.N + 1, r.N, [&](int64_t b, int64_t e) {
    NodeProperties props(r);
    if (properties) props.Update<true>(r.T.data(), nullptr, b, e);
    else props.Update<false>(r.T.data(), nullptr, b, e);
  });
  return r.TakeFault(node);
}

PreparedTable Prepare(const TCategorieEigenschappen& table, int c, int count) {
  PreparedTable t;
  t.count = count;
  t.T.assign(count + 2, 0.0);
  t.V.assign(count + 2, 0.0);
  t.slope.assign(count + 2, 0.0);
  t.intercept.assign(count + 2, 0.0);
  t.ascending = true;
  for (int p = 1; p <= count; ++p) {
    t.T[p] = table[c][p].T;
    t.V[p] = table[c][p].V;
    if (p > 1 && !(t.T[p] > t.T[p - 1])) t.ascending = false;
  }
  for (int p = 1; p < count; ++p) {
    const double s = (t.V[p + 1] - t.V[p]) / (t.T[p + 1] - t.T[p]);
    t.slope[p] = s;
    t.intercept[p] = t.V[p] - s * t.T[p];
  }
  return t;
}

void UpdateFaceValues(Run3D& r) {
  const ProblemModel& m = Model();
  const BoundaryCourseOptions options = CourseOptions3D(m);
  for (int f = 0; f < 6; ++f) {
    FaceState& fs = r.face[f];
    if (fs.isVirtual) continue;
    const CourseEnds ends =
        StepGasTemperatures(m.BoundaryConditions[f], f, r.t, r.t + r.dt, fs.course[kSlotEnd], options);
    fs.course[kSlotT] = ends.start;
    fs.course[kSlotEnd] = ends.end;
    if (fs.loadedNodes) {
      r.Meet(ends.start);
      r.Meet(ends.end);
    }
    if (fs.restNodes) r.Meet(fs.rest);
  }
  r.SetCheckRange();
  // An imposed node starts the step at its faces' value as the step leaves
  // it and ends it at their value as the step reaches its end: across a
  // course's jump, the row before it shows the value before, the next step
  // starts from the value after. Where the properties are kept per node
  // they follow the start value, as they follow every node's temperature.
  const bool kept = !r.lambda.empty();
  NodeProperties props(r);
  for (int64_t p : r.fixedNodes) {
    const int64_t q = p - 1;
    const int i = static_cast<int>(q / r.stride[0]) + 1;
    const int j = static_cast<int>((q % r.stride[0]) / r.NZ) + 1;
    const int k = static_cast<int>(q % r.NZ) + 1;
    const int idx[3] = {i, j, k};
    double start = 0, end = 0;
    int count = 0;
    for (int a = 0; a < 3; ++a)
      for (int side = 0; side < 2; ++side)
        if (idx[a] == (side ? r.n[a] : 1)) {
          const int f = Run3D::FaceOf(a, side);
          const uint8_t code = r.Code(f, i, j, k);
          if (Run3D::Kind(code) == FaceNodeKind::Imposed) {
            start += r.Air(f, code, kSlotT);
            end += r.Air(f, code, kSlotEnd);
            ++count;
          }
        }
    auto mean = [count](double sum) { return count == 2 ? sum * 0.5 : count == 3 ? sum / 3.0 : sum; };
    r.fixv[p] = mean(end);
    const double t = mean(start);
    if (t == r.T[p]) continue;
    r.T[p] = t;
    if (kept) props.Update<true>(r.T.data(), nullptr, p, p + 1);
  }
}

// The per-node arrays of a built run at its start temperatures, and the
// set-up of its scheme; `row0`, when given, receives the start temperatures
// too.
void StartRun(Run3D& r, const TData3D& d, double* row0) {
  const int64_t N = r.N;
  r.T.clear();
  r.T.resize(N + 2);
  r.T[0] = r.T[N + 1] = 0.0;
  // The explicit step keeps lambda and rc in scratch planes of its own and
  // finds the table intervals without remembering them.
  if (r.method != kMethodExplicit3D) {
    FillNodes(r.lambda, N + 2, 0.0, N);
    if (!r.rcLookedUp) FillNodes(r.rc, N + 2, 0.0, N);
  }
  ParallelFor(1, N + 1, N, [&](int64_t b, int64_t e) {
    for (int64_t p = b; p < e; ++p) {
      r.T[p] = d.StartTemp[r.cat[p]];
      if (row0) row0[p] = r.T[p];
    }
  });
  // Every scheme's step writes every node of Tnew before it reads one; the
  // first step touches it first.
  r.Tnew.clear();
  r.Tnew.resize(N + 2);
  r.Tnew[0] = r.Tnew[N + 1] = 0.0;
  PrepareMaterialLines(r);
  if (r.method == kMethodDouglasGunn) PrepareDouglasGunn(r);
  if (r.method == kMethodLOD) PrepareLod(r);
  // The radiating nodes of the implicit schemes estimate their first step's
  // end at their start temperatures.
  if (r.method != kMethodExplicit3D)
    for (int f = 0; f < 6; ++f) {
      FaceState& fs = r.face[f];
      if (!fs.radiatingNodes) continue;
      fs.estimate.resize(fs.code.size());
      for (int a = 1; a <= fs.na; ++a)
        for (int b = 1; b <= fs.nb; ++b)
          fs.estimate[static_cast<size_t>(a - 1) * fs.nb + (b - 1)] = r.T[r.FaceNode(f, a, b)];
      fs.previous = fs.estimate;
    }
}

// The step of a run from t0 to t1 [s], its first when `first` and its last
// when `last`: after it T holds the temperatures at t1 and Tnew those at t0.
// The range fault (RangeFault) that ends the run before it, 0 for none, and
// its node. The implicit schemes check the temperatures a step ends with at
// the start of the next one (and after the last one in EndFault).
int RunStep(Run3D& r, double t0, double t1, bool first, bool last, int64_t& node) {
  r.t = t0;
  r.dt = t1 - t0;
  if (r.method == kMethodExplicit3D) {
    ExplicitStep(r);
    node = r.stepFaultNode;
    return r.stepFault;
  }
  // The first step checks the start temperatures and looks their
  // properties up; every later one finds that done by the step before.
  if (const int fault = first ? NodeLoop(r, true, node) : r.TakeFault(node)) return fault;
  r.lookAhead = !last;
  if (r.method == kMethodLOD) LodStep(r);
  else DouglasGunnStep(r);
  return 0;
}

std::vector<double> LandingTimes3D(const ProblemModel& m) {
  const double tEnd = m.OutputTimes[m.OutputTimeCount] * 60.0;
  const BoundaryCourseOptions options = CourseOptions3D(m);
  std::vector<double> times;
  for (int o = 1; o <= m.OutputTimeCount; ++o) times.push_back(m.OutputTimes[o] * 60.0);
  for (int f = 0; f < 6 && f < static_cast<int>(m.BoundaryConditions.size()); ++f) {
    const TTempRandvoorwaarden& bc = m.BoundaryConditions[f];
    if (bc.VirtueleRand) continue;
    const std::vector<double> turns = GasCourseTurns(bc, f, options);
    times.insert(times.end(), turns.begin(), turns.end());
  }
  return LandingTimes(std::move(times), tEnd);
}

// The range fault of the temperatures after the last step, checked like
// those of any step (by the implicit step itself).
int EndFault(Run3D& r, int64_t& node) {
  return r.method == kMethodExplicit3D ? NodeLoop(r, false, node) : r.TakeFault(node);
}

}  // namespace kalorvisto::calc3d
