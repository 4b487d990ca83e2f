// The input curves: courses of a boundary side and material tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc1d/boundary_course.h"
#include "graphs/graph_kinds.h"
#include "graphs/graph_fixture.h"

namespace kalorvisto {
namespace {

using testing::Fresh1D;

// The reference points into the setup passed in, so a temporary such as L1(Draw()) may be used
// within one expression but must not be kept.
const PlotSeries& L1(const GraphSetup& g) { return g.line(Line::L1); }

// The search starts at 0, so an empty series also gives 0; tests that rely on the maximum check
// the points separately.
double MaxX(const PlotSeries& s) {
  double x = 0;
  for (const XY& p : s.points) x = std::max(x, p.x);
  return x;
}

class GasCourseTest : public ::testing::Test {
 protected:
  // The model is reset first and the pointer taken afterwards, so b addresses side 0 of the fresh
  // model, the same side that Draw passes on.
  void SetUp() override {
    Fresh1D();
    b = &Model().BoundaryConditions[0];
    b->TypeRandvoorwaarde = kLoadGas;
    b->TEMPTNUL = 20;
  }
  // Each call draws into a new setup, so no points carry over between draws; the form callback is
  // left empty.
  GraphSetup Draw(int tab = 0, bool rabt = true) {
    GraphSetup g;
    DrawGasCourse(g, 0, tab, {}, rabt);
    return g;
  }
  TTempRandvoorwaarden* b = nullptr;
};

// Points 0 to 99 sample the curve and point 100 drops back to the start temperature at the same
// time. At 120 minutes the curve gives 20 + 345·log10(8·120 + 1) ≈ 1049 °C.
TEST_F(GasCourseTest, Iso834SamplesHundredPointsAndClosesAtStartTemperature) {
  b->TEMPVERLOOP = kCourseISO834;
  b->IsoQDUUR = 120;
  const GraphSetup g = Draw();
  const auto& pts = L1(g).points;
  ASSERT_EQ(pts.size(), 101u);
  EXPECT_EQ(pts.front(), (XY{0, 20}));
  EXPECT_NEAR(pts[99].x, 120, 1e-9);
  EXPECT_NEAR(pts[99].y, 1049.0, 0.1);
  EXPECT_NEAR(pts[100].x, 120, 1e-9);
  EXPECT_EQ(pts[100].y, 20);
  // The time axis runs 5% past the duration: 1.05 · 120 = 126.
  EXPECT_NEAR(g.plot1.bottom.max, 126, 1e-9);
  EXPECT_EQ(g.plot1.bottom.min, 0);
  EXPECT_EQ(g.plot1.left.min, 20);
  EXPECT_NEAR(g.plot1.left.max, pts[99].y, 1e-9);
  EXPECT_FALSE(g.plot1.left.autoMin);
  EXPECT_EQ(g.plot1.left.ticks, 10);
  // The samples follow the fire curve the calculation uses.
  for (int k : {10, 50, 98}) {
    // The plot holds minutes and the course function takes seconds, hence the factor 60.
    EXPECT_NEAR(pts[k].y, CourseGasTemperature(*b, 0, pts[k].x * 60, 0, CourseOptions1D(Model())), 1e-6) << k;
  }
}

TEST_F(GasCourseTest, BlockCourseIsARectangle) {
  b->TEMPVERLOOP = kCourseBlock;
  b->BlokvormigTempVerloop.Qduur = 60;
  b->LUCHTTEMP = 1000;
  const GraphSetup g = Draw();
  // Two points share time 0 and two share time 60, which makes the sides of the rectangle
  // vertical.
  EXPECT_EQ(L1(g).points, (std::vector<XY>{{0, 20}, {0, 1000}, {60, 1000}, {60, 20}}));
  EXPECT_NEAR(g.plot1.bottom.max, 63, 1e-9);
  EXPECT_EQ(g.plot1.left.min, 20);
  EXPECT_EQ(g.plot1.left.max, 1000);
}

// The amplitude field is the full swing from trough to crest: a mean of 20 with amplitude 20 runs
// from 10 to 30.
TEST_F(GasCourseTest, SineSwingsHalfTheAmplitudeEachWay) {
  b->TEMPVERLOOP = kCourseSine;
  auto& s = b->SinusvormigTempVerloop;
  s.TempGemSinus = 20;
  s.TempAmplSinus = 20;
  s.DUURSinus = 12;
  s.TotDuurSinus = 120;
  const GraphSetup g = Draw();
  const auto& pts = L1(g).points;
  ASSERT_EQ(pts.size(), 151u);
  double lo = 1e9, hi = -1e9;
  // The loop stops before point 150, the closing point at the start temperature. The samples need
  // not hit a crest exactly, so the extremes are compared within 0.1.
  for (size_t k = 0; k < 150; ++k) lo = std::min(lo, pts[k].y), hi = std::max(hi, pts[k].y);
  EXPECT_NEAR(lo, 10, 0.1);
  EXPECT_NEAR(hi, 30, 0.1);
  EXPECT_NEAR(g.plot1.left.min, hi - 20, 1e-9);
  EXPECT_NEAR(g.plot1.left.max, hi, 1e-9);
  EXPECT_EQ(pts.back().y, 20);
}

TEST_F(GasCourseTest, DoubleSineTabsDrawEachCurveInItsFixedColour) {
  Model().DoubleSine = true;
  // Black lines are switched on to show that the tabs keep their own colours regardless.
  Model().AllLinesBlack = true;
  b->TEMPVERLOOP = kCourseSine;
  auto& s = b->SinusvormigTempVerloop;
  s.TotDuurSinus = 60;
  s.TotDuurSinus2 = 120;
  const struct {
    int tab;
    size_t points;
    // Tabs 0 and 1 end with their own component, at 60 and 120 minutes; tab 2, the sum, runs to
    // the longer of the two.
    Rgb colour;
    double end;
  } cases[] = {{0, 251, colour::Red, 60}, {1, 251, colour::Blue, 120}, {2, 1000, colour::Black, 120}};
  for (const auto& c : cases) {
    const GraphSetup g = Draw(c.tab);
    EXPECT_EQ(L1(g).points.size(), c.points) << c.tab;
    EXPECT_EQ(L1(g).lineColour, c.colour) << c.tab;
    EXPECT_NEAR(MaxX(L1(g)), c.end, 1e-6) << c.tab;
  }
  // The sum: after the first component ends only the second one counts.
  const GraphSetup sum = Draw(2);
  // With even spacing, point 900 of 1000 over 120 minutes lies near minute 108, well past the
  // first component's end at 60.
  const XY late = sum.line(Line::L1).points[900];
  EXPECT_NEAR(late.y, s.TempGemSinus2 + 0.5 * s.TempAmplSinus2 * std::sin(2 * std::numbers::pi * late.x / s.DUURSinus2), 1e-9);
}

TEST_F(GasCourseTest, RwsWithCoolingEndsNinetyMinutesAfterTheFire) {
  b->TEMPVERLOOP = kCourseRWS;
  b->RWSBrandkromme.InclAfkoelfase = true;
  // The cooling tables are built for a 60-minute fire before drawing; a refused build ends the
  // test here. Fire plus cooling gives the limit of 60 + 90 = 150 minutes below.
  ASSERT_NE(BuildRwsTables(*b, 60, true), RwsBuildResult::Refused);
  bool askedForm = false;
  GraphSetup g;
  DrawGasCourse(g, 0, 0, [&] { askedForm = true; }, true);
  EXPECT_TRUE(askedForm);
  ASSERT_FALSE(L1(g).points.empty());
  EXPECT_LE(MaxX(L1(g)), 150.0);
  // The axis margin is taken from the last point drawn, not from the nominal 150 minutes.
  EXPECT_NEAR(g.plot1.bottom.max, 1.05 * L1(g).points.back().x, 1e-9);
}

TEST_F(GasCourseTest, RwsWithoutCoolingCapsTimesAtTheDuration) {
  b->TEMPVERLOOP = kCourseRWS;
  b->RWSBrandkromme.InclAfkoelfase = false;
  b->RWSBrandkromme.QDuurTan = 120;
  const GraphSetup g = Draw();
  // The series has as many points as the table, so no closing point is added here.
  EXPECT_EQ(L1(g).points.size(), static_cast<size_t>(b->RWSBrandkromme.NPUNTENLTan));
  EXPECT_EQ(MaxX(L1(g)), 120);
}

TEST_F(GasCourseTest, TableCourseStartsAtZeroAndRepeatsItsLastPoint) {
  b->TEMPVERLOOP = kCourseTable;
  auto& w = b->WillekeurigTempVerloop;
  w.NPUNTENL = 3;
  // Table entries count from 1. The first lies at minute 2, so the curve gets an extra point at
  // time 0 with that entry's temperature, and three entries become five points.
  w.XBRANDL[1] = 2, w.YBRANDL[1] = 100;
  w.XBRANDL[2] = 10, w.YBRANDL[2] = 800;
  w.XBRANDL[3] = 40, w.YBRANDL[3] = 300;
  const GraphSetup g = Draw();
  EXPECT_EQ(L1(g).points, (std::vector<XY>{{0, 100}, {2, 100}, {10, 800}, {40, 300}, {40, 300}}));
  EXPECT_NEAR(g.plot1.bottom.max, 42, 1e-9);
  EXPECT_EQ(g.plot1.left.min, 100);
  EXPECT_EQ(g.plot1.left.max, 800);
}

TEST_F(GasCourseTest, HydrocarbonCourses) {
  for (int course : {kCourseHydrocarbon, kCourseModifiedHydrocarbon}) {
    b->TEMPVERLOOP = course;
    // Both duration fields are set, so the same 90 minutes hold for either course.
    b->EuroCodeDuur = b->DuurGemodificeerdeKromme = 90;
    const GraphSetup g = Draw();
    ASSERT_EQ(L1(g).points.size(), 101u);
    const double rise = course == kCourseHydrocarbon ? 1080 : 1280;
    // Point 99 is the last sample, at 90 minutes; the second exponent is 2.5 · 90 = 225.
    EXPECT_NEAR(L1(g).points[99].y, 20 + rise * (1 - 0.325 * std::exp(-0.167 * 90) - 0.675 * std::exp(-225.0)), 1e-6);
  }
}

TEST_F(GasCourseTest, RabtZtvTrainAndCarCourses) {
  b->TEMPVERLOOP = kCourseRabtZtv;
  for (bool train : {true, false}) {
    Model().RabtZtvTimes.Train[0] = train;
    const GraphSetup g = Draw();
    const double end = train ? 170 : 140;
    // The course starts and ends at 15, not at the side's start temperature of 20. Cooling takes
    // 110 minutes in both cases: 60 + 110 = 170 for the train and 30 + 110 = 140 for the car.
    EXPECT_EQ(L1(g).points, (std::vector<XY>{{0, 15}, {5, 1200}, {train ? 60.0 : 30.0, 1200}, {end, 15}}));
    EXPECT_NEAR(g.plot1.bottom.max, 1.05 * end, 1e-9);
  }
}

TEST_F(GasCourseTest, NothingIsDrawnWithoutAGasLoadOrForTheConstantCourse) {
  b->TEMPVERLOOP = kCourseISO834;
  b->TypeRandvoorwaarde = kLoadRadiation;
  EXPECT_TRUE(L1(Draw()).points.empty());
  // The same course appears once the load includes gas, so the empty plot above came from the load
  // type.
  b->TypeRandvoorwaarde = kLoadBoth;
  EXPECT_FALSE(L1(Draw()).points.empty());
  b->TEMPVERLOOP = kCourseConstant;
  EXPECT_TRUE(L1(Draw()).points.empty());
}

TEST(RadiationCourse, DrawnByLoadTypeExceptTheHalfSine) {
  Fresh1D();
  TTempRandvoorwaarden& b = Model().BoundaryConditions[1];
  b.TypeRandvoorwaarde = kLoadGas;
  b.BlokvormigStralingsVerloop = {25, 60};
  for (int course : {kRadBlock, kRadTable}) {
    b.VERLOOPSTRALING = course;
    GraphSetup g;
    DrawRadiationCourse(g, 1);
    EXPECT_TRUE(L1(g).points.empty()) << course;
  }
  // The load type is still gas here, yet the half sine is drawn.
  b.VERLOOPSTRALING = kRadHalfSine;
  b.HalfSinusStralingsverloop = {120, 60, 30};
  GraphSetup g;
  DrawRadiationCourse(g, 1);
  ASSERT_EQ(L1(g).points.size(), 150u);
  for (const XY& p : L1(g).points) EXPECT_GE(p.y, 0);  // the negative half is cut
  EXPECT_NEAR(g.plot1.bottom.max, 120, 1e-9);  // no margin on the time axis

  b.TypeRandvoorwaarde = kLoadRadiation;
  b.VERLOOPSTRALING = kRadBlock;
  GraphSetup block;
  DrawRadiationCourse(block, 1);
  // The block rises from 0 and returns to 0, where the gas block uses the start temperature.
  EXPECT_EQ(L1(block).points, (std::vector<XY>{{0, 0}, {0, 25}, {60, 25}, {60, 0}}));
  EXPECT_NEAR(block.plot1.bottom.max, 63, 1e-9);

  b.VERLOOPSTRALING = kRadTable;
  auto& w = b.WillekeurigStralingVerloop;
  w.NPUNTENSTR = 2;
  w.XBRANDSTR[1] = 0, w.YBRANDSTR[1] = 10;
  w.XBRANDSTR[2] = 30, w.YBRANDSTR[2] = 40;
  GraphSetup table;
  DrawRadiationCourse(table, 1);
  // Two entries give three points, the last dropping to 0 at time 30. The time axis ends there
  // without the block's 5% margin.
  EXPECT_EQ(L1(table).points, (std::vector<XY>{{0, 10}, {30, 40}, {30, 0}}));
  EXPECT_EQ(table.plot1.bottom.max, 30);
}

TEST(MaterialTable, LayerTablesAndTheirTemperatureAxes) {
  ProblemModel& m = Fresh1D();
  testing::SetTable(m.ConductivityTable, 2, {{100, 1.5}, {600, 0.9}, {1100, 0.7}});
  testing::SetTable(m.StrengthTable, 2, {{100, 40}, {800, 10}});
  GraphSetup g;
  DrawMaterialTable(g, 5, 2);
  EXPECT_EQ(L1(g).points, (std::vector<XY>{{100, 1.5}, {600, 0.9}, {1100, 0.7}}));
  EXPECT_EQ(g.plot1.bottom.min, 100);  // first .. last table temperature
  EXPECT_EQ(g.plot1.bottom.max, 1100);
  EXPECT_EQ(g.plot1.left.min, 0.7);
  EXPECT_EQ(g.plot1.left.max, 1.5);
  DrawMaterialTable(g, 11, 2);
  // The setup is reused, so a count of 2 also shows that the three conductivity points were
  // replaced.
  EXPECT_EQ(L1(g).points.size(), 2u);
  EXPECT_EQ(g.plot1.bottom.min, 0);  // from 0 for the stress tables
  EXPECT_EQ(g.plot1.bottom.max, 800);

  testing::SetTable(m.HeatCapacityTable, 1, {{300, 950}});
  DrawMaterialTable(g, 6, 1);
  EXPECT_EQ(L1(g).points, (std::vector<XY>{{300, 950}}));
  // A table with one entry leaves an axis of zero width, from 300 to 300.
  EXPECT_EQ(g.plot1.bottom.min, 300);
  EXPECT_EQ(g.plot1.bottom.max, 300);
}

TEST(MaterialTable, CategoryTablesIn3D) {
  ProblemModel& m = Fresh1D();
  m.Is3D = true;
  TData3D& d = m.Data3D;
  // The outer index is the category and the inner one the entry, counted from 1. Each category has
  // room for entries up to 3, but LabdaN limits the curve to the first two.
  d.Labda.assign(3, std::vector<TablePair>(4));
  d.LabdaN.assign(3, 0);
  d.Labda[2][1] = {20, 2.0};
  d.Labda[2][2] = {500, 1.0};
  d.LabdaN[2] = 2;
  GraphSetup g;
  DrawMaterialTable(g, 5, 2);
  EXPECT_EQ(L1(g).points, (std::vector<XY>{{20, 2.0}, {500, 1.0}}));
  DrawMaterialTable(g, 5, 7);  // no such category: nothing
  // The setup still held the two points of category 2, so the empty series shows that the call
  // cleared them.
  EXPECT_TRUE(L1(g).points.empty());
}

}  // namespace
}  // namespace kalorvisto
