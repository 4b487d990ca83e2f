#pragma once
// The step count a run's warning and the Advice name when a run's error
// estimate passes its bound: the error falls with the time step to the
// power `order` (the place step's error goes with it where the mesh follows
// the step), so the count grows with the estimate over the bound aimed at.
namespace kalorvisto {

// A count of more than `steps` whose run would have an estimate of about
// `target` [°C], from a run of `steps` with the estimate `largest`: rounded
// up to two figures, and to whole hundreds at the least. 0 where it passes
// the most steps a run may take (or is no number).
int AdvisedStepCount(int steps, double largest, double target, double order = 1.0);

}  // namespace kalorvisto
