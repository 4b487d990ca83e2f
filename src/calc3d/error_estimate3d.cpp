// The 3D run's estimate of its error: the plan of its companion run and
// the companion itself, compared with the main run's rows.
#include "calc3d/error_estimate3d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "calc1d/advised_steps.h"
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

// The estimate the advised count aims at: half the warning bound, for where
// a course jumps the part of the error that the jump's place between two
// steps makes does not fall evenly with the step.
constexpr double kAdviceTarget3D = 0.5 * kErrorWarningBound;

// An explicit run below twice its stable count takes a Douglas-Gunn
// companion of about this fraction of its steps ...
constexpr int kOtherSchemeDivisor = 15;
// ... and at least this many (or half the run's steps): a short run costs
// little, and Crank-Nicolson steps much longer than that swing past an
// imposed face's jump and leave the range.
constexpr int kFewestOtherSchemeSteps = 50;

// The times [s] at which the courses of the faces jump or turn, within the
// run's time, in order.
std::vector<double> CourseTurns(const ProblemModel& m) {
  const double tEnd = m.OutputTimes[m.OutputTimeCount] * 60.0;
  const BoundaryCourseOptions options = CourseOptions3D(m);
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

// The time [s] of the row stored after step `rowStep` of a run of `steps`
// steps that ends at tEnd [s]: the end time itself after the last step.
double RowTime(int rowStep, int steps, double tEnd) {
  return rowStep == steps ? tEnd : static_cast<double>(rowStep) / steps * tEnd;
}

// The ends [s], in order, of the steps of a companion: the time from one cut
// to the next (`cuts` in order, within the run, the end time among them) in
// steps of even length, as many as steps of tEnd / `coarser` take to span
// it (at least one). Each row's time so lies at a step's end: the
// companion compares there as it is.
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

// The times a companion cuts its steps at, for a run of `steps` steps whose
// rows are stored after `rowStep`: each row's own time (the end of the step
// that stores it) and the output time of a row that stands after it; in
// order, the end time last. Not the turns of the courses: the run's steps
// pass them where their grid puts them, and what that costs falls with the
// step only where the companion's grid puts them alike.
std::vector<double> CompanionCuts(const ProblemModel& m, int steps, const std::vector<int>& rowStep) {
  const double tEnd = m.OutputTimes[m.OutputTimeCount] * 60.0;
  std::vector<double> cuts;
  for (size_t o = 1; o < rowStep.size(); ++o) {
    const double at = RowTime(rowStep[o], steps, tEnd);
    cuts.push_back(at);
    if (m.OutputTimes[o] * 60.0 < at) cuts.push_back(m.OutputTimes[o] * 60.0);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

// The companion of a run of `steps` steps (`stable` the explicit scheme's
// stable count, 0 for the implicit ones).
//
// One run, compared with the rows at their own times as it goes: the
// difference scaled by the ratio of the steps at the scheme's order
// (Richardson) is the row's error at its time; a row that stands after its
// output time adds the companion's own change from the one time to the
// other. Its steps end at every row's own time and the output time of a
// row that stands after it: one that passed a row's time inside a step
// would interpolate, and where the temperatures turn within that step (a
// course that ends, a face that jumps) the interpolation, not the step,
// would make most of the difference.
//
// The run's own scheme at about a third of the steps (a count whose even
// steps end at every row's time, and where one exists at every turn of the
// courses, goes first, the nearest to a third first); it costs a third of
// the run. The explicit scheme's own companion needs at least `stable`
// steps, and only serves at half the run's steps or fewer: nearer the
// run's count the scaled difference takes the part of the error that sits
// at the stability limit (temperatures that swing about the converged ones
// at the faces) for first order. Below twice its stable count the explicit
// run takes Douglas-Gunn at about a fifteenth of its steps instead, which is
// stable at any step and takes the imposed values and the lagged
// properties at the step's start as the explicit step does: its error at
// fifteen times the step is, as the explicit one's, first order in the step
// (a Douglas-Gunn step costs some four to five explicit ones, so it costs
// some 0.3 of the run; with its heat capacity looked up and the start row's
// memory lent to it, its arrays take about what the explicit run's do). Where the cuts leave no companion of two thirds of the
// run's steps or fewer (a short run with many rows), it takes twice the
// run's steps.
CompanionPlan PlanCompanion(const ProblemModel& m, int method, int steps, int stable) {
  const std::vector<int> rowStep = RowSteps(m, steps);
  const std::vector<double> turns = CourseTurns(m);
  const double tEnd = m.OutputTimes[m.OutputTimeCount] * 60.0;
  const bool explicitScheme = method == kMethodExplicit3D;
  CompanionPlan plan;
  plan.method = method;
  int64_t coarser = 0;
  if (explicitScheme && static_cast<int64_t>(stable) * 2 > steps) {
    plan.method = kMethodDouglasGunn;
    coarser = std::max(steps / kOtherSchemeDivisor, std::min(kFewestOtherSchemeSteps, std::max(steps / 2, 1)));
  } else {
    const int64_t lowest = std::max<int64_t>({stable, (steps + 4) / 5, 1});
    const int64_t highest = static_cast<int64_t>(steps) * (explicitScheme ? 1 : 2) / (explicitScheme ? 2 : 3);
    coarser = std::clamp<int64_t>(steps / 3, lowest, std::max(lowest, highest));
    if (RowsAtTheirTimes(m, steps, rowStep))
      for (const std::vector<double>& at : {turns, std::vector<double>{}}) {
        if (const int c = AlignedCount(coarser, lowest, highest, steps, rowStep, at, tEnd); c > 0) {
          coarser = c;
          break;
        }
        if (turns.empty()) break;
      }
  }
  plan.order = ObservedOrder(plan.method);
  plan.runMethod = method;
  plan.runSteps = steps;
  plan.cuts = CompanionCuts(m, steps, rowStep);
  plan.ends = CompanionStepEnds(static_cast<int>(coarser), tEnd, plan.cuts, 1);
  if (3 * static_cast<int64_t>(plan.ends.size()) > 2 * static_cast<int64_t>(steps))
    plan.ends = CompanionStepEnds(static_cast<int>(std::min<int64_t>(2 * static_cast<int64_t>(steps), kMaxTimeSteps)),
                                  tEnd, plan.cuts, 1);
  if (plan.ends.size() > static_cast<size_t>(kMaxTimeSteps)) plan.ends.clear();
  return plan;
}

// The time of a step of a scheme against an explicit step on the same mesh,
// as the benchmark takes them on a block of a million nodes on one thread
// (an explicit step 4.5-5 ms, a Douglas-Gunn one 17-28 ms, a LOD one 15-20
// ms): what the estimate's time is counted in.
double StepCost(int method) {
  if (method == kMethodDouglasGunn) return 5.0;
  if (method == kMethodLOD) return 4.0;
  return 1.0;
}

// The companion to try after `failed` left the range, `spent` [explicit
// steps] into the estimate; none (no ends) where no safer one is left
// within kEstimateCost of the run's time. First the same scheme at a
// quarter more steps or more, as many as the time left allows: a shorter
// step swings less far past a face's jump or a fast cooling. Then, for an
// explicit run whose companion is not LOD yet, LOD at the failed one's
// steps or as few as the time allows: its sweeps solve each line fully
// implicitly, so a long step damps every swing instead of passing it on.
// Its error is first order in the step as the explicit one's is, but its
// splitting adds to it, so its estimate can come out high (a partly loaded
// face's table fire: 9 °C for a run 0.4 °C off); it comes last.
// Neither comes nearer the run's step than half its steps (the scaled
// difference would take the run's own swings for its error).
CompanionPlan SaferCompanion(const CompanionPlan& failed, double spent) {
  CompanionPlan next;
  next.runMethod = failed.runMethod;
  next.runSteps = failed.runSteps;
  next.cuts = failed.cuts;
  const double budget = kEstimateCost * failed.runSteps * StepCost(failed.runMethod) - spent;
  const double tEnd = failed.cuts.empty() ? 0.0 : failed.cuts.back();
  const int64_t fewest = std::max(1, failed.runSteps / 2);
  auto plan = [&](int method, int64_t least) {
    const int64_t affordable = static_cast<int64_t>(std::floor(budget / StepCost(method)));
    // The count whose steps, cut at the rows, the time still allows.
    for (int64_t c = std::min<int64_t>(affordable, fewest); c >= least && c > 0; c = c * 9 / 10) {
      std::vector<double> ends = CompanionStepEnds(static_cast<int>(c), tEnd, failed.cuts, 1);
      if (static_cast<double>(ends.size()) * StepCost(method) > budget) continue;
      next.method = method;
      next.order = ObservedOrder(method);
      next.ends = std::move(ends);
      return true;
    }
    return false;
  };
  const int64_t had = failed.TotalSteps();
  if (plan(failed.method, had + (had + 3) / 4)) return next;
  if (failed.runMethod == kMethodExplicit3D && failed.method != kMethodLOD) {
    // LOD at the failed companion's steps where the time allows, else at
    // as many as it allows.
    std::vector<double> ends = CompanionStepEnds(static_cast<int>(std::max<int64_t>(had, 1)), tEnd, failed.cuts, 1);
    if (static_cast<double>(ends.size()) * StepCost(kMethodLOD) <= budget) {
      next.method = kMethodLOD;
      next.order = ObservedOrder(kMethodLOD);
      next.ends = std::move(ends);
      return next;
    }
    if (plan(kMethodLOD, 1)) return next;
  }
  return {};
}

// The largest difference between the main run's rows and what its
// companion gives at the rows' times, with its node and row.
class RowComparison {
 public:
  explicit RowComparison(const TPlotTempArray& rows) : rows_(rows) {}

  // Row o against error(p, row o's value at p), the row's error at node p,
  // at every node p of the N.
  template <class Error>
  void Compare(int o, int64_t N, const Error& error) {
    const double* main = rows_[o].data();
    std::mutex mutex;
    ParallelFor(1, N + 1, N, [&](int64_t b, int64_t e) {
      double best = -1;
      int64_t at = 0;
      for (int64_t p = b; p < e; ++p) {
        const double diff = std::fabs(error(p, main[p]));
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

// One step of a run from t0 to t1 [s], the first of the run when `first`
// and its last when `last`, as RunStep takes a step of even length: after
// it T holds the temperatures at t1 and Tnew those at t0.
int StepBetween(Run3D& r, double t0, double t1, bool first, bool last, int64_t& node) {
  r.t = t0;
  r.dt = t1 - t0;
  if (r.method == kMethodExplicit3D) {
    ExplicitStep(r);
    node = r.stepFaultNode;
    return r.stepFault;
  }
  if (const int fault = first ? NodeLoop(r, true, node) : r.TakeFault(node)) return fault;
  r.lookAhead = !last;
  if (r.method == kMethodLOD) LodStep(r);
  else DouglasGunnStep(r);
  return 0;
}

}  // namespace

CompanionPlan PlanErrorEstimate3D(const ProblemModel& m, const Run3D& r) {
  const int stable = r.method == kMethodExplicit3D ? StableSteps(r) : 0;
  return PlanCompanion(m, r.method, m.TimeStepCount, stable);
}

namespace {

// What one companion came to: Failed where it left the range, after
// `taken` steps.
enum class Attempt { Made, Failed, Stopped };

Attempt RunCompanion(const ProblemModel& m, const CompanionPlan& plan, const TPlotTempArray& rows,
                     const std::function<bool(int)>& step, RunErrorEstimate& e, int& taken) {
  const std::vector<double>& ends = plan.ends;
  taken = 0;
  const int nOut = m.OutputTimeCount;
  const int steps = m.TimeStepCount;
  const double tEnd = m.OutputTimes[nOut] * 60.0;
  const std::vector<int> rowStep = RowSteps(m, steps);
  Run3D c;
  BuildRun(c, static_cast<int>(ends.size()), plan.method);
  c.rcLookedUp = c.method == kMethodDouglasGunn;
  StartRun(c, m.Data3D, nullptr);
  const double ratio = static_cast<double>(steps) / static_cast<double>(ends.size());
  const double scale = std::fabs(std::pow(ratio, plan.order) - 1.0);
  RowComparison comparison(rows);
  int o = 1;
  int64_t node = 0;
  bool failed = false;
  for (size_t n = 0; n < ends.size() && !failed; ++n) {
    if (!step(static_cast<int>(n))) return Attempt::Stopped;
    taken = static_cast<int>(n) + 1;
    const double from = n == 0 ? 0.0 : ends[n - 1];
    failed = StepBetween(c, from, ends[n], n == 0, n + 1 == ends.size(), node) != 0;
    while (!failed && o <= nOut && RowTime(rowStep[o], steps, tEnd) == ends[n]) {
      // The row's lateness, as a part of the companion's last step: the
      // whole of it where that step starts at the output time (or, where
      // another row's output time cuts in between, in proportion).
      const double late = std::max(0.0, ends[n] - m.OutputTimes[o] * 60.0) / (ends[n] - from);
      // An imposed node holds its face's value at the start of the step:
      // the companion's, where its step starts at the output time, is the
      // converged value there, and the row's own its error.
      const bool imposedAtTime = late > 0 && from == m.OutputTimes[o] * 60.0;
      comparison.Compare(o++, c.N,
                         [T = c.T.data(), S = c.Tnew.data(), F = c.fixed.data(), scale, late, imposedAtTime](
                             int64_t p, double row) {
                           if (imposedAtTime && F[p]) return row - T[p];
                           return kEstimateMargin * (T[p] - row) / scale + late * (T[p] - S[p]);
                         });
    }
  }
  failed = failed || EndFault(c, node) != 0 || comparison.compared != nOut;
  if (failed || !std::isfinite(comparison.largest)) return Attempt::Failed;
  e = RunErrorEstimate{};
  e.Valid = true;
  e.Largest = comparison.largest;
  e.Node = static_cast<int>(comparison.node);
  e.OutputRow = comparison.row;
  e.TimeMinutes = m.OutputTimes[comparison.row];
  e.AdvisedSteps = e.Largest > kErrorWarningBound
                       ? AdvisedStepCount(steps, e.Largest, kAdviceTarget3D, ObservedOrder(m.CalculationMethod))
                       : 0;
  return Attempt::Made;
}

}  // namespace

EstimateOutcome EstimateError3D(const ProblemModel& m, const CompanionPlan& plan, const TPlotTempArray& rows,
                                const std::function<bool(double)>& step, RunErrorEstimate& e) {
  CompanionPlan tried = plan;
  double spent = 0;  // [explicit steps]
  double done = 0;   // the part of the estimate's progress behind it
  while (!tried.ends.empty()) {
    const double total = tried.TotalSteps();
    int taken = 0;
    const Attempt a = RunCompanion(
        m, tried, rows, [&](int n) { return step(done + (1.0 - done) * n / total); }, e, taken);
    if (a == Attempt::Made) return EstimateOutcome::Made;
    if (a == Attempt::Stopped) return EstimateOutcome::Stopped;
    spent += taken * StepCost(tried.method);
    done += (1.0 - done) * taken / total;
    tried = SaferCompanion(tried, spent);
  }
  return EstimateOutcome::NotMade;
}

}  // namespace kalorvisto::calc3d
