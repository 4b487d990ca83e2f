#pragma once
// The figure commands of the report editor without a window: which graphs go
// into the report and where. The headings the report writers put into the
// text are searched for, and each graph becomes a paragraph of its own just
// before or just after the paragraph of the heading it belongs to, in the
// language the report was written in. A heading that is not found gets no
// figure.
//
// The text is the editor's document as plain UTF-16: one unit per character,
// one per picture (U+FFFC) and one per paragraph end (U+2029, or '\n'), so
// that its positions are those of the document.
#include <optional>
#include <string>

namespace kalorvisto {

// One graph for the report: what the graph window draws and its nominal
// size in pixels before the figure scale.
struct ReportFigure {
  int kind = 1;         // GraphKind
  int side = 0;         // kinds 3 and 4: 0 left, 1 right
  int layer = 1;        // kinds 5, 6, 7, 10, 11
  int tab = 0;          // kinds 1 and 2: output time or plane from 0; the count: all
  bool stress = false;  // kind 1: the restrained stresses
  bool view3D = false;  // the 3D view rather than a graph
  int width = 0, height = 0;
  bool operator==(const ReportFigure&) const = default;
};

// Nominal figure sizes (width × height pixels).
inline constexpr int kBoundaryFigureWidth = 500, kBoundaryFigureHeight = 400;
inline constexpr int kLayerFigureWidth = 425, kLayerFigureHeight = 390;
inline constexpr int kResultFigureWidth = 475, kResultFigureHeight = 420;

// Rnd(s · nominal), halves to even.
int ScaledFigureSize(double scale, int nominal);
// The scale of the figure sizes: the screen height (automatic) or the chosen
// height over the design height, times the figure scale in percent.
double FigureScaleFactor(int figureScalePercent);

// The heading text of a text-table entry without leading and trailing blanks
// and control characters, as UTF-16.
std::u16string TrimmedHeading(const std::string& utf8);
std::u16string ToUtf16(const std::string& utf8);

// Whether a report's headings are Dutch: a report keeps the language it was
// written in, whatever the program's language is now. The language of which
// the text holds more of the figure commands' headings; the current one
// when it holds as many of each (none at all, say).
bool ReportWrittenInDutch(const std::u16string& text);

// Case-sensitive forward search for `heading` from position `from`.
std::optional<int> FindHeading(const std::u16string& text, const std::u16string& heading, int from);
// The start of the paragraph holding `pos`, and its end (the position of
// its paragraph mark, or the text length for the last paragraph).
int ParagraphStart(const std::u16string& text, int pos);
int ParagraphEnd(const std::u16string& text, int pos);

// Where the figures go and who puts them there.
class FigureTarget {
 public:
  enum class Result { Inserted, Skipped, Stop };
  virtual ~FigureTarget() = default;
  virtual std::u16string Text() const = 0;
  // Draws the figure and inserts it as a paragraph of its own: with
  // `before` at the start of a paragraph (the picture, then a paragraph
  // mark), else at the end of a paragraph (a paragraph mark, then the
  // picture). An inserted figure adds two positions to the text; a skipped
  // one (no picture, memory short) adds none; Stop ends the command (the
  // figure may have gone in: see Text()).
  virtual Result Insert(int position, bool before, const ReportFigure& figure) = 0;
};

// The commands over the problem model. Each returns false when it was
// stopped. `scale` is FigureScaleFactor's value.
bool InsertBoundaryConditionFigures(FigureTarget& target, double scale);
bool InsertLayerPropertyFigures(FigureTarget& target, double scale);
// Needs valid results (the caller checks); a 3D problem gets the 3D view
// after the results heading.
bool InsertResultFigures(FigureTarget& target, double scale);

// The system's memory load in percent (0 when it cannot be read).
int SystemMemoryLoad();

}  // namespace kalorvisto
