// The rich-text reader: the report files paragraph for paragraph, escapes,
// Unicode, skipped groups, truncated input, paragraph formats and pictures.
#include <gtest/gtest.h>
#include "case_name.h"

#include "platform/rtf_reader.h"
#include "platform/rtf_test_support.h"

namespace kalorvisto::rtf {
namespace {

using rtf_test::ParagraphLength;
using rtf_test::ParagraphStarts;
using rtf_test::ParagraphText;
using rtf_test::TextLength;
using rtf_test::GoldenPath;
using rtf_test::kGoldenReports;
using rtf_test::ReadBytes;

// The paragraph marks of the source counted the simple way: \par words
// outside escaped backslashes.
int CountParWords(const std::string& s) {
  int n = 0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '\\') continue;
    if (s[i + 1] == '\\' || s[i + 1] == '{' || s[i + 1] == '}') {
      ++i;
      continue;
    }
    if (s.compare(i + 1, 3, "par") == 0 && (i + 4 >= s.size() || !isalpha(static_cast<unsigned char>(s[i + 4]))))
      ++n;
  }
  return n;
}

std::vector<std::string> Texts(const Document& d) {
  std::vector<std::string> t;
  for (const auto& p : d.paragraphs) t.push_back(ParagraphText(p));
  return t;
}

TEST(RtfReaderTest, GoldenReportsLoadOneParagraphPerMark) {
  for (const char* name : kGoldenReports) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadBytes(GoldenPath(name));
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(LooksLikeRtf(bytes));
    const Document doc = ReadRtf(bytes);
    const int marks = CountParWords(bytes);
    ASSERT_EQ(doc.paragraphs.size(), std::size_t(marks) + 1);
    // The first paragraph comes before the first mark and is empty; the last
    // one, after "\par }", too.
    EXPECT_TRUE(doc.paragraphs.front().runs.empty());
    EXPECT_TRUE(doc.paragraphs.back().runs.empty());
    // Each paragraph of text begins at the position after the previous mark.
    const auto starts = ParagraphStarts(doc);
    for (std::size_t p = 1; p < starts.size(); ++p)
      EXPECT_EQ(starts[p], starts[p - 1] + ParagraphLength(doc.paragraphs[p - 1]) + 1);
    EXPECT_EQ(TextLength(doc), starts.back() + ParagraphLength(doc.paragraphs.back()));
  }
}

TEST(RtfReaderTest, WallReportTextAndFormats) {
  const Document doc = ReadRtf(ReadBytes(GoldenPath("wall_en_fixed.tmu")));
  const auto texts = Texts(doc);
  // Banner: Times New Roman 18 points, red, bold.
  ASSERT_GT(doc.paragraphs.size(), 20u);
  const Paragraph& banner = doc.paragraphs[1];
  EXPECT_EQ(ParagraphText(banner), "****   K a l o r v i s t o  **** -- 1D --");
  ASSERT_EQ(banner.runs.size(), 1u);
  EXPECT_EQ(banner.runs[0].format.fontName, "Times New Roman");
  EXPECT_EQ(banner.runs[0].format.halfPoints, 36);
  EXPECT_TRUE(banner.runs[0].format.hasColour);
  EXPECT_EQ(banner.runs[0].format.colour, 0xFF0000u);
  EXPECT_TRUE(banner.runs[0].format.bold);
  EXPECT_FALSE(banner.runs[0].format.italic);
  // Escaped user text, \u945? and the raw byte B0 of the degree sign.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Test wall {A} with C:\\x"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Zone \xCE\xB1"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "       [kg/m3]   [m]    (J/N)   [\xC2\xB0" "C]"), texts.end());
  // Colour index 0 of the report's table is black, not the automatic colour.
  bool sawBlackCourier = false;
  for (const auto& p : doc.paragraphs)
    for (const auto& r : p.runs)
      if (r.format.fontName == "Courier New" && r.format.halfPoints == 20 && r.format.hasColour && r.format.colour == 0)
        sawBlackCourier = true;
  EXPECT_TRUE(sawBlackCourier);
  // A source line without \par continues the paragraph before it: the table
  // row and its continuation "     1200.00" are two paragraphs, each its own.
  auto row = std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("     1200.00", 0) == 0; });
  ASSERT_NE(row, texts.end());
}

TEST(RtfReaderTest, EmptyParagraphKeepsTheFormatOfItsMark) {
  // The tiny spacer line of the report: "\par \plain\f3\fs2\cf0\b " alone.
  const Document doc = ReadRtf(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f3\\fnil Courier New;}}"
      "{\\colortbl\\red0\\green0\\blue0;}\r\n"
      "\\par \\plain\\f3\\fs24\\cf0\\b heading\r\n\\par \\plain\\f3\\fs2\\cf0\\b \r\n"
      "\\par \\plain\\f3\\fs20\\cf0 text\r\n\\par }");
  ASSERT_EQ(doc.paragraphs.size(), 5u);
  EXPECT_EQ(doc.paragraphs[0].markFormat.fontName, "MS Sans Serif");
  EXPECT_EQ(doc.paragraphs[0].markFormat.halfPoints, 24);
  // The heading's mark comes before the switch to 1 point on its line...
  EXPECT_EQ(doc.paragraphs[1].markFormat.halfPoints, 24);
  // ...which the empty paragraph after it keeps: a line 1 point high.
  EXPECT_TRUE(doc.paragraphs[2].runs.empty());
  EXPECT_EQ(doc.paragraphs[2].markFormat.halfPoints, 2);
  EXPECT_TRUE(doc.paragraphs[2].markFormat.bold);
  EXPECT_EQ(doc.paragraphs[4].markFormat.halfPoints, 20);
}

struct EscapeCase {
  const char* source;    // the body after the header
  const char* expected;  // UTF-8 text of the first paragraph
};

class RtfEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(RtfEscapeTest, DecodesToText) {
  const std::string bytes = std::string("{\\rtf1\\ansi ") + GetParam().source + "}";
  const Document doc = ReadRtf(bytes);
  ASSERT_FALSE(doc.paragraphs.empty());
  EXPECT_EQ(ParagraphText(doc.paragraphs[0]), GetParam().expected) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfEscapeTest,
    ::testing::Values(
        EscapeCase{"caf\\'e9 \\'80", "caf\xC3\xA9 \xE2\x82\xAC"},
        EscapeCase{"caf\xE9 \xB0" "C", "caf\xC3\xA9 \xC2\xB0" "C"},       // raw Windows-1252 bytes
        EscapeCase{"\\\\ \\{ \\}", "\\ { }"},
        EscapeCase{"a\\u945?b", "a\xCE\xB1" "b"},
        EscapeCase{"\\uc0\\u945 b", "\xCE\xB1" "b"},                     // no fallback byte
        EscapeCase{"\\uc2\\u945\\'3f\\'3fb", "\xCE\xB1" "b"},           // two fallback bytes
        EscapeCase{"{\\uc2\\u945??}x\\u946?y", "\xCE\xB1x\xCE\xB2y"},     // \uc is kept per group
        EscapeCase{"\\u-10179?\\u-8704?", "\xF0\x9F\x98\x80"},          // a surrogate pair
        EscapeCase{"\\u-10179?x", "\xEF\xBF\xBDx"},                      // a lone surrogate
        EscapeCase{"a\\tab b\\line c\\~d", "a\tb\vc\xC2\xA0" "d"},
        EscapeCase{"\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
                   "\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D"},
        EscapeCase{"a\\-b\\_c", "ab\xE2\x80\x91" "c"},
        EscapeCase{"x\\unknownword123 y\\zz-5 z", "xyz"},              // unknown words are skipped
        EscapeCase{"a\r\nb\nc", "abc"},                                 // line breaks of the source
        EscapeCase{"a{\\*\\ignored text {\\nested}}b", "ab"},
        EscapeCase{"a{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict\\wmetafile8 00}}b",
                   "a\xEF\xBF\xBC" "b"},                                 // one picture, Word's way
        EscapeCase{"a{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}b", "ab"},
        EscapeCase{"{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}", "link"},
        EscapeCase{"a{\\header head}{\\footer foot}b", "ab"},
        EscapeCase{"a\\bin3 {}\\b", "ab"},                               // \bin bytes are not text
        EscapeCase{"a\\'zzb", "azzb"}),  // broken \' escapes
    [](const auto& info) { return TextCaseName(info.param.source); });

TEST(RtfReaderTest, FontAndColourTables) {
  const Document doc = ReadRtf(
      "{\\rtf1\\ansi\\deff1{\\fonttbl\\f0\\fswiss\\fcharset0 Arial;\\f1\\froman Times New Roman;"
      "{\\f2\\fnil{\\*\\panose 02020603050405020304}Caf\\'e9 Sans;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
      "plain \\f0\\cf1 red arial \\cf0\\f2 auto cafe}");
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  const auto& runs = doc.paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].format.fontName, "Times New Roman");  // \deff1
  EXPECT_FALSE(runs[0].format.hasColour);
  EXPECT_EQ(runs[1].format.fontName, "Arial");
  EXPECT_TRUE(runs[1].format.hasColour);
  EXPECT_EQ(runs[1].format.colour, 0xFF0000u);
  EXPECT_EQ(runs[2].format.fontName, "Caf\xC3\xA9 Sans");
  EXPECT_FALSE(runs[2].format.hasColour);  // entry 0 of this table is the automatic colour
}

TEST(RtfReaderTest, CharacterFormatsAndGroupScope) {
  const Document doc = ReadRtf(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\fs20 n{\\b b{\\i bi\\ul biu}}\\strike s\\strike0\\super u\\nosupersub"
      "\\ul x\\ulnone y\\uldb z\\ul0 w\\b v\\b0\\plain p}");
  const auto& runs = doc.paragraphs[0].runs;
  std::vector<std::string> texts;
  for (const auto& r : runs) texts.push_back(r.text);
  ASSERT_EQ(texts, (std::vector<std::string>{"n", "b", "bi", "biu", "s", "u", "x", "y", "z", "w", "v", "p"}));
  EXPECT_EQ(runs[0].format.halfPoints, 20);
  EXPECT_TRUE(runs[1].format.bold && !runs[1].format.italic);
  EXPECT_TRUE(runs[2].format.bold && runs[2].format.italic && !runs[2].format.underline);
  EXPECT_TRUE(runs[3].format.underline);
  EXPECT_FALSE(runs[4].format.bold);  // the group ended
  EXPECT_TRUE(runs[4].format.strike);
  EXPECT_EQ(runs[5].format.vertical, 1);
  EXPECT_TRUE(runs[6].format.underline);
  EXPECT_FALSE(runs[7].format.underline);
  EXPECT_TRUE(runs[8].format.underline);
  EXPECT_FALSE(runs[9].format.underline);
  EXPECT_TRUE(runs[10].format.bold);
  EXPECT_EQ(runs[11].format.halfPoints, 24);  // \plain
  EXPECT_EQ(runs[11].format.fontName, "Arial");
}

TEST(RtfReaderTest, ParagraphFormatIsThatAtItsMark) {
  const Document doc = ReadRtf(
      "{\\rtf1 \\qc\\fi-200\\li400\\ri100 centred\\par still centred\\pard\\qr right\\par "
      "\\pard plain{\\qj\\li50 grouped\\par}after}");
  ASSERT_EQ(doc.paragraphs.size(), 4u);
  EXPECT_EQ(doc.paragraphs[0].format, (ParaFormat{Align::Center, -200, 400, 100}));
  EXPECT_EQ(doc.paragraphs[1].format, (ParaFormat{Align::Right, 0, 0, 0}));  // \pard before the mark
  EXPECT_EQ(doc.paragraphs[2].format, (ParaFormat{Align::Justify, 0, 50, 0}));
  EXPECT_EQ(doc.paragraphs[3].format, ParaFormat{});  // "after": the group's format ended
  EXPECT_EQ(ParagraphText(doc.paragraphs[3]), "after");
}

TEST(RtfReaderTest, TruncatedInputKeepsWhatWasRead) {
  const std::string full = ReadBytes(GoldenPath("wall_en_fixed.tmu"));
  // A stopped calculation leaves the report without its closing brace.
  const std::string open = full.substr(0, full.rfind("\\par }"));
  const Document whole = ReadRtf(full);
  const Document cut = ReadRtf(open);
  EXPECT_EQ(cut.paragraphs.size(), whole.paragraphs.size() - 1);
  // Cut anywhere: never throws, never loses a paragraph already ended.
  for (std::size_t at : {std::size_t(0), std::size_t(1), std::size_t(5), full.size() / 3, full.size() / 2,
                         full.size() - 3}) {
    const Document d = ReadRtf(full.substr(0, at));
    ASSERT_FALSE(d.paragraphs.empty());
    EXPECT_EQ(d.paragraphs.size(), std::size_t(CountParWords(full.substr(0, at))) + 1) << at;
  }
  // Mid-word, mid-escape and mid-group.
  for (const char* s : {"{\\rtf1 ab\\pa", "{\\rtf1 ab\\'e", "{\\rtf1 ab{\\b cd", "{\\rtf1 ab\\u9", "{\\rtf1 ab{\\pict\\pngblip 89"}) {
    const Document d = ReadRtf(s);
    ASSERT_EQ(d.paragraphs.size(), 1u) << s;
    EXPECT_EQ(ParagraphText(d.paragraphs[0]).substr(0, 2), "ab") << s;
  }
  EXPECT_EQ(ReadRtf("").paragraphs.size(), 1u);
  EXPECT_EQ(ReadRtf("{\\rtf1 a}trailing\\par text").paragraphs.size(), 1u);  // nothing after the document
}

TEST(RtfReaderTest, DeepNestingAndStrayBracesDoNotStopTheReader) {
  std::string deep = "{\\rtf1 a";
  for (int i = 0; i < 5000; ++i) deep += "{\\b ";
  deep += "x";
  for (int i = 0; i < 5000; ++i) deep += "}";
  deep += "b\\par c}";
  const Document d = ReadRtf(deep);
  ASSERT_EQ(d.paragraphs.size(), 2u);
  EXPECT_EQ(ParagraphText(d.paragraphs[1]), "c");
  EXPECT_EQ(ParagraphText(d.paragraphs[0]).front(), 'a');
  EXPECT_EQ(ParagraphText(d.paragraphs[0]).back(), 'b');
}

TEST(RtfReaderTest, PicturesTakeOnePositionAndTheirShownSize) {
  const Document doc = ReadRtf(
      "{\\rtf1 a{\\pict\\pngblip\\picw80\\pich60\\picwgoal1200\\pichgoal900\\picscalex50\\picscaley200 "
      "89504e47\r\n0d0a}b\\par {\\pict\\jpegblip\\picw10\\pich20 ffd8}"
      "{\\pict\\dibitmap0\\picw4\\pich2 28000000}{\\pict\\wmetafile8\\picw2540\\pich1270 0100}"
      "{\\pict\\pngblip\\picw2\\pich3\\bin4 \x89PNGzz}c}");
  ASSERT_EQ(doc.paragraphs.size(), 2u);
  const auto& p0 = doc.paragraphs[0].runs;
  ASSERT_EQ(p0.size(), 3u);
  ASSERT_TRUE(p0[1].isPicture);
  const Picture& png = p0[1].picture;
  EXPECT_EQ(png.kind, PictureKind::Png);
  EXPECT_EQ(png.data, (std::vector<uint8_t>{0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a}));
  EXPECT_EQ(png.pixelWidth, 80);
  EXPECT_EQ(png.widthTwips, 600);    // 1200 at 50 %
  EXPECT_EQ(png.heightTwips, 1800);  // 900 at 200 %
  const auto& p1 = doc.paragraphs[1].runs;
  ASSERT_EQ(p1.size(), 5u);
  EXPECT_EQ(p1[0].picture.kind, PictureKind::Jpeg);
  EXPECT_EQ(p1[0].picture.widthTwips, 150);  // no goal: 15 twips a pixel
  EXPECT_EQ(p1[1].picture.kind, PictureKind::Dib);
  EXPECT_EQ(p1[2].picture.kind, PictureKind::Wmf);
  EXPECT_EQ(p1[2].picture.widthTwips, 1440);  // hundredths of a millimetre: 25.4 mm
  EXPECT_EQ(p1[3].picture.data, (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
  EXPECT_EQ(p1[4].text, "c");  // after \bin the group goes on as hexadecimal data
  // a, picture, b, mark, then the four pictures of the next paragraph.
  EXPECT_EQ(ParagraphStarts(doc), (std::vector<std::size_t>{0, 4}));
  EXPECT_EQ(TextLength(doc), 4u + 5u);
}

TEST(RtfReaderTest, DibGetsAFileHeader) {
  // A 2 x 1 bitmap of 24 bits: 40-byte header and one padded row of 8 bytes.
  std::vector<uint8_t> dib(40 + 8, 0);
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 1;
  dib[12] = 1;
  dib[14] = 24;
  const auto bmp = DibToBmpFile(dib);
  ASSERT_EQ(bmp.size(), dib.size() + 14);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(bmp[10], 54);  // the pixels right after both headers
  // A palette of 256 entries for 8 bits.
  dib[14] = 8;
  dib.resize(40 + 1024 + 4);
  EXPECT_EQ(DibToBmpFile(dib)[10] | DibToBmpFile(dib)[11] << 8, 54 + 1024);
  EXPECT_TRUE(DibToBmpFile({1, 2, 3}).empty());
  dib[1] = 0xFF;  // header larger than the data
  EXPECT_TRUE(DibToBmpFile(dib).empty());
}

}  // namespace
}  // namespace kalorvisto::rtf
