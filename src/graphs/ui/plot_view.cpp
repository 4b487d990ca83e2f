/*
 * Shows the plain graph model on a QCustomPlot. PlotView::Apply brings curves, markers, plane
 * lines and axes in line with the model and replots; an overlay item writes title, info box,
 * legend and plane numbers during the replot, reading the model directly. The legend's place
 * depends on pixel positions, so Apply judges it only after that replot and may then raise the
 * value axis and replot once more. Overlay and check use the same placement functions and so
 * agree. The remaining functions turn a finished plot into a bitmap, SVG or PDF.
 */
#include "graphs/ui/plot_view.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QLocale>
#include <QMimeData>
#include <QPdfWriter>
#include <QPicture>
#include <QSvgGenerator>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/model.h"
#include "shell/number_text.h"

namespace kalorvisto {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
Rgb FromQColor(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

namespace {

QCPScatterStyle::ScatterShape ShapeOf(Marker m) {
  switch (m) {
    case Marker::Square: return QCPScatterStyle::ssSquare;
    case Marker::Circle: return QCPScatterStyle::ssCircle;
    case Marker::Diamond: return QCPScatterStyle::ssDiamond;
    case Marker::Cross: return QCPScatterStyle::ssCross;
    case Marker::Triangle: return QCPScatterStyle::ssTriangle;
    case Marker::TriangleDown: return QCPScatterStyle::ssTriangleInverted;
  }
  return QCPScatterStyle::ssSquare;
}

Qt::PenStyle PenStyleOf(LineStyle s) {
  switch (s) {
    case LineStyle::Dash: return Qt::DashLine;
    case LineStyle::Dot: return Qt::DotLine;
    default: return Qt::SolidLine;
  }
}

QPen LinePen(const PlotSeries& s) { return QPen(ToQColor(s.lineColour), s.lineWidth, PenStyleOf(s.lineStyle)); }

QCPScatterStyle MarkerStyle(const PlotSeries& s) {
  if (!s.markersVisible) return QCPScatterStyle(QCPScatterStyle::ssNone);
  // QCustomPlot markers have a single size, so the larger side counts: 6 by 8 is drawn at 8.
  return QCPScatterStyle(ShapeOf(s.marker), QPen(ToQColor(s.markerBorder), 1), QBrush(ToQColor(s.markerFill)),
                         std::max(s.markerWidth, s.markerHeight));
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Everything the window writes on the finished plot.
class PlotOverlay : public QCPAbstractItem {
 public:
  // Passing the plot to the base class registers the item there, and the plot then owns and
  // deletes it. The model is only borrowed and is read at each replot, so it has to stay alive as
  // long as the plot can draw.
  PlotOverlay(QCustomPlot* plot, GraphWindowModel* model, int which)
      : QCPAbstractItem(plot), model_(model), which_(which) {
    setLayer(QStringLiteral("overlay"));
    // The title lies above the axis rectangle and would be cut off by clipping.
    setClipToAxisRect(false);
    setSelectable(false);
  }
  double selectTest(const QPointF&, bool, QVariant*) const override { return -1; }

 protected:
  void draw(QCPPainter* painter) override {
    painter->save();
    DrawTitle(*painter);
    if (which_ == 1) DrawInfoBox(*painter);
    DrawLegendBox(*painter);
    if (which_ == 1) DrawPlaneNumbers(*painter);
    painter->restore();
  }

 private:
  QRect Field() const { return mParentPlot->axisRect()->rect(); }
  // The viewport and not the widget: toPainter sets it to the export size while drawing, so the
  // overlay fits pictures of another size too.
  int Width() const { return mParentPlot->viewport().width(); }
  // Must stay equal to the line height in PlaceLegendBox, or the rows would not fill the box
  // measured there.
  static int LineHeight(const QFont& f) { return QFontMetrics(f).height() + 2; }

  void DrawTitle(QCPPainter& p) {
    const PlotTitle t = model_->TitleOf(which_);
    if (t.text.empty()) return;
    QFont f = mParentPlot->font();
    f.setPointSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ToQColor(t.colour));
    const QFontMetrics fm(f);
    const QString text = Q(t.text);
    if (t.centred) {
      // Centres the text in the strip above the field: with the field at 40 and a text height of
      // 16 it starts at 12. drawText wants the baseline, so the ascent is added.
      const int y = std::max(0, (Field().top() - fm.height()) / 2);
      p.drawText(QPoint((Width() - fm.horizontalAdvance(text)) / 2, y + fm.ascent()), text);
    } else {
      p.drawText(QPoint(static_cast<int>(std::nearbyint(0.1 * Width())), 1 + fm.ascent()), text);
    }
  }

  void DrawInfoBox(QCPPainter& p) {
    const InfoBoxPlacement box = PlaceInfoBox(mParentPlot, model_->InfoLines());
    if (!box.shown) return;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(box.box);
    p.setFont(box.font);
    for (size_t i = 0; i < box.layout.lines.size(); ++i) {
      const InfoBoxLine& line = box.layout.lines[i];
      const int y = box.baselines[i];
      p.drawText(QPoint(box.textLeft, y), Q(line.label));
      if (line.heading) continue;
      p.drawText(QPoint(box.textLeft + line.colonX, y), QStringLiteral(":"));
      const QString value = Q(line.value);
      // Values end at a common right edge: with valueRight 120, a value 30 pixels wide starts 90
      // pixels from textLeft.
      p.drawText(QPoint(box.textLeft + line.valueRight - QFontMetrics(box.font).horizontalAdvance(value), y), value);
    }
  }

  void DrawLegendBox(QCPPainter& p) {
    const std::vector<int> entries = model_->LegendEntries(which_);
    const QRect box = PlaceLegendBox(mParentPlot, *model_, which_).box;
    if (entries.empty() || box.isNull()) return;
    const GraphWindowModel& model = *model_;
    const std::vector<const PlotSeries*> series = model.Setup().SeriesOf(which_);
    const QFont f = mParentPlot->font();
    const QFontMetrics fm(f);
    const int h = LineHeight(f);
    const int left = box.left(), top = box.top(), right = box.right(), bottom = box.bottom();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
    p.setFont(f);
    // Has to match the width in PlaceLegendBox: with h 18 the sample cell is 28 wide and the text
    // starts 30 from the left edge; the box is the text width plus 35, which leaves 5 pixels at
    // the right.
    const int cellWidth = h + h / 2 + 1;
    int y = top;
    for (int i : entries) {
      const PlotSeries& s = *series[i];
      const QRect cell(left + 1, y + 1, cellWidth, h - 2);
      if (s.lineVisible) {
        p.setPen(LinePen(s));
        p.drawLine(QLineF(cell.left(), cell.center().y(), cell.right(), cell.center().y()));
      }
      QCPScatterStyle marker = MarkerStyle(s);
      marker.setSize(std::min<double>(marker.size(), h - 4));
      marker.applyTo(&p, QPen(ToQColor(s.lineColour)));
      marker.drawShape(&p, QPointF(cell.center()));
      p.setPen(Qt::black);
      p.drawText(QPoint(cell.right() + 2, y + fm.ascent()), Q(s.legend));
      y += h;
    }
  }

  void DrawPlaneNumbers(QCPPainter& p) {
    const std::vector<double> places = model_->PlaneNumberPlaces(which_);
    if (places.empty()) return;
    QFont f = mParentPlot->font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Model().AllLinesBlack ? Qt::black : Qt::red);
    const QFontMetrics fm(f);
    const QRect fr = Field();
    // At the value 0, kept inside the field when 0 lies outside the range.
    int y = static_cast<int>(mParentPlot->yAxis->coordToPixel(0));
    y = std::clamp(y, fr.top() + fm.ascent(), fr.bottom() - 2);
    for (size_t k = 0; k < places.size(); ++k) {
      const int x = static_cast<int>(mParentPlot->xAxis->coordToPixel(places[k])) + 2;
      p.drawText(QPoint(x, y), QString::number(k + 1));
    }
  }

  GraphWindowModel* model_;
  int which_;
};

// The markers of a series: clipped only beyond half a marker outside the
// axis rectangle, so that the first and last point of a series fitted tight
// between the axes show their whole marker.
class MarkerCurve : public QCPCurve {
 public:
  using QCPCurve::QCPCurve;

 protected:
  QRect clipRect() const override {
    // A marker of size 9 reaches 4.5 pixels out, rounded up to 5; with 1 spare the clip rectangle
    // grows by 6 on each side.
    const int m = static_cast<int>(std::ceil(scatterStyle().size() / 2.0)) + 1;
    return QCPCurve::clipRect().adjusted(-m, -m, m, m);
  }
};

}  // namespace

namespace {

// Whether the segment a-b runs through the rectangle r.
bool SegmentCrosses(const QRectF& r, const QPointF& a, const QPointF& b) {
  if (r.contains(a) || r.contains(b)) return true;
  const QLineF seg(a, b);
  const QLineF edges[] = {{r.topLeft(), r.topRight()},
                          {r.topRight(), r.bottomRight()},
                          {r.bottomRight(), r.bottomLeft()},
                          {r.bottomLeft(), r.topLeft()}};
  // Both ends lie outside here, so the segment runs through the box only if it cuts one of the
  // edges.
  for (const QLineF& e : edges)
    if (seg.intersects(e, nullptr) == QLineF::BoundedIntersection) return true;
  return false;
}

// How much of the drawn curves (line pieces and markers) a box would hide.
int CoveredParts(QCustomPlot* plot, const std::vector<const PlotSeries*>& series, const QRect& box) {
  // Markers and line pieces count separately: three points with line and markers, all inside the
  // box, add 5.
  int covered = 0;
  for (const PlotSeries* s : series) {
    if (!s->active || s->planeLines || s->points.empty()) continue;
    // Half the marker, rounded up, widens the box, so a marker of 7 centred 3 pixels outside still
    // counts as hidden.
    const int grow = s->markersVisible ? (std::max(s->markerWidth, s->markerHeight) + 1) / 2 : 0;
    const QRectF markerBox = QRectF(box).adjusted(-grow, -grow, grow, grow);
    QPointF prev;
    for (size_t k = 0; k < s->points.size(); ++k) {
      // Uses the axes' present ranges and rectangle, so the count holds only for the layout in
      // force at the call.
      const QPointF pt(plot->xAxis->coordToPixel(s->points[k].x), plot->yAxis->coordToPixel(s->points[k].y));
      if (s->markersVisible && markerBox.contains(pt)) ++covered;
      if (s->lineVisible && k > 0 && SegmentCrosses(QRectF(box), prev, pt)) ++covered;
      prev = pt;
    }
  }
  return covered;
}

}  // namespace

// Finds the legend's box from the text widths and the field; the box is null when there is nothing
// to list or it does not fit. Drawing and MakeRoomForTheLegend both call it, and the same plot
// state gives both the same answer.
LegendPlacement PlaceLegendBox(QCustomPlot* plot, const GraphWindowModel& model, int which) {
  const std::vector<int> entries = model.LegendEntries(which);
  if (entries.empty()) return {};
  const std::vector<const PlotSeries*> series = model.Setup().SeriesOf(which);
  const QFont f = plot->font();
  const QFontMetrics fm(f);
  const int h = fm.height() + 2;
  int w = 0;
  for (int i : entries) w = std::max(w, fm.horizontalAdvance(Q(series[i]->legend)));
  const QRect fr = plot->axisRect()->rect();
  const int width = w + h + h / 2 + 8, height = h * static_cast<int>(entries.size());
  // The top right corner first; a box there that would hide a curve (the
  // end of a rising one, mostly) goes to the first corner that hides none,
  // or else to the one that hides least.
  const QRect corners[] = {
      QRect(QPoint(fr.right() - 6 - width, fr.top() + 6), QPoint(fr.right() - 6, fr.top() + 6 + height)),
      QRect(QPoint(fr.left() + 6, fr.top() + 6), QPoint(fr.left() + 6 + width, fr.top() + 6 + height)),
      QRect(QPoint(fr.right() - 6 - width, fr.bottom() - 6 - height), QPoint(fr.right() - 6, fr.bottom() - 6)),
      QRect(QPoint(fr.left() + 6, fr.bottom() - 6 - height), QPoint(fr.left() + 6 + width, fr.bottom() - 6)),
  };
  // All four boxes have one size, so testing the first settles whether any fits.
  if (corners[0].left() < fr.left() - 2 || corners[0].bottom() > fr.bottom() - 2) return {};
  // The info box of the equivalent load is no place for it either.
  QRect info;
  if (which == 1) {
    const InfoBoxPlacement placed = PlaceInfoBox(plot, model.InfoLines());
    if (placed.shown) info = placed.box;
  }
  LegendPlacement best;
  int least = std::numeric_limits<int>::max();
  for (const QRect& c : corners) {
    // The penalty outweighs an ordinary count of hidden parts, so a corner on the info box is a
    // last resort. Without a shown info box the rectangle is null and intersects nothing.
    const int covered = CoveredParts(plot, series, c) + (info.intersects(c) ? 1000000 : 0);
    if (covered < least) {
      least = covered;
      best = {c, covered};
    }
    if (covered == 0) break;
  }
  return best;
}

// Measures the info box and says whether it fits. Both its drawing and the legend's placement use
// the result, so a change here affects both.
InfoBoxPlacement PlaceInfoBox(QCustomPlot* plot, const std::vector<std::string>& lines) {
  InfoBoxPlacement out;
  if (lines.empty()) return out;
  const QRect viewport = plot->viewport();
  QFont f = plot->font();
  f.setFamily(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::Monospace);
  f.setPointSize(InfoBoxPointSize(viewport.width(), viewport.height()));
  out.font = f;
  const QFontMetrics fm(f);
  const int h = fm.height() + 2;
  out.layout = LayoutInfoLines(lines, [&fm](const std::string& t) { return fm.horizontalAdvance(Q(t)); });
  const QRect fr = plot->axisRect()->rect();
  const int right = viewport.width() - 20;
  const int top = fr.top() + static_cast<int>(std::nearbyint(0.11 * viewport.width()));
  const int left = right - (out.layout.width + h / 2 + 8);
  const int bottom = top + h * static_cast<int>(lines.size()) + 2;
  out.box = QRect(QPoint(left, top), QPoint(right, bottom));
  out.textLeft = left + 3;
  // With top 100, h 18 and ascent 12 the baselines are 113, 131 and so on. DrawInfoBox indexes
  // them by laid-out line, so LayoutInfoLines must not give more lines than it received.
  for (size_t i = 0; i < lines.size(); ++i) out.baselines.push_back(top + 1 + static_cast<int>(i) * h + fm.ascent());
  // A box that does not fit inside the field is not drawn at all.
  out.shown = left >= fr.left() - 2 && bottom <= fr.bottom() - 2;
  return out;
}

void PreparePlot(QCustomPlot* plot) {
  plot->setBackground(ToQColor(colour::PlotFrame));
  plot->axisRect()->setBackground(Qt::white);
  // The least top margin of 26 keeps a strip free for the title.
  plot->axisRect()->setMinimumMargins(QMargins(10, 26, 14, 10));
  plot->xAxis2->setVisible(true);
  plot->yAxis2->setVisible(true);
  plot->xAxis2->setTickLabels(false);
  plot->yAxis2->setTickLabels(false);
  // Keeps the opposite axes on the same range, also when the user zooms or drags. The signal
  // carries the range alone, so Apply sets their direction itself.
  QObject::connect(plot->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), plot->xAxis2,
                   qOverload<const QCPRange&>(&QCPAxis::setRange));
  QObject::connect(plot->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), plot->yAxis2,
                   qOverload<const QCPRange&>(&QCPAxis::setRange));
  plot->setInteractions(QCP::Interactions());
  // Shift + drag zooms to a rectangle, ctrl + drag pans.
  QObject::connect(plot, &QCustomPlot::mousePress, plot, [plot](QMouseEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // The signal comes before QCustomPlot handles the press, so the mode chosen here already holds
    // for the drag that begins with it. A press without a key switches both off again.
    plot->setSelectionRectMode(shift ? QCP::srmZoom : QCP::srmNone);
    plot->setInteraction(QCP::iRangeDrag, ctrl);
  });
}

PlotView::PlotView(QCustomPlot* plot, GraphWindowModel* model, int which)
    : plot_(plot), model_(model), which_(which) {
  // PreparePlot makes signal connections and should run once for a plot; a second call would
  // double them.
  PreparePlot(plot_);
  new PlotOverlay(plot_, model_, which_);
}

// Can run again after a change of the model: curves are reused and refilled, plane lines are made
// anew, and both ranges are set again, which also undoes a zoom or pan by mouse.
void PlotView::Apply() {
  GraphSetup& g = model_->Setup();
  PlotModel& pm = g.plot(which_);
  const std::vector<const PlotSeries*> series = static_cast<const GraphSetup&>(g).SeriesOf(which_);
  // Each series has two plottables at the same index, one for the line and one for the markers,
  // because only the markers may reach beyond the field. The two lists must grow and shrink
  // together.
  while (curves_.size() < series.size()) {
    curves_.push_back(new QCPCurve(plot_->xAxis, plot_->yAxis));
    markers_.push_back(new MarkerCurve(plot_->xAxis, plot_->yAxis));
  }
  while (curves_.size() > series.size()) {
    plot_->removePlottable(curves_.back());
    curves_.pop_back();
    plot_->removePlottable(markers_.back());
    markers_.pop_back();
  }
  for (QCPItemStraightLine* line : planes_) plot_->removeItem(line);
  planes_.clear();
  for (size_t i = 0; i < series.size(); ++i) {
    const PlotSeries& s = *series[i];
    QCPCurve* c = curves_[i];
    QVector<double> x, y;
    x.reserve(static_cast<int>(s.points.size()));
    y.reserve(static_cast<int>(s.points.size()));
    if (s.planeLines) {
      // Straight lines through the whole axis rectangle, below the curves.
      if (s.active && s.lineVisible) {
        std::vector<double> places;
        // Several points at one place give a single line: x values 0, 0, 5, 5 leave 0 and 5. Only
        // exactly equal values are merged.
        for (const XY& p : s.points)
          if (std::find(places.begin(), places.end(), p.x) == places.end()) places.push_back(p.x);
        for (double place : places) {
          auto* line = new QCPItemStraightLine(plot_);
          line->setLayer(QStringLiteral("grid"));
          line->setSelectable(false);
          // Two points with the same x fix a vertical line; the heights 0 and 1 only give it its
          // direction.
          line->point1->setCoords(place, 0);
          line->point2->setCoords(place, 1);
          line->setPen(LinePen(s));
          planes_.push_back(line);
        }
      }
    } else {
      for (const XY& p : s.points) x.push_back(p.x), y.push_back(p.y);
    }
    // For plane lines x and y are empty here, which clears points left from an earlier series at
    // this index.
    c->setData(x, y);
    c->setVisible(s.active);
    c->setPen(LinePen(s));
    c->setLineStyle(s.lineVisible ? QCPCurve::lsLine : QCPCurve::lsNone);
    c->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    c->setName(Q(s.legend));
    QCPCurve* marks = markers_[i];
    marks->setData(x, y);
    marks->setVisible(s.active && s.markersVisible);
    marks->setPen(LinePen(s));
    marks->setLineStyle(QCPCurve::lsNone);
    marks->setScatterStyle(MarkerStyle(s));
  }
  QFont font(Q(pm.fontFamily), pm.fontSize);
  plot_->setFont(font);
  plot_->setBackground(ToQColor(pm.frame));
  plot_->axisRect()->setBackground(ToQColor(pm.background));
  // The left axis scales itself only where asked (at a set-up); limits set
  // by a drawing or the axis dialog hold at every repaint.
  if (pm.left.autoMin || pm.left.autoMax) {
    double lo = 0, hi = 0;
    // Without data the model's limits stay. Otherwise the limits found are written into the model,
    // from which the axis set-up below takes them.
    if (DataRangeY(g, which_, lo, hi)) {
      if (pm.left.autoMin) pm.left.min = lo;
      if (pm.left.autoMax) pm.left.max = hi;
    }
  }
  // The tick labels are numbers on screen as any other: in the decimal
  // separator in force, and without a group separator that would make 1100
  // read as 1.100 with the comma chosen.
  QLocale ticks = DecimalSeparator() == ',' ? QLocale(QLocale::Dutch, QLocale::Netherlands) : QLocale::c();
  ticks.setNumberOptions(QLocale::OmitGroupSeparator);
  plot_->setLocale(ticks);
  struct {
    QCPAxis* axis;
    const PlotAxis* model;
  } axes[] = {{plot_->yAxis, &pm.left}, {plot_->xAxis, &pm.bottom}};
  for (auto& a : axes) {
    QCPAxis* ax = a.axis;
    const PlotAxis& m = *a.model;
    ax->setLabel(Q(m.caption));
    ax->setLabelFont(font);
    ax->setTickLabelFont(font);
    double lo = m.min, hi = m.max;
    if (ax == plot_->yAxis) {
      const ShownRange shown = ShownValueRange(m);
      lo = shown.lo;
      hi = shown.hi;
    }
    if (!(hi > lo)) {  // an empty range is shown around its value
      // Limits both at 100 get a pad of 5 and show 95 to 105; both at 0 get 0.5 and show -0.5 to
      // 0.5.
      const double pad = std::max(std::fabs(lo) * 0.05, 0.5);
      lo -= pad;
      hi += pad;
    }
    ax->setRange(lo, hi);
    ax->setRangeReversed(m.inversed);
    ax->ticker()->setTickCount(std::max(m.ticks, 1));
    ax->setTicks(!m.ticksHidden);
    ax->setTickLabels(!m.labelsHidden && !m.ticksHidden);
    ax->grid()->setVisible(m.gridVisible);
    ax->setPadding(m.margin);
  }
  plot_->xAxis2->setRangeReversed(pm.bottom.inversed);
  plot_->yAxis2->setRangeReversed(pm.left.inversed);
  // This replot lays out the axis rectangle and must come first, as the legend check converts
  // values to pixels with it.
  plot_->replot();
  MakeRoomForTheLegend();
}

void PlotView::MakeRoomForTheLegend() {
  // When the legend hides part of a curve in every corner, the value axis
  // reaches higher, so that the legend gets a strip of its own above the
  // curves; limits the user typed stay as they are.
  const GraphSetup& g = model_->Setup();
  const PlotAxis& left = g.plot(which_).left;
  // On an inversed axis the high values lie at the bottom, so a higher limit would free nothing at
  // the top.
  if (left.typed || left.inversed) return;
  const LegendPlacement legend = PlaceLegendBox(plot_, *model_, which_);
  if (legend.box.isNull() || legend.covered == 0) return;
  double dataLo = 0, dataHi = 0;
  if (!DataRangeY(g, which_, dataLo, dataHi)) return;
  const QRect fr = plot_->axisRect()->rect();
  const QCPRange range = plot_->yAxis->range();
  // The strip from the field's top to below the box, with room for the
  // markers of the highest points.
  const double r = (legend.box.bottom() - fr.top() + 8.0) / std::max(fr.height(), 1);
  // Keeps the divisor 1 - r above 0.4. A box in a lower corner gives an r above 1 and ends here
  // too.
  if (!(r > 0.0 && r < 0.6) || !(dataHi > range.lower)) return;
  // The upper limit that puts the highest value just below the strip: from 0, with data up to 100
  // and r 0.2, it is 100 / 0.8 = 125, of which the top 25 stay free.
  const double hi = (dataHi - r * range.lower) / (1.0 - r);
  if (!(hi > range.upper) || !std::isfinite(hi)) return;
  // Only the plot's axis is raised. The model keeps its limits, so the next Apply starts from them
  // and raises do not add up.
  plot_->yAxis->setRange(range.lower, hi);
  plot_->replot();
}

QImage RenderPlot(QCustomPlot* plot, int width, int height) {
  return plot->toPixmap(width, height).toImage();
}

// Offers the plot as SVG, PDF and bitmap at once, so that the receiving program can take the one
// it knows. The caller owns the returned object until it hands it on.
QMimeData* PlotVectorMimeData(QCustomPlot* plot) {
  const int w = std::max(plot->width(), 1), h = std::max(plot->height(), 1);
  auto* data = new QMimeData;
  QByteArray svg;
  {
    // The end of the block destroys the painter first, then the generator and the buffer; the
    // bytes are complete only then.
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&buffer);
    gen.setSize(QSize(w, h));
    gen.setViewBox(QRect(0, 0, w, h));
    QCPPainter p(&gen);
    p.setMode(QCPPainter::pmVectorized);
    p.setMode(QCPPainter::pmNoCaching);
    plot->toPainter(&p, w, h);
  }
  data->setData(QStringLiteral("image/svg+xml"), svg);
  QByteArray pdf;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // One plot pixel becomes one point: 600 by 400 pixels give a page of 600 by 400 points, and 72
    // dots per inch makes the painter's unit a point as well. At the writer's finer default
    // resolution the plot would fill only a corner.
    writer.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QCPPainter p(&writer);
    p.setMode(QCPPainter::pmVectorized);
    p.setMode(QCPPainter::pmNoCaching);
    plot->toPainter(&p, w, h);
  }
  data->setData(QStringLiteral("application/pdf"), pdf);
  data->setImageData(RenderPlot(plot));
  return data;
}

void CopyPlotToClipboard(QCustomPlot* plot, bool vector) {
  QClipboard* clipboard = QApplication::clipboard();
  // The clipboard takes ownership of the mime data, so nothing is deleted here.
  if (vector)
    clipboard->setMimeData(PlotVectorMimeData(plot));
  else
    clipboard->setImage(RenderPlot(plot));
}

}  // namespace kalorvisto
