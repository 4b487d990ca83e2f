#pragma once
// How far the text of a page of the built-in browser reaches once laid out,
// and what keeps it within the reach of the layout. Qt lays text out in
// fixed-point numbers that reach 2^23 pixels (8388607): a line of text that
// would lie further down the page than that, or a paragraph in tables one
// inside the other wider than that on one line (a table lays its cells out
// on one line to learn how wide they want to be, the lines of a paragraph
// added up), keeps the layout going round for ever and the window frozen.
// A few thousand characters in a font of 2000 pixels get there, ordinary
// text in a paragraph of some 700000 characters in two tables, a single
// margin of 9 million pixels, and text in a table column one character wide.
// Before a page is laid out, its lengths (margins, paddings, borders,
// indents, line heights, spacing, pictures) are therefore capped, its fonts
// too (lower on a page whose text would otherwise lie too far down), narrow
// table columns are widened when their text would lie too far down, and a
// paragraph in a table too wide on one line is split into paragraphs that
// are not. Mostly no text is lost and the page needs no word that it was
// changed; a page that even so would reach too far down is cut before the
// paragraph (or the table) that passes the bound, and says so.
#include <vector>

namespace kalorvisto {

// How a paragraph sets the height of its lines (the line heights of CSS).
enum class LineHeightRule {
  Single,        // as high as their fonts
  Proportional,  // their fonts' height times value percent
  Fixed,         // value pixels, whatever the fonts
  Minimum,       // their fonts' height, at least value pixels
  Distance,      // their fonts' height and value pixels more
};

// A paragraph of the page, measured before layout.
struct TextParagraph {
  long long position = 0;     // of its first character in the document
  // Where the page is cut to leave this paragraph and all after it out:
  // before it, or before the outermost table it lies in.
  long long cutPosition = 0;
  // What it takes down the page besides its lines, in pixels: its margins,
  // and the margins, borders, paddings, spacing and fixed heights of the
  // tables and cells that begin with it.
  double space = 0;
  // The least width its lines are laid out at, in pixels; 0 or less when
  // none is known (a column of a table may be as narrow as one character,
  // or its margins may leave no room): then a line may hold one character.
  double column = 0;
  // The least width once its table column is widened to the column of the
  // estimate; 0 when that would give it no more room.
  double widenedColumn = 0;
  LineHeightRule rule = LineHeightRule::Single;
  double ruleValue = 0;
  bool inTable = false;
};

// A stretch of a paragraph's text in one font, or a picture, measured
// before layout.
struct TextStretch {
  long long position = 0;    // of its first character in the document
  long long characters = 0;
  double width = 0;          // on one line, in pixels
  double lineHeight = 0;     // of its font (a picture: its height), in pixels
  double size = 0;           // of its font in pixels; 0: a picture, which no cap scales
  int lineBreaks = 0;        // forced line ends in it
  int paragraph = 0;         // its index in the paragraphs
};

// A page: its paragraphs in the order of the document, each with its
// stretches in order (an empty paragraph has one without characters, as
// high as its font).
struct TextPage {
  std::vector<TextParagraph> paragraphs;
  std::vector<TextStretch> stretches;
};

struct TextExtentBounds {
  double largestSize = 0;  // a larger font is made this large
  double smallestCap = 0;  // the cap of a page never goes below
  double column = 0;       // the width text is taken to wrap at outside tables, in pixels
  double height = 0;       // what the page may take down, so estimated
  double tableParagraph = 0;  // what a paragraph in a table may take on one line
};
// A font of 500 pixels is as high as most of the window. Text outside
// tables wraps at 200 pixels at least: the narrowest the browser lays its
// text out (kPageViewMinimumWidth, less its margins), and the width a
// narrow table column is widened to. The estimate of the height errs high
// (no page reaches it), so the page may take 6 million pixels down, some
// 2.4 million below the layout's reach; a paragraph in a table stays at 4
// million pixels on one line.
constexpr TextExtentBounds kTextExtentBounds{500, 16, 200, 6000000, 4000000};
constexpr int kPageViewMinimumWidth = 220;

// What a single length of a page may be, in pixels, whatever its sign: a
// margin, padding, border, indent, line height, spacing or table column
// width. Readable pages stay within a few hundred; a margin of 9 million
// pixels alone took the text beyond the layout's reach.
constexpr double kPageLengthBound = 5000;
// What a proportional line height may be, in percent of its font's height.
constexpr double kLineHeightPercentBound = 1000;
// What a side of a picture (or of its stand-in) may be, in pixels.
constexpr double kPictureSideBound = 10000;

inline double CappedLength(double length) {
  return length > kPageLengthBound ? kPageLengthBound : length < -kPageLengthBound ? -kPageLengthBound : length;
}

struct PictureSize {
  double width = 0;
  double height = 0;
};
// A picture of `width` by `height` pixels, scaled down, its sides in
// proportion, so that neither passes kPictureSideBound; neither side
// becomes less than a pixel (nor grows).
PictureSize CappedPicture(double width, double height);

struct TextFit {
  double cap = 0;  // the largest font size kept, in pixels
  // Narrow table columns are widened: without it even the smallest cap
  // left the page too tall. Those of these paragraphs (ascending indexes),
  // whose text then takes less room.
  bool widen = false;
  std::vector<int> widened;
  // Where the page is cut (a cutPosition), or -1: the page is not cut.
  long long cut = -1;
  // The positions at which a new paragraph begins (ascending, each before
  // the cut): each is the position of a stretch.
  std::vector<long long> paragraphBreaks;
};

// What a stretch of a font of `size` is scaled by under `cap`.
inline double CappedScale(double size, double cap) { return size > cap ? cap / size : 1.0; }

// The height the page takes with its fonts capped at `cap` (its table
// columns widened when `widened`), as estimated. The estimate errs high,
// whatever the width of the view: each paragraph its space, and lines of
// the height of its fonts (as its line height rule sets it) for as many
// lines as may begin in each stretch of one line height: no more than it
// has characters and line ends, and where its least width is known, no
// more than twice the lines its width fills at it (two lines one after
// the other hold more than a line's width, or the second would have begun
// on the first), its first line and its line ends; a stretch that begins
// on a line another began counts that line too. Paragraphs in one table
// row are counted one below the other.
double EstimatedTextHeight(const TextPage& page, double cap, bool widened = false);

// The cap (the largest within the bounds at which the estimated height
// stays within its bound), whether narrow table columns are widened (only
// when even the smallest cap does not keep the page within its bound), the
// cut when even that does not (before the first stretch of a paragraph
// outside tables, or the first paragraph in a table, whose height passes
// the bound), and the paragraph breaks that keep each paragraph in a table
// within its bound on one line, its lines added up. A break comes before
// the stretch that would pass the bound; a stretch is never split.
TextFit FitText(const TextPage& page, const TextExtentBounds& bounds = kTextExtentBounds);

}  // namespace kalorvisto
