// Feeds arbitrary bytes to the material property file reader, as a layer
// file and as a 3D category file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/material_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto kind : {kalorvisto::MaterialFileKind::Layer, kalorvisto::MaterialFileKind::Category3D}) {
    kalorvisto::MaterialFileData d;
    kalorvisto::ReadMaterialText(text, d, kind);
    (void)kalorvisto::MaterialFileText(d, kind);
  }
  return 0;
}
