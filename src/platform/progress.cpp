/*
 * Estimates how much of a run's duration has passed, and supplies a shared do-nothing progress
 * object.
 */
#include "platform/progress.h"

#include <algorithm>
#include <cmath>

namespace kalorvisto {

CalculationProgress& NullProgress() {
  static CalculationProgress none;
  return none;
}

double EstimatedFractionDone(int done, int steps, double elapsed, double first) {
  if (done <= 0 || steps <= 0) return 0.025;
  const double even = std::min(1.0, static_cast<double>(done) / steps);
  if (!(elapsed > 0) || !std::isfinite(elapsed)) return even;
  if (done < 2 || !(first >= 0) || !(elapsed > first)) return even;
  // With 5 of 100 steps done in 6 s, the first taking 2 s, total is 2 + 4 * 99 / 4 = 101 s.
  const double total = first + (elapsed - first) * (steps - 1) / (done - 1);
  return std::clamp(elapsed / total, 0.0, 1.0);
}

}  // namespace kalorvisto
