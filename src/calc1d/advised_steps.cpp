#include "calc1d/advised_steps.h"

#include <algorithm>
#include <cmath>

#include "calc1d/calc1d.h"

namespace kalorvisto {

int AdvisedStepCount(int steps, double largest, double target, double order) {
  // First order: the count times the estimate over the target, in that
  // order of operations.
  double n = std::ceil(order == 1.0 ? steps * largest / target : steps * std::pow(largest / target, 1.0 / order));
  n = std::max(n, steps + 1.0);
  // A round number: two figures, upwards, and whole hundreds at the least: a
  // short 3D run's count, where one step more is much of the run, keeps the
  // margin of its rounding.
  const double unit = std::pow(10.0, std::max(2.0, std::floor(std::log10(n)) - 1.0));
  n = std::ceil(n / unit) * unit;
  if (!(n <= kMaxTimeSteps)) return 0;
  return static_cast<int>(n);
}

}  // namespace kalorvisto
