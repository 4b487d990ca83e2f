// A block whose specific heat has a sharp peak (water that leaves at
// 101 °C, and an extreme one that holds the block there), under fire on one
// face: a node that crosses the peak within a step takes up the peak's
// heat, and the estimate of every scheme judges the runs against the
// block's time-converged solution on the same mesh, at the form's least
// count, at 2200 steps and at the count the warning names. Before, a node
// stepped over the peak: at 2200 steps the implicit runs were 8 °C off
// where the estimate said 4.4 °C, and runs 0.1 to 0.6 °C off warned of
// 170 to 260 °C.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

constexpr double kMinutes = 60;
constexpr int kRows = 4;
const int kMethods[] = {kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn};

struct PeakCase {
  const char* name;
  double peak;  // [J/(kg K)] at 101 °C, 1000 at 100 and at 102 °C
};
void PrintTo(const PeakCase& c, std::ostream* os) { *os << c.name; }

class HeatPeak3DTest : public Calc3DTest, public ::testing::WithParamInterface<PeakCase> {
 protected:
  // A 0.1 m cube in 25 mm, fire on z-min.
  void Build() const {
    ResetToEmptyProblem();
    RecordedMessages().clear();
    SetMesh({{0.1}, {4}}, {{0.1}, {4}}, {{0.1}, {4}});
    AddCategory(1000, {{20, 1.0}, {800, 0.7}}, {{20, 1000}, {100, 1000}, {101, GetParam().peak}, {102, 1000}}, 20);
    SetIso(0, 25);
  }
  // The rows of a run at `steps` without the estimate.
  TPlotTempArray Rows(int method, int steps) const {
    Build();
    SetControl(method, kMinutes, steps, kRows);
    ErrorEstimate3DSetting() = false;
    CalculateTemperatures3D(Model().Data3D.TN3D, NullProgress());
    ErrorEstimate3DSetting() = true;
    EXPECT_TRUE(Model().ResultsValid);
    return Model().Data3D.TN3D;
  }
  static double Farthest(const TPlotTempArray& a, const TPlotTempArray& b) {
    double d = 0;
    for (size_t o = 1; o < a.size() && o < b.size(); ++o)
      for (size_t p = 1; p < a[o].size() && p < b[o].size(); ++p) d = std::max(d, std::fabs(a[o][p] - b[o][p]));
    return d;
  }
  // The time-converged rows: Douglas-Gunn at 100,000 steps, which halving
  // the step moves by no more than 0.05 °C.
  const TPlotTempArray& Converged() const {
    static std::map<std::string, TPlotTempArray> cache;
    if (auto it = cache.find(GetParam().name); it != cache.end()) return it->second;
    const TPlotTempArray coarse = Rows(kMethodDouglasGunn, 50000);
    TPlotTempArray fine = Rows(kMethodDouglasGunn, 100000);
    EXPECT_LT(Farthest(fine, coarse), 0.05) << GetParam().name << ": the reference has not converged";
    return cache[GetParam().name] = std::move(fine);
  }
  // Runs at `steps` with the estimate and judges it; returns the count its
  // warning names (0 when none).
  int Judge(int method, int steps, const std::string& what) {
    const std::string name = std::string(GetParam().name) + " " + MethodName(method) + " at " +
                             std::to_string(steps) + " steps" + what;
    const TPlotTempArray& converged = Converged();
    Build();
    SetControl(method, kMinutes, steps, kRows);
    RunOk();
    if (HasFatalFailure()) return 0;
    const RunErrorEstimate e = Model().ErrorEstimate3D;
    const double truth = Farthest(Model().Data3D.TN3D, converged);
    EXPECT_TRUE(e.Valid) << name;
    EXPECT_LE(truth, 2 * e.Largest + 1) << name << ", estimate " << e.Largest;
    if (truth > kErrorWarningBound) EXPECT_GT(e.Largest, kErrorWarningBound) << name << ", off by " << truth;
    if (truth <= 2) EXPECT_LE(e.Largest, kErrorWarningBound) << name << ", off by " << truth;
    return e.AdvisedSteps;
  }
};

TEST_P(HeatPeak3DTest, EstimateBoundsTheTrueErrorAndWarnsWhereItMatters) {
  for (int method : kMethods)
    for (int steps : {1000, 2200})
      if (const int advised = Judge(method, steps, ""); advised > 0 && steps == 1000)
        Judge(method, advised, ", the count the warning names");
}

INSTANTIATE_TEST_SUITE_P(Peaks, HeatPeak3DTest,
                         ::testing::Values(PeakCase{"Water", 1e6}, PeakCase{"Extreme", 1e8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto::test
