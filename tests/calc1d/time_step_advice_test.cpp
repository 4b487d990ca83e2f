// The 1D Advice names a count the control form takes: where the stable
// count, or the count its trial estimates find within the bound, lies below
// the form's least, it names the least (explicit: stable there too), and
// says that it is within the bound by the estimate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/explicit_stability.h"
#include "calc1d/time_step_advice.h"
#include "input/control_logic.h"
#include "shell/model.h"

namespace kalorvisto::test {
namespace {

TEST_F(Calc1DTest, TheAdviceNamesNoCountBelowTheFormsLeast) {
  EXPECT_EQ(kLeastAdvisedSteps, kMinTimeStepField);
  struct Case {
    const char* name;
    Scheme1D scheme;
    double thickness, lastMinutes;
  } cases[] = {
      {"implicit, a minute of fire", Scheme1D::Implicit, 0.1, 1},
      {"Crank-Nicolson, two minutes", Scheme1D::CrankNicolson, 0.1, 2},
      {"explicit, a thick slab for ten minutes", Scheme1D::Explicit, 0.4, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    ProblemModel& m = Model();
    m.LayerCount = 1;
    SetLayer(1, c.thickness, 2400, 1.5, 1000, 20);
    SetIsoFireWithRadiation();
    SetControl(c.lastMinutes, 1000, 1);
    SetMethod(c.scheme);
    // What the Advice started from lies below the least.
    ASSERT_LT(TimeStepAdvice().Steps, kLeastAdvisedSteps) << c.name;
    const TimeStepAdviceResult r = TimeStepAdviceWithinErrorBound();
    EXPECT_FALSE(r.Fout) << c.name;
    EXPECT_TRUE(r.WithinErrorBound) << c.name;
    EXPECT_EQ(r.Steps, kLeastAdvisedSteps) << c.name;
    EXPECT_FALSE(CheckExplicitStability(r.Steps).Refused()) << c.name;
  }
}

// Where no estimate can be made the count is the stable one, not said to be
// within the bound; in 3D the Advice makes no estimate either.
TEST_F(Calc1DTest, OnlyAnEstimatedCountIsSaidToBeWithinTheBound) {
  ProblemModel& m = Model();
  m.LayerCount = 1;
  SetLayer(1, 0.1, 2400, 1.5, 1000, 20);
  SetIsoFireWithRadiation();
  SetControl(60, 30000, 2);
  SetMethod(Scheme1D::Explicit);
  const TimeStepAdviceResult tried = TimeStepAdviceWithinErrorBound();
  EXPECT_TRUE(tried.WithinErrorBound);
  EXPECT_FALSE(tried.Predicted);
  m.LayerDensity[1] = 0;  // a run refuses it: no trial estimate
  const TimeStepAdviceResult refused = TimeStepAdviceWithinErrorBound();
  EXPECT_FALSE(refused.WithinErrorBound);
  m.LayerDensity[1] = 2400;
  m.Is3D = true;
  EXPECT_FALSE(TimeStepAdviceWithinErrorBound().WithinErrorBound);
}

// A 3 mm board whose conductivity rises tenfold, on concrete, under an
// imposed 1000 °C: the explicit count within the bound lies beyond what a
// trial may take, so the Advice names what its last trial predicts and says
// so (the run at that count still warned of 7.4 °C).
TEST_F(Calc1DTest, TheAdviceSaysACountItCouldNotTryIsPredicted) {
  ProblemModel& m = Model();
  m.LayerCount = 2;
  SetLayer(1, 0.003, 500, 1, 1000, 20);
  m.ConductivityTable.Count[1] = 2;
  m.ConductivityTable.Point(1, 1) = {20, 0.1};
  m.ConductivityTable.Point(1, 2) = {1200, 1.0};
  SetLayer(2, 0.1, 2400, 1.5, 1000, 20);
  auto& left = m.BoundaryConditions[0];
  left.TEMPVERLOOP = kCourseBlock;
  left.BlokvormigTempVerloop = {1000, 30};
  left.LUCHTTEMP = 1000;
  left.DirectOpgelegdeTemp = true;
  m.BoundaryConditions[1].Alfa = 9;
  SetControl(40, 1000, 3);
  m.OutputTimes[1] = 10;
  m.OutputTimes[2] = 31;
  m.StabilityParameter = 3;
  SetMethod(Scheme1D::Explicit);
  const TimeStepAdviceResult r = TimeStepAdviceWithinErrorBound();
  EXPECT_FALSE(r.Fout);
  EXPECT_TRUE(r.WithinErrorBound);
  EXPECT_TRUE(r.Predicted) << r.Steps;
}

}  // namespace
}  // namespace kalorvisto::test
