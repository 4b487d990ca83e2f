// Reads arbitrary bytes as a 3D project and, where they make one, runs the
// category generation on it as the wizard does: all kinds at once, then each
// kind on its own, with the first line of the problem description as the node
// series, and numbers the nodes with the material-interface flags. Every node
// must end with a category of the model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model3d/category_generation.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/project3d.h"
#include "small_mesh_input.h"

namespace {

constexpr int64_t kMaxNodes = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kalorvisto;
  // The layer check asks whether to go on with few grid distances: yes.
  SetRecordedAnswer(mrYes);
  RecordedMessages().clear();
  int64_t nodes = 0;
  if (!fuzz::ReadSmallMesh(data, size, kMaxNodes, nodes)) return 0;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;

  GenerationInput in;
  in.Threads = 1;
  in.SeriesText = m.ProblemDescription.empty() ? std::string("1") : m.ProblemDescription.front();
  in.SeriesCategory = d.NCategorien >= 1 ? d.NCategorien : 1;
  ActiveKinds all;
  all.Layers = all.EightPoint = all.Series = all.Cylinders = true;
  GenerateAllAtOnce(d, d.BasisMatCat, all, in);
  if (d.NCategorien >= 1) {
    if (d.CategorieNummer.size() != static_cast<size_t>(nodes) + 1) std::abort();
    for (int64_t p = 1; p <= nodes; ++p)
      if (d.CategorieNummer[p] < 1 || d.CategorieNummer[p] > d.NCategorien) std::abort();
  }
  d.AllesTegelijkGenereren = false;
  for (GenerationKind kind :
       {GenerationKind::Layers, GenerationKind::EightPoint, GenerationKind::Series, GenerationKind::Cylinders})
    RunGenerationKind(d, kind, in);
  BuildNodeAddresses(d, 1);
  return 0;
}
