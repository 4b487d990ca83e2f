// --draw: one picture of the 3D view into a PNG file.
//
//   kalorvisto_bench3d (PROJECT.Kalorvisto3D | --demo-block N [--steps S]) --draw OUT.png
//                      [--size WxH] [--time R] [--no-run] [--threads T]
//
// Calculates the project (or the demo block of the calculation run) on T
// threads (default: the processors the process may run on) (or, with --no-run, only reads it: the mesh
// picture), draws the picture of output-time row R (default: the last) with
// the default camera of a new 3D view window on a canvas of W × H pixels
// (default 1000 × 800), prints the drawing time, that of drawing it once
// more (as the window redraws) and saves the PNG.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_common.h"
#include "modes.h"

#ifdef KALORVISTO_BENCH_NO_UI

namespace kalorvisto::bench3d {

int RunDrawMode(int, char**) {
  std::fprintf(stderr, "kalorvisto_bench3d: --draw needs the windows library, which this build lacks\n");
  return 2;
}

}  // namespace kalorvisto::bench3d

#else

#include <chrono>
#include <ctime>

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "calc3d/calc3d.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/project3d.h"
#include "views3d/draw3d.h"
#include "views3d/ui/qt_canvas3d.h"
#include "views3d/view_state.h"

namespace kalorvisto::bench3d {

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

int Usage() {
  std::fprintf(stderr,
               "usage: kalorvisto_bench3d (PROJECT.Kalorvisto3D | --demo-block N [--steps S]) --draw OUT.png\n"
               "                          [--size WxH] [--time R] [--no-run] [--threads T]\n");
  return 2;
}


}  // namespace

int RunDrawMode(int argc, char** argv) {
  std::string project, out;
  int width = 1000, height = 800, row = -1, demo = 0, steps = 20, threads = 0;
  bool run = true;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    const bool hasNext = a + 1 < argc;
    if (arg == "--draw" && hasNext) {
      out = argv[++a];
    } else if (arg == "--size" && hasNext) {
      if (!ParseCanvasSize(argv[++a], 20000, width, height)) return Usage();
    } else if (arg == "--time" && hasNext) {
      if (!ParseWholeNumber(argv[++a], 0, kMaxOutputTimes, row)) return Usage();
    } else if (arg == "--demo-block" && hasNext) {
      if (!ParseWholeNumber(argv[++a], 3, 100000, demo)) return Usage();
    } else if (arg == "--steps" && hasNext) {
      if (!ParseWholeNumber(argv[++a], 1, 100000000, steps)) return Usage();
    } else if (arg == "--threads" && hasNext) {
      if (!ParseWholeNumber(argv[++a], 1, 4096, threads)) return Usage();
    } else if (arg == "--no-run") {
      run = false;
    } else if (!arg.empty() && arg[0] != '-' && project.empty()) {
      project = arg;
    } else {
      return Usage();
    }
  }
  if (project.empty() == (demo == 0) || out.empty()) return Usage();
  if (threads > 0) SetCalculationThreads3D(threads);

  // Text needs a font database; no window is shown.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  if (!ProjectOrDemoBlock(project, demo, steps)) return 1;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  const int n = d.NodeTotal();
  m.TemperatureMode = false;
  if (run) {
    if (!CalculateReadProject()) return 1;
    // As the calculation road opens the view: temperatures on all outer faces.
    m.TemperatureMode = true;
    d.VlakNrContourlijnen = 6;
  }
  d.TekenenKnopen.assign(static_cast<std::size_t>(n), true);

  ViewState3D view;
  PrepareNewView(view, m);
  // The window shows no grid lines over a temperature field.
  if (m.TemperatureMode) d.Rasterlijnen = false;
  view.SelectedTimeTab = row < 0 ? (m.TemperatureMode ? m.OutputTimeCount : 0) : row;
  if (view.SelectedTimeTab > m.OutputTimeCount) {
    std::fprintf(stderr, "row %d: the project has %d output times\n", view.SelectedTimeTab, m.OutputTimeCount);
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuSeconds();
  const QImage image = DrawViewImage(width, height, view, m);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = ThreadCpuSeconds() - cpuStart;
  // The processor time of the drawing thread tells the drawing's own cost
  // on a machine busy with other work too.
  std::printf("mesh %d x %d x %d, %s picture of row %d, %d x %d pixels, %d faces: %.3f s (processor %.3f s)\n",
              d.NX, d.NY, d.NZ, m.TemperatureMode ? "temperature" : "mesh", view.Layout.CurrentTimeIndex, width,
              height, m.TemperatureMode ? view.FaceCount : 0, seconds, cpu);
  // The window draws the same picture again at every change of the view:
  // the node arrays the first picture made are there then.
  const auto again = std::chrono::steady_clock::now();
  const double cpuAgain = ThreadCpuSeconds();
  DrawViewImage(width, height, view, m);
  std::printf("the same picture again: %.3f s (processor %.3f s)\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count(),
              ThreadCpuSeconds() - cpuAgain);
  if (!image.save(QString::fromStdString(out), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace kalorvisto::bench3d

#endif
