#pragma once
// The 3D model record: the block mesh and its node coordinates, the material
// categories with their tables, the category of every node, the volumes that
// categories are generated from, the face data the boundary records do not
// carry, the view switches and the result rows.
//
// Node (i, j, k), each 1-based, has number n = ((i-1)*NY + (j-1))*NZ + k, so k
// varies fastest. Coordinates, transition flags and Adres are indexed by
// (i, j, k); the node category, the node visibility and the result rows by n.
// Load faces: 0 z-min, 1 z-max, 2 x-min, 3 x-max, 4 y-min, 5 y-max. View
// planes: 0 z-min, 1 z-max, 2 y-min, 3 y-max, 4 x-min, 5 x-max, 6 all.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/node_memory.h"

namespace kalorvisto {

// The largest mesh the program accepts (node product NX·NY·NZ). Larger
// meshes do not fit the per-node arrays of a calculation in memory.
constexpr int64_t kMaxNodes3D = 16'000'000;
// The largest number of mesh blocks along one direction.
constexpr int kMaxMeshBlocks = 10'000;

struct VectorType {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const VectorType&, const VectorType&) = default;
};

// A description of up to 10 lines (Lines[1..10]; Lines[0] unused).
struct LaagBeschrijving {
  std::array<std::string, 11> Lines{};
  int Count = 0;
  friend bool operator==(const LaagBeschrijving&, const LaagBeschrijving&) = default;
};

struct TablePair {
  double T = 0;  // temperature [°C]
  double V = 0;  // value
  friend bool operator==(const TablePair&, const TablePair&) = default;
};

using TRasterCoordinaten3D = std::vector<std::vector<std::vector<VectorType>>>;
// [category 1..NCategorien][point 1..n]; element 0 of both unused.
using TCategorieEigenschappen = std::vector<std::vector<TablePair>>;
// Rows of node temperatures; row r, column n (element 0 unused). A row is a
// node array: resizing it leaves the new values unwritten, for the
// calculation to write them in parallel parts.
using TPlotTempRow = NodeVector<double>;
using TPlotTempArray = std::vector<TPlotTempRow>;
// A list of node or category numbers.
using TNGelijk = std::vector<uint32_t>;

struct TCilinderVorm {
  std::vector<std::array<VectorType, 2>> Coordinaten;  // axis end points
  std::vector<double> Straal;                         // radius [m]
  friend bool operator==(const TCilinderVorm&, const TCilinderVorm&) = default;
};

struct TLagenVorm {
  std::vector<int> Richting;  // 0 X, 1 Y, 2 Z
  std::vector<double> LaagsteWaarde;
  std::vector<double> HoogsteWaarde;
  friend bool operator==(const TLagenVorm&, const TLagenVorm&) = default;
};

// 32-bit RGB colour: red in the low byte, then green, then blue.
using TColor = uint32_t;
constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

// ---- what the input forms edit ---------------------------------------------
// The fields an input form edits stand in groups, plain structs the record
// inherits: a form's copy is the set of groups it edits, taken by slicing,
// given back by assigning and compared by the groups' ==, so a field added
// to a group is copied, given back and compared with the rest. A field two
// forms edit stands in a group of its own.

// The loaded part of each face and what the rest of the face carries (the
// boundary form).
struct FaceLoadParts {
  std::array<int, 6> TypeDeelOppervlak{};     // 0 quadrilateral, 1 polygon
  std::array<int, 6> AantalPolygoonPunten{};
  // The loaded part's corners on each face: α[corner 1..4][face 0..5] along
  // the face's first axis and β along its second, each as a fraction of the
  // face's length on that axis (0..1); index 0 of the corner unused.
  std::array<std::array<double, 6>, 5> Alfa{};
  std::array<std::array<double, 6>, 5> Beta{};
  std::array<uint8_t, 6> RestVanDeRand{};     // 0 air, 1 fixed temperature, 2 virtual edge
  std::array<double, 6> Alpha{};
  std::array<double, 6> TempLucht{};
  std::array<double, 6> TempVast{};
  // The points (α, β) typed on the polygon page of each face, in order. Kept
  // for the session only: the project file has no place for them, and the
  // loaded part used by the calculation is the quadrilateral of Alfa, Beta.
  std::array<std::vector<std::array<double, 2>>, 6> PolygoonPunten{};
  friend bool operator==(const FaceLoadParts&, const FaceLoadParts&) = default;
};

// The mesh blocks of each direction with the node counts and extents they
// give (the model form).
struct MeshBlocks {
  int NX = 0, NY = 0, NZ = 0;
  int AantalBlokkenXRichting = 0, AantalBlokkenYRichting = 0, AantalBlokkenZRichting = 0;
  double MaxXCoord = 0, MaxYCoord = 0, MaxZCoord = 0;
  std::vector<double> BlokXCoord, BlokYCoord, BlokZCoord;  // block lengths [m], from 0
  std::vector<int> NXBlok, NYBlok, NZBlok;                  // intervals per block
  friend bool operator==(const MeshBlocks&, const MeshBlocks&) = default;
};

// The material categories, [1..NCategorien] (element 0 unused), with the
// base category every node of a new mesh gets (the model form).
struct MaterialCategories {
  int NCategorien = 0;
  int BasisMatCat = 0;
  TCategorieEigenschappen Labda;  // conductivity (T, λ)
  TCategorieEigenschappen SW;     // specific heat (T, c)
  std::vector<double> SM;         // density
  std::vector<double> StartTemp;
  std::vector<uint8_t> LabdaN;    // point counts
  std::vector<uint8_t> SWN;
  friend bool operator==(const MaterialCategories&, const MaterialCategories&) = default;
};

// The descriptions of the categories, [1..NCategorien] (the model form).
// Whoever writes them (the form, the project writer) sizes them to the
// categories and counts an empty one as one empty line: two lists are the
// same input when they hold the same text, up to the last line of each
// description that holds any.
struct CategoryDescriptions {
  std::vector<LaagBeschrijving> CategorieBeschrijvingen;
  friend bool operator==(const CategoryDescriptions& a, const CategoryDescriptions& b) {
    const auto& x = a.CategorieBeschrijvingen;
    const auto& y = b.CategorieBeschrijvingen;
    for (std::size_t i = 1; i < std::max(x.size(), y.size()); ++i)
      if (TextOf(i < x.size() ? x[i] : LaagBeschrijving{}) != TextOf(i < y.size() ? y[i] : LaagBeschrijving{}))
        return false;
    return true;
  }

 private:
  static std::vector<std::string> TextOf(const LaagBeschrijving& d) {
    std::vector<std::string> lines;
    const int n = std::min<int>(d.Count, static_cast<int>(d.Lines.size()) - 1);
    for (int i = 1; i <= n; ++i) lines.push_back(d.Lines[static_cast<std::size_t>(i)]);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
};

// The category of every node, [1..N] (the model form; a node's dialog and
// the category wizard write it too).
struct NodeCategories {
  std::vector<uint8_t> CategorieNummer;
  friend bool operator==(const NodeCategories&, const NodeCategories&) = default;
};

// The volumes of every kind that categories are generated from, with their
// counts and categories (the category wizard, and the model form it
// belongs to).
struct CategoryVolumes {
  int NVolumes8Point = 0;
  int NVolumesCilinder = 0;
  int NVolumesLagen = 0;
  std::vector<std::array<VectorType, 9>> PrismaVorm;  // corners 1..8 (0 unused)
  std::vector<uint8_t> PrismaVormCategorie;
  TCilinderVorm CilinderVorm;
  std::vector<uint8_t> CilinderCategorie;
  TLagenVorm LagenVorm;
  std::vector<uint8_t> LagenVormCategorie;
  friend bool operator==(const CategoryVolumes&, const CategoryVolumes&) = default;
};

// What the category wizard chose besides its volumes: the volume shown on
// each tab, the category last chosen and the generation switches.
struct CategoryWizardChoices {
  int IndexVolumes8Point = 0;
  int IndexVolumeCilinder = 0;
  int IndexVolumesLagen = 0;
  int KeuzeCatagorie = 0;
  bool LagenGeneren = false;
  bool Volume8PuntenGeneren = false;
  bool CilinderGeneren = false;
  bool AllesTegelijkGenereren = false;
  friend bool operator==(const CategoryWizardChoices&, const CategoryWizardChoices&) = default;
};

// Which categories the 3D view draws, [0..NCategorien-1] (a display choice
// the model form and the wizard give back with the node categories).
struct CategoryDrawing {
  std::vector<bool> TekenenCategorie;
  friend bool operator==(const CategoryDrawing&, const CategoryDrawing&) = default;
};

// The node coordinates and what the mesh view derives along with them: the
// nodes drawn, the mesh mark, the section plane and the selection switch
// (made from the blocks of the model form, which gives them back with the
// blocks).
struct MeshDrawing {
  TRasterCoordinaten3D RasterCoordinaten;  // [i-1][j-1][k-1]
  std::vector<bool> TekenenKnopen;         // [0..N-1], node n at n-1
  bool HoofdMeshGegenereerd = false;
  int KeuzePlotVlak = -1;  // no section until the user chooses one
  bool SelectieKnopen = false;
  friend bool operator==(const MeshDrawing&, const MeshDrawing&) = default;
};

struct TData3D : FaceLoadParts,
                 MeshBlocks,
                 MaterialCategories,
                 CategoryDescriptions,
                 NodeCategories,
                 CategoryVolumes,
                 CategoryWizardChoices,
                 CategoryDrawing,
                 MeshDrawing {
  // The face load data per face 0..5 are FaceLoadParts.
  bool TekenDeelOppervl = false;

  // ---- mesh (the blocks are MeshBlocks, the coordinates MeshDrawing) ----
  uint32_t Vertices = 0;
  int MinICd = 0, MinJCd = 0, MinKCd = 0, MaxICd = 0, MaxJCd = 0, MaxKCd = 0;
  int AantalContourNiveaus = 0;
  int VlakNrContourlijnen = 0;
  int DiameterKnopen = 0;
  double MinXCoord = 0, MinYCoord = 0, MinZCoord = 0;
  double DeltaX = 0, DeltaY = 0, DeltaZ = 0;
  double DeltaX_1 = 0, DeltaY_1 = 0, DeltaZ_1 = 0;
  double MinXPlotVlak = 0, MaxXPlotVlak = 0, MinYPlotVlak = 0, MaxYPlotVlak = 0;
  double MinZPlotVlak = 0, MaxZPlotVlak = 0;
  // Per axis x, y, z: the section limits as they were last fitted to a mesh
  // or set on it, with that mesh's extent along the axis (negative: none
  // yet). A mesh generated with another extent puts limits that are still
  // these back to the whole mesh. Kept for the session only.
  struct SectionLimitsOnMesh {
    double min = 0, max = 0, extent = -1;
  };
  std::array<SectionLimitsOnMesh, 3> PlotVlakOpMesh{};

  // ---- volumes and categories (the categories are MaterialCategories and
  // CategoryDescriptions, the volumes CategoryVolumes) ----
  int WelkVlakKnopenZichtbaar = 0;
  std::vector<VectorType> Points;

  // ---- view switches (the generation switches are CategoryWizardChoices) ----
  bool KnoopnummersPlotten = false;
  bool KnoopnummersIndicatie = false;
  bool Rasterlijnen = false;
  bool AlleenBuitenOmtrek = false;
  bool VolumeEntiteitenTonen = false;
  bool InitialisatieRandKnoop = false;
  bool RasterMateriaalToekenning = false;
  bool VlakBuitenOmtrek = false;
  bool OverallesSchalen = false;
  bool GifAnimatie = false;
  bool RegisterGebruiken = false;
  bool ContourLijnenTonen = false;
  bool WaardenContLijnTonen = false;
  bool OvergangSymbolenTonen = false;

  // ---- category data ----
  std::vector<TColor> CategorieKleuren;  // [0..14], category c at c-1
  // Transition flags [i-1][j-1][k-1]: the node lies next to a change of
  // category along X, Y, Z.
  std::vector<std::vector<std::vector<bool>>> RandKnoopXr, RandKnoopYr, RandKnoopZr;

  // ---- results ----
  TPlotTempArray TN3D;  // row 0 start, row r output time r; column n node n

  // Node number of (i, j, k) at [i][j][k]; index 0 of each dimension unused.
  std::vector<std::vector<std::vector<uint32_t>>> Adres;
  std::array<bool, 6> BrandInclBoltzMannStraling{};
  std::array<double, 6> EmissieOpp{};

  int NodeTotal() const { return NX * NY * NZ; }
};

// Node number of (i, j, k), all 1-based.
inline int NodeNumber(int i, int j, int k, int NY, int NZ) { return ((i - 1) * NY + (j - 1)) * NZ + k; }

}  // namespace kalorvisto
