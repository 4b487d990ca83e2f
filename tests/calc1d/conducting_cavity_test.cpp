// A cavity that conducts as well as radiates: its faces pass the conduction
// through the air besides the radiation, in all three schemes alike, and the
// heat the wall holds stays in it when nothing crosses its surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/calculation1d.h"
#include "calc1d/eurocode.h"
#include "platform/progress.h"
#include "support/layer_tables.h"

namespace kalorvisto::test {
namespace {

constexpr double kWall = 0.1;     // each concrete layer [m]
constexpr double kCavity = 0.01;  // the cavity [m]
constexpr int kOutputs = 12;

class ConductingCavityTest : public Calc1DTest {
 protected:
  // Concrete | cavity | concrete, ISO 834 on the left for two hours, room
  // air on the right, concrete of constant properties. The step is small
  // enough for the explicit scheme's two air intervals.
  void SetUpFireWall(bool radiationOnly, double emission) {
    ProblemModel& m = Model();
    SetLayer(1, kWall, 2400, 1.6, 1000, 20);
    SetCavity(2, kCavity, radiationOnly, emission, emission, 20);
    SetLayer(3, kWall, 2400, 1.6, 1000, 20);
    m.LayerCount = 3;
    SetIsoFireWithRadiation();
    SetControl(120, 18000, kOutputs);
    m.StabilityParameter = 3;
  }
  // Concrete of constant properties at 300 °C | cavity at 20 °C | concrete at
  // 20 °C, no heat across either surface.
  void SetUpInsulatedWall() {
    SetLayer(1, kWall, 2400, 1.6, 1000, 300);
    SetCavity(2, kCavity, false, 0.8, 0.8, 20);
    SetLayer(3, kWall, 2400, 1.6, 1000, 20);
    Model().LayerCount = 3;
    SetControl(120, 18000, 4);
    Model().StabilityParameter = 3;
  }
  static void RunWith(Scheme1D s) {
    SetMethod(s);
    RecordedMessages().clear();
    CalculateTemperatures1D(NullProgress());
    ASSERT_FALSE(Model().StopRequested) << SchemeName(s) << ": "
                                        << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
  }
  // The profiles of every output time at the faces and every 5 mm.
  static std::vector<std::vector<double>> Profiles() {
    std::vector<std::vector<double>> all;
    for (int k = 1; k <= kOutputs; ++k) {
      std::vector<double> p;
      for (double x = 0; x <= 2 * kWall + kCavity + 1e-9; x += 0.005) p.push_back(ProfileAt(k, x));
      p.push_back(ProfileAt(k, kWall));            // the near face
      p.push_back(ProfileAt(k, kWall + kCavity));  // the far face
      all.push_back(p);
    }
    return all;
  }
};

class ConductingCavityEmissionTest : public ConductingCavityTest, public ::testing::WithParamInterface<double> {};

// Each scheme balances a face's two half cells, one in the concrete and one
// in the air, with the conduction to both neighbours and the radiation
// across. The three agree at the faces and across the wall at every output
// time.
TEST_P(ConductingCavityEmissionTest, ThreeSchemesAgree) {
  SetUpFireWall(false, GetParam());
  RunWith(Scheme1D::Explicit);
  const auto ex = Profiles();
  RunWith(Scheme1D::Implicit);
  const auto imp = Profiles();
  RunWith(Scheme1D::CrankNicolson);
  const auto cn = Profiles();
  ASSERT_GT(ex.back().front(), 800.0) << "the fire heats the wall";
  ASSERT_GT(ex.back().back(), 40.0) << "heat crosses the cavity";
  for (int k = 0; k < kOutputs; ++k) {
    for (size_t p = 0; p < ex[k].size(); ++p) {
      EXPECT_NEAR(imp[k][p], ex[k][p], 1.0) << "implicit, output " << k + 1 << " place " << p;
      EXPECT_NEAR(cn[k][p], ex[k][p], 1.0) << "Crank-Nicolson, output " << k + 1 << " place " << p;
    }
  }
}

// Conduction through the air only adds to the radiation: the far face of a
// conducting cavity is at least as warm as that of the same cavity without.
TEST_P(ConductingCavityEmissionTest, ConductionAddsToRadiation) {
  for (Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit}) {
    SetUpFireWall(true, GetParam());
    RunWith(s);
    std::vector<double> radiationOnly;
    for (int k = 1; k <= kOutputs; ++k) radiationOnly.push_back(ProfileAt(k, kWall + kCavity));
    SetUpFireWall(false, GetParam());
    RunWith(s);
    for (int k = 1; k <= kOutputs; ++k)
      EXPECT_GE(ProfileAt(k, kWall + kCavity), radiationOnly[k - 1]) << SchemeName(s) << " output " << k;
  }
}

// With EN 1992-1-2 concrete the face rows change from step to step with the
// face temperatures; the three schemes still agree across the wall. (While
// the explicit surface took the conductivity gradient in a form of its own,
// they agreed only at the faces and beyond the cavity.)
TEST_P(ConductingCavityEmissionTest, ThreeSchemesAgreeWithTemperatureDependentConcrete) {
  SetUpFireWall(false, GetParam());
  ProblemModel& m = Model();
  for (int l : {1, 3}) {
    StoreLayerTable(m.ConductivityTable, l, EurocodeTable(kEcConductivity, Aggregate::Siliceous, 0, 0, false));
    StoreLayerTable(m.HeatCapacityTable, l, EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 0, 1.5, false));
  }
  auto acrossTheWall = [] {
    std::vector<std::vector<double>> all;
    for (int k = 1; k <= kOutputs; ++k) {
      std::vector<double> p;
      for (double x = 0; x <= 2 * kWall + kCavity + 1e-9; x += 0.005) p.push_back(ProfileAt(k, x));
      p.push_back(ProfileAt(k, kWall + kCavity));
      all.push_back(p);
    }
    return all;
  };
  RunWith(Scheme1D::Explicit);
  const auto ex = acrossTheWall();
  RunWith(Scheme1D::Implicit);
  const auto imp = acrossTheWall();
  RunWith(Scheme1D::CrankNicolson);
  const auto cn = acrossTheWall();
  ASSERT_GT(ex.back().back(), 40.0) << "heat crosses the cavity";
  for (int k = 0; k < kOutputs; ++k) {
    for (size_t p = 0; p < ex[k].size(); ++p) {
      EXPECT_NEAR(imp[k][p], ex[k][p], 1.0) << "implicit, output " << k + 1 << " place " << p;
      EXPECT_NEAR(cn[k][p], ex[k][p], 1.0) << "Crank-Nicolson, output " << k + 1 << " place " << p;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Emissions, ConductingCavityEmissionTest, ::testing::Values(0.8, 0.1),
                         [](const auto& info) { return info.param > 0.5 ? std::string("High") : std::string("Low"); });

// An insulated wall keeps its heat while it flows from the hot layer through
// the cavity into the cold one.
TEST_F(ConductingCavityTest, InsulatedWallKeepsItsHeat) {
  for (Scheme1D s : {Scheme1D::Implicit, Scheme1D::CrankNicolson, Scheme1D::Explicit}) {
    SetUpInsulatedWall();
    SetMethod(s);
    bool stop = false;
    BuildLayerMesh(s, stop);
    ASSERT_FALSE(stop);
    const double before = StoredHeat();
    RunWith(s);
    const double after = StoredHeat();
    ASSERT_GT(before, 1e7);
    EXPECT_NEAR(after / before, 1.0, 0.002) << SchemeName(s);
    // The heat did cross the cavity: the cold layer's back has warmed.
    EXPECT_GT(Model().NodeTemperatures[Model().NodeCount], 30.0) << SchemeName(s);
  }
}

}  // namespace
}  // namespace kalorvisto::test
