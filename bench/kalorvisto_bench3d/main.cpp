// Benchmark of the 3D calculation: runs a .Kalorvisto3D project (or a block
// built in code) and reports node-steps per second, the peak memory of the
// runs, the bytes the run moved per node-step, the memory bandwidth of a
// plain copy loop on as many threads and the ratio of the best run to the
// bound these two give.
//
//   kalorvisto_bench3d [options] PROJECT.Kalorvisto3D
//   kalorvisto_bench3d [options] --demo-block N
//
//   --method explicit|lod|douglas-gunn   3D scheme (default: the file's)
//   --repeat N                           number of runs (default 1)
//   --profiles FILE.csv                  write every stored row as
//                                        time_min,node,x_m,y_m,z_m,temperature_C
//   --demo-block N                       an N x N x N node block of concrete with
//                                        temperature-dependent tables, an ISO 834
//                                        fire on face 0 and convection elsewhere
//   --steps S                            time steps of the demo block (default 20;
//                                        its end time keeps the explicit scheme stable)
//   --minutes M                          end time of the demo block (default 1; less
//                                        where the explicit scheme would not be stable,
//                                        which then runs just within its limit)
//   --threads T                          threads per step (default: the processors
//                                        the process may run on)
//   --no-estimate                        runs without the estimate of their error
//                                        (to time what the estimate costs)
//
// Other modes, each with options of its own (see their files):
//   --generate   category generation from the project's volumes and series
//   --draw       one picture of the 3D view into a PNG file
//   --gif        the time animation as an animated GIF
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_common.h"
#include "modes.h"

#include "calc3d/calc3d.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/project3d.h"
#include "support/read_refusal.h"

using namespace kalorvisto;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: kalorvisto_bench3d [--method explicit|lod|douglas-gunn] [--repeat N]\n"
               "                          [--profiles FILE.csv] [--steps S] [--minutes M] [--threads T]\n"
               "                          [--no-estimate]\n"
               "                          (PROJECT.Kalorvisto3D | --demo-block N)\n");
  return 2;
}

// A plain copy of one array into another, element by element, kept a loop
// (not turned into a library call) so that it moves data as a scheme's pass
// does.
[[gnu::noinline, gnu::optimize("no-tree-loop-distribute-patterns")]] void CopyPart(const double* from, double* to,
                                                                                int64_t n) {
  for (int64_t i = 0; i < n; ++i) to[i] = from[i];
}

// Bytes per second (read plus written) that `threads` threads copy between
// two arrays far larger than the caches, best of a few rounds. Each thread
// first touches its own part.
double CopyBandwidth(int threads) {
  constexpr int64_t kElements = int64_t{1} << 25;  // 256 MB per array
  std::unique_ptr<double[]> from(new double[kElements]), to(new double[kElements]);
  auto parts = [&](auto&& fn) {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&, t] {
        const int64_t b = kElements * t / threads, e = kElements * (t + 1) / threads;
        fn(b, e);
      });
    for (auto& th : pool) th.join();
  };
  parts([&](int64_t b, int64_t e) {
    std::fill(from.get() + b, from.get() + e, 1.0);
    std::fill(to.get() + b, to.get() + e, 0.0);
  });
  double best = 0;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    parts([&](int64_t b, int64_t e) { CopyPart(from.get() + b, to.get() + b, e - b); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::max(best, 2.0 * sizeof(double) * kElements / seconds);
  }
  return best;
}

// The process's peak resident memory so far [bytes], from
// /proc/self/status (0 where it cannot be read). Read before the copy loop,
// whose two arrays of 256 MB would otherwise stand for the calculation's.
double PeakResidentBytes() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
  std::fclose(f);
  return kb * 1024.0;
}

// Times the parts of a run: its set-up, from the call to the first step's
// start; the time loop, from there to the end of the last step; and what
// follows the loop until the call returns.
class LoopTimer : public CalculationProgress {
 public:
  LoopTimer() : called_(std::chrono::steady_clock::now()) {}
  void Step(double) override {
    if (!started_) start_ = std::chrono::steady_clock::now();
    started_ = true;
  }
  // The progress window's estimate of the total time: the time since the
  // first step over the fraction it is handed.
  void EstimateTotalDuration(double fraction) override {
    estimated_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() / fraction;
  }
  double EstimatedSeconds() const { return estimated_; }
  void AlmostDone() override { end_ = std::chrono::steady_clock::now(); }
  void Returned() { returned_ = std::chrono::steady_clock::now(); }
  double SetUpSeconds() const { return std::chrono::duration<double>(start_ - called_).count(); }
  double Seconds() const { return std::chrono::duration<double>(end_ - start_).count(); }
  double AfterSeconds() const { return std::chrono::duration<double>(returned_ - end_).count(); }

 private:
  bool started_ = false;
  double estimated_ = 0;
  std::chrono::steady_clock::time_point called_, start_, end_, returned_;
};

bool WriteProfiles(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  const ProblemModel& m = Model();
  const TData3D& d = m.Data3D;
  std::fprintf(f, "time_min,node,x_m,y_m,z_m,temperature_C\n");
  for (size_t r = 0; r < d.TN3D.size(); ++r) {
    const double time = r == 0 ? 0.0 : m.OutputTimes[r];
    for (int i = 1; i <= d.NX; ++i)
      for (int j = 1; j <= d.NY; ++j)
        for (int k = 1; k <= d.NZ; ++k) {
          const int p = NodeNumber(i, j, k, d.NY, d.NZ);
          const VectorType& c = d.RasterCoordinaten[i - 1][j - 1][k - 1];
          std::fprintf(f, "%.6g,%d,%.9g,%.9g,%.9g,%.9g\n", time, p, c.x, c.y, c.z, d.TN3D[r][p]);
        }
  }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--generate") return bench3d::RunGenerateMode(argc, argv);
    if (arg == "--draw") return bench3d::RunDrawMode(argc, argv);
    if (arg == "--gif") return bench3d::RunGifMode(argc, argv);
  }
  std::string method, profiles, project;
  int repeat = 1, demo = 0, steps = 20, threads = 0;
  double minutes = 1.0;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    auto next = [&](std::string& into) {
      if (a + 1 >= argc) return false;
      into = argv[++a];
      return true;
    };
    auto number = [&](int& into) {
      std::string v;
      if (!next(v)) return false;
      char* end = nullptr;
      const long x = std::strtol(v.c_str(), &end, 10);
      if (*end || x < 1 || x > 100000000) return false;
      into = static_cast<int>(x);
      return true;
    };
    if (arg == "--method") {
      if (!next(method)) return Usage();
    } else if (arg == "--repeat") {
      if (!number(repeat)) return Usage();
    } else if (arg == "--profiles") {
      if (!next(profiles)) return Usage();
    } else if (arg == "--demo-block") {
      if (!number(demo) || demo < 3) return Usage();
    } else if (arg == "--steps") {
      if (!number(steps)) return Usage();
    } else if (arg == "--minutes") {
      std::string v;
      if (!next(v)) return Usage();
      char* end = nullptr;
      minutes = std::strtod(v.c_str(), &end);
      if (*end || !(minutes > 0 && minutes <= 100000)) return Usage();
    } else if (arg == "--threads") {
      if (!number(threads)) return Usage();
    } else if (arg == "--no-estimate") {
      ErrorEstimate3DSetting() = false;
    } else if (!arg.empty() && arg[0] != '-' && project.empty()) {
      project = arg;
    } else {
      return Usage();
    }
  }
  if ((demo > 0) == !project.empty()) return Usage();
  if (threads > 0) SetCalculationThreads3D(threads);

  ResetModel();
  const auto prepared = std::chrono::steady_clock::now();
  if (demo > 0) {
    if (!bench3d::BuildDemoBlock(demo, steps, minutes)) return 1;
  } else {
    RecordedMessages().clear();
    LoadProject3D(project);
    if (Model().OperationFailed || Model().ReadFailed) {
      std::fprintf(stderr, "cannot read %s: %s\n", project.c_str(), ReadRefusal().c_str());
      return 1;
    }
    bool failed = false;
    GenerateGrid(-1, failed);
    if (failed) return 1;
  }
  ProblemModel& m = Model();
  if (method == "explicit") m.CalculationMethod = kMethodExplicit3D;
  else if (method == "lod") m.CalculationMethod = kMethodLOD;
  else if (method == "douglas-gunn") m.CalculationMethod = kMethodDouglasGunn;
  else if (!method.empty()) return Usage();

  const double preparation =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - prepared).count();
  const TData3D& d = m.Data3D;
  const double nodes = static_cast<double>(d.NX) * d.NY * d.NZ;
  std::printf("mesh %d x %d x %d = %.0f nodes, %d steps, method %d, threads %d\n", d.NX, d.NY, d.NZ,
              nodes, m.TimeStepCount, m.CalculationMethod, CalculationThreads3D());
  std::printf("model and mesh before the runs: %.3f s\n", preparation);
  if (m.CalculationMethod == kMethodExplicit3D)
    std::printf("explicit scheme stable from %d steps\n", StableExplicitTimeStepCount3D());
  if (ErrorEstimate3DSetting()) {
    if (const int companion = ErrorEstimateSteps3D(); companion > 0)
      std::printf("error estimate: a companion run of %d steps\n", companion);
    else
      std::printf("error estimate: within the run's own steps\n");
  }
  double best = 0, bestLoop = 0;
  for (int run = 0; run < repeat; ++run) {
    const auto start = std::chrono::steady_clock::now();
    LoopTimer loop;
    CalculateTemperatures3D(m.Data3D.TN3D, loop);
    loop.Returned();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!m.ResultsValid) {
      for (const auto& msg : RecordedMessages()) std::fprintf(stderr, "%s\n", msg.text.c_str());
      return 1;
    }
    const double rate = nodes * m.TimeStepCount / seconds;
    const double loopRate = nodes * m.TimeStepCount / loop.Seconds();
    best = std::max(best, rate);
    bestLoop = std::max(bestLoop, loopRate);
    std::printf("run %d: %.3f s, %.1f million node-steps/s (time loop alone %.3f s, %.1f million)\n", run + 1,
                seconds, rate / 1e6, loop.Seconds(), loopRate / 1e6);
    std::printf("run %d: set-up before the loop %.3f s, after it %.3f s\n", run + 1, loop.SetUpSeconds(),
                loop.AfterSeconds());
    std::printf("run %d: the progress estimate %.3f s for the %.3f s from the first step to the end\n", run + 1,
                loop.EstimatedSeconds(), loop.Seconds() + loop.AfterSeconds());
    const RunErrorEstimate& e = m.ErrorEstimate3D;
    if (e.Valid) std::printf("estimated largest error: %.3f C\n", e.Largest);
    else std::printf("estimated largest error: none made\n");
  }
  std::printf("best: %.1f million node-steps/s (time loop alone %.1f million)\n", best / 1e6, bestLoop / 1e6);
  const double peak = PeakResidentBytes();
  std::printf("peak resident memory of the runs: %.1f MB, %.1f bytes per node\n", peak / 1e6, peak / nodes);
  // The bandwidth bound: the copy loop's bytes per second over the bytes a
  // node-step moves.
  const double bytes = BytesPerNodeStep3D();
  const double bandwidth = CopyBandwidth(CalculationThreads3D());
  const double bound = bandwidth / bytes;
  std::printf("bytes per node-step: %.1f\n", bytes);
  std::printf("copy-loop bandwidth: %.2f GB/s on %d threads\n", bandwidth / 1e9, CalculationThreads3D());
  std::printf("bandwidth bound: %.1f million node-steps/s, best run at %.0f %% of it (time loop alone %.0f %%)\n",
              bound / 1e6, 100.0 * best / bound, 100.0 * bestLoop / bound);
  if (!profiles.empty() && !WriteProfiles(profiles)) {
    std::fprintf(stderr, "cannot write %s\n", profiles.c_str());
    return 1;
  }
  return 0;
}
