// A 3D run whose time step is longer than the interval before an output
// time says so before its first step, as a 1D run does, and goes on.
#include <gtest/gtest.h>

#include "calc1d/output_step.h"
#include "calc3d/calc3d.h"
#include "calc3d/calc3d_fixture.h"
#include "platform/progress.h"

namespace kalorvisto::test {
namespace {

TEST_F(Calc3DTest, StepLongerThanAnOutputIntervalIsSaidBeforeTheFirstStep) {
  SetMesh({{0.04}, {2}}, {{0.04}, {2}}, {{0.04}, {2}});
  AddCategory(2300, 1.6, 1000, 20);
  const std::string said = OutputStepWarning(CheckStepAgainstOutputTimes(1e9, 30000, {15, 30, 1e9}));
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
}

}  // namespace
}  // namespace kalorvisto::test
