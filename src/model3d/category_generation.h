#pragma once
// Generation of node categories from geometric descriptions: 8-point volumes
// (hexahedra given by their eight corners), cylinders, layer volumes (slabs
// along one axis) and node-number series; one kind at a time or all at once,
// and erasing everything generated. Plain code on a TData3D record; the
// wizard window binds its buttons to these runs.
//
// Within a run the volumes are taken in order, so a node inside several keeps
// the category of the last one. All at once the kinds go layers, 8-point
// volumes, series, cylinders: later kinds override earlier ones node by node.
//
// The node loops test a volume's bounding box before the exact test and
// split the mesh over threads; every node is written by one thread only and
// the volumes follow each other, so the result never depends on the number
// of threads.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model3d/data3d.h"
#include "shell/form_copy.h"

namespace kalorvisto {

// Ids of the messages of the generation that the texts of the wizard do not
// carry.
enum GenerationTextId : int {
  kTxtZeroAreaVolume = 9951,       // + volume number + 9952
  kTxtZeroAreaVolumeTail = 9952,
  kTxtCylinderAxisZero = 9953,     // + cylinder number + 9954
  kTxtCylinderAxisZeroTail = 9954,
  kTxtSeriesCategoryRange = 9955,  // + "1 - " + NCategorien
  kTxtAllAtOnceDropsNodes = 9686,  // + count + 9687 + 1167
  kTxtAllAtOnceDropsNodesTail = 9687,
  // The stored volumes applied again to a new grid: 2300 + base category +
  // 2301 + 838 + 2302 + the kinds with their counts (2303-2305) + 2306.
  kTxtVolumesAppliedAgain = 2300,
  kTxtVolumesAppliedAgainAs = 2301,
  kTxtVolumesAppliedAgainDoes = 2302,
  kTxtAppliedLayers = 2303,
  kTxtAppliedEightPoint = 2304,
  kTxtAppliedCylinders = 2305,
  kTxtVolumesAppliedAgainTail = 2306,
  // A volume wholly outside the block: kind (9951, 3501, 3502) + number +
  // 3500, one line per volume, then 3503 + the first node + 3504 + the last
  // node + " [m]."
  kTxtOutsideBlock = 3500,
  kTxtOutsideEightPoint = kTxtZeroAreaVolume,  // "8-point volume no. "
  kTxtOutsideCylinder = 3501,
  kTxtOutsideLayer = 3502,
  kTxtOutsideBlockFrom = 3503,
  kTxtOutsideBlockTo = 3504,
};

// ---- geometric tests ------------------------------------------------------------
// Corners of an 8-point volume, 1..8 (element 0 unused).
using Corners8 = std::array<VectorType, 9>;

// P lies in the cylinder of axis P1-P2 (L2 = |P2 - P1|², R2 = radius²).
bool PointInCylinder(const VectorType& P1, const VectorType& P2, double L2, double R2, const VectorType& P,
                     bool& onSurface);
// The coordinate of P along Richting (0 X, 1 Y, 2 Z) lies in [Low, High]
// with the relative tolerances of the layer run.
bool PointInLayerRange(int richting, double low, double high, const VectorType& P);
// The twelve triangles of an 8-point volume, in their order.
extern const std::array<std::array<int, 3>, 12> kVolumeTriangles;
// One of the twelve triangles of the volume spans no plane (coinciding or
// collinear corners, within rounding).
bool VolumeHasZeroAreaTriangle(const Corners8& corners);

// ---- checks ---------------------------------------------------------------------
// Every cylinder with a radius of 0 or less, or whose axis points coincide,
// gets its own error message and sets failed.
void CheckCylinderRadii(const TData3D& d, bool& failed);
// The order, lower-value and overlap errors of the layer volumes and the
// questions on too few grid distances (Yes goes on, No sets failed). After
// an error the questions are not asked: a Yes must not undo the error.
void ValidateLayerVolumes(const TData3D& d, bool& failed);
// A series category outside 1..NCategorien: message, false.
bool CheckSeriesCategory(const TData3D& d, int category);

// ---- runs -----------------------------------------------------------------------
enum class GenerationKind { Layers, EightPoint, Series, Cylinders };

// The warning of a run whose volumes (numbers from 1) of the kind lie wholly
// outside the block and so give no node their category, with the block's
// extent. The run assigns the other volumes; these stay as typed.
std::string VolumesOutsideBlockMessage(const TData3D& d, GenerationKind kind, const std::vector<int>& volumes);

// What a run of one kind needs besides the record.
struct GenerationInput {
  std::string SeriesText;  // node list of the series run
  int SeriesCategory = 1;
  // The base mesh of a single-kind run (the model form's mesh command):
  // rebuilds the coordinates and gives every node the base category; false
  // when it could not. Empty: GenerateMeshFromBlocks on the record.
  std::function<bool()> BaseMesh;
  // Threads of the node loops; 0 = all cores.
  int Threads = 0;
};

// One kind as its generate button runs it (AllesTegelijkGenereren decides
// whether it is a single-kind run or a part of all at once). True when the
// assignment ran; for a single-kind run the caller then shows the result.
bool RunGenerationKind(TData3D& d, GenerationKind kind, const GenerationInput& in);

// Which kinds the wizard has active for a run of all at once.
struct ActiveKinds {
  bool Layers = false, EightPoint = false, Series = false, Cylinders = false;
};
bool AnyKind(const ActiveKinds& kinds);
// The kinds of which the record holds volumes (a node series is not held).
ActiveKinds StoredVolumeKinds(const TData3D& d);
// The volumes the record holds, applied again to a mesh whose every node
// has just been given the base category: layers, 8-point volumes and
// cylinders in the precedence of all at once, each after its own checks (a
// kind whose check fails is left out). The drawn categories and the
// generation switches stay. Returns the kinds applied.
ActiveKinds ApplyStoredVolumes(TData3D& d, const GenerationInput& in);
// What the user is told after a new grid got the stored volumes again.
std::string VolumesAppliedAgainMessage(const TData3D& d, const ActiveKinds& applied);
// All kinds at once: every node gets baseCategory, then the active kinds in
// their precedence. False (after text 921) when no kind is active. When
// nodes that held another category end at the base category (no active
// kind gives them one, as with a series not typed again after the project
// was opened), the user is asked first; No puts every node back and
// returns false.
bool GenerateAllAtOnce(TData3D& d, int baseCategory, const ActiveKinds& kinds, const GenerationInput& in);
// The nodes (1-based arrays of the same size) that held another category
// before and hold baseCategory after.
std::size_t NodesBackToBase(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int baseCategory);

// Every node back to baseCategory and the generation switches cleared.
void EraseGeneratedCategories(TData3D& d, int baseCategory);

// ---- what the wizard edits --------------------------------------------------------
// The wizard's data as it opened, put back by every close but OK's: the
// volumes, the volume shown on each tab, the category last chosen, the
// generation switches, and the node categories with the drawn categories
// its runs gave. The node categories come back only onto the mesh they
// belong to (a mesh of another node count generated meanwhile keeps its
// own).
struct CategoryWizardState {
  FormCopy<CategoryVolumes, CategoryWizardChoices> choices;
  FormCopy<NodeCategories, CategoryDrawing> nodes;
};
CategoryWizardState TakeCategoryWizardState(const TData3D& d);
void RestoreCategoryWizardState(TData3D& d, const CategoryWizardState& s);

}  // namespace kalorvisto
