#pragma once
// Whether the result rows of a run can stand at the output times they are
// captioned with. A row is stored after the step in which its output time is
// passed, so it stands up to one step after that time. A step longer than
// the time up to the first output time, or than the interval between two
// output times, passes an output time together with the one before it (or
// with the start): its row holds the state of a later time than its caption
// says, as far as whole steps later. The 1D and the 3D run, and the control
// form's OK, say so before anything is calculated, with the steps that let
// every row stand at its time; they do not refuse, as the explicit schemes'
// stability count may well be longer than the interval of output times
// chosen close together, and such rows are a run's true states.
#include <string>
#include <vector>

#include "shell/model.h"

namespace kalorvisto {

struct OutputStepCheck {
  bool fits = true;
  double stepMinutes = 0;     // the time step [min]
  double outputTime = 0;      // the first output time the step passes with the one before [min]
  long long neededSteps = 0;  // the fewest steps over the end time that fit every output time
};

// The step of `steps` steps over endMinutes against the output times [min],
// ascending; output times that repeat one before them need no step between.
OutputStepCheck CheckStepAgainstOutputTimes(double endMinutes, int steps, const std::vector<double>& times);

// The warning's text: the step, the output time it passes and the steps
// needed (or that more steps are needed than a run may take).
std::string OutputStepWarning(const OutputStepCheck& c);

// The model's output times 1..OutputTimeCount against `steps` steps over
// endMinutes; says so in a warning box when they do not fit. Returns
// whether they fit.
bool WarnWhereStepPassesOutputTimes(double endMinutes, int steps);
// The same with the output times of problem m.
bool WarnWhereStepPassesOutputTimes(const ProblemModel& m, double endMinutes, int steps);

}  // namespace kalorvisto
