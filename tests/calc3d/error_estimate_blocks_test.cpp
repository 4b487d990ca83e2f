// The 3D estimate on small blocks that are three-dimensional in earnest: a
// face loaded on part of its area under a table fire that drops, a fast
// fire on a corner, a hot corner that cools. Each is judged against a
// time-converged solution of its own mesh that the tests compute apart from
// the program's schemes (mesh_reference3d.h), at step counts on both sides
// of the output grid (N, whose rows fall on steps, and N + 1, whose rows
// stand up to a step after their times) and, for the explicit scheme, at
// and near its stable count, where its own scheme cannot serve as a
// coarser companion. A second table takes blocks at the counts a user
// meets: the control form's least, one step either side, and the count a
// warning names.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "calc3d/mesh_reference3d.h"
#include "calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

constexpr double kMinutes = 120;
constexpr int kRows = 4;
// Rows at every quarter: 1072 steps put each on a step's end, 1073 none but
// the last.
constexpr int kOnGrid = 1072;
// How far halving the reference's step may move it [°C].
constexpr double kHalvingMoves = 0.05;

// CoolingCornerAt902 is the cooling corner on a cube of 96.2 mm, whose
// explicit scheme is stable from 902 steps; HotCoolingCorner starts at
// 1100 °C on a cube of 96.5 mm, stable from 1429 steps, and cools so fast
// at its corner that a Douglas-Gunn companion at a third of 300 steps
// swings out of the range within its first steps.
enum class Block { PartTableFire, FastCornerFire, CoolingCorner, CoolingCornerAt902, HotCoolingCorner };

const char* BlockName(Block b) {
  switch (b) {
    case Block::PartTableFire: return "PartTableFire";
    case Block::FastCornerFire: return "FastCornerFire";
    case Block::CoolingCorner: return "CoolingCorner";
    case Block::CoolingCornerAt902: return "CoolingCornerAt902";
    case Block::HotCoolingCorner: return "HotCoolingCorner";
  }
  return "";
}

bool Cooling(Block b) {
  return b == Block::CoolingCorner || b == Block::CoolingCornerAt902 || b == Block::HotCoolingCorner;
}

class ErrorEstimateBlocksTest : public Calc3DTest, public ::testing::WithParamInterface<Block> {
 public:
  // A cube of a concrete-like material in ten intervals a side, 75 to 100
  // mm: the explicit scheme is stable from some 800 to 1000 steps over two
  // hours, so that 1072 and 1073 lie within twice that.
  static void Build(Block block) {
    ResetToEmptyProblem();
    RecordedMessages().clear();
    const double side = block == Block::PartTableFire        ? 0.075
                        : block == Block::FastCornerFire     ? 0.11
                        : block == Block::CoolingCornerAt902 ? 0.0962
                        : block == Block::HotCoolingCorner   ? 0.0965
                                                             : 0.088;
    SetMesh({{side}, {10}}, {{side}, {10}}, {{side}, {10}});
    const double start = block == Block::HotCoolingCorner ? 1100 : Cooling(block) ? 800 : 20;
    AddCategory(2300, {{20, 1.6}, {600, 1.0}, {1200, 0.6}}, {{20, 900}, {200, 1000}, {800, 1100}}, start);
    TData3D& d = Model().Data3D;
    switch (block) {
      case Block::PartTableFire: {
        // z-min loaded for x below the middle; the rest area exchanges with
        // air at 20 °C. The fire rises to 1000 °C in 5 minutes, holds to 40
        // and drops to 20 °C within half a minute.
        SetIso(0, 25);
        TTempRandvoorwaarden& f = Face(0);
        f.TEMPVERLOOP = kCourseTable;
        f.WillekeurigTempVerloop.NPUNTENL = 5;
        for (auto [q, t, v] : std::vector<std::tuple<int, double, double>>{
                 {1, 0, 20}, {2, 5, 1000}, {3, 40, 1000}, {4, 40.5, 20}, {5, 200, 20}}) {
          f.WillekeurigTempVerloop.XBRANDL[q] = t;
          f.WillekeurigTempVerloop.YBRANDL[q] = v;
        }
        const double a[5] = {0, 0, 0, 0.5, 0.5}, b[5] = {0, 0, 1, 1, 0};
        for (int k = 1; k <= 4; ++k) {
          d.Alfa[k][0] = a[k];
          d.Beta[k][0] = b[k];
        }
        d.RestVanDeRand[0] = 0;
        d.TempLucht[0] = 20;
        d.Alpha[0] = 8;
        d.BrandInclBoltzMannStraling[0] = true;
        d.EmissieOpp[0] = 0.7;
        break;
      }
      case Block::FastCornerFire:
        for (int face : {0, 2, 4}) {
          SetIso(face, 25);
          d.BrandInclBoltzMannStraling[face] = true;
          d.EmissieOpp[face] = 0.7;
        }
        break;
      case Block::CoolingCorner:
      case Block::CoolingCornerAt902:
      case Block::HotCoolingCorner:
        for (int face : {0, 2, 4}) {
          SetConstant(face, 20, 25, false);
          d.BrandInclBoltzMannStraling[face] = true;
          d.EmissieOpp[face] = 0.8;
        }
        break;
    }
  }
  static void Control(int method, int steps) { SetControl(method, kMinutes, steps, kRows); }
  static double LargestDifference(const TPlotTempArray& a, const TPlotTempArray& b) {
    double d = 0;
    for (size_t o = 1; o < a.size(); ++o)
      for (size_t p = 1; p < a[o].size(); ++p) d = std::max(d, std::fabs(a[o][p] - b[o][p]));
    return d;
  }
  // The converged rows of the block, at the reference's base step and at
  // half of it; halving moves no node by more than kHalvingMoves.
  static const TPlotTempArray& Converged(Block block) {
    static std::map<Block, TPlotTempArray> cache;
    if (auto it = cache.find(block); it != cache.end()) return it->second;
    Build(block);
    Control(kMethodLOD, kOnGrid);
    const MeshReference3D coarse = SolveMeshReference3D(1);
    MeshReference3D fine = SolveMeshReference3D(2);
    EXPECT_LT(LargestDifference(fine.rows, coarse.rows), kHalvingMoves)
        << BlockName(block) << ": the reference has not converged";
    return cache[block] = std::move(fine.rows);
  }
};

// Every scheme at N and N + 1 steps, and the explicit scheme at its stable
// count and one more: the true error never passes twice the estimate plus
// 1 °C, every run more than 5 °C off says so and none within 2 °C does, and
// a run that is right is judged alike at N and N + 1.
TEST_P(ErrorEstimateBlocksTest, EstimateHoldsOnBothSidesOfTheOutputGrid) {
  const Block block = GetParam();
  const TPlotTempArray& converged = Converged(block);
  for (int method : {kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn}) {
    Build(block);
    Control(method, kOnGrid);
    std::vector<int> counts = {kOnGrid, kOnGrid + 1};
    if (method == kMethodExplicit3D) {
      const int stable = StableExplicitTimeStepCount3D();
      ASSERT_GT(stable, kOnGrid / 2) << BlockName(block);
      ASSERT_LE(stable, kOnGrid) << BlockName(block);
      counts.push_back(stable);
      counts.push_back(stable + 1);
    }
    for (int n : counts) {
      const std::string name = std::string(BlockName(block)) + " " + MethodName(method) + " " + std::to_string(n);
      Build(block);
      Control(method, n);
      ASSERT_NO_FATAL_FAILURE(RunOk()) << name;
      const RunErrorEstimate e = Model().ErrorEstimate3D;
      ASSERT_TRUE(e.Valid) << name;
      const double truth = LargestDifference(Model().Data3D.TN3D, converged);
      EXPECT_LE(truth, 2 * e.Largest + 1) << name << " estimate " << e.Largest;
      if (truth > kErrorWarningBound) EXPECT_GT(e.Largest, kErrorWarningBound) << name << " true " << truth;
      if (truth <= 2) EXPECT_LE(e.Largest, kErrorWarningBound) << name << " true " << truth;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ErrorEstimateBlocksTest,
                         ::testing::Values(Block::PartTableFire, Block::FastCornerFire, Block::CoolingCorner),
                         [](const ::testing::TestParamInfo<Block>& info) { return BlockName(info.param); });

// A cube of a material of constant properties at 1100 °C whose three faces
// are held at 20 °C, with a row a minute in: the explicit scheme's error is
// its own there, which a companion of another scheme at a fifteenth of the
// steps, nearly exact on such a problem, did not see (80 °C off, estimate
// 21). Near its stable count (the uneven companion), from one and a half
// times it (the stable count) and from twice it on, the estimate holds and
// warns where the run is off.
class ErrorEstimateNearStableTest : public Calc3DTest {};

TEST_F(ErrorEstimateNearStableTest, TheExplicitRunsOwnErrorIsSeenNearItsStableCount) {
  auto build = [] {
    ResetToEmptyProblem();
    RecordedMessages().clear();
    SetMesh({{0.1}, {10}}, {{0.1}, {10}}, {{0.1}, {10}});
    AddCategory(2300, 1.6, 1000, 1100);
    for (int face : {0, 2, 4}) SetConstant(face, 20, 25, true);
  };
  auto control = [](int method, int steps) {
    SetControl(method, kMinutes, steps, kRows);
    Model().OutputTimes[1] = 1;
    Model().OutputTimes[2] = 5;
    Model().OutputTimes[3] = 30;
  };
  build();
  control(kMethodLOD, 1000);
  const MeshReference3D coarse = SolveMeshReference3D(1);
  const MeshReference3D fine = SolveMeshReference3D(2);
  ASSERT_LT(ErrorEstimateBlocksTest::LargestDifference(fine.rows, coarse.rows), kHalvingMoves);
  control(kMethodExplicit3D, 1000);
  const int stable = StableExplicitTimeStepCount3D();
  for (const int n : {stable, stable + 1, stable * 21 / 20, 3 * stable / 2 - 1, 3 * stable / 2, 2 * stable - 1,
                      2 * stable, 5 * stable}) {
    const std::string name = "explicit " + std::to_string(n) + " (stable " + std::to_string(stable) + ")";
    build();
    control(kMethodExplicit3D, n);
    ASSERT_NO_FATAL_FAILURE(RunOk()) << name;
    const RunErrorEstimate e = Model().ErrorEstimate3D;
    ASSERT_TRUE(e.Valid) << name;
    const double truth = ErrorEstimateBlocksTest::LargestDifference(Model().Data3D.TN3D, fine.rows);
    EXPECT_LE(truth, 2 * e.Largest + 1) << name << " estimate " << e.Largest;
    if (truth > kErrorWarningBound) EXPECT_GT(e.Largest, kErrorWarningBound) << name << " true " << truth;
    if (truth <= 2) EXPECT_LE(e.Largest, kErrorWarningBound) << name << " true " << truth;
  }
}

// A block, a scheme and the step counts a user would try, each also one
// step more (and where a count is the form's least or the stable one, one
// step more only).
struct UserCounts {
  Block block;
  int method;
  std::vector<int> counts;
};

std::string CaseName(const UserCounts& c, int n) {
  return std::string(BlockName(c.block)) + " " + MethodName(c.method) + " " + std::to_string(n);
}

class ErrorEstimateUserCountsTest : public ErrorEstimateBlocksTest {
 public:
  struct Verdict {
    double truth = 0, estimate = 0;
    int advised = 0;
  };
  // The run of `c` at n steps against the converged rows: its estimate is
  // made and holds, it warns where it is more than 5 °C off and not where
  // it is within 2 °C.
  static Verdict Judge(const UserCounts& c, int n, const TPlotTempArray& converged) {
    const std::string name = CaseName(c, n);
    Build(c.block);
    Control(c.method, n);
    Verdict v;
    RunOk();
    if (::testing::Test::HasFatalFailure()) return v;
    const RunErrorEstimate e = Model().ErrorEstimate3D;
    EXPECT_TRUE(e.Valid) << name << ": no estimate";
    v.truth = LargestDifference(Model().Data3D.TN3D, converged);
    v.estimate = e.Largest;
    v.advised = e.AdvisedSteps;
    EXPECT_LE(v.truth, 2 * v.estimate + 1) << name << " estimate " << v.estimate;
    if (v.truth > kErrorWarningBound) EXPECT_GT(v.estimate, kErrorWarningBound) << name << " true " << v.truth;
    if (v.truth <= 2) EXPECT_LE(v.estimate, kErrorWarningBound) << name << " true " << v.truth;
    return v;
  }
  static bool Warns(const Verdict& v) { return v.estimate > kErrorWarningBound; }
};

// Each count and the one after it: both estimates hold; where the first is
// judged rightly (within 2 °C and quiet, or over 5 °C and warning) and the
// second lies on the same side of 5 °C, one step more does not change the
// verdict; a count a warning names is judged in turn.
TEST_F(ErrorEstimateUserCountsTest, VerdictHoldsAtTheCountsAUserTries) {
  const std::vector<UserCounts> cases = {
      // An explicit run stable from 902 at the form's least, around it and
      // at its stable count.
      {Block::CoolingCornerAt902, kMethodExplicit3D, {1000, 999, 902}},
      // Rows on the step grid at 1072, none but the last at 1073.
      {Block::PartTableFire, kMethodDouglasGunn, {1072, 1000}},
      {Block::PartTableFire, kMethodLOD, {1072, 1000}},
      {Block::PartTableFire, kMethodExplicit3D, {1000}},
      {Block::CoolingCorner, kMethodDouglasGunn, {1000}},
      {Block::FastCornerFire, kMethodLOD, {1000}},
      // Near its stable count the explicit run's companion takes uneven
      // steps of its own scheme, and at one and a half times it the stable
      // count.
      {Block::HotCoolingCorner, kMethodExplicit3D, {1500, 1429, 2144}},
      // A Douglas-Gunn run's own companion at a third of 300 steps leaves
      // the range; a safer one still gives the estimate.
      {Block::HotCoolingCorner, kMethodDouglasGunn, {300}},
  };
  for (const UserCounts& c : cases) {
    const TPlotTempArray& converged = Converged(c.block);
    for (int n : c.counts) {
      const Verdict at = Judge(c, n, converged);
      const Verdict next = Judge(c, n + 1, converged);
      const bool right = at.truth > kErrorWarningBound ? Warns(at) : at.truth <= 2 && !Warns(at);
      const bool sameSide = (at.truth > kErrorWarningBound) == (next.truth > kErrorWarningBound);
      if (right && sameSide)
        EXPECT_EQ(Warns(at), Warns(next)) << CaseName(c, n) << " estimates " << at.estimate << " and "
                                          << next.estimate << ", true " << at.truth << " and " << next.truth;
      for (const Verdict& v : {at, next})
        if (v.advised > 0) Judge(c, v.advised, converged);
    }
  }
}

// Records whether what a run tells its progress ever falls back or reaches
// the end before the run does.
class RisingProgress : public CalculationProgress {
 public:
  void Step(double fraction) override {
    if (fraction < last || fraction >= 1) ++wrong;
    last = fraction;
    ++steps;
  }
  void EstimateTotalDuration(double) override {}
  void AlmostDone() override { ++almostDone; }
  double last = 0;
  int steps = 0, wrong = 0, almostDone = 0;
};

// Where the first companion leaves the range and a safer one follows, the
// progress runs on from where the first stopped instead of starting over
// or passing the end.
TEST_F(ErrorEstimateUserCountsTest, ProgressRunsOnOverASaferCompanion) {
  Build(Block::HotCoolingCorner);
  Control(kMethodDouglasGunn, 300);
  const int first = ErrorEstimateSteps3D();
  RisingProgress progress;
  CalculateTemperatures3D(Model().Data3D.TN3D, progress);
  ASSERT_TRUE(Model().ResultsValid);
  ASSERT_TRUE(Model().ErrorEstimate3D.Valid);
  EXPECT_GT(progress.steps, 300 + first) << "no companion after the first";
  EXPECT_EQ(progress.wrong, 0);
  EXPECT_EQ(progress.almostDone, 1);
}

// The start row lends its memory to the companions: it holds the start
// temperatures again after a run, after one whose safer companion was
// needed, and after one stopped while a companion ran.
TEST_F(ErrorEstimateUserCountsTest, StartRowComesBackAfterTheCompanions) {
  for (const auto& [block, method, steps, stopAfter] :
       std::vector<std::tuple<Block, int, int, int>>{{Block::CoolingCorner, kMethodExplicit3D, 1072, 0},
                                                     {Block::HotCoolingCorner, kMethodDouglasGunn, 300, 0},
                                                     {Block::HotCoolingCorner, kMethodExplicit3D, 1500, 1503}}) {
    const std::string name = std::string(BlockName(block)) + " " + MethodName(method) + " " + std::to_string(stopAfter);
    Build(block);
    Control(method, steps);
    CountingProgress progress;
    progress.stopAt = stopAfter;
    CalculateTemperatures3D(Model().Data3D.TN3D, progress);
    EXPECT_EQ(Model().ResultsValid, stopAfter == 0) << name;
    const TData3D& d = Model().Data3D;
    const TPlotTempRow& row0 = d.TN3D[0];
    ASSERT_EQ(row0.size(), static_cast<size_t>(d.NX) * d.NY * d.NZ + 1) << name;
    const double start = d.StartTemp[1];
    for (size_t p = 1; p < row0.size(); ++p) ASSERT_EQ(row0[p], start) << name << " node " << p;
  }
}

}  // namespace
}  // namespace kalorvisto::test
