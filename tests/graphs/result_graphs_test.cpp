// The result graphs: thinning, the kind-1 views, the planes, the heat fluxes
// and a 3D node's history, from a calculated fire problem and from results
// written by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "calc1d/section_stresses.h"
#include "graphs/graph_fixture.h"
#include "graphs/graph_kinds.h"

namespace kalorvisto {
namespace {

using testing::FireProblem;
using testing::Fresh1D;
using testing::HandFilledProblem;

// One layer of `nodes` − 1 equal steps.
void SingleLayerMesh(int nodes, double thickness) {
  ProblemModel& m = Model();
  m.LayerCount = 1;
  m.LayerThickness[1] = thickness;
  m.PlaceStepCount[1] = nodes - 1;
  m.PlaceStepSize[1] = thickness / (nodes - 1);
  m.NodeCount = nodes;
}

TEST(Thinning, StepIsNodeCountOver250RoundedHalfToEven) {
  const struct {
    int nodes, step;
  } cases[] = {{100, 1}, {300, 1}, {625, 2}, {875, 4}, {4997, 20}, {1, 1}};
  for (const auto& c : cases) EXPECT_EQ(ThinningStep(c.nodes), c.step) << c.nodes;
}

// The layers of a mesh, each its own number of equal steps over its
// thickness; the node count follows.
void LayeredMesh(const std::vector<int>& steps, double layerThickness) {
  ProblemModel& m = Fresh1D();
  m.LayerCount = static_cast<int>(steps.size());
  m.NodeCount = 1;
  for (int l = 1; l <= m.LayerCount; ++l) {
    m.LayerThickness[l] = layerThickness;
    m.PlaceStepCount[l] = steps[l - 1];
    m.PlaceStepSize[l] = layerThickness / steps[l - 1];
    m.NodeCount += steps[l - 1];
  }
}

// A fire on the left: hot at the surface, falling off within a few
// centimetres.
double FireProfile(double x) { return 20 + 800 * std::exp(-x / 0.015); }

struct ThinningCase {
  const char* name;
  std::vector<int> steps;   // per layer
  double layerThickness;    // [m]
  double (*profile)(double x);
  size_t fewestDrawn, mostDrawn;
};

// Each mesh: the first, the last and every layer-ending node drawn, never
// more than the step's nodes left out in a row, and every node on the drawn
// line; a straight profile still thinned, a bent one not where it bends.
TEST(Thinning, EveryNodeLiesOnTheDrawnLine) {
  const ThinningCase cases[] = {
      {"17-node slab under a fire", {16}, 0.2, FireProfile, 2, 17},
      {"157-node slab under a fire", {156}, 0.2, FireProfile, 20, 157},
      {"two layers of a fire", {40, 200}, 0.1, FireProfile, 20, 241},
      {"300 nodes straight", {150, 149}, 0.15, [](double x) { return 500 - 1000 * x; }, 151, 151},
      {"4997 nodes straight", {4996}, 0.5, [](double x) { return 500 - 600 * x; }, 2, 4996 / 21 + 2},
      {"4997 nodes with a kink", {4996}, 0.5, [](double x) { return x < 0.25 ? 20.0 : 20 + 400 * (x - 0.25); }, 2,
       4996 / 21 + 3},
      {"4997 nodes under a fire", {4996}, 0.5, FireProfile, 2, 4996 / 2},
      {"short layers in a straight run", {3, 5, 2, 1}, 0.01, [](double x) { return 100 + 10 * x; }, 6, 12},
  };
  for (const ThinningCase& c : cases) {
    SCOPED_TRACE(c.name);
    LayeredMesh(c.steps, c.layerThickness);
    const ProblemModel& m = Model();
    const int n = m.NodeCount;
    const std::vector<double> places = NodePlaces1D();
    const auto value = [&](int k) { return c.profile(places[k]); };
    const std::vector<int> nodes = ThinnedNodes(n, places, value, kProfileTemperatureTolerance);
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes.front(), 1);
    EXPECT_EQ(nodes.back(), n);
    int end = 1;
    for (int steps : c.steps) {
      end += steps;
      EXPECT_TRUE(std::count(nodes.begin(), nodes.end(), end)) << "layer end " << end;
    }
    for (size_t j = 1; j < nodes.size(); ++j) {
      EXPECT_GT(nodes[j], nodes[j - 1]);
      EXPECT_LE(nodes[j] - nodes[j - 1], ThinningStep(n) + 1) << "after node " << nodes[j - 1];
    }
    EXPECT_GE(nodes.size(), c.fewestDrawn);
    EXPECT_LE(nodes.size(), c.mostDrawn);
    std::vector<XY> drawn;
    for (int k : nodes) drawn.push_back({places[k], value(k)});
    EXPECT_TRUE(testing::PassesEveryNode(drawn, places, n, value, kProfileTemperatureTolerance));
  }
}

// A mesh of 5000 nodes: the graphs over the place draw the 4997 nodes that
// the stress evaluation takes, skipping twenty at a time, in the plain and
// in the stress views, and leave the mesh's node count to the report and
// the graphs after them (the graph cut it to 4997 for them).
TEST(Thinning, FiveThousandNodesAreCappedInTheGraphAsInTheEvaluation) {
  ProblemModel& m = Fresh1D();
  SingleLayerMesh(5000, 0.5);
  testing::SetTable(m.EModulusTable, 1, {{20, 30000}, {500, 10000}});
  testing::SetTable(m.ExpansionTable, 1, {{20, 1.0}, {700, 1.4}});
  testing::SetTable(m.StrengthTable, 1, {{20, 40}, {500, 25}});
  m.LayerStartTemperature[1] = 20;
  m.BoundaryConditions[0].TEMPVERLOOP = kCourseConstant;
  m.StressAnalysis = true;
  m.OutputTimeCount = 1;
  m.OutputTimes[1] = 30;
  m.Temperatures1D.assign(2, std::vector<float>(5001, 20.0f));
  for (int k = 1; k <= 5000; ++k) m.Temperatures1D[1][k] = static_cast<float>(520 - 0.1 * k);
  const std::vector<double> places = NodePlaces1D();
  const int evaluated = CalculateSectionStresses(1).NodesEvaluated;
  EXPECT_EQ(evaluated, 4997);
  for (const bool restrained : {false, true}) {
    GraphSetup g;
    g.runTime.resize(1);
    DrawTemperaturesOverPlace(g, 0, false, restrained);
    EXPECT_EQ(m.NodeCount, 5000) << restrained;
    const auto& pts = g.line(Line::L1).points;
    ASSERT_GT(pts.size(), 2u) << restrained;
    EXPECT_NEAR(pts[1].x - pts[0].x, 21 * m.PlaceStepSize[1], 1e-12) << restrained;
    EXPECT_DOUBLE_EQ(pts.back().x, places[evaluated]) << restrained;
  }
}

TEST(TemperatureOverPlace, ViewAEndsOnePlaceStepBeyondTheSection) {
  ProblemModel& m = Fresh1D();
  SingleLayerMesh(21, 0.2);
  m.OutputTimeCount = 1;
  m.OutputTimes[1] = 30;
  m.Temperatures1D.assign(2, std::vector<float>(22, 0.0f));
  for (int k = 1; k <= 21; ++k) m.Temperatures1D[1][k] = static_cast<float>(500 - 20 * k);
  GraphSetup g;
  g.runTime.resize(1);
  DrawTemperaturesOverPlace(g, 0, false, false);
  EXPECT_NEAR(g.plot1.bottom.max, 0.21, 1e-12);
  EXPECT_EQ(g.plot1.left.min, 80);
  EXPECT_EQ(g.plot1.left.max, 480);
  const PlotSeries& l1 = g.line(Line::L1);
  EXPECT_EQ(l1.points.size(), 11u);  // every second node
  EXPECT_EQ(l1.lineColour, colour::Aqua);
  EXPECT_EQ(l1.legend, "Time: " + FormatNumber(30, 8, 8, 2) + " [min.]");
  // One line per transition plane, its ends at the lowest and highest
  // temperature; nothing joins the planes.
  const PlotSeries& l2 = g.line(Line::L2);
  EXPECT_TRUE(l2.planeLines);
  EXPECT_EQ(l2.points, (std::vector<XY>{{0, 80}, {0, 480}, {0.2, 80}, {0.2, 480}}));
  EXPECT_EQ(l2.legend, "Transition planes");
}

TEST(TemperatureOverPlace, HandFilledPointsOfEachOutputTime) {
  HandFilledProblem();
  GraphSetup g;
  g.runTime.resize(2);
  DrawTemperaturesOverPlace(g, 1, false, false);
  // Every second node; node 3 also ends layer 1.
  EXPECT_EQ(g.line(Line::L1).points, (std::vector<XY>{{0, 210}, {0.1, 230}, {0.2, 250}}));
  EXPECT_EQ(g.line(Line::L1).lineColour, colour::Blue);  // table A index 2
  DrawTemperaturesOverPlace(g, 2, false, false);  // all times
  EXPECT_TRUE(g.line(Line::L1).points.empty());
  EXPECT_EQ(g.runTime[0].points.size(), 3u);
  EXPECT_EQ(g.runTime[1].points.back(), (XY{0.2, 250}));
  EXPECT_EQ(g.plot1.left.min, 110);
  EXPECT_EQ(g.plot1.left.max, 250);
}

TEST(TemperatureOverPlace, OutputTimesTheRunDidNotStoreDrawNothing) {
  ProblemModel& m = HandFilledProblem();
  m.Temperatures1D.resize(2);  // only output time 1 was reached
  GraphSetup g;
  g.runTime.resize(2);
  DrawTemperaturesOverPlace(g, 1, false, false);
  EXPECT_TRUE(g.line(Line::L1).points.empty());
  EXPECT_TRUE(g.line(Line::L2).points.empty());
  DrawTemperaturesOverPlace(g, 2, false, false);
  EXPECT_EQ(g.runTime[0].points.size(), 3u);
  EXPECT_TRUE(g.runTime[1].points.empty());
  // 0 °C would lie far below the stored temperatures.
  EXPECT_EQ(g.plot1.left.min, 110);
}

class FireProblemTest : public testing::FireProblemSuite {};

// Every kind-1 view of the calculated fire draws each profile through every
// node the run computed: the temperatures alone, at all times, with the
// equivalent load, and the restrained stresses at one and at all times.
TEST_F(FireProblemTest, EveryViewPassesEveryComputedNode) {
  const struct {
    const char* name;
    bool allTimes, equivalent, restrained;
  } views[] = {{"temperatures", false, false, false},
               {"temperatures at all times", true, false, false},
               {"equivalent load", false, true, true},
               {"restrained stresses", false, false, true},
               {"restrained stresses at all times", true, false, true}};
  ProblemModel& m = Model();
  const std::vector<double> places = NodePlaces1D();
  const int n = m.NodeCount;
  ASSERT_LE(n, 4997);
  for (const auto& v : views) {
    SCOPED_TRACE(v.name);
    for (int tab = 0; tab < (v.allTimes ? 1 : 4); ++tab) {
      GraphSetup g;
      g.runTime.resize(4);
      DrawTemperaturesOverPlace(g, v.allTimes ? 4 : tab, v.equivalent, v.restrained);
      const bool stresses = v.restrained && !v.equivalent;
      for (int row = 1; row <= 4; ++row) {
        if (!v.allTimes && row != tab + 1) continue;
        const std::vector<XY>& drawn = v.allTimes ? g.runTime[row - 1].points : g.line(Line::L1).points;
        const std::function<double(int)> value = [&](int k) {
          return stresses ? -m.RestrainedStresses[row][k] : static_cast<double>(m.Temperatures1D[row][k]);
        };
        EXPECT_TRUE(testing::PassesEveryNode(drawn, places, n, value,
                                    stresses ? kProfileStressTolerance : kProfileTemperatureTolerance))
            << "output time " << row;
      }
    }
  }
}

TEST_F(FireProblemTest, ProfilesFallFromTheFireSide) {
  const ProblemModel& m = Model();
  GraphSetup g;
  g.runTime.resize(4);
  DrawTemperaturesOverPlace(g, 4, false, false);
  for (int i = 0; i < 4; ++i) {
    const auto& pts = g.runTime[i].points;
    ASSERT_FALSE(pts.empty());
    EXPECT_GT(pts.front().y, pts.back().y) << i;
    EXPECT_NEAR(pts.back().x, 0.25, 1e-9);
  }
  // Later output times are hotter at the exposed surface.
  EXPECT_GT(g.runTime[3].points.front().y, g.runTime[0].points.front().y);
  EXPECT_NEAR(g.plot1.bottom.max, 0.25 + m.PlaceStepSize[1], 1e-9);
}

TEST_F(FireProblemTest, EquivalentLoadLinesFollowTheSectionEvaluation) {
  const ProblemModel& m = Model();
  GraphSetup g;
  g.runTime.resize(4);
  DrawTemperaturesOverPlace(g, 1, true, true);
  const SectionStressResult r = CalculateSectionStresses(2, false);
  const double dT = r.EquivalentMeanRise(), grad = r.EquivalentGradient(), d = r.TotalThickness;
  EXPECT_NEAR(d, 0.25, 1e-9);
  EXPECT_EQ(g.line(Line::L4).points, (std::vector<XY>{{0, dT}, {d, dT}}));
  const auto& l5 = g.line(Line::L5).points;
  ASSERT_EQ(l5.size(), 2u);
  if (grad > 0) {
    EXPECT_NEAR(l5[0].y, dT + grad * d, 1e-9);
    EXPECT_NEAR(l5[1].y, dT, 1e-9);
  } else {
    EXPECT_NEAR(l5[0].y, dT, 1e-9);
    EXPECT_NEAR(l5[1].y, dT - grad * d, 1e-9);
  }
  EXPECT_EQ(g.line(Line::L5).lineColour, colour::Blue);
  EXPECT_EQ(g.line(Line::L5).lineStyle, LineStyle::Dash);
  EXPECT_EQ(g.TekstArray[1], "** Equivalent temperature distribution **");
  EXPECT_EQ(g.TekstArray[2], "Equivalent mean RISE in temperature [°C]: " + FormatNumber(dT, 8, 8, 3));
  EXPECT_EQ(g.TekstArray[6], "Normal force  [kN]              : " + FormatNumber(-r.RestrainedNormalForce, 8, 8, 3));
  // The value axis tops at the hotter surface.
  const double ts = std::max(m.Temperatures1D[2][1], m.Temperatures1D[2][m.NodeCount]);
  EXPECT_NEAR(g.plot1.left.max, ts, 1e-4);
}

TEST_F(FireProblemTest, EquivalentLoadBeyondTheFireIsAnEmptyPlot) {
  ProblemModel& m = Model();
  m.BoundaryConditions[0].IsoQDUUR = 45;  // output time 2 (60 min) lies beyond
  GraphSetup g;
  g.runTime.resize(4);
  DrawTemperaturesOverPlace(g, 1, true, true);
  EXPECT_TRUE(g.line(Line::L1).points.empty());
  EXPECT_TRUE(g.line(Line::L4).points.empty());
  EXPECT_TRUE(g.line(Line::L5).points.empty());
  EXPECT_TRUE(g.TekstArray[1].empty());
}

TEST_F(FireProblemTest, RestrainedStressesWithAZeroLineWhenTheSignChanges) {
  const ProblemModel& m = Model();
  for (int tab = 0; tab < 4; ++tab) {
    GraphSetup g;
    g.runTime.resize(4);
    DrawTemperaturesOverPlace(g, tab, false, true);
    const std::vector<double>& row = m.RestrainedStresses[tab + 1];
    double lo = 1e9, hi = -1e9;
    for (int k = 1; k <= m.NodeCount; ++k) lo = std::min(lo, -row[k]), hi = std::max(hi, -row[k]);
    EXPECT_NEAR(g.plot1.left.min, lo, 1e-9);
    EXPECT_NEAR(g.plot1.left.max, hi, 1e-9);
    EXPECT_EQ(g.plot1.left.caption, "Stresses [N/mm2]");
    const bool signChange = (lo < 0) != (hi < 0) || lo == 0 || hi == 0;
    const PlotSeries& zero = g.runTime[0];
    if (signChange && lo != hi) {
      ASSERT_EQ(zero.points.size(), 2u) << tab;
      EXPECT_EQ(zero.points[0], (XY{0, 0}));
      EXPECT_NEAR(zero.points[1].x, 0.25, 1e-9);
      EXPECT_EQ(zero.lineColour, colour::Blue);
      EXPECT_EQ(zero.lineStyle, LineStyle::Dash);
    } else {
      EXPECT_TRUE(zero.points.empty()) << tab;
    }
    EXPECT_EQ(g.line(Line::L1).points.front(), (XY{0, -row[1]}));
  }
}

TEST_F(FireProblemTest, StressesAtAllTimesOneCurveEach) {
  GraphSetup g;
  g.runTime.resize(4);
  g.plot1.bottom.SetRange(0, 0.3);
  DrawTemperaturesOverPlace(g, 4, false, true);
  EXPECT_TRUE(g.line(Line::L1).points.empty());
  for (const PlotSeries& s : g.runTime) EXPECT_FALSE(s.points.empty());
  EXPECT_EQ(g.plot1.bottom.max, 0.3);  // the place axis keeps its range
}

TEST_F(FireProblemTest, PlanesOfTheCalculatedRun) {
  const ProblemModel& m = Model();
  GraphSetup g;
  g.runTime.resize(3);
  DrawPlanes(g, 0);
  const PlaneRows used = PlaneRowsUsed();
  ASSERT_FALSE(used.rows.empty());
  EXPECT_EQ(used.rows.front(), m.ReportPlaceInterval + 1);
  EXPECT_EQ(g.line(Line::L3).points.size(), used.rows.size());
  // The fire side heats up.
  EXPECT_GT(g.line(Line::L3).points.back().y, 500);
  EXPECT_NEAR(g.plot2.bottom.max, (used.steps + 1) * m.TimeStep / 60.0, 1e-9);
}

TEST(Planes, EveryReportPlaceIntervalthRowAfterTheFirst) {
  ProblemModel& m = HandFilledProblem();
  for (int R : {1, 5}) {
    m.ReportPlaceInterval = R;
    const PlaneRows used = PlaneRowsUsed();
    ASSERT_FALSE(used.rows.empty());
    EXPECT_EQ(used.rows[0], R + 1);
    EXPECT_EQ(used.rows[1], 2 * R + 1);
    EXPECT_EQ(used.rows.back(), 201 - (200 % R));
  }
  m.ReportPlaceInterval = 5;
  GraphSetup g;
  g.runTime.resize(3);
  DrawPlanes(g, 1);  // plane 2
  const PlotSeries& l3 = g.line(Line::L3);
  EXPECT_EQ(l3.points.front(), (XY{0.5, 2006}));  // row 6 at 5 steps of 6 s
  EXPECT_EQ(l3.legend, "Plane no.  2 (X=" + FormatNumber(0.1, 8, 8, 4) + ")");
  EXPECT_EQ(l3.lineColour, colour::Blue);
  EXPECT_EQ(l3.marker, Marker::Cross);
  EXPECT_EQ(g.plot2.left.min, 2006);
  EXPECT_EQ(g.plot2.left.max, 2201);
  // The last plane's tab (the right surface) shows that plane alone.
  DrawPlanes(g, 2);
  EXPECT_EQ(l3.points.front(), (XY{0.5, 3006}));
  EXPECT_EQ(l3.legend, "Plane no.  3 (X=" + FormatNumber(0.2, 8, 8, 4) + ")");
  for (const PlotSeries& s : g.runTime) EXPECT_TRUE(s.points.empty());
  EXPECT_EQ(g.plot2.left.min, 3006);
  DrawPlanes(g, 3);  // all planes
  EXPECT_TRUE(l3.points.empty());
  EXPECT_EQ(g.runTime[2].points.front().y, 3006);
  EXPECT_EQ(g.plot2.left.min, 1006);
  EXPECT_EQ(g.plot2.left.max, 3201);
}

TEST(Planes, RowsAfterTheLastStoredStepAreNotDrawn) {
  ProblemModel& m = HandFilledProblem();
  m.StoredProfileCount = 51;  // the run stored rows 1..51 only
  m.ReportPlaceInterval = 10;
  const PlaneRows used = PlaneRowsUsed();
  EXPECT_EQ(used.storedRows, 51);
  EXPECT_EQ(used.rows, (std::vector<int>{11, 21, 31, 41, 51}));
  m.StoredProfileCount = 0;
  EXPECT_TRUE(PlaneRowsUsed().rows.empty());
}

TEST(HeatFlux, SamplingOfAnHourInSixSecondSteps) {
  ProblemModel& m = Fresh1D();
  m.EndTime = 60;
  m.TimeStep = 6;
  m.StoredProfileCount = 601;
  for (auto* f : {&m.HeatFluxLeft, &m.HeatFluxRight, &m.RadiationFluxLeft, &m.RadiationFluxRight}) f->assign(601, 0);
  const FluxSampling s = HeatFluxSampling();
  EXPECT_EQ(s.interval, 18);
  ASSERT_EQ(s.steps.size(), 151u);
  EXPECT_EQ(s.steps[1], 4);
  EXPECT_EQ(s.steps[2], 8);
  GraphSetup g;
  DrawTransitionLines(g, 0, 1);  // drawn before in the same series
  DrawHeatFlux(g);
  EXPECT_EQ(g.plot1.bottom.min, 0);
  EXPECT_EQ(g.plot1.bottom.max, 60);
  EXPECT_EQ(g.line(Line::L1).points[1].x, 0.4);  // 24 s
  // The right side's flux is a curve in the series the planes used.
  EXPECT_FALSE(g.line(Line::L2).planeLines);
}

TEST(HeatFlux, FewerThan200StepsSampleEverySecondStep) {
  ProblemModel& m = HandFilledProblem();
  m.EndTime = 10;
  m.TimeStep = 6;  // 100 steps
  m.StoredProfileCount = 101;
  const FluxSampling s = HeatFluxSampling();
  EXPECT_EQ(s.interval, 6);
  EXPECT_EQ(s.steps[1], 2);
  EXPECT_EQ(s.steps.size(), 51u);
  GraphSetup g;
  DrawHeatFlux(g);
  EXPECT_EQ(g.line(Line::L1).points[1], (XY{0.2, 2.0}));   // 2000 W/m² at step 2
  EXPECT_EQ(g.line(Line::L2).points[1], (XY{0.2, -1.0}));
  EXPECT_EQ(g.plot1.left.min, -50);  // -500·100 W/m²
  EXPECT_EQ(g.plot1.left.max, 100);
  EXPECT_TRUE(g.line(Line::L4).points.empty());  // no flame radiation
}

TEST(HeatFlux, RadiativePartsWithFlameRadiation) {
  ProblemModel& m = HandFilledProblem();
  m.FlameRadiationLeft = true;
  for (int k = 0; k < 201; ++k) m.RadiationFluxLeft[k] = 3000.0f;
  GraphSetup g;
  DrawHeatFlux(g);
  ASSERT_FALSE(g.line(Line::L4).points.empty());
  EXPECT_EQ(g.line(Line::L4).points[0].y, 3);
  EXPECT_TRUE(g.line(Line::L5).points.empty());
  EXPECT_EQ(g.plot1.left.max, 200);  // the radiative fluxes do not count
}

TEST(NodeHistory, PairsInOrderAndOnlyStoredRows) {
  ProblemModel& m = Fresh1D();
  m.OutputTimeCount = 3;
  m.OutputTimes[1] = 10, m.OutputTimes[2] = 20, m.OutputTimes[3] = 30;
  m.Data3D.TN3D.assign(3, TPlotTempRow(9, 0.0));  // a stopped run: rows 0..2
  for (int r = 0; r < 3; ++r) m.Data3D.TN3D[r][8] = 20 + 100 * r;
  const std::vector<NodeHistoryPoint> h = NodeHistoryFromResults(8);
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].time, 0);
  EXPECT_EQ(h[2].time, 20);
  EXPECT_EQ(h[2].temperature, 220);
  GraphSetup g;
  DrawNodeHistory(g, h);
  EXPECT_EQ(g.line(Line::L1).points, (std::vector<XY>{{0, 20}, {10, 120}, {20, 220}}));
  EXPECT_EQ(g.plot1.bottom.max, 20);
  EXPECT_EQ(g.plot1.left.min, 20);
  EXPECT_EQ(g.plot1.left.max, 220);
  EXPECT_TRUE(NodeHistoryFromResults(99).empty());
}

}  // namespace
}  // namespace kalorvisto
