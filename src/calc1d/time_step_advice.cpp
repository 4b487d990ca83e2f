#include "calc1d/time_step_advice.h"

#include <algorithm>
#include <cmath>

#include "shell/model.h"

namespace kalorvisto {

TimeStepAdviceResult TimeStepAdvice() {
  ProblemModel& m = Model();
  TimeStepAdviceResult r;
  const int count = std::clamp(m.OutputTimeCount, 1, kMaxOutputTimes);
  const double tLast = m.OutputTimes[count];
  if (!m.Explicit1D) {
    // Counted in doubles: a long last output time would overflow an int;
    // no run takes more steps than the largest allowed count.
    const double steps = std::nearbyint(tLast * 60.0) * (m.Is3D ? 2 : 5);
    r.Steps = steps <= 25000000.0 ? static_cast<int>(std::max(0.0, steps)) : 25000000;
    return r;
  }
  const int n0 = m.TimeStepCount > 0 ? m.TimeStepCount : 1000;
  m.TimeStep = m.EndTime / n0 * 60.0;
  const double M = m.StabilityParameter;
  const int L = std::clamp(m.LayerCount, 1, kMaxLayers);
  for (int l = 1; l <= L; ++l) {
    m.LayerDiffusivity[l] =
        m.ConductivityTable.Point(l, 1).V / m.LayerDensity[l] / m.HeatCapacityTable.Point(l, 1).V;
    m.MinPlaceStep = std::sqrt(M * m.LayerDiffusivity[l] * m.TimeStep);
    if (m.LayerCavity[l] && m.CavityProperties.RadiationOnly[l]) {
      m.PlaceStepCount[l] = 1;
      m.PlaceStepSize[l] = m.LayerThickness[l];
      continue;
    }
    const double d = m.LayerThickness[l];
    double q = d / m.MinPlaceStep;
    if (!(q < 1e8)) q = 1e8;
    double n = std::max(1.0, std::trunc(q));
    double dx = d / n;
    n = std::max(1.0, std::nearbyint(d / dx));
    m.PlaceStepCount[l] = static_cast<int>(n);
    m.PlaceStepSize[l] = d / n;
  }
  long long nodes = 1;
  for (int l = 1; l <= L; ++l) nodes += m.PlaceStepCount[l];
  m.NodeCount = static_cast<int>(std::min<long long>(nodes, kMaxNodes1D));
  // The largest stable step over the nodes that the limit keeps.
  double largest = 1e10;
  int firstNode = 1;
  for (int l = 1; l <= L && firstNode <= m.NodeCount; ++l) {
    const int lastNode = firstNode + m.PlaceStepCount[l] - (l == 1 ? 0 : 1);
    const double a = m.LayerDiffusivity[l];
    if (a > 0.0) largest = std::min(largest, m.PlaceStepSize[l] * m.PlaceStepSize[l] / M / a);
    firstNode = lastNode + 1;
  }
  const double n = std::nearbyint(tLast * 60.0 / largest);
  if (!(n <= 25000000.0)) {
    r.Fout = true;
    r.Steps = 25000000;
  } else {
    r.Steps = static_cast<int>(n);
  }
  return r;
}

OutputTimeGeneration GenerateOutputTimes(double total, double step) {
  OutputTimeGeneration g;
  if (!(step > 0)) g.errors |= static_cast<unsigned>(OutputTimeGenerationError::StepNotPositive);
  if (!(total > 0)) g.errors |= static_cast<unsigned>(OutputTimeGenerationError::TotalNotPositive);
  if (step > total) g.errors |= static_cast<unsigned>(OutputTimeGenerationError::StepAboveTotal);
  if (g.errors) return g;
  double count = std::nearbyint(total / step);
  if (!(count <= kMaxOutputTimes)) {  // also a quotient that is no number
    count = kMaxOutputTimes;
    g.limited = true;
  }
  double t = 0.0;
  for (int i = 1; i <= static_cast<int>(count); ++i) {
    t += step;
    g.times.push_back(t);
  }
  return g;
}

void ApplyOutputTimes(const std::vector<double>& times) {
  ProblemModel& m = Model();
  const int n = std::min<int>(static_cast<int>(times.size()), kMaxOutputTimes);
  if (n < 1) return;
  m.OutputTimeCount = n;
  for (int i = 1; i <= n; ++i) m.OutputTimes[i] = times[i - 1];
  m.ResultsValid = false;
}

}  // namespace kalorvisto
