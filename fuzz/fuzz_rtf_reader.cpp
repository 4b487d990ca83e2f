// Feeds arbitrary bytes to the rich-text reader, writes what it read and
// reads that again: the second reading must give the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const kalorvisto::rtf::Document doc = kalorvisto::rtf::ReadRtf(bytes);
  (void)kalorvisto::rtf::TextLength(doc);
  const std::string written = kalorvisto::rtf::WriteRtf(doc);
  const kalorvisto::rtf::Document again = kalorvisto::rtf::ReadRtf(written);
  if (kalorvisto::rtf::WriteRtf(again) != written) std::abort();
  return 0;
}
