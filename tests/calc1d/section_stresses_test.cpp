#include "calc1d/section_stresses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc1d/calc1d.h"
#include "case_name.h"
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

// A wall of two solid leaves of 0.1 m (two steps of 0.05 m each) with a
// cavity of 0.05 m between them. The cavity still holds the stress tables it
// had as a solid layer; they must count nowhere. The node ending the cavity
// is the left surface of the right leaf, so the section is the two leaves
// alone: nodes at z = 0, 0.05, 0.1 and 0.15, 0.2, 0.25, each a strip of
// 0.05 m, E = 10000 N/mm², α = 1e-5/°C, start 20 °C, z_ref = 0.
struct CavityCase {
  const char* name;
  int cavitySteps;
  bool radiationOnly;
};

class CavitySectionTest : public SectionTest, public ::testing::WithParamInterface<CavityCase> {};

TEST_P(CavitySectionTest, CavityCarriesNoStressAndTheLeavesMatchTheHandCalculation) {
  const CavityCase c = GetParam();
  ProblemModel& m = Model();
  m.LayerCount = 3;
  const double thickness[] = {0, 0.1, 0.05, 0.1};
  const int steps[] = {0, 2, c.cavitySteps, 2};
  for (int l = 1; l <= 3; ++l) {
    m.LayerThickness[l] = thickness[l];
    m.PlaceStepCount[l] = steps[l];
    m.PlaceStepSize[l] = thickness[l] / steps[l];
    m.LayerStartTemperature[l] = 20;
    m.LayerCavity[l] = l == 2;
    m.EModulusTable.Count[l] = m.ExpansionTable.Count[l] = m.StrengthTable.Count[l] = 1;
    const bool cavity = l == 2;
    m.EModulusTable.Point(l, 1) = {20, cavity ? 30000.0 : 10000.0};
    m.ExpansionTable.Point(l, 1) = {20, cavity ? 1.2 : 1.0};
    m.StrengthTable.Point(l, 1) = {20, cavity ? 5.0 : 1000.0};
  }
  m.CavityProperties.RadiationOnly[2] = c.radiationOnly;
  m.NodeCount = 1 + 2 + c.cavitySteps + 2;
  m.ReferencePoint = 0;
  m.ExternalNormalForce = m.ExternalMoment = 0;
  ResetMinimumTrackers(m.NodeCount + 1);
  Profiles(1);
  // Left leaf 120, 100, 80 °C; inside the cavity 60 °C; right leaf 40, 30, 20.
  std::vector<float>& T = m.Temperatures1D[1];
  T[1] = 120, T[2] = 100, T[3] = 80;
  for (int i = 4; i < 4 + c.cavitySteps - 1; ++i) T[i] = 60;
  T[m.NodeCount - 2] = 40, T[m.NodeCount - 1] = 30, T[m.NodeCount] = 20;

  const SectionStressResult r = CalculateSectionStresses(1);
  ASSERT_FALSE(r.NoStiffness);
  EXPECT_TRUE(RecordedMessages().empty());
  // σ = 0.1·(T − 20): 10, 8, 6 and 2, 1, 0 N/mm²; nothing inside the cavity.
  const std::vector<double>& sigma = m.RestrainedStresses[1];
  EXPECT_NEAR(sigma[1], 10, 1e-9);
  EXPECT_NEAR(sigma[3], 6, 1e-9);
  for (int i = 4; i < 4 + c.cavitySteps - 1; ++i) EXPECT_EQ(sigma[i], 0) << "node " << i;
  EXPECT_NEAR(sigma[m.NodeCount - 2], 2, 1e-6);
  // N_T = 1000·0.05·27; M_T = 1000·0.05·(8·0.05 + 6·0.1 + 2·0.15 + 1·0.2).
  EXPECT_NEAR(r.RestrainedNormalForce, 1350, 1e-6);
  EXPECT_NEAR(r.RestrainedMoment, 75, 1e-6);
  // EA = 1e7·0.05·6; ES = 1e7·0.05·0.75; EI = 1e7·(0.05·0.1375 + 6·0.05³/12).
  EXPECT_NEAR(r.AxialStiffness, 3e6, 1e-3);
  EXPECT_NEAR(r.FirstMomentStiffness, 3.75e5, 1e-4);
  EXPECT_NEAR(r.BendingStiffness, 69375, 1e-5);
  EXPECT_NEAR(r.ExpansionStiffness, 30, 1e-9);
  EXPECT_NEAR(r.MeanExpansion, 1e-5, 1e-18);
  EXPECT_NEAR(r.TotalThickness, 0.25, 1e-15);
  // ΔT = 1350 / 30; κ = (3e6·75 − 3.75e5·1350) / (3e6·69375 − 3.75e5²); g = −κ / 1e-5.
  EXPECT_NEAR(r.EquivalentMeanRise(), 45, 1e-9);
  EXPECT_NEAR(r.EquivalentGradient(), 2.8125e8 / 6.75e10 / 1e-5, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cavities, CavitySectionTest,
                         ::testing::Values(CavityCase{"radiation-only cavity of one step", 1, true},
                                           CavityCase{"conducting cavity of two steps", 2, false}),
                         [](const ::testing::TestParamInfo<CavityCase>& info) { return CaseName(info.param.name); });

}  // namespace
}  // namespace kalorvisto
