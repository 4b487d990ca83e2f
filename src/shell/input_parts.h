#pragma once
// The parts of the problem that the input forms edit or show, as bits of a
// mask: a form opening over a part first settles the open forms over it,
// and what one form's OK confirms of a part the other forms over it keep.
// Every group of fields a form edits (shell/model.h, model3d/data3d.h)
// belongs to one part.
#include "shell/model.h"

namespace kalorvisto {

enum InputPart : unsigned {
  kInputPartLayers = 1u << 0,       // the 1D layers, their tables and the stress inputs
  kInputPartSurfaces = 1u << 1,     // the emissivities of the outer surfaces
  kInputPartSides = 1u << 2,        // the boundary conditions of the sides or faces
  kInputPartControl = 1u << 3,      // the control quantities
  kInputPartDescription = 1u << 4,  // the problem description
  kInputPartModel3D = 1u << 5,      // the 3D mesh, categories and node categories
};

// The part a group of fields belongs to; a form's copy of a group that
// names none is refused by the compiler.
template <class Group>
inline constexpr unsigned kInputPartOf = 0;
template <> inline constexpr unsigned kInputPartOf<LayerInput> = kInputPartLayers;
template <> inline constexpr unsigned kInputPartOf<SurfaceEmissivities> = kInputPartSurfaces;
template <> inline constexpr unsigned kInputPartOf<BoundaryLoads> = kInputPartSides;
template <> inline constexpr unsigned kInputPartOf<FaceLoadParts> = kInputPartSides;
template <> inline constexpr unsigned kInputPartOf<ControlQuantities> = kInputPartControl;
template <> inline constexpr unsigned kInputPartOf<MeshBlocks> = kInputPartModel3D;
template <> inline constexpr unsigned kInputPartOf<MaterialCategories> = kInputPartModel3D;
template <> inline constexpr unsigned kInputPartOf<CategoryDescriptions> = kInputPartModel3D;
template <> inline constexpr unsigned kInputPartOf<NodeCategories> = kInputPartModel3D;
template <> inline constexpr unsigned kInputPartOf<CategoryVolumes> = kInputPartModel3D;
template <> inline constexpr unsigned kInputPartOf<CategoryWizardChoices> = kInputPartModel3D;
template <> inline constexpr unsigned kInputPartOf<CategoryDrawing> = kInputPartModel3D;
template <> inline constexpr unsigned kInputPartOf<MeshDrawing> = kInputPartModel3D;

}  // namespace kalorvisto
