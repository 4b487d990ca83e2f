#pragma once
// What the boundary-conditions form does beyond showing widgets: the field
// checks of the course, radiation and transition fields (with their refused
// and clamped values), the RWS tables kept in step with their duration, start
// temperature and cooling switch, the copy taken at opening and given back by
// Cancel, the copy of one side onto another and the checks of OK. Everything
// works on Model() and reports through ShowMessageBox, so it runs without
// windows. A side is an index of BoundaryConditions: 0 left and 1 right in
// 1D, the faces 0..5 in 3D.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "input/form_inputs.h"
#include "shell/model.h"

namespace kalorvisto {

// ---- texts the plain code shows -------------------------------------------
enum BoundaryTextId : int {
  kTxtLoadDurationNotPositive = 338,
  kTxtMaxFireDuration = 339,        // + the maximum + 340
  kTxtMaxFireDurationEnd = 340,
  kTxtFireDurationNotPositive = 341,
  kTxtSineTotalNotPositive = 342,
  kTxtSinePeriodNotPositive = 343,
  kTxtPeriodNotPositive = 344,
  kTxtAlfaNotPositive = 345,
  kTxtBoundaryCopyQuestion = 1015,
  kTxtBoundaryEmergencyClose = 689,
  // The refusals that close gaps of the field checks.
  kTxtEmissivityOutsideRange = 9501,
  kTxtFaceCourseTableEmpty = 9502,  // + the face number
};

// The number of boundary records the current problem uses: 6 in 3D, else 2.
int BoundarySideCount();

// ---- field checks -----------------------------------------------------------
// The checked number fields of the form: durations, periods and the
// transition coefficient.
enum class BoundaryField {
  BlockDuration,        // BlokvormigTempVerloop.Qduur
  IsoDuration,          // IsoQDUUR
  RwsDuration,          // RWSBrandkromme.QDuurTan (the tables follow)
  EurocodeDuration,     // EuroCodeDuur
  ModifiedDuration,     // DuurGemodificeerdeKromme
  SineTotal,            // TotDuurSinus
  SineTotal2,           // TotDuurSinus2
  SinePeriod,           // DUURSinus
  SinePeriod2,          // DUURSinus2
  RadiationDuration,    // BlokvormigStralingsVerloop.Qduur
  RadiationSineTotal,   // TotDUURSinusStraling
  RadiationSinePeriod,  // DUURSinusStraling
  Alfa,                 // Alfa
};

struct BoundaryFieldRule {
  int refuseText;        // shown for a value not above zero
  bool limited;          // at most MaxFireDuration
  int maxDecimals;       // decimals of the maximum in its message
  bool refreshesGraph;   // an open graph window is renewed after a change
  // Shown for text that is no number: a duration counts it as no time at
  // all and says so with refuseText; 0 says it is no number.
  int noNumberText;
};
const BoundaryFieldRule& RuleOf(BoundaryField field);
double& FieldOf(TTempRandvoorwaarden& side, BoundaryField field);

enum class FieldInput { Taken, Refused, Clamped };
// A checked field left with value x: not above zero shows its text and keeps
// the stored value (Refused); above MaxFireDuration (limited fields) shows
// the maximum and stores it (Clamped). The RWS duration rebuilds both RWS
// tables of the side.
FieldInput StoreBoundaryField(int side, BoundaryField field, double x);

// The start temperature of the side (one field shown in five edits); the RWS
// tables start and end at it, so they are rebuilt.
void StoreStartTemperature(int side, double x);
// The cooling-phase switch of the RWS curve; both tables are rebuilt so that
// the table now in use holds the present duration.
void StoreRwsCooling(int side, bool withCooling);
// Both RWS tables of a record from its duration and start temperature
// (nothing when the duration is not above zero).
void RebuildRwsTables(TTempRandvoorwaarden& record);

// The cells (time text, value text) of a course table into points 1..n.
void StoreCourseTable(XYBEL& x, XYBEL& y, int n, const std::vector<std::pair<std::string, std::string>>& cells);
// The same for a table of temperatures: one below absolute zero refuses
// the cells with its message (False), and the table keeps its points.
bool StoreTemperatureTable(XYBEL& x, XYBEL& y, int n, const std::vector<std::pair<std::string, std::string>>& cells);
// A temperature field of the form (air, start, constant, sine base,
// back-radiation temperature) left with x: below absolute zero shows the
// refusal (False), the side keeps its value.
bool TemperatureFieldAccepts(double x);

// The surface emissivity of a 1D side: 0..1 is stored; anything else shows
// text 9501 and keeps the stored value (False).
bool StoreSurfaceEmissivity(int side, double x);
double SurfaceEmissivity(int side);
void SetFlameRadiation(int side, bool on);
bool FlameRadiation(int side);

// ---- choices ----------------------------------------------------------------
// The temperature course of the side; the modified hydrocarbon curve brings
// a duration of 0 or less to 120 minutes.
void ChooseTemperatureCourse(int side, int course);
// The load type (1 gas, 2 radiation, 3 both); with radiation the surface
// temperature cannot be imposed.
void ChooseLoadType(int side, int type);
// The RABT-ZTV times of the side: train tunnel 5/60/170, car 5/30/140.
void ChooseRabtZtv(int side, bool train);

// ---- the load type of the 3D faces ----------------------------------------------
// In 3D every face carries the gas-temperature load: the form sets it as it
// opens, before its copy, so that Cancel gives type 1 back, and at OK.
void SetGasLoadOnEveryFace();

// Copies the course, radiation and transition data of side `from` onto side
// `to` (not the cooling switch, the RABT-ZTV choice, the emissivity or the
// flame switch); the RWS tables of `to` are rebuilt for its new duration.
void CopyBoundarySide(int from, int to);

// ---- OK -----------------------------------------------------------------------
// The first side whose chosen course table (arbitrary temperatures, the RWS
// table in use, arbitrary radiation) has no points, or -1.
int FirstSideWithEmptyCourseTable();
// OK's check: an empty course table shows its message (left side, right side
// or face n) and returns that side; -1 when OK may go on.
int CheckBoundaryConditionsForOk();
// What OK does after the shown side is stored and the check passed: the
// flags, and the gas-temperature load type on every 3D face.
void ApplyBoundaryOk();

// ---- the copy taken at opening ---------------------------------------------------
// What the form edits (BoundaryFormInput) as it showed its first side, and
// the results then. Opening the form clears ResultsValid, so that a
// calculation started while it is open never reuses results of other input;
// a Cancel that leaves the input as it was at opening gives valid results
// back.
class BoundaryFormCopy {
 public:
  // ResultsValid before the opening cleared it.
  bool validAtOpening = false;
  // The input and the results as the form opens.
  void Take();
  // The problem holds the input as it was when the form opened.
  bool InputAsAtOpening() const;
  // Cancel: everything the form edits gets the copy's value back (the RWS
  // tables with the duration and start temperature they belong to). No run
  // since opening: ResultsValid as it was at opening. A run since opening
  // (its results are those of the input at that time): cleared when Cancel
  // changed the input.
  void GiveBack() const;
  // Another form's OK confirmed input of these parts: Cancel gives it back
  // as it is now.
  void TakeAgain(unsigned parts);

 private:
  uint64_t results_ = 0;
  BoundaryFormInput input_;
};

}  // namespace kalorvisto
