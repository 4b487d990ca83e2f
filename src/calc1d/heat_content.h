#pragma once
// The heat a material holds per unit of mass, H(T) = ∫ c dT, of a specific
// heat table that is linear between its points and keeps its first and last
// value beyond them (as the table lookups extend it): quadratic between the
// points, linear beyond, and rising, since c > 0.
//
// The schemes solve a step with each node's specific heat at its step-start
// temperature. Where c has a sharp peak (the dehydration of gypsum) a node
// that crosses the peak within a step would take up none of the peak's heat
// at that c; read as heat, the solve's change c0·ΔT is what the node stores,
// and the temperature that holds it is found here. Both the 1D and the 3D
// schemes take it from this one table.
#include <cmath>
#include <vector>

namespace kalorvisto {

class HeatContent {
 public:
  HeatContent() = default;
  // The points T[0..n-1], V[0..n-1] of a table whose temperatures do not
  // fall (points of one temperature make a jump of c) and whose values are
  // positive; any other table keeps the steps' own temperatures (Advance
  // then changes nothing).
  HeatContent(const double* T, const double* V, int n);
  // The table of wa·c_a + wb·c_b (weights >= 0): the heat of a cell made of
  // two materials, each its share, such as the node on the face between
  // two layers.
  static HeatContent Sum(const HeatContent& a, double wa, const HeatContent& b, double wb);

  // Whether c is the same at every temperature (or the table is not one
  // this class takes): the steps' own temperatures stand.
  bool Constant() const { return constant_; }
  // The temperatures up to which c is its first value and from which it is
  // its last: a step within either stretch keeps its own temperature.
  double LevelBelow() const { return lowT_; }
  double LevelAbove() const { return highT_; }
  // The value of c at T.
  double Capacity(double T) const;
  // The heat content at T, 0 at the first point.
  double Content(double T) const;
  // The temperature of heat content h (the inverse of Content).
  double TemperatureOf(double h) const;

  // The temperature at which a node that starts a step at T0 with the
  // capacity c0 (c at T0, or a multiple of this table's scale) holds the
  // heat the scheme's solve gives it, c0·(T1 − T0), T1 the solve's
  // temperature. T1 itself, to the bit, where c is constant over the span
  // from T0 to T1. `coupling` (>= 0, in the units of c) is the part of the
  // node's own exchange over the step that the solve took at T1: ending at
  // T instead, the node takes coupling·(T1 − T) more, which the temperature
  // found holds as well (0 for a step whose fluxes are those of its start).
  // `hint` is the interval of T0 from the lookups (any value will do; it
  // only starts the search).
  double Advance(double T0, double c0, double T1, double coupling = 0.0, int hint = 0) const {
    if (constant_ || !(T1 != T0)) return T1;
    // Both on the level stretch at one end of the table: c is the end's value.
    if ((T0 <= lowT_ && T1 <= lowT_) || (T0 >= highT_ && T1 >= highT_)) return T1;
    // Both within the interval of the hint, as a step mostly stays: c is
    // linear there, and the heat's temperature the root of a quadratic.
    const int n = static_cast<int>(T_.size());
    if (hint >= 1 && hint < n) {
      const double lo = T_[hint - 1], hi = T_[hint];
      if (T0 >= lo && T0 <= hi && T1 >= lo && T1 <= hi) {
        const double s = slope_[hint];
        if (s == 0.0) return T1;
        const double end = T0 + QuadraticStep(V_[hint - 1] + s * (T0 - lo) + coupling, s, (c0 + coupling) * (T1 - T0));
        if (end >= lo && end <= hi) return end;
      }
    }
    return AdvanceWithin(T0, c0, T1, coupling, hint);
  }
  // The x >= 0 of s/2·x² + c·x = d (c > 0 the capacity at x = 0, d of either
  // sign), in the form that loses nothing where s·d is small against c².
  static double QuadraticStep(double c, double s, double d) {
    const double disc = c * c + 2.0 * s * d;
    return 2.0 * d / (c + std::sqrt(disc > 0.0 ? disc : 0.0));
  }

 private:
  double AdvanceWithin(double T0, double c0, double T1, double e, int hint) const;
  // The temperature at which H(T) + e·T is g.
  double Inverse(double g, double e) const;
  // The region of T: 0 at or below the first point, n at or above the last,
  // else the interval k (points k-1 and k, 0-based) with T_(k-1) < T < T_k
  // or T on one of its ends.
  int RegionOf(double T, int hint) const;
  double RegionContent(int k, double T) const;

  bool usable_ = false;   // made from a table it takes
  bool constant_ = true;  // c the same everywhere, or not usable: Advance changes nothing
  // c is its first value up to lowT_ and its last from highT_ on (the
  // first and last points, or beyond them where the table starts or ends
  // level).
  double lowT_ = 0, highT_ = 0;
  std::vector<double> T_, V_, slope_, H_;  // points; slope_[k] of interval k (0 for a jump), H_ at the points
};

}  // namespace kalorvisto
