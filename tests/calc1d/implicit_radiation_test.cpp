// The implicit and Crank-Nicolson schemes take the radiation of a surface
// (flame radiation, back radiation) and across a cavity at the temperatures
// of the step's end, so that a light layer under strong radiation stays
// within the temperatures it is made of and converges with the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "calc1d/strong_transfer_fixture.h"
#include "platform/progress.h"

namespace kalorvisto::test {
namespace {

class ImplicitTransferTest : public TransferTest {
 protected:
  std::string FirstMessage() const { return RecordedMessages().empty() ? "" : RecordedMessages()[0].text; }
  // The profile of a run of `steps` steps, kept within [lowest, highest]
  // at every stored step and output.
  std::vector<double> RunInRange(Scheme1D scheme, int steps) {
    SetUp();
    Build();
    Model().TimeStepCount = steps;
    SetMethod(scheme);
    CalculateTemperatures1D(NullProgress());
    EXPECT_FALSE(Model().StopRequested) << SchemeName(scheme) << " " << steps << ": " << FirstMessage();
    if (Model().StopRequested) return {};
    const auto [top, bottom] = SeriesRange();
    EXPECT_LE(top, GetParam().highest) << SchemeName(scheme) << " " << steps;
    EXPECT_GE(bottom, 20.0) << SchemeName(scheme) << " " << steps;
    for (int k = 1; k <= Model().OutputTimeCount; ++k)
      for (int i = 1; i <= Model().NodeCount; ++i)
        EXPECT_LE(Model().Temperatures1D[k][i], GetParam().highest) << SchemeName(scheme) << " output " << k << " node " << i;
    return Profile();
  }
  static double Worst(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = 0;
    for (std::size_t p = 0; p < std::min(a.size(), b.size()); ++p) worst = std::max(worst, std::fabs(a[p] - b[p]));
    return a.size() == b.size() ? worst : 1e30;
  }
};

// At the program's default 30,000 steps over the hour both schemes stay in
// range and agree with the converged run within 0.5 °C; at a tenth of the
// steps within 1 °C, the error falling with the step (by four to ten times
// for ten times the steps where it is above the reference's own). Taken at the step's start, the radiation left the blanket's fire
// face at 697 °C after 60 min (converged 1099 °C) with a surface at 1318 °C
// on the way against a fire of at most 1100 °C, and the board at 824 °C at
// its back (converged 996 °C) with its face at 1219 °C, above anything the
// problem holds; at 3,000 steps those runs diverged.
TEST_P(ImplicitTransferTest, StaysInRangeAndConvergesWithTheStep) {
  const std::vector<double> reference = ConvergedReference();
  ASSERT_FALSE(reference.empty());
  for (Scheme1D scheme : {Scheme1D::Implicit, Scheme1D::CrankNicolson}) {
    const std::vector<double> p = RunInRange(scheme, 30000);
    ASSERT_EQ(p.size(), reference.size()) << SchemeName(scheme);
    for (std::size_t k = 0; k < p.size(); ++k)
      EXPECT_NEAR(p[k], reference[k], 0.5) << SchemeName(scheme) << " output " << k / 6 + 1 << " place " << k % 6;
    const double fine = Worst(p, reference);
    const double coarse = Worst(RunInRange(scheme, 3000), reference);
    EXPECT_LT(coarse, 1.0) << SchemeName(scheme);
    EXPECT_LT(fine, 0.5 * coarse) << SchemeName(scheme) << ": " << coarse << " at 3,000 steps";
  }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ImplicitTransferTest, ::testing::ValuesIn(TransferCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto::test
