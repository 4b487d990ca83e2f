// Feeds arbitrary bytes to the rich-text reader, writes what it read and
// reads that again: the second reading must give the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/cp1252.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const kalorvisto::rtf::Document doc = kalorvisto::rtf::ReadRtf(bytes);
  // Every run's text is walked as the editor counts its positions: the
  // decoder stays inside whatever bytes the reader let through.
  std::size_t units = 0;
  for (const kalorvisto::rtf::Paragraph& p : doc.paragraphs)
    for (const kalorvisto::rtf::Run& r : p.runs)
      if (!r.isPicture)
        for (std::size_t i = 0; i < r.text.size();) units += kalorvisto::NextUtf8CodePoint(r.text, i) > 0xFFFF ? 2 : 1;
  (void)units;
  const std::string written = kalorvisto::rtf::WriteRtf(doc);
  const kalorvisto::rtf::Document again = kalorvisto::rtf::ReadRtf(written);
  if (kalorvisto::rtf::WriteRtf(again) != written) std::abort();
  return 0;
}
