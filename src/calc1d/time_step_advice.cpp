#include "calc1d/time_step_advice.h"

#include <algorithm>
#include <cmath>

#include "calc1d/calc1d.h"
#include "calc1d/error_estimate1d.h"
#include "calc1d/explicit_stability.h"
#include "calc1d/thermal_layers.h"
#include "shell/model.h"

namespace kalorvisto {

TimeStepAdviceResult TimeStepAdvice() {
  const ProblemModel& m = Model();
  TimeStepAdviceResult r;
  const int count = std::clamp(m.OutputTimeCount, 1, kMaxOutputTimes);
  const double tLast = m.OutputTimes[count];
  if (!m.Explicit1D) {
    // Counted in doubles: a long last output time would overflow an int;
    // no run takes more steps than the largest allowed count.
    const double steps = std::nearbyint(tLast * 60.0) * (m.Is3D ? 2 : 5);
    r.Steps = steps <= 25000000.0 ? static_cast<int>(std::max(0.0, steps)) : 25000000;
    return r;
  }
  return ExplicitTimeStepAdvice();
}

TimeStepAdviceResult ExplicitTimeStepAdvice() {
  const ProblemModel& m = Model();
  TimeStepAdviceResult r;
  const int count = std::clamp(m.OutputTimeCount, 1, kMaxOutputTimes);
  const double tLast = m.OutputTimes[count];
  // The trial step gives the run's mesh; on it every layer keeps its limit
  // up to its largest step.
  const int n0 = m.TimeStepCount > 0 ? m.TimeStepCount : 1000;
  const double dt = m.EndTime / n0 * 60.0;
  const double M = m.StabilityParameter;
  const ExplicitBounds bounds = ExplicitLayerBounds(m, CalculationThermalLayers(m), m.EndTime * 60.0);
  const int layers = std::clamp(m.LayerCount, 1, kMaxLayers);
  double largest = 1e10;
  long long lastNode = 1;  // node 1 on the left surface
  // The layers beyond the node limit take no part.
  for (int l = 1; l <= layers && lastNode <= kMaxNodes1D; ++l) {
    const ExplicitLayerBound& b = bounds[l];
    if (!b.meshed) {
      // Radiation bridges the cavity in one interval: no node of its own.
      lastNode += 1;
      continue;
    }
    const double d = m.LayerThickness[l];
    const int n = LayerPlaceSteps(d, ExplicitSmallestPlaceStep(b, dt, M));
    lastNode += n;
    if (!(b.diffusivity > 0.0) || !std::isfinite(b.diffusivity)) continue;
    largest = std::min(largest, ExplicitLargestTimeStep(b, d / n, M));
  }
  const double steps = std::nearbyint(tLast * 60.0 / largest);
  if (!(steps <= kMaxTimeSteps)) {
    r.Fout = true;
    r.Steps = kMaxTimeSteps;
    return r;
  }
  r.Steps = static_cast<int>(std::max(1.0, steps));
  // The mesh of the advised count differs from the trial one: where the run
  // would refuse the count, the advice is the count it takes.
  const ExplicitStability s = CheckExplicitStability(m, r.Steps);
  if (s.temperatureOutOfRange || s.beyondNodeLimit) {
    // More steps cannot help: the run refuses every count, and says why.
    r.Fout = true;
    r.Steps = kMaxTimeSteps;
    r.NoCountServes = s;
  } else if (s.unstableLayer != 0) {
    r.Fout = s.stableSteps == 0;
    r.Steps = r.Fout ? kMaxTimeSteps : s.stableSteps;
  }
  return r;
}

TimeStepAdviceResult TimeStepAdviceWithinErrorBound() {
  TimeStepAdviceResult r = TimeStepAdvice();
  const ProblemModel& m = Model();
  if (m.Is3D || r.Fout || r.Steps < 1) return r;
  const Scheme1D scheme = ChosenScheme1D(m);
  // The form takes no fewer steps: the search starts at its least, where
  // that is more (explicit: the first stable count from it), so that the
  // count it names is one the form takes and the trials have tried.
  if (r.Steps < kLeastAdvisedSteps) {
    r.Steps = kLeastAdvisedSteps;
    if (scheme == Scheme1D::Explicit) {
      const ExplicitStability s = CheckExplicitStability(m, r.Steps);
      if (s.temperatureOutOfRange || s.beyondNodeLimit || (s.unstableLayer != 0 && s.stableSteps == 0)) {
        // No count the form takes serves the explicit run.
        r.Fout = true;
        r.Steps = kMaxTimeSteps;
        if (s.temperatureOutOfRange || s.beyondNodeLimit) r.NoCountServes = s;
        return r;
      }
      if (s.unstableLayer != 0) r.Steps = s.stableSteps;
    }
  }
  bool tried = false;
  const int within = StepsWithinWarningBound1D(m, scheme, r.Steps, &tried);
  // No count a run may take is within the bound: said as for a stable
  // count beyond the range, that the results may not be accurate.
  if (within == kStepsBeyondRange) {
    r.Fout = true;
    r.Steps = kMaxTimeSteps;
    return r;
  }
  if (within > 0) {
    r.Steps = within;
    r.WithinErrorBound = true;
    r.Predicted = !tried;
  }
  return r;
}

OutputTimeGeneration GenerateOutputTimes(double total, double step) {
  OutputTimeGeneration g;
  if (!(step > 0)) g.errors |= static_cast<unsigned>(OutputTimeGenerationError::StepNotPositive);
  if (!(total > 0)) g.errors |= static_cast<unsigned>(OutputTimeGenerationError::TotalNotPositive);
  if (step > total) g.errors |= static_cast<unsigned>(OutputTimeGenerationError::StepAboveTotal);
  if (g.errors) return g;
  double count = std::nearbyint(total / step);
  if (!(count <= kMaxOutputTimes)) {  // also a quotient that is no number
    count = kMaxOutputTimes;
    g.limited = true;
  }
  double t = 0.0;
  for (int i = 1; i <= static_cast<int>(count); ++i) {
    t += step;
    g.times.push_back(t);
  }
  return g;
}

void ApplyOutputTimes(const std::vector<double>& times) {
  ProblemModel& m = Model();
  const int n = std::min<int>(static_cast<int>(times.size()), kMaxOutputTimes);
  if (n < 1) return;
  m.OutputTimeCount = n;
  for (int i = 1; i <= n; ++i) m.OutputTimes[i] = times[i - 1];
  m.ResultsValid = false;
}

}  // namespace kalorvisto
