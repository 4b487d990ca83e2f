// Reads arbitrary bytes as a 3D project and, where they make one, calculates
// it as the calculation command does (the mesh generated from its blocks),
// with the mesh, the end time and the step count kept small: every input then
// ends well within the fuzzer's time limit per input unless a loop of the
// set-up or of a scheme fails to end. A run that finishes must hold numbers
// in range in every result row.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calc3d/calc3d.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "shell/model.h"
#include "shell/project3d.h"
#include "small_mesh_input.h"

namespace {

constexpr int64_t kMaxNodes = 4096;
constexpr int64_t kNodeSteps = 100000;  // nodes times steps of one input
constexpr int kMaxSteps = 64;
constexpr double kMaxEndMinutes = 60;

// Multiplies every output time by f.
void ScaleOutputTimes(kalorvisto::ProblemModel& m, double f) {
  for (int r = 1; r <= m.OutputTimeCount; ++r) m.OutputTimes[r] *= f;
}

bool OutputCountUsable(const kalorvisto::ProblemModel& m) {
  return m.OutputTimeCount >= 1 && m.OutputTimeCount <= kalorvisto::kMaxOutputTimes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kalorvisto;
  SetCalculationThreads3D(1);
  RecordedMessages().clear();
  int64_t nodes = 0;
  if (!fuzz::ReadSmallMesh(data, size, kMaxNodes, nodes)) return 0;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;

  // Small caps; input the checks refuse (no steps, no output times) stays
  // as it is, so that the refusals run too.
  const int steps = static_cast<int>(std::clamp<int64_t>(kNodeSteps / nodes, 1, kMaxSteps));
  if (m.TimeStepCount > steps) m.TimeStepCount = steps;
  if (OutputCountUsable(m)) {
    const double end = m.OutputTimes[m.OutputTimeCount];
    if (std::isfinite(end) && end > kMaxEndMinutes) ScaleOutputTimes(m, kMaxEndMinutes / end);
  }
  // The explicit scheme refuses a step above its stability limit: the end
  // time is shortened until the capped steps are stable, once the rest of
  // the input passes the checks.
  if (m.CalculationMethod == kMethodExplicit3D && m.TimeStepCount >= 1 && OutputCountUsable(m)) {
    m.CalculationMethod = kMethodLOD;
    const bool usable = CheckRunInput3D();
    m.CalculationMethod = kMethodExplicit3D;
    RecordedMessages().clear();
    const int stable = usable ? StableExplicitTimeStepCount3D() : 0;
    if (stable > m.TimeStepCount) ScaleOutputTimes(m, 0.99 * m.TimeStepCount / stable);
  }

  CalculateTemperatures3D(d.TN3D, NullProgress());
  if (m.ResultsValid == m.StopRequested) std::abort();  // one outcome, and only one
  if (m.ResultsValid) {
    if (d.TN3D.size() != static_cast<size_t>(m.OutputTimeCount) + 1) std::abort();
    for (const auto& row : d.TN3D) {
      if (row.size() != static_cast<size_t>(nodes) + 1) std::abort();
      for (int64_t p = 1; p <= nodes; ++p)
        if (!(row[p] >= -273.15 && row[p] <= 10000.0)) std::abort();
    }
  }
  return 0;
}
