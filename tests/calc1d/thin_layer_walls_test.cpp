// Walls with thin layers as an engineer types them, against a fine solution
// of their own (reference_wall.h): steel sheets of 0.1 to 3 mm, boards of a
// few millimetres whose conductivity rises or falls, several thin layers on
// each other, a board behind a cavity, under a standard fire with flame
// radiation and room air behind. Each scheme at the program's default
// 30,000 steps (the explicit one at the count its refusal names, where it
// refuses the default) must lie within 5 °C of the fine solution at the
// layer faces and inside the layers, and nearer to it than with a quarter
// of the steps (explicit: than with twice the steps, where the default
// runs); no node may become hotter than the fire or colder than the start.
// The layer faces' former rows put the 0.1 mm sheet at 329 °C after 15
// minutes where 524 °C is right, and the face of the 5 mm board on concrete
// 35 °C too low in the explicit scheme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "calc1d/eurocode.h"
#include "calc1d/explicit_stability.h"
#include "calc1d/reference_wall.h"
#include "case_name.h"
#include "platform/progress.h"
#include "support/layer_tables.h"
#include "without_error_estimates.h"

namespace kalorvisto::test {
namespace {

struct WallLayer {
  double thickness, density;
  std::vector<ReferencePoint> conductivity, specificHeat;
  bool cavity = false;  // radiation only, emission coefficients kCavityEmission
};

WallLayer Concrete(double d) { return {d, 2400, {{20, 1.5}}, {{20, 1000}}}; }
WallLayer Steel(double d) { return {d, 7850, {{20, 50}}, {{20, 600}}}; }
WallLayer Cavity(double d) { return {d, 1.29, {{20, 0.024}}, {{20, 1000}}, true}; }
WallLayer Board(double d, double rho, std::vector<ReferencePoint> lambda, std::vector<ReferencePoint> c) {
  return {d, rho, std::move(lambda), std::move(c)};
}

constexpr double kCavityEmission = 0.8;
constexpr int kDefaultSteps = 30000;
constexpr double kTolerance = 5.0;  // [°C]

enum class Fire { Iso834, Hydrocarbon };

// What the explicit scheme does with the default count.
enum class Explicit {
  RunsAtTheDefault,
  RunsAtTheCountNamed,  // refused, naming the count from which it is stable
  NamesACount,          // the same, with a count too long to run here
  NamesNoCount,         // refused: no count up to 25,000,000 serves within the node limit
};

struct WallCase {
  const char* name;
  std::vector<WallLayer> layers;
  Fire fire;
  double endMinutes;
  std::vector<double> outputMinutes;
  std::vector<double> places;  // [m] inside the layers, where the profiles are compared besides the faces
  Explicit explicitRun;
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

std::vector<WallCase> Cases() {
  auto sheet = [](const char* name, double d, Explicit e) {
    return WallCase{name, {Steel(d), Concrete(0.1)}, Fire::Iso834, 60, {15, 60}, {0.1 * d, 0.005, 0.02}, e};
  };
  return {
      sheet("Steel sheet of 0.1 mm on concrete", 0.0001, Explicit::NamesNoCount),
      sheet("Steel sheet of 0.3 mm on concrete", 0.0003, Explicit::NamesACount),
      sheet("Steel sheet of 1 mm on concrete", 0.001, Explicit::NamesACount),
      sheet("Steel sheet of 3 mm on concrete", 0.003, Explicit::RunsAtTheCountNamed),
      // Conductivity falling from 0.5 to 0.1 up to 400 °C, specific heat
      // rising to 1500 at 1200 °C.
      {"Board of 10 mm whose conductivity falls on steel",
       {Board(0.01, 400, {{20, 0.5}, {400, 0.1}}, {{20, 1000}, {1200, 1500}}), Steel(0.01)},
       Fire::Iso834, 90, {15, 60, 90}, {0.005}, Explicit::RunsAtTheDefault},
      // Conductivity rising tenfold up to 1200 °C.
      {"Board of 5 mm whose conductivity rises on concrete",
       {Board(0.005, 500, {{20, 0.1}, {1200, 1.0}}, {{20, 1000}}), Concrete(0.2)},
       Fire::Iso834, 120, {15, 60, 120}, {0.0025, 0.01, 0.03}, Explicit::RunsAtTheDefault},
      {"Board of 2 mm on concrete, a cavity and a board, hydrocarbon fire",
       {Board(0.002, 300, {{20, 0.05}, {600, 0.3}, {1200, 1.0}}, {{20, 1000}}), Concrete(0.15), Cavity(0.03),
        Board(0.012, 800, {{20, 0.25}}, {{20, 1000}})},
       Fire::Hydrocarbon, 120, {15, 60, 120}, {0.001, 0.008, 0.03}, Explicit::RunsAtTheCountNamed},
      {"Steel of 1 mm on boards of 3 and 8 mm on concrete",
       {Steel(0.001), Board(0.003, 700, {{20, 0.08}, {1000, 0.4}}, {{20, 900}}),
        Board(0.008, 800, {{20, 0.1}, {800, 0.3}}, {{20, 1000}, {800, 1100}}), Concrete(0.1)},
       Fire::Iso834, 15, {5, 15}, {0.0025, 0.008, 0.02}, Explicit::RunsAtTheCountNamed},
  };
}

// The wall made into the model and into the fine solution: ISO 834 or the
// hydrocarbon fire from 20 °C with α 25 and flame radiation (surface
// emissivity 0.7), room air at 20 °C with α 8 behind, every layer at 20 °C.
class ThinLayerWallTest : public Calc1DTest, public ::testing::WithParamInterface<WallCase> {
 protected:
  // Many long runs against converged ones: without the error estimate.
  WithoutErrorEstimates noEstimates_;
  const WallCase& Wall() const { return GetParam(); }
  // The layer faces and the places inside the layers.
  std::vector<double> Places() const {
    std::vector<double> p = Wall().places;
    double x = 0;
    p.push_back(0);
    for (const WallLayer& l : Wall().layers) p.push_back(x += l.thickness);
    return p;
  }
  void Build(int steps) const {
    ProblemModel& m = Model();
    m.LayerCount = static_cast<int>(Wall().layers.size());
    for (int l = 1; l <= m.LayerCount; ++l) {
      const WallLayer& w = Wall().layers[l - 1];
      if (w.cavity) {
        SetCavity(l, w.thickness, true, kCavityEmission, kCavityEmission, 20);
        continue;
      }
      SetLayer(l, w.thickness, w.density, 1, 1, 20);
      std::vector<TablePair> lambda, cap;
      for (const ReferencePoint& p : w.conductivity) lambda.push_back({p.T, p.value});
      for (const ReferencePoint& p : w.specificHeat) cap.push_back({p.T, p.value});
      StoreLayerTable(m.ConductivityTable, l, lambda);
      StoreLayerTable(m.HeatCapacityTable, l, cap);
    }
    auto& left = m.BoundaryConditions[0];
    left.TEMPVERLOOP = Wall().fire == Fire::Iso834 ? kCourseISO834 : kCourseHydrocarbon;
    left.IsoQDUUR = left.EuroCodeDuur = 10 * Wall().endMinutes;
    left.TEMPTNUL = 20;
    left.Alfa = 25;
    m.FlameRadiationLeft = true;
    m.SurfaceEmissivityLeft = 0.7;
    m.FlameEmissivityLeft = 1.0;
    auto& right = m.BoundaryConditions[1];
    right.ConstanteTemp = 20;
    right.Alfa = 8;
    m.EndTime = Wall().endMinutes;
    m.TimeStepCount = steps;
    m.OutputTimeCount = static_cast<int>(Wall().outputMinutes.size());
    for (int k = 1; k <= m.OutputTimeCount; ++k) m.OutputTimes[k] = Wall().outputMinutes[k - 1];
    m.StabilityParameter = 3;
  }
  ReferenceWall Reference() const {
    ReferenceWall w;
    for (const WallLayer& l : Wall().layers)
      w.layers.push_back({l.thickness, l.density, l.conductivity, l.specificHeat, l.cavity, kCavityEmission, kCavityEmission});
    w.left = {Wall().fire == Fire::Iso834 ? Iso834 : Hydrocarbon, 25, 0.7};
    w.right = {[](double) { return 20.0; }, 8, 0};
    w.start = 20;
    return w;
  }
  std::vector<double> Seconds() const {
    std::vector<double> t;
    for (double m : Wall().outputMinutes) t.push_back(m * 60);
    return t;
  }
  // The fine solution: intervals of 0.1 mm at the layer faces (a twentieth
  // of a thinner layer) growing to 0.8 mm inside thick layers, second-order
  // steps of half a second. Made once per case for the schemes and the
  // counts.
  const ReferenceSolution& Fine() {
    static std::map<std::string, ReferenceSolution> fine;
    const auto found = fine.find(Wall().name);
    if (found != fine.end()) return found->second;
    return fine.emplace(Wall().name, ReferenceSolution(Reference(), 1e-4, 20, 0.5, Seconds())).first->second;
  }
  // The largest distance of the last run's profiles from the fine solution
  // at the compared places; fails where a node of a stored profile or of
  // the layer-boundary series left the range of the fire and the start.
  double Distance(const char* what) {
    const ProblemModel& m = Model();
    const ReferenceSolution& fine = Fine();
    double worst = 0;
    for (int k = 1; k <= m.OutputTimeCount; ++k) {
      for (const double x : Places()) {
        const double d = ProfileAt(k, x) - fine.At(k - 1, x);
        EXPECT_NEAR(d, 0.0, kTolerance) << what << ", " << Wall().outputMinutes[k - 1] << " min, " << x << " m";
        worst = std::max(worst, std::fabs(d));
      }
    }
    // The fire curves rise all the way.
    const double hottest = Reference().left.gas(m.EndTime * 60);
    float top = -1e30f, bottom = 1e30f;
    for (int k = 1; k <= m.OutputTimeCount; ++k) {
      for (int i = 1; i <= m.NodeCount; ++i) {
        top = std::max(top, m.Temperatures1D[k][i]);
        bottom = std::min(bottom, m.Temperatures1D[k][i]);
      }
    }
    const auto [seriesTop, seriesBottom] = SeriesRange();
    EXPECT_LE(std::max<double>(top, seriesTop), hottest) << what;
    EXPECT_GE(std::min<double>(bottom, seriesBottom), 20.0) << what;
    return worst;
  }
  double RunWith(Scheme1D s, int steps) {
    SetUp();
    Build(steps);
    SetMethod(s);
    CalculateTemperatures1D(NullProgress());
    const std::string what = std::string(SchemeName(s)) + " at " + std::to_string(steps) + " steps";
    if (Model().StopRequested) {
      ADD_FAILURE() << what << ": " << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
      return 1e30;
    }
    return Distance(what.c_str());
  }
};

// The fine solution is converged: at twice its spacing and step it moves by
// less than 0.1 °C anywhere it is compared, so that its own error (second
// order in both) is a fraction of that.
TEST_P(ThinLayerWallTest, TheFineSolutionIsConverged) {
  const ReferenceSolution coarse(Reference(), 2e-4, 10, 1.0, Seconds());
  const ReferenceSolution& fine = Fine();
  for (std::size_t k = 0; k < Wall().outputMinutes.size(); ++k)
    for (const double x : Places())
      EXPECT_NEAR(coarse.At(static_cast<int>(k), x), fine.At(static_cast<int>(k), x), 0.1)
          << Wall().outputMinutes[k] << " min, " << x << " m";
}

TEST_P(ThinLayerWallTest, ImplicitSchemesAgreeWithTheFineSolutionAndConverge) {
  for (const Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson}) {
    const double atDefault = RunWith(s, kDefaultSteps);
    const double coarser = RunWith(s, kDefaultSteps / 4);
    // Nearer at the default, unless both lie within 0.05 °C, the size of
    // the float results and of the interpolation between nodes.
    EXPECT_LT(atDefault, std::max(0.05, coarser)) << SchemeName(s) << ": " << coarser << " at a quarter of the steps";
  }
}

TEST_P(ThinLayerWallTest, ExplicitSchemeAgreesWithTheFineSolutionOrIsRefused) {
  Build(kDefaultSteps);
  SetMethod(Scheme1D::Explicit);
  CalculateTemperatures1D(NullProgress());
  const ExplicitStability s = CheckExplicitStability(kDefaultSteps);
  const std::string message = RecordedMessages().empty() ? "" : RecordedMessages()[0].text;
  switch (Wall().explicitRun) {
    case Explicit::RunsAtTheDefault:
      ASSERT_FALSE(Model().StopRequested) << message;
      {
        const double atDefault = Distance("explicit at the default");
        // Twice the steps refine the mesh as well.
        EXPECT_LT(RunWith(Scheme1D::Explicit, 2 * kDefaultSteps), atDefault);
      }
      return;
    case Explicit::NamesNoCount:
      EXPECT_TRUE(Model().StopRequested);
      EXPECT_TRUE(s.stableSteps == 0 || s.beyondNodeLimit) << "no count, or none within the node limit";
      EXPECT_EQ(message, ExplicitRefusal(s));
      EXPECT_NE(message.find("Crank-Nicolson method"), std::string::npos) << message;
      return;
    default:
      break;
  }
  ASSERT_TRUE(Model().StopRequested);
  ASSERT_GT(s.stableSteps, kDefaultSteps);
  ASSERT_FALSE(s.beyondNodeLimit);
  const std::string layer = std::to_string(s.limitingLayer), steps = std::to_string(s.stableSteps);
  EXPECT_EQ(message, "The explicit method is not stable with this number of time steps in layer " + layer +
                         ": the layer is thinner than two of the place steps the method needs there. It is stable "
                         "from " + steps + " time steps on; the implicit and the Crank-Nicolson method are stable "
                         "with any number.");
  // The count named is one the run takes.
  EXPECT_FALSE(CheckExplicitStability(s.stableSteps).Refused());
  if (Wall().explicitRun == Explicit::RunsAtTheCountNamed) RunWith(Scheme1D::Explicit, s.stableSteps);
}

INSTANTIATE_TEST_SUITE_P(Walls, ThinLayerWallTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
}  // namespace kalorvisto::test
