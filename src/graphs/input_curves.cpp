// The input curves: the courses of a boundary side as entered and the
// temperature-dependent tables of a layer or 3D material category.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphs/graph_kinds.h"
#include "shell/model.h"

namespace kalorvisto {

namespace {

// Collects the points of one drawing with the range of its y values.
struct Curve {
  std::vector<XY> points;
  // Both mean nothing until any is true: the first tracked value sets lo and hi together, so a
  // curve from 300 to 900 is not stretched down to the initial 0.
  double lo = 0, hi = 0;
  bool any = false;

  void Sample(double x, double y) {
    points.push_back({x, y});
    Track(y);
  }
  // A point that does not count for the range (a closing point).
  void Close(double x, double y) { points.push_back({x, y}); }
  void Track(double y) {
    if (!any) {
      lo = hi = y;
      any = true;
    } else {
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
  }
  double LastX() const { return points.empty() ? 0.0 : points.back().x; }
};

// n samples of f over 0..duration, the time step accumulated from 0.
template <class F>
void SampleOver(Curve& c, int n, double duration, F f) {
  // n samples span n - 1 steps: 100 samples over 99 minutes lie 1 minute apart. A single sample
  // would divide by zero, so its step is 0.
  const double dt = n > 1 ? duration / (n - 1) : 0.0;
  double t = 0.0;
  for (int k = 0; k < n; ++k) {
    c.Sample(t, f(t));
    if (k < n - 1) t += dt;
  }
}

// The amplitude is the full swing from trough to peak, hence the half: mean 100 with amplitude 40
// runs from 80 to 120. A period of zero or less gives the mean instead of a division by zero.
double SineOf(double mean, double amplitude, double period, double t) {
  if (period <= 0) return mean;
  return mean + 0.5 * amplitude * std::sin(2.0 * std::numbers::pi * t / period);
}

// The factors 0.325 and 0.675 add up to 1, so the curve starts at t0 and climbs towards t0 + rise;
// with 20 and 1080 it nears 1100.
double HydrocarbonCurve(double t0, double rise, double t) {
  return t0 + rise * (1.0 - 0.325 * std::exp(-0.167 * t) - 0.675 * std::exp(-2.5 * t));
}

// Moves the points out of c, so whatever needs LastX() has to be worked out before this call.
void Hand(GraphSetup& g, Curve& c) {
  PlotSeries& s = g.line(Line::L1);
  s.points = std::move(c.points);
}

void Ranges(GraphSetup& g, double bottomMax, double leftLo, double leftHi) {
  g.plot1.bottom.SetRange(0.0, bottomMax);
  g.plot1.left.SetRange(std::min(leftLo, leftHi), std::max(leftLo, leftHi));
}

}  // namespace

// L1 is cleared first, so a side out of range or without a gas load shows no curve while the axis
// limits stay as they were. Otherwise the case for the course fills c and sets the axes, and Hand
// passes the points on at the end; a case that breaks off early hands over an empty curve.
void DrawGasCourse(GraphSetup& g, int side, int tab, const std::function<void()>& rwsFromForm,
                   bool rabtShown) {
  ProblemModel& m = Model();
  g.line(Line::L1).Clear();
  g.plot1.left.ticks = 10;
  if (side < 0 || side >= static_cast<int>(m.BoundaryConditions.size())) return;
  const TTempRandvoorwaarden& b = m.BoundaryConditions[side];
  if (b.TypeRandvoorwaarde != kLoadGas && b.TypeRandvoorwaarde != kLoadBoth) return;
  const double T0 = b.TEMPTNUL;
  Curve c;
  switch (b.TEMPVERLOOP) {
    case kCourseBlock: {
      const double D = b.BlokvormigTempVerloop.Qduur;
      // Two points at the same time draw a vertical flank, here from T0 up to the load and below
      // back again.
      c.Sample(0, T0);
      c.Sample(0, b.LUCHTTEMP);
      c.Sample(D, b.LUCHTTEMP);
      c.Sample(D, T0);
      Ranges(g, 1.05 * D, T0, b.LUCHTTEMP);
      break;
    }
    case kCourseISO834:
      // The factor is 345 / ln 10, which turns the standard's 345·log10(8t + 1) into a natural
      // logarithm. At 60 minutes ln 481 is about 6.176, a rise of some 925 degrees above T0.
      SampleOver(c, 100, b.IsoQDUUR, [&](double t) { return T0 + 149.8315963 * std::log(8.0 * t + 1.0); });
      c.Close(c.LastX(), T0);
      Ranges(g, 1.05 * c.LastX(), c.lo, c.hi);
      break;
    case kCourseRWS: {
      const RWSBrandkrommeTyp& rws = b.RWSBrandkromme;
      const bool cooling = rws.InclAfkoelfase;
      // The callback has to run before the counts and tables are read below, so that values it
      // writes to this record reach the drawing. b and rws refer into the model, so it must not
      // resize the list of boundary conditions.
      if (cooling && rwsFromForm) rwsFromForm();
      const int n = std::clamp(cooling ? rws.NPUNTENLTanInclAfkoeling : rws.NPUNTENLTan, 0, kMaxTablePoints);
      const XYBEL& x = cooling ? rws.XBRANDLTanInclAfkoeling : rws.XBRANDLTan;
      const XYBEL& y = cooling ? rws.YBRANDLTanInclAfkoeling : rws.YBRANDLTan;
      const double cap = cooling ? rws.QDuurTan + 90.0 : rws.QDuurTan;
      // The tables count from 1. Points later than cap are moved onto it rather than dropped: with
      // a duration of 120 and cooling, a point at 240 is drawn at 210, and its temperature still
      // counts for the range.
      for (int i = 1; i <= n; ++i) c.Sample(std::min(x[i], cap), y[i]);
      if (c.any) Ranges(g, 1.05 * c.LastX(), c.lo, c.hi);
      break;
    }
    case kCourseTable: {
      const WillekeurigTempVerloopTyp& w = b.WillekeurigTempVerloop;
      const int n = std::clamp(w.NPUNTENL, 0, kMaxTablePoints);
      if (n < 1) break;
      // Holds the first temperature from time 0: a table starting at 10 minutes with 300 gets a
      // flat piece at 300 before it.
      c.Close(0, w.YBRANDL[1]);
      for (int i = 1; i <= n; ++i) c.Sample(w.XBRANDL[i], w.YBRANDL[i]);
      c.Close(w.XBRANDL[n], w.YBRANDL[n]);
      Ranges(g, 1.05 * w.XBRANDL[n], c.lo, c.hi);
      break;
    }
    case kCourseSine: {
      const SinusvormigTempVerloopTyp& s = b.SinusvormigTempVerloop;
      auto first = [&](double t) { return SineOf(s.TempGemSinus, s.TempAmplSinus, s.DUURSinus, t); };
      auto second = [&](double t) { return SineOf(s.TempGemSinus2, s.TempAmplSinus2, s.DUURSinus2, t); };
      if (!m.DoubleSine || tab == 0) {
        SampleOver(c, m.DoubleSine ? 250 : 150, s.TotDuurSinus, first);
        c.Close(c.LastX(), s.TempGemSinus);
        // The lower end is the sampled peak less the full swing, so a course that stops before its
        // trough still gets room for it: peak 120 and amplitude 40 give 80.
        Ranges(g, 1.05 * c.LastX(), c.hi - s.TempAmplSinus, c.hi);
        if (m.DoubleSine) g.line(Line::L1).lineColour = colour::Red;
      } else if (tab == 1) {
        SampleOver(c, 250, s.TotDuurSinus2, second);
        c.Close(c.LastX(), s.TempGemSinus2);
        Ranges(g, 1.05 * c.LastX(), c.hi - s.TempAmplSinus2, c.hi);
        g.line(Line::L1).lineColour = colour::Blue;
      } else {
        // A sine adds nothing once its own duration is over: with durations of 60 and 120, the sum
        // at 90 is the second course alone.
        SampleOver(c, 1000, std::max(s.TotDuurSinus, s.TotDuurSinus2), [&](double t) {
          return (t <= s.TotDuurSinus ? first(t) : 0.0) + (t <= s.TotDuurSinus2 ? second(t) : 0.0);
        });
        Ranges(g, 1.05 * c.LastX(), c.lo, c.hi);
        g.line(Line::L1).lineColour = colour::Black;
      }
      break;
    }
    case kCourseHydrocarbon:
    case kCourseModifiedHydrocarbon: {
      const bool eurocode = b.TEMPVERLOOP == kCourseHydrocarbon;
      const double rise = eurocode ? 1080.0 : 1280.0;
      SampleOver(c, 100, eurocode ? b.EuroCodeDuur : b.DuurGemodificeerdeKromme,
                 [&](double t) { return HydrocarbonCurve(T0, rise, t); });
      c.Close(c.LastX(), T0);
      Ranges(g, 1.05 * c.LastX(), c.lo, c.hi);
      break;
    }
    case kCourseRabtZtv: {
      if (!rabtShown) break;
      // A side without an entry in Train counts as not being a train, which keeps the index within
      // the list.
      const bool train = side < static_cast<int>(m.RabtZtvTimes.Train.size()) && m.RabtZtvTimes.Train[side];
      const double t2 = train ? 60.0 : 30.0, t3 = train ? 170.0 : 140.0;
      // The four points are fixed and do not use T0. Cooling takes 110 minutes either way: from 60
      // to 170 for a train, from 30 to 140 otherwise.
      c.Sample(0, 15);
      c.Sample(5, 1200);
      c.Sample(t2, 1200);
      c.Sample(t3, 15);
      Ranges(g, 1.05 * t3, 15, 1200);
      break;
    }
    default:  // the constant course and unknown kinds: nothing
      break;
  }
  Hand(g, c);
}

void DrawRadiationCourse(GraphSetup& g, int side) {
  ProblemModel& m = Model();
  g.line(Line::L1).Clear();
  if (side < 0 || side >= static_cast<int>(m.BoundaryConditions.size())) return;
  const TTempRandvoorwaarden& b = m.BoundaryConditions[side];
  const bool radiationLoad = b.TypeRandvoorwaarde == kLoadRadiation || b.TypeRandvoorwaarde == kLoadBoth;
  Curve c;
  switch (b.VERLOOPSTRALING) {
    case kRadBlock: {
      if (!radiationLoad) break;
      const double Q = b.BlokvormigStralingsVerloop.Q, D = b.BlokvormigStralingsVerloop.Qduur;
      c.Sample(0, 0);
      c.Sample(0, Q);
      c.Sample(D, Q);
      c.Sample(D, 0);
      Ranges(g, 1.05 * D, 0, Q);
      break;
    }
    case kRadTable: {
      if (!radiationLoad) break;
      const WillekeurigStralingVerloopTyp& w = b.WillekeurigStralingVerloop;
      const int n = std::clamp(w.NPUNTENSTR, 0, kMaxTablePoints);
      if (n < 1) break;
      for (int i = 1; i <= n; ++i) c.Sample(w.XBRANDSTR[i], w.YBRANDSTR[i]);
      c.Close(w.XBRANDSTR[n], 0);
      Ranges(g, w.XBRANDSTR[n], c.lo, c.hi);
      break;
    }
    case kRadHalfSine: {
      const HalfSinusStralingsverloopTyp& h = b.HalfSinusStralingsverloop;
      // DUURSinusStraling is the length of one half wave, and the negative halves are cut to 0.
      // With 30 and a total of 90 the radiation peaks at 15, is 0 from 30 to 60 and peaks again at
      // 75.
      SampleOver(c, 150, h.TotDUURSinusStraling, [&](double t) {
        const double q = h.DUURSinusStraling > 0
                             ? h.StralingMaximum * std::sin(std::numbers::pi * t / h.DUURSinusStraling)
                             : 0.0;
        return std::max(q, 0.0);
      });
      Ranges(g, c.LastX(), c.lo, c.hi);
      break;
    }
    default:
      break;
  }
  Hand(g, c);
}

void DrawMaterialTable(GraphSetup& g, int kind, int layer) {
  ProblemModel& m = Model();
  g.line(Line::L1).Clear();
  std::vector<TablePair> pairs;
  // Only kinds 5 and 6 of a 3D model come from the category tables, where layer is a category
  // number; the other kinds read the layer tables even then.
  const bool category = m.Is3D && (kind == 5 || kind == 6);
  if (category) {
    const TData3D& d = m.Data3D;
    const TCategorieEigenschappen& table = kind == 5 ? d.Labda : d.SW;
    const std::vector<uint8_t>& counts = kind == 5 ? d.LabdaN : d.SWN;
    if (layer >= 1 && layer < static_cast<int>(table.size()) && layer < static_cast<int>(counts.size())) {
      // Entry 0 of a row is unused, so a row holds one pair fewer than its size. An empty row
      // gives -1 and the loop does not run.
      const int n = std::min<int>(counts[layer], static_cast<int>(table[layer].size()) - 1);
      for (int p = 1; p <= n; ++p) pairs.push_back(table[layer][p]);
    }
  } else {
    const LayerTable* table = nullptr;
    switch (kind) {
      case 5: table = &m.ConductivityTable; break;
      case 6: table = &m.HeatCapacityTable; break;
      case 7: table = &m.EModulusTable; break;
      case 10: table = &m.ExpansionTable; break;
      case 11: table = &m.StrengthTable; break;
      default: return;
    }
    if (layer >= 1 && layer <= kMaxLayers) {
      const int n = std::clamp(table->Count[layer], 0, kMaxTablePoints);
      for (int p = 1; p <= n; ++p) pairs.push_back(table->Point(layer, p));
    }
  }
  if (pairs.empty()) return;
  Curve c;
  for (const TablePair& p : pairs) c.Sample(p.T, p.V);
  // Conductivity and heat capacity start at their first temperature, the other tables at 0. The
  // ends come from the first and last pair, so the pairs are taken to be in order of temperature.
  const double from = (kind == 5 || kind == 6) ? pairs.front().T : 0.0;
  g.plot1.bottom.SetRange(std::min(from, pairs.back().T), std::max(from, pairs.back().T));
  g.plot1.left.SetRange(c.lo, c.hi);
  Hand(g, c);
}

}  // namespace kalorvisto
