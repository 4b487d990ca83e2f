#include "calc1d/explicit_stability.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc1d/boundary_course.h"
#include "calc1d/calc1d.h"

namespace kalorvisto {
namespace {

int Points(const LayerTable& t, int layer) { return std::clamp(t.Count[layer], 1, kMaxTablePoints); }

bool Rising(const LayerTable& t, int layer) {
  const int n = Points(t, layer);
  for (int p = 1; p < n; ++p)
    if (!(t.Point(layer, p).T < t.Point(layer, p + 1).T)) return false;
  return true;
}

double Largest(const LayerTable& t, int layer) {
  double v = t.Point(layer, 1).V;
  for (int p = 2; p <= Points(t, layer); ++p) v = std::max(v, t.Point(layer, p).V);
  return v;
}

double Smallest(const LayerTable& t, int layer) {
  double v = t.Point(layer, 1).V;
  for (int p = 2; p <= Points(t, layer); ++p) v = std::min(v, t.Point(layer, p).V);
  return v;
}

double Kelvin(double celsius) { return std::max(0.0, celsius + KelvinOffset); }

// The heat transfer coefficient of side 0 or 1 at its highest: the transition
// where the air reaches the surface (not with radiation only, where the air
// takes the surface's temperature) and the radiation that depends on the
// surface temperature, with `radiation` = 4·σ·Tmax³.
double SideTransfer(const ProblemModel& m, int side, double radiation) {
  const TTempRandvoorwaarden& r = m.BoundaryConditions[side];
  const double eps = std::max(0.0, side == 0 ? m.SurfaceEmissivityLeft : m.SurfaceEmissivityRight);
  const double flameEps = std::max(0.0, side == 0 ? m.FlameEmissivityLeft : m.FlameEmissivityRight);
  const bool flame = side == 0 ? m.FlameRadiationLeft : m.FlameRadiationRight;
  const double alpha = std::max(0.0, r.Alfa);
  const int type = r.TypeRandvoorwaarde;
  if (type == kLoadRadiation || type == kLoadBoth) {
    const double back = m.BackRadiation ? eps * radiation : 0.0;
    return type == kLoadBoth ? alpha + back : back;
  }
  return alpha + (flame ? eps * flameEps * radiation : 0.0);
}

// The grey-body exchange factor of a cavity's faces, as the scheme takes it.
double CavityFactor(const ProblemModel& m, int layer) {
  const double el = m.CavityProperties.EmissionLeft[layer];
  const double er = m.CavityProperties.EmissionRight[layer];
  if (!(el > 0.0) || !(er > 0.0)) return 0.0;
  return StefanBoltzmann / (1.0 / el + 1.0 / er - 1.0);
}

// Whether layer l's mesh for `steps` steps keeps the limit; `dt` the step.
bool LayerStable(const ExplicitLayerBound& b, double d, double dt, double M) {
  if (!b.meshed || !(b.diffusivity > 0.0) || !(d > 0.0)) return true;
  const int n = LayerPlaceSteps(d, ExplicitSmallestPlaceStep(b, dt, M));
  const double dx = d / n;
  return dt * (b.diffusivity / (dx * dx) + b.transfer / (b.capacity * dx)) <= (1.0 + 1e-9) / M;
}

}  // namespace

double LargestCellDiffusivity(const LayerTable& lam, const LayerTable& cap, double rho, int l) {
  const double top = Largest(lam, l);
  if (!Rising(lam, l) || !Rising(cap, l)) return top / rho / Smallest(cap, l);
  auto at = [&](double T) {
    const double v = InterpolateLayerTable(lam, l, T);
    const double series = top + v > 0.0 ? 2.0 * top * v / (top + v) : 0.0;
    return series / rho / InterpolateLayerTable(cap, l, T);
  };
  std::vector<double> temperatures;
  for (const LayerTable* t : {&lam, &cap})
    for (int p = 1; p <= Points(*t, l); ++p) temperatures.push_back(t->Point(l, p).T);
  std::sort(temperatures.begin(), temperatures.end());
  double a = 0.0;
  for (std::size_t k = 0; k < temperatures.size(); ++k) {
    const double Ta = temperatures[k];
    a = std::max(a, at(Ta));
    if (k + 1 == temperatures.size() || !(temperatures[k + 1] > Ta)) continue;
    // Within the interval λ = λ0 + p·u and c = c0 + q·u, u = T − Ta; the
    // logarithm's derivative p·λmax/(λ·(λmax + λ)) − q/c vanishes where
    // q·p²·u² + 2·q·p·λ0·u + q·λ0·(λmax + λ0) − p·λmax·c0 = 0.
    const double width = temperatures[k + 1] - Ta;
    const double l0 = InterpolateLayerTable(lam, l, Ta), c0 = InterpolateLayerTable(cap, l, Ta);
    const double p = (InterpolateLayerTable(lam, l, Ta + width) - l0) / width;
    const double q = (InterpolateLayerTable(cap, l, Ta + width) - c0) / width;
    const double A = q * p * p, B = 2.0 * q * p * l0, C = q * l0 * (top + l0) - p * top * c0;
    if (A == 0.0) continue;  // one of the two constant: the value is monotone
    const double disc = B * B - 4.0 * A * C;
    if (!(disc >= 0.0)) continue;
    for (const double u : {(-B + std::sqrt(disc)) / (2.0 * A), (-B - std::sqrt(disc)) / (2.0 * A)})
      if (u > 0.0 && u < width) a = std::max(a, at(Ta + u));
  }
  return a;
}

double HighestRunTemperature(const ProblemModel& m, double tEnd) {
  const int layers = std::clamp(m.LayerCount, 1, kMaxLayers);
  double top = m.LayerStartTemperature[1];
  for (int l = 2; l <= layers; ++l) top = std::max(top, m.LayerStartTemperature[l]);
  const int sides = std::min<int>(2, static_cast<int>(m.BoundaryConditions.size()));
  for (int side = 0; side < sides; ++side) {
    const TTempRandvoorwaarden& r = m.BoundaryConditions[side];
    top = std::max(top, HighestCourseGasTemperature(r, side, tEnd, CourseOptions1D(m)));
    if (r.TypeRandvoorwaarde == kLoadRadiation || r.TypeRandvoorwaarde == kLoadBoth) {
      double radiated = HighestCourseIncidentRadiation(r) / StefanBoltzmann;
      if (m.BackRadiation) {
        radiated += std::pow(Kelvin(m.BackRadiationTemperature), 4);
        top = std::max(top, m.BackRadiationTemperature);
      }
      top = std::max(top, std::pow(radiated, 0.25) - KelvinOffset);
    }
  }
  return top;
}

ExplicitBounds ExplicitLayerBounds(const ProblemModel& m, const ThermalLayers& t, double tEnd) {
  ExplicitBounds b{};
  const int L = std::clamp(m.LayerCount, 1, kMaxLayers);
  const double top = Kelvin(HighestRunTemperature(m, tEnd));
  const double radiation = 4.0 * StefanBoltzmann * top * top * top;
  for (int l = 1; l <= L; ++l) {
    b[l].meshed = !(m.LayerCavity[l] && m.CavityProperties.RadiationOnly[l]);
    b[l].diffusivity = LargestCellDiffusivity(t.Conductivity, t.HeatCapacity, t.Density[l], l);
    b[l].capacity = t.Density[l] * Smallest(t.HeatCapacity, l);
  }
  if (m.BoundaryConditions.size() >= 2) {
    if (!m.BoundaryConditions[0].DirectOpgelegdeTemp) b[1].transfer = std::max(b[1].transfer, SideTransfer(m, 0, radiation));
    if (!m.BoundaryConditions[1].DirectOpgelegdeTemp) b[L].transfer = std::max(b[L].transfer, SideTransfer(m, 1, radiation));
  }
  for (int l = 2; l < L; ++l) {
    if (!m.LayerCavity[l]) continue;
    // The exchange factor holds σ already.
    const double h = CavityFactor(m, l) / StefanBoltzmann * radiation;
    b[l - 1].transfer = std::max(b[l - 1].transfer, h);
    b[l + 1].transfer = std::max(b[l + 1].transfer, h);
  }
  return b;
}

double ExplicitSmallestPlaceStep(const ExplicitLayerBound& b, double dt, double M) {
  const double q = b.transfer > 0.0 ? M * dt * b.transfer / (2.0 * b.capacity) : 0.0;
  return q + std::sqrt(q * q + M * b.diffusivity * dt);
}

double ExplicitLargestTimeStep(const ExplicitLayerBound& b, double dx, double M) {
  return 1.0 / (M * (b.diffusivity / (dx * dx) + b.transfer / (b.capacity * dx)));
}

ExplicitStability CheckExplicitStability(int steps) { return CheckExplicitStability(Model(), steps); }

ExplicitStability CheckExplicitStability(const ProblemModel& m, int steps) {
  ExplicitStability s;
  if (steps < 1 || !(m.EndTime > 0.0) || !(m.StabilityParameter > 0.0)) return s;
  const double tEnd = m.EndTime * 60.0;
  const double M = m.StabilityParameter;
  const int L = std::clamp(m.LayerCount, 1, kMaxLayers);
  // Radiation at a temperature beyond the calculation's range makes the
  // heat transfer, and so every limit, beyond any number.
  s.highestTemperature = HighestRunTemperature(m, tEnd);
  if (!(s.highestTemperature <= kDivergenceTemperature1D)) {
    s.temperatureOutOfRange = true;
    return s;
  }
  const ExplicitBounds b = ExplicitLayerBounds(m, CalculationThermalLayers(m), tEnd);
  auto stepOf = [&](double n) { return m.EndTime / n * 60.0; };
  auto firstUnstable = [&](int n) {
    const double dt = stepOf(n);
    for (int l = 1; l <= L; ++l)
      if (!LayerStable(b[l], m.LayerThickness[l], dt, M)) return l;
    return 0;
  };
  // The nodes of the explicit mesh of n steps, as the run set-up counts them.
  auto nodes = [&](double n) {
    const double dt = stepOf(n);
    long long count = 1;
    for (int l = 1; l <= L; ++l)
      count += b[l].meshed ? LayerPlaceSteps(m.LayerThickness[l], ExplicitSmallestPlaceStep(b[l], dt, M)) : 1;
    return count;
  };
  // A layer keeps at least two place steps: with those it asks for a step
  // no longer than its limit at half its thickness; any finer mesh of a
  // thicker layer keeps the limit by itself. So no count below `fewest`
  // is stable, and the layer asking for it is the one that limits.
  double fewest = 1;
  int fewestLayer = 1;
  for (int l = 1; l <= L; ++l) {
    if (!b[l].meshed || !(b[l].diffusivity > 0.0) || !(m.LayerThickness[l] > 0.0)) continue;
    const double n = std::ceil(tEnd / ExplicitLargestTimeStep(b[l], m.LayerThickness[l] / 2.0, M) * (1.0 - 1e-10));
    if (n > fewest) {
      fewest = n;
      fewestLayer = l;
    }
  }
  s.unstableLayer = firstUnstable(steps);
  if (s.unstableLayer == 0) {
    s.stableSteps = steps;
    // A mesh beyond the node limit that fewer steps cannot thin out enough.
    s.beyondNodeLimit = nodes(steps) > kMaxNodes1D && nodes(std::min<double>(fewest, steps)) > kMaxNodes1D;
    if (s.beyondNodeLimit) s.limitingLayer = fewestLayer;
    return s;
  }
  double needed = std::max<double>(steps, fewest);
  s.limitingLayer = fewest > steps ? fewestLayer : s.unstableLayer;
  auto tooThick = [&] {
    const ExplicitLayerBound& lb = b[s.limitingLayer];
    const double x = ExplicitSmallestPlaceStep(lb, tEnd / kMaxTimeSteps, M);
    s.thickness = std::ceil(2.0 * x * 1e4) / 1e4;
    return s;
  };
  if (!(needed <= kMaxTimeSteps)) return tooThick();
  int n = static_cast<int>(needed);
  for (int tries = 0; tries < 64 && firstUnstable(n) != 0; ++tries) {
    n += std::max(1, n / 1000);
    if (n > kMaxTimeSteps) return tooThick();
  }
  if (firstUnstable(n) != 0) return tooThick();
  s.stableSteps = n;
  s.beyondNodeLimit = nodes(n) > kMaxNodes1D;
  return s;
}

}  // namespace kalorvisto
