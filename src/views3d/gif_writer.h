#pragma once
// An animated GIF89a built frame by frame: every frame is reduced to a
// palette of its own (at most 256 colours), carries its own delay and the
// file loops without end (the "NETSCAPE2.0" block ahead of the first frame).
#include <cstdint>
#include <string>
#include <vector>

namespace kalorvisto {

class GifRecording {
 public:
  // Adds a frame of width × height pixels, 0xAARRGGBB per pixel (alpha
  // ignored), row after row. Every frame has the size of the first; a frame
  // of another size is refused (false).
  bool AddFrame(const uint32_t* pixels, int width, int height, int delayHundredths);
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
