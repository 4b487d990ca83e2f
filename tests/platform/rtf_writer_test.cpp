// The rich-text writer: what it writes reads back the same, the reports
// included, and its tables and escapes are those other programs expect.
#include <gtest/gtest.h>

#include "platform/rtf_reader.h"
#include "platform/rtf_test_support.h"
#include "platform/rtf_writer.h"

namespace kalorvisto::rtf {
namespace {

using rtf_test::ParagraphStarts;
using rtf_test::TextLength;
using rtf_test::ReadBytes;

CharFormat Format(const std::string& font, int halfPoints, bool bold = false) {
  CharFormat f;
  f.fontName = font;
  f.halfPoints = halfPoints;
  f.bold = bold;
  return f;
}

Run TextRun(const CharFormat& f, const std::string& text) {
  Run r;
  r.format = f;
  r.text = text;
  return r;
}

// A document with every thing the writer knows.
Document Sample() {
  Document d;
  CharFormat courier = Format("Courier New", 20);
  CharFormat times = Format("Times New Roman", 36, true);
  times.hasColour = true;
  times.colour = 0xFF0000;
  times.italic = true;
  times.underline = true;
  CharFormat odd = Format("Caf\xC3\xA9 Sans", 17);
  odd.strike = true;
  odd.vertical = 1;
  odd.hasColour = true;
  odd.colour = 0x000000;
  CharFormat sub = courier;
  sub.vertical = -1;

  Paragraph title;
  title.format.align = Align::Center;
  title.runs = {TextRun(times, "Heading")};
  title.markFormat = times;
  d.paragraphs.push_back(title);

  Paragraph body;
  body.format = ParaFormat{Align::Justify, -200, 400, 150};
  body.runs = {TextRun(courier, "Zone \xCE\xB1 {x} \\ caf\xC3\xA9 \xE2\x82\xAC\ttab\vline\xC2\xA0nb \xF0\x9F\x98\x80"),
               TextRun(odd, "odd"), TextRun(sub, "2")};
  body.markFormat = courier;
  d.paragraphs.push_back(body);

  Paragraph spacer;  // empty, with a 1-point mark
  spacer.markFormat = Format("Courier New", 2, true);
  d.paragraphs.push_back(spacer);

  Paragraph pictures;
  pictures.format.align = Align::Right;
  Run png;
  png.format = courier;
  png.isPicture = true;
  png.picture = Picture{PictureKind::Png, {0x89, 'P', 'N', 'G', 0, 255}, 80, 60, 1200, 900};
  Run jpeg = png;
  jpeg.picture = Picture{PictureKind::Jpeg, {0xFF, 0xD8}, 10, 20, 150, 300};
  pictures.runs = {png, TextRun(courier, " between "), jpeg};
  pictures.markFormat = courier;
  d.paragraphs.push_back(pictures);

  Paragraph last;
  last.markFormat = courier;
  d.paragraphs.push_back(last);
  return d;
}

TEST(RtfWriterTest, WhatItWritesReadsBackTheSame) {
  const Document d = Sample();
  const std::string rtf = WriteRtf(d);
  const Document back = ReadRtf(rtf);
  ASSERT_EQ(back.paragraphs.size(), d.paragraphs.size());
  for (std::size_t p = 0; p < d.paragraphs.size(); ++p) EXPECT_EQ(back.paragraphs[p], d.paragraphs[p]) << "paragraph " << p;
  EXPECT_EQ(TextLength(back), TextLength(d));
  // And once more: the writer is stable on its own output.
  EXPECT_EQ(WriteRtf(back), rtf);
}

TEST(RtfWriterTest, ReportsSurviveAWriteAndARead) {
  for (const char* name : rtf_test::kGoldenReports) {
    SCOPED_TRACE(name);
    const Document report = ReadRtf(ReadBytes(rtf_test::GoldenPath(name)));
    const Document back = ReadRtf(WriteRtf(report));
    EXPECT_EQ(back, report);
    EXPECT_EQ(ParagraphStarts(back), ParagraphStarts(report));
  }
}

TEST(RtfWriterTest, PicturesOfOtherProgramsKeepTheirSizeThroughAWriteAndARead) {
  // Sizes the writer would give back otherwise: a metafile narrower than a
  // twip, a blip word after the metafile word, a kind it cannot show.
  for (const char* rtf : {"{\\rtf1{\\pict\\wmetafile8\\picw1\\pich1 0100}}",
                          "{{\\pict\\wmetafile\\pngblip\\picw1}",
                          "{\\rtf1{\\pict\\pmmetafile\\picw1\\pich3000 00}}",
                          "{\\rtf1{\\pict\\emfblip\\picw0\\pich2\\picscalex1 00}}"}) {
    SCOPED_TRACE(rtf);
    const std::string written = WriteRtf(ReadRtf(rtf));
    const Document back = ReadRtf(written);
    EXPECT_EQ(WriteRtf(back), written);
    ASSERT_FALSE(back.paragraphs.empty());
    ASSERT_FALSE(back.paragraphs[0].runs.empty());
    EXPECT_EQ(back.paragraphs[0].runs[0].picture.heightTwips > 0, std::string(rtf).find("pich") != std::string::npos);
  }
}

TEST(RtfWriterTest, TablesAndEscapesAsOtherProgramsReadThem) {
  const std::string rtf = WriteRtf(Sample());
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1", 0), 0u);
  // The fonts in order of first use, under the names asked for.
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset0 Courier New;}"
                     "{\\f2\\fnil\\fcharset0 Caf\\'e9 Sans;}}"),
            std::string::npos);
  // Entry 0 is the automatic colour, so an explicit black is an entry of its own.
  EXPECT_NE(rtf.find("{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}"), std::string::npos);
  EXPECT_NE(rtf.find("\\plain\\f0\\fs36\\cf1\\b\\i\\ul Heading"), std::string::npos);
  EXPECT_NE(rtf.find("Zone \\u945? \\{x\\} \\\\ caf\\'e9 \\'80\\tab tab\\line line\\~nb \\u-10179?\\u-8704?"),
            std::string::npos);
  EXPECT_NE(rtf.find("\\pard\\qj\\fi-200\\li400\\ri150 "), std::string::npos);
  EXPECT_NE(rtf.find("{\\pict\\pngblip\\picw80\\pich60\\picwgoal1200\\pichgoal900\r\n89504e4700ff}"), std::string::npos);
  // Every line ends with CR LF and no byte is above 127.
  for (char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 128u);
  EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
}

TEST(RtfWriterTest, EmptyDocument) {
  const Document back = ReadRtf(WriteRtf(Document{}));
  ASSERT_EQ(back.paragraphs.size(), 1u);
  EXPECT_TRUE(back.paragraphs[0].runs.empty());
}

}  // namespace
}  // namespace kalorvisto::rtf
