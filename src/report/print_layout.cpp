/*
 * Turns page measures, column formats and header text into pixel positions for a printed page.
 * Margins, logo and border measures are held in the unit in force and become pixels counted from
 * the corner of the printable area, not of the paper. For a table line the formats are split and
 * parsed, macros expanded, and the text cut or wrapped with the caller's measuring function before
 * each piece is placed. Logo, text area and frame build on one another, so they have to be asked
 * with the same line height and logo choice.
 */
#include "report/print_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "shell/number_text.h"

namespace kalorvisto {

double PreviewPageAspect = 0;

namespace {

constexpr double kMmPerInch = 25.4;

// nearbyint follows the rounding mode in force; in the default one a half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

double ToInches(double v, TMeasureUnit unit) { return unit == TMeasureUnit::muMillimeters ? v / kMmPerInch : v; }

// A number in the system's notation: blanks at the ends allowed, the
// system's decimal separator, no thousands separators.
bool ParseSystemNumber(std::string text, double& value) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  text = text.substr(b, text.find_last_not_of(' ') - b + 1);
  const char sep = LocaleSeparator();
  // With a decimal comma "12,5" is read as 12.5, while "12.5" is refused instead of being taken
  // for a number with a thousands separator.
  if (sep != '.') {
    if (text.find('.') != std::string::npos) return false;
    std::replace(text.begin(), text.end(), sep, '.');
  }
  // from_chars accepts a minus sign but no plus sign.
  if (!text.empty() && text.front() == '+') text.erase(0, 1);
  const char* first = text.data();
  const char* last = first + text.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole text has to be used up, so "12mm" is no number.
  return ec == std::errc() && ptr == last;
}

// Length in bytes of the UTF-8 character starting at s[i].
std::size_t Utf8Length(const std::string& s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte tells the length; a stray continuation byte counts as one, so a loop over
  // damaged text still moves on. The minimum below keeps a sequence cut short from reaching past
  // the end.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(n, s.size() - i);
}

}  // namespace

int UnitsToPixels(double v, TMeasureUnit unit, int dpi) { return RoundHalfEven(ToInches(v, unit) * dpi); }

double PixelsToUnits(double pixels, TMeasureUnit unit, int dpi) {
  double inches = pixels / dpi;
  return unit == TMeasureUnit::muMillimeters ? inches * kMmPerInch : inches;
}

double ConvertLength(double v, TMeasureUnit from, TMeasureUnit to) {
  if (from == to) return v;
  return to == TMeasureUnit::muMillimeters ? v * kMmPerInch : v / kMmPerInch;
}

// The first character may give the alignment and the rest the width: ">25" is right-aligned and 25
// wide, "25" is left-aligned, and "^" alone is centred with the default width, which also stands
// in for a width that can't be read.
ColumnFormat ParseColumnFormat(const std::string& format, double defaultWidth) {
  ColumnFormat result;
  result.width = defaultWidth;
  if (format.empty()) return result;
  std::string rest = format;
  switch (format.front()) {
    case '<': result.align = ColumnAlign::Left; rest.erase(0, 1); break;
    case '>': result.align = ColumnAlign::Right; rest.erase(0, 1); break;
    case '^': result.align = ColumnAlign::Centre; rest.erase(0, 1); break;
    default: break;  // left, and the character belongs to the width
  }
  double width = 0;
  if (!rest.empty() && ParseSystemNumber(rest, width)) result.width = width;
  return result;
}

// Gives one column more than there are bars: "a||b" makes three with an empty one in the middle,
// and an empty text makes one empty column.
std::vector<std::string> SplitColumns(const std::string& text) {
  std::vector<std::string> columns;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = text.find('|', start);
    if (bar == std::string::npos) {
      columns.push_back(text.substr(start));
      return columns;
    }
    columns.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
}

std::string ReplaceMacro(const std::string& macro, const std::string& value, const std::string& text) {
  // An empty macro would be found at every position without moving on, and a value that contains
  // its own macro leaves the text as it is.
  if (macro.empty() || value.find(macro) != std::string::npos) return text;
  std::string result;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(macro, start);
    if (at == std::string::npos) break;
    result.append(text, start, at - start).append(value);
    // The search goes on in the source text behind the macro, so an inserted value is not searched
    // again in this pass.
    start = at + macro.size();
  }
  return result.append(text, start, std::string::npos);
}

std::string ExpandHeaderMacros(const std::string& text, const MacroValues& values) {
  std::string t = ReplaceMacro("{$LINE}", std::to_string(values.line), text);
  t = ReplaceMacro("{$PAGE}", std::to_string(values.page), t);
  t = ReplaceMacro("{$DATE}", values.date, t);
  t = ReplaceMacro("{$TIME}", values.time, t);
  // The title goes in last, so a title that itself holds {$PAGE} is printed as written.
  return ReplaceMacro("{$TITLE}", values.title, t);
}

std::string FitText(const std::string& text, int width, const TextWidthFn& measure) {
  if (text.empty() || measure(text) <= width) return text;
  // Character boundaries, so a cut never splits a UTF-8 sequence.
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < text.size(); i += Utf8Length(text, i)) ends.push_back(i + Utf8Length(text, i));
  // One character is kept even when it is wider than the column; WrapText relies on this to get
  // shorter at each turn.
  std::size_t n = ends.size();
  while (n > 1 && measure(text.substr(0, ends[n - 1])) > width) --n;
  const std::size_t fits = ends[n - 1];
  // A header is read as words: half a word ("temper") says less than none,
  // so the cut goes back to the blank before the word it would split.
  auto blank = [&](std::size_t i) { return text[i] == ' ' || text[i] == '\t'; };
  // If "Calculation of temper" is what fits of "Calculation of temperature", the cut goes from 21
  // back to 15, the start of the split word, and then to 14 once the blank is dropped.
  std::size_t cut = fits;
  if (cut < text.size() && !blank(cut)) {
    while (cut > 0 && !blank(cut - 1)) --cut;
  }
  while (cut > 0 && blank(cut - 1)) --cut;
  // Not even one whole word fits: show what fits of it.
  return cut > 0 ? text.substr(0, cut) : text.substr(0, fits);
}

// Each turn takes what FitText lets through, then drops blanks at both ends of the line. A text of
// blanks alone gives no lines at all.
std::vector<std::string> WrapText(const std::string& text, int width, const TextWidthFn& measure) {
  std::vector<std::string> lines;
  std::string rest = text;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!rest.empty()) {
    std::size_t start = 0;
    while (start < rest.size() && blank(rest[start])) ++start;
    rest.erase(0, start);
    if (rest.empty()) break;
    std::string line = FitText(rest, width, measure);
    rest.erase(0, line.size());
    while (!line.empty() && blank(line.back())) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string ConvertColumnFormat(const std::string& format, TMeasureUnit from, TMeasureUnit to) {
  double width = 0;
  if (format.size() > 1) ParseSystemNumber(format.substr(1), width);
  char buffer[64];
  // The number is padded to eight characters, so 25.4 mm turned into inches reads "   1.000";
  // ParseSystemNumber trims the blanks when the format is parsed again.
  std::snprintf(buffer, sizeof buffer, "%8.3f", ConvertLength(width, from, to));
  std::string text = buffer;
  std::replace(text.begin(), text.end(), '.', LocaleSeparator());
  return ">" + text;
}

RichPrintLayout::RichPrintLayout() = default;

void RichPrintLayout::SetMeasureUnit(TMeasureUnit unit) {
  if (unit == unit_) return;
  // Reads unit_ by reference, so unit_ may change only after the last conversion; changed earlier,
  // the remaining measures would keep their old numbers under the new unit.
  auto conv = [&](double v) { return ConvertLength(v, unit_, unit); };
  marginTop_ = conv(marginTop_);
  marginBottom_ = conv(marginBottom_);
  marginLeft_ = conv(marginLeft_);
  marginRight_ = conv(marginRight_);
  BorderOffset = conv(BorderOffset);
  DefaultColumnWidth = conv(DefaultColumnWidth);
  LogoTop = conv(LogoTop);
  LogoLeft = conv(LogoLeft);
  LogoWidth = conv(LogoWidth);
  LogoHeight = conv(LogoHeight);
  HeaderFormat = ConvertColumnFormat(HeaderFormat, unit_, unit);
  FooterFormat = ConvertColumnFormat(FooterFormat, unit_, unit);
  unit_ = unit;
  Refresh();
}

// The margin stays between the unprintable strip on its own side and the one opposite: on a 297 mm
// page with strips of 5 mm, 2 becomes 5 and 400 becomes 292. The inner maximum keeps the upper
// bound from falling below the lower one, which std::clamp does not allow. The other three setters
// work alike.
void RichPrintLayout::SetMarginTop(double v) {
  if (printing_) throw ELinePrinter("Unable to change top margin while printing");
  marginTop_ = std::clamp(v, GutterTop(), std::max(GutterTop(), PhysicalPageHeight() - GutterBottom()));
}

void RichPrintLayout::SetMarginBottom(double v) {
  if (printing_) throw ELinePrinter("Unable to change bottom margin while printing");
  marginBottom_ = std::clamp(v, GutterBottom(), std::max(GutterBottom(), PhysicalPageHeight() - GutterTop()));
}

void RichPrintLayout::SetMarginLeft(double v) {
  if (printing_) throw ELinePrinter("Unable to change left margin while printing");
  marginLeft_ = std::clamp(v, GutterLeft(), std::max(GutterLeft(), PhysicalPageWidth() - GutterRight()));
}

void RichPrintLayout::SetMarginRight(double v) {
  if (printing_) throw ELinePrinter("Unable to change right margin while printing");
  marginRight_ = std::clamp(v, GutterRight(), std::max(GutterRight(), PhysicalPageWidth() - GutterLeft()));
}

// Sends each margin through its setter again to bring it within the present page. The setters
// throw while printing, hence the early return.
void RichPrintLayout::Refresh() {
  if (printing_) return;
  SetMarginTop(marginTop_);
  SetMarginBottom(marginBottom_);
  SetMarginLeft(marginLeft_);
  SetMarginRight(marginRight_);
}

double RichPrintLayout::PhysicalPageWidth() const { return PixelsToUnitsX(metrics_.physicalWidth); }
double RichPrintLayout::PhysicalPageHeight() const { return PixelsToUnitsY(metrics_.physicalHeight); }
double RichPrintLayout::AvailablePageWidth() const { return PixelsToUnitsX(metrics_.printableWidth); }
double RichPrintLayout::AvailablePageHeight() const { return PixelsToUnitsY(metrics_.printableHeight); }
double RichPrintLayout::GutterLeft() const { return PixelsToUnitsX(metrics_.offsetX); }
double RichPrintLayout::GutterTop() const { return PixelsToUnitsY(metrics_.offsetY); }
// What the paper has left beside the printable width and the left strip: 210 - 200 - 4 gives 6.
double RichPrintLayout::GutterRight() const { return PhysicalPageWidth() - AvailablePageWidth() - GutterLeft(); }
double RichPrintLayout::GutterBottom() const { return PhysicalPageHeight() - AvailablePageHeight() - GutterTop(); }

// The printer's origin already lies inside the unprintable strip, so that strip is taken off: a 20
// mm margin with a 5 mm strip gives the pixels of 15 mm.
int RichPrintLayout::LeftMarginPixels() const { return UnitsToPixelsX(marginLeft_ - GutterLeft()); }
int RichPrintLayout::TopMarginPixels() const { return UnitsToPixelsY(marginTop_ - GutterTop()); }
int RichPrintLayout::RightMarginPixels() const { return UnitsToPixelsX(marginRight_ - GutterRight()); }
int RichPrintLayout::BottomMarginPixels(int lineHeight) const {
  // Never less than one line, so that the footer line has room and FooterLineTop adds no negative
  // share.
  return std::max(UnitsToPixelsY(marginBottom_ - GutterBottom()), lineHeight);
}
int RichPrintLayout::AvailablePageWidthPixels() const {
  return UnitsToPixelsX(AvailablePageWidth()) - LeftMarginPixels() - RightMarginPixels();
}
int RichPrintLayout::AvailablePageHeightPixels(int lineHeight) const {
  return UnitsToPixelsY(AvailablePageHeight()) - TopMarginPixels() - BottomMarginPixels(lineHeight);
}

// The header line and the logo under it are placed from the paper's top
// edge, not from the printable area's: the text area moves down under the
// logo, and were the logo lower by half the printer's unprintable edge, the
// same report would break into other pages on paper than in a PDF file.
int RichPrintLayout::HeaderLineTop(int lineHeight) const {
  // Centres the line in the top margin, then shifts to the printable area's origin: a margin of
  // 300 pixels, a line of 100 and an offset of 40 give 60.
  return RoundHalfEven((UnitsToPixelsY(marginTop_) - lineHeight) / 2.0) - metrics_.offsetY;
}

int RichPrintLayout::FooterLineTop(int lineHeight) const {
  // div: integer division toward zero
  return TopMarginPixels() + AvailablePageHeightPixels(lineHeight) + (BottomMarginPixels(lineHeight) - lineHeight) / 2;
}

IRectPx RichPrintLayout::ComputeLogoRect(int lineHeight) const {
  // The logo is measured from the lower edge of the header line, hence the extra line height.
  const int baseY = (UnitsToPixelsY(marginTop_) - lineHeight) / 2 + lineHeight - metrics_.offsetY;
  const int baseX = LeftMarginPixels();
  const double w = AvailablePageWidthPixels();
  const double h = AvailablePageHeightPixels(lineHeight);
  IRectPx r;
  // Position and size are taken as shares of the paper and applied to the text area: a logo 29.7
  // mm down a 297 mm page starts a tenth of the text area's height below the base. Wider margins
  // therefore shrink the logo.
  r.top = baseY + RoundHalfEven(LogoTop / PhysicalPageHeight() * h);
  r.left = baseX + RoundHalfEven(LogoLeft / PhysicalPageWidth() * w);
  r.right = r.left + RoundHalfEven(LogoWidth / PhysicalPageWidth() * w);
  r.bottom = r.top + RoundHalfEven(LogoHeight / PhysicalPageHeight() * h);
  return r;
}

int RichPrintLayout::TextTopPixels(int lineHeight, bool withLogo) const {
  const int top = TopMarginPixels();
  if (!withLogo) return top;
  const IRectPx logo = ComputeLogoRect(lineHeight);
  // Two border offsets, because the top frame line stands one offset above the text; the other
  // keeps the line clear of the logo. A logo that ends high up never pulls the text above the
  // margin.
  return std::max(top, logo.bottom + 2 * UnitsToPixelsY(BorderOffset));
}

int RichPrintLayout::TextHeightPixels(int lineHeight, bool withLogo) const {
  // What the logo takes at the top comes off the height, so the lower edge stays: top 200 and
  // height 3000 become 500 and 2700, both ending at 3200.
  return AvailablePageHeightPixels(lineHeight) - (TextTopPixels(lineHeight, withLogo) - TopMarginPixels());
}

std::vector<FrameLine> RichPrintLayout::FrameLines(int lineHeight, bool withLogo) const {
  std::vector<FrameLine> lines;
  // The lines stand one border offset outside the text at the top and sides and two at the bottom.
  // The upright lines run over the same distances, so the corners meet when both resolutions are
  // equal.
  const int left = LeftMarginPixels(), top = TextTopPixels(lineHeight, withLogo);
  const int width = AvailablePageWidthPixels(), height = TextHeightPixels(lineHeight, withLogo);
  // Whole steps of 600 dpi: 600 gives 2, 1200 gives 4, and anything below 600 gives 0.
  const int penY = (metrics_.dpiY / 600) * 2;
  const int oy = UnitsToPixelsY(BorderOffset);
  if (PageBorders & pbTop) lines.push_back({left - oy, top - oy, left + width + oy, top - oy, penY});
  if (PageBorders & pbBottom)
    lines.push_back({left - oy, top + height + 2 * oy, left + width + oy, top + height + 2 * oy, penY});
  const int penX = (metrics_.dpiX / 600) * 2;
  const int ox = UnitsToPixelsX(BorderOffset);
  if (PageBorders & pbLeft) lines.push_back({left - ox, top - ox, left - ox, top + height + 2 * ox, penX});
  if (PageBorders & pbRight)
    lines.push_back({left + width + ox, top - ox, left + width + ox, top + height + 2 * ox, penX});
  return lines;
}

std::vector<PlacedText> RichPrintLayout::LayoutTableLine(const std::string& line, const std::string& format,
                                                         const MacroValues& values,
                                                         const TextWidthFn& measure) const {
  std::vector<PlacedText> placed;
  const std::vector<std::string> formats = SplitColumns(format);
  const std::vector<std::string> texts = SplitColumns(line);
  const int inset = (metrics_.dpiX / 600) * 6;
  int x = LeftMarginPixels();
  // The format decides how many columns there are: texts beyond it are dropped, and a column
  // without text is placed empty.
  for (std::size_t i = 0; i < formats.size(); ++i) {
    const ColumnFormat col = ParseColumnFormat(formats[i], DefaultColumnWidth);
    int colWidth = UnitsToPixelsX(col.width);
    std::string text = i < texts.size() ? texts[i] : std::string();
    // Expanded before measuring, since the values and not the macros have to fit the column.
    if (text.find("{$") != std::string::npos) text = ExpandHeaderMacros(text, values);
    std::vector<std::string> lines;
    if (i + 1 == formats.size() && !text.empty() && measure(text) > colWidth) {
      // A header is read whole ("Calculation of temper..." says too
      // little): the last column takes the room up to the right margin and
      // the text wraps within it when even that is too narrow.
      const int room = LeftMarginPixels() + AvailablePageWidthPixels() - x;
      // The room can be smaller than the column, even negative, when earlier columns reach past
      // the right margin; the column's own width then holds.
      colWidth = std::max(colWidth, room);
      lines = WrapText(text, colWidth, measure);
    } else {
      lines.push_back(FitText(text, colWidth, measure));
    }
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const std::string& part = lines[n];
      const int textWidth = part.empty() ? 0 : measure(part);
      int offset = 0;
      if (col.align == ColumnAlign::Right) offset = colWidth - textWidth;
      if (col.align == ColumnAlign::Centre) offset = (colWidth - textWidth) / 2;
      // The inset applies only where the text leaves more room than that. In a column of 1000 with
      // an inset of 6, a text of 400 starts at 6 on the left or at 594 on the right; centred text
      // stays at 300.
      if (textWidth < colWidth - inset) {
        if (col.align == ColumnAlign::Right) offset -= inset;
        if (col.align == ColumnAlign::Left) offset += inset;
      }
      // The last value counts the wrapped lines of the column from 0; a text that was not wrapped
      // has 0.
      placed.push_back({x + offset, part, static_cast<int>(n)});
    }
    x += colWidth;
  }
  return placed;
}

}  // namespace kalorvisto
