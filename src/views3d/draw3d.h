#pragma once
// The picture of the 3D view: Draw3D lays out the canvas, sets up the camera,
// draws the axes, the scene (the mesh, or the shaded temperature field with
// its contour lines), the volume entities, the title block and the legend.
// It reads the problem model and the view state and writes what the picture
// leaves behind (layout, transform, node screen positions, the shown node
// range and the working fields of the 3D record).
//
// Drawing never fails to its caller: a step that cannot go on ends the
// picture as far as it was drawn, or only that step where it has a guard of
// its own (one node marker, the node markers, an axis annotation, an
// arrowhead, the legend).
#include <string>

#include "shell/model.h"
#include "views3d/canvas3d.h"
#include "views3d/view_state.h"

namespace kalorvisto {

// One complete picture of width × height pixels.
void Draw3D(Canvas3D& canvas, int width, int height, ViewState3D& view, ProblemModel& model);
void Draw3D(Canvas3D& canvas, int width, int height, ViewState3D& view);

// The blue square that marks node n (1-based) around its marker in the last
// picture. Draws nothing, and returns false, for a node outside the mesh or
// one that got no marker (its screen position is -1).
bool DrawNodeMarkSquare(Canvas3D& canvas, const ViewState3D& view, int node);

// What a new 3D view window sets before its first picture: no plot plane,
// no node selection, no locks except the write-back of the camera, zoom 1,
// the picture's own pan; and what its first drawing sets: every category shown.
void PrepareNewView(ViewState3D& view, ProblemModel& model);

}  // namespace kalorvisto
