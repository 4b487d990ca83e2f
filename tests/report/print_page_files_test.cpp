// Preview page files: names, the zlib form at the fastest level, the round
// trip and the deletion up to the first missing page.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "platform/settings.h"
#include "report/print_page_files.h"
#include "report/print_settings.h"

namespace kalorvisto {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and removes it with everything inside afterwards, so
// page files left by one test cannot satisfy or disturb the next.
class PageFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process reuse the same path, which is why TearDown has to remove it.
    dir_ = fs::temp_directory_path() / ("kalorvisto-pages-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Folder() const { return dir_.string(); }
  static void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the caller goes on. An existing file is replaced, not appended to.
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static std::vector<uint8_t> Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // Stream buffer iterators take the raw bytes without skipping white space. A file that cannot
    // be opened reads as empty.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(PageFilesTest, Names) {
  EXPECT_EQ(PreviewPageFileName("/x/y", 0), "/x/y/PreviewMetafile0");
  // A folder that already ends in a slash gets no second one.
  EXPECT_EQ(PreviewPageFileName("/x/y/", 12), "/x/y/PreviewMetafile12");
  EXPECT_EQ(CompressedPageFileName("/x/PreviewMetafile3"), "/x/PreviewMetafile3.CPR");
}

TEST_F(PageFilesTest, CompressedFileIsOneFastestZlibStreamOfThePlainFile) {
  // Larger than the 4096-byte buffers, partly compressible.
  std::vector<uint8_t> data(50000);
  // The fixed seed gives the same bytes on every run.
  std::mt19937 rng(7);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = i % 3 == 0 ? static_cast<uint8_t>(rng()) : 'A';
  // The sizes cover no input at all, exactly one full buffer, and twelve full buffers with a rest:
  // 50000 = 12 * 4096 + 848.
  for (std::size_t size : {std::size_t{0}, std::size_t{4096}, data.size()}) {
    std::vector<uint8_t> part(data.begin(), data.begin() + static_cast<long>(size));
    const std::string plain = PreviewPageFileName(Folder(), 0);
    Write(plain, part);
    const std::string cpr = CompressedPageFileName(plain);
    ASSERT_TRUE(CompressPageFile(plain, cpr));
    std::vector<uint8_t> stream = Read(cpr);
    // Two header bytes and four checksum bytes are the least a zlib stream can have; this also
    // keeps the n - 4 index below in range.
    ASSERT_GE(stream.size(), 6u);
    EXPECT_EQ(stream[0], 0x78);
    EXPECT_EQ(stream[1], 0x01);  // level 1
    // Big-endian Adler-32 at the end.
    uint32_t a = 1, b = 0;
    // Computed here independently of the code under test. Empty input leaves a = 1, b = 0, so the
    // checksum is 1; a single 'A' (65) gives a = b = 66, so 0x00420042.
    for (uint8_t c : part) {
      a = (a + c) % 65521;
      b = (b + a) % 65521;
    }
    const uint32_t adler = (b << 16) | a;
    const std::size_t n = stream.size();
    EXPECT_EQ((uint32_t{stream[n - 4]} << 24 | uint32_t{stream[n - 3]} << 16 | uint32_t{stream[n - 2]} << 8 |
               stream[n - 1]),
              adler);
    // Without this the comparison below could pass on the file written above instead of on the
    // inflated one.
    fs::remove(plain);
    ASSERT_TRUE(InflatePageFile(cpr, plain));
    EXPECT_EQ(Read(plain), part) << size;
  }
}

TEST_F(PageFilesTest, DamagedOrMissingStreamsFail) {
  const std::string plain = PreviewPageFileName(Folder(), 1);
  const std::string cpr = CompressedPageFileName(plain);
  EXPECT_FALSE(InflatePageFile(cpr, plain));  // no file
  Write(plain, std::vector<uint8_t>(10000, 'x'));
  ASSERT_TRUE(CompressPageFile(plain, cpr));
  // Removed so that the existence checks below show whether a failed inflation leaves a partial
  // page behind.
  fs::remove(plain);
  std::vector<uint8_t> stream = Read(cpr);
  stream.resize(stream.size() / 2);  // truncated
  Write(cpr, stream);
  EXPECT_FALSE(InflatePageFile(cpr, plain));
  EXPECT_FALSE(fs::exists(plain));
  // The low four bits of the first byte name the method, here 1 where deflate is 8, and 0x0102 =
  // 258 is no multiple of 31, as a zlib header must be.
  Write(cpr, {0x01, 0x02, 0x03});  // no zlib stream at all
  EXPECT_FALSE(InflatePageFile(cpr, plain));
  EXPECT_FALSE(fs::exists(plain));
}

TEST_F(PageFilesTest, DeletionStopsAtTheFirstMissingPage) {
  // Page 3 is left out on purpose: deletion counts 0, 1 and 2, stops at the gap and leaves page 4
  // in place.
  for (int i : {0, 1, 2, 4}) Write(CompressedPageFileName(PreviewPageFileName(Folder(), i)), {1});
  Write(PreviewPageFileName(Folder(), 0), {1});  // plain form is not the compressed one
  EXPECT_EQ(DeletePreviewPageFiles(Folder(), true), 3);
  EXPECT_TRUE(fs::exists(CompressedPageFileName(PreviewPageFileName(Folder(), 4))));
  EXPECT_TRUE(fs::exists(PreviewPageFileName(Folder(), 0)));
  // With false the plain names are deleted instead; page 0 is the only one, so the count is 1.
  EXPECT_EQ(DeletePreviewPageFiles(Folder(), false), 1);
}

TEST(PrintSettingsStore, CompressSwitchAndStoredMargins) {
  ResetInMemorySettings();
  // With nothing stored, compression is on.
  EXPECT_TRUE(ReadCompressPreviewSetting());
  WriteCompressPreviewSetting(false);
  EXPECT_FALSE(ReadCompressPreviewSetting());
  EXPECT_TRUE(Settings().SubkeyExists(kRichPrintRoot, "Compress"));

  // No margin stored at all is a normal state and gives no value; a partly stored set is an error
  // instead.
  EXPECT_FALSE(ReadStoredPrinterMargins().has_value());
  WriteDoubleSetting("Marges", "MarginLeft", 1.0, kRichPrintRoot);
  EXPECT_THROW(ReadStoredPrinterMargins(), PrintSettingsError);  // all four required
  WriteDoubleSetting("Marges", "MarginTop", 1.5, kRichPrintRoot);
  WriteDoubleSetting("Marges", "MarginBottom", 0.5, kRichPrintRoot);
  WriteDoubleSetting("Marges", "MarginRight", 0.7, kRichPrintRoot);
  WriteIntSetting("Marges", "CodeMeasurement", 2, kRichPrintRoot);
  auto m = ReadStoredPrinterMargins();
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->unit, TMeasureUnit::muInches);
  EXPECT_TRUE(m->portrait);
  EXPECT_DOUBLE_EQ(m->top, 1.5);
  // The printer root is not the program's root.
  EXPECT_FALSE(Settings().SubkeyExists(kSettingsRoot, "Marges"));
  ResetInMemorySettings();
}

// Stored print values outside their range (hand-edited or damaged
// settings) read as their defaults instead of reaching the printer.
TEST(PrintSettingsStore, ValuesOutsideTheirRangeReadAsDefaults) {
  ResetInMemorySettings();
  // NaN compares false with every number, so a range check that only asks "too small or too large"
  // would let it through.
  const double nan = std::nan("");
  // The first five fields are what is stored, save that readSize and the rest are what must come
  // back. Sizes 401 and 400 lie on either side of the upper limit, as do colours 0x1000000 and
  // 0xFFFFFF; size -7 is raised to 5 rather than replaced by the default.
  const struct {
    int size;
    int colour;
    double logo;  // every logo dimension
    double margin;
    int readSize;
    uint32_t readColour;
    bool logoDefaults;
    bool marginDefaults;
  } cases[] = {
      {2147483647, -1, nan, nan, 12, 0, true, true},
      {1000000, 0x1000000, -1, -1, 12, 0, true, true},
      {401, -2147483647 - 1, 1e308, 1e308, 12, 0, true, true},
      {400, 0xFF8040, 30, 20, 400, 0xFF8040, false, false},
      {-7, 0xFFFFFF, 1000, 0, 5, 0xFFFFFF, false, false},
  };
  for (const auto& c : cases) {
    WriteIntSetting("PrinterKopTekst", "SizeFont", c.size);
    WriteIntSetting("PrinterKopTekst", "NColor", c.colour);
    for (const char* name : {"TopLogo", "LeftLogo", "WidthLogo", "HeightLogo"})
      WriteDoubleSetting("BedrijfsLogo", name, c.logo);
    for (const char* name : {"MarginLeft", "MarginTop", "MarginBottom", "MarginRight"})
      WriteDoubleSetting("Marges", name, c.margin, kRichPrintRoot);
    const HeaderSettings h = ReadHeaderSettings();
    // An excessive stored size reads as 12, whereas a size never stored reads as 10, as the header
    // test below expects.
    EXPECT_EQ(h.font.size, c.readSize) << c.size;
    EXPECT_EQ(h.font.color, c.readColour) << c.colour;
    const LogoSettings l = ReadLogoSettings();
    if (c.logoDefaults) {
      EXPECT_EQ(l.top, 0) << c.logo;
      EXPECT_EQ(l.left, 0) << c.logo;
      EXPECT_EQ(l.width, 25) << c.logo;
      EXPECT_EQ(l.height, 20) << c.logo;
    } else {
      EXPECT_EQ(l.top, c.logo);
      EXPECT_EQ(l.width, c.logo);
    }
    const auto m = ReadStoredPrinterMargins();
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->left, c.marginDefaults ? kDefaultMarginLeftMm : c.margin) << c.margin;
    EXPECT_EQ(m->top, c.marginDefaults ? kDefaultMarginTopMm : c.margin) << c.margin;
    EXPECT_EQ(m->bottom, c.marginDefaults ? kDefaultMarginBottomMm : c.margin) << c.margin;
    EXPECT_EQ(m->right, c.marginDefaults ? kDefaultMarginRightMm : c.margin) << c.margin;
  }
  // Margins in inches are bounded and defaulted in inches.
  WriteIntSetting("Marges", "CodeMeasurement", 2, kRichPrintRoot);
  // 1000 mm is about 39.37 inches, so this stores about 40.37 inches, or 1025.4 mm. The default
  // comes back converted to inches, while the 2 beside it is kept.
  WriteDoubleSetting("Marges", "MarginLeft", 1000 / 25.4 + 1, kRichPrintRoot);
  WriteDoubleSetting("Marges", "MarginTop", 2, kRichPrintRoot);
  // Bottom and right still hold the zeros of the last case, so all four margins are present and
  // the read does not throw.
  const auto inches = ReadStoredPrinterMargins();
  EXPECT_DOUBLE_EQ(inches->left, kDefaultMarginLeftMm / 25.4);
  EXPECT_EQ(inches->top, 2);
  ResetInMemorySettings();
}

TEST(PrintSettingsStore, HeaderLogoFrameAndDirection) {
  ResetInMemorySettings();
  HeaderSettings h = ReadHeaderSettings();
  EXPECT_EQ(h.font.name, "Courier New");
  EXPECT_EQ(h.font.size, 10);
  h.text = "Project X";
  h.font.size = 3;
  h.font.style = {true, false, true, false};  // bold and underline: no code of its own
  WriteHeaderSettings(h);
  EXPECT_EQ(ReadIntSetting("PrinterKopTekst", "Style", -1, -1), 0);
  HeaderSettings back = ReadHeaderSettings();
  EXPECT_EQ(back.text, "Project X");
  EXPECT_EQ(back.font.size, 5);  // below 5 reads as 5
  EXPECT_EQ(back.font.style, FontStyleFlags{});
  for (int code = 0; code <= 5; ++code) EXPECT_EQ(StyleCode(StyleFromCode(code)), code);
  // A code outside 0 to 5 reads as no style.
  EXPECT_EQ(StyleFromCode(9), FontStyleFlags{});

  LogoSettings l = ReadLogoSettings();
  EXPECT_DOUBLE_EQ(l.width, 25);
  EXPECT_DOUBLE_EQ(l.height, 20);
  WriteStringSetting("BedrijfsLogo", "LogoFileName", "/logo.bmp");
  EXPECT_THROW(ReadLogoSettings(), PrintSettingsError);
  // These settings were read before the file name was stored. Writing them back with an empty name
  // replaces the one that made reading throw, so the next read succeeds.
  l.fileName = "";
  l.noLogo = true;
  l.top = 4;
  WriteLogoSettings(l);
  LogoSettings lb = ReadLogoSettings();
  EXPECT_TRUE(lb.noLogo);
  EXPECT_DOUBLE_EQ(lb.top, 4);

  // Starts as the opposite of the expected answer, so the false below must come from the call.
  // Frame lines are on when nothing is stored.
  bool exists = true;
  EXPECT_TRUE(ReadFrameLinesSetting(&exists));
  EXPECT_FALSE(exists);
  WriteFrameLinesSetting(false);
  EXPECT_FALSE(ReadFrameLinesSetting(&exists));
  EXPECT_TRUE(exists);

  EXPECT_TRUE(ReadGraphicsPortrait());
  // Portrait is the default only while nothing is stored; a stored 7 reads as not portrait.
  WriteIntSetting("GrafischeRichting", "CodeDirectionGrafics", 7);
  EXPECT_FALSE(ReadGraphicsPortrait());
  WriteGraphicsPortrait(true);
  EXPECT_TRUE(ReadGraphicsPortrait());
  ResetInMemorySettings();
}

}  // namespace
}  // namespace kalorvisto
