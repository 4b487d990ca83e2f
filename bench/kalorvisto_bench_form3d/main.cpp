// Benchmark of the 3D model input form on a large mesh: builds a block of
// N × N × N nodes (default 100, a million nodes) with three categories,
// opens the form offscreen and reports the time to show it and the time to
// scroll its node table to the last node.
//
//   kalorvisto_bench_form3d [N]     (KV_BENCH_DETAIL set: also the parts of the showing)
#include <cstdio>
#include <cstdlib>

#ifdef KALORVISTO_BENCH_NO_UI

int main() {
  std::printf("kalorvisto_bench_form3d: unavailable in the build without windows\n");
  return 0;
}

#else

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>

#include "model3d/model3d_input.h"
#include "model3d/ui/geometry3d_form.h"
#include "model3d/ui/node_panel.h"
#include "model3d/ui/node_table_model.h"
#include "platform/message_box.h"
#include "shell/model.h"

using namespace kalorvisto;

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int n = argc > 1 ? std::atoi(argv[1]) : 100;
  if (n < 3 || n > 251) {
    std::fprintf(stderr, "usage: kalorvisto_bench_form3d [N], 3 <= N <= 251\n");
    return 2;
  }
  QApplication app(argc, argv);

  ProblemModel& m = Model();
  m.Is3D = true;
  NewProblem();
  TData3D& d = m.Data3D;
  d.NXBlok = d.NYBlok = d.NZBlok = {n - 1};
  d.NCategorien = 3;
  SizeCategoryArrays3D(d);
  for (int c = 1; c <= 3; ++c) {
    d.Labda[c][1] = {20, 1.5};
    d.SW[c][1] = {20, 900};
    d.SM[c] = 2400;
  }
  if (!GenerateMeshFromBlocks(d, true)) {
    std::fprintf(stderr, "the mesh could not be generated\n");
    return 1;
  }
  const std::size_t nodes = d.CategorieNummer.size() - 1;
  for (std::size_t p = 1; p <= nodes; p += 3) d.CategorieNummer[p] = 2;

  QMdiArea area;
  area.resize(1600, 1000);
  area.show();
  QApplication::processEvents();

  QElapsedTimer timer;
  timer.start();
  TGeometrie3D* form = OpenGeometry3DForm(&area);
  form->SubWindow()->resize(1550, 950);
  const double openMs = timer.nsecsElapsed() / 1e6;
  QApplication::processEvents();
  const double eventsMs = timer.nsecsElapsed() / 1e6;
  form->grab();  // everything drawn once
  if (std::getenv("KV_BENCH_DETAIL")) std::printf("open %.1f, events %.1f\n", openMs, eventsMs);
  const double showMs = timer.nsecsElapsed() / 1e6;

  timer.restart();
  QTableView* table = form->NodePart()->StringGrid2;
  table->scrollTo(form->NodePart()->NodeTable()->index(static_cast<int>(nodes) - 1, 2));
  QApplication::processEvents();
  form->grab();
  const double scrollMs = timer.nsecsElapsed() / 1e6;
  const bool atEnd = table->verticalScrollBar()->value() == table->verticalScrollBar()->maximum();

  std::printf("nodes: %zu (%d x %d x %d)\n", nodes, n, n, n);
  std::printf("show form:           %.1f ms\n", showMs);
  std::printf("scroll to last node: %.1f ms%s\n", scrollMs, atEnd ? "" : " (did not reach the end)");
  delete Geometrie3D.data();
  return atEnd ? 0 : 1;
}

#endif
