// A run, a companion or a trial on a problem other than the process-wide
// model (a copy the Advice tries, a problem a test builds) loads its sides
// with its own switches: the second sine and the RABT-ZTV train or car
// times of that problem, whatever the model holds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "calc1d/boundary_course.h"
#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/error_estimate1d.h"
#include "platform/progress.h"
#include "shell/model.h"

namespace kalorvisto::test {
namespace {

struct OwnSwitchCase {
  const char* name;
  // Sets the left side's course of problem p; `other` chooses the switch the
  // global model is given instead.
  std::function<void(ProblemModel& p, bool other)> set;
  double seconds;  // a time where the two switches give different courses
};

std::vector<OwnSwitchCase> Cases() {
  return {
      {"RABT-ZTV train against car",
       [](ProblemModel& p, bool other) {
         p.BoundaryConditions[0].TEMPVERLOOP = kCourseRabtZtv;
         SetRabtZtvTimes(p.RabtZtvTimes, 0, !other);
       },
       45 * 60},  // train: still 1200 °C; car: cooling since 30 minutes
      {"RABT-ZTV car against train",
       [](ProblemModel& p, bool other) {
         p.BoundaryConditions[0].TEMPVERLOOP = kCourseRabtZtv;
         SetRabtZtvTimes(p.RabtZtvTimes, 0, other);
       },
       45 * 60},
      {"second sine on against off",
       [](ProblemModel& p, bool other) {
         TTempRandvoorwaarden& r = p.BoundaryConditions[0];
         r.TEMPVERLOOP = kCourseSine;
         auto& s = r.SinusvormigTempVerloop;
         s.TotDuurSinus = 60, s.DUURSinus = 20, s.TempGemSinus = 400, s.TempAmplSinus = 600;
         s.TotDuurSinus2 = 60, s.DUURSinus2 = 7, s.TempGemSinus2 = 300, s.TempAmplSinus2 = 200;
         p.DoubleSine = !other;
       },
       4 * 60},
  };
}

class OwnProblemCoursesTest : public Calc1DTest {
 protected:
  // A board on concrete, its left side loaded by the case's course, an hour.
  static void BuildWall() {
    ProblemModel& m = Model();
    m.LayerCount = 2;
    SetLayer(1, 0.01, 500, 0.2, 1000, 20);
    SetLayer(2, 0.1, 2400, 1.5, 1000, 20);
    m.BoundaryConditions[0].Alfa = 25;
    m.BoundaryConditions[1].Alfa = 9;
    SetControl(60, 3000, 3);
    SetMethod(Scheme1D::Implicit);
  }
  // Problem p as the test judges it, and the global model given the other
  // switch.
  static ProblemModel Own(const OwnSwitchCase& c) {
    BuildWall();
    ProblemModel p;
    static_cast<ProblemInput&>(p) = Model();
    c.set(p, false);
    c.set(Model(), true);
    return p;
  }
  static std::vector<std::vector<float>> Rows(const ProblemModel& m) {
    return {m.Temperatures1D.begin() + 1, m.Temperatures1D.begin() + 1 + m.OutputTimeCount};
  }
};

TEST_F(OwnProblemCoursesTest, ACourseFollowsItsOwnProblemsSwitches) {
  for (const OwnSwitchCase& c : Cases()) {
    SetUp();
    const ProblemModel p = Own(c);
    double own = 0, global = 0, radiation = 0;
    EvaluateBoundaryCourse(p, 0, c.seconds, own, radiation);
    EvaluateBoundaryCourse(Model(), 0, c.seconds, global, radiation);
    EXPECT_GT(std::fabs(own - global), 50) << c.name << ": the two switches must differ here";
    // The problem's course is the one the global model gives once it holds
    // the problem's switch.
    c.set(Model(), false);
    double same = 0;
    EvaluateBoundaryCourse(Model(), 0, c.seconds, same, radiation);
    EXPECT_EQ(own, same) << c.name;
    const BoundaryCourseOptions options = CourseOptions1D(p);
    EXPECT_EQ(GasCourseTurns(p.BoundaryConditions[0], 0, options),
              GasCourseTurns(Model().BoundaryConditions[0], 0, CourseOptions1D(Model())))
        << c.name;
    EXPECT_EQ(HighestCourseGasTemperature(p.BoundaryConditions[0], 0, 3600, options),
              HighestCourseGasTemperature(Model().BoundaryConditions[0], 0, 3600, CourseOptions1D(Model())))
        << c.name;
  }
}

TEST_F(OwnProblemCoursesTest, ARunAndItsEstimateOnAnotherProblemTakeThatProblemsCourse) {
  for (const OwnSwitchCase& c : Cases()) {
    SetUp();
    ProblemModel p = Own(c);
    RunScheme1D(p, Scheme1D::Implicit, NullProgress());
    ASSERT_FALSE(p.StopRequested) << c.name;
    const RunErrorEstimate trial = EstimateErrorAtCount1D(p, Scheme1D::Implicit, 3000);
    ASSERT_TRUE(trial.Valid) << c.name;
    // The same problem as the global model: the rows and the estimate the
    // other problem must have had.
    c.set(Model(), false);
    RunScheme1D(Model(), Scheme1D::Implicit, NullProgress());
    ASSERT_FALSE(Model().StopRequested) << c.name;
    EXPECT_EQ(Rows(p), Rows(Model())) << c.name;
    EXPECT_EQ(trial.Largest, EstimateErrorAtCount1D(Model(), Scheme1D::Implicit, 3000).Largest) << c.name;
  }
}

}  // namespace
}  // namespace kalorvisto::test
