// A 1D problem that holds a temperature below absolute zero does not run,
// however it was built: its check names what is wrong.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "platform/progress.h"
#include "shell/temperature_bound.h"

namespace kalorvisto::test {
namespace {

// A two-layer wall, 60 minutes in 100 implicit steps, whose temperatures all lie above absolute
// zero, so that a refusal can only come from the one temperature a case puts in.
class AbsoluteZeroRun1DTest : public Calc1DTest {
 protected:
  // The test body calls this again before every run, so a setting a case changes must be put back
  // here or in the base SetUp, or it leaks into the next case.
  void SetUp() override {
    Calc1DTest::SetUp();
    SetLayer(1, 0.1, 2400, 1.5, 1000, 20);
    SetLayer(2, 0.1, 2400, 1.5, 1000, 20);
    Model().LayerCount = 2;
    SetControl(60, 100);
    SetMethod(Scheme1D::Implicit);
    // Index 0 is the left side and 1 the right, as the places named in the cases below show.
    Model().BoundaryConditions[0].Alfa = 25;
    Model().BoundaryConditions[1].Alfa = 8;
  }
};

TEST_F(AbsoluteZeroRun1DTest, InputBelowAbsoluteZeroIsRefusedAndAbsoluteZeroRuns) {
  struct Case {
    const char* name;
    // Writes the temperature under test into the model, together with the course or load type that
    // makes the run use it.
    std::function<void(ProblemModel&, double)> set;
    const char* place;  // where the refusal says the temperature is
  };
  const Case cases[] = {
      {"right air constant", [](ProblemModel& m, double t) { m.BoundaryConditions[1].ConstanteTemp = t; },
       "the temperatures of the right side"},
      {"left start temperature", [](ProblemModel& m, double t) { m.BoundaryConditions[0].TEMPTNUL = t; },
       "the temperatures of the left side"},
      {"imposed block", [](ProblemModel& m, double t) {
         auto& r = m.BoundaryConditions[0];
         r.DirectOpgelegdeTemp = true;
         r.TEMPVERLOOP = kCourseBlock;
         r.LUCHTTEMP = t;
         r.BlokvormigTempVerloop.Qduur = 30;
       }, "the temperatures of the left side"},
      {"fire table", [](ProblemModel& m, double t) {
         auto& r = m.BoundaryConditions[0];
         r.TEMPVERLOOP = kCourseTable;
         auto& w = r.WillekeurigTempVerloop;
         // The points count from 1. Only the second, at the run's end of 60 minutes, is cold, so a
         // check of the first point alone would miss it.
         w.NPUNTENL = 2;
         w.XBRANDL[1] = 0; w.YBRANDL[1] = 20;
         w.XBRANDL[2] = 60; w.YBRANDL[2] = t;
       }, "the temperatures of the left side"},
      {"sine trough", [](ProblemModel& m, double t) {
         auto& r = m.BoundaryConditions[1];
         r.TEMPVERLOOP = kCourseSine;
         // The fourth value is twice the distance from 20 down to t: for t = -300 it is 640, and
         // 20 - 640 / 2 gives -300 at the trough.
         r.SinusvormigTempVerloop = {120, 30, 20, 2 * (20 - t), 0, 0, 0, 0};
       }, "the temperatures of the right side"},
      {"back radiation", [](ProblemModel& m, double t) {
         m.BoundaryConditions[0].TypeRandvoorwaarde = kLoadRadiation;
         m.BoundaryConditions[0].VERLOOPSTRALING = kRadBlock;
         m.BoundaryConditions[0].BlokvormigStralingsVerloop = {10, 30};
         m.BackRadiation = true;
         m.BackRadiationTemperature = t;
       }, "the back-radiation temperature"},
  };
  for (const Case& c : cases) {
    for (const double t : {-300.0, -273.15}) {
      SetUp();
      c.set(Model(), t);
      CalculateTemperatures1D(NullProgress());
      // The bound itself is allowed: -300 is refused, -273.15 runs without a message.
      const bool refused = t < -273.15;
      EXPECT_EQ(Model().StopRequested, refused) << c.name << " " << t;
      if (refused) {
        const std::string expected = std::string("The input holds a temperature below absolute zero (-273.15 °C): ") +
                                     c.place + ". The calculation does not start.";
        EXPECT_EQ(RecordedMessages().size(), 1u) << c.name;
        // EXPECT_EQ goes on after a failure, so an empty list must be kept from being indexed.
        if (!RecordedMessages().empty()) EXPECT_EQ(RecordedMessages()[0].text, expected) << c.name;
      } else {
        EXPECT_TRUE(RecordedMessages().empty()) << c.name << " " << t;
      }
    }
  }
  // The check does not look at what the run does not use: a side of
  // radiation only keeps an air temperature below absolute zero unseen.
  SetUp();
  auto& r = Model().BoundaryConditions[1];
  r.TypeRandvoorwaarde = kLoadRadiation;
  r.VERLOOPSTRALING = kRadBlock;
  // The first case is refused for this same field and value; here only the load type differs.
  r.ConstanteTemp = -300;
  CalculateTemperatures1D(NullProgress());
  EXPECT_FALSE(Model().StopRequested);
}

}  // namespace
}  // namespace kalorvisto::test
