#include "bench_common.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "calc3d/calc3d.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/project3d.h"

namespace kalorvisto::bench3d {

bool ParseWholeNumber(const std::string& text, long lo, long hi, int& into) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  into = static_cast<int>(v);
  return true;
}

bool ParseCanvasSize(const std::string& text, int maxSide, int& width, int& height) {
  const auto x = text.find('x');
  return x != std::string::npos && ParseWholeNumber(text.substr(0, x), 16, maxSide, width) &&
         ParseWholeNumber(text.substr(x + 1), 16, maxSide, height);
}

bool ReadProjectWithMesh(const std::string& project) {
  ResetModel();
  ProblemModel& m = Model();
  LoadProject3D(project);
  if (m.OperationFailed || m.ReadFailed) {
    std::fprintf(stderr, "cannot read %s\n", project.c_str());
    return false;
  }
  bool failed = false;
  GenerateGrid(m.Data3D, -1, failed);
  if (failed) {
    std::fprintf(stderr, "%s: the mesh blocks make no mesh\n", project.c_str());
    return false;
  }
  return true;
}

bool CalculateReadProject() {
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  const int n = d.NodeTotal();
  d.TN3D.assign(static_cast<std::size_t>(m.OutputTimeCount) + 1, std::vector<double>(n + 1, 0.0));
  CalculateTemperatures3D(d.TN3D, NullProgress());
  if (!m.ResultsValid) {
    for (const auto& msg : RecordedMessages()) std::fprintf(stderr, "%s\n", msg.text.c_str());
    return false;
  }
  return true;
}

}  // namespace kalorvisto::bench3d
