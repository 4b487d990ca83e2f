#pragma once
// How far the temperatures of a 1D run may lie from the converged solution
// of the same problem, for its time step and the mesh that step gives. Two
// companion runs of the same scheme judge it: one on a mesh with half the
// intervals per layer and the same step (the place error), one on that mesh
// with twice the step (the time error); their differences, scaled by the
// orders of the scheme, give each node's error at each output row (all
// three runs land on the output times). The part
// of the error the layer tables make where they bend or rise steeply
// between two nodes, which falls with no such order, is found from the
// tables themselves on each run's rows and taken apart.
#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "platform/progress.h"
#include "shell/model.h"

namespace kalorvisto {

// The share of a run's progress its own steps take; the companions take
// the rest (their cost is about 0.5 and 0.25 of the run's).
constexpr double kMainRunShare1D = 1.0 / 1.75;

// A progress that passes a part of the whole on: fractions 0..1 of its own
// become offset + share·fraction of the base's. Only the part at offset 0
// passes the estimate of the total duration on (the run itself makes it).
class ScaledProgress : public CalculationProgress {
 public:
  ScaledProgress(CalculationProgress& base, double offset, double share)
      : base_(base), offset_(offset), share_(share) {}
  void Step(double fractionDone) override { base_.Step(offset_ + share_ * fractionDone); }
  void EstimateTotalDuration(double fractionDone) override {
    if (offset_ == 0.0) base_.EstimateTotalDuration(share_ * fractionDone);
  }

 private:
  CalculationProgress& base_;
  double offset_, share_;
};

// After a finished run of `scheme` on problem m (its rows in
// m.Temperatures1D, taken at `rowTimes`): runs the companions, each on a
// copy of m's input, and fills m.ErrorEstimate1D, with a step count that
// brings it under kErrorWarningBound where it passes it. Nothing else of m
// changes; the estimate stays invalid where a companion diverged or the user
// stopped it (m.StopRequested, which the companions follow).
void EstimateRunError1D(ProblemModel& m, Scheme1D scheme, const RowTimes1D& rowTimes,
                        CalculationProgress& progress);

// The estimate problem m (without m: the model) would have with `steps`
// time steps, found on the side: no message, nothing of m changed. Invalid
// where such a run would be refused or would take more than
// `largestNodeSteps` node steps (nodes times steps).
RunErrorEstimate EstimateErrorAtCount1D(const ProblemModel& m, Scheme1D scheme, int steps,
                                        double largestNodeSteps = 1e300);
RunErrorEstimate EstimateErrorAtCount1D(Scheme1D scheme, int steps, double largestNodeSteps = 1e300);

// A step count from `steps` whose run is, by the same estimate, within
// kErrorWarningBound (explicit: and stable), searched from `steps` up with
// trial estimates. Where the trials the Advice can wait for end before one
// is found, the count the last trial's estimate predicts, as a run's warning
// names one. 0 when not even `steps` can be tried; kStepsBeyondRange when
// the estimate asks for more steps than a run may take (or than the
// explicit scheme can take at all). `tried` (where given) says whether a
// trial holds the count within the bound. Problem m is left as it is.
constexpr int kStepsBeyondRange = -1;
int StepsWithinWarningBound1D(const ProblemModel& m, Scheme1D scheme, int steps, bool* tried = nullptr);

// The message a run says at its end when its estimate passes the bound.
std::string ErrorWarning1D(const RunErrorEstimate& e);

}  // namespace kalorvisto
