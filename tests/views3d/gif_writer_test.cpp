/*
 * Exercises GifRecording, which collects frames through AddFrame and writes them with Save. One
 * test saves three frames, reads the file back with giflib and compares sizes, delays, palettes,
 * loop marker and colours. Another feeds in bad frames and a path that cannot be written. The
 * parameterised test lets a RefusedName plant an entry under the target name, then checks the
 * error text and that lstat sees the same entry after Save.
 */
#include "views3d/gif_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "shell/text_table.h"

namespace kalorvisto {
namespace {

std::vector<uint32_t> Solid(int w, int h, uint32_t colour) { return std::vector<uint32_t>(w * h, colour); }

// A frame of more than 256 colours: a smooth gradient.
std::vector<uint32_t> Gradient(int w, int h) {
  std::vector<uint32_t> p(w * h);
  // Red grows with x and green with y over a fixed blue of 128. At 40 × 30 this gives 1200
  // distinct colours, ending in red 255, green 255 at the last pixel. Both sides must be at least
  // 2, since w - 1 and h - 1 are divisors.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * w + x] = 0xFF000000u | (x * 255 / (w - 1)) << 16 | (y * 255 / (h - 1)) << 8 | 128;
  return p;
}

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST(GifWriter, FramesDelaysAndTheLoopingBlock) {
  GifRecording gif;
  const int w = 40, h = 30;
  const auto red = Solid(w, h, 0xFFFF0000u);
  const auto gradient = Gradient(w, h);
  // Delays are in hundredths of a second, so 50 shows the frame for half a second.
  ASSERT_TRUE(gif.AddFrame(red.data(), w, h, 50));
  ASSERT_TRUE(gif.AddFrame(gradient.data(), w, h, 2));
  ASSERT_TRUE(gif.AddFrame(red.data(), w, h, 100));
  // The buffer holds 1200 pixels but 41 × 30 would need 1230, so the refusal has to come before
  // the pixels are read.
  EXPECT_FALSE(gif.AddFrame(red.data(), w + 1, h, 50)) << "every frame has the size of the first";
  EXPECT_EQ(gif.FrameCount(), 3u);
  const std::string path = TempPath("kalorvisto_gif_writer_test.gif");
  std::string error;
  ASSERT_TRUE(gif.Save(path, error)) << error;

  int code = 0;
  GifFileType* in = DGifOpenFileName(path.c_str(), &code);
  ASSERT_NE(in, nullptr);
  // Slurping decodes the whole file into SavedImages, on which the checks below rely.
  ASSERT_EQ(DGifSlurp(in), GIF_OK);
  EXPECT_EQ(in->SWidth, w);
  EXPECT_EQ(in->SHeight, h);
  ASSERT_EQ(in->ImageCount, 3);
  const int delays[] = {50, 2, 100};
  for (int i = 0; i < 3; ++i) {
    GraphicsControlBlock gcb{};
    ASSERT_EQ(DGifSavedExtensionToGCB(in, i, &gcb), GIF_OK);
    EXPECT_EQ(gcb.DelayTime, delays[i]) << i;
    const SavedImage& img = in->SavedImages[i];
    ASSERT_NE(img.ImageDesc.ColorMap, nullptr) << "each frame has a palette of its own";
    EXPECT_LE(img.ImageDesc.ColorMap->ColorCount, 256);
  }
  // The looping block ahead of the first frame: NETSCAPE2.0, loop count 0.
  const SavedImage& first = in->SavedImages[0];
  bool looping = false;
  // giflib keeps the application name and its data as two successive blocks; stopping one short
  // keeps e + 1 in range.
  for (int e = 0; e + 1 < first.ExtensionBlockCount; ++e) {
    const ExtensionBlock& b = first.ExtensionBlocks[e];
    if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
        std::string(reinterpret_cast<char*>(b.Bytes), 11) == "NETSCAPE2.0") {
      const ExtensionBlock& sub = first.ExtensionBlocks[e + 1];
      ASSERT_EQ(sub.ByteCount, 3);
      EXPECT_EQ(sub.Bytes[0], 1);
      // The loop count is stored low byte first, and 0 means repeat without end.
      EXPECT_EQ(sub.Bytes[1] | sub.Bytes[2] << 8, 0);
      looping = true;
    }
  }
  EXPECT_TRUE(looping);
  // A solid frame keeps its colour exactly; the gradient is reduced but
  // keeps its ends close.
  const SavedImage& solid = in->SavedImages[0];
  // RasterBits holds palette indices, not colours, so each pixel is looked up in its own frame's
  // map.
  const GifColorType c = solid.ImageDesc.ColorMap->Colors[solid.RasterBits[0]];
  EXPECT_EQ(c.Red, 255);
  EXPECT_EQ(c.Green, 0);
  EXPECT_EQ(c.Blue, 0);
  const SavedImage& shaded = in->SavedImages[1];
  std::set<int> used(shaded.RasterBits, shaded.RasterBits + w * h);
  EXPECT_GT(used.size(), 16u);
  // The source corner is 255 in red and green; the bound of 200 leaves room for the palette
  // reduction.
  const GifColorType corner = shaded.ImageDesc.ColorMap->Colors[shaded.RasterBits[w * h - 1]];
  EXPECT_GT(corner.Red, 200);
  EXPECT_GT(corner.Green, 200);
  // Closing also frees SavedImages, so it comes after the last look at them.
  DGifCloseFile(in, &code);
  std::remove(path.c_str());
}

TEST(GifWriter, FailuresAreReported) {
  GifRecording empty;
  std::string error;
  EXPECT_FALSE(empty.Save(TempPath("kalorvisto_never.gif"), error));
  EXPECT_FALSE(error.empty());
  GifRecording gif;
  const auto px = Solid(4, 4, 0xFF00FF00u);
  ASSERT_TRUE(gif.AddFrame(px.data(), 4, 4, 10));
  const std::string bad = "/nonexistent-folder-kalorvisto/out.gif";
  // Without this, the text left by the empty recording would satisfy the check below.
  error.clear();
  EXPECT_FALSE(gif.Save(bad, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(bad));
  // The size matches the first frame, so only the null pointer can cause this refusal.
  EXPECT_FALSE(gif.AddFrame(nullptr, 4, 4, 10));
  EXPECT_FALSE(gif.AddFrame(px.data(), 0, 4, 10));
}

// What a GIF's name stands for where the picture may not be written.
struct RefusedName {
  const char* name;
  const char* reason;  // as the message says it
  bool needsRoot;      // an entry of another user is planted
  void (*make)(const std::string& folder, const std::string& path);
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.name; }

class GifRefusedNameTest : public ::testing::TestWithParam<RefusedName> {
 protected:
  // The reasons below are the English texts, whatever an earlier case chose.
  void SetUp() override { SetLanguage(false); }
};

// A picture refused onto a name that is no file it may write says what the
// name is, and leaves the entry as it was.
TEST_P(GifRefusedNameTest, TheReasonSaysWhatTheNameIs) {
  const RefusedName& c = GetParam();
  // Giving a link to another user takes root. Skipping here comes before the folder is made, so
  // nothing is left behind.
  if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs the entry of another user";
  // mkdtemp overwrites the six X's in place, hence a writable array.
  char folderTemplate[] = "/tmp/kalorvisto-gif-XXXXXX";
  ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
  const std::string folder = folderTemplate, path = folder + "/p.gif";
  c.make(folder, path);
  struct stat before {};
  // lstat looks at the link itself; stat would fail on the link loop. It also proves that make
  // planted the entry.
  ASSERT_EQ(::lstat(path.c_str(), &before), 0);
  GifRecording gif;
  const auto px = Solid(4, 4, 0xFF00FF00u);
  ASSERT_TRUE(gif.AddFrame(px.data(), 4, 4, 10));
  std::string error;
  EXPECT_FALSE(gif.Save(path, error));
  EXPECT_EQ(error, c.reason);
  struct stat after {};
  ASSERT_EQ(::lstat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  // An unchanged inode number shows the entry was not replaced by a new one of the same type.
  EXPECT_EQ(after.st_ino, before.st_ino);
  // Matters for the link of another user, which points here: a file would mean Save wrote through
  // it.
  EXPECT_FALSE(std::filesystem::exists(folder + "/target.gif"));
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Names, GifRefusedNameTest,
    ::testing::Values(
        RefusedName{"AFolder", "the name is that of a folder", false,
                    [](const std::string&, const std::string& path) { ::mkdir(path.c_str(), 0755); }},
        RefusedName{"APipe", "the name is no regular file but a pipe, a device or a socket", false,
                    [](const std::string&, const std::string& path) { ::mkfifo(path.c_str(), 0644); }},
        RefusedName{"ALinkLoop", "the name is a symbolic link that leads round in a circle (a link loop)", false,
                    [](const std::string&, const std::string& path) { ::symlink(path.c_str(), path.c_str()); }},
        RefusedName{"ALinkOfAnotherUserInASharedFolder",
                    "the name is a symbolic link of another user in a shared folder (sticky, writable for everyone); "
                    "such a link is not followed",
                    true,
                    [](const std::string& folder, const std::string& path) {
                      ::chmod(folder.c_str(), 01777);
                      ::symlink((folder + "/target.gif").c_str(), path.c_str());
                      ::lchown(path.c_str(), 4242, 4242);
                    }}),
    [](const ::testing::TestParamInfo<RefusedName>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto
