#pragma once
// The data behind the curves of the graph window, free of any window
// library: per plot its two axes and its series in legend order, per series
// its points, legend, colours, line and markers; and for the window its tabs,
// result-kind choice, push buttons, read-out panels and info lines. The
// graph functions fill a GraphSetup from the problem model; the window shows
// it as it is.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kalorvisto {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The standard named colours.
namespace colour {
constexpr Rgb Aqua{0, 255, 255}, Blue{0, 0, 255}, Fuchsia{255, 0, 255}, Gray{128, 128, 128},
    Green{0, 128, 0}, Lime{0, 255, 0}, Maroon{128, 0, 0}, Navy{0, 0, 128}, Olive{128, 128, 0},
    Purple{128, 0, 128}, Red{255, 0, 0}, Silver{192, 192, 192}, Yellow{255, 255, 0},
    Black{0, 0, 0}, White{255, 255, 255};
// The colour around the plot field.
constexpr Rgb PlotFrame{245, 246, 228};
}  // namespace colour

enum class Marker { Square, Circle, Diamond, Cross, Triangle, TriangleDown };
enum class LineStyle { Solid, Dash, Dot };

struct XY {
  double x = 0, y = 0;
  bool operator==(const XY&) const = default;
};

struct PlotSeries {
  std::vector<XY> points;  // drawn in this order (not sorted by x)
  std::string legend;
  bool active = true;
  Rgb lineColour = colour::Red;
  int lineWidth = 1;
  LineStyle lineStyle = LineStyle::Solid;
  bool lineVisible = true;
  Marker marker = Marker::Square;
  bool markersVisible = true;
  int markerWidth = 5, markerHeight = 5;
  Rgb markerFill = colour::White;
  Rgb markerBorder = colour::Black;
  // The layer-transition planes: every point stands for a vertical line at its
  // x over the whole height of the value axis, whatever its limits; its y
  // only counts for the data range. Emptying the series ends this.
  bool planeLines = false;

  void Clear() {
    points.clear();
    planeLines = false;
  }
  void Add(double x, double y) { points.push_back({x, y}); }
};

struct PlotAxis {
  std::string caption;
  double min = 0, max = 1;
  bool autoMin = true, autoMax = true;
  int ticks = 5;
  int margin = 4;
  bool inversed = false;
  bool ticksHidden = false;
  bool labelsHidden = false;
  bool gridVisible = true;
  // The limits are the numbers the user typed in the axis limits dialog, not
  // a range found from the data.
  bool typed = false;

  // Sets both limits and switches the automatic scaling off.
  void SetRange(double lo, double hi) {
    min = lo;
    max = hi;
    autoMin = autoMax = false;
    typed = false;
  }
  void SetAuto() {
    autoMin = autoMax = true;
    typed = false;
  }
};

// The range a value (left) axis shows for the limits it holds. Limits found
// from the data end exactly at the highest value, where its marker would sit
// on the plot's frame: the shown range reaches 5 % of the span above it, as
// the time axes of the courses reach 5 % beyond their end. Typed limits are
// shown as typed.
struct ShownRange {
  double lo = 0, hi = 1;
};
ShownRange ShownValueRange(const PlotAxis& axis);

// One plot: XYPlot (every kind but 2) or XYPlot2 (kind 2).
struct PlotModel {
  PlotAxis left, bottom;
  Rgb background = colour::White;
  Rgb frame = colour::PlotFrame;
  std::string fontFamily = "Arial";
  int fontSize = 9;
};

// Fixed series of the window.
enum class Line { L1, L2, L3, L4, L5 };

struct GraphSetup {
  int kind = 1;
  PlotModel plot1, plot2;  // XYPlot, XYPlot2
  int shownPlot = 1;
  // sp_XYLine1..5 (L3 lives on XYPlot2, the others on XYPlot).
  std::array<PlotSeries, 5> lines;
  // RunTimeSeries 1..n at [0..n-1], on runTimePlot.
  std::vector<PlotSeries> runTime;
  int runTimePlot = 1;

  std::vector<std::string> tabs;
  int tabIndex = 0;

  bool radioVisible = false;
  int radioIndex = 0;
  bool pushButtonsVisible = false;  // PushBtn1, Label2, PushBtn2, Label3
  bool pushBtn2Visible = false;     // PushBtn2 and Label3 (not with a cavity)
  bool pushBtn1Down = false, pushBtn2Down = false;
  bool pushBtn1Enabled = true;
  bool panel3Visible = true, panel4Visible = true;  // read-out panels
  bool legendCheckVisible = true;

  std::string placeField, timeField;      // MaskEdit1, MaskEdit2
  std::string placeReadout, timeReadout;  // Label10, Label15
  std::array<std::string, 10> TekstArray; // info lines 1..9
  bool SpouwAanwezig = false;
  bool PlaatjeGemaakt = false;
  bool pointsShown = true, linesShown = true;  // Toonpunten1, Toonlijnen1
  std::string optionLabel;                      // Label16
  std::string hint;

  PlotSeries& line(Line l) { return lines[static_cast<int>(l)]; }
  const PlotSeries& line(Line l) const { return lines[static_cast<int>(l)]; }
  PlotModel& plot(int which) { return which == 2 ? plot2 : plot1; }
  const PlotModel& plot(int which) const { return which == 2 ? plot2 : plot1; }
  // The series of a plot in legend order: XYPlot sp_XYLine1, 2, 4, 5, then
  // its run-time series; XYPlot2 sp_XYLine3, then its run-time series.
  std::vector<const PlotSeries*> SeriesOf(int which) const;
  std::vector<PlotSeries*> SeriesOf(int which);
};

// Series colour and marker by index (1-based) of the kind-1 curves (table A)
// and of the planes of kind 2 (table B); black where "All lines black" asks.
struct IndexStyle {
  Rgb colour;
  Marker marker;
};
IndexStyle TableA(int index, bool allLinesBlack);
IndexStyle TableB(int index, bool allLinesBlack);

// The axis captions of a kind (left, bottom) in the current language.
struct AxisCaptions {
  std::string left, bottom;
};
AxisCaptions CaptionsOfKind(int kind);

// The lowest and highest y of the points of the series of a plot that are
// active and have points (for automatic scaling); false when none has any.
bool DataRangeY(const GraphSetup& g, int which, double& lo, double& hi);
bool DataRangeX(const GraphSetup& g, int which, double& lo, double& hi);

}  // namespace kalorvisto
