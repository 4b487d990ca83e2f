/*
 * Turns a bare bitmap into a BMP file by putting a 14-byte file header before its unchanged bytes.
 * The header needs the offset of the pixels, worked out from the header size and the palette or
 * mask entries; data that fails the size checks gives an empty result.
 */
#include "platform/rtf_document.h"

namespace kalorvisto::rtf {

std::vector<uint8_t> DibToBmpFile(const std::vector<uint8_t>& dib) {
  auto u32 = [&](std::size_t at) {
    return uint32_t(dib[at]) | uint32_t(dib[at + 1]) << 8 | uint32_t(dib[at + 2]) << 16 | uint32_t(dib[at + 3]) << 24;
  };
  auto u16 = [&](std::size_t at) { return uint32_t(dib[at]) | uint32_t(dib[at + 1]) << 8; };
  if (dib.size() < 16) return {};
  const uint32_t headerSize = u32(0);
  if (headerSize < 12 || headerSize > dib.size()) return {};
  uint32_t bitCount = 0, colours = 0, compression = 0;
  if (headerSize == 12) {
    bitCount = u16(10);
  } else {
    // The reads below reach byte 35, so 40 bytes keep them inside the data.
    if (headerSize < 40) return {};
    bitCount = u16(14);
    compression = u32(16);
    colours = u32(32);
  }
  uint64_t paletteEntries = colours ? colours : (bitCount <= 8 ? (1u << bitCount) : 0);
  if (compression == 3 && headerSize == 40) paletteEntries = 3;  // the three bit-field masks
  const uint64_t entrySize = headerSize == 12 ? 3 : 4;
  // An 8-bit bitmap with a 40-byte header and a colour count of 0 has 256 entries: 14 + 40 + 1024
  // = 1078.
  const uint64_t bitsOffset = 14 + uint64_t(headerSize) + paletteEntries * entrySize;
  const uint64_t fileSize = 14 + uint64_t(dib.size());
  if (bitsOffset > fileSize || fileSize > 0xFFFFFFFFu) return {};
  std::vector<uint8_t> file;
  file.reserve(fileSize);
  auto put32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) file.push_back(uint8_t(v >> (8 * k)));
  };
  file.push_back('B');
  file.push_back('M');
  put32(uint32_t(fileSize));
  put32(0);
  put32(uint32_t(bitsOffset));
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

}  // namespace kalorvisto::rtf
