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
#include "calc3d/step_parts3d.h"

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

// The companions' local ratio of errors, the error a companion makes over
// a stretch between two cuts against the error the run makes there, that
// a stretch must reach to be taken with longer steps than the run's; one
// whose parts leave it no nearer one (a stretch the run takes in about one
// part: a table's points a whole step apart) is taken with shorter steps
// instead, at a ratio of kFinerRatio or less. Nearer one the difference of
// the two would be mostly rounding and the run's own swings.
constexpr double kLeastRatio = 1.2;
constexpr double kFinerRatio = 0.5;

// The run's parts (StepParts3D) from one cut to the next: the stretch, and
// the sum over its parts of each part's length to the power order + 1,
// which the error the run makes there grows with (the error of one step of
// a scheme of first order grows with its square, on one smooth piece of
// every course).
struct Stretch {
  double from = 0, to = 0;
  double measure = 0;
};

double Measure(double length, double order) { return order == 1.0 ? length * length : std::pow(length, order + 1); }

// The scale of each row's difference (row 0 unused): the companion's error
// over the run's, less one, over the stretches before the row, each
// stretch's ratio `ratios` weighted by the run's error measure there.
// Stretches of longer and of shorter companion steps count with their
// signs, as their differences add up; the scale is not taken below the
// smallest of them, where the two nearly cancel. A stretch at the ratio
// one (taken in the run's own parts) adds its measure only; a row that
// only such stretches come before has none (0): the companion tells
// nothing of it.
std::vector<double> RowScales(const std::vector<Stretch>& stretches, const std::vector<double>& ratios,
                              const std::vector<double>& rowTimes, double same) {
  std::vector<double> scales(rowTimes.size(), 0.0);
  double weighted = 0, measure = 0, least = HUGE_VAL;
  size_t o = 1;
  for (size_t s = 0; s < stretches.size() && o < rowTimes.size(); ++s) {
    weighted += (ratios[s] - 1.0) * stretches[s].measure;
    measure += stretches[s].measure;
    if (ratios[s] != 1.0) least = std::min(least, std::fabs(ratios[s] - 1.0));
    const bool last = s + 1 == stretches.size();
    for (; o < rowTimes.size() && (last || rowTimes[o] <= stretches[s].to + same); ++o)
      scales[o] = least < HUGE_VAL ? std::max(std::fabs(weighted) / measure, least) : 0.0;
  }
  return scales;
}

// Whether every row of the plan has a scale to divide its difference by.
bool ScalesEveryRow(const CompanionPlan& plan) {
  return std::all_of(plan.scales.begin() + std::min<size_t>(1, plan.scales.size()), plan.scales.end(),
                     [](double scale) { return scale > 0; });
}

// The companion's steps at a step of tEnd / plan.count over each stretch
// of the run's parts between two cuts: in even steps, as many as steps of
// that length take to span it (at least one), so that each row's time lies
// at a step's end and the companion compares there as it is. A stretch
// that so comes to a ratio below kLeastRatio is taken in as many more as
// bring it to kFinerRatio or below, as is every one on a companion of
// shorter steps than the run's (plan.finer); one of plan.asRun in the
// run's own parts, which left a companion before this one out of the
// range. Fills the plan's ends and scales.
void FitEvenSteps(CompanionPlan& plan, int steps, double tEnd) {
  const double h = tEnd / static_cast<double>(plan.count);
  plan.ends.clear();
  plan.ends.reserve(static_cast<size_t>(plan.count) + plan.cuts.size());
  std::vector<Stretch> stretches;
  std::vector<double> ratios, partEnds;
  StepParts3D parts(steps, tEnd, plan.cuts);
  Stretch s;
  plan.runParts = 0;
  for (StepParts3D::Part p; parts.Next(p) && plan.ends.size() <= static_cast<size_t>(kMaxTimeSteps);) {
    ++plan.runParts;
    s.measure += Measure(p.t1 - p.t0, plan.order);
    const bool asRun = std::binary_search(plan.asRun.begin(), plan.asRun.end(), stretches.size());
    if (asRun) partEnds.push_back(p.t1);
    if (!p.atLanding && !p.lastOfRun) continue;
    s.to = p.t1;
    const double length = s.to - s.from;
    auto ratio = [&](int64_t n) { return static_cast<double>(n) * Measure(length / n, plan.order) / s.measure; };
    if (asRun) {
      plan.ends.insert(plan.ends.end(), partEnds.begin(), partEnds.end());
      partEnds.clear();
      ratios.push_back(1.0);
    } else {
      int64_t n = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(length / h - 1e-6)));
      if (plan.finer || ratio(n) < kLeastRatio) {
        // The ratio falls as n^-order.
        const double more = std::ceil(n * std::pow(ratio(n) / kFinerRatio, 1.0 / plan.order) - 1e-9);
        n = std::max(n, static_cast<int64_t>(std::min(more, static_cast<double>(kMaxTimeSteps))));
        while (ratio(n) > kFinerRatio && n < kMaxTimeSteps) ++n;
      }
      ratios.push_back(ratio(n));
      for (int64_t k = 1; k < n && plan.ends.size() <= static_cast<size_t>(kMaxTimeSteps); ++k)
        plan.ends.push_back(s.from + length * static_cast<double>(k) / n);
      plan.ends.push_back(s.to);
    }
    stretches.push_back(s);
    s = Stretch{};
    s.from = p.t1;
  }
  plan.scales = RowScales(stretches, ratios, plan.rowTimes, 1e-9 * tEnd / steps);
}

// An explicit run below one and a half times its stable count has no
// stable count of its own scheme far enough below its own to compare with.
// Its companion takes as many steps as the run, in pairs of uneven length:
// each two of the run's parts in a row within a stretch, of mean length L,
// as a short step of this part of L, then a long one of the rest of 2 L. A
// pair is stable wherever the run's step is (over two steps it damps every
// mode the two even steps damp, the fastest ones at the stability limit
// more), and the error of the explicit scheme, first order, grows with the
// mean square of its steps over the square of their mean: the companion's
// error over a pair of even parts is a quarter more than the run's, and
// their difference, divided by that quarter, is the run's error.
constexpr double kUnevenShortStep = 0.5;
// The long step of a pair passes the explicit scheme's bound of positive
// weights, so that within a pair a node can swing past the range its start
// temperatures and faces span, by up to a third of the fastest mode's
// swing: such a companion checks the range with this margin of its width.
constexpr double kUnevenRangeMargin = 0.5;

// The uneven companion of a run of `steps` steps over tEnd cut at `cuts`:
// the run's parts (StepParts3D) paired within each stretch between two
// cuts; an odd one out last is taken as the run takes it, and a stretch
// the run takes in one part in two halves (the ratio kFinerRatio). Fills
// the plan's ends and scales.
void FitUnevenSteps(CompanionPlan& plan, int steps, double tEnd, const std::vector<double>& cuts) {
  plan.ends.clear();
  plan.ends.reserve(static_cast<size_t>(steps) + cuts.size());
  std::vector<Stretch> stretches;
  std::vector<double> ratios;
  StepParts3D parts(steps, tEnd, cuts);
  Stretch s;
  int partsOfStretch = 0;
  double companion = 0;
  double pending = -1;  // the start of an unpaired part
  plan.runParts = 0;
  for (StepParts3D::Part p; parts.Next(p);) {
    ++plan.runParts;
    s.measure += Measure(p.t1 - p.t0, plan.order);
    ++partsOfStretch;
    // Two parts pair where they are of one length (the two halves beside a
    // landing, two whole steps); a part that finds none is taken as the run
    // takes it.
    if (pending >= 0 && std::fabs((p.t1 - p.t0) - (p.t0 - pending)) > 1e-6 * (p.t1 - p.t0)) {
      plan.ends.push_back(p.t0);
      companion += Measure(p.t0 - pending, plan.order);
      pending = -1;
    }
    if (pending < 0) {
      pending = p.t0;
    } else {
      const double mean = 0.5 * (p.t1 - pending);
      const double shortStep = kUnevenShortStep * mean;
      plan.ends.push_back(pending + shortStep);
      plan.ends.push_back(p.t1);
      companion += Measure(shortStep, plan.order) + Measure(p.t1 - pending - shortStep, plan.order);
      pending = -1;
    }
    if (!p.atLanding && !p.lastOfRun) continue;
    if (pending >= 0) {
      const double length = p.t1 - pending;
      if (partsOfStretch == 1) {
        plan.ends.push_back(pending + 0.5 * length);
        companion += 2 * Measure(0.5 * length, plan.order);
      } else {
        companion += Measure(length, plan.order);
      }
      plan.ends.push_back(p.t1);
      pending = -1;
    }
    s.to = p.t1;
    stretches.push_back(s);
    ratios.push_back(companion / s.measure);
    s = Stretch{};
    s.from = p.t1;
    partsOfStretch = 0;
    companion = 0;
    if (plan.ends.size() > static_cast<size_t>(kMaxTimeSteps)) break;
  }
  plan.scales = RowScales(stretches, ratios, plan.rowTimes, 1e-9 * tEnd / steps);
}

// The companion of a run of `steps` steps (`stable` the explicit scheme's
// stable count, 0 for the implicit ones).
//
// One run, compared with the rows at their own times as it goes: the
// difference scaled by the ratio of the companion's error to the run's
// (Richardson) is the row's error at its time. It lands where the run
// lands, on every output time and every turn of the courses, so that each
// of its steps, as each of the run's, takes one smooth piece of every
// course, and the difference of the two is the run's own error. The ratio
// is taken stretch by stretch from the run's own parts, halves beside the
// landings included: where a table's points lie closer than a step, the
// run takes each interval between them in two halves or a few parts, and
// the companion in one step, at a ratio of its own.
//
// The run's own scheme at about a third of the steps; it costs a third of
// the run. The explicit scheme's own companion needs at least `stable`
// steps, and serves at half the run's steps or fewer; nearer the run's
// count the scaled difference would take the part of the error that sits at
// the stability limit (temperatures that swing about the converged ones at
// the faces) for first order. From one and a half times its stable count
// to twice it, the explicit run's companion is its own scheme at the
// stable count (two thirds of the run or less); below, the uneven one
// (FitUnevenSteps), which costs what the run does. Where the cuts leave no
// companion of two thirds of the run's parts or fewer (a short run with
// many rows), it takes steps of half the run's, shorter than its parts.
CompanionPlan PlanCompanion(const ProblemModel& m, int method, int steps, int stable) {
  const double tEnd = m.OutputTimes[m.OutputTimeCount] * 60.0;
  const bool explicitScheme = method == kMethodExplicit3D;
  CompanionPlan plan;
  plan.method = method;
  int64_t coarser = 0;
  plan.runMethod = method;
  plan.runSteps = steps;
  plan.cuts = LandingTimes3D(m);
  plan.rowTimes.assign(static_cast<size_t>(m.OutputTimeCount) + 1, 0.0);
  for (int o = 1; o <= m.OutputTimeCount; ++o) plan.rowTimes[o] = m.OutputTimes[o] * 60.0;
  plan.order = ObservedOrder(plan.method);
  if (explicitScheme && 3 * static_cast<int64_t>(stable) > 2 * static_cast<int64_t>(steps)) {
    FitUnevenSteps(plan, steps, tEnd, plan.cuts);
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
  plan.count = coarser;
  FitEvenSteps(plan, steps, tEnd);
  if (!atStable && 3 * static_cast<int64_t>(plan.ends.size()) > 2 * plan.runParts) {
    plan.count = std::min<int64_t>(2 * static_cast<int64_t>(steps), kMaxTimeSteps);
    plan.finer = true;
    FitEvenSteps(plan, steps, tEnd);
  }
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

// The companion to try after `failed` left the range in its steps from
// `faultFrom` to `faultTo` [s], `spent` [explicit steps] into the
// estimate; none (no ends) where no safer one is left within kEstimateCost
// of the run's time. First the same scheme at a quarter more steps or
// more, as many as the time left allows: a shorter step swings less far
// past a face's jump or a fast cooling. Then, for a companion of even
// steps, the same one with the stretches between two cuts that those steps
// lie in taken in the run's own parts, which did not leave the range there
// (a Crank-Nicolson sweep of a long step swings past the range just after
// a face's value dropped by hundreds of degrees within a few seconds, which
// the run's shorter steps follow); those stretches add nothing to the
// difference, and count in the scale as such. Then, for an explicit run whose
// companion is not LOD yet, LOD at the failed one's steps or as few as the
// time allows: its sweeps solve each line fully implicitly, so a long step
// damps every swing instead of passing it on. Its error is first order in
// the step as the explicit one's is, but its splitting adds to it, so its
// estimate can come out high (a partly loaded face's table fire: 9 °C for
// a run 0.4 °C off); it comes last. Neither comes nearer the run's step
// than half its steps (the scaled difference would take the run's own
// swings for its error).
CompanionPlan SaferCompanion(const CompanionPlan& failed, double faultFrom, double faultTo, double spent) {
  CompanionPlan next;
  next.runMethod = failed.runMethod;
  next.runSteps = failed.runSteps;
  next.cuts = failed.cuts;
  next.rowTimes = failed.rowTimes;
  next.runParts = failed.runParts;
  const double budget = kEstimateCost * static_cast<double>(failed.runParts) * StepCost(failed.runMethod) - spent;
  const double tEnd = failed.cuts.empty() ? 0.0 : failed.cuts.back();
  const int64_t fewest = std::max(1, failed.runSteps / 2);
  auto affordable = [&](int method) { return static_cast<int64_t>(std::floor(budget / StepCost(method))); };
  // The failed companion with the stretches that hold its fault in the
  // run's own parts, at its count or, for an implicit scheme, at as many
  // fewer as the time allows, down to a fifth of the run's steps.
  auto asRunWhereItFailed = [&]() {
    if (failed.count <= 0) return false;
    next.method = failed.method;
    next.order = failed.order;
    next.finer = failed.finer;
    next.asRun = failed.asRun;
    // The stretches (counted from 0) that hold the steps from faultFrom to
    // faultTo: the first whose end lies past faultFrom to the first whose
    // end reaches faultTo.
    const double same = 1e-9 * tEnd / std::max(1, failed.runSteps);
    const auto first = std::upper_bound(failed.cuts.begin(), failed.cuts.end(), faultFrom + same);
    const auto last = std::lower_bound(failed.cuts.begin(), failed.cuts.end(), faultTo - same);
    const size_t had = next.asRun.size();
    for (auto c = first; c <= last && c != failed.cuts.end(); ++c) {
      const size_t index = static_cast<size_t>(c - failed.cuts.begin());
      if (!std::binary_search(next.asRun.begin(), next.asRun.end(), index)) next.asRun.push_back(index);
    }
    if (next.asRun.size() == had) return false;
    std::sort(next.asRun.begin(), next.asRun.end());
    const int64_t least = failed.method == kMethodExplicit3D ? failed.count : (failed.runSteps + 4) / 5;
    for (int64_t c = failed.count; c >= least && c > 0;) {
      next.count = c;
      FitEvenSteps(next, failed.runSteps, tEnd);
      const int64_t over = static_cast<int64_t>(next.ends.size()) - affordable(next.method);
      if (over <= 0) return ScalesEveryRow(next);
      c -= over;
    }
    return false;
  };
  auto plan = [&](int method, int64_t least) {
    next.order = ObservedOrder(method);
    // The count whose steps, cut at the rows, the time still allows: each
    // try fewer by as many as the last one's steps passed it.
    for (int64_t c = std::min<int64_t>(affordable(method), fewest); c >= least && c > 0;) {
      next.count = c;
      FitEvenSteps(next, failed.runSteps, tEnd);
      const int64_t over = static_cast<int64_t>(next.ends.size()) - affordable(method);
      if (over > 0) {
        c -= over;
        continue;
      }
      next.method = method;
      return true;
    }
    return false;
  };
  const int64_t had = failed.TotalSteps();
  if (plan(failed.method, had + (had + 3) / 4)) return next;
  next.asRun.clear();
  if (asRunWhereItFailed()) return next;
  next.asRun.clear();
  next.finer = false;
  if (failed.runMethod == kMethodExplicit3D && failed.method != kMethodLOD) {
    // LOD at the failed companion's steps where the time allows, else at
    // as many as it allows.
    next.order = ObservedOrder(kMethodLOD);
    next.count = std::max<int64_t>(had, 1);
    FitEvenSteps(next, failed.runSteps, tEnd);
    if (static_cast<int64_t>(next.ends.size()) <= affordable(kMethodLOD)) {
      next.method = kMethodLOD;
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
  RowComparison comparison(rows);
  int o = 1;
  int64_t node = 0;
  bool failed = false;
  for (size_t n = 0; n < ends.size() && !failed; ++n) {
    if (!step(static_cast<int>(n))) return Attempt::Stopped;
    taken = static_cast<int>(n) + 1;
    const double from = n == 0 ? 0.0 : ends[n - 1];
    failed = RunStep(c, from, ends[n], n == 0, n + 1 == ends.size(), node) != 0;
    for (; !failed && o <= nOut && (o == nOut ? n + 1 == ends.size() : m.OutputTimes[o] * 60.0 <= ends[n] + same);
         ++o)
      comparison.Compare(o, c.N, [T = c.T.data(), scale = plan.scales[o]](int64_t p, double row) {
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
    // The implicit schemes find a step's fault at the start of the next.
    const int last = std::max(taken, 1) - 1;
    const double faultTo = tried.ends[static_cast<size_t>(last)];
    const double faultFrom = last >= 2 ? tried.ends[static_cast<size_t>(last - 2)] : 0.0;
    tried = SaferCompanion(tried, faultFrom, faultTo, spent);
  }
  return EstimateOutcome::NotMade;
}

}  // namespace kalorvisto::calc3d
