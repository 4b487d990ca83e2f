#pragma once
// The plain parts of the control quantities: the estimate of the number of
// time steps a run needs, and the generator of output times at a fixed
// interval. The form shows their results and messages.
#include <vector>

namespace kalorvisto {

struct TimeStepAdviceResult {
  int Steps = 0;      // the estimate (NTotaalTijdstappenSchatting)
  bool Fout = false;  // the explicit estimate reached 25,000,000 steps
};

// The estimate for the model's method (1D explicit: from the layer mesh and
// the stability parameter; otherwise round(t_last·60)·5 in 1D and ·2 in 3D,
// t_last the last output time). Writes the scratch mesh quantities of the
// model (TimeStep, LayerDiffusivity, PlaceStepCount, PlaceStepSize, NodeCount)
// as the calculation's set-up would. The caller has checked that the first
// output time is above 0.
TimeStepAdviceResult TimeStepAdvice();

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
