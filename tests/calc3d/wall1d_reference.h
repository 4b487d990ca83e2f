#pragma once
// The 1D wall that a 3D block, one-dimensional in effect, is compared with:
// a gas course on the left side (ISO 834 or a constant air temperature) with
// its transition coefficient, with the radiation between fire and surface at
// `emissivity` when it is above 0 (flame emissivity 1), an adiabatic right
// side, no stresses, its layers as given; the implicit scheme with fine
// steps.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto::test {

struct WallLayer {
  double thickness, density;
  std::vector<TablePair> lambda, heat;
};

// The load of the wall's left side.
struct WallLoad {
  int course = kCourseISO834;  // or kCourseConstant at `air`
  double air = 20;
  double alpha = 25;
  double emissivity = 0;
};

// A temperature profile of the wall: the temperature at a depth,
// interpolated between the nodes.
using WallProfile = std::function<double(double)>;

// Calculates the wall with `steps` steps to `minutes` and gives its profiles
// at `outputs` output times evenly spread up to `minutes`.
inline std::vector<WallProfile> WallProfiles(const std::vector<WallLayer>& layers, const WallLoad& load,
                                             double minutes, int outputs, int steps) {
  ResetModel();
  SetLanguage(false);
  ProblemModel& m = Model();
  m.Is3D = false;
  NewProblem();
  m.BoundaryConditions.resize(2);
  m.FlameRadiationLeft = load.emissivity > 0;
  m.FlameRadiationRight = false;
  m.SurfaceEmissivityLeft = load.emissivity;
  m.FlameEmissivityLeft = 1.0;
  m.BackRadiation = false;
  m.StressAnalysis = false;
  for (int s = 0; s < 2; ++s) {
    auto& r = m.BoundaryConditions[s];
    r = TTempRandvoorwaarden{};
    r.TypeRandvoorwaarde = kLoadGas;
    r.TEMPVERLOOP = s == 0 ? load.course : kCourseConstant;
    r.IsoQDUUR = 1e6;
    r.TEMPTNUL = 20;
    r.ConstanteTemp = s == 0 ? load.air : 20;
    r.Alfa = s == 0 ? load.alpha : 0;
  }
  m.LayerCount = static_cast<int>(layers.size());
  for (int l = 1; l <= m.LayerCount; ++l) {
    const WallLayer& layer = layers[l - 1];
    m.LayerThickness[l] = layer.thickness;
    m.LayerDensity[l] = layer.density;
    m.LayerStartTemperature[l] = 20;
    m.LayerCavity[l] = false;
    m.LayerWater[l] = false;
    m.ConductivityTable.Count[l] = static_cast<int>(layer.lambda.size());
    m.HeatCapacityTable.Count[l] = static_cast<int>(layer.heat.size());
    for (size_t q = 0; q < layer.lambda.size(); ++q)
      m.ConductivityTable.Point(l, static_cast<int>(q) + 1) = layer.lambda[q];
    for (size_t q = 0; q < layer.heat.size(); ++q) m.HeatCapacityTable.Point(l, static_cast<int>(q) + 1) = layer.heat[q];
  }
  m.EndTime = minutes;
  m.TimeStepCount = steps;
  m.OutputTimeCount = outputs;
  for (int o = 1; o <= outputs; ++o) m.OutputTimes[o] = minutes * o / outputs;
  m.Explicit1D = m.CrankNicolson1D = false;
  CalculateTemperatures1D(NullProgress());
  EXPECT_FALSE(m.StopRequested) << "the 1D reference did not run";
  const std::vector<double> places = NodePlaces1D();
  const int n = m.NodeCount;
  std::vector<WallProfile> profiles;
  for (int o = 1; o <= outputs; ++o) {
    const std::vector<float> profile = m.Temperatures1D[o];
    profiles.push_back([places, profile, n](double depth) {
      for (int q = 1; q < n; ++q)
        if (depth <= places[q + 1] + 1e-12) {
          const double w = (depth - places[q]) / (places[q + 1] - places[q]);
          return profile[q] + w * (profile[q + 1] - profile[q]);
        }
      return static_cast<double>(profile[n]);
    });
  }
  return profiles;
}

// The wall under ISO 834 (alpha 25) at 60 minutes, 20000 steps.
inline WallProfile FireWallAtSixtyMinutes(const std::vector<WallLayer>& layers, double emissivity = 0) {
  return WallProfiles(layers, {kCourseISO834, 20, 25, emissivity}, 60, 1, 20000)[0];
}

}  // namespace kalorvisto::test
