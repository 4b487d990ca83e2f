#include "shell/model.h"

#include <gtest/gtest.h>

#include "calc3d/calc3d.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "shell/text_table.h"

using namespace kalorvisto;

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    RecordedMessages().clear();
  }
};

TEST_F(ModelTest, StartUpGivesTheDefaultsOfANewProblem) {
  ProblemModel& m = Model();
  EXPECT_TRUE(m.Is3D);
  ASSERT_EQ(m.BoundaryConditions.size(), 6u);
  EXPECT_EQ(m.BoundaryConditions[0].TEMPVERLOOP, kCourseRWS);
  // Record 1 has no course kind, but every other default field.
  EXPECT_EQ(m.BoundaryConditions[1].TEMPVERLOOP, kCourseNone);
  EXPECT_EQ(m.BoundaryConditions[1].LUCHTTEMP, 1200);
  EXPECT_EQ(m.BoundaryConditions[1].Alfa, 50);
  EXPECT_EQ(m.BoundaryConditions[5].TEMPTNUL, 10);  // 3D at start: all six filled
  EXPECT_EQ(m.LayerCount, 1);
  EXPECT_EQ(m.LayerThickness[25], 0.1);
  EXPECT_EQ(m.LayerDensity[1], 2400);
  EXPECT_EQ(m.ConductivityTable.Point(25, 50).T, 10.0);
  EXPECT_EQ(m.ConductivityTable.Point(3, 7).V, 0.2);
  EXPECT_EQ(m.HeatCapacityTable.Point(1, 1).V, 1000.0);
  EXPECT_EQ(m.StrengthTable.Point(1, 1).V, 0.0);
  EXPECT_EQ(m.OutputTimes[1], 60);
  EXPECT_EQ(m.TimeStepCount, 30000);
  EXPECT_EQ(m.StabilityParameter, 3.0);
  EXPECT_EQ(m.CalculationMethod, 5);
  EXPECT_EQ(m.RabtZtvTimes.T3[1], 140);
  EXPECT_EQ(m.Data3D.VlakNrContourlijnen, -1);
  EXPECT_EQ(m.Data3D.CategorieKleuren[4], RGBColor(205, 205, 0));
  EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(ModelTest, RwsTablesWithAndWithoutCoolingPhase) {
  const auto& rws = Model().BoundaryConditions[0].RWSBrandkromme;
  ASSERT_EQ(rws.NPUNTENLTan, 10);
  EXPECT_EQ(rws.XBRANDLTan[9], MaxFireDuration);
  EXPECT_EQ(rws.XBRANDLTan[10], MaxFireDuration + 1);
  EXPECT_EQ(rws.YBRANDLTan[10], 10);
  ASSERT_EQ(rws.NPUNTENLTanInclAfkoeling, 13);
  const double times[] = {0, 3, 5, 10, 30, 60, 90, 120, 120, 130, 150, 210, 211};
  const double temps[] = {10, 890, 1140, 1200, 1300, 1350, 1300, 1200, 1200, 600, 300, 150, 10};
  for (int p = 1; p <= 13; ++p) {
    EXPECT_EQ(rws.XBRANDLTanInclAfkoeling[p], times[p - 1]) << p;
    EXPECT_EQ(rws.YBRANDLTanInclAfkoeling[p], temps[p - 1]) << p;
  }
}

// Everything a session can put in the input of a problem: the layers form's
// data (the EN 1992-1-2 fill of layer 1 among it), the boundary form's, the
// control form's.
static void EditEveryInputOfTheSession(ProblemModel& m) {
  m.LayerCount = 7;
  m.LayerCavity[1] = m.LayerCavity[2] = true;
  m.LayerWater[3] = true;
  m.LayerThickness[2] = 0.3;
  m.StressAnalysis = true;
  m.ReferencePoint = 0.1;
  m.EModulusTable.Point(1, 1) = {20, 36283};
  m.EModulusTable.Point(1, 2) = {100, 22677};
  m.ExpansionTable.Point(1, 1) = {20, 0.912};
  m.StrengthTable.Point(1, 1) = {20, 45};
  m.StrengthTable.Point(3, 1) = {20, 30};
  m.EModulusTable.Count[1] = 12;
  m.ConductivityTable.Point(1, 1) = {20, 1.95};
  m.LayerDescriptions.resize(8);
  m.LayerDescriptions[1].Count = 2;
  m.LayerDescriptions[1].Lines[1] = "Properties of concrete according Eurocode 2";
  m.LayerDescriptions[1].Lines[2] = "Siliceous";
  m.LayerDescriptions[1].Lines[3] = "a line beyond the count";
  m.LayerDescriptions[2].Count = 1;
  m.LayerDescriptions[2].Lines[1] = "core";
  m.CavityProperties.EmissionLeft[2] = 0.5;
  m.SurfaceEmissivityLeft = 0.9;
  m.DoubleSine = true;
  m.BackRadiation = true;
  m.BackRadiationTemperature = 35;
  m.FlameRadiationRight = false;
  m.RabtZtvTimes.Train[4] = true;
  m.RabtZtvTimes.T3[4] = 170;
  for (TTempRandvoorwaarden& r : m.BoundaryConditions) {
    r.TEMPVERLOOP = kCourseISO834;
    r.ConstanteTemp = 250;
    r.WillekeurigTempVerloop.NPUNTENL = 6;
    r.WillekeurigTempVerloop.XBRANDL[6] = 240;
    r.WillekeurigStralingVerloop.YBRANDSTR[9] = 12;
    r.VirtueleRand = true;
  }
  m.OutputTimeCount = 3;
  m.OutputTimes[2] = 90;
  m.OutputTimes[3] = 120;
  m.TimeStepCount = 50000;
  m.CrankNicolson1D = m.Explicit1D = true;
  m.CalculationMethod = 2;
}

// New starts from the same problem however the session went: its input is
// that of New in a fresh session, in 1D and in 3D alike. What it keeps is
// the problem's name and the 3D categories (their own tests below).
class ModelNewTest : public ModelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ModelNewTest, NewGivesTheInputOfAFreshSession) {
  const bool is3D = GetParam();
  ProblemModel& m = Model();
  m.Is3D = is3D;
  NewProblem();
  const ProblemModel fresh = m;
  EditEveryInputOfTheSession(m);
  m.ProjectName = "/tmp/x.Kalorvisto";
  NewProblem();
  EXPECT_TRUE(static_cast<const LayerInput&>(m) == static_cast<const LayerInput&>(fresh));
  EXPECT_TRUE(static_cast<const SurfaceEmissivities&>(m) == static_cast<const SurfaceEmissivities&>(fresh));
  EXPECT_TRUE(static_cast<const BoundaryLoads&>(m) == static_cast<const BoundaryLoads&>(fresh));
  EXPECT_TRUE(static_cast<const ControlQuantities&>(m) == static_cast<const ControlQuantities&>(fresh));
  // The cases of the fault as the user met it, told one by one.
  EXPECT_EQ(m.LayerDescriptions[1], LaagBeschrijving{});
  EXPECT_EQ(m.EModulusTable.Point(1, 1), TablePair{});
  EXPECT_EQ(m.ExpansionTable.Point(1, 1), TablePair{});
  EXPECT_EQ(m.StrengthTable.Point(1, 1), TablePair{});
  EXPECT_FALSE(m.LayerCavity[1]);
  EXPECT_FALSE(m.StressAnalysis);
  EXPECT_EQ(m.BoundaryConditions[1].TEMPVERLOOP, kCourseNone);
  EXPECT_EQ(m.BoundaryConditions[0].TEMPVERLOOP, kCourseRWS);
  EXPECT_EQ(m.EModulusTable.Count[1], 1);
  EXPECT_EQ(m.LayerCount, 1);
  EXPECT_EQ(m.ProjectName, "/tmp/x.Kalorvisto");
  // In 1D only the two sides carry the defaults; records 2..5 are zero.
  ASSERT_EQ(m.BoundaryConditions.size(), 6u);
  EXPECT_EQ(m.BoundaryConditions[2].TEMPTNUL, is3D ? 10 : 0);
}

INSTANTIATE_TEST_SUITE_P(Dimensions, ModelNewTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "ThreeD" : "OneD"); });

TEST_F(ModelTest, New1DLeavesTheFaceData) {
  ProblemModel& m = Model();
  m.Is3D = false;
  m.Data3D.Alpha[3] = 7;
  m.Data3D.NCategorien = 4;
  NewProblem();
  EXPECT_EQ(m.Data3D.Alpha[3], 7);
  EXPECT_EQ(m.Data3D.NCategorien, 4);
  EXPECT_EQ(m.Data3D.NVolumes8Point, 0);
}

// New keeps the material categories whole: each table with the points it
// holds, so that the model form shows what a calculation then reads. A
// record without categories (the program's start) has category 1 with a
// table of one point each.
TEST_F(ModelTest, NewKeepsEveryCategoryTableWithItsPoints) {
  ProblemModel& m = Model();
  EXPECT_EQ(m.Data3D.LabdaN, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(m.Data3D.SWN, (std::vector<uint8_t>{0, 1}));
  TData3D& d = m.Data3D;
  d.NCategorien = 2;
  d.LabdaN = {0, 3, 2};
  d.SWN = {0, 1, 4};
  d.Labda = {{}, {{}, {20, 1.5}, {200, 1.2}, {400, 0.9}}, {{}, {20, 54}, {800, 27}}};
  d.SW = {{}, {{}, {20, 900}}, {{}, {20, 440}, {300, 520}, {600, 760}, {900, 650}}};
  d.SM = {0, 2400, 7850};
  d.StartTemp = {0, 20, 20};
  const TData3D before = d;
  NewProblem();
  EXPECT_EQ(d.NCategorien, 2);
  EXPECT_EQ(d.LabdaN, before.LabdaN);
  EXPECT_EQ(d.SWN, before.SWN);
  ASSERT_EQ(d.Labda.size(), 3u);
  EXPECT_EQ(d.Labda[2][2].V, 27);
  EXPECT_EQ(d.SW[2][4].V, 650);
  EXPECT_EQ(d.SM, before.SM);
  // A calculation of the new mesh in category 2 takes the kept tables.
  bool failed = false;
  GenerateGrid(d, 2, failed);
  ASSERT_FALSE(failed);
  m.CalculationMethod = 1;
  EXPECT_TRUE(CheckRunInput3D()) << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
}

// A column of three categories (its steel and its cover in categories 2 and
// 3) replaced by New: every node of the new problem's mesh carries the new
// problem's category, also after the calculation's preparation of the mesh
// (which grows the node array and generates the grid keeping the
// categories), and the run is not refused for a node without a category.
TEST_F(ModelTest, NewGivesEveryNodeTheNewProblemsCategory) {
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  d.NCategorien = 3;
  d.LabdaN = {0, 1, 1, 1};
  d.SWN = {0, 1, 1, 1};
  d.Labda = {{}, {{}, {20, 1.5}}, {{}, {20, 54}}, {{}, {20, 0.8}}};
  d.SW = {{}, {{}, {20, 900}}, {{}, {20, 440}}, {{}, {20, 1000}}};
  d.SM = {0, 2400, 7850, 1800};
  d.StartTemp = {0, 20, 20, 20};
  d.AantalBlokkenXRichting = d.AantalBlokkenYRichting = d.AantalBlokkenZRichting = 1;
  d.BlokXCoord = {0.3};
  d.BlokYCoord = {0.3};
  d.BlokZCoord = {2.0};
  d.NXBlok = {11};
  d.NYBlok = {11};
  d.NZBlok = {20};
  bool failed = true;
  GenerateGrid(d, 1, failed);
  ASSERT_FALSE(failed);
  ASSERT_EQ(d.NodeTotal(), 3024);
  for (int n = 1; n <= 3024; ++n) d.CategorieNummer[n] = static_cast<uint8_t>(n % 9 == 0 ? 2 : n % 9 == 1 ? 3 : 1);

  NewProblem();
  EXPECT_EQ(d.NCategorien, 3);  // the categories themselves stay
  for (std::size_t n = 1; n < d.CategorieNummer.size(); ++n) ASSERT_EQ(d.CategorieNummer[n], 1) << n;

  // The calculation's preparation of the mesh.
  d.CategorieNummer.resize(static_cast<std::size_t>(d.NodeTotal()) + 1);
  GenerateGrid(d, -1, failed);
  ASSERT_FALSE(failed);
  ASSERT_EQ(d.CategorieNummer.size(), static_cast<std::size_t>(d.NodeTotal()) + 1);
  std::size_t others = 0;
  for (std::size_t n = 1; n < d.CategorieNummer.size(); ++n) others += d.CategorieNummer[n] != 1;
  EXPECT_EQ(others, 0u);
  m.CalculationMethod = 1;
  EXPECT_TRUE(CheckRunInput3D()) << (RecordedMessages().empty() ? "" : RecordedMessages()[0].text);
}

TEST_F(ModelTest, NewFromTheCommandConfirmsWithText81) {
  Model().NewProblemRequested = true;
  NewProblem();
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, LoadTextTableEntry(81));
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Information);
}

TEST_F(ModelTest, NewMeshNodeCountsFollowFromTheBlocks) {
  const TData3D& d = Model().Data3D;
  ASSERT_EQ(d.NXBlok.size(), 1u);
  EXPECT_EQ(d.NX, 1 + d.NXBlok[0]);
  EXPECT_EQ(d.NZ, 1 + d.NZBlok[0]);
  EXPECT_DOUBLE_EQ(d.MaxYCoord, d.BlokYCoord[0]);
}

TEST(NodeNumbering, KVariesFastest) {
  EXPECT_EQ(NodeNumber(2, 3, 1, 3, 3), 16);
  EXPECT_EQ(NodeNumber(1, 1, 1, 3, 3), 1);
  EXPECT_EQ(NodeNumber(3, 3, 3, 3, 3), 27);
}

struct OutputTimeCase {
  int kind;
  bool doubleSine;
  double outputTime;
  bool expected;
};

class CheckOutputTime : public ::testing::TestWithParam<OutputTimeCase> {};

static std::string CourseCaseName(const OutputTimeCase& c) {
  static const char* const kCourses[] = {"None", "Block", "Iso834", "Rws", "Table", "Sine",
                                         "Hydrocarbon", "ModifiedHydrocarbon", "Constant", "RabtZtv"};
  return std::string(kCourses[c.kind]) + (c.doubleSine ? "_DoubleSine" : "") + "_At" +
         std::to_string(static_cast<long long>(c.outputTime));
}

TEST_P(CheckOutputTime, ComparesWithTheCourseOfTheLeftSide) {
  ResetModel();
  ProblemModel& m = Model();
  m.StressAnalysis = true;
  m.DoubleSine = GetParam().doubleSine;
  m.BoundaryConditions[0].TEMPVERLOOP = GetParam().kind;
  m.OutputTimes[1] = GetParam().outputTime;
  bool exceeded = !GetParam().expected;
  CheckOutputTimeInCurve(1, exceeded, false);
  EXPECT_EQ(exceeded, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckOutputTime, ::testing::Values(
    OutputTimeCase{kCourseSine, false, 121, true}, OutputTimeCase{kCourseSine, true, 121, true},
    OutputTimeCase{kCourseSine, false, 120, false}, OutputTimeCase{kCourseBlock, false, 121, true},
    OutputTimeCase{kCourseRWS, false, 120, false}, OutputTimeCase{kCourseTable, false, 121, true},
    // The constant course never ends; RABT-ZTV ends at its third time (140).
    OutputTimeCase{kCourseConstant, false, 1e6, false}, OutputTimeCase{kCourseRabtZtv, false, 140, false},
    OutputTimeCase{kCourseRabtZtv, false, 141, true}, OutputTimeCase{kCourseNone, false, 1e6, false}),
    [](const auto& info) { return CourseCaseName(info.param); });

TEST(CheckOutputTimeOff, NeverExceededWithoutStressAnalysis) {
  ResetModel();
  Model().OutputTimes[1] = 1e7;
  bool exceeded = true;
  CheckOutputTimeInCurve(1, exceeded, false);
  EXPECT_FALSE(exceeded);
}
