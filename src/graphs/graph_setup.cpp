/*
 * Turns a graph kind, a curve index or the filled series into what the plots need: axis captions,
 * colours with markers, and value ranges. The style and caption functions work from their
 * arguments and the text table alone, while the series list and the data ranges read a GraphSetup.
 * Both range functions walk the list from SeriesOf, so a series missing there has no influence on
 * automatic scaling.
 */
#include "graphs/graph_setup.h"

#include <algorithm>

#include "shell/text_table.h"

namespace kalorvisto {

namespace {

constexpr Marker kMarkerCycle[6] = {Marker::Square,       Marker::Cross,  Marker::Diamond,
                                    Marker::TriangleDown, Marker::Circle, Marker::Triangle};

// Colours 1..14 of the two tables; indices 15..20 repeat 1..6. The flag marks
// a colour that stays black whatever "All lines black" says (it is black).
constexpr Rgb kTableA[14] = {colour::Aqua,   colour::Blue,  colour::Fuchsia, colour::Gray,
                             colour::Green,  colour::Lime,  colour::Maroon,  colour::Navy,
                             colour::Olive,  colour::Purple, colour::Red,    colour::Silver,
                             colour::Yellow, colour::Black};
constexpr Rgb kTableB[14] = {colour::Red,    colour::Blue,  colour::Fuchsia, colour::Black,
                             colour::Green,  colour::Lime,  colour::Maroon,  colour::Navy,
                             colour::Olive,  colour::Purple, colour::Aqua,   colour::Silver,
                             colour::Yellow, colour::Gray};

// Index 16 becomes 2, so TableA gives Blue with a Cross, the same look as index 2. An index
// outside 1..20 gets a black square instead of reading past the table. With all lines black, only
// the marker still tells curves apart, and it repeats after six.
IndexStyle FromTable(const Rgb (&table)[14], int index, bool allLinesBlack) {
  if (index < 1 || index > 20) return {colour::Black, Marker::Square};
  const int i = index <= 14 ? index : index - 14;
  const Rgb c = allLinesBlack ? colour::Black : table[i - 1];
  return {c, kMarkerCycle[(i - 1) % 6]};
}

}  // namespace

IndexStyle TableA(int index, bool allLinesBlack) { return FromTable(kTableA, index, allLinesBlack); }
IndexStyle TableB(int index, bool allLinesBlack) { return FromTable(kTableB, index, allLinesBlack); }

// Texts are looked up on each call, so captions must be fetched again after a language switch. An
// unlisted kind gets two empty captions.
AxisCaptions CaptionsOfKind(int kind) {
  const std::string temperature = Txt(158) + " [°C]";
  const std::string time = Txt(160) + " [min.]";
  switch (kind) {
    case 1: return {temperature, Txt(159) + " [m]"};
    case 2: return {temperature, time};
    case 3: return {temperature, time};
    case 4: return {Txt(166) + " [kW/m2]", time};
    case 5: return {Txt(167) + " [W/m°C]", temperature};
    case 6: return {Txt(168) + " [J/kg°C]", temperature};
    case 7: return {Txt(169) + " [N/mm2]", temperature};
    case 8: return {Txt(170) + " [N/mm2]", temperature};
    case 9: return {Txt(171) + " [N/mm2]", temperature};
    case 10: return {Txt(172) + " [-](* 1E-5)", temperature};
    case 11: return {Txt(170) + " [N/mm2]", temperature};
    case 12: return {temperature, time};
    case 13: return {Txt(1142) + " [kW/m2]", time};
    default: return {};
  }
}

ShownRange ShownValueRange(const PlotAxis& axis) {
  // The negated comparison also catches equal or NaN limits, which are returned unchanged.
  // Otherwise 20 to 120 is shown as 20 to 125.
  if (axis.typed || !(axis.max > axis.min)) return {axis.min, axis.max};
  return {axis.min, axis.max + 0.05 * (axis.max - axis.min)};
}

// The pointers refer into this setup: adding to or clearing runTime can leave them dangling, so
// fetch the list anew after that.
std::vector<const PlotSeries*> GraphSetup::SeriesOf(int which) const {
  std::vector<const PlotSeries*> out;
  if (which == 2) {
    out.push_back(&lines[2]);
  } else {
    for (int i : {0, 1, 3, 4}) out.push_back(&lines[i]);
  }
  if (runTimePlot == which)
    for (const PlotSeries& s : runTime) out.push_back(&s);
  return out;
}

std::vector<PlotSeries*> GraphSetup::SeriesOf(int which) {
  std::vector<PlotSeries*> out;
  for (const PlotSeries* s : static_cast<const GraphSetup*>(this)->SeriesOf(which))
    out.push_back(const_cast<PlotSeries*>(s));
  return out;
}

namespace {
template <class F>
bool DataRange(const GraphSetup& g, int which, double& lo, double& hi, F value) {
  bool any = false;
  for (const PlotSeries* s : g.SeriesOf(which)) {
    if (!s->active) continue;
    for (const XY& p : s->points) {
      const double v = value(p);
      // The first point seeds both limits, so without points lo and hi keep the caller's values.
      if (!any) {
        lo = hi = v;
        any = true;
      } else {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
  }
  return any;
}
}  // namespace

bool DataRangeY(const GraphSetup& g, int which, double& lo, double& hi) {
  return DataRange(g, which, lo, hi, [](const XY& p) { return p.y; });
}

bool DataRangeX(const GraphSetup& g, int which, double& lo, double& hi) {
  return DataRange(g, which, lo, hi, [](const XY& p) { return p.x; });
}

}  // namespace kalorvisto
