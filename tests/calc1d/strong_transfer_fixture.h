#pragma once
// Surfaces and cavity faces whose heat transfer is strong against the
// capacity of the layer behind them: a mineral-wool blanket under the
// hydrocarbon fire with flame radiation, the same blanket under a radiation
// load with back radiation, and hot concrete radiating across a cavity onto a
// light board. Each scheme must keep them within the temperatures they are
// made of and converge to one result with the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "platform/progress.h"
#include "without_error_estimates.h"

namespace kalorvisto::test {

struct TransferCase {
  const char* name;
  double highest;  // no node above [°C]
};
inline void PrintTo(const TransferCase& c, std::ostream* os) { *os << c.name; }

class TransferTest : public Calc1DTest, public ::testing::WithParamInterface<TransferCase> {
 protected:
  // Many long runs against converged ones: without the error estimate.
  WithoutErrorEstimates noEstimates_;
  void Build() {
    ProblemModel& m = Model();
    auto& left = m.BoundaryConditions[0];
    const std::string name = GetParam().name;
    if (name == "FlameRadiationOnABlanket") {
      // A mineral-wool blanket under the hydrocarbon fire.
      SetLayer(1, 0.05, 100, 0.05, 1000, 20);
      m.LayerCount = 1;
      left.TEMPVERLOOP = kCourseHydrocarbon;
      left.EuroCodeDuur = 120;
      left.Alfa = 50;
      m.FlameRadiationLeft = true;
      m.SurfaceEmissivityLeft = 0.8;
      m.FlameEmissivityLeft = 1.0;
    } else if (name == "BackRadiationUnderARadiationLoad") {
      SetLayer(1, 0.05, 100, 0.05, 1000, 20);
      m.LayerCount = 1;
      left.TypeRandvoorwaarde = kLoadBoth;
      left.VERLOOPSTRALING = kRadBlock;
      left.BlokvormigStralingsVerloop = {100, 120};
      left.Alfa = 25;
      m.BackRadiation = true;
      m.BackRadiationTemperature = 20;
      m.SurfaceEmissivityLeft = 0.9;
    } else {
      // Hot concrete radiates across a cavity onto a light board; the air
      // of a conducting cavity passes heat besides.
      SetLayer(1, 0.05, 2400, 1.5, 1000, 1000);
      SetCavity(2, 0.02, name == "RadiationAcrossACavityOntoABoard", 1, 1, 20);
      SetLayer(3, 0.005, 100, 0.05, 1000, 20);
      m.LayerCount = 3;
      left.ConstanteTemp = 1000;
    }
    SetControl(60, 30000, 4);
    m.StabilityParameter = 3;
  }
  // The profile of the implicit scheme at ten times the steps (converged
  // there within 0.01 °C), made once per case for every test that compares
  // with it; empty where that run stopped.
  std::vector<double> ConvergedReference() {
    static std::map<std::string, std::vector<double>> references;
    const std::string name = GetParam().name;
    if (const auto found = references.find(name); found != references.end()) return found->second;
    SetUp();
    Build();
    Model().TimeStepCount = 300000;
    SetMethod(Scheme1D::Implicit);
    CalculateTemperatures1D(NullProgress());
    const std::vector<double> profile = Model().StopRequested ? std::vector<double>{} : Profile();
    return references[name] = profile;
  }
  static std::vector<double> Profile() {
    double d = 0;
    for (int l = 1; l <= Model().LayerCount; ++l) d += Model().LayerThickness[l];
    std::vector<double> p;
    for (int k = 1; k <= 4; ++k)
      for (double x : {0.0, 0.001, 0.25 * d, 0.5 * d, 0.75 * d, d}) p.push_back(ProfileAt(k, x));
    return p;
  }
};

inline std::vector<TransferCase> TransferCases() {
  return {TransferCase{"FlameRadiationOnABlanket", 1100},
          // the surface where it absorbs what it radiates and convects
          TransferCase{"BackRadiationUnderARadiationLoad", 1032},
          TransferCase{"RadiationAcrossACavityOntoABoard", 1000},
          TransferCase{"RadiationAndConductionAcrossACavityOntoABoard", 1000}};
}

}  // namespace kalorvisto::test
