#pragma once
// Shows one plot of a GraphSetup on a QCustomPlot: its four axes, its series
// as curves in their own point order, and on the top layer what the window
// writes on the finished plot (title, info box, legend box, plane numbers),
// so that copies, prints and off-screen pictures carry them too.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QImage>
#include <QString>

#include "graphs/graph_model.h"

class QCustomPlot;
class QCPCurve;
class QCPItemStraightLine;
class QPrinter;
class QMimeData;

namespace kalorvisto {

QColor ToQColor(Rgb c);
Rgb FromQColor(const QColor& c);

// A plot of the graph window. `which` is 1 (XYPlot) or 2 (XYPlot2).
class PlotView {
 public:
  PlotView(QCustomPlot* plot, GraphWindowModel* model, int which);
  // Shows the model's axes and series; left axes that scale automatically
  // are fitted to the data now.
  void Apply();

 private:
  void MakeRoomForTheLegend();
  QCustomPlot* plot_;
  GraphWindowModel* model_;
  int which_;
  std::vector<QCPCurve*> curves_;
  // The markers of each series, drawn apart from its line: a marker on the
  // edge of the axis rectangle is drawn whole, where the line is clipped.
  std::vector<QCPCurve*> markers_;
  // The vertical lines of the series that stand for transition planes.
  std::vector<QCPItemStraightLine*> planes_;
};

// Where the info box of the equivalent temperature load stands on a plot
// of its present size: its frame, font, the left edge of its text, the
// baseline of each line and the columns of the laid-out lines.
struct InfoBoxPlacement {
  bool shown = false;  // it fits inside the field rectangle
  QRect box;
  QFont font;
  int textLeft = 0;
  std::vector<int> baselines;
  InfoBoxLayout layout;
};
InfoBoxPlacement PlaceInfoBox(QCustomPlot* plot, const std::vector<std::string>& lines);

// Where the legend box of a plot stands: in the top right corner of the
// field unless it would hide part of a curve there, then in the first other
// corner (top left, bottom right, bottom left) where it hides none, or in the
// one where it hides least (`covered` counts the line pieces and markers it
// hides there). A null box when no legend is drawn or it does not fit.
struct LegendPlacement {
  QRect box;
  int covered = 0;
};
LegendPlacement PlaceLegendBox(QCustomPlot* plot, const GraphWindowModel& model, int which);

// Sets a plot up as the graph window wants it: white field on the frame
// colour, four axes (the top and right ones without labels, following the
// bottom and left ones), room for the title, shift-drag zoom, ctrl-drag pan.
void PreparePlot(QCustomPlot* plot);

// The plot drawn off screen at width × height (0: its present size).
QImage RenderPlot(QCustomPlot* plot, int width = 0, int height = 0);
// The plot as SVG and PDF data with a bitmap, for the clipboard.
QMimeData* PlotVectorMimeData(QCustomPlot* plot);
// Puts the plot on the clipboard: as vector data (with a bitmap) or as a
// bitmap.
void CopyPlotToClipboard(QCustomPlot* plot, bool vector);

}  // namespace kalorvisto
