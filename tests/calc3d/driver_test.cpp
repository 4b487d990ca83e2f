// The time loop, the input and range checks, the thread independence and the
// numerical helpers of the 3D calculation.
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "calc3d/run3d.h"
#include "calc3d_fixture.h"

namespace kalorvisto::test {
namespace {

class Calc3DLoopTest : public Calc3DSchemeTest {};

void SmallBlock() {
  Calc3DTest::SetMesh({{0.04}, {2}}, {{0.04}, {2}}, {{0.04}, {2}});
  Calc3DTest::AddCategory(2300, 1.6, 1000, 20);
}

// Exactly TimeStepCount steps of progress; row 0 the start temperatures;
// row r at OutputTimes[r] itself. Face 2 imposes T = t [s], so a row shows
// the time the step that stored it ended at.
TEST_P(Calc3DLoopTest, TimeLoopCountsWholeStepsAndStoresRowsOnTime) {
  SmallBlock();
  TTempRandvoorwaarden& r = Face(2);
  r.VirtueleRand = false;
  r.DirectOpgelegdeTemp = true;
  r.TEMPVERLOOP = kCourseTable;
  r.WillekeurigTempVerloop.NPUNTENL = 2;
  r.WillekeurigTempVerloop.XBRANDL[1] = 0;
  r.WillekeurigTempVerloop.YBRANDL[1] = 0;
  r.WillekeurigTempVerloop.XBRANDL[2] = 60;
  r.WillekeurigTempVerloop.YBRANDL[2] = 3600;
  ProblemModel& m = Model();
  m.CalculationMethod = GetParam();
  m.TimeStepCount = 1000;
  m.OutputTimeCount = 3;
  m.OutputTimes[1] = 10;
  m.OutputTimes[2] = 20;
  m.OutputTimes[3] = 60;
  CountingProgress progress;
  CalculateTemperatures3D(m.Data3D.TN3D, progress);
  ASSERT_TRUE(m.ResultsValid);
  // The companion of the error estimate reports its steps too, and the
  // progress ends at the end of both.
  EXPECT_EQ(progress.steps, 1000 + ErrorEstimateSteps3D());
  EXPECT_GT(ErrorEstimateSteps3D(), 0);
  EXPECT_LT(progress.last, 1.0);
  EXPECT_GT(progress.last, 0.99);
  EXPECT_EQ(progress.estimates, 1);
  EXPECT_EQ(progress.almostDone, 1);
  const auto& rows = m.Data3D.TN3D;
  ASSERT_EQ(rows.size(), 4u);
  const int p = P(1, 2, 2);
  EXPECT_DOUBLE_EQ(rows[0][p], 20.0);
  // dt = 3.6 s: the steps that hold 600 s and 1200 s are each taken in two
  // parts, the first ending there, so each row holds its own time.
  EXPECT_NEAR(rows[1][p], 600, 1e-9);
  EXPECT_NEAR(rows[2][p], 1200, 1e-9);
  EXPECT_NEAR(rows[3][p], 3600, 1e-9);
}

// The duration estimate comes once, at the first step that starts at or
// after 2.5 % of the simulated time, with the fraction of the steps done
// then: with up to 40 steps that is the first step alone, and one step of 20
// is 5 %, not 2.5 % (which doubled the estimate). (With more steps done the
// fraction depends on how long they took: see the next test.)
TEST_P(Calc3DLoopTest, TheDurationEstimateGoesByTheStepsDone) {
  for (int steps : {20, 30, 40}) {
    SetUp();
    SmallBlock();
    SetConstant(0, 500, 25, false);
    SetControl(GetParam(), 5, steps);
    CountingProgress progress;
    CalculateTemperatures3D(Model().Data3D.TN3D, progress);
    ASSERT_TRUE(Model().ResultsValid) << steps;
    EXPECT_EQ(progress.estimates, 1) << steps;
    EXPECT_EQ(progress.estimatedAtStep, 2) << steps << ": made before the second step";
    // Of the whole work: the companion of the error estimate follows.
    EXPECT_DOUBLE_EQ(progress.estimatedFraction, 1.0 / (steps + ErrorEstimateSteps3D())) << steps;
  }
}

TEST_P(Calc3DLoopTest, StopFromTheProgressEndsTheRunWithoutValidResults) {
  SmallBlock();
  SetControl(GetParam(), 60, 1000);
  CountingProgress progress;
  progress.stopAt = 5;
  CalculateTemperatures3D(Model().Data3D.TN3D, progress);
  EXPECT_EQ(progress.steps, 5);
  EXPECT_TRUE(Model().StopRequested);
  EXPECT_FALSE(Model().ResultsValid);
}

// Windows that saw the results tell a later run by this serial: a run that
// writes rows moves it on, stopped or not; a refused run writes none.
TEST_P(Calc3DLoopTest, ARunThatWritesRowsMovesTheResultsSerialOn) {
  SmallBlock();
  SetControl(GetParam(), 60, 1000);
  const uint64_t before = Model().ResultsSerial;
  CountingProgress finished;
  CalculateTemperatures3D(Model().Data3D.TN3D, finished);
  ASSERT_FALSE(Model().StopRequested);
  EXPECT_GT(Model().ResultsSerial, before);

  const uint64_t afterFinished = Model().ResultsSerial;
  CountingProgress stopped;
  stopped.stopAt = 5;
  CalculateTemperatures3D(Model().Data3D.TN3D, stopped);
  EXPECT_GT(Model().ResultsSerial, afterFinished);

  const uint64_t afterStopped = Model().ResultsSerial;
  Model().CalculationMethod = 3;  // refused before its first step
  CountingProgress refused;
  CalculateTemperatures3D(Model().Data3D.TN3D, refused);
  EXPECT_TRUE(Model().StopRequested);
  EXPECT_EQ(Model().ResultsSerial, afterStopped);
}

// The result does not depend on the number of threads, bit for bit.
TEST_P(Calc3DLoopTest, ThreadCountDoesNotChangeTheResult) {
  SetMesh({{0.03, 0.05}, {3, 4}}, {{0.06}, {6}}, {{0.05}, {5}});
  AddCategory(2300, {{20, 1.6}, {1200, 0.6}}, {{20, 900}, {1200, 1100}}, 20);
  AddCategory(7800, {{20, 50}, {1200, 30}}, {{20, 450}, {1200, 700}}, 20);
  AssignCategories([](int i, int j, int k) { return (i + 2 * j + k) % 5 == 0 ? 2 : 1; });
  SetIso(0, 25);
  SetConstant(3, 200, 10, false);
  SetConstant(4, 50, 0, true);
  Model().Data3D.BrandInclBoltzMannStraling[0] = true;
  Model().Data3D.EmissieOpp[0] = 0.7;
  SetControl(GetParam(), 2, 400);
  SetCalculationThreads3D(1, 0);
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TPlotTempArray single = Model().Data3D.TN3D;
  SetCalculationThreads3D(4, 0);
  ASSERT_NO_FATAL_FAILURE(RunOk());
  const TPlotTempArray four = Model().Data3D.TN3D;
  ASSERT_EQ(single.size(), four.size());
  for (size_t r = 0; r < single.size(); ++r)
    for (size_t p = 1; p < single[r].size(); ++p) ASSERT_EQ(single[r][p], four[r][p]) << r << " " << p;
  EXPECT_GT(single[1][P(2, 2, 1)], 50.0);
}

INSTANTIATE_TEST_SUITE_P(Schemes, Calc3DLoopTest,
                         ::testing::Values(kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn),
                         [](const ::testing::TestParamInfo<int>& info) { return MethodName(info.param); });

// Range checks and refused input: each stops the run with its message and
// leaves the results invalid. Input the run refuses, CheckRunInput3D refuses
// with the same message: the run checks its input with it.
TEST_F(Calc3DTest, RangeChecksAndRefusedInputStopTheRun) {
  struct Case {
    const char* name;
    std::function<void()> set;
    int text;             // the message starts with this text
    bool temperatureMode; // set by the low check only
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"start below -273.15", [] { Model().Data3D.StartTemp[1] = -300; }, 990, true},
      {"imposed face above 10000", [] { SetConstant(2, 20000, 0, true); }, 991, false},
      {"course not a number", [nan] { SetConstant(2, nan, 0, true); }, 991, false},
      {"unknown method", [] { Model().CalculationMethod = 3; }, 9401, false},
      {"no end time", [] { Model().OutputTimes[1] = 0; }, 9305, false},
      // Beyond about 3e306 min the end time in seconds, or one step past
      // it, is no longer a finite number: time would never reach it.
      {"end time infinite in seconds", [] { Model().OutputTimes[1] = 1e307; }, 9314, false},
      {"end time plus one step infinite", [] { Model().OutputTimes[1] = 2.996e306; }, 9314, false},
      {"end time infinite", [] { Model().OutputTimes[1] = std::numeric_limits<double>::infinity(); }, 9305, false},
      {"time step zero", [] { Model().OutputTimes[1] = 5e-324; }, 9315, false},
      {"time step without an inverse", [] { Model().OutputTimes[1] = 1e-310; }, 9315, false},
      {"no time steps", [] { Model().TimeStepCount = 0; }, 9303, false},
      {"descending output times",
       [] {
         Model().OutputTimeCount = 2;
         Model().OutputTimes[2] = 30;
       },
       9307, false},
      {"zero density", [] { Model().Data3D.SM[1] = 0; }, 9404, false},
      {"negative conductivity", [] { Model().Data3D.Labda[1][1].V = -1; }, 9404, false},
      {"zero specific heat", [] { Model().Data3D.SW[1][1].V = 0; }, 9404, false},
      {"node category 0", [] { Model().Data3D.CategorieNummer[5] = 0; }, 9403, false},
      {"node category beyond the count", [] { Model().Data3D.CategorieNummer[5] = 2; }, 9403, false},
      {"explicit time step too large", [] { Model().TimeStepCount = 10; }, 9405, false},
  };
  for (const Case& c : cases) {
    SetUp();
    SmallBlock();
    SetControl(kMethodExplicit3D, 60, 1000);
    c.set();
    const bool refused = c.text > 1008;
    EXPECT_EQ(CheckRunInput3D(), !refused) << c.name;
    const std::vector<RecordedMessage> checked = RecordedMessages();
    RecordedMessages().clear();
    Model().TemperatureMode = false;
    CalculateTemperatures3D(Model().Data3D.TN3D, NullProgress());
    if (refused) {
      ASSERT_EQ(checked.size(), 1u) << c.name;
      EXPECT_EQ(RecordedMessages().size(), 1u) << c.name;
      if (!RecordedMessages().empty()) EXPECT_EQ(RecordedMessages()[0].text, checked[0].text) << c.name;
    } else {
      EXPECT_TRUE(checked.empty()) << c.name;
    }
    EXPECT_TRUE(Model().StopRequested) << c.name;
    EXPECT_FALSE(Model().ResultsValid) << c.name;
    EXPECT_EQ(Model().TemperatureMode, c.temperatureMode) << c.name;
    ASSERT_EQ(RecordedMessages().size(), 1u) << c.name;
    EXPECT_EQ(RecordedMessages()[0].text.rfind(Txt(c.text), 0), 0u) << c.name << ": " << RecordedMessages()[0].text;
    EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Error) << c.name;
  }
}

// An end time near the largest one the run can step through still runs its
// steps and ends: steps of 1.5e307 s take the implicit schemes to the steady
// state between imposed faces. The faces rise from the block's 20 °C to 50
// °C over the first step (a jump at the start would set Crank-Nicolson
// swinging about the steady state at such a step, as it would any scheme of
// its kind), and hold it.
TEST_F(Calc3DTest, HugeEndTimeThatCanBeSteppedRuns) {
  for (int method : {kMethodLOD, kMethodDouglasGunn}) {
    SetUp();
    SmallBlock();
    for (int f = 0; f < 6; ++f) {
      SetConstant(f, 50, 0, true);
      WillekeurigTempVerloopTyp& table = Face(f).WillekeurigTempVerloop;
      Face(f).TEMPVERLOOP = kCourseTable;
      table.NPUNTENL = 3;
      table.XBRANDL[1] = 0;
      table.YBRANDL[1] = 20;
      table.XBRANDL[2] = 2.5e305;
      table.YBRANDL[2] = 50;
      table.XBRANDL[3] = 2.5e306;
      table.YBRANDL[3] = 50;
    }
    SetControl(method, 2.5e306, 10);
    CountingProgress progress;
    CalculateTemperatures3D(Model().Data3D.TN3D, progress);
    ASSERT_TRUE(Model().ResultsValid) << MethodName(method) << " "
                                      << (RecordedMessages().empty() ? "" : RecordedMessages().back().text);
    EXPECT_EQ(progress.steps, 10 + ErrorEstimateSteps3D()) << MethodName(method);
    EXPECT_NEAR(Last(2, 2, 2), 50.0, 1e-9) << MethodName(method);
  }
}

TEST_F(Calc3DTest, RangeMessagesAreBuiltFromTheirTexts) {
  SmallBlock();
  SetControl(kMethodLOD, 60, 1000);
  SetConstant(2, 20000, 0, true);
  CalculateTemperatures3D(Model().Data3D.TN3D, NullProgress());
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text,
            Txt(991) + " ( >10000) " + Txt(992) + " " + Txt(1008));
}

// Nodes out of range on both sides of the planes where the threads' parts
// meet (8 planes on 4 threads: parts start at planes 1, 3, 5 and 7): the run
// stops at the first of them in node order with its message, as on one
// thread, and keeps no step's result. The explicit step checks a plane just
// before the stencil of the plane below it, and the plane above a part is
// looked up by that part as well.
TEST_F(Calc3DTest, FirstRangeFaultInNodeOrderWhereThreadPartsMeet) {
  struct Case {
    const char* name;
    int lowPlane, highPlane;  // planes of the node below -273.15 and of the one above 10000
    int text;
  };
  const std::vector<Case> cases = {
      {"low at a part's last plane, high at the next part's first", 4, 5, 990},
      {"high at a part's first plane, low at a later part's first", 7, 3, 991},
      {"both in the first plane of a part, the high one first", 5, 5, 991},
  };
  for (const Case& c : cases)
    for (int method : {kMethodExplicit3D, kMethodLOD, kMethodDouglasGunn})
      for (int threads : {1, 4}) {
        const std::string name = std::string(c.name) + " " + MethodName(method) + " " + std::to_string(threads);
        SetUp();
        BlockWithRangeFaults({c.lowPlane, 3, 4}, {c.highPlane, 2, 2});
        SetControl(method, 10, 1000, 2);
        CountingProgress progress;
        ASSERT_NO_FATAL_FAILURE(RunToRangeStop(threads, c.text, progress, name));
        EXPECT_EQ(progress.steps, 1) << name;
        const auto& rows = Model().Data3D.TN3D;
        ASSERT_EQ(rows.size(), 3u) << name;
        EXPECT_EQ(rows[0][P(c.lowPlane, 3, 4)], -300.0) << name;
        for (size_t r = 1; r < rows.size(); ++r)
          for (size_t p = 1; p < rows[r].size(); ++p) ASSERT_EQ(rows[r][p], 0.0) << name << " row " << r;
      }
}

// Temperatures out of range that a step of an implicit scheme arrives at,
// imposed on both x faces: the run stops at the start of the next step (or
// after the last one) with the message of the first of them in node order.
// The rows stored so far keep what the steps gave, the later ones are
// cleared, on one thread as on several.
TEST_F(Calc3DTest, RangeFaultThatAStepArrivesAt) {
  struct Case {
    double xMin, xMax;  // imposed face temperatures
    int text;
  };
  // An imposed face below absolute zero never gets so far: the run refuses
  // it before its first step.
  for (const double cold : {-400.0, -273.16}) {
    SetUp();
    SetMesh({{0.05}, {5}}, {{0.04}, {4}}, {{0.04}, {4}});
    AddCategory(2300, 1.6, 1000, 20);
    SetConstant(2, cold, 0, true);
    SetControl(kMethodLOD, 10, 3, 3);
    CountingProgress progress;
    CalculateTemperatures3D(Model().Data3D.TN3D, progress);
    EXPECT_TRUE(Model().StopRequested) << cold;
    EXPECT_EQ(progress.steps, 0) << cold;
    ASSERT_EQ(RecordedMessages().size(), 1u) << cold;
    EXPECT_EQ(RecordedMessages()[0].text,
              "The input holds a temperature below absolute zero (-273.15 °C): the temperatures of face 3. The "
              "calculation does not start.")
        << cold;
  }
  const Case cases[] = {{20000, 25, 991}, {25, 20000, 991}};
  for (const Case& c : cases)
    for (int method : {kMethodLOD, kMethodDouglasGunn})
      for (int threads : {1, 4})
        for (int steps : {1, 3}) {
          const std::string name = std::to_string(c.xMin) + " " + std::to_string(c.xMax) + " " +
                                   MethodName(method) + " threads " + std::to_string(threads) + " steps " +
                                   std::to_string(steps);
          SetUp();
          SetMesh({{0.05}, {5}}, {{0.04}, {4}}, {{0.04}, {4}});
          AddCategory(2300, {{20, 1.6}, {1200, 0.6}}, {{20, 900}, {1200, 1100}}, 20);
          SetConstant(2, c.xMin, 0, true);
          SetConstant(3, c.xMax, 0, true);
          SetIso(5, 20);
          SetControl(method, 10, steps, steps);
          CountingProgress progress;
          ASSERT_NO_FATAL_FAILURE(RunToRangeStop(threads, c.text, progress, name));
          EXPECT_EQ(progress.steps, std::min(steps, 2)) << name;
          EXPECT_EQ(progress.almostDone, 0) << name;
          const auto& rows = Model().Data3D.TN3D;
          ASSERT_EQ(rows.size(), static_cast<size_t>(steps) + 1) << name;
          EXPECT_EQ(rows[1][P(1, 2, 3)], c.xMin) << name;
          EXPECT_EQ(rows[1][P(6, 4, 1)], c.xMax) << name;
          for (size_t r = 2; r < rows.size(); ++r)
            for (size_t p = 1; p < rows[r].size(); ++p) ASSERT_EQ(rows[r][p], 0.0) << name << " row " << r;
        }
}

// The category check on a mesh of several thousand nodes, whose parts the
// check scans piece by piece: the message names the first node in node order
// without a valid category, on one thread and on several, wherever it lies
// in a piece; and a category's data is checked wherever it is used, in a
// run of its own or among other categories.
TEST_F(Calc3DTest, CategoryCheckOnABigMeshNamesTheFirstBadNode) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> nodes;  // node, category
    int text;
    std::string tail;
  };
  const std::vector<Case> cases = {
      {"bad at the first node", {{1, 0}}, 9403, "1"},
      {"bad just past a piece", {{4097, 7}}, 9403, "4097"},
      {"bad at the last node", {{8000, 0}}, 9403, "8000"},
      {"two bad, far apart", {{7001, 0}, {2999, 9}}, 9403, "2999"},
      {"bad among other categories", {{5000, 2}, {5001, 0}, {5002, 2}}, 9403, "5001"},
      {"unusable category at one node", {{6123, 2}}, 9404, "2"},
  };
  for (const Case& c : cases)
    for (int threads : {1, 4}) {
      SetUp();
      SetMesh({{0.19}, {19}}, {{0.19}, {19}}, {{0.19}, {19}});  // 8000 nodes
      AddCategory(2300, 1.6, 1000, 20);
      AddCategory(0, 1.6, 1000, 20);  // no density: not usable
      SetControl(kMethodLOD, 10, 10);
      for (const auto& [node, cat] : c.nodes) Model().Data3D.CategorieNummer[node] = static_cast<uint8_t>(cat);
      SetCalculationThreads3D(threads, 0);
      CalculateTemperatures3D(Model().Data3D.TN3D, NullProgress());
      EXPECT_FALSE(Model().ResultsValid) << c.name;
      ASSERT_EQ(RecordedMessages().size(), 1u) << c.name;
      EXPECT_EQ(RecordedMessages()[0].text, Txt(c.text) + c.tail) << c.name << ", threads " << threads;
    }
  // Category 2 as a run of thousands of nodes is found as well.
  SetUp();
  SetMesh({{0.19}, {19}}, {{0.19}, {19}}, {{0.19}, {19}});
  AddCategory(2300, 1.6, 1000, 20);
  AddCategory(0, 1.6, 1000, 20);
  SetControl(kMethodLOD, 10, 10);
  AssignCategories([](int i, int, int) { return i > 10 ? 2 : 1; });
  CalculateTemperatures3D(Model().Data3D.TN3D, NullProgress());
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(9404) + "2");
}

// The explicit stability limit on a mesh whose spacing is finest at one
// inner node, (3, 3, 4), where the conduction sums of the three axes are
// 8e4 each (2e4 along z at k = 2). With one category, or two of the same
// data, that node's rate lambda / (rho c) * 2.4e5 per second is the largest,
// also through the links between the two. A second category conducting
// twice as well at (3, 3, 2) gives 4 / (rho c) * 1.8e5 there, more: the
// line's largest rate is then not at its finest spacing.
TEST_F(Calc3DTest, ExplicitStableStepCountFollowsTheFinestInnerSpacing) {
  const double tEnd = 600, rhoC = 2300.0 * 1000.0;
  struct Case {
    const char* name;
    std::array<int, 3> other;  // the node of category 2 (i = 0: none)
    double lambda2;
    int expected;
  };
  const std::vector<Case> cases = {
      {"one category", {0, 0, 0}, 2.0, 126},
      {"the finest node of the other, same data", {3, 3, 4}, 2.0, 126},
      {"a node of another line, same data", {2, 4, 4}, 2.0, 126},
      {"a better conductor beside the finest node", {3, 3, 2}, 4.0, 188},
  };
  ASSERT_EQ(static_cast<int>(std::ceil(tEnd * 2.0 / rhoC * 2.4e5)), 126);
  ASSERT_EQ(static_cast<int>(std::ceil(tEnd * 4.0 / rhoC * 1.8e5)), 188);
  for (const Case& c : cases) {
    SetUp();
    SetMesh({{0.01, 0.01, 0.01}, {1, 2, 1}}, {{0.01, 0.01, 0.01}, {1, 2, 1}}, {{0.02, 0.01, 0.02}, {2, 2, 2}});
    AddCategory(2300, 2.0, 1000, 20);
    AddCategory(2300, c.lambda2, 1000, 20);
    AssignCategories([&](int i, int j, int k) { return std::array<int, 3>{i, j, k} == c.other ? 2 : 1; });
    SetControl(kMethodExplicit3D, tEnd / 60.0, 1000);
    EXPECT_EQ(StableExplicitTimeStepCount3D(), c.expected) << c.name;
  }
}

TEST_F(Calc3DTest, ExplicitRefusalNamesAStableStepCount) {
  SmallBlock();
  SetControl(kMethodExplicit3D, 600, 100);
  const int stable = StableExplicitTimeStepCount3D();
  ASSERT_GT(stable, 100);
  EXPECT_FALSE(CheckRunInput3D());
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(9405) + std::to_string(stable));
  RecordedMessages().clear();
  Model().TimeStepCount = stable;
  EXPECT_TRUE(CheckRunInput3D());
  ASSERT_NO_FATAL_FAILURE(RunOk());
}

// ---- numerical helpers ----

// The worker pool hands every index to exactly one part, also when calls
// with different part counts follow each other quickly, when the thread
// setting changes between them and when a part makes a call of its own.
TEST(Calc3DHelpers, ParallelForCoversEveryIndexOnce) {
  std::vector<std::atomic<int>> hits(40);
  for (int threads : {8, 3, 8}) {
    SetCalculationThreads3D(threads, 0);
    for (int n = 0; n < 300; ++n) {
      const int count = 1 + n % 13;
      for (auto& h : hits) h.store(0);
      calc3d::ParallelFor(5, 5 + count, 1, [&](int64_t b, int64_t e) {
        for (int64_t i = b; i < e; ++i) hits[i].fetch_add(1);
      });
      for (int i = 0; i < 40; ++i)
        ASSERT_EQ(hits[i].load(), i >= 5 && i < 5 + count ? 1 : 0) << "threads " << threads << " count " << count;
    }
  }
  // A call from within a part runs on that part's thread.
  SetCalculationThreads3D(4, 0);
  std::vector<std::atomic<int>> inner(16);
  calc3d::ParallelFor(0, 4, 1, [&](int64_t b, int64_t e) {
    for (int64_t o = b; o < e; ++o)
      calc3d::ParallelFor(0, 4, 1, [&](int64_t ib, int64_t ie) {
        for (int64_t i = ib; i < ie; ++i) inner[o * 4 + i].fetch_add(1);
      });
  });
  for (auto& h : inner) EXPECT_EQ(h.load(), 1);
  SetCalculationThreads3D(1);
}

// A piece that throws hands its exception to the caller, on the calling
// thread's piece or a worker's; the pool goes on serving later calls.
TEST(Calc3DHelpers, ParallelForHandsAThrowingPieceToTheCaller) {
  SetCalculationThreads3D(4, 0);
  for (int64_t bad : {0, 57, 99}) {
    EXPECT_THROW(calc3d::ParallelFor(0, 100, 1,
                                     [&](int64_t b, int64_t e) {
                                       if (bad >= b && bad < e) throw std::runtime_error("piece");
                                     }),
                 std::runtime_error)
        << bad;
    std::vector<std::atomic<int>> hits(100);
    calc3d::ParallelFor(0, 100, 1, [&](int64_t b, int64_t e) {
      for (int64_t i = b; i < e; ++i) hits[i].fetch_add(1);
    });
    for (auto& h : hits) ASSERT_EQ(h.load(), 1) << bad;
  }
  SetCalculationThreads3D(1);
}

// A category's table as the schemes look it up: linear between points,
// clamped at both ends, an inner point's own value, one point its value at
// any temperature; the interval where the node's last lookup ended is only
// where the search starts.
TEST(Calc3DHelpers, CategoryTableLookup) {
  TCategorieEigenschappen table(2);
  table[1] = {{}, {0, 1.0}, {100, 2.0}, {200, 2.0}};
  const calc3d::PreparedTable t = calc3d::Prepare(table, 1, 3);
  const std::vector<std::pair<double, double>> cases = {
      {-10, 1.0}, {0, 1.0}, {50, 1.5}, {100, 2.0}, {250, 2.0}, {150, 2.0}};
  for (auto [T, expected] : cases) {
    for (uint8_t start = 0; start <= 3; ++start) {
      uint8_t q = start;
      EXPECT_DOUBLE_EQ(calc3d::Lookup(t, T, q), expected) << T << " from interval " << int(start);
    }
  }
  uint8_t q = 0;
  EXPECT_DOUBLE_EQ(calc3d::Lookup(calc3d::Prepare(table, 1, 1), 500, q), 1.0);
}

TEST(Calc3DHelpers, PointInPolygonAndSignedAngle) {
  constexpr double pi = 3.14159265358979323846;
  EXPECT_NEAR(SignedAngleBetween(1, 0, 0, 1), pi / 2, 1e-15);
  EXPECT_NEAR(SignedAngleBetween(1, 0, -1, 0), pi, 1e-15);
  EXPECT_NEAR(SignedAngleBetween(0, 1, 1, 0), -pi / 2, 1e-15);
  const PlanePoint square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const std::vector<std::pair<PlanePoint, bool>> cases = {
      {{0.5, 0.5}, true}, {{0, 0.5}, false}, {{0.5, 0}, false},
      {{1, 0.5}, true},   {{0.5, 1}, true},  {{2, 2}, false}};
  for (auto [pt, inside] : cases) EXPECT_EQ(PointInPolygon(square, 4, pt), inside) << pt.x << "," << pt.y;
  EXPECT_FALSE(PointInPolygon(square, 0, {0.5, 0.5}));
}

// The face evaluation: partial faces, the rest area and the 3D course rules.
TEST_F(Calc3DTest, EvaluateFaceBoundary) {
  SetMesh({{1.0}, {4}}, {{1.0}, {4}}, {{0.5}, {2}});
  AddCategory(2300, 1.6, 1000, 20);
  SetConstant(0, 700, 25, false);
  TData3D& d = Model().Data3D;
  double air = -1;
  bool partial = true, inside = true;
  EvaluateFaceBoundary(3, 3, 1, 0, 0, 6, air, partial, inside);
  EXPECT_FALSE(partial);
  EXPECT_FALSE(inside);
  EXPECT_EQ(air, 700);
  // Lower half along B loaded, the rest fixed at 20 °C: the rows on the
  // part's border (B = 0 on the face's own edge, B = 0.5) are loaded.
  d.Beta[2][0] = 0.5;
  d.Beta[3][0] = 0.5;
  d.RestVanDeRand[0] = 1;
  d.TempVast[0] = 20;
  const std::vector<std::pair<int, double>> byRow = {{2, 700}, {3, 700}, {4, 20}, {1, 700}};  // y 0.25, 0.5, 0.75, 0
  for (auto [j, expected] : byRow) {
    EvaluateFaceBoundary(3, j, 1, 0, 0, 6, air, partial, inside);
    EXPECT_TRUE(partial);
    EXPECT_EQ(air, expected) << j;
  }
  d.RestVanDeRand[0] = 2;
  air = -5;
  EvaluateFaceBoundary(3, 4, 1, 0, 0, 6, air, partial, inside);
  EXPECT_EQ(air, -5);  // a virtual rest gives no air temperature
  EXPECT_EQ(FaceCondition(3, 4, 1, 0).kind, FaceNodeKind::Virtual);
  d.RestVanDeRand[0] = 1;
  EXPECT_EQ(FaceCondition(3, 4, 1, 0).kind, FaceNodeKind::Imposed);
  EXPECT_EQ(FaceCondition(3, 2, 1, 0).kind, FaceNodeKind::Convective);

  // A block course ends at its time as on a 1D side: the step up to the end
  // takes the block, the step from it on the start temperature.
  TTempRandvoorwaarden& r = Face(1);
  r.VirtueleRand = false;
  r.TEMPVERLOOP = kCourseBlock;
  r.LUCHTTEMP = 500;
  r.TEMPTNUL = 20;
  r.BlokvormigTempVerloop.Qduur = 10;
  EvaluateFaceBoundary(2, 2, 3, 1, 594, 6, air, partial, inside);
  EXPECT_EQ(air, 500);
  EvaluateFaceBoundary(2, 2, 3, 1, 600, 6, air, partial, inside);
  EXPECT_EQ(air, 20);
  // RABT-ZTV with the face's own times.
  r.TEMPVERLOOP = kCourseRabtZtv;
  Model().RabtZtvTimes.T1[1] = 5;
  Model().RabtZtvTimes.T2[1] = 60;
  Model().RabtZtvTimes.T3[1] = 170;
  EvaluateFaceBoundary(2, 2, 3, 1, 150, 6, air, partial, inside);
  EXPECT_DOUBLE_EQ(air, 600);
  EvaluateFaceBoundary(2, 2, 3, 1, 115 * 60, 6, air, partial, inside);
  EXPECT_DOUBLE_EQ(air, 607.5);
}

}  // namespace
}  // namespace kalorvisto::test
