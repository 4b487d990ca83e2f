#pragma once
// The 3D project the calculating fuzz targets work on: the bytes read as a
// project file and, where they make one whose mesh stays within maxNodes,
// the mesh generated from its blocks as the calculation command does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model3d/mesh_grid.h"
#include "shell/model.h"
#include "shell/project3d.h"

namespace kalorvisto::fuzz {

// Whether the model now holds such a project; nodes is its node count.
inline bool ReadSmallMesh(const uint8_t* data, size_t size, int64_t maxNodes, int64_t& nodes) {
  ResetModel();
  LoadProject3DFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  ProblemModel& m = Model();
  if (m.ReadFailed || m.OperationFailed) return false;
  TData3D& d = m.Data3D;
  MeshExtent extent;
  if (!MeshExtentFromBlocks(d, extent)) return false;
  nodes = static_cast<int64_t>(extent.NX) * extent.NY * extent.NZ;
  if (nodes > maxNodes) return false;
  bool failed = false;
  GenerateGrid(d, -1, failed);
  return !failed;
}

}  // namespace kalorvisto::fuzz
