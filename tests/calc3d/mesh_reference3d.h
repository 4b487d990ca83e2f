#pragma once
// A time-converged solution of the heat balance that every 3D scheme
// discretises in time, on the problem's own node mesh, written apart from
// the program's schemes to judge them by. It reads the problem through the
// model only and takes from it: the node coordinates, each node's category
// (density and its conductivity and specific-heat tables), the faces'
// conditions and courses and the output times.
//
// The balance (method of lines): each node holds the heat of its cell, the
// half spacings on both sides of it along every axis (a face node's cell
// ends at the face), at rho·c(T) of its own category; neighbours along an
// axis exchange heat through a link over their spacing, of the mean of the
// two ends' conductivity within one category and of the two half spacings
// in series between two; a node on a face takes that face's condition: a
// virtual face nothing, a convective one alpha·(air − T) and, where the face
// radiates, emissivity·σ·((air + 273.15)⁴ − (T + 273.15)⁴) in the loaded
// part, each over the node's half cell; a node on an imposed face holds the
// face's temperature (the mean where imposed faces meet). A partly loaded
// face's rest area takes its own condition (air at its temperature through
// its own transition coefficient, a fixed temperature, or a virtual edge).
// Every property and the radiation are taken at the temperatures of the
// moment, not lagged.
//
// The courses are written out here (ISO 834, block, table, constant); a
// course of another kind is refused.
#include "shell/model.h"

namespace kalorvisto::test {

struct MeshReference3D {
  // As the program's result rows: row 0 the start temperatures, row o
  // (1 .. OutputTimeCount) the temperatures at OutputTimes[o]; column p node p.
  TPlotTempArray rows;
  double step = 0;  // the longest time step taken [s]
  int steps = 0;    // the steps taken
};

// Solves the 3D problem of Model() with steps of at most the base step
// divided by `refinement`: the base step is 2 s, or shorter where the
// mesh's fastest exchange needs it (see the source). Throws
// std::invalid_argument for input it does not cover.
MeshReference3D SolveMeshReference3D(int refinement);

}  // namespace kalorvisto::test
