#pragma once
// The exchange rules of a wall that both its time loop and the estimate of
// its error apply: the radiation across a cavity and at a surface, and the
// nodes the water rule holds at 100 °C. One place, so that the estimate
// judges the wall the run computed.

#include <array>
#include <vector>

#include "shell/model.h"

namespace kalorvisto {

inline double Kelvin3(double celsius) {
  const double k = celsius + KelvinOffset;
  return k * k * k;
}

inline double Kelvin4(double celsius) {
  const double k = celsius + KelvinOffset;
  const double k2 = k * k;
  return k2 * k2;
}

// Whether layer `layer` is a cavity that only radiation crosses.
bool RadiationOnlyCavity(const ProblemModel& m, int layer);

// The grey-body exchange factor of cavity `layer`'s two faces: the flux
// from one to the other is it times the difference of their T⁴ [W/m²K⁴].
double CavityExchangeFactor(const ProblemModel& m, int layer);

// The factor of the radiation a surface of `side` exchanges with its
// partner (the flame's gas, or the back radiation's temperature) by the
// difference of their T⁴ [W/m²K⁴]; 0 where it exchanges none.
double SurfaceRadiationFactor(const ProblemModel& m, int side);

// The convection coefficient of the surface of `side` [W/m²K]; a side of
// radiation only has none.
double SurfaceConvection(const ProblemModel& m, int side);

// The nodes (1..N of a mesh of placeSteps intervals per layer) the water
// rule holds at 100 °C: the interior nodes of a water layer and the layer
// face on its left; a water layer at a surface holds its surface node too,
// unless the side imposes its temperature.
std::vector<char> WaterCoveredNodes(const ProblemModel& m, const std::array<int, kMaxLayers + 1>& placeSteps);

}  // namespace kalorvisto
