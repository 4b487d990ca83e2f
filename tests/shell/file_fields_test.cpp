// What the project files hold of the problem the forms edit and the runs
// read: each value a user types is saved and read back, and a file opened
// gives the same problem, and the same results, whatever problem was open
// before it. Files written before these values were kept still read, and
// older versions read the files written now as they read their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "calc1d/boundary_course.h"
#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "calc3d/calc3d.h"
#include "model3d/mesh_grid.h"
#include "platform/progress.h"
#include "project_test_support.h"
#include "shell/file_numbers.h"
#include "shell/project1d.h"
#include "shell/project3d.h"
#include "shell/rws_tables.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;  // the shared file helpers

const std::string kData = std::string(KALORVISTO_SOURCE_DIR) + "/tests/shell/data/";

// ---------------------------------------------------------------- fields --

// One part of the problem, compared between two copies of the model.
struct Field {
  const char* name;
  std::function<bool(const ProblemModel&, const ProblemModel&)> same;
};
#define KALORVISTO_FIELD(expr) Field{#expr, [](const ProblemModel& a, const ProblemModel& b) { return a.expr == b.expr; }}

// What the 1D forms edit (layers, boundary conditions, control quantities,
// description) and the 1D run and report read.
const std::vector<Field>& Fields1D() {
  static const std::vector<Field> fields = {
      KALORVISTO_FIELD(LayerCount), KALORVISTO_FIELD(LayerThickness), KALORVISTO_FIELD(LayerDensity),
      KALORVISTO_FIELD(LayerStartTemperature), KALORVISTO_FIELD(LayerWater), KALORVISTO_FIELD(LayerCavity),
      KALORVISTO_FIELD(CavityProperties), KALORVISTO_FIELD(LayerDescriptions),
      KALORVISTO_FIELD(SurfaceEmissivityLeft), KALORVISTO_FIELD(SurfaceEmissivityRight),
      KALORVISTO_FIELD(FlameEmissivityLeft), KALORVISTO_FIELD(FlameEmissivityRight),
      KALORVISTO_FIELD(FlameRadiationLeft), KALORVISTO_FIELD(FlameRadiationRight), KALORVISTO_FIELD(BackRadiation),
      KALORVISTO_FIELD(BackRadiationTemperature), KALORVISTO_FIELD(ConductivityTable),
      KALORVISTO_FIELD(HeatCapacityTable), KALORVISTO_FIELD(EModulusTable), KALORVISTO_FIELD(ExpansionTable),
      KALORVISTO_FIELD(StrengthTable), KALORVISTO_FIELD(StressAnalysis), KALORVISTO_FIELD(ReferencePoint),
      KALORVISTO_FIELD(ExternalNormalForce), KALORVISTO_FIELD(ExternalMoment), KALORVISTO_FIELD(OutputTimeCount),
      KALORVISTO_FIELD(OutputTimes), KALORVISTO_FIELD(EndTime), KALORVISTO_FIELD(TimeStepCount),
      KALORVISTO_FIELD(StabilityParameter), KALORVISTO_FIELD(ReportPlaceInterval), KALORVISTO_FIELD(Explicit1D),
      KALORVISTO_FIELD(CrankNicolson1D), KALORVISTO_FIELD(BoundaryConditions[0]),
      KALORVISTO_FIELD(BoundaryConditions[1]), KALORVISTO_FIELD(RabtZtvTimes), KALORVISTO_FIELD(DoubleSine),
      KALORVISTO_FIELD(ProblemDescription), KALORVISTO_FIELD(StoredFlag1D),
  };
  return fields;
}

// What the 3D forms edit (model, categories, volumes, faces, control
// quantities, description) and the 3D run and report read, with the view
// settings the file keeps.
const std::vector<Field>& Fields3D() {
  static const std::vector<Field> fields = {
      KALORVISTO_FIELD(OutputTimeCount), KALORVISTO_FIELD(OutputTimes), KALORVISTO_FIELD(EndTime),
      KALORVISTO_FIELD(TimeStepCount), KALORVISTO_FIELD(CalculationMethod), KALORVISTO_FIELD(BoundaryConditions),
      KALORVISTO_FIELD(RabtZtvTimes), KALORVISTO_FIELD(DoubleSine), KALORVISTO_FIELD(ProblemDescription),
      KALORVISTO_FIELD(Data3D.TypeDeelOppervlak), KALORVISTO_FIELD(Data3D.AantalPolygoonPunten),
      KALORVISTO_FIELD(Data3D.Alfa), KALORVISTO_FIELD(Data3D.Beta), KALORVISTO_FIELD(Data3D.RestVanDeRand),
      KALORVISTO_FIELD(Data3D.Alpha), KALORVISTO_FIELD(Data3D.TempLucht), KALORVISTO_FIELD(Data3D.TempVast),
      KALORVISTO_FIELD(Data3D.PolygoonPunten), KALORVISTO_FIELD(Data3D.BrandInclBoltzMannStraling),
      KALORVISTO_FIELD(Data3D.EmissieOpp), KALORVISTO_FIELD(Data3D.AantalBlokkenXRichting),
      KALORVISTO_FIELD(Data3D.AantalBlokkenYRichting), KALORVISTO_FIELD(Data3D.AantalBlokkenZRichting),
      KALORVISTO_FIELD(Data3D.BlokXCoord), KALORVISTO_FIELD(Data3D.BlokYCoord), KALORVISTO_FIELD(Data3D.BlokZCoord),
      KALORVISTO_FIELD(Data3D.NXBlok), KALORVISTO_FIELD(Data3D.NYBlok), KALORVISTO_FIELD(Data3D.NZBlok),
      KALORVISTO_FIELD(Data3D.NX), KALORVISTO_FIELD(Data3D.NY), KALORVISTO_FIELD(Data3D.NZ),
      KALORVISTO_FIELD(Data3D.MaxXCoord), KALORVISTO_FIELD(Data3D.MaxYCoord), KALORVISTO_FIELD(Data3D.MaxZCoord),
      KALORVISTO_FIELD(Data3D.NCategorien), KALORVISTO_FIELD(Data3D.BasisMatCat), KALORVISTO_FIELD(Data3D.Labda),
      KALORVISTO_FIELD(Data3D.SW), KALORVISTO_FIELD(Data3D.SM), KALORVISTO_FIELD(Data3D.StartTemp),
      KALORVISTO_FIELD(Data3D.LabdaN), KALORVISTO_FIELD(Data3D.SWN), KALORVISTO_FIELD(Data3D.CategorieNummer),
      KALORVISTO_FIELD(Data3D.CategorieBeschrijvingen), KALORVISTO_FIELD(Data3D.TekenenCategorie),
      KALORVISTO_FIELD(Data3D.NVolumes8Point), KALORVISTO_FIELD(Data3D.PrismaVorm),
      KALORVISTO_FIELD(Data3D.PrismaVormCategorie), KALORVISTO_FIELD(Data3D.NVolumesCilinder),
      KALORVISTO_FIELD(Data3D.CilinderVorm), KALORVISTO_FIELD(Data3D.CilinderCategorie),
      KALORVISTO_FIELD(Data3D.NVolumesLagen), KALORVISTO_FIELD(Data3D.LagenVorm),
      KALORVISTO_FIELD(Data3D.LagenVormCategorie), KALORVISTO_FIELD(Data3D.KeuzePlotVlak),
      KALORVISTO_FIELD(Data3D.AlleenBuitenOmtrek), KALORVISTO_FIELD(Data3D.WelkVlakKnopenZichtbaar),
  };
  return fields;
}
#undef KALORVISTO_FIELD

// The names of the fields in which the two problems differ.
std::vector<std::string> Differences(const ProblemModel& a, const ProblemModel& b, bool is3D) {
  std::vector<std::string> names;
  for (const Field& f : is3D ? Fields3D() : Fields1D())
    if (!f.same(a, b)) names.push_back(f.name);
  return names;
}

// ------------------------------------------------------------- problems --

// A small 1D problem of two layers that a short run calculates.
void Base1D(ProblemModel& m) {
  m.Is3D = false;
  NewProblem();
  m.LayerCount = 2;
  m.LayerThickness[1] = 0.04;
  m.LayerThickness[2] = 0.1;
  m.ConductivityTable.Point(2, 1).V = 1.6;
  m.TimeStepCount = 1200;
  m.OutputTimeCount = 2;
  m.OutputTimes[1] = 5;
  m.OutputTimes[2] = 20;
  m.BoundaryConditions[1].TEMPVERLOOP = kCourseConstant;
  m.BoundaryConditions[1].ConstanteTemp = 15;
}

// A small block of one category that a short run calculates: the loaded
// face 0 (z-min), the others in contact with air at their start
// temperature.
void Base3D(ProblemModel& m) {
  m.Is3D = true;
  NewProblem();
  InitBoundaryConditions(true);
  TData3D& d = m.Data3D;
  d.BlokXCoord = d.BlokYCoord = d.BlokZCoord = {0.2};
  d.NXBlok = d.NYBlok = d.NZBlok = {4};
  d.NX = d.NY = d.NZ = 5;
  d.NCategorien = 1;
  d.LabdaN = {0, 1};
  d.SWN = {0, 1};
  d.Labda = {{}, {{}, {20, 1.5}}};
  d.SW = {{}, {{}, {20, 1000}}};
  d.SM = {0, 2400};
  d.StartTemp = {0, 20};
  d.CategorieBeschrijvingen.assign(2, {});
  d.CategorieNummer.assign(5 * 5 * 5 + 1, 1);
  d.CategorieNummer[0] = 0;
  d.BasisMatCat = 1;
  m.CalculationMethod = kMethodDouglasGunn;
  m.TimeStepCount = 1000;  // the least a file holds
  m.OutputTimeCount = 1;
  m.OutputTimes[1] = m.EndTime = 10;
  m.BoundaryConditions[0].TEMPVERLOOP = kCourseISO834;
  for (int f = 1; f < 6; ++f) {
    m.BoundaryConditions[f].TEMPVERLOOP = kCourseConstant;
    m.BoundaryConditions[f].ConstanteTemp = 20;
    m.BoundaryConditions[f].Alfa = 8;
  }
}

// The problem the user worked on before: every value of the forms other
// than the defaults and other than any case below sets, also where no file
// of the next problem holds it (layers and points beyond the counts, output
// times beyond their count), and a run that wrote its results and the air
// values of a cavity.
void AnotherProblem(bool is3D) {
  ProblemModel& m = Model();
  m.Is3D = false;
  NewProblem();
  m.LayerCount = 5;
  for (int L = 1; L <= 5; ++L) {
    m.LayerThickness[L] = 0.02 * L;
    m.LayerCavity[L] = L == 3;
    m.LayerWater[L] = L == 4;
    m.LayerDescriptions[L].Count = 2;
    m.LayerDescriptions[L].Lines[1] = "before " + std::to_string(L);
    m.LayerDescriptions[L].Lines[2] = "second line";
    for (LayerTable* t : {&m.EModulusTable, &m.ExpansionTable, &m.StrengthTable}) {
      t->Count[L] = 3;
      for (int p = 1; p <= 3; ++p) t->Point(L, p) = {100.0 * p, 7.0 * p + L};
    }
  }
  m.StressAnalysis = true;
  m.BackRadiation = true;
  m.BackRadiationTemperature = 35;
  m.OutputTimeCount = 7;
  for (int i = 1; i <= kMaxOutputTimes; ++i) m.OutputTimes[i] = 3.0 * i;
  m.TimeStepCount = 1500;
  m.StabilityParameter = 4.5;
  m.ReportPlaceInterval = 2;
  m.CrankNicolson1D = true;
  m.DoubleSine = true;
  m.ProblemDescription = {"the problem before"};
  for (int s = 0; s < 6; ++s) {
    TTempRandvoorwaarden& b = m.BoundaryConditions[s];
    b.TEMPVERLOOP = kCourseSine;
    b.TEMPTNUL = 33;
    b.DuurGemodificeerdeKromme = 33;
    b.HalfSinusStralingsverloop.DUURSinusStraling = 3;
    b.SinusvormigTempVerloop.TempAmplSinus2 = 99;
    BuildRwsTables(b, 45, false);
    BuildRwsTables(b, 45, true);
    m.RabtZtvTimes.Train[s] = true;
    m.RabtZtvTimes.T2[s] = 60;
    m.RabtZtvTimes.T3[s] = 170;
  }
  CalculateTemperatures1D(NullProgress());
  TData3D& d = m.Data3D;
  for (int f = 0; f < 6; ++f) {
    d.TypeDeelOppervlak[f] = 1;
    d.AantalPolygoonPunten[f] = 4;
    d.PolygoonPunten[f] = {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.8}, {0.2, 0.7}};
    d.Alfa[2][f] = 0.3;
    d.RestVanDeRand[f] = 1;
    d.TempVast[f] = 70;
    d.BrandInclBoltzMannStraling[f] = true;
    d.EmissieOpp[f] = 0.55;
  }
  d.NCategorien = 2;
  d.LabdaN = {0, 2, 2};
  d.SWN = {0, 2, 2};
  d.Labda = {{}, {{}, {20, 2}, {800, 1}}, {{}, {20, 50}, {800, 30}}};
  d.SW = {{}, {{}, {20, 900}, {800, 1100}}, {{}, {20, 450}, {800, 600}}};
  d.SM = {0, 2300, 7850};
  d.StartTemp = {0, 15, 25};
  d.CategorieBeschrijvingen.assign(3, {});
  d.CategorieBeschrijvingen[1].Count = 1;
  d.CategorieBeschrijvingen[1].Lines[1] = "concrete before";
  d.CategorieBeschrijvingen[1].Lines[2] = "beyond the count";
  d.KeuzePlotVlak = 2;
  d.AlleenBuitenOmtrek = true;
  m.Is3D = is3D;
  RecordedMessages().clear();
}

// ----------------------------------------------------------- the cases --

struct FieldCase {
  const char* name;
  bool is3D;
  // Sets the value the case is about, as the form does, on the base problem.
  void (*set)(ProblemModel& m);
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

const FieldCase kFieldCases[] = {
    {"SecondSineOfTheSideCourse1D", false,
     [](ProblemModel& m) {
       m.BoundaryConditions[0].TEMPVERLOOP = kCourseSine;
       auto& s = m.BoundaryConditions[0].SinusvormigTempVerloop;
       s.TempGemSinus2 = 300;
       s.TempAmplSinus2 = 200;
       m.DoubleSine = true;
     }},
    {"HalfSinePeriodOfBothSides1D", false,
     [](ProblemModel& m) {
       for (int s = 0; s <= 1; ++s) {
         m.BoundaryConditions[s].TypeRandvoorwaarde = kLoadBoth;
         m.BoundaryConditions[s].VERLOOPSTRALING = kRadHalfSine;
         m.BoundaryConditions[s].HalfSinusStralingsverloop.DUURSinusStraling = 7 + s;
       }
     }},
    {"ReportPlaceInterval1D", false, [](ProblemModel& m) { m.ReportPlaceInterval = 3; }},
    {"CrankNicolsonMethod1D", false, [](ProblemModel& m) { m.CrankNicolson1D = true; }},
    {"RwsCurveFromTheStartTemperature1D", false,
     [](ProblemModel& m) {
       TTempRandvoorwaarden& b = m.BoundaryConditions[0];
       b.TEMPTNUL = 20;
       BuildRwsTables(b, 120, false);
       BuildRwsTables(b, 120, true);
     }},
    {"RwsCurveOfAShortFireWithoutCooling1D", false,
     [](ProblemModel& m) {
       TTempRandvoorwaarden& b = m.BoundaryConditions[0];
       b.TEMPTNUL = 18;
       BuildRwsTables(b, 50, false);
       BuildRwsTables(b, 50, true);
     }},
    {"RabtZtvTrainTunnel1D", false,
     [](ProblemModel& m) {
       m.BoundaryConditions[0].TEMPVERLOOP = kCourseRabtZtv;
       SetRabtZtvTimes(0, true);
     }},
    {"ModifiedHydrocarbonDurationOfAFace3D", true,
     [](ProblemModel& m) {
       m.BoundaryConditions[0].TEMPVERLOOP = kCourseModifiedHydrocarbon;
       m.BoundaryConditions[0].DuurGemodificeerdeKromme = 6;
     }},
    {"SecondSineOfTheFaceCourses3D", true,
     [](ProblemModel& m) {
       m.BoundaryConditions[0].TEMPVERLOOP = kCourseSine;
       m.BoundaryConditions[0].SinusvormigTempVerloop.TempGemSinus2 = 500;
       m.DoubleSine = true;
     }},
    {"RabtZtvTrainTunnelOnAFace3D", true,
     [](ProblemModel& m) {
       m.BoundaryConditions[0].TEMPVERLOOP = kCourseRabtZtv;
       m.BoundaryConditions[0].Alfa = 25;
       SetRabtZtvTimes(0, true);
       m.OutputTimes[1] = m.EndTime = 40;  // past the rise, where the two tunnels part
     }},
    {"RwsCoolingCurveOfAFace3D", true,
     [](ProblemModel& m) {
       TTempRandvoorwaarden& b = m.BoundaryConditions[0];
       b.TEMPVERLOOP = kCourseRWS;
       b.TEMPTNUL = 20;
       b.RWSBrandkromme.InclAfkoelfase = true;
       BuildRwsTables(b, 60, false);
       BuildRwsTables(b, 60, true);
     }},
};

// The results of a short run of the problem in the model.
std::vector<std::vector<double>> ShortRun(bool is3D) {
  RecordedMessages().clear();
  std::vector<std::vector<double>> rows;
  if (!is3D) {
    CalculateTemperatures1D(NullProgress());
    for (const auto& row : Model().Temperatures1D) rows.emplace_back(row.begin(), row.end());
  } else {
    bool failed = false;
    GenerateGrid(Model().Data3D, -1, failed);
    EXPECT_FALSE(failed);
    SetCalculationThreads3D(1);
    CalculateTemperatures3D(Model().Data3D.TN3D, NullProgress());
    for (const auto& row : Model().Data3D.TN3D) rows.emplace_back(row.begin(), row.end());
  }
  EXPECT_FALSE(Model().StopRequested);
  EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
  return rows;
}

std::string TextOf(bool is3D) { return is3D ? Project3DText() : Project1DText(); }
// Reads text without a word; a 1D text of older layouts (`older`) with the
// word that it holds none of the input that follows them.
void Read(bool is3D, const std::string& text, bool older = false) {
  if (is3D) LoadProject3DFromText(text);
  else LoadProject1DFromText(text);
  ASSERT_FALSE(Model().ReadFailed) << (MessageTexts().empty() ? "" : MessageTexts().front());
  if (older && !is3D) EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNoFurtherInputWord});
  else EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
}

class FileFieldTest : public ::testing::TestWithParam<FieldCase> {
 protected:
  void SetUp() override { FreshModel(); }
};

// The value the case sets is read back with the rest of the problem, and a
// short run of the file read gives the results of the problem saved; a
// fresh program and one that held another problem before (of either
// dimension) read the same problem and calculate the same results.
TEST_P(FileFieldTest, ReadsBackAsSavedWhateverWasOpenBefore) {
  const FieldCase& c = GetParam();
  ProblemModel& m = Model();
  c.is3D ? Base3D(m) : Base1D(m);
  c.set(m);
  const std::string text = TextOf(c.is3D);
  ASSERT_FALSE(text.empty());
  const ProblemModel saved = m;  // as the writer left it
  const auto savedResults = ShortRun(c.is3D);

  FreshModel();
  Read(c.is3D, text);
  const ProblemModel fresh = Model();
  EXPECT_EQ(Differences(saved, fresh, c.is3D), std::vector<std::string>{}) << "the file read back";
  const auto freshResults = ShortRun(c.is3D);
  EXPECT_EQ(freshResults, savedResults);

  for (const bool before3D : {false, true}) {
    SCOPED_TRACE(before3D ? "after a 3D problem" : "after a 1D problem");
    FreshModel();
    AnotherProblem(before3D);
    Read(c.is3D, text);
    EXPECT_EQ(Differences(fresh, Model(), c.is3D), std::vector<std::string>{});
    EXPECT_EQ(ShortRun(c.is3D), freshResults);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, FileFieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------- older files --

struct OlderFile {
  const char* name;
  bool is3D;
};
void PrintTo(const OlderFile& f, std::ostream* os) { *os << f.name; }

class OlderFileTest : public ::testing::TestWithParam<OlderFile> {
 protected:
  void SetUp() override { FreshModel(); }
  std::string Path() const { return kData + GetParam().name; }
};

// A file that an older version wrote (the test files were written by it,
// from a problem with a second sine, Crank-Nicolson, a place interval of 3
// and a half-sine period of 7 minutes in 1D, a 60-minute modified
// hydrocarbon face and a train tunnel's RABT-ZTV face in 3D) reads, the 1D
// one saying that it holds none of the input that follows the records of
// older layouts (a file cut there reads the same), the 3D one without a
// word. It holds none of those values: they start from their defaults,
// whatever was open before, and a save writes the file as it was with the
// values it now keeps after it.
TEST_P(OlderFileTest, ReadsWithTheDefaultsOfWhatItDoesNotHold) {
  const bool is3D = GetParam().is3D;
  const std::string older = ReadFile(Path());
  ASSERT_FALSE(older.empty());
  Read(is3D, older, true);
  ProblemModel& m = Model();
  EXPECT_FALSE(m.DoubleSine);
  if (!is3D) {
    EXPECT_EQ(m.LayerCount, 2);
    EXPECT_EQ(m.BoundaryConditions[0].TEMPVERLOOP, kCourseSine);
    EXPECT_EQ(m.BoundaryConditions[0].SinusvormigTempVerloop.TempGemSinus2, 300);
    EXPECT_TRUE(m.RabtZtvTimes.Train[1]);
    EXPECT_FALSE(m.CrankNicolson1D);
    EXPECT_EQ(m.ReportPlaceInterval, 5);
    EXPECT_EQ(m.BoundaryConditions[0].HalfSinusStralingsverloop.DUURSinusStraling, 12);
  } else {
    EXPECT_EQ(m.BoundaryConditions[0].TEMPVERLOOP, kCourseModifiedHydrocarbon);
    EXPECT_EQ(m.BoundaryConditions[0].DuurGemodificeerdeKromme, 120);
    EXPECT_EQ(m.BoundaryConditions[1].TEMPVERLOOP, kCourseRabtZtv);
    EXPECT_FALSE(m.RabtZtvTimes.Train[1]);
    EXPECT_EQ(m.RabtZtvTimes.T3[1], 140);
  }
  const ProblemModel fresh = m;
  const auto freshResults = ShortRun(is3D);

  FreshModel();
  AnotherProblem(is3D);
  Read(is3D, older, true);
  EXPECT_EQ(Differences(fresh, Model(), is3D), std::vector<std::string>{});
  EXPECT_EQ(ShortRun(is3D), freshResults);

  FreshModel();
  Read(is3D, older, true);
  const std::string now = TextOf(is3D);
  ASSERT_GT(now.size(), older.size());
  EXPECT_EQ(now.substr(0, older.size()), older);
}

INSTANTIATE_TEST_SUITE_P(Layouts, OlderFileTest,
                         ::testing::Values(OlderFile{"older_layout.Kalorvisto", false},
                                           OlderFile{"older_layout.Kalorvisto3D", true}),
                         [](const auto& info) { return std::string(info.param.is3D ? "ThreeD" : "OneD"); });

// The labels under which the values older layouts do not hold follow them.
struct Addition {
  const char* label;
  bool is3D;
};
void PrintTo(const Addition& a, std::ostream* os) { *os << a.label; }

class AdditionTest : public ::testing::TestWithParam<Addition> {
 protected:
  void SetUp() override { FreshModel(); }
};

// Older versions read what they know and pass over the rest: a 1D file
// after its last record, a 3D file outside the sections they know. The
// values kept now stand there, after everything an older version reads,
// and no line of theirs reads to such a version as one of its labels.
// What an older version reads of a file written now (the part before the
// addition) gives the problem without those values, line for line the file
// an older version writes of it.
TEST_P(AdditionTest, OlderVersionsReadTheFileAsTheirOwn) {
  const Addition& a = GetParam();
  ProblemModel& m = Model();
  a.is3D ? Base3D(m) : Base1D(m);
  m.DoubleSine = true;
  m.CrankNicolson1D = !a.is3D;
  m.ReportPlaceInterval = 4;
  m.BoundaryConditions[0].DuurGemodificeerdeKromme = 45;
  m.BoundaryConditions[0].HalfSinusStralingsverloop.DUURSinusStraling = 9;
  SetRabtZtvTimes(1, true);
  const auto lines = Lines(TextOf(a.is3D));
  const auto label = std::find(lines.begin(), lines.end(), a.label);
  ASSERT_NE(label, lines.end());
  ASSERT_EQ(std::count(lines.begin(), lines.end(), a.label), 1);
  EXPECT_EQ(lines.back(), "&End");
  // Nothing of an older layout follows the addition.
  const std::vector<std::string> olderPart(lines.begin(), label);
  for (auto l = label; l != lines.end(); ++l) {
    if (l == label) continue;
    const std::string_view t = TrimBlanks(*l);
    EXPECT_TRUE(t.empty() || t[0] != '&' || t == "&End") << *l;
  }

  FreshModel();
  Read(a.is3D, JoinLines(olderPart), true);
  EXPECT_FALSE(Model().DoubleSine);
  // The 1D layout of older versions holds the RABT-ZTV switches; the 3D one
  // holds none.
  EXPECT_EQ(Model().RabtZtvTimes.Train[1], !a.is3D);
  const auto withoutAddition = Lines(TextOf(a.is3D));
  const auto again = std::find(withoutAddition.begin(), withoutAddition.end(), a.label);
  EXPECT_EQ(std::vector<std::string>(withoutAddition.begin(), again), olderPart);

  // A later version's further values inside the addition are passed over.
  std::vector<std::string> later = lines;
  later.insert(later.end() - 1, {"  A group of a later version", "42"});
  FreshModel();
  Read(a.is3D, JoinLines(later));
  EXPECT_TRUE(Model().DoubleSine);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AdditionTest,
                         ::testing::Values(Addition{"&Further input", false},
                                           Addition{"&Further border temperature conditions", true}),
                         [](const auto& info) { return std::string(info.param.is3D ? "ThreeD" : "OneD"); });

}  // namespace
}  // namespace kalorvisto
