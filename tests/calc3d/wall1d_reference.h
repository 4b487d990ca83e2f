#pragma once
// The 1D wall that a 3D block, one-dimensional in effect, is compared with:
// ISO 834 gas on the left side (alpha 25), with the radiation between fire
// and surface at `emissivity` when it is above 0 (flame emissivity 1), an
// adiabatic right side, no stresses, its layers as given; the implicit
// scheme with 20000 steps to 60 minutes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "calc1d/calc1d.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto::test {

struct WallLayer {
  double thickness, density;
  std::vector<TablePair> lambda, heat;
};

// Calculates the wall and gives its temperature at 60 minutes at a depth,
// interpolated between the nodes.
inline std::function<double(double)> FireWallAtSixtyMinutes(const std::vector<WallLayer>& layers,
                                                            double emissivity = 0) {
  ResetModel();
  SetLanguage(false);
  ProblemModel& m = Model();
  m.Is3D = false;
  NewProblem();
  m.BoundaryConditions.resize(2);
  m.FlameRadiationLeft = emissivity > 0;
  m.FlameRadiationRight = false;
  m.SurfaceEmissivityLeft = emissivity;
  m.FlameEmissivityLeft = 1.0;
  m.BackRadiation = false;
  m.StressAnalysis = false;
  for (int s = 0; s < 2; ++s) {
    auto& r = m.BoundaryConditions[s];
    r = TTempRandvoorwaarden{};
    r.TypeRandvoorwaarde = kLoadGas;
    r.TEMPVERLOOP = s == 0 ? kCourseISO834 : kCourseConstant;
    r.IsoQDUUR = 1e6;
    r.TEMPTNUL = 20;
    r.ConstanteTemp = 20;
    r.Alfa = s == 0 ? 25 : 0;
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
  m.EndTime = 60;
  m.TimeStepCount = 20000;
  m.OutputTimeCount = 1;
  m.OutputTimes[1] = 60;
  m.Explicit1D = m.CrankNicolson1D = false;
  CalculateTemperatures1D(NullProgress());
  EXPECT_FALSE(m.StopRequested) << "the 1D reference did not run";
  const std::vector<double> places = NodePlaces1D();
  const std::vector<float> profile = m.Temperatures1D[1];
  const int n = m.NodeCount;
  return [places, profile, n](double depth) {
    for (int q = 1; q < n; ++q)
      if (depth <= places[q + 1] + 1e-12) {
        const double w = (depth - places[q]) / (places[q + 1] - places[q]);
        return profile[q] + w * (profile[q + 1] - profile[q]);
      }
    return static_cast<double>(profile[n]);
  };
}

}  // namespace kalorvisto::test
