#pragma once
// The estimate every 3D run makes of how far its temperatures may lie from
// the converged ones for its time step, on the same mesh (see
// ErrorEstimateSteps3D in calc3d.h): the companion runs it plans from the
// run's input, and the companions themselves, run after the main run and
// compared with its rows. Not part of the public interface: only the calc3d
// sources and their tests include it.
#include <functional>

#include "calc3d/run3d.h"
#include "shell/model.h"

namespace kalorvisto::calc3d {

// The companion runs that estimate the error of a run of `steps` steps: one
// run of `steps` steps of the scheme `method`, at the order of convergence
// `order`; or, where `pair` is set, two runs of the fully implicit LOD
// sweeps at `coarserSteps` and twice as many even steps, each with its steps
// cut at every output time and every turn of a course, whose extrapolation
// stands for the converged temperatures.
struct CompanionPlan {
  int steps = 0;  // 0: no estimate can be made
  double order = 1;
  int method = 0;
  bool pair = false;
  int coarserSteps = 0;
  // The steps of all companions of the problem `m` together.
  int TotalSteps(const ProblemModel& m) const;
};

// The companions of a run of the problem `m` (its scheme, step count,
// output times and courses), built as `r` (whose mesh gives the explicit
// scheme's stable count).
CompanionPlan PlanErrorEstimate3D(const ProblemModel& m, const Run3D& r);

// What running the companions came to.
enum class EstimateOutcome { Made, NotMade, Stopped };

// Runs the companions of `plan` for a finished run of the problem `m` whose
// rows are `rows`, and on Made fills `e`. `step` is called before every
// companion step and returns false when the run is to stop (Stopped). A
// companion that leaves the range leaves the estimate unmade (NotMade); the
// companions write no result and show no message.
EstimateOutcome EstimateError3D(const ProblemModel& m, const CompanionPlan& plan, const TPlotTempArray& rows,
                                const std::function<bool()>& step, RunErrorEstimate& e);

}  // namespace kalorvisto::calc3d
