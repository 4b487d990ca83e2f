// The count a run's warning names: the estimate over the target scales the
// count (by its root for a higher order), rounded up to two figures (whole hundreds at the least), always
// more than the count run, none beyond the most steps a run may take.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc1d/advised_steps.h"

namespace kalorvisto::test {
namespace {

TEST(AdvisedStepCountTest, ScalesRoundsAndStopsAtTheLimit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int steps;
    double largest, target, order;
    int count;
  } cases[] = {
      {1000, 7.0, 3.5, 1.0, 2000},          // twice the target: twice the steps
      {1000, 3.6, 3.5, 1.0, 1100},          // 1029 rounds up to two figures
      {30000, 12.0, 3.5, 1.0, 110000},      // 102,858 as well
      {988, 3.5, 3.5, 1.0, 1000},           // on the target: still one more step, in hundreds
      {100, 1.0, 3.5, 1.0, 200},            // below it: one more step, rounded
      {7, 1.0, 3.5, 1.0, 100},              // a few steps: a hundred
      {340, 5.4, 2.5, 1.0, 800},            // 735 of a short 3D run
      {1000, 14.0, 3.5, 2.0, 2000},         // second order: the root of four
      {20000000, 10.0, 3.5, 1.0, 0},        // beyond 25,000,000
      {1000, nan, 3.5, 1.0, 0},             // no number
      {1000, std::numeric_limits<double>::infinity(), 3.5, 1.0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AdvisedStepCount(c.steps, c.largest, c.target, c.order), c.count)
        << c.steps << " steps, estimate " << c.largest << ", order " << c.order;
}

}  // namespace
}  // namespace kalorvisto::test
