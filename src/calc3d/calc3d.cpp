// The driver of the 3D calculation: input checks, the main run's time loop
// with its range-fault messages and result rows, and the error estimate
// after it. The run's steps themselves are in run_steps3d.cpp.
#include "calc3d/calc3d.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

#include "calc1d/calc1d.h"  // kMaxTimeSteps, the most steps of a run
#include "calc3d/error_estimate3d.h"
#include "calc3d/run3d.h"
#include "calc3d/step_parts3d.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace calc3d {
namespace {

// Texts of the messages.
constexpr int kTextTooLow = 990;
constexpr int kTextTooHigh = 991;
constexpr int kTextUnstable = 992;
constexpr int kTextAdvice = 1008;
constexpr int kTextTimeSteps = 9303;     // shared with the 1D checks
constexpr int kTextOutputCount = 9304;
constexpr int kTextOutputPositive = 9305;
constexpr int kTextOutputAscending = 9307;
constexpr int kTextEndTimeTooLarge = 9314;
constexpr int kTextEndTimeTooSmall = 9315;
constexpr int kTextMethod = 9401;
constexpr int kTextMesh = 9402;
constexpr int kTextNodeCategory = 9403;
constexpr int kTextCategoryData = 9404;
constexpr int kTextExplicitSteps = 9405;
constexpr int kTextExplicitNever = 9406;
constexpr int kTextFaces = 9407;
constexpr int kTextOutsideRange = 9408;
constexpr int kTextOutsideRangeSteps = 9409;
constexpr int kTextOutsideRangeRadiation = 9410;

void Refuse(const std::string& msg) {
  ShowMessageBox(msg, MsgKind::Error, MbOK);
}

bool PositiveFinite(double v) { return std::isfinite(v) && v > 0; }

// The mesh arrays match NX, NY, NZ and the coordinates grow along every axis.
bool MeshUsable(const TData3D& d) {
  if (d.NX < 2 || d.NY < 2 || d.NZ < 2) return false;
  if (static_cast<int64_t>(d.NX) * d.NY * d.NZ > kMaxNodes3D) return false;
  const auto& rc = d.RasterCoordinaten;
  if (rc.size() != static_cast<size_t>(d.NX)) return false;
  // The planes are checked side by side: a big mesh has many lines.
  std::atomic<bool> sized{true};
  ParallelFor(0, d.NX, static_cast<int64_t>(d.NX) * d.NY * d.NZ, [&](int64_t ib, int64_t ie) {
    for (int64_t i = ib; i < ie; ++i) {
      const auto& plane = rc[static_cast<size_t>(i)];
      bool ok = plane.size() == static_cast<size_t>(d.NY);
      for (size_t j = 0; ok && j < plane.size(); ++j) ok = plane[j].size() == static_cast<size_t>(d.NZ);
      if (!ok) sized.store(false, std::memory_order_relaxed);
    }
  });
  if (!sized.load()) return false;
  for (int i = 2; i <= d.NX; ++i)
    if (!(rc[i - 1][0][0].x > rc[i - 2][0][0].x) || !std::isfinite(rc[i - 1][0][0].x)) return false;
  for (int j = 2; j <= d.NY; ++j)
    if (!(rc[0][j - 1][0].y > rc[0][j - 2][0].y) || !std::isfinite(rc[0][j - 1][0].y)) return false;
  for (int k = 2; k <= d.NZ; ++k)
    if (!(rc[0][0][k - 1].z > rc[0][0][k - 2].z) || !std::isfinite(rc[0][0][k - 1].z)) return false;
  return std::isfinite(rc[0][0][0].x) && std::isfinite(rc[0][0][0].y) && std::isfinite(rc[0][0][0].z);
}

bool TableUsable(const TCategorieEigenschappen& table, const std::vector<uint8_t>& counts, int c) {
  if (static_cast<int>(counts.size()) <= c || static_cast<int>(table.size()) <= c) return false;
  const int n = counts[c];
  if (n < 1 || static_cast<int>(table[c].size()) <= n) return false;
  for (int p = 1; p <= n; ++p)
    if (!std::isfinite(table[c][p].T) || !PositiveFinite(table[c][p].V)) return false;
  return true;
}

// The first node of cat[b .. e) whose category is not one of 1 .. nc (e when
// none), and the categories before it in `used`.
int64_t ScanCategories(const uint8_t* cat, int64_t b, int64_t e, int nc, std::array<bool, 256>& used) {
  // cat - 1 wraps 0 round to 255, so one unsigned comparison finds both ends.
  const uint8_t top = static_cast<uint8_t>(std::clamp(nc, 0, 255));
  for (int64_t p = b; p < e; p += kCategoryPiece) {
    const int64_t q = std::min(e, p + kCategoryPiece);
    uint8_t bad = 0;
    for (int64_t x = p; x < q; ++x) bad |= static_cast<uint8_t>(static_cast<uint8_t>(cat[x] - 1) >= top);
    if (bad) {
      int64_t x = p;
      while (static_cast<uint8_t>(cat[x] - 1) < top) ++x;
      MarkUsedCategories(cat, p, x, used);
      return x;
    }
    MarkUsedCategories(cat, p, q, used);
  }
  return e;
}

// The checks that need no run state; false after a message.
bool CheckModelInput() {
  const ProblemModel& m = Model();
  const TData3D& d = m.Data3D;
  const int method = m.CalculationMethod;
  if (method != kMethodDouglasGunn && method != kMethodLOD && method != kMethodExplicit3D) {
    Refuse(Txt(kTextMethod));
    return false;
  }
  if (m.BoundaryConditions.size() < 6) {
    Refuse(Txt(kTextFaces));
    return false;
  }
  if (m.TimeStepCount < 1 || m.TimeStepCount > kMaxTimeSteps) {
    Refuse(Txt(kTextTimeSteps));
    return false;
  }
  if (m.OutputTimeCount < 1 || m.OutputTimeCount > kMaxOutputTimes) {
    Refuse(Txt(kTextOutputCount));
    return false;
  }
  for (int r = 1; r <= m.OutputTimeCount; ++r) {
    if (!PositiveFinite(m.OutputTimes[r])) {
      Refuse(Txt(kTextOutputPositive));
      return false;
    }
    if (r > 1 && m.OutputTimes[r] < m.OutputTimes[r - 1]) {
      Refuse(Txt(kTextOutputAscending));
      return false;
    }
  }
  // The run counts its steps from 0 to the end time in seconds and evaluates
  // the faces up to one step beyond a step's start: the end time plus one
  // step must be a finite number of seconds, and the step so far from zero
  // that the schemes can divide by it.
  {
    const double tEnd = m.OutputTimes[m.OutputTimeCount] * 60.0;
    const double dt = tEnd / m.TimeStepCount;
    if (!std::isfinite(tEnd + dt)) {
      Refuse(Txt(kTextEndTimeTooLarge));
      return false;
    }
    if (!std::isfinite(1.0 / dt)) {
      Refuse(Txt(kTextEndTimeTooSmall));
      return false;
    }
  }
  if (!MeshUsable(d)) {
    Refuse(Txt(kTextMesh));
    return false;
  }
  const int64_t N = static_cast<int64_t>(d.NX) * d.NY * d.NZ;
  const int nc = d.NCategorien;
  if (static_cast<int64_t>(d.CategorieNummer.size()) < N + 1) {
    Refuse(Txt(kTextMesh));
    return false;
  }
  // The first node without a valid category, in node order: each part stops
  // at its own first one.
  std::array<bool, 256> used{};
  int64_t firstBad = N + 1;
  std::mutex mutex;
  ParallelFor(1, N + 1, N, [&](int64_t b, int64_t e) {
    std::array<bool, 256> partUsed{};
    const int64_t bad = ScanCategories(d.CategorieNummer.data(), b, e, nc, partUsed);
    std::lock_guard<std::mutex> lock(mutex);
    if (bad < e) firstBad = std::min(firstBad, bad);
    for (int c = 0; c < 256; ++c) used[c] = used[c] || partUsed[c];
  });
  if (firstBad <= N) {
    Refuse(Txt(kTextNodeCategory) + std::to_string(firstBad));
    return false;
  }
  for (int c = 1; c <= nc; ++c) {
    if (!used[c]) continue;
    const bool ok = static_cast<int>(d.SM.size()) > c && PositiveFinite(d.SM[c]) &&
                    static_cast<int>(d.StartTemp.size()) > c && std::isfinite(d.StartTemp[c]) &&
                    TableUsable(d.Labda, d.LabdaN, c) && TableUsable(d.SW, d.SWN, c);
    if (!ok) {
      Refuse(Txt(kTextCategoryData) + std::to_string(c));
      return false;
    }
  }
  return TemperaturesAboveAbsoluteZero3D();
}

// Whether some face of the run takes the radiation between fire and surface
// at some of its nodes.
bool RunRadiates(const Run3D& r) {
  return std::any_of(r.face.begin(), r.face.end(), [](const FaceState& fs) { return fs.radiatingNodes; });
}

// The message of a range fault (RangeFault) at `node`, whose temperature
// T[node] holds: below -273.15 or above 10000 degrees as such; outside the
// range of the run's own temperatures with that range and what to change.
void ReportRangeFault(const Run3D& r, int fault, int64_t node) {
  ProblemModel& m = Model();
  std::string msg;
  if (fault == 1) {
    msg = Txt(kTextTooLow) + " " + Txt(kTextUnstable) + " " + Txt(kTextAdvice);
    m.TemperatureMode = true;
  } else if (fault == 2) {
    msg = Txt(kTextTooHigh) + " ( >" + "10000" + ") " + Txt(kTextUnstable) + " " + Txt(kTextAdvice);
  } else {
    const double T = node >= 1 && node <= r.N ? r.T[node] : 0.0;
    // The temperature may lie just beyond the range: each number reads as
    // itself.
    const NumberPattern f = PatternShowingEach({T, r.lowest, r.highest}, NumberPattern{});
    auto text = [&](double v) { return FormatNumber(v, f.widthCode, f.width, f.decimals); };
    msg = FillIn(Txt(kTextOutsideRange), {std::to_string(node), text(T), text(r.lowest), text(r.highest)});
    msg += " " + Txt(RunRadiates(r) ? kTextOutsideRangeRadiation : kTextOutsideRangeSteps);
  }
  ShowMessageBox(msg, MsgKind::Error, MbOK);
  m.StopRequested = true;
}

// The bytes the passes of a step read and write per node, each array
// element counted once per pass: the neighbours a stencil reads again come
// from cache, and so do the factors of the line solves.
constexpr double kBytesRangeCheck = 8;            // T
constexpr double kBytesLookup = 1 + 2 + 2 + 16;   // category, both intervals read and written, lambda and rc
// The implicit schemes check and look up at the end of a step within their
// last sweep: the temperatures and categories are in cache then; LOD reads
// the step-start temperature to compare with, which that sweep does not.
constexpr double kBytesStepEndLookup = 2 + 2 + 16;
constexpr double kBytesStepEndCompareLod = 8;
// The explicit step's one pass: T and category read, Tnew written; lambda
// and rc stay in per-thread scratch planes. A node outside the inner lines
// reads its imposed flag too; a plane next to a thread's part, and where
// the step walks tiles the lines beside a tile, are read once more (T and
// category) for their conductivity. (The material masks that rows
// with a link between two materials read are not counted: they are few.)
constexpr double kBytesExplicit = 8 + 1 + 8;
constexpr double kBytesExplicitSurface = 1;
constexpr double kBytesExplicitShared = 8 + 1;
// The implicit schemes make two passes: the x sweep, and the y and z sweeps
// of a slab one after the other while it is in cache.
// LOD: each pass reads T, lambda, rc and the imposed flag and writes its
// result.
constexpr double kBytesLod = 2 * (3 * 8 + 1 + 8);
// Douglas-Gunn: the x sweep reads T, lambda and rc and writes T*; the slab
// pass reads them and T*, and writes the new temperatures (T** stays in
// the slab's buffer).
constexpr double kBytesDouglasGunn = (3 * 8 + 8) + (4 * 8 + 8);

double& LastBytesPerNodeStep() {
  static double bytes = 0;
  return bytes;
}

// The traffic of a finished run of `steps` steps.
double RunBytesPerNodeStep(const Run3D& r, int steps) {
  const double nodeSteps = static_cast<double>(r.N) * steps;
  if (r.method == kMethodExplicit3D) {
    const double inner = static_cast<double>(r.NX - 2) * (r.NY - 2) * (r.NZ - 2);
    const double surface = (static_cast<double>(r.N) - inner) / static_cast<double>(r.N);
    // The range check after the last step reads T once more.
    const double rest = static_cast<double>(r.sharedLookups.load()) * kBytesExplicitShared +
                        static_cast<double>(r.N) * kBytesRangeCheck;
    return kBytesExplicit + surface * kBytesExplicitSurface + rest / nodeSteps;
  }
  const bool lod = r.method == kMethodLOD;
  const double scheme = lod ? kBytesLod : kBytesDouglasGunn;
  // The first step checks and looks every node up in a pass of its own;
  // every step but the last looks up for the next one at its end, after
  // comparing with the temperatures the properties are at.
  const double N = static_cast<double>(r.N);
  const double compared = N * (steps - 1);
  const double laterLookups = compared - static_cast<double>(r.skippedLookups.load());
  const double first = N * (kBytesRangeCheck + kBytesLookup);
  const double later = compared * (lod ? kBytesStepEndCompareLod : 0.0) + laterLookups * kBytesStepEndLookup;
  return scheme + (first + later) / nodeSteps;
}

}  // namespace

}  // namespace calc3d

using calc3d::Run3D;

bool& ErrorEstimate3DSetting() {
  static bool on = true;
  return on;
}

int ErrorEstimateSteps3D() {
  const ProblemModel& m = Model();
  Run3D r;
  calc3d::BuildRun(r);
  return calc3d::PlanErrorEstimate3D(m, r).TotalSteps();
}

double BytesPerNodeStep3D() { return calc3d::LastBytesPerNodeStep(); }

int StableExplicitTimeStepCount3D() {
  Run3D r;
  calc3d::BuildRun(r);
  return calc3d::StableSteps(r);
}

bool CheckRunInput3D() {
  if (!calc3d::CheckModelInput()) return false;
  if (Model().CalculationMethod != kMethodExplicit3D) return true;
  // The explicit scheme's time step against the limit of the mesh.
  const int stable = StableExplicitTimeStepCount3D();
  if (stable == 0) {
    calc3d::Refuse(Txt(calc3d::kTextExplicitNever));
    return false;
  }
  if (Model().TimeStepCount < stable) {
    calc3d::Refuse(Txt(calc3d::kTextExplicitSteps) + std::to_string(stable));
    return false;
  }
  return true;
}

namespace calc3d {
namespace {

// Sizes the rows of a run of N nodes: every value of a row is written when
// it is stored (row 0 by StartRun), so a row is sized without being cleared
// first; the rows a run does not reach are cleared when it ends. A row's
// pages are so first touched by the parallel parts that store it.
void SizeRows(TPlotTempArray& result, int nOut, int64_t N) {
  result.resize(nOut + 1);
  for (auto& values : result) {
    values.resize(N + 1);
    values[0] = 0.0;
  }
}

// Clears, when the run ends, the rows from `nextRow` on that it did not
// reach.
struct ClearUnreachedRows {
  TPlotTempArray& result;
  const int& nextRow;
  int64_t N;
  ~ClearUnreachedRows() {
    for (size_t row = nextRow; row < result.size(); ++row) {
      double* to = result[row].data();
      ParallelFor(1, N + 1, N, [&](int64_t b, int64_t e) { std::fill(to + b, to + e, 0.0); });
    }
  }
};

// Row 0, the start temperatures, which the nodes' categories give again:
// no companion reads it, so while they run its memory serves theirs, and
// the row is written again when they end, however they end.
class LentStartRow {
 public:
  LentStartRow(TPlotTempArray& result, const TData3D& d, int64_t N, bool lend)
      : result_(result), d_(d), N_(N), lent_(lend) {
    if (lent_) TPlotTempRow().swap(result_[0]);
  }
  LentStartRow(const LentStartRow&) = delete;
  LentStartRow& operator=(const LentStartRow&) = delete;
  ~LentStartRow() {
    if (!lent_) return;
    TPlotTempRow& row = result_[0];
    row.resize(N_ + 1);
    row[0] = 0.0;
    double* to = row.data();
    const auto& cat = d_.CategorieNummer;
    const auto& start = d_.StartTemp;
    ParallelFor(1, N_ + 1, N_, [&](int64_t b, int64_t e) {
      for (int64_t p = b; p < e; ++p) to[p] = start[cat[p]];
    });
  }

 private:
  TPlotTempArray& result_;
  const TData3D& d_;
  int64_t N_;
  bool lent_;
};

// The main run's steps, each row stored after the step that ends at its
// time (nextRow the next row to store): the loop lands on every output time
// and every turn of the courses, taking a step that holds one in two parts.
// `share` is the part of the whole work that the main run stands for. False
// when the run stopped or a step left the range (after its message).
bool RunMainSteps(Run3D& r, TPlotTempArray& result, CalculationProgress& progress, double share, int& nextRow) {
  ProblemModel& m = Model();
  const int64_t N = r.N;
  const int nOut = m.OutputTimeCount;
  const int steps = m.TimeStepCount;
  const std::vector<double> landings = LandingTimes3D(m);
  // The parts of the steps: up to each landing time inside a step, each
  // part that ends or starts at one in two halves. A steep stretch of a
  // course between two landings is so taken with a shorter step than the
  // count's; the estimate's companion, which lands on the same times, fits
  // its steps to these parts (error_estimate3d.cpp).
  StepParts3D parts(steps, r.tEnd, landings);
  const double same = parts.Same();
  auto store = [&](int row) {
    double* to = result[row].data();
    const double* from = r.T.data();
    ParallelFor(1, N + 1, N, [&](int64_t b, int64_t e) { std::copy(from + b, from + e, to + b); });
  };
  bool estimated = false;
  // The time the steps take, for the estimate of the run's duration: from
  // just before the first step's progress (which opens the progress window,
  // whose clock starts there) on.
  const auto loopStart = std::chrono::steady_clock::now();
  auto secondsSinceStart = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
  };
  double firstStep = 0;
  for (StepParts3D::Part part; parts.Next(part);) {
    const double t0 = part.t0, t1 = part.t1;
    if (part.firstOfStep) {
      progress.Step(t0 / r.tEnd * share);
      if (m.StopRequested) return false;
      if (!estimated && t0 >= 0.025 * r.tEnd) {
        progress.EstimateTotalDuration(EstimatedFractionDone(part.step, steps, secondsSinceStart(), firstStep) *
                                       share);
        estimated = true;
      }
    }
    int64_t node = 0;
    if (const int fault = RunStep(r, t0, t1, t0 == 0, part.lastOfRun, node)) {
      ReportRangeFault(r, fault, node);
      return false;
    }
    while (nextRow <= nOut && (nextRow == nOut ? part.lastOfRun : m.OutputTimes[nextRow] * 60.0 <= t1 + same))
      store(nextRow++);
    if (part.lastOfStep && part.step == 0) firstStep = secondsSinceStart();
  }
  int64_t node = 0;
  if (const int fault = EndFault(r, node)) {
    ReportRangeFault(r, fault, node);
    return false;
  }
  return true;
}

}  // namespace
}  // namespace calc3d

void CalculateTemperatures3D(TPlotTempArray& result, CalculationProgress& progress) {
  ProblemModel& m = Model();
  m.ResultsValid = false;
  m.StopRequested = false;
  m.ErrorEstimate3D = RunErrorEstimate{};
  calc3d::LastBytesPerNodeStep() = 0;
  if (!CheckRunInput3D()) {
    m.StopRequested = true;
    return;
  }
  TData3D& d = m.Data3D;
  BuildNodeAddresses(d, m.CalculationMethod);

  // The main run's state goes before the companion's comes.
  auto mainRun = std::make_unique<Run3D>();
  Run3D& r = *mainRun;
  calc3d::BuildRun(r);
  const int steps = m.TimeStepCount;
  const calc3d::CompanionPlan companion =
      ErrorEstimate3DSetting() ? calc3d::PlanErrorEstimate3D(m, r) : calc3d::CompanionPlan{};
  // The part of the whole work that the main run stands for: its steps cost
  // what the companion's do.
  const int companionSteps = companion.TotalSteps();
  const double share = static_cast<double>(steps) / (static_cast<double>(steps) + companionSteps);

  ++m.ResultsSerial;
  calc3d::SizeRows(result, m.OutputTimeCount, r.N);
  calc3d::StartRun(r, d, result[0].data());
  int nextRow = 1;
  calc3d::ClearUnreachedRows clearUnreached{result, nextRow, r.N};
  if (!calc3d::RunMainSteps(r, result, progress, share, nextRow)) return;
  calc3d::LastBytesPerNodeStep() = calc3d::RunBytesPerNodeStep(r, steps);
  const int64_t nodes = r.N;
  mainRun.reset();

  // The companion: the same mesh at another step count, compared with the
  // rows as it goes.
  auto stepProgress = [&](double fraction) {
    progress.Step(share + (1.0 - share) * fraction);
    return !m.StopRequested;
  };
  {
    calc3d::LentStartRow lent(result, d, nodes, companionSteps > 0);
    if (calc3d::EstimateError3D(m, companion, result, stepProgress, m.ErrorEstimate3D) ==
        calc3d::EstimateOutcome::Stopped)
      return;
  }
  progress.AlmostDone();
  m.ResultsValid = true;
}

}  // namespace kalorvisto
