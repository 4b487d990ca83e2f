#pragma once
// Turns the block description of the 3D mesh into nodes: the coordinates of
// every node (GenerateGrid) and the node addresses with the material-interface
// flags (BuildNodeAddresses); and what extent the nodes give each material
// category against its typed volumes (CategoryExtentsOffTheirVolumes).
//
// The node counts NX, NY, NZ and the bounds MaxXCoord.. always follow from
// the mesh blocks: GenerateGrid derives them itself and sizes the node arrays
// to match, so no stale count can make it write past an array.
#include <cstdint>
#include <string>
#include <vector>

#include "model3d/data3d.h"

namespace kalorvisto {

// kMaxNodes3D and kMaxMeshBlocks, the limits of a mesh, are in data3d.h:
// the project files check them too.

// Node counts and bounds that follow from the blocks of a record. False when
// the blocks cannot make a mesh: a block count below 1 or above
// kMaxMeshBlocks, block arrays shorter than their count, a block without
// intervals, a length that is negative or not finite, or a node product above
// kMaxNodes3D.
struct MeshExtent {
  int NX = 0, NY = 0, NZ = 0;
  double MaxXCoord = 0, MaxYCoord = 0, MaxZCoord = 0;
};
bool MeshExtentFromBlocks(const TData3D& d, MeshExtent& extent);

// Computes RasterCoordinaten of d from the mesh blocks. Sets NX, NY, NZ and
// the bounds from the blocks and sizes RasterCoordinaten to (NX, NY, NZ) and
// CategorieNummer to N + 1 (values kept). baseCategory >= 0 gives every node
// that category; a negative one keeps the node categories, and gives a node
// without one (0, as a grown array has it) the base category BasisMatCat,
// kept in 1..NCategorien. Node addresses
// follow the new mesh and every transition flag is cleared (sized to the new
// mesh), so nothing stale is shown until BuildNodeAddresses runs. On failure
// shows text 1007 and sets failed; coordinates are then left as they were.
void GenerateGrid(TData3D& d, int baseCategory, bool& failed);
// The same on Model().Data3D.
void GenerateGrid(int baseCategory, bool& failed);

// The node coordinates the record holds are those its blocks give: the mesh
// has been generated (by the model form, the mesh view or a calculation, in
// this session or an earlier form's) and no block has changed since. Reads
// one line of nodes along each axis.
bool CoordinatesFollowBlocks(const TData3D& d);

// The section limits of the 3D view against the mesh of the record: along
// each axis, limits that lie outside the mesh (below 0, beyond its last
// plane, or minimum above maximum), or that were set on a mesh of another
// extent and not changed since, go back to the whole mesh. GenerateGrid runs
// it on every new mesh; limits loaded with a project belong to its mesh.
void FitSectionLimitsToMesh(TData3D& d);
// Notes the section limits as they stand as set on the present mesh (the
// view's settings window calls it when the user sets them).
void NoteSectionLimits(TData3D& d);

// Numbers the nodes into Adres ([i][j][k] = node number, index 0 unused) and
// sizes the transition flags RandKnoopXr/Yr/Zr to (NX, NY, NZ), all cleared.
// For the Douglas-Gunn scheme (calculationMethod 1) with more than one
// category it then sets the flags of the nodes next to a change of material
// category. Does nothing when RasterCoordinaten or CategorieNummer do not
// match NX, NY, NZ.
void BuildNodeAddresses(TData3D& d, int calculationMethod);
// The same on Model().Data3D with Model().CalculationMethod.
void BuildNodeAddresses();

// The calculation gives each node's material category to the node's whole
// cell, from halfway to the node before it to halfway to the node after it
// along every axis (at the block's faces, from the face). So a typed volume
// is computed up to half a spacing thicker or thinner on each side. The
// extent of a category along an axis is the length its cells (computed) or
// its stored volumes (typed: layers, 8-point volumes and cylinders, each
// within the block) cover on that axis.
struct CategoryExtent {
  int category = 0;
  int axis = 0;         // 0 X, 1 Y, 2 Z
  double typed = 0;     // [m]
  double computed = 0;  // [m]
};
// Of every category that a stored volume types, but the base category (it
// fills what no volume takes), each axis along which the computed extent
// differs from a typed extent above 0 by more than a tenth of it; in the
// order of category and axis. Empty when the node coordinates or the node
// categories do not match the mesh.
std::vector<CategoryExtent> CategoryExtentsOffTheirVolumes(const TData3D& d);

}  // namespace kalorvisto
