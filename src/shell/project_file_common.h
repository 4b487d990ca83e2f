#pragma once
// What the project readers and writers share besides the value encoding: the
// content error that ends a read, the hourglass cursor and the dimension
// display of the main window.
#include "shell/project1d.h"

namespace kalorvisto {

// Thrown inside a reader when the content cannot be read; the reader's entry
// point catches it and reports text 654.
struct ContentError {};

// The hourglass cursor for the life of the object.
class BusyCursor {
 public:
  BusyCursor() {
    if (ProjectFileWindow().SetBusyCursor) ProjectFileWindow().SetBusyCursor(true);
  }
  ~BusyCursor() {
    if (ProjectFileWindow().SetBusyCursor) ProjectFileWindow().SetBusyCursor(false);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

inline void NotifyDimensionControls(bool is3D) {
  if (ProjectFileWindow().ShowDimensionControls) ProjectFileWindow().ShowDimensionControls(is3D);
}
inline void NotifyDimensionLabel(bool is3D) {
  if (ProjectFileWindow().ShowDimensionLabel) ProjectFileWindow().ShowDimensionLabel(is3D);
}

}  // namespace kalorvisto
