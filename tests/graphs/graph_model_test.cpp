// The graph window's plain behaviour: set-up per kind, captions and titles in
// both languages, tabs, result kinds, push buttons, display options, legend
// entries and read-outs.
#include <gtest/gtest.h>

#include "graphs/graph_fixture.h"
#include "graphs/graph_kinds.h"
#include "graphs/graph_model.h"

#include <functional>

namespace kalorvisto {
namespace {

using testing::Fresh1D;
using testing::HandFilledProblem;

// Checks the graph window without a screen: a test fills the shared problem model, sets GraphKind,
// calls Create on a GraphWindowModel, and then reads the outcome from Setup, TitleOf,
// LegendEntries or InfoLines. GraphKind and the model data have to be in place before Create, and
// a later change to data used in the set-up needs Afbeelden or one of the window's switches to
// show. The language, the problem model and the two stress flags live outside the window, so they
// outlast it and are shared by windows open together. Tests that switch to Dutch therefore go back
// to English at the end. The last tests cover the info box layout and the value axis range, which
// need no window.
TEST(SeriesTables, ColoursAndMarkersByIndex) {
  const struct {
    int index;
    Rgb a;
    Marker am;
    Rgb b;
  } cases[] = {
      {1, colour::Aqua, Marker::Square, colour::Red},       {2, colour::Blue, Marker::Cross, colour::Blue},
      {4, colour::Gray, Marker::TriangleDown, colour::Black}, {6, colour::Lime, Marker::Triangle, colour::Lime},
      {11, colour::Red, Marker::Circle, colour::Aqua},      {14, colour::Black, Marker::Cross, colour::Gray},
      {15, colour::Aqua, Marker::Square, colour::Red},      {20, colour::Lime, Marker::Triangle, colour::Lime},
      {21, colour::Black, Marker::Square, colour::Black},   {40, colour::Black, Marker::Square, colour::Black},
  };
  // The table holds edge cases: indices 15 and 20 expect the same styles as 1 and 6, while 21 and
  // 40 expect a black square in both tables. The index is printed on failure because the loop
  // hides which row broke.
  for (const auto& c : cases) {
    EXPECT_EQ(TableA(c.index, false).colour, c.a) << c.index;
    EXPECT_EQ(TableA(c.index, false).marker, c.am) << c.index;
    EXPECT_EQ(TableB(c.index, false).colour, c.b) << c.index;
    EXPECT_EQ(TableA(c.index, true).colour, colour::Black) << c.index;
    EXPECT_EQ(TableA(c.index, true).marker, c.am) << c.index;  // black keeps the marker
  }
}

// CaptionsOfKind takes only the kind and finds the language in global state, so each row is asked
// twice with SetLanguage in between. The strings are compared in full, units and accents included.
TEST(Captions, EveryKindInBothLanguages) {
  const struct {
    int kind;
    const char *left, *bottom, *leftNl, *bottomNl;
  } cases[] = {
      {1, "Temperature [°C]", "Place [m]", "Temperatuur [°C]", "Plaats [m]"},
      {2, "Temperature [°C]", "Time [min.]", "Temperatuur [°C]", "Tijd [min.]"},
      {4, "Radiation [kW/m2]", "Time [min.]", "Straling [kW/m2]", "Tijd [min.]"},
      {5, "Heat conduction coefficients [W/m°C]", "Temperature [°C]", "Warmtegeleidingscoëfficiënten [W/m°C]",
       "Temperatuur [°C]"},
      {6, "Specific heat [J/kg°C]", "Temperature [°C]", "Soortelijke warmte [J/kg°C]", "Temperatuur [°C]"},
      {7, "E-modulus [N/mm2]", "Temperature [°C]", "E-modulus [N/mm2]", "Temperatuur [°C]"},
      {9, "Tension strength [N/mm2]", "Temperature [°C]", "Treksterkte [N/mm2]", "Temperatuur [°C]"},
      {10, "Expansion coefficient [-](* 1E-5)", "Temperature [°C]", "Uitzettingscoëfficiënt [-](* 1E-5)",
       "Temperatuur [°C]"},
      {11, "Compr. strength [N/mm2]", "Temperature [°C]", "Druksterkte [N/mm2]", "Temperatuur [°C]"},
      {13, "Heat flux q [kW/m2]", "Time [min.]", "Warmteinstroom q [kW/m2]", "Tijd [min.]"},
  };
  for (const auto& c : cases) {
    SetLanguage(false);
    EXPECT_EQ(CaptionsOfKind(c.kind).left, c.left) << c.kind;
    EXPECT_EQ(CaptionsOfKind(c.kind).bottom, c.bottom) << c.kind;
    SetLanguage(true);
    EXPECT_EQ(CaptionsOfKind(c.kind).left, c.leftNl) << c.kind;
    EXPECT_EQ(CaptionsOfKind(c.kind).bottom, c.bottomNl) << c.kind;
  }
  // The language outlives the test; without this line later tests that compare English texts would
  // fail.
  SetLanguage(false);
}

// The stress analysis has to be on for both push buttons to appear. The three tabs are the two
// output times, 10 and 20 minutes, plus one for all times.
TEST(SetUp, KindOneTabsLegendsAndPushButtons) {
  ProblemModel& m = HandFilledProblem();
  m.StressAnalysis = true;
  m.GraphKind = 1;
  GraphWindowModel w;
  w.Create();
  const GraphSetup& g = w.Setup();
  ASSERT_EQ(g.tabs.size(), 3u);
  EXPECT_EQ(g.tabs[0], "Time [min.] " + FormatNumber(10, 8, 8, 2));
  EXPECT_EQ(g.tabs[2], "All points in time");
  // There is one run-time curve per output time and none for the all-times tab, so this list is
  // one shorter than the tabs.
  ASSERT_EQ(g.runTime.size(), 2u);
  EXPECT_EQ(g.runTime[1].legend, "Point in time: " + FormatNumber(20, 8, 8, 2) + " [min.]");
  EXPECT_EQ(g.runTime[1].lineColour, colour::Blue);
  EXPECT_TRUE(g.radioVisible);
  EXPECT_EQ(g.radioIndex, 0);
  EXPECT_TRUE(g.pushButtonsVisible);
  EXPECT_TRUE(g.pushBtn2Visible);
  EXPECT_EQ(g.shownPlot, 1);
  EXPECT_TRUE(g.panel3Visible);
  EXPECT_FALSE(g.panel4Visible);
  EXPECT_TRUE(g.PlaatjeGemaakt);
  EXPECT_EQ(g.hint, "This window is sizeable");

  m.LayerCavity[2] = true;  // no restrained stresses with a cavity
  // Create has already read the model, so the cavity flag takes effect only when the set-up runs
  // again. The second button, for the restrained stresses, then goes while the first one stays.
  w.Afbeelden();
  EXPECT_TRUE(w.Setup().pushButtonsVisible);
  EXPECT_FALSE(w.Setup().pushBtn2Visible);
}

// Output times of 1005 and 1010 minutes would both read "1.01E+3": the tabs,
// the legends and the title take the digits that tell them apart.
TEST(SetUp, KindOneTimesReadApart) {
  ProblemModel& m = HandFilledProblem();
  // Output times count from 1 but tabs and run-time curves from 0, so OutputTimes[1] belongs to
  // tabs[0] and runTime[0].
  m.OutputTimes[1] = 1005;
  m.OutputTimes[2] = 1010;
  m.GraphKind = 1;
  GraphWindowModel w;
  w.Create();
  const GraphSetup& g = w.Setup();
  ASSERT_EQ(g.tabs.size(), 3u);
  EXPECT_EQ(g.tabs[0], "Time [min.]  1.005E+03");
  EXPECT_EQ(g.tabs[1], "Time [min.]  1.010E+03");
  EXPECT_EQ(g.runTime[0].legend, "Point in time:  1.005E+03 [min.]");
  EXPECT_EQ(w.TitleOf(1).text, "Temperature distribution at  1.005E+03 [min.]");
}

// Three layers have four planes, which with the tab for all planes makes five tabs. Plane 4 is the
// far surface, at 0.25 m: the 0.2 m of the first two layers plus the 0.05 m set here.
TEST(SetUp, KindTwoPlanesOfThreeLayers) {
  ProblemModel& m = HandFilledProblem();
  m.LayerCount = 3;
  m.LayerThickness[3] = 0.05;
  m.GraphKind = 2;
  GraphWindowModel w;
  w.Create();
  const GraphSetup& g = w.Setup();
  ASSERT_EQ(g.tabs.size(), 5u);
  EXPECT_EQ(g.tabs[3], "Plane no.  4 (X=" + FormatNumber(0.25, 8, 8, 4) + ")");
  EXPECT_EQ(g.tabs[4], "All planes");
  EXPECT_EQ(g.shownPlot, 2);
  // Plane 4 is drawn in black and plane 1 in red, which are the colours TableB gives for indices 4
  // and 1; TableA would give gray and aqua.
  EXPECT_EQ(g.runTime[3].lineColour, colour::Black);
  EXPECT_EQ(g.runTime[3].marker, Marker::TriangleDown);
  EXPECT_EQ(g.runTime[0].lineColour, colour::Red);
  // The test sets only the thickness of layer 3, so the total must have been summed again during
  // Create. The tolerance allows for rounding in that sum.
  EXPECT_NEAR(m.TotalThickness, 0.25, 1e-12);
  EXPECT_EQ(g.plot2.bottom.caption, "Time [min.]");
}

TEST(SetUp, KindThirteenStylesAndEmptyRadiativeLegends) {
  ProblemModel& m = HandFilledProblem();
  m.GraphKind = 13;
  // Flame radiation on the left side only: the series for the right side, L5, must then have
  // neither a legend nor points, which also keeps it out of the legend entries.
  m.FlameRadiationLeft = true;
  m.FlameRadiationRight = false;
  GraphWindowModel w;
  w.Create();
  const GraphSetup& g = w.Setup();
  EXPECT_EQ(g.line(Line::L1).legend, "q_total at the LEFT side");
  EXPECT_EQ(g.line(Line::L2).marker, Marker::Diamond);
  EXPECT_EQ(g.line(Line::L4).lineStyle, LineStyle::Dash);
  EXPECT_EQ(g.line(Line::L5).legend, "");
  EXPECT_TRUE(g.line(Line::L5).points.empty());
  // The legend lists the first four series that carry a legend.
  EXPECT_EQ(w.LegendEntries(1), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(g.radioIndex, 2);
  EXPECT_FALSE(g.panel3Visible || g.panel4Visible);

  m.AllLinesBlack = true;
  w.Afbeelden();
  // Black replaces the colour only. Width and dash pattern have to survive, as they are what still
  // tells the lines apart.
  for (Line l : {Line::L1, Line::L2, Line::L4}) EXPECT_EQ(w.Setup().line(l).lineColour, colour::Black);
  EXPECT_EQ(w.Setup().line(Line::L1).lineWidth, 2);
  EXPECT_EQ(w.Setup().line(Line::L4).lineStyle, LineStyle::Dash);
}

TEST(SetUp, DoubleSineTabsOnlyForASineSide) {
  ProblemModel& m = Fresh1D();
  m.GraphKind = 3;
  // Side 1 is the right side, as the titles below confirm. The sine course is given to that side
  // alone, which the last step of this test relies on.
  m.GraphSide = 1;
  m.DoubleSine = true;
  m.BoundaryConditions[1].TEMPVERLOOP = kCourseSine;
  GraphWindowModel w;
  w.Create();
  EXPECT_EQ(w.Setup().tabs, (std::vector<std::string>{"Curve 1", "Curve 2", "Total curve (1+2)"}));
  EXPECT_FALSE(w.Setup().radioVisible);
  EXPECT_FALSE(w.Setup().pushButtonsVisible);
  EXPECT_EQ(w.TitleOf(1).text, "** SINE like temperature distrubution (AIR/GAS); curve 1 ** (Right side)");
  // The title follows the chosen tab without a new set-up: tab 0 names curve 1 and tab 2 names the
  // sum of both.
  w.SelectTab(2);
  EXPECT_EQ(w.TitleOf(1).text, "** SINE like temperature distrubution (AIR/GAS); Sum curve 1 and 2 ** (Right side)");
  // The boundary form, while it is open and visible, chooses the side.
  w.hooks.boundaryFormExists = [] { return true; };
  w.hooks.boundaryFormVisible = [] { return true; };
  // The form now points to side 0, which was not given a sine course, so the next set-up drops the
  // tabs although GraphSide is still 1.
  w.hooks.boundaryFormSide = [] { return 0; };
  w.Afbeelden();
  EXPECT_TRUE(w.Setup().tabs.empty());
}

TEST(Titles, PerKindInBothLanguages) {
  ProblemModel& m = HandFilledProblem();
  // The temperature course feeds the title of kind 3 and the radiation course that of kind 4, both
  // for side 0, the left. GraphLayer supplies the layer number in the titles of kinds 5 and 11.
  m.BoundaryConditions[0].TEMPVERLOOP = kCourseISO834;
  m.BoundaryConditions[0].VERLOOPSTRALING = kRadHalfSine;
  m.GraphSide = 0;
  m.GraphLayer = 3;
  const struct {
    int kind;
    const char *en, *nl;
  } cases[] = {
      {3, "** STANDARD ISO fire curve (utility structures) ** (Left side)",
       "** STANDAARD ISO brandkromme (utiliteitsbouw) ** (Linkerzijde)"},
      {4, "** Half SINE like radiation distribution ** (Left side)", "** HALF SINUSVORMIG stralingsverloop ** (Linkerzijde)"},
      {5, "** Heat conduction coefficient [W/m°C] -- Layer no.  3 **",
       "** Warmtegeleidingscoëfficiënt [W/m°C] -- Laag nr.  3 **"},
      {11, "Compression strength [N/mm2] --- Layer no.  3 **", "Druksterkte [N/mm2] --- Laag nr.  3 **"},
      {13, "Heat flux LEFT and RIGHT", "Warmtestroom LINKS en RECHTS"},
  };
  for (const auto& c : cases) {
    m.GraphKind = c.kind;
    GraphWindowModel w;
    SetLanguage(false);
    w.Create();
    EXPECT_EQ(w.TitleOf(1).text, c.en) << c.kind;
    EXPECT_EQ(w.TitleOf(1).colour, colour::Navy);
    // The Dutch title is expected right after the switch, with no call to LanguageChanged: TitleOf
    // builds its text when asked, unlike tabs and legends, which are stored in the set-up.
    SetLanguage(true);
    EXPECT_EQ(w.TitleOf(1).text, c.nl) << c.kind;
  }
  SetLanguage(false);
  m.BoundaryConditions[0].TEMPVERLOOP = kCourseConstant;
  m.GraphKind = 3;
  GraphWindowModel w;
  w.Create();
  EXPECT_EQ(w.TitleOf(1).text, "");  // the constant course has no title
}

TEST(Titles, KindOneTitlesFollowTheViewAndKindTwoTheTab) {
  ProblemModel& m = HandFilledProblem();
  m.GraphKind = 1;
  GraphWindowModel w;
  w.Create();
  EXPECT_EQ(w.TitleOf(1).text, "Temperature distribution at " + FormatNumber(10, 8, 8, 2) + " [min.]");
  w.SelectTab(2);
  EXPECT_EQ(w.TitleOf(1).text, "Temperature distribution at a certain point in time");
  // The tab for all times is still meant here, so the stress title speaks of a certain time and
  // not of the 10 minutes of the first tab.
  w.SetRestrainedStress(true);
  EXPECT_EQ(w.TitleOf(1).text, "Stress distribution at a certain time");
  // The title colour is read from the model at each call, so the flag works here without
  // Afbeelden. It is put back because the model is shared with the second window below.
  m.AllLinesBlack = true;
  EXPECT_EQ(w.TitleOf(1).colour, colour::Black);
  m.AllLinesBlack = false;

  m.GraphKind = 2;
  GraphWindowModel p;
  p.Create();
  EXPECT_EQ(p.TitleOf(2).text, "Temperature distribution LEFT side of layer no.  1  (X=" + FormatNumber(0, 8, 8, 4) + " [m])");
  EXPECT_TRUE(p.TitleOf(2).centred);
  p.SelectTab(2);  // the right surface
  EXPECT_EQ(p.TitleOf(2).text, "Temperature distribution LEFT side of all layers");
}

TEST(Window, TabsOfKindOneSwitchTheReadOutAndTheEquivalentButton) {
  ProblemModel& m = HandFilledProblem();
  m.GraphKind = 1;
  GraphWindowModel w;
  w.Create();
  // PlaceChanged takes the text by reference and may clean it, so it needs a variable and not a
  // literal.
  std::string text = "0.05";
  w.PlaceChanged(text);
  // 0.05 m is the second node of the profile at the first output time, which holds 120.
  EXPECT_EQ(w.Setup().placeReadout, FormatNumber(120, 8, 8, 3));
  // With several profiles in view a single position has no single temperature, so the read-out
  // panel goes, its field is emptied, and the button for the equivalent load, which belongs to one
  // time, is disabled.
  w.SelectTab(2);  // all times
  EXPECT_FALSE(w.Setup().panel3Visible);
  EXPECT_FALSE(w.Setup().pushBtn1Enabled);
  EXPECT_TRUE(w.Setup().placeField.empty());
  EXPECT_EQ(w.Setup().line(Line::L2).legend, "Transition planes");
  // The legend lists the run-time curves on the all-times tab.
  EXPECT_EQ(w.LegendEntries(1), (std::vector<int>{1, 4, 5}));
  w.SelectTab(1);
  EXPECT_TRUE(w.Setup().panel3Visible);
  EXPECT_TRUE(w.Setup().pushBtn1Enabled);
}

TEST(Window, PushButtonsRebuildTheTabs) {
  ProblemModel& m = HandFilledProblem();
  m.StressAnalysis = true;
  m.GraphKind = 1;
  GraphWindowModel w;
  w.Create();
  // The equivalent load view sets both global flags, not just its own. ShowRestrainedStress alone
  // therefore doesn't tell which of the two views is on; EquivalentLoadShown does.
  w.SetEquivalentLoad(true);
  EXPECT_TRUE(EquivalentLoadShown);
  EXPECT_TRUE(ShowRestrainedStress);
  EXPECT_EQ(w.Setup().tabs.size(), 2u);  // no all-times tab
  // L4 may be empty, depending on whether a load could be worked out from the data. Only with
  // points does it add to the legend, which then has four entries in place of two.
  EXPECT_EQ(w.LegendEntries(1).size(), w.Setup().line(Line::L4).points.empty() ? 2u : 4u);
  // The two buttons exclude each other: pressing the second releases the first and clears its
  // flag, and the tab for all times returns.
  w.SetRestrainedStress(true);
  EXPECT_FALSE(w.Setup().pushBtn1Down);
  EXPECT_FALSE(EquivalentLoadShown);
  EXPECT_TRUE(ShowRestrainedStress);
  EXPECT_EQ(w.Setup().tabs.size(), 3u);
  EXPECT_FALSE(w.Setup().panel3Visible || w.Setup().panel4Visible);
  w.SetRestrainedStress(false);
  EXPECT_FALSE(ShowRestrainedStress);
  EXPECT_TRUE(w.Setup().panel3Visible);
  EXPECT_EQ(w.Setup().tabs.size(), 3u);
}

// A wall whose middle layer is a cavity that still holds the stress tables of
// the solid it was, with the stress evaluation on.
ProblemModel& CavityWall() {
  // This changes the shared model and returns a reference to it, so a caller that only needs the
  // wall filled in may ignore the result. It has to run before the window's Create.
  ProblemModel& m = HandFilledProblem();
  m.LayerCount = 3;
  m.LayerThickness[2] = 0.05;
  m.PlaceStepCount[2] = 1;
  m.PlaceStepSize[2] = 0.05;
  m.LayerThickness[3] = 0.1;
  m.PlaceStepCount[3] = 2;
  m.PlaceStepSize[3] = 0.05;
  // Nodes are the ends of the steps: 2 steps in layer 1, 1 in the cavity and 2 in layer 3 make 5
  // steps and so 6 nodes. Change a step count and this number and the width of the temperature
  // rows must follow.
  m.NodeCount = 6;
  m.LayerCavity[2] = true;
  m.CavityProperties.RadiationOnly[2] = true;
  // Times and nodes count from 1, so two output times need three rows and six nodes need seven
  // columns; row 0 and column 0 are fillers.
  m.Temperatures1D.assign(3, std::vector<float>(7, 20.0f));
  // The profiles fall from left to right and rise with time: the first runs from 90 at node 1 to
  // 40 at node 6, the second from 190 to 140.
  for (int i = 1; i <= 2; ++i)
    for (int k = 1; k <= 6; ++k) m.Temperatures1D[i][k] = static_cast<float>(100 * i - 10 * k);
  // Five columns for the four planes of three layers, again with column 0 unused.
  m.InterfaceTemperatures.assign(203, std::vector<float>(5, 20.0f));
  // The cavity, layer 2, gets tables too. A load or stress shown for this wall would thus be held
  // back by the cavity flag and not by a lack of data.
  for (int l = 1; l <= 3; ++l) {
    testing::SetTable(m.EModulusTable, l, {{20, 30000}, {500, 10000}});
    testing::SetTable(m.ExpansionTable, l, {{20, 1.0}});
    testing::SetTable(m.StrengthTable, l, {{20, 40}});
  }
  m.StressAnalysis = true;
  m.GraphKind = 1;
  return m;
}

// The equivalent view of a cavity wall draws the profile but no equivalent
// load, and says why, as the report leaves the load out for such a wall.
TEST(Window, CavityWallShowsNoEquivalentLoad) {
  for (const bool dutch : {false, true}) {
    SCOPED_TRACE(dutch ? "Dutch" : "English");
    CavityWall();
    SetLanguage(dutch);
    // The recorded messages are kept outside the window, so whatever earlier tests left there
    // would spoil the check for an empty list at the end.
    RecordedMessages().clear();
    GraphWindowModel w;
    w.Create();
    EXPECT_TRUE(w.Setup().pushButtonsVisible);
    w.SetEquivalentLoad(true);
    const GraphSetup& g = w.Setup();
    EXPECT_FALSE(g.line(Line::L1).points.empty()) << "the profile stays";
    EXPECT_TRUE(g.line(Line::L4).points.empty());
    EXPECT_TRUE(g.line(Line::L5).points.empty());
    // The reason stands as the first info line and the remaining lines are empty, so no figures
    // appear beside it. It must not also come up as a message, which the last check covers.
    EXPECT_EQ(g.TekstArray[1], Txt(9200));
    for (size_t k = 2; k < g.TekstArray.size(); ++k) EXPECT_TRUE(g.TekstArray[k].empty()) << k;
    EXPECT_TRUE(RecordedMessages().empty());
  }
  SetLanguage(false);
}

// After the equivalent load or the restrained stresses, a switch of the
// result kind and back, or "All lines black", shows one view: its title, its
// value axis, its info box and its buttons agree. The equivalent load ends
// with the set-up (a plain temperature profile follows); the restrained
// stresses stay while their button is down. A cavity wall never shows a
// stress.
enum class KindOneView { Temperatures, EquivalentLoad, Stresses };
// The ways to make the window set itself up again: two go to another result kind and return, the
// third stays on the same graph and only changes its colours.
enum class Change { PlanesAndBack, HeatFluxAndBack, AllLinesBlack };

struct ViewCase {
  const char* name;
  bool cavity;
  KindOneView before;
  Change change;
  KindOneView after;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter;
// without it the output would show the raw bytes of the struct.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ViewAfterASetUp : public ::testing::TestWithParam<ViewCase> {};

// Checks the title, axis, info box and buttons of one view together, so that a set-up which
// refreshes only some of them is caught. The checks don't stop at the first mismatch, so a failure
// lists every part that disagrees.
void ExpectView(const GraphWindowModel& w, KindOneView view) {
  const GraphSetup& g = w.Setup();
  const std::string title = w.TitleOf(1).text;
  const std::string caption = g.plot1.left.caption;
  // Only the start of the title is compared, because the text goes on with the output time. rfind
  // with position 0 tests for a prefix without searching further.
  auto startsWith = [&](int id) { return title.rfind(Txt(id), 0) == 0; };
  switch (view) {
    case KindOneView::Temperatures:
      EXPECT_TRUE(startsWith(177)) << title;
      EXPECT_EQ(caption, Txt(158) + " [°C]");
      EXPECT_TRUE(w.InfoLines().empty());
      EXPECT_FALSE(g.pushBtn1Down || g.pushBtn2Down);
      // The flags are global, so a window that looks right could still leave one set and affect
      // the next set-up.
      EXPECT_FALSE(EquivalentLoadShown || ShowRestrainedStress);
      break;
    case KindOneView::EquivalentLoad:
      EXPECT_TRUE(startsWith(156)) << title;
      EXPECT_EQ(caption, Txt(158) + " [°C]");
      EXPECT_FALSE(w.InfoLines().empty());
      // Only the first button may be down here, even though this view also sets the flag for the
      // restrained stresses.
      EXPECT_TRUE(g.pushBtn1Down && !g.pushBtn2Down);
      break;
    case KindOneView::Stresses:
      EXPECT_TRUE(startsWith(666)) << title;
      EXPECT_EQ(caption, Txt(664) + " [N/mm2]");
      EXPECT_TRUE(w.InfoLines().empty());
      EXPECT_TRUE(!g.pushBtn1Down && g.pushBtn2Down);
      EXPECT_FALSE(g.panel3Visible || g.panel4Visible) << "no temperature read-out on a stress view";
      break;
  }
}

TEST_P(ViewAfterASetUp, TitleCurvesAndInfoBoxAgree) {
  const ViewCase c = GetParam();
  // Either call refills the shared model, so it must come before the window is made.
  if (c.cavity) CavityWall();
  else testing::FireProblem();
  GraphWindowModel w;
  w.Create();
  if (c.before == KindOneView::EquivalentLoad) w.SetEquivalentLoad(true);
  else w.SetRestrainedStress(true);
  // Confirms that the starting view was reached. Without this, the cases that end in plain
  // temperatures would also pass if the button had done nothing.
  ExpectView(w, c.before);
  switch (c.change) {
    case Change::PlanesAndBack:
      ASSERT_TRUE(w.SelectResultKind(1));
      ASSERT_TRUE(w.SelectResultKind(0));
      break;
    case Change::HeatFluxAndBack:
      ASSERT_TRUE(w.SelectResultKind(2));
      ASSERT_TRUE(w.SelectResultKind(0));
      break;
    // The argument is not the new state: the call flips the flag, which is off at this point, and
    // so turns black on.
    case Change::AllLinesBlack: w.ToggleAllLinesBlack(false); break;
  }
  ExpectView(w, c.after);
  // The flag is part of the shared model and would otherwise stay on after the window is gone.
  Model().AllLinesBlack = false;
}

// Cases starting from the equivalent load end in temperatures and those starting from the stresses
// stay there. The cavity wall has no case for the stresses, as their button isn't offered for it.
// The last argument turns the case names into test names, so they have to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Window, ViewAfterASetUp,
    ::testing::Values(
        ViewCase{"EquivalentThenPlanes", false, KindOneView::EquivalentLoad, Change::PlanesAndBack,
                 KindOneView::Temperatures},
        ViewCase{"EquivalentThenHeatFlux", false, KindOneView::EquivalentLoad, Change::HeatFluxAndBack,
                 KindOneView::Temperatures},
        ViewCase{"EquivalentThenAllLinesBlack", false, KindOneView::EquivalentLoad, Change::AllLinesBlack,
                 KindOneView::Temperatures},
        ViewCase{"StressesThenPlanes", false, KindOneView::Stresses, Change::PlanesAndBack, KindOneView::Stresses},
        ViewCase{"StressesThenAllLinesBlack", false, KindOneView::Stresses, Change::AllLinesBlack,
                 KindOneView::Stresses},
        ViewCase{"CavityEquivalentThenPlanes", true, KindOneView::EquivalentLoad, Change::PlanesAndBack,
                 KindOneView::Temperatures},
        ViewCase{"CavityEquivalentThenAllLinesBlack", true, KindOneView::EquivalentLoad, Change::AllLinesBlack,
                 KindOneView::Temperatures}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(Window, ResultKindSwitches) {
  ProblemModel& m = HandFilledProblem();
  m.GraphKind = 1;
  GraphWindowModel w;
  w.Create();
  // The choices count from 0 and map to graph kinds: 0 to kind 1, 1 to kind 2 and 2 to kind 13.
  // The switch writes the new kind into the model as well as changing the window.
  EXPECT_TRUE(w.SelectResultKind(1));
  EXPECT_EQ(m.GraphKind, 2);
  EXPECT_EQ(w.Setup().shownPlot, 2);
  EXPECT_TRUE(w.Setup().panel4Visible);
  EXPECT_TRUE(w.SelectResultKind(2));
  EXPECT_EQ(m.GraphKind, 13);
  EXPECT_FALSE(w.Setup().line(Line::L1).points.empty());
  m.GraphKind = 5;
  GraphWindowModel table;
  table.Create();
  // A refused switch returns false and must leave GraphKind as it was.
  EXPECT_FALSE(table.SelectResultKind(0));  // no choice shown for a table
  EXPECT_EQ(m.GraphKind, 5);
}

// From the all-planes tab to the profiles: the first output time's tab is
// shown, and with it the equivalent-load button is usable again.
TEST(Window, ResultKindSwitchFromAnAllTabEnablesTheEquivalentButton) {
  ProblemModel& m = HandFilledProblem();
  m.StressAnalysis = true;
  m.GraphKind = 2;
  GraphWindowModel w;
  w.Create();
  // Tabs count from 0 and there is one more plane than there are layers, so the planes take tabs 0
  // to LayerCount and the tab for all planes comes next: tab 3 for two layers.
  w.SelectTab(m.LayerCount + 1);  // all planes
  ASSERT_FALSE(w.Setup().pushBtn1Enabled);
  EXPECT_TRUE(w.SelectResultKind(0));
  EXPECT_EQ(w.Setup().tabIndex, 0);
  EXPECT_TRUE(w.Setup().pushBtn1Enabled);
  EXPECT_TRUE(w.Setup().panel3Visible);
}

TEST(Window, AllLinesBlackTwiceRestoresTheColours) {
  for (int kind : {1, 2, 3, 5, 13}) {
    ProblemModel& m = HandFilledProblem();
    m.GraphKind = kind;
    GraphWindowModel w;
    w.Create();
    // A copy, not a reference: Setup returns the window's own data, which the toggles below
    // change, and a reference would compare it with itself.
    const GraphSetup before = w.Setup();
    w.ToggleAllLinesBlack(false);
    EXPECT_TRUE(m.AllLinesBlack);
    EXPECT_EQ(w.Setup().optionLabel, "lines black colour");
    // The second call flips the flag back although its argument differs, since the argument
    // doesn't say whether black goes on or off.
    w.ToggleAllLinesBlack(true);
    EXPECT_FALSE(m.AllLinesBlack);
    // The loop does nothing for kinds without run-time curves; for those the check of L1 below
    // does the work.
    for (size_t i = 0; i < before.runTime.size(); ++i)
      EXPECT_EQ(w.Setup().runTime[i].lineColour, before.runTime[i].lineColour) << kind;
    EXPECT_EQ(w.Setup().line(Line::L1).lineColour, before.line(Line::L1).lineColour) << kind;
  }
}

TEST(Window, PointsAndLinesAreNeverBothOffThroughTheToolbar) {
  ProblemModel& m = HandFilledProblem();
  m.GraphKind = 13;
  GraphWindowModel w;
  w.Create();
  // The argument tells where the call came from: false for the menu, true for the toolbar. Only
  // the toolbar path steps in when points and lines would both be off.
  w.ToggleLines(false);  // menu: lines off
  EXPECT_FALSE(w.Setup().linesShown);
  EXPECT_FALSE(w.Setup().line(Line::L1).lineVisible);
  w.TogglePoints(true);  // toolbar: points off as well switches lines on
  EXPECT_FALSE(w.Setup().pointsShown);
  EXPECT_TRUE(w.Setup().linesShown);
  EXPECT_TRUE(w.Setup().line(Line::L1).lineVisible);
  EXPECT_FALSE(w.Setup().line(Line::L1).markersVisible);
  EXPECT_EQ(w.Setup().optionLabel, "no markings");
  w.TogglePoints(false);  // menu: points back; nothing else changes
  EXPECT_TRUE(w.Setup().line(Line::L2).markersVisible);
  EXPECT_EQ(w.Setup().optionLabel, "no markings");
}

TEST(Window, LegendCheckOnlyRedrawsOnceDrawnAndHidesLegendAndInfo) {
  ProblemModel& m = HandFilledProblem();
  m.GraphKind = 13;
  GraphWindowModel w;
  w.Create();
  w.SetLegendShown(false);
  EXPECT_FALSE(m.ShowLegend);
  EXPECT_TRUE(w.LegendEntries(1).empty());
  // ShowLegend belongs to the shared model, so it is put back on. A hidden check box on the next
  // window can then be put down to the open layers form alone.
  m.ShowLegend = true;
  GraphWindowModel hidden;
  hidden.hooks.layersFormExists = [] { return true; };
  hidden.Create();
  EXPECT_FALSE(hidden.Setup().legendCheckVisible);
}

TEST(ReadOut, PositionInterpolatesAlongTheProfile) {
  ProblemModel& m = HandFilledProblem();
  m.GraphKind = 1;
  GraphWindowModel w;
  w.Create();
  // The nodes lie 0.05 m apart and hold 110, 120, 130, 140 and 150. So 0.1 is the third node, 130;
  // 0.025 is halfway between 110 and 120, 115; and 0.2 is the far surface, 150. The wall ends
  // there, so 0.3 and -1 give an empty read-out.
  const struct {
    const char *typed, *cleaned;
    const char* shown;  // nullptr: empty
  } cases[] = {
      {"0.1", "0.1", "130"},        // a layer boundary reads the boundary node
      {"0.025", "0.025", "115"},    // halfway in the first interval
      {"0.2x", "0.2", "150"},       // a letter disappears
      {"0.3", "0.3", nullptr},      // beyond the section
      {"-1", "-1", nullptr},
  };
  for (const auto& c : cases) {
    std::string text = c.typed;
    w.PlaceChanged(text);
    // The text is cleaned in place: a letter is dropped but a minus sign stays, so -1 is turned
    // down for its value and not for its characters.
    EXPECT_EQ(text, c.cleaned);
    EXPECT_EQ(w.Setup().placeReadout, c.shown ? FormatNumber(std::stod(c.shown), 8, 8, 3) : "") << c.typed;
  }
  std::string text = "0.025";
  w.PlaceChanged(text);
  // One series, L2, serves two purposes: the transition planes, or the marked point while a place
  // is filled in. Points, plane flag, marker width and legend have to change together, or the
  // point would be drawn as a plane.
  const PlotSeries& marker = w.Setup().line(Line::L2);
  EXPECT_EQ(marker.points, (std::vector<XY>{{0.025, 115}}));
  EXPECT_FALSE(marker.planeLines);  // a point, not a plane
  EXPECT_EQ(marker.markerWidth, 10);
  EXPECT_EQ(marker.legend, "Point at temperature curve");
  text.clear();
  w.PlaceChanged(text);  // emptied: the transition lines come back
  EXPECT_EQ(w.Setup().line(Line::L2).points.size(), 3u * 2);  // two ends of each of the three planes
  EXPECT_TRUE(w.Setup().line(Line::L2).planeLines);
  EXPECT_EQ(w.Setup().line(Line::L2).markerWidth, 6);
}

// The read-out keeps its place and temperature when the graph is drawn
// again; so does the point it marks, with its legend, in either language.
TEST(ReadOut, ThePointOfAPlaceStaysWhenTheGraphIsDrawnAgain) {
  const struct {
    const char* name;
    // Each action makes the window draw itself again by a different route, and each could put the
    // transition planes back into L2 and lose the point.
    std::function<void(GraphWindowModel&)> redraw;
  } cases[] = {{"language", [](GraphWindowModel& w) {
                  SetLanguage(true);
                  w.LanguageChanged();
                }},
               {"legend", [](GraphWindowModel& w) { w.SetLegendShown(false); }},
               {"black lines", [](GraphWindowModel& w) { w.ToggleAllLinesBlack(true); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProblemModel& m = HandFilledProblem();
    m.GraphKind = 1;
    GraphWindowModel w;
    w.Create();
    std::string text = "0.025";
    w.PlaceChanged(text);
    c.redraw(w);
    const PlotSeries& marker = w.Setup().line(Line::L2);
    EXPECT_EQ(marker.points, (std::vector<XY>{{0.025, 115}}));
    EXPECT_FALSE(marker.planeLines);
    // Txt gives the text in the current language, so after the language case this expects Dutch.
    // That is why English returns only after the checks.
    EXPECT_EQ(marker.legend, Txt(1137));
    EXPECT_EQ(w.Setup().placeReadout, FormatNumber(115, 8, 8, 3));
    SetLanguage(false);
  }
}

TEST(ReadOut, PositionAtAnOutputTimeTheRunDidNotStoreShowsNothing) {
  ProblemModel& m = HandFilledProblem();
  // Keeps rows 0 and 1, so the second output time still has its tab but no stored profile.
  m.Temperatures1D.resize(2);
  m.GraphKind = 1;
  GraphWindowModel w;
  w.Create();
  w.SelectTab(1);
  // The same place gives 130 on the first tab, so the empty result comes from the missing profile
  // and not from the position.
  std::string text = "0.1";
  w.PlaceChanged(text);
  EXPECT_EQ(w.Setup().placeReadout, "");
  EXPECT_TRUE(w.Setup().line(Line::L2).points.empty());
}

TEST(ReadOut, TimeInterpolatesBetweenStoredRows) {
  ProblemModel& m = HandFilledProblem();
  m.GraphKind = 2;
  GraphWindowModel w;
  w.Create();
  w.SelectTab(1);  // plane 2: 2000 + row, a row every 6 s
  // Row 1 belongs to time 0 and each row adds 0.1 minute. So 0.25 minute is 2.5 steps on, row 3.5,
  // which gives 2003.5; 20 minutes is 200 steps on, row 201, which gives 2201.
  const struct {
    const char* typed;
    double shown;
  } cases[] = {{"0", 2001}, {"0.1", 2001}, {"0.25", 2003.5}, {"20", 2201}};
  for (const auto& c : cases) {
    std::string text = c.typed;
    w.TimeChanged(text);
    EXPECT_EQ(w.Setup().timeReadout, FormatNumber(c.shown, 8, 8, 3)) << c.typed;
  }
  // Just past the last time of the run, 20 minutes; the value there must not be carried on.
  std::string beyond = "21";
  w.TimeChanged(beyond);
  EXPECT_EQ(w.Setup().timeReadout, "");
}

TEST(ReadOut, TimeAfterTheLastStoredRowShowsNothing) {
  ProblemModel& m = HandFilledProblem();
  m.StoredProfileCount = 51;  // rows 1..51 (5 minutes) were stored
  m.GraphKind = 2;
  GraphWindowModel w;
  w.Create();
  // 4 minutes is 40 steps on, row 41, and plane 1 holds 1000 plus the row, so 1041. 10 minutes
  // would be row 101: within the run but after row 51, the last one stored.
  std::string text = "4";
  w.TimeChanged(text);
  EXPECT_EQ(w.Setup().timeReadout, FormatNumber(1041, 8, 8, 3));
  text = "10";
  w.TimeChanged(text);
  EXPECT_EQ(w.Setup().timeReadout, "");
}

TEST(Axes, SetUpFitsTheValueAxesAndLimitsHoldAfterwards) {
  ProblemModel& m = HandFilledProblem();
  m.GraphKind = 1;
  GraphWindowModel w;
  w.Create();
  EXPECT_TRUE(w.Setup().plot1.left.autoMin);
  double lo = 0, hi = 0;
  ASSERT_TRUE(DataRangeY(w.Setup(), 1, lo, hi));
  // The range covers the shown profile only, at the first output time: 110 at its first node and
  // 150 at its last.
  EXPECT_EQ(lo, 110);
  EXPECT_EQ(hi, 150);
  w.Setup().plot1.left.SetRange(0, 500);  // as the axis dialog sets it
  // Two toggles bring the points back to where they were, but each one updates the graph. Neither
  // they nor the read-out may fit the axis to the data again and so lose the chosen limits.
  w.TogglePoints(false);
  w.TogglePoints(false);
  std::string t = "0.1";
  w.PlaceChanged(t);
  EXPECT_FALSE(w.Setup().plot1.left.autoMin);
  EXPECT_EQ(w.Setup().plot1.left.max, 500);
}

// A language switch puts an open graph in the new language where it stands:
// its tabs, legends, axis captions, title and info lines read as those of a
// graph opened in that language on the same tab and view.
struct SwitchCase {
  const char* name;
  int kind;
  int tab;
  bool equivalent;  // the equivalent-load button down
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class LanguageSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(LanguageSwitch, TextsReadAsInAGraphOpenedInTheNewLanguage) {
  const SwitchCase& c = GetParam();
  // Both directions are run, since a text that is fixed at creation could otherwise go unnoticed
  // in one of them.
  for (const bool toDutch : {true, false}) {
    SCOPED_TRACE(toDutch ? "to Dutch" : "to English");
    ProblemModel& m = HandFilledProblem();
    // Stress analysis and flame radiation are switched on so that the equivalent load view and the
    // legend for the radiation exist and can be compared.
    m.StressAnalysis = true;
    m.FlameRadiationLeft = true;
    // The steps have an order: the kind comes before Create, which reads it, and the tab comes
    // after the load button, because that button builds the tabs anew.
    auto open = [&](GraphWindowModel& w) {
      m.GraphKind = c.kind;
      w.Create();
      if (c.equivalent) w.SetEquivalentLoad(true);
      w.SelectTab(c.tab);
    };
    SetLanguage(!toDutch);
    GraphWindowModel w;
    open(w);
    SetLanguage(toDutch);
    w.LanguageChanged();
    // The second window uses the same model and flags as the first, so it is opened only after the
    // first has finished its switch.
    GraphWindowModel fresh;
    open(fresh);
    const GraphSetup &a = w.Setup(), &b = fresh.Setup();
    EXPECT_EQ(a.tabIndex, c.tab);
    EXPECT_EQ(a.tabs, b.tabs);
    const std::vector<const PlotSeries*> sa = a.SeriesOf(a.shownPlot), sb = b.SeriesOf(b.shownPlot);
    // This stops the test when the lengths differ, as the loop below uses one index for both
    // lists.
    ASSERT_EQ(sa.size(), sb.size());
    for (size_t i = 0; i < sa.size(); ++i) EXPECT_EQ(sa[i]->legend, sb[i]->legend) << "series " << i;
    EXPECT_EQ(a.plot(a.shownPlot).left.caption, b.plot(b.shownPlot).left.caption);
    EXPECT_EQ(a.plot(a.shownPlot).bottom.caption, b.plot(b.shownPlot).bottom.caption);
    EXPECT_EQ(w.TitleOf(a.shownPlot).text, fresh.TitleOf(b.shownPlot).text);
    EXPECT_EQ(w.InfoLines(), fresh.InfoLines());
  }
  SetLanguage(false);
}

// The tab numbers suit the two-layer problem with two output times: for kind 1 tab 2 is all times,
// and for kind 2 tab 3 is all planes, after the three single ones.
INSTANTIATE_TEST_SUITE_P(
    OpenGraphs, LanguageSwitch,
    ::testing::Values(SwitchCase{"TemperaturesAtOneTime", 1, 1, false},
                      SwitchCase{"TemperaturesAtAllTimes", 1, 2, false},
                      SwitchCase{"EquivalentLoad", 1, 1, true},
                      SwitchCase{"OnePlane", 2, 1, false},
                      SwitchCase{"AllPlanes", 2, 3, false},
                      SwitchCase{"HeatFluxes", 13, 0, false}),
    [](const ::testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

// The info box's numbers stand in one column in both languages, whatever
// the widths of the font's letters: a width per letter that is far from
// even (as in a font without fixed pitch) shows any misalignment.
TEST(InfoBox, NumbersLineUpInBothLanguages) {
  auto width = [](const std::string& t) {
    int w = 0;
    for (unsigned char ch : t) {
      // In UTF-8 the bytes after the first of a letter have the form 10xxxxxx. Skipping them
      // counts an accented letter such as ë, which takes two bytes, once.
      if ((ch & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte: same letter
      w += ch == ' ' ? 3 : (ch == 'i' || ch == 'l' || ch == '.') ? 2 : (ch == 'm' || ch == 'W') ? 11 : 7;
    }
    return w;
  };
  for (const bool dutch : {false, true}) {
    SCOPED_TRACE(dutch ? "Dutch" : "English");
    SetLanguage(dutch);
    // Two numbers of different length and sign, so that values aligned by their left edge or by
    // padding with blanks would not end at the same position.
    const std::string n = FormatNumber(-12.5, 8, 8, 3), big = FormatNumber(1234.567, 8, 8, 3);
    const std::vector<std::string> lines = {Txt(662), Txt(76) + n,   Txt(77) + big, Txt(657), Txt(678) + n,
                                            Txt(658) + big, Txt(659) + n, Txt(660) + n, Txt(661) + big};
    const InfoBoxLayout layout = LayoutInfoLines(lines, width);
    ASSERT_EQ(layout.lines.size(), lines.size());
    EXPECT_TRUE(layout.lines[0].heading);
    EXPECT_TRUE(layout.lines[3].heading);
    const InfoBoxLine& first = layout.lines[1];
    for (const InfoBoxLine& line : layout.lines) {
      if (line.heading) continue;
      EXPECT_EQ(line.colonX, first.colonX) << line.label;
      EXPECT_EQ(line.valueRight, first.valueRight) << line.label;
      // Holds for each label, so the shared colon position must clear the widest one and cannot be
      // taken from the first line.
      EXPECT_GT(line.colonX, width(line.label)) << line.label;
      EXPECT_EQ(line.value.find(' '), std::string::npos) << "the padding is not drawn: " << line.value;
      EXPECT_LE(line.valueRight, layout.width);
    }
  }
  SetLanguage(false);
}

// The info box's text keeps its share of the plot: 7 points at the window's
// design size and below (the report's figures), larger in a maximized window.
TEST(InfoBox, PointSizeGrowsWithThePlot) {
  const struct {
    int width, height, points;
  } cases[] = {{884, 460, 7}, {475, 420, 7}, {300, 200, 7}, {1904, 880, 13}, {1900, 460, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(InfoBoxPointSize(c.width, c.height), c.points) << c.width << " x " << c.height;
}

// The value axis shows limits found from the data with room above the
// highest value, so its marker stands clear of the frame; typed limits stay.
struct ShownRangeCase {
  const char* name;
  double min, max;
  bool typed;
  double lo, hi;
};

void PrintTo(const ShownRangeCase& c, std::ostream* os) { *os << c.name; }

class ValueAxisRange : public ::testing::TestWithParam<ShownRangeCase> {};

TEST_P(ValueAxisRange, ReachesAboveTheHighestValueUnlessTyped) {
  const ShownRangeCase& c = GetParam();
  PlotAxis axis;
  axis.SetRange(c.min, c.max);
  // Set after SetRange, so that the case's own value is the one that counts.
  axis.typed = c.typed;
  const ShownRange r = ShownValueRange(axis);
  EXPECT_DOUBLE_EQ(r.lo, c.lo);
  EXPECT_DOUBLE_EQ(r.hi, c.hi);
}

// The room above is 5% of the span, and the lower limit stays: from 20 to 1000 the span is 980, so
// 49 is added and the axis ends at 1049; from -200 to -100 it adds 5 and ends at -95. With a
// single value the span is zero and nothing is added. Typed limits are shown as they are.
INSTANTIATE_TEST_SUITE_P(
    Limits, ValueAxisRange,
    ::testing::Values(ShownRangeCase{"TemperaturesFromTheData", 20, 1000, false, 20, 1049},
                      ShownRangeCase{"NegativeFluxes", -200, -100, false, -200, -95},
                      ShownRangeCase{"TypedLimits", 100, 400, true, 100, 400},
                      ShownRangeCase{"OneValueOnly", 5, 5, false, 5, 5}),
    [](const ::testing::TestParamInfo<ShownRangeCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kalorvisto
