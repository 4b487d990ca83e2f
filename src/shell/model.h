#pragma once
// The process-wide problem model: the layered 1D problem, the boundary
// conditions of its two sides (or the six faces of a 3D block), the control
// quantities, the results of the last 1D run, the 3D record Data3D and the
// flags that hand a problem from input to calculation to presentation.
//
// Conventions: arrays by layer run 1..25 (index 0 unused), by side 0..1 or by
// face 0..5, table points 1..50. Times entered by the user are minutes, the
// calculations work in seconds; temperatures °C, lengths m, densities kg/m³,
// transition coefficients W/m²°C, radiation loads kW/m².
#include <array>
#include <string>
#include <vector>

#include "model3d/data3d.h"

namespace kalorvisto {

constexpr int kMaxLayers = 25;
constexpr int kMaxTablePoints = 50;
constexpr int kMaxOutputTimes = 50;
constexpr int kMaxNodes1D = 5000;
// The report prints every n-th place of a result table, n at most this.
constexpr int kMaxReportPlaceInterval = 25;
// The largest duration any course accepts [min]; the RWS curve without its
// cooling phase ends here.
constexpr double MaxFireDuration = 2628000.0;
constexpr double StefanBoltzmann = 5.67051e-8;  // W/m²K⁴
constexpr double KelvinOffset = 273.15;
// No temperature lies below absolute zero [°C].
constexpr double AbsoluteZero = -KelvinOffset;
// The program's version (major.minor) and its file version
// (major.minor.release.build), both from the build's project version.
extern const char* const ProgramVersion;
extern const char* const ProgramFileVersion;

// XYBEL: 50 Doubles, index 1..50 (0 unused).
using XYBEL = std::array<double, kMaxTablePoints + 1>;

struct WillekeurigTempVerloopTyp {
  int NPUNTENL = 0;
  XYBEL XBRANDL{};  // times [min]
  XYBEL YBRANDL{};  // air temperatures [°C]
  friend bool operator==(const WillekeurigTempVerloopTyp&, const WillekeurigTempVerloopTyp&) = default;
};

struct RWSBrandkrommeTyp {
  int NPUNTENLTan = 0;
  int NPUNTENLTanInclAfkoeling = 0;
  bool InclAfkoelfase = false;
  double QDuurTan = 0;  // fire duration [min]
  XYBEL XBRANDLTan{}, YBRANDLTan{};
  XYBEL XBRANDLTanInclAfkoeling{}, YBRANDLTanInclAfkoeling{};
  friend bool operator==(const RWSBrandkrommeTyp&, const RWSBrandkrommeTyp&) = default;
};

struct BlokvormigTempVerloopTyp {
  double Q = 0;      // level [°C]
  double Qduur = 0;  // duration [min]
  friend bool operator==(const BlokvormigTempVerloopTyp&, const BlokvormigTempVerloopTyp&) = default;
};

struct SinusvormigTempVerloopTyp {
  double TotDuurSinus = 0, DUURSinus = 0, TempGemSinus = 0, TempAmplSinus = 0;
  double TotDuurSinus2 = 0, DUURSinus2 = 0, TempGemSinus2 = 0, TempAmplSinus2 = 0;
  friend bool operator==(const SinusvormigTempVerloopTyp&, const SinusvormigTempVerloopTyp&) = default;
};

struct HalfSinusStralingsverloopTyp {
  double TotDUURSinusStraling = 0, DUURSinusStraling = 0, StralingMaximum = 0;
  friend bool operator==(const HalfSinusStralingsverloopTyp&, const HalfSinusStralingsverloopTyp&) = default;
};

struct BlokvormigStralingsVerloopTyp {
  double Q = 0;      // [kW/m²]
  double Qduur = 0;  // [min]
  friend bool operator==(const BlokvormigStralingsVerloopTyp&, const BlokvormigStralingsVerloopTyp&) = default;
};

struct WillekeurigStralingVerloopTyp {
  int NPUNTENSTR = 0;
  XYBEL XBRANDSTR{};  // times [min]
  XYBEL YBRANDSTR{};  // loads [kW/m²]
  friend bool operator==(const WillekeurigStralingVerloopTyp&, const WillekeurigStralingVerloopTyp&) = default;
};

// Temperature course kinds.
enum TempCourse : int {
  kCourseNone = 0, kCourseBlock = 1, kCourseISO834 = 2, kCourseRWS = 3, kCourseTable = 4,
  kCourseSine = 5, kCourseHydrocarbon = 6, kCourseModifiedHydrocarbon = 7,
  kCourseConstant = 8, kCourseRabtZtv = 9
};
// Radiation course kinds.
enum RadiationCourse : int { kRadBlock = 1, kRadTable = 2, kRadHalfSine = 3 };
// Load types.
enum LoadType : int { kLoadGas = 1, kLoadRadiation = 2, kLoadBoth = 3 };

// The thermal load of one side or face.
struct TTempRandvoorwaarden {
  int TEMPVERLOOP = 0;
  int VERLOOPSTRALING = 0;
  int TypeRandvoorwaarde = 0;
  WillekeurigTempVerloopTyp WillekeurigTempVerloop;
  double LUCHTTEMP = 0;
  double Alfa = 0;
  double TEMPTNUL = 0;
  double DuurGemodificeerdeKromme = 0;
  double IsoQDUUR = 0;
  double EuroCodeDuur = 0;
  double ConstanteTemp = 0;
  bool VirtueleRand = false;
  bool DirectOpgelegdeTemp = false;
  RWSBrandkrommeTyp RWSBrandkromme;
  BlokvormigTempVerloopTyp BlokvormigTempVerloop;
  SinusvormigTempVerloopTyp SinusvormigTempVerloop;
  HalfSinusStralingsverloopTyp HalfSinusStralingsverloop;
  BlokvormigStralingsVerloopTyp BlokvormigStralingsVerloop;
  WillekeurigStralingVerloopTyp WillekeurigStralingVerloop;
  friend bool operator==(const TTempRandvoorwaarden&, const TTempRandvoorwaarden&) = default;
};

struct RabtZtvTimesTyp {
  std::array<bool, 6> Train{};
  std::array<double, 6> T1{}, T2{}, T3{};  // [min]
  friend bool operator==(const RabtZtvTimesTyp&, const RabtZtvTimesTyp&) = default;
};

struct CavityPropertiesTyp {
  std::array<double, kMaxLayers + 1> EmissionLeft{};
  std::array<double, kMaxLayers + 1> EmissionRight{};
  std::array<bool, kMaxLayers + 1> RadiationOnly{};
  std::array<bool, kMaxLayers + 1> AirDefaults{};
  friend bool operator==(const CavityPropertiesTyp&, const CavityPropertiesTyp&) = default;
};

// One temperature-dependent layer table: 25 × 50 (temperature, value) pairs
// and a point count per layer. Point p of layer L is Point(L, p).
struct LayerTable {
  std::vector<TablePair> Block = std::vector<TablePair>(kMaxLayers * kMaxTablePoints);
  std::array<int, kMaxLayers + 1> Count{};
  TablePair& Point(int layer, int p) { return Block[(layer - 1) * kMaxTablePoints + (p - 1)]; }
  const TablePair& Point(int layer, int p) const { return Block[(layer - 1) * kMaxTablePoints + (p - 1)]; }
  friend bool operator==(const LayerTable&, const LayerTable&) = default;
};

// The screen state (DPI awareness, a DPI change seen, the current DPI, the
// last wallpaper copy).
struct TSchermWeergave {
  bool HDPI_Aware = true;
  bool DPIChanged = false;
  int CurrentDPI = 96;
  std::string WallpaperCopy;
};

// Rows of Singles.
using ArrayOfSingle = std::vector<std::vector<float>>;
// A heat-flux history, one value per time step (element StepNumber-1).
using WarmteStroom = std::vector<float>;

// ---- what the input forms edit ---------------------------------------------
// The fields an input form edits stand in groups, plain structs the model
// inherits (those of the 3D record stand beside TData3D): a form's copy is
// the set of groups it edits, taken by slicing, given back by assigning and
// compared by the groups' ==, so a field added to a group is copied, given
// back and compared with the rest. A field two forms edit stands in a group
// of its own.

// The layered wall: every layer with its tables and description, and the
// stress evaluation's inputs (the layers form).
struct LayerInput {
  int LayerCount = 1;
  std::array<double, kMaxLayers + 1> LayerThickness{};
  std::array<double, kMaxLayers + 1> LayerDensity{};
  std::array<double, kMaxLayers + 1> LayerStartTemperature{};
  std::array<bool, kMaxLayers + 1> LayerWater{};
  std::array<bool, kMaxLayers + 1> LayerCavity{};
  CavityPropertiesTyp CavityProperties;
  std::vector<LaagBeschrijving> LayerDescriptions;  // one per layer, index 1..25 (0 unused)

  LayerTable ConductivityTable;   // λ [W/m°C]
  LayerTable HeatCapacityTable;   // c [J/kg°C]
  LayerTable EModulusTable;       // [N/mm²]
  LayerTable ExpansionTable;      // [1e-5/°C]
  LayerTable StrengthTable;       // [N/mm²]

  bool StressAnalysis = false;
  double ReferencePoint = 0;       // [m]
  double ExternalNormalForce = 0;  // [kN]
  double ExternalMoment = 0;       // [kN·m]
  friend bool operator==(const LayerInput&, const LayerInput&) = default;
};

// The emissivities of the outer surfaces: the layers form edits them on the
// first and last layer, the boundary form on the sides.
struct SurfaceEmissivities {
  double SurfaceEmissivityLeft = 0, SurfaceEmissivityRight = 0;
  friend bool operator==(const SurfaceEmissivities&, const SurfaceEmissivities&) = default;
};

// The loads of the sides (1D) or faces (3D) and what the sides share (the
// boundary form).
struct BoundaryLoads {
  std::vector<TTempRandvoorwaarden> BoundaryConditions;
  RabtZtvTimesTyp RabtZtvTimes;
  bool DoubleSine = false;
  double FlameEmissivityLeft = 0, FlameEmissivityRight = 0;
  bool FlameRadiationLeft = false, FlameRadiationRight = false;
  bool BackRadiation = false;
  double BackRadiationTemperature = 20.0;
  friend bool operator==(const BoundaryLoads&, const BoundaryLoads&) = default;
};

// The control quantities (the control-quantities form).
struct ControlQuantities {
  int OutputTimeCount = 1;
  std::array<double, kMaxOutputTimes + 1> OutputTimes{};  // [min], 1..50
  double EndTime = 60;
  int TimeStepCount = 30000;
  double StabilityParameter = 3.0;
  int ReportPlaceInterval = 5;
  bool Explicit1D = false;
  bool CrankNicolson1D = false;
  int CalculationMethod = 5;  // 3D: 1 Douglas-Gunn, 2 LOD, 5 explicit
  friend bool operator==(const ControlQuantities&, const ControlQuantities&) = default;
};

// How far the temperatures of the last run may lie from the converged
// solution of the same problem, as the run estimated it (1D: for its time
// step and the mesh that step gives; 3D: for its time step on the user's
// mesh). Valid only after a run that finished and could estimate it.
struct RunErrorEstimate {
  bool Valid = false;
  double Largest = 0;       // [°C] the largest estimate over all nodes and output rows
  int Node = 0;             // the node where it lies (1D: 1..NodeCount; 3D: node number)
  int OutputRow = 0;        // the output row (1..OutputTimeCount) where it lies
  double TimeMinutes = 0;   // the output time of that row [min]
  double PlaceMetres = 0;   // 1D: the node's place from the left surface [m]
  int AdvisedSteps = 0;     // a step count that brings it under the warning bound (0: none needed or none found)
  bool AdvisedTried = false;  // 1D: a trial estimate at AdvisedSteps is within the bound (else it is predicted)
  friend bool operator==(const RunErrorEstimate&, const RunErrorEstimate&) = default;
};
// Above this estimate [°C] a run says at its end that its numbers may be off.
constexpr double kErrorWarningBound = 5.0;

// What a problem's input is: every group an input form edits. A
// calculation's companion runs (a judged run's coarser meshes and longer
// steps, the Advice's trials) take a copy of it, so a field added to a form's
// group reaches them with the rest.
struct ProblemInput : LayerInput, SurfaceEmissivities, BoundaryLoads, ControlQuantities {
  friend bool operator==(const ProblemInput&, const ProblemInput&) = default;
};

// What a 1D run writes: its mesh, its run quantities and its results. A
// companion run writes into a problem of its own, so this group of the
// problem it judges stays as that problem's own run left it; a field added
// here is one no companion can touch.
struct Calculation1D {
  // ---- mesh and run quantities ----
  int NodeCount = 0;
  std::array<int, kMaxLayers + 1> PlaceStepCount{};
  std::array<double, kMaxLayers + 1> PlaceStepSize{};
  double MinPlaceStep = 0;
  std::array<double, kMaxLayers + 1> LayerDiffusivity{};
  double TimeStep = 0;   // [s]
  double CurveTime = 0;  // [s]
  int StoreInterval = 0;
  int StoreCounter = 0;
  int StoredProfileCount = 0;
  bool PlaceStepLinePending = true;
  std::vector<double> NodeTemperatures = std::vector<double>(kMaxNodes1D + 1);     // nodes 1..5000
  std::vector<double> NewNodeTemperatures = std::vector<double>(kMaxNodes1D + 1);  // nodes 1..5000
  std::vector<double> MinimumEModulus;   // per node, reset to 1e30 by the run set-up
  std::vector<double> MinimumStrength;

  // ---- results ----
  ArrayOfSingle Temperatures1D;          // [output time k][node]
  ArrayOfSingle InterfaceTemperatures;   // [stored step][layer boundary]
  WarmteStroom HeatFluxLeft, HeatFluxRight, RadiationFluxLeft, RadiationFluxRight;
  std::vector<std::vector<double>> RestrainedStresses;  // [output row][node]
  double TotalThickness = 0;
  RunErrorEstimate ErrorEstimate1D;
  friend bool operator==(const Calculation1D&, const Calculation1D&) = default;
};

struct ProblemModel : ProblemInput, Calculation1D {
  // ---- problem and project state ----
  std::string ProjectName;
  bool Is3D = true;
  bool ExampleLoaded = false;
  bool ResultsValid = false;
  bool ProblemModified = false;
  bool OperationFailed = false;
  bool ReadFailed = false;
  bool OldFormatRead = false;  // the last 1D file read had the old one-sided layout
  bool StoredFlag1D = false;   // carried through the 1D project file only
  bool StopRequested = false;
  bool NewProblemRequested = false;
  // Grows with every NewProblem: a window that keeps a copy of the problem
  // as it found it can tell that the problem was replaced meanwhile.
  uint64_t ProblemSerial = 0;
  // Grows with every run that writes result rows (1D or 3D, finished or
  // stopped): a window can tell that the stored results are no longer those
  // it saw, without comparing them.
  uint64_t ResultsSerial = 0;
  std::vector<std::string> ProblemDescription;
  std::string InputFolder;
  std::string ExampleFolder;

  // ---- layers, their tables and the stress evaluation: LayerInput and
  // SurfaceEmissivities; the control quantities: ControlQuantities; the
  // boundary conditions: BoundaryLoads ----

  // ---- the mesh, run quantities and results of the 1D calculation:
  // Calculation1D ----
  RunErrorEstimate ErrorEstimate3D;  // of the last 3D run

  // ---- graph window choices ----
  int GraphKind = 1;
  int GraphLayer = 1;
  int GraphSide = 0;
  bool GraphForInput = true;
  bool AllLinesBlack = false;
  bool ShowLegend = true;
  bool InsertingFigures = false;
  bool DrawViaMetafile = false;
  bool VectorFormatToClipboard = false;
  bool TemperatureMode = false;

  // ---- values kept for reading old one-sided files ----
  double OldRightAlpha = 15.0;
  double OldRightConstantTemperature = 10.0;

  TSchermWeergave ScreenState;

  // ---- the 3D model ----
  TData3D Data3D;
};

// The one problem model of the process.
ProblemModel& Model();

// The model unit's start-up: an empty description, zero-filled tables and one
// NewProblem with Is3D still True. Run once before any window exists.
void StartUpModel();
// Throws the whole model away and runs the start-up again (tests).
void ResetModel();

// Resets the input data to the New values (what it keeps: see the source);
// the problem then holds no change.
void NewProblem();
// Sizes BoundaryConditions to six records (is3D) or two and fills each with
// the default courses.
void InitBoundaryConditions(bool is3D);
// A record as InitBoundaryConditions fills it (its course kind 0).
const TTempRandvoorwaarden& DefaultBoundaryRecord();
// Whether output time i lies beyond the end of the temperature course of
// boundary record 0 (only when the stress evaluation is requested).
void CheckOutputTimeInCurve(int i, bool& exceeded, bool show);

}  // namespace kalorvisto
