#pragma once
// The 1D calculation as the program runs it: the chosen scheme on the
// problem, then the estimate of how far its rows may be off.
#include "calc1d/calc1d.h"
#include "platform/progress.h"
#include "shell/model.h"

namespace kalorvisto {

// Whether runs make their error estimate (true unless changed): the
// benchmark measures what it costs, and tests of other things that run many
// long runs go without it (the rows do not depend on it).
bool& ErrorEstimate1DSetting();

// Runs `scheme` on problem m (RunScheme1D) and after it, where it finished,
// the estimate of how far its rows may be off (error_estimate1d.h, into
// m.ErrorEstimate1D); without `estimateError` the estimate stays invalid.
// The run takes the first part of the progress, the estimate the rest.
void CalculateTemperatures1D(ProblemModel& m, Scheme1D scheme, CalculationProgress& progress,
                             bool estimateError = ErrorEstimate1DSetting());
// The same on the model.
void CalculateTemperatures1D(Scheme1D scheme, CalculationProgress& progress,
                             bool estimateError = ErrorEstimate1DSetting());
// The model with the scheme its method choice asks for.
void CalculateTemperatures1D(CalculationProgress& progress);

}  // namespace kalorvisto
