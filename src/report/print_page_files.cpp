/*
 * Names the page files of a preview, packs and unpacks them through zlib and deletes them. Both
 * directions share one path: the two public functions only choose the direction, the transform
 * opens the files and sets up the stream, and a common loop moves the data through two fixed
 * buffers. A page counts as done only once zlib has reported the end of its stream, so a cut-off
 * file is a failure.
 */
#include "report/print_page_files.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace kalorvisto {
namespace {

constexpr std::size_t kBufferSize = 4096;
constexpr int kLastPageToDelete = 10000;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const std::string& name, const char* mode) { return File(std::fopen(name.c_str(), mode)); }

// Runs `stream` (set up for deflate or inflate) from `in` to `out`.
template <class Step>
bool Pump(std::FILE* in, std::FILE* out, z_stream& stream, Step step, bool& streamEnd) {
  unsigned char inBuffer[kBufferSize];
  unsigned char outBuffer[kBufferSize];
  streamEnd = false;
  bool atEof = false;
  while (!streamEnd) {
    // Refilled only when used up, because next_in points into inBuffer and a read would overwrite
    // bytes not yet taken. A short read marks the end: a file of exactly 4096 bytes needs a second
    // read, which gives 0.
    if (stream.avail_in == 0 && !atEof) {
      std::size_t n = std::fread(inBuffer, 1, kBufferSize, in);
      if (std::ferror(in)) return false;
      atEof = n < kBufferSize;
      stream.next_in = inBuffer;
      stream.avail_in = static_cast<uInt>(n);
    }
    stream.next_out = outBuffer;
    stream.avail_out = kBufferSize;
    // The last flag is set only when the file is at its end and its bytes are consumed; from then
    // on deflate gets Z_FINISH in each round until it reports the stream end.
    int rc = step(stream, atEof && stream.avail_in == 0);
    if (rc == Z_STREAM_END) streamEnd = true;
    else if (rc != Z_OK && rc != Z_BUF_ERROR) return false;
    std::size_t produced = kBufferSize - stream.avail_out;
    if (produced > 0 && std::fwrite(outBuffer, 1, produced, out) != produced) return false;
    // No input left, nothing produced and no end: a truncated stream.
    if (!streamEnd && atEof && stream.avail_in == 0 && produced == 0 && rc == Z_BUF_ERROR) return false;
  }
  return true;
}

}  // namespace

std::string PreviewPageFileName(const std::string& folder, int index) {
  std::string name = folder;
  if (!name.empty() && name.back() != '/') name += '/';
  return name + "PreviewMetafile" + std::to_string(index);
}

std::string CompressedPageFileName(const std::string& plainName) { return plainName + ".CPR"; }

namespace {

// Deflates (level 1) or inflates one file into another; the target is
// removed when anything fails.
bool TransformPageFile(const std::string& from, const std::string& to, bool compress) {
  File in = Open(from, "rb");
  if (!in) return false;
  File out = Open(to, "wb");
  if (!out) return false;
  z_stream s{};
  const int init = compress ? deflateInit2(&s, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) : inflateInit(&s);
  if (init != Z_OK) return false;
  bool end = false;
  bool ok = Pump(in.get(), out.get(), s,
                 [compress](z_stream& z, bool last) {
                   return compress ? deflate(&z, last ? Z_FINISH : Z_NO_FLUSH) : inflate(&z, Z_NO_FLUSH);
                 },
                 end);
  if (compress) deflateEnd(&s);
  else inflateEnd(&s);
  // The flush is checked here because FileCloser drops the result of fclose, so a full disk would
  // otherwise go unnoticed.
  ok = ok && end && std::fflush(out.get()) == 0;
  // Closed before the removal, so that no open handle holds the file.
  out.reset();
  if (!ok) std::remove(to.c_str());
  return ok;
}

}  // namespace

bool CompressPageFile(const std::string& plainName, const std::string& compressedName) {
  return TransformPageFile(plainName, compressedName, true);
}

bool InflatePageFile(const std::string& compressedName, const std::string& plainName) {
  return TransformPageFile(compressedName, plainName, false);
}

int DeletePreviewPageFiles(const std::string& folder, bool compressed) {
  int deleted = 0;
  for (int i = 0; i <= kLastPageToDelete; ++i) {
    std::string name = PreviewPageFileName(folder, i);
    if (compressed) name = CompressedPageFileName(name);
    std::error_code ec;
    // With the error code a failed removal ends the loop instead of throwing. The first gap ends
    // it too: with pages 0, 1 and 3 present, page 3 stays and 2 is returned.
    if (!std::filesystem::remove(name, ec)) break;
    ++deleted;
  }
  return deleted;
}

}  // namespace kalorvisto
