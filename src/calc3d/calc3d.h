#pragma once
// The three-dimensional thermal calculation of the block mesh in
// Model().Data3D: the time loop with its input checks, range checks and result
// rows, the face loads and the explicit, LOD and Douglas-Gunn schemes.
//
// Node (i, j, k) has number p = ((i-1)*NY + (j-1))*NZ + k; every per-node
// array of the calculation is flat in that order (z fastest).
#include <array>
#include <cstdint>
#include <vector>

#include "model3d/data3d.h"
#include "platform/progress.h"

namespace kalorvisto {

// CalculationMethod codes of the 3D schemes.
constexpr int kMethodDouglasGunn = 1;
constexpr int kMethodLOD = 2;
constexpr int kMethodExplicit3D = 5;

// Runs the whole 3D calculation with the scheme of Model().CalculationMethod
// and fills `result` (sized here to OutputTimeCount + 1 rows of N + 1 values):
// row 0 the start temperatures, row r the temperatures after the first step
// that reaches OutputTimes[r]. Input that CheckRunInput3D refuses is refused
// with its message before anything is calculated. The outcome is read from
// the model: ResultsValid is set only after a run that finished;
// StopRequested is set when the progress object stopped the run, the input
// was refused or, after a step, a node temperature left -273.15 .. 10000 °C
// (or was not a number) or the range that the start temperatures and the
// temperatures the faces have imposed so far span (with a small margin):
// without a source inside no node can leave it, so a step that does is too
// large. `progress` gets Step once per time step, EstimateTotalDuration
// once at 2.5 % of the simulated time (with the fraction of the run's
// duration that the steps so far stand for) and AlmostDone at the end.
void CalculateTemperatures3D(TPlotTempArray& result, CalculationProgress& progress);

// Every run also estimates how far its temperatures may lie from the
// converged ones for its time step, on the same mesh, and leaves that in
// Model().ErrorEstimate3D (Valid only after a run that finished and could
// make it): a companion run at another step count whose steps end at every
// row's own time (and at the output time of a row that stands after it),
// compared with the result rows as it goes, the difference scaled by the
// order of convergence (Richardson), a late row's lateness added as the
// companion's change from its output time to its own. The companion is of
// the run's own scheme, or Douglas-Gunn for the explicit scheme below twice
// its stable count (see error_estimate3d.h). It writes no result and shows
// no message; when it fails the estimate is not made and the run's result
// stands. The progress goes over both runs.

// The steps of the companion of a run of the current problem, 0 when none
// can be made.
int ErrorEstimateSteps3D();

// Whether runs make the estimate (true unless changed); the benchmark times
// runs without it.
bool& ErrorEstimate3DSetting();

// Checks everything a run needs before it starts and shows the first problem
// found as an error message: the method code, the control quantities (time
// steps, output times, an end time larger than zero that the run can step
// through: in seconds and plus one step finite, the step larger than zero), the mesh (at least two nodes per
// axis, coordinates that grow along every axis, node arrays of the right
// size), the node categories (1..NCategorien), the category data (density,
// every conductivity and specific-heat point positive and finite, tables
// present) and, for the explicit scheme, the stability of the time step
// (StableExplicitTimeStepCount3D). True when the run may start. The run
// checks its input with this function.
bool CheckRunInput3D();

// The smallest number of time steps over the simulated time for which the
// explicit scheme is stable on the current mesh, materials and faces (the
// worst node decides; the tables' highest conductivity and lowest specific
// heat are taken, and at a node that radiates the slope of its radiation at
// the highest temperature the run can reach), or 0 when no such count exists
// up to kMaxTimeSteps.
int StableExplicitTimeStepCount3D();

// The memory traffic of the last run of CalculateTemperatures3D that
// finished: the bytes its passes over the node arrays read and write per node
// and time step, on average over the run (an array element counted once per
// pass; the neighbours a stencil reads again come from cache, and so do the
// per-thread scratch planes the explicit step keeps its properties in). 0
// before any such run.
double BytesPerNodeStep3D();

// Threads a step may use (1: none). The results do not depend on it. The
// default is the number of processors the process may run on (its affinity
// mask and control-group quota); meshes with fewer than `minNodes` nodes are
// always calculated on one thread.
void SetCalculationThreads3D(int threads, int minNodes = 32768);
int CalculationThreads3D();

// ---- face loads ----

// The air temperature of face f (0 z-min, 1 z-max, 2 x-min, 3 x-max, 4 y-min,
// 5 y-max) at node (i, j, k) and time [s]. Partial: the face is loaded on part
// of its area only; Inside: the node lies in that part. Outside the loaded
// part the rest area's temperature is returned (TempLucht for rest condition
// 0, TempVast for 1); with rest condition 2 (virtual) airTemperature is left
// as it was. The course's value is the one a step from `time` to `time` +
// `dt` takes at its start (StepGasTemperatures: the time loop cuts its steps
// at every turn of the courses, so a step that starts at a block's end takes
// the value after it), and the RWS course always uses its table without
// cooling phase.
void EvaluateFaceBoundary(int i, int j, int k, int f, double time, double dt,
                          double& airTemperature, bool& partial, bool& inside);

struct PlanePoint {
  double x = 0, y = 0;
};
// Winding test by angle sum: true when |sum of signed angles| >= pi.
bool PointInPolygon(const PlanePoint* polygon, int count, PlanePoint point);
// The angle [rad] from vector a to vector b, in -pi .. pi.
double SignedAngleBetween(double ax, double ay, double bx, double by);
// Whether a face node at `point` lies in the loaded quadrilateral `corners`:
// a node within `tolerance` of one of its edges (its corners included) is
// loaded whatever the order of the corners, any other node as the angle-sum
// test says.
bool PointInLoadedPart(const PlanePoint corners[4], PlanePoint point, double tolerance);

// The condition a face puts on one of its nodes, the same for every scheme.
enum class FaceNodeKind : uint8_t { Virtual, Imposed, Convective };
struct FaceNodeCondition {
  FaceNodeKind kind = FaceNodeKind::Virtual;
  bool restArea = false;  // outside the loaded part: the rest temperature applies
};
// The condition of face f at node (i, j, k): a virtual face is virtual; on a
// partial face outside the loaded part the rest condition decides (0 air at
// TempLucht, imposed when the face imposes its temperature; 1 TempVast
// imposed; 2 virtual); otherwise the face's switches.
FaceNodeCondition FaceCondition(int i, int j, int k, int f);

}  // namespace kalorvisto
