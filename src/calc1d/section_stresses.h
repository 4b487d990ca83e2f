#pragma once
// The section stresses of the layered wall for one stored temperature
// profile: the stresses with restrained deformation, the restrained normal
// force and moment, the stiffness sums and the equivalent temperature load
// (mean rise and gradient) that the report and the graphs show.
#include "shell/model.h"

namespace kalorvisto {

struct SectionStressResult {
  double TotalThickness = 0;                // [m]
  double NormalForceOffset = 0;             // N_b = -ExternalNormalForce [kN]
  double MomentOffset = 0;                  // M_b = ExternalMoment [kN·m]
  double MeanExpansion = 0;                 // thickness-weighted first α [1/°C]
  double ExpansionStiffness = 0;            // Σ E1·1000·α1·1e-5·dx [kN/°C]
  double RestrainedNormalForce = 0;         // N_T [kN]
  double RestrainedMoment = 0;              // M_T [kN·m]
  double RestrainedNormalForceInitialE = 0; // N_0 [kN]
  double RestrainedMomentInitialE = 0;      // M_0 [kN·m]
  double AxialStiffness = 0;                // EA [kN]
  double FirstMomentStiffness = 0;          // ES [kN·m]
  double BendingStiffness = 0;              // EI [kN·m²]
  double Output13 = 0, Output14 = 0;        // always 0
  // The section has no stiffness (EA·EI − ES² is 0, or an E-modulus table is
  // empty or zero): no strain, curvature or equivalent load can be derived;
  // the stresses of the row are 0.
  bool NoStiffness = false;
  int Passes = 0;           // passes of the iteration
  int NodesEvaluated = 0;   // nodes of the row (at most 4997)

  // The equivalent temperature load derived from the sums (0 without
  // stiffness).
  double Curvature() const;                    // κ [1/m]
  double EquivalentMeanRise() const;           // ΔT = N_T / ExpansionStiffness [°C]
  double EquivalentGradient() const;           // g = −κ / MeanExpansion [°C/m]
};

// Evaluates output row `row` (1..OutputTimeCount) of Temperatures1D: fills
// row `row` of RestrainedStresses and the minimum trackers, and returns the
// sums. For a cooling node the E-modulus and strength are the smallest met at
// that node in output rows 1..row, whichever rows were evaluated before. At
// most 4997 nodes are evaluated; the model's NodeCount is not changed. A
// section without stiffness is reported through the result's NoStiffness and
// a message (text 9306) when `report` is true. A cavity carries no stress:
// its nodes have no stiffness and its tables count nowhere, the node that
// ends it belongs to the layer after it, and the mean expansion is that of
// the other layers.
SectionStressResult CalculateSectionStresses(int row, bool report = true);

// The most nodes the stress evaluation takes.
constexpr int kMaxStressNodes = 4997;

// The nodes 1..n of the last mesh that the stress evaluation takes, and the
// graphs over the place with it: NodeCount, at most kMaxStressNodes. The
// mesh's NodeCount stays as it is.
int StressNodeCount();

// Tensile strength f_ct of a layer from its first strength value [N/mm²].
double TensileStrength(double fck);

}  // namespace kalorvisto
