#pragma once
// What the layers form does beyond showing widgets: the field checks (with
// their refused values), the whole-form checks of OK, the copy of a layer,
// what a cavity undone gives back, the air defaults of a cavity, the
// EN 1992-1-2 fill of a table and the material-file road. Everything works on Model() and reports through
// ShowMessageBox, so it runs without windows.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calc1d/eurocode.h"
#include "input/eurocode_description.h"
#include "shell/folder_settings.h"
#include "shell/material_file.h"
#include "shell/model.h"

namespace kalorvisto {

// ---- the texts of the layers form that the plain code shows ---------------
enum LayersTextId : int {
  kTxtLayerNo = 238,               // "Layer no. "
  kTxtToLayer = 237,               // "to layer "
  kTxtCopyWrongLayer = 241,
  kTxtEmissionAboveOne = 249,
  kTxtCavityNeighbour = 250,       // + k + 251
  kTxtCavityNeighbourEnd = 251,
  kTxtForLayerNumber = 252,        // + n + 253 / 254
  kTxtNoEModulus = 253,
  kTxtNoExpansion = 254,
  kTxtLowerLayers = 9688,          // + count + 9689 + 9677
  kTxtLowerLayersDrops = 9689,
  kTxtLowerPoints1D = 9678,        // + count + 9679 + 9677
  kTxtLowerPoints1DDrops = 9679,
  kTxtGoOnNevertheless1D = 9677,
  kTxtDensityNotPositive = 309,
  kTxtThicknessNotPositive = 310,
  kTxtStressCopyWrongLayer = 312,
  kTxtAbsorptionAboveOne = 308,
  kTxtEurocodeMoistureLimited = 668,
  kTxtEmergencyClose = 689,
  kTxtCavityPageLocked = 734,
  kTxtEurocodeDescription = 862,
  kTxtSiliceous = 675,
  kTxtCalcareous = 676,
  kTxtConductivityNotPositive = 1128,  // + n + 1130
  kTxtHeatCapacityNotPositive = 1129,
  kTxtValuesGreaterThanZero = 1130,
  // Texts of this form that close gaps of the checks.
  kTxtEmissionNotPositive = 8301,      // left emission field ≤ 0
  kTxtAbsorptionNotPositive = 8302,    // right emission field ≤ 0
  kTxtEModulusNotPositive = 8303,      // 252 + n + this
  kTxtExpansionNotPositive = 8304,
  kTxtStrengthNotPositive = 8305,
  kTxtMaterialFileUnreadable = 8306,   // + file name
  kTxtEurocodeDensityOfLayer = 3400,   // + n + 3401 + density + 3402
  kTxtEurocodeDescriptionOfLayer = 3403,  // + n + 3404 + description + 3405 + fill + 3406
  // The calculation's own refusal of a cavity at a surface.
  kTxtCavityAtSurfaceLayer = 9301,
};

// What a cavity takes over from the solid layer it replaces: the conduction
// and specific-heat tables and the density. A cavity undone gives back what
// the layer held just before it became one.
struct SolidLayerTables {
  int ConductivityCount = 0, HeatCapacityCount = 0;
  std::array<TablePair, kMaxTablePoints + 1> Conductivity{}, HeatCapacity{};
  double Density = 0;
};
// Those of layer L as the model holds them now, or as the layers of the
// form's copy hold them.
SolidLayerTables TakeSolidLayerTables(int L);
SolidLayerTables SolidLayerTablesOf(const LayerInput& layers, int L);
void GiveBackSolidLayerTables(int L, const SolidLayerTables& tables);

// Keeps LayerDescriptions holding an entry for layers 1..n; entries above n
// are emptied, as a layer count lowered and raised again starts them empty.
void SizeLayerDescriptions(int n);
// The description of layer L from the lines of the memo (at most 10 reach
// the model).
void StoreLayerDescription(int L, const std::vector<std::string>& lines);

// ---- field checks ---------------------------------------------------------
// The layer count and the point counts are count fields (CountSpinBox): a
// count outside its range never reaches the model, so what is taken here
// lies in range.
// Lowering the layer count to n (below the present count) removes the data
// of the layers above it: true when the user agrees (text 9688 + n + 9689 +
// 9677, Yes and No), and at once when nothing is lowered.
bool ConfirmLayerCount(int n);
// LayerCount := n (1..25); the descriptions above it are emptied.
void TakeLayerCount(int n);
// Integer value of the text after its integer characters (blank gives 0).
int IntegerValue(const std::string& text);

// Thickness, density and emission fields when left. True when the value
// reached the model; a refusal shows its message and keeps the model's value.
bool StoreLayerThickness(int L, double x);
bool StoreLayerDensity(int L, double x);
// The start temperature: any value at or above absolute zero; one below it
// is refused with its message (False) and the layer keeps its value.
bool StoreLayerStartTemperature(int L, double x);
// The left field on layer L of N (L < N or N = 1): L = 1 the left surface,
// an interior layer its cavity's left face. 0 < x ≤ 1.
bool StoreLayerEmissionLeft(int L, int N, double x);
// The right field on layer L of N (2 ≤ L ≤ N): L = N the right surface.
bool StoreLayerEmissionRight(int L, int N, double x);

// Cumulative thickness of layers 1..L.
double CumulativeThickness(int L);

// ---- tables ---------------------------------------------------------------
// Which of the five layer tables.
enum class LayerTableKind { Conductivity = 0, HeatCapacity = 1, EModulus = 2, Expansion = 3, Strength = 4 };
LayerTable& TableOf(LayerTableKind kind);
// Lowering a table's point count to n drops the points above it: true when
// none of them holds a value other than 0, or when the user agrees.
bool ConfirmPointCount(LayerTableKind kind, int layer, int n);
// The smallest point count of a table: 0 for the E-modulus and expansion
// tables (OK refuses it while the equivalent load is asked for), else 1; the
// largest is 50.
int PointCountMinimum(LayerTableKind kind);
// The point count of layer L's table := n.
void TakePointCount(LayerTableKind kind, int L, int n);
// Stores cells (temperature text, value text) as points 1..n of layer L;
// what holds no number stores 0.
void StoreTableCells(LayerTableKind kind, int L, const std::vector<std::pair<std::string, std::string>>& cells);

// OK's table check: every non-cavity layer needs conduction and specific-heat
// values > 0. showLayer(n) runs before each message (page 1, layer n shown).
// True when every table passed.
bool ValidateLayerTables(const std::function<void(int layer)>& showLayer);
// OK's page-2 check, only with StressAnalysis and no cavity: every layer
// needs E-modulus and expansion points, and the E-modulus, expansion and
// strength values must be > 0 (the stress evaluation divides by them).
// True when it passed or did not apply.
bool ValidateStressTables();
bool AnyCavity();

// ---- cavities -------------------------------------------------------------
// The neighbour that refuses a cavity on layer L: L − 1 when it is a cavity,
// else L + 1 when it is, else 0.
int CavityNeighbour(int L);
// Air values for the tables of a cavity layer L.
void SetAirDefaults(int L);

// ---- copies ---------------------------------------------------------------
// Copies the page-1 data of layer `from` onto layer `to` (not the cavity
// emission coefficients nor the page-2 tables). A source outside
// 1..LayerCount shows text 241 and copies nothing. A cavity that would land
// on the first or last layer, or next to another cavity, is refused as the
// cavity box refuses it: the layer stays no cavity and keeps the tables and
// density it had before the copy. False when nothing was copied.
bool CopyLayer(int from, int to);
// Page 2: the E-modulus, expansion and strength tables of `from` onto `to`;
// outside 1..LayerCount text 312.
bool CopyStressTables(int from, int to);

// ---- EN 1992-1-2 fill -----------------------------------------------------
struct EurocodeFill {
  std::vector<TablePair> Points;
  bool MoistureLimited = false;   // u was above 3 and was taken as 3
  double Moisture = 0;            // the content used
  std::vector<std::string> Description;  // the two lines for the memo
  bool SetsDensity = false;       // the specific-heat fill puts 2400 in the density field
};
// The table of code on its grid. fckText and moistureText as the dialog
// holds them; a moisture content above 3 shows text 668 and is taken as 3.
EurocodeFill MakeEurocodeFill(EurocodeTableCode code, Aggregate aggregate, const std::string& fckText,
                              const std::string& moistureText, bool compatible);

// The specific-heat fill of EN 1992-1-2 comes with the density of its
// concrete, 2400 kg/m3: layer L's other density is asked about first, in the
// question the 3D categories share (text 3400 + L + 3401 + density + 3402,
// Yes and No): true when it holds 2400 already or the user agrees.
bool AgreeToEurocodeDensity(int L);
// Every fill writes its two lines as the layer's description: a layer that
// describes itself otherwise is asked first, as about the density, with the
// question the 3D categories share (text 3403 + L + 3404 + description +
// 3405 + fill + 3406): true when the description holds no text or the fill's
// lines already, or the user agrees; No keeps the description.
bool AgreeToEurocodeDescription(int L, const std::vector<std::string>& description,
                                const std::vector<std::string>& fill);

// ---- material files -------------------------------------------------------
// Reads a material file as a whole. A file that cannot be read to its end
// shows text 8306 with the name and gives false; data is then untouched, so
// the caller can leave the form as it was. A file of a 3D material category
// (it ends after the "E-modulus" heading) is whole with its first two
// tables: tableCount tells how many tables of data were read (5 or 2).
bool LoadMaterialFileWhole(const std::string& fileName, MaterialFileData& data, int& tableCount);

}  // namespace kalorvisto
