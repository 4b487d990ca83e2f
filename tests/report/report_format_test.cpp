// The pieces every report line is made of: paragraph and font switches, the
// report file name, the escaping of user text and the Windows-1252 bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp1252.h"
#include "report/report_writer.h"

namespace kalorvisto {
namespace {

struct FontCase {
  const char* name;
  int size, colour;
  bool italic, bold, underline;
  const char* expected;
};

TEST(RtfFontTest, FontSwitches) {
  const FontCase cases[] = {
      {"Courier New", 10, 0, false, false, false, "\\par \\plain\\f3\\fs20\\cf0 "},
      {"Times New Roman", 12, 2, true, true, true, "\\par \\plain\\f4\\fs24\\cf2\\b\\i\\ul "},
      {"MS Sans Serif", 8, 1, true, false, false, "\\par \\plain\\f0\\fs16\\cf1\\i "},
      {"Symbol", 9, 0, false, true, false, "\\par \\plain\\f1\\fs18\\cf0\\b "},
      {"System", 11, 3, false, false, true, "\\par \\plain\\f2\\fs22\\cf3\\ul "},
      {"Arial", 1, 0, true, false, true, "\\par \\plain\\f5\\fs2\\cf0\\i\\ul "},
      // Names outside the font table (the match is case-sensitive) give no
      // font number.
      {"courier new", 10, 0, false, false, false, "\\par \\plain\\fs20\\cf0 "},
      {"Wingdings", 10, 0, false, false, false, "\\par \\plain\\fs20\\cf0 "},
      {"", 13, 0, false, true, false, "\\par \\plain\\fs26\\cf0\\b "},
  };
  for (const FontCase& c : cases) {
    EXPECT_EQ(RtfFont(c.name, static_cast<uint8_t>(c.size), static_cast<uint8_t>(c.colour), c.italic, c.bold,
                      c.underline),
              c.expected)
        << c.name;
  }
  EXPECT_EQ(RtfPar(), "\\par ");
}

TEST(ReportFileTest, ExtensionBecomesTmu) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\A\\B.K", "C:\\A\\B.TMU"},
      {"C:\\A.B\\C", "C:\\A.B\\C.TMU"},        // a point in a folder is no extension
      {"/home/u/wand.Kalorvisto", "/home/u/wand.TMU"},
      {"a/b.c.d", "a/b.c.TMU"},
      {"noext", "noext.TMU"},
      {"d:x.k", "d:x.TMU"},
      {"report.TMU", "report.TMU"},             // a second writer keeps it
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ReportFile(in), out) << in;
  EXPECT_TRUE(IsUntitledReportFile(ReportFile("")));  // untitled: a file of the run's own
}

TEST(RtfTextTest, UserTextIsEscaped) {
  EXPECT_EQ(RtfEscape("a\\b{c}d"), "a\\\\b\\{c\\}d");
  EXPECT_EQ(RtfEscape("plain text"), "plain text");
  EXPECT_EQ(RtfEscape("\\par }"), "\\\\par \\}");
}

TEST(RtfTextTest, LinesAreWindows1252WithUnicodeEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xC2\xB0" "C", "\xB0" "C"},                    // ° is B0
      {"co\xC3\xAB" "ff", "co\xEB" "ff"},                 // ë is EB
      {"\xE2\x82\xAC 5", "\x80 5"},                    // € is 80, not Latin-1
      {"\xE2\x80\x93", "\x96"},                        // en dash
      {"\xCE\xB1\xCE\xB2", "\\u945?\\u946?"},          // α β are not in the code page
      {"\xC2\x81", "\\u129?"},                         // C1 control: not a 1252 character
      {"\xE2\x80\xA8", "\\u8232?"},
      {"\xEF\xBF\xBF", "\\u-1?"},                      // signed 16-bit units
      {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},     // beyond U+FFFF: a surrogate pair
      {"a\xFF" "b", "a\\u-3?b"},                       // a broken sequence shows as U+FFFD
      {"\\par \\plain\\f3 x", "\\par \\plain\\f3 x"},  // control words pass unchanged
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RtfEncodeLine(in), out) << in;
}

TEST(Cp1252Test, EveryDefinedByteRoundTrips) {
  int undefined = 0;
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = Cp1252ToUnicode(static_cast<unsigned char>(b));
    if (cp == 0 && b != 0) {
      ++undefined;
      continue;
    }
    unsigned char back = 0;
    ASSERT_TRUE(UnicodeToCp1252(cp, back)) << b;
    EXPECT_EQ(back, b);
  }
  EXPECT_EQ(undefined, 5);  // 81, 8D, 8F, 90, 9D
  unsigned char byte = 0;
  EXPECT_FALSE(UnicodeToCp1252(0x80, byte));
  EXPECT_FALSE(UnicodeToCp1252(0x3B1, byte));
  EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(Cp1252ToUnicode(0x9F), U'\u0178');
  EXPECT_EQ(Cp1252ToUtf8("\x80\xB0\x81"), "\xE2\x82\xAC\xC2\xB0\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kalorvisto
