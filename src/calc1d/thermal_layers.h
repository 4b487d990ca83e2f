#pragma once
// The heat-conduction data a 1D calculation takes for its layers: each
// layer's own conductivity and specific-heat tables and density, and air in
// a cavity. The model keeps what the user gave a cavity layer, so that a
// save, the report's echo and the table graphs show it as given and
// unticking the cavity gives it back; the run set-up, the schemes and the
// explicit stability limits read the air from here.
#include <array>

#include "shell/model.h"

namespace kalorvisto {

// Air in a cavity: conductivity [W/(m °C)], density [kg/m³] and specific
// heat [J/(kg °C)].
constexpr double kAirConductivity = 0.024;
constexpr double kAirDensity = 1.29;
constexpr double kAirSpecificHeat = 1000.0;

struct ThermalLayers {
  LayerTable Conductivity;
  LayerTable HeatCapacity;
  std::array<double, kMaxLayers + 1> Density{};
};

// The tables and densities of layers 1..25 of problem m, with air in every
// cavity layer: one point each, at the temperature of the layer's first
// point, and the air density. Without m: those of the model.
ThermalLayers CalculationThermalLayers(const ProblemModel& m);
ThermalLayers CalculationThermalLayers();

}  // namespace kalorvisto
