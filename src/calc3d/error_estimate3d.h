#pragma once
// The estimate every 3D run makes of how far its temperatures may lie from
// the converged ones for its time step, on the same mesh (see
// ErrorEstimateSteps3D in calc3d.h): the companion run it plans from the
// run's input, and the companion itself, run after the main run and
// compared with its rows. Not part of the public interface: only the calc3d
// sources and their tests include it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "calc3d/run3d.h"
#include "shell/model.h"

namespace kalorvisto::calc3d {

// The companion run that estimates the error of a run: the scheme `method`,
// at the order of convergence `order`, its steps ending at `ends` [s] (in
// order, the run's end time last; empty: no estimate can be made). Where it
// leaves the range, a safer one is planned from the run's scheme, step
// count and parts and the times the companion's steps are cut at, as far
// as the estimate's time allows.
struct CompanionPlan {
  int method = 0;
  double order = 1;
  std::vector<double> ends;
  // The companion's error over the run's, less one, that each row's
  // difference is divided by (row 0 unused).
  std::vector<double> scales;
  double rangeMargin = Run3D::kRangeMargin;
  int runMethod = 0;
  int runSteps = 0;
  int64_t runParts = 0;  // the parts the run takes its steps in (StepParts3D)
  std::vector<double> cuts;
  std::vector<double> rowTimes;  // the output times [s] (row 0 unused)
  // A companion of even steps: their count over the run's time, whether
  // they are shorter than the run's, and the stretches between two cuts
  // (counted from 0, ascending) it takes in the run's own parts.
  int64_t count = 0;
  bool finer = false;
  std::vector<size_t> asRun;
  int TotalSteps() const { return static_cast<int>(ends.size()); }
};

// The companion of a run of the problem `m` (its scheme, step count,
// output times and courses), built as `r` (whose mesh gives the explicit
// scheme's stable count).
CompanionPlan PlanErrorEstimate3D(const ProblemModel& m, const Run3D& r);

// What running the companion came to.
enum class EstimateOutcome { Made, NotMade, Stopped };

// Runs the companion of `plan` for a finished run of the problem `m` whose
// rows are `rows` (row 0 is not read), and on Made fills `e`. `step` is
// called before every companion step with the part of the estimate done so
// far (0 at the first, rising to below 1) and returns false when the run is
// to stop (Stopped). A companion that leaves the range is followed by a
// safer one (more steps of its scheme, the same with the stretches where it
// left the range in the run's own parts, or for an explicit run the LOD
// scheme) while the estimate's time stays within kEstimateCost of the
// run's; where none is left the estimate stays unmade (NotMade). The
// companions write no result and show no message.
EstimateOutcome EstimateError3D(const ProblemModel& m, const CompanionPlan& plan, const TPlotTempArray& rows,
                                const std::function<bool(double)>& step, RunErrorEstimate& e);

// The most the companions may cost, as a part of the run's own time.
constexpr double kEstimateCost = 0.5;

}  // namespace kalorvisto::calc3d
