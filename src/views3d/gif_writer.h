#pragma once
// An animated GIF89a built frame by frame: every frame is reduced to a
// palette of its own (at most 256 colours), carries its own delay and the
// file loops without end (the "NETSCAPE2.0" block ahead of the first frame).
// The library writes the file; the palette is our own, so that every pixel
// of a frame lies close to the picture's colour.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kalorvisto {

// The palette of a picture of more colours than a GIF frame holds, at most
// `entries` entries, each 0x00RRGGBB: the exact colours asked for (where the
// picture has them) and the colours that fill the most pixels keep an entry
// of their own; the others go by median cut into boxes halved across their
// widest channel, each box giving its middle. `counts` holds each colour of
// the picture with its number of pixels.
std::vector<uint32_t> ReducedPalette(const std::unordered_map<uint32_t, uint32_t>& counts, int entries,
                                     const std::vector<uint32_t>& exactColours = {});
// The entry of a palette nearest to a colour (0x00RRGGBB), the first of
// equal ones.
uint8_t NearestEntry(const std::vector<uint32_t>& palette, uint32_t colour);

class GifRecording {
 public:
  // Adds a frame of width × height pixels, 0xAARRGGBB per pixel (alpha
  // ignored), row after row. Every frame has the size of the first; a frame
  // of another size is refused (false). A frame of more than 256 colours
  // keeps exactColours (0x00RRGGBB) exactly; every pixel takes the palette
  // entry nearest to its colour.
  bool AddFrame(const uint32_t* pixels, int width, int height, int delayHundredths,
                const std::vector<uint32_t>& exactColours = {});
  std::size_t FrameCount() const { return frames_.size(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Writes the file; false with a reason when it cannot (no frame, or the
  // file cannot be written: a partial file is removed).
  bool Save(const std::string& path, std::string& error) const;

 private:
  struct Frame {
    std::vector<uint8_t> indices;
    std::vector<uint8_t> palette;  // r, g, b per entry
    int colours = 0;
    int delay = 0;
  };
  std::vector<Frame> frames_;
  int width_ = 0, height_ = 0;
};

}  // namespace kalorvisto
