/*
 * Chains a scheme's run and its error estimate, the shorter forms handing the model to the full
 * one.
 */
#include "calc1d/calculation1d.h"

#include <vector>

#include "calc1d/error_estimate1d.h"

namespace kalorvisto {

bool& ErrorEstimate1DSetting() {
  static bool on = true;
  return on;
}

void CalculateTemperatures1D(ProblemModel& m, Scheme1D scheme, CalculationProgress& progress, bool estimateError) {
  // Cleared before the run, so that a stopped or unjudged one keeps no earlier estimate.
  m.ErrorEstimate1D = RunErrorEstimate{};
  ScaledProgress mainPart(progress, 0.0, estimateError ? kMainRunShare1D : 1.0);
  const RowTimes1D rowTimes = RunScheme1D(m, scheme, mainPart);
  if (m.StopRequested || !estimateError) return;
  // The companion runs land on these same row times, so their rows compare directly.
  EstimateRunError1D(m, scheme, rowTimes, progress);
}

void CalculateTemperatures1D(Scheme1D scheme, CalculationProgress& progress, bool estimateError) {
  CalculateTemperatures1D(Model(), scheme, progress, estimateError);
}

void CalculateTemperatures1D(CalculationProgress& progress) {
  CalculateTemperatures1D(ChosenScheme1D(), progress);
}

}  // namespace kalorvisto
