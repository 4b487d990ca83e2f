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
// (fire courses with kinks and jumps, properties lagged by a step,
// radiation): every scheme, Douglas-Gunn too, converges at first order
// there, and the estimate at first order meets the true error to a percent
// from 1000 steps on.
double ObservedOrder(int method) {
  (void)method;
  return 1.0;
}

// The margin on the scaled difference: shortly after a course's jump the
// error falls more slowly with the step at first than the order says.
constexpr double kEstimateMargin = 1.5;

// The estimate the advised count aims at: half the warning bound, for where
// a course jumps the part of the error that the jump's place between two
// steps makes does not fall evenly with the step.
constexpr double kAdviceTarget3D = 0.5 * kErrorWarningBound;

// An explicit run below one and a half times its stable count has no
// stable count of its own scheme far enough below its own to compare with.
// Its companion takes as many steps as the run, in pairs of uneven length:
// a short step of this part of the run's step, then a long one of the rest
// of two. A pair is stable wherever the run's step is (over two steps it
// damps every mode the two even steps damp, the fastest ones at the
// stability limit more), and the error of the explicit scheme, first order,
// grows with the mean square of its steps over the square of their mean:
// the companion's error is a quarter more than the run's, and its
// difference from the run, divided by that quarter, is the run's error.
constexpr double kUnevenShortStep = 0.5;
// The long step of a pair passes the explicit scheme's bound of positive
// weights, so that within a pair a node can swing past the range its start
// temperatures and faces span, by up to a third of the fastest mode's
// swing: such a companion checks the range with this margin of its width.
constexpr double kUnevenRangeMargin = 0.5;

// The ends [s] of the uneven companion of a run of `steps` steps over tEnd
// cut at `cuts`: each piece from one cut to the next in the run's even
// steps, as many as steps of tEnd / steps take to span it, taken as pairs
// of a short and a long step (an odd one out last, even). `scale` receives
// the companion's error over the run's, less one.
std::vector<double> UnevenStepEnds(int steps, double tEnd, const std::vector<double>& cuts, double& scale) {
  std::vector<double> ends;
  ends.reserve(static_cast<size_t>(steps) + cuts.size());
  const double h = tEnd / steps;
  double from = 0, squares = 0, even = 0;
  for (double to : cuts) {
    const int n = std::max(1, static_cast<int>(std::ceil((to - from) / h - 1e-6)));
    const double L = (to - from) / n;
    double t = from;
    for (int k = 0; k < n; ++k) {
      const bool paired = k + 1 < n || n % 2 == 0;
      const double length = !paired ? L : k % 2 == 0 ? kUnevenShortStep * L : (2.0 - kUnevenShortStep) * L;
      t = k + 1 == n ? to : t + length;
      ends.push_back(t);
      squares += length * length;
      even += length * L;
    }
    from = to;
  }
  scale = even > 0 ? squares / even - 1.0 : 0.0;
  return ends;
}

// The ends [s], in order, of the steps of a companion: the time from one cut
// to the next (`cuts` in order, within the run, the end time among them) in
// steps of even length, as many as steps of tEnd / `coarser` take to span
// it (at least one). Each row's time so lies at a step's end: the
// companion compares there as it is.
std::vector<double> CompanionStepEnds(int coarser, double tEnd, const std::vector<double>& cuts) {
  std::vector<double> ends;
  ends.reserve(static_cast<size_t>(coarser) + cuts.size());
  const double h = tEnd / coarser;
  double from = 0;
  for (double to : cuts) {
    const int n = std::max(1, static_cast<int>(std::ceil((to - from) / h - 1e-6)));
    for (int k = 1; k < n; ++k) ends.push_back(from + (to - from) * k / n);
    ends.push_back(to);
    from = to;
  }
  return ends;
}

// The companion of a run of `steps` steps (`stable` the explicit scheme's
// stable count, 0 for the implicit ones).
//
// One run, compared with the rows at their own times as it goes: the
// difference scaled by the ratio of the steps at the scheme's order
// (Richardson) is the row's error at its time. It lands where the run
// lands, on every output time and every turn of the courses, so that each
// of its steps, as each of the run's, takes one smooth piece of every
// course, and the difference of the two is the run's own error.
//
// The run's own scheme at about a third of the steps; it costs a third of
// the run. The explicit scheme's own companion needs at least `stable`
// steps, and serves at half the run's steps or fewer; nearer the run's
// count the scaled difference would take the part of the error that sits at
// the stability limit (temperatures that swing about the converged ones at
// the faces) for first order. From one and a half times its stable count
// to twice it, the explicit run's companion is its own scheme at the
// stable count (two thirds of the run or less); below, the uneven one
// (UnevenStepEnds), which costs what the run does. Where the cuts leave no
// companion of two thirds of the run's steps or fewer (a short run with
// many rows), it takes twice the run's steps.
CompanionPlan PlanCompanion(const ProblemModel& m, int method, int steps, int stable) {
  const double tEnd = m.OutputTimes[m.OutputTimeCount] * 60.0;
  const bool explicitScheme = method == kMethodExplicit3D;
  CompanionPlan plan;
  plan.method = method;
  int64_t coarser = 0;
  plan.runMethod = method;
  plan.runSteps = steps;
  plan.cuts = LandingTimes3D(m);
  plan.order = ObservedOrder(plan.method);
  if (explicitScheme && 3 * static_cast<int64_t>(stable) > 2 * static_cast<int64_t>(steps)) {
    plan.ends = UnevenStepEnds(steps, tEnd, plan.cuts, plan.scale);
    plan.rangeMargin = kUnevenRangeMargin;
    if (plan.ends.size() > static_cast<size_t>(kMaxTimeSteps)) plan.ends.clear();
    return plan;
  }
  const bool atStable = explicitScheme && 2 * static_cast<int64_t>(stable) > steps;
  if (atStable) {
    coarser = stable;
  } else {
    const int64_t lowest = std::max<int64_t>({stable, (steps + 4) / 5, 1});
    const int64_t highest = static_cast<int64_t>(steps) * (explicitScheme ? 1 : 2) / (explicitScheme ? 2 : 3);
    coarser = std::clamp<int64_t>(steps / 3, lowest, std::max(lowest, highest));
  }
  plan.ends = CompanionStepEnds(static_cast<int>(coarser), tEnd, plan.cuts);
  if (!atStable && 3 * static_cast<int64_t>(plan.ends.size()) > 2 * static_cast<int64_t>(steps))
    plan.ends = CompanionStepEnds(static_cast<int>(std::min<int64_t>(2 * static_cast<int64_t>(steps), kMaxTimeSteps)),
                                  tEnd, plan.cuts);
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
      std::vector<double> ends = CompanionStepEnds(static_cast<int>(c), tEnd, failed.cuts);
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
    std::vector<double> ends = CompanionStepEnds(static_cast<int>(std::max<int64_t>(had, 1)), tEnd, failed.cuts);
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
  const double same = 1e-9 * m.OutputTimes[nOut] * 60.0 / std::max(steps, 1);
  Run3D c;
  BuildRun(c, static_cast<int>(ends.size()), plan.method);
  c.rcLookedUp = c.method == kMethodDouglasGunn;
  c.rangeMargin = plan.rangeMargin;
  c.SetCheckRange();
  StartRun(c, m.Data3D, nullptr);
  const double ratio = static_cast<double>(steps) / static_cast<double>(ends.size());
  const double scale = plan.scale > 0 ? plan.scale : std::fabs(std::pow(ratio, plan.order) - 1.0);
  RowComparison comparison(rows);
  int o = 1;
  int64_t node = 0;
  bool failed = false;
  for (size_t n = 0; n < ends.size() && !failed; ++n) {
    if (!step(static_cast<int>(n))) return Attempt::Stopped;
    taken = static_cast<int>(n) + 1;
    const double from = n == 0 ? 0.0 : ends[n - 1];
    failed = RunStep(c, from, ends[n], n == 0, n + 1 == ends.size(), node) != 0;
    while (!failed && o <= nOut && (o == nOut ? n + 1 == ends.size() : m.OutputTimes[o] * 60.0 <= ends[n] + same))
      comparison.Compare(o++, c.N, [T = c.T.data(), scale](int64_t p, double row) {
        return kEstimateMargin * (T[p] - row) / scale;
      });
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
