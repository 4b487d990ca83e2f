// A time step longer than the interval before an output time stores that
// time's result row at a later time than its caption says: the run says so
// before its first step, with the step, the output time and the steps
// needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "calc1d/output_step.h"
#include "calc1d/texts_calc1d.h"
#include "platform/progress.h"
#include "shell/number_text.h"

namespace kalorvisto::test {
namespace {

struct StepCase {
  const char* name;
  double end;  // [min]
  int steps;
  std::vector<double> times;
  bool fits;
  double outputTime;     // the first one passed
  long long neededSteps;
};

class OutputStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(OutputStepTest, StepAgainstTheOutputTimes) {
  const StepCase& c = GetParam();
  const OutputStepCheck r = CheckStepAgainstOutputTimes(c.end, c.steps, c.times);
  EXPECT_EQ(r.fits, c.fits);
  EXPECT_DOUBLE_EQ(r.stepMinutes, c.end / c.steps);
  if (c.fits) return;
  EXPECT_DOUBLE_EQ(r.outputTime, c.outputTime);
  EXPECT_EQ(r.neededSteps, c.neededSteps);
  // The steps named fit.
  if (c.neededSteps <= kMaxTimeSteps)
    EXPECT_TRUE(CheckStepAgainstOutputTimes(c.end, static_cast<int>(c.neededSteps), c.times).fits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputStepTest,
    ::testing::Values(
        StepCase{"DefaultRun", 60, 30000, {15, 30, 45, 60}, true, 0, 0},
        // 23 days a step: the row of 15 min would be the state after one.
        StepCase{"EndTimeOfAThousandMillionMinutes", 1e9, 30000, {15, 30, 1e9}, false, 15, 66666667},
        // A step as long as the interval stores each row one step after its time.
        StepCase{"StepEqualToTheIntervals", 60, 4, {15, 30, 45, 60}, true, 0, 0},
        StepCase{"StepLongerThanTheFirstTime", 60, 60, {0.5, 60}, false, 0.5, 120},
        StepCase{"StepLongerThanAnIntervalLater", 60, 60, {30, 30.5, 60}, false, 30.5, 120},
        StepCase{"FirstIntervalFineTheLastNot", 100, 10, {10, 20, 30, 95, 100}, false, 100, 20},
        // Rounding of the intervals is no longer step.
        StepCase{"IntervalsThatRound", 0.3, 3, {0.1, 0.2, 0.3}, true, 0, 0},
        // An output time repeated (a 3D input may) needs no step in between.
        StepCase{"RepeatedOutputTime", 60, 60, {30, 30, 60}, true, 0, 0},
        StepCase{"AtTheLargestCount", 25e6, 1000, {1, 25e6}, false, 1, 25000000},
        StepCase{"BeyondTheLargestCount", 25e6 + 1, 1000, {1, 25e6 + 1}, false, 1, 25000001}),
    [](const auto& info) { return std::string(info.param.name); });

// The warning in both languages, for the end time of 1E9 min and 30,000
// steps: more steps than a run may take.
TEST(OutputStepWarningTest, SaysTheStepTheOutputTimeAndTheStepsNeeded) {
  // Numbers in the fixed format with a point, whatever an earlier case chose.
  NumberFormatSettings().OutputFormat = 1;
  NumberFormatSettings().DecimalSeparatorChoice = 1;
  ApplyNumberFormatSettings();
  const OutputStepCheck c = CheckStepAgainstOutputTimes(1e9, 30000, {15, 30, 1e9});
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    const std::string text = OutputStepWarning(c);
    const std::string step = Trimmed(FormatNumber(1e9 / 30000, 8, 8, 2));
    const std::string time = Trimmed(FormatNumber(15, 8, 8, 2));
    EXPECT_EQ(text,
              dutch ? "De tijdstap van 33333.33 min is langer dan het interval vóór het tijdstip voor uitvoer van "
                      "15.00 min (vanaf het tijdstip ervoor, of vanaf de start): na een stap wordt een resultaatrij genomen, "
                      "één rij per stap: die rij, en elke volgende die een stap ook overslaat, bevat de temperaturen "
                      "van de stap waarna ze genomen is, die een of meer stappen van het tijdstip van haar bijschrift "
                      "kan liggen; een rij waarvan het tijdstip binnen de eerste stap valt, bevat de temperaturen van "
                      "de eerste stap, die voor de start van de berekening (0 min) staat. De berekening gaat door; om elke rij binnen één tijdstap van haar tijdstip te laten staan zouden "
                      "66666667 tijdstappen nodig zijn, meer dan de toegestane 25000000: leg de tijdstippen voor "
                      "uitvoer verder uit elkaar of kies een vroegere eindtijd."
                    : "The time step of 33333.33 min is longer than the interval before the output time of 15.00 min "
                      "(from the output time before it, or from the start): a result row is taken after a step, one row "
                      "per step: that row, and each later one a step passes as well, holds the temperatures of the "
                      "step it is taken after, which may lie one or more steps away from the time of its caption; a "
                      "row whose output time lies within the first step holds the temperatures of the first step, "
                      "which stands for the start of the calculation (0 min). The calculation goes on; for every row to stand within one time step of its time, 66666667 time "
                      "steps would be needed, more than the 25000000 allowed: put the output times further apart or "
                      "choose an earlier end time.");
    EXPECT_NE(text.find(dutch ? "De tijdstap van " + step + " min" : "The time step of " + step + " min"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(time + " min"), std::string::npos) << text;
    EXPECT_NE(text.find("66666667"), std::string::npos) << text;
    EXPECT_NE(text.find("25000000"), std::string::npos) << text;
  }
  // Within the allowed count the text names the count.
  SetLanguage(false);
  const OutputStepCheck fewer = CheckStepAgainstOutputTimes(60, 60, {0.5, 60});
  EXPECT_EQ(OutputStepWarning(fewer),
            "The time step of 1.00 min is longer than the interval before the output time of 0.50 min (from the "
            "output time before it, or from the start): a result row is taken after a step, one row per step: that "
            "row, and each later one a step passes as well, holds the temperatures of the step it is taken after, "
            "which may lie one or more steps away from the time of its caption; a row whose output time lies within "
            "the first step holds the temperatures of the first step, which stands for the start of the calculation "
            "(0 min). The calculation goes on; for every row to stand within one time step of its time, at least 120 "
            "time steps are needed.");
  EXPECT_NE(OutputStepWarning(fewer).find("at least 120 time steps are needed."), std::string::npos);
  // A step that would read as the output time gets the digits that tell
  // them apart.
  const OutputStepCheck close = CheckStepAgainstOutputTimes(60.0, 6, {9.999, 60});
  const std::string closeText = OutputStepWarning(close);
  EXPECT_EQ(closeText.find(Trimmed(FormatNumber(10, 8, 8, 2)) + " min is longer"), std::string::npos) << closeText;
  ResetNumberText();
}

// The 1D run says so before its first step and goes on: the row captioned
// 15 min holds the state after the first step of 23 days.
TEST_F(Calc1DTest, RunWithAStepPastAnOutputTimeSaysSo) {
  SetLayer(1, 0.2, 2400, 1.5, 1000, 20);
  Model().BoundaryConditions[0].ConstanteTemp = 500;
  Model().BoundaryConditions[0].Alfa = 25;
  for (Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson}) {
    SetControl(1e9, 30000, 3);
    Model().OutputTimes[1] = 15;
    Model().OutputTimes[2] = 30;
    RecordedMessages().clear();
    CalculateTemperatures1D(s, NullProgress());
    ASSERT_GE(RecordedMessages().size(), 1u) << SchemeName(s);
    EXPECT_EQ(RecordedMessages()[0].text, OutputStepWarning(CheckStepAgainstOutputTimes(1e9, 30000, {15, 30, 1e9})));
    EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Warning);
    if (s == Scheme1D::Implicit) {
      ASSERT_FALSE(Model().StopRequested);
      ASSERT_EQ(RecordedMessages().size(), 1u);
      // 23 days of 500 °C air at 25 W/(m² °C): the face is near 500 °C.
      EXPECT_GT(Model().Temperatures1D[1][1], 400.0f);
    } else {
      // Crank-Nicolson's face swings far past the air at such a step: the
      // run goes on after the warning and stops at its first row.
      EXPECT_TRUE(Model().StopRequested);
      ASSERT_EQ(RecordedMessages().size(), 2u);
      EXPECT_NE(RecordedMessages()[1].text.find("outside the range of"), std::string::npos) << RecordedMessages()[1].text;
    }
  }
  // Steps that let every row stand at its time say nothing.
  SetControl(60, 30000, 4);
  RecordedMessages().clear();
  CalculateTemperatures1D(Scheme1D::Implicit, NullProgress());
  ASSERT_FALSE(Model().StopRequested);
  EXPECT_TRUE(RecordedMessages().empty());
}

}  // namespace
}  // namespace kalorvisto::test
