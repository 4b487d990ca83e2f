// --generate: the category generation of all kinds at once from a project's
// volumes, as the wizard runs it (every node the base category first, then
// layers, 8-point volumes, the series and cylinders), timed.
//
//   kalorvisto_bench3d PROJECT.Kalorvisto3D --generate [--series LIST --series-category C]
//                      [--categories OUT.csv] [--threads T] [--repeat N]
//
// The project file holds no node series: --series gives one. --categories
// writes one row per node, i,j,k,node,category (i, j, k from 1).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_common.h"
#include "modes.h"

#include "model3d/category_generation.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/project3d.h"

namespace kalorvisto::bench3d {

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: kalorvisto_bench3d PROJECT.Kalorvisto3D --generate [--series LIST --series-category C]\n"
               "                          [--categories OUT.csv] [--threads T] [--repeat N]\n");
  return 2;
}


}  // namespace

int RunGenerateMode(int argc, char** argv) {
  std::string project, out, series;
  int seriesCategory = 1, threads = 0, repeat = 1;
  bool seriesCategoryGiven = false;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    const bool hasNext = a + 1 < argc;
    if (arg == "--generate") {
    } else if (arg == "--series" && hasNext) {
      series = argv[++a];
    } else if (arg == "--series-category" && hasNext) {
      if (!ParseWholeNumber(argv[++a], 0, 255, seriesCategory)) return Usage();
      seriesCategoryGiven = true;
    } else if (arg == "--categories" && hasNext) {
      out = argv[++a];
    } else if (arg == "--threads" && hasNext) {
      if (!ParseWholeNumber(argv[++a], 1, 1024, threads)) return Usage();
    } else if (arg == "--repeat" && hasNext) {
      if (!ParseWholeNumber(argv[++a], 1, 1000, repeat)) return Usage();
    } else if (!arg.empty() && arg[0] != '-' && project.empty()) {
      project = arg;
    } else {
      return Usage();
    }
  }
  if (project.empty() || (seriesCategoryGiven && series.empty())) return Usage();

  if (!ReadProjectWithMesh(project)) return 1;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  // The wizard's generate buttons are enabled exactly when their kind has
  // volumes, the series button when its edit holds text.
  ActiveKinds kinds;
  kinds.Layers = d.NVolumesLagen > 0;
  kinds.EightPoint = d.NVolumes8Point > 0;
  kinds.Cylinders = d.NVolumesCilinder > 0;
  kinds.Series = !series.empty();
  GenerationInput in;
  in.SeriesText = series;
  in.SeriesCategory = seriesCategory;
  in.Threads = threads;
  // The layer questions are answered Yes, as a user generating anyway.
  SetRecordedAnswer(mrYes);
  const int base = std::clamp(d.BasisMatCat, 1, std::max(1, d.NCategorien));

  double best = 1e300;
  bool generated = false;
  for (int r = 0; r < repeat; ++r) {
    RecordedMessages().clear();
    const auto t0 = std::chrono::steady_clock::now();
    generated = GenerateAllAtOnce(d, base, kinds, in);
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  for (const RecordedMessage& msg : RecordedMessages()) std::fprintf(stderr, "%s\n", msg.text.c_str());
  const long long n = static_cast<long long>(d.NX) * d.NY * d.NZ;
  std::printf("nodes %lld (%d x %d x %d), volumes: %d layer, %d 8-point, %d cylinder%s\n", n, d.NX, d.NY, d.NZ,
              d.NVolumesLagen, d.NVolumes8Point, d.NVolumesCilinder, series.empty() ? "" : ", a series");
  std::printf("generation %.3f s (best of %d)\n", best, repeat);

  if (!out.empty()) {
    std::FILE* f = std::fopen(out.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "cannot write %s\n", out.c_str());
      return 1;
    }
    std::fprintf(f, "i,j,k,node,category\n");
    for (int i = 1; i <= d.NX; ++i)
      for (int j = 1; j <= d.NY; ++j)
        for (int k = 1; k <= d.NZ; ++k) {
          const int node = NodeNumber(i, j, k, d.NY, d.NZ);
          std::fprintf(f, "%d,%d,%d,%d,%d\n", i, j, k, node, d.CategorieNummer[node]);
        }
    if (std::fclose(f) != 0) {
      std::fprintf(stderr, "cannot write %s\n", out.c_str());
      return 1;
    }
  }
  return generated ? 0 : 1;
}

}  // namespace kalorvisto::bench3d
