/*
 * Turns the one-dimensional results held in the global model into three comma-separated tables:
 * temperatures per node, stresses per node and totals per section. The section results are
 * evaluated first and handed to the stress and section writers, which pair them with output times
 * by position. The stress writer takes the node stresses themselves from the model, so both must
 * come from the same calculation.
 */
#include "support/result_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "calc1d/calc1d.h"
#include "shell/model.h"

namespace kalorvisto {
namespace {

std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

std::string Field(const std::optional<double>& v) { return v ? Num(*v) : std::string(); }

// An empty result stands for a zero denominator or a quotient that is not finite, such as 1e300 /
// 1e-300; Field then leaves the column blank.
std::optional<double> Quotient(double numerator, double denominator) {
  if (denominator == 0) return std::nullopt;
  const double q = numerator / denominator;
  if (!std::isfinite(q)) return std::nullopt;
  return q;
}

// The output times whose profile row exists.
int StoredOutputTimes() {
  const ProblemModel& m = Model();
  // Row 0 is not counted: 5 rows give at most 4 output times. An empty table gives -1, which the
  // max below raises to 0.
  const int rows = static_cast<int>(m.Temperatures1D.size()) - 1;
  return std::max(0, std::min(m.OutputTimeCount, rows));
}

// A node beyond the end of its row reads as 0, not as blank. k is not checked, so callers keep it
// within StoredOutputTimes().
float ProfileValue(int k, int i) {
  const auto& row = Model().Temperatures1D[k];
  return i < static_cast<int>(row.size()) ? row[i] : 0.0f;
}

}  // namespace

std::vector<SectionStressResult> EvaluateSectionStressesOfAllOutputTimes() {
  std::vector<SectionStressResult> all;
  const int count = StoredOutputTimes();
  // Output time k lands at index k - 1, the offset both writers rely on.
  for (int k = 1; k <= count; ++k) all.push_back(CalculateSectionStresses(k, false));
  return all;
}

std::optional<double> ReportedEquivalentMeanRise(const SectionStressResult& s) {
  return Quotient(s.RestrainedNormalForce, s.ExpansionStiffness);
}

// Solves the two coupled stiffness equations for the curvature, then divides by the mean expansion
// and flips the sign. With EA 2, ES 1, EI 3, moment 5, force 4 and no external loads: (10 - 4) /
// (6 - 1) = 1.2; a mean expansion of 0.1 gives -12.
std::optional<double> ReportedEquivalentGradient(const SectionStressResult& s) {
  const ProblemModel& m = Model();
  const double ea = s.AxialStiffness, es = s.FirstMomentStiffness, ei = s.BendingStiffness;
  const double numerator = ea * (s.RestrainedMoment - m.ExternalMoment) - es * (s.RestrainedNormalForce + m.ExternalNormalForce);
  const double denominator = ea * ei - es * es;
  if (denominator == 0 || s.MeanExpansion == 0) return std::nullopt;
  return Quotient(-(numerator / denominator), s.MeanExpansion);
}

void WriteProfileCsv(std::ostream& out) {
  const ProblemModel& m = Model();
  const std::vector<double> x = NodePlaces1D();
  out << "time_min,node,x_m,temperature_C\n";
  const int count = StoredOutputTimes();
  char line[128];
  for (int k = 1; k <= count; ++k) {
    for (int i = 1; i <= m.NodeCount; ++i) {
      std::snprintf(line, sizeof line, "%.6g,%d,%.9g,%.6g\n", m.OutputTimes[k], i, x[i], ProfileValue(k, i));
      out << line;
    }
  }
}

void WriteStressCsv(std::ostream& out, const std::vector<SectionStressResult>& sections) {
  const ProblemModel& m = Model();
  const std::vector<double> x = NodePlaces1D();
  out << "time_min,node,x_m,temperature_C,stress_N_mm2\n";
  const int count = std::min(StoredOutputTimes(), static_cast<int>(sections.size()));
  for (int k = 1; k <= count; ++k) {
    const int evaluated = sections[k - 1].NodesEvaluated;
    const std::vector<double>* stresses =
        k < static_cast<int>(m.RestrainedStresses.size()) ? &m.RestrainedStresses[k] : nullptr;
    for (int i = 1; i <= m.NodeCount; ++i) {
      out << Num(m.OutputTimes[k]) << ',' << i << ',' << Num(x[i]) << ',' << Num(ProfileValue(k, i)) << ',';
      // The comma before this column is already written, so a node without a stress keeps its five
      // columns: with 3 of 5 nodes evaluated, rows 4 and 5 end in a comma.
      if (stresses && i <= evaluated && i < static_cast<int>(stresses->size())) out << Num((*stresses)[i]);
      out << '\n';
    }
  }
}

void WriteSectionCsv(std::ostream& out, const std::vector<SectionStressResult>& sections) {
  const ProblemModel& m = Model();
  out << "time_min,total_thickness_m,N_b_kN,M_b_kNm,mean_alpha_per_C,sum_EA_alpha_kN_per_C,N_T_kN,M_T_kNm,"
         "N_0_kN,M_0_kNm,EA_kN,ES_kNm,EI_kNm2,dT_mean_C,dT_gradient_C_per_m\n";
  const int count = std::min(StoredOutputTimes(), static_cast<int>(sections.size()));
  for (int k = 1; k <= count; ++k) {
    const SectionStressResult& s = sections[k - 1];
    // The order must match the header: these twelve values follow the time, and the two derived
    // columns close the row.
    const double values[] = {s.TotalThickness,
                             s.NormalForceOffset,
                             s.MomentOffset,
                             s.MeanExpansion,
                             s.ExpansionStiffness,
                             s.RestrainedNormalForce,
                             s.RestrainedMoment,
                             s.RestrainedNormalForceInitialE,
                             s.RestrainedMomentInitialE,
                             s.AxialStiffness,
                             s.FirstMomentStiffness,
                             s.BendingStiffness};
    out << Num(m.OutputTimes[k]);
    for (double v : values) out << ',' << Num(v);
    out << ',' << Field(ReportedEquivalentMeanRise(s)) << ',' << Field(ReportedEquivalentGradient(s)) << '\n';
  }
}

}  // namespace kalorvisto
