// --draw: one picture of the 3D view into a PNG file.
//
//   kalorvisto_bench3d PROJECT.Kalorvisto3D --draw OUT.png [--size WxH] [--time R] [--no-run]
//
// Calculates the project (or, with --no-run, only reads it: the mesh
// picture), draws the picture of output-time row R (default: the last) with
// the default camera of a new 3D view window on a canvas of W × H pixels
// (default 1000 × 800), prints the drawing time and saves the PNG.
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

int Usage() {
  std::fprintf(stderr,
               "usage: kalorvisto_bench3d PROJECT.Kalorvisto3D --draw OUT.png [--size WxH] [--time R] "
               "[--no-run]\n");
  return 2;
}


}  // namespace

int RunDrawMode(int argc, char** argv) {
  std::string project, out;
  int width = 1000, height = 800, row = -1;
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
    } else if (arg == "--no-run") {
      run = false;
    } else if (!arg.empty() && arg[0] != '-' && project.empty()) {
      project = arg;
    } else {
      return Usage();
    }
  }
  if (project.empty() || out.empty()) return Usage();

  // Text needs a font database; no window is shown.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  if (!ReadProjectWithMesh(project)) return 1;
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
  const QImage image = DrawViewImage(width, height, view, m);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("mesh %d x %d x %d, %s picture of row %d, %d x %d pixels, %d faces: %.3f s\n", d.NX, d.NY, d.NZ,
              m.TemperatureMode ? "temperature" : "mesh", view.Layout.CurrentTimeIndex, width, height,
              m.TemperatureMode ? view.FaceCount : 0, seconds);
  if (!image.save(QString::fromStdString(out), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace kalorvisto::bench3d

#endif
