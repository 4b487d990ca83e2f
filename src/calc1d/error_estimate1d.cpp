#include "calc1d/error_estimate1d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calc1d/advised_steps.h"
#include "calc1d/boundary_course.h"
#include "calc1d/calc1d.h"
#include "calc1d/explicit_stability.h"
#include "calc1d/thermal_layers.h"
#include "calc1d/texts_calc1d.h"
#include "calc1d/wall_physics.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/number_text.h"

namespace kalorvisto {
namespace {

// The order in time of each scheme's error as the companions measure it.
// Crank-Nicolson is of the second order where the loads are smooth; after a
// load's jump, and where a strong exchange makes its surface cell swing,
// its error falls only with the first at the step counts used, so it is
// taken as first order (which can only make its estimate larger).
double TimeOrderFactor(Scheme1D) { return 1.0; }

// The differences to the companions give the error where it falls with the
// orders assumed; shortly after a load jumps, and in a layer of two or three
// intervals, it falls more slowly at first, and the plain differences
// measured up to a third of the error of such runs. The estimate is theirs
// and the tables' part times this margin, as grid studies with two meshes
// take one.
constexpr double kSafetyFactor = 2.0;

// A companion run: its options and the rows it gave.
struct CompanionRun1D : SchemeOptions1D, SchemeRows1D {};

// A problem of the same input for a run beside the judged one: its own run
// quantities and results, so that nothing the judged run left in its own
// can be touched, and none of the judged problem's results copied.
ProblemModel CompanionProblem(const ProblemModel& m) {
  ProblemModel c;
  static_cast<ProblemInput&>(c) = m;
  return c;
}

// A progress that passes a stop of the judged problem on to the companion's.
class StopPassing : public CalculationProgress {
 public:
  StopPassing(CalculationProgress& base, const ProblemModel& from, ProblemModel& to)
      : base_(base), from_(from), to_(to) {}
  void Step(double fractionDone) override {
    base_.Step(fractionDone);
    if (from_.StopRequested) to_.StopRequested = true;
  }
  void EstimateTotalDuration(double fractionDone) override { base_.EstimateTotalDuration(fractionDone); }

 private:
  CalculationProgress& base_;
  const ProblemModel& from_;
  ProblemModel& to_;
};

// A progress that never goes back: a companion tried again after one that
// was given up holds the bar until it passes where the first one stopped.
class ForwardProgress : public CalculationProgress {
 public:
  explicit ForwardProgress(CalculationProgress& base) : base_(base) {}
  void Step(double fractionDone) override {
    reached_ = std::max(reached_, fractionDone);
    base_.Step(reached_);
  }
  void EstimateTotalDuration(double fractionDone) override { base_.EstimateTotalDuration(fractionDone); }

 private:
  CalculationProgress& base_;
  double reached_ = 0.0;
};

// Runs a companion of `scheme` on a copy of problem m with TimeStepCount
// `steps` (which bounds its loop).
void RunCompanion(const ProblemModel& m, Scheme1D scheme, int steps, CompanionRun1D& companion,
                  CalculationProgress& progress) {
  ProblemModel problem = CompanionProblem(m);
  problem.TimeStepCount = steps;
  StopPassing passing(progress, m, problem);
  static_cast<SchemeRows1D&>(companion) = RunScheme1D(problem, scheme, companion, passing);
}


// The judged run: its mesh and its rows at its row times (the output times;
// the end time for those after it).
struct JudgedRun {
  std::array<int, kMaxLayers + 1> placeSteps{};
  int nodeCount = 0;
  std::vector<double> places;                // nodes 1..nodeCount
  std::vector<std::vector<double>> rows;     // [row 0..][node]
  std::vector<double> times;                 // [s]
  std::vector<double> outputTimes;           // [s], as many
  std::vector<std::vector<SurfacePoint1D>> recentSurfaces;  // per row, as the run took them
};

// The companions' mesh: half the intervals of every layer, at least one.
// A layer of an odd count takes one more than half, except in the explicit
// scheme, where it takes one less, so that its intervals at least double
// and its nodes stay within their limit with twice the step. The place
// error falls with the square of the interval: the part of the difference
// to the companion that is the judged run's own is 1/(r² − 1) in a layer
// whose intervals grow r times, once the part the tables make
// (TableError) is taken out of both.
struct CoarseMesh {
  std::array<int, kMaxLayers + 1> placeSteps{};
  std::array<double, kMaxLayers + 1> factor{};
};

CoarseMesh CoarseMeshOf(const ProblemModel& m, Scheme1D scheme, const std::array<int, kMaxLayers + 1>& fine) {
  CoarseMesh c;
  for (int l = 1; l <= m.LayerCount; ++l) {
    if (RadiationOnlyCavity(m, l)) {
      c.placeSteps[l] = 1;
      continue;
    }
    const int n = fine[l];
    c.placeSteps[l] = std::max(1, scheme == Scheme1D::Explicit ? n / 2 : (n + 1) / 2);
    const double r = static_cast<double>(n) / c.placeSteps[l];
    c.factor[l] = r > 1.0 ? 1.0 / (r * r - 1.0) : 0.0;
  }
  return c;
}

// A layer table as the runs read it, linear between its points and
// constant beyond its ends, with its integral and the integral of that,
// both from its first point: for the specific heat the heat content per
// unit of mass, for the conductivity the Kirchhoff potential. A table whose
// temperatures do not rise is taken as its first value.
class IntegratedTable {
 public:
  void Prepare(const LayerTable& t, int layer) {
    const int n = std::clamp(t.Count[layer], 1, kMaxTablePoints);
    T_.assign(1, t.Point(layer, 1).T);
    V_.assign(1, t.Point(layer, 1).V);
    bool rising = true;
    for (int k = 2; k <= n; ++k) rising = rising && t.Point(layer, k).T > t.Point(layer, k - 1).T;
    if (rising) {
      for (int k = 2; k <= n; ++k) {
        T_.push_back(t.Point(layer, k).T);
        V_.push_back(t.Point(layer, k).V);
      }
    }
    I_.assign(T_.size(), 0.0);
    J_.assign(T_.size(), 0.0);
    for (size_t k = 1; k < T_.size(); ++k) {
      const double u = T_[k] - T_[k - 1], s = (V_[k] - V_[k - 1]) / u;
      I_[k] = I_[k - 1] + V_[k - 1] * u + s * u * u / 2;
      J_[k] = J_[k - 1] + I_[k - 1] * u + V_[k - 1] * u * u / 2 + s * u * u * u / 6;
    }
  }
  double Value(double T) const { return At(T).value; }
  double Integral(double T) const { return At(T).integral; }
  // The stretches [from, to] of the table where its value rises above
  // `factor` times its least: between the points beside them.
  std::vector<std::pair<double, double>> Peaks(double factor) const {
    std::vector<std::pair<double, double>> peaks;
    const double least = *std::min_element(V_.begin(), V_.end());
    if (!(least > 0.0)) return peaks;
    for (size_t k = 0; k + 1 < T_.size(); ++k) {
      if (std::max(V_[k], V_[k + 1]) <= factor * least) continue;
      if (!peaks.empty() && peaks.back().second == T_[k]) peaks.back().second = T_[k + 1];
      else peaks.emplace_back(T_[k], T_[k + 1]);
    }
    return peaks;
  }
  // The mean of the value and of the integral over the temperatures from a
  // to b: the difference of the next integral over b − a.
  double MeanValue(double a, double b) const {
    if (Close(a, b)) return Value(0.5 * (a + b));
    return (At(b).integral - At(a).integral) / (b - a);
  }
  double MeanIntegral(double a, double b) const {
    if (Close(a, b)) return Integral(0.5 * (a + b));
    return (At(b).twice - At(a).twice) / (b - a);
  }

 private:
  struct Point {
    double value, integral, twice;  // twice: the integral of the integral
  };
  static bool Close(double a, double b) { return std::fabs(b - a) < 1e-6 * (1.0 + std::fabs(a)); }
  Point At(double T) const {
    size_t k = 0;
    if (T > T_.back()) {
      k = T_.size() - 1;
    } else if (T > T_.front()) {
      k = static_cast<size_t>(std::upper_bound(T_.begin(), T_.end(), T) - T_.begin()) - 1;
    }
    const double u = T - T_[k];
    const double s = T <= T_.front() || k + 1 >= T_.size() ? 0.0 : (V_[k + 1] - V_[k]) / (T_[k + 1] - T_[k]);
    return {V_[k] + s * u, I_[k] + V_[k] * u + s * u * u / 2, J_[k] + I_[k] * u + V_[k] * u * u / 2 + s * u * u * u / 6};
  }
  std::vector<double> T_, V_, I_, J_;
};

// A peak of c this many times the table's least holds a heat that a front
// takes up within a fraction of a cell: the temperatures behind it can lie
// well above what the cell's node shows (a peak of a few times the least,
// as moist concrete's, spreads over a range a mesh follows).
constexpr double kFrontPeakFactor = 10.0;

struct LayerIntegrals {
  std::array<IntegratedTable, kMaxLayers + 1> conductivity, specificHeat;
  std::array<double, kMaxLayers + 1> density{};
  std::array<std::vector<std::pair<double, double>>, kMaxLayers + 1> peaks;  // of c, kFrontPeakFactor
};

// The diffusivity of layer l at temperature T [m²/s].
double Diffusivity(const LayerIntegrals& tables, int l, double T) {
  return tables.conductivity[l].Value(T) / (tables.density[l] * tables.specificHeat[l].Value(T));
}

LayerIntegrals PrepareIntegrals(const ProblemModel& m) {
  const ThermalLayers t = CalculationThermalLayers(m);
  LayerIntegrals r;
  for (int l = 1; l <= m.LayerCount; ++l) {
    r.conductivity[l].Prepare(t.Conductivity, l);
    r.specificHeat[l].Prepare(t.HeatCapacity, l);
    r.density[l] = t.Density[l];
    if (!RadiationOnlyCavity(m, l)) r.peaks[l] = r.specificHeat[l].Peaks(kFrontPeakFactor);
  }
  return r;
}

// A water node at 100 °C is held there, as in the converged solution (the
// rows hold the run's Singles).
constexpr double kWaterHeld = 100.0 - 1e-4;

// The conductance of radiation across the radiation-only cavity l between
// faces at temperatures a and b [°C], linearised about their mean.
double CavityConductance(const ProblemModel& m, int l, double a, double b) {
  return 4 * CavityExchangeFactor(m, l) * Kelvin3(0.5 * (a + b));
}

// The exchange coefficient of the surface of `side` at Ts [°C] with its
// surroundings: its convection and its radiation linearised about Ts.
double SurfaceExchange(const ProblemModel& m, int side, double Ts) {
  return SurfaceConvection(m, side) + 4 * SurfaceRadiationFactor(m, side) * Kelvin3(Ts);
}

// The part of a row's error that the tables make where they are read at
// the nodes: a run takes each interval's conductance from its nodes'
// conductivities (in series) and each node's heat from the specific heat
// at its own temperature, where the converged solution conducts with the
// mean conductivity over the interval's temperatures and holds the heat of
// every temperature in the cell. Where a table bends or rises steeply
// between two nodes, that difference does not fall with the square of the
// interval, as the companions' difference takes it to, until the interval
// spans no more than a stretch of the table that is nearly straight. The
// differences of the row are sources of an error that spreads from where
// they arise as heat does: one implicit step over the time of the row,
// with the surfaces' exchange, a surface with an imposed temperature and a
// water node held at 100 °C without error.
std::vector<double> TableError(const ProblemModel& m, const LayerIntegrals& tables,
                               const std::array<int, kMaxLayers + 1>& placeSteps, const std::vector<double>& T,
                               double time) {
  int N = 1;
  for (int l = 1; l <= m.LayerCount; ++l) N += placeSteps[l];
  TAMat rows(N + 2, TAMatRow{0, 0, 0});
  std::vector<double> rhs(N + 2, 0.0), e(N + 2, 0.0);
  std::vector<char> fixed(N + 2, 0);
  int first = 1;
  for (int l = 1; l <= m.LayerCount; ++l) {
    const int n = placeSteps[l];
    if (RadiationOnlyCavity(m, l)) {
      const double g = CavityConductance(m, l, T[first], T[first + n]);
      rows[first].b += time * g;
      rows[first].c -= time * g;
      rows[first + n].a -= time * g;
      rows[first + n].b += time * g;
      first += n;
      continue;
    }
    const IntegratedTable& lam = tables.conductivity[l];
    const IntegratedTable& cap = tables.specificHeat[l];
    const double dx = m.LayerThickness[l] / n, half = 0.5 * tables.density[l] * dx;
    for (int i = first; i < first + n; ++i) {
      const double la = lam.Value(T[i]), lb = lam.Value(T[i + 1]);
      const double used = la == lb ? la / dx : 2.0 * la * lb / (dx * (la + lb));
      const double mean = lam.MeanValue(T[i], T[i + 1]) / dx;
      const double flux = (used - mean) * (T[i] - T[i + 1]);
      rhs[i] -= time * flux;
      rhs[i + 1] += time * flux;
      rows[i].b += time * mean;
      rows[i].c -= time * mean;
      rows[i + 1].a -= time * mean;
      rows[i + 1].b += time * mean;
      const double mid = 0.5 * (T[i] + T[i + 1]);
      for (const int k : {i, i + 1}) {
        rhs[k] -= half * (cap.Integral(T[k]) - cap.MeanIntegral(T[k], mid));
        rows[k].b += half * cap.MeanValue(T[k], mid);
      }
    }
    first += n;
  }
  for (const int side : {0, 1}) {
    const int i = side == 0 ? 1 : N;
    if (m.BoundaryConditions[side].DirectOpgelegdeTemp) {
      fixed[i] = 1;
      continue;
    }
    const double h = SurfaceExchange(m, side, T[i]);
    if (std::isfinite(h) && h > 0) rows[i].b += time * h;
  }
  // The water nodes held at 100 °C: the interior nodes of a water layer,
  // the layer face on its left, and a surface of a water layer (an imposed
  // one is fixed already).
  const std::vector<char> water = WaterCoveredNodes(m, placeSteps);
  for (int i = 1; i <= N; ++i) {
    if (!fixed[i] && !(water[i] && T[i] >= kWaterHeld) && rows[i].b > 0) continue;
    rows[i] = {0, 1, 0};
    rhs[i] = 0.0;
  }
  SolveTridiagonal1D(rows, N, rhs, e);
  return e;
}

// How far the straight line from a surface node to the next may lie off a
// profile that has not yet followed a quick change of the surface: a change
// dT that came a time dt before the row reaches the middle of an interval
// dx as a step at the surface reaches a wall of diffusivity a, erfc(u/2)
// with u = dx / (2·√(a·dt)), and the next node as erfc(u), so that the
// middle lies off the line by dT·|(1 + erfc(u))/2 − erfc(u/2)|: up to half
// the change just after it, nothing once the interval has followed. Taken
// at each of the surface's values just before the row, the largest.
double SurfaceLag(const std::vector<SurfacePoint1D>& recent, int side, double dx, double a) {
  if (recent.empty() || !(a > 0.0) || !(dx > 0.0)) return 0.0;
  const SurfacePoint1D& now = recent.front();
  double worst = 0.0;
  for (size_t j = 1; j < recent.size(); ++j) {
    const double dt = now.time - recent[j].time;
    if (!(dt > 0.0)) continue;
    const double change = side == 0 ? now.left - recent[j].left : now.right - recent[j].right;
    const double u = dx / (2.0 * std::sqrt(a * dt));
    worst = std::max(worst, std::fabs(change) * std::fabs(0.5 * (1.0 + std::erfc(u)) - std::erfc(0.5 * u)));
  }
  return std::isfinite(worst) ? worst : 0.0;
}

// How far a node whose temperature lies within a sharp peak of its c may be
// off: the converged solution takes the peak's heat up at a front that
// moves through the node's cell, beyond which the cell is past the peak,
// while the node holds the cell at one temperature inside it. The heat flux
// q [W/m²] the cell takes in spans the cell, of `depth` [m] from the side
// the heat comes in by, over q·depth/λ; where that is more than the peak's
// width, the cell holds the front whole, and the part the peak's heat taken
// so far fills is past it, as far above the peak as that part of the span.
// Where the span is within the peak's width, the mesh follows the peak and
// the companions see its error. Nothing where the node is outside every
// peak.
double FrontError(const IntegratedTable& c, const IntegratedTable& lambda,
                  const std::vector<std::pair<double, double>>& peaks, double T, double depth, double q) {
  for (const auto& [from, to] : peaks) {
    if (!(T > from && T < to)) continue;
    const double whole = c.Integral(to) - c.Integral(from);
    const double part = whole > 0.0 ? std::clamp((c.Integral(T) - c.Integral(from)) / whole, 0.0, 1.0) : 1.0;
    const double lam = lambda.Value(to);
    const double span = lam > 0.0 ? std::fabs(q) * depth / lam : 0.0;
    const double front = part * std::max(0.0, span - (to - from));
    return std::isfinite(front) ? front : 0.0;
  }
  return 0.0;
}

// The heat flux into the wall at `side` at time t [s] as the run recorded
// it at the start of its steps, the larger of the steps beside t.
double SurfaceFluxAt(const ProblemModel& m, int side, double t) {
  const WarmteStroom& q = side == 0 ? m.HeatFluxLeft : m.HeatFluxRight;
  if (q.empty() || !(m.TimeStep > 0.0)) return 0.0;
  const size_t k = std::min(q.size() - 1, static_cast<size_t>(std::max(0.0, t / m.TimeStep)));
  const double before = k > 0 ? std::fabs(q[k - 1]) : 0.0;
  return std::max(before, static_cast<double>(std::fabs(q[k])));
}

// Makes `estimate` at `node` (at `place` [m]) of row k, shown at
// `outputTime` [s], the largest where it is.
void Take(RunErrorEstimate& e, double estimate, int node, double place, int k, double outputTime) {
  if (estimate > e.Largest || e.Node == 0) {
    e.Largest = estimate;
    e.Node = node;
    e.OutputRow = k + 1;
    e.TimeMinutes = outputTime / 60.0;
    e.PlaceMetres = place;
  }
}

// The estimate from the judged run and its two companions (fine: the
// judged one's intervals per layer; c1 with half of them and the same
// step, c2 with those and the longer step), all three with their rows at
// the output times, where their loops land.
RunErrorEstimate Combine(const ProblemModel& m, const JudgedRun& run, const CoarseMesh& coarse,
                         const CompanionRun1D& c1, const CompanionRun1D& c2, double timeFactor) {
  RunErrorEstimate e;
  const int rows = static_cast<int>(std::min({run.rows.size(), run.outputTimes.size(), c1.rows.size(), c2.rows.size()}));
  if (rows < 1) return e;
  e.Valid = true;
  const LayerIntegrals tables = PrepareIntegrals(m);
  for (int k = 0; k < rows; ++k) {
    const std::vector<double>& T = run.rows[k];
    const std::vector<double>& A = c1.rows[k];
    const std::vector<double>& B = c2.rows[k];
    // The part the tables make in each, taken out of the difference the
    // orders scale and added for the judged run itself.
    const std::vector<double> dT = TableError(m, tables, run.placeSteps, T, run.times[k]);
    const std::vector<double> dA = TableError(m, tables, coarse.placeSteps, A, run.times[k]);
    int first = 1, firstCoarse = 1;  // first node of the layer in each mesh
    for (int l = 1; l <= m.LayerCount; ++l) {
      const int n = run.placeSteps[l], n1 = coarse.placeSteps[l];
      std::vector<double> nodeEstimate(n + 1, 0.0);
      // The place difference at every coarse node, the tables' part taken
      // out of both: the judged run's own node where the meshes share one,
      // else its profile there, quadratic through its three nearest nodes of
      // the layer (a layer of an odd count shares only its faces, and its
      // error inside would go unseen).
      std::vector<double> spatialAt(n1 + 1);
      for (int j = 0; j <= n1; ++j) {
        const double q = static_cast<double>(j) * n / n1;  // the place in judged intervals
        auto at = [&](const std::vector<double>& F) {
          if ((static_cast<long long>(j) * n) % n1 == 0)
            return F[first + static_cast<int>(static_cast<long long>(j) * n / n1)];
          const int i0 = std::clamp(static_cast<int>(std::nearbyint(q)) - 1, 0, n - 2);
          const double u = q - i0;  // from node i0, in intervals
          const double t0 = F[first + i0], t1 = F[first + i0 + 1], t2 = F[first + i0 + 2];
          return t0 * (u - 1) * (u - 2) / 2 - t1 * u * (u - 2) + t2 * u * (u - 1) / 2;
        };
        spatialAt[j] = (at(T) - at(dT)) - (A[firstCoarse + j] - dA[firstCoarse + j]);
      }
      for (int i = 0; i <= n; ++i) {
        const double p = static_cast<double>(i) * n1 / n;  // the place in coarse intervals
        const int j0 = std::min(static_cast<int>(std::floor(p)), std::max(0, n1 - 1));
        const double w = std::clamp(p - j0, 0.0, 1.0);
        const int a = firstCoarse + j0, b = std::min(a + 1, firstCoarse + n1);
        const double temporal = timeFactor * ((A[a] - B[a]) + w * ((A[b] - B[b]) - (A[a] - B[a])));
        const int jb = std::min(j0 + 1, n1);
        const double spatial = spatialAt[j0] + w * (spatialAt[jb] - spatialAt[j0]);
        const int node = first + i;
        // The differences give each error with its sign turned; so does the
        // tables' part, taken with its sign turned.
        const double estimate = kSafetyFactor * (coarse.factor[l] * spatial + temporal - dT[node]);
        if (!std::isfinite(estimate)) {
          e.Valid = false;
          return e;
        }
        nodeEstimate[i] = estimate;
        Take(e, std::fabs(estimate), node, run.places[node], k, run.outputTimes[k]);
        if (!tables.peaks[l].empty()) {
          // The heat comes in from the surface at a surface node, else from
          // the hotter or colder neighbour, whichever drives more.
          const bool surface = node == 1 || node == run.nodeCount;
          if (surface && m.BoundaryConditions[node == 1 ? 0 : 1].DirectOpgelegdeTemp) continue;
          const double dx = m.LayerThickness[l] / n;
          const double depth = i == 0 || i == n ? 0.5 * dx : dx;
          double q = 0.0;
          if (surface) {
            q = SurfaceFluxAt(m, node == 1 ? 0 : 1, run.times[k]);
          } else {
            for (const int j : {node - 1, node + 1})
              q = std::max(q, tables.conductivity[l].Value(0.5 * (T[j] + T[node])) * std::fabs(T[j] - T[node]) / dx);
          }
          const double front =
              kSafetyFactor * FrontError(tables.specificHeat[l], tables.conductivity[l], tables.peaks[l], T[node], depth, q);
          if (front > std::fabs(nodeEstimate[i])) {
            nodeEstimate[i] = std::copysign(front, nodeEstimate[i]);
            Take(e, front, node, run.places[node], k, run.outputTimes[k]);
          }
        }
      }
      // The graph and its read-out draw the row straight between its nodes,
      // where the profile bends: halfway between two nodes the converged
      // profile lies off their chord by an eighth of its second difference
      // there, which the row's own gives (at the layer's faces, where a
      // heated surface bends most, carried on from the two inner nodes). It
      // adds to the mean of the two nodes' errors, with its sign and the
      // same margin, and is named by the node of the two whose own estimate
      // is the larger. A radiation-only cavity holds no profile, and a layer
      // of one interval no second difference of its own.
      if (!RadiationOnlyCavity(m, l) && n >= 2) {
        std::vector<double> bend(n + 1, 0.0);
        for (int i = 1; i < n; ++i) bend[i] = T[first + i - 1] - 2 * T[first + i] + T[first + i + 1];
        bend[0] = n >= 3 ? 2 * bend[1] - bend[2] : bend[1];
        bend[n] = n >= 3 ? 2 * bend[n - 1] - bend[n - 2] : bend[n - 1];
        // Beside a surface whose temperature changed just before the row
        // the profile is no parabola: there the lag of its interval counts
        // where it is the larger (a model of the profile, not a difference
        // of runs, so without the margin).
        const double dx = m.LayerThickness[l] / n;
        auto lagOf = [&](int side, int i) {
          if (k >= static_cast<int>(run.recentSurfaces.size())) return 0.0;
          const double a = std::min(Diffusivity(tables, l, T[first + i]), Diffusivity(tables, l, T[first + i + 1]));
          return SurfaceLag(run.recentSurfaces[k], side, dx, a);
        };
        for (int i = 0; i < n; ++i) {
          const double chord = -(bend[i] + bend[i + 1]) / 16.0;
          const double mean = 0.5 * (nodeEstimate[i] + nodeEstimate[i + 1]);
          double between = std::fabs(mean + kSafetyFactor * chord);
          if (l == 1 && i == 0) between = std::max(between, std::fabs(mean) + lagOf(0, i));
          if (l == m.LayerCount && i == n - 1)
            between = std::max(between, std::fabs(mean) + lagOf(1, i));
          const int near = std::fabs(nodeEstimate[i]) >= std::fabs(nodeEstimate[i + 1]) ? first + i : first + i + 1;
          Take(e, between, near, run.places[near], k, run.outputTimes[k]);
        }
      }
      first += n;
      firstCoarse += n1;
    }
  }
  return e;
}

// Runs the two companions of a judged run of problem m and combines.
RunErrorEstimate JudgeRun(const ProblemModel& m, Scheme1D scheme, const JudgedRun& run, int steps,
                          CalculationProgress& progress, double offset, double share) {
  const CoarseMesh coarse = CoarseMeshOf(m, scheme, run.placeSteps);
  const double tEnd = m.EndTime * 60.0;
  CompanionRun1D c1;
  c1.placeSteps = coarse.placeSteps;
  c1.timeStep = tEnd / steps;
  c1.times = run.times;
  ScaledProgress p1(progress, offset, share * 2.0 / 3.0);
  RunCompanion(m, scheme, steps, c1, p1);
  if (!c1.finished) return {};
  // The longer step: half the count, rounded up, so that its last step ends
  // with the run's; the difference scales with the steps' ratio. Where a
  // step twice the run's leaves the range the temperatures can reach (a
  // stiff surface cell overshooting in Crank-Nicolson), one and a half
  // times it serves, its difference scaled to match.
  ForwardProgress forward(progress);
  for (const double longer : {2.0, 1.5}) {
    const int longSteps = static_cast<int>(std::ceil(steps / longer));
    if (longSteps >= steps) break;
    const double ratio = static_cast<double>(steps) / longSteps;
    CompanionRun1D c2;
    c2.placeSteps = coarse.placeSteps;
    c2.timeStep = tEnd / longSteps;
    c2.times = run.times;
    c2.wholeLandingParts = true;
    ScaledProgress p2(forward, offset + share * 2.0 / 3.0, share / 3.0);
    RunCompanion(m, scheme, longSteps, c2, p2);
    if (c2.finished) return Combine(m, run, coarse, c1, c2, TimeOrderFactor(scheme) / (ratio - 1.0));
    if (m.StopRequested) break;
  }
  return {};
}

// A count whose run the estimate puts within the bound, from the count and
// the estimate of a run: the error falls with the step (the place step's
// square goes with it), so the count grows with the estimate, with a margin
// (explicit: the first stable count from it).
int PredictedSteps(const ProblemModel& m, Scheme1D scheme, int steps, double largest) {
  int count = AdvisedStepCount(steps, largest, 0.7 * kErrorWarningBound);
  if (count == 0) return 0;
  if (scheme == Scheme1D::Explicit) {
    const ExplicitStability s = CheckExplicitStability(m, count);
    if (s.temperatureOutOfRange || s.beyondNodeLimit) return 0;
    if (s.unstableLayer != 0) count = s.stableSteps > count ? s.stableSteps : 0;
  }
  return count;
}

// The Advice waits for its trial runs: it tries no count whose run takes
// more node steps than this (some seconds).
constexpr double kAdviceNodeSteps = 1e8;

// A run that warns names a count it has tried: at most this many trial
// estimates, each within kAdviceNodeSteps, a few seconds together.
constexpr int kWarningTrials = 3;

// The Advice starts from the stable count (explicit) or its own rule's
// count, which may lie further off: it waits for up to this many.
constexpr int kAdviceTrials = 6;

// What the trial search found: the count it names, whether a trial holds
// it within the bound, and why it names none.
struct TrialSearch {
  int count = 0;
  bool tried = false;
  bool beyondRange = false;  // the estimate asks for more steps than a run may take
  bool untried = false;      // not even the first count could be tried
};

// The one search the Advice and a run's warning name their counts by: from
// `count` up, each trial's own estimate (that of a run at the count, its
// rows taken as such a run takes them) until one is within the bound, each
// trial above it predicting the next. Where a trial would take too long, or
// the trials end first, the last prediction stands, said as a prediction.
TrialSearch SearchStepsWithinBound(const ProblemModel& m, Scheme1D scheme, int count, int trials) {
  TrialSearch r;
  for (int trial = 0; trial < trials; ++trial) {
    if (count <= 0) {
      r.beyondRange = true;
      return r;
    }
    const RunErrorEstimate e = EstimateErrorAtCount1D(m, scheme, count, kAdviceNodeSteps);
    if (!e.Valid) {
      r.untried = trial == 0;
      break;
    }
    if (e.Largest <= kErrorWarningBound) {
      r.count = count;
      r.tried = true;
      return r;
    }
    count = PredictedSteps(m, scheme, count, e.Largest);
  }
  if (count <= 0) r.beyondRange = true;
  else r.count = count;
  return r;
}

// The count a run that warns names: predicted from its estimate, then
// tried as the Advice tries its counts.
void AdviseSteps(const ProblemModel& m, Scheme1D scheme, int steps, RunErrorEstimate& e) {
  const TrialSearch found = SearchStepsWithinBound(m, scheme, PredictedSteps(m, scheme, steps, e.Largest),
                                                   kWarningTrials);
  e.AdvisedSteps = found.count;
  e.AdvisedTried = found.tried;
}

// The judged run of problem m from its rows in m.Temperatures1D, taken at
// `rowTimes`.
JudgedRun JudgedRunOf(const ProblemModel& m, const RowTimes1D& rowTimes) {
  JudgedRun run;
  run.placeSteps = m.PlaceStepCount;
  run.nodeCount = m.NodeCount;
  run.places = NodePlaces1D(m);
  run.times = rowTimes.times;
  run.recentSurfaces = rowTimes.recentSurfaces;
  for (int k = 1; k <= static_cast<int>(run.times.size()) && k <= kMaxOutputTimes; ++k)
    run.outputTimes.push_back(m.OutputTimes[k] * 60.0);
  const int rows = std::min<int>(static_cast<int>(run.times.size()), static_cast<int>(m.Temperatures1D.size()) - 1);
  for (int k = 1; k <= rows; ++k)
    run.rows.emplace_back(m.Temperatures1D[k].begin(), m.Temperatures1D[k].end());
  return run;
}

}  // namespace

void EstimateRunError1D(ProblemModel& m, Scheme1D scheme, const RowTimes1D& rowTimes,
                        CalculationProgress& progress) {
  m.ErrorEstimate1D = RunErrorEstimate{};
  const JudgedRun run = JudgedRunOf(m, rowTimes);
  const int steps = m.TimeStepCount;
  RunErrorEstimate e = JudgeRun(m, scheme, run, steps, progress, kMainRunShare1D, 1.0 - kMainRunShare1D);
  if (e.Valid && e.Largest > kErrorWarningBound) AdviseSteps(m, scheme, steps, e);
  m.ErrorEstimate1D = e;
}

RunErrorEstimate EstimateErrorAtCount1D(Scheme1D scheme, int steps, double largestNodeSteps) {
  return EstimateErrorAtCount1D(Model(), scheme, steps, largestNodeSteps);
}

RunErrorEstimate EstimateErrorAtCount1D(const ProblemModel& m, Scheme1D scheme, int steps, double largestNodeSteps) {
  QuietMessageBoxes quiet;
  ProblemModel problem = CompanionProblem(m);
  problem.TimeStepCount = steps;
  RunErrorEstimate e;
  bool stop = true;
  if (CheckRunInput1D(problem, scheme)) BuildLayerMesh(problem, scheme, stop);
  if (!stop && static_cast<double>(problem.NodeCount) * steps <= largestNodeSteps) {
    // The trial is the run at that count, on a copy, judged as its own
    // estimate judges it, so that a count the trial holds within the bound
    // is one whose run says so too.
    const RowTimes1D rowTimes = RunScheme1D(problem, scheme, NullProgress());
    if (!problem.StopRequested)
      e = JudgeRun(problem, scheme, JudgedRunOf(problem, rowTimes), steps, NullProgress(), 0.0, 1.0);
  }
  return e;
}

int StepsWithinWarningBound1D(const ProblemModel& m, Scheme1D scheme, int steps, bool* tried) {
  const TrialSearch found = SearchStepsWithinBound(m, scheme, std::max(1, steps), kAdviceTrials);
  if (tried) *tried = found.tried;
  if (found.untried) return 0;
  return found.beyondRange ? kStepsBeyondRange : found.count;
}

std::string ErrorWarning1D(const RunErrorEstimate& e) {
  std::string text = FillIn(kTxtErrorWarning, {Trimmed(FormatNumber(e.Largest, 8, 8, 1)), std::to_string(e.Node),
                                               Trimmed(FormatNumber(e.PlaceMetres, 8, 8, 4)),
                                               Trimmed(FormatNumber(e.TimeMinutes, 8, 8, 1))});
  text += " ";
  const std::string bound = std::to_string(static_cast<int>(kErrorWarningBound));
  if (e.AdvisedSteps > 0)
    text += FillIn(e.AdvisedTried ? kTxtErrorWarningSteps : kTxtErrorWarningStepsPredicted,
                   {std::to_string(e.AdvisedSteps), bound});
  else
    text += FillIn(kTxtErrorWarningNoSteps, {bound});
  return text;
}

}  // namespace kalorvisto
