#pragma once
// The plain parts of the control quantities: the estimate of the number of
// time steps a run needs, and the generator of output times at a fixed
// interval. The form shows their results and messages.
#include <optional>
#include <vector>

#include "calc1d/explicit_stability.h"

namespace kalorvisto {

struct TimeStepAdviceResult {
  int Steps = 0;      // the estimate (NTotaalTijdstappenSchatting)
  bool Fout = false;  // the explicit estimate reached 25,000,000 steps, or no count serves
  // Where no count serves the explicit run for another reason (the mesh of
  // every stable count passes the node limit, a temperature out of range):
  // what the run's refusal says (ExplicitRefusal), which the estimate window
  // shows in place of its warning about the step limit.
  std::optional<ExplicitStability> NoCountServes;
  // The count is within kErrorWarningBound by the run's own error estimate
  // (1D: found by its trial estimates, or what the last trial predicts).
  bool WithinErrorBound = false;
  // Within the bound as the last trial predicts it: a trial at the count
  // itself would take too long to wait for.
  bool Predicted = false;
};

// The fewest time steps the control form takes: the 1D Advice names no
// count below it.
constexpr int kLeastAdvisedSteps = 1000;
// What the explicit 1D Advice says of a count within the bound (%1 the
// bound [°C]).
constexpr int kTxtExplicitAdviceWithinBound = 6010;
// ... and of a count predicted to be within it, not tried (%1 the bound).
constexpr int kTxtExplicitAdvicePredictedWithinBound = 7000;

// The estimate for the model's method (1D explicit: ExplicitTimeStepAdvice;
// otherwise round(t_last·60)·5 in 1D and ·2 in 3D, t_last the last output
// time). The caller has checked that the first output time is above 0.
TimeStepAdviceResult TimeStepAdvice();

// The 1D explicit estimate, by the run's own rule: a trial step of EndTime
// over the present number of time steps (1000 when there are none) gives the
// run's layer mesh (at least 2 place steps per layer, air in a cavity, no
// nodes of a radiation-only cavity); the largest step at which every node of
// the layers within the node limit keeps its stability limit
// (explicit_stability.h) gives the count up to the last output time. A count
// the run would refuse on its own mesh becomes the smallest it takes; more
// than 25,000,000 sets Fout, and so does a count whose mesh passes the node
// limit, with the run's refusal. Writes nothing into the model.
TimeStepAdviceResult ExplicitTimeStepAdvice();

// The Advice the control quantities show in 1D: from TimeStepAdvice's count
// (explicit: the stable one) up to one whose run is, by the run's own error
// estimate (error_estimate1d.h), within kErrorWarningBound, found by trial
// estimates on the side, or the count the last trial predicts where the
// trials would take too long; Fout where no count up to the largest is
// within the bound; TimeStepAdvice's result as it is where no estimate can
// be made (input a run would refuse, a first trial too long to wait for).
// A start below kLeastAdvisedSteps becomes that (explicit: the first stable
// count from it) before the trials. Predicted says the count is what the
// last trial predicts. 3D: TimeStepAdvice.
TimeStepAdviceResult TimeStepAdviceWithinErrorBound();

enum class OutputTimeGenerationError : unsigned {
  None = 0,
  StepNotPositive = 1,    // text 927
  TotalNotPositive = 2,   // text 928
  StepAboveTotal = 4,     // text 929
};

struct OutputTimeGeneration {
  unsigned errors = 0;          // OutputTimeGenerationError bits; all three checks are made
  bool limited = false;         // more than 50 times asked: 50 given (text 401 + "50")
  std::vector<double> times;    // t_1 = step, t_i = t_(i-1) + step [min]
};

// Output times from a total time and a time step [min]; count = round(total /
// step), at most 50. Changes nothing in the model.
OutputTimeGeneration GenerateOutputTimes(double total, double step);

// Puts generated times into the model (OutputTimeCount, OutputTimes) and
// clears ResultsValid.
void ApplyOutputTimes(const std::vector<double>& times);

}  // namespace kalorvisto
