#include "views3d/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "shell/atomic_file.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

constexpr int kGifNameIsFolderText = 2604;
constexpr int kGifNameIsNoFileText = 2605;
constexpr int kGifNameIsUnsafeLinkText = 2606;
constexpr int kGifNameIsLinkLoopText = 2607;

// Why the picture could not replace `path`, for the message: what the name
// stands for where it is no file the program may write, else the system's
// word on the failure (errno as the write left it).
std::string WriteRefusal(const std::string& path, FileWriteResult written, FileWriteProblem problem) {
  const int error = errno;
  if (problem == FileWriteProblem::UnsafeLink) return Txt(kGifNameIsUnsafeLinkText);
  if (problem == FileWriteProblem::LinkLoop) return Txt(kGifNameIsLinkLoopText);
  if (written == FileWriteResult::NotRegularFile) {
    struct stat st {};
    const bool folder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return Txt(folder ? kGifNameIsFolderText : kGifNameIsNoFileText);
  }
  return error != 0 ? std::strerror(error) : "cannot write the file";
}

int Channel(uint32_t c, int ch) { return static_cast<int>((c >> (16 - 8 * ch)) & 0xFFu); }

int Distance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int ch = 0; ch < 3; ++ch) {
    const int d = Channel(a, ch) - Channel(b, ch);
    sum += d * d;
  }
  return sum;
}

}  // namespace

uint8_t NearestEntry(const std::vector<uint32_t>& palette, uint32_t colour) {
  std::size_t best = 0;
  int bestDistance = 1 << 30;
  for (std::size_t e = 0; e < palette.size() && bestDistance > 0; ++e) {
    const int d = Distance(palette[e], colour);
    if (d < bestDistance) {
      bestDistance = d;
      best = e;
    }
  }
  return static_cast<uint8_t>(best);
}

std::vector<uint32_t> ReducedPalette(const std::unordered_map<uint32_t, uint32_t>& counts, int entries,
                                     const std::vector<uint32_t>& exactColours) {
  struct Colour {
    uint32_t c, count;
  };
  std::vector<Colour> all;
  all.reserve(counts.size());
  std::vector<uint32_t> palette;
  if (entries <= 0) return palette;
  // The colours asked for keep an entry of their own, exactly, where the
  // picture has them.
  for (uint32_t c : exactColours) {
    c &= 0xFFFFFFu;
    if (palette.size() < static_cast<std::size_t>(entries) / 2 && counts.count(c) &&
        std::find(palette.begin(), palette.end(), c) == palette.end())
      palette.push_back(c);
  }
  for (const auto& [c, count] : counts)
    if (std::find(palette.begin(), palette.end(), c) == palette.end()) all.push_back({c, count});
  // A fixed order whatever the map's: the same picture gives the same file.
  std::sort(all.begin(), all.end(), [](const Colour& a, const Colour& b) {
    return a.count != b.count ? a.count > b.count : a.c < b.c;
  });
  // So do the colours that fill the most pixels (background, frame, texts).
  const std::size_t exact =
      std::min(all.size(), static_cast<std::size_t>(entries) / 8 - std::min(palette.size(), static_cast<std::size_t>(entries) / 8));
  for (std::size_t i = 0; i < exact; ++i) palette.push_back(all[i].c);
  // The rest by median cut: the box with the widest spread of one channel
  // is halved across that channel, until the entries are used; each box
  // gives the middle of its colours, so that no colour lies far from an
  // entry.
  struct Box {
    std::size_t begin, end;
    int channel = 0, spread = 0, lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  };
  const auto measure = [&](Box& b) {
    for (int ch = 0; ch < 3; ++ch) b.lo[ch] = 255, b.hi[ch] = 0;
    for (std::size_t i = b.begin; i < b.end; ++i)
      for (int ch = 0; ch < 3; ++ch) {
        b.lo[ch] = std::min(b.lo[ch], Channel(all[i].c, ch));
        b.hi[ch] = std::max(b.hi[ch], Channel(all[i].c, ch));
      }
    b.spread = -1;
    for (int ch = 0; ch < 3; ++ch)
      if (b.hi[ch] - b.lo[ch] > b.spread) {
        b.spread = b.hi[ch] - b.lo[ch];
        b.channel = ch;
      }
  };
  std::vector<Box> boxes;
  if (exact < all.size()) {
    boxes.push_back({exact, all.size()});
    measure(boxes.back());
  }
  const std::size_t room = static_cast<std::size_t>(entries) - palette.size();
  while (!boxes.empty() && boxes.size() < room) {
    std::size_t widest = 0;
    for (std::size_t b = 1; b < boxes.size(); ++b)
      if (boxes[b].spread > boxes[widest].spread) widest = b;
    Box& box = boxes[widest];
    if (box.spread <= 0) break;
    const int ch = box.channel, middle = (box.lo[ch] + box.hi[ch] + 1) / 2;
    const auto first = all.begin() + static_cast<std::ptrdiff_t>(box.begin),
               last = all.begin() + static_cast<std::ptrdiff_t>(box.end);
    const auto cut = std::stable_partition(first, last, [ch, middle](const Colour& c) { return Channel(c.c, ch) < middle; });
    Box upper{static_cast<std::size_t>(cut - all.begin()), box.end};
    box.end = upper.begin;
    measure(box);
    measure(upper);
    boxes.push_back(upper);
  }
  for (const Box& b : boxes) {
    uint64_t w = 0, sum[3] = {0, 0, 0};
    for (std::size_t i = b.begin; i < b.end; ++i) {
      w += all[i].count;
      for (int ch = 0; ch < 3; ++ch) sum[ch] += static_cast<uint64_t>(Channel(all[i].c, ch)) * all[i].count;
    }
    uint32_t c = 0;
    for (int ch = 0; ch < 3; ++ch) c |= static_cast<uint32_t>((sum[ch] + w / 2) / w) << (16 - 8 * ch);
    palette.push_back(c);
  }
  // Two rounds of moving each box's entry to the mean of the colours that
  // lie nearest to it (the exact entries stay).
  const std::size_t fixed = palette.size() - boxes.size();
  for (int round = 0; round < 2 && palette.size() > fixed; ++round) {
    std::vector<uint64_t> w(palette.size(), 0), sum(palette.size() * 3, 0);
    for (const Colour& c : all) {
      const std::size_t e = NearestEntry(palette, c.c);
      w[e] += c.count;
      for (int ch = 0; ch < 3; ++ch) sum[e * 3 + ch] += static_cast<uint64_t>(Channel(c.c, ch)) * c.count;
    }
    for (std::size_t e = fixed; e < palette.size(); ++e) {
      if (w[e] == 0) continue;
      uint32_t c = 0;
      for (int ch = 0; ch < 3; ++ch) c |= static_cast<uint32_t>((sum[e * 3 + ch] + w[e] / 2) / w[e]) << (16 - 8 * ch);
      palette[e] = c;
    }
  }
  return palette;
}

bool GifRecording::AddFrame(const uint32_t* pixels, int width, int height, int delayHundredths,
                           const std::vector<uint32_t>& exactColours) {
  if (!pixels || width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  if (!frames_.empty() && (width != width_ || height != height_)) return false;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  Frame f;
  f.delay = std::clamp(delayHundredths, 0, 65535);
  f.indices.resize(n);
  // A picture of few colours (a mesh, a legend) keeps them exactly; a shaded
  // field gets a palette of its own colours (ReducedPalette) and every pixel
  // the entry nearest to its colour.
  std::unordered_map<uint32_t, uint32_t> counts;
  counts.reserve(1024);
  for (std::size_t i = 0; i < n; ++i) ++counts[pixels[i] & 0xFFFFFFu];
  std::vector<uint32_t> palette;
  if (counts.size() <= 256) {
    palette.reserve(counts.size());
    for (const auto& [c, count] : counts) palette.push_back(c);
    std::sort(palette.begin(), palette.end());
  } else {
    palette = ReducedPalette(counts, 256, exactColours);
  }
  std::unordered_map<uint32_t, uint8_t> index;
  index.reserve(counts.size());
  for (const auto& [c, count] : counts) index.emplace(c, NearestEntry(palette, c));
  for (std::size_t i = 0; i < n; ++i) f.indices[i] = index.find(pixels[i] & 0xFFFFFFu)->second;
  f.colours = static_cast<int>(palette.size());
  f.palette.assign(palette.size() * 3, 0);
  for (std::size_t e = 0; e < palette.size(); ++e) {
    f.palette[e * 3] = static_cast<uint8_t>(palette[e] >> 16);
    f.palette[e * 3 + 1] = static_cast<uint8_t>(palette[e] >> 8);
    f.palette[e * 3 + 2] = static_cast<uint8_t>(palette[e]);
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
  // The picture is put together in memory and replaces the file only when
  // it is whole: a failed write leaves a file of that name as it was.
  std::string bytes;
  const OutputFunc append = [](GifFileType* g, const GifByteType* data, int length) {
    static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
  };
  GifFileType* gif = EGifOpen(&bytes, append, &code);
  if (!gif) {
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
    return false;
  }
  errno = 0;
  FileWriteProblem problem = FileWriteProblem::None;
  const FileWriteResult written = ReplaceFileContents(path, bytes, &problem);
  if (written != FileWriteResult::Ok) {
    error = WriteRefusal(path, written, problem);
    return false;
  }
  return true;
}

}  // namespace kalorvisto
