// The explicit scheme's mesh keeps every node within its stability limit at
// every temperature its layer's tables give, its surfaces and cavity faces
// included; where no mesh can, the run is refused before its first step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "calc1d/explicit_stability.h"
#include "calc1d/lining_fixture.h"
#include "calc1d/strong_transfer_fixture.h"
#include "calc1d/texts_calc1d.h"
#include "calc1d/time_step_advice.h"
#include "platform/progress.h"
#include "shell/number_text.h"
#include "support/layer_tables.h"

namespace kalorvisto::test {
namespace {

std::string FirstMessage() { return RecordedMessages().empty() ? "" : RecordedMessages()[0].text; }

// The lining at the program's default 30,000 steps over an hour. The
// implicit and Crank-Nicolson schemes agree with each other within 0.02 °C
// at 0.01 m after 15 min, and with themselves at four times the steps within
// 0.1 °C: the spread of the schemes' own time discretisation. The explicit
// scheme at the default M = 3 and at M = 4 must agree with them within 1 °C
// there (0.13 % of 760 °C), and give the 100 °C that the water of the
// concrete holds its face at after 60 min. Its mesh from the first table
// points gave 415 °C and 66 °C, and a fire face at 1232 °C.
TEST_F(LiningTest, SchemesAgreeAndNoSurfaceRisesAboveTheFire) {
  struct Run {
    Scheme1D scheme;
    double M;
  };
  std::vector<double> atPlace, atFace;
  for (const Run r : {Run{Scheme1D::Implicit, 3}, Run{Scheme1D::CrankNicolson, 3}, Run{Scheme1D::Explicit, 3},
                      Run{Scheme1D::Explicit, 4}}) {
    SetUpLining(30000);
    Model().StabilityParameter = r.M;
    RunLining(r.scheme);
    ASSERT_FALSE(Model().StopRequested) << SchemeName(r.scheme) << ": " << FirstMessage();
    atPlace.push_back(ProfileAt(1, 0.01));
    atFace.push_back(ProfileAt(4, kBoard));
    const auto [top, bottom] = SeriesRange();
    EXPECT_LE(top, kHighestLiningGas) << SchemeName(r.scheme) << " M " << r.M;
    // RABT-ZTV rises from 0 °C: the fire face first cools below its start.
    EXPECT_GE(bottom, 0.0) << SchemeName(r.scheme) << " M " << r.M;
    for (int k = 1; k <= 4; ++k)
      for (int i = 1; i <= Model().NodeCount; ++i)
        ASSERT_LE(Model().Temperatures1D[k][i], kHighestLiningGas) << SchemeName(r.scheme) << " node " << i;
  }
  ASSERT_GT(atPlace[0], 700.0);
  for (std::size_t k = 1; k < atPlace.size(); ++k) {
    EXPECT_NEAR(atPlace[k], atPlace[0], 1.0) << "run " << k;
    EXPECT_NEAR(atFace[k], 100.0, 0.01) << "run " << k;
  }
  EXPECT_NEAR(atFace[0], 100.0, 0.01);
}

// The explicit scheme keeps within the temperatures each is made of, and
// agrees with the implicit scheme at ten times the steps (converged there
// within 0.01 °C) within 0.5 °C across the wall.
TEST_P(TransferTest, ExplicitStaysInRangeAndAgreesWithAConvergedRun) {
  Build();
  SetMethod(Scheme1D::Explicit);
  CalculateTemperatures1D(NullProgress());
  ASSERT_FALSE(Model().StopRequested) << FirstMessage();
  const auto [top, bottom] = SeriesRange();
  EXPECT_LE(top, GetParam().highest);
  EXPECT_GE(bottom, 20.0);
  const std::vector<double> explicitProfile = Profile();
  const std::vector<double> reference = ConvergedReference();
  ASSERT_EQ(reference.size(), explicitProfile.size());
  for (std::size_t p = 0; p < reference.size(); ++p)
    EXPECT_NEAR(explicitProfile[p], reference[p], 0.5) << "output " << p / 6 + 1 << " place " << p % 6;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, TransferTest, ::testing::ValuesIn(TransferCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A layer too thin for two of the place steps it needs: the refusal names
// the layer and the count from which it is stable, and that count runs.
TEST_F(LiningTest, ThinBoardAtTheFireIsRefusedWithTheStepsItNeeds) {
  SetUpLining(30000);
  Model().LayerThickness[1] = 0.0003;  // 0.3 mm of board
  RunLining(Scheme1D::Explicit);
  EXPECT_TRUE(Model().StopRequested);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  const ExplicitStability s = CheckExplicitStability(30000);
  EXPECT_EQ(s.unstableLayer, 1);
  EXPECT_EQ(s.limitingLayer, 1);
  ASSERT_GT(s.stableSteps, 30000);
  EXPECT_EQ(FirstMessage(), "The explicit method is not stable with this number of time steps in layer 1: the layer "
                            "is thinner than two of the place steps the method needs there. It is stable from " +
                                std::to_string(s.stableSteps) +
                                " time steps on; the implicit and the Crank-Nicolson method are stable with any "
                                "number.");
  EXPECT_NE(FirstMessage().find("in layer 1:"), std::string::npos);
  // One step fewer is not stable; the count named runs, and its fire face
  // stays below the fire.
  EXPECT_NE(CheckExplicitStability(s.stableSteps - 1).unstableLayer, 0);
  Model().TimeStepCount = s.stableSteps;
  RunLining(Scheme1D::Explicit);
  ASSERT_FALSE(Model().StopRequested) << FirstMessage();
  EXPECT_LE(SeriesRange().first, kHighestLiningGas);
}

// Where no allowed count makes a layer stable, the refusal names the layer
// and the thickness that would, in both languages; that thickness is enough
// with 25,000,000 steps and a tenth of a millimetre less is not.
TEST_F(LiningTest, RefusedWhereNoStepCountMakesTheLayerStable) {
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    SetUpLining(30000);
    ProblemModel& m = Model();
    // A week of fire: 25,000,000 steps are 24 ms each, too long for 0.2 mm.
    m.OutputTimeCount = 1;
    m.OutputTimes[1] = m.EndTime = 7 * 24 * 60;
    m.LayerThickness[1] = 0.0002;
    RunLining(Scheme1D::Explicit);
    EXPECT_TRUE(m.StopRequested);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    const ExplicitStability s = CheckExplicitStability(30000);
    EXPECT_EQ(s.stableSteps, 0);
    EXPECT_EQ(s.limitingLayer, 1);
    ASSERT_GT(s.thickness, 0.0002);
    const std::string thickness = Trimmed(FormatNumber(s.thickness, 8, 8, 4));
    EXPECT_EQ(FirstMessage(),
              dutch ? "De expliciete methode is in laag 1 met geen toegestaan aantal tijdstappen (max. 25000000) "
                      "stabiel. Zij is stabiel als de laag minstens " + thickness +
                          " m dik is, of met de impliciete methode of de Crank-Nicolson-methode."
                    : "The explicit method is not stable in layer 1 with any allowed number of time steps (max. "
                      "25000000). It is stable when the layer is at least " + thickness +
                          " m thick, or with the implicit or the Crank-Nicolson method.");
    EXPECT_NE(FirstMessage().find(dutch ? "in laag 1 met geen" : "in layer 1 with any"), std::string::npos);
    EXPECT_NE(FirstMessage().find(thickness + " m"), std::string::npos) << FirstMessage();
    m.TimeStepCount = kMaxTimeSteps;
    m.LayerThickness[1] = s.thickness;
    EXPECT_FALSE(CheckExplicitStability(Model().TimeStepCount).Refused());
    m.LayerThickness[1] = s.thickness - 1e-4;
    EXPECT_TRUE(CheckExplicitStability(Model().TimeStepCount).Refused());
  }
  SetLanguage(false);
}

// A board of 0.1 mm under the fire on 0.4 m of concrete: the board is
// stable from some 1.3 million steps on, and with those the concrete needs
// more than 5000 place steps. No count serves, and the refusal says so
// before the first step, both at the default count and at the count that
// makes the board stable (which the node limit refused with "Decrease the
// number of time steps", a count that is not stable).
TEST_F(Calc1DTest, ExplicitRefusedWhereTheStableCountNeedsTooManyNodes) {
  ProblemModel& m = Model();
  m.LayerCount = 2;
  SetLayer(1, 0.0001, 800, 1, 1, 20);
  StoreLayerTable(m.ConductivityTable, 1, {{20, 0.12}, {1200, 0.25}});
  StoreLayerTable(m.HeatCapacityTable, 1, {{20, 900}, {1200, 1100}});
  SetLayer(2, 0.4, 2400, 1.5, 1000, 20);
  SetIsoFireWithRadiation();
  SetControl(60, 30000, 4);
  m.StabilityParameter = 3;
  const ExplicitStability s = CheckExplicitStability(30000);
  ASSERT_TRUE(s.beyondNodeLimit);
  EXPECT_EQ(s.limitingLayer, 1);
  ASSERT_GT(s.stableSteps, 1000000);
  const int stable = s.stableSteps;
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    for (const int steps : {30000, stable}) {
      m.TimeStepCount = steps;
      RecordedMessages().clear();
      CalculateTemperatures1D(Scheme1D::Explicit, NullProgress());
      EXPECT_TRUE(m.StopRequested) << steps;
      ASSERT_EQ(RecordedMessages().size(), 1u) << steps;
      EXPECT_EQ(RecordedMessages()[0].text, dutch ? "De expliciete methode kan dit probleem met geen enkel aantal tijdstappen "
                                                    "berekenen: de tijdstappen die laag 1 stabiel maken vragen meer "
                                                    "plaatsstappen dan de toegestane 5000. De impliciete methode en de "
                                                    "Crank-Nicolson-methode kunnen het berekenen."
                                                  : "The explicit method cannot calculate this problem with any number of "
                                                    "time steps: the time steps that make layer 1 stable need more place "
                                                    "steps than the 5000 allowed. The implicit and the Crank-Nicolson "
                                                    "method can calculate it.")
          << steps;
    }
  }
  SetLanguage(false);
  // The time-step advice offers no count the run would refuse: it says what
  // the run says.
  m.TimeStepCount = 30000;
  m.Explicit1D = true;
  const TimeStepAdviceResult advice = TimeStepAdvice();
  EXPECT_TRUE(advice.Fout);
  ASSERT_TRUE(advice.NoCountServes.has_value());
  EXPECT_EQ(ExplicitRefusal(*advice.NoCountServes), ExplicitRefusal(s));
  m.Explicit1D = false;
  // The claim holds: the stable count's mesh is beyond the limit, and the
  // implicit scheme takes the problem at the default count.
  m.TimeStepCount = stable;
  bool stop = false;
  BuildLayerMesh(Scheme1D::Explicit, stop);
  EXPECT_TRUE(stop);
  EXPECT_GT(m.NodeCount, kMaxNodes1D);
  m.TimeStepCount = 30000;
  RecordedMessages().clear();
  EXPECT_TRUE(CheckRunInput1D(Scheme1D::Implicit));
  BuildLayerMesh(Scheme1D::Implicit, stop);
  EXPECT_FALSE(stop);
  EXPECT_TRUE(RecordedMessages().empty());
}

// A temperature beyond what the calculation holds gives no stability limit
// (the radiation at 1E300 °C asked for a layer "at least INF m thick"): the
// refusal says which temperature is out of range. 10000 °C is still in it.
TEST_F(LiningTest, ExplicitRefusedWhereATemperatureIsOutOfRange) {
  struct Case {
    const char* name;
    std::function<void(ProblemModel&)> spoil;
    const char* shown;  // the temperature as the message shows it
  };
  const Case cases[] = {
      {"air", [](ProblemModel& m) {
         m.BoundaryConditions[0].TEMPVERLOOP = kCourseConstant;
         m.BoundaryConditions[0].ConstanteTemp = 1e300;
       }, "1.00E+300"},
      {"start", [](ProblemModel& m) { m.LayerStartTemperature[4] = 2e4; }, "2.00E+4"},
      {"radiation load", [](ProblemModel& m) {
         auto& r = m.BoundaryConditions[1];
         r.TypeRandvoorwaarde = kLoadRadiation;
         r.VERLOOPSTRALING = kRadBlock;
         r.BlokvormigStralingsVerloop = {1e12, 60};
         m.SurfaceEmissivityRight = 1.0;
       }, nullptr},
  };
  for (const Case& c : cases) {
    SetUpLining(30000);
    c.spoil(Model());
    RunLining(Scheme1D::Explicit);
    EXPECT_TRUE(Model().StopRequested) << c.name;
    ASSERT_EQ(RecordedMessages().size(), 1u) << c.name;
    const std::string& text = RecordedMessages()[0].text;
    EXPECT_EQ(text.rfind("The highest temperature of this problem, ", 0), 0u) << c.name << ": " << text;
    EXPECT_NE(text.find(" °C, is out of range: the calculation takes temperatures up to 10000 °C. Check the "
                        "temperatures and radiation loads of the boundary conditions and the start temperatures of the "
                        "layers."),
              std::string::npos)
        << c.name << ": " << text;
    if (c.shown) EXPECT_NE(text.find(std::string(", ") + c.shown + " °C"), std::string::npos) << c.name << ": " << text;
    EXPECT_EQ(text.find("INF"), std::string::npos) << c.name << ": " << text;
  }
  SetUpLining(30000);
  Model().BoundaryConditions[0].TEMPVERLOOP = kCourseConstant;
  Model().BoundaryConditions[0].ConstanteTemp = 10000;
  const ExplicitStability s = CheckExplicitStability(30000);
  EXPECT_FALSE(s.temperatureOutOfRange);
  EXPECT_DOUBLE_EQ(s.highestTemperature, 10000);
}

// Numbers of a problem (a file's, say) can give a value beyond every
// number: a board of density 1e-308 conducts so fast that no thickness is
// stable ("at least INF m thick"), and an explicit refusal whose highest
// temperature is no number said "NAN °C". Both say it in words.
TEST_F(LiningTest, ExplicitRefusalSaysAValueBeyondEveryNumberInWords) {
  auto MessageTexts = [] {
    std::vector<std::string> t;
    for (const auto& m : RecordedMessages()) t.push_back(m.text);
    return t;
  };
  SetUpLining(30000);
  Model().LayerDensity[1] = 1e-308;
  RunLining(Scheme1D::Explicit);
  EXPECT_TRUE(Model().StopRequested);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "The explicit method is not stable in layer 1 with any allowed number of time steps "
                                "(max. 25000000), nor at any thickness of the layer within the range of numbers. It is "
                                "stable with the implicit or the Crank-Nicolson method."});
  SetLanguage(true);
  RunLining(Scheme1D::Explicit);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "De expliciete methode is in laag 1 met geen toegestaan aantal tijdstappen (max. "
                                "25000000) stabiel, en ook bij geen dikte van de laag binnen het bereik van de getallen. "
                                "Zij is stabiel met de impliciete methode of de Crank-Nicolson-methode."});
  SetLanguage(false);

  for (const double highest : {std::numeric_limits<double>::infinity(), std::nan("")}) {
    ExplicitStability s;
    s.temperatureOutOfRange = true;
    s.highestTemperature = highest;
    EXPECT_EQ(ExplicitRefusal(s),
              "The highest temperature of this problem lies outside the range of numbers: the calculation takes "
              "temperatures up to 10000 °C. Check the temperatures and radiation loads of the boundary conditions and "
              "the start temperatures of the layers.");
  }
  ExplicitStability thin;
  thin.limitingLayer = 3;
  thin.thickness = 0.0125;
  EXPECT_EQ(ExplicitRefusal(thin),
            "The explicit method is not stable in layer 3 with any allowed number of time steps (max. 25000000). It "
            "is stable when the layer is at least 1.25E-2 m thick, or with the implicit or the Crank-Nicolson method.");
}

// A node's cell conducts to each neighbour through the two half intervals in
// series, 2·λ1·λ2/(λ1 + λ2), so its largest conductance over capacity is
// 2·λmax·λ(T)/(λmax + λ(T)) / c(T) at the node's temperature T, λmax the
// table's largest conductivity. The bound must be that largest value: a
// dense sampling of the tables' range finds no larger one and comes within
// its spacing of it. Where the conductivity is constant it is λ/c.
struct DiffusivityCase {
  const char* name;
  std::vector<TablePair> conductivity, heatCapacity;
  double expected;  // with ρ = 1; 0: as the sampling finds it
};

class LargestCellDiffusivityTest : public ::testing::TestWithParam<DiffusivityCase> {};

TEST_P(LargestCellDiffusivityTest, LargestOverAllTemperatures) {
  const DiffusivityCase& c = GetParam();
  LayerTable lambda, cap;
  StoreLayerTable(lambda, 1, c.conductivity);
  StoreLayerTable(cap, 1, c.heatCapacity);
  const double bound = LargestCellDiffusivity(lambda, cap, 1.0, 1);
  if (c.expected > 0) EXPECT_DOUBLE_EQ(bound, c.expected);
  double top = 0;
  for (const TablePair& p : c.conductivity) top = std::max(top, p.V);
  // Every 0.014 °C and at the tables' own temperatures, where the value
  // may have a corner.
  auto at = [&](double T) {
    const double l = InterpolateLayerTable(lambda, 1, T);
    return 2 * top * l / (top + l) / InterpolateLayerTable(cap, 1, T);
  };
  double sampled = 0, atTablePoints = 0;
  for (int k = 0; k <= 100000; ++k) sampled = std::max(sampled, at(-100 + 1400.0 * k / 100000));
  for (const auto* table : {&c.conductivity, &c.heatCapacity})
    for (const TablePair& p : *table) atTablePoints = std::max(atTablePoints, at(p.T));
  sampled = std::max(sampled, atTablePoints);
  EXPECT_GE(bound, sampled * (1 - 1e-12));
  EXPECT_NEAR(bound, sampled, 1e-9 * bound);
  if (c.expected == 0) EXPECT_GT(bound, atTablePoints * (1 + 1e-6)) << "the largest value lies between points";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, LargestCellDiffusivityTest,
    ::testing::Values(
        DiffusivityCase{"Constant", {{20, 1.5}}, {{20, 1000}}, 1.5 / 1000},
        // The fire-protection board: highest at the last point.
        DiffusivityCase{"BothRising", {{20, 0.12}, {1200, 0.25}}, {{20, 900}, {1200, 1100}}, 0.25 / 1100},
        // A dip in the specific heat that only its own table has a point at.
        DiffusivityCase{"DipOfTheSpecificHeat", {{20, 1.0}, {1000, 1.0}}, {{20, 1000}, {500, 400}, {1000, 1000}},
                        1.0 / 400},
        // A peak of the conductivity between the points of the heat table.
        DiffusivityCase{"PeakOfTheConductivity", {{20, 1.0}, {300, 3.0}, {600, 1.0}}, {{0, 1000}, {1000, 2000}},
                        3.0 / (1000 + 300.0)},
        // A board whose conductivity rises tenfold while its specific heat
        // doubles: the largest value lies inside the interval, at about
        // 1060 °C, above both ends (λ/c alone is highest at 1200 °C).
        DiffusivityCase{"LargestInsideAnInterval", {{20, 0.1}, {1200, 1.0}}, {{20, 1000}, {1200, 2000}}, 0},
        // Beyond the tables' ends the values stay: the first point below,
        // the last above.
        DiffusivityCase{"TablesOfDifferentRanges", {{100, 2.0}, {200, 1.0}}, {{500, 800}, {600, 1600}}, 2.0 / 800},
        // Temperatures that do not rise: the largest λ over the smallest c.
        DiffusivityCase{"NotRising", {{500, 1.0}, {20, 2.0}}, {{20, 1000}, {800, 500}}, 2.0 / 500}),
    [](const auto& info) { return std::string(info.param.name); });

// The advice is made on the run's mesh by the run's rule: the run takes the
// count advised.
TEST_F(LiningTest, AdviceIsACountTheRunTakes) {
  for (const double thickness : {kBoard, 0.0003}) {
    SetUpLining(30000);
    Model().Explicit1D = true;
    Model().LayerThickness[1] = thickness;
    const TimeStepAdviceResult r = TimeStepAdvice();
    ASSERT_FALSE(r.Fout) << thickness;
    Model().TimeStepCount = r.Steps;
    EXPECT_FALSE(CheckExplicitStability(Model().TimeStepCount).Refused()) << thickness << ": " << r.Steps;
  }
}

}  // namespace
}  // namespace kalorvisto::test
