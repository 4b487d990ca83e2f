/*
 * Copies the problem's layer tables and densities by value, then overwrites the cavity layers in
 * the copy alone, so the problem stays unchanged.
 */
#include "calc1d/thermal_layers.h"

namespace kalorvisto {

ThermalLayers CalculationThermalLayers() { return CalculationThermalLayers(Model()); }

ThermalLayers CalculationThermalLayers(const ProblemModel& m) {
  ThermalLayers t;
  t.Conductivity = m.ConductivityTable;
  t.HeatCapacity = m.HeatCapacityTable;
  t.Density = m.LayerDensity;
  for (int l = 1; l <= kMaxLayers; ++l) {
    if (!m.LayerCavity[l]) continue;
    t.Conductivity.Point(l, 1).V = kAirConductivity;
    t.HeatCapacity.Point(l, 1).V = kAirSpecificHeat;
    // Points 2 and up keep their old values in the copy; the count of 1 is what excludes them.
    t.Conductivity.Count[l] = 1;
    t.HeatCapacity.Count[l] = 1;
    t.Density[l] = kAirDensity;
  }
  return t;
}

}  // namespace kalorvisto
