/*
 * Takes what the user typed or chose for the control quantities into the shared Model(), with
 * clamping or a message box for values out of range. Several functions hold a ResultsFollowRun
 * guard, which compares the run quantities at its start and end and drops ResultsValid on a
 * difference; StoreOutputTimes clears that flag outright. After a change of the output times or
 * their count, FollowEndTime has to run so that EndTime matches the last time in use.
 * CheckControlQuantitiesForOk must pass before ApplyControlOk, which loops up to the output-time
 * count without testing it.
 */
#include "input/control_logic.h"

#include <algorithm>
#include <cmath>

#include "calc1d/texts_calc1d.h"
#include "calc3d/calc3d.h"
#include "input/field_value.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

void ShowError(const std::string& text) { ShowMessageBox(text, MsgKind::Error, MbOK); }

// The integer value of a field's text after its integer characters, -1 when
// it holds no digit.
long long IntegerOf(const std::string& text) {
  std::string s = text;
  StripToIntegerChars(s);
  if (s.find_first_of("0123456789") == std::string::npos) return -1;
  const double v = TextToNumber(s);
  // Capped before the cast, because converting a double beyond the range of long long is
  // undefined; 2e9 still lies above every limit the callers compare with.
  return v > 2e9 ? 2000000000LL : static_cast<long long>(v);
}

// Clears ResultsValid when the quantities of the run differ, however the
// scope is left, from what they were when it began.
class ResultsFollowRun {
 public:
  ResultsFollowRun() : before_(CurrentRunQuantities()) {}
  // Runs on early returns too, so a refused entry that leaves the model as it was keeps the
  // results valid.
  ~ResultsFollowRun() {
    if (!(CurrentRunQuantities() == before_)) Model().ResultsValid = false;
  }
  ResultsFollowRun(const ResultsFollowRun&) = delete;
  ResultsFollowRun& operator=(const ResultsFollowRun&) = delete;

 private:
  RunQuantities before_;
};

}  // namespace

RunQuantities CurrentRunQuantities() {
  RunQuantities q = Model();
  const int n = std::clamp(q.OutputTimeCount, 0, kMaxOutputTimes);
  q.OutputTimes[0] = 0;  // the times count from 1
  // With a count of 3, entries 4 and up are zeroed in this copy, so a leftover time there cannot
  // make two equal runs differ; the model keeps it.
  for (int i = n + 1; i <= kMaxOutputTimes; ++i) q.OutputTimes[i] = 0;
  return q;
}

void FollowEndTime() {
  ProblemModel& m = Model();
  // For a count outside the range there is no last time to read, and EndTime keeps its value.
  if (m.OutputTimeCount >= 1 && m.OutputTimeCount <= kMaxOutputTimes) m.EndTime = m.OutputTimes[m.OutputTimeCount];
}

// ---- fields ---------------------------------------------------------------------------

void TakeOutputTimeCount(int n) {
  // Declared first so that its comparison comes last, after EndTime has followed the new count.
  const ResultsFollowRun results;
  Model().OutputTimeCount = n;
  FollowEndTime();
}

void StoreOutputTimes(const std::vector<std::string>& cells) {
  ProblemModel& m = Model();
  m.ResultsValid = false;
  const int n = std::clamp(m.OutputTimeCount, 0, kMaxOutputTimes);
  // Cells count from 0 and times from 1: cells[0] becomes OutputTimes[1]. A missing cell gives 0,
  // which the check at OK refuses.
  for (int i = 1; i <= n; ++i)
    m.OutputTimes[i] = i - 1 < static_cast<int>(cells.size()) ? TextToNumber(cells[i - 1]) : 0.0;
  FollowEndTime();
}

double StoreStabilityParameter(double M) {
  const ResultsFollowRun results;
  // Written as a negation so that a NaN, which fails every comparison, is replaced as well.
  if (!(M >= 2.0)) {
    ShowError(Txt(kTxtStabilityTooSmall));
    M = 2.0;
  }
  Model().StabilityParameter = M;
  return M;
}

int StoreTimeStepCount(const std::string& text) {
  const ResultsFollowRun results;
  long long n = IntegerOf(text);
  if (n > kMaxTimeStepCount) {
    ShowError(Txt(kTxtTooManyTimeSteps) + std::to_string(kMaxTimeStepCount));
    n = kMaxTimeStepCount;
  }
  if (n < kMinTimeStepField) {
    // Below the field's bound (0 or an empty field included) nothing is
    // taken, and the form says so instead of putting in 1000 unseen.
    ShowError(Txt(kTxtTooFewTimeSteps) + std::to_string(kMinTimeStepField) + Txt(kTxtTooFewTimeStepsTail));
    // Unlike a count that is too high, which is lowered to the limit, 500 typed over a stored 2000
    // returns 2000.
    return Model().TimeStepCount;
  }
  Model().TimeStepCount = static_cast<int>(n);
  return Model().TimeStepCount;
}

int StorePlaceInterval(const std::string& text) {
  const ResultsFollowRun results;
  // Text without a digit arrives as -1 and becomes 1, and 40 becomes 25, both without a message.
  const long long n = std::clamp<long long>(IntegerOf(text), 1, kMaxPlaceInterval);
  Model().ReportPlaceInterval = static_cast<int>(n);
  return Model().ReportPlaceInterval;
}

// ---- method ---------------------------------------------------------------------------

int ShowMethodChoice() {
  ProblemModel& m = Model();
  if (m.Is3D) {
    // The inverse of kMethods in ChooseMethod; any number other than 2 and 1 shows as item 0.
    if (m.CalculationMethod == 2) return 1;
    if (m.CalculationMethod == 1) return 2;
    return 0;
  }
  // Crank-Nicolson wins when both flags are set. Clearing the other keeps ExplicitMethodInForce,
  // which reads only Explicit1D in 1D, in step with the item shown.
  if (m.CrankNicolson1D) {
    m.Explicit1D = false;
    return 2;
  }
  return m.Explicit1D ? 0 : 1;
}

bool ChooseMethod(int item) {
  ProblemModel& m = Model();
  const ResultsFollowRun results;
  if (m.Is3D) {
    static constexpr int kMethods[3] = {5, 2, 1};
    m.CalculationMethod = kMethods[std::clamp(item, 0, 2)];
    return true;
  }
  // Both flags come from the one item, so they are never set together; item 1 leaves both clear,
  // which means implicit.
  m.Explicit1D = item == 0;
  m.CrankNicolson1D = item == 2;
  return item != 0;
}

// ---- generator and advice ---------------------------------------------------------------

bool GenerateOutputTimesFromFields(const std::string& totalText, const std::string& stepText) {
  // A field that holds no number is refused as such, before any check of
  // the values would judge the 0 TextToNumber reads it as.
  const std::optional<double> total = FieldValue(totalText), step = FieldValue(stepText);
  // Both fields are tested before leaving, so two bad texts give two messages.
  if (!total) RefuseNoNumber(totalText);
  if (!step) RefuseNoNumber(stepText);
  if (!total || !step) return false;
  const ResultsFollowRun results;
  const OutputTimeGeneration g = GenerateOutputTimes(*total, *step);
  using E = OutputTimeGenerationError;
  // The errors are bits, so more than one refusal can show for the same input.
  if (g.errors & static_cast<unsigned>(E::StepNotPositive)) ShowError(Txt(kTxtGeneratorStepNotPositive));
  if (g.errors & static_cast<unsigned>(E::TotalNotPositive)) ShowError(Txt(kTxtGeneratorTotalNotPositive));
  if (g.errors & static_cast<unsigned>(E::StepAboveTotal)) ShowError(Txt(kTxtGeneratorStepAboveTotal));
  if (g.errors || g.times.empty()) return false;
  // Reaching the limit is no refusal: after the message the generated times are still applied.
  if (g.limited) ShowError(Txt(kTxtTooManyOutputTimes) + std::to_string(kMaxOutputTimes));
  ApplyOutputTimes(g.times);
  FollowEndTime();
  return true;
}

bool ExplicitMethodInForce() {
  const ProblemModel& m = Model();
  return m.Is3D ? m.CalculationMethod == kMethodExplicit3D : m.Explicit1D;
}

namespace {

// The order of the tests matters: rc[0] and rc[0][0] exist only once the sizes before them are
// known to be at least 1. The category array needs one entry more than the product, so 2 x 3 x 4
// asks for 25.
bool NodeArraysFitMesh(const TData3D& d) {
  const auto& rc = d.RasterCoordinaten;
  if (d.NX < 1 || d.NY < 1 || d.NZ < 1 || rc.size() != static_cast<std::size_t>(d.NX)) return false;
  if (rc[0].size() != static_cast<std::size_t>(d.NY) || rc[0][0].size() != static_cast<std::size_t>(d.NZ)) return false;
  return d.CategorieNummer.size() >= static_cast<std::size_t>(d.NX) * d.NY * d.NZ + 1;
}

// The 3D estimates: the explicit scheme is bound by its stability limit on
// the mesh; the other two are stable for any step.
std::optional<TimeStepAdviceResult> Estimate3D() {
  ProblemModel& m = Model();
  TimeStepAdviceResult r;
  if (m.CalculationMethod == kMethodExplicit3D) {
    if (!NodeArraysFitMesh(m.Data3D)) {
      bool failed = false;
      GenerateGrid(-1, failed);  // keeps the node categories; a failure has shown its message
      if (failed) return std::nullopt;
    }
    const int stable = StableExplicitTimeStepCount3D();
    // A count of zero or less is no usable limit: the result is flagged and carries the highest
    // count allowed.
    r.Fout = stable <= 0;
    r.Steps = r.Fout ? kMaxTimeStepCount : stable;
    return r;
  }
  const int count = std::clamp(m.OutputTimeCount, 1, kMaxOutputTimes);
  // Minutes become whole seconds and are doubled: a last time of 90 gives 5400 seconds and 10800
  // steps.
  const double steps = std::nearbyint(m.OutputTimes[count] * 60.0) * 2;
  // Compared while still a double, so a very long time yields the limit instead of overflowing the
  // cast.
  r.Steps = steps <= kMaxTimeStepCount ? static_cast<int>(std::max(0.0, steps)) : kMaxTimeStepCount;
  return r;
}

}  // namespace

std::optional<TimeStepAdviceResult> AdviseTimeSteps() {
  const ProblemModel& m = Model();
  if (!(m.OutputTimes[1] > 0.0)) {
    ShowError(Txt(kTxtAdviceNeedsOutputTime));
    return std::nullopt;
  }
  if (m.Is3D) return Estimate3D();
  // Stable (explicit) and within the error bound by trial runs on the side.
  return TimeStepAdviceWithinErrorBound();
}

// ---- OK -----------------------------------------------------------------------------------

bool CheckControlQuantitiesForOk() {
  const ProblemModel& m = Model();
  if (m.OutputTimeCount < 1 || m.OutputTimeCount > kMaxOutputTimes) {
    ShowError(Txt(kTxtNoOutputTimes));
    return false;
  }
  if (m.TimeStepCount < 1 || m.TimeStepCount > kMaxTimeStepCount) {
    ShowError(Txt(kTxtNoTimeSteps));
    return false;
  }
  // The count was checked above, so the index stays inside the array. Times 30, 60, 60 are refused
  // at i = 3, since equal times do not ascend.
  for (int i = 1; i <= m.OutputTimeCount; ++i) {
    if (!(m.OutputTimes[i] > 0.0)) {
      ShowError(Txt(kTxtTimeNotPositive));
      return false;
    }
    if (i > 1 && !(m.OutputTimes[i] > m.OutputTimes[i - 1])) {
      ShowError(Txt(kTxtTimesNotAscending));
      return false;
    }
  }
  if (m.ReportPlaceInterval < 1) {
    ShowError(Txt(kTxtPlaceIntervalNotPositive));
    return false;
  }
  return true;
}

void ApplyControlOk() {
  ProblemModel& m = Model();
  m.ExampleLoaded = false;
  m.ProblemModified = true;
  FollowEndTime();
  for (int i = 1; i <= m.OutputTimeCount; ++i) {
    bool exceeded = false;
    CheckOutputTimeInCurve(i, exceeded, true);
    // Stops at the first time reported as exceeded, so the later ones are not checked in turn.
    if (exceeded) break;
  }
}

}  // namespace kalorvisto
