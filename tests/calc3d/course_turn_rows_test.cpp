// Rows at a turn of a face's course: the time loop lands on every output
// time and every turn of the courses (a fire's drop, a block's end, a
// table's points), so a row at the turn is the state at its own time in
// every scheme, whatever the step count, and the estimate that goes with
// it holds. Judged against a time-converged solution of the same mesh that
// the tests compute apart from the program's schemes (mesh_reference3d.h).
// A row that stood up to a step after its time took, at a fire's drop, the
// cooling of that step: the partly loaded block's corner node read 920.8
// °C at 30 minutes at 2999 LOD steps where 949.0 is right, with an
// estimate of 4.0; the slab was 9.8 °C off at 3093 steps with one of 0.9;
// neither warned, and one step more or less moved a row by 67 °C.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc3d/mesh_reference3d.h"
#include "calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

// How far halving the reference's step may move it [°C].
constexpr double kHalvingMoves = 0.05;

// PartlyLoadedBlock: a concrete-like block whose x-min face takes a table
// fire on a rectangle of it and radiates there, the rest of the face in
// air. ConvectiveSlab, ImposedSlab: a slab one node pair wide along x and y
// (one-dimensional in effect) in 2 mm along z, whose z-min face takes 1000
// °C to 37 minutes and then 20 °C, through a transition coefficient or
// imposed.
enum class Load { PartlyLoadedBlock, ConvectiveSlab, ImposedSlab, ImposedSlabPulse, ImposedSlabRise };

const char* LoadName(Load l) {
  switch (l) {
    case Load::PartlyLoadedBlock: return "PartlyLoadedBlock";
    case Load::ConvectiveSlab: return "ConvectiveSlab";
    case Load::ImposedSlab: return "ImposedSlab";
    case Load::ImposedSlabPulse: return "ImposedSlabPulse";
    case Load::ImposedSlabRise: return "ImposedSlabRise";
  }
  return "";
}

// Concrete-like: conductivity falling and specific heat rising with the
// temperature.
const std::vector<TablePair> kLambda = {{20, 1.6}, {1200, 0.6}};
const std::vector<TablePair> kHeat = {{20, 900}, {1200, 1100}};

// A table course of (minute, °C) points.
void SetTableCourse(TTempRandvoorwaarden& r, const std::vector<std::pair<double, double>>& points) {
  r.TEMPVERLOOP = kCourseTable;
  WillekeurigTempVerloopTyp& w = r.WillekeurigTempVerloop;
  w.NPUNTENL = static_cast<int>(points.size());
  for (size_t q = 0; q < points.size(); ++q) {
    w.XBRANDL[q + 1] = points[q].first;
    w.YBRANDL[q + 1] = points[q].second;
  }
}

// Face f loaded on the rectangle [a0, a1] x [b0, b1] of its plane's two
// axes, given as fractions of the face's size.
void LoadRectangle(int f, double a0, double a1, double b0, double b1) {
  TData3D& d = Model().Data3D;
  const double a[5] = {0, a0, a0, a1, a1}, b[5] = {0, b0, b1, b1, b0};
  for (int c = 1; c <= 4; ++c) {
    d.Alfa[c][f] = a[c];
    d.Beta[c][f] = b[c];
  }
}

double LargestDifference(const TPlotTempArray& a, const TPlotTempArray& b) {
  double d = 0;
  for (size_t o = 1; o < a.size(); ++o)
    for (size_t p = 1; p < a[o].size(); ++p) d = std::max(d, std::fabs(a[o][p] - b[o][p]));
  return d;
}

class CourseTurnRowsTest : public Calc3DTest {
 public:
  static void Build(Load load) {
    ResetToEmptyProblem();
    RecordedMessages().clear();
    TData3D& d = Model().Data3D;
    if (load == Load::PartlyLoadedBlock) {
      // 0.2 x 0.3 x 0.3 m in 10, 15 and 20 mm. x-min (face 2, its plane
      // along y and z) loaded on y 0.05 - 0.2 and z 0.1 - 0.25: 20 °C to
      // 1100 °C in 5 minutes, held to 30, back to 20 °C within a hundredth
      // of a minute.
      SetMesh({{0.2}, {20}}, {{0.3}, {20}}, {{0.3}, {15}});
      AddCategory(2300, kLambda, kHeat, 20);
      SetIso(2, 35);
      SetTableCourse(Face(2), {{0, 20}, {5, 1100}, {30, 1100}, {30.01, 20}, {200, 20}});
      LoadRectangle(2, 0.05 / 0.3, 0.2 / 0.3, 0.1 / 0.3, 0.25 / 0.3);
      d.RestVanDeRand[2] = 0;
      d.TempLucht[2] = 20;
      d.Alpha[2] = 4;
      d.BrandInclBoltzMannStraling[2] = true;
      d.EmissieOpp[2] = 0.8;
      return;
    }
    SetMesh({{0.1}, {1}}, {{0.1}, {1}}, {{0.1}, {50}});
    AddCategory(2300, kLambda, kHeat, 20);
    SetIso(0, 25);
    Face(0).DirectOpgelegdeTemp = load != Load::ConvectiveSlab;
    if (load == Load::ImposedSlabPulse) {
      SetTableCourse(Face(0), {{0, 20}, {10, 20}, {10.05, 1000}, {10.1, 20}, {300, 20}});
    } else if (load == Load::ImposedSlabRise) {
      // A measured rise to 900 °C: a point every 6 s, scattered by 60 °C
      // either way, then held to an hour.
      std::vector<std::pair<double, double>> points;
      for (int q = 0; q < 48; ++q)
        points.push_back({0.1 * q, 20 + 880 * (1 - std::exp(-q / 10.0)) + (q == 0 ? 0 : q % 2 ? 60 : -60)});
      points.push_back({60, 900});
      points.push_back({60.01, 20});
      SetTableCourse(Face(0), points);
    } else {
      SetTableCourse(Face(0), {{0, 1000}, {37, 1000}, {37.01, 20}, {300, 20}});
    }
  }
  // The block's rows at 25, 30 (the fire's end), 45 and 90 minutes; the
  // slab's at 37 (the fire's end), 45, 60 and 120.
  static void Control(Load load, int method, int steps) {
    ProblemModel& m = Model();
    const bool block = load == Load::PartlyLoadedBlock;
    SetControl(method, block ? 90 : 120, steps, 4);
    m.OutputTimes[1] = block ? 25 : 37;
    m.OutputTimes[2] = block ? 30 : 45;
    m.OutputTimes[3] = block ? 45 : 60;
    if (load == Load::ImposedSlabPulse) {
      m.OutputTimes[1] = 10.1;
      m.OutputTimes[2] = 12;
    } else if (load == Load::ImposedSlabRise) {
      m.OutputTimes[1] = 4.7;
      m.OutputTimes[2] = 10;
    }
  }
  // The converged rows of the load, at the reference's base step and at
  // half of it; halving moves no node by more than kHalvingMoves.
  static const TPlotTempArray& Converged(Load load) {
    static std::map<Load, TPlotTempArray> cache;
    if (auto it = cache.find(load); it != cache.end()) return it->second;
    Build(load);
    Control(load, kMethodLOD, 1000);
    const MeshReference3D coarse = SolveMeshReference3D(1);
    MeshReference3D fine = SolveMeshReference3D(2);
    EXPECT_LT(LargestDifference(fine.rows, coarse.rows), kHalvingMoves)
        << LoadName(load) << ": the reference has not converged";
    return cache[load] = std::move(fine.rows);
  }

  struct Verdict {
    double truth = 0, estimate = 0;
    int companionSteps = 0;  // the first companion's
    TPlotTempArray rows;
  };
  // The run of the load at n steps against the converged rows: its
  // estimate is made and holds (the true error at most twice it plus 1
  // °C), it warns where it is more than 5 °C off and not where it is
  // within 2 °C. A failure names the worst row and node.
  static Verdict Judge(Load load, int method, int n, const TPlotTempArray& converged) {
    const std::string name = std::string(LoadName(load)) + " " + MethodName(method) + " " + std::to_string(n);
    Build(load);
    Control(load, method, n);
    Verdict v;
    v.companionSteps = ErrorEstimateSteps3D();
    RunOk();
    if (::testing::Test::HasFatalFailure()) return v;
    const RunErrorEstimate e = Model().ErrorEstimate3D;
    EXPECT_TRUE(e.Valid) << name << ": no estimate";
    v.rows = Model().Data3D.TN3D;
    v.estimate = e.Largest;
    size_t worstRow = 0, worstNode = 0;
    for (size_t o = 1; o < v.rows.size(); ++o)
      for (size_t p = 1; p < v.rows[o].size(); ++p)
        if (const double off = std::fabs(v.rows[o][p] - converged[o][p]); off > v.truth) {
          v.truth = off;
          worstRow = o;
          worstNode = p;
        }
    const std::string where = " (row " + std::to_string(worstRow) + " node " + std::to_string(worstNode) + ": " +
                              std::to_string(worstRow ? v.rows[worstRow][worstNode] : 0.0) + " against " +
                              std::to_string(worstRow ? converged[worstRow][worstNode] : 0.0) + ")";
    if (std::getenv("KALORVISTO_PRINT_ESTIMATES"))
      std::printf("%-40s true %8.3f estimate %8.3f%s%s\n", name.c_str(), v.truth, v.estimate, e.Valid ? "" : " (none)",
                  where.c_str());
    EXPECT_LE(v.truth, 2 * v.estimate + 1) << name << " estimate " << v.estimate << where;
    if (v.truth > kErrorWarningBound)
      EXPECT_GT(v.estimate, kErrorWarningBound) << name << " true " << v.truth << where;
    if (v.truth <= 2) EXPECT_LE(v.estimate, kErrorWarningBound) << name << " true " << v.truth << where;
    return v;
  }
};

// A load, a scheme and the step counts to judge it at. For the explicit
// scheme also at and near its stable count, where its companion changes:
// the stable count and one more, the last count of the uneven companion
// and the first of the one at the stable count (one and a half times it),
// the last of that and the first of the one at a third of the steps (twice
// it).
struct TurnCase {
  Load load;
  int method;
  std::vector<int> counts;
};

std::string TurnCaseName(const TurnCase& c) { return std::string(LoadName(c.load)) + "_" + MethodName(c.method); }
void PrintTo(const TurnCase& c, std::ostream* os) { *os << TurnCaseName(c); }

class CourseTurnRowsCaseTest : public CourseTurnRowsTest, public ::testing::WithParamInterface<TurnCase> {};

// Every count's rows hold their estimate. On the block the node in the
// loaded rectangle's corner on its border at z 0.1, which cools fastest
// once the fire drops, is judged at the fire's end on its own as well. Two
// counts one step apart, one of whose steps may end on the rows' times and
// the other's not, move no row by more than the estimate of either: the
// row stands at its time in both.
TEST_P(CourseTurnRowsCaseTest, RowsAtTheFiresEndHoldTheirEstimate) {
  const TurnCase& c = GetParam();
  const TPlotTempArray& converged = Converged(c.load);
  std::vector<int> counts = c.counts;
  if (c.method == kMethodExplicit3D) {
    Build(c.load);
    Control(c.load, c.method, 1000);
    const int stable = StableExplicitTimeStepCount3D();
    ASSERT_GT(stable, 0);
    const int halfMore = (3 * stable + 1) / 2;
    for (int n : {stable, stable + 1, halfMore - 1, halfMore, 2 * stable - 1, 2 * stable}) counts.push_back(n);
    std::erase_if(counts, [stable](int n) { return n < stable; });
  }
  std::map<int, Verdict> judged;
  for (int n : counts) {
    const Verdict& v = judged[n] = Judge(c.load, c.method, n, converged);
    if (c.load != Load::PartlyLoadedBlock || v.rows.empty()) continue;
    ASSERT_DOUBLE_EQ(Coord(1, 14, 6).y, 0.195);
    ASSERT_DOUBLE_EQ(Coord(1, 14, 6).z, 0.1);
    const int corner = P(1, 14, 6);
    EXPECT_LE(std::fabs(v.rows[2][corner] - converged[2][corner]), 2 * v.estimate + 1)
        << TurnCaseName(c) << " " << n << ": " << v.rows[2][corner] << " at 30 minutes against "
        << converged[2][corner] << ", estimate " << v.estimate;
  }
  for (const auto& [n, v] : judged) {
    const auto next = judged.find(n + 1);
    if (next == judged.end() || v.rows.empty() || next->second.rows.empty()) continue;
    EXPECT_LE(LargestDifference(v.rows, next->second.rows), std::min(v.estimate, next->second.estimate))
        << TurnCaseName(c) << " " << n << " and " << n + 1 << ": estimates " << v.estimate << " and "
        << next->second.estimate;
  }
}

// On the block 3000 steps end on the rows at 30 and 45 minutes, 1000 on
// the one at 45, and 2999, 3001 and 1001 on none but the last; on the slab
// 3000 and 1080 end on every row (37, 45, 60 and 120 minutes), and 2999,
// 3001 and 1081 on none but the last. The
// explicit scheme is stable on the block from some 400 steps, on the slab
// from some 2800.
// Table points closer than a step on the slab's imposed face: a pulse of 6
// s to 1000 °C at 10 minutes, and a measured rise with a point every 6 s.
// The run takes each interval between two points in two halves or a few
// parts, or, where the points fall on its steps, in one step; a companion
// that took each interval in one step and divided the difference by the
// ratio of the step counts missed the error made there: the companion's
// ratio to the run is a stretch's own, and where the run takes a stretch in
// one part the companion takes it in halves. The rows (4.7 or 10.1, 10 or
// 12, 60 and 120 minutes) are judged as above.
class DenseTableRowsTest : public CourseTurnRowsTest {};

// LOD at 1000 steps is 19.4 °C off, Douglas-Gunn 4.9. Their companions at
// a third of the steps swing below the range in the long step after the
// pulse's drop, and so do the safer ones at a quarter more, so that
// neither had an estimate; with the stretch after the drop taken in the
// run's own parts, the estimates are 28.2 and 19.2.
// The implicit companions stay within half the run's steps.
TEST_F(DenseTableRowsTest, AShortPulseIsJudged) {
  const TPlotTempArray& converged = Converged(Load::ImposedSlabPulse);
  for (int method : {kMethodLOD, kMethodDouglasGunn})
    EXPECT_LE(Judge(Load::ImposedSlabPulse, method, 1000, converged).companionSteps, 500) << MethodName(method);
}

// LOD at 1200 steps (one to each interval of the rise) is 19.3 °C off, and
// was estimated at 0.38; now at 30.9. The explicit scheme at its stable
// count (2785) is 5.7 °C off, and was estimated at 2.5; now at 37.4 (its
// uneven companion damps at once the fastest modes that the run, at its
// stability limit, keeps).
TEST_F(DenseTableRowsTest, AMeasuredRiseIsJudged) {
  const TPlotTempArray& converged = Converged(Load::ImposedSlabRise);
  EXPECT_LE(Judge(Load::ImposedSlabRise, kMethodLOD, 1200, converged).companionSteps, 600);
  Build(Load::ImposedSlabRise);
  Control(Load::ImposedSlabRise, kMethodExplicit3D, 1000);
  Judge(Load::ImposedSlabRise, kMethodExplicit3D, StableExplicitTimeStepCount3D(), converged);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, CourseTurnRowsCaseTest,
    ::testing::Values(
        TurnCase{Load::PartlyLoadedBlock, kMethodExplicit3D, {2999, 3000, 3001, 1000, 1001}},
        TurnCase{Load::PartlyLoadedBlock, kMethodLOD, {2999, 3000, 3001, 1000, 1001}},
        TurnCase{Load::PartlyLoadedBlock, kMethodDouglasGunn, {2999, 3000, 3001, 1000, 1001}},
        TurnCase{Load::ConvectiveSlab, kMethodExplicit3D, {3093, 4640, 2999, 3000, 3001}},
        TurnCase{Load::ConvectiveSlab, kMethodLOD, {3093, 4640, 2999, 3000, 3001, 1080, 1081}},
        TurnCase{Load::ConvectiveSlab, kMethodDouglasGunn, {3093, 4640, 2999, 3000, 3001, 1080, 1081}},
        TurnCase{Load::ImposedSlab, kMethodExplicit3D, {3093, 4640, 2999, 3000, 3001}},
        TurnCase{Load::ImposedSlab, kMethodLOD, {3093, 4640, 2999, 3000, 3001, 1080, 1081}},
        TurnCase{Load::ImposedSlab, kMethodDouglasGunn, {3093, 4640, 2999, 3000, 3001, 1080, 1081}}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return TurnCaseName(info.param); });

// The same fire typed as a block course (1000 °C to its end, then the
// start temperature of 20 °C) and as a table that drops there straight
// down: the loop lands on the end of either, and each step takes either at
// its two ends from within the step, so the two give the same rows and the
// same estimate, whether the end falls on a step's end or inside a step,
// on a row's time (30 minutes) or between rows (26). A cube of 0.1 m in
// 12.5 mm whose z-min face takes the fire on a rectangle through a
// transition coefficient with radiation, the rest in air, and whose x-min
// face is imposed by the same course: its nodes read the fire's value in
// every row up to its end, the row at the end too, and the start
// temperature after.
class BlockEqualsTableTest : public Calc3DSchemeTest {
 public:
  static void Build(bool asTable, double endMinutes) {
    ResetToEmptyProblem();
    RecordedMessages().clear();
    SetMesh({{0.1}, {8}}, {{0.1}, {8}}, {{0.1}, {8}});
    AddCategory(2300, kLambda, kHeat, 20);
    TData3D& d = Model().Data3D;
    for (int f : {0, 2}) {
      SetIso(f, 25);
      TTempRandvoorwaarden& r = Face(f);
      if (asTable) {
        SetTableCourse(r, {{0, 1000}, {endMinutes, 1000}, {endMinutes, 20}, {200, 20}});
      } else {
        r.TEMPVERLOOP = kCourseBlock;
        r.LUCHTTEMP = 1000;
        r.BlokvormigTempVerloop.Qduur = endMinutes;
      }
    }
    Face(2).DirectOpgelegdeTemp = true;
    LoadRectangle(0, 0.25, 0.75, 0.0, 0.6);
    d.RestVanDeRand[0] = 0;
    d.TempLucht[0] = 20;
    d.Alpha[0] = 4;
    d.BrandInclBoltzMannStraling[0] = true;
    d.EmissieOpp[0] = 0.8;
  }
  // Rows at 15, 30, 45 and 60 minutes.
  static void Control(int method, int steps) { SetControl(method, 60, steps, 4); }
  struct Rows {
    TPlotTempArray rows;
    double estimate = 0;
  };
  static Rows Run(bool asTable, double endMinutes, int method, int steps) {
    Build(asTable, endMinutes);
    Control(method, steps);
    RunOk();
    EXPECT_TRUE(Model().ErrorEstimate3D.Valid);
    return {Model().Data3D.TN3D, Model().ErrorEstimate3D.Largest};
  }
};

TEST_P(BlockEqualsTableTest, BlockAndTableGiveTheSameRowsAndTheImposedFaceEndsAtTheBlock) {
  const int method = GetParam();
  // To rounding: a billionth of the fire's rise.
  const double rounding = 1e-9 * (1000 - 20);
  Build(false, 30);
  Control(method, 1000);
  ASSERT_LE(StableExplicitTimeStepCount3D(), 777);
  for (double endMinutes : {30.0, 26.0})
    for (int n : {999, 1000, 1001, 777}) {
      const std::string name = std::string(MethodName(method)) + " end " +
                               std::to_string(static_cast<int>(endMinutes)) + ", " + std::to_string(n);
      const Rows block = Run(false, endMinutes, method, n);
      const Rows table = Run(true, endMinutes, method, n);
      ASSERT_FALSE(HasFatalFailure()) << name;
      EXPECT_LE(LargestDifference(block.rows, table.rows), rounding) << name;
      EXPECT_NEAR(block.estimate, table.estimate, rounding) << name;
      const ProblemModel& m = Model();
      for (int o = 1; o <= m.OutputTimeCount; ++o) {
        const double expected = m.OutputTimes[o] <= endMinutes ? 1000.0 : 20.0;
        for (int j = 1; j <= m.Data3D.NY; ++j)
          for (int k = 1; k <= m.Data3D.NZ; ++k)
            for (const Rows* r : {&block, &table})
              ASSERT_EQ(r->rows[o][P(1, j, k)], expected)
                  << name << (r == &block ? " block" : " table") << " row " << o << " node " << j << ", " << k;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, BlockEqualsTableTest,
                         ::testing::Values(kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn),
                         [](const auto& info) { return std::string(MethodName(info.param)); });

}  // namespace
}  // namespace kalorvisto::test
