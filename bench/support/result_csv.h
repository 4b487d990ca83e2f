#pragma once
// The 1D results as comma-separated rows for checks outside the program:
// the stored temperature profiles, the section stresses per node and the
// sums of the section evaluation with the equivalent temperature load, per
// output time. Only the benchmark writes them (--profiles, --stresses,
// --section); the program itself has no such output. Numbers use a point as
// decimal sign; a value the report shows as its no-value marker is an empty
// field.
#include <optional>
#include <ostream>
#include <vector>

#include "calc1d/section_stresses.h"

namespace kalorvisto {

// Runs the section evaluation for output times 1..OutputTimeCount in order,
// as the report does (a cooling node keeps the smallest E-modulus and
// strength met so far), without messages. Element k - 1 holds output time k.
std::vector<SectionStressResult> EvaluateSectionStressesOfAllOutputTimes();

// time_min,node,x_m,temperature_C: every stored profile.
void WriteProfileCsv(std::ostream& out);

// time_min,node,x_m,temperature_C,stress_N_mm2: the restrained stresses that
// `sections` (from EvaluateSectionStressesOfAllOutputTimes) left in the
// model, with the evaluation's own sign (the report prints them negated); a
// node beyond those evaluated has an empty stress.
void WriteStressCsv(std::ostream& out, const std::vector<SectionStressResult>& sections);

// One row per output time: the twelve sums of the evaluation under their
// names, N and M with the evaluation's own sign, then the equivalent mean
// rise and gradient as the report derives them.
void WriteSectionCsv(std::ostream& out, const std::vector<SectionStressResult>& sections);

// The equivalent load as the report prints it: N_T / ΣEAα, and −κ / ᾱ with
// κ = (EA·(M_T − M_ext) − ES·(N_T + N_ext)) / (EA·EI − ES²); nothing where
// the report prints its no-value marker.
std::optional<double> ReportedEquivalentMeanRise(const SectionStressResult& s);
std::optional<double> ReportedEquivalentGradient(const SectionStressResult& s);

}  // namespace kalorvisto
