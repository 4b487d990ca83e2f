#include "app/page_text_extent.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kalorvisto {
namespace {

// The height of a line of a font `height` high under the paragraph's rule.
double RuledLineHeight(const TextParagraph& p, double height) {
  const double value = std::max(0.0, p.ruleValue);
  switch (p.rule) {
    case LineHeightRule::Single:
      return height;
    case LineHeightRule::Proportional:
      return height * value / 100;
    case LineHeightRule::Fixed:
      return value;
    case LineHeightRule::Minimum:
      return std::max(height, value);
    case LineHeightRule::Distance:
      return height + value;
  }
  return height;
}

// The estimated height of paragraph `p` with only its stretches [from, to)
// (all of them its own), after its space.
double LinesHeight(const TextPage& page, const TextParagraph& p, std::size_t from, std::size_t to, double cap,
                   bool widened) {
  const double column = widened && p.widenedColumn > 0 ? std::max(p.column, p.widenedColumn) : p.column;
  double height = 0;
  bool first = true;
  // The stretch of one line height so far.
  double lineHeight = -1, width = 0, characters = 0, lineEnds = 0;
  auto endStretch = [&] {
    if (lineHeight < 0) return;
    double lines = characters + lineEnds;
    if (column > 0) lines = std::min(lines, lineEnds + 1 + std::floor(2 * width / column));
    lines = first ? std::max(1.0, lines) : lines + 1;
    height += lines * lineHeight;
    first = false;
  };
  for (std::size_t k = from; k < to; ++k) {
    const TextStretch& s = page.stretches[k];
    const double scale = CappedScale(s.size, cap);
    const double h = RuledLineHeight(p, s.lineHeight * scale);
    if (h != lineHeight) {
      endStretch();
      lineHeight = h;
      width = characters = lineEnds = 0;
    }
    width += s.width * scale;
    characters += static_cast<double>(s.characters);
    lineEnds += s.lineBreaks;
  }
  endStretch();
  return height;
}

// Calls f(paragraph, from, to) for each paragraph with the range of its
// stretches.
template <typename F>
void ForEachParagraph(const TextPage& page, F f) {
  std::size_t k = 0;
  for (std::size_t p = 0; p < page.paragraphs.size(); ++p) {
    const std::size_t from = k;
    while (k < page.stretches.size() && page.stretches[k].paragraph == static_cast<int>(p)) ++k;
    f(page.paragraphs[p], from, k);
  }
}

}  // namespace

PictureSize CappedPicture(double width, double height) {
  const double longest = std::max(width, height);
  if (longest <= kPictureSideBound) return {width, height};
  const double scale = kPictureSideBound / longest;
  return {std::max(std::min(width, 1.0), width * scale), std::max(std::min(height, 1.0), height * scale)};
}

double EstimatedTextHeight(const TextPage& page, double cap, bool widened) {
  double height = 0;
  ForEachParagraph(page, [&](const TextParagraph& p, std::size_t from, std::size_t to) {
    height += std::max(0.0, p.space) + LinesHeight(page, p, from, to, cap, widened);
  });
  return height;
}

TextFit FitText(const TextPage& page, const TextExtentBounds& bounds) {
  TextFit fit;
  auto fits = [&](double cap) { return EstimatedTextHeight(page, cap, fit.widen) <= bounds.height; };
  if (!fits(bounds.smallestCap)) fit.widen = true;
  if (fits(bounds.largestSize)) {
    fit.cap = bounds.largestSize;
  } else if (!fits(bounds.smallestCap)) {
    fit.cap = bounds.smallestCap;
  } else {
    // The height grows with the cap: halve the range in which the largest
    // cap that fits lies, to well under a pixel.
    double low = bounds.smallestCap, high = bounds.largestSize;
    while (high - low > 0.1) {
      const double middle = (low + high) / 2;
      (fits(middle) ? low : high) = middle;
    }
    fit.cap = low;
  }
  if (fit.widen) {
    int index = 0;
    ForEachParagraph(page, [&](const TextParagraph& p, std::size_t from, std::size_t to) {
      if (LinesHeight(page, p, from, to, fit.cap, true) < LinesHeight(page, p, from, to, fit.cap, false))
        fit.widened.push_back(index);
      ++index;
    });
  }
  if (!fits(fit.cap)) {
    // Cut before what passes the bound: a paragraph in a table with its
    // outermost table, one outside tables before its first stretch whose
    // end lies past it.
    double height = 0;
    ForEachParagraph(page, [&](const TextParagraph& p, std::size_t from, std::size_t to) {
      if (fit.cut >= 0) return;
      const double before = height + std::max(0.0, p.space);
      height = before + LinesHeight(page, p, from, to, fit.cap, fit.widen);
      if (height <= bounds.height) return;
      fit.cut = p.cutPosition;
      if (p.inTable || before > bounds.height || to == from) return;
      // The first stretch whose end lies past the bound: the height grows
      // with the stretches kept.
      std::size_t low = from, high = to - 1;
      while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (before + LinesHeight(page, p, from, middle + 1, fit.cap, fit.widen) > bounds.height)
          high = middle;
        else
          low = middle + 1;
      }
      if (low > from) fit.cut = page.stretches[low].position;
    });
  }
  double line = 0;  // of the paragraph in a table so far
  int paragraph = -1;
  for (const TextStretch& s : page.stretches) {
    if (fit.cut >= 0 && s.position >= fit.cut) break;
    if (s.paragraph != paragraph) {
      paragraph = s.paragraph;
      line = 0;
    }
    if (!page.paragraphs[static_cast<std::size_t>(s.paragraph)].inTable) continue;
    const double width = s.width * CappedScale(s.size, fit.cap);
    if (line > 0 && line + width > bounds.tableParagraph) {
      fit.paragraphBreaks.push_back(s.position);
      line = 0;
    }
    line += width;
  }
  return fit;
}

}  // namespace kalorvisto
