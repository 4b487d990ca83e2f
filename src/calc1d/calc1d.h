#pragma once
// The one-dimensional thermal calculation of the layered wall: the run
// set-up (layer mesh, start temperatures, result sizes), the time loop shared
// by the three schemes and the schemes themselves. Each reads and writes the
// problem it is given; the forms without one take the process-wide model.
#include <array>
#include <string>
#include <vector>

#include "calc1d/explicit_stability.h"
#include "platform/progress.h"
#include "shell/model.h"

namespace kalorvisto {

enum class Scheme1D { Implicit, CrankNicolson, Explicit };

// The scheme the method choice of problem m (without m: the model) asks
// for (Explicit1D, then CrankNicolson1D, else implicit).
Scheme1D ChosenScheme1D(const ProblemModel& m);
Scheme1D ChosenScheme1D();

// Runs `scheme` on problem m over the whole time range: its rows into
// m.Temperatures1D at the output times, its series and fluxes, each into
// m's Calculation1D, after the input check (CheckRunInput1D). The caller
// learns from m.StopRequested whether the run was stopped (by the progress
// object, by a refused input, by the node limit or by divergence).
// `progress` gets Step once per step and EstimateTotalDuration once, at the
// first step that starts at or after 2.5 % of the simulated time, with the
// fraction of the run the steps done stand for (EstimatedFractionDone); a
// 1D run is short enough to need no patience notice, so it never calls
// AlmostDone. The time loop lands on every output time and every turn of
// the sides' courses, taking a step that holds one in two parts; its count
// of steps stays TimeStepCount. Returns the times [s] at which the rows were
// taken: each output time (the end of the run for those after it), with
// each surface's temperature at the ends of the steps and parts of steps
// just before it (the last kRecentSurfaceParts, the row's own time first):
// where a surface changed within them the profile beside it may not yet
// have followed.
constexpr int kRecentSurfaceParts = 32;
struct SurfacePoint1D {
  double time = 0;     // [s]
  double left = 0.0;   // the left surface's temperature [°C]
  double right = 0.0;  // the right one's
};
struct RowTimes1D {
  std::vector<double> times;
  std::vector<std::vector<SurfacePoint1D>> recentSurfaces;  // per row, latest first
};
RowTimes1D RunScheme1D(ProblemModel& m, Scheme1D scheme, CalculationProgress& progress);

// How a run may differ from the one problem m's controls ask for: a mesh
// and a time step of its own, its rows taken at given times (the loop lands
// on them). TimeStepCount still bounds its loop.
struct SchemeOptions1D {
  std::array<int, kMaxLayers + 1> placeSteps{};  // per layer; all 0: the mesh of TimeStepCount
  double timeStep = 0;                           // [s]; 0: that of TimeStepCount
  std::vector<double> times;                     // [s] ascending
  // A part of a step between two landing times is taken whole, not in two
  // halves: the longer-step companion of an estimate, whose difference to
  // the run of the same landings then measures that part's error too.
  bool wholeLandingParts = false;
};
// What such a run gives: a row per time, nodes 1..nodeCount (element 0
// unused), the node places [m]; finished false when it diverged or was
// stopped.
struct SchemeRows1D {
  std::vector<std::vector<double>> rows;
  std::vector<double> places;
  int nodeCount = 0;
  bool finished = false;
};
// Runs `scheme` on problem m with `options`: no input check (the caller has
// made it), no message, no rows into m.Temperatures1D; its mesh, node
// temperatures, series and fluxes are left in m's Calculation1D as it makes
// them.
SchemeRows1D RunScheme1D(ProblemModel& m, Scheme1D scheme, const SchemeOptions1D& options,
                         CalculationProgress& progress);

// Refuses, with a message, a problem that cannot run: control quantities
// without steps, output times or a positive ascending time range, an end
// time too large (or a time step too small) for the sum of the steps, an
// empty course table, a cavity as first or last layer, and (explicit scheme)
// a mesh that keeps a node of some layer above its stability limit (the
// message names the layer and what makes it stable). Returns true when the
// run may start.
bool CheckRunInput1D(const ProblemModel& m, Scheme1D scheme);
bool CheckRunInput1D(Scheme1D scheme);  // the model

// Run set-up: time step, store interval, place steps per layer, node count
// (at most kMaxNodes1D, else a message and stop), start temperatures, the
// minimum trackers and the size of the layer-boundary series. A cavity is
// meshed with air; the layer's own tables and density stay in the model. The
// implicit schemes take the diffusivity of the first table points; the
// explicit one the smallest place step that keeps every node of the layer
// within its stability limit (explicit_stability.h). `stop` is set when the
// run must not start.
void BuildLayerMesh(ProblemModel& m, Scheme1D scheme, bool& stop);
void BuildLayerMesh(Scheme1D scheme, bool& stop);  // the model
void BuildLayerMesh(bool& stop);  // the model and its scheme

// Sizes MinimumEModulus and MinimumStrength to `length` elements and writes
// 1e30 into elements 1..length-1.
void ResetMinimumTrackers(ProblemModel& m, int length);
void ResetMinimumTrackers(int length);  // the model

// Gives every node of the mesh in problem m the start temperature of its
// layer (an interface node that of the layer on its left) and resets the
// minimum trackers to the node count.
void SetStartTemperatures(ProblemModel& m);

// The value of a layer table at temperature T: linear between points, the
// first value at or below the first point's temperature, the last value at
// or above the last point's; points with equal temperatures form no segment.
void InterpolateLayerTable(const LayerTable& table, int layer, int pointCount, double T,
                           double& value);
double InterpolateLayerTable(const LayerTable& table, int layer, double T);

// Stores elements 1..NodeCount of `temperatures` into row k of
// m.Temperatures1D (sized to k+1 rows of NodeCount+1).
void StoreProfileRow(ProblemModel& m, int k, const std::vector<double>& temperatures);

// The refusal of an explicit run (ExplicitStability::Refused): a temperature
// beyond the calculation's range; or the layer, and the number of time steps
// or the layer thickness that makes it stable; or that no number of time
// steps serves within the node limit, and the schemes that can.
std::string ExplicitRefusal(const ExplicitStability& s);

// The place steps of a layer of thickness d for a smallest step h: n equal
// steps, n = max(2, Trunc(d / h)).
int LayerPlaceSteps(double d, double h);

// Places [m] of the nodes 1..NodeCount of the last mesh of problem m
// (without m: the model), element 0 unused.
std::vector<double> NodePlaces1D(const ProblemModel& m);
std::vector<double> NodePlaces1D();

// One row of the tridiagonal system: coefficients of nodes i-1, i, i+1.
struct TAMatRow {
  double a = 0, b = 0, c = 0;
};
using TAMat = std::vector<TAMatRow>;

// Thomas algorithm over rows 1..n; overwrites the c column of `m` and `d`.
void SolveTridiagonal1D(TAMat& m, int n, std::vector<double>& d, std::vector<double>& x);

// Highest node count of a 1D run and the largest number of time steps.
constexpr int kMaxTimeSteps = 25000000;
// A node temperature [°C] above this in magnitude is divergence.
constexpr double kDivergenceTemperature1D = 10000.0;

}  // namespace kalorvisto
