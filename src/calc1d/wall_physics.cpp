#include "calc1d/wall_physics.h"

namespace kalorvisto {

bool RadiationOnlyCavity(const ProblemModel& m, int layer) {
  return m.LayerCavity[layer] && m.CavityProperties.RadiationOnly[layer];
}

double CavityExchangeFactor(const ProblemModel& m, int layer) {
  const double el = m.CavityProperties.EmissionLeft[layer];
  const double er = m.CavityProperties.EmissionRight[layer];
  if (!(el > 0.0) || !(er > 0.0)) return 0.0;
  return StefanBoltzmann / (1.0 / el + 1.0 / er - 1.0);
}

double SurfaceRadiationFactor(const ProblemModel& m, int side) {
  const TTempRandvoorwaarden& r = m.BoundaryConditions[side];
  if (r.DirectOpgelegdeTemp) return 0.0;
  const double eps = side == 0 ? m.SurfaceEmissivityLeft : m.SurfaceEmissivityRight;
  const int type = r.TypeRandvoorwaarde;
  // A side loaded by incident radiation emits against the back radiation's
  // temperature, one of gas only against the flame where it radiates.
  if (type == kLoadRadiation || type == kLoadBoth) return m.BackRadiation ? eps * StefanBoltzmann : 0.0;
  if (side == 0 ? m.FlameRadiationLeft : m.FlameRadiationRight)
    return eps * (side == 0 ? m.FlameEmissivityLeft : m.FlameEmissivityRight) * StefanBoltzmann;
  return 0.0;
}

double SurfaceConvection(const ProblemModel& m, int side) {
  const TTempRandvoorwaarden& r = m.BoundaryConditions[side];
  return r.TypeRandvoorwaarde == kLoadRadiation ? 0.0 : r.Alfa;
}

std::vector<char> WaterCoveredNodes(const ProblemModel& m, const std::array<int, kMaxLayers + 1>& placeSteps) {
  const int L = m.LayerCount;
  int N = 1;
  for (int l = 1; l <= L; ++l) N += placeSteps[l];
  std::vector<char> covered(N + 2, 0);
  // Left free, a surface node of a water layer would heat far above the
  // held node next to it by an amount that depends only on the interval,
  // and fall to 100 °C as the mesh is refined: held, every mesh gives the
  // limit.
  int first = 1;
  for (int l = 1; l <= L; ++l) {
    const int last = first + placeSteps[l];
    if (m.LayerWater[l])
      for (int i = first; i < last; ++i) covered[i] = 1;
    first = last;
  }
  if (N >= 2) {
    if (m.LayerWater[L]) covered[N] = 1;
    if (m.BoundaryConditions[0].DirectOpgelegdeTemp) covered[1] = 0;
    if (m.BoundaryConditions[1].DirectOpgelegdeTemp) covered[N] = 0;
  }
  return covered;
}

}  // namespace kalorvisto
