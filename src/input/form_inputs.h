#pragma once
// What each input form of the layered wall, its sides and its control
// quantities edits, as the groups of the problem's fields its copy holds:
// taken when the form opens, compared with the problem to tell whether it
// holds input that the form's OK has not confirmed, and given back by the
// form's Cancel.
#include "shell/form_copy.h"

namespace kalorvisto {

// The layers form: every layer with its tables, description and the stress
// evaluation's inputs, and the outer surfaces' emissivities it edits on the
// first and last layer.
using LayersFormInput = FormCopy<LayerInput, SurfaceEmissivities>;

// The control-quantities form: output times, end time, time steps, the
// stability parameter, the report's place interval and the method.
using ControlFormInput = FormCopy<ControlQuantities>;

// The boundary form: the loads of the sides or faces with the data they
// share, the outer surfaces' emissivities and the faces' loaded parts.
using BoundaryFormInput = FormCopy<BoundaryLoads, SurfaceEmissivities, FaceLoadParts>;

}  // namespace kalorvisto
