// The report file writers against golden files. The golden files in data/
// hold the exact bytes of a report (Windows-1252, CR LF); the path of the
// report and the date are the only parts that vary per run: the date comes
// from a fixed provider and the path is replaced by @REPORT@ before the
// comparison. The result arrays are filled here, not by a calculation.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc1d/error_estimate1d.h"
#include "model3d/category_generation.h"
#include "model3d/mesh_grid.h"
#include "platform/cp1252.h"
#include "shell/failing_calls.h"
#include "platform/message_box.h"
#include "platform/run_folder.h"
#include "report/report_writer.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "child_process.h"
#include "file_bytes.h"

namespace kalorvisto {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(pos));
      break;
    }
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

class ReportWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    ResetNumberText();
    SetLanguage(false);
    RecordedMessages().clear();
    ReportDateProvider() = [] { return std::string("15-12-2026"); };
    dir_ = fs::temp_directory_path() /
           ("kalorvisto-report-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Model().ProjectName = (dir_ / "proef.K").string();
  }
  void TearDown() override {
    AbandonReport();
    ReportDateProvider() = nullptr;
    ReportBusyCursorHandler() = nullptr;
    ResetNumberText();
    SetLanguage(false);
    fs::remove_all(dir_);
  }

  static void UseNumberFormat(int format, int separatorChoice) {
    NumberFormatSettings().OutputFormat = format;
    NumberFormatSettings().DecimalSeparatorChoice = separatorChoice;
    ApplyNumberFormatSettings();
  }

  std::string ReportPath() const { return (dir_ / "proef.TMU").string(); }

  // The report as written, the path replaced by @REPORT@.
  std::string Report() const {
    std::string bytes = FileBytes(ReportPath());
    const std::string path = RtfEscape(fs::absolute(ReportPath()).lexically_normal().string());
    for (std::size_t at = bytes.find(path); at != std::string::npos; at = bytes.find(path))
      bytes.replace(at, path.size(), "@REPORT@");
    return bytes;
  }

  static std::string Golden(const std::string& name) {
    return FileBytes(fs::path(KALORVISTO_SOURCE_DIR) / "tests" / "report" / "data" / name);
  }

  // Compares line by line so that a failure names the first differing line.
  static void ExpectSameReport(const std::string& expected, const std::string& actual) {
    const auto e = SplitCrLf(expected), a = SplitCrLf(actual);
    for (std::size_t i = 0; i < std::min(e.size(), a.size()); ++i) {
      ASSERT_EQ(Cp1252ToUtf8(e[i]), Cp1252ToUtf8(a[i])) << "line " << i + 1;
    }
    ASSERT_EQ(e.size(), a.size());
    EXPECT_EQ(expected, actual);
  }

  static void RunFullRoad() {
    StartResultsReport();
    for (int i = 1; i <= Model().OutputTimeCount; ++i) WriteResultsForOutputTime(i);
    WriteTimeHistoryTables();
    WriteEndOfCalculation();
  }

  fs::path dir_;
};

// A layer table of `layer` with the given points.
void SetTable(LayerTable& table, int layer, std::initializer_list<TablePair> points) {
  table.Count[layer] = static_cast<int>(points.size());
  int p = 0;
  for (const TablePair& q : points) table.Point(layer, ++p) = q;
}

// A layer's plain properties; start temperature 20 °C.
void SetLayer(int layer, double density, double thickness, bool water = false, bool cavity = false) {
  ProblemModel& m = Model();
  m.LayerDensity[layer] = density;
  m.LayerThickness[layer] = thickness;
  m.LayerStartTemperature[layer] = 20;
  m.LayerWater[layer] = water;
  m.LayerCavity[layer] = cavity;
}

// The mesh of the last run: (place steps, step size) per layer.
void SetMesh(std::initializer_list<std::pair<int, double>> layers) {
  ProblemModel& m = Model();
  m.NodeCount = 1;
  int L = 0;
  for (const auto& [steps, size] : layers) {
    m.PlaceStepCount[++L] = steps;
    m.PlaceStepSize[L] = size;
    m.NodeCount += steps;
  }
}

// A two-layer wall: concrete and a thin steel plate, the ISO curve with a
// radiation block on the left, a table course with an imposed surface
// temperature on the right, two output times and a short history.
void BuildWall() {
  ProblemModel& m = Model();
  m.Is3D = false;
  InitBoundaryConditions(false);
  m.ProblemDescription = {"Test wall {A} with C:\\x", "Zone \xCE\xB1"};
  m.SurfaceEmissivityLeft = 0.7;
  m.SurfaceEmissivityRight = 0.8;
  m.FlameRadiationLeft = true;
  m.FlameEmissivityLeft = 1.0;
  m.FlameRadiationRight = false;

  m.LayerCount = 2;
  SetLayer(1, 2400, 0.1);
  SetTable(m.ConductivityTable, 1, {{20, 1.6}, {1200, 0.6}});
  SetTable(m.HeatCapacityTable, 1, {{20, 900}, {200, 1000}, {1200, 1100}});
  m.LayerDescriptions[1].Count = 1;
  m.LayerDescriptions[1].Lines[1] = "Beton {C30} \\ nat";

  SetLayer(2, 7850, 0.01, true);
  SetTable(m.ConductivityTable, 2, {{20, 50}});
  SetTable(m.HeatCapacityTable, 2, {{20, 450}});
  m.LayerDescriptions[2].Count = 0;
  m.StressAnalysis = false;

  TTempRandvoorwaarden& left = m.BoundaryConditions[0];
  left.TypeRandvoorwaarde = kLoadBoth;
  left.TEMPVERLOOP = kCourseISO834;
  left.IsoQDUUR = 120;
  left.TEMPTNUL = 20;
  left.Alfa = 25;
  left.DirectOpgelegdeTemp = false;
  left.VERLOOPSTRALING = kRadBlock;
  left.BlokvormigStralingsVerloop.Q = 10;
  left.BlokvormigStralingsVerloop.Qduur = 30;
  m.BackRadiationTemperature = 20;

  TTempRandvoorwaarden& right = m.BoundaryConditions[1];
  right.TypeRandvoorwaarde = kLoadGas;
  right.TEMPVERLOOP = kCourseTable;
  right.WillekeurigTempVerloop.NPUNTENL = 2;
  right.WillekeurigTempVerloop.XBRANDL[1] = 0;
  right.WillekeurigTempVerloop.YBRANDL[1] = 20;
  right.WillekeurigTempVerloop.XBRANDL[2] = 60;
  right.WillekeurigTempVerloop.YBRANDL[2] = 40;
  right.Alfa = 4;
  right.DirectOpgelegdeTemp = true;

  m.Explicit1D = false;
  m.CrankNicolson1D = false;
  m.TimeStepCount = 4;
  m.OutputTimeCount = 2;
  m.OutputTimes[1] = 1;
  m.OutputTimes[2] = 2;

  // Results: 2 + 1 place steps, every node printed (interval 2).
  m.ReportPlaceInterval = 2;
  m.PlaceStepLinePending = false;
  SetMesh({{2, 0.05}, {1, 0.01}});
  m.StoreCounter = 2;
  m.Temperatures1D = {{0, 0, 0, 0, 0}, {0, 100, 60, 30, 25}, {0, 200, 120, 50, 45}};
  m.StoredProfileCount = 4;
  m.StoreInterval = 1;
  m.TimeStep = 30;
  m.InterfaceTemperatures = {{0, 20, 20, 20}, {0, 100, 20, 20}, {0, 200, 40, 30}, {0, 300, 60, 35}, {0, 400, 90, 41}};
  m.HeatFluxLeft = {1000, 2000, 5000, 6000};
  m.HeatFluxRight = {-100, -200, -250, -300};
  // An estimate above the warning bound: the report names it and the count
  // that brings it under, tried.
  m.ErrorEstimate1D = {true, 7.25, 2, 2, 2.0, 0.05, 9000, true};
}

TEST_F(ReportWriterTest, WallInEnglishFixedFormat) {
  UseNumberFormat(1, 1);
  BuildWall();
  RunFullRoad();
  ExpectSameReport(Golden("wall_en_fixed.tmu"), Report());
}

TEST_F(ReportWriterTest, WallInDutchExponentFormatWithComma) {
  UseNumberFormat(0, 2);
  SetLanguage(true);
  BuildWall();
  RunFullRoad();
  ExpectSameReport(Golden("wall_nl_exponent.tmu"), Report());
}


// Concrete, a radiation-only cavity and a conducting cavity; the stress
// evaluation is asked for but a cavity leaves it out. The left side has only
// a radiation table, the right side the RABT-ZTV curve and a half sine.
void BuildCavityWall() {
  ProblemModel& m = Model();
  m.Is3D = false;
  InitBoundaryConditions(false);
  m.ProblemDescription.clear();
  m.SurfaceEmissivityLeft = 0.9;
  m.SurfaceEmissivityRight = 0.9;
  m.FlameRadiationLeft = false;
  m.FlameRadiationRight = true;
  m.FlameEmissivityRight = 0.5;

  m.LayerCount = 3;
  const double density[4] = {0, 2300, 1.2, 1.2};
  const double thickness[4] = {0, 0.1, 0.05, 0.02};
  for (int L = 1; L <= 3; ++L) {
    SetLayer(L, density[L], thickness[L], false, L > 1);
    m.LayerDescriptions[L].Count = 0;
  }
  SetTable(m.ConductivityTable, 1, {{20, 1.5}});
  SetTable(m.HeatCapacityTable, 1, {{20, 1000}});
  m.CavityProperties.EmissionLeft[2] = 0.9;
  m.CavityProperties.EmissionRight[2] = 0.8;
  m.CavityProperties.RadiationOnly[2] = true;
  m.LayerDescriptions[2].Count = 1;
  m.LayerDescriptions[2].Lines[1] = "Spouw";
  m.CavityProperties.EmissionLeft[3] = 1.0;
  m.CavityProperties.EmissionRight[3] = 1.0;
  m.CavityProperties.RadiationOnly[3] = false;
  SetTable(m.ConductivityTable, 3, {{20, 0.025}});
  SetTable(m.HeatCapacityTable, 3, {{20, 1005}, {100, 1010}});
  m.StressAnalysis = true;

  TTempRandvoorwaarden& left = m.BoundaryConditions[0];
  left.TypeRandvoorwaarde = kLoadRadiation;
  left.TEMPVERLOOP = kCourseISO834;  // not used by a radiation-only side
  left.DirectOpgelegdeTemp = true;
  left.VERLOOPSTRALING = kRadTable;
  left.WillekeurigStralingVerloop.NPUNTENSTR = 2;
  left.WillekeurigStralingVerloop.XBRANDSTR[1] = 0;
  left.WillekeurigStralingVerloop.YBRANDSTR[1] = 0;
  left.WillekeurigStralingVerloop.XBRANDSTR[2] = 30;
  left.WillekeurigStralingVerloop.YBRANDSTR[2] = 50;
  m.BackRadiationTemperature = 20;

  TTempRandvoorwaarden& right = m.BoundaryConditions[1];
  right.TypeRandvoorwaarde = kLoadBoth;
  right.TEMPVERLOOP = kCourseRabtZtv;
  m.RabtZtvTimes.Train[1] = true;
  right.Alfa = 50;
  right.DirectOpgelegdeTemp = false;
  right.VERLOOPSTRALING = kRadHalfSine;
  right.HalfSinusStralingsverloop.TotDUURSinusStraling = 60;
  right.HalfSinusStralingsverloop.DUURSinusStraling = 120;
  right.HalfSinusStralingsverloop.StralingMaximum = 25.5;

  m.Explicit1D = true;
  m.StabilityParameter = 3;
  m.TimeStepCount = 1200;
  m.OutputTimeCount = 1;
  m.OutputTimes[1] = 30;

  // 10 + 1 + 2 place steps; interval 5 prints nodes 1, 5, 9, 11, 12, 14.
  m.ReportPlaceInterval = 5;
  m.PlaceStepLinePending = true;
  SetMesh({{10, 0.01}, {1, 0.05}, {2, 0.01}});
  m.StoreCounter = 1;
  m.Temperatures1D.assign(2, std::vector<float>(15, 0.0f));
  for (int n = 1; n <= 14; ++n) m.Temperatures1D[1][n] = static_cast<float>(100 + n);
  // Three steps: only the last one is printed (it is always).
  m.StoredProfileCount = 3;
  m.StoreInterval = 1;
  m.TimeStep = 60;
  m.InterfaceTemperatures.assign(5, std::vector<float>(5, 20.0f));
  m.InterfaceTemperatures[2] = {0, 300, 250, 90, 80};
  m.HeatFluxLeft.clear();
  m.HeatFluxRight.clear();
}

TEST_F(ReportWriterTest, CavityWallHasNoStressColumnsAndNoFluxBlock) {
  UseNumberFormat(1, 1);
  NumberFormatSettings().AlignLeft = false;
  BuildCavityWall();
  RunFullRoad();
  ExpectSameReport(Golden("cavity_en_fixed_right.tmu"), Report());
  // The stresses are evaluated for the graphs, but no message asks about
  // a section whose stresses the report does not show.
  EXPECT_TRUE(RecordedMessages().empty());
}


// One concrete layer with the stress evaluation: tables whose values do not
// change with the temperature, so that the stress of a node is
// E·α·1e-5·(T − T0) and the sums follow by hand. No external forces.
void BuildStressPlate() {
  ProblemModel& m = Model();
  m.Is3D = false;
  InitBoundaryConditions(false);
  m.ProblemDescription = {"Plaat"};
  m.SurfaceEmissivityLeft = m.SurfaceEmissivityRight = 0.7;
  m.FlameRadiationLeft = m.FlameRadiationRight = false;
  m.LayerCount = 1;
  SetLayer(1, 2400, 0.1);
  m.LayerDescriptions[1].Count = 0;
  SetTable(m.ConductivityTable, 1, {{20, 1.6}});
  SetTable(m.HeatCapacityTable, 1, {{20, 1000}});
  SetTable(m.EModulusTable, 1, {{20, 30000}, {1000, 30000}});
  SetTable(m.ExpansionTable, 1, {{20, 1.0}});
  SetTable(m.StrengthTable, 1, {{20, 1000}, {300, 1000}, {600, 1000}});
  m.StressAnalysis = true;
  m.ReferencePoint = 0;
  m.ExternalNormalForce = 0;
  m.ExternalMoment = 0;

  TTempRandvoorwaarden& left = m.BoundaryConditions[0];
  left.TypeRandvoorwaarde = kLoadGas;
  left.TEMPVERLOOP = kCourseSine;
  left.Alfa = 25;
  left.DirectOpgelegdeTemp = false;
  m.DoubleSine = true;
  left.SinusvormigTempVerloop = {60, 30, 20, 10, 120, 60, 0, 5};

  TTempRandvoorwaarden& right = m.BoundaryConditions[1];
  right.TypeRandvoorwaarde = kLoadBoth;
  right.TEMPVERLOOP = kCourseRWS;
  right.RWSBrandkromme.InclAfkoelfase = true;
  right.RWSBrandkromme.QDuurTan = 120;
  right.TEMPTNUL = 20;
  right.Alfa = 4;
  right.DirectOpgelegdeTemp = false;
  right.VERLOOPSTRALING = 0;
  m.BackRadiationTemperature = 20;

  m.Explicit1D = false;
  m.CrankNicolson1D = true;
  m.TimeStepCount = 2000;
  m.OutputTimeCount = 1;
  m.OutputTimes[1] = 60;

  m.ReportPlaceInterval = 1;
  m.PlaceStepLinePending = false;
  SetMesh({{2, 0.05}});
  m.StoreCounter = 1;
  m.Temperatures1D = {{0, 20, 20, 20}, {0, 120, 70, 20}};
  m.StoredProfileCount = 0;
  m.StoreInterval = 1;
  m.TimeStep = 60;
  m.InterfaceTemperatures.clear();
  m.HeatFluxLeft.clear();
  m.HeatFluxRight.clear();
  // Within the bound: the estimate alone.
  m.ErrorEstimate1D = {true, 0.84, 1, 1, 60.0, 0.0, 0};
}

TEST_F(ReportWriterTest, StressPlateWithEquivalentLoad) {
  UseNumberFormat(1, 1);
  BuildStressPlate();
  RunFullRoad();
  ExpectSameReport(Golden("stress_en_fixed.tmu"), Report());
}


void SetCorners(TData3D& d, int f, std::array<double, 4> a, std::array<double, 4> b) {
  for (int k = 1; k <= 4; ++k) {
    d.Alfa[k][f] = a[k - 1];
    d.Beta[k][f] = b[k - 1];
  }
}

// A block of two categories on 2 × 1 × 1 grid blocks with one cylinder and
// two layer volumes; the faces show a whole-face ISO load, a virtual edge, a
// partial block load with air on the rest, a constant course, no course and a
// partial RABT-ZTV load with a fixed temperature on the rest.
void BuildBlock3D() {
  ProblemModel& m = Model();
  m.Is3D = true;
  InitBoundaryConditions(true);
  m.ProblemDescription = {"Blok"};
  TData3D& d = m.Data3D;
  d.NCategorien = 2;
  d.CategorieBeschrijvingen.assign(3, LaagBeschrijving{});
  d.CategorieBeschrijvingen[1].Count = 1;
  d.CategorieBeschrijvingen[1].Lines[1] = "Beton {B}";
  d.CategorieBeschrijvingen[2].Count = 0;
  d.SM = {0, 2400, 7850};
  d.StartTemp = {0, 20, 20};
  d.LabdaN = {0, 2, 1};
  d.SWN = {0, 1, 1};
  d.Labda = {{}, {{}, {20, 1.6}, {1200, 0.6}}, {{}, {20, 50}}};
  d.SW = {{}, {{}, {20, 900}}, {{}, {20, 450}}};
  d.BasisMatCat = 1;
  d.AantalBlokkenXRichting = 2;
  d.BlokXCoord = {0.5, 0.25};
  d.NXBlok = {5, 2};
  d.AantalBlokkenYRichting = 1;
  d.BlokYCoord = {1.0};
  d.NYBlok = {4};
  d.AantalBlokkenZRichting = 1;
  d.BlokZCoord = {0.2};
  d.NZBlok = {2};
  d.NVolumes8Point = 0;
  d.NVolumesCilinder = 1;
  d.CilinderVorm.Coordinaten = {{VectorType{0.1, 0.2, 0.0}, VectorType{0.1, 0.2, 0.2}}};
  d.CilinderVorm.Straal = {0.05};
  d.CilinderCategorie = {2};
  d.NVolumesLagen = 2;
  d.LagenVorm.Richting = {0, 2};
  d.LagenVorm.LaagsteWaarde = {0.0, 0.1};
  d.LagenVorm.HoogsteWaarde = {0.1, 0.2};
  d.LagenVormCategorie = {2, 1};

  const std::array<double, 4> wholeA{0, 0, 1, 1}, wholeB{0, 1, 1, 0};
  auto& bc = m.BoundaryConditions;
  bc[0].TEMPVERLOOP = kCourseISO834;
  bc[0].TEMPTNUL = 20;
  bc[0].IsoQDUUR = 90;
  SetCorners(d, 0, wholeA, wholeB);
  d.BrandInclBoltzMannStraling[0] = true;
  d.EmissieOpp[0] = 0.7;

  bc[1].TEMPVERLOOP = kCourseISO834;
  bc[1].VirtueleRand = true;
  SetCorners(d, 1, wholeA, wholeB);

  bc[2].TEMPVERLOOP = kCourseBlock;
  bc[2].TEMPTNUL = 20;
  bc[2].BlokvormigTempVerloop.Q = 500;
  bc[2].BlokvormigTempVerloop.Qduur = 30;
  SetCorners(d, 2, {0, 0, 0.5, 0.5}, {0, 0.5, 0.5, 0});
  d.RestVanDeRand[2] = 0;
  d.Alpha[2] = 10;
  d.TempLucht[2] = 20;
  d.BrandInclBoltzMannStraling[2] = false;

  bc[3].TEMPVERLOOP = kCourseConstant;
  bc[3].ConstanteTemp = 15;
  SetCorners(d, 3, wholeA, wholeB);
  d.BrandInclBoltzMannStraling[3] = true;

  bc[4].TEMPVERLOOP = kCourseNone;
  SetCorners(d, 4, wholeA, wholeB);

  bc[5].TEMPVERLOOP = kCourseRabtZtv;
  m.RabtZtvTimes.Train[5] = false;
  SetCorners(d, 5, {0.25, 0.25, 0.75, 0.75}, {0, 1, 1, 0});
  d.RestVanDeRand[5] = 1;
  d.TempVast[5] = 30;
  d.BrandInclBoltzMannStraling[5] = true;
  d.EmissieOpp[5] = 0.8;

  m.CalculationMethod = 1;
  m.TimeStepCount = 5000;
  m.OutputTimeCount = 2;
  m.OutputTimes[1] = 30;
  m.OutputTimes[2] = 60;
}

TEST_F(ReportWriterTest, EchoOfBlock3D) {
  UseNumberFormat(1, 1);
  BuildBlock3D();
  WriteInputReport(false);
  ExpectSameReport(Golden("block3d_echo_en.tmu"), Report());
  EXPECT_EQ(Model().Data3D.CategorieBeschrijvingen[2].Count, 1);
}

// After a 3D run the 1D result variables may still hold an earlier 1D
// problem; the report holds the echo, the results heading and the end line.
TEST_F(ReportWriterTest, RunOf3DWritesNoLeftover1DResults) {
  UseNumberFormat(1, 1);
  BuildWall();          // leaves 1D results behind
  Model().StressAnalysis = true;
  const auto stressesBefore = Model().RestrainedStresses;
  BuildBlock3D();
  RunFullRoad();
  std::string expected = Golden("block3d_echo_en.tmu");
  expected.resize(expected.size() - std::string("\\par }\r\n").size());
  expected +=
      "\\par \r\n\\par \\plain\\f4\\fs24\\cf2\\b\\i\\ul *** O U T P U T  calculation results  ***\r\n"
      "\\par \\plain\\f3\\fs20\\cf0 \r\n"
      "\\par \r\n\\par The error of the temperatures due to the time step could not be estimated.\r\n"
      "\\par \r\n\\par *** End of calculation\r\n\\par }\r\n";
  ExpectSameReport(expected, Report());
  EXPECT_EQ(Model().RestrainedStresses, stressesBefore);
}

// The 3D report states the run's estimate of its error: the largest, its
// node with the node's coordinates, and the time; past 5 °C about the step
// count that brings it under (predicted, not tried), or that none does. The end-of-run warning says the
// same, and nothing for a run under the bound or without an estimate.
TEST_F(ReportWriterTest, The3DReportStatesTheRunsErrorEstimate) {
  struct Case {
    double largest;
    int advised;
    const char* advice;  // the report's line after the estimate, "" none
  };
  const Case cases[] = {
      {3.456, 0, ""},
      {7.25, 300, "That is more than 5 °C; with about 300 time steps the estimated error should stay below it."},
      {7.25, 0, "That is more than 5 °C; no allowed number of time steps brings the estimated error below it."},
  };
  for (const Case& c : cases) {
    ResetModel();
    UseNumberFormat(1, 1);
    Model().ProjectName = (dir_ / "proef.K").string();
    BuildBlock3D();
    bool failed = false;
    GenerateGrid(Model().Data3D, 1, failed);
    ASSERT_FALSE(failed);
    // Node (7, 3, 2) of the 8 x 5 x 3 nodes: x = 0.625, y = 0.5, z = 0.1.
    RunErrorEstimate& e = Model().ErrorEstimate3D;
    e = RunErrorEstimate{true, c.largest, ((7 - 1) * 5 + (3 - 1)) * 3 + 2, 2, 37.5, 0, c.advised};
    RunFullRoad();
    std::vector<std::string> lines = SplitCrLf(FileBytes(ReportPath()));
    for (auto& l : lines) l = Cp1252ToUtf8(l);
    const auto at = std::find(lines.begin(), lines.end(),
                              "\\par The largest estimated error of the temperatures due to the time step: " +
                                  std::string(c.largest > 5 ? "7.25" : "3.46") +
                                  " °C, at grid point 98 (x = 0.6250 m, y = 0.5000 m, z = 0.1000 m) at 37.50 min.");
    ASSERT_NE(at, lines.end()) << c.largest;
    const auto next = *c.advice ? at + 2 : at + 1;
    if (*c.advice) EXPECT_EQ(*(at + 1), std::string("\\par ") + c.advice) << c.largest;
    EXPECT_EQ(*next, "\\par This estimate covers the time step only, not the mesh.") << c.largest;
    const std::string warning = ErrorEstimateWarning3D();
    if (c.largest > 5)
      EXPECT_EQ(warning, "The calculated temperatures may be off by up to 7.3 °C due to the time step (grid point "
                         "98 at 37.50 min). The results of this run are kept, with this deviation. " +
                             std::string(c.advice));
    else
      EXPECT_EQ(warning, "");
  }
  Model().ErrorEstimate3D.Valid = false;
  EXPECT_EQ(ErrorEstimateWarning3D(), "");
}


// Past the bound the 1D report names the step count in the words of the
// run's end message: a count tried stays below the bound, one only
// predicted from the estimate says so, in both languages.
TEST_F(ReportWriterTest, The1DReportSaysWhetherTheNamedCountWasTried) {
  struct Case {
    bool tried;
    bool dutch;
    const char* line;
  };
  const Case cases[] = {
      {true, false, "With 9000 time steps the estimated deviation stays below 5 °C."},
      {true, true, "Met 9000 tijdstappen blijft de geschatte afwijking onder 5 °C."},
      {false, false,
       "With about 9000 time steps the estimated deviation is predicted to stay below 5 °C (predicted from the "
       "estimate, not tried)."},
      {false, true,
       "Met ongeveer 9000 tijdstappen blijft de geschatte afwijking naar verwachting onder 5 °C (voorspeld uit de "
       "schatting, niet geprobeerd)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tried ? "tried" : "predicted") + (c.dutch ? ", Dutch" : ", English"));
    ResetModel();
    Model().ProjectName = (dir_ / "proef.K").string();
    UseNumberFormat(1, 1);
    SetLanguage(c.dutch);
    BuildWall();
    Model().ErrorEstimate1D.AdvisedTried = c.tried;
    RunFullRoad();
    std::vector<std::string> lines = SplitCrLf(FileBytes(ReportPath()));
    for (auto& l : lines) l = Cp1252ToUtf8(l);
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("\\par ") + c.line), lines.end());
    const std::string end = ErrorWarning1D(Model().ErrorEstimate1D);
    ASSERT_GE(end.size(), std::string(c.line).size());
    EXPECT_EQ(end.substr(end.size() - std::string(c.line).size()), c.line) << "the end message says it otherwise";
  }
  SetLanguage(false);
}

// The report names each category that the nodes compute with another
// extent than its volume was typed with, since the estimate covers the time
// step only: here a 20 mm layer of category 2 at the face on a 10 mm mesh,
// computed 25 mm thick; a layer of 25 mm on that mesh is computed as typed.
TEST_F(ReportWriterTest, The3DReportNamesCategoriesTheNodesComputeOtherwise) {
  const struct {
    const char* name;
    bool dutch, estimated;
    double layerEnd;  // [m]
    std::vector<std::string> lines;  // after the estimate's first line, up to the empty line
  } cases[] = {
      {"English",
       false,
       true,
       0.02,
       {"\\par This estimate covers the time step only, not the mesh.",
        "\\par Every grid point gives its material category to its cell, up to halfway to the grid points "
        "beside it; so these categories are computed with another extent than their volumes were typed with:",
        "\\par Category 2 along the Z axis: typed 20.0 mm, computed 25.0 mm."}},
      {"Dutch",
       true,
       true,
       0.02,
       {"\\par Deze schatting omvat alleen de tijdstap, niet het raster.",
        "\\par Elk rasterpunt geeft zijn materiaalcategorie aan zijn cel, tot halverwege de rasterpunten ernaast; "
        "zo worden deze categorieën anders dik berekend dan hun volumes zijn ingevoerd:",
        "\\par Categorie 2 langs de Z-as: ingevoerd 20.0 mm, berekend 25.0 mm."}},
      {"no estimate",
       false,
       false,
       0.02,
       {"\\par Every grid point gives its material category to its cell, up to halfway to the grid points "
        "beside it; so these categories are computed with another extent than their volumes were typed with:",
        "\\par Category 2 along the Z axis: typed 20.0 mm, computed 25.0 mm."}},
      {"computed as typed", false, true, 0.025, {"\\par This estimate covers the time step only, not the mesh."}},
  };
  SetRecordedAnswer(mrYes);  // the layer's few grid distances: go on
  struct AnswerBack {
    ~AnswerBack() { SetRecordedAnswer(mrNo); }
  } answerBack;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModel();
    Model().ProjectName = (dir_ / "proef.K").string();
    UseNumberFormat(1, 1);
    SetLanguage(c.dutch);
    Model().ProjectName = (dir_ / "proef.K").string();
    BuildBlock3D();
    TData3D& d = Model().Data3D;
    d.NZBlok = {20};
    d.NVolumesCilinder = 0;
    d.NVolumesLagen = 1;
    d.LagenVorm.Richting = {2};
    d.LagenVorm.LaagsteWaarde = {0};
    d.LagenVorm.HoogsteWaarde = {c.layerEnd};
    d.LagenVormCategorie = {2};
    bool failed = false;
    GenerateGrid(d, 1, failed);
    ASSERT_FALSE(failed);
    ApplyStoredVolumes(d, GenerationInput{});
    Model().ErrorEstimate3D = RunErrorEstimate{c.estimated, 1.5, 1, 2, 30, 0, 0};
    RunFullRoad();
    std::vector<std::string> lines = SplitCrLf(FileBytes(ReportPath()));
    for (auto& l : lines) l = Cp1252ToUtf8(l);
    const std::string first = c.estimated ? (c.dutch ? "\\par De grootste geschatte fout" : "\\par The largest estimated error")
                                          : "\\par The error of the temperatures due to the time step could not be estimated.";
    auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(first, 0) == 0; });
    ASSERT_NE(at, lines.end());
    std::vector<std::string> after;
    for (++at; at != lines.end() && *at != "\\par "; ++at) after.push_back(*at);
    EXPECT_EQ(after, c.lines);
  }
  SetLanguage(false);
}


// ---- frame, stopped runs, language and file failures ----------------------

std::vector<std::string> Utf8Lines(const std::string& bytes) {
  std::vector<std::string> lines = SplitCrLf(bytes);
  for (auto& l : lines) l = Cp1252ToUtf8(l);
  return lines;
}

// The lines after the first line equal to `from` up to (not including) the
// first later line that starts with `to`.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& from,
                                 const std::string& to) {
  std::vector<std::string> out;
  auto it = std::find(lines.begin(), lines.end(), from);
  if (it == lines.end()) return {"<missing " + from + ">"};
  for (++it; it != lines.end() && it->rfind(to, 0) != 0; ++it) out.push_back(*it);
  return out;
}

std::vector<std::string> FolderNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A run that is stopped or refused calls no writer after the results
// heading; the command drops the report. Nothing of that report was on disk
// meanwhile (while the run's message was open, say), so a kill then would
// have left nothing beside the report either.
TEST_F(ReportWriterTest, ARunThatEndsEarlyLeavesThePreviousReportAndNothingBesideIt) {
  UseNumberFormat(1, 1);
  BuildWall();
  RunFullRoad();
  const std::string previous = FileBytes(ReportPath());
  std::vector<bool> cursor;
  ReportBusyCursorHandler() = [&cursor](bool busy) { cursor.push_back(busy); };
  Model().ProjectName = (dir_ / "proef.K").string();
  StartResultsReport();
  EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"proef.TMU"});
  EXPECT_EQ(FileBytes(ReportPath()), previous);
  AbandonReport();
  EXPECT_EQ(FolderNames(dir_), std::vector<std::string>{"proef.TMU"});
  EXPECT_EQ(FileBytes(ReportPath()), previous);
  EXPECT_EQ(cursor, std::vector<bool>{true});
  EXPECT_EQ(Model().ProjectName, ReportPath());
}

// A named problem's report lies beside its project; every untitled name
// (none yet, ".TMU" after an earlier report, a bare extension) goes to one
// file in a folder of the process's own, never to a hidden ".TMU" in the
// current folder.
TEST_F(ReportWriterTest, AnUntitledReportHasAFileOfItsOwnOutsideTheCurrentFolder) {
  EXPECT_EQ(ReportFile("/w/wall.Kalorvisto"), "/w/wall.TMU");
  EXPECT_EQ(ReportFile("/w/wall.TMU"), "/w/wall.TMU");
  EXPECT_EQ(ReportFile("wall.Kalorvisto3D"), "wall.TMU");
  EXPECT_FALSE(IsUntitledReportFile("/w/wall.TMU"));
  const std::string untitled = ReportFile("");
  ASSERT_FALSE(untitled.empty());
  EXPECT_TRUE(IsUntitledReportFile(untitled));
  EXPECT_TRUE(fs::path(untitled).is_absolute()) << untitled;
  EXPECT_EQ(fs::path(untitled).filename(), "untitled.TMU");
  EXPECT_EQ(fs::status(fs::path(untitled).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  for (const char* name : {".TMU", ".Kalorvisto3D", ".Kalorvisto"}) EXPECT_EQ(ReportFile(name), untitled) << name;

  UseNumberFormat(1, 1);
  BuildWall();
  Model().ProjectName.clear();
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  WriteInputReport(false);
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_EQ(Model().ProjectName, ".TMU");  // still untitled
  const std::vector<std::string> lines = Utf8Lines(FileBytes(untitled));
  EXPECT_EQ(lines.back(), "\\par }");
  // The report says where it lies by the folder's own name.
  const std::string savedAt = "\\par " + Txt(83) + TemporaryFolder() + "/kalorvisto-" + std::to_string(::getpid()) + "-report-";
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[5].rfind(savedAt, 0), 0u) << lines[5];
  EXPECT_EQ(lines[5].substr(lines[5].size() - 13), "/untitled.TMU");
}

TEST_F(ReportWriterTest, EchoCommandClosesTheDocument) {
  UseNumberFormat(1, 1);
  BuildWall();
  WriteInputReport(false);
  const auto lines = Utf8Lines(Report());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], "\\par *** End of input data");
  EXPECT_EQ(lines.back(), "\\par }");
  // Continued, the document stays open after the echo for the results.
  WriteInputReport(true);
  WriteEndOfCalculation();
  const auto continued = Utf8Lines(Report());
  ASSERT_GE(continued.size(), 4u);
  EXPECT_EQ(continued[continued.size() - 4], "\\par *** End of input data");
  EXPECT_EQ(std::count(continued.begin(), continued.end(), "\\par }"), 1);
}

TEST_F(ReportWriterTest, EachLineTakesTheLanguageOfItsMoment) {
  UseNumberFormat(1, 1);
  BuildWall();
  StartResultsReport();
  SetLanguage(true);
  WriteEndOfCalculation();
  const auto lines = Utf8Lines(Report());
  EXPECT_EQ(lines[4], "\\par \\plain\\f3\\fs20\\cf0 Date is: 15-12-2026");
  EXPECT_EQ(lines[lines.size() - 2], "\\par *** Einde berekening");
}

// A name like the report's that is not a regular file (a pipe would make
// the writer wait for ever) is refused with a message, without being opened.
TEST_F(ReportWriterTest, AReportNameThatIsNotARegularFileIsRefused) {
  BuildWall();
  const std::string name = ReportPath();
  ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
  ::alarm(20);  // a hang fails the test rather than stopping the run
  try {
    StartResultsReport();
    ADD_FAILURE() << "no error";
  } catch (const ReportFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "The report file is not a regular file (a pipe, a device or a folder); the report is not written. "
              "Remove it or give the project an other name: " + name);
  }
  Model().ProjectName = name;
  EXPECT_THROW(WriteInputReport(false), ReportFileError);
  ::alarm(0);
  EXPECT_TRUE(fs::is_fifo(name));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The report is written beside the old one and takes its place when it is
// complete: a kill, or a write that fails, while it is written leaves the
// previous report whole.
TEST_F(ReportWriterTest, AKillOrAFailureWhileWritingKeepsThePreviousReport) {
  UseNumberFormat(1, 1);
  BuildWall();
  RunFullRoad();
  const std::string previous = FileBytes(ReportPath());
  ASSERT_GT(previous.size(), 4000u);
  auto inChild = [](auto body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    WaitForChild(child, &status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // Killed after the first result table.
  Model().ProjectName = (dir_ / "proef.K").string();
  EXPECT_EQ(inChild([] {
              StartResultsReport();
              WriteResultsForOutputTime(1);
              return 0;
            }),
            0);
  EXPECT_EQ(FileBytes(ReportPath()), previous);
  // A file-size limit makes a write fail half-way.
  Model().ProjectName = (dir_ / "proef.K").string();
  EXPECT_EQ(inChild([] {
              ::signal(SIGXFSZ, SIG_IGN);
              const rlimit limit{4000, 4000};
              if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
              try {
                RunFullRoad();
              } catch (const ReportFileError&) {
                return 0;
              }
              return 1;
            }),
            0);
  EXPECT_EQ(FileBytes(ReportPath()), previous);
  // The killed run's temporary file goes with the next write in the folder;
  // the failed one removed its own.
  Model().ProjectName = (dir_ / "proef.K").string();
  WriteInputReport(false);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

struct FullDiskCase {
  const char* name;
  int call;  // the system call the full disk fails
};
void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class ReportOnAFullDiskTest : public ReportWriterTest, public ::testing::WithParamInterface<FullDiskCase> {};

// A disk that fills while the report is written, or when it is synced, is
// said to be full, as the project saves say it; the previous report stays.
TEST_P(ReportOnAFullDiskTest, SaysTheDiskIsFullAndKeepsThePreviousReport) {
  BuildWall();
  WriteInputReport(false);
  const std::string previous = FileBytes(ReportPath());
  static std::string s_expected;
  s_expected = Txt(9734) + ReportPath();
  const int code = testing::WithFailingCalls({GetParam().call}, ENOSPC, [] {
    try {
      RunFullRoad();
    } catch (const ReportFileError& e) {
      return std::string(e.what()) == s_expected ? 0 : 1;
    }
    return 2;
  });
  if (code < 0) GTEST_SKIP() << "no system-call filter here";
  EXPECT_EQ(code, 0) << "1: another message, 2: no failure";
  EXPECT_EQ(FileBytes(ReportPath()), previous);
}

INSTANTIATE_TEST_SUITE_P(Calls, ReportOnAFullDiskTest,
                         ::testing::Values(FullDiskCase{"WhileWriting", SYS_write},
                                           FullDiskCase{"WhenSyncing", SYS_fsync}),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) {
                           return std::string(info.param.name);
                         });

// A link named like the report that another user planted in a shared
// sticky folder (/tmp) beside the project is not followed: the file it names
// keeps its text.
TEST_F(ReportWriterTest, ALinkPlantedInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a link of another user";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  BuildWall();
  const fs::path elsewhere = dir_.string() + "-elsewhere";
  fs::create_directories(elsewhere);
  const std::string victim = (elsewhere / "precious").string();
  std::ofstream(victim) << "the victim's own text";
  ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
  ASSERT_EQ(::symlink(victim.c_str(), ReportPath().c_str()), 0);
  ASSERT_EQ(::lchown(ReportPath().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  try {
    StartResultsReport();
    ADD_FAILURE() << "no error";
  } catch (const ReportFileError& e) {
    EXPECT_EQ(std::string(e.what()), Txt(9733) + ReportPath());
  }
  EXPECT_EQ(FileBytes(victim), "the victim's own text");
  EXPECT_TRUE(fs::is_symlink(ReportPath()));
  fs::remove_all(elsewhere);
}

TEST_F(ReportWriterTest, FileFailuresRaiseAndKeepWhatWasWritten) {
  BuildWall();
  std::vector<bool> cursor;
  ReportBusyCursorHandler() = [&cursor](bool busy) { cursor.push_back(busy); };
  // Appending needs the file of the echo.
  Model().ProjectName = ReportPath();
  EXPECT_THROW(WriteResultsForOutputTime(1), ReportFileError);
  EXPECT_THROW(WriteTimeHistoryTables(), ReportFileError);
  EXPECT_THROW(WriteEndOfCalculation(), ReportFileError);
  EXPECT_FALSE(fs::exists(ReportPath()));
  EXPECT_EQ(cursor, std::vector<bool>{false});  // the cursor comes back all the same
  // A folder that does not exist.
  Model().ProjectName = (dir_ / "missing" / "x.K").string();
  EXPECT_THROW(WriteInputReport(false), ReportFileError);
  EXPECT_THROW(StartResultsReport(), ReportFileError);
}

// The message of a report that cannot be written says why and names the
// file; it speaks of a previous report only when there is one.
TEST_F(ReportWriterTest, AReportThatCannotBeWrittenSaysWhyAndNamesTheFile) {
  BuildWall();
  auto message = [] {
    try {
      WriteInputReport(false);
    } catch (const ReportFileError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  const std::string missing = (dir_ / "missing" / "x.TMU").string();
  Model().ProjectName = (dir_ / "missing" / "x.K").string();
  EXPECT_EQ(message(), "The report file cannot be written: " + missing + " (its folder does not exist)");
  SetLanguage(true);
  Model().ProjectName = (dir_ / "missing" / "x.K").string();
  EXPECT_EQ(message(), "Het rapportbestand kan niet worden geschreven: " + missing + " (de map van het bestand bestaat niet)");
  SetLanguage(false);
  // A report that is there stays, and the message says so.
  Model().ProjectName = (dir_ / "proef.K").string();
  WriteInputReport(false);
  const std::string previous = FileBytes(ReportPath());
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0500), 0);
    Model().ProjectName = (dir_ / "proef.K").string();
    EXPECT_EQ(message(), Txt(9547) + ReportPath() + " (its folder may not be written in)");
    ASSERT_EQ(::chmod(dir_.c_str(), 0700), 0);
  }
  EXPECT_EQ(FileBytes(ReportPath()), previous);
}

// Without a temporary folder (TMPDIR missing, or a file) the report of an
// untitled problem has nowhere to go: the message names the folder and what
// is wrong with it, and nothing is written anywhere else. Run in a process
// of its own, in which no report folder was made yet.
TEST_F(ReportWriterTest, AnUntitledReportWithoutATemporaryFolderSaysWhy) {
  if (const char* out = std::getenv("KALORVISTO_REPORT_MESSAGE_TO")) {
    ::setenv("TMPDIR", std::getenv("KALORVISTO_REPORT_TMPDIR"), 1);
    BuildWall();
    Model().ProjectName.clear();
    fs::current_path(dir_);
    std::string text = "no error";
    try {
      WriteInputReport(false);
    } catch (const ReportFileError& e) {
      text = e.what();
    }
    std::ofstream(out) << text << (fs::is_empty(dir_) ? "" : " / something written");
    return;
  }
  const fs::path bad = dir_ / "tmp";
  for (bool aFile : {false, true}) {
    if (aFile) std::ofstream(bad) << "a file";
    const fs::path out = dir_.string() + "-message";
    const pid_t child = ::fork();
    if (child == 0) {
      ::setenv("KALORVISTO_REPORT_TMPDIR", bad.c_str(), 1);
      ::setenv("KALORVISTO_REPORT_MESSAGE_TO", out.c_str(), 1);
      // The one case named below runs whatever share of the cases this
      // process was given.
      ::unsetenv("GTEST_TOTAL_SHARDS");
      ::unsetenv("GTEST_SHARD_INDEX");
      const std::string filter = "--gtest_filter=ReportWriterTest.AnUntitledReportWithoutATemporaryFolderSaysWhy";
      ::execl("/proc/self/exe", "report_tests", filter.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ASSERT_TRUE(WaitForChild(child, &status));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(FileBytes(out),
              "No folder of the program's own can be made in the folder for temporary files: " + bad.string() +
                  (aFile ? " (that is a file, not a folder)." : " (that folder does not exist).") +
                  " The report of an untitled problem is therefore not written; save the problem under a name "
                  "first, or let TMPDIR name a folder that exists.")
        << (aFile ? "a file" : "missing");
    fs::remove(out);
  }
}

// A logout ends the program with SIGTERM: the untitled report's folder goes
// with it, as at a normal end.
TEST_F(ReportWriterTest, TheUntitledReportsFolderGoesAtSigterm) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    BuildWall();
    Model().ProjectName.clear();
    WriteInputReport(false);
    const std::string folder = fs::canonical(fs::path(ReportFile("")).parent_path()).string() + "\n";
    if (::write(fds[1], folder.data(), folder.size()) < 0) ::_exit(3);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  const std::string folder = ReadLineFrom(fds[0]);
  ::close(fds[0]);
  ASSERT_TRUE(fs::exists(fs::path(folder) / "untitled.TMU")) << folder;
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_TRUE(WaitForChild(child, &status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_FALSE(fs::exists(folder));
}

// Where the temporary folder lets others rename its entries, the untitled
// report's folder may be swapped for a link to another's folder: the report
// still goes into the folder of the run, and the other folder's file keeps
// its text.
TEST_F(ReportWriterTest, AnUntitledReportFolderSwappedForALinkLeadsTheReportNowhereElse) {
  UseNumberFormat(1, 1);
  BuildWall();
  Model().ProjectName.clear();
  WriteInputReport(false);
  const fs::path folder = fs::canonical(fs::path(ReportFile("")).parent_path());
  const fs::path moved = folder.string() + "-moved";
  const fs::path victim = dir_ / "victim";
  fs::create_directories(victim);
  std::ofstream(victim / "untitled.TMU") << "the victim's own text";
  fs::rename(folder, moved);
  fs::create_directory_symlink(victim, folder);
  Model().ProjectName.clear();
  WriteInputReport(false);
  EXPECT_EQ(FileBytes(victim / "untitled.TMU"), "the victim's own text");
  EXPECT_EQ(Utf8Lines(FileBytes(moved / "untitled.TMU")).back(), "\\par }");
  fs::remove(folder);
  fs::rename(moved, folder);
}

// ---- the history walk ------------------------------------------------------

struct WalkCase {
  int storeInterval, placeInterval, steps;
  std::vector<int> temperatureSteps, fluxSteps, derivativeSteps;
};

TEST_F(ReportWriterTest, HistoryRowsFollowTheStepWalk) {
  UseNumberFormat(1, 1);
  const WalkCase cases[] = {
      {1, 5, 12, {6, 11, 12}, {6, 11}, {6, 11}},
      {2, 1, 6, {3, 5, 6}, {3, 5}, {3, 5}},
      {1, 1, 1, {1}, {}, {}},  // a single step is the last step and printed
  };
  for (const WalkCase& w : cases) {
    SCOPED_TRACE(w.steps);
    BuildWall();
    ProblemModel& m = Model();
    m.LayerCount = 1;
    m.StoreInterval = w.storeInterval;
    m.ReportPlaceInterval = w.placeInterval;
    m.StoredProfileCount = w.steps;
    m.TimeStep = 60;
    // Stored row r holds 10·r at every plane; flux of step k is k kW/m².
    m.InterfaceTemperatures.assign(w.steps + 3, std::vector<float>(3, 0.0f));
    for (int r = 0; r < w.steps + 3; ++r) m.InterfaceTemperatures[r][1] = m.InterfaceTemperatures[r][2] = 10.0f * r;
    m.HeatFluxLeft.assign(w.steps, 0.0f);
    m.HeatFluxRight.assign(w.steps, 0.0f);
    for (int k = 1; k <= w.steps; ++k) {
      m.HeatFluxLeft[k - 1] = 1000.0f * k;
      m.HeatFluxRight[k - 1] = -1000.0f * k;
    }
    WriteInputReport(true);
    WriteTimeHistoryTables();
    WriteEndOfCalculation();
    std::vector<std::string> lines = Utf8Lines(Report());
    lines.resize(lines.size() - 3);  // the end of the calculation

    // Temperature rows: time (k − 1) minutes, the stored row before the
    // storing step's increment.
    std::vector<std::string> expected;
    int r = 1, j = 1;
    std::vector<int> rowOfStep(w.steps + 1, 0);
    for (int k = 1; k <= w.steps; ++k) {
      const bool storing = j == w.storeInterval || k == 1 || k == w.steps;
      if (storing) {
        rowOfStep[k] = r - 1;
        ++r;
        j = 1;
      } else {
        ++j;
      }
    }
    char buf[120];
    for (int k : w.temperatureSteps) {
      std::snprintf(buf, sizeof buf, "\\par %-8.2f    %-8.2f", k - 1.0, 10.0 * rowOfStep[k]);
      expected.push_back(buf);
    }
    auto temperatures = Section(lines, "\\par --- LEFT side of layer no.:   1", "\\par \\plain\\f3\\fs24");
    temperatures.erase(temperatures.begin(), temperatures.begin() + 4);
    EXPECT_EQ(temperatures, expected);

    expected.clear();
    for (int k : w.fluxSteps) {
      std::snprintf(buf, sizeof buf, "\\par  %-9.2f    %-9.3f        %-9.3f", k - 1.0, 1.0 * k, -1.0 * k);
      expected.push_back(buf);
    }
    auto fluxes = Section(lines, "\\par ----------+----------------+----------------", "\\par \\plain");
    fluxes.erase(std::find(fluxes.begin(), fluxes.end(), "\\par "), fluxes.end());
    EXPECT_EQ(fluxes, expected);

    // Derivative rows: (row r+1 − row r−1) / (2·|t − t_prev| / 60); the rows
    // are 10 °C apart and the storing steps storeInterval minutes.
    expected.clear();
    for (int k : w.derivativeSteps) {
      const double span = 2.0 * w.storeInterval;
      std::snprintf(buf, sizeof buf, "\\par %-9.2f    %-10.4f", k - 1.0, 20.0 / span);
      expected.push_back(buf);
    }
    auto derivatives = Section(lines, "\\par  [min.]         [°C/min.]", "\\par \\plain\\f3\\fs24");
    derivatives.erase(derivatives.begin());  // the rule
    while (!derivatives.empty() && derivatives.back().rfind("\\par *", 0) == 0) derivatives.pop_back();
    EXPECT_EQ(derivatives, expected);
    EXPECT_DOUBLE_EQ(m.CurveTime, 60.0 * std::max(w.steps - 1, 0));
  }
}

// ---- the equivalent load without a divisor -------------------------------------

TEST_F(ReportWriterTest, EquivalentLoadWithoutDivisorWritesMarker) {
  UseNumberFormat(1, 1);
  struct Case {
    const char* what;
    double expansion, eModulus;
    std::size_t messages;
  };
  const Case cases[] = {
      {"no expansion", 0.0, 30000.0, 0},
      {"no stiffness", 1.0, 0.0, 1},  // told once per run, not per output time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordedMessages().clear();
    BuildStressPlate();
    ProblemModel& m = Model();
    m.ExpansionTable.Point(1, 1).V = c.expansion;
    m.EModulusTable.Point(1, 1).V = m.EModulusTable.Point(1, 2).V = c.eModulus;
    m.OutputTimeCount = 2;
    m.OutputTimes[2] = 90;
    m.Temperatures1D.push_back({0, 150, 80, 20});
    m.StoreCounter = 2;
    RunFullRoad();
    const auto lines = Utf8Lines(Report());
    int markers = 0;
    for (const std::string& l : lines) {
      if (l == "\\par Equivalent mean RISE in temperature [°C]: --" ||
          l == "\\par Equivalent temperature gradient [°C/m'] : --")
        ++markers;
      EXPECT_EQ(l.find("nan"), std::string::npos) << l;
      EXPECT_EQ(l.find("inf"), std::string::npos) << l;
    }
    EXPECT_EQ(markers, 4);  // both lines of both output times
    EXPECT_EQ(RecordedMessages().size(), c.messages);
  }
}


// ---- course kinds not in the golden files -----------------------------------

TEST_F(ReportWriterTest, SideCoursesOfA1DProblem) {
  UseNumberFormat(1, 1);
  struct Case {
    const char* what;
    int loadType, course;
    bool imposed;
    std::vector<std::string> lines;  // after the spacer line of side 1
  };
  const std::string F10 = "\\par \\plain\\f3\\fs20\\cf0 ";
  const std::string coefficient = F10 + "Heat transition conduction coefficient [W/m2/°C] is: 25.0   ";
  const std::string back = "\\par Back radiation at the surface to a temperature of the surroundings of 20.000    [°C]";
  const Case cases[] = {
      {"block", kLoadGas, kCourseBlock, false,
       {coefficient, "\\par ** The distribution of the air/gas temperature is block like **",
        "\\par This temperature load is present during 45.0     minutes.", "\\par The air/gas temperature [°C] is: 800.0   ",
        "\\par "}},
      {"Eurocode hydrocarbon", kLoadGas, kCourseHydrocarbon, false,
       {coefficient,
        "\\par ** The distribution of the air/gas temperature agrees with the standard Eurocode hydrocarbon fire curve **",
        "\\par This temperature load is present during 100.0    minutes.", "\\par The air/gas temperature for t=0 [°C] is: 20.0    ",
        "\\par "}},
      {"modified hydrocarbon", kLoadGas, kCourseModifiedHydrocarbon, false,
       {coefficient,
        "\\par ** The distribution of the air/gas temperature agrees with the modified French hydrocarbon fire curve (HCM) **",
        "\\par This temperature load is present during 110.0    minutes.", "\\par The air/gas temperature for t=0 [°C] is: 20.0    ",
        "\\par "}},
      {"constant, imposed", kLoadGas, kCourseConstant, true,
       {F10, "\\par Constant temperature [°C]  15.0    ", "\\par ",
        "\\par The surface temperature of the first layer is keeped equal to",
        "\\par the prescribed external temperature curve.", "\\par ", "\\par "}},
      {"no course", kLoadGas, kCourseNone, false, {coefficient, "\\par "}},
      {"radiation only, imposed", kLoadRadiation, kCourseBlock, true, {F10, "\\par ", back, "\\par "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildWall();
    TTempRandvoorwaarden& b = Model().BoundaryConditions[0];
    b.TypeRandvoorwaarde = c.loadType;
    b.TEMPVERLOOP = c.course;
    b.VERLOOPSTRALING = 0;
    b.DirectOpgelegdeTemp = c.imposed;
    b.BlokvormigTempVerloop.Qduur = 45;
    b.LUCHTTEMP = 800;
    b.EuroCodeDuur = 100;
    b.DuurGemodificeerdeKromme = 110;
    b.ConstanteTemp = 15;
    WriteInputReport(false);
    EXPECT_EQ(Section(Utf8Lines(Report()), "\\par \\plain\\f3\\fs2\\cf0\\b ", "\\par \\plain\\f3\\fs24\\cf0\\b"),
              c.lines);
  }
}

TEST_F(ReportWriterTest, FaceCoursesAndMethodsOfA3DProblem) {
  UseNumberFormat(1, 1);
  struct Case {
    const char* what;
    int course;
    bool doubleSine;
    int method;
    std::vector<std::string> lines;  // face 0 between its name and face 1
    const char* methodLine;          // nullptr: none
  };
  const std::string F10 = "\\par \\plain\\f3\\fs20\\cf0 ";
  const std::string F10b = "\\par \\plain\\f3\\fs20\\cf0\\b ";
  const std::string tail[] = {F10 + "The temperature load acts on the entire plane", "\\par ",
                              F10 + "Incl. radiation effect from fire to surface",
                              "\\par Emission coefficient surface 0.700 "};
  auto withTail = [&](std::vector<std::string> v) {
    v.insert(v.end(), std::begin(tail), std::end(tail));
    return v;
  };
  const std::string sineHead = F10 + "Total  time  Duration single period Mean temperatuure     Difference max./min. temperatuur";
  const std::string sineUnits = "\\par   [min.]           [min.]               [°C]                       [°C]";
  const std::string sineRule = "\\par -----------+--------------------+-----------------------+-------------------------------";
  const Case cases[] = {
      {"RWS", kCourseRWS, false, 2,
       withTail({F10b + "-- RWS fire curve", F10 + "Temperature at t=0   Duration temperature load",
                 "\\par       [°C]                     [min.]", "\\par -------------------+--------------------------",
                 "\\par    20.000" + std::string(19, ' ') + "120.000 "}),
       "LOD calculation method (unconditional stable)"},
      {"table", kCourseTable, false, 5,
       withTail({F10b + "-- Arbitrary temperature distribution", F10 + "Point of time Temperature",
                 "\\par   [min.]          [°C]", "\\par -----------+--------------", "\\par 0.000           20.000  ",
                 "\\par 60.000          40.000  "}),
       "Explicite calculation method (conditional stable)"},
      {"two sines", kCourseSine, true, 3,
       withTail({F10b + "-- Sine shaped temperature distribution", "\\par \\plain\\f3\\fs20\\cf1 Curve 1", sineHead,
                 sineUnits, sineRule,
                 "\\par 60.000           30.000               20.000                    10.000  ",
                 "\\par \\plain\\f3\\fs20\\cf1 Curve 2", sineHead, sineUnits, sineRule,
                 "\\par 120.000          60.000               0.000                     5.000   "}),
       nullptr},
      {"one sine", kCourseSine, false, 4,
       withTail({F10b + "-- Sine shaped temperature distribution", sineHead, sineUnits, sineRule,
                 "\\par 60.000           30.000               20.000                    10.000  "}),
       nullptr},
      {"Eurocode", kCourseHydrocarbon, false, 1,
       withTail({F10b + "-- Eurocode fire curve (hydro carbon)", F10 + "Temperature at t=0   Duration temperature load",
                 "\\par       [°C]                     [min.]", "\\par -------------------+--------------------------",
                 "\\par    20.000" + std::string(19, ' ') + "100.000 "}),
       "Douglas-Gunn calculation method (unconditional stable)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildBlock3D();
    ProblemModel& m = Model();
    TTempRandvoorwaarden& b = m.BoundaryConditions[0];
    b.TEMPVERLOOP = c.course;
    b.TEMPTNUL = 20;
    b.RWSBrandkromme.QDuurTan = 120;
    b.EuroCodeDuur = 100;
    b.WillekeurigTempVerloop.NPUNTENL = 2;
    b.WillekeurigTempVerloop.XBRANDL[1] = 0;
    b.WillekeurigTempVerloop.YBRANDL[1] = 20;
    b.WillekeurigTempVerloop.XBRANDL[2] = 60;
    b.WillekeurigTempVerloop.YBRANDL[2] = 40;
    m.DoubleSine = c.doubleSine;
    b.SinusvormigTempVerloop = {60, 30, 20, 10, 120, 60, 0, 5};
    m.CalculationMethod = c.method;
    WriteInputReport(false);
    const auto lines = Utf8Lines(Report());
    EXPECT_EQ(Section(lines, "\\par \\plain\\f3\\fs20\\cf3\\b X-Y plane; Z=0", "\\par \\plain\\f3\\fs20\\cf3\\b X-Y"),
              c.lines);
    const auto control = Section(lines, "\\par \\plain\\f3\\fs24\\cf0\\b *** Control parameters ***", F10);
    if (c.methodLine)
      EXPECT_EQ(control, std::vector<std::string>{"\\par \\plain\\f3\\fs20\\cf0\\b\\i " + std::string(c.methodLine)});
    else
      EXPECT_TRUE(control.empty());
  }
}

// A face whose part was typed on the polygon page: the calculation loads the
// quadrilateral of its corners, and the face line says so under the line
// that names the part loaded (the entire plane or the part with its
// corners); a face of the quadrilateral page has no such line.
TEST_F(ReportWriterTest, AFaceTypedAsAPolygonSaysTheQuadrilateralIsLoaded) {
  UseNumberFormat(1, 1);
  const std::string F10 = "\\par \\plain\\f3\\fs20\\cf0 ";
  const std::string note =
      "\\par A polygon was entered on this plane; it is not loaded: the calculation loads the quadrilateral of the corners.";
  const struct {
    const char* what;
    int page;
    bool entire;
    const char* partLine;
  } cases[] = {
      {"polygon, corners of the whole face", 1, true, "The temperature load acts on the entire plane"},
      {"polygon, corners of a part", 1, false, "The temperature load acts on part of the plane"},
      {"quadrilateral, corners of a part", 0, false, "The temperature load acts on part of the plane"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BuildBlock3D();
    TData3D& d = Model().Data3D;
    d.TypeDeelOppervlak[0] = c.page;
    if (c.entire) SetCorners(d, 0, {0, 0, 1, 1}, {0, 1, 1, 0});
    else SetCorners(d, 0, {0.2, 0.2, 0.8, 0.8}, {0, 1, 1, 0});
    WriteInputReport(false);
    const auto lines = Section(Utf8Lines(Report()), "\\par \\plain\\f3\\fs20\\cf3\\b X-Y plane; Z=0",
                               "\\par \\plain\\f3\\fs20\\cf3\\b X-Y");
    const auto at = std::find(lines.begin(), lines.end(), F10 + c.partLine);
    ASSERT_NE(at, lines.end());
    ASSERT_NE(at + 1, lines.end());
    if (c.page == 1) EXPECT_EQ(*(at + 1), note);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), note), c.page == 1 ? 1 : 0);
  }
}

}  // namespace
}  // namespace kalorvisto
