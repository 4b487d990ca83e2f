// The fraction of a run that its first steps stand for, from which the
// progress window estimates the run's duration (the 1D and the 3D runs
// alike).
#include <gtest/gtest.h>

#include "platform/progress.h"

namespace kalorvisto {
namespace {

// The estimate's arithmetic: the total duration is the first step's time and
// the others' in proportion to the steps still to come.
TEST(DurationEstimateTest, FractionOfTheRunTheStepsDoneStandFor) {
  struct Case {
    const char* name;
    int done, steps;
    double elapsed, first, fraction;
  };
  const Case cases[] = {
      {"steps of equal cost, 2.5 % a whole number of steps", 25, 1000, 2.5, 0.1, 0.025},
      {"2.5 % no whole number of steps: 2 of 50 done", 2, 50, 2.0, 1.0, 0.04},
      {"a first step costlier than the others", 5, 200, 0.085 + 4 * 0.04, 0.085, 0.245 / (0.085 + 0.04 * 199)},
      {"the first step is all there is to go by", 1, 20, 0.3, 0.3, 0.05},
      {"no time measured", 25, 1000, 0.0, 0.0, 0.025},
      {"a clock coarser than the steps", 3, 100, 0.01, 0.01, 0.03},
      {"every step done", 40, 40, 4.0, 0.5, 1.0},
      {"nothing done yet", 0, 40, 0.0, 0.0, 0.025},
  };
  for (const Case& c : cases) {
    const double f = EstimatedFractionDone(c.done, c.steps, c.elapsed, c.first);
    EXPECT_NEAR(f, c.fraction, 1e-12) << c.name;
    EXPECT_GT(f, 0.0) << c.name;
    EXPECT_LE(f, 1.0) << c.name;
  }
  // The estimates the window shows for the first three: 100 s, 50 s (not
  // 80 s), 8.045 s (not 9.8 s).
  EXPECT_NEAR(2.5 / EstimatedFractionDone(25, 1000, 2.5, 0.1), 100.0, 1e-9);
  EXPECT_NEAR(2.0 / EstimatedFractionDone(2, 50, 2.0, 1.0), 50.0, 1e-9);
  EXPECT_NEAR(0.245 / EstimatedFractionDone(5, 200, 0.245, 0.085), 8.045, 1e-9);
}

}  // namespace
}  // namespace kalorvisto
