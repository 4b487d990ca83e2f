/*
 * Runs the state behind the graph window: which curves, tabs, titles, legends and read-outs belong
 * to the graph kind set in the problem model. Create calls Afbeelden, which sets up tabs and
 * series styles for the kind and then calls TekenLijn to fill in the data; tab, legend and stress
 * button changes call TekenLijn without the set-up. The state lives in g_, in Model() and in two
 * global flags for the stress views, which must be set before TekenLijn because it passes them on.
 * Output times, planes and layers count from 1, while tabs and g_.runTime count from 0.
 */
#include "graphs/graph_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc1d/calc1d.h"
#include "graphs/graph_kinds.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

// Both flags are global, so they hold for every GraphWindowModel at once. Afbeelden clears this
// one on each set-up.
bool EquivalentLoadShown = false;
// Also true while the equivalent load is shown; EquivalentLoadShown or g_.pushBtn1Down tells the
// two views apart.
bool ShowRestrainedStress = false;

// One list for the whole program, handed out by reference: what a caller puts in it is what
// TekenLijn draws for kind 12.
std::vector<NodeHistoryPoint>& TemperatuurPerKnoop() {
  static std::vector<NodeHistoryPoint> history;
  return history;
}

// Row 0 counts as time 0 and row i as OutputTimes[i]. Reading stops at the first row that lacks
// the node or holds no finite temperature, so the history has no gaps: a NaN in row 2 leaves the
// points of rows 0 and 1.
std::vector<NodeHistoryPoint> NodeHistoryFromResults(uint32_t node) {
  const ProblemModel& m = Model();
  const TPlotTempArray& rows = m.Data3D.TN3D;
  std::vector<NodeHistoryPoint> out;
  for (int i = 0; i <= m.OutputTimeCount && i < static_cast<int>(rows.size()); ++i) {
    if (node >= rows[i].size()) break;
    const double T = rows[i][node];
    if (!std::isfinite(T)) break;
    out.push_back({i == 0 ? 0.0 : m.OutputTimes[i], T});
  }
  return out;
}

namespace {

// A hook that is not set counts as "no", so the window also works without the other forms.
bool Ask(const std::function<bool()>& f) { return f && f(); }

std::string Right2(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%2d", n);
  return b;
}

// Set-up and language change build their texts with these helpers, so a tab or legend reads the
// same whichever of them wrote it.
std::string TimeTabText(int i) { return Txt(160) + " [min.] " + OutputTimeText(i); }
std::string TimeLegend(int i) { return Txt(161) + OutputTimeText(i) + " [min.]"; }
std::string PlaneTabText(int i, double x) { return Txt(163) + Right2(i) + " (X=" + FormatNumber(x, 8, 8, 4) + ")"; }

// The fixed series as the window is designed.
void DesignSeries(GraphSetup& g) {
  // Applied once, by the constructor. Afbeelden later puts its own colours and widths over these
  // for kinds 3 to 13.
  PlotSeries& l1 = g.line(Line::L1);
  l1.lineColour = colour::Red;
  l1.marker = Marker::Square;
  PlotSeries& l2 = g.line(Line::L2);
  l2.lineColour = l2.markerFill = l2.markerBorder = colour::Red;
  l2.lineStyle = LineStyle::Dot;
  l2.marker = Marker::Diamond;
  // PlaceChanged enlarges this marker to 10 for a typed place and returns it to 6 when the field
  // is emptied; keep the two in step.
  l2.markerWidth = l2.markerHeight = 6;
  g.line(Line::L3).lineColour = colour::Red;
  for (Line l : {Line::L4, Line::L5}) {
    PlotSeries& s = g.line(l);
    s.lineColour = s.markerFill = s.markerBorder = colour::Black;
    s.lineStyle = LineStyle::Dash;
    s.marker = Marker::Square;
  }
}

}  // namespace

GraphWindowModel::GraphWindowModel() { DesignSeries(g_); }

// An open and visible boundary form decides the side, otherwise the model does. The number is not
// checked here, so test it before using it as an index into BoundaryConditions.
int GraphWindowModel::CurrentSide() const {
  const GraphWindowHooks& h = hooks;
  if (Ask(h.boundaryFormExists) && Ask(h.boundaryFormVisible) && h.boundaryFormSide) return h.boundaryFormSide();
  return Model().GraphSide;
}

void GraphWindowModel::Create() {
  const ProblemModel& m = Model();
  const GraphWindowHooks& h = hooks;
  ShowRestrainedStress = false;
  // Stays false until TekenLijn has run; until then SetLegendShown does nothing.
  g_.PlaatjeGemaakt = false;
  g_.legendCheckVisible = !(Ask(h.boundaryFormExists) || Ask(h.layersFormExists) || Ask(h.view3DExists));
  // The panels are set before Afbeelden because it hides both again when the restrained stresses
  // are on.
  g_.panel3Visible = m.GraphKind == 1;
  g_.panel4Visible = m.GraphKind == 2;
  Afbeelden();
  g_.optionLabel.clear();
}

// Full set-up for the current kind. It returns to the first tab and releases the equivalent load,
// so use TekenLijn where the user's view must stay. The numbered steps do not run in number order:
// the cavity check has to come before the data, since it decides whether restrained stresses may
// be drawn.
void GraphWindowModel::Afbeelden() {
  ProblemModel& m = Model();
  const int kind = m.GraphKind;
  g_.kind = kind;
  // 1. the result-kind choice
  g_.radioVisible = kind == 1 || kind == 2 || kind == 13;
  // SelectResultKind holds the reverse mapping from button to kind; change both together.
  if (g_.radioVisible) g_.radioIndex = kind == 1 ? 0 : (kind == 2 ? 1 : 2);
  // 3. empty the fixed series and the tabs
  for (PlotSeries& s : g_.lines) s.Clear();
  g_.tabs.clear();
  g_.tabIndex = 0;
  EquivalentLoadShown = false;
  // 4. push buttons of the stress evaluation (kind 1 only)
  g_.pushButtonsVisible = g_.radioVisible && g_.radioIndex == 0 && m.StressAnalysis;
  // Provisional: a cavity found further down hides this button again.
  g_.pushBtn2Visible = g_.pushButtonsVisible;
  // 5. plot and captions
  g_.shownPlot = kind == 2 ? 2 : 1;
  // shownPlot must already be set here, since the captions go to the plot it names.
  const AxisCaptions captions = CaptionsOfKind(kind);
  g_.plot(g_.shownPlot).left.caption = captions.left;
  g_.plot(g_.shownPlot).bottom.caption = captions.bottom;
  // 6. series by kind
  const bool black = m.AllLinesBlack;
  if (kind >= 3 && kind <= 12) {
    PlotSeries& l1 = g_.line(Line::L1);
    l1.lineColour = black ? colour::Black : colour::Red;
    l1.lineWidth = 2;
  } else if (kind == 13) {
    struct FluxStyle {
      Line line;
      Rgb colour;
      int width;
      LineStyle style;
      Marker marker;
      int size;
      int legend;
      bool used;
    };
    // Each surface has a total flux and a radiative part in one colour, red or blue. With all
    // lines black, the marker shapes and dash styles still tell the four apart.
    const FluxStyle styles[] = {
        {Line::L1, colour::Red, 2, LineStyle::Solid, Marker::Square, 5, 1143, true},
        {Line::L4, colour::Red, 1, LineStyle::Dash, Marker::Circle, 4, 1146, m.FlameRadiationLeft},
        {Line::L2, colour::Blue, 2, LineStyle::Solid, Marker::Diamond, 6, 1144, true},
        {Line::L5, colour::Blue, 1, LineStyle::Dash, Marker::Triangle, 4, 1147, m.FlameRadiationRight},
    };
    for (const FluxStyle& st : styles) {
      PlotSeries& s = g_.line(st.line);
      s.Clear();
      if (!st.used) {
        // An empty legend keeps the unused series out of LegendEntries.
        s.legend.clear();
        continue;
      }
      s.lineColour = black ? colour::Black : st.colour;
      s.lineWidth = st.width;
      s.lineStyle = st.style;
      s.lineVisible = true;
      s.markersVisible = true;
      s.markerFill = s.lineColour;
      s.markerBorder = colour::Black;
      s.marker = st.marker;
      s.markerWidth = s.markerHeight = st.size;
      s.legend = Txt(st.legend);
    }
  } else if (kind == 1) {
    // N output times give N + 1 tabs: with three times, tabs 0 to 2 show one time each and tab 3
    // shows all of them.
    const int N = m.OutputTimeCount;
    g_.runTime.assign(N, PlotSeries{});
    g_.runTimePlot = 1;
    for (int i = 1; i <= N; ++i) {
      g_.tabs.push_back(TimeTabText(i));
      PlotSeries& r = g_.runTime[i - 1];
      r.active = true;
      r.lineWidth = 1;
      r.lineVisible = true;
      r.legend = TimeLegend(i);
      const IndexStyle st = TableA(i, black);
      r.lineColour = r.markerFill = r.markerBorder = st.colour;
      r.marker = st.marker;
      r.markersVisible = true;
    }
    g_.tabs.push_back(Txt(162));
    g_.tabIndex = 0;
  } else if (kind == 2) {
    // L layers have L + 1 planes, both outer surfaces included, and so L + 2 tabs with the one for
    // all planes.
    const int L = m.LayerCount;
    g_.runTime.assign(L + 1, PlotSeries{});
    g_.runTimePlot = 2;
    double total = 0;
    for (int l = 1; l <= L; ++l) total += m.LayerThickness[l];
    // Kept in the model because LanguageChanged needs it to write the last plane's tab again.
    m.TotalThickness = total;
    for (int i = 1; i <= L + 1; ++i) {
      // The last plane lies at the full thickness: layers of 0.1 and 0.2 m end at 0.3.
      const double x = i == L + 1 ? total : PlanePlace(i);
      g_.tabs.push_back(PlaneTabText(i, x));
      PlotSeries& r = g_.runTime[i - 1];
      r.active = true;
      r.legend = Txt(163) + Right2(i);
      r.lineWidth = 1;
      r.lineVisible = true;
      const IndexStyle st = TableB(i, black);
      r.lineColour = r.markerBorder = st.colour;
      r.marker = st.marker;
      r.markersVisible = true;
    }
    g_.tabs.push_back(Txt(164));
    g_.tabIndex = 0;
  }
  if (kind == 3) {
    const int side = CurrentSide();
    // Only a double sine gets tabs; their order, curve 1, curve 2 and sum, is the meaning of the
    // tab number that TekenLijn hands to DrawGasCourse.
    if (side >= 0 && side < static_cast<int>(m.BoundaryConditions.size()) &&
        m.BoundaryConditions[side].TEMPVERLOOP == kCourseSine && m.DoubleSine) {
      g_.tabs = {Txt(111), Txt(116), Txt(165) + " (1+2)"};
      g_.tabIndex = 0;
    }
  }
  // 8. a cavity: no restrained stresses
  g_.SpouwAanwezig = false;
  // One layer with a cavity is enough to take the restrained stress button away, and with it the
  // stress view below.
  for (int l = 1; l <= m.LayerCount && l <= kMaxLayers; ++l)
    if (m.LayerCavity[l]) g_.SpouwAanwezig = true;
  if (g_.SpouwAanwezig) g_.pushBtn2Visible = false;
  // The set-up ends the equivalent load, and with it the stress display it
  // brought; the restrained stresses stay on while their button is down and
  // shown. So the title, the curves and the info box always show one view,
  // after a switch of the result kind or "All lines black" as before it.
  g_.pushBtn1Down = false;
  ShowRestrainedStress = g_.pushBtn2Visible && g_.pushBtn2Down;
  if (ShowRestrainedStress) g_.panel3Visible = g_.panel4Visible = false;
  // 7. the data
  TekenLijn();
  // A new graph fits its value axes to its data; limits the user sets later
  // with the axis dialog hold until the next set-up.
  AutoScaleLeftAxes();
  // 9.
  g_.hint = Txt(1005);
}

// Draws the data into the series and leaves tabs, buttons and captions as they are.
void GraphWindowModel::TekenLijn() {
  ProblemModel& m = Model();
  switch (m.GraphKind) {
    case 1:
      DrawTemperaturesOverPlace(g_, g_.tabIndex, EquivalentLoadShown, ShowRestrainedStress);
      // The point of a place typed in the read-out stays marked on the
      // profile while the read-out beside it shows its temperature: a
      // drawing again (another language, the legend, black lines) does not
      // leave the legend naming a point that is not there.
      if (!g_.placeField.empty() && g_.tabIndex < m.OutputTimeCount) {
        // The test for a filled field matters: PlaceChanged calls TekenLijn again when its text is
        // empty, and without the test the two would call each other without end. The copy is
        // needed because PlaceChanged edits its argument and then assigns it to placeField.
        std::string t = g_.placeField;
        PlaceChanged(t);
      }
      break;
    case 2:
      DrawPlanes(g_, g_.tabIndex);
      {
        // No test is needed here as for the place, because TimeChanged only renews the read-out
        // and does not draw.
        std::string t = g_.timeField;
        TimeChanged(t);
      }
      break;
    case 3:
      // Without tabs the course is a single curve and tab 0 stands for it. The rebuild hook is
      // passed on only while the boundary form exists.
      DrawGasCourse(g_, CurrentSide(), g_.tabs.empty() ? 0 : g_.tabIndex,
                    Ask(hooks.boundaryFormExists) ? hooks.boundaryFormRebuildRws : std::function<void()>{},
                    true);
      break;
    case 4: DrawRadiationCourse(g_, CurrentSide()); break;
    case 5:
    case 6:
    case 7:
    case 10:
    case 11: DrawMaterialTable(g_, m.GraphKind, m.GraphLayer); break;
    case 12: DrawNodeHistory(g_, TemperatuurPerKnoop()); break;
    case 13: DrawHeatFlux(g_); break;
    default: break;
  }
  g_.PlaatjeGemaakt = true;
}

void GraphWindowModel::SelectTab(int index) {
  const ProblemModel& m = Model();
  if (index < 0 || index >= static_cast<int>(g_.tabs.size())) return;
  // Set before anything is drawn, since the drawing, the read-outs and the titles all take their
  // output time or plane from tabIndex.
  g_.tabIndex = index;
  if (m.GraphKind == 1 && index == m.OutputTimeCount) g_.line(Line::L2).legend = Txt(174);
  TekenLijn();
  if (m.GraphKind == 1) {
    g_.panel4Visible = false;
    const bool single = index < m.OutputTimeCount;
    g_.pushBtn1Enabled = single;
    g_.panel3Visible = single;
    // The tab of all times has no single profile to read from, so the typed place is dropped.
    if (!single) g_.placeField.clear();
    std::string t = g_.placeField;
    PlaceChanged(t);
  } else if (m.GraphKind == 2) {
    g_.panel3Visible = false;
    // Tab LayerCount + 1 shows all planes together; the typed time is dropped there, as the place
    // is for kind 1.
    const bool single = index != m.LayerCount + 1;
    g_.pushBtn1Enabled = single;
    g_.panel4Visible = single;
    if (!single) g_.timeField.clear();
    std::string t = g_.timeField;
    TimeChanged(t);
  }
}

bool GraphWindowModel::SelectResultKind(int item) {
  if (!g_.radioVisible || item < 0 || item > 2) return false;
  ProblemModel& m = Model();
  // A full copy of the window state, needed for the way back in the catch block; GraphKind lies in
  // the model and is saved separately.
  const GraphSetup before = g_;
  const int kindBefore = m.GraphKind;
  try {
    // Kind 13 does not fill runTime anew, so curves of the kind before it would otherwise remain.
    for (PlotSeries& s : g_.runTime) s.Clear();
    g_.radioIndex = item;
    m.GraphKind = item == 0 ? 1 : (item == 1 ? 2 : 13);
    // Set before Afbeelden, which may hide both panels for the restrained stresses.
    g_.panel3Visible = item == 0;
    g_.panel4Visible = item == 1;
    // The new kind opens on its first tab, a single output time or plane,
    // whatever tab the kind before it showed.
    g_.pushBtn1Enabled = true;
    Afbeelden();
  } catch (...) {
    // A switch that fails leaves the window as it was.
    g_ = before;
    m.GraphKind = kindBefore;
    return false;
  }
  return true;
}

void GraphWindowModel::RebuildTimeTabs(bool withAllTab) {
  const ProblemModel& m = Model();
  g_.tabs.clear();
  for (int i = 1; i <= m.OutputTimeCount; ++i) g_.tabs.push_back(TimeTabText(i));
  if (withAllTab) g_.tabs.push_back(Txt(162));
  // Keeps the selected tab within the new list: with three times, tab 3 becomes 2 when the tab for
  // all times goes. Without any tabs this gives -1, which the next line lifts to 0, so the two
  // tests must stay in this order.
  if (g_.tabIndex >= static_cast<int>(g_.tabs.size())) g_.tabIndex = static_cast<int>(g_.tabs.size()) - 1;
  if (g_.tabIndex < 0) g_.tabIndex = 0;
}

// The two stress buttons exclude each other, so pressing one releases the other. The tab for all
// times is taken away while the equivalent load is shown and returns on release; a user on that
// tab lands on the last output time.
void GraphWindowModel::SetEquivalentLoad(bool down) {
  g_.pushBtn1Down = down;
  if (down) g_.pushBtn2Down = false;
  EquivalentLoadShown = down;
  ShowRestrainedStress = down;
  RebuildTimeTabs(!down);
  TekenLijn();
}

void GraphWindowModel::SetRestrainedStress(bool down) {
  g_.pushBtn2Down = down;
  if (down) {
    g_.pushBtn1Down = false;
    EquivalentLoadShown = false;
    ShowRestrainedStress = true;
    g_.panel3Visible = g_.panel4Visible = false;
    // Brings back the tab for all times, which the equivalent load may have removed.
    RebuildTimeTabs(true);
  } else {
    ShowRestrainedStress = false;
    // Releasing the button shows the read-out panel again that belongs to the chosen result kind:
    // place for the first, time otherwise.
    g_.panel3Visible = g_.radioIndex == 0;
    g_.panel4Visible = g_.radioIndex != 0;
  }
  TekenLijn();
}

// Both plots are reset, not just the shown one, so the other does not keep old limits. The bottom
// axes are not touched.
void GraphWindowModel::AutoScaleLeftAxes() {
  g_.plot1.left.SetAuto();
  g_.plot2.left.SetAuto();
}

// The label stays empty when no option departs from the normal display; LanguageChanged relies on
// that to know whether there is a text to renew.
void GraphWindowModel::ShowDisplayOptions() {
  std::string s;
  auto add = [&](const std::string& t) { s += s.empty() ? t : "; " + t; };
  if (Model().AllLinesBlack) add(Txt(1220));
  if (!g_.pointsShown) add(Txt(1221));
  if (!g_.linesShown) add(Txt(1222));
  g_.optionLabel = s;
}

void GraphWindowModel::ToggleAllLinesBlack(bool fromToolbar) {
  for (PlotSeries& s : g_.runTime) s.Clear();
  // The flag must change before Afbeelden, which takes the line colours from it. As this is a full
  // set-up, the first tab comes up again and the equivalent load ends.
  Model().AllLinesBlack = !Model().AllLinesBlack;
  Afbeelden();
  ShowDisplayOptions();
  if (fromToolbar) AutoScaleLeftAxes();
}

void GraphWindowModel::TogglePoints(bool fromToolbar) {
  g_.pointsShown = !g_.pointsShown;
  std::vector<PlotSeries*> series = g_.SeriesOf(g_.shownPlot);
  // From the toolbar, points and lines cannot both be off: hiding the points while the lines are
  // hidden turns the lines on, so a curve does not vanish. A call from elsewhere skips this and
  // may leave both off.
  if (fromToolbar && !g_.pointsShown && !g_.linesShown) {
    g_.linesShown = true;
    for (PlotSeries* s : series) s->lineVisible = true;
  }
  for (PlotSeries* s : series) s->markersVisible = g_.pointsShown;
  if (fromToolbar) {
    AutoScaleLeftAxes();
    ShowDisplayOptions();
  }
}

void GraphWindowModel::ToggleLines(bool fromToolbar) {
  g_.linesShown = !g_.linesShown;
  std::vector<PlotSeries*> series = g_.SeriesOf(g_.shownPlot);
  // Mirror of the rule in TogglePoints: hiding the lines while the points are hidden turns the
  // points on.
  if (fromToolbar && !g_.linesShown && !g_.pointsShown) {
    g_.pointsShown = true;
    for (PlotSeries* s : series) s->markersVisible = true;
  }
  for (PlotSeries* s : series) s->lineVisible = g_.linesShown;
  if (fromToolbar) {
    AutoScaleLeftAxes();
    ShowDisplayOptions();
  }
}

// Does nothing before the first drawing, so the setting in the model is then left as it was.
void GraphWindowModel::SetLegendShown(bool shown) {
  if (!g_.PlaatjeGemaakt) return;
  Model().ShowLegend = shown;
  TekenLijn();
}

// Replaces the texts in place instead of running Afbeelden, which would go back to the first tab
// and release the equivalent load.
void GraphWindowModel::LanguageChanged() {
  const ProblemModel& m = Model();
  const int kind = m.GraphKind;
  const AxisCaptions captions = CaptionsOfKind(kind);
  g_.plot(g_.shownPlot).left.caption = captions.left;
  g_.plot(g_.shownPlot).bottom.caption = captions.bottom;
  // The texts the set-up gave; the drawing below renews its own.
  const int tabCount = static_cast<int>(g_.tabs.size());
  if (kind == 1) {
    const int tab = g_.tabIndex;
    // The number of tabs tells whether the one for all times is there: with three output times,
    // four tabs mean yes and three mean no, as under the equivalent load.
    RebuildTimeTabs(tabCount > m.OutputTimeCount);
    g_.tabIndex = tab;
    for (int i = 1; i <= m.OutputTimeCount && i <= static_cast<int>(g_.runTime.size()); ++i)
      g_.runTime[i - 1].legend = TimeLegend(i);
    if (tab == m.OutputTimeCount) g_.line(Line::L2).legend = Txt(174);
  } else if (kind == 2) {
    const int L = m.LayerCount;
    // The tabs are rewritten by index, so they must still number L + 2 as the set-up made them.
    if (tabCount == L + 2) {
      for (int i = 1; i <= L + 1; ++i) g_.tabs[i - 1] = PlaneTabText(i, i == L + 1 ? m.TotalThickness : PlanePlace(i));
      g_.tabs[L + 1] = Txt(164);
    }
    for (int i = 1; i <= L + 1 && i <= static_cast<int>(g_.runTime.size()); ++i)
      g_.runTime[i - 1].legend = Txt(163) + Right2(i);
  } else if (kind == 3 && tabCount == 3) {
    g_.tabs = {Txt(111), Txt(116), Txt(165) + " (1+2)"};
  } else if (kind == 13) {
    g_.line(Line::L1).legend = Txt(1143);
    g_.line(Line::L2).legend = Txt(1144);
    g_.line(Line::L4).legend = m.FlameRadiationLeft ? Txt(1146) : std::string();
    g_.line(Line::L5).legend = m.FlameRadiationRight ? Txt(1147) : std::string();
  }
  TekenLijn();
  if (!g_.optionLabel.empty()) ShowDisplayOptions();
  g_.hint = Txt(1005);
}

// Only stores the number; the captions and the colour check it against the mesh each time they are
// asked for. Node 0 means that none is picked.
void GraphWindowModel::SetNode(uint32_t node) { node_ = node; }

std::string GraphWindowModel::NodeCaption() const {
  const TData3D& d = Model().Data3D;
  // Both arrays are tested although only the points are read here, so that this caption and
  // CategoryCaption are empty for the same nodes.
  if (node_ == 0 || node_ >= d.Points.size() || node_ >= d.CategorieNummer.size()) return {};
  const VectorType& p = d.Points[node_];
  const auto coordinate = [](double x) { return FormatNumber(x, 8, 8, 4); };
  return Txt(936) + std::to_string(node_) + "; " + Txt(937) + ": (" + coordinate(p.x) + "," + coordinate(p.y) +
         "," + coordinate(p.z) + ")";
}

std::string GraphWindowModel::CategoryCaption() const {
  const TData3D& d = Model().Data3D;
  if (node_ == 0 || node_ >= d.Points.size() || node_ >= d.CategorieNummer.size()) return {};
  return Txt(773) + std::to_string(d.CategorieNummer[node_]);
}

Rgb GraphWindowModel::CategoryColour() const {
  const TData3D& d = Model().Data3D;
  if (node_ == 0 || node_ >= d.CategorieNummer.size()) return colour::Red;
  const int c = d.CategorieNummer[node_];
  // A category without a colour of its own is drawn black.
  const TColor bgr = c >= 1 && c <= static_cast<int>(d.CategorieKleuren.size()) ? d.CategorieKleuren[c - 1] : 0;
  // A TColor holds red in its lowest byte and blue in its third: 0xFF8000 gives red 0, green 128
  // and blue 255.
  return {static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF)};
}

// Reads the temperature at a typed place and marks it on the profile. The text is stripped in
// place, so the caller gets back exactly what placeField now holds.
void GraphWindowModel::PlaceChanged(std::string& text) {
  ProblemModel& m = Model();
  StripToNumberChars(text);
  g_.placeField = text;
  const double x = TextToNumber(text);
  double total = 0;
  for (int l = 1; l <= m.LayerCount; ++l) total += m.LayerThickness[l];
  if (x < 0 || x > total) {
    g_.placeReadout.clear();
    return;
  }
  // Tab 0 belongs to row 1, the first output time.
  const int row = g_.tabIndex + 1;
  bool found = false;
  double T = 0;
  // A row the run did not store has no temperatures to read: the read-out
  // stays empty rather than showing 0.
  if (m.GraphKind == 1 && ProfileRowStored(row)) {
    const std::vector<double> places = NodePlaces1D();
    const std::vector<float>& p = m.Temperatures1D[row];
    for (int i = 1; i < m.NodeCount; ++i) {
      if (places[i] <= x && x <= places[i + 1]) {
        const double w = places[i + 1] - places[i];
        // Linear between the two nodes: with 400 at 0.02 m and 300 at 0.03 m, place 0.025 reads
        // 350. Two nodes at the same place would divide by zero, so the first one's temperature is
        // taken.
        T = p[i] + (w > 0 ? (static_cast<double>(p[i + 1]) - p[i]) * (x - places[i]) / w : 0.0);
        found = true;
        break;
      }
    }
    // Inside the section but past the last node only by the rounding of the
    // summed steps: the last node's temperature.
    if (!found && m.NodeCount >= 1 && x >= places[m.NodeCount]) {
      T = p[m.NodeCount];
      found = true;
    }
  }
  g_.placeReadout = found ? FormatNumber(T, 8, 8, 3) : std::string();
  if (!text.empty()) {
    if (!found) return;
    PlotSeries& l2 = g_.line(Line::L2);
    // The marker takes L2 over as its only point, with its own size, colour and legend.
    l2.Clear();
    l2.markerWidth = l2.markerHeight = 10;
    l2.markerFill = l2.markerBorder = colour::Red;
    l2.Add(x, T);
    l2.legend = Txt(1137);
  } else {
    PlotSeries& l2 = g_.line(Line::L2);
    // An emptied field gives L2 its designed marker size back before the graph is drawn again.
    // This is the branch by which PlaceChanged calls TekenLijn.
    l2.markerWidth = l2.markerHeight = 6;
    TekenLijn();
  }
}

// Reads the temperature of the selected plane at a typed time, between the stored rows. The text
// comes in minutes and the rows are spaced in seconds.
void GraphWindowModel::TimeChanged(std::string& text) {
  ProblemModel& m = Model();
  StripToNumberChars(text);
  g_.timeField = text;
  const double t = TextToNumber(text);
  // Cleared first, so that each early return below leaves an empty read-out and not the value of
  // an earlier time.
  g_.timeReadout.clear();
  if (t < 0 || m.OutputTimeCount < 1 || t > m.OutputTimes[m.OutputTimeCount]) return;
  const int p = g_.tabIndex + 1;
  // On the tab for all planes there is no single plane to read.
  if (p > m.LayerCount + 1) return;
  const PlaneRows used = PlaneRowsUsed();
  const ArrayOfSingle& rows = m.InterfaceTemperatures;
  // Guards both indexes: the row must be one the run stored, and it must be long enough to hold
  // plane p.
  auto stored = [&](int r) { return r >= 1 && r <= used.storedRows && p < static_cast<int>(rows[r].size()); };
  const double tau = 60.0 * t;
  // Seconds between two stored rows; a store interval below 1 counts as 1.
  const double period = std::max(m.StoreInterval, 1) * m.TimeStep;
  // Row 1 lies at time 0. With a step of 10 s and every sixth step stored, the rows are 60 s
  // apart; 2.5 minutes is 150 s, so the search stops at row 4 (180 s) and takes the middle between
  // rows 3 and 4.
  auto timeOf = [&](int r) { return (r - 1) * period; };
  if (tau <= period) {
    if (stored(1)) g_.timeReadout = FormatNumber(rows[1][p], 8, 8, 3);
    return;
  }
  for (int r = 2; stored(r); ++r) {
    if (timeOf(r) >= tau) {
      const double a = rows[r - 1][p], b = rows[r][p];
      g_.timeReadout = FormatNumber(a + (b - a) * (tau - timeOf(r - 1)) / period, 8, 8, 3);
      return;
    }
  }
  // Beyond the last stored row: nothing to show.
}

PlotTitle GraphWindowModel::TitleOf(int plot) const {
  const ProblemModel& m = Model();
  PlotTitle title;
  title.colour = m.AllLinesBlack ? colour::Black : colour::Navy;
  const int kind = m.GraphKind;
  if (plot == 2) {
    title.centred = true;
    if (g_.tabIndex < m.LayerCount) {
      double x = 0;
      // The place of a plane is the sum of the layers before it, so tab 0 gives 0 and tab 2 adds
      // layers 1 and 2.
      for (int l = 1; l <= g_.tabIndex; ++l) x += m.LayerThickness[l];
      title.text = Txt(200) + Right2(g_.tabIndex + 1) + "  (X=" + FormatNumber(x, 8, 8, 4) + " [m])";
    } else {
      title.text = Txt(201);
    }
    return title;
  }
  // Only sides 0 and 1 have a name to append; the title of another side goes without one.
  auto sideSuffix = [&](int side) -> std::string {
    if (side == 0) return " (" + Txt(1028) + ")";
    if (side == 1) return " (" + Txt(1033) + ")";
    return {};
  };
  switch (kind) {
    case 1:
      if (g_.tabIndex >= m.OutputTimeCount) {
        title.text = ShowRestrainedStress ? Txt(665) : Txt(178);
      } else {
        // The stress flag is true in both stress views, so the first button's state decides
        // between the equivalent load and the restrained stresses.
        const int id = ShowRestrainedStress ? (g_.pushBtn1Down ? 156 : 666) : 177;
        title.text = Txt(id) + OutputTimeText(g_.tabIndex + 1) + " [min.]";
      }
      break;
    case 3: {
      const int side = CurrentSide();
      if (side < 0 || side >= static_cast<int>(m.BoundaryConditions.size())) break;
      int id = 0;
      switch (m.BoundaryConditions[side].TEMPVERLOOP) {
        case kCourseBlock: id = 179; break;
        case kCourseISO834: id = 180; break;
        case kCourseRWS: id = 181; break;
        case kCourseTable: id = 182; break;
        // A single sine has one title; a double sine has one for each tab, 184, 185 and 186 for
        // tabs 0, 1 and 2.
        case kCourseSine: id = !m.DoubleSine ? 183 : (g_.tabIndex == 1 ? 185 : (g_.tabIndex == 2 ? 186 : 184)); break;
        case kCourseHydrocarbon: id = 187; break;
        case kCourseModifiedHydrocarbon: id = 188; break;
        case kCourseRabtZtv: id = 1157; break;
        default: break;  // the constant course has no title
      }
      if (id) title.text = Txt(id) + sideSuffix(side);
      break;
    }
    case 4: {
      const int side = CurrentSide();
      if (side < 0 || side >= static_cast<int>(m.BoundaryConditions.size())) break;
      const int course = m.BoundaryConditions[side].VERLOOPSTRALING;
      // A course that is none of these three gives 0 and leaves the title empty.
      const int id = course == kRadBlock ? 189 : (course == kRadTable ? 190 : (course == kRadHalfSine ? 191 : 0));
      if (id) title.text = Txt(id) + sideSuffix(side);
      break;
    }
    case 5:
    case 6:
    case 7:
    case 10:
    case 11: {
      const int id = kind == 5 ? 192 : kind == 6 ? 193 : kind == 7 ? 194 : kind == 10 ? 197 : 667;
      title.text = Txt(id) + Right2(m.GraphLayer) + " **";
      break;
    }
    case 12:
      title.text = NodeCaption() + " - " + CategoryCaption();
      // Replaces the colour chosen at the top, so this title keeps its category's colour even with
      // all lines black.
      title.colour = CategoryColour();
      break;
    case 13:
      // The heat fluxes carry the name of their result choice.
      title.text = Txt(1145);
      break;
    default: break;
  }
  return title;
}

// Returns indexes into SeriesOf(plot), not a packed count: only the first n series are considered,
// and those that are inactive or have no legend text are left out. With three output times, the
// tab for all times looks at the first seven. Kinds 3 to 12 have no legend entries.
std::vector<int> GraphWindowModel::LegendEntries(int plot) const {
  const ProblemModel& m = Model();
  std::vector<int> out;
  if (!m.ShowLegend) return out;
  const int kind = m.GraphKind;
  int n = 0;
  if (plot == 1) {
    if (kind == 1 || kind == 2)
      n = g_.tabIndex >= m.OutputTimeCount ? m.OutputTimeCount + 4 : (EquivalentLoadShown ? 4 : 2);
    else if (kind == 13)
      n = 4;
  } else if (kind == 1 || kind == 2) {
    n = g_.tabIndex >= m.LayerCount + 1 ? m.LayerCount + 2 : 1;
  }
  const std::vector<const PlotSeries*> series = g_.SeriesOf(plot);
  for (int i = 0; i < n && i < static_cast<int>(series.size()); ++i)
    if (series[i]->active && !series[i]->legend.empty()) out.push_back(i);
  return out;
}

std::vector<std::string> GraphWindowModel::InfoLines() const {
  const ProblemModel& m = Model();
  std::vector<std::string> out;
  // The box belongs to the equivalent load of one output time, and it follows the legend setting.
  if (m.GraphKind != 1 || !EquivalentLoadShown || g_.tabIndex >= m.OutputTimeCount || !m.ShowLegend) return out;
  for (int i = 1; i <= 9; ++i)
    if (!g_.TekstArray[i].empty()) out.push_back(g_.TekstArray[i]);
  return out;
}

// Works in two passes, because the colon and value columns depend on the widest label and value of
// all lines. The widths come from the caller's textWidth, so the layout holds for the font
// measured there.
InfoBoxLayout LayoutInfoLines(const std::vector<std::string>& lines,
                              const std::function<int(const std::string&)>& textWidth) {
  auto trimmed = [](std::string t) {
    const auto first = t.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
  };
  InfoBoxLayout out;
  int labelWidth = 0, valueWidth = 0;
  for (const std::string& text : lines) {
    InfoBoxLine line;
    // Split at the last colon, so a label may hold one itself: "a: b: 3" gives label "a: b" and
    // value "3". A line without a colon is a heading and does not widen the columns.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) {
      line.label = text;
    } else {
      line.heading = false;
      line.label = trimmed(text.substr(0, colon));
      line.value = trimmed(text.substr(colon + 1));
      labelWidth = std::max(labelWidth, textWidth(line.label));
      valueWidth = std::max(valueWidth, textWidth(line.value));
    }
    out.lines.push_back(line);
  }
  const int space = textWidth(" ");
  const int colonX = labelWidth + space;
  // With a label width of 40, a space of 4, a colon of 3 and a value width of 20, the colon starts
  // at 44 and the values end at 71.
  const int valueRight = colonX + textWidth(":") + space + valueWidth;
  for (InfoBoxLine& line : out.lines) {
    if (line.heading) {
      out.width = std::max(out.width, textWidth(line.label));
    } else {
      line.colonX = colonX;
      line.valueRight = valueRight;
      out.width = std::max(out.width, valueRight);
    }
  }
  return out;
}

int InfoBoxPointSize(int plotWidth, int plotHeight) {
  // The plot of a graph window at its designed size.
  constexpr double kDesignWidth = 884, kDesignHeight = 460;
  // The tighter direction decides: 1768 × 920 doubles the text to 14 points, while 1768 × 460
  // leaves it at 7. It does not go below 7.
  const double scale = std::min(plotWidth / kDesignWidth, plotHeight / kDesignHeight);
  return std::max(7, static_cast<int>(std::nearbyint(7 * scale)));
}

std::vector<double> GraphWindowModel::PlaneNumberPlaces(int plot) const {
  const ProblemModel& m = Model();
  std::vector<double> out;
  if (plot != 1 || !m.ShowLegend || (m.GraphKind != 1 && m.GraphKind != 2)) return out;
  double x = 0;
  out.push_back(0);
  // The sum is raised before it is stored, so each entry is the far side of layer l: layers of 0.1
  // and 0.2 m give 0, 0.1 and 0.3, one place more than there are layers.
  for (int l = 1; l <= m.LayerCount; ++l) out.push_back(x += m.LayerThickness[l]);
  return out;
}

}  // namespace kalorvisto
