#pragma once
// How far the text of a page of the built-in browser reaches once laid out,
// and what keeps it within the reach of the layout. Qt lays text out in
// fixed-point numbers that reach 2^23 pixels (8388607): a line of text that
// would lie further down the page than that, or a paragraph in tables one
// inside the other wider than that on one line (a table lays its cells out
// on one line to learn how wide they want to be, the lines of a paragraph
// added up), keeps the layout going round for ever and the window frozen.
// A few thousand characters in a font of 2000 pixels get there, ordinary
// text in a paragraph of some 700000 characters in two tables. Before a page
// is laid out, its fonts are therefore capped (lower on a page whose text
// would otherwise lie too far down), and a paragraph in a table too wide on
// one line is split into paragraphs that are not. No text is lost: the page
// needs no word that it was changed.
#include <vector>

namespace kalorvisto {

// A stretch of a paragraph's text in one font, measured before layout.
struct TextStretch {
  long long position = 0;    // of its first character in the document
  long long characters = 0;
  double width = 0;          // on one line, in pixels
  double lineHeight = 0;     // of its font, in pixels
  double size = 0;           // of its font, in pixels
  int lineBreaks = 0;        // forced line ends in it
  bool paragraphStart = false;  // the first stretch of its paragraph
  bool inTable = false;
};

struct TextExtentBounds {
  double largestSize = 0;  // a larger font is made this large
  double smallestCap = 0;  // the cap of a page never goes below
  double column = 0;       // the width text is taken to wrap at, in pixels
  double height = 0;       // what the text may take down the page, so estimated
  double tableParagraph = 0;  // what a paragraph in a table may take on one line
};
// A font of 500 pixels is as high as most of the window. The estimate of
// the height wraps the text at 200 pixels, the narrowest the browser lays
// its text out (kPageViewMinimumWidth, less its margins) or a column of a
// wider one, and
// stays at 3 million pixels, under half of the layout's reach; a paragraph
// in a table stays at 4 million pixels on one line.
constexpr TextExtentBounds kTextExtentBounds{500, 16, 200, 3000000, 4000000};
constexpr int kPageViewMinimumWidth = 220;

struct TextFit {
  double cap = 0;  // the largest font size kept, in pixels
  // The positions at which a new paragraph begins (ascending): each is the
  // position of a stretch.
  std::vector<long long> paragraphBreaks;
};

// What a stretch of a font of `size` is scaled by under `cap`.
inline double CappedScale(double size, double cap) { return size > cap ? cap / size : 1.0; }

// The height the text takes with its fonts capped at `cap` when it wraps
// at `column`, as estimated: each paragraph as many lines of each stretch's
// height as the stretch fills at that width (a character wider than half of
// it on a line of its own), and a line of its highest font for its first
// line and after each forced line end. Paragraphs in one table row are
// counted one below the other, so that the estimate errs high.
double EstimatedTextHeight(const std::vector<TextStretch>& stretches, double cap, double column);

// The cap (the largest within the bounds at which the estimated height
// stays within its bound; the smallest cap when none does) and the
// paragraph breaks that keep each paragraph in a table within its bound on
// one line, its lines added up. A break comes before the stretch that would
// pass the bound; a stretch is never split.
TextFit FitText(const std::vector<TextStretch>& stretches, const TextExtentBounds& bounds = kTextExtentBounds);

}  // namespace kalorvisto
