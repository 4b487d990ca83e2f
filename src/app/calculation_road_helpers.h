#pragma once
// The small steps the files of the roads share: the node count and the mesh
// coordinates of the 3D model, the file checks, the message of a report
// writer that cannot write, and the busy cursor of a scope.
#include <exception>
#include <string>

#include "app/road_windows.h"
#include "shell/model.h"

namespace kalorvisto {

// The mesh coordinates cleared to the mesh's shape, plane by plane on the
// worker threads; rows of the right length keep their storage.
void ClearMeshCoordinates(TData3D& d, int nodes);

int NodeCount3D();

// A regular file of that name.
bool FileExists(const std::string& path);

// One file under two names (a link, "./"), as far as the names tell.
bool SameFile(const std::string& a, const std::string& b);

// A report writer that cannot write ends the command with its reason.
void ReportWriteFailure(const std::exception& e);

// Restores the normal cursor however the scope is left.
class BusyScope {
 public:
  explicit BusyScope(RoadWindows& w) : w_(w) { w_.SetBusy(true); }
  ~BusyScope() { w_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  RoadWindows& w_;
};

}  // namespace kalorvisto
