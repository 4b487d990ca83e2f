// A 3D run whose time step is longer than the interval before an output
// time says so before its first step, as a 1D run does, and goes on.
#include <gtest/gtest.h>

#include "calc1d/output_step.h"
#include "calc3d/calc3d.h"
#include "calc3d/calc3d_fixture.h"
#include "platform/progress.h"
#include "shell/number_text.h"

namespace kalorvisto::test {
namespace {

TEST_F(Calc3DTest, StepLongerThanAnOutputIntervalIsSaidBeforeTheFirstStep) {
  SetMesh({{0.04}, {2}}, {{0.04}, {2}}, {{0.04}, {2}});
  AddCategory(2300, 1.6, 1000, 20);
  ASSERT_TRUE(Model().Is3D);
  // Numbers in the fixed format with a point, whatever an earlier case chose.
  NumberFormatSettings().OutputFormat = 1;
  NumberFormatSettings().DecimalSeparatorChoice = 1;
  ApplyNumberFormatSettings();
  const std::string said = OutputStepWarning(CheckStepAgainstOutputTimes(1e9, 30000, {15, 30, 1e9}));
  // Every 3D row is taken after the step that reaches its time: the row
  // stands at most a step late, and the step that reaches two output times
  // gives both rows the same temperatures.
  EXPECT_EQ(said,
            "The time step of 33333.33 min is longer than the interval before the output time of 15.00 min (from "
            "the output time before it, or from the start): that result row holds the temperatures at the end of "
            "the step that reaches its time, up to one step after the time of its caption; where that step reaches "
            "the output time before it as well, both rows hold the same temperatures. The calculation goes on; for "
            "every row to hold a step of its own, 66666667 time steps would be needed, more than the 25000000 "
            "allowed: put the output times further apart or choose an earlier end time.");
  for (const int method : {kMethodLOD, kMethodDouglasGunn}) {
    SetControl(method, 1e9, 30000, 3);
    ProblemModel& m = Model();
    m.OutputTimes[1] = 15;
    m.OutputTimes[2] = 30;
    RecordedMessages().clear();
    ASSERT_NO_FATAL_FAILURE(RunOk());
    ASSERT_EQ(RecordedMessages().size(), 1u) << method;
    EXPECT_EQ(RecordedMessages()[0].text, said) << method;
    EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Warning) << method;
  }
  // The explicit scheme says it before it refuses the step as unstable.
  SetControl(kMethodExplicit3D, 1e9, 30000, 3);
  Model().OutputTimes[1] = 15;
  Model().OutputTimes[2] = 30;
  RecordedMessages().clear();
  EXPECT_FALSE(CheckRunInput3D());
  ASSERT_EQ(RecordedMessages().size(), 2u);
  EXPECT_EQ(RecordedMessages()[0].text, said);
  // An ordinary run says nothing.
  SetControl(kMethodLOD, 60, 1000, 4);
  RecordedMessages().clear();
  EXPECT_TRUE(CheckRunInput3D());
  EXPECT_TRUE(RecordedMessages().empty());
  ResetNumberText();
}

}  // namespace
}  // namespace kalorvisto::test
