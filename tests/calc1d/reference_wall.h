#pragma once
// A fine solution of a layered wall, written apart from the program's
// schemes to judge them by: a vertex-centred mesh of its own, fine at the
// layer faces and coarser towards a layer's middle, each
// node's heat content from the enthalpy of its half cells (∫ρc dT, exact for
// tables that vary) and the conduction of each interval from the Kirchhoff
// potential of its layer (∫λ dT), second-order backward differences in time
// (BDF2, the first step backward Euler), every property, the surface
// radiation and the exchange across a cavity taken at the new time level and
// solved by Newton's method. A layer that holds water stays at or below
// 100 °C everywhere, its faces included: where the heat would take a node
// above it, the node is held at 100 °C and the heat beyond is taken away,
// and it is let go where it would cool (each step solved until the nodes
// held no longer change). The fire curves are written out here as well.
#include <functional>
#include <vector>

namespace kalorvisto::test {

struct ReferencePoint {
  double T, value;  // [°C], the table's value
};

struct ReferenceLayer {
  double thickness = 0;  // [m]
  double density = 0;    // [kg/m³]
  std::vector<ReferencePoint> conductivity, specificHeat;
  // A cavity that only radiates: its two faces exchange σ·(Ta⁴ − Tb⁴) / (1/εl
  // + 1/εr − 1); it holds no heat and conducts none.
  bool cavity = false;
  double emissionLeft = 1, emissionRight = 1;
  bool water = false;  // holds water: never above 100 °C
};

struct ReferenceSide {
  std::function<double(double)> gas;  // [°C] at time [s]
  double alpha = 0;                   // [W/(m² °C)]
  double emissivity = 0;              // of the radiation exchanged with the gas (or the surroundings)
  bool imposed = false;               // the surface takes the gas temperature itself
  // Incident radiation the surface absorbs [W/m²] at time [s]; none where
  // empty.
  std::function<double(double)> absorbed = {};
  // The temperature [°C] at time [s] the surface radiates against where it
  // is not the gas's (the back radiation of a side under incident
  // radiation); the gas where empty.
  std::function<double(double)> surroundings = {};
};

struct ReferenceWall {
  std::vector<ReferenceLayer> layers;
  ReferenceSide left, right;
  double start = 20;  // [°C] every node
  // Times [s] at which a load jumps (they must be among the profile times):
  // the steps start afresh there with a backward Euler step, as BDF2 would
  // carry the jump on.
  std::vector<double> jumps;
};

// ISO 834 and the hydrocarbon curve of EN 1991-1-2 from 20 °C, t in seconds.
double Iso834(double t);
double Hydrocarbon(double t);

class ReferenceSolution {
 public:
  // `spacing` [m] is a layer's interval at its faces (d / minIntervals
  // where that is finer), growing by 3 % an interval towards its middle up
  // to eight times that; `dt` [s] the largest time step. Profiles are kept
  // at `times` [s] (ascending), which the steps meet exactly.
  ReferenceSolution(const ReferenceWall& wall, double spacing, int minIntervals, double dt,
                    const std::vector<double>& times);
  // The temperature of profile k (0-based, as `times`) at place x [m],
  // quadratic between the nodes of the layer that holds x.
  double At(int k, double x) const;
  // The highest node temperature over every step.
  double Highest() const { return highest_; }
  int Nodes() const { return static_cast<int>(x_.size()); }

 private:
  std::vector<double> x_;
  std::vector<int> faces_;  // the nodes at the layer faces, from 0 to the last
  std::vector<std::vector<double>> profiles_;
  double highest_ = 0;
};

}  // namespace kalorvisto::test
