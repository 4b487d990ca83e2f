// The estimate every 3D run makes of how far its temperatures may lie from
// the converged ones for its time step: checked against a time-converged
// solution of the same mesh that the tests make themselves, apart from the
// program's schemes (mesh_reference3d.h), in every scheme, at the step
// counts the form takes and at the coarse ones a run may be given.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calc3d/error_estimate3d.h"
#include "calc3d/mesh_reference3d.h"
#include "calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

const std::vector<TablePair> kLambda = {{20, 1.95}, {500, 1.2}, {1200, 0.6}};
const std::vector<TablePair> kHeat = {{20, 900}, {100, 900}, {200, 1000}, {400, 1100}};
constexpr double kMinutes = 120;
constexpr int kRows = 4;
const int kMethods[] = {kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn};
// How far halving the reference's step may move it [°C].
constexpr double kHalvingMoves = 0.05;
// The default step count, and how close each scheme's run at it comes to the
// reference [°C]: the schemes' error falls with the step (first order), to
// a tenth of that at 3000 steps, no more than 0.05 °C on these loads; a
// balance that differed from the reference's (a face's half cell, a rest
// area, the mean of imposed faces) would lie degrees off.
constexpr int kFineSteps = 30000;
constexpr double kSameSystem = 0.1;

// BlockBetweenRows: a block that ends at 26 minutes, between two rows.
// FineImposedTable: the imposed table on a slab meshed in 5 mm, where the
// explicit scheme is stable from some 540 steps: the form's least count
// lies below twice that.
enum class Load { ImposedIso, BlockCourse, ImposedTable, RadiatingCorner, BlockBetweenRows, FineImposedTable };

const char* LoadName(Load l) {
  switch (l) {
    case Load::ImposedIso: return "ImposedIso";
    case Load::BlockCourse: return "BlockCourse";
    case Load::ImposedTable: return "ImposedTable";
    case Load::RadiatingCorner: return "RadiatingCorner";
    case Load::BlockBetweenRows: return "BlockBetweenRows";
    case Load::FineImposedTable: return "FineImposedTable";
  }
  return "";
}

class ErrorEstimate3DTest : public Calc3DTest {
 public:
  void TearDown() override {
    ErrorEstimate3DSetting() = true;
    Calc3DTest::TearDown();
  }
  // A slab 0.2 m deep along z in 10 mm (5 mm for FineImposedTable; 1 m
  // wide, one node pair across: one-dimensional in effect) loaded on z-min,
  // or a 0.2 m cube in 25 mm with a fire on three faces that meet in a
  // corner.
  static void Build(Load load) {
    ResetToEmptyProblem();
    RecordedMessages().clear();
    if (load == Load::RadiatingCorner) {
      SetMesh({{0.2}, {8}}, {{0.2}, {8}}, {{0.2}, {8}});
    } else {
      SetMesh({{1.0}, {1}}, {{1.0}, {1}}, {{0.2}, {load == Load::FineImposedTable ? 40 : 20}});
    }
    AddCategory(2300, kLambda, kHeat, 20);
    TTempRandvoorwaarden& f = Face(0);
    switch (load) {
      case Load::ImposedIso:
        SetIso(0, 25);
        f.DirectOpgelegdeTemp = true;
        break;
      case Load::BlockCourse:
      case Load::BlockBetweenRows:
        SetIso(0, 25);
        f.TEMPVERLOOP = kCourseBlock;
        f.BlokvormigTempVerloop.Qduur = load == Load::BlockCourse ? 30 : 26;
        f.LUCHTTEMP = 1000;
        break;
      case Load::ImposedTable:
      case Load::FineImposedTable:
        SetIso(0, 25);
        f.DirectOpgelegdeTemp = true;
        f.TEMPVERLOOP = kCourseTable;
        f.WillekeurigTempVerloop.NPUNTENL = 4;
        for (auto [q, t, v] : std::vector<std::tuple<int, double, double>>{
                 {1, 0, 1000}, {2, 30, 1000}, {3, 30.001, 20}, {4, 200, 20}}) {
          f.WillekeurigTempVerloop.XBRANDL[q] = t;
          f.WillekeurigTempVerloop.YBRANDL[q] = v;
        }
        break;
      case Load::RadiatingCorner:
        for (int face : {0, 2, 4}) {
          SetIso(face, 25);
          Model().Data3D.BrandInclBoltzMannStraling[face] = true;
          Model().Data3D.EmissieOpp[face] = 0.7;
        }
        break;
    }
  }
  static void Control(int method, int steps) {
    SetControl(method, kMinutes, steps, kRows);
  }
  // The rows of a run of the built problem at `steps`, without estimate.
  static TPlotTempArray Rows(int method, int steps) {
    Control(method, steps);
    ErrorEstimate3DSetting() = false;
    CalculateTemperatures3D(Model().Data3D.TN3D, NullProgress());
    ErrorEstimate3DSetting() = true;
    EXPECT_TRUE(Model().ResultsValid);
    return Model().Data3D.TN3D;
  }
  // The converged rows of the load, the same for every scheme: the
  // balance all three discretise in time, solved on the same mesh with
  // fine steps of its own (mesh_reference3d.h), at its base step and at half
  // of it. Halving the step moves no node by more than kHalvingMoves in any
  // row.
  static const TPlotTempArray& Converged(Load load) {
    static std::map<Load, TPlotTempArray> cache;
    if (auto it = cache.find(load); it != cache.end()) return it->second;
    Build(load);
    Control(kMethodLOD, kFineSteps);  // the output times
    const MeshReference3D coarse = SolveMeshReference3D(1);
    MeshReference3D fine = SolveMeshReference3D(2);
    const double moved = LargestDifference(fine.rows, coarse.rows);
    EXPECT_LT(moved, kHalvingMoves) << LoadName(load) << ": the reference has not converged";
    return cache[load] = std::move(fine.rows);
  }
  static double LargestDifference(const TPlotTempArray& a, const TPlotTempArray& b) {
    double d = 0;
    for (size_t o = 1; o < a.size(); ++o)
      for (size_t p = 1; p < a[o].size(); ++p) d = std::max(d, std::fabs(a[o][p] - b[o][p]));
    return d;
  }
};

class ErrorEstimate3DLoadTest : public ErrorEstimate3DTest, public ::testing::WithParamInterface<Load> {};

// Every scheme at the counts the form takes (1000 up to the default 30000;
// 1001, whose rows stand up to a step after their output times) and at
// coarse ones the schemes take below the form's least (60 and 120; the
// explicit scheme from its stable count on, where a companion at half the
// steps would be unstable, and at twice and three times it, where the
// companion is at its limit, rounded up to whole rows): every run more than
// 5 °C off says so, none within 2 °C does where a user can give its count,
// the true error never passes twice the estimate plus 1 °C, and a run that
// is told a count gets under the bound with it.
TEST_P(ErrorEstimate3DLoadTest, EstimateBoundsTheTrueErrorAndWarnsWhereItMatters) {
  const Load load = GetParam();
  for (int method : kMethods) {
    const TPlotTempArray& converged = Converged(load);
    Build(load);
    Control(method, 1000);
    const int stable = method == kMethodExplicit3D ? StableExplicitTimeStepCount3D() : 1;
    std::vector<int> counts;
    // The fine slab only at the counts the form takes: at 60 and 120 steps
    // the Crank-Nicolson sweeps of LOD and Douglas-Gunn swing past the
    // table's jump there, and the run stops as it should.
    for (int n : {60, 120, 1000, 1001, 3000, kFineSteps})
      if (n >= stable && (load != Load::FineImposedTable || n >= 1000)) counts.push_back(n);
    // The rows at every quarter of the time fall on whole steps.
    // The explicit scheme also where its companion sits at its own limit:
    // twice and three times the stable count.
    if (method == kMethodExplicit3D)
      for (int times : {1, 2, 3}) counts.push_back((times * stable + 3) / 4 * 4);
    for (int n : counts) {
      const std::string name = std::string(LoadName(load)) + " " + MethodName(method) + " " + std::to_string(n);
      Build(load);
      Control(method, n);
      ASSERT_NO_FATAL_FAILURE(RunOk()) << name;
      const RunErrorEstimate e = Model().ErrorEstimate3D;
      const double truth = LargestDifference(Model().Data3D.TN3D, converged);
      ASSERT_TRUE(e.Valid) << name;
      if (n == kFineSteps) {
        EXPECT_LE(truth, kSameSystem) << name << ": the scheme and the reference solve different balances";
      }
      EXPECT_LE(truth, 2 * e.Largest + 1) << name << " estimate " << e.Largest;
      if (truth > kErrorWarningBound) {
        EXPECT_GT(e.Largest, kErrorWarningBound) << name << " true " << truth;
      }
      // No false alarm at the counts a user can give (the form and the
      // files take 1000 and up). Below, the estimate only has to be safe: at
      // 60 steps a Crank-Nicolson step after a block's end swings, and the
      // companion's longer steps swing further, so there it may warn of a
      // run within 2 °C.
      if (truth <= 2 && n >= 1000) {
        EXPECT_LE(e.Largest, kErrorWarningBound) << name << " true " << truth;
      }
      EXPECT_EQ(e.AdvisedSteps > 0, e.Largest > kErrorWarningBound) << name;
      const TData3D& d = Model().Data3D;
      EXPECT_GE(e.Node, 1) << name;
      EXPECT_LE(e.Node, d.NX * d.NY * d.NZ) << name;
      ASSERT_GE(e.OutputRow, 1) << name;
      ASSERT_LE(e.OutputRow, kRows) << name;
      EXPECT_EQ(e.TimeMinutes, Model().OutputTimes[e.OutputRow]) << name;
      if (e.AdvisedSteps > 0) {
        // The advised count, once more: its true error under the bound, and
        // its estimate far below the one that advised it.
        Build(load);
        Control(method, e.AdvisedSteps);
        ASSERT_NO_FATAL_FAILURE(RunOk()) << name;
        EXPECT_LE(Model().ErrorEstimate3D.Largest, 0.5 * e.Largest) << name << " at " << e.AdvisedSteps;
        EXPECT_LE(LargestDifference(Model().Data3D.TN3D, converged), kErrorWarningBound)
            << name << " at " << e.AdvisedSteps;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, ErrorEstimate3DLoadTest,
                         ::testing::Values(Load::ImposedIso, Load::BlockCourse, Load::ImposedTable,
                                           Load::RadiatingCorner, Load::BlockBetweenRows,
                                           Load::FineImposedTable),
                         [](const ::testing::TestParamInfo<Load>& info) { return LoadName(info.param); });

// The companion writes no result and tells nothing: the rows and the
// messages are those of the run without the estimate, bit for bit, on one
// thread as on two (no more: on a machine whose cores are taken, each step's
// hand-over between more threads than cores costs more than the step).
TEST_F(ErrorEstimate3DTest, TheCompanionLeavesTheRunsResultAsItWas) {
  for (int method : kMethods)
    for (int threads : {1, 2}) {
      const std::string name = std::string(MethodName(method)) + " threads " + std::to_string(threads);
      SetCalculationThreads3D(threads, 0);
      Build(Load::BlockCourse);
      const TPlotTempArray without = Rows(method, 1000);
      const size_t messages = RecordedMessages().size();
      Control(method, 1000);
      ASSERT_NO_FATAL_FAILURE(RunOk()) << name;
      EXPECT_EQ(Model().Data3D.TN3D, without) << name;
      EXPECT_EQ(RecordedMessages().size(), messages) << name;
      EXPECT_TRUE(Model().ErrorEstimate3D.Valid) << name;
      EXPECT_GT(Model().ErrorEstimate3D.Largest, 0) << name;
    }
}

// Rows at one time, the end's or an earlier one's, each take the scale of
// the stretches before their time: every scheme, at a count whose rows fall
// on steps and at one whose rows fall inside them, makes its estimate, the
// same as with the rows once each.
TEST_F(ErrorEstimate3DTest, RowsAtOneTimeAreEstimatedAsOne) {
  Build(Load::ImposedIso);
  for (int method : kMethods)
    for (int steps : {1000, 1001}) {
      const std::string name = std::string(MethodName(method)) + " " + std::to_string(steps);
      Control(method, steps);
      ProblemModel& m = Model();
      m.OutputTimes[1] = 60;
      m.OutputTimes[2] = 60;
      m.OutputTimes[3] = 120;
      m.OutputTimes[4] = 120;
      ASSERT_NO_FATAL_FAILURE(RunOk()) << name;
      const RunErrorEstimate twice = m.ErrorEstimate3D;
      EXPECT_TRUE(twice.Valid) << name;
      EXPECT_TRUE(std::isfinite(twice.Largest)) << name;
      m.OutputTimeCount = 2;
      m.OutputTimes[2] = 120;
      ASSERT_NO_FATAL_FAILURE(RunOk()) << name;
      EXPECT_TRUE(m.ErrorEstimate3D.Valid) << name;
      EXPECT_DOUBLE_EQ(twice.Largest, m.ErrorEstimate3D.Largest) << name;
    }
}

// A stop while the companion runs stops the run: no valid results and no
// estimate; a run refused before its first step leaves no estimate of an
// earlier run behind.
TEST_F(ErrorEstimate3DTest, StopInTheCompanionAndRefusedRunsLeaveNoEstimate) {
  for (int method : kMethods) {
    Build(Load::ImposedIso);
    Control(method, 1000);
    const int companion = ErrorEstimateSteps3D();
    ASSERT_GT(companion, 0) << MethodName(method);
    CountingProgress progress;
    progress.stopAt = 1000 + companion / 2;
    CalculateTemperatures3D(Model().Data3D.TN3D, progress);
    EXPECT_TRUE(Model().StopRequested) << MethodName(method);
    EXPECT_FALSE(Model().ResultsValid) << MethodName(method);
    EXPECT_FALSE(Model().ErrorEstimate3D.Valid) << MethodName(method);
    EXPECT_EQ(progress.almostDone, 0) << MethodName(method);
    EXPECT_GT(progress.last, 0.5) << MethodName(method);

    ASSERT_NO_FATAL_FAILURE(RunOk());
    ASSERT_TRUE(Model().ErrorEstimate3D.Valid);
    Model().TimeStepCount = 0;
    CalculateTemperatures3D(Model().Data3D.TN3D, NullProgress());
    EXPECT_TRUE(Model().StopRequested) << MethodName(method);
    EXPECT_FALSE(Model().ErrorEstimate3D.Valid) << MethodName(method);
  }
}

// The steps the estimate takes: one companion, of the run's own scheme at
// about a third of the run's steps, cut, as the run is, at every output
// time and every turn of the courses, each piece in even steps rounded up
// (rows at each quarter here: 1000 steps take 333, in quarters of 1800 s in
// steps of 21.6 s: 84 each, 336 in all; 1001 steps the same); for the
// explicit scheme at least its stable count and at most half the run's.
// A run of one step takes it in the halves on either side of each of the
// three inner rows, eight parts: its companion takes each quarter in one
// step, four in all.
TEST_F(ErrorEstimate3DTest, CompanionStepCounts) {
  Build(Load::ImposedIso);
  for (int method : {kMethodLOD, kMethodDouglasGunn}) {
    for (auto [steps, companion] : std::vector<std::pair<int, int>>{
             {1000, 336}, {3000, 1000}, {30000, 10000}, {1001, 336}, {61, 20}, {1, 4}}) {
      Control(method, steps);
      EXPECT_EQ(ErrorEstimateSteps3D(), companion) << MethodName(method) << " " << steps;
    }
    // Rows at 7, 60 and 120 minutes: pieces of 420, 3180 and 3600 s take 20,
    // 148 and 167 steps of 21.6 s; at 6 minutes 17, 150 and 167.
    Control(method, 1000);
    Model().OutputTimeCount = 3;
    Model().OutputTimes[1] = 7;
    Model().OutputTimes[2] = 60;
    Model().OutputTimes[3] = 120;
    EXPECT_EQ(ErrorEstimateSteps3D(), 335) << MethodName(method);
    Model().OutputTimes[1] = 6;
    EXPECT_EQ(ErrorEstimateSteps3D(), 334) << MethodName(method);
  }
  // The block's end at 26 minutes cuts the companion's steps as it cuts
  // the run's: 1560 s in 73 steps, the 240 s to the first row in 12.
  Build(Load::BlockBetweenRows);
  for (int steps : {1000, 1001}) {
    Control(kMethodLOD, steps);
    EXPECT_EQ(ErrorEstimateSteps3D(), 73 + 12 + 3 * 84) << steps;
  }

  Build(Load::ImposedIso);
  Control(kMethodExplicit3D, 1000);
  const int stable = StableExplicitTimeStepCount3D();
  ASSERT_EQ(stable % 4, 0);  // twice and three times it hold every row at its time
  // Below one and a half times the stable count the companion takes as
  // many steps as the run takes parts: its steps, and where a row falls
  // inside a step (none does at the stable count, each of the three inner
  // ones at the odd count below one and a half times it) that step in four,
  // the halves on either side of the row; from
  // there to twice the stable count the stable count; from twice it on
  // about a third of the run's steps, but not below the stable count.
  const int below = 3 * stable / 2 - 1;
  for (auto [steps, companion] : std::vector<std::pair<int, int>>{{stable, stable},
                                                                 {below, below + 3 * 3},
                                                                 {3 * stable / 2, stable},
                                                                 {2 * stable - 4, stable},
                                                                 {2 * stable, stable},
                                                                 {3 * stable, stable},
                                                                 {5000, 1668}}) {
    Control(kMethodExplicit3D, steps);
    EXPECT_EQ(ErrorEstimateSteps3D(), companion) << steps;
  }
}

// The uneven companion of an explicit run near its stable count: the run's
// parts between two cuts (its steps, and the halves on either side of a row
// that falls inside one), two of one length in a row taken as a pair of
// half their mean and one and a half times it, an odd one out as the run
// takes it, ending on every cut; its error a quarter more than the run's
// where every part pairs up, less where some do not.
TEST_F(ErrorEstimate3DTest, UnevenCompanionPairsHalfAndOneAndAHalfSteps) {
  Build(Load::ImposedIso);
  Control(kMethodExplicit3D, 1000);
  const int stable = StableExplicitTimeStepCount3D();
  ASSERT_EQ(stable % 4, 0);
  // The rows fall on steps at the stable count and four more, inside one at
  // one more.
  for (const int steps : {stable, stable + 4, stable + 1}) {
    Control(kMethodExplicit3D, steps);
    calc3d::Run3D r;
    calc3d::BuildRun(r);
    const calc3d::CompanionPlan plan = calc3d::PlanErrorEstimate3D(Model(), r);
    ASSERT_EQ(plan.method, kMethodExplicit3D) << steps;
    ASSERT_FALSE(plan.ends.empty()) << steps;
    const double tEnd = kMinutes * 60;
    const double h = tEnd / steps;
    EXPECT_EQ(plan.ends.back(), tEnd) << steps;
    size_t at = 0;
    double from = 0;
    bool allPaired = true;
    for (int row = 1; row <= kRows; ++row) {
      const double to = tEnd * row / kRows;
      std::vector<double> parts;
      const double firstGrid = std::ceil(from / h - 1e-9) * h, lastGrid = std::floor(to / h + 1e-9) * h;
      if (firstGrid - from > 1e-9 * h) parts.insert(parts.end(), 2, 0.5 * (firstGrid - from));
      for (int k = 0; k < static_cast<int>(std::lround((lastGrid - firstGrid) / h)); ++k) parts.push_back(h);
      if (to - lastGrid > 1e-9 * h) parts.insert(parts.end(), 2, 0.5 * (to - lastGrid));
      std::vector<double> expected;
      for (size_t k = 0; k < parts.size(); ++k) {
        if (k + 1 < parts.size() && std::fabs(parts[k + 1] - parts[k]) < 1e-6 * h) {
          expected.push_back(0.5 * parts[k]);
          expected.push_back(1.5 * parts[k]);
          ++k;
        } else {
          expected.push_back(parts[k]);
          allPaired = false;
        }
      }
      for (size_t k = 0; k < expected.size(); ++k, ++at) {
        ASSERT_LT(at, plan.ends.size()) << steps;
        const double length = plan.ends[at] - (at == 0 ? 0.0 : plan.ends[at - 1]);
        EXPECT_NEAR(length, expected[k], 1e-9 * tEnd) << steps << " row " << row << " step " << k;
      }
      EXPECT_EQ(plan.ends[at - 1], to) << steps << " row " << row;
      from = to;
    }
    EXPECT_EQ(at, plan.ends.size()) << steps;
    if (allPaired) EXPECT_NEAR(plan.scales.back(), 0.25, 1e-12) << steps;
    else EXPECT_LT(plan.scales.back(), 0.25) << steps;
    EXPECT_GT(plan.scales.back(), 0.2) << steps;
  }
}

}  // namespace
}  // namespace kalorvisto::test
