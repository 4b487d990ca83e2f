#include "views3d/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace kalorvisto {

bool GifRecording::AddFrame(const uint32_t* pixels, int width, int height, int delayHundredths) {
  if (!pixels || width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  if (!frames_.empty() && (width != width_ || height != height_)) return false;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  Frame f;
  f.delay = std::clamp(delayHundredths, 0, 65535);
  f.indices.resize(n);
  // A picture of few colours (a mesh, a legend) keeps them exactly; a shaded
  // field goes through the median-cut reduction of the library.
  std::map<uint32_t, uint8_t> exact;
  bool fits = true;
  for (std::size_t i = 0; i < n && fits; ++i) {
    const uint32_t c = pixels[i] & 0xFFFFFFu;
    auto it = exact.find(c);
    if (it == exact.end()) {
      if (exact.size() == 256) {
        fits = false;
        break;
      }
      it = exact.emplace(c, static_cast<uint8_t>(exact.size())).first;
    }
    f.indices[i] = it->second;
  }
  if (fits) {
    f.colours = static_cast<int>(exact.size());
    f.palette.assign(static_cast<std::size_t>(f.colours) * 3, 0);
    for (const auto& [c, idx] : exact) {
      f.palette[idx * 3u] = static_cast<uint8_t>(c >> 16);
      f.palette[idx * 3u + 1] = static_cast<uint8_t>(c >> 8);
      f.palette[idx * 3u + 2] = static_cast<uint8_t>(c);
    }
  } else {
    std::vector<GifByteType> r(n), g(n), b(n);
    for (std::size_t i = 0; i < n; ++i) {
      r[i] = static_cast<GifByteType>(pixels[i] >> 16);
      g[i] = static_cast<GifByteType>(pixels[i] >> 8);
      b[i] = static_cast<GifByteType>(pixels[i]);
    }
    int size = 256;
    GifColorType map[256];
    if (GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height), &size, r.data(), g.data(),
                          b.data(), f.indices.data(), map) == GIF_ERROR)
      return false;
    f.colours = std::clamp(size, 1, 256);
    f.palette.resize(static_cast<std::size_t>(f.colours) * 3);
    for (int i = 0; i < f.colours; ++i) {
      f.palette[i * 3u] = map[i].Red;
      f.palette[i * 3u + 1] = map[i].Green;
      f.palette[i * 3u + 2] = map[i].Blue;
    }
  }
  if (frames_.empty()) {
    width_ = width;
    height_ = height;
  }
  frames_.push_back(std::move(f));
  return true;
}

namespace {

// The colour map size GIF needs: a power of two from 2 to 256.
int MapSize(int colours) {
  int s = 2;
  while (s < colours) s *= 2;
  return s;
}

}  // namespace

bool GifRecording::Save(const std::string& path, std::string& error) const {
  if (frames_.empty()) {
    error = "no frames";
    return false;
  }
  int code = 0;
  // Opened here so that the file gets the usual permissions of the user's
  // files (the library's own open makes it private).
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  GifFileType* gif = EGifOpenFileHandle(fd, &code);  // closes fd when done
  if (!gif) {
    ::close(fd);
    std::remove(path.c_str());
    const char* why = GifErrorString(code);
    error = why ? why : "cannot open the file";
    return false;
  }
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, width_, height_, 8, 0, nullptr) != GIF_ERROR;
  // Looping block: repeat without end.
  if (ok) {
    static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
         EGifPutExtensionBlock(gif, sizeof app, app) != GIF_ERROR &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) != GIF_ERROR && EGifPutExtensionTrailer(gif) != GIF_ERROR;
  }
  for (std::size_t fi = 0; ok && fi < frames_.size(); ++fi) {
    const Frame& f = frames_[fi];
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.DelayTime = f.delay;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const std::size_t len = EGifGCBToExtension(&gcb, ext);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext) != GIF_ERROR;
    if (!ok) break;
    const int size = MapSize(f.colours);
    std::vector<GifColorType> colours(static_cast<std::size_t>(size));
    for (int i = 0; i < f.colours; ++i)
      colours[static_cast<std::size_t>(i)] = {f.palette[i * 3u], f.palette[i * 3u + 1], f.palette[i * 3u + 2]};
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    ok = map && EGifPutImageDesc(gif, 0, 0, width_, height_, false, map) != GIF_ERROR;
    GifFreeMapObject(map);
    for (int y = 0; ok && y < height_; ++y)
      ok = EGifPutLine(gif, const_cast<GifPixelType*>(f.indices.data() + static_cast<std::size_t>(y) * width_),
                       width_) != GIF_ERROR;
  }
  const int lastError = gif->Error;
  int closeCode = 0;
  if (EGifCloseFile(gif, &closeCode) == GIF_ERROR) ok = false;
  if (!ok) {
    const char* why = GifErrorString(lastError ? lastError : closeCode);
    error = why ? why : "cannot write the file";
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace kalorvisto
