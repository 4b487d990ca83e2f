// Reads arbitrary bytes as a 1D project and, where they make one, calculates
// it with the scheme it chooses (for an implicit run Crank-Nicolson or not by
// the input's length, which the file does not hold) and the section stresses
// of every stored row, with the end time and the step count kept small:
// every input then ends well within the fuzzer's time limit per input unless
// a loop of the set-up, the time loop or the stresses fails to end. A run
// that was not stopped must have stored every output row.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "calc1d/explicit_stability.h"
#include "calc1d/section_stresses.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "shell/model.h"
#include "shell/project1d.h"

namespace {

constexpr int kMaxSteps = 200;
constexpr double kMaxEndMinutes = 120;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kalorvisto;
  RecordedMessages().clear();
  ResetModel();
  LoadProject1DFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  ProblemModel& m = Model();
  if (m.ReadFailed || m.OperationFailed) return 0;

  // The file does not hold the Crank-Nicolson choice: the input's length
  // decides it for an implicit run, so that all three schemes are fuzzed.
  if (!m.Explicit1D) m.CrankNicolson1D = size % 2 == 0;
  // Small caps; input the checks refuse stays as it is, so that the
  // refusals run too. Fewer steps make the mesh coarser as well.
  if (m.TimeStepCount > kMaxSteps) m.TimeStepCount = kMaxSteps;
  if (std::isfinite(m.EndTime) && m.EndTime > kMaxEndMinutes) {
    const double f = kMaxEndMinutes / m.EndTime;
    m.EndTime *= f;
    for (int r = 1; r <= std::min(m.OutputTimeCount, kMaxOutputTimes); ++r) m.OutputTimes[r] *= f;
  }
  // The explicit scheme refuses a mesh that is not stable for the steps.
  if (ChosenScheme1D() == Scheme1D::Explicit && m.TimeStepCount >= 1) {
    const ExplicitStability s = CheckExplicitStability(m.TimeStepCount);
    if (s.unstableLayer != 0 && s.stableSteps > 0 && s.stableSteps <= kMaxSteps) m.TimeStepCount = s.stableSteps;
  }

  CalculateTemperatures1D(NullProgress());
  if (m.StopRequested) return 0;
  if (m.Temperatures1D.size() < static_cast<size_t>(m.OutputTimeCount) + 1) std::abort();
  if (m.StressAnalysis)
    for (int row = 1; row <= m.OutputTimeCount; ++row) (void)CalculateSectionStresses(row, false);
  return 0;
}
