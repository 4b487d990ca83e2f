#pragma once
// The progress-and-cancel object that long calculations are handed. The
// calculations know nothing of windows: they report how far they are and read
// the stop flag of the problem model after every report. The progress window
// implements this; tests and the benchmark pass their own or the null one.

namespace kalorvisto {

class CalculationProgress {
 public:
  virtual ~CalculationProgress() = default;

  // Once per time step: fraction of the simulated time done (0..1). Must be
  // cheap; an implementation that draws or pumps window messages limits that
  // work in time itself (the calculation may call this tens of thousands of
  // times per second). May set the model's StopRequested.
  virtual void Step(double fractionDone) { (void)fractionDone; }

  // Once per run, at 2.5 % of the simulated time: estimate the total duration
  // (the progress window's BepalenRestDuur).
  virtual void EstimateTotalDuration(double fractionDone) { (void)fractionDone; }

  // After the last time step of a 3D run: the gauge goes back to 0 and the
  // progress window says the run is nearly done (its NogEvenGeduld).
  virtual void AlmostDone() {}
};

// Does nothing; for runs without a window.
CalculationProgress& NullProgress();

}  // namespace kalorvisto
