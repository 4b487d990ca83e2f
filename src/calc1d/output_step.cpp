#include "calc1d/output_step.h"

#include <algorithm>
#include <cmath>

#include "calc1d/calc1d.h"
#include "calc1d/texts_calc1d.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/number_text.h"

namespace kalorvisto {

OutputStepCheck CheckStepAgainstOutputTimes(double endMinutes, int steps, const std::vector<double>& times) {
  OutputStepCheck c;
  if (steps < 1 || !(endMinutes > 0.0)) return c;
  c.stepMinutes = endMinutes / steps;
  double before = 0.0, smallest = 0.0;
  for (double t : times) {
    const double gap = t - before;
    before = t;
    if (!(gap > 0.0)) continue;
    if (!(smallest > 0.0) || gap < smallest) smallest = gap;
    // A step equal to the interval stores the row one step after its time,
    // as every row may stand; a hair longer is rounding.
    if (c.fits && c.stepMinutes > gap * (1.0 + 1e-9)) {
      c.fits = false;
      c.outputTime = t;
    }
  }
  if (c.fits) return c;
  const double needed = std::ceil(endMinutes / smallest * (1.0 - 1e-12));
  c.neededSteps = needed < 9e18 ? static_cast<long long>(needed) : static_cast<long long>(9e18);
  return c;
}

std::string OutputStepWarning(const OutputStepCheck& c) {
  // With more digits only where the step would read as the output time.
  NumberPattern p{8, 8, 2};
  auto text = [&](double v) { return Trimmed(FormatNumber(v, p.widthCode, p.width, p.decimals)); };
  if (text(c.stepMinutes) == text(c.outputTime)) p = PatternShowingEach({c.stepMinutes, c.outputTime}, p);
  const std::string step = text(c.stepMinutes);
  const std::string time = text(c.outputTime);
  // What the row holds follows how the run takes its rows: the 1D run one
  // row per step (its first step standing for the start), the 3D run every
  // row after the step that reaches its time.
  const bool within = c.neededSteps <= kMaxTimeSteps;
  const int id = Model().Is3D ? (within ? kTxtStepBeyondOutputTime3D : kTxtStepBeyondOutputTimeTooMany3D)
                              : (within ? kTxtStepBeyondOutputTime : kTxtStepBeyondOutputTimeTooMany);
  return FillIn(id, {step, time, std::to_string(c.neededSteps)});
}

bool WarnWhereStepPassesOutputTimes(double endMinutes, int steps) {
  return WarnWhereStepPassesOutputTimes(Model(), endMinutes, steps);
}

bool WarnWhereStepPassesOutputTimes(const ProblemModel& m, double endMinutes, int steps) {
  const int count = std::clamp(m.OutputTimeCount, 0, kMaxOutputTimes);
  const std::vector<double> times(m.OutputTimes.begin() + 1, m.OutputTimes.begin() + 1 + count);
  const OutputStepCheck c = CheckStepAgainstOutputTimes(endMinutes, steps, times);
  if (!c.fits) ShowMessageBox(OutputStepWarning(c), MsgKind::Warning, MbOK);
  return c.fits;
}

}  // namespace kalorvisto
