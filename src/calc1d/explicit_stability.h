#pragma once
// How fine the explicit 1D scheme must mesh a layer, and which time steps
// it can take on a mesh.
//
// A step of the explicit scheme gives every node a new temperature that is a
// weighted sum of start-of-step temperatures: its own, its neighbours', and
// those it exchanges heat with (the air and the flames at a surface, the
// opposite face of a cavity, the back radiation); the weights sum to 1. The
// node keeps the weight 1 − W of its own temperature, W being the step times
// the conductances and heat transfer coefficients of the node's cell over the
// cell's heat capacity. While no weight is negative, every new temperature
// lies between the temperatures it is made of: no node overshoots, and a fire
// face cannot become hotter than the fire. A negative weight lets a node that
// is hotter than everything around it grow hotter still, which is the start
// of the oscillation that ends in divergence. So W ≤ 1 is the limit, and the
// mesh keeps W ≤ 2/M (M the stability parameter, at least 2) in every node at
// every temperature the layer's tables give.
//
// A node's cell is the half intervals beside it; an interval conducts through
// its two halves in series, each with the conductivity at its own node's
// temperature: 2·λ1·λ2/(λ1 + λ2) / dx, which is at most 2·λmax·λ/(λmax + λ)
// / dx for a node at conductivity λ, λmax the layer's largest. With
// a = max over T of 2·λmax·λ(T)/(λmax + λ(T)) / (ρ·c(T)) (λ/(ρ·c) where the
// conductivity is constant):
//   interior nodes: W ≤ 2·a·dt/dx²; interface nodes: their cell is the sum
//     of the two layers' half cells, and W is at most the larger of the
//     two layers' own parts, so the bound of each layer covers it;
//   surfaces and cavity faces: W ≤ 2·(a·dt/dx² + h·dt/(ρ·c·dx)), h the heat
//     transfer coefficient of the surface or of the cavity's radiation (a
//     face of a cavity that conducts as well has the air's half cell besides,
//     which the air's own bound covers).
// A radiation term σ·ε·(T⁴ − Ta⁴) is the coefficient σ·ε·(T² + Ta²)·(T + Ta)
// times (T − Ta), at most 4·σ·ε·Tmax³ for temperatures up to Tmax [K]; Tmax is
// the highest temperature the run can meet (the start temperatures, the
// highest gas temperatures, the back radiation, the temperature at which a
// black surface radiates away the highest incident radiation).
//
// Per layer this gives one condition on the place step dx and the time step
// dt: a·dt/dx² + h·dt/(C·dx) ≤ 1/M, with a the largest diffusivity, h the
// largest heat transfer coefficient at either end and C the smallest ρ·c.
// Without heat transfer it is the rule dx ≥ √(M·a·dt).
#include <array>

#include "calc1d/thermal_layers.h"
#include "shell/model.h"

namespace kalorvisto {

struct ExplicitLayerBound {
  bool meshed = false;      // the layer has nodes of its own (not a radiation-only cavity)
  double diffusivity = 0;   // [m²/s]
  double transfer = 0;      // [W/(m² °C)]
  double capacity = 0;      // [J/(m³ °C)]
};
using ExplicitBounds = std::array<ExplicitLayerBound, kMaxLayers + 1>;

// The bounds of layers 1..LayerCount of problem m for a run from 0 to tEnd
// [s] with the calculation's tables `t`.
ExplicitBounds ExplicitLayerBounds(const ProblemModel& m, const ThermalLayers& t, double tEnd);

// The a of a layer's tables (see above): the largest 2·λmax·λ(T)/(λmax +
// λ(T)) / (ρ·c(T)) over all temperatures. On each interval between the table
// temperatures of the two tables both are linear, and the largest value lies
// at an end or where the derivative of its logarithm, a quadratic's root,
// vanishes. Tables whose temperatures do not rise take the largest
// conductivity over the smallest specific heat.
double LargestCellDiffusivity(const LayerTable& conductivity, const LayerTable& heatCapacity, double density,
                              int layer);

// The highest temperature [°C] the run of problem m from 0 to tEnd [s] can
// meet (see above).
double HighestRunTemperature(const ProblemModel& m, double tEnd);

// The smallest place step [m] of a layer at time step dt [s]: the root of
// a·dt/dx² + h·dt/(C·dx) = 1/M.
double ExplicitSmallestPlaceStep(const ExplicitLayerBound& b, double dt, double M);
// The largest time step [s] of a layer at place step dx [m].
double ExplicitLargestTimeStep(const ExplicitLayerBound& b, double dx, double M);

// The explicit mesh of problem m (without m: the model) for a number of time
// steps over EndTime.
struct ExplicitStability {
  // The highest temperature the run can meet lies beyond what the
  // calculation holds (kDivergenceTemperature1D) or is no number: no limit
  // can be told, and nothing below is filled in.
  bool temperatureOutOfRange = false;
  double highestTemperature = 0;  // [°C]
  int unstableLayer = 0;   // the first layer whose mesh exceeds the limit (0: none)
  int stableSteps = 0;     // the smallest count from the one checked on that is stable; 0: none up to 25,000,000
  int limitingLayer = 0;   // the layer that asks for stableSteps, or that no allowed count makes stable
  double thickness = 0;    // [m] the thickness the limiting layer needs with 25,000,000 steps (when none is stable)
  // No count from the one checked on serves: the smallest that is stable
  // (stableSteps, asked for by limitingLayer) gives more nodes than a run
  // may have (kMaxNodes1D), and the place steps only grow with the number
  // of time steps. When the count checked is stable, the fewest steps any
  // layer allows give too many nodes as well.
  bool beyondNodeLimit = false;
  // Whether the explicit run of the count checked is refused before its
  // first step.
  bool Refused() const { return temperatureOutOfRange || unstableLayer != 0 || beyondNodeLimit; }
};
ExplicitStability CheckExplicitStability(const ProblemModel& m, int steps);
ExplicitStability CheckExplicitStability(int steps);

}  // namespace kalorvisto
