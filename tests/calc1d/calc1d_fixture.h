#pragma once
// A small 1D problem built in code: layers with constant or given tables,
// sides with a chosen course, no radiation unless a test asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "calc1d/calc1d.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto::test {

inline ProblemModel& M() { return Model(); }

class Calc1DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    SetLanguage(false);
    ProblemModel& m = Model();
    m.Is3D = false;
    NewProblem();
    m.BoundaryConditions.resize(2);
    m.FlameRadiationLeft = m.FlameRadiationRight = false;
    m.BackRadiation = false;
    for (int s = 0; s <= 1; ++s) {
      auto& r = m.BoundaryConditions[s];
      r.TypeRandvoorwaarde = kLoadGas;
      r.TEMPVERLOOP = kCourseConstant;
      r.ConstanteTemp = 20;
      r.TEMPTNUL = 20;
      r.Alfa = 0;
      r.DirectOpgelegdeTemp = false;
    }
    m.StressAnalysis = false;
    RecordedMessages().clear();
  }

  // Layer l with one-point tables.
  static void SetLayer(int l, double d, double rho, double lambda, double c, double start) {
    ProblemModel& m = Model();
    m.LayerThickness[l] = d;
    m.LayerDensity[l] = rho;
    m.LayerStartTemperature[l] = start;
    m.LayerCavity[l] = false;
    m.LayerWater[l] = false;
    m.ConductivityTable.Count[l] = 1;
    m.ConductivityTable.Point(l, 1) = {20, lambda};
    m.HeatCapacityTable.Count[l] = 1;
    m.HeatCapacityTable.Point(l, 1) = {20, c};
  }
  static void SetCavity(int l, double d, bool radiationOnly, double el, double er, double start) {
    SetLayer(l, d, 1.29, 0.024, 1000, start);
    ProblemModel& m = Model();
    m.LayerCavity[l] = true;
    m.CavityProperties.RadiationOnly[l] = radiationOnly;
    m.CavityProperties.EmissionLeft[l] = el;
    m.CavityProperties.EmissionRight[l] = er;
  }
  // The fire engineers test with most: ISO 834 on the left for 120 minutes,
  // α 25 with the flames' radiation (surface 0.7, flames 1.0), and α 8 on the
  // right.
  static void SetIsoFireWithRadiation() {
    ProblemModel& m = Model();
    auto& fire = m.BoundaryConditions[0];
    fire.TEMPVERLOOP = kCourseISO834;
    fire.IsoQDUUR = 120;
    fire.Alfa = 25;
    m.FlameRadiationLeft = true;
    m.SurfaceEmissivityLeft = 0.7;
    m.FlameEmissivityLeft = 1.0;
    m.BoundaryConditions[1].Alfa = 8;
  }
  // A 4 mm board on 50 mm of concrete under that fire.
  static void SetBoardOnConcreteUnderIso() {
    Model().LayerCount = 2;
    SetLayer(1, 0.004, 500, 0.2, 1000, 20);
    SetLayer(2, 0.05, 2400, 1.5, 1000, 20);
    SetIsoFireWithRadiation();
  }

  static void SetControl(double endMinutes, int steps, int outputs = 1) {
    ProblemModel& m = Model();
    m.EndTime = endMinutes;
    m.TimeStepCount = steps;
    m.OutputTimeCount = outputs;
    for (int k = 1; k <= outputs; ++k) m.OutputTimes[k] = endMinutes * k / outputs;
  }
  static void SetMethod(Scheme1D s) {
    ProblemModel& m = Model();
    m.Explicit1D = s == Scheme1D::Explicit;
    m.CrankNicolson1D = s == Scheme1D::CrankNicolson;
  }
  // Temperature of the stored profile k at place x, linear between nodes.
  static double ProfileAt(int k, double x) {
    const auto places = NodePlaces1D();
    const auto& row = Model().Temperatures1D[k];
    const int n = Model().NodeCount;
    for (int i = 1; i < n; ++i) {
      if (places[i] <= x && x <= places[i + 1]) {
        const double w = (x - places[i]) / (places[i + 1] - places[i]);
        return row[i] + w * (row[i + 1] - row[i]);
      }
    }
    return row[n];
  }
  static bool MessageContains(const std::string& part) {
    for (const auto& r : RecordedMessages())
      if (r.text.find(part) != std::string::npos) return true;
    return false;
  }
  // Heat above 20 °C over the node cells [J/m²]: half cells at the surfaces
  // and on each side of a layer boundary.
  static double StoredHeat() {
    const ProblemModel& m = Model();
    const auto& T = m.NodeTemperatures;
    double stored = 0;
    int node = 1;
    for (int l = 1; l <= m.LayerCount; ++l) {
      const double w = m.LayerDensity[l] * m.HeatCapacityTable.Point(l, 1).V * m.PlaceStepSize[l];
      stored += 0.5 * w * (T[node] - 20);
      for (int k = 1; k < m.PlaceStepCount[l]; ++k) stored += w * (T[node + k] - 20);
      node += m.PlaceStepCount[l];
      stored += 0.5 * w * (T[node] - 20);
    }
    return stored;
  }
};

// The highest and lowest temperature of the surfaces and layer boundaries
// over the stored steps of the last run.
inline std::pair<double, double> SeriesRange() {
  double top = -1e30, bottom = 1e30;
  const ProblemModel& m = Model();
  const int rows = std::min<int>(m.StoredProfileCount / m.StoreInterval, static_cast<int>(m.InterfaceTemperatures.size()) - 2);
  for (int r = 1; r <= rows; ++r) {
    for (int i = 1; i <= m.LayerCount + 1; ++i) {
      top = std::max<double>(top, m.InterfaceTemperatures[r][i]);
      bottom = std::min<double>(bottom, m.InterfaceTemperatures[r][i]);
    }
  }
  return {top, bottom};
}

inline const char* SchemeName(Scheme1D s) {
  switch (s) {
    case Scheme1D::Implicit: return "Implicit";
    case Scheme1D::CrankNicolson: return "CrankNicolson";
    default: return "Explicit";
  }
}

}  // namespace kalorvisto::test
