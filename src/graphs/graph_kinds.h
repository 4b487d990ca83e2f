#pragma once
// The data of every graph kind, read from the problem model into the series
// of a GraphSetup: the input curves (gas temperature and radiation courses of
// a side, material tables of a layer or 3D category) and the result graphs
// (temperature over place per output time with the equivalent load and the
// restrained stresses, temperature over time at the planes, the history of a
// picked 3D node, the surface heat fluxes).
#include <functional>
#include <string>
#include <vector>

#include "graphs/graph_setup.h"

namespace kalorvisto {

struct NodeHistoryPoint;

// ---- input curves ----

// Kind 3: the gas temperature course of `side`; `tab` picks the curve of a
// double sine (0 curve 1, 1 curve 2, 2 the sum). rwsFromForm, when set, has
// the open boundary form rebuild the RWS table with cooling phase first.
// rabtShown tells whether a RABT-ZTV course is drawn (the fixed four points).
void DrawGasCourse(GraphSetup& g, int side, int tab, const std::function<void()>& rwsFromForm,
                   bool rabtShown);
// Kind 4: the incident radiation course of `side`.
void DrawRadiationCourse(GraphSetup& g, int side);
// Kinds 5, 6, 7, 10, 11: the table of layer (or, 3D, category) `layer`.
void DrawMaterialTable(GraphSetup& g, int kind, int layer);

// ---- result graphs ----

// Output time i as the tabs, legends and titles of kind 1 write it: in the
// number format's pattern (8, 8, 2), with more digits where that would not
// tell the output times apart.
std::string OutputTimeText(int i);

// The step s of the thinned profiles: NodeCount / 250 rounded half to even,
// at least 1.
int ThinningStep(int nodeCount);
// How far the drawn line of a profile may pass from a node it leaves out,
// in the view's own unit: a temperature and a stress, the stress of the
// order that half a degree restrains in concrete, or less.
constexpr double kProfileTemperatureTolerance = 0.5;  // °C
constexpr double kProfileStressTolerance = 0.05;      // N/mm²
// The nodes 1..nodeCount that a profile of value(k) at places[k] draws: the
// first, the last and every layer end, and in between every node but those
// the straight line between the drawn nodes beside them passes within
// `tolerance` of, at most s of them in a row (s the step of nodeCount). So a
// line of a large mesh stays a few hundred points where the profile is
// straight, and every node the run computed lies on the drawn line.
std::vector<int> ThinnedNodes(int nodeCount, const std::vector<double>& places,
                              const std::function<double(int)>& value, double tolerance);
// Whether output row i of Temperatures1D was stored by the run.
bool ProfileRowStored(int i);

// Kind 1 on tab `tab` (0-based; tab OutputTimeCount is the all-times tab).
// equivalent/restrained pick the extras. The transition lines go into
// sp_XYLine2 unless the place read-out holds a marker.
void DrawTemperaturesOverPlace(GraphSetup& g, int tab, bool equivalent, bool restrained);

// The rows of InterfaceTemperatures that kind 2 draws (every
// ReportPlaceInterval-th row after row 1, only rows the run stored) and the
// number of replayed steps.
struct PlaneRows {
  std::vector<int> rows;
  int steps = 0;
  int storedRows = 0;  // rows 1..storedRows hold stored temperatures
};
PlaneRows PlaneRowsUsed();
// The place [m] of plane p (1..LayerCount + 1).
double PlanePlace(int p);
// Kind 2 on tab `tab` (tab LayerCount + 1 shows all planes).
void DrawPlanes(GraphSetup& g, int tab);

// Kind 12: the pairs of the picked node in order; pairs that are not finite
// are left out.
void DrawNodeHistory(GraphSetup& g, const std::vector<NodeHistoryPoint>& history);

// The steps of the heat-flux histories that kind 13 samples, and the
// sampling interval [s].
struct FluxSampling {
  double interval = 0;
  std::vector<int> steps;  // indexes into the histories
  int walked = 0;          // steps that count for the range
};
FluxSampling HeatFluxSampling();
// Kind 13: both surfaces' total fluxes and, with flame radiation, their
// radiative parts, in kW/m².
void DrawHeatFlux(GraphSetup& g);

// The transition planes into sp_XYLine2: one vertical line per plane, each
// over the whole height of the value axis; y1 and y2 (in left-axis units)
// are the ends its points carry for the data range.
void DrawTransitionLines(GraphSetup& g, double y1, double y2);

}  // namespace kalorvisto
