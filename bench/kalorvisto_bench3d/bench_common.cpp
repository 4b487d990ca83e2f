/*
 * Fills the one shared problem model with a meshed 3D problem, read from a file or built in code,
 * and runs the temperature calculation on it. The functions pass nothing but success or failure to
 * each other: project data, mesh and result rows all stay in Model(). A problem must therefore be
 * prepared before CalculateReadProject is called. The number parsers fail silently, so their
 * callers print the usage text.
 */
#include "bench_common.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "calc3d/calc3d.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/project3d.h"
#include "support/read_refusal.h"

namespace kalorvisto::bench3d {

bool ParseWholeNumber(const std::string& text, long lo, long hi, int& into) {
  // strtol reads empty text as 0 and stops at its end, which would pass wherever lo is 0.
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  into = static_cast<int>(v);
  return true;
}

// Splits at the first x, so "800x600x2" fails on the height "600x2". The width may already be
// stored when the height is refused.
bool ParseCanvasSize(const std::string& text, int maxSide, int& width, int& height) {
  const auto x = text.find('x');
  return x != std::string::npos && ParseWholeNumber(text.substr(0, x), 16, maxSide, width) &&
         ParseWholeNumber(text.substr(x + 1), 16, maxSide, height);
}

bool ReadProjectWithMesh(const std::string& project) {
  ResetModel();
  ProblemModel& m = Model();
  // CalculateReadProject prints the whole list on failure, so messages from before this read must
  // go.
  RecordedMessages().clear();
  LoadProject3D(project);
  if (m.OperationFailed || m.ReadFailed) {
    std::fprintf(stderr, "cannot read %s: %s\n", project.c_str(), ReadRefusal().c_str());
    return false;
  }
  bool failed = false;
  GenerateGrid(m.Data3D, -1, failed);
  if (failed) {
    std::fprintf(stderr, "%s: the mesh blocks make no mesh\n", project.c_str());
    return false;
  }
  return true;
}

// Does not reset the model itself; callers run ResetModel first.
bool BuildDemoBlock(int n, int steps, double minutes) {
  ProblemModel& m = Model();
  m.Is3D = true;
  NewProblem();
  InitBoundaryConditions(true);
  TData3D& d = m.Data3D;
  d.AantalBlokkenXRichting = d.AantalBlokkenYRichting = d.AantalBlokkenZRichting = 1;
  d.BlokXCoord = d.BlokYCoord = d.BlokZCoord = {0.2};
  // n nodes a side lie on n - 1 divisions.
  d.NXBlok = d.NYBlok = d.NZBlok = {n - 1};
  d.NCategorien = 1;
  // Materials and table pairs count from 1, so entry 0 is an empty filler. LabdaN and SWN must
  // match the number of real pairs, here 3 and 4.
  d.Labda = {{}, {{}, {20, 1.95}, {500, 1.2}, {1200, 0.6}}};
  d.SW = {{}, {{}, {20, 900}, {100, 900}, {200, 1000}, {400, 1100}}};
  d.LabdaN = {0, 3};
  d.SWN = {0, 4};
  d.SM = {0, 2300};
  d.StartTemp = {0, 20};
  bool failed = false;
  // Widened before multiplying, as n = 2000 already gives 8e9 nodes, too many for a 32-bit int.
  const int64_t nodes = int64_t{n} * n * n;
  if (nodes > kMaxNodes3D) {
    int largest = 1;
    while (int64_t{largest + 1} * (largest + 1) * (largest + 1) <= kMaxNodes3D) ++largest;
    std::fprintf(stderr,
                 "--demo-block %d: %d x %d x %d = %lld nodes, more than the 3D node limit of %lld nodes "
                 "(the largest demo block is %d)\n",
                 n, n, n, n, static_cast<long long>(nodes), static_cast<long long>(kMaxNodes3D), largest);
    return false;
  }
  GenerateGrid(d, 1, failed);
  if (failed) {
    std::fprintf(stderr, "the mesh of %d x %d x %d nodes cannot be made\n", n, n, n);
    return false;
  }
  for (int f = 0; f < 6; ++f) {
    TTempRandvoorwaarden& r = m.BoundaryConditions[f];
    r.VirtueleRand = false;
    r.DirectOpgelegdeTemp = false;
    r.TypeRandvoorwaarde = kLoadGas;
    r.TEMPTNUL = 20;
    if (f == 0) {
      r.TEMPVERLOOP = kCourseISO834;
      r.IsoQDUUR = 1e6;
      r.Alfa = 25;
    } else {
      r.TEMPVERLOOP = kCourseConstant;
      r.ConstanteTemp = 20;
      r.Alfa = 4;
    }
  }
  m.TimeStepCount = steps;
  m.OutputTimeCount = 1;
  m.OutputTimes[1] = minutes;
  // An end time for which the explicit scheme is stable with `steps` steps.
  const int needed = StableExplicitTimeStepCount3D();
  // With 20 steps, 1 minute and 40 steps needed, the end time becomes 0.475 minutes, so each step
  // is 5 % shorter than the limit.
  if (needed > steps) m.OutputTimes[1] = 0.95 * minutes * steps / needed;
  return true;
}

bool ProjectOrDemoBlock(const std::string& project, int demo, int steps) {
  if (demo <= 0) return ReadProjectWithMesh(project);
  ResetModel();
  return BuildDemoBlock(demo, steps);
}

bool CalculateReadProject() {
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  // The run sizes and writes every row itself.
  CalculateTemperatures3D(d.TN3D, NullProgress());
  if (!m.ResultsValid) {
    for (const auto& msg : RecordedMessages()) std::fprintf(stderr, "%s\n", msg.text.c_str());
    return false;
  }
  return true;
}

}  // namespace kalorvisto::bench3d
