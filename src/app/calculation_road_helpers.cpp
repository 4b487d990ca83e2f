/*
 * Sizes and clears the 3D model's mesh coordinates, counts its nodes, shows a write failure's
 * reason, and answers path checks with false when the file system reports an error.
 */
#include "app/calculation_road_helpers.h"

#include <filesystem>
#include <system_error>

#include "platform/message_box.h"
#include "platform/parallel_for.h"

namespace kalorvisto {

void ClearMeshCoordinates(TData3D& d, int nodes) {
  d.RasterCoordinaten.resize(static_cast<std::size_t>(d.NX));
  // The outer vector has its full size before the workers start; each range then resizes only its
  // own planes.
  ParallelFor(0, static_cast<int64_t>(d.RasterCoordinaten.size()), static_cast<int64_t>(nodes),
              [&](int64_t ib, int64_t ie) {
                for (int64_t i = ib; i < ie; ++i) {
                  auto& plane = d.RasterCoordinaten[static_cast<std::size_t>(i)];
                  plane.resize(static_cast<std::size_t>(d.NY));
                  for (auto& row : plane) row.assign(static_cast<std::size_t>(d.NZ), VectorType{});
                }
              });
}

int NodeCount3D() {
  const TData3D& d = Model().Data3D;
  // The product is an int and must fit one: 20 * 30 * 40 gives 24000.
  return d.NX * d.NY * d.NZ;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ea, eb;
  // Resolves the existing leading part and normalises the rest, so a file not yet written can be
  // compared too.
  const auto ca = std::filesystem::weakly_canonical(a, ea), cb = std::filesystem::weakly_canonical(b, eb);
  return !ea && !eb && ca == cb;
}

void ReportWriteFailure(const std::exception& e) { ShowMessageBox(e.what(), MsgKind::Error, MbOK); }

}  // namespace kalorvisto
