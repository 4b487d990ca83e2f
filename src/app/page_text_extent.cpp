#include "app/page_text_extent.h"

#include <algorithm>

namespace kalorvisto {

double EstimatedTextHeight(const std::vector<TextStretch>& stretches, double cap, double column) {
  double height = 0;
  double highest = 0;  // of the paragraph so far
  int lines = 0;       // its lines begun by its start and its forced line ends
  auto endParagraph = [&] {
    height += lines * highest;
    highest = 0;
    lines = 0;
  };
  for (const TextStretch& s : stretches) {
    if (s.paragraphStart) {
      endParagraph();
      lines = 1;
    }
    const double scale = CappedScale(s.size, cap);
    const double width = s.width * scale, lineHeight = s.lineHeight * scale;
    highest = std::max(highest, lineHeight);
    lines += s.lineBreaks;
    if (s.characters <= 0) continue;
    const bool eachOnALine = width / static_cast<double>(s.characters) > column / 2;
    height += (eachOnALine ? static_cast<double>(s.characters) : width / column) * lineHeight;
  }
  endParagraph();
  return height;
}

TextFit FitText(const std::vector<TextStretch>& stretches, const TextExtentBounds& bounds) {
  TextFit fit;
  auto fits = [&](double cap) { return EstimatedTextHeight(stretches, cap, bounds.column) <= bounds.height; };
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
  double line = 0;  // of the paragraph in a table so far
  for (const TextStretch& s : stretches) {
    if (s.paragraphStart) line = 0;
    if (!s.inTable) continue;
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
