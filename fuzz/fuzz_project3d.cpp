// Feeds arbitrary bytes to the 3D project reader: whatever the content,
// reading must end in a model or a read error, never a crash, a hang or a
// huge allocation.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/message_box.h"
#include "shell/model.h"
#include "shell/project3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kalorvisto::RecordedMessages().clear();
  kalorvisto::LoadProject3DFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  // What was read must also write without fault.
  (void)kalorvisto::Project3DText();
  return 0;
}
