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

struct TData3D {
  // ---- face load data, per face 0..5 ----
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
  bool TekenDeelOppervl = false;

  // ---- mesh ----
  TRasterCoordinaten3D RasterCoordinaten;  // [i-1][j-1][k-1]
  uint32_t Vertices = 0;
  int NX = 0, NY = 0, NZ = 0;
  int MinICd = 0, MinJCd = 0, MinKCd = 0, MaxICd = 0, MaxJCd = 0, MaxKCd = 0;
  int KeuzePlotVlak = 0;
  int AantalBlokkenXRichting = 0, AantalBlokkenYRichting = 0, AantalBlokkenZRichting = 0;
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
  double MaxXCoord = 0, MaxYCoord = 0, MaxZCoord = 0;
  std::vector<double> BlokXCoord, BlokYCoord, BlokZCoord;  // block lengths [m], from 0
  std::vector<int> NXBlok, NYBlok, NZBlok;                  // intervals per block

  // ---- volumes and categories ----
  int IndexVolumes8Point = 0;
  int IndexVolumeCilinder = 0;
  int NVolumes8Point = 0;
  int NVolumesCilinder = 0;
  int NCategorien = 0;
  int KeuzeCatagorie = 0;
  int NVolumesLagen = 0;
  int IndexVolumesLagen = 0;
  int WelkVlakKnopenZichtbaar = 0;
  int BasisMatCat = 0;
  std::vector<VectorType> Points;

  // ---- view switches ----
  bool KnoopnummersPlotten = false;
  bool KnoopnummersIndicatie = false;
  bool Rasterlijnen = false;
  bool AlleenBuitenOmtrek = false;
  bool VolumeEntiteitenTonen = false;
  bool InitialisatieRandKnoop = false;
  bool RasterMateriaalToekenning = false;
  bool VlakBuitenOmtrek = false;
  bool LagenGeneren = false;
  bool Volume8PuntenGeneren = false;
  bool CilinderGeneren = false;
  bool HoofdMeshGegenereerd = false;
  bool AllesTegelijkGenereren = false;
  bool OverallesSchalen = false;
  bool SelectieKnopen = false;
  bool GifAnimatie = false;
  bool RegisterGebruiken = false;
  bool ContourLijnenTonen = false;
  bool WaardenContLijnTonen = false;
  bool OvergangSymbolenTonen = false;

  // ---- category data, [1..NCategorien] (element 0 unused) ----
  TCategorieEigenschappen Labda;  // conductivity (T, λ)
  TCategorieEigenschappen SW;     // specific heat (T, c)
  std::vector<double> SM;         // density
  std::vector<double> StartTemp;
  std::vector<uint8_t> LabdaN;    // point counts
  std::vector<uint8_t> SWN;
  std::vector<uint8_t> CategorieNummer;  // [1..N] node category
  std::vector<LaagBeschrijving> CategorieBeschrijvingen;
  std::vector<TColor> CategorieKleuren;  // [0..14], category c at c-1

  std::vector<std::array<VectorType, 9>> PrismaVorm;  // corners 1..8 (0 unused)
  std::vector<uint8_t> PrismaVormCategorie;
  std::vector<uint8_t> CilinderCategorie;
  std::vector<uint8_t> LagenVormCategorie;
  TCilinderVorm CilinderVorm;
  std::vector<bool> TekenenKnopen;     // [0..N-1], node n at n-1
  std::vector<bool> TekenenCategorie;  // [0..NCategorien-1]
  // Transition flags [i-1][j-1][k-1]: the node lies next to a change of
  // category along X, Y, Z.
  std::vector<std::vector<std::vector<bool>>> RandKnoopXr, RandKnoopYr, RandKnoopZr;
  TLagenVorm LagenVorm;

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
