// The plain side of the control-quantities form: field checks, the end time
// that follows the output times, the method choice, the output-time
// generator, the time-step advice, Cancel and OK.
#include <gtest/gtest.h>
#include "case_name.h"

#include "input/bounds_test_support.h"

#include "calc1d/calc1d.h"
#include "calc1d/explicit_stability.h"
#include "calc1d/texts_calc1d.h"
#include "calc3d/calc3d.h"
#include "input/control_logic.h"
#include "input/form_inputs.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

class ControlLogicTest : public InputTestBase {
 protected:
  static void SetTimes(const std::vector<double>& t) {
    ProblemModel& m = Model();
    m.OutputTimeCount = static_cast<int>(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) m.OutputTimes[i + 1] = t[i];
  }
};

// ---- fields ----------------------------------------------------------------------

TEST_F(ControlLogicTest, OutputTimeCountReachesTheModelAndEndTimeFollows) {
  ProblemModel& m = Model();
  SetTimes({10, 20, 30});
  m.ResultsValid = true;
  TakeOutputTimeCount(2);
  EXPECT_EQ(m.OutputTimeCount, 2);
  EXPECT_DOUBLE_EQ(m.EndTime, 20);
  EXPECT_FALSE(m.ResultsValid);
  TakeOutputTimeCount(1);
  EXPECT_DOUBLE_EQ(m.EndTime, 10);
  EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(ControlLogicTest, OutputTimesFromTheTableSetEndTime) {
  ProblemModel& m = Model();
  m.ResultsValid = true;
  m.OutputTimeCount = 3;
  StoreOutputTimes({"15", "30,5", "90"});
  EXPECT_FALSE(m.ResultsValid);
  EXPECT_DOUBLE_EQ(m.OutputTimes[2], 30.5);
  EXPECT_DOUBLE_EQ(m.EndTime, 90);
}

TEST_F(ControlLogicTest, StabilityStepsAndInterval) {
  ProblemModel& m = Model();
  EXPECT_DOUBLE_EQ(StoreStabilityParameter(2.0), 2.0);
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_DOUBLE_EQ(StoreStabilityParameter(1.5), 2.0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(391)}));
  EXPECT_DOUBLE_EQ(m.StabilityParameter, 2.0);

  RecordedMessages().clear();
  EXPECT_EQ(StoreTimeStepCount("30000000"), 25000000);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"The number of time steps is not allowed to be larger than 25000000"}));
  EXPECT_EQ(m.TimeStepCount, 25000000);
  EXPECT_EQ(StoreTimeStepCount("5000"), 5000);
  // Below the field's lower bound nothing is taken, with a message: the
  // count stored before stays.
  for (const char* few : {"500", "0", "", "999"}) {
    RecordedMessages().clear();
    EXPECT_EQ(StoreTimeStepCount(few), 5000) << few;
    EXPECT_EQ(Messages(), (std::vector<std::string>{"The number of time steps has to be at least 1000; the previous "
                                                     "value is kept."}))
        << few;
  }
  EXPECT_EQ(m.TimeStepCount, 5000);
  RecordedMessages().clear();
  EXPECT_EQ(StoreTimeStepCount("1000"), 1000);
  EXPECT_TRUE(RecordedMessages().empty());

  EXPECT_EQ(StorePlaceInterval("7"), 7);
  EXPECT_EQ(StorePlaceInterval("0"), 1);
  EXPECT_EQ(StorePlaceInterval("40"), 25);
  EXPECT_EQ(m.ReportPlaceInterval, 25);
}

TEST_F(ControlLogicTest, MethodChoice) {
  ProblemModel& m = Model();
  m.Explicit1D = true;
  m.CrankNicolson1D = true;
  EXPECT_EQ(ShowMethodChoice(), 2);
  EXPECT_FALSE(m.Explicit1D);
  EXPECT_FALSE(ChooseMethod(0));  // explicit: the full layout
  EXPECT_TRUE(m.Explicit1D);
  EXPECT_FALSE(m.CrankNicolson1D);
  EXPECT_EQ(ShowMethodChoice(), 0);
  EXPECT_TRUE(ChooseMethod(1));
  EXPECT_FALSE(m.Explicit1D || m.CrankNicolson1D);
  EXPECT_EQ(ShowMethodChoice(), 1);

  m.Is3D = true;
  m.Explicit1D = true;
  for (int item = 0; item < 3; ++item) {
    EXPECT_TRUE(ChooseMethod(item));
    EXPECT_EQ(ShowMethodChoice(), item);
  }
  EXPECT_EQ(m.CalculationMethod, 1);
  EXPECT_TRUE(m.Explicit1D);  // the 3D choice leaves the 1D flag alone
}

// ---- generator ----------------------------------------------------------------------

struct GeneratorCase {
  const char* total;
  const char* step;
  int count;         // 0: refused
  double last;
  std::vector<int> messages;
};

class GeneratorTest : public ControlLogicTest, public ::testing::WithParamInterface<GeneratorCase> {};

TEST_P(GeneratorTest, FillsTheTableAtItsStep) {
  const GeneratorCase& c = GetParam();
  ProblemModel& m = Model();
  SetTimes({7, 8});
  m.ResultsValid = true;
  const bool done = GenerateOutputTimesFromFields(c.total, c.step);
  std::vector<std::string> expected;
  for (int id : c.messages) expected.push_back(Txt(id) + (id == 401 ? "50" : ""));
  EXPECT_EQ(Messages(), expected);
  if (c.count == 0) {
    EXPECT_FALSE(done);
    EXPECT_EQ(m.OutputTimeCount, 2);
    EXPECT_DOUBLE_EQ(m.OutputTimes[1], 7);
    EXPECT_TRUE(m.ResultsValid);
    return;
  }
  EXPECT_TRUE(done);
  EXPECT_FALSE(m.ResultsValid);
  ASSERT_EQ(m.OutputTimeCount, c.count);
  const double step = TextToNumber(c.step);
  for (int i = 1; i <= c.count; ++i) EXPECT_NEAR(m.OutputTimes[i], i * step, 1e-9) << i;
  EXPECT_NEAR(m.EndTime, c.last, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratorTest,
                         ::testing::Values(GeneratorCase{"120", "5", 24, 120, {}},
                                           GeneratorCase{"25", "10", 2, 20, {}},  // 2.5 rounds to 2
                                           GeneratorCase{"35", "10", 4, 40, {}},  // 3.5 rounds to 4
                                           GeneratorCase{"10", "10", 1, 10, {}},
                                           GeneratorCase{"100", "1", 50, 50, {401}},
                                           GeneratorCase{"0", "0", 0, 0, {927, 928}},
                                           GeneratorCase{"5", "10", 0, 0, {929}},
                                           // A field that holds no number is refused as such,
                                           // and no check of the values follows.
                                           GeneratorCase{"abc", "-1", 0, 0, {9504}},
                                           GeneratorCase{"1.000,5", "10", 0, 0, {9504}},
                                           GeneratorCase{"120", "", 0, 0, {9504}},
                                           GeneratorCase{"12O", "5 min", 0, 0, {9504, 9504}}),
    [](const auto& info) { return CaseName(std::string("Total ") + info.param.total + " step " + info.param.step); });

// A total typed "1,000" with the point chosen may be 1 or 1000 minutes: the
// generator refuses it with both readings and generates nothing.
TEST_F(ControlLogicTest, GeneratorRefusesATotalThatMayGroupThousands) {
  ProblemModel& m = Model();
  SetTimes({7, 8});
  EXPECT_FALSE(GenerateOutputTimesFromFields("1,000", "5"));
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(9505) + "1,000" + Txt(9506) + "1" + Txt(9507) + "1000" +
                                                 Txt(9508)});
  EXPECT_EQ(m.OutputTimeCount, 2);
  EXPECT_DOUBLE_EQ(m.OutputTimes[1], 7);
  RecordedMessages().clear();
  EXPECT_TRUE(GenerateOutputTimesFromFields("0,120E3", "5"));  // 120 minutes
  EXPECT_EQ(m.OutputTimeCount, 24);
}

// ---- advice ----------------------------------------------------------------------------

TEST_F(ControlLogicTest, AdviceNeedsAPositiveFirstOutputTime) {
  SetTimes({0, 60});
  EXPECT_FALSE(AdviseTimeSteps().has_value());
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(403)}));
}

TEST_F(ControlLogicTest, ImplicitAdviceFromTheLastOutputTime) {
  ProblemModel& m = Model();
  SetTimes({60, 120});
  m.Explicit1D = false;
  auto r = AdviseTimeSteps();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Steps, 36000);
  EXPECT_FALSE(r->Fout);
  m.Is3D = true;
  // In 3D the LOD and Douglas-Gunn estimates, whatever the 1D flag holds.
  for (const int method : {kMethodLOD, kMethodDouglasGunn}) {
    for (const bool explicit1D : {false, true}) {
      m.CalculationMethod = method;
      m.Explicit1D = explicit1D;
      r = AdviseTimeSteps();
      ASSERT_TRUE(r);
      EXPECT_EQ(r->Steps, 14400);
      EXPECT_FALSE(ExplicitMethodInForce());
    }
  }
}

TEST_F(ControlLogicTest, Explicit3DAdviceIsTheStabilityLimitOfTheMesh) {
  ProblemModel& m = Model();
  SetTimes({60, 120});
  m.Is3D = true;
  m.Explicit1D = false;
  m.CalculationMethod = kMethodExplicit3D;
  EXPECT_TRUE(ExplicitMethodInForce());
  // The default block, its node arrays not yet made: the advice makes them.
  m.Data3D.RasterCoordinaten.clear();
  auto r = AdviseTimeSteps();
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->Fout);
  EXPECT_GT(r->Steps, 0);
  EXPECT_EQ(r->Steps, StableExplicitTimeStepCount3D());
  // Twice the time to the last output: twice the steps (within rounding).
  const int steps120 = r->Steps;
  SetTimes({60, 240});
  r = AdviseTimeSteps();
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->Steps, 2 * steps120, 2);
  m.Is3D = false;
  EXPECT_FALSE(ExplicitMethodInForce());
}

struct ExplicitCase {
  const char* name;
  std::vector<double> thickness;  // a negative thickness is a radiation-only cavity
  double lastTime;
  int steps;
  bool fout;
};

class ExplicitAdviceTest : public ControlLogicTest, public ::testing::WithParamInterface<ExplicitCase> {};

// The advice takes the run's mesh and limits: a layer thinner than its
// smallest step gets 2 steps, not 1, and the surfaces of a new problem (α 50
// and flame radiation up to the RWS curve's 1350 °C) bound the nodes beside
// them; a radiation-only cavity bounds the faces of its neighbours. It
// writes nothing of the run's mesh, and the run accepts the advised count.
TEST_P(ExplicitAdviceTest, AdvisesWhatTheRunAccepts) {
  const ExplicitCase& c = GetParam();
  ProblemModel& m = Model();
  m.Explicit1D = true;
  m.StabilityParameter = 3.0;
  m.TimeStepCount = c.thickness.size() == 1 && c.thickness[0] < 0.01 ? 1000 : 30000;
  m.LayerCount = static_cast<int>(c.thickness.size());
  for (int l = 1; l <= m.LayerCount; ++l) {
    const double d = c.thickness[l - 1];
    m.LayerThickness[l] = std::abs(d);
    m.LayerCavity[l] = d < 0;
    m.CavityProperties.RadiationOnly[l] = d < 0;
  }
  SetTimes({c.lastTime});
  FollowEndTime();
  m.NodeCount = 123;
  m.TimeStep = 4.5;
  m.PlaceStepCount[1] = 17;
  m.PlaceStepSize[1] = 0.25;
  m.LayerDiffusivity[1] = 1.0;

  const auto r = AdviseTimeSteps();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Steps, c.steps);
  EXPECT_EQ(r->Fout, c.fout);
  EXPECT_EQ(m.NodeCount, 123);
  EXPECT_DOUBLE_EQ(m.TimeStep, 4.5);
  EXPECT_EQ(m.PlaceStepCount[1], 17);
  EXPECT_DOUBLE_EQ(m.PlaceStepSize[1], 0.25);
  EXPECT_DOUBLE_EQ(m.LayerDiffusivity[1], 1.0);
  if (!c.fout) {
    m.TimeStepCount = r->Steps;
    EXPECT_FALSE(CheckExplicitStability(Model().TimeStepCount).Refused());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, ExplicitAdviceTest,
    ::testing::Values(ExplicitCase{"Wall", {0.1}, 60, 29980, false},
                      // 1/(M·(a/dx² + h/(ρc·dx))) with dx 0.5 mm: 0.354 s.
                      ExplicitCase{"ThinLayerTwoSteps", {0.001}, 60, 10161, false},
                      ExplicitCase{"RadiationCavityBoundsItsFaces", {0.1, -0.001, 0.1}, 60, 29919, false},
                      ExplicitCase{"BeyondTheLimit", {0.001}, 1e6, 25000000, true}),
    [](const ::testing::TestParamInfo<ExplicitCase>& info) { return std::string(info.param.name); });

// ---- Cancel and OK ---------------------------------------------------------------------

// The form's copy holds every control quantity: given back, the output
// times with the end time that follows them, M, the place interval and the
// time steps are as they were.
TEST_F(ControlLogicTest, TheFormsCopyGivesBackEveryControlQuantity) {
  ProblemModel& m = Model();
  SetTimes({30, 60});
  m.StabilityParameter = 4;
  m.ReportPlaceInterval = 3;
  m.TimeStepCount = 3000;
  const ControlFormInput copy = ControlFormInput::Of(m);
  ASSERT_TRUE(GenerateOutputTimesFromFields("120", "5"));
  StoreStabilityParameter(6);
  StorePlaceInterval("9");
  StoreTimeStepCount("4000");
  EXPECT_FALSE(copy.SameAs(m));
  copy.GiveBackTo(m);
  EXPECT_TRUE(copy.SameAs(m));
  EXPECT_EQ(m.OutputTimeCount, 2);
  EXPECT_DOUBLE_EQ(m.OutputTimes[2], 60);
  EXPECT_DOUBLE_EQ(m.EndTime, 60);
  EXPECT_DOUBLE_EQ(m.StabilityParameter, 4);
  EXPECT_EQ(m.ReportPlaceInterval, 3);
  EXPECT_EQ(m.TimeStepCount, 3000);
  EXPECT_FALSE(m.ResultsValid);  // cleared by the generator, stays cleared
}

struct OkCase {
  const char* name;
  std::vector<double> times;
  int steps;
  int interval;
  int message;  // 0: accepted
};

class ControlOkTest : public ControlLogicTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(ControlOkTest, RefusesWhatTheRunCannotUse) {
  const OkCase& c = GetParam();
  ProblemModel& m = Model();
  SetTimes(c.times);
  m.TimeStepCount = c.steps;
  m.ReportPlaceInterval = c.interval;
  EXPECT_EQ(CheckControlQuantitiesForOk(), c.message == 0);
  if (c.message)
    EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(c.message)}));
  else
    EXPECT_TRUE(RecordedMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlOkTest,
    ::testing::Values(OkCase{"Valid", {30, 60, 90}, 30000, 5, 0},
                      OkCase{"NoOutputTimes", {}, 30000, 5, kTxtNoOutputTimes},
                      OkCase{"NoTimeSteps", {60}, 0, 5, kTxtNoTimeSteps},
                      OkCase{"TimeZero", {0, 60}, 30000, 5, kTxtTimeNotPositive},
                      OkCase{"NotAscending", {30, 90, 60}, 30000, 5, kTxtTimesNotAscending},
                      OkCase{"EqualTimes", {30, 30}, 30000, 5, kTxtTimesNotAscending},
                      OkCase{"PlaceIntervalZero", {60}, 30000, 0, kTxtPlaceIntervalNotPositive}),
    [](const ::testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

// OK takes a step longer than the interval before an output time without a
// word: the run lands on every output time, so each row still holds the
// state at its own time.
TEST_F(ControlLogicTest, OkTakesAStepLongerThanAnOutputIntervalWithoutAWord) {
  ProblemModel& m = Model();
  m.ReportPlaceInterval = 5;
  struct Case {
    std::vector<double> times;
    int steps;
  };
  for (const Case& c : {Case{{15, 30, 1e9}, 30000}, Case{{0.5, 60}, 119}, Case{{0.5, 60}, 1}, Case{{0.5, 60}, 120}})
    for (const bool dutch : {false, true}) {
      SetLanguage(dutch);
      RecordedMessages().clear();
      SetTimes(c.times);
      m.TimeStepCount = c.steps;
      EXPECT_TRUE(CheckControlQuantitiesForOk()) << c.steps;
      EXPECT_TRUE(RecordedMessages().empty()) << c.steps;
    }
  SetLanguage(false);
}

TEST_F(ControlLogicTest, OkSetsTheFlags) {
  ProblemModel& m = Model();
  m.ExampleLoaded = true;
  m.ProblemModified = false;
  m.ResultsValid = true;
  ApplyControlOk();
  EXPECT_FALSE(m.ExampleLoaded);
  EXPECT_TRUE(m.ProblemModified);
  EXPECT_TRUE(m.ResultsValid);  // OK alone does not invalidate results
}

}  // namespace
}  // namespace kalorvisto
