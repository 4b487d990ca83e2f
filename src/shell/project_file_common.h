#pragma once
// What the project readers and writers share besides the value encoding: the
// content error that ends a read, the hourglass cursor and the dimension
// display of the main window.
#include <string>

#include "platform/message_box.h"
#include "shell/atomic_file.h"
#include "shell/model.h"
#include "shell/project1d.h"
#include "shell/text_table.h"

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

// Reads a project file whole. A file that cannot be opened shows text 938
// and sets OperationFailed; one that cannot be read shows text 654 and sets
// ReadFailed. True when text holds the file.
inline bool ReadProjectFile(const std::string& fileName, std::string& text) {
  switch (ReadWholeFile(fileName, text)) {
    case FileReadResult::Ok:
      return true;
    case FileReadResult::CannotOpen:
      ShowMessageBox(Txt(938), MsgKind::Error, MbOK);
      Model().OperationFailed = true;
      return false;
    case FileReadResult::TooLarge:
    case FileReadResult::ReadFailed:
      break;
  }
  ShowMessageBox(Txt(654), MsgKind::Error, MbOK);
  Model().ReadFailed = true;
  return false;
}

}  // namespace kalorvisto
