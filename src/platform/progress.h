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

// The fraction of a run's duration that its first `done` of `steps` time
// steps stand for, having taken `elapsed` seconds, the first of them
// `first` seconds: the progress window's estimate of the total duration is
// `elapsed` over it. The steps after the first measure the rest: the first
// one also looks every node's properties up, touches the new temperatures
// first and opens the progress window, so it takes longer than the others.
// (The estimate is made at the first step that starts at or after 2.5 % of
// the simulated time, so `done` / `steps` is at least that, and more than it
// where 2.5 % of the steps is no whole number.) With no step after the
// first to go by, or no time measured, the steps count alike.
double EstimatedFractionDone(int done, int steps, double elapsed, double first);

}  // namespace kalorvisto
