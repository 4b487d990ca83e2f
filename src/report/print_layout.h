#pragma once
// The arithmetic of a printed report page: lengths in millimetres or inches
// against the printer's pixels, the margins clamped to the printable area,
// the text area, the header and footer lines with their column formats and
// macros, the logo rectangle and the frame lines. No drawing happens here:
// the window layer measures text and paints what this computes.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kalorvisto {

enum class TMeasureUnit { muMillimeters, muInches };

// Paper height over paper width of the page being previewed; set by the
// printer before a preview window is made, read by the preview windows.
extern double PreviewPageAspect;

// Printing failures, with fixed English texts.
class ELinePrinter : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the printer reports about its page, all in device pixels.
struct PrinterMetrics {
  int dpiX = 600, dpiY = 600;               // LOGPIXELSX, LOGPIXELSY
  int physicalWidth = 4961;                 // PHYSICALWIDTH (A4 at 600 dpi)
  int physicalHeight = 7016;                // PHYSICALHEIGHT
  int offsetX = 0, offsetY = 0;             // PHYSICALOFFSETX/Y: printable area origin
  int printableWidth = 4961;                // HORZRES
  int printableHeight = 7016;               // VERTRES
};

// v in `unit` to pixels at `dpi`: Round(inches · dpi).
int UnitsToPixels(double v, TMeasureUnit unit, int dpi);
double PixelsToUnits(double pixels, TMeasureUnit unit, int dpi);
// A length converted between units (× 25.4 to millimetres, ÷ 25.4 to inches).
double ConvertLength(double v, TMeasureUnit from, TMeasureUnit to);

enum PageBorder : unsigned { pbTop = 1u, pbBottom = 2u, pbLeft = 4u, pbRight = 8u, pbAll = 15u };

enum class ColumnAlign { Left, Right, Centre };
struct ColumnFormat {
  ColumnAlign align = ColumnAlign::Left;
  double width = 0;  // in the measure unit
};
// One column format: "<", ">" or "^" first (else left, and the character is
// part of the width), then the width with the system's decimal separator; a
// width that is no number is `defaultWidth`.
ColumnFormat ParseColumnFormat(const std::string& format, double defaultWidth = 0);
// Texts at "|"; an empty text gives one empty column.
std::vector<std::string> SplitColumns(const std::string& text);

// Every occurrence of `macro` in `text` replaced by `value`, left to right;
// nothing is replaced when `value` itself holds `macro`.
std::string ReplaceMacro(const std::string& macro, const std::string& value, const std::string& text);

struct MacroValues {
  int line = 0;
  int page = 1;
  std::string date;   // the system's short date
  std::string time;   // the system's long time
  std::string title;
};
// {$LINE}, {$PAGE}, {$DATE}, {$TIME}, {$TITLE}, in that order.
std::string ExpandHeaderMacros(const std::string& text, const MacroValues& values);

// The width in pixels of a text in the header/footer font on the printer.
using TextWidthFn = std::function<int(const std::string&)>;

// `text` cut to fit `width` pixels: a text that fits stays whole; a longer
// one ends at its last whole word that fits, without the blanks before the
// cut. Only when not even the first word fits is it cut to the longest
// beginning that does, at least its first character (UTF-8 aware).
std::string FitText(const std::string& text, int width, const TextWidthFn& measure);

// `text` broken into lines of whole words that each fit `width` pixels; a
// word wider than the width alone is cut over lines of its own. An empty
// text gives no line.
std::vector<std::string> WrapText(const std::string& text, int width, const TextWidthFn& measure);

struct PlacedText {
  int x = 0;  // left edge, pixels from the printable-area origin
  std::string text;
  int line = 0;  // 0 for the line itself, 1, 2, ... for the lines it wraps onto
};

struct IRectPx {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const IRectPx&) const = default;
};

struct FrameLine {
  int x1, y1, x2, y2;
  int penWidth;  // 0: the thinnest line
};

// The settings and geometry of the rich-text printer that are not tied to a
// window system. Lengths in `MeasureUnit()`; pixels are the printer's.
class RichPrintLayout {
 public:
  RichPrintLayout();

  void SetMetrics(const PrinterMetrics& m) { metrics_ = m; }
  const PrinterMetrics& Metrics() const { return metrics_; }

  // While printing the margins (and the printer's title and orientation)
  // cannot change.
  void SetPrinting(bool printing) { printing_ = printing; }
  bool Printing() const { return printing_; }

  TMeasureUnit MeasureUnit() const { return unit_; }
  // Converts every length and both formats, then re-applies them.
  void SetMeasureUnit(TMeasureUnit unit);

  double MarginTop() const { return marginTop_; }
  double MarginBottom() const { return marginBottom_; }
  double MarginLeft() const { return marginLeft_; }
  double MarginRight() const { return marginRight_; }
  // Clamped to the paper less the unprintable edges; ELinePrinter while printing.
  void SetMarginTop(double v);
  void SetMarginBottom(double v);
  void SetMarginLeft(double v);
  void SetMarginRight(double v);

  double LogoTop = 0, LogoLeft = 0, LogoWidth = 25, LogoHeight = 20;
  double BorderOffset = 2.0;
  double DefaultColumnWidth = 0;
  std::string Header = "{$TITLE}";
  std::string Footer = "Page {$PAGE}";
  std::string HeaderFormat = ">100";
  std::string FooterFormat = ">100";
  unsigned PageBorders = 0;
  bool SaveMargins = false;

  double PhysicalPageWidth() const;
  double PhysicalPageHeight() const;
  double AvailablePageWidth() const;
  double AvailablePageHeight() const;
  double GutterLeft() const;
  double GutterTop() const;
  double GutterRight() const;
  double GutterBottom() const;

  int UnitsToPixelsX(double v) const { return UnitsToPixels(v, unit_, metrics_.dpiX); }
  int UnitsToPixelsY(double v) const { return UnitsToPixels(v, unit_, metrics_.dpiY); }
  double PixelsToUnitsX(double p) const { return PixelsToUnits(p, unit_, metrics_.dpiX); }
  double PixelsToUnitsY(double p) const { return PixelsToUnits(p, unit_, metrics_.dpiY); }

  int LeftMarginPixels() const;
  int TopMarginPixels() const;
  int RightMarginPixels() const;
  // At least one line of the footer font.
  int BottomMarginPixels(int lineHeight) const;
  int AvailablePageWidthPixels() const;
  int AvailablePageHeightPixels(int lineHeight) const;

  // Top of the header line, centred in the top margin of the paper; top of
  // the footer line, centred in the bottom margin.
  int HeaderLineTop(int lineHeight) const;
  int FooterLineTop(int lineHeight) const;
  // The logo: fractions of the paper applied to the text area, just below
  // the header line.
  IRectPx ComputeLogoRect(int lineHeight) const;
  // The text area's top and height. Its top is the top margin, unless a
  // drawn logo (`withLogo`) reaches down past it: then the text starts two
  // border offsets below the logo, so that the top frame line runs between
  // the two and neither touches the text. The bottom stays on the margin.
  int TextTopPixels(int lineHeight, bool withLogo) const;
  int TextHeightPixels(int lineHeight, bool withLogo) const;
  // The frame lines of `PageBorders`, `BorderOffset` outside the text area
  // (two offsets below it).
  std::vector<FrameLine> FrameLines(int lineHeight, bool withLogo = false) const;

  // Places the columns of a header or footer line: texts beyond the format's
  // columns are dropped, macros expanded, each text fitted and aligned. The
  // last column holds its whole text: when the text is wider than the
  // column, the column reaches to the right margin, and a text wider than
  // that wraps onto further lines (PlacedText::line).
  std::vector<PlacedText> LayoutTableLine(const std::string& line, const std::string& format,
                                          const MacroValues& values, const TextWidthFn& measure) const;

  // The four margins again through their setters (after a printer change).
  void Refresh();

 private:
  PrinterMetrics metrics_;
  TMeasureUnit unit_ = TMeasureUnit::muMillimeters;
  double marginTop_ = 30, marginBottom_ = 25, marginLeft_ = 25, marginRight_ = 15;
  bool printing_ = false;
};

// ">" and the first column's width converted and written in 8 characters
// with 3 decimals (the system's separator), as a unit change leaves a format.
std::string ConvertColumnFormat(const std::string& format, TMeasureUnit from, TMeasureUnit to);

}  // namespace kalorvisto
