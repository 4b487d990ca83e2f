// The plain side of the boundary-conditions form: field checks, the RWS
// tables kept in step with duration, start temperature and cooling switch,
// the RABT-ZTV presets, the Cancel copy, the copy of a side and OK.
#include <gtest/gtest.h>

#include "input/bounds_test_support.h"

#include "calc1d/boundary_course.h"
#include "calc1d/texts_calc1d.h"
#include "input/boundary_logic.h"
#include "input/boundary_shown_side.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// Common fixture for the tests below. The form functions under test take a side number and work on
// the one shared model, so a test sets up state through Model() or Side(), calls a function, then
// reads back the same model and the recorded messages.
class BoundaryLogicTest : public InputTestBase {
 protected:
  // Returns a reference into the live model, not a copy: writing through it bypasses the field
  // checks, and a reference held across a Store call shows the new values. Side 0 is left and 1 is
  // right; in 3D the index is a face, 0 to 5.
  static TTempRandvoorwaarden& Side(int s) { return Model().BoundaryConditions[s]; }
};

// ---- the RWS tables ---------------------------------------------------------------

struct Pt {
  // One table point: x is the time, in the same unit as the fire duration, and y the temperature.
  double x, y;
};

// One RWS duration with the full table expected for it. The points are listed from index 0, while
// the tables in the model start at 1.
struct RwsCase {
  const char* name;
  double duration;
  bool cooling;
  std::vector<Pt> points;  // the table in use; T0 = 10
};

class RwsTableTest : public BoundaryLogicTest, public ::testing::WithParamInterface<RwsCase> {};

// The start temperature the sides have before a test changes it. It fills the first and the last
// row of each expected table.
constexpr double kT0 = 10.0;
// Time of the closing row when the fire lasts 30 or 45. A fire of 120 or more closes one unit
// after its own end instead, as in 121 for 120.
constexpr double kEnd = MaxFireDuration + 1.0;

// Sets only the cooling switch and the duration and expects the complete table to follow from
// those two stores, with the start temperature left as it was.
TEST_P(RwsTableTest, DurationFieldBuildsTheTableInUse) {
  const RwsCase& c = GetParam();
  StoreRwsCooling(0, c.cooling);
  ASSERT_EQ(StoreBoundaryField(0, BoundaryField::RwsDuration, c.duration), FieldInput::Taken);
  const RWSBrandkrommeTyp& w = Side(0).RWSBrandkromme;
  // The two tables lie side by side in the same record, each with its own count: 10 points without
  // cooling, 13 with it. The switch decides which one is compared.
  const int n = c.cooling ? w.NPUNTENLTanInclAfkoeling : w.NPUNTENLTan;
  const XYBEL& x = c.cooling ? w.XBRANDLTanInclAfkoeling : w.XBRANDLTan;
  const XYBEL& y = c.cooling ? w.YBRANDLTanInclAfkoeling : w.YBRANDLTan;
  // Has to stop the test on a mismatch, because the loop below indexes c.points up to n and would
  // read past its end if the model held more points.
  ASSERT_EQ(n, static_cast<int>(c.points.size()));
  for (int p = 1; p <= n; ++p) {
    EXPECT_DOUBLE_EQ(x[p], c.points[p - 1].x) << "point " << p;
    EXPECT_DOUBLE_EQ(y[p], c.points[p - 1].y) << "point " << p;
  }
  EXPECT_DOUBLE_EQ(w.QDuurTan, c.duration);
  EXPECT_TRUE(RecordedMessages().empty());
}

// Rows past the duration collapse onto it with the temperature interpolated there: 45 lies halfway
// between 30 (1300) and 60 (1350), so rows 6 to 9 all read 45 and 1325. From 120 on, row 9 holds
// the duration at 1200. Cooling adds 600, 300 and 150 at 10, 30 and 90 after the end and returns
// to the start temperature at 91, so 45 gives 55, 75, 135 and 136.
INSTANTIATE_TEST_SUITE_P(
    Durations, RwsTableTest,
    ::testing::Values(
        RwsCase{"D120", 120, false,
                {{0, kT0}, {3, 890}, {5, 1140}, {10, 1200}, {30, 1300}, {60, 1350}, {90, 1300}, {120, 1200},
                 {120, 1200}, {121, kT0}}},
        RwsCase{"D200", 200, false,
                {{0, kT0}, {3, 890}, {5, 1140}, {10, 1200}, {30, 1300}, {60, 1350}, {90, 1300}, {120, 1200},
                 {200, 1200}, {201, kT0}}},
        RwsCase{"D45", 45, false,
                {{0, kT0}, {3, 890}, {5, 1140}, {10, 1200}, {30, 1300}, {45, 1325}, {45, 1325}, {45, 1325},
                 {45, 1325}, {kEnd, kT0}}},
        RwsCase{"D30", 30, false,
                {{0, kT0}, {3, 890}, {5, 1140}, {10, 1200}, {30, 1300}, {30, 1300}, {30, 1300}, {30, 1300},
                 {30, 1300}, {kEnd, kT0}}},
        RwsCase{"D45Cooling", 45, true,
                {{0, kT0}, {3, 890}, {5, 1140}, {10, 1200}, {30, 1300}, {45, 1325}, {45, 1325}, {45, 1325},
                 {45, 1325}, {55, 600}, {75, 300}, {135, 150}, {136, kT0}}},
        RwsCase{"D120Cooling", 120, true,
                {{0, kT0}, {3, 890}, {5, 1140}, {10, 1200}, {30, 1300}, {60, 1350}, {90, 1300}, {120, 1200},
                 {120, 1200}, {130, 600}, {150, 300}, {210, 150}, {211, kT0}}},
        RwsCase{"D200Cooling", 200, true,
                {{0, kT0}, {3, 890}, {5, 1140}, {10, 1200}, {30, 1300}, {60, 1350}, {90, 1300}, {120, 1200},
                 {200, 1200}, {210, 600}, {230, 300}, {290, 150}, {291, kT0}}}),
    [](const ::testing::TestParamInfo<RwsCase>& info) { return std::string(info.param.name); });

// Both tables follow every change of duration, start temperature and
// cooling switch, so that switching the cooling phase on never brings back
// the points of an earlier duration.
TEST_F(BoundaryLogicTest, BothRwsTablesFollowDurationStartTemperatureAndCooling) {
  // With the switch off the table including cooling is not in use, which makes it the one that
  // could be left behind by the duration stored next.
  StoreRwsCooling(0, false);
  StoreBoundaryField(0, BoundaryField::RwsDuration, 45);
  const RWSBrandkrommeTyp& w = Side(0).RWSBrandkromme;
  EXPECT_DOUBLE_EQ(w.XBRANDLTanInclAfkoeling[10], 55.0);  // built though the switch is off
  // The closing row of the cooling table lies 91 after the end of the fire: 45 + 91 = 136.
  EXPECT_DOUBLE_EQ(w.XBRANDLTanInclAfkoeling[13], 136.0);

  // A new start temperature must reach the first and the last row of both tables. These are rows 1
  // and 10 without cooling and rows 1 and 13 with it.
  StoreStartTemperature(0, 25.0);
  EXPECT_DOUBLE_EQ(w.YBRANDLTan[1], 25.0);
  EXPECT_DOUBLE_EQ(w.YBRANDLTan[10], 25.0);
  EXPECT_DOUBLE_EQ(w.YBRANDLTanInclAfkoeling[1], 25.0);
  EXPECT_DOUBLE_EQ(w.YBRANDLTanInclAfkoeling[13], 25.0);

  // Switching on must show the table of the current duration: row 9 is the end of the fire and has
  // to read 45, not the 120 the side began with.
  StoreRwsCooling(0, true);
  EXPECT_TRUE(w.InclAfkoelfase);
  EXPECT_EQ(w.NPUNTENLTanInclAfkoeling, 13);
  EXPECT_DOUBLE_EQ(w.XBRANDLTanInclAfkoeling[9], 45.0);
  // The right side is untouched.
  EXPECT_DOUBLE_EQ(Side(1).RWSBrandkromme.QDuurTan, 120.0);
}

// Covers both ways a duration can fail. Zero or text without a number is refused and changes
// nothing; too long a value is cut to the maximum, stored, and the tables are built for that
// maximum.
TEST_F(BoundaryLogicTest, RwsDurationRefusedOrClamped) {
  StoreBoundaryField(0, BoundaryField::RwsDuration, 60);
  // Taken by value, so that it keeps the table of duration 60 for the comparison after the refused
  // stores.
  const RWSBrandkrommeTyp before = Side(0).RWSBrandkromme;
  EXPECT_EQ(StoreBoundaryField(0, BoundaryField::RwsDuration, 0), FieldInput::Refused);
  // Text that holds no number ends the same way as a typed 0: refused, with the same message.
  EXPECT_EQ(StoreBoundaryField(0, BoundaryField::RwsDuration, TextToNumber("abc")), FieldInput::Refused);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(341), Txt(341)}));
  EXPECT_DOUBLE_EQ(Side(0).RWSBrandkromme.QDuurTan, 60.0);
  // A refusal must leave the table alone as well as the duration; otherwise the two would no
  // longer belong together.
  EXPECT_EQ(Side(0).RWSBrandkromme.XBRANDLTan, before.XBRANDLTan);

  // Drops the two refusals, so that the size check below counts only the message of the clamped
  // store.
  RecordedMessages().clear();
  EXPECT_EQ(StoreBoundaryField(0, BoundaryField::RwsDuration, 3000000), FieldInput::Clamped);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  // The message is put together from two texts with the formatted maximum between them, so the
  // expected string is built with the same FormatNumber arguments.
  EXPECT_EQ(Messages()[0], Txt(339) + FormatNumber(MaxFireDuration, 8, 8, 1) + Txt(340));
  // rfind with position 0 finds the text only at the very start, so this is a starts-with check.
  // It pins the wording itself, which the comparison above takes from the text table.
  EXPECT_EQ(Messages()[0].rfind("The maximal duration of the fire is not allowed to be larger than ", 0), 0u);
  EXPECT_DOUBLE_EQ(Side(0).RWSBrandkromme.QDuurTan, MaxFireDuration);
  // The clamped value drives the tables too: row 9 is the end of the fire at the maximum, and the
  // cooling table closes 91 later.
  EXPECT_DOUBLE_EQ(Side(0).RWSBrandkromme.XBRANDLTan[9], MaxFireDuration);
  EXPECT_DOUBLE_EQ(Side(0).RWSBrandkromme.XBRANDLTanInclAfkoeling[13], MaxFireDuration + 91);
}

// ---- the other checked fields -------------------------------------------------------

struct FieldRuleCase {
  // The field under test; FieldOf gives its storage in a side.
  BoundaryField field;
  // Number of the text shown when the value is zero or negative.
  int refuseText;
  // True when a value above MaxFireDuration is cut to it with a message, false when a large value
  // is stored as typed.
  bool limited;
  // Last argument of FormatNumber for the maximum in the clamp message. It is read only for
  // limited fields.
  int maxDecimals;
};

// Runs the same refuse and limit checks over the fields of the table below, on the right side,
// with the left side as control.
class BoundaryFieldTest : public BoundaryLogicTest, public ::testing::WithParamInterface<FieldRuleCase> {};

// Supplies the name suffix of each parameterized test. Googletest needs these to be unique and
// made of letters, digits or underscores, so a new field needs its own case here: two fields
// ending at "Unknown" would clash.
std::string FieldName(BoundaryField field) {
  switch (field) {
    case BoundaryField::BlockDuration: return "BlockDuration";
    case BoundaryField::IsoDuration: return "IsoDuration";
    case BoundaryField::RwsDuration: return "RwsDuration";
    case BoundaryField::EurocodeDuration: return "EurocodeDuration";
    case BoundaryField::ModifiedDuration: return "ModifiedDuration";
    case BoundaryField::SineTotal: return "SineTotal";
    case BoundaryField::SineTotal2: return "SineTotal2";
    case BoundaryField::SinePeriod: return "SinePeriod";
    case BoundaryField::SinePeriod2: return "SinePeriod2";
    case BoundaryField::RadiationDuration: return "RadiationDuration";
    case BoundaryField::RadiationSineTotal: return "RadiationSineTotal";
    case BoundaryField::RadiationSinePeriod: return "RadiationSinePeriod";
    case BoundaryField::Alfa: return "Alfa";
  }
  return "Unknown";
}

TEST_P(BoundaryFieldTest, RefusesZeroAndLimitsLongDurations) {
  const FieldRuleCase& c = GetParam();
  // A reference into the model, so each later check of value sees what StoreBoundaryField did.
  // Setting 33 through it skips the field check and gives a known value that a refusal has to
  // keep.
  double& value = FieldOf(Side(1), c.field);
  value = 33.0;
  // A copy, not a reference, because it must still hold the old left value at the end to show that
  // a store on side 1 does not reach side 0.
  const double left = FieldOf(Side(0), c.field);
  EXPECT_EQ(StoreBoundaryField(1, c.field, 0.0), FieldInput::Refused);
  EXPECT_EQ(StoreBoundaryField(1, c.field, -5.0), FieldInput::Refused);
  EXPECT_DOUBLE_EQ(value, 33.0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(c.refuseText), Txt(c.refuseText)}));

  RecordedMessages().clear();
  // 3e6 lies above MaxFireDuration, so one value tells the two kinds of field apart.
  const FieldInput big = StoreBoundaryField(1, c.field, 3e6);
  if (c.limited) {
    EXPECT_EQ(big, FieldInput::Clamped);
    EXPECT_DOUBLE_EQ(value, MaxFireDuration);
    EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(339) + FormatNumber(MaxFireDuration, 8, 8, c.maxDecimals) +
                                                    Txt(340)}));
  } else {
    // A field without the limit takes the whole 3e6 and says nothing.
    EXPECT_EQ(big, FieldInput::Taken);
    EXPECT_DOUBLE_EQ(value, 3e6);
    EXPECT_TRUE(RecordedMessages().empty());
  }
  EXPECT_DOUBLE_EQ(FieldOf(Side(0), c.field), left);
}

// The refusal text differs per kind of field, and SineTotal2 is the one entry whose limit is
// formatted with 2 as last argument. RwsDuration is absent because its store also rebuilds tables;
// RwsDurationRefusedOrClamped covers it.
INSTANTIATE_TEST_SUITE_P(
    Fields, BoundaryFieldTest,
    ::testing::Values(FieldRuleCase{BoundaryField::BlockDuration, 338, false, 1},
                      FieldRuleCase{BoundaryField::IsoDuration, 338, true, 1},
                      FieldRuleCase{BoundaryField::EurocodeDuration, 341, true, 1},
                      FieldRuleCase{BoundaryField::ModifiedDuration, 341, true, 1},
                      FieldRuleCase{BoundaryField::SineTotal, 342, true, 1},
                      FieldRuleCase{BoundaryField::SineTotal2, 342, true, 2},
                      FieldRuleCase{BoundaryField::SinePeriod, 343, false, 1},
                      FieldRuleCase{BoundaryField::SinePeriod2, 343, false, 1},
                      FieldRuleCase{BoundaryField::RadiationDuration, 338, true, 1},
                      FieldRuleCase{BoundaryField::RadiationSineTotal, 338, true, 1},
                      FieldRuleCase{BoundaryField::RadiationSinePeriod, 344, false, 1},
                      FieldRuleCase{BoundaryField::Alfa, 345, false, 1}),
    [](const auto& info) { return FieldName(info.param.field); });

// The first cell pair goes to index 1, so "5,5" in the second row lands in x[2]. A decimal comma
// is accepted and gives 5.5. Letters do not stop the store: row 3 reads as 0 and 0.
TEST_F(BoundaryLogicTest, CourseTableCellsWithoutNumbersReadAsZero) {
  XYBEL x{}, y{};
  StoreCourseTable(x, y, 3, {{"0", "10"}, {"5,5", "1200"}, {"a", "b"}});
  EXPECT_DOUBLE_EQ(x[2], 5.5);
  EXPECT_DOUBLE_EQ(y[2], 1200.0);
  EXPECT_DOUBLE_EQ(x[3], 0.0);
  EXPECT_DOUBLE_EQ(y[3], 0.0);
}

// An emissivity outside 0..1 is refused with a message instead of silently
// becoming 0.7.
TEST_F(BoundaryLogicTest, EmissivityOutsideZeroToOneRefused) {
  ProblemModel& m = Model();
  // A starting value other than 0.7, so that a refused input falling back to 0.7 would show up.
  m.SurfaceEmissivityLeft = 0.8;
  EXPECT_FALSE(StoreSurfaceEmissivity(0, 1.5));
  EXPECT_FALSE(StoreSurfaceEmissivity(0, -0.1));
  EXPECT_DOUBLE_EQ(m.SurfaceEmissivityLeft, 0.8);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(9501), Txt(9501)}));
  // Guards the comparison above: if the text were missing from the table, empty messages would
  // match an empty expectation.
  EXPECT_FALSE(Txt(9501).empty());
  RecordedMessages().clear();
  // Both ends of the range belong to it: 1 and 0 are stored without a message, each on its own
  // side.
  EXPECT_TRUE(StoreSurfaceEmissivity(0, 1.0));
  EXPECT_TRUE(StoreSurfaceEmissivity(1, 0.0));
  EXPECT_DOUBLE_EQ(m.SurfaceEmissivityLeft, 1.0);
  EXPECT_DOUBLE_EQ(m.SurfaceEmissivityRight, 0.0);
  EXPECT_TRUE(RecordedMessages().empty());
  // Each side has its own flame switch; turning off the right one must leave the left one on.
  SetFlameRadiation(1, false);
  EXPECT_FALSE(m.FlameRadiationRight);
  EXPECT_TRUE(m.FlameRadiationLeft);
}

// ---- choices ---------------------------------------------------------------------------

TEST_F(BoundaryLogicTest, ChoicesOfCourseLoadTypeAndRabtZtv) {
  // With the duration at 0, choosing the modified hydrocarbon course also fills in 120, so the
  // chosen course has a usable duration at once.
  Side(1).DuurGemodificeerdeKromme = 0;
  ChooseTemperatureCourse(1, kCourseModifiedHydrocarbon);
  EXPECT_EQ(Side(1).TEMPVERLOOP, kCourseModifiedHydrocarbon);
  EXPECT_DOUBLE_EQ(Side(1).DuurGemodificeerdeKromme, 120.0);

  // The imposed temperature survives the choice of gas load but is cleared by choosing both loads.
  // The order matters: the gas choice comes first, while the flag is still set.
  Side(0).DirectOpgelegdeTemp = true;
  ChooseLoadType(0, kLoadGas);
  EXPECT_TRUE(Side(0).DirectOpgelegdeTemp);
  ChooseLoadType(0, kLoadBoth);
  EXPECT_EQ(Side(0).TypeRandvoorwaarde, kLoadBoth);
  EXPECT_FALSE(Side(0).DirectOpgelegdeTemp);

  // A reference, so it shows the times after each choice below without being fetched again.
  const RabtZtvTimesTyp& z = Model().RabtZtvTimes;
  // The choice writes the train flag and all three times together. Train gives 5, 60 and 170, the
  // other preset 5, 30 and 140; the last stretch is 110 in both. Only the side asked for changes.
  ChooseRabtZtv(1, true);
  EXPECT_TRUE(z.Train[1]);
  EXPECT_EQ((std::array<double, 3>{z.T1[1], z.T2[1], z.T3[1]}), (std::array<double, 3>{5, 60, 170}));
  ChooseRabtZtv(1, false);
  EXPECT_FALSE(z.Train[1]);
  EXPECT_EQ((std::array<double, 3>{z.T1[1], z.T2[1], z.T3[1]}), (std::array<double, 3>{5, 30, 140}));
  EXPECT_FALSE(z.Train[0]);
}

// ---- Cancel ------------------------------------------------------------------------------

TEST_F(BoundaryLogicTest, CancelPutsBackTheCopyWithItsRwsTables) {
  BoundaryFormCopy copy;
  // The copy has to be taken before the first edit, since GiveBack restores the state of this
  // moment.
  copy.Take();
  // A second snapshot, independent of the form copy, to compare with after Cancel.
  const BoundaryFormInput backup = BoundaryFormInput::Of(Model());
  // Edits on both sides, in and outside the copy.
  ChooseTemperatureCourse(0, kCourseISO834);
  StoreBoundaryField(0, BoundaryField::Alfa, 25);
  StoreBoundaryField(0, BoundaryField::RwsDuration, 45);
  StoreStartTemperature(0, 30);
  StoreBoundaryField(0, BoundaryField::IsoDuration, 90);
  // Written straight into the model, as no Store function is needed to test that table counts and
  // points are restored.
  Side(1).WillekeurigTempVerloop.NPUNTENL = 2;
  Side(1).WillekeurigTempVerloop.XBRANDL[2] = 77;
  ChooseLoadType(1, kLoadRadiation);

  // One call undoes the edits on both sides, whether they came through Store functions or were
  // direct writes.
  copy.GiveBack();
  EXPECT_EQ(Side(0).TEMPVERLOOP, kCourseRWS);
  EXPECT_DOUBLE_EQ(Side(0).Alfa, 50);
  EXPECT_DOUBLE_EQ(Side(0).TEMPTNUL, 10);
  EXPECT_DOUBLE_EQ(Side(0).IsoQDUUR, backup.BoundaryConditions[0].IsoQDUUR);  // every edit goes
  EXPECT_EQ(Side(1).WillekeurigTempVerloop.NPUNTENL, 4);
  EXPECT_DOUBLE_EQ(Side(1).WillekeurigTempVerloop.XBRANDL[2], 5);
  EXPECT_EQ(Side(1).TypeRandvoorwaarde, kLoadGas);
  // The duration 120 and the start temperature 10 come back with the RWS
  // tables the side had at opening, not with tables built anew for them.
  const RWSBrandkrommeTyp& w = Side(0).RWSBrandkromme;
  EXPECT_DOUBLE_EQ(w.QDuurTan, 120);
  // Compares the whole RWS record, so both tables, their counts and the cooling switch are checked
  // at once.
  EXPECT_TRUE(w == backup.BoundaryConditions[0].RWSBrandkromme);
}

// In 3D the copy is taken with gas load on all six faces, and Cancel must return to that while
// each face gets back its own course and transition value.
TEST_F(BoundaryLogicTest, ThreeDimensionalCopyCarriesTypeOneAndEachFaceOwnValues) {
  ProblemModel& m = Model();
  // Must be set before NewProblem, which then sets up a 3D problem; the side count of 6 below
  // confirms it.
  m.Is3D = true;
  NewProblem();
  ASSERT_EQ(BoundarySideCount(), 6);
  // Gives SetGasLoadOnEveryFace something to change. That call comes before Take, so the copy
  // holds gas load for face 3 and not the earlier choice.
  m.BoundaryConditions[3].TypeRandvoorwaarde = kLoadBoth;
  SetGasLoadOnEveryFace();
  BoundaryFormCopy copy;
  copy.Take();
  const BoundaryFormInput backup = BoundaryFormInput::Of(Model());
  EXPECT_EQ(m.BoundaryConditions[3].TypeRandvoorwaarde, kLoadGas);
  ChooseTemperatureCourse(2, kCourseSine);
  StoreBoundaryField(2, BoundaryField::Alfa, 12);
  ChooseTemperatureCourse(4, kCourseConstant);
  StoreBoundaryField(4, BoundaryField::Alfa, 7);
  // A load type changed after the copy was taken; Cancel has to turn face 5 back to gas load.
  m.BoundaryConditions[5].TypeRandvoorwaarde = kLoadRadiation;
  copy.GiveBack();
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(m.BoundaryConditions[f].TypeRandvoorwaarde, kLoadGas) << f;
    EXPECT_DOUBLE_EQ(m.BoundaryConditions[f].Alfa, 50) << f;
  }
  EXPECT_EQ(m.BoundaryConditions[2].TEMPVERLOOP, backup.BoundaryConditions[2].TEMPVERLOOP);
  EXPECT_EQ(m.BoundaryConditions[4].TEMPVERLOOP, backup.BoundaryConditions[4].TEMPVERLOOP);

  // OK makes the same rule hold as the opening does: whatever a face was set to, all six leave the
  // form with gas load.
  m.BoundaryConditions[1].TypeRandvoorwaarde = kLoadBoth;
  ApplyBoundaryOk();
  for (int f = 0; f < 6; ++f) EXPECT_EQ(m.BoundaryConditions[f].TypeRandvoorwaarde, kLoadGas) << f;
}

// Every field the form edits, changed one at a time before Cancel: Cancel
// gives it back as at opening and the results stay valid. A field outside
// the groups of the form's copy would change neither the input compared nor
// the copy.
struct CancelFieldCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; they reach the
  // model through the argument or through the Store functions.
  void (*edit)(ProblemModel& m);
  // Whether Cancel restores the field. It also decides whether the results may count as valid
  // again.
  bool givenBack;
};
// Googletest finds this by its name and argument type and prints the case name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const CancelFieldCase& c, std::ostream* os) { *os << c.name; }

class CancelFieldTest : public BoundaryLogicTest, public ::testing::WithParamInterface<CancelFieldCase> {};

// Follows the form's own sequence: note whether the results were valid, take the copy, mark the
// results invalid, edit, cancel. The results may become valid again only if the input equals that
// at opening.
TEST_P(CancelFieldTest, CancelGivesBackOrKeepsEachFieldAndTheResultsFollow) {
  ProblemModel& m = Model();
  m.ResultsValid = true;
  BoundaryFormCopy copy;
  // Set here because the test does not open the form. It tells GiveBack that there were valid
  // results to return to.
  copy.validAtOpening = true;
  copy.Take();
  m.ResultsValid = false;  // as the opening does

  GetParam().edit(m);
  // Stops here if the comparison overlooks the edited field. Without this the checks after Cancel
  // would pass even though nothing had been noticed or restored.
  ASSERT_FALSE(copy.InputAsAtOpening()) << "the edit is not in what the form compares";
  copy.GiveBack();
  if (GetParam().givenBack) {
    EXPECT_TRUE(copy.InputAsAtOpening());
    EXPECT_TRUE(m.ResultsValid);
  } else {
    EXPECT_FALSE(copy.InputAsAtOpening());
    EXPECT_FALSE(m.ResultsValid);
  }
}

// An edit has to differ from the value at opening or the test stops at its ASSERT; the switches
// are therefore inverted instead of set. Cases that go through a Store or Choose function also
// change what depends on the field, such as both RWS tables. VirtualEdge edits entry 3, so the
// copy must reach past sides 0 and 1. A field newly added to the form needs a case here.
INSTANTIATE_TEST_SUITE_P(
    Fields, CancelFieldTest,
    ::testing::Values(
        CancelFieldCase{"Course", [](ProblemModel& m) { m.BoundaryConditions[1].TEMPVERLOOP = kCourseISO834; }, true},
        CancelFieldCase{"RadiationCourse", [](ProblemModel& m) { m.BoundaryConditions[0].VERLOOPSTRALING = kRadHalfSine; },
                        true},
        CancelFieldCase{"LoadType", [](ProblemModel& m) { m.BoundaryConditions[0].TypeRandvoorwaarde = kLoadBoth; },
                        true},
        CancelFieldCase{"AirTemperature", [](ProblemModel& m) { m.BoundaryConditions[1].LUCHTTEMP = 35; }, true},
        CancelFieldCase{"Transition", [](ProblemModel& m) { m.BoundaryConditions[0].Alfa = 12; }, true},
        CancelFieldCase{"StartTemperature", [](ProblemModel&) { StoreStartTemperature(0, 30); }, true},
        CancelFieldCase{"ImposedTemperature", [](ProblemModel& m) { m.BoundaryConditions[1].DirectOpgelegdeTemp = true; },
                        true},
        CancelFieldCase{"TemperatureTableCount", [](ProblemModel& m) { m.BoundaryConditions[0].WillekeurigTempVerloop.NPUNTENL = 7; },
                        true},
        CancelFieldCase{"TemperatureTablePoint",
                        [](ProblemModel& m) { m.BoundaryConditions[0].WillekeurigTempVerloop.YBRANDL[2] = 777; }, true},
        CancelFieldCase{"RwsDuration", [](ProblemModel&) { StoreBoundaryField(0, BoundaryField::RwsDuration, 45); },
                        true},
        CancelFieldCase{"BlockCourse", [](ProblemModel& m) { m.BoundaryConditions[0].BlokvormigTempVerloop.Q = 400; },
                        true},
        CancelFieldCase{"SineCourse",
                        [](ProblemModel& m) { m.BoundaryConditions[1].SinusvormigTempVerloop.TempAmplSinus2 = 9; }, true},
        CancelFieldCase{"HalfSineRadiation",
                        [](ProblemModel& m) { m.BoundaryConditions[0].HalfSinusStralingsverloop.StralingMaximum = 6; },
                        true},
        CancelFieldCase{"BlockRadiation",
                        [](ProblemModel& m) { m.BoundaryConditions[1].BlokvormigStralingsVerloop.Qduur = 33; }, true},
        CancelFieldCase{"RadiationTable",
                        [](ProblemModel& m) { m.BoundaryConditions[1].WillekeurigStralingVerloop.XBRANDSTR[1] = 4; },
                        true},
        CancelFieldCase{"VirtualEdge", [](ProblemModel& m) { m.BoundaryConditions[3].VirtueleRand = true; }, true},
        CancelFieldCase{"ModifiedDuration", [](ProblemModel& m) { m.BoundaryConditions[0].DuurGemodificeerdeKromme = 80; },
                        true},
        CancelFieldCase{"IsoDuration", [](ProblemModel& m) { m.BoundaryConditions[0].IsoQDUUR = 90; }, true},
        CancelFieldCase{"EurocodeDuration", [](ProblemModel& m) { m.BoundaryConditions[1].EuroCodeDuur = 70; }, true},
        CancelFieldCase{"ConstantTemperature", [](ProblemModel& m) { m.BoundaryConditions[1].ConstanteTemp = 25; }, true},
        CancelFieldCase{"RwsCooling", [](ProblemModel&) { StoreRwsCooling(0, true); }, true},
        CancelFieldCase{"RabtZtvTrain", [](ProblemModel&) { ChooseRabtZtv(1, true); }, true},
        CancelFieldCase{"DoubleSine", [](ProblemModel& m) { m.DoubleSine = !m.DoubleSine; }, true},
        CancelFieldCase{"BackRadiation", [](ProblemModel& m) { m.BackRadiation = !m.BackRadiation; }, true},
        CancelFieldCase{"BackRadiationTemperature", [](ProblemModel& m) { m.BackRadiationTemperature = 55; }, true},
        CancelFieldCase{"FlameLeft", [](ProblemModel& m) { m.FlameRadiationLeft = !m.FlameRadiationLeft; }, true},
        CancelFieldCase{"FlameRight", [](ProblemModel& m) { m.FlameRadiationRight = !m.FlameRadiationRight; }, true},
        CancelFieldCase{"EmissivityLeft", [](ProblemModel& m) { m.SurfaceEmissivityLeft = 0.4; }, true},
        CancelFieldCase{"EmissivityRight", [](ProblemModel& m) { m.SurfaceEmissivityRight = 0.4; }, true},
        CancelFieldCase{"FlameEmissivityLeft", [](ProblemModel& m) { m.FlameEmissivityLeft = 0.5; }, true},
        CancelFieldCase{"FlameEmissivityRight", [](ProblemModel& m) { m.FlameEmissivityRight = 0.5; }, true},
        CancelFieldCase{"FacePart", [](ProblemModel& m) { m.Data3D.TypeDeelOppervlak[2] = 1; }, true},
        CancelFieldCase{"FacePolygonCount", [](ProblemModel& m) { m.Data3D.AantalPolygoonPunten[2] = 5; }, true},
        CancelFieldCase{"FacePolygonPoints", [](ProblemModel& m) { m.Data3D.PolygoonPunten[4] = {{0.5, 0.5}}; }, true},
        CancelFieldCase{"FaceCornerAlpha", [](ProblemModel& m) { m.Data3D.Alfa[3][1] = 0.25; }, true},
        CancelFieldCase{"FaceCornerBeta", [](ProblemModel& m) { m.Data3D.Beta[2][5] = 0.75; }, true},
        CancelFieldCase{"FaceRestKind", [](ProblemModel& m) { m.Data3D.RestVanDeRand[0] = 2; }, true},
        CancelFieldCase{"FaceRestTransition", [](ProblemModel& m) { m.Data3D.Alpha[1] = 8; }, true},
        CancelFieldCase{"FaceRestAir", [](ProblemModel& m) { m.Data3D.TempLucht[3] = 40; }, true},
        CancelFieldCase{"FaceRestFixed", [](ProblemModel& m) { m.Data3D.TempVast[5] = 60; }, true}),
    [](const ::testing::TestParamInfo<CancelFieldCase>& info) { return std::string(info.param.name); });

// ---- copy of a side --------------------------------------------------------------------------

TEST_F(BoundaryLogicTest, CopyOfSideOneOntoSideTwo) {
  // Side 0 gets values that differ from those of a new problem, so that a field the copy skipped
  // would be noticed on side 1.
  ProblemModel& m = Model();
  TTempRandvoorwaarden& a = Side(0);
  a.TEMPVERLOOP = kCourseTable;
  a.TypeRandvoorwaarde = kLoadBoth;
  a.VERLOOPSTRALING = kRadHalfSine;
  a.Alfa = 33;
  a.ConstanteTemp = 44;
  a.IsoQDUUR = 55;
  a.WillekeurigTempVerloop.NPUNTENL = 2;
  a.WillekeurigTempVerloop.XBRANDL[2] = 9;
  a.HalfSinusStralingsverloop.StralingMaximum = 6;
  // Start temperature and RWS duration go through the Store functions, because these also build
  // the tables that belong to them; a direct write would leave the tables of side 0 behind.
  StoreStartTemperature(0, 20);
  StoreBoundaryField(0, BoundaryField::RwsDuration, 200);
  // What the copy leaves alone on the right side.
  StoreRwsCooling(1, true);
  // Settings of side 1 that must outlive the copy, made before it so that an overwrite would be
  // seen.
  ChooseRabtZtv(1, true);
  m.SurfaceEmissivityRight = 0.4;
  m.FlameRadiationRight = false;

  // Arguments are source, then target: side 1 takes over the values of side 0.
  CopyBoundarySide(0, 1);
  const TTempRandvoorwaarden& b = Side(1);
  EXPECT_EQ(b.TEMPVERLOOP, kCourseTable);
  EXPECT_EQ(b.TypeRandvoorwaarde, kLoadBoth);
  EXPECT_EQ(b.VERLOOPSTRALING, kRadHalfSine);
  EXPECT_DOUBLE_EQ(b.Alfa, 33);
  EXPECT_DOUBLE_EQ(b.ConstanteTemp, 44);
  EXPECT_DOUBLE_EQ(b.IsoQDUUR, 55);
  EXPECT_EQ(b.WillekeurigTempVerloop.NPUNTENL, 2);
  EXPECT_DOUBLE_EQ(b.WillekeurigTempVerloop.XBRANDL[2], 9);
  EXPECT_DOUBLE_EQ(b.HalfSinusStralingsverloop.StralingMaximum, 6);
  EXPECT_DOUBLE_EQ(b.TEMPTNUL, 20);
  // The cooling switch sits inside the RWS record but is not copied with its duration, so the
  // tables of side 1 must fit a mix: the copied duration with its own switch.
  EXPECT_TRUE(b.RWSBrandkromme.InclAfkoelfase);
  EXPECT_TRUE(m.RabtZtvTimes.Train[1]);
  EXPECT_DOUBLE_EQ(m.SurfaceEmissivityRight, 0.4);
  EXPECT_FALSE(m.FlameRadiationRight);
  // Its tables hold the copied duration and start temperature.
  EXPECT_DOUBLE_EQ(b.RWSBrandkromme.XBRANDLTanInclAfkoeling[9], 200);
  // 200 + 91 = 291 closes the cooling table, at the copied start temperature of 20.
  EXPECT_DOUBLE_EQ(b.RWSBrandkromme.XBRANDLTanInclAfkoeling[13], 291);
  EXPECT_DOUBLE_EQ(b.RWSBrandkromme.YBRANDLTanInclAfkoeling[13], 20);
}

// ---- OK ------------------------------------------------------------------------------------------

TEST_F(BoundaryLogicTest, OkRefusesAnEmptyCourseTable) {
  ProblemModel& m = Model();
  // -1 means that no side stands in the way; otherwise the result is the index of the side with
  // the empty table.
  EXPECT_EQ(CheckBoundaryConditionsForOk(), -1);
  // A radiation table that the load type does not use is no reason.
  Side(1).VERLOOPSTRALING = kRadTable;
  // Side 1 now has an empty radiation table while its load is still gas, so the table is not used
  // and must not block OK.
  Side(1).WillekeurigStralingVerloop.NPUNTENSTR = 0;
  EXPECT_EQ(CheckBoundaryConditionsForOk(), -1);
  // The same empty table counts as soon as the load type uses it, and the check names side 1.
  ChooseLoadType(1, kLoadRadiation);
  EXPECT_EQ(CheckBoundaryConditionsForOk(), 1);
  // Back to gas, so that side 1 no longer blocks and the next result can come only from side 0.
  ChooseLoadType(1, kLoadGas);
  ChooseTemperatureCourse(0, kCourseTable);
  Side(0).WillekeurigTempVerloop.NPUNTENL = 0;
  EXPECT_EQ(CheckBoundaryConditionsForOk(), 0);
  // Only the two failing checks leave a message, in call order: right first, then left. The two
  // checks that passed add none.
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(kTxtCourseTableEmptyRight), Txt(kTxtCourseTableEmptyLeft)}));

  // All three flags start opposite to what OK must leave: results invalid, no longer the loaded
  // example, problem modified.
  m.ResultsValid = m.ExampleLoaded = true;
  m.ProblemModified = false;
  // The flags change although side 0 still has its empty table, so holding back OK is the task of
  // CheckBoundaryConditionsForOk, which has to be called first.
  ApplyBoundaryOk();
  EXPECT_FALSE(m.ResultsValid);
  EXPECT_FALSE(m.ExampleLoaded);
  EXPECT_TRUE(m.ProblemModified);
}

// Other code can ask for the shown side at any time; the answer is the selected tab while the form
// is open and side 0 otherwise.
TEST_F(BoundaryLogicTest, ShownSideOnlyWhileTheFormIsOpen) {
  SetBoundaryFormShown(true, 1);
  EXPECT_EQ(ShownBoundarySide(), 1);
  SetBoundaryFormShown(true, -1);  // no tab selected counts as side 0
  EXPECT_EQ(ShownBoundarySide(), 0);
  // The tab number passed on closing is ignored: 1 is given, yet side 0 is reported.
  SetBoundaryFormShown(false, 1);
  EXPECT_EQ(ShownBoundarySide(), 0);
}

}  // namespace
}  // namespace kalorvisto
