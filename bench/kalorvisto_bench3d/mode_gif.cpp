// --gif: the time animation of the 3D view as an animated GIF.
//
//   kalorvisto_bench3d (PROJECT.Kalorvisto3D | --demo-block N [--steps S]) --gif OUT.gif
//                      [--size WxH] [--speed P] [--threads T]
//
// Calculates the project (or the demo block of the calculation run) on T
// threads (default: the processors the process may run on) and records the time animation as the 3D view
// window does at speed-bar position P (1..1000, default 500): one frame per
// time tab, from the start to the last output time, each with the delay of
// that speed. Prints the time per frame and writes the GIF.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_common.h"
#include "modes.h"

#ifdef KALORVISTO_BENCH_NO_UI

namespace kalorvisto::bench3d {

int RunGifMode(int, char**) {
  std::fprintf(stderr, "kalorvisto_bench3d: --gif needs the windows library, which this build lacks\n");
  return 2;
}

}  // namespace kalorvisto::bench3d

#else

#include <chrono>

#include <QGuiApplication>
#include <QImage>

#include "calc3d/calc3d.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/project3d.h"
#include "views3d/draw3d.h"
#include "views3d/gif_writer.h"
#include "views3d/ui/qt_canvas3d.h"
#include "views3d/view_session.h"
#include "views3d/view_state.h"

namespace kalorvisto::bench3d {

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: kalorvisto_bench3d (PROJECT.Kalorvisto3D | --demo-block N [--steps S]) --gif OUT.gif\n"
               "                          [--size WxH] [--speed P] [--threads T]\n");
  return 2;
}


}  // namespace

int RunGifMode(int argc, char** argv) {
  std::string project, out;
  int width = 800, height = 600, speed = 500, demo = 0, steps = 20, threads = 0;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    const bool hasNext = a + 1 < argc;
    if (arg == "--gif" && hasNext) {
      out = argv[++a];
    } else if (arg == "--size" && hasNext) {
      if (!ParseCanvasSize(argv[++a], 8000, width, height)) return Usage();
    } else if (arg == "--speed" && hasNext) {
      if (!ParseWholeNumber(argv[++a], 1, 1000, speed)) return Usage();
    } else if (arg == "--demo-block" && hasNext) {
      if (!ParseWholeNumber(argv[++a], 3, 100000, demo)) return Usage();
    } else if (arg == "--steps" && hasNext) {
      if (!ParseWholeNumber(argv[++a], 1, 100000000, steps)) return Usage();
    } else if (arg == "--threads" && hasNext) {
      if (!ParseWholeNumber(argv[++a], 1, 4096, threads)) return Usage();
    } else if (!arg.empty() && arg[0] != '-' && project.empty()) {
      project = arg;
    } else {
      return Usage();
    }
  }
  if (project.empty() == (demo == 0) || out.empty()) return Usage();
  if (threads > 0) SetCalculationThreads3D(threads);

  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  if (!ProjectOrDemoBlock(project, demo, steps)) return 1;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  const int n = d.NodeTotal();
  const auto calcStart = std::chrono::steady_clock::now();
  if (!CalculateReadProject()) return 1;
  const double calcSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - calcStart).count();
  m.TemperatureMode = true;
  d.VlakNrContourlijnen = 6;
  d.TekenenKnopen.assign(static_cast<std::size_t>(n), true);
  d.Rasterlijnen = false;

  ViewState3D view;
  PrepareNewView(view, m);
  GifRecording gif;
  TimeAnimation animation;
  animation.outputTimes = m.OutputTimeCount;
  animation.Start(true);
  const int delay = GifFrameDelay(speed);
  const auto start = std::chrono::steady_clock::now();
  int frames = 0;
  for (;;) {
    const TimeAnimation::Step step = animation.Tick();
    view.SelectedTimeTab = step.tab;
    const QImage image = DrawViewImage(width, height, view, m).convertToFormat(QImage::Format_RGB32);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      std::copy(line, line + width, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    if (step.addFrame) gif.AddFrame(pixels.data(), width, height, delay);
    ++frames;
    if (step.endRecording) break;
  }
  const double drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto saveStart = std::chrono::steady_clock::now();
  std::string error;
  if (!gif.Save(out, error)) {
    std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  const double saveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - saveStart).count();
  std::printf("mesh %d x %d x %d, calculation %.3f s; %d frames of %d x %d, delay %d/100 s: %.4f s per frame "
              "(drawing and colour reduction), save %.3f s\n",
              d.NX, d.NY, d.NZ, calcSeconds, frames, width, height, delay, drawSeconds / frames, saveSeconds);
  return 0;
}

}  // namespace kalorvisto::bench3d

#endif
