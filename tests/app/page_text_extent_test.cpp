// How far a page's text is estimated to reach down the page, the cap its
// fonts get so that it stays within its bound, when its narrow table
// columns are widened and where it is cut, where a paragraph in a table too
// wide on one line is split, and the bounds of single lengths and pictures.
#include "app/page_text_extent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kalorvisto {
namespace {

// Builds a page paragraph by paragraph, each stretch after the one before.
struct PageBuilder {
  TextPage page;
  long long next = 0;  // the position of the next character

  PageBuilder& Paragraph(double column = 200, double space = 0, bool inTable = false) {
    TextParagraph p;
    p.position = p.cutPosition = next;
    p.column = column;
    p.space = space;
    p.inTable = inTable;
    page.paragraphs.push_back(p);
    return *this;
  }
  TextParagraph& Last() { return page.paragraphs.back(); }
  // `characters` characters of a font of `size` pixels, each `advance` of
  // its size wide, with a line height of 1.2 times its size.
  PageBuilder& Text(long long characters, double size, double advance = 0.5, int lineBreaks = 0) {
    TextStretch s;
    s.position = next;
    s.characters = characters;
    s.size = size;
    s.width = static_cast<double>(characters) * size * advance;
    s.lineHeight = size * 1.2;
    s.lineBreaks = lineBreaks;
    s.paragraph = static_cast<int>(page.paragraphs.size()) - 1;
    page.stretches.push_back(s);
    next += std::max(1LL, characters);
    return *this;
  }
  PageBuilder& Picture(double width, double height) {
    page.stretches.push_back({next, 1, width, height, 0, 0, static_cast<int>(page.paragraphs.size()) - 1});
    ++next;
    return *this;
  }
};

TEST(PageTextExtentTest, EstimatesTheLinesThatMayBeginInEachStretch) {
  struct Case {
    const char* name;
    TextPage page;
    double cap;
    double height;
  };
  auto rule = [](LineHeightRule r, double value) {
    PageBuilder b;
    b.Paragraph().Text(200, 10);
    b.Last().rule = r;
    b.Last().ruleValue = value;
    return b.page;
  };
  PageBuilder widened;
  widened.Paragraph(0, 0, true).Text(200, 10);
  widened.Last().widenedColumn = 200;
  const Case cases[] = {
      // 1000 pixels of text at 200: no more than twice five lines, and the
      // paragraph's first.
      {"OneParagraph", PageBuilder().Paragraph().Text(200, 10).page, 500, 11 * 12},
      {"TwoParagraphs", PageBuilder().Paragraph().Text(200, 10).Paragraph().Text(200, 10).page, 500, 22 * 12},
      // A stretch of another height counts the line it begins on too.
      {"AStretchOfALargerFont", PageBuilder().Paragraph().Text(200, 10).Text(20, 100).page, 500,
       11 * 12 + (11 + 1) * 120},
      {"ForcedLineEnds", PageBuilder().Paragraph().Text(100, 10, 0.5, 3).page, 500, (3 + 1 + 5) * 12},
      // Never more lines than characters and line ends.
      {"FewerCharactersThanLines", PageBuilder().Paragraph().Text(10, 250).page, 500, 10 * 300},
      {"AShortParagraph", PageBuilder().Paragraph().Text(1, 10).page, 500, 12},
      {"AnEmptyParagraph", PageBuilder().Paragraph().Text(0, 10).page, 500, 12},
      // No width known: a character on each line.
      {"NoColumnKnown", PageBuilder().Paragraph(0).Text(200, 10).page, 500, 200 * 12},
      {"MarginsLeavingNoRoom", PageBuilder().Paragraph(-300).Text(200, 10).page, 500, 200 * 12},
      {"WidenedColumnUnused", widened.page, 500, 200 * 12},
      // Its space besides its lines; none taken back.
      {"Space", PageBuilder().Paragraph(200, 5000).Text(1, 10).page, 500, 5000 + 12},
      {"NegativeSpace", PageBuilder().Paragraph(200, -5000).Text(1, 10).page, 500, 12},
      // Under the cap the font, and all it takes, is scaled down; a picture is not.
      {"ACappedFont", PageBuilder().Paragraph().Text(10, 400).page, 200, 10 * 240},
      {"APicture", PageBuilder().Paragraph().Picture(300, 7000).page, 16, 7000},
      {"APictureAfterText", PageBuilder().Paragraph().Text(1, 10).Picture(300, 7000).page, 16, 12 + 2 * 7000},
      {"ProportionalLines", rule(LineHeightRule::Proportional, 200), 500, 11 * 24},
      {"FixedLines", rule(LineHeightRule::Fixed, 50), 500, 11 * 50},
      {"MinimumLinesAbove", rule(LineHeightRule::Minimum, 30), 500, 11 * 30},
      {"MinimumLinesBelow", rule(LineHeightRule::Minimum, 5), 500, 11 * 12},
      {"LinesAtADistance", rule(LineHeightRule::Distance, 10), 500, 11 * 22},
      {"NoText", TextPage{}, 500, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(EstimatedTextHeight(c.page, c.cap), c.height) << c.name;
  // Widened, its column is known.
  EXPECT_DOUBLE_EQ(EstimatedTextHeight(widened.page, 500, true), 11 * 12);
}

// A paragraph laid out as the layout does: words (the characters up to and
// with a blank) kept on a line while they fit, a word wider than a line
// broken between its characters; each line as high as its highest font.
double LaidOutHeight(const std::vector<double>& widths, const std::vector<double>& heights,
                     const std::vector<bool>& blanks, double column) {
  double total = 0, line = 0, highest = 0;
  auto newLine = [&] {
    total += highest;
    line = highest = 0;
  };
  std::size_t k = 0;
  while (k < widths.size()) {
    std::size_t end = k;
    double word = 0;
    while (end < widths.size()) {
      word += widths[end];
      if (blanks[end++]) break;
    }
    if (line > 0 && line + word > column) newLine();
    for (; k < end; ++k) {
      if (line > 0 && line + widths[k] > column && word > column) newLine();
      line += widths[k];
      highest = std::max(highest, heights[k]);
    }
  }
  if (highest > 0) newLine();
  return total;
}

// Whatever words and fonts a paragraph has, and however narrow it is laid
// out (no narrower than its column), the estimate is not below its height.
TEST(PageTextExtentTest, TheEstimateIsNotBelowTheHeightOfAnyParagraphLaidOut) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 300; ++trial) {
    const double column = std::uniform_real_distribution<double>(20, 400)(random);
    PageBuilder b;
    b.Paragraph(column);
    std::vector<double> widths, heights;
    std::vector<bool> blanks;
    const int stretches = std::uniform_int_distribution<int>(1, 6)(random);
    for (int s = 0; s < stretches; ++s) {
      const double size = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 60 : 12;
      const int characters = std::uniform_int_distribution<int>(1, 400)(random);
      // Words from one character to wider than the column.
      const int word = std::uniform_int_distribution<int>(1, trial % 3 == 0 ? 60 : 8)(random);
      for (int c = 0; c < characters; ++c) {
        widths.push_back(size / 2);
        heights.push_back(size * 1.2);
        blanks.push_back(c % word == word - 1);
      }
      b.Text(characters, size);
    }
    const double laidOut = LaidOutHeight(widths, heights, blanks, column);
    // Laid out wider than its column takes no more lines.
    EXPECT_GE(EstimatedTextHeight(b.page, 500), laidOut) << "trial " << trial << " at " << column;
    EXPECT_GE(EstimatedTextHeight(b.page, 500), LaidOutHeight(widths, heights, blanks, column * 3));
  }
}

// Bounds small enough to reach with a few stretches.
constexpr TextExtentBounds kSmall{500, 16, 200, 100000, 10000};

TEST(PageTextExtentTest, CapsTheFontsAtTheLargestSizeThatKeepsThePageWithinItsHeight) {
  // Within the bound at the largest size: capped only there.
  const TextPage some = PageBuilder().Paragraph().Text(20, 2000).Paragraph().Text(500, 12).page;
  EXPECT_LE(EstimatedTextHeight(some, kSmall.largestSize), kSmall.height);
  const TextFit atLargest = FitText(some, kSmall);
  EXPECT_EQ(atLargest.cap, kSmall.largestSize);
  EXPECT_FALSE(atLargest.widen);
  EXPECT_EQ(atLargest.cut, -1);

  // Past it: the largest cap just within it.
  const TextPage many = PageBuilder().Paragraph().Text(2000, 300).Paragraph().Text(500, 12).page;
  ASSERT_GT(EstimatedTextHeight(many, kSmall.largestSize), kSmall.height);
  const TextFit fit = FitText(many, kSmall);
  EXPECT_GT(fit.cap, kSmall.smallestCap);
  EXPECT_LT(fit.cap, 300);
  EXPECT_LE(EstimatedTextHeight(many, fit.cap), kSmall.height);
  EXPECT_GT(EstimatedTextHeight(many, fit.cap + 0.2), kSmall.height);
  EXPECT_EQ(fit.cut, -1);
}

TEST(PageTextExtentTest, WidensNarrowColumnsOnlyWhenTheSmallestCapDoesNotDo) {
  // 6000 characters in a table column of unknown width: 6000 lines at the
  // smallest cap, too many; widened to 200 pixels, 241.
  // Of a paragraph of a character, which takes a line either way, the
  // column stays as it is.
  PageBuilder narrow;
  narrow.Paragraph(0, 0, true).Text(1, 16, 0.25);
  narrow.Last().widenedColumn = 200;
  narrow.Paragraph(0, 0, true).Text(6000, 16, 0.25);
  narrow.Last().widenedColumn = 200;
  ASSERT_GT(EstimatedTextHeight(narrow.page, 16), kSmall.height);
  const TextFit widened = FitText(narrow.page, kSmall);
  EXPECT_TRUE(widened.widen);
  EXPECT_EQ(widened.widened, (std::vector<int>{1}));
  EXPECT_EQ(widened.cap, kSmall.largestSize);
  EXPECT_EQ(widened.cut, -1);

  // Text of an ordinary size that fits in any column is left as it is.
  PageBuilder fits;
  fits.Paragraph(0, 0, true).Text(4000, 16, 0.25);
  fits.Last().widenedColumn = 200;
  const TextFit asItIs = FitText(fits.page, kSmall);
  EXPECT_FALSE(asItIs.widen);
  EXPECT_TRUE(asItIs.widened.empty());
  EXPECT_EQ(asItIs.cut, -1);
}

TEST(PageTextExtentTest, CutsBeforeWhatPassesTheHeightJustPastIt) {
  struct Case {
    const char* name;
    TextPage page;
    long long cut;
  };
  // Lines of 12 pixels; each paragraph one line.
  auto lines = [](int paragraphs, double space = 0) {
    PageBuilder b;
    for (int k = 0; k < paragraphs; ++k) b.Paragraph(200, space).Text(1, 10);
    return b;
  };
  const int fill = static_cast<int>(kSmall.height / 12);  // lines that fill the height
  PageBuilder inTable = lines(fill - 1);
  inTable.Paragraph(0, 0, true).Text(10, 10);
  inTable.Last().cutPosition = 3;  // the row of its outermost table begins there
  PageBuilder margin = lines(10);
  margin.Paragraph(200, kSmall.height).Text(1, 10);
  // One paragraph outside tables with 2000 stretches of one line each (an
  // unknown width): cut before the stretch whose line passes the height.
  PageBuilder long_;
  long_.Paragraph(0);
  for (int k = 0; k < fill + 100; ++k) long_.Text(1, 10);
  const Case cases[] = {
      {"JustWithin", lines(fill).page, -1},
      {"OneLinePast", lines(fill + 1).page, fill},
      {"ASpaceJustWithin", lines(fill / 2, 12).page, -1},
      {"ASpaceJustPast", lines(fill / 2 + 1, 12).page, fill / 2},
      // A paragraph in a table: before the row of its outermost table.
      {"InATable", inTable.page, 3},
      // Its margin alone passes the height: before the paragraph.
      {"AMargin", margin.page, 10},
      {"InsideAParagraph", long_.page, fill},
  };
  for (const Case& c : cases) {
    const TextFit fit = FitText(c.page, kSmall);
    EXPECT_EQ(fit.cut, c.cut) << c.name;
    if (fit.cut >= 0) EXPECT_EQ(fit.cap, kSmall.smallestCap) << c.name;
  }
}

TEST(PageTextExtentTest, SplitsAParagraphInATableBeforeTheStretchThatPassesItsBound) {
  struct Case {
    const char* name;
    TextPage page;
    std::vector<long long> breaks;
  };
  // Stretches of 100 characters 10 pixels wide each: 1000 pixels.
  auto stretches = [](int count, bool inTable = true, int lineBreaks = 0) {
    PageBuilder b;
    b.Paragraph(200, 0, inTable);
    for (int k = 0; k < count; ++k) b.Text(100, 20, 0.5, lineBreaks);
    return b;
  };
  PageBuilder twoParagraphs = stretches(10);
  twoParagraphs.Paragraph(200, 0, true).Text(100, 20);
  PageBuilder alone;
  alone.Paragraph(200, 0, true).Text(10, 20).Text(2000, 20);
  // Pictures take their widths on the line: 3000 pixels each.
  PageBuilder pictures;
  pictures.Paragraph(200, 0, true);
  for (int k = 0; k < 7; ++k) pictures.Picture(3000, 10);
  const Case cases[] = {
      {"AtTheBound", stretches(10).page, {}},
      {"OneStretchPastIt", stretches(11).page, {1000}},
      {"OutsideTables", stretches(11, false).page, {}},
      {"TwoParagraphsEachWithinIt", twoParagraphs.page, {}},
      {"ThreeTimesTheBound", stretches(31).page, {1000, 2000, 3000}},
      // The lines of a paragraph are added up: a forced line end does not
      // begin a new one.
      {"LinesOfOneParagraph", stretches(11, true, 1).page, {1000}},
      {"AStretchPastTheBoundAlone", alone.page, {10}},
      {"Pictures", pictures.page, {3, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitText(c.page, kSmall).paragraphBreaks, c.breaks) << c.name;

  // The widths are those under the cap: four stretches of a font capped
  // to half its size, 20000 pixels wide each as asked, make two paragraphs
  // of 20000 pixels.
  PageBuilder large;
  large.Paragraph(200, 0, true);
  for (int k = 0; k < 4; ++k) large.Text(100, 1000, 0.2);
  EXPECT_EQ(FitText(large.page, {500, 16, 200, 1e12, 20000}).paragraphBreaks, (std::vector<long long>{200}));

  // No break after the cut: the page ends there.
  PageBuilder cut = stretches(31);
  cut.page.paragraphs[0].column = 0;
  const TextFit fit = FitText(cut.page, {500, 16, 200, 1200 * 12, 10000});
  ASSERT_GE(fit.cut, 0);
  for (const long long at : fit.paragraphBreaks) EXPECT_LT(at, fit.cut);
}

TEST(PageTextExtentTest, KeepsSingleLengthsAndPicturesWithinTheirBounds) {
  EXPECT_EQ(CappedLength(kPageLengthBound), kPageLengthBound);
  EXPECT_EQ(CappedLength(kPageLengthBound + 1), kPageLengthBound);
  EXPECT_EQ(CappedLength(9000000), kPageLengthBound);
  EXPECT_EQ(CappedLength(-9000000), -kPageLengthBound);
  EXPECT_EQ(CappedLength(12), 12);
  struct Case {
    double width, height;
    PictureSize kept;
  };
  const double b = kPictureSideBound;
  const Case cases[] = {
      {b, b, {b, b}},
      {640, 480, {640, 480}},
      // Past the bound: scaled down, its sides in proportion.
      {2 * b, b, {b, b / 2}},
      {10, 9000000, {10 * b / 9000000, b}},
      {b + 1, 1, {b, 1}},  // no side below a pixel
      {0.5, 2 * b, {0.5, b}},  // nor grown to one
  };
  for (const Case& c : cases) {
    const PictureSize kept = CappedPicture(c.width, c.height);
    EXPECT_DOUBLE_EQ(kept.width, std::max(std::min(c.width, 1.0), c.kept.width)) << c.width << " x " << c.height;
    EXPECT_DOUBLE_EQ(kept.height, c.kept.height) << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace kalorvisto
