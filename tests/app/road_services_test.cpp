// The real 3D calculation service tells the road whether a run failed: a
// refused input or a temperature out of range is a failure, the user's stop
// and a finished run are not.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "app/calculation_road.h"
#include "app/small_problems.h"
#include "calc3d/calc3d.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// Escape pressed in the progress window at the first step.
class EscapeAtFirstStep : public CalculationProgress {
 public:
  void Step(double) override { Model().StopRequested = true; }
};

struct RunCase {
  const char* name;
  int method;            // the 3D scheme chosen
  double startTemp;      // of the one category
  bool escape;           // the user stops at the first step
  bool expectFailed;
  bool expectResults;
};
// The case's name in test listings, never its bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RealService3DTest : public ::testing::TestWithParam<RunCase> {
 protected:
  void SetUp() override {
    ResetModel();
    ResetInMemorySettings();
    RecordedMessages().clear();
    SetLanguage(false);
    // The small block by the case's scheme, its category starting at the
    // case's temperature.
    SmallBlock(GetParam().method, GetParam().startTemp);
    TData3D& d = Model().Data3D;
    // The node arrays sized as the calculation road sizes them.
    const int n = d.NX * d.NY * d.NZ;
    d.CategorieNummer.assign(static_cast<std::size_t>(n) + 1, 1);
    d.PrismaVormCategorie.assign(1, 1);
    d.RasterCoordinaten.assign(static_cast<std::size_t>(d.NX),
                               std::vector<std::vector<VectorType>>(static_cast<std::size_t>(d.NY),
                                                                    std::vector<VectorType>(static_cast<std::size_t>(d.NZ))));
    d.TekenenKnopen.assign(static_cast<std::size_t>(n), true);
  }
};

TEST_P(RealService3DTest, FailedTellsARunThatCouldNotBeDone) {
  const RunCase& c = GetParam();
  ProblemModel& m = Model();
  RoadServices& services = ProjectServices();
  ASSERT_TRUE(services.GenerateGrid(-1));
  EscapeAtFirstStep escape;
  bool failed = false;
  services.CalculateTemperatures3D(c.escape ? static_cast<CalculationProgress&>(escape) : NullProgress(), failed);
  EXPECT_EQ(failed, c.expectFailed);
  EXPECT_EQ(m.ResultsValid, c.expectResults);
  // A failure says why; the user's stop and a finished run say nothing.
  EXPECT_EQ(RecordedMessages().empty(), !c.expectFailed);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RealService3DTest,
    ::testing::Values(RunCase{"finished", kMethodLOD, 20, false, false, true},
                      RunCase{"unknown_method_refused", 99, 20, false, true, false},
                      RunCase{"start_below_absolute_zero", kMethodLOD, -300, false, true, false},
                      RunCase{"stopped_by_the_user", kMethodLOD, 20, true, false, false}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto
