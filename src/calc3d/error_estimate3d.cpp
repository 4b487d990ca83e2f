// The 3D run's estimate of its error: the plan of its companion runs and
// the companions themselves, compared with the main run's rows.
#include "calc3d/error_estimate3d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "calc1d/boundary_course.h"
#include "calc1d/calc1d.h"  // kMaxTimeSteps, the most steps of a run

namespace kalorvisto::calc3d {
namespace {

// The order at which each scheme's temperatures approach the converged ones
// as its time step shrinks, as observed with the loads of this program
// (fire courses with kinks and jumps, imposed faces that take the course at
// the step's start, properties lagged by a step, radiation): every scheme,
// Douglas-Gunn too, converges at first order there, and the estimate at
// first order meets the true error to a percent from 1000 steps on.
double ObservedOrder(int method) {
  (void)method;
  return 1.0;
}

// The margin on the scaled difference. A course that jumps (a block, a table
// with a step) jumps within a step, at either count where the step's grid
// puts it: the two counts can place it alike, and the difference then misses
// what placing it costs; at 60 steps of 120 minutes that left the
// difference at 0.4 of the true error.
constexpr double kEstimateMargin = 1.5;

// The times [s] at which the courses of the faces jump or turn, within the
// run's time, in order.
std::vector<double> CourseTurns(const ProblemModel& m) {
  const double tEnd = m.OutputTimes[m.OutputTimeCount] * 60.0;
  BoundaryCourseOptions options;
  options.rwsWithoutCooling = true;
  std::vector<double> turns;
  for (int f = 0; f < 6 && f < static_cast<int>(m.BoundaryConditions.size()); ++f) {
    const TTempRandvoorwaarden& bc = m.BoundaryConditions[f];
    if (bc.VirtueleRand) continue;
    for (double t : GasCourseTurns(bc, f, options))
      if (t > 0 && t < tEnd) turns.push_back(t);
  }
  std::sort(turns.begin(), turns.end());
  turns.erase(std::unique(turns.begin(), turns.end()), turns.end());
  return turns;
}

// Whether every row of a run of `steps` steps, stored after `rowStep`, holds
// its output time itself: its step ends there.
bool RowsAtTheirTimes(const ProblemModel& m, int steps, const std::vector<int>& rowStep) {
  const double tEnd = m.OutputTimes[m.OutputTimeCount];
  for (size_t o = 1; o < rowStep.size(); ++o) {
    const double at = static_cast<double>(rowStep[o]) / steps * tEnd;
    if (std::fabs(at - m.OutputTimes[o]) > 1e-9 * tEnd) return false;
  }
  return true;
}

// Whether the steps of a run of c steps end at every row's time of a run of
// `steps` steps whose rows are stored after `rowStep`, and within a hundredth
// of a step at every turn [s] in `turns` of a run that ends at tEnd.
bool EndsAtEveryRow(int64_t c, int steps, const std::vector<int>& rowStep, const std::vector<double>& turns,
                    double tEnd) {
  for (size_t o = 1; o < rowStep.size(); ++o)
    if (static_cast<int64_t>(rowStep[o]) * c % steps != 0) return false;
  for (double t : turns) {
    const double at = t / tEnd * static_cast<double>(c);
    if (std::fabs(at - std::nearbyint(at)) > 0.01) return false;
  }
  return true;
}

// The count in lowest .. highest nearest `aim` (from there upward, then
// downward) whose steps end at every row's time and, where given, at every
// turn of the courses; 0 when none. The search is bounded: rows at awkward
// times on a long run may have no such count near.
int AlignedCount(int64_t aim, int64_t lowest, int64_t highest, int steps, const std::vector<int>& rowStep,
                 const std::vector<double>& turns, double tEnd) {
  constexpr int64_t kSearched = 20000;
  for (int64_t c = aim; c <= highest && c < aim + kSearched; ++c)
    if (EndsAtEveryRow(c, steps, rowStep, turns, tEnd)) return static_cast<int>(c);
  for (int64_t c = aim - 1; c >= lowest && c > aim - kSearched; --c)
    if (EndsAtEveryRow(c, steps, rowStep, turns, tEnd)) return static_cast<int>(c);
  return 0;
}

// The fewest even steps of the coarser of the two fully implicit LOD
// companions: at fewer their own errors leave too much behind in the
// extrapolation (at 52 steps of two hours some 1 °C of a corner under ISO
// 834 with radiation).
constexpr int kFewestPairSteps = 50;
// The coarser LOD companion takes about this fraction of the run's steps.
constexpr int kPairDivisor = 20;
// The margin on the difference from the extrapolation of the two: what it
// leaves of their own errors (second order, and what the turns of the
// courses within their steps make) took up to 14 % off the true error.
constexpr double kPairMargin = 1.25;

// The ends [s], in order, of the steps of the companions of a pair: the time
// from one cut to the next (`cuts` in order, within the run, the end time
// among them) in steps of even length, as many as steps of tEnd / `coarser`
// take to span it (at least one), times `factor`. The finer companion (factor
// 2) so halves every step of the coarser one (factor 1), and each output
// time and turn of a course lies at a step's end of both: their errors
// then differ as their steps do, and the comparison at the output times
// takes the companions' own temperatures.
std::vector<double> CompanionStepEnds(int coarser, double tEnd, const std::vector<double>& cuts, int factor) {
  std::vector<double> ends;
  ends.reserve(static_cast<size_t>(factor) * (static_cast<size_t>(coarser) + cuts.size()));
  const double h = tEnd / coarser;
  double from = 0;
  for (double to : cuts) {
    const int n = factor * std::max(1, static_cast<int>(std::ceil((to - from) / h - 1e-6)));
    for (int k = 1; k < n; ++k) ends.push_back(from + (to - from) * k / n);
    ends.push_back(to);
    from = to;
  }
  return ends;
}

// The times every companion of a pair cuts its steps at: the output times
// and the turns of the courses, in order, the end time last.
std::vector<double> PairCuts(const ProblemModel& m) {
  std::vector<double> cuts = CourseTurns(m);
  for (int o = 1; o <= m.OutputTimeCount; ++o) cuts.push_back(m.OutputTimes[o] * 60.0);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

}  // namespace

int CompanionPlan::TotalSteps(const ProblemModel& m) const {
  if (!pair) return steps;
  const double tEnd = m.OutputTimes[m.OutputTimeCount] * 60.0;
  const std::vector<double> cuts = PairCuts(m);
  return static_cast<int>(CompanionStepEnds(coarserSteps, tEnd, cuts, 1).size() +
                          CompanionStepEnds(coarserSteps, tEnd, cuts, 2).size());
}

namespace {

// The companions of a run of `steps` steps whose rows are stored after
// `rowStep`.
//
// Where every row holds its output time, one companion of the run's own
// scheme whose steps end at every row's time compares there as it is: one
// that passes a row's time inside a step would interpolate, and where the
// temperatures turn within that step (a course that ends, a face that
// jumps) the interpolation, not the step, makes most of the difference. So
// a count between a fifth and two thirds of the steps whose steps end at
// every row's time (and, where one exists, at every turn of the courses)
// goes first, the nearest to a third first; it costs a third of the run. The
// explicit scheme needs at least `stable` steps, and a companion of its own
// only serves at half the run's steps or fewer: nearer the run's count the
// scaled difference takes the part of the error that sits at the stability
// limit (temperatures that swing about the converged ones at the faces) for
// first order.
//
// Everywhere else (the explicit scheme below twice its stable count, rows
// that stand a part of a step after their output time, counts no companion
// fits) the estimate takes the LOD sweeps fully implicit, which stay within
// the range at any step and approach the converged temperatures at first
// order: two runs, of about a twentieth and a tenth of the steps, their
// steps cut at every output time and every turn of a course, whose
// extrapolation stands for the converged temperatures at the output times.
// The row is compared with that as it is, so the estimate takes in the part
// of a step by which a row stands late. They cost about a sixth to a half
// of the run (an LOD step costs 1 to 3 explicit steps, a Douglas-Gunn step
// about two LOD steps).
CompanionPlan PlanCompanion(const ProblemModel& m, int method, int steps, int stable) {
  const std::vector<int> rowStep = RowSteps(m, steps);
  const std::vector<double> turns = CourseTurns(m);
  CompanionPlan plan;
  plan.order = ObservedOrder(method);
  plan.method = method;
  const double tEnd = m.OutputTimes[m.OutputTimeCount] * 60.0;
  if (RowsAtTheirTimes(m, steps, rowStep)) {
    const bool explicitScheme = method == kMethodExplicit3D;
    const int64_t lowest = std::max<int64_t>({stable, (steps + 4) / 5, 1});
    const int64_t highest = static_cast<int64_t>(steps) * (explicitScheme ? 1 : 2) / (explicitScheme ? 2 : 3);
    const int64_t third = std::clamp<int64_t>(steps / 3, lowest, std::max(lowest, highest));
    for (const std::vector<double>& at : {turns, std::vector<double>{}}) {
      if (const int c = AlignedCount(third, lowest, highest, steps, rowStep, at, tEnd); c > 0) {
        plan.steps = c;
        return plan;
      }
      if (turns.empty()) break;
    }
  }
  plan.pair = true;
  plan.method = kMethodLOD;
  plan.order = ObservedOrder(kMethodLOD);
  plan.coarserSteps = std::max(steps / kPairDivisor, std::min(kFewestPairSteps, std::max(steps / 2, 1)));
  plan.steps = 2 * plan.coarserSteps;
  return plan;
}

// The largest difference between the main run's rows and what its
// companions give at the rows' times, with its node and row.
class RowComparison {
 public:
  explicit RowComparison(const TPlotTempArray& rows) : rows_(rows) {}

  // Row o against value(p) at every node p of the N.
  template <class Value>
  void Compare(int o, int64_t N, const Value& value) {
    const double* main = rows_[o].data();
    std::mutex mutex;
    ParallelFor(1, N + 1, N, [&](int64_t b, int64_t e) {
      double best = -1;
      int64_t at = 0;
      for (int64_t p = b; p < e; ++p) {
        const double diff = std::fabs(value(p) - main[p]);
        if (diff > best) {
          best = diff;
          at = p;
        }
      }
      if (at == 0) return;
      std::lock_guard<std::mutex> lock(mutex);
      // Among equal ones the first row, and in it the first node in node
      // order: the same on any number of threads.
      if (row == 0 || best > largest || (best == largest && o == row && at < node)) {
        largest = best;
        node = at;
        row = o;
      }
    });
    ++compared;
  }
  double largest = 0;  // the largest difference [°C]
  int64_t node = 0;
  int row = 0;
  int compared = 0;  // rows compared

 private:
  const TPlotTempArray& rows_;
};

// One step of an implicit run from t0 to t1 [s], the first of the run when
// `first` and its last when `last`, as RunStep takes a step of even length.
int StepBetween(Run3D& r, double t0, double t1, bool first, bool last, int64_t& node) {
  r.t = t0;
  r.dt = t1 - t0;
  if (const int fault = first ? NodeLoop(r, true, node) : r.TakeFault(node)) return fault;
  r.lookAhead = !last;
  LodStep(r);
  return 0;
}

// A step count that brings an estimate `largest` of a run of `steps` steps
// under the warning bound (errors of order q fall with the q-th power of the
// step), in whole hundreds; 0 beyond the most steps a run may take. It aims
// at half the bound: where a course jumps, the part of the error that the
// jump's place between two steps makes does not fall evenly with the step.
int AdvisedStepCount(double largest, int steps, double order) {
  const double target = 0.5 * kErrorWarningBound;
  const double advised = std::ceil(steps * std::pow(largest / target, 1.0 / order) / 100.0) * 100.0;
  if (!(advised <= kMaxTimeSteps)) return 0;
  return std::max(static_cast<int>(advised), steps + 1);
}

// The largest scaled difference of the companions from the rows, with its
// node and row; false when a companion failed.
struct CompanionResult {
  bool failed = false;
  double largest = 0;
  int64_t node = 0;
  int row = 0;
};

// Two companions side by side, from one cut to the next: at an output time
// both stand there.
CompanionResult RunPair(const ProblemModel& m, const CompanionPlan& plan, const TPlotTempArray& rows,
                        const std::function<bool()>& step, bool& stopped) {
  CompanionResult out;
  const int nOut = m.OutputTimeCount;
  const double tEnd = m.OutputTimes[nOut] * 60.0;
  const std::vector<double> cuts = PairCuts(m);
  const std::vector<double> fineEnds = CompanionStepEnds(plan.coarserSteps, tEnd, cuts, 2);
  const std::vector<double> coarseEnds = CompanionStepEnds(plan.coarserSteps, tEnd, cuts, 1);
  Run3D fine, coarse;
  BuildRun(fine, plan.steps, plan.method);
  BuildRun(coarse, plan.coarserSteps, plan.method);
  fine.backwardLod = coarse.backwardLod = true;
  StartRun(fine, m.Data3D, nullptr);
  StartRun(coarse, m.Data3D, nullptr);
  RowComparison comparison(rows);
  size_t nf = 0, nc = 0;
  int o = 1;
  int64_t node = 0;
  bool& failed = out.failed;
  auto advance = [&](Run3D& run, const std::vector<double>& ends, size_t& n, double to) {
    for (; !failed && n < ends.size() && ends[n] <= to; ++n) {
      if (!step()) return false;
      failed = StepBetween(run, n == 0 ? 0.0 : ends[n - 1], ends[n], n == 0, n + 1 == ends.size(), node) != 0;
    }
    return true;
  };
  for (double cut : cuts) {
    if (!advance(coarse, coarseEnds, nc, cut) || !advance(fine, fineEnds, nf, cut)) {
      stopped = true;
      return out;
    }
    if (failed) break;
    while (o <= nOut && m.OutputTimes[o] * 60.0 == cut)
      comparison.Compare(o++, fine.N, [f = fine.T.data(), c = coarse.T.data()](int64_t p) {
        return 2.0 * f[p] - c[p];
      });
  }
  failed = failed || EndFault(fine, node) != 0 || EndFault(coarse, node) != 0 || comparison.compared != nOut;
  // The difference from the extrapolation is the error itself.
  out.largest = kPairMargin * comparison.largest;
  out.node = comparison.node;
  out.row = comparison.row;
  return out;
}

// One companion of the run's own scheme whose steps end at every row's
// time: row o after companion step rowStep[o] * plan.steps / steps.
CompanionResult RunOwnScheme(const ProblemModel& m, const CompanionPlan& plan, const TPlotTempArray& rows,
                             const std::function<bool()>& step, bool& stopped) {
  CompanionResult out;
  const int nOut = m.OutputTimeCount;
  const int steps = m.TimeStepCount;
  const std::vector<int> rowStep = RowSteps(m, steps);
  Run3D c;
  BuildRun(c, plan.steps, plan.method);
  StartRun(c, m.Data3D, nullptr);
  RowComparison comparison(rows);
  int o = 1;
  for (int n = 0; n < plan.steps && !out.failed; ++n) {
    if (!step()) {
      stopped = true;
      return out;
    }
    int64_t node = 0;
    out.failed = RunStep(c, n, plan.steps, node) != 0;
    const int64_t end = static_cast<int64_t>(n + 1) * steps;
    while (!out.failed && o <= nOut && static_cast<int64_t>(rowStep[o]) * plan.steps == end)
      comparison.Compare(o++, c.N, [T = c.T.data()](int64_t p) { return T[p]; });
  }
  int64_t node = 0;
  out.failed = out.failed || EndFault(c, node) != 0 || comparison.compared != nOut;
  const double ratio = static_cast<double>(steps) / plan.steps;
  out.largest = kEstimateMargin * comparison.largest / std::fabs(std::pow(ratio, plan.order) - 1.0);
  out.node = comparison.node;
  out.row = comparison.row;
  return out;
}

}  // namespace

CompanionPlan PlanErrorEstimate3D(const ProblemModel& m, const Run3D& r) {
  const int stable = r.method == kMethodExplicit3D ? StableSteps(r) : 0;
  return PlanCompanion(m, r.method, m.TimeStepCount, stable);
}

EstimateOutcome EstimateError3D(const ProblemModel& m, const CompanionPlan& plan, const TPlotTempArray& rows,
                                const std::function<bool()>& step, RunErrorEstimate& e) {
  if (plan.steps <= 0) return EstimateOutcome::NotMade;
  bool stopped = false;
  const CompanionResult c =
      plan.pair ? RunPair(m, plan, rows, step, stopped) : RunOwnScheme(m, plan, rows, step, stopped);
  if (stopped) return EstimateOutcome::Stopped;
  if (c.failed || !std::isfinite(c.largest)) return EstimateOutcome::NotMade;
  e = RunErrorEstimate{};
  e.Valid = true;
  e.Largest = c.largest;
  e.Node = static_cast<int>(c.node);
  e.OutputRow = c.row;
  e.TimeMinutes = m.OutputTimes[c.row];
  e.AdvisedSteps =
      c.largest > kErrorWarningBound ? AdvisedStepCount(c.largest, m.TimeStepCount, ObservedOrder(m.CalculationMethod)) : 0;
  return EstimateOutcome::Made;
}

}  // namespace kalorvisto::calc3d
