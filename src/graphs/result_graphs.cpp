// The result graphs of a 1D run and the history of a picked 3D node. Only
// rows the run stored are drawn: an output time the run did not reach, or
// layer-boundary rows after the last stored step, leave their curves empty
// rather than drawing zeros.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "calc1d/calc1d.h"
#include "calc1d/section_stresses.h"
#include "graphs/graph_kinds.h"
#include "graphs/graph_model.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

constexpr int kMaxReplayedSteps = 24999998;
// The equivalent load's info box of a section with a cavity.
constexpr int kTxtNoEquivalentLoadWithCavity = 9200;

// Range tracking that starts as the drawings do (10000 and -10000).
struct Range {
  // Starts with lo above hi, so Valid() is false until a number has been added.
  double lo = 10000, hi = -10000;
  void Add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool Valid() const { return lo <= hi; }
};

int Sign(double v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

void SetAxis(PlotAxis& a, double lo, double hi) { a.SetRange(std::min(lo, hi), std::max(lo, hi)); }

// Sets colours and markers only; line style and width stay as the series had them, so callers that
// need a certain style set it themselves.
void StyleFromTableA(PlotSeries& s, int index) {
  const IndexStyle st = TableA(index, Model().AllLinesBlack);
  s.lineColour = st.colour;
  s.marker = st.marker;
  s.markerFill = s.markerBorder = st.colour;
}

// The thinned points (place, value(k)) of nodes 1..n.
std::vector<XY> ThinnedPoints(const std::vector<double>& places, int n, const std::function<double(int)>& value,
                              double tolerance) {
  std::vector<XY> pts;
  for (int k : ThinnedNodes(n, places, value, tolerance)) pts.push_back({places[k], value(k)});
  return pts;
}

// Every node strictly between a and b lies within `tolerance` of the
// straight line from node a to node b. A value that is not finite is never
// passed over.
bool ChordHolds(const std::vector<double>& places, const std::function<double(int)>& value, int a, int b,
                double tolerance) {
  const double xa = places[a], xb = places[b], va = value(a), vb = value(b);
  const double span = xb - xa;
  for (int k = a + 1; k < b; ++k) {
    // Interpolates by place: from 100 at 0 to 20 at 4, a node at 1 should hold 80. Two nodes at
    // the same place have no slope, so va is used and the division by zero avoided.
    const double onLine = span != 0 ? va + (vb - va) * ((places[k] - xa) / span) : va;
    // Written as a negated <= because a comparison with NaN is false; a plain > would let such a
    // value pass.
    if (!(std::fabs(value(k) - onLine) <= tolerance)) return false;
  }
  return true;
}

// Views that draw a single curve call this too, or the curves of an earlier view over all output
// times would stay in the plot.
void ClearRunTime(GraphSetup& g) {
  for (PlotSeries& s : g.runTime) s.Clear();
}

}  // namespace

// i counts from 1 and must lie within OutputTimes. The pattern is derived from all the output
// times together, so legends of different times share one format.
std::string OutputTimeText(int i) {
  const ProblemModel& m = Model();
  const int n = std::clamp(m.OutputTimeCount, 0, static_cast<int>(m.OutputTimes.size()) - 1);
  const std::vector<double> times(m.OutputTimes.begin() + 1, m.OutputTimes.begin() + 1 + n);
  const NumberPattern p = PatternShowingEach(times, {8, 8, 2});
  return FormatNumber(m.OutputTimes[i], p.widthCode, p.width, p.decimals);
}

int ThinningStep(int nodeCount) {
  // 600 nodes give 2.4 and so a step of 2; small meshes round to 0 and are raised to 1 below.
  const int s = static_cast<int>(std::nearbyint(nodeCount / 250.0));
  return std::max(s, 1);
}

// Returns node numbers in rising order, starting with 1 and ending with n. Layer ends within the
// mesh are kept, so a kink at a material boundary is not smoothed away.
std::vector<int> ThinnedNodes(int nodeCount, const std::vector<double>& places,
                              const std::function<double(int)>& value, double tolerance) {
  const ProblemModel& m = Model();
  const int n = std::min({nodeCount, m.NodeCount, static_cast<int>(places.size()) - 1});
  std::vector<int> nodes;
  if (n < 1) return nodes;
  const int s = ThinningStep(n);
  std::vector<bool> layerEnd(n + 1, false);
  // Node 1 is the first face and a layer adds its own place steps: layers of 10 and 5 steps end at
  // nodes 11 and 16.
  int end = 1;
  for (int l = 1; l <= m.LayerCount; ++l) {
    end += m.PlaceStepCount[l];
    if (end >= 1 && end <= n) layerEnd[end] = true;
  }
  // Marks the last node even if the layer steps do not add up to it; the search for the next layer
  // end relies on this mark to stop.
  layerEnd[n] = true;
  nodes.push_back(1);
  for (int a = 1; a < n;) {
    // The next node drawn: the farthest, up to the next layer end, whose
    // line from a passes close to every node it leaves out.
    int stop = a + 1;
    while (!layerEnd[stop]) ++stop;
    // Leaves out at most s nodes in a row: from node 1 with s = 2 the farthest candidate is node
    // 4.
    stop = std::min(stop, a + s + 1);
    int b = a + 1;
    while (b < stop && ChordHolds(places, value, a, b + 1, tolerance)) ++b;
    nodes.push_back(b);
    a = b;
  }
  return nodes;
}

// Guards the row before it is indexed: output times and nodes both count from 1, so a row must be
// longer than NodeCount to hold the last node.
bool ProfileRowStored(int i) {
  const ProblemModel& m = Model();
  return i >= 1 && i <= m.OutputTimeCount && i < static_cast<int>(m.Temperatures1D.size()) &&
         static_cast<int>(m.Temperatures1D[i].size()) > m.NodeCount && m.NodeCount >= 1;
}

void DrawTransitionLines(GraphSetup& g, double y1, double y2) {
  const ProblemModel& m = Model();
  PlotSeries& s = g.line(Line::L2);
  s.lineWidth = 1;
  s.lineStyle = LineStyle::Solid;
  s.lineColour = m.AllLinesBlack ? colour::Black : colour::Red;
  s.markerFill = s.markerBorder = s.lineColour;
  s.Clear();
  // Each plane its own line: joined into one polyline, the join would cross
  // the plot wherever the value axis is set narrower than the data.
  s.planeLines = true;
  double x = 0;
  // Starts at 0 to include the outer faces: layers of 0.1 and 0.2 give planes at 0, 0.1 and 0.3.
  for (int l = 0; l <= m.LayerCount; ++l) {
    if (l > 0) x += m.LayerThickness[l];
    s.Add(x, y1);
    s.Add(x, y2);
  }
}

// Picks one of five views. Without restrained it is the temperature profile of one output time (A)
// or of all (B); with it, the equivalent load (C) or stresses (D) of one time, or the stresses of
// all (E). equivalent has no effect unless restrained is set and a single time is chosen.
void DrawTemperaturesOverPlace(GraphSetup& g, int tab, bool equivalent, bool restrained) {
  ProblemModel& m = Model();
  if (m.Is3D) return;
  // The nodes the stress evaluation takes, in every view alike; the mesh's
  // node count stays for the report and the graphs after this one.
  const int n = StressNodeCount();
  const int N = m.OutputTimeCount;
  const std::vector<double> places = NodePlaces1D();
  const double xEnd = n >= 1 ? places[n] : 0.0;
  // One place step of the first layer is added, so the last plane does not fall on the edge of the
  // plot.
  const double bottomEnd = xEnd + m.PlaceStepSize[1];
  PlotSeries& l1 = g.line(Line::L1);
  PlotSeries& l2 = g.line(Line::L2);
  PlotSeries& l4 = g.line(Line::L4);
  PlotSeries& l5 = g.line(Line::L5);
  const std::string temperatureCaption = Txt(158) + " [°C]";
  const std::string stressCaption = Txt(664) + " [N/mm2]";
  const bool allTab = tab >= N;
  // Tabs count from 0 and rows from 1: with five output times, tabs 0 to 4 show rows 1 to 5 and
  // tab 5 shows them all.
  const int i = tab + 1;

  auto profileLegends = [&] {
    l1.legend = Txt(173) + OutputTimeText(i) + " [min.]";
    l2.legend = g.placeField.empty() ? Txt(174) : Txt(1137);
  };
  auto temperature = [&](int row, int k) { return static_cast<double>(m.Temperatures1D[row][k]); };
  auto profileRange = [&](int row) {
    Range r;
    for (int k = 1; k <= n; ++k) r.Add(temperature(row, k));
    return r;
  };
  auto drawProfile = [&](const Range& r) {
    SetAxis(g.plot1.left, r.lo, r.hi);
    g.plot1.bottom.SetRange(0, bottomEnd);
    l1.Clear();
    l1.points = ThinnedPoints(places, n, [&](int k) { return temperature(i, k); }, kProfileTemperatureTolerance);
    StyleFromTableA(l1, i);
  };

  if (!restrained && !allTab) {  // view A
    g.plot1.left.ticks = 10;
    g.plot1.left.caption = temperatureCaption;
    ClearRunTime(g);
    profileLegends();
    l1.Clear();
    l4.Clear();
    l5.Clear();
    // Must come before profileRange, which indexes the row without a check. The transition lines
    // go as well, since they would still span the range of an earlier view.
    if (!ProfileRowStored(i)) {
      l2.Clear();
      return;
    }
    const Range r = profileRange(i);
    DrawTransitionLines(g, r.lo, r.hi);
    drawProfile(r);
    return;
  }
  if (!restrained && allTab) {  // view B
    g.plot1.left.ticks = 10;
    g.plot1.left.caption = temperatureCaption;
    ClearRunTime(g);
    for (PlotSeries* s : {&l1, &l4, &l5}) {
      s->legend.clear();
      s->Clear();
    }
    Range r;
    // The common range is gathered over the stored rows before a curve is drawn, so that they
    // share one axis.
    for (int row = 1; row <= N; ++row) {
      if (!ProfileRowStored(row)) continue;
      const Range rr = profileRange(row);
      r.Add(rr.lo);
      r.Add(rr.hi);
    }
    if (!r.Valid()) {
      l2.Clear();
      return;
    }
    DrawTransitionLines(g, r.lo, r.hi);
    SetAxis(g.plot1.left, r.lo, r.hi);
    g.plot1.bottom.SetRange(0, bottomEnd);
    // Row r goes to series r - 1. Rows beyond the available series get no curve, though they have
    // counted for the range.
    for (int row = 1; row <= N && row <= static_cast<int>(g.runTime.size()); ++row) {
      PlotSeries& s = g.runTime[row - 1];
      // The stress view's zero line borrows series 1; give it its own style back.
      StyleFromTableA(s, row);
      s.lineStyle = LineStyle::Solid;
      s.lineWidth = 1;
      if (ProfileRowStored(row))
        s.points = ThinnedPoints(places, n, [&](int k) { return temperature(row, k); }, kProfileTemperatureTolerance);
    }
    return;
  }
  if (equivalent && !allTab) {  // view C
    g.plot1.left.ticks = 10;
    g.plot1.left.caption = temperatureCaption;
    ClearRunTime(g);
    profileLegends();
    l1.Clear();
    l4.Clear();
    l5.Clear();
    // Cleared before the first return of this view, so the info box cannot keep figures of another
    // output time.
    for (std::string& line : g.TekstArray) line.clear();
    if (!ProfileRowStored(i)) return;
    Range r = profileRange(i);
    drawProfile(r);
    // A section with a cavity has no equivalent load, as the report says by
    // leaving it out: the profile stays, the info box tells why.
    if (g.SpouwAanwezig) {
      g.TekstArray[1] = Txt(kTxtNoEquivalentLoadWithCavity);
      return;
    }
    bool exceeded = false;
    CheckOutputTimeInCurve(i, exceeded, false);
    const SectionStressResult sr = CalculateSectionStresses(i);
    // Stored in the model because the end of the two dashed lines is read back from there below.
    m.TotalThickness = sr.TotalThickness;
    const double dT = sr.EquivalentMeanRise();
    const double grad = sr.EquivalentGradient();
    // The profile was drawn before the check, so it is taken away again, and neither figures nor
    // dashed lines follow.
    if (exceeded) {
      l1.Clear();
      return;
    }
    // The axis ends at the hotter of the two faces, not at the highest node: faces of 200 and 40
    // with a coldest node of 20 give an axis from 20 to 200.
    const double ts = std::max(temperature(i, 1), temperature(i, n));
    r.hi = ts;
    r.lo = std::min(r.lo, ts);
    SetAxis(g.plot1.left, r.lo, r.hi);
    // The transition lines span this view's range, not the one of the view
    // drawn before it.
    if (g.placeField.empty()) DrawTransitionLines(g, r.lo, r.hi);
    g.plot1.left.caption = temperatureCaption;
    auto f = [](double v) { return FormatNumber(v, 8, 8, 3); };
    g.TekstArray[1] = Txt(662);
    g.TekstArray[2] = Txt(76) + f(dT);
    g.TekstArray[3] = Txt(77) + f(grad);
    g.TekstArray[4] = Txt(657);
    g.TekstArray[5] = Txt(678) + f(m.ReferencePoint);
    // Forces and moments are shown with the opposite sign of the calculated ones, just as the
    // stress views negate their values.
    g.TekstArray[6] = Txt(658) + f(-sr.RestrainedNormalForce);
    g.TekstArray[7] = Txt(659) + f(-sr.RestrainedMoment);
    g.TekstArray[8] = Txt(660) + f(-sr.RestrainedNormalForceInitialE);
    g.TekstArray[9] = Txt(661) + f(-sr.RestrainedMomentInitialE);
    const double d = m.TotalThickness;
    l4.lineColour = l4.markerFill = l4.markerBorder = colour::Black;
    l4.lineWidth = 1;
    l4.lineStyle = LineStyle::Dash;
    l4.legend = Txt(175);
    l4.Add(0, dT);
    l4.Add(d, dT);
    l5.lineColour = l5.markerFill = l5.markerBorder = colour::Blue;
    l5.lineWidth = 1;
    l5.lineStyle = LineStyle::Dash;
    l5.legend = Txt(176);
    // The sloping line stands on the mean rise and is highest at the side the gradient points to.
    // With dT 50 and d 0.2, a gradient of 100 runs from 70 down to 50, and one of -100 from 50 up
    // to 70.
    if (grad > 0) {
      l5.Add(0, dT + grad * d);
      l5.Add(d, dT);
    } else {
      l5.Add(0, dT);
      l5.Add(d, dT - grad * d);
    }
    return;
  }
  if (!allTab) {  // view D
    l1.Clear();
    if (!ProfileRowStored(i)) return;
    bool exceeded = false;
    CheckOutputTimeInCurve(i, exceeded, false);
    // The returned result is not needed here: the curve is read from RestrainedStresses, so this
    // call has to come before the row is taken.
    CalculateSectionStresses(i);
    if (exceeded) return;
    g.plot1.left.ticks = 10;
    g.plot1.left.caption = stressCaption;
    profileLegends();
    l2.legend = Txt(174);
    const std::vector<double>& row = m.RestrainedStresses[i];
    Range r;
    for (int k = 1; k <= n; ++k) r.Add(-row[k]);
    DrawTransitionLines(g, r.hi, r.lo);
    SetAxis(g.plot1.left, r.lo, r.hi);
    g.plot1.bottom.SetRange(0, bottomEnd);
    // Has to precede the zero line, which is put into the first of these series.
    ClearRunTime(g);
    l1.points = ThinnedPoints(places, n, [&](int k) { return -row[k]; }, kProfileStressTolerance);
    StyleFromTableA(l1, i);
    // Sign gives 0 for zero itself, so the line is drawn when the range crosses zero and also when
    // it only touches it, as from 0 to 5.
    if (Sign(r.lo) != Sign(r.hi) && !g.runTime.empty()) {
      PlotSeries& zero = g.runTime[0];
      zero.Clear();
      zero.lineColour = colour::Blue;
      zero.lineStyle = LineStyle::Dash;
      zero.lineWidth = 1;
      zero.Add(0, 0);
      zero.Add(xEnd, 0);
    }
    return;
  }
  // view E
  for (PlotSeries* s : {&l1, &l4, &l5}) {
    s->Clear();
    s->legend.clear();
  }
  g.plot1.left.caption = stressCaption;
  Range r;
  std::vector<bool> stored(N + 1, false);
  // The stresses of the stored rows are calculated first, and stored remembers which rows the
  // range and the curves below may read.
  for (int row = 1; row <= N; ++row) {
    if (!ProfileRowStored(row)) continue;
    stored[row] = true;
    CalculateSectionStresses(row);
  }
  for (int row = 1; row <= N; ++row)
    if (stored[row])
      for (int k = 1; k <= n; ++k) r.Add(-m.RestrainedStresses[row][k]);
  if (r.Valid()) {
    SetAxis(g.plot1.left, r.lo, r.hi);
    DrawTransitionLines(g, r.hi, r.lo);
  }
  for (int row = 1; row <= N && row <= static_cast<int>(g.runTime.size()); ++row) {
    PlotSeries& s = g.runTime[row - 1];
    s.Clear();
    StyleFromTableA(s, row);
    s.lineStyle = LineStyle::Solid;
    if (stored[row])
      s.points = ThinnedPoints(places, n, [&](int k) { return -m.RestrainedStresses[row][k]; }, kProfileStressTolerance);
  }
}

PlaneRows PlaneRowsUsed() {
  const ProblemModel& m = Model();
  PlaneRows out;
  out.steps = std::clamp(m.StoredProfileCount, 0, kMaxReplayedSteps);
  // With 100 steps and an interval of 10 there are (100 - 1) / 10 + 1 = 10 rows, the last holding
  // step 91. Index 0 is unused, hence the limit of rowCount - 1 below.
  const int si = std::max(m.StoreInterval, 1);
  const int rowCount = static_cast<int>(m.InterfaceTemperatures.size());
  // Row r holds step 1 + (r - 1)·StoreInterval; rows past the last replayed
  // step, or missing, were not stored by the run.
  out.storedRows = out.steps >= 1 ? std::min((out.steps - 1) / si + 1, rowCount - 1) : 0;
  const int R = std::max(m.ReportPlaceInterval, 1);
  // An interval of 5 takes rows 6, 11, 16 and so on; row 1 is not among them.
  for (int r = R + 1; r <= out.storedRows; r += R) {
    // Planes 1 to LayerCount + 1 are indexed directly, so a row needs LayerCount + 2 entries. The
    // first shorter one ends the list, which lets DrawPlanes read the listed rows unchecked.
    if (static_cast<int>(m.InterfaceTemperatures[r].size()) < m.LayerCount + 2) break;
    out.rows.push_back(r);
  }
  return out;
}

// Plane p lies behind p - 1 layers: plane 1 is at 0 and plane LayerCount + 1 at the full
// thickness.
double PlanePlace(int p) {
  const ProblemModel& m = Model();
  double x = 0;
  for (int l = 1; l < p && l <= m.LayerCount; ++l) x += m.LayerThickness[l];
  return x;
}

void DrawPlanes(GraphSetup& g, int tab) {
  const ProblemModel& m = Model();
  const int L = m.LayerCount;
  PlotSeries& l3 = g.line(Line::L3);
  l3.Clear();
  l3.legend.clear();
  const PlaneRows used = PlaneRowsUsed();
  const double dt = m.TimeStep;
  const int si = std::max(m.StoreInterval, 1);
  // Turns the row number into minutes: row 6 with an interval of 10 steps of 30 s lies at 5 · 10 ·
  // 30 / 60 = 25.
  auto pointsOf = [&](int p) {
    std::vector<XY> pts;
    for (int r : used.rows)
      pts.push_back({(r - 1.0) * si * dt / 60.0, static_cast<double>(m.InterfaceTemperatures[r][p])});
    return pts;
  };
  auto legendOf = [&](int p) {
    char n[8];
    std::snprintf(n, sizeof n, "%2d", p);
    return Txt(163) + n + " (X=" + FormatNumber(PlanePlace(p), 8, 8, 4) + ")";
  };
  const bool all = tab >= L + 1;  // tabs 0..L are the planes 1..L + 1
  Range r;
  for (int row : used.rows)
    for (int p = 1; p <= L + 1; ++p)
      if (all || p == tab + 1) r.Add(m.InterfaceTemperatures[row][p]);
  // The time axis follows the number of steps, not the rows drawn, so it stays the same from tab
  // to tab.
  g.plot2.bottom.SetRange(0, (used.steps + 1) * dt / 60.0);
  if (r.Valid()) SetAxis(g.plot2.left, r.lo, r.hi);
  if (!all) {
    const int p = tab + 1;
    ClearRunTime(g);
    l3.legend = legendOf(p);
    l3.points = pointsOf(p);
    // TableB is asked for planes up to 20 only; beyond that the line keeps the colour and marker
    // it had.
    if (p <= 20) {
      const IndexStyle st = TableB(p, m.AllLinesBlack);
      l3.lineColour = st.colour;
      l3.marker = st.marker;
    }
    l3.markerBorder = l3.lineColour;
  } else {
    for (int p = 1; p <= L + 1 && p <= static_cast<int>(g.runTime.size()); ++p) {
      PlotSeries& s = g.runTime[p - 1];
      s.points = pointsOf(p);
      s.legend = legendOf(p);
    }
  }
}

void DrawNodeHistory(GraphSetup& g, const std::vector<NodeHistoryPoint>& history) {
  PlotSeries& l1 = g.line(Line::L1);
  l1.Clear();
  Range r;
  for (const NodeHistoryPoint& p : history) {
    // Points that are not finite are dropped before they reach the line or the range, so the curve
    // runs straight on to the next good one.
    if (!std::isfinite(p.time) || !std::isfinite(p.temperature)) continue;
    l1.Add(p.time, p.temperature);
    r.Add(p.temperature);
  }
  if (l1.points.empty()) return;
  // Takes the last kept point as the end of the axis, so the history has to be in order of time.
  g.plot1.bottom.SetRange(0, l1.points.back().x);
  SetAxis(g.plot1.left, r.lo, r.hi);
}

// Walks the recorded steps and picks those to draw. For an end time of 60 minutes the interval is
// 3600 / 200 = 18 s; with steps of 5 s it is first exceeded after four, so steps 0, 4, 8 and so on
// are taken.
FluxSampling HeatFluxSampling() {
  const ProblemModel& m = Model();
  FluxSampling out;
  const double tEnd = 60.0 * m.EndTime;
  const double dt = m.TimeStep;
  out.interval = std::max(tEnd / 200.0, dt);
  if (dt <= 0) return out;
  // Only steps the run performed and recorded.
  size_t length = std::min({m.HeatFluxLeft.size(), m.HeatFluxRight.size()});
  // A count of 0 sets no limit here; the length of the shorter flux list then decides.
  if (m.StoredProfileCount > 0) length = std::min(length, static_cast<size_t>(m.StoredProfileCount));
  double t = 0, since = 0;
  for (size_t k = 0; k < length && t <= tEnd; ++k) {
    if (k == 0) {
      out.steps.push_back(0);
    } else {
      since += dt;
      // Strictly greater: when the interval equals the time step itself, every second step is
      // taken.
      if (since > out.interval) {
        out.steps.push_back(static_cast<int>(k));
        since = 0;
      }
    }
    ++out.walked;
    t += dt;
  }
  return out;
}

void DrawHeatFlux(GraphSetup& g) {
  const ProblemModel& m = Model();
  const FluxSampling s = HeatFluxSampling();
  Range left, right;
  // The range covers the walked steps, not just the sampled ones, so a peak between two samples
  // still fits the axis.
  for (int k = 0; k < s.walked; ++k) {
    left.Add(m.HeatFluxLeft[k]);
    right.Add(m.HeatFluxRight[k]);
  }
  // Converts steps to minutes and divides the flux by 1000, as the axis range below does; the two
  // must stay alike. The length check is there because the radiation lists did not take part in
  // limiting the steps.
  auto samples = [&](PlotSeries& series, const WarmteStroom& flux) {
    series.Clear();
    for (int k : s.steps)
      if (k < static_cast<int>(flux.size())) series.Add(k * m.TimeStep / 60.0, flux[k] / 1000.0);
  };
  g.line(Line::L1).Clear();
  if (s.walked > 0) SetAxis(g.plot1.left, std::min(left.lo, right.lo) / 1000.0, std::max(left.hi, right.hi) / 1000.0);
  g.plot1.bottom.SetRange(0, m.EndTime);
  samples(g.line(Line::L1), m.HeatFluxLeft);
  samples(g.line(Line::L2), m.HeatFluxRight);
  if (m.FlameRadiationLeft) samples(g.line(Line::L4), m.RadiationFluxLeft);
  if (m.FlameRadiationRight) samples(g.line(Line::L5), m.RadiationFluxRight);
}

}  // namespace kalorvisto
