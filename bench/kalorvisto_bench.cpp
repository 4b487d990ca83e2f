// Runs the calculation of a project file as the Calculation command does,
// without windows, and prints one line per run:
//
//   kalorvisto_bench [options] PROJECT.Kalorvisto
//   kalorvisto_bench [options] --demo
//
// Options:
//   --method implicit|crank-nicolson|explicit   1D scheme (default: the file's)
//   --repeat N                                   number of runs (default 1)
//   --no-estimate                                runs without the estimate of
//                                                their error (what it costs)
//   --profiles FILE.csv                          write every stored profile of
//                                                the last run as rows
//                                                time_min,node,x_m,temperature_C
//   --stresses FILE.csv                          write the section stresses of
//                                                the last run, one row per
//                                                output time and node:
//                                                time_min,node,x_m,temperature_C,
//                                                stress_N_mm2
//   --section FILE.csv                           write the sums of the section
//                                                evaluation and the equivalent
//                                                temperature load, one row per
//                                                output time (header line names
//                                                the columns)
//   --demo                                       a fire-loaded wall built in
//                                                code instead of a file
//
// Output line per run:
//   run=R method=M nodes=N steps=S solver_ms=T wall_ms=W node_steps_per_s=X
// solver_ms is the time loop alone, wall_ms adds the section stresses of every
// output time when the project asks for them (as the report does).
//
// --stresses and --section need a project that asks for the stress
// evaluation (its E-modulus, expansion and strength tables); without it they
// are refused before the run. Stresses and the forces N_T, M_T, N_0, M_0 keep
// the evaluation's own sign, which the report prints negated. A refused
// problem (for instance an end time too large to step through) prints the
// program's message and exits with 1 before any step.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "calc1d/eurocode.h"
#include "calc1d/section_stresses.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "shell/model.h"
#include "shell/project1d.h"
#include "shell/text_table.h"
#include "support/layer_tables.h"
#include "support/read_refusal.h"
#include "support/result_csv.h"

using namespace kalorvisto;

namespace {

struct Options {
  std::string project;
  std::string method;  // empty: the project's own choice
  std::string profiles;
  std::string stresses;
  std::string section;
  int repeat = 1;
  bool demo = false;
  bool withoutEstimate = false;
};

int Usage() {
  std::fprintf(stderr,
               "usage: kalorvisto_bench [--method implicit|crank-nicolson|explicit] [--repeat N] [--no-estimate]\n"
               "                        [--profiles FILE.csv] [--stresses FILE.csv] [--section FILE.csv]\n"
               "                        (PROJECT.Kalorvisto | --demo)\n");
  return 2;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Two EN 1992-1-2 concrete layers with a radiation-only cavity, heated by the
// RWS fire on the left, 20 °C air on the right, two hours in 36000 steps.
void BuildDemoProblem() {
  ResetModel();
  ProblemModel& m = Model();
  m.Is3D = false;
  NewProblem();
  m.BoundaryConditions.resize(2);
  auto fill = [&](int l, double d) {
    m.LayerThickness[l] = d;
    m.LayerDensity[l] = 2400;
    m.LayerStartTemperature[l] = 20;
    m.LayerCavity[l] = false;
    StoreLayerTable(m.ConductivityTable, l, EurocodeTable(kEcConductivity, Aggregate::Siliceous, 0, 0, false));
    StoreLayerTable(m.HeatCapacityTable, l, EurocodeTable(kEcSpecificHeat, Aggregate::Siliceous, 0, 1.5, false));
  };
  fill(1, 0.3);
  m.LayerThickness[2] = 0.05;
  m.LayerStartTemperature[2] = 20;
  m.LayerCavity[2] = true;
  m.CavityProperties.RadiationOnly[2] = true;
  m.CavityProperties.EmissionLeft[2] = m.CavityProperties.EmissionRight[2] = 0.8;
  fill(3, 0.1);
  m.LayerCount = 3;
  auto& left = m.BoundaryConditions[0];
  left.TypeRandvoorwaarde = kLoadGas;
  left.TEMPVERLOOP = kCourseRWS;
  left.TEMPTNUL = 20;
  left.Alfa = 50;
  auto& right = m.BoundaryConditions[1];
  right.TypeRandvoorwaarde = kLoadGas;
  right.TEMPVERLOOP = kCourseConstant;
  right.ConstanteTemp = 20;
  right.TEMPTNUL = 20;
  right.Alfa = 8;
  m.EndTime = 120;
  m.TimeStepCount = 36000;
  m.OutputTimeCount = 12;
  for (int k = 1; k <= 12; ++k) m.OutputTimes[k] = 10.0 * k;
  m.StabilityParameter = 3;
}

bool WriteCsv(const std::string& file, const std::function<void(std::ostream&)>& write) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  write(out);
  return static_cast<bool>(out.flush());
}

const char* MethodName(Scheme1D s) {
  switch (s) {
    case Scheme1D::Implicit: return "implicit";
    case Scheme1D::CrankNicolson: return "crank-nicolson";
    default: return "explicit";
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    auto value = [&](std::string& into) {
      if (a + 1 >= argc) return false;
      into = argv[++a];
      return true;
    };
    if (arg == "--method") {
      if (!value(o.method)) return Usage();
    } else if (arg == "--repeat") {
      std::string n;
      if (!value(n)) return Usage();
      o.repeat = std::atoi(n.c_str());
      if (o.repeat < 1) return Usage();
    } else if (arg == "--no-estimate") {
      o.withoutEstimate = true;
    } else if (arg == "--profiles") {
      if (!value(o.profiles)) return Usage();
    } else if (arg == "--stresses") {
      if (!value(o.stresses)) return Usage();
    } else if (arg == "--section") {
      if (!value(o.section)) return Usage();
    } else if (arg == "--demo") {
      o.demo = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      o.project = arg;
    }
  }
  if (o.demo == !o.project.empty()) return Usage();
  SetLanguage(false);
  // Messages go to the standard error stream instead of a window.
  const auto printMessages = [](const std::string& msg, MsgKind, unsigned) {
    std::fprintf(stderr, "message: %s\n", msg.c_str());
    return static_cast<int>(mrOK);
  };
  SetMessageBoxPresenter(printMessages);

  if (EndsWith(o.project, ".Kalorvisto3D")) {
    // 3D project files: the 3D calculation adds its runs here, with
    // --method explicit|lod|douglas-gunn and profile rows
    // time_min,node,x_m,y_m,z_m,temperature_C.
    std::fprintf(stderr, "3D project files are not handled yet\n");
    return 2;
  }

  if (o.demo) {
    BuildDemoProblem();
  } else {
    ResetModel();
    // The read's messages are kept, so that a refusal is told on the line
    // that says the project cannot be read.
    SetMessageBoxPresenter({});
    RecordedMessages().clear();
    LoadProject1D(o.project);
    SetMessageBoxPresenter(printMessages);
    if (Model().OperationFailed || Model().ReadFailed) {
      std::fprintf(stderr, "cannot read %s: %s\n", o.project.c_str(), ReadRefusal().c_str());
      return 1;
    }
    for (const auto& msg : RecordedMessages()) std::fprintf(stderr, "message: %s\n", msg.text.c_str());
  }

  Scheme1D scheme = ChosenScheme1D();
  if (o.method == "implicit") scheme = Scheme1D::Implicit;
  else if (o.method == "crank-nicolson") scheme = Scheme1D::CrankNicolson;
  else if (o.method == "explicit") scheme = Scheme1D::Explicit;
  else if (!o.method.empty()) return Usage();
  // The chosen scheme is also the model's choice, as the control-quantities
  // form would set it.
  Model().Explicit1D = scheme == Scheme1D::Explicit;
  Model().CrankNicolson1D = scheme == Scheme1D::CrankNicolson;

  const bool wantsStresses = !o.stresses.empty() || !o.section.empty();
  if (wantsStresses && !Model().StressAnalysis) {
    std::fprintf(stderr, "the project asks for no stress evaluation: --stresses and --section need it\n");
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  std::vector<SectionStressResult> sections;
  for (int run = 1; run <= o.repeat; ++run) {
    const auto t0 = Clock::now();
    CalculateTemperatures1D(scheme, NullProgress(), !o.withoutEstimate);
    const auto t1 = Clock::now();
    ProblemModel& m = Model();
    if (m.StopRequested) {
      std::fprintf(stderr, "run %d stopped\n", run);
      return 1;
    }
    if (m.StressAnalysis) sections = EvaluateSectionStressesOfAllOutputTimes();
    const auto t2 = Clock::now();
    const double solverMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double wallMs = std::chrono::duration<double, std::milli>(t2 - t0).count();
    const double nodeSteps = static_cast<double>(m.NodeCount) * m.StoredProfileCount;
    std::printf("run=%d method=%s nodes=%d steps=%d solver_ms=%.3f wall_ms=%.3f node_steps_per_s=%.4g\n", run,
                MethodName(scheme), m.NodeCount, m.StoredProfileCount, solverMs, wallMs,
                solverMs > 0 ? nodeSteps / (solverMs / 1000.0) : 0.0);
    if (!o.withoutEstimate) {
      // The line the scripts read; an estimate that could not be made reads "none".
      if (m.ErrorEstimate1D.Valid)
        std::printf("estimated largest error: %.2f C\n", m.ErrorEstimate1D.Largest);
      else
        std::printf("estimated largest error: none\n");
    }
  }
  const struct {
    const std::string& file;
    std::function<void(std::ostream&)> write;
  } outputs[] = {
      {o.profiles, [](std::ostream& out) { WriteProfileCsv(out); }},
      {o.stresses, [&](std::ostream& out) { WriteStressCsv(out, sections); }},
      {o.section, [&](std::ostream& out) { WriteSectionCsv(out, sections); }},
  };
  for (const auto& w : outputs) {
    if (w.file.empty()) continue;
    if (!WriteCsv(w.file, w.write)) {
      std::fprintf(stderr, "cannot write %s\n", w.file.c_str());
      return 1;
    }
  }
  return 0;
}
