#pragma once
// The parts of the problem that the input forms edit or show, as bits of a
// mask: a form opening over a part first settles the open forms over it,
// and what one form's OK confirms of a part the other forms over it keep.

namespace kalorvisto {

enum InputPart : unsigned {
  kInputPartLayers = 1u << 0,       // the 1D layers, their tables and the stress inputs
  kInputPartSurfaces = 1u << 1,     // the emissivities of the outer surfaces
  kInputPartSides = 1u << 2,        // the boundary conditions of the sides or faces
  kInputPartControl = 1u << 3,      // the control quantities
  kInputPartDescription = 1u << 4,  // the problem description
  kInputPartModel3D = 1u << 5,      // the 3D mesh, categories and node categories
};

}  // namespace kalorvisto
