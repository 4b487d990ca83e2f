/*
 * Integrates a capacity that is piecewise linear in temperature into a heat content, and inverts
 * that to find the temperature a given amount of heat leads to. The constructor checks the points
 * and prepares slopes and running contents, which the other methods read. Regions are numbered 0
 * below the first point, k between points k-1 and k, and n from the last point on; outside the
 * points the end capacity holds. A rejected table leaves the arrays empty, and AdvanceWithin,
 * Inverse and RegionOf need them filled.
 */
#include "calc1d/heat_content.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalorvisto {

HeatContent::HeatContent(const double* T, const double* V, int n) {
  if (n < 1) return;
  bool usable = true;
  for (int k = 0; k < n && usable; ++k) {
    // A positive capacity makes the content rise strictly with temperature, which the inversion
    // depends on. Equal neighbouring temperatures are allowed and mean a jump of the capacity.
    usable = std::isfinite(T[k]) && std::isfinite(V[k]) && V[k] > 0.0;
    if (k > 0) usable = usable && T[k] >= T[k - 1];
  }
  if (!usable) return;
  usable_ = true;
  T_.assign(T, T + n);
  V_.assign(V, V + n);
  constant_ = std::all_of(V_.begin(), V_.end(), [&](double v) { return v == V_[0]; });
  // Finds where the constant stretches at both ends stop: values 900, 900, 1000, 1100, 1100 give
  // the second and the fourth temperature. When all values are equal, lowT_ becomes the last
  // temperature and highT_ the first.
  int first = 0, last = n - 1;
  while (first + 1 < n && V_[first + 1] == V_[0]) ++first;
  while (last > 0 && V_[last - 1] == V_[n - 1]) --last;
  lowT_ = T_[first];
  highT_ = T_[last];
  slope_.assign(n, 0.0);
  H_.assign(n, 0.0);
  for (int k = 1; k < n; ++k) {
    const double w = T_[k] - T_[k - 1];
    // Index k belongs to the interval that ends at point k. A jump has no width, so its slope
    // stays 0 and it adds no heat. From 100 to 200 °C with 900 rising to 1000 the slope is 1 and
    // the content grows by 95000.
    if (w > 0.0) slope_[k] = (V_[k] - V_[k - 1]) / w;
    H_[k] = H_[k - 1] + 0.5 * w * (V_[k - 1] + V_[k]);
  }
}

HeatContent HeatContent::Sum(const HeatContent& a, double wa, const HeatContent& b, double wb) {
  // A weight of zero or less leaves its table out, so that table may be unusable without spoiling
  // the sum.
  const bool useA = wa > 0.0, useB = wb > 0.0;
  // A table this class does not take leaves the cell's steps as they are.
  if ((!useA && !useB) || (useA && !a.usable_) || (useB && !b.usable_)) return HeatContent();
  std::vector<double> ts;
  if (useA) ts.insert(ts.end(), a.T_.begin(), a.T_.end());
  if (useB) ts.insert(ts.end(), b.T_.begin(), b.T_.end());
  std::sort(ts.begin(), ts.end());
  ts.erase(std::unique(ts.begin(), ts.end()), ts.end());
  // c just below and just above t: a jump of c where points share t.
  auto limit = [](const HeatContent& h, double t, bool above) {
    const auto range = std::equal_range(h.T_.begin(), h.T_.end(), t);
    // Of the points that share t, the first holds the value below the jump and the last the value
    // above it.
    if (range.first != range.second) return h.V_[(above ? range.second - 1 : range.first) - h.T_.begin()];
    return h.Capacity(t);
  };
  std::vector<double> T, V;
  for (const double t : ts) {
    const double below = (useA ? wa * limit(a, t, false) : 0.0) + (useB ? wb * limit(b, t, false) : 0.0);
    const double above = (useA ? wa * limit(a, t, true) : 0.0) + (useB ? wb * limit(b, t, true) : 0.0);
    T.push_back(t);
    V.push_back(below);
    // Duplicates were removed from ts above, so a jump has to be put back here as two points at
    // the same temperature.
    if (above != below) {
      T.push_back(t);
      V.push_back(above);
    }
  }
  return HeatContent(T.data(), V.data(), static_cast<int>(T.size()));
}

int HeatContent::RegionOf(double T, int hint) const {
  const int n = static_cast<int>(T_.size());
  if (T <= T_[0]) return 0;
  if (T >= T_[n - 1]) return n;
  // The hint only sets where the walk starts; a poor one costs steps, not correctness. The result
  // satisfies T_[k-1] < T <= T_[k], so a jump's empty interval is never returned.
  int k = std::clamp(hint, 1, n - 1);
  while (k > 1 && T <= T_[k - 1]) --k;
  while (T > T_[k]) ++k;
  return k;
}

double HeatContent::Capacity(double T) const {
  if (T_.empty()) return 0.0;
  const int n = static_cast<int>(T_.size());
  const int k = RegionOf(T, 1);
  if (k == 0) return V_[0];
  if (k == n) return V_[n - 1];
  return V_[k - 1] + slope_[k] * (T - T_[k - 1]);
}

double HeatContent::RegionContent(int k, double T) const {
  const int n = static_cast<int>(T_.size());
  // Content counts from the first point, so it is negative below it.
  if (k == 0) return V_[0] * (T - T_[0]);
  if (k == n) return H_[n - 1] + V_[n - 1] * (T - T_[n - 1]);
  const double x = T - T_[k - 1];
  return H_[k - 1] + x * (V_[k - 1] + 0.5 * slope_[k] * x);
}

double HeatContent::Content(double T) const {
  if (T_.empty()) return 0.0;
  return RegionContent(RegionOf(T, 1), T);
}

double HeatContent::TemperatureOf(double h) const { return T_.empty() ? std::nan("") : Inverse(h, 0.0); }

// Solves G(T) = H(T) + e·T = g for T. G must rise with T, which holds for e of zero or more.
double HeatContent::Inverse(double g, double e) const {
  const int n = static_cast<int>(T_.size());
  auto at = [&](int m) { return H_[m] + e * T_[m]; };  // G at point m
  if (g <= at(0)) return T_[0] + (g - at(0)) / (V_[0] + e);
  if (g >= at(n - 1)) return T_[n - 1] + (g - at(n - 1)) / (V_[n - 1] + e);
  // The interval k: G at point k-1 below g, at point k at or above it.
  int lo = 1, hi = n - 1;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (at(mid) < g) lo = mid + 1;
    else hi = mid;
  }
  const int k = lo;
  const double x = QuadraticStep(V_[k - 1] + e, slope_[k], g - at(k - 1));
  // The clamp keeps rounding in the root from carrying the result out of its interval.
  return std::clamp(T_[k - 1] + x, T_[k - 1], T_[k]);
}

double HeatContent::AdvanceWithin(double T0, double c0, double T1, double e, int hint) const {
  const int n = static_cast<int>(T_.size());
  const int k = RegionOf(T0, hint);
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double lo = k == 0 ? -inf : T_[k - 1], hi = k == n ? inf : T_[k];
  const double s = k == 0 || k == n ? 0.0 : slope_[k];
  // The heat behind the linear solve's step from T0 to T1 at fixed capacity c0, with e added. The
  // end temperature sought is the one at which H + e·T has grown by q. With capacity 910 at 110
  // °C, slope 1, e = 0 and T1 = 120, q is 9100 and the end is about 119.95.
  const double q = (c0 + e) * (T1 - T0);
  // c constant over the span: the solve's own temperature.
  if (s == 0.0 && T1 >= lo && T1 <= hi) return T1;
  if (s != 0.0) {
    const double cs = V_[k - 1] + s * (T0 - T_[k - 1]);
    const double end = T0 + QuadraticStep(cs + e, s, q);
    if (end >= lo && end <= hi) return end;
  }
  // The step leaves its region, so the whole table is searched for the same heat balance, across
  // however many points lie between.
  return Inverse(RegionContent(k, T0) + e * T0 + q, e);
}

}  // namespace kalorvisto
