#include "app/ui/page_document_fit.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/page_text_extent.h"

namespace kalorvisto {
namespace {

// A fragment is measured in pieces of at most this many characters, so
// that a paragraph is split close to where it would pass its bound, and a
// piece of even the widest characters in the largest font stays far within
// that bound.
constexpr int kPieceCharacters = 1024;
// The width a piece is laid out at to be measured, well within what the
// layout reaches.
constexpr double kMeasuringLineWidth = 4000000;

double AtLeastNothing(double length) { return std::max(0.0, length); }

// A format of the page's text, as it is fitted. Fragments of one format
// share it: a page has many fragments and few formats.
struct Format {
  QTextCharFormat format;  // with its spacing kept within its size, a picture within its bounds
  double size = 0;         // of its font in pixels; 0 when the font has none
  bool changed = false;
  QFont font;
  QFontMetricsF metrics{QFont()};
  // Of a picture: the size it is shown at.
  bool picture = false;
  double width = 0, height = 0;
};

// A fragment of the page's text.
struct Fragment {
  int position = 0;
  int length = 0;
  int format = 0;  // its index in the document
};

// Keeps a length of `f` within its bound; true when it changed.
bool CapLength(QTextFormat* f, int property) {
  if (!f->hasProperty(property)) return false;
  const double asked = f->doubleProperty(property);
  const double kept = CappedLength(asked);
  if (kept == asked) return false;
  f->setProperty(property, kept);
  return true;
}

bool CapLengths(QTextFormat* f, std::initializer_list<int> properties) {
  bool changed = false;
  for (const int p : properties) changed |= CapLength(f, p);
  return changed;
}

// A width or height given in pixels kept within the bound of a length.
bool CapFixedLength(QTextFormat* f, int property) {
  if (!f->hasProperty(property)) return false;
  const QTextLength asked = f->lengthProperty(property);
  if (asked.type() != QTextLength::FixedLength || CappedLength(asked.rawValue()) == asked.rawValue()) return false;
  f->setProperty(property, QTextLength(QTextLength::FixedLength, CappedLength(asked.rawValue())));
  return true;
}

// An indent, counted in steps of the document's indent width.
bool CapIndentSteps(QTextFormat* f, int property, double indentWidth) {
  if (!f->hasProperty(property)) return false;
  const int steps = static_cast<int>(kPageLengthBound / std::max(1.0, indentWidth));
  const int asked = f->intProperty(property);
  const int kept = std::clamp(asked, -steps, steps);
  if (kept == asked) return false;
  f->setProperty(property, kept);
  return true;
}

bool CapBlockFormat(QTextBlockFormat* f, double indentWidth) {
  bool changed = CapLengths(f, {QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin, QTextFormat::BlockLeftMargin,
                                QTextFormat::BlockRightMargin, QTextFormat::TextIndent});
  changed |= CapIndentSteps(f, QTextFormat::BlockIndent, indentWidth);
  changed |= CapFixedLength(f, QTextFormat::BlockTrailingHorizontalRulerWidth);
  if (f->hasProperty(QTextFormat::LineHeight)) {
    const double asked = f->lineHeight();
    // A proportional line height is a percentage of its font's height.
    const double kept = f->lineHeightType() == QTextBlockFormat::ProportionalHeight
                            ? std::clamp(asked, 0.0, kLineHeightPercentBound)
                            : CappedLength(asked);
    if (kept != asked) {
      f->setLineHeight(kept, f->lineHeightType());
      changed = true;
    }
  }
  return changed;
}

bool CapFrameFormat(QTextFrameFormat* f) {
  bool changed = CapLengths(f, {QTextFormat::FrameBorder, QTextFormat::FrameMargin, QTextFormat::FramePadding,
                                QTextFormat::FrameTopMargin, QTextFormat::FrameBottomMargin,
                                QTextFormat::FrameLeftMargin, QTextFormat::FrameRightMargin});
  changed |= CapFixedLength(f, QTextFormat::FrameWidth);
  changed |= CapFixedLength(f, QTextFormat::FrameHeight);
  return changed;
}

bool CapTableFormat(QTextTableFormat* f) {
  bool changed = CapFrameFormat(f);
  changed |= CapLengths(f, {QTextFormat::TableCellSpacing, QTextFormat::TableCellPadding});
  QList<QTextLength> columns = f->columnWidthConstraints();
  bool columnsChanged = false;
  for (QTextLength& c : columns) {
    if (c.type() == QTextLength::FixedLength && CappedLength(c.rawValue()) != c.rawValue()) {
      c = QTextLength(QTextLength::FixedLength, CappedLength(c.rawValue()));
      columnsChanged = true;
    }
  }
  if (columnsChanged) f->setColumnWidthConstraints(columns);
  return changed || columnsChanged;
}

bool CapCellFormat(QTextTableCellFormat* f) {
  return CapLengths(f, {QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding,
                        QTextFormat::TableCellLeftPadding, QTextFormat::TableCellRightPadding,
                        QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder,
                        QTextFormat::TableCellLeftBorder, QTextFormat::TableCellRightBorder});
}

// A length of a cell: its own, or the table's for all its cells.
double CellLength(const QTextTableCellFormat& f, int property, double table) {
  return AtLeastNothing(f.hasProperty(property) ? f.doubleProperty(property) : table);
}

// What the sides of a cell take of its column's width.
double CellSides(const QTextTableFormat& table, const QTextTableCellFormat& f) {
  return CellLength(f, QTextFormat::TableCellLeftPadding, table.cellPadding()) +
         CellLength(f, QTextFormat::TableCellRightPadding, table.cellPadding()) +
         CellLength(f, QTextFormat::TableCellLeftBorder, table.border()) +
         CellLength(f, QTextFormat::TableCellRightBorder, table.border()) + AtLeastNothing(table.cellSpacing());
}

// What a frame's sides take of the width inside it.
double FrameSides(const QTextFrameFormat& f) {
  return AtLeastNothing(f.leftMargin()) + AtLeastNothing(f.rightMargin()) + 2 * AtLeastNothing(f.border()) +
         2 * AtLeastNothing(f.padding());
}

// What a frame takes down the page besides its text: its margins, borders,
// paddings and fixed height, and of a table the spacing above its first row.
double FrameSpace(QTextFrame* frame) {
  const QTextFrameFormat f = frame->frameFormat();
  double space = AtLeastNothing(f.topMargin()) + AtLeastNothing(f.bottomMargin()) + 2 * AtLeastNothing(f.border()) +
                 2 * AtLeastNothing(f.padding());
  if (f.height().type() == QTextLength::FixedLength) space += AtLeastNothing(f.height().rawValue());
  if (auto* table = qobject_cast<QTextTable*>(frame)) space += AtLeastNothing(table->format().cellSpacing());
  return space;
}

// What a cell takes down the page besides its text: its paddings and
// borders, and the spacing below its row, as if the cells of a row lay one
// below the other.
double CellSpace(const QTextTableFormat& table, const QTextTableCellFormat& c) {
  return CellLength(c, QTextFormat::TableCellTopPadding, table.cellPadding()) +
         CellLength(c, QTextFormat::TableCellBottomPadding, table.cellPadding()) +
         CellLength(c, QTextFormat::TableCellTopBorder, table.border()) +
         CellLength(c, QTextFormat::TableCellBottomBorder, table.border()) + AtLeastNothing(table.cellSpacing());
}

// A cell of a table, as fitted.
struct Cell {
  double space = 0;  // what it takes down the page besides its text
  double sides = 0;  // what its sides take of its column's width
  int row = 0, column = 0, columnSpan = 1;
  long long rowStart = 0;  // the first position of its row
  bool counted = false;    // its space is in the estimate
};
// The cells of a page by their first position.
using Cells = std::unordered_map<int, Cell>;

// Caps the lengths of the frames and tables inside `frame`, and of their
// cells, which go into `cells`.
void CapFrames(QTextFrame* frame, Cells* cells) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) {
      QTextTableFormat t = table->format();
      if (CapTableFormat(&t)) table->setFormat(t);
      for (int r = 0; r < table->rows(); ++r) {
        const long long rowStart = table->cellAt(r, 0).firstPosition();
        for (int c = 0; c < table->columns(); ++c) {
          QTextTableCell cell = table->cellAt(r, c);
          const int first = cell.firstPosition();
          // A cell spanning others once.
          if (cells->count(first) > 0) continue;
          QTextTableCellFormat f = cell.format().toTableCellFormat();
          if (CapCellFormat(&f)) cell.setFormat(f);
          cells->emplace(first, Cell{CellSpace(t, f), CellSides(t, f), r, c, f.tableCellColumnSpan(), rowStart});
        }
      }
    } else {
      QTextFrameFormat f = child->frameFormat();
      if (CapFrameFormat(&f)) child->setFrameFormat(f);
    }
    CapFrames(child, cells);
  }
}

// Cuts `page` at `position`: there, or, inside a table, before the row of
// the outermost table it lies in, with all after that table.
void CutPage(QTextDocument* page, int position) {
  QTextCursor cursor(page);
  cursor.setPosition(position);
  QTextTable* outermost = nullptr;
  for (QTextFrame* f = cursor.currentFrame(); f != nullptr && f != page->rootFrame(); f = f->parentFrame())
    if (auto* table = qobject_cast<QTextTable*>(f)) outermost = table;
  if (outermost != nullptr) {
    const int row = outermost->cellAt(position).row();
    if (row > 0) {
      cursor.setPosition(outermost->lastPosition() + 1);
      cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
      outermost->removeRows(row, outermost->rows() - row);
      return;
    }
    cursor.setPosition(outermost->firstPosition() - 1);
  }
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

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

// The size a picture is shown at, as the layout takes it: as the page
// gives it, a side it leaves out in the proportions of the picture, the
// picture's own size when it gives neither.
QSizeF ShownPictureSize(QTextDocument* page, const QTextImageFormat& f) {
  const bool width = f.hasProperty(QTextFormat::ImageWidth), height = f.hasProperty(QTextFormat::ImageHeight);
  if (width && height) return {f.width(), f.height()};
  const QVariant resource = page->resource(QTextDocument::ImageResource, QUrl(f.name()));
  QSizeF own(1, 1);
  if (resource.userType() == QMetaType::QPixmap)
    own = resource.value<QPixmap>().deviceIndependentSize();
  else if (resource.userType() == QMetaType::QImage)
    own = resource.value<QImage>().deviceIndependentSize();
  own = own.expandedTo(QSizeF(1, 1));
  if (width) return {f.width(), own.height() * f.width() / own.width()};
  if (height) return {own.width() * f.height() / own.height(), f.height()};
  return own;
}

// The picture of `f` within the bounds of its sides.
void FitPicture(QTextDocument* page, Format* f) {
  QTextImageFormat image = f->format.toImageFormat();
  const QSizeF shown = ShownPictureSize(page, image);
  const PictureSize kept = CappedPicture(shown.width(), shown.height());
  f->picture = true;
  f->width = AtLeastNothing(kept.width);
  f->height = AtLeastNothing(kept.height);
  if (kept.width != shown.width() || kept.height != shown.height()) {
    image.setWidth(kept.width);
    image.setHeight(kept.height);
    f->format = image;
    f->changed = true;
  }
}

// Measures the text of a fragment of the format `f` in pieces onto
// `stretches`.
void Measure(const QTextFragment& fragment, const Format& f, int paragraph, std::vector<TextStretch>* stretches) {
  if (f.picture) {
    // Pictures one after the other in one fragment, each a stretch.
    for (int k = 0; k < fragment.length(); ++k)
      stretches->push_back({fragment.position() + k, 1, f.width, f.height, 0, 0, paragraph});
    return;
  }
  const QString text = fragment.text();
  for (qsizetype from = 0; from < text.size();) {
    qsizetype length = std::min<qsizetype>(kPieceCharacters, text.size() - from);
    // A piece never ends between the two halves of a character.
    if (from + length < text.size() && text[from + length - 1].isHighSurrogate()) --length;
    const QString piece = text.mid(from, length);
    // Laid out on one line, as a table measures it (on as few as a font of
    // millions of pixels takes): characters the font lacks come from other
    // fonts, whose lines may be higher.
    QTextLayout layout(piece, f.font);
    layout.beginLayout();
    double width = 0, height = f.metrics.lineSpacing();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(kMeasuringLineWidth);
      width += line.naturalTextWidth();
      height = std::max(height, line.height());
    }
    layout.endLayout();
    TextStretch s;
    s.position = fragment.position() + from;
    s.characters = length;
    s.width = std::abs(width);
    // The layout rounds the heights of lines up to whole pixels.
    s.lineHeight = std::ceil(height);
    s.size = f.size;
    s.lineBreaks = static_cast<int>(piece.count(QChar::LineSeparator));
    s.paragraph = paragraph;
    stretches->push_back(s);
    from += length;
  }
}

LineHeightRule RuleOf(const QTextBlockFormat& f) {
  switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      return LineHeightRule::Proportional;
    case QTextBlockFormat::FixedHeight:
      return LineHeightRule::Fixed;
    case QTextBlockFormat::MinimumHeight:
      return LineHeightRule::Minimum;
    case QTextBlockFormat::LineDistanceHeight:
      return LineHeightRule::Distance;
    default:
      return LineHeightRule::Single;
  }
}

struct Table {
  QList<QTextLength> constraints;  // of its columns
};

// A column of a table, which may be widened.
struct TableColumn {
  QTextTable* table = nullptr;
  int column = 0;
  double sides = 0;  // what the sides of the cell take of its width
};

}  // namespace

bool FitPageDocument(QTextDocument* page) {
  const double indentWidth = page->indentWidth();
  {
    QTextFrameFormat root = page->rootFrame()->frameFormat();
    if (CapFrameFormat(&root)) page->rootFrame()->setFrameFormat(root);
  }
  Cells cells;
  CapFrames(page->rootFrame(), &cells);
  std::unordered_map<int, Format> formats;
  auto formatOf = [&](int index, const QTextCharFormat& format) -> Format& {
    auto known = formats.find(index);
    if (known != formats.end()) return known->second;
    Format f;
    f.format = format;
    // (A font too large for the font system has no size: it shows at
    // one it can have, as measured.)
    f.size = std::max(0, QFontInfo(f.format.font().resolve(page->defaultFont())).pixelSize());
    if (f.format.isImageFormat())
      FitPicture(page, &f);
    else
      KeepSpacingWithinSize(&f);
    f.font = f.format.font().resolve(page->defaultFont());
    f.metrics = QFontMetricsF(f.font);
    return formats.emplace(index, std::move(f)).first->second;
  };
  std::vector<Fragment> fragments;
  std::vector<Fragment> emptyBlocks;  // their position and the format of their line
  TextPage text;
  std::unordered_map<int, TableColumn> columns;  // of the paragraphs in table columns that may be widened
  std::unordered_set<QTextFrame*> framesCounted;
  // The column constraints of each table, read once: a table of many
  // columns has as many.
  std::unordered_map<QTextTable*, Table> tables;
  auto tableOf = [&tables](QTextTable* table) -> const Table& {
    auto known = tables.find(table);
    if (known == tables.end()) known = tables.emplace(table, Table{table->format().columnWidthConstraints()}).first;
    return known->second;
  };
  std::unordered_set<QTextList*> listsCapped;
  for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat blockFormat = block.blockFormat();
    if (CapBlockFormat(&blockFormat, indentWidth)) QTextCursor(block).setBlockFormat(blockFormat);
    QTextList* list = block.textList();
    if (list != nullptr && listsCapped.insert(list).second) {
      QTextListFormat f = list->format();
      if (CapIndentSteps(&f, QTextFormat::ListIndent, indentWidth)) list->setFormat(f);
    }
    TextParagraph p;
    p.position = block.position();
    p.space = AtLeastNothing(blockFormat.topMargin()) + AtLeastNothing(blockFormat.bottomMargin());
    p.rule = RuleOf(blockFormat);
    p.ruleValue = blockFormat.lineHeight();
    // What takes the width of its lines: its margins, indents and list.
    double sides = AtLeastNothing(blockFormat.leftMargin()) + AtLeastNothing(blockFormat.rightMargin()) +
                   AtLeastNothing(blockFormat.textIndent()) + std::max(0, blockFormat.indent()) * indentWidth;
    if (list != nullptr) sides += std::max(0, list->format().indent()) * indentWidth;
    // The frames around it, the innermost first: those it begins, and the
    // cells it begins, bring their lengths down the page.
    QTextTable* innermost = nullptr;
    const Cell* innermostCell = nullptr;
    const Cell* outermostCell = nullptr;
    for (QTextFrame* f = QTextCursor(block).currentFrame(); f != nullptr && f != page->rootFrame();
         f = f->parentFrame()) {
      if (framesCounted.insert(f).second) p.space += FrameSpace(f);
      if (auto* table = qobject_cast<QTextTable*>(f)) {
        Cell& cell = cells.at(table->cellAt(p.position).firstPosition());
        // Its first paragraph brings the cell's lengths.
        if (!cell.counted) p.space += cell.space;
        cell.counted = true;
        if (innermost == nullptr) {
          innermost = table;
          innermostCell = &cell;
        }
        outermostCell = &cell;
      } else if (innermost == nullptr) {
        sides += FrameSides(f->frameFormat());
      }
    }
    p.inTable = innermost != nullptr;
    // A page is cut before a row of the outermost table.
    p.cutPosition = outermostCell != nullptr ? outermostCell->rowStart : p.position;
    const int paragraph = static_cast<int>(text.paragraphs.size());
    if (innermost == nullptr) {
      p.column = kTextExtentBounds.column - sides;
    } else {
      // A column is never narrower than its width in pixels; without one
      // it may be as narrow as a character.
      const QList<QTextLength>& constraints = tableOf(innermost).constraints;
      const int column = innermostCell->column;
      const double cellSides = innermostCell->sides;
      if (innermostCell->columnSpan == 1 && column < constraints.size() &&
          constraints[column].type() == QTextLength::FixedLength)
        p.column = constraints[column].rawValue() - cellSides - sides;
      const double widened = kTextExtentBounds.column - sides;
      if (widened > p.column) {
        p.widenedColumn = widened;
        columns[paragraph] = {innermost, column, cellSides};
      }
    }
    text.paragraphs.push_back(p);
    const std::size_t stretchesBefore = text.stretches.size();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const Format& f = formatOf(fragment.charFormatIndex(), fragment.charFormat());
      Measure(fragment, f, paragraph, &text.stretches);
      fragments.push_back({fragment.position(), fragment.length(), fragment.charFormatIndex()});
    }
    if (text.stretches.size() == stretchesBefore) {
      // An empty paragraph still has a line, as high as its font.
      const Format& f = formatOf(block.charFormatIndex(), block.charFormat());
      TextStretch s;
      s.position = block.position();
      s.lineHeight = std::ceil(f.metrics.lineSpacing());
      s.size = f.size;
      s.paragraph = paragraph;
      text.stretches.push_back(s);
      emptyBlocks.push_back({block.position(), 0, block.charFormatIndex()});
    }
  }
  const TextFit fit = FitText(text);
  for (auto& [index, f] : formats)
    if (!f.picture && f.size > fit.cap) ScaleFont(&f, CappedScale(f.size, fit.cap));
  QTextCursor cursor(page);
  cursor.beginEditBlock();
  for (const Fragment& fragment : fragments) {
    const Format& f = formats.at(fragment.format);
    if (!f.changed) continue;
    cursor.setPosition(fragment.position);
    cursor.setPosition(fragment.position + fragment.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(f.format);
  }
  for (const Fragment& empty : emptyBlocks) {
    const Format& f = formats.at(empty.format);
    if (!f.changed) continue;
    cursor.setPosition(empty.position);
    cursor.setBlockCharFormat(f.format);
  }
  {
    // Each narrow column whose text would take less room wider is made at
    // least as wide as the estimate takes text outside tables to wrap at.
    std::map<QTextTable*, std::map<int, double>> widths;
    for (const int paragraph : fit.widened) {
      const TableColumn& c = columns.at(paragraph);
      double& width = widths[c.table][c.column];
      width = std::max(width, kTextExtentBounds.column + c.sides);
    }
    for (auto& [table, wanted] : widths) {
      QTextTableFormat f = table->format();
      QList<QTextLength> constraints = f.columnWidthConstraints();
      constraints.resize(table->columns());
      for (auto [column, width] : wanted) {
        const QTextLength& asked = constraints[column];
        if (asked.type() != QTextLength::FixedLength || asked.rawValue() < width)
          constraints[column] = QTextLength(QTextLength::FixedLength, width);
      }
      f.setColumnWidthConstraints(constraints);
      table->setFormat(f);
    }
  }
  if (fit.cut >= 0) CutPage(page, static_cast<int>(fit.cut));
  // From the end, so that each break leaves the places of those before it.
  for (auto at = fit.paragraphBreaks.rbegin(); at != fit.paragraphBreaks.rend(); ++at) {
    cursor.setPosition(static_cast<int>(*at));
    cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
  }
  cursor.endEditBlock();
  return fit.cut >= 0;
}

}  // namespace kalorvisto
