// How far a page's text is estimated to reach down the page, the cap its
// fonts get so that it stays within its bound, and where a paragraph in a
// table too wide on one line is split.
#include "app/page_text_extent.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalorvisto {
namespace {

// A stretch of `characters` characters of a font of `size` pixels, each
// `advance` of its size wide, with a line height of 1.2 times its size.
TextStretch Stretch(long long position, long long characters, double size, double advance = 0.5,
                    bool paragraphStart = false, bool inTable = false) {
  TextStretch s;
  s.position = position;
  s.characters = characters;
  s.size = size;
  s.width = static_cast<double>(characters) * size * advance;
  s.lineHeight = size * 1.2;
  s.paragraphStart = paragraphStart;
  s.inTable = inTable;
  return s;
}

TEST(PageTextExtentTest, EstimatesTheLinesEachStretchFillsAtTheColumnWidth) {
  struct Case {
    const char* name;
    std::vector<TextStretch> stretches;
    double cap;
    double height;
  };
  TextStretch breaks = Stretch(0, 100, 10, 0.5, true);
  breaks.lineBreaks = 3;
  const Case cases[] = {
      // 1000 pixels of text at 200: five lines, and the paragraph's first.
      {"OneParagraph", {Stretch(0, 200, 10, 0.5, true)}, 500, 6 * 12},
      {"TwoParagraphs", {Stretch(0, 200, 10, 0.5, true), Stretch(200, 200, 10, 0.5, true)}, 500, 12 * 12},
      // The first line is as high as the highest font of the paragraph.
      {"TheHighestFontOfAParagraph", {Stretch(0, 200, 10, 0.5, true), Stretch(200, 20, 100, 0.5)}, 500,
       5 * 12 + 5 * 120 + 120},
      {"ForcedLineEnds", {breaks}, 500, 2.5 * 12 + 4 * 12},
      // Characters wider than half the column: each on a line of its own.
      {"CharactersWiderThanHalfTheColumn", {Stretch(0, 10, 250, 0.5, true)}, 500, 10 * 300 + 300},
      {"CharactersJustWithinHalfTheColumn", {Stretch(0, 10, 200, 0.5, true)}, 500, 5 * 240 + 240},
      // Under the cap the font, and all it takes, is scaled down.
      {"ACappedFont", {Stretch(0, 10, 400, 0.5, true)}, 200, 5 * 240 + 240},
      {"AFontAtTheCap", {Stretch(0, 200, 10, 0.5, true)}, 10, 6 * 12},
      {"NoText", {}, 500, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(EstimatedTextHeight(c.stretches, c.cap, 200), c.height) << c.name;
}

// Bounds small enough to reach with a few stretches.
constexpr TextExtentBounds kSmall{500, 16, 200, 100000, 10000};

TEST(PageTextExtentTest, CapsTheFontsAtTheLargestSizeThatKeepsTheTextWithinItsHeight) {
  // Within the bound at the largest size: capped only there.
  const std::vector<TextStretch> some = {Stretch(0, 20, 2000, 0.5, true), Stretch(20, 500, 12, 0.5, true)};
  EXPECT_LE(EstimatedTextHeight(some, kSmall.largestSize, kSmall.column), kSmall.height);
  EXPECT_EQ(FitText(some, kSmall).cap, kSmall.largestSize);

  // Past it: the largest cap just within it.
  const std::vector<TextStretch> many = {Stretch(0, 2000, 300, 0.5, true), Stretch(2000, 500, 12, 0.5, true)};
  ASSERT_GT(EstimatedTextHeight(many, kSmall.largestSize, kSmall.column), kSmall.height);
  const double cap = FitText(many, kSmall).cap;
  EXPECT_GT(cap, kSmall.smallestCap);
  EXPECT_LT(cap, 300);
  EXPECT_LE(EstimatedTextHeight(many, cap, kSmall.column), kSmall.height);
  EXPECT_GT(EstimatedTextHeight(many, cap + 0.2, kSmall.column), kSmall.height);

  // Past it even at the smallest cap: the smallest cap, which leaves text
  // of an ordinary size as it is.
  const std::vector<TextStretch> huge = {Stretch(0, 300000, 12, 0.5, true), Stretch(300000, 100, 300, 0.5, true)};
  ASSERT_GT(EstimatedTextHeight(huge, kSmall.smallestCap, kSmall.column), kSmall.height);
  EXPECT_EQ(FitText(huge, kSmall).cap, kSmall.smallestCap);
}

TEST(PageTextExtentTest, SplitsAParagraphInATableBeforeTheStretchThatPassesItsBound) {
  struct Case {
    const char* name;
    std::vector<TextStretch> stretches;
    std::vector<long long> breaks;
  };
  // Stretches of 100 characters 10 pixels wide each: 1000 pixels.
  auto inTable = [](long long position, bool start = false) { return Stretch(position, 100, 20, 0.5, start, true); };
  const std::vector<TextStretch> ten = [&] {
    std::vector<TextStretch> s;
    for (int k = 0; k < 10; ++k) s.push_back(inTable(k * 100LL, k == 0));
    return s;
  }();
  std::vector<TextStretch> eleven = ten;
  eleven.push_back(inTable(1000));
  std::vector<TextStretch> outside = eleven;
  for (TextStretch& s : outside) s.inTable = false;
  std::vector<TextStretch> twoParagraphs = ten;
  twoParagraphs.push_back(inTable(1000, true));
  std::vector<TextStretch> thirtyOne;
  for (int k = 0; k < 31; ++k) thirtyOne.push_back(inTable(k * 100LL, k == 0));
  // The lines of a paragraph are added up: a forced line end does not
  // begin a new one.
  std::vector<TextStretch> lineEnds = eleven;
  for (TextStretch& s : lineEnds) s.lineBreaks = 1;
  const Case cases[] = {
      {"AtTheBound", ten, {}},
      {"OneStretchPastIt", eleven, {1000}},
      {"OutsideTables", outside, {}},
      {"TwoParagraphsEachWithinIt", twoParagraphs, {}},
      {"ThreeTimesTheBound", thirtyOne, {1000, 2000, 3000}},
      {"LinesOfOneParagraph", lineEnds, {1000}},
      {"AStretchPastTheBoundAlone", {Stretch(0, 10, 20, 0.5, true, true), Stretch(10, 2000, 20, 0.5, false, true)},
       {10}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitText(c.stretches, kSmall).paragraphBreaks, c.breaks) << c.name;

  // The widths are those under the cap: four stretches of a font capped
  // to half its size, 20000 pixels wide each as asked, make two paragraphs
  // of 20000 pixels.
  std::vector<TextStretch> large;
  for (int k = 0; k < 4; ++k) large.push_back(Stretch(k * 100LL, 100, 1000, 0.2, k == 0, true));
  EXPECT_EQ(FitText(large, {500, 16, 200, 1e12, 20000}).paragraphBreaks, (std::vector<long long>{200}));
}

}  // namespace
}  // namespace kalorvisto
