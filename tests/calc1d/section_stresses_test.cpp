#include "calc1d/section_stresses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc1d/calc1d.h"
#include "platform/message_box.h"
#include "shell/model.h"

namespace kalorvisto {
namespace {

// A section built directly: one layer of n steps with one-point tables and
// stored profiles set by the test.
class SectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    Model().Is3D = false;
    NewProblem();
    RecordedMessages().clear();
  }
  void Section(int steps, double thickness, double E, double alpha, double fc, double start = 20) {
    ProblemModel& m = Model();
    m.LayerCount = 1;
    m.LayerThickness[1] = thickness;
    m.LayerStartTemperature[1] = start;
    m.PlaceStepCount[1] = steps;
    m.PlaceStepSize[1] = thickness / steps;
    m.NodeCount = steps + 1;
    m.EModulusTable.Count[1] = m.ExpansionTable.Count[1] = m.StrengthTable.Count[1] = 1;
    m.EModulusTable.Point(1, 1) = {20, E};
    m.ExpansionTable.Point(1, 1) = {20, alpha};
    m.StrengthTable.Point(1, 1) = {20, fc};
    ResetMinimumTrackers(m.NodeCount + 1);
  }
  void Profiles(int count) {
    ProblemModel& m = Model();
    m.OutputTimeCount = count;
    m.Temperatures1D.assign(count + 1, std::vector<float>(m.NodeCount + 1, 20.0f));
  }
  static double Place(int i) { return (i - 1) * Model().PlaceStepSize[1]; }
};

TEST_F(SectionTest, UniformHeatingOfAFreeSection) {
  Section(10, 0.2, 30000, 1.0, 100);
  Profiles(1);
  for (int i = 1; i <= 11; ++i) Model().Temperatures1D[1][i] = 120.0f;
  Model().ReferencePoint = 0.1;
  const SectionStressResult r = CalculateSectionStresses(1);
  ASSERT_FALSE(r.NoStiffness);
  const double sigma = 30000 * 1.0 * 1e-5 * 100;  // 30 N/mm²
  for (int i = 1; i <= 11; ++i) EXPECT_NEAR(Model().RestrainedStresses[1][i], sigma, 1e-9);
  // Every node counts a whole strip: thickness plus one step.
  EXPECT_NEAR(r.RestrainedNormalForce, sigma * 1000 * 0.02 * 11, 1e-6);
  EXPECT_NEAR(r.RestrainedMoment, 0, 1e-9);
  EXPECT_EQ(r.Passes, 2);
  // The free section only expands: the equivalent load is the uniform rise.
  EXPECT_NEAR(r.EquivalentMeanRise(), 100, 1e-9);
  EXPECT_NEAR(r.EquivalentGradient(), 0, 1e-9);
  EXPECT_NEAR(r.MeanExpansion, 1e-5, 1e-18);
  EXPECT_EQ(r.Output13, 0);
  EXPECT_EQ(r.Output14, 0);
  EXPECT_NEAR(r.TotalThickness, 0.2, 1e-15);
}

TEST_F(SectionTest, LinearGradientGivesItsMoment) {
  Section(20, 0.2, 30000, 1.0, 1000);
  Profiles(1);
  const double g = 500;  // °C/m, 20 °C at the middle
  for (int i = 1; i <= 21; ++i) Model().Temperatures1D[1][i] = static_cast<float>(20 + g * (Place(i) - 0.1));
  Model().ReferencePoint = 0.1;
  const SectionStressResult r = CalculateSectionStresses(1);
  // M_T = Σ E·α·1e-5·g·z·1000·dx·z over the nodes.
  double expected = 0, inertia = 0;
  for (int i = 1; i <= 21; ++i) {
    const double z = Place(i) - 0.1, dx = 0.01;
    expected += 30000 * 1e-5 * g * z * 1000 * dx * z;
    inertia += 30000 * 1000 * (dx * z * z + dx * dx * dx / 12);
  }
  EXPECT_NEAR(r.RestrainedMoment, expected, 1e-6 * expected);
  EXPECT_NEAR(r.RestrainedNormalForce, 0, 1e-6);
  EXPECT_NEAR(r.BendingStiffness, inertia, 1e-6 * inertia);
  EXPECT_NEAR(r.Curvature(), expected / inertia, 1e-9);
  // The equivalent gradient: the hotter right side gives a negative value.
  EXPECT_NEAR(r.EquivalentGradient(), -g * expected / (inertia * 1e-5 * g), 1e-6);
  EXPECT_NEAR(r.EquivalentGradient(), -g, 0.01 * g);
}

TEST_F(SectionTest, StrengthCapsTheStressAndTensileStrength) {
  Section(4, 0.1, 30000, 1.0, 20);
  Profiles(1);
  for (int i = 1; i <= 5; ++i) Model().Temperatures1D[1][i] = 220.0f;  // E·α·ΔT = 60 > 20
  CalculateSectionStresses(1);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Model().RestrainedStresses[1][i], 20);
  EXPECT_NEAR(TensileStrength(30), 0.30 * std::pow(30.0, 2.0 / 3.0), 1e-12);
  EXPECT_NEAR(TensileStrength(30), 2.896, 1e-3);
  EXPECT_NEAR(TensileStrength(70), 2.12 * std::log(8.8), 1e-12);
  EXPECT_NEAR(TensileStrength(70), 4.61, 1e-2);
}

TEST_F(SectionTest, ExpansionIntervalWithZeroValueGivesNoExpansion) {
  Section(2, 0.1, 30000, 1.0, 100);
  auto& a = Model().ExpansionTable;
  a.Count[1] = 3;
  a.Point(1, 1) = {20, 1.0};
  a.Point(1, 2) = {200, 0.0};
  a.Point(1, 3) = {400, 2.0};
  Profiles(1);
  for (int i = 1; i <= 3; ++i) Model().Temperatures1D[1][i] = 300.0f;
  CalculateSectionStresses(1);
  EXPECT_EQ(Model().RestrainedStresses[1][2], 0);
}

TEST_F(SectionTest, ExternalLoadTakesThreePasses) {
  // Heated, so that the stiffness of the first pass (the original E) differs
  // from the later ones; the third pass repeats the second.
  Section(10, 0.2, 30000, 1.0, 1000);
  auto& e = Model().EModulusTable;
  e.Count[1] = 2;
  e.Point(1, 2) = {820, 10000};
  Profiles(1);
  for (int i = 1; i <= 11; ++i) Model().Temperatures1D[1][i] = static_cast<float>(100 + 1000 * Place(i));
  Model().ExternalNormalForce = 100;
  Model().ExternalMoment = 5;
  Model().ReferencePoint = 0.1;
  const SectionStressResult r = CalculateSectionStresses(1);
  EXPECT_EQ(r.Passes, 3);
  EXPECT_EQ(r.NormalForceOffset, -100);
  EXPECT_EQ(r.MomentOffset, 5);
  Model().ExternalNormalForce = Model().ExternalMoment = 0;
  EXPECT_EQ(CalculateSectionStresses(1).Passes, 2) << "without external load";
}

// The stresses of an output time take the smallest E-modulus and strength of
// the output times up to it, whichever times were evaluated before.
TEST_F(SectionTest, CoolingNodesUseTheMinimaUpToTheirOutputTime) {
  Section(2, 0.1, 30000, 1.0, 100);
  auto& e = Model().EModulusTable;
  e.Count[1] = 2;
  e.Point(1, 1) = {20, 30000};
  e.Point(1, 2) = {820, 10000};
  Profiles(3);
  const float temps[4] = {0, 420, 620, 220};  // heating, hotter, cooling
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= 3; ++i) Model().Temperatures1D[k][i] = temps[k];
  auto stressAt = [&](int row) {
    CalculateSectionStresses(row);
    return Model().RestrainedStresses[row][2];
  };
  // E(620) = 15000 is the smallest up to row 3: σ = 15000·1e-5·200.
  const double row3Alone = stressAt(3);
  EXPECT_NEAR(row3Alone, 15000 * 1e-5 * 200, 1e-9);
  // Row 2 is not cooling; row 1 after row 2 still has its own E.
  EXPECT_NEAR(stressAt(2), 15000 * 1e-5 * 600, 1e-9);
  EXPECT_NEAR(stressAt(1), 20000 * 1e-5 * 400, 1e-9);
  // A different order gives the same results.
  ResetMinimumTrackers(Model().NodeCount + 1);
  EXPECT_NEAR(stressAt(1), 20000 * 1e-5 * 400, 1e-9);
  EXPECT_NEAR(stressAt(3), row3Alone, 1e-9);
  // Row 3 evaluated after only row 1: the minimum still includes row 2.
  ResetMinimumTrackers(Model().NodeCount + 1);
  stressAt(1);
  EXPECT_NEAR(stressAt(3), row3Alone, 1e-9);
}

TEST_F(SectionTest, SectionWithoutStiffnessIsReported) {
  Section(4, 0.1, 0.0, 1.0, 100);
  Profiles(1);
  for (int i = 1; i <= 5; ++i) Model().Temperatures1D[1][i] = 120.0f;
  const SectionStressResult r = CalculateSectionStresses(1);
  EXPECT_TRUE(r.NoStiffness);
  EXPECT_TRUE(std::isfinite(r.EquivalentMeanRise()));
  EXPECT_EQ(r.EquivalentGradient(), 0);
  EXPECT_EQ(r.Curvature(), 0);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Model().RestrainedStresses[1][i], 0);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_NE(RecordedMessages()[0].text.find("no stiffness"), std::string::npos);
  RecordedMessages().clear();
  CalculateSectionStresses(1, false);
  EXPECT_TRUE(RecordedMessages().empty()) << "callers may report it themselves";
}

TEST_F(SectionTest, LargeMeshIsEvaluatedOn4997NodesAndKeepsItsNodeCount) {
  Section(4999, 0.5, 30000, 1.0, 100);
  Profiles(1);
  for (int i = 1; i <= 5000; ++i) Model().Temperatures1D[1][i] = 120.0f;
  const SectionStressResult r = CalculateSectionStresses(1);
  EXPECT_EQ(r.NodesEvaluated, 4997);
  EXPECT_EQ(Model().NodeCount, 5000) << "the mesh's node count stays for graphs and report";
  EXPECT_EQ(Model().RestrainedStresses[1].size(), 5001u);
  EXPECT_EQ(Model().RestrainedStresses[1][4998], 0);
  EXPECT_NEAR(r.RestrainedNormalForce, 30 * 1000 * (0.5 / 4999) * 4997, 1e-6);
}

}  // namespace
}  // namespace kalorvisto
