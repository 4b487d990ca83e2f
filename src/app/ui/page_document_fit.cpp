#include "app/ui/page_document_fit.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "app/page_text_extent.h"

namespace kalorvisto {
namespace {

// A fragment is measured in pieces of at most this many characters, so
// that a paragraph is split close to where it would pass its bound, and a
// piece of even the widest characters in the largest font stays far within
// that bound.
constexpr int kPieceCharacters = 1024;

// A format of the page's text, as it is fitted. Fragments of one format
// share it: a page has many fragments and few formats.
struct Format {
  QTextCharFormat format;  // with its spacing kept within its size
  double size = 0;         // of its font in pixels; 0 when the font has none
  bool changed = false;
  QFontMetricsF metrics{QFont()};
};

// A fragment of the page's text.
struct Fragment {
  int position = 0;
  int length = 0;
  int format = 0;  // its index in the document
};

// Spacing between letters or words given in pixels, kept between a
// quarter of the font's size closer and the font's size wider: a page may
// ask for millions of pixels, which takes a few characters out of the
// layout's reach however small their font.
void KeepSpacingWithinSize(Format* f) {
  if (f->size <= 0) return;
  auto keep = [f](QTextFormat::Property property) {
    const double asked = f->format.doubleProperty(property);
    const double kept = std::clamp(asked, -f->size / 4, f->size);
    if (kept != asked) {
      f->format.setProperty(property, kept);
      f->changed = true;
    }
  };
  if (f->format.hasProperty(QTextFormat::FontLetterSpacing) &&
      f->format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
    keep(QTextFormat::FontLetterSpacing);
  if (f->format.hasProperty(QTextFormat::FontWordSpacing)) keep(QTextFormat::FontWordSpacing);
}

// The font of `f` scaled by `scale`, its spacing given in pixels with it.
void ScaleFont(Format* f, double scale) {
  f->format.clearProperty(QTextFormat::FontPointSize);
  f->format.clearProperty(QTextFormat::FontSizeAdjustment);
  f->format.setProperty(QTextFormat::FontPixelSize, std::max(1, static_cast<int>(std::lround(f->size * scale))));
  for (const QTextFormat::Property spacing : {QTextFormat::FontLetterSpacing, QTextFormat::FontWordSpacing}) {
    const bool inPixels = spacing == QTextFormat::FontWordSpacing ||
                          f->format.fontLetterSpacingType() == QFont::AbsoluteSpacing;
    if (f->format.hasProperty(spacing) && inPixels)
      f->format.setProperty(spacing, f->format.doubleProperty(spacing) * scale);
  }
  f->changed = true;
}

// Measures the text of a fragment of the format `f` in pieces onto
// `stretches`.
void Measure(const QTextFragment& fragment, const Format& f, bool paragraphStart, bool inTable,
             std::vector<TextStretch>* stretches) {
  const QString text = fragment.text();
  for (qsizetype from = 0; from < text.size();) {
    qsizetype length = std::min<qsizetype>(kPieceCharacters, text.size() - from);
    // A piece never ends between the two halves of a character.
    if (from + length < text.size() && text[from + length - 1].isHighSurrogate()) --length;
    const QString piece = text.mid(from, length);
    TextStretch s;
    s.position = fragment.position() + from;
    s.characters = length;
    s.width = std::abs(f.metrics.horizontalAdvance(piece));
    s.lineHeight = f.metrics.lineSpacing();
    s.size = f.size;
    s.lineBreaks = static_cast<int>(piece.count(QChar::LineSeparator));
    s.paragraphStart = paragraphStart && from == 0;
    s.inTable = inTable;
    stretches->push_back(s);
    from += length;
  }
}

}  // namespace

void FitPageDocument(QTextDocument* page) {
  std::unordered_map<int, Format> formats;
  std::vector<Fragment> fragments;
  std::vector<TextStretch> stretches;
  for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
    const bool inTable = QTextCursor(block).currentTable() != nullptr;
    bool paragraphStart = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // A picture is as large as it is: what lies too far down is text.
      if (fragment.charFormat().isImageFormat()) continue;
      auto known = formats.find(fragment.charFormatIndex());
      if (known == formats.end()) {
        Format f;
        f.format = fragment.charFormat();
        // (A font too large for the font system has no size: it shows at
        // one it can have, as measured.)
        f.size = std::max(0, QFontInfo(f.format.font().resolve(page->defaultFont())).pixelSize());
        KeepSpacingWithinSize(&f);
        f.metrics = QFontMetricsF(f.format.font().resolve(page->defaultFont()));
        known = formats.emplace(fragment.charFormatIndex(), std::move(f)).first;
      }
      Measure(fragment, known->second, paragraphStart, inTable, &stretches);
      paragraphStart = false;
      fragments.push_back({fragment.position(), fragment.length(), fragment.charFormatIndex()});
    }
  }
  const TextFit fit = FitText(stretches);
  for (auto& [index, f] : formats)
    if (f.size > fit.cap) ScaleFont(&f, CappedScale(f.size, fit.cap));
  QTextCursor cursor(page);
  cursor.beginEditBlock();
  for (const Fragment& fragment : fragments) {
    const Format& f = formats.at(fragment.format);
    if (!f.changed) continue;
    cursor.setPosition(fragment.position);
    cursor.setPosition(fragment.position + fragment.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(f.format);
  }
  // From the end, so that each break leaves the places of those before it.
  for (auto at = fit.paragraphBreaks.rbegin(); at != fit.paragraphBreaks.rend(); ++at) {
    cursor.setPosition(static_cast<int>(*at));
    cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
  }
  cursor.endEditBlock();
}

}  // namespace kalorvisto
