#pragma once
// A tunnel lining as an engineer builds it: a fire-protection board whose
// diffusivity rises with temperature, EN 1992-1-2 concrete with water, a
// radiation-only cavity and EN 1992-1-2 concrete; the RABT-ZTV car fire with
// flame radiation on the board, room air of 20 °C behind the lining. The rest
// is what a new problem holds.
#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "calc1d/eurocode.h"
#include "support/layer_tables.h"
#include "without_error_estimates.h"

namespace kalorvisto::test {

constexpr double kBoard = 0.04;            // [m]
constexpr double kWetConcrete = 0.30;      // [m]
constexpr double kLiningCavity = 0.02;     // [m]
constexpr double kDryConcrete = 0.10;      // [m]
constexpr double kHighestLiningGas = 1200;  // RABT-ZTV [°C]

class LiningTest : public Calc1DTest {
 protected:
  // Many long runs against converged ones: without the error estimate.
  WithoutErrorEstimates noEstimates_;
  // Output times 15, 30, 45 and 60 min.
  static void SetUpLining(int steps) {
    ProblemModel& m = Model();
    NewProblem();
    m.BoundaryConditions.resize(2);
    // Room air of 20 °C behind the lining.
    m.BoundaryConditions[1].TEMPVERLOOP = kCourseConstant;
    m.BoundaryConditions[1].ConstanteTemp = 20;
    m.LayerCount = 4;
    // The board: λ 0.12 → 0.25 W/(m °C) and c 900 → 1100 J/(kg °C) from 20
    // to 1200 °C, ρ 800 kg/m³.
    m.LayerThickness[1] = kBoard;
    m.LayerDensity[1] = 800;
    m.ConductivityTable.Count[1] = 2;
    m.ConductivityTable.Point(1, 1) = {20, 0.12};
    m.ConductivityTable.Point(1, 2) = {1200, 0.25};
    m.HeatCapacityTable.Count[1] = 2;
    m.HeatCapacityTable.Point(1, 1) = {20, 900};
    m.HeatCapacityTable.Point(1, 2) = {1200, 1100};
    for (int l : {2, 4}) {
      StoreLayerTable(m.ConductivityTable, l, EurocodeTable(kEcConductivity, Aggregate::Siliceous, 0, 0, false));
      StoreLayerTable(m.HeatCapacityTable, l, EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 0, 1.5, false));
      m.LayerDensity[l] = kEurocodeDensity;
    }
    m.LayerThickness[2] = kWetConcrete;
    m.LayerWater[2] = true;
    m.LayerThickness[3] = kLiningCavity;
    m.LayerCavity[3] = true;
    m.CavityProperties.RadiationOnly[3] = true;
    m.LayerThickness[4] = kDryConcrete;
    auto& fire = m.BoundaryConditions[0];
    fire.TypeRandvoorwaarde = kLoadGas;
    fire.TEMPVERLOOP = kCourseRabtZtv;
    m.FlameRadiationLeft = true;
    m.StabilityParameter = 3;
    m.TimeStepCount = steps;
    m.OutputTimeCount = 4;
    for (int k = 1; k <= 4; ++k) m.OutputTimes[k] = 15.0 * k;
    m.EndTime = 60;
  }
  static void RunLining(Scheme1D s) {
    SetMethod(s);
    RecordedMessages().clear();
    CalculateTemperatures1D(NullProgress());
  }
};

}  // namespace kalorvisto::test
