/*
 * Checks gas temperatures and radiation fluxes that boundary courses give over time, against
 * values worked out by hand. A test writes durations and table points in minutes into a boundary
 * of the global model, then asks for values at times in seconds. Tables and RABT-ZTV times have to
 * be built before the course is evaluated, since evaluation reads what the builders stored. Later
 * tests cover what time stepping takes from the same courses: an upper bound on the temperature,
 * the times a loop has to land on, and the values on either side of a jump.
 */
#include "calc1d/boundary_course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/model.h"
#include "shell/rws_tables.h"

namespace kalorvisto {
namespace {

// The two sides get different emissivities, so a flux absorbed with the wrong side's value shows
// up: an entered 10 gives 8000 on the left and 5000 on the right.
class BoundaryCourseTest : public ::testing::Test {
 protected:
  // Tests that loop over cases call this again by hand, because the model is global and settings
  // of one case would otherwise carry over into the next.
  void SetUp() override {
    ResetModel();
    Model().Is3D = false;
    NewProblem();
    Model().SurfaceEmissivityLeft = 0.8;
    Model().SurfaceEmissivityRight = 0.5;
  }
  // Returns a reference into the global model, so writes through it are what
  // EvaluateBoundaryCourse reads for side 0. The loops fetch it again after each SetUp.
  TTempRandvoorwaarden& Left() { return Model().BoundaryConditions[0]; }
};

// The time is in seconds while the durations set inside setUp are in minutes. A tolerance of 0
// demands exact equality, used where the course returns a stored value without arithmetic.
struct GasCase {
  const char* name;
  std::function<void(TTempRandvoorwaarden&)> setUp;
  double tSeconds;
  double expected;
  double tolerance;
};

TEST_F(BoundaryCourseTest, GasTemperatureCoursesAtChosenTimes) {
  // A course still holds at its end: a block of 10 minutes gives 800 at 600 s and the start
  // temperature just after. The table holds its first and last values outside its points; inside,
  // 900 s is 15 minutes, halfway from 200 to 50, so 125. The sine amplitude is the full swing: 180
  // s is a quarter of a 12 minute period, giving 20 + 10/2 = 25, and once its total duration is
  // over the mean 20 remains.
  const GasCase cases[] = {
      {"block during", [](auto& r) { r.TEMPVERLOOP = kCourseBlock; r.LUCHTTEMP = 800; r.TEMPTNUL = 15; r.BlokvormigTempVerloop.Qduur = 10; }, 600, 800, 0},
      {"block after", [](auto& r) { r.TEMPVERLOOP = kCourseBlock; r.LUCHTTEMP = 800; r.TEMPTNUL = 15; r.BlokvormigTempVerloop.Qduur = 10; }, 600.001, 15, 0},
      {"ISO at 0", [](auto& r) { r.TEMPVERLOOP = kCourseISO834; r.TEMPTNUL = 20; r.IsoQDUUR = 120; }, 0, 20, 1e-12},
      {"ISO at 60 min", [](auto& r) { r.TEMPVERLOOP = kCourseISO834; r.TEMPTNUL = 20; r.IsoQDUUR = 120; }, 3600, 945.34, 0.01},
      {"ISO after", [](auto& r) { r.TEMPVERLOOP = kCourseISO834; r.TEMPTNUL = 20; r.IsoQDUUR = 30; }, 1801, 20, 0},
      {"table before first", [](auto& r) { r.TEMPVERLOOP = kCourseTable; auto& w = r.WillekeurigTempVerloop; w.NPUNTENL = 3; w.XBRANDL[1] = 5; w.YBRANDL[1] = 100; w.XBRANDL[2] = 10; w.YBRANDL[2] = 200; w.XBRANDL[3] = 20; w.YBRANDL[3] = 50; }, 60, 100, 0},
      {"table inside", [](auto& r) { r.TEMPVERLOOP = kCourseTable; auto& w = r.WillekeurigTempVerloop; w.NPUNTENL = 3; w.XBRANDL[1] = 5; w.YBRANDL[1] = 100; w.XBRANDL[2] = 10; w.YBRANDL[2] = 200; w.XBRANDL[3] = 20; w.YBRANDL[3] = 50; }, 900, 125, 1e-9},
      {"table after last", [](auto& r) { r.TEMPVERLOOP = kCourseTable; auto& w = r.WillekeurigTempVerloop; w.NPUNTENL = 3; w.XBRANDL[1] = 5; w.YBRANDL[1] = 100; w.XBRANDL[2] = 10; w.YBRANDL[2] = 200; w.XBRANDL[3] = 20; w.YBRANDL[3] = 50; }, 5000, 50, 0},
      {"hydrocarbon", [](auto& r) { r.TEMPVERLOOP = kCourseHydrocarbon; r.TEMPTNUL = 20; r.EuroCodeDuur = 120; }, 1800, 20 + 1080 * (1 - 0.325 * std::exp(-0.167 * 30) - 0.675 * std::exp(-2.5 * 30)), 1e-9},
      {"modified hydrocarbon", [](auto& r) { r.TEMPVERLOOP = kCourseModifiedHydrocarbon; r.TEMPTNUL = 20; r.DuurGemodificeerdeKromme = 120; }, 600, 20 + 1280 * (1 - 0.325 * std::exp(-0.167 * 10) - 0.675 * std::exp(-2.5 * 10)), 1e-9},
      {"hydrocarbon after", [](auto& r) { r.TEMPVERLOOP = kCourseHydrocarbon; r.TEMPTNUL = 20; r.EuroCodeDuur = 10; }, 601, 20, 0},
      {"constant", [](auto& r) { r.TEMPVERLOOP = kCourseConstant; r.ConstanteTemp = 333; }, 12345, 333, 0},
      {"no course: start temperature", [](auto& r) { r.TEMPVERLOOP = 0; r.TEMPTNUL = 17; }, 100, 17, 0},
      {"sine", [](auto& r) { r.TEMPVERLOOP = kCourseSine; auto& s = r.SinusvormigTempVerloop; s.TotDuurSinus = 100; s.DUURSinus = 12; s.TempGemSinus = 20; s.TempAmplSinus = 10; }, 180, 25, 1e-9},
      {"sine after", [](auto& r) { r.TEMPVERLOOP = kCourseSine; auto& s = r.SinusvormigTempVerloop; s.TotDuurSinus = 1; s.DUURSinus = 12; s.TempGemSinus = 20; s.TempAmplSinus = 10; }, 180, 20, 0},
  };
  for (const GasCase& c : cases) {
    SetUp();
    c.setUp(Left());
    Left().TypeRandvoorwaarde = kLoadGas;
    // Both results are passed by reference, so these odd starting values reveal which were
    // written: a gas load has to replace ta and leave s at -1.
    double ta = -999, s = -1;
    EvaluateBoundaryCourse(Model(), 0, c.tSeconds, ta, s);
    EXPECT_NEAR(ta, c.expected, c.tolerance) << c.name;
    EXPECT_EQ(s, -1) << c.name << ": type 1 leaves the radiation as passed";
  }
}

TEST_F(BoundaryCourseTest, DoubleSineSumsTheRunningComponents) {
  Model().DoubleSine = true;
  auto& s = Left().SinusvormigTempVerloop;
  Left().TEMPVERLOOP = kCourseSine;
  // The first sine runs 10 minutes and the second 100, so the times below fall where both run,
  // where only the second does, and where both have ended.
  s.TotDuurSinus = 10; s.DUURSinus = 12; s.TempGemSinus = 20; s.TempAmplSinus = 10;
  s.TotDuurSinus2 = 100; s.DUURSinus2 = 8; s.TempGemSinus2 = 5; s.TempAmplSinus2 = 4;
  double ta = 0, q = 0;
  EvaluateBoundaryCourse(Model(), 0, 180, ta, q);  // both run: 20 + 5 + 5·sin(π/2) + 2·sin(3π/4)
  // 25 is the first mean plus half its swing at the crest, 5 the second mean; the second wave adds
  // 2·sin(3π/4), about 1.41, which makes some 31.41 in total.
  EXPECT_NEAR(ta, 25 + 5 + 2 * std::sin(2 * M_PI * 180 / 480), 1e-9);
  EvaluateBoundaryCourse(Model(), 0, 1200, ta, q);  // only the second: M2 plus its wave
  // 1200 s is two and a half periods of 480 s, so the wave passes through zero and the expected
  // value is the second mean, 5. The first mean no longer counts once its own sine has ended.
  EXPECT_NEAR(ta, 5 + 2 * std::sin(2 * M_PI * 1200 / 480), 1e-9);
  EvaluateBoundaryCourse(Model(), 0, 7000, ta, q);  // both over: M1
  EXPECT_EQ(ta, 20);
}

TEST_F(BoundaryCourseTest, RwsTablesWithRepeatedPointsAndCooling) {
  auto& r = Left();
  r.TEMPVERLOOP = kCourseRWS;
  r.TEMPTNUL = 20;
  // The build has to come first, as the course interpolates in the stored table. TEMPTNUL is set
  // before it because the builder copies it into the table's first and last points.
  ASSERT_EQ(BuildRwsTables(r, 60, false), RwsBuildResult::Built);
  double ta = 0, q = 0;
  EvaluateBoundaryCourse(Model(), 0, 3600, ta, q);
  EXPECT_DOUBLE_EQ(ta, 1350);
  // Four minutes lies midway between the points (3, 890) and (5, 1140), hence 1015.
  EvaluateBoundaryCourse(Model(), 0, 60 * 4, ta, q);
  EXPECT_DOUBLE_EQ(ta, 1015);
  EvaluateBoundaryCourse(Model(), 0, 3601, ta, q);
  EXPECT_EQ(ta, 20);

  // The switch selects which of two tables the 1D course reads, and the call with true fills the
  // one with cooling. The table built above without cooling stays in place and serves the 3D check
  // at the end, where 70 minutes is already past the 60 minute fire.
  r.RWSBrandkromme.InclAfkoelfase = true;
  ASSERT_EQ(BuildRwsTables(r, 60, true), RwsBuildResult::Built);
  EvaluateBoundaryCourse(Model(), 0, 60 * 70, ta, q);
  EXPECT_DOUBLE_EQ(ta, 600);
  EvaluateBoundaryCourse(Model(), 0, 150 * 60, ta, q);
  EXPECT_DOUBLE_EQ(ta, 150);
  EvaluateBoundaryCourse(Model(), 0, 150 * 60 + 1, ta, q);
  EXPECT_EQ(ta, 20) << "over 90 minutes after the fire duration";
  // The 3D faces take the table without cooling whatever the switch says.
  EXPECT_EQ(CourseGasTemperature(r, 0, 60 * 70, -1, CourseOptions3D(Model())), 20);
}

TEST_F(BoundaryCourseTest, RwsBuilderTables) {
  auto& r = Left();
  r.TEMPTNUL = 7;
  const auto& w = r.RWSBrandkromme;
  BuildRwsTables(r, 120, false);
  // The expected arrays count from 0 and the tables from 1, hence p - 1 in the loop. The start
  // temperature 7 closes both ends of the table, and points 8 and 9 coincide at 120 minutes, so
  // interpolation has to cope with intervals of zero width.
  const double x120[] = {0, 3, 5, 10, 30, 60, 90, 120, 120, 121};
  const double y120[] = {7, 890, 1140, 1200, 1300, 1350, 1300, 1200, 1200, 7};
  ASSERT_EQ(w.NPUNTENLTan, 10);
  for (int p = 1; p <= 10; ++p) {
    EXPECT_EQ(w.XBRANDLTan[p], x120[p - 1]) << p;
    EXPECT_EQ(w.YBRANDLTan[p], y120[p - 1]) << p;
  }
  // Points that would lie beyond the fire duration are pulled back to it, with the temperature
  // interpolated there: 45 is midway between 30 and 60 minutes, so 1325 between 1300 and 1350. The
  // tenth point stays out at MaxFireDuration + 1 instead of following at 46.
  BuildRwsTables(r, 45, false);
  for (int p = 6; p <= 9; ++p) {
    EXPECT_EQ(w.XBRANDLTan[p], 45);
    EXPECT_EQ(w.YBRANDLTan[p], 1325);
  }
  EXPECT_EQ(w.XBRANDLTan[10], MaxFireDuration + 1);
  BuildRwsTables(r, 30, false);
  EXPECT_EQ(w.YBRANDLTan[5], 1300);
  EXPECT_EQ(w.XBRANDLTan[9], 30);
  // Cooling points lie at fixed offsets from the fire duration: 10, 30 and 90 minutes after it,
  // then one minute more for the return to the start temperature. For 45 minutes that gives 55,
  // 75, 135 and 136.
  BuildRwsTables(r, 45, true);
  const double xc[] = {55, 75, 135, 136};
  const double yc[] = {600, 300, 150, 7};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(w.XBRANDLTanInclAfkoeling[10 + k], xc[k]);
    EXPECT_EQ(w.YBRANDLTanInclAfkoeling[10 + k], yc[k]);
  }
  EXPECT_EQ(w.XBRANDLTan[9], 30) << "the table without cooling keeps its points";
  // A refused duration leaves the stored one alone: QDuurTan still holds the 45 of the build with
  // cooling, which shows that both kinds of build write it.
  EXPECT_EQ(BuildRwsTables(r, 0, false), RwsBuildResult::Refused);
  EXPECT_EQ(w.QDuurTan, 45);
  // A duration that is too long is still built, cut to MaxFireDuration; the result value is how
  // the caller learns that it was changed.
  EXPECT_EQ(BuildRwsTables(r, 3e6, false), RwsBuildResult::Clamped);
  EXPECT_EQ(w.QDuurTan, MaxFireDuration);
  EXPECT_EQ(w.XBRANDLTan[9], MaxFireDuration);
}

TEST_F(BoundaryCourseTest, RabtZtvTrainAndCar) {
  Left().TEMPVERLOOP = kCourseRabtZtv;
  SetRabtZtvTimes(0, true);
  EXPECT_TRUE(Model().RabtZtvTimes.Train[0]);
  // For a train the plateau of 1200 lasts from 5 to 60 minutes and the fall ends at 170. At 115
  // minutes the fall is halfway, (1200 + 15) / 2 = 607.5, while halfway up the rise at 150 s the
  // value is 600, half of 1200.
  const double times[] = {150, 300, 3599, 115 * 60, 170 * 60, 200 * 60};
  const double temps[] = {600, 1200, 1200, 607.5, 15, 15};
  for (int k = 0; k < 6; ++k) {
    double ta = 0, q = 0;
    EvaluateBoundaryCourse(Model(), 0, times[k], ta, q);
    EXPECT_NEAR(ta, temps[k], 1e-9) << times[k];
  }
  // The times are stored per index, so setting a car for side 1 leaves the train times of side 0
  // as they were.
  SetRabtZtvTimes(1, false);
  EXPECT_EQ(Model().RabtZtvTimes.T2[1], 30);
  EXPECT_EQ(Model().RabtZtvTimes.T3[1], 140);
  // The faces of a 3D block have their own times.
  SetRabtZtvTimes(4, true);
  // The index argument picks the RABT-ZTV times, apart from the boundary passed in: here the left
  // side's settings are evaluated with the times of index 4.
  EXPECT_NEAR(CourseGasTemperature(Left(), 4, 115 * 60, 0, CourseOptions1D(Model())), 607.5, 1e-9);
}

TEST_F(BoundaryCourseTest, RadiationCourses) {
  auto& r = Left();
  r.TypeRandvoorwaarde = kLoadRadiation;
  double ta = -5, q = -1;
  r.VERLOOPSTRALING = kRadBlock;
  r.BlokvormigStralingsVerloop.Q = 20;
  r.BlokvormigStralingsVerloop.Qduur = 10;
  EvaluateBoundaryCourse(Model(), 0, 600, ta, q);
  // The entered flux is multiplied by 1000 and by the side's emissivity, so 20 becomes 16000. As
  // with the gas block, the end time itself still belongs to the block.
  EXPECT_DOUBLE_EQ(q, 20 * 1000 * 0.8);
  EXPECT_EQ(ta, -5) << "type 2 leaves the air temperature as passed";
  EvaluateBoundaryCourse(Model(), 0, 600.5, ta, q);
  EXPECT_EQ(q, 0);

  r.VERLOOPSTRALING = kRadHalfSine;
  // The values are total duration, length of the half wave and peak. The crest comes at 5 of the
  // 10 minutes, and 900 s would be the trough at -30, which has to come out as 0.
  r.HalfSinusStralingsverloop = {100, 10, 30};
  EvaluateBoundaryCourse(Model(), 0, 300, ta, q);
  EXPECT_NEAR(q, 30 * 1000 * 0.8, 1e-9);
  EvaluateBoundaryCourse(Model(), 0, 900, ta, q);
  EXPECT_EQ(q, 0) << "second half of the period is not negative";

  r.VERLOOPSTRALING = kRadTable;
  auto& w = r.WillekeurigStralingVerloop;
  w.NPUNTENSTR = 2;
  w.XBRANDSTR[1] = 1; w.YBRANDSTR[1] = 10;
  w.XBRANDSTR[2] = 3; w.YBRANDSTR[2] = 30;
  // Two minutes is midway between the points, so the entered flux is 20. Unlike the temperature
  // table, this one gives 0 before its first and after its last point instead of holding the end
  // values.
  EvaluateBoundaryCourse(Model(), 0, 120, ta, q);
  EXPECT_NEAR(q, 20 * 1000 * 0.8, 1e-9);
  EvaluateBoundaryCourse(Model(), 0, 30, ta, q);
  EXPECT_EQ(q, 0);
  EvaluateBoundaryCourse(Model(), 0, 200, ta, q);
  EXPECT_EQ(q, 0);
  w.NPUNTENSTR = 1;
  // The time sits exactly on the single point at 1 minute, so the zero comes from the number of
  // points and not from being outside the table.
  EvaluateBoundaryCourse(Model(), 0, 60, ta, q);
  EXPECT_EQ(q, 0) << "a one-point table gives no flux";

  // The right side's radiation is taken with its own emissivity.
  auto& right = Model().BoundaryConditions[1];
  right.TypeRandvoorwaarde = kLoadBoth;
  right.VERLOOPSTRALING = kRadBlock;
  right.BlokvormigStralingsVerloop = {10, 10};
  right.TEMPVERLOOP = kCourseConstant;
  right.ConstanteTemp = 44;
  // With both loads active one call writes both results, so ta finally changes from the -5 it has
  // kept since the top of the test.
  EvaluateBoundaryCourse(Model(), 1, 60, ta, q);
  EXPECT_DOUBLE_EQ(q, 10 * 1000 * 0.5);
  EXPECT_EQ(ta, 44);
}

TEST_F(BoundaryCourseTest, NewProblemRightSideStaysAtItsStartTemperature) {
  // A new problem chooses no course for the right side.
  const auto& right = Model().BoundaryConditions[1];
  // Starting ta at -1 makes the check notice a call that leaves the temperature unwritten.
  double ta = -1, q = 0;
  EvaluateBoundaryCourse(Model(), 1, 1800, ta, q);
  EXPECT_EQ(ta, right.TEMPTNUL);
}

// The highest gas temperature of a course over a run holds every value the
// course gives up to the end time, and the start temperature a side starts
// with, and lies close above the largest of them: as the 1D sides evaluate
// the courses, and as the 3D faces do (the RWS table without cooling); the
// values the schemes take per step of a minute lie within it too.
TEST(HighestCourseGasTemperatureTest, HoldsEveryCourseValueAndLiesCloseAbove) {
  ResetModel();
  const double tEnd = 120 * 60.0;
  struct Case {
    const char* name;
    void (*set)(TTempRandvoorwaarden&);
  };
  // Durations of 1e6 minutes outlast the run, so the highest value lies at the end time, whereas
  // shorter ones peak inside it. In the two cases below their start the bound has to come from
  // TEMPTNUL. The negative amplitude moves the sine's crest to 30 minutes, at 300 + 80 = 380; the
  // two sines together reach 300 + 80 + 50 + 40 = 470.
  const Case cases[] = {
      {"block", [](TTempRandvoorwaarden& r) { r.TEMPVERLOOP = kCourseBlock; r.LUCHTTEMP = 700; r.BlokvormigTempVerloop.Qduur = 30; }},
      {"block below its start", [](TTempRandvoorwaarden& r) { r.TEMPVERLOOP = kCourseBlock; r.LUCHTTEMP = -10; r.BlokvormigTempVerloop.Qduur = 30; }},
      {"ISO 834", [](TTempRandvoorwaarden& r) { r.TEMPVERLOOP = kCourseISO834; r.IsoQDUUR = 1e6; }},
      {"ISO 834 that ends", [](TTempRandvoorwaarden& r) { r.TEMPVERLOOP = kCourseISO834; r.IsoQDUUR = 20; }},
      {"RWS", [](TTempRandvoorwaarden& r) {
         r.TEMPVERLOOP = kCourseRWS;
         // Both tables are needed because this case runs twice: the sides read the one with
         // cooling, the 3D faces the one without.
         BuildRwsTables(r, 120, false);
         BuildRwsTables(r, 120, true);
         r.RWSBrandkromme.InclAfkoelfase = true;
       }},
      {"table", [](TTempRandvoorwaarden& r) {
         r.TEMPVERLOOP = kCourseTable;
         r.WillekeurigTempVerloop.NPUNTENL = 4;
         // The leading zeros fill slot 0, which the 1-based tables leave out.
         const double x[5] = {0, 0, 10, 50, 100}, y[5] = {0, 20, 950, 400, 600};
         for (int q = 1; q <= 4; ++q) {
           r.WillekeurigTempVerloop.XBRANDL[q] = x[q];
           r.WillekeurigTempVerloop.YBRANDL[q] = y[q];
         }
       }},
      {"sine", [](TTempRandvoorwaarden& r) {
         r.TEMPVERLOOP = kCourseSine;
         r.SinusvormigTempVerloop = {200, 40, 300, -160, 0, 0, 0, 0};
       }},
      {"two sines", [](TTempRandvoorwaarden& r) {
         Model().DoubleSine = true;
         r.TEMPVERLOOP = kCourseSine;
         r.SinusvormigTempVerloop = {200, 40, 300, 160, 100, 8, 50, 80};  // both at their peak at 10 min
       }},
      {"hydrocarbon", [](TTempRandvoorwaarden& r) { r.TEMPVERLOOP = kCourseHydrocarbon; r.EuroCodeDuur = 1e6; }},
      {"hydrocarbon that ends", [](TTempRandvoorwaarden& r) { r.TEMPVERLOOP = kCourseHydrocarbon; r.EuroCodeDuur = 15; }},
      {"modified hydrocarbon", [](TTempRandvoorwaarden& r) { r.TEMPVERLOOP = kCourseModifiedHydrocarbon; r.DuurGemodificeerdeKromme = 1e6; }},
      {"constant", [](TTempRandvoorwaarden& r) { r.TEMPVERLOOP = kCourseConstant; r.ConstanteTemp = 333; }},
      {"constant below its start", [](TTempRandvoorwaarden& r) { r.TEMPVERLOOP = kCourseConstant; r.ConstanteTemp = 5; }},
      {"RABT-ZTV", [](TTempRandvoorwaarden& r) {
         r.TEMPVERLOOP = kCourseRabtZtv;
         // Index 1 has to match the index passed to the course functions in the loop below.
         SetRabtZtvTimes(1, true);
       }},
  };
  for (const bool faces : {false, true}) {
    const std::string kind = faces ? "face: " : "side: ";
    for (const Case& c : cases) {
      // The two sines case switches this on in the global model, so it is cleared before every
      // case. The options are made after c.set, because that call may change the model they are
      // taken from.
      Model().DoubleSine = false;
      TTempRandvoorwaarden r{};
      r.TEMPTNUL = 20;
      c.set(r);
      const BoundaryCourseOptions options = faces ? CourseOptions3D(Model()) : CourseOptions1D(Model());
      const double bound = HighestCourseGasTemperature(r, 1, tEnd, options);
      double highest = r.TEMPTNUL, keep = r.TEMPTNUL;
      for (int q = 0; q <= 7200; ++q) {
        // With 7200 intervals over 7200 s this samples once per second. Each result is handed to
        // the next call as the value passed in, beginning with the start temperature.
        keep = CourseGasTemperature(r, 1, tEnd * q / 7200, keep, options);
        highest = std::max(highest, keep);
      }
      // The steps of a loop that lands on the course's turns.
      std::vector<double> ends = LandingTimes(GasCourseTurns(r, 1, options), tEnd);
      // Whole minutes are added to the turns and filtered again, since a turn may fall on a
      // minute, such as 1800 s. Without the second pass the steps would run out of order or have
      // zero length.
      for (int q = 1; q <= 120; ++q) ends.push_back(60.0 * q);
      ends = LandingTimes(std::move(ends), tEnd);
      double start = 0;
      for (const double end : ends) {
        const CourseEnds step = StepGasTemperatures(r, 1, start, end, r.TEMPTNUL, options);
        EXPECT_LE(std::max(step.start, step.end), bound) << kind << c.name << " step to " << end;
        start = end;
      }
      EXPECT_GE(bound, highest) << kind << c.name;
      // The bound may exceed the largest sample a little, because sampling per second can miss the
      // true peak, but a bound half a degree or more above it fails.
      EXPECT_LT(bound, highest + 0.5) << kind << c.name;
    }
  }
}

// The times a course jumps or turns at [s]: where it ends, its table points,
// the ends of its sines, the RABT-ZTV times; none for a constant course or
// ISO 834 that lasts.
TEST_F(BoundaryCourseTest, GasCourseTurnsAreWhereACourseJumpsOrTurns) {
  struct Case {
    const char* name;
    std::function<void(TTempRandvoorwaarden&)> set;
    std::vector<double> turns;  // [s], in order
  };
  // Expected turns are the entered minutes times 60: 30.5 becomes 1830 and the car's 5, 30 and 140
  // minutes become 300, 1800 and 8400. A table point at 0 counts as a turn here; only LandingTimes
  // drops it.
  const Case cases[] = {
      {"constant", [](auto& r) { r.TEMPVERLOOP = kCourseConstant; }, {}},
      {"block", [](auto& r) { r.TEMPVERLOOP = kCourseBlock; r.BlokvormigTempVerloop.Qduur = 26; }, {1560}},
      {"ISO 834 that ends", [](auto& r) { r.TEMPVERLOOP = kCourseISO834; r.IsoQDUUR = 90; }, {5400}},
      {"hydrocarbon", [](auto& r) { r.TEMPVERLOOP = kCourseHydrocarbon; r.EuroCodeDuur = 45; }, {2700}},
      {"table",
       [](auto& r) {
         r.TEMPVERLOOP = kCourseTable;
         r.WillekeurigTempVerloop.NPUNTENL = 3;
         r.WillekeurigTempVerloop.XBRANDL[1] = 0;
         r.WillekeurigTempVerloop.XBRANDL[2] = 30;
         r.WillekeurigTempVerloop.XBRANDL[3] = 30.5;
       },
       {0, 1800, 1830}},
      {"sine", [](auto& r) { r.TEMPVERLOOP = kCourseSine; r.SinusvormigTempVerloop.TotDuurSinus = 50; }, {3000}},
      {"RABT-ZTV car", [](auto& r) { r.TEMPVERLOOP = kCourseRabtZtv; SetRabtZtvTimes(0, false); }, {300, 1800, 8400}},
  };
  for (const Case& c : cases) {
    SetUp();
    TTempRandvoorwaarden& r = Left();
    c.set(r);
    std::vector<double> turns = GasCourseTurns(r, 0, CourseOptions1D(Model()));
    // The comparison ignores order and repeats in the returned list. Sorting has to come first, as
    // unique removes only neighbouring duplicates.
    std::sort(turns.begin(), turns.end());
    turns.erase(std::unique(turns.begin(), turns.end()), turns.end());
    EXPECT_EQ(turns, c.turns) << c.name;
  }
  // The RWS curve to 60 minutes: its table points, up to where it ends.
  SetUp();
  TTempRandvoorwaarden& r = Left();
  r.TEMPVERLOOP = kCourseRWS;
  BuildRwsTables(r, 60, false);
  const std::vector<double> turns = GasCourseTurns(r, 0, CourseOptions1D(Model()));
  ASSERT_GE(turns.size(), 3u);
  EXPECT_TRUE(std::find(turns.begin(), turns.end(), 3600.0) != turns.end());
  // Points that share a time are satisfied by a single entry, so the repeated points at the end of
  // the fire need not appear more than once.
  for (int p = 1; p <= r.RWSBrandkromme.NPUNTENLTan; ++p)
    EXPECT_TRUE(std::find(turns.begin(), turns.end(), r.RWSBrandkromme.XBRANDLTan[p] * 60.0) != turns.end()) << p;
}

// A step that no turn of its courses lies inside takes each course's own
// values at its ends: the step that ends at a turn the value the course
// reaches there (at an end or a drop the value before it), the step that
// starts there the value it leaves with (after it); a step within one piece
// the course at both its ends.
TEST_F(BoundaryCourseTest, AStepTakesItsCoursesAtItsEndsOnEitherSideOfATurn) {
  using Points = std::vector<std::pair<double, double>>;
  // Fills a 1-based table from a 0-based list and sets its point count. The case lambdas capture
  // it by reference, so it has to outlive the case arrays.
  auto table = [](XYBEL& x, XYBEL& y, int& n, const Points& points) {
    n = static_cast<int>(points.size());
    for (std::size_t p = 0; p < points.size(); ++p) x[p + 1] = points[p].first, y[p + 1] = points[p].second;
  };
  struct Case {
    const char* name;
    std::function<void(TTempRandvoorwaarden&)> set;
    double turn;          // [s]
    double before, after;  // the values the steps on either side take at the turn
  };
  // The ISO 834 curve with a natural logarithm: 149.83 is 345 / ln 10. At 30 minutes it gives 20 +
  // 149.83·ln 241, about 841.8.
  const double iso30 = 20 + 149.8315963 * std::log(8.0 * 30 + 1.0);
  // The dropping table has two points at 30 minutes, 1100 and then 20, so the step before takes
  // the first and the step after the second. At the kink and at the start of the RABT-ZTV fall the
  // course is continuous, and both sides agree.
  const Case cases[] = {
      {"block", [](auto& r) { r.TEMPVERLOOP = kCourseBlock; r.LUCHTTEMP = 1000; r.BlokvormigTempVerloop.Qduur = 30; },
       1800, 1000, 20},
      {"ISO 834 that ends", [](auto& r) { r.TEMPVERLOOP = kCourseISO834; r.IsoQDUUR = 30; }, 1800, iso30, 20},
      {"hydrocarbon that ends", [](auto& r) { r.TEMPVERLOOP = kCourseHydrocarbon; r.EuroCodeDuur = 30; }, 1800,
       20 + 1080 * (1 - 0.325 * std::exp(-0.167 * 30) - 0.675 * std::exp(-2.5 * 30)), 20},
      {"table that drops",
       [&](auto& r) {
         r.TEMPVERLOOP = kCourseTable;
         auto& w = r.WillekeurigTempVerloop;
         table(w.XBRANDL, w.YBRANDL, w.NPUNTENL, {{0, 20}, {5, 1100}, {30, 1100}, {30, 20}, {45, 20}});
       },
       1800, 1100, 20},
      {"table's kink",
       [&](auto& r) {
         r.TEMPVERLOOP = kCourseTable;
         auto& w = r.WillekeurigTempVerloop;
         table(w.XBRANDL, w.YBRANDL, w.NPUNTENL, {{0, 20}, {5, 1100}, {30, 1100}});
       },
       300, 1100, 1100},
      {"RWS to 60 minutes", [](auto& r) { r.TEMPVERLOOP = kCourseRWS; BuildRwsTables(r, 60, false); }, 3600, 1350,
       20},
      {"RABT-ZTV's fall", [](auto& r) { r.TEMPVERLOOP = kCourseRabtZtv; SetRabtZtvTimes(0, true); }, 3600, 1200,
       1200},
  };
  for (const Case& c : cases) {
    SetUp();
    TTempRandvoorwaarden& r = Left();
    r.TypeRandvoorwaarde = kLoadGas;
    // Has to precede c.set, because the RWS case copies the start temperature into its table while
    // building.
    r.TEMPTNUL = 20;
    c.set(r);
    const BoundaryCourseOptions options = CourseOptions1D(Model());
    auto at = [&](double t) { return CourseGasTemperature(r, 0, t, -1, options); };
    const std::vector<double> turns = LoadCourseTurns(r, 0, options);
    EXPECT_NE(std::find(turns.begin(), turns.end(), c.turn), turns.end()) << c.name << ": a turn the loop lands on";
    const CourseEnds before = StepGasTemperatures(r, 0, c.turn - 40, c.turn, -1, options);
    // The course evaluated at the turn cannot supply this start value: a block ending at 1800 s
    // still gives 1000 there, while the step that leaves from it has to begin at 20.
    const CourseEnds after = StepGasTemperatures(r, 0, c.turn, c.turn + 40, -1, options);
    EXPECT_DOUBLE_EQ(before.start, at(c.turn - 40)) << c.name;
    EXPECT_NEAR(before.end, c.before, 1e-9 * c.before) << c.name;
    EXPECT_NEAR(after.start, c.after, 1e-9 * c.before) << c.name;
    EXPECT_DOUBLE_EQ(after.end, at(c.turn + 40)) << c.name;
    // The earliest turn is at 300 s, so this step begins at 100 s or later and lies wholly within
    // one piece of each course.
    const CourseEnds within = StepGasTemperatures(r, 0, c.turn - 200, c.turn - 170, -1, options);
    EXPECT_DOUBLE_EQ(within.start, at(c.turn - 200)) << c.name;
    EXPECT_DOUBLE_EQ(within.end, at(c.turn - 170)) << c.name;
  }
  // The radiation courses, before absorption: a block, a table's drop, the
  // end of a half sine at its crest.
  struct RadiationCase {
    const char* name;
    std::function<void(TTempRandvoorwaarden&)> set;
    double turn, before, after;
  };
  // Expected fluxes carry the factor 1000 but no emissivity, so 20 stays 20000 instead of the
  // 16000 absorbed. The half sine is cut off at 5 of its 10 minutes, dropping from its peak of
  // 30000 straight to 0.
  const RadiationCase radiation[] = {
      {"block", [](auto& r) { r.VERLOOPSTRALING = kRadBlock; r.BlokvormigStralingsVerloop = {20, 10}; }, 600, 20000,
       0},
      {"table that drops",
       [&](auto& r) {
         r.VERLOOPSTRALING = kRadTable;
         auto& w = r.WillekeurigStralingVerloop;
         table(w.XBRANDSTR, w.YBRANDSTR, w.NPUNTENSTR, {{0, 0}, {10, 40}, {10, 10}, {60, 10}});
       },
       600, 40000, 10000},
      {"half sine", [](auto& r) { r.VERLOOPSTRALING = kRadHalfSine; r.HalfSinusStralingsverloop = {5, 10, 30}; }, 300,
       30000, 0},
  };
  for (const RadiationCase& c : radiation) {
    SetUp();
    TTempRandvoorwaarden& r = Left();
    r.TypeRandvoorwaarde = kLoadRadiation;
    c.set(r);
    const std::vector<double> turns = LoadCourseTurns(r, 0, CourseOptions1D(Model()));
    EXPECT_NE(std::find(turns.begin(), turns.end(), c.turn), turns.end()) << c.name;
    EXPECT_NEAR(StepIncidentRadiation(r, c.turn - 40, c.turn).end, c.before, 1e-9 * c.before) << c.name;
    // The tolerance is scaled by the value before the turn, since the value after it can be 0 and
    // would leave no tolerance at all.
    EXPECT_NEAR(StepIncidentRadiation(r, c.turn, c.turn + 40).start, c.after, 1e-9 * c.before) << c.name;
  }
}

// The turns a loop lands on are those of the courses the load type takes;
// its landing times lie within the run, ascending, each once.
TEST_F(BoundaryCourseTest, TheLoadTypeTakesTheTurnsOfItsOwnCourses) {
  TTempRandvoorwaarden& r = Left();
  r.TEMPVERLOOP = kCourseBlock;
  r.BlokvormigTempVerloop.Qduur = 30;
  r.VERLOOPSTRALING = kRadBlock;
  r.BlokvormigStralingsVerloop = {20, 10};
  const BoundaryCourseOptions options = CourseOptions1D(Model());
  struct Case {
    int type;
    std::vector<double> turns;
  };
  // The vectors are compared as returned: with both loads the gas turns come first and the
  // radiation turns after, not in time order. Sorting is left to LandingTimes.
  for (const Case& c : {Case{kLoadGas, {1800}}, Case{kLoadRadiation, {600}}, Case{kLoadBoth, {1800, 600}}}) {
    r.TypeRandvoorwaarde = c.type;
    EXPECT_EQ(LoadCourseTurns(r, 0, options), c.turns) << c.type;
  }
  // Times at or before 0 and beyond the end are dropped, and the repeated 1800 is kept once. The
  // end time is not added by itself, but the next check shows that it is kept when given.
  EXPECT_EQ(LandingTimes({1800, 0, 600, 1800, -5, 7200, 3600.5}, 3600), (std::vector<double>{600, 1800}));
  EXPECT_EQ(LandingTimes({3600, 1e300 * 10}, 3600), (std::vector<double>{3600}));
}

}  // namespace
}  // namespace kalorvisto
