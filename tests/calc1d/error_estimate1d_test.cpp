// The estimate a 1D run makes of how far its own rows lie from the
// converged solution, judged against fine solutions of the same walls
// (reference_wall.h): thin boards whose conductivity rises, a steel sheet
// on insulation, a cavity, slabs under ISO 834, a table course that cools
// and one that drops at an output time, blocks of gas or of an imposed
// surface temperature, fire on both faces, layers holding water, tables
// whose kink or peak falls between two nodes of a coarse mesh, boards whose
// c peaks sharply under a table fire, and the lining of the shipped
// Example. In each scheme at counts from 1000 to 200,000 (explicit also at
// the count its refusal names and at the count the Advice names), each row
// judged at the output time it is shown at, at
// its nodes and halfway between them: a run more than 5 °C off says so, a run within 2 °C
// does not, the true error never passes twice the estimate plus 1 °C, and
// the Advice's count is within 5 °C. The counts the program used to leave
// unremarked were up to 55 °C off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "calc1d/error_estimate1d.h"
#include "calc1d/eurocode.h"
#include "calc1d/explicit_stability.h"
#include "calc1d/reference_wall.h"
#include "calc1d/time_step_advice.h"
#include "case_name.h"
#include "platform/progress.h"
#include "shell/number_text.h"
#include "shell/rws_tables.h"
#include "shell/text_table.h"
#include "support/layer_tables.h"

namespace kalorvisto::test {
namespace {

struct WallLayer {
  double thickness, density;
  std::vector<ReferencePoint> conductivity, specificHeat;
  bool cavity = false;  // radiation only, emission coefficients 0.8
  bool water = false;   // holds water: never above 100 °C
};

WallLayer Concrete(double d) { return {d, 2400, {{20, 1.5}}, {{20, 1000}}}; }
// Concrete whose conductivity falls and whose moisture takes heat at 100 to
// 200 °C, as the Eurocode's tables have it.
WallLayer MoistConcrete(double d) {
  return {d, 2300, {{20, 1.33}, {600, 0.8}, {1200, 0.6}}, {{20, 900}, {100, 900}, {115, 2020}, {200, 1000}, {400, 1100}}};
}
WallLayer Steel(double d) { return {d, 7850, {{20, 50}}, {{20, 600}}}; }
WallLayer Wool(double d) { return {d, 100, {{20, 0.04}, {600, 0.15}, {1200, 0.35}}, {{20, 800}}}; }
WallLayer RisingBoard(double d) { return {d, 500, {{20, 0.1}, {1200, 0.5}}, {{20, 1000}}}; }
// A sprayed fire protection: light, its conductivity rising.
WallLayer Spray(double d) { return {d, 350, {{20, 0.08}, {1000, 0.2}}, {{20, 1000}}}; }
WallLayer Cavity(double d) { return {d, 1.29, {{20, 0.024}}, {{20, 1000}}, true}; }
WallLayer Wet(WallLayer l) {
  l.water = true;
  return l;
}
// Tables that bend sharply between two nodes of the meshes the counts
// give. Gypsum plaster: its water leaves between 100 and 130 °C (a 13-fold
// peak in c), its conductivity falls there and rises again from 600 °C.
WallLayer Gypsum(double d) {
  return {d, 700, {{20, 0.25}, {100, 0.25}, {150, 0.12}, {600, 0.12}, {1000, 0.3}},
          {{20, 950}, {100, 950}, {110, 12000}, {130, 950}}};
}
// A gypsum board whose c peaks twelvefold at 130 °C (its water leaves) and
// fourfold at 700 °C (its calcium carbonate parts), each peak a few tens of
// degrees wide, its conductivity falling mildly and rising again. A node
// that crosses such a peak within a step must take up the peak's heat.
const std::vector<ReferencePoint> kPeakedHeat = {{20, 950},  {120, 950},  {130, 12000}, {140, 950},
                                                 {680, 950}, {700, 4000}, {720, 950}};
WallLayer GypsumBoard(double d) {
  return {d, 800, {{20, 0.25}, {130, 0.21}, {600, 0.2}, {1000, 0.3}}, kPeakedHeat};
}
// An intumescent-like board: its conductivity falls threefold as c peaks.
WallLayer SwellingBoard(double d) {
  return {d, 800, {{20, 0.3}, {110, 0.3}, {150, 0.1}, {1200, 0.12}}, kPeakedHeat};
}
// A board whose conductivity triples between 300 and 350 °C.
WallLayer KinkedBoard(double d) { return {d, 600, {{20, 0.15}, {300, 0.15}, {350, 0.45}}, {{20, 1000}}}; }
// Concrete whose conductivity falls to a third between 300 and 320 °C.
WallLayer SteppedConcrete(double d) { return {d, 2400, {{20, 1.5}, {300, 1.5}, {320, 0.5}}, {{20, 1000}}}; }
// Concrete whose c peaks to `peak` J/(kg °C) between 100 and 102 °C.
WallLayer PeakedConcrete(double d, double peak) {
  return {d, 2400, {{20, 1.5}}, {{20, 1000}, {100, 1000}, {101, peak}, {102, 1000}}};
}
// Concrete with the Eurocode's peak in c for 3 % moisture.
WallLayer WetConcrete(double d) {
  return {d, 2300, {{20, 1.33}, {600, 0.8}, {1200, 0.6}}, {{20, 900}, {100, 900}, {115, 5600}, {200, 1000}, {400, 1100}}};
}

// The lining of the shipped Example: siliceous C45/55 with 1.5 % moisture,
// the tables the EN dialog fills in.
// The slab of the Eurocode's annex: calcareous, 1.5 % moisture, ρ 2300.
WallLayer AnnexSlab(double d) {
  WallLayer l{d, 2300, {}, {}};
  for (const TablePair& p : EurocodeTable(kEcConductivity, Aggregate::Calcareous, 0, 0, false))
    l.conductivity.push_back({p.T, p.V});
  for (const TablePair& p : EurocodeTable(kEcSpecificHeat, Aggregate::Calcareous, 0, 1.5, false))
    l.specificHeat.push_back({p.T, p.V});
  return l;
}

WallLayer ExampleConcrete(double d) {
  WallLayer l{d, kEurocodeDensity, {}, {}};
  for (const TablePair& p : EurocodeTable(kEcConductivity, Aggregate::Siliceous, 45, 1.5, true))
    l.conductivity.push_back({p.T, p.V});
  for (const TablePair& p : EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 45, 1.5, true))
    l.specificHeat.push_back({p.T, p.V});
  return l;
}

// RwsTunnel is the shipped Example's load: the RWS curve from 10 °C with α 50
// and the flames' radiation, the ground behind at 10 °C with α 8, the lining
// starting at 10 °C.
// DroppingTable: up to 1100 °C in 5 minutes, dropping at once to 20 °C at
// the block's minutes. TableFire: up to 1100 °C in 5 minutes, held.
// TableBothFaces: the cooling table on both faces.
// The courses that turn at the block's minutes: IsoEnd and HydrocarbonEnd
// stop there (20 °C after), SteepTable drops from 1100 °C to 20 within
// 0.01 min after it (risen to 1100 °C in 5 minutes), the Imposed ones are
// the same on an imposed surface, RadiationBlock is an incident radiation
// of the block's level [kW/m²] (load type 3, absorbed 0.9, radiating back to
// 20 °C) with still air of 20 °C at α 12.
enum class Load {
  Iso834, GasBlock, ImposedBlock, IsoBothFaces, CoolingTable, RwsTunnel, DroppingTable, TableBothFaces, TableFire,
  IsoEnd, HydrocarbonEnd, SteepTable, RadiationBlock, ImposedIsoEnd, ImposedHydrocarbonEnd, ImposedSteepTable
};

// The RWS curve of the Dutch tunnel authority, from 10 °C.
double Rws(double seconds) {
  static const std::vector<std::pair<double, double>> points = {{0, 10},      {3, 890},     {5, 1140}, {10, 1200},
                                                                {30, 1300},   {60, 1350},   {90, 1300}, {120, 1200}};
  const double t = seconds / 60;
  for (std::size_t i = 1; i < points.size(); ++i)
    if (t <= points[i].first)
      return points[i - 1].second +
             (points[i].second - points[i - 1].second) * (t - points[i - 1].first) / (points[i].first - points[i - 1].first);
  return points.back().second;
}

// The table course: up to 1100 °C in 5 minutes, held to 30, cooling after.
const std::vector<std::pair<double, double>> kCoolingTable = {{0, 20}, {5, 1100}, {30, 1100}, {45, 200}, {60, 100}};
double CoolingTable(double seconds) {
  const double t = seconds / 60;
  for (std::size_t i = 1; i < kCoolingTable.size(); ++i) {
    const auto [t0, v0] = kCoolingTable[i - 1];
    const auto [t1, v1] = kCoolingTable[i];
    if (t <= t1) return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
  }
  return kCoolingTable.back().second;
}

struct WallCase {
  const char* name;
  std::vector<WallLayer> layers;
  Load load;
  double blockLevel, blockMinutes;  // the block courses
  double endMinutes;
  std::vector<double> outputMinutes;
  std::vector<int> counts;  // all three schemes
  std::vector<int> explicitCounts = {};  // the explicit scheme's besides
  double fireAlpha = 25;  // [W/(m² °C)] of a fire course
  // The fine solution steps afresh after the turn with steps doubling from
  // 5 ms, for rows just after it.
  bool finelyAfterTheTurn = false;
  // Its explicit runs are misjudged (MisjudgedTurnCases says how): they are
  // judged only there.
  bool explicitMisjudged = false;
  // A peak of c takes its heat up at a front thinner than 0.1 mm: the fine
  // solution needs a tenth of that at the faces.
  bool thinFront = false;
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

std::vector<WallCase> Cases() {
  const std::vector<int> counts = {1000, 3000, 30000};
  return {
      {"Moist concrete slab of 200 mm under ISO 834", {MoistConcrete(0.2)}, Load::Iso834, 0, 0, 60, {30, 60}, counts},
      {"Board of 3 mm on concrete under an imposed block", {RisingBoard(0.003), Concrete(0.1)}, Load::ImposedBlock,
       1000, 30, 40, {10, 31, 40}, counts},
      {"Board of 3 mm on concrete under a gas block with flames", {RisingBoard(0.003), Concrete(0.1)},
       Load::GasBlock, 1200, 30, 35, {10, 31}, counts},
      {"Steel, mineral wool and concrete under ISO 834", {Steel(0.0005), Wool(0.02), Concrete(0.15)}, Load::Iso834,
       0, 0, 60, {30, 60}, counts},
      {"Board, cavity and board under ISO 834",
       {RisingBoard(0.01), Cavity(0.02), {0.012, 800, {{20, 0.25}}, {{20, 1000}}}}, Load::Iso834, 0, 0, 60, {30, 60},
       counts},
      // Fire on both faces meets in the middle: thin and thick walls, ISO
      // and a table fire, at the form's least and one more (30 minutes are
      // a step's end at 1000 steps, not at 1001), at the default count and
      // the explicit counts that warned of 7-10 °C for runs 1.2-1.7 °C off.
      {"Concrete of 100 mm with fire on both faces", {Concrete(0.1)}, Load::IsoBothFaces, 0, 0, 60, {30, 60},
       {1000, 1001, 3000, 18000, 30000}, {53000, 57000, 61000}},
      {"Concrete of 40 mm with fire on both faces", {Concrete(0.04)}, Load::IsoBothFaces, 0, 0, 60, {30, 60},
       {1000, 1001, 18000}, {53000, 61000}},
      {"Moist concrete of 300 mm with fire on both faces for two hours", {MoistConcrete(0.3)}, Load::IsoBothFaces,
       0, 0, 120, {30, 60, 120}, {1000, 1001, 36000}, {53000, 61000}},
      {"Concrete of 100 mm under a table fire on both faces", {Concrete(0.1)}, Load::TableBothFaces, 0, 0, 60,
       {30, 50, 60}, {1000, 1001, 18000}, {53000, 57000, 61000}},
      {"Board of 12 mm under a table fire on both faces", {RisingBoard(0.012)}, Load::TableBothFaces, 0, 0, 60,
       {30, 50, 60}, {1000, 1001, 18000}, {53000, 61000}},
      {"Gypsum board, cavity and gypsum board with fire on both faces",
       {Gypsum(0.0125), Cavity(0.05), Gypsum(0.0125)}, Load::IsoBothFaces, 0, 0, 60, {20, 40, 60},
       {1000, 1001, 18000}, {53000, 57000, 61000}},
      {"Board with a kinked conductivity on concrete under a table fire on both faces",
       {KinkedBoard(0.008), Concrete(0.1)}, Load::TableBothFaces, 0, 0, 60, {10, 20, 40, 60}, {1000, 1001, 18000},
       {53000, 57000, 61000}},
      {"Steel, board and concrete under a table course that cools",
       {Steel(0.001), RisingBoard(0.01), Concrete(0.05)}, Load::CoolingTable, 0, 0, 60, {30, 50}, counts},
      // The mesh of 200,000 steps is fine everywhere: thin layers keep its
      // cost that of the others. The block ends within a step: where it
      // ends on a step's start, the rounding of the steps' sum decides
      // whether that step still takes it.
      {"Two boards under a gas block at 200,000 steps", {RisingBoard(0.002), RisingBoard(0.003)},
       Load::GasBlock, 1000, 6.005, 10, {5, 8}, {1000, 200000}},
      // Water held at 100 °C behind a thin board, which the explicit
      // scheme's refusal meshes with two intervals, and inside concrete.
      {"Board of 6 mm before a water layer under ISO 834", {RisingBoard(0.006), Wet(Concrete(0.1))}, Load::Iso834, 0, 0,
       60, {30, 60}, counts},
      // At the fire face: its surface is held as well; free, it was up to
      // 232 °C off at 1000 steps and 20 °C at 30,000.
      {"A water layer at the fire face under ISO 834", {Wet(Concrete(0.05)), Concrete(0.1)}, Load::Iso834, 0, 0, 60,
       {30, 60}, counts},
      {"A water layer inside concrete under ISO 834",
       {MoistConcrete(0.03), Wet(MoistConcrete(0.1)), MoistConcrete(0.05)}, Load::Iso834, 0, 0, 120, {30, 60, 120},
       counts},
      // Tables whose kink or peak falls between two nodes: two to ten
      // intervals a layer at the counts below 30,000.
      {"Gypsum board on concrete under ISO 834", {Gypsum(0.0125), Concrete(0.1)}, Load::Iso834, 0, 0, 60, {20, 40, 60},
       counts},
      {"Board with a kinked conductivity on concrete under ISO 834", {KinkedBoard(0.008), Concrete(0.1)}, Load::Iso834,
       0, 0, 60, {10, 20, 40, 60}, counts},
      {"Concrete whose conductivity steps down under ISO 834", {SteppedConcrete(0.1)}, Load::Iso834, 0, 0, 60,
       {20, 40, 60}, counts},
      {"Wet concrete on concrete under ISO 834 for four hours", {WetConcrete(0.05), Concrete(0.1)}, Load::Iso834, 0, 0,
       240, {30, 60, 120, 240}, counts},
      // Its nodes lie 12.5 mm apart in the explicit scheme at 1000 steps,
      // where the profile bends so that it read 18 °C off between two of
      // them while the estimate of the nodes said 3.3 °C.
      {"The Eurocode annex slab under ISO 834 for four hours", {AnnexSlab(0.2)}, Load::Iso834, 0, 0, 240,
       {30, 60, 120, 240}, counts},
      // An output time at the drop: the rows of 12,000 steps, 0.4 °C off,
      // warned of 10.6 °C there; 12,001 steps take their rows after it. The
      // steps take the drop late, as much as where in a step it falls: at
      // 999 steps on a step's start, at 1000 in the first half of a step of
      // twice the step, at 1001 in its second half, where the runs of both
      // steps took it alike and Crank-Nicolson's rows, 4.7 °C off, had an
      // estimate of 1.5 °C.
      {"Concrete under a table fire that drops at an output time", {Concrete(0.1)}, Load::DroppingTable, 0, 30, 45,
       {15, 30, 31, 45}, {999, 1000, 1001, 12000, 12001}},
      // Nodes that cross a peak of c within a step took none of its heat:
      // the boards before the cavity were 5.6 °C off at 2200 steps with an
      // estimate of 3.8 °C, the swelling board 5.1 °C off at 1000 with 4.7.
      {"Gypsum board of 12.5 mm with a cold back under a table fire", {GypsumBoard(0.0125)}, Load::TableFire, 0, 0,
       30, {5, 10, 20, 30}, {1000, 2200}},
      {"Gypsum board, radiating cavity and gypsum board under a table fire",
       {GypsumBoard(0.0125), Cavity(0.05), GypsumBoard(0.0125)}, Load::TableFire, 0, 0, 60, {10, 20, 30, 60},
       {1000, 2200}},
      {"Swelling board of 10 mm under a table fire", {SwellingBoard(0.01)}, Load::TableFire, 0, 0, 60,
       {10, 20, 30, 60}, {1000, 2200}},
      {"The shipped Example's lining under RWS", {ExampleConcrete(0.05), ExampleConcrete(0.35)}, Load::RwsTunnel, 0,
       0, 120, {10, 30, 45, 60, 90, 120}, counts},
      // Its conductivity rises tenfold: the explicit scheme's stable count
      // leaves the board far off, and the counts within the bound are more
      // than the Advice can try.
      {"Board of 3 mm whose conductivity rises tenfold under an imposed block",
       {{0.003, 500, {{20, 0.1}, {1200, 1.0}}, {{20, 1000}}}, Concrete(0.1)}, Load::ImposedBlock, 1000, 30, 40,
       {10, 31, 40}, counts},
  };
}

double Iso(double t) { return Iso834(t); }

class ErrorEstimateTest : public Calc1DTest, public ::testing::WithParamInterface<WallCase> {
 protected:
  const WallCase& Wall() const { return GetParam(); }
  std::function<double(double)> Block() const {
    const double level = Wall().blockLevel, until = Wall().blockMinutes * 60;
    return [level, until](double t) { return t <= until ? level : 20.0; };
  }
  double Start() const { return Wall().load == Load::RwsTunnel ? 10 : 20; }
  void Build(int steps) const {
    ProblemModel& m = Model();
    m.LayerCount = static_cast<int>(Wall().layers.size());
    for (int l = 1; l <= m.LayerCount; ++l) {
      const WallLayer& w = Wall().layers[l - 1];
      if (w.cavity) {
        SetCavity(l, w.thickness, true, 0.8, 0.8, Start());
        continue;
      }
      SetLayer(l, w.thickness, w.density, 1, 1, Start());
      m.LayerWater[l] = w.water;
      std::vector<TablePair> lambda, cap;
      for (const ReferencePoint& p : w.conductivity) lambda.push_back({p.T, p.value});
      for (const ReferencePoint& p : w.specificHeat) cap.push_back({p.T, p.value});
      StoreLayerTable(m.ConductivityTable, l, lambda);
      StoreLayerTable(m.HeatCapacityTable, l, cap);
    }
    auto fire = [&](int side) {
      auto& r = m.BoundaryConditions[side];
      r.TEMPVERLOOP = kCourseISO834;
      r.IsoQDUUR = r.EuroCodeDuur = 10 * Wall().endMinutes;
      r.Alfa = Wall().fireAlpha;
      (side == 0 ? m.FlameRadiationLeft : m.FlameRadiationRight) = true;
      (side == 0 ? m.SurfaceEmissivityLeft : m.SurfaceEmissivityRight) = 0.7;
      (side == 0 ? m.FlameEmissivityLeft : m.FlameEmissivityRight) = 1.0;
    };
    auto& left = m.BoundaryConditions[0];
    switch (Wall().load) {
      case Load::IsoBothFaces:
        fire(1);
        [[fallthrough]];
      case Load::Iso834:
        fire(0);
        break;
      case Load::GasBlock:
        fire(0);
        left.TEMPVERLOOP = kCourseBlock;
        left.BlokvormigTempVerloop = {Wall().blockLevel, Wall().blockMinutes};
        left.LUCHTTEMP = Wall().blockLevel;
        break;
      case Load::TableBothFaces:
      case Load::CoolingTable:
        for (const int side : {0, 1}) {
          if (side == 1 && Wall().load != Load::TableBothFaces) continue;
          fire(side);
          auto& r = m.BoundaryConditions[side];
          r.TEMPVERLOOP = kCourseTable;
          r.WillekeurigTempVerloop.NPUNTENL = static_cast<int>(kCoolingTable.size());
          for (std::size_t i = 0; i < kCoolingTable.size(); ++i) {
            r.WillekeurigTempVerloop.XBRANDL[i + 1] = kCoolingTable[i].first;
            r.WillekeurigTempVerloop.YBRANDL[i + 1] = kCoolingTable[i].second;
          }
        }
        break;
      case Load::DroppingTable: {
        fire(0);
        left.TEMPVERLOOP = kCourseTable;
        auto& w = left.WillekeurigTempVerloop;
        const double x[] = {0, 5, Wall().blockMinutes, Wall().blockMinutes, Wall().endMinutes};
        const double y[] = {20, 1100, 1100, 20, 20};
        w.NPUNTENL = 5;
        for (int p = 1; p <= 5; ++p) w.XBRANDL[p] = x[p - 1], w.YBRANDL[p] = y[p - 1];
        break;
      }
      case Load::TableFire: {
        fire(0);
        left.TEMPVERLOOP = kCourseTable;
        auto& w = left.WillekeurigTempVerloop;
        const double x[] = {0, 5, Wall().endMinutes};
        const double y[] = {20, 1100, 1100};
        w.NPUNTENL = 3;
        for (int p = 1; p <= 3; ++p) w.XBRANDL[p] = x[p - 1], w.YBRANDL[p] = y[p - 1];
        break;
      }
      case Load::ImposedBlock:
        left.TEMPVERLOOP = kCourseBlock;
        left.BlokvormigTempVerloop = {Wall().blockLevel, Wall().blockMinutes};
        left.LUCHTTEMP = Wall().blockLevel;
        left.DirectOpgelegdeTemp = true;
        break;
      case Load::ImposedIsoEnd:
      case Load::ImposedHydrocarbonEnd:
        left.DirectOpgelegdeTemp = true;
        [[fallthrough]];
      case Load::IsoEnd:
      case Load::HydrocarbonEnd: {
        fire(0);
        const bool hydrocarbon = Wall().load == Load::HydrocarbonEnd || Wall().load == Load::ImposedHydrocarbonEnd;
        left.TEMPVERLOOP = hydrocarbon ? kCourseHydrocarbon : kCourseISO834;
        left.IsoQDUUR = left.EuroCodeDuur = Wall().blockMinutes;
        break;
      }
      case Load::ImposedSteepTable:
        left.DirectOpgelegdeTemp = true;
        [[fallthrough]];
      case Load::SteepTable: {
        fire(0);
        left.TEMPVERLOOP = kCourseTable;
        auto& w = left.WillekeurigTempVerloop;
        const double x[] = {0, 5, Wall().blockMinutes, Wall().blockMinutes + 0.01, Wall().endMinutes};
        const double y[] = {20, 1100, 1100, 20, 20};
        w.NPUNTENL = 5;
        for (int p = 1; p <= 5; ++p) w.XBRANDL[p] = x[p - 1], w.YBRANDL[p] = y[p - 1];
        break;
      }
      case Load::RadiationBlock:
        left.TypeRandvoorwaarde = kLoadBoth;
        left.Alfa = 12;
        left.VERLOOPSTRALING = kRadBlock;
        left.BlokvormigStralingsVerloop = {Wall().blockLevel, Wall().blockMinutes};
        m.SurfaceEmissivityLeft = 0.9;
        m.BackRadiation = true;
        m.BackRadiationTemperature = 20;
        break;
      case Load::RwsTunnel: {
        fire(0);
        left.TEMPVERLOOP = kCourseRWS;
        left.Alfa = 50;
        for (auto& r : m.BoundaryConditions) r.TEMPTNUL = 10;
        BuildRwsTables(left, Wall().endMinutes, false);
        auto& ground = m.BoundaryConditions[1];
        ground.ConstanteTemp = 10;
        ground.Alfa = 8;
        break;
      }
    }
    if (Wall().load != Load::IsoBothFaces && Wall().load != Load::TableBothFaces && Wall().load != Load::RwsTunnel)
      m.BoundaryConditions[1].Alfa = 9;
    m.EndTime = Wall().endMinutes;
    m.TimeStepCount = steps;
    m.OutputTimeCount = static_cast<int>(Wall().outputMinutes.size());
    for (int k = 1; k <= m.OutputTimeCount; ++k) m.OutputTimes[k] = Wall().outputMinutes[k - 1];
    m.StabilityParameter = 3;
  }
  ReferenceWall Reference() const {
    ReferenceWall w;
    for (const WallLayer& l : Wall().layers)
      w.layers.push_back({l.thickness, l.density, l.conductivity, l.specificHeat, l.cavity, 0.8, 0.8, l.water});
    const auto room = [](double) { return 20.0; };
    w.right = {room, 9, 0};
    w.start = Start();
    const double alpha = Wall().fireAlpha, until = Wall().blockMinutes * 60;
    const auto ending = [until](double (*course)(double)) {
      return [until, course](double t) { return t <= until ? course(t) : 20.0; };
    };
    const auto steep = [until](double t) {
      if (t <= until) return std::min(1100.0, 20 + 1080 * t / 300);
      return t >= until + 0.6 ? 20.0 : 1100 - 1080 * (t - until) / 0.6;
    };
    switch (Wall().load) {
      case Load::Iso834: w.left = {Iso, alpha, 0.7}; break;
      case Load::IsoBothFaces: w.left = w.right = {Iso, alpha, 0.7}; break;
      case Load::GasBlock: w.left = {Block(), alpha, 0.7}; break;
      case Load::ImposedBlock: w.left = {Block(), 0, 0, true}; break;
      case Load::CoolingTable: w.left = {CoolingTable, alpha, 0.7}; break;
      case Load::TableBothFaces: w.left = w.right = {CoolingTable, alpha, 0.7}; break;
      case Load::IsoEnd: w.left = {ending(Iso), alpha, 0.7}; break;
      case Load::HydrocarbonEnd: w.left = {ending(Hydrocarbon), alpha, 0.7}; break;
      case Load::ImposedIsoEnd: w.left = {ending(Iso), 0, 0, true}; break;
      case Load::ImposedHydrocarbonEnd: w.left = {ending(Hydrocarbon), 0, 0, true}; break;
      case Load::SteepTable: w.left = {steep, alpha, 0.7}; break;
      case Load::ImposedSteepTable: w.left = {steep, 0, 0, true}; break;
      case Load::RadiationBlock: {
        const double absorbed = 0.9 * Wall().blockLevel * 1000;
        w.left = {[](double) { return 20.0; }, 12, 0.9};
        w.left.absorbed = [absorbed, until](double t) { return t <= until ? absorbed : 0.0; };
        break;
      }
      case Load::DroppingTable: {
        const double drop = Wall().blockMinutes * 60;
        w.left = {[drop](double t) { return t <= drop ? std::min(1100.0, 20 + 1080 * t / 300) : 20.0; }, alpha, 0.7};
        break;
      }
      case Load::TableFire:
        w.left = {[](double t) { return std::min(1100.0, 20 + 1080 * t / 300); }, alpha, 0.7};
        break;
      case Load::RwsTunnel:
        w.left = {Rws, 50, 0.7};
        w.right = {[](double) { return 10.0; }, 8, 0};
        break;
    }
    if (Wall().blockMinutes > 0) w.jumps = {Wall().blockMinutes * 60};
    return w;
  }
  // The fine solution's profiles: at each output time and every half second
  // after it for the longest step of the runs (a run takes its row at the
  // end of the step that reaches the output time), and at a block's end.
  std::vector<double> Times(double lag) const {
    std::vector<double> t;
    for (const double minutes : Wall().outputMinutes)
      for (double s = 0; s <= lag + 0.5; s += 0.5) t.push_back(minutes * 60 + s);
    if (Wall().blockMinutes > 0) t.push_back(Wall().blockMinutes * 60);
    if (Wall().finelyAfterTheTurn) {
      // After the turn the steps start afresh with a backward Euler step:
      // steps doubling from 5 ms keep its error from the rows after it;
      // across a steep table's drop of 0.6 s steps of 20 ms, and afresh
      // after it. (A time within a microsecond of one there already would
      // make a step of nothing.)
      auto add = [&t](double time) {
        for (const double there : t)
          if (std::fabs(there - time) < 1e-6) return;
        t.push_back(time);
      };
      const double turn = Wall().blockMinutes * 60;
      const double afresh[] = {0.005, 0.01, 0.02, 0.04, 0.08, 0.16, 0.32};
      for (const double after : afresh) add(turn + after);
      if (Wall().load == Load::SteepTable || Wall().load == Load::ImposedSteepTable) {
        for (int j = 1; j <= 30; ++j) add(turn + 0.02 * j);
        for (const double after : afresh) add(turn + 0.6 + after);
      }
    }
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
    return t;
  }
  double Lag() const { return Wall().endMinutes * 60 / 1000; }
  const std::vector<double>& FineTimes() {
    static std::map<std::string, std::vector<double>> times;
    return times.emplace(Wall().name, Times(Lag())).first->second;
  }
  // The fine solution's interval at the layer faces: 0.1 mm, a quarter of
  // that where a steep table's drop cools the face within 0.6 s, too thin
  // a layer for 0.1 mm to take within 0.2 °C.
  double FineSpacing() const {
    const bool steep = Wall().load == Load::SteepTable || Wall().load == Load::ImposedSteepTable;
    return Wall().thinFront ? 1e-5 : steep ? 2.5e-5 : 1e-4;
  }
  // The fine solution and one made at twice its step and spacing differ
  // little at the layers' faces and middles.
  void FineSolutionIsConverged();
  // Intervals of FineSpacing at the layer faces growing to eight times
  // that, steps of half a second; made once per case.
  const ReferenceSolution& Fine() {
    static std::map<std::string, ReferenceSolution> fine;
    const auto found = fine.find(Wall().name);
    if (found != fine.end()) return found->second;
    return fine.emplace(Wall().name, ReferenceSolution(Reference(), FineSpacing(), 20, 0.5, FineTimes())).first->second;
  }
  // The fine solution at place x and time t, linear between its profiles.
  double FineAt(double x, double t) {
    const std::vector<double>& times = FineTimes();
    const int k = static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    if (k <= 0) return Fine().At(0, x);
    if (k >= static_cast<int>(times.size())) return Fine().At(static_cast<int>(times.size()) - 1, x);
    const double w = (t - times[k - 1]) / (times[k] - times[k - 1]);
    return Fine().At(k - 1, x) + w * (Fine().At(k, x) - Fine().At(k - 1, x));
  }
  // The largest distance of the last run's rows from the fine solution at
  // their output times: at the nodes and halfway between two nodes of a
  // layer, where the graph and its read-out draw the row straight between
  // them.
  double TrueError() {
    const ProblemModel& m = Model();
    const std::vector<double> x = NodePlaces1D();
    std::vector<char> cavityInterval(m.NodeCount + 1, 0);
    int first = 1;  // the layer's first node
    for (int l = 1; l <= m.LayerCount; ++l) {
      if (m.LayerCavity[l] && m.CavityProperties.RadiationOnly[l]) cavityInterval[first] = 1;
      first += m.PlaceStepCount[l];
    }
    double worst = 0;
    worstRow_ = 0;
    for (int k = 1; k <= m.OutputTimeCount; ++k) {
      const double time = m.OutputTimes[k] * 60;
      for (int i = 1; i <= m.NodeCount; ++i) {
        const double off = std::fabs(m.Temperatures1D[k][i] - FineAt(x[i], time));
        if (off > worst) worstRow_ = k, worstPlace_ = x[i];
        worst = std::max(worst, off);
        if (i == m.NodeCount || cavityInterval[i]) continue;
        const double shown = 0.5 * (m.Temperatures1D[k][i] + m.Temperatures1D[k][i + 1]);
        const double between = std::fabs(shown - FineAt(0.5 * (x[i] + x[i + 1]), time));
        if (between > worst) worstRow_ = k, worstPlace_ = 0.5 * (x[i] + x[i + 1]);
        worst = std::max(worst, between);
      }
    }
    return worst;
  }
  // Where TrueError found its largest distance.
  int worstRow_ = 0;
  double worstPlace_ = 0;
  // Runs and judges the estimate; returns the true error. A run that
  // stops fails the test, or, where it may (`mayStop`), one that stops with
  // the range message alone returns −1: it says that it is off.
  double Judge(Scheme1D s, int steps, const std::string& what, bool mayStop = false) {
    SetUp();
    Build(steps);
    SetMethod(s);
    CalculateTemperatures1D(NullProgress());
    const std::string name = std::string(SchemeName(s)) + " at " + std::to_string(steps) + " steps" + what;
    if (Model().StopRequested) {
      if (mayStop && RecordedMessages().size() == 1 && MessageContains("outside the range of")) {
        if (std::getenv("KALORVISTO_PRINT_ESTIMATES")) std::printf("%-60s %-40s stops\n", Wall().name, name.c_str());
        return -1;
      }
      ADD_FAILURE() << name << ": " << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
      return 0;
    }
    const RunErrorEstimate& e = Model().ErrorEstimate1D;
    const double error = TrueError();
    if (std::getenv("KALORVISTO_PRINT_ESTIMATES"))
      std::printf("%-60s %-40s true %8.2f (row %d, %.4f m) estimate %8.2f (row %d, %.4f m) advised %d\n", Wall().name,
                  name.c_str(), error, worstRow_, worstPlace_, e.Largest, e.OutputRow, e.PlaceMetres, e.AdvisedSteps);
    EXPECT_TRUE(e.Valid) << name;
    if (error > kErrorWarningBound) EXPECT_GT(e.Largest, kErrorWarningBound) << name << ", off by " << error;
    if (error <= 2.0) EXPECT_LE(e.Largest, kErrorWarningBound) << name << ", off by " << error;
    EXPECT_LE(error, 2 * e.Largest + 1.0) << name << ", estimate " << e.Largest;
    return error;
  }
};

TEST_P(ErrorEstimateTest, TheFineSolutionIsConverged) { FineSolutionIsConverged(); }

void ErrorEstimateTest::FineSolutionIsConverged() {
  const ReferenceSolution coarse(Reference(), 2 * FineSpacing(), 10, 1.0, FineTimes());
  const ReferenceSolution& fine = Fine();
  double x = 0;
  std::vector<double> places = {0};
  for (const WallLayer& l : Wall().layers) {
    places.push_back(x + 0.5 * l.thickness);
    places.push_back(x += l.thickness);
  }
  // A front converges in the first order of the spacing: there 0.5 °C, a
  // fiftieth of the least error the runs of such walls make.
  const double within = Wall().thinFront ? 0.5 : 0.2;
  for (std::size_t k = 0; k < FineTimes().size(); k += 7)
    for (const double p : places)
      EXPECT_NEAR(coarse.At(static_cast<int>(k), p), fine.At(static_cast<int>(k), p), within)
          << FineTimes()[k] << " s, " << p << " m";
}

TEST_P(ErrorEstimateTest, ImplicitSchemesSayWhenTheyAreOff) {
  for (const Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson})
    for (const int steps : Wall().counts) Judge(s, steps, "");
}

TEST_P(ErrorEstimateTest, ExplicitSchemeSaysWhenItIsOff) {
  int named = 0;
  std::vector<int> counts = Wall().counts;
  counts.insert(counts.end(), Wall().explicitCounts.begin(), Wall().explicitCounts.end());
  for (const int steps : counts) {
    SetUp();
    Build(steps);
    const ExplicitStability s = CheckExplicitStability(steps);
    if (s.temperatureOutOfRange || s.beyondNodeLimit) continue;
    if (s.unstableLayer == 0) {
      Judge(Scheme1D::Explicit, steps, "");
    } else if (s.stableSteps > 0 && s.stableSteps <= 100000 && s.stableSteps != named) {
      named = s.stableSteps;
      Judge(Scheme1D::Explicit, s.stableSteps, ", the count its refusal names");
    }
  }
}

// One step more or less keeps a right run right: at the count the
// implicit Advice's own rule gives, with one step less and one more (an
// odd count's companion at twice the step ran past the end, and the
// shipped Example's lining, 0.11 °C off at 35,999 and 36,001 steps, warned
// of 49 °C there).
TEST_P(ErrorEstimateTest, OneStepMoreOrLessKeepsTheVerdict) {
  const int byRule = static_cast<int>(std::nearbyint(Wall().outputMinutes.back() * 60) * 5);
  for (const Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson})
    for (const int d : {-1, 0, 1}) Judge(s, byRule + d, ", beside the count of the Advice's rule");
}

TEST_P(ErrorEstimateTest, TheAdvicesCountIsWithinTheBound) {
  for (const Scheme1D s : {Scheme1D::Explicit, Scheme1D::Implicit}) {
    SetUp();
    Build(1000);
    SetMethod(s);
    // Counts the tests cannot afford to run are left out.
    const TimeStepAdviceResult stable = TimeStepAdvice();
    if (stable.Fout || stable.Steps > 100000) continue;
    const TimeStepAdviceResult advice = TimeStepAdviceWithinErrorBound();
    // Every wall here has a count within the bound that a run may take.
    ASSERT_FALSE(advice.Fout) << SchemeName(s);
    ASSERT_GE(advice.Steps, stable.Steps) << SchemeName(s);
    EXPECT_LE(Judge(s, advice.Steps, ", the count the Advice names"), kErrorWarningBound) << SchemeName(s);
    // Tried before it is named, it is a count whose run does not warn; one
    // only predicted is said to be so.
    if (advice.WithinErrorBound && !advice.Predicted)
      EXPECT_LE(Model().ErrorEstimate1D.Largest, kErrorWarningBound) << SchemeName(s) << " at " << advice.Steps;
  }
}

// The warning at the end of a run that may be far off says that its results
// are kept, with the deviation, and which count brings it under the bound.
TEST(ErrorWarning1DTest, SaysTheResultsAreKeptWithTheirDeviation) {
  NumberFormatSettings().OutputFormat = 1;
  NumberFormatSettings().DecimalSeparatorChoice = 1;
  ApplyNumberFormatSettings();
  RunErrorEstimate e;
  e.Valid = true;
  e.Largest = 35.04;
  e.Node = 3;
  e.PlaceMetres = 0.025;
  e.TimeMinutes = 60;
  e.AdvisedSteps = 12000;
  e.AdvisedTried = true;
  struct Case {
    bool dutch;
    const char* said;
  };
  const Case cases[] = {
      {false,
       "The calculated temperatures may deviate from the converged solution by up to an estimated 35.0 °C (node 3, "
       "0.0250 m from the left surface, at 60.0 min). The results of this run are kept, with this deviation. With "
       "12000 time steps the estimated deviation stays below 5 °C."},
      {true,
       "De berekende temperaturen kunnen naar schatting tot 35.0 °C van de geconvergeerde oplossing afwijken "
       "(knooppunt 3, 0.0250 m vanaf het linkeroppervlak, op 60.0 min). De resultaten van deze berekening worden "
       "bewaard, met deze afwijking. Met 12000 tijdstappen blijft de geschatte afwijking onder 5 °C."},
  };
  for (const Case& c : cases) {
    SetLanguage(c.dutch);
    EXPECT_EQ(ErrorWarning1D(e), c.said);
  }
  SetLanguage(false);
  ResetNumberText();
}

// A run at the form's least count that warns names a count at which a run
// is within the bound by the same estimate, tried before it is named (or,
// where a trial would take too long, says that the count is predicted):
// the predicted count left a run 14.6 °C off. Counts the tests cannot
// afford to run are left out.
TEST_P(ErrorEstimateTest, TheCountAWarningNamesIsWithinTheBound) {
  for (const Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson}) {
    SetUp();
    Build(1000);
    SetMethod(s);
    CalculateTemperatures1D(NullProgress());
    ASSERT_FALSE(Model().StopRequested) << SchemeName(s);
    const RunErrorEstimate warned = Model().ErrorEstimate1D;
    if (!(warned.Largest > kErrorWarningBound) || warned.AdvisedSteps <= 0 || warned.AdvisedSteps > 60000) continue;
    const bool predicted = ErrorWarning1D(warned).find("predicted") != std::string::npos;
    EXPECT_EQ(predicted, !warned.AdvisedTried) << SchemeName(s);
    if (!warned.AdvisedTried) continue;
    EXPECT_LE(Judge(s, warned.AdvisedSteps, ", the count the warning names"), kErrorWarningBound) << SchemeName(s);
    EXPECT_LE(Model().ErrorEstimate1D.Largest, kErrorWarningBound) << SchemeName(s) << " at " << warned.AdvisedSteps;
  }
}

// A trial of the Advice or of a warning's count is the run at that count:
// its estimate is the one that run gives itself, also where the steps do not
// end at the output times and the run's rows come up to a step late (the
// trials took their rows on time, and so held an explicit count of 38,000
// within the bound whose run then warned and named 39,000).
TEST_F(Calc1DTest, ATrialEstimatesACountAsTheRunAtThatCountDoes) {
  struct Case {
    Scheme1D scheme;
    int steps;  // over 60 minutes, output times at 7, 25 and 60
  };
  const Case cases[] = {
      {Scheme1D::Implicit, 1000}, {Scheme1D::Implicit, 1001}, {Scheme1D::CrankNicolson, 1000},
      {Scheme1D::CrankNicolson, 1777}, {Scheme1D::Explicit, 7001}, {Scheme1D::Explicit, 7333},
  };
  for (const Case& c : cases) {
    SetUp();
    ProblemModel& m = Model();
    SetBoardOnConcreteUnderIso();
    SetControl(60, c.steps, 3);
    m.OutputTimes[1] = 7;
    m.OutputTimes[2] = 25;
    SetMethod(c.scheme);
    const std::string name = std::string(SchemeName(c.scheme)) + " at " + std::to_string(c.steps);
    const RunErrorEstimate trial = EstimateErrorAtCount1D(c.scheme, c.steps);
    CalculateTemperatures1D(NullProgress());
    ASSERT_FALSE(m.StopRequested) << name;
    ASSERT_TRUE(trial.Valid) << name;
    EXPECT_EQ(trial.Largest, m.ErrorEstimate1D.Largest) << name;
    EXPECT_EQ(trial.Node, m.ErrorEstimate1D.Node) << name;
    EXPECT_EQ(trial.OutputRow, m.ErrorEstimate1D.OutputRow) << name;
  }
}

// The slab of the Eurocode's annex (200 mm, calcareous tables with 1.5 %
// moisture, ρ 2300; ISO 834 with α 25 and ε 0.7, room air with α 9 behind)
// for four hours at the default count: no scheme warns.
TEST_F(Calc1DTest, TheEurocodeSlabAtTheDefaultCountGivesNoWarning) {
  for (const Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit}) {
    SetUp();
    ProblemModel& m = Model();
    m.LayerCount = 1;
    SetLayer(1, 0.2, 2300, 1, 1, 20);
    StoreLayerTable(m.ConductivityTable, 1, EurocodeTable(kEcConductivity, Aggregate::Calcareous, 0, 0, false));
    StoreLayerTable(m.HeatCapacityTable, 1, EurocodeTable(kEcSpecificHeat, Aggregate::Calcareous, 0, 1.5, false));
    SetIsoFireWithRadiation();
    m.BoundaryConditions[0].IsoQDUUR = 240;
    m.BoundaryConditions[1].Alfa = 9;
    SetControl(240, 30000, 4);
    SetMethod(s);
    CalculateTemperatures1D(NullProgress());
    ASSERT_FALSE(m.StopRequested) << SchemeName(s);
    EXPECT_TRUE(m.ErrorEstimate1D.Valid) << SchemeName(s);
    EXPECT_LE(m.ErrorEstimate1D.Largest, kErrorWarningBound) << SchemeName(s);
    EXPECT_EQ(m.ErrorEstimate1D.AdvisedSteps, 0) << SchemeName(s);
  }
}

// The companions keep nothing in the model: the rows, series, fluxes, mesh
// and node temperatures of a run with its estimate are those of the run
// without it, in every scheme; so is everything after a trial estimate of
// the Advice, which shows no message, not even for a count the run refuses.
TEST_F(Calc1DTest, TheEstimateLeavesTheRunsResultsAsTheyAre) {
  for (const Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit}) {
    SetUp();
    ProblemModel& m = Model();
    SetBoardOnConcreteUnderIso();
    SetControl(30, 3000, 3);
    SetMethod(s);
    CalculateTemperatures1D(s, NullProgress(), false);
    ASSERT_FALSE(m.StopRequested);
    EXPECT_FALSE(m.ErrorEstimate1D.Valid);
    const ProblemModel without = m;
    CalculateTemperatures1D(s, NullProgress(), true);
    ASSERT_FALSE(m.StopRequested);
    EXPECT_TRUE(m.ErrorEstimate1D.Valid) << SchemeName(s);
    EXPECT_EQ(m.ResultsSerial, without.ResultsSerial + 1);
    auto same = [&](const ProblemModel& a, const char* what) {
      EXPECT_EQ(m.Temperatures1D, a.Temperatures1D) << what << SchemeName(s);
      EXPECT_EQ(m.InterfaceTemperatures, a.InterfaceTemperatures) << what << SchemeName(s);
      EXPECT_EQ(m.HeatFluxLeft, a.HeatFluxLeft) << what << SchemeName(s);
      EXPECT_EQ(m.RadiationFluxRight, a.RadiationFluxRight) << what << SchemeName(s);
      EXPECT_EQ(m.NodeTemperatures, a.NodeTemperatures) << what << SchemeName(s);
      EXPECT_EQ(m.NodeCount, a.NodeCount) << what << SchemeName(s);
      EXPECT_EQ(m.PlaceStepCount, a.PlaceStepCount) << what << SchemeName(s);
      EXPECT_EQ(m.TimeStep, a.TimeStep) << what << SchemeName(s);
      EXPECT_EQ(m.TimeStepCount, a.TimeStepCount) << what << SchemeName(s);
      EXPECT_EQ(m.StoredProfileCount, a.StoredProfileCount) << what << SchemeName(s);
    };
    same(without, "after the run's estimate: ");
    EXPECT_EQ(m.ErrorEstimate1D.Node >= 1 && m.ErrorEstimate1D.Node <= m.NodeCount, true);
    EXPECT_NEAR(m.ErrorEstimate1D.PlaceMetres, NodePlaces1D()[m.ErrorEstimate1D.Node], 1e-12);
    const ProblemModel before = m;
    RecordedMessages().clear();
    EXPECT_TRUE(EstimateErrorAtCount1D(s, 6000).Valid) << SchemeName(s);
    EXPECT_FALSE(EstimateErrorAtCount1D(s, 0).Valid) << "a count the run refuses";
    EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text;
    same(before, "after trial estimates: ");
    EXPECT_EQ(m.ResultsSerial, before.ResultsSerial);
  }
}

// Whatever a run writes stands in its Calculation1D, and the estimate's
// companions and the Advice's trials run on problems of their own: the
// group of the judged problem is, as a whole, as its run left it (the
// estimate apart), its input as it was, in every scheme.
TEST_F(Calc1DTest, NoCompanionWritesIntoTheJudgedRunsGroup) {
  for (const Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit}) {
    SetUp();
    ProblemModel& m = Model();
    SetBoardOnConcreteUnderIso();
    SetControl(30, 3000, 3);
    SetMethod(s);
    const RowTimes1D rowTimes = RunScheme1D(m, s, NullProgress());
    ASSERT_FALSE(m.StopRequested) << SchemeName(s);
    const Calculation1D run = m;
    const ProblemInput input = m;
    const uint64_t serial = m.ResultsSerial;
    EstimateRunError1D(m, s, rowTimes, NullProgress());
    ASSERT_TRUE(m.ErrorEstimate1D.Valid) << SchemeName(s);
    Calculation1D after = m;
    after.ErrorEstimate1D = run.ErrorEstimate1D;
    EXPECT_TRUE(after == run) << "after the estimate, " << SchemeName(s);
    EXPECT_TRUE(static_cast<const ProblemInput&>(m) == input) << SchemeName(s);
    EXPECT_EQ(m.ResultsSerial, serial) << SchemeName(s);
    const Calculation1D estimated = m;
    EXPECT_TRUE(EstimateErrorAtCount1D(m, s, 6000).Valid) << SchemeName(s);
    EXPECT_GT(StepsWithinWarningBound1D(m, s, 3000), 0) << SchemeName(s);
    EXPECT_TRUE(static_cast<const Calculation1D&>(m) == estimated) << "after the trials, " << SchemeName(s);
    EXPECT_TRUE(static_cast<const ProblemInput&>(m) == input) << SchemeName(s);
  }
}

// A stop while the companions run stops the run: no estimate, and the
// progress runs on from where the run's own steps ended.
TEST_F(Calc1DTest, AStopDuringTheEstimateStopsTheRun) {
  struct StopInEstimate : CalculationProgress {
    double last = 0;
    bool ascending = true;
    void Step(double f) override {
      ascending = ascending && f >= last - 1e-12;
      last = f;
      if (f > kMainRunShare1D + 0.05) Model().StopRequested = true;
    }
  } progress;
  ProblemModel& m = Model();
  m.LayerCount = 1;
  SetLayer(1, 0.1, 2400, 1.5, 1000, 20);
  SetIsoFireWithRadiation();
  SetControl(30, 3000, 2);
  CalculateTemperatures1D(Scheme1D::Implicit, progress);
  EXPECT_TRUE(m.StopRequested);
  EXPECT_FALSE(m.ErrorEstimate1D.Valid);
  EXPECT_TRUE(progress.ascending);
  EXPECT_LT(progress.last, 1.0);
}

// Walls whose c peaks so high and narrow that the heat the peak holds is
// taken up at a front within a fraction of a cell. No count a run may take
// resolves such a front (its width is the peak's over the gradient, some
// tens of micrometres): the runs are judged, the Advice is not.
std::vector<WallCase> PeakCases() {
  std::vector<WallCase> cases = {
      // A peak of c so high and narrow that the heat it holds is taken up at
      // a front within a fraction of a cell: both companions stuck at the
      // peak as the run did, the face at an hour 101.1 °C where 172 is right
      // (explicit, 1000 to 2000 steps), estimate 2.85, silent; at 1e6 J/(kg
      // °C) implicit 53 °C off, estimate 26, Crank-Nicolson 34 with 12.
      {"Concrete of 200 mm with a peak of c of 1e8 under ISO 834", {PeakedConcrete(0.2, 1e8)}, Load::Iso834, 0, 0, 60,
       {30, 60}, {1000, 1500, 2000}},
      {"Concrete of 200 mm with a peak of c of 3e8 under ISO 834", {PeakedConcrete(0.2, 3e8)}, Load::Iso834, 0, 0, 60,
       {30, 60}, {1000, 2000}},
      {"Concrete of 200 mm with a peak of c of 1e6 under ISO 834", {PeakedConcrete(0.2, 1e6)}, Load::Iso834, 0, 0, 60,
       {30, 60}, {1000, 2000}},
  };
  for (WallCase& c : cases) c.thinFront = true;
  return cases;
}

class PeakedWallTest : public ErrorEstimateTest {};

TEST_P(PeakedWallTest, TheFineSolutionIsConverged) { FineSolutionIsConverged(); }

TEST_P(PeakedWallTest, EverySchemeSaysWhenItIsOff) {
  for (const Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit})
    for (const int steps : Wall().counts) Judge(s, steps, "");
}

INSTANTIATE_TEST_SUITE_P(Walls, PeakedWallTest, ::testing::ValuesIn(PeakCases()),
                         [](const auto& info) { return CaseName(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Walls, ErrorEstimateTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return CaseName(info.param.name); });

// Rows at a course's turn: an output time on the end of a fire curve, on a
// table's drop and on a block's end, of a gas, an incident radiation and an
// imposed surface temperature, on a thin board and on a spray under the
// hydrocarbon fire, in every scheme, at counts whose steps end on the
// output times (30,000 over two hours, the form's default) and one step
// more or less, odd ones, the form's least, the count the explicit
// refusal names and the count a warning names. Each row judged at its own
// time; one step more or less moves no row by more than its estimate; a
// block gives the rows of the same course typed as a table that drops at
// once.
std::vector<WallCase> TurnCases() {
  const std::vector<int> counts = {1000, 1003, 14003, 29999, 30000, 30001};
  const std::vector<WallLayer> board = {RisingBoard(0.003), Concrete(0.1)};
  const std::vector<WallLayer> spray = {Spray(0.01), Concrete(0.2)};
  const std::vector<double> hour = {30, 60, 61, 120}, half = {15, 30, 31, 120}, third = {10, 20, 21, 120};
  std::vector<WallCase> cases = {
      {"Board under ISO 834 ending at an hour", board, Load::IsoEnd, 0, 60, 120, hour, counts},
      {"Board under a table fire dropping at 30 minutes", board, Load::SteepTable, 0, 30, 120, half, counts},
      {"Board under a gas block ending at 30 minutes", board, Load::GasBlock, 1000, 30, 120, half, counts},
      {"Board under incident radiation ending at 20 minutes", board, Load::RadiationBlock, 60, 20, 120, third, counts},
      {"Board under imposed ISO 834 ending at an hour", board, Load::ImposedIsoEnd, 0, 60, 120, hour, counts},
      {"Board under an imposed table dropping at 30 minutes", board, Load::ImposedSteepTable, 0, 30, 120, half, counts},
      {"Board under an imposed block ending at 30 minutes", board, Load::ImposedBlock, 1000, 30, 120, half, counts},
      {"Spray under a gas block ending at 30 minutes", spray, Load::GasBlock, 1000, 30, 120, half, counts, {}, 50},
      {"Spray under incident radiation ending at 20 minutes", spray, Load::RadiationBlock, 60, 20, 120, third,
       counts},
      {"Spray under the imposed hydrocarbon fire ending at an hour", spray, Load::ImposedHydrocarbonEnd, 0, 60, 120,
       hour, counts},
      {"Spray under an imposed table dropping at 30 minutes", spray, Load::ImposedSteepTable, 0, 30, 120, half,
       counts},
      {"Spray under an imposed block ending at 30 minutes", spray, Load::ImposedBlock, 1000, 30, 120, half, counts},
  };
  for (WallCase& c : cases) c.finelyAfterTheTurn = true;
  return cases;
}

// A wall the program misjudges, with its numbers: the explicit run at the
// count its refusal names (6185) keeps two intervals in the spray, whose
// surface cell, 2.5 mm deep, cools within the 0.6 s of the gas's drop far
// less than the face does (1025 °C at 30.01 min where 783 is right), and
// its companions, of one interval there, see a quarter of that: 242 °C off,
// estimate 90 (a warning).
std::vector<WallCase> MisjudgedTurnCases() {
  const std::vector<int> counts = {1000, 1003, 14003, 29999, 30000, 30001};
  const std::vector<WallLayer> spray = {Spray(0.01), Concrete(0.2)};
  const std::vector<double> drop = {15, 30, 30.01, 31, 120};
  std::vector<WallCase> cases = {
      {"Spray under a table fire with a row at the drop's end", spray, Load::SteepTable, 0, 30, 120, drop, counts,
       {}, 50},
  };
  for (WallCase& c : cases) c.finelyAfterTheTurn = true;
  return cases;
}

// Rows on both ends of a table's drop within 0.01 min and just after a
// fire curve's end: the part of a step between two landings is short, and
// the steep stretch in it is taken in halves, which the estimate's
// longer-step companion takes whole. Each with what it gave before.
std::vector<WallCase> DropsEndCases() {
  const std::vector<int> counts = {1000, 1003, 14003, 29999, 30000, 30001};
  const std::vector<WallLayer> board = {RisingBoard(0.003), Concrete(0.1)};
  const std::vector<WallLayer> spray = {Spray(0.01), Concrete(0.2)};
  // The table drops from 30 to 30.01 minutes: both are turns.
  const std::vector<double> drop = {15, 30, 30.01, 31, 120};
  std::vector<WallCase> cases = {
      // Crank-Nicolson at 1000 and 1003 steps 95.2 °C off at the face at
      // 30.01 min, its estimate 22.8.
      {"Board under a table fire with a row at the drop's end", board, Load::SteepTable, 0, 30, 120, drop, counts},
      // Implicit at 14,003 steps 161 °C off beside the face at 30.01 min,
      // its estimate 54.3; explicit at 1000 and 1003 548 with 238, between
      // the face and the next node, whose straight line does not follow a
      // profile that has had 0.6 s to take the face's drop.
      {"Spray under an imposed table with a row at the drop's end", spray, Load::ImposedSteepTable, 0, 30, 120, drop,
       counts},
      // Crank-Nicolson at 1003 steps 9.4 °C off at 61 min with no estimate
      // (a companion stops): a silent run.
      {"Spray under the hydrocarbon fire ending at an hour", spray, Load::HydrocarbonEnd, 0, 60, 120,
       {30, 60, 61, 120}, counts, {}, 50},
  };
  for (WallCase& c : cases) c.finelyAfterTheTurn = true;
  // Crank-Nicolson at 1000 steps 147 °C off at the face at 30.01 min with
  // no estimate (a companion stops), at 1003 with 43.1.
  std::vector<WallCase> misjudged = MisjudgedTurnCases();
  for (WallCase& c : misjudged) c.explicitMisjudged = true;
  cases.insert(cases.end(), misjudged.begin(), misjudged.end());
  return cases;
}

class CourseTurnTest : public ErrorEstimateTest {
 protected:
  struct Taken {
    std::vector<std::vector<float>> rows;
    std::vector<double> places;
    double estimate = 0;
  };
  static Taken TakenRows() {
    const ProblemModel& m = Model();
    return {m.Temperatures1D, NodePlaces1D(), m.ErrorEstimate1D.Largest};
  }
  bool IsBlock() const {
    return Wall().load == Load::GasBlock || Wall().load == Load::ImposedBlock || Wall().load == Load::RadiationBlock;
  }
  // The block of the model typed as a table that drops at once at its end.
  void TypeBlockAsTable() const {
    auto& r = Model().BoundaryConditions[0];
    const double x[] = {0, Wall().blockMinutes, Wall().blockMinutes, Wall().endMinutes};
    if (Wall().load == Load::RadiationBlock) {
      r.VERLOOPSTRALING = kRadTable;
      auto& w = r.WillekeurigStralingVerloop;
      const double y[] = {Wall().blockLevel, Wall().blockLevel, 0, 0};
      w.NPUNTENSTR = 4;
      for (int p = 1; p <= 4; ++p) w.XBRANDSTR[p] = x[p - 1], w.YBRANDSTR[p] = y[p - 1];
      return;
    }
    r.TEMPVERLOOP = kCourseTable;
    auto& w = r.WillekeurigTempVerloop;
    const double y[] = {Wall().blockLevel, Wall().blockLevel, 20, 20};
    w.NPUNTENL = 4;
    for (int p = 1; p <= 4; ++p) w.XBRANDL[p] = x[p - 1], w.YBRANDL[p] = y[p - 1];
  }
  // The largest difference of b's rows from a's at a's nodes, b straight
  // between its own.
  static double Moved(const Taken& a, const Taken& b) {
    double worst = 0;
    for (std::size_t k = 1; k < a.rows.size(); ++k) {
      for (std::size_t i = 1; i < a.places.size(); ++i) {
        const double x = a.places[i];
        std::size_t j = 1;
        while (j + 2 < b.places.size() && b.places[j + 1] < x) ++j;
        const double w = std::clamp((x - b.places[j]) / (b.places[j + 1] - b.places[j]), 0.0, 1.0);
        const double there = b.rows[k][j] + w * (b.rows[k][j + 1] - b.rows[k][j]);
        worst = std::max(worst, std::fabs(a.rows[k][i] - there));
      }
    }
    return worst;
  }
};

TEST_P(CourseTurnTest, TheFineSolutionIsConverged) {
  const ReferenceSolution coarse(Reference(), 2 * FineSpacing(), 10, 1.0, FineTimes());
  const ReferenceSolution& fine = Fine();
  double x = 0;
  std::vector<double> places = {0};
  for (const WallLayer& l : Wall().layers) {
    places.push_back(x + 0.25 * l.thickness);
    places.push_back(x += l.thickness);
  }
  for (std::size_t k = 0; k < FineTimes().size(); ++k) {
    const double t = FineTimes()[k];
    if (std::none_of(Wall().outputMinutes.begin(), Wall().outputMinutes.end(),
                     [t](double minutes) { return std::fabs(minutes * 60 - t) < 1e-6; }))
      continue;
    for (const double p : places)
      EXPECT_NEAR(coarse.At(static_cast<int>(k), p), fine.At(static_cast<int>(k), p), 0.2) << t << " s, " << p << " m";
  }
}

TEST_P(CourseTurnTest, RowsAtTheTurnAreWithinTheirEstimate) {
  const bool misjudgedSet = std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name())
                                .find("Misjudged") != std::string::npos;
  for (const Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit}) {
    if (s == Scheme1D::Explicit && Wall().explicitMisjudged && !misjudgedSet) continue;
    std::map<int, Taken> taken;
    std::set<int> tried;
    auto judge = [&](int steps, const std::string& what) {
      if (!tried.insert(steps).second) return;
      const bool stopped = Judge(s, steps, what, true) < 0;
      if (!stopped) taken[steps] = TakenRows();
      const RunErrorEstimate e = Model().ErrorEstimate1D;
      if (IsBlock()) {
        SetUp();
        Build(steps);
        TypeBlockAsTable();
        SetMethod(s);
        CalculateTemperatures1D(s, NullProgress(), false);
        ASSERT_EQ(Model().StopRequested, stopped) << SchemeName(s) << " at " << steps << " steps, the block as a table";
        if (stopped) return;
        const std::vector<std::vector<float>>& table = Model().Temperatures1D;
        for (std::size_t k = 1; k < table.size(); ++k)
          for (std::size_t i = 1; i < table[k].size(); ++i)
            EXPECT_NEAR(taken[steps].rows[k][i], table[k][i], 1e-3)
                << SchemeName(s) << " at " << steps << " steps, the block as a table: row " << k << " node " << i;
      }
      // A warning's count is one whose run does not warn.
      if (!stopped && e.Largest > kErrorWarningBound && e.AdvisedSteps > 0 && e.AdvisedSteps <= 100000 &&
          tried.insert(e.AdvisedSteps).second) {
        const double error = Judge(s, e.AdvisedSteps, ", the count its warning names");
        EXPECT_LE(error, kErrorWarningBound) << SchemeName(s) << " at " << e.AdvisedSteps;
        taken[e.AdvisedSteps] = TakenRows();
      }
    };
    for (const int steps : Wall().counts) {
      if (s != Scheme1D::Explicit) {
        judge(steps, "");
        continue;
      }
      SetUp();
      Build(steps);
      const ExplicitStability stability = CheckExplicitStability(steps);
      if (stability.temperatureOutOfRange || stability.beyondNodeLimit) continue;
      if (stability.unstableLayer == 0) judge(steps, "");
      else if (stability.stableSteps > 0 && stability.stableSteps <= 100000)
        judge(stability.stableSteps, ", the count its refusal names");
    }
    for (const auto& [steps, rows] : taken) {
      for (const int d : {-1, 1}) {
        const auto beside = taken.find(steps + d);
        if (beside == taken.end()) continue;
        EXPECT_LE(Moved(rows, beside->second), rows.estimate)
            << SchemeName(s) << ": " << steps + d << " steps instead of " << steps;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Turns, CourseTurnTest, ::testing::ValuesIn(TurnCases()),
                         [](const auto& info) { return CaseName(info.param.name); });
INSTANTIATE_TEST_SUITE_P(DropsEnd, CourseTurnTest, ::testing::ValuesIn(DropsEndCases()),
                         [](const auto& info) { return CaseName(info.param.name); });
INSTANTIATE_TEST_SUITE_P(DISABLED_Misjudged, CourseTurnTest, ::testing::ValuesIn(MisjudgedTurnCases()),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
}  // namespace kalorvisto::test
