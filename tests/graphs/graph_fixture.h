#pragma once
// Problems for the graph tests: a two-layer section under an ISO 834 fire,
// calculated for real, and a small section whose results are written by hand
// so that every point of a curve is known.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "graphs/graph_model.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto::testing {

inline void SetTable(LayerTable& t, int layer, std::initializer_list<TablePair> pairs) {
  int p = 0;
  for (const TablePair& pair : pairs) t.Point(layer, ++p) = pair;
  t.Count[layer] = p;
}

// Every node 1..n lies within `tolerance` of the line through the drawn
// points (taken in order of place).
inline ::testing::AssertionResult PassesEveryNode(const std::vector<XY>& drawn, const std::vector<double>& places,
                                                  int n, const std::function<double(int)>& value, double tolerance) {
  if (drawn.empty()) return ::testing::AssertionFailure() << "nothing drawn";
  size_t j = 0;
  for (int k = 1; k <= n; ++k) {
    const double x = places[k];
    while (j + 1 < drawn.size() && drawn[j + 1].x < x) ++j;
    double y = drawn[j].y;
    if (j + 1 < drawn.size() && drawn[j + 1].x > drawn[j].x && x >= drawn[j].x)
      y = drawn[j].y + (drawn[j + 1].y - drawn[j].y) * (x - drawn[j].x) / (drawn[j + 1].x - drawn[j].x);
    if (!(std::fabs(y - value(k)) <= tolerance * (1 + 1e-9)))
      return ::testing::AssertionFailure() << "node " << k << " at " << x << ": " << value(k) << ", drawn "
                                           << y << " (" << drawn.size() << " points)";
  }
  return ::testing::AssertionSuccess();
}

// A fresh 1D model in English with the default number format.
inline ProblemModel& Fresh1D() {
  ResetModel();
  ResetNumberText();
  SetLanguage(false);
  ProblemModel& m = Model();
  m.Is3D = false;
  InitBoundaryConditions(false);
  m.AllLinesBlack = false;
  m.ShowLegend = true;
  EquivalentLoadShown = ShowRestrainedStress = false;
  return m;
}

// Concrete 0.2 m and a lining of 0.05 m, ISO 834 fire on the left for
// 120 minutes, 20 °C air on the right; four output times; the stress
// evaluation on. Calculated with the implicit scheme.
inline ProblemModel& FireProblem(bool stresses = true) {
  ProblemModel& m = Fresh1D();
  m.LayerCount = 2;
  m.LayerThickness[1] = 0.2;
  m.LayerThickness[2] = 0.05;
  m.LayerDensity[1] = 2400;
  m.LayerDensity[2] = 900;
  for (int l = 1; l <= 2; ++l) m.LayerStartTemperature[l] = 20;
  SetTable(m.ConductivityTable, 1, {{20, 1.6}, {400, 1.1}, {1200, 0.6}});
  SetTable(m.HeatCapacityTable, 1, {{20, 900}, {200, 1000}, {1200, 1100}});
  SetTable(m.ConductivityTable, 2, {{20, 0.2}, {1200, 0.3}});
  SetTable(m.HeatCapacityTable, 2, {{20, 1000}});
  for (int l = 1; l <= 2; ++l) {
    SetTable(m.EModulusTable, l, {{20, 30000}, {500, 10000}, {1000, 1000}});
    SetTable(m.ExpansionTable, l, {{20, 1.0}, {700, 1.4}});
    SetTable(m.StrengthTable, l, {{20, 40}, {500, 25}, {1000, 5}});
  }
  TTempRandvoorwaarden& left = m.BoundaryConditions[0];
  left.TEMPVERLOOP = kCourseISO834;
  left.TypeRandvoorwaarde = kLoadGas;
  left.TEMPTNUL = 20;
  left.IsoQDUUR = 120;
  left.Alfa = 25;
  TTempRandvoorwaarden& right = m.BoundaryConditions[1];
  right.TEMPVERLOOP = kCourseConstant;
  right.ConstanteTemp = 20;
  right.TEMPTNUL = 20;
  right.LUCHTTEMP = 20;
  right.TypeRandvoorwaarde = kLoadGas;
  right.Alfa = 8;
  m.FlameRadiationLeft = m.FlameRadiationRight = false;
  m.OutputTimeCount = 4;
  m.OutputTimes[1] = 30;
  m.OutputTimes[2] = 60;
  m.OutputTimes[3] = 90;
  m.OutputTimes[4] = 120;
  m.EndTime = 120;
  m.TimeStepCount = 1200;
  m.StressAnalysis = stresses;
  m.StopRequested = false;
  CalculateTemperatures1D(Scheme1D::Implicit, NullProgress());
  EXPECT_FALSE(m.StopRequested);
  m.GraphKind = 1;
  m.GraphForInput = false;
  return m;
}

// Two layers of 0.1 m, 2 steps of 0.05 m each (nodes at 0, .05, .1, .15, .2),
// output times 10 and 20 minutes; profile row i holds 100·i + 10·k at node k.
inline ProblemModel& HandFilledProblem() {
  ProblemModel& m = Fresh1D();
  m.LayerCount = 2;
  m.LayerThickness[1] = m.LayerThickness[2] = 0.1;
  m.PlaceStepCount[1] = m.PlaceStepCount[2] = 2;
  m.PlaceStepSize[1] = m.PlaceStepSize[2] = 0.05;
  m.NodeCount = 5;
  m.OutputTimeCount = 2;
  m.OutputTimes[1] = 10;
  m.OutputTimes[2] = 20;
  m.EndTime = 20;
  m.TimeStep = 6;
  m.StoreInterval = 1;
  m.ReportPlaceInterval = 1;
  m.StoredProfileCount = 201;
  m.Temperatures1D.assign(3, std::vector<float>(6, 0.0f));
  for (int i = 1; i <= 2; ++i)
    for (int k = 1; k <= 5; ++k) m.Temperatures1D[i][k] = static_cast<float>(100 * i + 10 * k);
  // Plane p at row r: 1000·p + r.
  m.InterfaceTemperatures.assign(203, std::vector<float>(4, 0.0f));
  for (int r = 1; r <= 202; ++r)
    for (int p = 1; p <= 3; ++p) m.InterfaceTemperatures[r][p] = static_cast<float>(1000 * p + r);
  m.HeatFluxLeft.assign(201, 0.0f);
  m.HeatFluxRight.assign(201, 0.0f);
  m.RadiationFluxLeft.assign(201, 0.0f);
  m.RadiationFluxRight.assign(201, 0.0f);
  for (int k = 0; k < 201; ++k) {
    m.HeatFluxLeft[k] = 1000.0f * k;
    m.HeatFluxRight[k] = -500.0f * k;
  }
  m.FlameRadiationLeft = m.FlameRadiationRight = false;
  m.GraphForInput = false;
  return m;
}

// The fire problem calculated once for a suite of tests and put back, as it
// was calculated, before each of them: in English, the equivalent load and
// the restrained stress not shown.
class FireProblemSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FireProblem();
    saved = new ProblemModel(Model());
  }
  static void TearDownTestSuite() {
    delete saved;
    saved = nullptr;
  }
  void SetUp() override {
    Model() = *saved;
    SetLanguage(false);
    EquivalentLoadShown = ShowRestrainedStress = false;
  }
  static inline ProblemModel* saved = nullptr;
};

}  // namespace kalorvisto::testing
