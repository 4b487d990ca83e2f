#include "calc1d/reference_wall.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace kalorvisto::test {
namespace {

constexpr double kSigma = 5.67051e-8;
constexpr double kKelvin = 273.15;

double K4(double celsius) {
  const double k = celsius + kKelvin;
  return k * k * k * k;
}
double K3(double celsius) {
  const double k = celsius + kKelvin;
  return k * k * k;
}

// A table, linear between its points and constant beyond its ends, with its
// integral from the first point's temperature.
class Table {
 public:
  explicit Table(const std::vector<ReferencePoint>& points) {
    for (const ReferencePoint& p : points) {
      T_.push_back(p.T);
      V_.push_back(p.value);
    }
    if (T_.empty()) throw std::invalid_argument("empty table");
    for (std::size_t k = 1; k < T_.size(); ++k)
      if (!(T_[k] > T_[k - 1])) throw std::invalid_argument("table temperatures must rise");
    cumulative_.assign(T_.size(), 0.0);
    for (std::size_t k = 1; k < T_.size(); ++k)
      cumulative_[k] = cumulative_[k - 1] + 0.5 * (V_[k] + V_[k - 1]) * (T_[k] - T_[k - 1]);
  }
  // The value at T and the integral up to T.
  void At(double T, double& value, double& integral) const {
    if (T <= T_.front()) {
      value = V_.front();
      integral = V_.front() * (T - T_.front());
      return;
    }
    if (T >= T_.back()) {
      value = V_.back();
      integral = cumulative_.back() + V_.back() * (T - T_.back());
      return;
    }
    const std::size_t k = Segment(T);
    const double s = (V_[k + 1] - V_[k]) / (T_[k + 1] - T_[k]);
    const double u = T - T_[k];
    value = V_[k] + s * u;
    integral = cumulative_[k] + V_[k] * u + 0.5 * s * u * u;
  }

 private:
  std::size_t Segment(double T) const {
    if (T_.size() < 2) return 0;
    const auto it = std::upper_bound(T_.begin(), T_.end(), T);
    const std::size_t k = static_cast<std::size_t>(it - T_.begin());
    return std::clamp<std::size_t>(k == 0 ? 0 : k - 1, 0, T_.size() - 2);
  }
  std::vector<double> T_, V_, cumulative_;
};

struct Material {
  Table conductivity, specificHeat;
  double density;
};

// An interval between two neighbouring nodes.
struct Interval {
  int layer;
  double dx;
  bool cavity;
  double exchange;  // σ / (1/εl + 1/εr − 1) of a cavity
};

// The intervals of a layer of thickness d: `spacing` at both faces (or d
// over minIntervals where that is finer), growing by 3 % an interval
// towards the middle up to eight times that, symmetric about the middle.
std::vector<double> LayerSpacings(double d, double spacing, int minIntervals) {
  const double first = std::min(spacing, d / minIntervals);
  std::vector<double> half;
  double sum = 0.0, h = first;
  while (sum < 0.5 * d) {
    half.push_back(h);
    sum += h;
    h = std::min(1.03 * h, 8.0 * first);
  }
  // Scaled to fill half the layer exactly, and mirrored.
  const double scale = 0.5 * d / sum;
  std::vector<double> all;
  for (const double x : half) all.push_back(x * scale);
  for (auto it = half.rbegin(); it != half.rend(); ++it) all.push_back(*it * scale);
  return all;
}

}  // namespace

double Iso834(double t) { return 20.0 + 345.0 * std::log10(8.0 * t / 60.0 + 1.0); }

double Hydrocarbon(double t) {
  const double m = t / 60.0;
  return 20.0 + 1080.0 * (1.0 - 0.325 * std::exp(-0.167 * m) - 0.675 * std::exp(-2.5 * m));
}

ReferenceSolution::ReferenceSolution(const ReferenceWall& wall, double spacing, int minIntervals, double dt,
                                     const std::vector<double>& times) {
  std::vector<Material> materials;
  std::vector<Interval> intervals;
  double place = 0.0;
  x_.push_back(place);
  faces_.push_back(0);
  for (std::size_t l = 0; l < wall.layers.size(); ++l) {
    const ReferenceLayer& layer = wall.layers[l];
    materials.push_back(Material{Table(layer.conductivity.empty() ? std::vector<ReferencePoint>{{20, 0}} : layer.conductivity),
                                 Table(layer.specificHeat.empty() ? std::vector<ReferencePoint>{{20, 0}} : layer.specificHeat),
                                 layer.density});
    if (layer.cavity) {
      const double f = kSigma / (1.0 / layer.emissionLeft + 1.0 / layer.emissionRight - 1.0);
      intervals.push_back(Interval{static_cast<int>(l), layer.thickness, true, f});
      place += layer.thickness;
      x_.push_back(place);
      faces_.push_back(static_cast<int>(x_.size()) - 1);
      continue;
    }
    const double start = place;
    for (const double dx : LayerSpacings(layer.thickness, spacing, minIntervals)) {
      intervals.push_back(Interval{static_cast<int>(l), dx, false, 0.0});
      place += dx;
      x_.push_back(place);
    }
    // The far face where the layer puts it, whatever the sum's rounding.
    place = x_.back() = start + layer.thickness;
    faces_.push_back(static_cast<int>(x_.size()) - 1);
  }
  const int N = static_cast<int>(x_.size());
  // Each node's half cells: the material of the interval on its left and
  // on its right (−1: none, or a cavity) and their heat capacities per
  // unit of specific heat, ρ·dx/2.
  std::vector<int> left(N, -1), right(N, -1);
  std::vector<double> halfLeft(N, 0.0), halfRight(N, 0.0);
  for (int k = 0; k < N - 1; ++k) {
    if (intervals[k].cavity) continue;
    const int m = intervals[k].layer;
    right[k] = left[k + 1] = m;
    halfRight[k] = halfLeft[k + 1] = 0.5 * intervals[k].dx * materials[m].density;
  }
  // The nodes the water rule holds: every node of a water layer, its faces
  // included.
  std::vector<char> capped(N, 0), held(N, 0);
  for (int i = 0; i < N; ++i)
    for (const int m : {left[i], right[i]})
      if (m >= 0 && wall.layers[static_cast<std::size_t>(m)].water) capped[i] = 1;
  constexpr double kWaterCap = 100.0;
  // At the temperatures X: each node's heat content E and capacity C, and
  // the Kirchhoff potential Φ = ∫λ dT and conductivity of the materials on
  // its left and right.
  std::vector<double> E(N), C(N), phiLeft(N), phiRight(N), lamLeft(N), lamRight(N);
  auto evaluate = [&](const std::vector<double>& X) {
    for (int i = 0; i < N; ++i) {
      double cL = 0, hL = 0, lamL = 0, phiL = 0;
      if (left[i] >= 0) {
        materials[left[i]].specificHeat.At(X[i], cL, hL);
        materials[left[i]].conductivity.At(X[i], lamL, phiL);
      }
      double cR = cL, hR = hL, lamR = lamL, phiR = phiL;
      if (right[i] >= 0 && right[i] != left[i]) {
        materials[right[i]].specificHeat.At(X[i], cR, hR);
        materials[right[i]].conductivity.At(X[i], lamR, phiR);
      }
      E[i] = halfLeft[i] * hL + halfRight[i] * hR;
      C[i] = halfLeft[i] * cL + halfRight[i] * cR;
      lamLeft[i] = lamL;
      phiLeft[i] = phiL;
      lamRight[i] = lamR;
      phiRight[i] = phiR;
    }
  };
  std::vector<double> T(N, wall.start), X(N);
  std::vector<double> Enow(N), Eprev(N), Told = T;
  std::vector<double> r(N), a(N), b(N), c(N), delta(N), cp(N), dp(N), balance(N);
  evaluate(T);
  Enow = Eprev = E;
  highest_ = wall.start;
  double t = 0.0, lastStep = 0.0;
  bool first = true;
  for (const double until : times) {
    if (std::find(wall.jumps.begin(), wall.jumps.end(), t) != wall.jumps.end()) first = true;
    const int steps = std::max(1, static_cast<int>(std::ceil((until - t) / dt - 1e-9)));
    const double h = (until - t) / steps;
    for (int s = 0; s < steps; ++s) {
      const double tn = s + 1 == steps ? until : t + h;
      // BDF2 for a step h after one of lastStep: E' ≈ (c0·E − c1·En + c2·Ep) / h.
      double c0 = 1.0, c1 = 1.0, c2 = 0.0;
      if (!first) {
        const double w = h / lastStep;
        c0 = (1 + 2 * w) / (1 + w);
        c1 = 1 + w;
        c2 = w * w / (1 + w);
      }
      const double gasL = wall.left.gas(tn), gasR = wall.right.gas(tn);
      auto partnerOf = [tn](const ReferenceSide& side, double gas) {
        return side.surroundings ? side.surroundings(tn) : gas;
      };
      const double partnerL = partnerOf(wall.left, gasL), partnerR = partnerOf(wall.right, gasR);
      const double absorbedL = wall.left.absorbed ? wall.left.absorbed(tn) : 0.0;
      const double absorbedR = wall.right.absorbed ? wall.right.absorbed(tn) : 0.0;
      // First guess: the last change carried on; a water node at the cap
      // starts held.
      for (int i = 0; i < N; ++i) {
        X[i] = first ? T[i] : T[i] + (T[i] - Told[i]) * (h / lastStep);
        held[i] = capped[i] && T[i] >= kWaterCap - 1e-9;
        if (held[i]) X[i] = kWaterCap;
      }
      for (int pass = 0;; ++pass) {
        for (int iteration = 0;; ++iteration) {
          evaluate(X);
          for (int i = 0; i < N; ++i) {
            r[i] = (c0 * E[i] - c1 * Enow[i] + c2 * Eprev[i]) / h;
            b[i] = c0 * C[i] / h;
            a[i] = c[i] = 0.0;
          }
          for (int k = 0; k < N - 1; ++k) {
            const Interval& iv = intervals[k];
            double flux, dLeft, dRight;  // flux from node k to k + 1 and its derivatives
            if (iv.cavity) {
              flux = iv.exchange * (K4(X[k]) - K4(X[k + 1]));
              dLeft = 4 * iv.exchange * K3(X[k]);
              dRight = -4 * iv.exchange * K3(X[k + 1]);
            } else {
              flux = (phiRight[k] - phiLeft[k + 1]) / iv.dx;
              dLeft = lamRight[k] / iv.dx;
              dRight = -lamLeft[k + 1] / iv.dx;
            }
            r[k] += flux;
            b[k] += dLeft;
            c[k] += dRight;
            r[k + 1] -= flux;
            a[k + 1] -= dLeft;
            b[k + 1] -= dRight;
          }
          for (const bool leftSide : {true, false}) {
            const ReferenceSide& side = leftSide ? wall.left : wall.right;
            const int i = leftSide ? 0 : N - 1;
            const double gas = leftSide ? gasL : gasR;
            if (side.imposed) {
              // The surface's row becomes X = gas.
              r[i] = X[i] - gas;
              b[i] = 1.0;
              a[i] = c[i] = 0.0;
              continue;
            }
            const double partner = leftSide ? partnerL : partnerR;
            r[i] -= side.alpha * (gas - X[i]) + side.emissivity * kSigma * (K4(partner) - K4(X[i])) +
                    (leftSide ? absorbedL : absorbedR);
            b[i] += side.alpha + 4 * side.emissivity * kSigma * K3(X[i]);
          }
          // A held node's row becomes X = 100; its own balance says
          // whether the heat beyond is still taken away.
          for (int i = 0; i < N; ++i) {
            if (!held[i]) continue;
            balance[i] = r[i];
            r[i] = X[i] - kWaterCap;
            b[i] = 1.0;
            a[i] = c[i] = 0.0;
          }
          // Thomas algorithm for J·delta = −r.
          cp[0] = c[0] / b[0];
          dp[0] = -r[0] / b[0];
          for (int i = 1; i < N; ++i) {
            const double m = b[i] - a[i] * cp[i - 1];
            cp[i] = c[i] / m;
            dp[i] = (-r[i] - a[i] * dp[i - 1]) / m;
          }
          delta[N - 1] = dp[N - 1];
          for (int i = N - 2; i >= 0; --i) delta[i] = dp[i] - cp[i] * delta[i + 1];
          double largest = 0.0;
          for (int i = 0; i < N; ++i) {
            X[i] += delta[i];
            largest = std::max(largest, std::fabs(delta[i]));
          }
          if (largest < 1e-9) break;
          if (iteration == 50 || !std::isfinite(largest)) throw std::runtime_error("reference step does not converge");
        }
        // A free water node above the cap is held; a held one whose balance
        // asks for heat (balance > 0: it would cool) is let go.
        bool changed = false;
        for (int i = 0; i < N; ++i) {
          if (!capped[i]) continue;
          if (!held[i] && X[i] > kWaterCap + 1e-9) held[i] = 1, changed = true;
          else if (held[i] && balance[i] > 0.0) held[i] = 0, changed = true;
        }
        if (!changed) break;
        if (pass == 50) throw std::runtime_error("reference water nodes do not settle");
      }
      Told = T;
      T = X;
      evaluate(T);
      for (int i = 0; i < N; ++i) {
        Eprev[i] = Enow[i];
        Enow[i] = E[i];
        highest_ = std::max(highest_, T[i]);
      }
      lastStep = h;
      first = false;
      t = tn;
    }
    profiles_.push_back(T);
  }
}

double ReferenceSolution::At(int k, double x) const {
  const std::vector<double>& p = profiles_.at(static_cast<std::size_t>(k));
  if (x <= x_.front()) return p.front();
  if (x >= x_.back()) return p.back();
  const auto it = std::upper_bound(x_.begin(), x_.end(), x);
  const int j = static_cast<int>(it - x_.begin());
  if (x == x_[j - 1]) return p[j - 1];
  // A parabola through three nodes of the layer that holds x: the profile
  // bends within a layer and kinks at its faces.
  const auto face = std::lower_bound(faces_.begin(), faces_.end(), j);
  const int last = *face, first = *(face - 1);
  int a = j - 1;
  if (a + 2 > last) a = j - 2;
  if (a < first) {
    const double w = (x - x_[j - 1]) / (x_[j] - x_[j - 1]);
    return p[j - 1] + w * (p[j] - p[j - 1]);
  }
  double value = 0.0;
  for (int m = a; m < a + 3; ++m) {
    double basis = 1.0;
    for (int o = a; o < a + 3; ++o)
      if (o != m) basis *= (x - x_[o]) / (x_[m] - x_[o]);
    value += basis * p[m];
  }
  return value;
}

}  // namespace kalorvisto::test
