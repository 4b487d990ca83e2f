// The comma-separated results of the benchmark program against the model they
// come from: a fire-loaded concrete wall with the stress evaluation.
#include "calc1d/calculation1d.h"
#include "support/result_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calc1d_fixture.h"
#include "calc1d/eurocode.h"
#include "platform/progress.h"
#include "support/layer_tables.h"

namespace kalorvisto::test {
namespace {

// Splits the text at line ends and commas, with no handling of quotes. An empty line still gives a
// row, one without fields, while a line end that closes the text adds none.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream l(line);
    while (std::getline(l, field, ',')) fields.push_back(field);
    // getline yields nothing after a closing comma, so "1,2," would give two fields. The third,
    // empty one is added here, which keeps the column count right when the last value is missing.
    if (!line.empty() && line.back() == ',') fields.push_back("");
    rows.push_back(fields);
  }
  return rows;
}

// The tests call SetUpWall themselves, so a test that needs no wall can fill the model by hand.
class ResultCsvTest : public Calc1DTest {
 protected:
  // 0.2 m of EN 1992-1-2 concrete, ISO 834 on the left for an hour, with the
  // five tables and an external normal force and moment.
  void SetUpWall() {
    ProblemModel& m = Model();
    SetLayer(1, 0.2, 2400, 1, 1, 20);
    StoreLayerTable(m.ConductivityTable, 1, EurocodeTable(kEcConductivity, Aggregate::Siliceous, 0, 0, false));
    StoreLayerTable(m.HeatCapacityTable, 1, EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 0, 1.5, false));
    StoreLayerTable(m.EModulusTable, 1, EurocodeTable(kEcEModulus, Aggregate::Siliceous, 30, 0, false));
    StoreLayerTable(m.ExpansionTable, 1, EurocodeTable(kEcExpansion, Aggregate::Siliceous, 0, 0, false));
    StoreLayerTable(m.StrengthTable, 1, EurocodeTable(kEcStrength, Aggregate::Siliceous, 30, 0, false));
    m.LayerCount = 1;
    auto& left = m.BoundaryConditions[0];
    left.TEMPVERLOOP = kCourseISO834;
    left.IsoQDUUR = 60;
    left.Alfa = 25;
    m.BoundaryConditions[1].Alfa = 8;
    // 60 minutes in 3600 steps gives a step of 1 s, with three output times.
    SetControl(60, 3600, 3);
    m.StressAnalysis = true;
    m.ReferencePoint = 0.1;
    m.ExternalNormalForce = 200;
    m.ExternalMoment = 15;
  }
};

// Runs the wall once, evaluates the sections from the model, then reads both texts back and
// compares them with the model and the evaluation field by field.
TEST_F(ResultCsvTest, StressAndSectionRowsMatchTheEvaluation) {
  SetUpWall();
  SetMethod(Scheme1D::Implicit);
  CalculateTemperatures1D(NullProgress());
  // A run that is refused sets StopRequested, and then there would be no profiles to compare.
  ASSERT_FALSE(Model().StopRequested);
  const std::vector<SectionStressResult> sections = EvaluateSectionStressesOfAllOutputTimes();
  ASSERT_EQ(sections.size(), 3u);
  const ProblemModel& m = Model();
  const int n = m.NodeCount;

  std::ostringstream stressText, sectionText;
  WriteStressCsv(stressText, sections);
  WriteSectionCsv(sectionText, sections);

  const auto stress = Rows(stressText.str());
  // One header and n rows for each of the three output times. The row indices below rely on this
  // count, hence the ASSERT.
  ASSERT_EQ(stress.size(), 1u + 3u * n);
  EXPECT_EQ(stressText.str().substr(0, stressText.str().find('\n')), "time_min,node,x_m,temperature_C,stress_N_mm2");
  const std::vector<double> x = NodePlaces1D();
  for (int k = 1; k <= 3; ++k) {
    // N_T is the sum of 1000·σ·Δx over the strips of the nodes, so the rows
    // carry the evaluation's sign and every node.
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
      // Row 0 is the header, so node 1 of the second output time stands in row n + 1.
      const auto& r = stress[(k - 1) * n + i];
      ASSERT_EQ(r.size(), 5u);
      EXPECT_DOUBLE_EQ(std::stod(r[0]), m.OutputTimes[k]);
      EXPECT_EQ(std::stoi(r[1]), i);
      EXPECT_NEAR(std::stod(r[2]), x[i], 1e-9);
      EXPECT_NEAR(std::stod(r[3]), m.Temperatures1D[k][i], 1e-4);
      // The tolerance is relative for large stresses and absolute near zero: 1e-6 at 0 N/mm², 1e-5
      // at 9 N/mm².
      EXPECT_NEAR(std::stod(r[4]), m.RestrainedStresses[k][i], 1e-6 * (1 + std::fabs(m.RestrainedStresses[k][i])));
      sum += std::stod(r[4]);
    }
    // The comparisons above would also pass if the stresses were zero on both sides; this rules
    // that out.
    EXPECT_GT(std::fabs(sum), 0.0) << "the heated wall is stressed at output " << k;
  }

  const auto section = Rows(sectionText.str());
  ASSERT_EQ(section.size(), 4u);
  const std::vector<std::string> names = {
      "time_min", "total_thickness_m", "N_b_kN", "M_b_kNm", "mean_alpha_per_C", "sum_EA_alpha_kN_per_C",
      "N_T_kN", "M_T_kNm", "N_0_kN", "M_0_kNm", "EA_kN", "ES_kNm", "EI_kNm2", "dT_mean_C", "dT_gradient_C_per_m"};
  EXPECT_EQ(section[0], names);
  for (int k = 1; k <= 3; ++k) {
    const auto& r = section[k];
    // Output times count from 1 in the model, the evaluated sections from 0.
    const SectionStressResult& s = sections[k - 1];
    ASSERT_EQ(r.size(), names.size());
    // The normal force entered as 200 is expected with its sign reversed, the moment of 15
    // unchanged. These 13 values cover columns 0 to 12; the two equivalent loads follow
    // separately.
    const double expected[] = {m.OutputTimes[k], 0.2, -200, 15, s.MeanExpansion, s.ExpansionStiffness,
                               s.RestrainedNormalForce, s.RestrainedMoment, s.RestrainedNormalForceInitialE,
                               s.RestrainedMomentInitialE, s.AxialStiffness, s.FirstMomentStiffness,
                               s.BendingStiffness};
    for (size_t c = 0; c < std::size(expected); ++c)
      EXPECT_NEAR(std::stod(r[c]), expected[c], 1e-8 * (1 + std::fabs(expected[c]))) << names[c] << " output " << k;
    // The equivalent load of the report: N_T / ΣEAα and −κ / ᾱ, here also
    // what the graphs derive.
    EXPECT_NEAR(std::stod(r[13]), s.EquivalentMeanRise(), 1e-7 * (1 + std::fabs(s.EquivalentMeanRise())));
    EXPECT_NEAR(std::stod(r[14]), s.EquivalentGradient(), 1e-7 * (1 + std::fabs(s.EquivalentGradient())));
    EXPECT_GT(std::stod(r[13]), 0.0) << "the wall warms on average";
  }
}

// Where the report prints its no-value marker the field is empty.
TEST_F(ResultCsvTest, EquivalentLoadWithoutStiffnessIsEmpty) {
  // The stiffnesses stay unset. The force and the mean expansion are given non-zero values, so
  // that a missing result comes from the stiffness and not from a zero ᾱ.
  SectionStressResult s;
  s.RestrainedNormalForce = 10;
  s.MeanExpansion = 1e-5;
  EXPECT_FALSE(ReportedEquivalentMeanRise(s).has_value());
  EXPECT_FALSE(ReportedEquivalentGradient(s).has_value());
  Model().OutputTimeCount = 1;
  Model().OutputTimes[1] = 30;
  Model().NodeCount = 3;
  // Outputs and nodes count from 1, so one output time with three nodes takes 2 rows of 4 values.
  Model().Temperatures1D.assign(2, std::vector<float>(4, 20.0f));
  std::ostringstream text;
  WriteSectionCsv(text, {s});
  const auto rows = Rows(text.str());
  ASSERT_EQ(rows.size(), 2u);
  // The row ends in two commas; the fifteenth field is the one Rows adds after the last of them.
  ASSERT_EQ(rows[1].size(), 15u);
  EXPECT_EQ(rows[1][13], "");
  EXPECT_EQ(rows[1][14], "");
}


}  // namespace
}  // namespace kalorvisto::test
