/*
 * Evaluates the gas temperature and the incident radiation that load one side of a problem, at a
 * single time or at both ends of a time step. Course times are entered in minutes and evaluated in
 * seconds. A caller first collects the turns of a side's courses, has them filtered and sorted
 * into landing times, and then steps so that no turn lies inside a step. Values, turns and bounds
 * each branch on the same course type, so a new or changed course needs all of them kept in line,
 * and they must be asked with the same options. The bounds on the temperatures also serve the
 * check that refuses a run below absolute zero.
 */
#include "calc1d/boundary_course.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "shell/temperature_bound.h"

namespace kalorvisto {
namespace {

// The rise above the start temperature; t is in seconds, the exponents per minute. At t = 0 the
// factors give 1 - 0.325 - 0.675 = 0, so the course starts without a jump, and it approaches
// `level` from below.
double Hydrocarbon(double level, double t) {
  return level * (1.0 - 0.325 * std::exp(-0.167 * t / 60.0) - 0.675 * std::exp(-2.5 * t / 60.0));
}

// `amplitude` is the distance from trough to crest, hence the half; `period` is in minutes. With
// mean 20, amplitude 10 and period 60 the crest of 25 comes at t = 900 s.
double SineComponent(double mean, double amplitude, double period, double t) {
  return mean + 0.5 * amplitude * std::sin(2.0 * std::numbers::pi * t / (60.0 * period));
}

// The courses below take two times: `piece`, which decides which part of a
// course holds (before or after its end, which table segment, which sines
// still run), and t, at which that part's formula is evaluated. A course at
// a time takes both the same. A step of the time loop, which never holds a
// turn of a course inside it, takes the part that holds its middle at both
// its ends: so the step before a jump ends at the value before it and the
// step after starts at the value after it.
double SineCourse(const SinusvormigTempVerloopTyp& s, double t, double piece, bool doubleSine) {
  const bool first = piece <= s.TotDuurSinus * 60.0;
  if (!doubleSine) {
    // A single sine falls back to its own mean when its duration is over, not to TEMPTNUL.
    return first ? SineComponent(s.TempGemSinus, s.TempAmplSinus, s.DUURSinus, t) : s.TempGemSinus;
  }
  const bool second = piece <= s.TotDuurSinus2 * 60.0;
  // With two sines the first mean holds once both have ended. While only one still runs, the other
  // adds nothing, not even its mean, so the sum jumps by more than the swing when one of them
  // stops.
  if (!first && !second) return s.TempGemSinus;
  double v = 0.0;
  if (first) v += SineComponent(s.TempGemSinus, s.TempAmplSinus, s.DUURSinus, t);
  if (second) v += SineComponent(s.TempGemSinus2, s.TempAmplSinus2, s.DUURSinus2, t);
  return v;
}

// InterpolateCourseTable with the segment chosen by `piece`.
bool InterpolateCourseTablePiece(const XYBEL& x, const XYBEL& y, int n, double t, double piece, double& value) {
  // Points are numbered from 1, so the segments run from i to i + 1 with i below n. When no
  // segment holds `piece`, `value` is left as it was, and callers set their fallback in it
  // beforehand.
  bool found = false;
  if (n > kMaxTablePoints) n = kMaxTablePoints;
  for (int i = 1; i < n; ++i) {
    // Two points at the same time form a jump, not a segment; passing over them also avoids a
    // division by zero in the slope.
    if (x[i] == x[i + 1]) continue;
    // Both ends belong to a segment and the search goes on after a hit, so at a shared point the
    // later segment wins: at the very time of a jump the value after it is given.
    if (x[i] * 60.0 <= piece && piece <= x[i + 1] * 60.0) {
      // The slope is per minute. Points (0, 20) and (10, 120) give s = 10, and at t = 300 s the
      // value is 10 * 5 + 20 = 70.
      const double s = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
      value = s * t / 60.0 + (y[i] - s * x[i]);
      found = true;
    }
  }
  return found;
}

// Before the first table point the course defines nothing and `keep` is returned; without points,
// or past its end, it is TEMPTNUL.
double RwsCourse(const TTempRandvoorwaarden& r, double t, double piece, double keep, bool withoutCooling) {
  const RWSBrandkrommeTyp& w = r.RWSBrandkromme;
  const bool cooling = w.InclAfkoelfase && !withoutCooling;
  const XYBEL& x = cooling ? w.XBRANDLTanInclAfkoeling : w.XBRANDLTan;
  const XYBEL& y = cooling ? w.YBRANDLTanInclAfkoeling : w.YBRANDLTan;
  int n = cooling ? w.NPUNTENLTanInclAfkoeling : w.NPUNTENLTan;
  if (n < 1) return r.TEMPTNUL;
  if (n > kMaxTablePoints) n = kMaxTablePoints;
  // The cooling phase lengthens the course by 90 minutes beyond the entered duration.
  const double end = cooling ? (w.QDuurTan + 90.0) * 60.0 : w.QDuurTan * 60.0;
  // Whichever comes first ends the course, the last table point or the duration. GasCourseSpan
  // works out the same moment and has to change along with this test.
  if (piece > x[n] * 60.0 || piece > end) return r.TEMPTNUL;
  double v = keep;
  InterpolateCourseTablePiece(x, y, n, t, piece, v);
  return v;
}

// Unlike the RWS table, this one holds its first value before its first point and its last value
// after its last point; only an empty table gives `keep`.
double ArbitraryCourse(const WillekeurigTempVerloopTyp& w, double t, double piece, double keep) {
  int n = w.NPUNTENL;
  if (n < 1) return keep;
  if (n > kMaxTablePoints) n = kMaxTablePoints;
  if (piece < w.XBRANDL[1] * 60.0) return w.YBRANDL[1];
  if (piece > w.XBRANDL[n] * 60.0) return w.YBRANDL[n];
  // Stands when no segment is found, as in a table of a single point.
  double v = w.YBRANDL[n];
  InterpolateCourseTablePiece(w.XBRANDL, w.YBRANDL, n, t, piece, v);
  return v;
}

// Rises in a line from 0, not from TEMPTNUL, to 1200 at t1, holds until t2 and falls to 15 at t3.
// With times of 10, 20 and 40 minutes, t = 30 minutes gives 1200 - 1185 * 10 / 20 = 607.5. The
// strict comparisons keep a t1 of 0 or a t3 equal to t2 from being divided by.
double RabtZtvPiece(double t1, double t2, double t3, double t, double piece) {
  if (piece < t1 * 60.0) return 1200.0 * t / (t1 * 60.0);
  if (piece < t2 * 60.0) return 1200.0;
  if (piece < t3 * 60.0) return 1200.0 - 1185.0 * (t - t2 * 60.0) / ((t3 - t2) * 60.0);
  return 15.0;
}

// `keep` comes back only where a course has no value of its own: outside the points of a table, or
// without RABT times for the side.
double GasTemperaturePiece(const TTempRandvoorwaarden& r, int rabtIndex, double t, double piece, double keep,
                           const BoundaryCourseOptions& options) {
  switch (r.TEMPVERLOOP) {
    case kCourseBlock:
      // The end of the duration still belongs to the course, here and in the fire curves below;
      // the drop to TEMPTNUL comes just after it.
      return piece <= r.BlokvormigTempVerloop.Qduur * 60.0 ? r.LUCHTTEMP : r.TEMPTNUL;
    case kCourseISO834:
      // The factor is 345 / ln 10, which turns the standard curve's base-10 logarithm into the
      // natural one. At 30 minutes the rise is 149.83 * ln 241, about 822 degrees.
      return piece <= r.IsoQDUUR * 60.0 ? r.TEMPTNUL + 149.8315963 * std::log(8.0 * t / 60.0 + 1.0) : r.TEMPTNUL;
    case kCourseRWS:
      return RwsCourse(r, t, piece, keep, options.rwsWithoutCooling);
    case kCourseTable:
      return ArbitraryCourse(r.WillekeurigTempVerloop, t, piece, keep);
    case kCourseSine:
      return SineCourse(r.SinusvormigTempVerloop, t, piece, options.doubleSine);
    case kCourseHydrocarbon:
      return piece <= r.EuroCodeDuur * 60.0 ? r.TEMPTNUL + Hydrocarbon(1080.0, t) : r.TEMPTNUL;
    case kCourseModifiedHydrocarbon:
      return piece <= r.DuurGemodificeerdeKromme * 60.0 ? r.TEMPTNUL + Hydrocarbon(1280.0, t) : r.TEMPTNUL;
    case kCourseConstant:
      return r.ConstanteTemp;
    case kCourseRabtZtv: {
      const RabtZtvTimesTyp& z = options.rabtZtvTimes;
      if (rabtIndex < 0 || rabtIndex >= static_cast<int>(z.T1.size())) return keep;
      return RabtZtvPiece(z.T1[rabtIndex], z.T2[rabtIndex], z.T3[rabtIndex], t, piece);
    }
    default:
      // No course chosen (the right side of a new problem): the side stays at
      // its start temperature.
      return r.TEMPTNUL;
  }
}

// The inputs are multiplied by 1000 here, and absorption is left to the caller. Outside its
// duration or table a course gives 0, never an earlier value.
double IncidentRadiationPiece(const TTempRandvoorwaarden& r, double t, double piece) {
  switch (r.VERLOOPSTRALING) {
    case kRadBlock:
      return piece <= r.BlokvormigStralingsVerloop.Qduur * 60.0 ? r.BlokvormigStralingsVerloop.Q * 1000.0 : 0.0;
    case kRadTable: {
      const WillekeurigStralingVerloopTyp& w = r.WillekeurigStralingVerloop;
      int n = std::min(w.NPUNTENSTR, kMaxTablePoints);
      // The count is tested first, so that x[n] is not read for an empty table.
      if (n < 1 || piece > w.XBRANDSTR[n] * 60.0 || piece < w.XBRANDSTR[1] * 60.0) return 0.0;
      double v = 0.0;
      InterpolateCourseTablePiece(w.XBRANDSTR, w.YBRANDSTR, n, t, piece, v);
      return v * 1000.0;
    }
    case kRadHalfSine: {
      const HalfSinusStralingsverloopTyp& h = r.HalfSinusStralingsverloop;
      if (piece > h.TotDUURSinusStraling * 60.0) return 0.0;
      const double v = std::sin(std::numbers::pi * t / (h.DUURSinusStraling * 60.0)) * h.StralingMaximum * 1000.0;
      // The negative halves of the sine are cut to zero, so a total longer than one half wave
      // gives pulses with pauses: a half wave of 30 minutes and a total of 120 radiate from 0 to
      // 30 and from 60 to 90.
      return v > 0.0 ? v : 0.0;
    }
    default:
      return 0.0;
  }
}

}  // namespace

BoundaryCourseOptions CourseOptions1D(const ProblemModel& m) {
  BoundaryCourseOptions o;
  o.doubleSine = m.DoubleSine;
  o.rabtZtvTimes = m.RabtZtvTimes;
  return o;
}

// The 3D options differ from the 1D ones only in this: the RWS curve uses its table without
// cooling, even where the model includes the cooling phase.
BoundaryCourseOptions CourseOptions3D(const ProblemModel& m) {
  BoundaryCourseOptions o = CourseOptions1D(m);
  o.rwsWithoutCooling = true;
  return o;
}

// Chooses the segment by the evaluation time itself, so at a jump the value after it results.
// False leaves `value` unchanged.
bool InterpolateCourseTable(const XYBEL& x, const XYBEL& y, int n, double t, double& value) {
  return InterpolateCourseTablePiece(x, y, n, t, t, value);
}

double RabtZtvTemperature(double t1, double t2, double t3, double t) { return RabtZtvPiece(t1, t2, t3, t, t); }

// At a single time the part that holds is chosen by that same time, so a course asked exactly at
// its end gives the value before its drop.
double CourseGasTemperature(const TTempRandvoorwaarden& r, int rabtIndex, double t, double keep,
                            const BoundaryCourseOptions& options) {
  return GasTemperaturePiece(r, rabtIndex, t, t, keep, options);
}

double CourseIncidentRadiation(const TTempRandvoorwaarden& r, double t) { return IncidentRadiationPiece(r, t, t); }

// The step must not have a turn inside it, or one part's formula would be used across the turn.
// For a block that ends at 1800 s, the step from 1740 to 1800 has its middle at 1770 and gets
// LUCHTTEMP at both ends; the step from 1800 to 1860 gets TEMPTNUL at both.
CourseEnds StepGasTemperatures(const TTempRandvoorwaarden& r, int rabtIndex, double start, double end, double keep,
                               const BoundaryCourseOptions& options) {
  const double piece = 0.5 * (start + end);
  return {GasTemperaturePiece(r, rabtIndex, start, piece, keep, options),
          GasTemperaturePiece(r, rabtIndex, end, piece, keep, options)};
}

CourseEnds StepIncidentRadiation(const TTempRandvoorwaarden& r, double start, double end) {
  const double piece = 0.5 * (start + end);
  return {IncidentRadiationPiece(r, start, piece), IncidentRadiationPiece(r, end, piece)};
}

// Writes only the outputs that the load type uses and leaves the other untouched. `airTemperature`
// is read as well: its old value is the `keep` of the course, so the caller must have set it.
void EvaluateBoundaryCourse(const TTempRandvoorwaarden& r, int rabtIndex, double absorption, double t,
                            double& airTemperature, double& radiationFlux,
                            const BoundaryCourseOptions& options) {
  const int type = r.TypeRandvoorwaarde;
  if (type == kLoadRadiation || type == kLoadBoth) radiationFlux = CourseIncidentRadiation(r, t) * absorption;
  if (type == kLoadGas || type == kLoadBoth)
    airTemperature = CourseGasTemperature(r, rabtIndex, t, airTemperature, options);
}

// `side` picks the boundary condition, the emissivity used as absorption (0 is left) and the
// side's entry in the RABT times; it is not checked against the number of sides.
void EvaluateBoundaryCourse(const ProblemModel& m, int side, double t, double& airTemperature,
                            double& radiationFlux) {
  const double absorption = side == 0 ? m.SurfaceEmissivityLeft : m.SurfaceEmissivityRight;
  EvaluateBoundaryCourse(m.BoundaryConditions[side], side, absorption, t, airTemperature, radiationFlux,
                         CourseOptions1D(m));
}

namespace {

// Where a course that stops with a jump ends [s]; after it the value is
// TEMPTNUL.
struct OnSpan {
  double end = std::numeric_limits<double>::quiet_NaN();  // NaN: no such course
};

// The block and the fire curves stop at their durations.
OnSpan GasCourseSpan(const TTempRandvoorwaarden& r, const BoundaryCourseOptions& options) {
  OnSpan span;
  switch (r.TEMPVERLOOP) {
    case kCourseBlock: span.end = r.BlokvormigTempVerloop.Qduur * 60.0; break;
    case kCourseISO834: span.end = r.IsoQDUUR * 60.0; break;
    case kCourseHydrocarbon: span.end = r.EuroCodeDuur * 60.0; break;
    case kCourseModifiedHydrocarbon: span.end = r.DuurGemodificeerdeKromme * 60.0; break;
    case kCourseRWS: {
      const RWSBrandkrommeTyp& w = r.RWSBrandkromme;
      const bool cooling = w.InclAfkoelfase && !options.rwsWithoutCooling;
      const int n = std::min(cooling ? w.NPUNTENLTanInclAfkoeling : w.NPUNTENLTan, kMaxTablePoints);
      // Without points the RWS course is TEMPTNUL throughout, so there is no jump to report.
      if (n < 1) break;
      const double last = (cooling ? w.XBRANDLTanInclAfkoeling[n] : w.XBRANDLTan[n]) * 60.0;
      // With a last point at 120 minutes and a duration of 60 without cooling, the span ends at
      // 3600 s.
      span.end = std::min(last, cooling ? (w.QDuurTan + 90.0) * 60.0 : w.QDuurTan * 60.0);
      break;
    }
    default: break;
  }
  return span;
}

}  // namespace

namespace {

// `floor` is the least that can come back, and the result for a table without points.
double HighestPoint(const XYBEL& y, int n, double floor) {
  n = std::min(n, kMaxTablePoints);
  double top = floor;
  for (int p = 1; p <= n; ++p) top = std::max(top, y[p]);
  return top;
}

}  // namespace

// The times [s] at which the course jumps or bends and a step has to end. They come unsorted, may
// repeat (a table's last point and the span's end) and may lie outside the run; LandingTimes puts
// that right.
std::vector<double> GasCourseTurns(const TTempRandvoorwaarden& r, int rabtIndex, const BoundaryCourseOptions& options) {
  std::vector<double> turns;
  auto points = [&](const XYBEL& x, int n) {
    for (int p = 1; p <= std::min(n, kMaxTablePoints); ++p) turns.push_back(x[p] * 60.0);
  };
  const OnSpan span = GasCourseSpan(r, options);
  if (!std::isnan(span.end)) turns.push_back(span.end);
  switch (r.TEMPVERLOOP) {
    case kCourseRWS: {
      const RWSBrandkrommeTyp& w = r.RWSBrandkromme;
      const bool cooling = w.InclAfkoelfase && !options.rwsWithoutCooling;
      if (cooling) points(w.XBRANDLTanInclAfkoeling, w.NPUNTENLTanInclAfkoeling);
      else points(w.XBRANDLTan, w.NPUNTENLTan);
      break;
    }
    case kCourseTable:
      points(r.WillekeurigTempVerloop.XBRANDL, r.WillekeurigTempVerloop.NPUNTENL);
      break;
    case kCourseSine:
      turns.push_back(r.SinusvormigTempVerloop.TotDuurSinus * 60.0);
      if (options.doubleSine) turns.push_back(r.SinusvormigTempVerloop.TotDuurSinus2 * 60.0);
      break;
    case kCourseRabtZtv: {
      const RabtZtvTimesTyp& z = options.rabtZtvTimes;
      // The same range test as in the evaluation: a side without times of its own has no turns.
      if (rabtIndex >= 0 && rabtIndex < static_cast<int>(z.T1.size()))
        for (double minutes : {z.T1[rabtIndex], z.T2[rabtIndex], z.T3[rabtIndex]}) turns.push_back(minutes * 60.0);
      break;
    }
    default: break;
  }
  return turns;
}

std::vector<double> RadiationCourseTurns(const TTempRandvoorwaarden& r) {
  std::vector<double> turns;
  switch (r.VERLOOPSTRALING) {
    case kRadBlock: turns.push_back(r.BlokvormigStralingsVerloop.Qduur * 60.0); break;
    case kRadTable: {
      const WillekeurigStralingVerloopTyp& w = r.WillekeurigStralingVerloop;
      for (int p = 1; p <= std::min(w.NPUNTENSTR, kMaxTablePoints); ++p) turns.push_back(w.XBRANDSTR[p] * 60.0);
      break;
    }
    case kRadHalfSine: turns.push_back(r.HalfSinusStralingsverloop.TotDUURSinusStraling * 60.0); break;
    default: break;
  }
  return turns;
}

// Only the courses that the load type uses add turns, so a course that is filled in but not in use
// does not force extra steps.
std::vector<double> LoadCourseTurns(const TTempRandvoorwaarden& r, int rabtIndex, const BoundaryCourseOptions& options) {
  std::vector<double> turns;
  const int type = r.TypeRandvoorwaarde;
  if (type == kLoadGas || type == kLoadBoth) turns = GasCourseTurns(r, rabtIndex, options);
  if (type == kLoadRadiation || type == kLoadBoth) {
    const std::vector<double> radiation = RadiationCourseTurns(r);
    turns.insert(turns.end(), radiation.begin(), radiation.end());
  }
  return turns;
}

// Time 0 is dropped because the run starts there, while `end` itself is kept. With an end of 7200,
// the times 3600, 0, 1800, 3600 and 9000 become 1800 and 3600.
std::vector<double> LandingTimes(std::vector<double> times, double end) {
  std::vector<double> kept;
  for (const double t : times)
    if (t > 0.0 && t <= end && std::isfinite(t)) kept.push_back(t);
  // Sorting comes first because unique removes only neighbours that are equal. NaN has been
  // filtered out above, as it would break the ordering.
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  return kept;
}

// An upper bound, not always a value the run reaches: only the rising curves take `tEnd` into
// account, the others count their whole table or full swing.
double HighestCourseGasTemperature(const TTempRandvoorwaarden& r, int rabtIndex, double tEnd,
                                   const BoundaryCourseOptions& options) {
  // Every course gives its start temperature where it ends or defines
  // nothing, and a side starts a run with it.
  const double t0 = r.TEMPTNUL;
  // A curve that rises as long as it lasts: its value where it ends or
  // where the run does, whichever comes first.
  auto rising = [&](double minutes) {
    // The inner max keeps the upper limit from falling below the lower one, which clamp requires.
    // A curve of 60 minutes in a run of 1800 s is evaluated at 1800 s.
    const double last = std::clamp(minutes * 60.0, 0.0, std::max(tEnd, 0.0));
    return std::max(t0, CourseGasTemperature(r, rabtIndex, last, t0, options));
  };
  switch (r.TEMPVERLOOP) {
    case kCourseBlock:
      return std::max(r.LUCHTTEMP, t0);
    case kCourseISO834:
      return rising(r.IsoQDUUR);
    case kCourseRWS: {
      const RWSBrandkrommeTyp& w = r.RWSBrandkromme;
      return w.InclAfkoelfase && !options.rwsWithoutCooling
                 ? HighestPoint(w.YBRANDLTanInclAfkoeling, w.NPUNTENLTanInclAfkoeling, t0)
                 : HighestPoint(w.YBRANDLTan, w.NPUNTENLTan, t0);
    }
    case kCourseTable:
      return HighestPoint(r.WillekeurigTempVerloop.YBRANDL, r.WillekeurigTempVerloop.NPUNTENL, t0);
    case kCourseSine: {
      const SinusvormigTempVerloopTyp& s = r.SinusvormigTempVerloop;
      // The absolute value keeps the crest above the mean when the amplitude is entered as
      // negative.
      const double first = s.TempGemSinus + 0.5 * std::fabs(s.TempAmplSinus);
      double top = std::max({t0, s.TempGemSinus, first});
      if (options.doubleSine) {
        const double second = s.TempGemSinus2 + 0.5 * std::fabs(s.TempAmplSinus2);
        // Each sine may run alone or both together, so all three crests count. With 100 and -30
        // the sum is 70, and the first alone is the highest.
        top = std::max({top, second, first + second});
      }
      return top;
    }
    case kCourseHydrocarbon:
      return rising(r.EuroCodeDuur);
    case kCourseModifiedHydrocarbon:
      return rising(r.DuurGemodificeerdeKromme);
    case kCourseConstant:
      return std::max(r.ConstanteTemp, t0);
    case kCourseRabtZtv: {
      // Without times of its own the course gives nothing but the start.
      const RabtZtvTimesTyp& z = options.rabtZtvTimes;
      if (rabtIndex < 0 || rabtIndex >= static_cast<int>(z.T1.size())) return t0;
      return std::max(1200.0, t0);
    }
    default:
      return t0;
  }
}

// The counterpart of the highest temperature, over the whole course whatever the length of the
// run, which is why it takes no end time.
double LowestCourseGasTemperature(const TTempRandvoorwaarden& r, const BoundaryCourseOptions& options) {
  const double t0 = r.TEMPTNUL;
  auto lowestPoint = [&](const XYBEL& y, int n) {
    n = std::min(n, kMaxTablePoints);
    double low = t0;
    for (int p = 1; p <= n; ++p) low = std::min(low, y[p]);
    return low;
  };
  switch (r.TEMPVERLOOP) {
    case kCourseBlock:
      return std::min(r.LUCHTTEMP, t0);
    case kCourseRWS: {
      const RWSBrandkrommeTyp& w = r.RWSBrandkromme;
      return w.InclAfkoelfase && !options.rwsWithoutCooling
                 ? lowestPoint(w.YBRANDLTanInclAfkoeling, w.NPUNTENLTanInclAfkoeling)
                 : lowestPoint(w.YBRANDLTan, w.NPUNTENLTan);
    }
    case kCourseTable:
      return lowestPoint(r.WillekeurigTempVerloop.YBRANDL, r.WillekeurigTempVerloop.NPUNTENL);
    case kCourseSine: {
      const SinusvormigTempVerloopTyp& s = r.SinusvormigTempVerloop;
      const double first = s.TempGemSinus - 0.5 * std::fabs(s.TempAmplSinus);
      double low = std::min({t0, s.TempGemSinus, first});
      if (options.doubleSine) {
        const double second = s.TempGemSinus2 - 0.5 * std::fabs(s.TempAmplSinus2);
        low = std::min({low, second, first + second});
      }
      return low;
    }
    case kCourseConstant:
      return std::min(r.ConstanteTemp, t0);
    case kCourseRabtZtv:
      // The RABT course starts from 0, which is below the 15 it ends at. The side's times are not
      // looked at, so 0 counts even without them.
      return std::min(0.0, t0);
    default:
      // ISO 834 and the hydrocarbon curves rise from TEMPTNUL.
      return t0;
  }
}

// Stops at the first temperature that is too low, reports it with the text for its place and
// returns false; the left side goes before the right, and the back radiation comes last.
bool TemperaturesAboveAbsoluteZero1D(const ProblemModel& m) {
  // A layer's start temperature below absolute zero stops the run at its
  // first step, with the divergence message that names the node.
  const BoundaryCourseOptions options = CourseOptions1D(m);
  bool radiation = false;
  for (int side = 0; side <= 1 && side < static_cast<int>(m.BoundaryConditions.size()); ++side) {
    const TTempRandvoorwaarden& r = m.BoundaryConditions[side];
    const int type = r.TypeRandvoorwaarde;
    radiation = radiation || type == kLoadRadiation || type == kLoadBoth;
    // A side with a directly imposed temperature uses its gas course too, whatever its load type,
    // so it is checked as well.
    const bool gas = type == kLoadGas || type == kLoadBoth || r.DirectOpgelegdeTemp;
    if (gas && BelowAbsoluteZero(LowestCourseGasTemperature(r, options))) {
      RefuseRunBelowAbsoluteZero(side == 0 ? kTxtBelowZeroLeftSide : kTxtBelowZeroRightSide);
      return false;
    }
  }
  // The back radiation temperature matters only when the option is on and at least one side has a
  // radiation load, which is why the loop gathers `radiation` over both sides.
  if (radiation && m.BackRadiation && BelowAbsoluteZero(m.BackRadiationTemperature)) {
    RefuseRunBelowAbsoluteZero(kTxtBelowZeroBackRadiation);
    return false;
  }
  return true;
}

// Never below 0, and scaled by 1000 like the course itself. It covers the whole course and leaves
// out the absorption.
double HighestCourseIncidentRadiation(const TTempRandvoorwaarden& r) {
  switch (r.VERLOOPSTRALING) {
    case kRadBlock:
      return std::max(0.0, r.BlokvormigStralingsVerloop.Q * 1000.0);
    case kRadTable:
      return HighestPoint(r.WillekeurigStralingVerloop.YBRANDSTR, r.WillekeurigStralingVerloop.NPUNTENSTR, 0.0) *
             1000.0;
    case kRadHalfSine:
      return std::max(0.0, r.HalfSinusStralingsverloop.StralingMaximum * 1000.0);
    default:
      return 0.0;
  }
}

// Works on the times of the global model; the overload below takes any set of times.
void SetRabtZtvTimes(int index, bool train) { SetRabtZtvTimes(Model().RabtZtvTimes, index, train); }

void SetRabtZtvTimes(RabtZtvTimesTyp& z, int index, bool train) {
  // An index without an entry is ignored, so nothing is written outside the arrays.
  if (index < 0 || index >= static_cast<int>(z.T1.size())) return;
  const RabtZtvCourseTimes& c = train ? kRabtZtvTrain : kRabtZtvCar;
  // The flag and the three times are set together, so that `Train` keeps telling which set the
  // times were taken from.
  z.Train[index] = train;
  z.T1[index] = c.T1;
  z.T2[index] = c.T2;
  z.T3[index] = c.T3;
}

}  // namespace kalorvisto
