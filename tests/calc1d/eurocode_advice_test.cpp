/*
 * Pins the concrete material laws, the tables built from them, the advised number of time steps
 * and the generated output times to fixed numbers. The law and table tests pass everything as
 * arguments, while the advice tests write a problem into the shared Model() and then call
 * TimeStepAdvice(), which takes no arguments. That shared state is why their fixture resets the
 * model before each test. An explicit advice is also fed back to CheckExplicitStability, so that
 * advice and run cannot drift apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc1d/calc1d.h"
#include "calc1d/explicit_stability.h"
#include "calc1d/eurocode.h"
#include "calc1d/time_step_advice.h"
#include "shell/model.h"

namespace kalorvisto {
namespace {

struct LawCase {
  const char* name;
  double (*law)(double);
  double T;
  double expected;
  // With 0, EXPECT_NEAR accepts only an exactly equal result.
  double tolerance;
};

// Fixing the aggregate gives these laws the one-argument signature that LawCase::law needs;
// EurocodeSpecificHeat fits it directly.
double Sil(double T) { return EurocodeConductivity(T, Aggregate::Siliceous); }
double Cal(double T) { return EurocodeConductivity(T, Aggregate::Calcareous); }
double AlphaSil(double T) { return EurocodeThermalStrain(T, Aggregate::Siliceous); }
double AlphaCal(double T) { return EurocodeThermalStrain(T, Aggregate::Calcareous); }

TEST(EurocodeTest, LawsAtChosenTemperatures) {
  // The conductivity stays at its 1200 °C value beyond that temperature. Above 20 °C the α values
  // are the strain divided by the distance from 20 °C, in 1e-5 per °C: siliceous at 800 °C gives
  // 0.014 / 780 = 1.79487e-5.
  const LawCase cases[] = {
      {"λ sil", Sil, 20, 1.951408, 1e-9},    {"λ sil", Sil, 100, 1.7656, 1e-9},
      {"λ sil", Sil, 500, 1.042, 1e-9},      {"λ sil", Sil, 1200, 0.5996, 1e-9},
      {"λ sil", Sil, 1300, 0.5996, 1e-9},    {"λ cal", Cal, 20, 1.333028, 1e-9},
      {"λ cal", Cal, 500, 0.8225, 1e-9},     {"λ cal", Cal, 1200, 0.5488, 1e-9},
      {"c", EurocodeSpecificHeat, 100, 900, 0}, {"c", EurocodeSpecificHeat, 115, 915, 0},
      {"c", EurocodeSpecificHeat, 300, 1050, 0}, {"c", EurocodeSpecificHeat, 1200, 1100, 0},
      {"α sil", AlphaSil, 20, 0.91225, 1e-4},  {"α sil", AlphaSil, 100, 0.92875, 1e-5},
      {"α sil", AlphaSil, 700, 2.06015, 1e-4}, {"α sil", AlphaSil, 800, 1.79487, 1e-4},
      {"α cal", AlphaCal, 800, 1.51897, 1e-4},
  };
  for (const LawCase& c : cases) EXPECT_NEAR(c.law(c.T), c.expected, c.tolerance) << c.name << " at " << c.T;
}

TEST(EurocodeTest, TablesOnTheirGrids) {
  auto cp0 = EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 0, 0, false);
  ASSERT_EQ(cp0.size(), 15u);
  EXPECT_EQ(cp0[2].T, 101);
  EXPECT_EQ(cp0[2].V, 901);
  EXPECT_EQ(cp0[3].V, 915);
  // The fourth argument is the moisture in percent, which raises the specific heat between 100 and
  // 115 °C. Beyond 3 % the peak stays at 2020, as the 5 % row shows.
  EXPECT_EQ(EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 0, 1.5, false)[2].V, 1470);
  EXPECT_EQ(EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 0, 3, false)[3].V, 2020);
  EXPECT_EQ(EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 0, 5, false)[3].V, 2020);
  EXPECT_EQ(EurocodeTable(kEcConductivity, Aggregate::Siliceous, 0, 0, false).size(), 13u);
  EXPECT_EQ(EurocodeTable(kEcExpansion, Aggregate::Siliceous, 0, 0, false).size(), 13u);

  // Without the last flag the modulus is the slope of the stress-strain curve at a tenth of its
  // peak strain: 3·45 / (0.0025·2.001) = 26986.51 at the first point.
  const auto E = EurocodeTable(kEcEModulus, Aggregate::Siliceous, 45, 0, false);
  ASSERT_EQ(E.size(), 12u);
  EXPECT_NEAR(E[0].V, 26986.51, 0.01);
  EXPECT_NEAR(E[1].V, 16866.57, 0.01);
  EXPECT_NEAR(E[11].V, 26.99, 0.01);
  // With the flag the first point is 22000·((45 + 8)/10)^0.3 = 36283.19, and the fall with
  // temperature is unchanged: the second point is 0.625 times the first in both tables.
  const auto Ec = EurocodeTable(kEcEModulus, Aggregate::Siliceous, 45, 0, true);
  EXPECT_NEAR(Ec[0].V, 36283.19, 0.01);
  EXPECT_NEAR(Ec[1].V, 22676.99, 0.01);

  const auto f = EurocodeTable(kEcStrength, Aggregate::Calcareous, 30, 0, false);
  EXPECT_EQ(f[0].V, 30);
  EXPECT_EQ(f[1].V, 30);
  EXPECT_NEAR(f[2].V, 29.1, 1e-12);
  EXPECT_NEAR(f[11].V, 0.6, 1e-12);
  EXPECT_EQ(f[11].T, 1100);
  // A strength that is no number reads as 0 and gives zeros.
  for (const auto& p : EurocodeTable(kEcEModulus, Aggregate::Siliceous, 0, 0, true)) EXPECT_EQ(p.V, 0);
}

// Tests rely on the surfaces NewProblem() sets up: other defaults there would change the step
// count expected in ExplicitFromTheLayerMesh.
class AdviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    Model().Is3D = false;
    NewProblem();
  }
};

TEST_F(AdviceTest, ImplicitAndThreeDimensional) {
  Model().OutputTimeCount = 2;
  Model().OutputTimes[1] = 60;
  Model().OutputTimes[2] = 120;
  Model().Explicit1D = false;
  // The last output time counts, 120 min = 7200 s: 0.2 s a step here, 0.5 s in three dimensions.
  EXPECT_EQ(TimeStepAdvice().Steps, 36000);
  Model().Is3D = true;
  EXPECT_EQ(TimeStepAdvice().Steps, 14400);
  // A last output time whose estimate no int holds advises the most steps a
  // run may take (1e7 min: 3e9 steps).
  Model().Is3D = false;
  Model().OutputTimes[2] = 1e7;
  EXPECT_EQ(TimeStepAdvice().Steps, 25000000);
  Model().OutputTimes[2] = 1e300;
  EXPECT_EQ(TimeStepAdvice().Steps, 25000000);
}

TEST_F(AdviceTest, ExplicitFromTheLayerMesh) {
  ProblemModel& m = Model();
  m.Explicit1D = true;
  m.LayerCount = 2;
  m.LayerThickness[1] = 0.1;
  m.LayerThickness[2] = 0.002;
  m.ConductivityTable.Point(1, 1).V = 1.5;
  m.HeatCapacityTable.Point(1, 1).V = 1000;
  m.LayerDensity[1] = 2400;
  m.ConductivityTable.Point(2, 1).V = 1.0;
  m.HeatCapacityTable.Point(2, 1).V = 1000;
  m.LayerDensity[2] = 1000;
  m.StabilityParameter = 2;
  m.EndTime = 60;
  m.TimeStepCount = 3000;
  m.OutputTimeCount = 1;
  m.OutputTimes[1] = 60;
  const TimeStepAdviceResult r = TimeStepAdvice();
  // Trial step 1.2 s. The 2 mm layer keeps the run's two steps of 1 mm and
  // borders the right surface of a new problem: α 50 and flame radiation
  // with ε 0.7 up to the RWS curve's 1350 °C, h = 50 + 0.7·4σ·1623.15³ =
  // 729.6 W/(m² °C). Its nodes keep the limit up to
  // dt = 1/(M·(a/dx² + h/(ρc·dx))) = 1/(2·(1 + 0.7296)) = 0.2891 s:
  // 3600 s / 0.2891 s = 12449 steps. (The first table points alone, one
  // step of 2 mm and no surface, gave 2952, which the run refuses.)
  EXPECT_EQ(r.Steps, 12449);
  EXPECT_FALSE(r.Fout);
  // The advice is the smallest count that serves: the run's own check accepts it and refuses one
  // step fewer.
  m.TimeStepCount = 12449;
  EXPECT_FALSE(CheckExplicitStability(Model().TimeStepCount).Refused());
  m.TimeStepCount = 12448;
  EXPECT_TRUE(CheckExplicitStability(Model().TimeStepCount).Refused());
  m.TimeStepCount = 3000;
  // Two steps of 0.5 µm give a/dx² = 4e6 per second, so conduction alone asks for 3600·2·4e6 =
  // 2.9e10 steps. The advice then holds the maximum, and only Fout tells that it does not suffice.
  m.LayerThickness[2] = 1e-6;
  const TimeStepAdviceResult big = TimeStepAdvice();
  EXPECT_TRUE(big.Fout);
  EXPECT_EQ(big.Steps, 25000000);
}

TEST(OutputTimesTest, Generator) {
  auto g = GenerateOutputTimes(120, 5);
  ASSERT_EQ(g.times.size(), 24u);
  EXPECT_EQ(g.times[0], 5);
  EXPECT_EQ(g.times[23], 120);
  EXPECT_EQ(GenerateOutputTimes(25, 10).times.size(), 2u) << "2.5 rounds to 2";
  EXPECT_EQ(GenerateOutputTimes(10, 10).times.size(), 1u);
  // The limit of 50 times keeps the step and shortens the period, so the last time is 50 and not
  // 100.
  g = GenerateOutputTimes(100, 1);
  EXPECT_TRUE(g.limited);
  ASSERT_EQ(g.times.size(), 50u);
  EXPECT_EQ(g.times[49], 50);
  // Errors are bit flags, so one call reports both bad inputs together.
  g = GenerateOutputTimes(0, 0);
  EXPECT_EQ(g.errors, static_cast<unsigned>(OutputTimeGenerationError::StepNotPositive) |
                          static_cast<unsigned>(OutputTimeGenerationError::TotalNotPositive));
  EXPECT_TRUE(g.times.empty());
  EXPECT_EQ(GenerateOutputTimes(5, 10).errors, static_cast<unsigned>(OutputTimeGenerationError::StepAboveTotal));
  // A step or total that is no number is no positive number.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(GenerateOutputTimes(120, nan).errors, static_cast<unsigned>(OutputTimeGenerationError::StepNotPositive));
  EXPECT_EQ(GenerateOutputTimes(nan, 5).errors, static_cast<unsigned>(OutputTimeGenerationError::TotalNotPositive));

  ResetModel();
  // Set beforehand so that the last check proves that applying new times invalidates the results.
  // The model's times count from 1, the generated vector from 0.
  Model().ResultsValid = true;
  ApplyOutputTimes(GenerateOutputTimes(30, 10).times);
  EXPECT_EQ(Model().OutputTimeCount, 3);
  EXPECT_EQ(Model().OutputTimes[3], 30);
  EXPECT_FALSE(Model().ResultsValid);
}

}  // namespace
}  // namespace kalorvisto
