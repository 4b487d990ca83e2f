/*
 * Builds a temperature curve over time for a fire of duration d, cut off at d, and writes it with
 * its point count into r. The cooling and plain variants fill separate tables, but both set
 * QDuurTan.
 */
#include "shell/rws_tables.h"

namespace kalorvisto {

RwsBuildResult BuildRwsTables(TTempRandvoorwaarden& r, double d, bool withCooling) {
  // The negated test also refuses NaN, and r is still untouched here.
  if (!(d > 0.0)) return RwsBuildResult::Refused;
  RwsBuildResult result = RwsBuildResult::Built;
  if (d > MaxFireDuration) {
    d = MaxFireDuration;
    result = RwsBuildResult::Clamped;
  }
  RWSBrandkrommeTyp& w = r.RWSBrandkromme;
  w.QDuurTan = d;
  const double t0 = r.TEMPTNUL;
  const double px[9] = {0, 0, 3, 5, 10, 30, 60, 90, 120};
  const double py[9] = {0, t0, 890, 1140, 1200, 1300, 1350, 1300, 1200};
  // The temperature at the cut and the first point it replaces.
  double cut = 1200.0;
  int first = 9;
  if (d < 120.0) {
    for (int i = 1; i <= 7; ++i) {
      if (px[i] <= d && d <= px[i + 1]) {
        // Linear interpolation: d = 20 lies between 10 and 30, giving 1200 + 100 * 10 / 20 = 1250
        // and first = 5, so points 5 to 9 all become (20, 1250).
        cut = py[i] + (py[i + 1] - py[i]) * (d - px[i]) / (px[i + 1] - px[i]);
        first = i + 1;
        break;
      }
    }
  }
  XYBEL& x = withCooling ? w.XBRANDLTanInclAfkoeling : w.XBRANDLTan;
  XYBEL& y = withCooling ? w.YBRANDLTanInclAfkoeling : w.YBRANDLTan;
  for (int p = 1; p <= 8; ++p) {
    x[p] = px[p];
    y[p] = py[p];
  }
  if (d >= 120.0) {
    x[9] = d;
    y[9] = 1200.0;
  } else {
    for (int p = first; p <= 9; ++p) {
      x[p] = d;
      y[p] = cut;
    }
  }
  if (withCooling) {
    w.NPUNTENLTanInclAfkoeling = 13;
    // Times are offsets from d: for d = 120 the first tail point is (130, 600).
    const double tail[4][2] = {{10, 600}, {30, 300}, {90, 150}, {91, t0}};
    for (int k = 0; k < 4; ++k) {
      x[10 + k] = d + tail[k][0];
      y[10 + k] = tail[k][1];
    }
  } else {
    w.NPUNTENLTan = 10;
    if (d >= 120.0) {
      x[10] = d + 1.0;
    } else {
      x[10] = MaxFireDuration + 1.0;
    }
    y[10] = t0;
  }
  return result;
}

}  // namespace kalorvisto
