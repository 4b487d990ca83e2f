/*
 * Takes what is entered for a side, checks it and writes it straight into Model(), so an edit is
 * in the problem before OK. Functions given a side index find its record through Side(), or test
 * the index themselves, and change nothing when it is out of range. Edits to the RWS duration,
 * start temperature or cooling switch end in RebuildRwsTables, which keeps the derived tables in
 * step. Undoing rests on BoundaryFormCopy: Take at opening, GiveBack on Cancel. On OK,
 * CheckBoundaryConditionsForOk has to return -1 before ApplyBoundaryOk, which checks nothing
 * itself.
 */
#include "input/boundary_logic.h"

#include <algorithm>
#include <cmath>

#include "calc1d/boundary_course.h"
#include "calc1d/texts_calc1d.h"
#include "input/boundary_shown_side.h"
#include "platform/message_box.h"
#include "shell/number_text.h"
#include "shell/temperature_bound.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// Both are set together by SetBoundaryFormShown; with the form closed the shown side reads as 0.
bool g_formOpen = false;
int g_shownSide = 0;

void ShowError(const std::string& text) { ShowMessageBox(text, MsgKind::Error, MbOK); }

bool ValidSide(int side) {
  return side >= 0 && side < static_cast<int>(Model().BoundaryConditions.size());
}

// The pointer leads into the model's own container, so it must not be kept across a resize of
// BoundaryConditions. Null means there is no such side, and callers return early on it.
TTempRandvoorwaarden* Side(int side) { return ValidSide(side) ? &Model().BoundaryConditions[side] : nullptr; }

// Count and points 1..count of a course table onto another.
template <typename Table>
void CopyTable(Table& to, const Table& from, XYBEL Table::*x, XYBEL Table::*y, int Table::*count) {
  // The count is copied as it stands; only the loop is held to the table size. Points of the
  // target above the count keep their old values.
  to.*count = from.*count;
  const int n = std::clamp(from.*count, 0, kMaxTablePoints);
  for (int p = 1; p <= n; ++p) {
    (to.*x)[p] = (from.*x)[p];
    (to.*y)[p] = (from.*y)[p];
  }
}

void CopyTemperatureTable(WillekeurigTempVerloopTyp& to, const WillekeurigTempVerloopTyp& from) {
  CopyTable(to, from, &WillekeurigTempVerloopTyp::XBRANDL, &WillekeurigTempVerloopTyp::YBRANDL,
            &WillekeurigTempVerloopTyp::NPUNTENL);
}

void CopyRadiationTable(WillekeurigStralingVerloopTyp& to, const WillekeurigStralingVerloopTyp& from) {
  CopyTable(to, from, &WillekeurigStralingVerloopTyp::XBRANDSTR, &WillekeurigStralingVerloopTyp::YBRANDSTR,
            &WillekeurigStralingVerloopTyp::NPUNTENSTR);
}

// Looks only at the tables the chosen load and course would read, so an empty table of a course
// not chosen does not block OK. In 3D a side marked VirtueleRand passes, and the others are judged
// as gas loads whatever type they store, which matches what SetGasLoadOnEveryFace writes at OK.
bool CourseTableEmpty(const TTempRandvoorwaarden& r, bool is3D) {
  if (is3D && r.VirtueleRand) return false;
  const int type = is3D ? kLoadGas : r.TypeRandvoorwaarde;
  if (type == kLoadGas || type == kLoadBoth) {
    if (r.TEMPVERLOOP == kCourseTable && r.WillekeurigTempVerloop.NPUNTENL < 1) return true;
    if (r.TEMPVERLOOP == kCourseRWS) {
      const RWSBrandkrommeTyp& w = r.RWSBrandkromme;
      // The RWS curve has two tables with their own counts; the cooling switch decides which one
      // is in use and must have points.
      if ((w.InclAfkoelfase ? w.NPUNTENLTanInclAfkoeling : w.NPUNTENLTan) < 1) return true;
    }
  }
  if ((type == kLoadRadiation || type == kLoadBoth) && r.VERLOOPSTRALING == kRadTable &&
      r.WillekeurigStralingVerloop.NPUNTENSTR < 1)
    return true;
  return false;
}

}  // namespace

// ---- the form as others see it ----------------------------------------------

int ShownBoundarySide() { return g_formOpen ? g_shownSide : 0; }
void SetBoundaryFormShown(bool open, int side) {
  g_formOpen = open;
  g_shownSide = open ? std::max(0, side) : 0;
}

int BoundarySideCount() {
  // Limited by the records present as well, so that a loop up to this count stays inside
  // BoundaryConditions.
  const int n = Model().Is3D ? 6 : 2;
  return std::min<int>(n, static_cast<int>(Model().BoundaryConditions.size()));
}

// ---- field checks -------------------------------------------------------------

const BoundaryFieldRule& RuleOf(BoundaryField field) {
  // The rows are indexed by the value of BoundaryField, so they must stay in the order of that
  // enum: a field added in the middle there needs its row at the same place here.
  static const BoundaryFieldRule kRules[] = {
      {kTxtLoadDurationNotPositive, false, 1, true, kTxtLoadDurationNotPositive},     // BlockDuration
      {kTxtLoadDurationNotPositive, true, 1, true, kTxtLoadDurationNotPositive},      // IsoDuration
      {kTxtFireDurationNotPositive, true, 1, false, kTxtFireDurationNotPositive},     // RwsDuration, rebuilds tables
      {kTxtFireDurationNotPositive, true, 1, true, kTxtFireDurationNotPositive},      // EurocodeDuration
      {kTxtFireDurationNotPositive, true, 1, true, kTxtFireDurationNotPositive},      // ModifiedDuration
      {kTxtSineTotalNotPositive, true, 1, true, kTxtSineTotalNotPositive},            // SineTotal
      {kTxtSineTotalNotPositive, true, 2, true, kTxtSineTotalNotPositive},            // SineTotal2
      {kTxtSinePeriodNotPositive, false, 1, true, kTxtSinePeriodNotPositive},         // SinePeriod
      {kTxtSinePeriodNotPositive, false, 1, true, kTxtSinePeriodNotPositive},         // SinePeriod2
      {kTxtLoadDurationNotPositive, true, 1, false, kTxtLoadDurationNotPositive},     // RadiationDuration
      {kTxtLoadDurationNotPositive, true, 1, false, kTxtLoadDurationNotPositive},     // RadiationSineTotal
      {kTxtPeriodNotPositive, false, 1, false, kTxtPeriodNotPositive},                // RadiationSinePeriod
      {kTxtAlfaNotPositive, false, 1, false, 0},                                      // Alfa
  };
  return kRules[static_cast<int>(field)];
}

// Returns a reference into the record, so the caller can read or overwrite the field in place.
// Writing through it does no check and rebuilds no table; StoreBoundaryField does both.
double& FieldOf(TTempRandvoorwaarden& r, BoundaryField field) {
  switch (field) {
    case BoundaryField::BlockDuration: return r.BlokvormigTempVerloop.Qduur;
    case BoundaryField::IsoDuration: return r.IsoQDUUR;
    case BoundaryField::RwsDuration: return r.RWSBrandkromme.QDuurTan;
    case BoundaryField::EurocodeDuration: return r.EuroCodeDuur;
    case BoundaryField::ModifiedDuration: return r.DuurGemodificeerdeKromme;
    case BoundaryField::SineTotal: return r.SinusvormigTempVerloop.TotDuurSinus;
    case BoundaryField::SineTotal2: return r.SinusvormigTempVerloop.TotDuurSinus2;
    case BoundaryField::SinePeriod: return r.SinusvormigTempVerloop.DUURSinus;
    case BoundaryField::SinePeriod2: return r.SinusvormigTempVerloop.DUURSinus2;
    case BoundaryField::RadiationDuration: return r.BlokvormigStralingsVerloop.Qduur;
    case BoundaryField::RadiationSineTotal: return r.HalfSinusStralingsverloop.TotDUURSinusStraling;
    case BoundaryField::RadiationSinePeriod: return r.HalfSinusStralingsverloop.DUURSinusStraling;
    case BoundaryField::Alfa: return r.Alfa;
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return r.Alfa;
}

FieldInput StoreBoundaryField(int side, BoundaryField field, double x) {
  TTempRandvoorwaarden* r = Side(side);
  if (!r) return FieldInput::Refused;
  const BoundaryFieldRule& rule = RuleOf(field);
  // NaN is no value above zero either.
  if (!(x > 0.0)) {
    ShowError(Txt(rule.refuseText));
    return FieldInput::Refused;
  }
  FieldInput result = FieldInput::Taken;
  // The maximum itself is still Taken; only a value above it is cut down. A field that is not
  // limited, such as SinePeriod, keeps any positive value.
  if (rule.limited && x > MaxFireDuration) {
    ShowError(Txt(kTxtMaxFireDuration) + FormatNumber(MaxFireDuration, 8, 8, rule.maxDecimals) +
              Txt(kTxtMaxFireDurationEnd));
    x = MaxFireDuration;
    result = FieldInput::Clamped;
  }
  FieldOf(*r, field) = x;
  // This must follow the store, because the rebuild reads the duration from the record.
  if (field == BoundaryField::RwsDuration) RebuildRwsTables(*r);
  return result;
}

void StoreStartTemperature(int side, double x) {
  TTempRandvoorwaarden* r = Side(side);
  if (!r) return;
  r->TEMPTNUL = x;
  RebuildRwsTables(*r);
}

void StoreRwsCooling(int side, bool withCooling) {
  TTempRandvoorwaarden* r = Side(side);
  if (!r) return;
  r->RWSBrandkromme.InclAfkoelfase = withCooling;
  RebuildRwsTables(*r);
}

void RebuildRwsTables(TTempRandvoorwaarden& r) {
  const double d = r.RWSBrandkromme.QDuurTan;
  // Without a positive duration (NaN included) the tables stay as they were.
  if (!(d > 0.0)) return;
  BuildRwsTables(r, d, false);
  BuildRwsTables(r, r.RWSBrandkromme.QDuurTan, true);
}

// Cells count from 0 and points from 1. With n = 3 and two cells, points 1 and 2 come from cells 0
// and 1, and point 3 becomes 0, 0. Points above n are untouched, and the table's own count is left
// to the caller.
void StoreCourseTable(XYBEL& x, XYBEL& y, int n, const std::vector<std::pair<std::string, std::string>>& cells) {
  n = std::clamp(n, 0, kMaxTablePoints);
  for (int p = 1; p <= n; ++p) {
    const bool have = p - 1 < static_cast<int>(cells.size());
    x[p] = have ? TextToNumber(cells[p - 1].first) : 0.0;
    y[p] = have ? TextToNumber(cells[p - 1].second) : 0.0;
  }
}

bool StoreTemperatureTable(XYBEL& x, XYBEL& y, int n, const std::vector<std::pair<std::string, std::string>>& cells) {
  // Only cells that will be stored are tested: with n = 2 and five cells, the last three are
  // ignored. All tests come before the first write, so a refusal cannot leave a half-filled table.
  const int count = std::min<int>(std::clamp(n, 0, kMaxTablePoints), static_cast<int>(cells.size()));
  for (int p = 0; p < count; ++p)
    if (RefuseBelowAbsoluteZero(TextToNumber(cells[p].second))) return false;
  StoreCourseTable(x, y, n, cells);
  return true;
}

bool TemperatureFieldAccepts(double x) { return !RefuseBelowAbsoluteZero(x); }

bool StoreSurfaceEmissivity(int side, double x) {
  ProblemModel& m = Model();
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(x >= 0.0 && x <= 1.0)) {
    ShowError(Txt(kTxtEmissivityOutsideRange));
    return false;
  }
  if (m.Is3D) {
    if (side >= 0 && side < 6) m.Data3D.EmissieOpp[side] = x;
  } else if (side == 0) {
    m.SurfaceEmissivityLeft = x;
  } else if (side == 1) {
    m.SurfaceEmissivityRight = x;
  }
  return true;
}

double SurfaceEmissivity(int side) {
  const ProblemModel& m = Model();
  if (m.Is3D) return side >= 0 && side < 6 ? m.Data3D.EmissieOpp[side] : 0.0;
  // In 1D any index other than 1 reads the left side, whereas in 3D an index outside 0..5 gives 0.
  return side == 1 ? m.SurfaceEmissivityRight : m.SurfaceEmissivityLeft;
}

void SetFlameRadiation(int side, bool on) {
  ProblemModel& m = Model();
  if (m.Is3D) {
    if (side >= 0 && side < 6) m.Data3D.BrandInclBoltzMannStraling[side] = on;
  } else if (side == 0) {
    m.FlameRadiationLeft = on;
  } else if (side == 1) {
    m.FlameRadiationRight = on;
  }
}

bool FlameRadiation(int side) {
  const ProblemModel& m = Model();
  if (m.Is3D) return side >= 0 && side < 6 && m.Data3D.BrandInclBoltzMannStraling[side];
  return side == 1 ? m.FlameRadiationRight : m.FlameRadiationLeft;
}

// ---- choices --------------------------------------------------------------------

void ChooseTemperatureCourse(int side, int course) {
  TTempRandvoorwaarden* r = Side(side);
  if (!r || course < kCourseBlock || course > kCourseRabtZtv) return;
  r->TEMPVERLOOP = course;
  // A duration already above zero is kept: 90 stays 90, while 0, a negative value or NaN becomes
  // 120.
  if (course == kCourseModifiedHydrocarbon && !(r->DuurGemodificeerdeKromme > 0.0))
    r->DuurGemodificeerdeKromme = 120.0;
}

void ChooseLoadType(int side, int type) {
  TTempRandvoorwaarden* r = Side(side);
  if (!r || type < kLoadGas || type > kLoadBoth) return;
  // Replaced before the store and the test below, so in 3D a request for radiation is stored as a
  // gas load and DirectOpgelegdeTemp keeps its value.
  if (Model().Is3D) type = kLoadGas;
  r->TypeRandvoorwaarde = type;
  if (type != kLoadGas) r->DirectOpgelegdeTemp = false;
}

void ChooseRabtZtv(int side, bool train) { SetRabtZtvTimes(side, train); }

// ---- what the form edits -------------------------------------------------------

void SetGasLoadOnEveryFace() {
  ProblemModel& m = Model();
  if (m.Is3D)
    for (int f = 0; f < BoundarySideCount(); ++f) m.BoundaryConditions[f].TypeRandvoorwaarde = kLoadGas;
}

void CopyBoundarySide(int from, int to) {
  TTempRandvoorwaarden* a = Side(from);
  TTempRandvoorwaarden* b = Side(to);
  // Copying a side onto itself is skipped along with missing sides.
  if (!a || !b || a == b) return;
  b->VirtueleRand = a->VirtueleRand;
  b->TypeRandvoorwaarde = a->TypeRandvoorwaarde;
  b->TEMPVERLOOP = a->TEMPVERLOOP;
  b->TEMPTNUL = a->TEMPTNUL;
  b->VERLOOPSTRALING = a->VERLOOPSTRALING;
  b->LUCHTTEMP = a->LUCHTTEMP;
  b->BlokvormigTempVerloop.Qduur = a->BlokvormigTempVerloop.Qduur;
  b->IsoQDUUR = a->IsoQDUUR;
  // Only the duration is taken from the RWS curve, not the whole struct: that would also carry
  // over the cooling switch, which the target keeps.
  b->RWSBrandkromme.QDuurTan = a->RWSBrandkromme.QDuurTan;
  b->EuroCodeDuur = a->EuroCodeDuur;
  b->DuurGemodificeerdeKromme = a->DuurGemodificeerdeKromme;
  CopyTemperatureTable(b->WillekeurigTempVerloop, a->WillekeurigTempVerloop);
  b->SinusvormigTempVerloop = a->SinusvormigTempVerloop;
  b->BlokvormigStralingsVerloop = a->BlokvormigStralingsVerloop;
  CopyRadiationTable(b->WillekeurigStralingVerloop, a->WillekeurigStralingVerloop);
  b->HalfSinusStralingsverloop = a->HalfSinusStralingsverloop;
  b->Alfa = a->Alfa;
  b->DirectOpgelegdeTemp = a->DirectOpgelegdeTemp;
  b->ConstanteTemp = a->ConstanteTemp;
  // Comes last because the tables depend on the start temperature and duration copied above.
  RebuildRwsTables(*b);
}

// ---- OK -------------------------------------------------------------------------------

int FirstSideWithEmptyCourseTable() {
  const ProblemModel& m = Model();
  const int n = BoundarySideCount();
  // Goes up from side 0, so with sides 1 and 4 both empty the form is sent to side 1 first.
  for (int s = 0; s < n; ++s)
    if (CourseTableEmpty(m.BoundaryConditions[s], m.Is3D)) return s;
  return -1;
}

int CheckBoundaryConditionsForOk() {
  const int side = FirstSideWithEmptyCourseTable();
  if (side < 0) return -1;
  if (Model().Is3D)
    ShowError(Txt(kTxtFaceCourseTableEmpty) + std::to_string(side));
  else
    ShowError(Txt(side == 0 ? kTxtCourseTableEmptyLeft : kTxtCourseTableEmptyRight));
  return side;
}

void ApplyBoundaryOk() {
  ProblemModel& m = Model();
  // The stored results belong to the input before OK, so they no longer count.
  m.ResultsValid = false;
  m.ProblemModified = true;
  m.ExampleLoaded = false;
  SetGasLoadOnEveryFace();
}

// Does not set validAtOpening; the caller has to fill that in before ResultsValid is cleared. The
// serial noted here tells GiveBack whether a calculation has run since.
void BoundaryFormCopy::Take() {
  results_ = Model().ResultsSerial;
  input_ = BoundaryFormInput::Of(Model());
}

bool BoundaryFormCopy::InputAsAtOpening() const { return input_.SameAs(Model()); }

// Renews only the input parts named; the results serial stays that of the opening, so a run in
// between is still noticed.
void BoundaryFormCopy::TakeAgain(unsigned parts) { input_.TakeAgain(Model(), parts); }

void BoundaryFormCopy::GiveBack() const {
  ProblemModel& m = Model();
  // Compared before the input is given back, since afterwards the model would match the copy and
  // the change would go unseen.
  const bool changes = !input_.SameAs(m);
  input_.GiveBackTo(m);
  // With serial 7 at opening and 7 now, results valid then become valid again. With 8 now, they
  // belong to the input of the later run: they are dropped if Cancel changed the input, and
  // otherwise the flag stays as that run left it.
  if (m.ResultsSerial == results_) {
    if (validAtOpening) m.ResultsValid = true;
  } else if (changes) {
    m.ResultsValid = false;
  }
}

}  // namespace kalorvisto
