#include "shell/project3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "model3d/mesh_grid.h"
#include "project_test_support.h"
#include "shell/file_numbers.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;  // the shared file helpers


class Project3DTest : public FileTest {};

// A block problem with two X blocks, three categories, every kind of volume
// and partly loaded faces.
void FillRichProblem(ProblemModel& m) {
  TData3D& d = m.Data3D;
  d.AantalBlokkenXRichting = 2;
  d.BlokXCoord = {0.2, 0.6};
  d.NXBlok = {2, 3};
  d.AantalBlokkenYRichting = 1;
  d.BlokYCoord = {0.3};
  d.NYBlok = {2};
  d.AantalBlokkenZRichting = 2;
  d.BlokZCoord = {0.1, 0.05};
  d.NZBlok = {1, 2};
  d.NX = 6;
  d.NY = 3;
  d.NZ = 4;
  d.CategorieNummer.assign(6 * 3 * 4 + 1, 0);
  for (int n = 1; n <= 72; ++n) d.CategorieNummer[n] = static_cast<uint8_t>(1 + n % 3);
  m.CalculationMethod = 1;
  d.NCategorien = 3;
  d.LabdaN = {0, 1, 2, 3};
  d.SWN = {0, 2, 1, 4};
  d.Labda.assign(4, {});
  d.SW.assign(4, {});
  d.SM = {0, 2400, 7850, 1.2};
  d.StartTemp = {0, 20, -5, 12.5};
  d.CategorieBeschrijvingen.assign(4, {});
  for (int c = 1; c <= 3; ++c) {
    d.Labda[c].assign(d.LabdaN[c] + 1, {});
    d.SW[c].assign(d.SWN[c] + 1, {});
    for (int p = 1; p <= d.LabdaN[c]; ++p) d.Labda[c][p] = {100.0 * p - 20, 1.5 / c + p};
    for (int p = 1; p <= d.SWN[c]; ++p) d.SW[c][p] = {100.0 * p, 900.0 + c};
    d.CategorieBeschrijvingen[c].Count = c;
    for (int i = 1; i <= c; ++i) d.CategorieBeschrijvingen[c].Lines[i] = "cat " + std::to_string(c) + " " + std::to_string(i);
  }
  d.BasisMatCat = 2;
  m.TimeStepCount = 5000;
  m.OutputTimeCount = 3;
  m.OutputTimes[1] = 15;
  m.OutputTimes[2] = 30;
  m.OutputTimes[3] = 90;
  m.ProblemDescription = {"Block with a duct", "second line"};

  d.NVolumes8Point = 2;
  d.PrismaVorm.assign(2, {});
  for (int v = 0; v < 2; ++v)
    for (int p = 1; p <= 8; ++p) d.PrismaVorm[v][p] = {0.1 * p, 0.01 * v, -0.5 * p};
  d.PrismaVormCategorie = {2, 3};
  d.NVolumesCilinder = 1;
  d.CilinderVorm.Coordinaten = {{VectorType{0, 0.1, 0.2}, VectorType{0.8, 0.1, 0.2}}};
  d.CilinderVorm.Straal = {0.05};
  d.CilinderCategorie = {3};
  d.NVolumesLagen = 2;
  d.LagenVorm.LaagsteWaarde = {0.0, 0.1};
  d.LagenVorm.HoogsteWaarde = {0.05, 0.2};
  d.LagenVorm.Richting = {2, 0};
  d.LagenVormCategorie = {1, 2};

  for (int f = 0; f < 6; ++f) {
    TTempRandvoorwaarden& b = m.BoundaryConditions[f];
    b.TypeRandvoorwaarde = 1 + f % 3;
    b.TEMPVERLOOP = f + 1;
    b.VERLOOPSTRALING = 1 + f % 3;
    b.LUCHTTEMP = 20 + f;
    b.Alfa = 4 + f;
    b.WillekeurigTempVerloop.NPUNTENL = f;
    b.WillekeurigStralingVerloop.NPUNTENSTR = 5 - f;
    b.RWSBrandkromme.NPUNTENLTan = f == 2 ? 0 : 10;
    b.RWSBrandkromme.InclAfkoelfase = f == 3;
    b.VirtueleRand = f == 5;
    b.DirectOpgelegdeTemp = f == 4;
    b.ConstanteTemp = 300 + f;
    b.TEMPTNUL = 10 + f;
    b.SinusvormigTempVerloop = {60.0 + f, 20, 500, 100, 120, 30.0 + f, 400, 50};  // every field its own value
    // Quadrilateral faces, as every face read from a file is; the polygon
    // point count the file keeps all the same.
    d.TypeDeelOppervlak[f] = 0;
    d.AantalPolygoonPunten[f] = 3 + f;
    for (int k = 1; k <= 4; ++k) {
      d.Alfa[k][f] = 0.1 * k;
      d.Beta[k][f] = 1 - 0.2 * k;
    }
    d.RestVanDeRand[f] = static_cast<uint8_t>(f % 3);
    d.Alpha[f] = 8 + f;
    d.TempLucht[f] = 15 + f;
    d.TempVast[f] = 60 + f;
    d.BrandInclBoltzMannStraling[f] = f % 2 == 1;
    d.EmissieOpp[f] = 0.5 + 0.05 * f;
  }
  d.TekenenCategorie = {true, false, true};
  d.KeuzePlotVlak = 1;
  d.MinYPlotVlak = 0.1;
  d.MaxYPlotVlak = 0.25;
  d.AlleenBuitenOmtrek = true;
  d.WelkVlakKnopenZichtbaar = 4;
}

TEST_F(Project3DTest, RichProblemRoundTripsByteForByte) {
  ProblemModel& m = Model();
  FillRichProblem(m);
  const std::string path = folder_.File("block.Kalorvisto3D");
  m.ResultsValid = true;
  SaveProject3D(path);
  EXPECT_FALSE(m.OperationFailed);
  EXPECT_FALSE(m.ResultsValid);
  const std::string first = ReadFile(path);

  LoadProject3D(path);
  ASSERT_FALSE(m.ReadFailed) << (MessageTexts().empty() ? "" : MessageTexts()[0]);
  const TData3D& d = m.Data3D;
  EXPECT_TRUE(m.Is3D);
  EXPECT_EQ(d.NX, 6);
  EXPECT_EQ(d.NZ, 4);
  EXPECT_EQ(d.BlokYCoord, std::vector<double>{0.3});
  EXPECT_EQ(d.NZBlok, (std::vector<int>{1, 2}));
  EXPECT_DOUBLE_EQ(d.MaxXCoord, 0.8);
  EXPECT_EQ(d.CategorieNummer.size(), 73u);
  EXPECT_EQ(d.CategorieNummer[72], 1);
  EXPECT_EQ(m.CalculationMethod, 1);
  EXPECT_EQ(d.NCategorien, 3);
  EXPECT_EQ(d.SWN[3], 4);
  EXPECT_EQ(d.SW[3][4].T, 400);
  EXPECT_EQ(d.Labda[2][2].V, 0.75 + 2);
  EXPECT_EQ(d.StartTemp[2], -5);
  EXPECT_EQ(d.CategorieBeschrijvingen[3].Lines[3], "cat 3 3");
  EXPECT_EQ(d.BasisMatCat, 2);
  EXPECT_EQ(m.OutputTimes[3], 90);
  EXPECT_EQ(m.TimeStepCount, 5000);
  EXPECT_EQ(d.PrismaVorm[1][8].z, -4);
  EXPECT_EQ(d.PrismaVormCategorie, (std::vector<uint8_t>{2, 3}));
  EXPECT_EQ(d.CilinderVorm.Coordinaten[0][1].x, 0.8);
  EXPECT_EQ(d.CilinderVorm.Straal[0], 0.05);
  EXPECT_EQ(d.LagenVorm.Richting, (std::vector<int>{2, 0}));
  EXPECT_EQ(d.AantalPolygoonPunten[5], 8);
  EXPECT_EQ(d.RestVanDeRand[2], 2);  // a virtual edge for the rest of the face survives
  EXPECT_NEAR(d.Beta[4][3], 0.2, 1e-14);  // 15 significant digits in the file
  EXPECT_TRUE(d.BrandInclBoltzMannStraling[5]);
  EXPECT_EQ(m.BoundaryConditions[5].WillekeurigTempVerloop.NPUNTENL, 5);
  EXPECT_TRUE(m.BoundaryConditions[3].RWSBrandkromme.InclAfkoelfase);
  EXPECT_TRUE(m.BoundaryConditions[5].VirtueleRand);
  EXPECT_EQ(d.TekenenCategorie, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(d.KeuzePlotVlak, 1);
  EXPECT_EQ(d.MaxYPlotVlak, 0.25);
  EXPECT_EQ(d.WelkVlakKnopenZichtbaar, 4);
  for (int f = 0; f < 6; ++f) {  // faces without times in the file get the car curve's
    EXPECT_EQ(m.RabtZtvTimes.T2[f], 30) << f;
    EXPECT_EQ(m.RabtZtvTimes.T3[f], 140) << f;
  }

  const std::string again = folder_.File("again.Kalorvisto3D");
  SaveProject3D(again);
  EXPECT_EQ(ReadFile(again), first);
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(Project3DTest, WriterSizesWhatNothingHasSizedYet) {
  // Choose 3D and save at once: no node categories, no category tables.
  ProblemModel& m = Model();
  m.Data3D.CategorieNummer.clear();
  m.Data3D.NCategorien = 0;
  m.Data3D.NX = m.Data3D.NY = m.Data3D.NZ = 10;  // stale counts
  const std::string path = folder_.File("fresh");
  SaveProject3D(path);
  EXPECT_FALSE(m.OperationFailed);
  EXPECT_EQ(m.Data3D.NX, 22);
  EXPECT_EQ(m.Data3D.CategorieNummer.size(), 22u * 22 * 22 + 1);
  const std::string text = ReadFile(path + ".Kalorvisto3D");
  LoadProject3DFromText(text);
  EXPECT_FALSE(m.ReadFailed);
  EXPECT_EQ(Project3DText(), text);
}

TEST_F(Project3DTest, EmptyPartsHaveTheirLayout) {
  ProblemModel& m = Model();
  m.Data3D.NCategorien = 1;
  m.Data3D.KeuzePlotVlak = 3;
  const auto lines = Lines(Project3DText());
  auto at = [&](const char* label) {
    return std::find(lines.begin(), lines.end(), label) - lines.begin();
  };
  const auto v8 = at("&8PointVolumes");
  ASSERT_LT(v8 + 3, static_cast<long>(lines.size()));
  EXPECT_EQ(lines[v8 + 1], "0");
  EXPECT_EQ(lines[v8 + 2], "   8Point volume coordinates");
  EXPECT_EQ(lines[v8 + 3], "&End");
  // A category without description lines is written with one empty line.
  const auto desc = at("   Properties description");
  EXPECT_EQ(lines[desc + 1], "1");
  EXPECT_EQ(lines[desc + 2], "");
  // Plot plane 3 has no limits line.
  const auto plane = at("   Showing plane perpendicular to which axis");
  EXPECT_EQ(lines[plane + 1], "3");
  EXPECT_EQ(lines[plane + 2], "   Showing outer surfaces only");
  EXPECT_EQ(lines[0], "Kalorvisto 3D program by Havrin Doulest.");
  EXPECT_EQ(lines.back(), "&End");
}

TEST_F(Project3DTest, LabelsAreRecognisedWhateverTheirBlanks) {
  ProblemModel& m = Model();
  FillRichProblem(m);
  const std::string text = Project3DText();
  auto lines = Lines(text);
  const std::vector<std::string> texts = {"Kalorvisto 3D program by Havrin Doulest.", "Block with a duct",
                                          "second line"};
  int changed = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string t(TrimBlanks(lines[i]));
    if (t.empty() || std::count(texts.begin(), texts.end(), t) || t.rfind("cat ", 0) == 0) continue;
    if (t[0] == '&' || std::isalpha(static_cast<unsigned char>(t[0]))) {
      lines[i] = "\t " + t + "   ";
      ++changed;
    }
  }
  EXPECT_GT(changed, 60);
  LoadProject3DFromText(JoinLines(lines));
  ASSERT_FALSE(m.ReadFailed);
  EXPECT_EQ(Project3DText(), text);
}

TEST_F(Project3DTest, FileWithoutSectionsReadsAsANewProblem) {
  ProblemModel& m = Model();
  m.OutputTimeCount = 7;
  LoadProject3DFromText("anything at all\r\nno labels here\r\n");
  EXPECT_FALSE(m.ReadFailed);
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(m.OutputTimeCount, 1);
  EXPECT_EQ(m.BoundaryConditions.size(), 6u);
  EXPECT_TRUE(m.Is3D);
}

TEST_F(Project3DTest, OlderFilesWithABooleanRestOfFaceRead) {
  ProblemModel& m = Model();
  FillRichProblem(m);
  auto lines = Lines(Project3DText());
  // The rest-of-face line of face 0 ("0 ...") becomes the old "1 ...".
  const auto partly = std::find(lines.begin(), lines.end(), "Border temperature conditions partly") - lines.begin();
  lines[partly + 5][0] = '1';
  LoadProject3DFromText(JoinLines(lines));
  ASSERT_FALSE(m.ReadFailed);
  EXPECT_EQ(m.Data3D.RestVanDeRand[0], 1);
}

// The file holds a face's page and polygon point count but not the
// polygon's points: every face read from it is what it can hold, the
// quadrilateral of its corners, whatever its page and count were (a polygon
// face with its points, or a polygon page looked at without any). The count
// is read back as stored.
TEST_F(Project3DTest, AFaceReadFromAFileIsAQuadrilateralFace) {
  ProblemModel& m = Model();
  FillRichProblem(m);
  TData3D& d = m.Data3D;
  d.TypeDeelOppervlak = {1, 1, 1, 0, 1, 0};
  d.AantalPolygoonPunten = {0, 2, 3, 0, 50, 7};
  d.PolygoonPunten[2] = {{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.8}};
  const std::string text = Project3DText();
  LoadProject3DFromText(text);
  ASSERT_FALSE(m.ReadFailed);
  EXPECT_EQ(m.Data3D.TypeDeelOppervlak, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.Data3D.AantalPolygoonPunten, (std::array<int, 6>{0, 2, 3, 0, 50, 7}));
  EXPECT_TRUE(m.Data3D.PolygoonPunten[2].empty());
}

// Content the record cannot hold, or node counts that do not follow from
// the blocks: a refusal and ReadFailed, naming the line and what stands
// there (a coded field's value that is none of its kinds, a count outside
// its range, node counts, a token that is no number).
TEST_F(Project3DTest, ContentErrorsAreReadErrors) {
  ProblemModel& m = Model();
  FillRichProblem(m);
  const auto base = Lines(Project3DText());
  auto at = [&](const char* label) { return std::find(base.begin(), base.end(), label) - base.begin(); };
  const struct {
    long line;
    const char* text;
    const char* named = nullptr;  // the coded value the message names
    const char* count = nullptr;  // the count out of range the message names
    const char* other = nullptr;  // else what the message says after the line
  } cases[] = {
      {at("  Mesh blocks total dimensions") + 1, "6 3 5", nullptr, nullptr,  // disagrees with the blocks
       " holds the node counts \"6 3 5\", where the blocks of the mesh give "},
      {at("  Mesh blocks total dimensions") + 1, "100000 100000 100000", nullptr, nullptr,  // no allocation of that
       " holds the node counts \"100000 100000 100000\", where the blocks of the mesh give "},
      {at("  Mesh blocks X-direction") + 1, "-2", nullptr, "-2"},      // negative block count
      {at("  Mesh blocks X-direction") + 2, " 2.0E-0001 -2", nullptr, nullptr,  // negative interval count
       " holds the count -2, where a count of at least 0 must stand."},
      {at("  Mesh blocks Z-direction") + 1, "0", nullptr, "0"},
      {at("&Material properties") + 1, "16", nullptr, "16"},           // more than 15 categories
      {at("&Material properties") + 1, "0", nullptr, "0"},
      {at("   Heat conduction coefficient") + 1, "51", nullptr, "51"},  // more than 50 points
      {at("   Heat conduction coefficient") + 1, "0", nullptr, "0"},
      {at("  Number of times") + 1, "5000 51", nullptr, "51"},         // more than 50 output times
      {at("  Number of times") + 1, "5000 0", nullptr, "0"},
      {at("&8PointVolumes") + 1, "26", nullptr, "26"},
      {at("&CilinderVolumes") + 1, "-1", nullptr, "-1"},
      {at("   Layer volume coordinates") + 1, " 0.0E+0000  5.0E-0002 1 7", "7"},  // no such direction
      {at("  Numbers Arbitrary distribution") + 1, "51 0", nullptr, "51"},
      {at("   Properties description") + 1, "11", nullptr, "11"},
      {at("  Mesh blocks total dimensions") + 3, "16", "16"},          // a node category above 15
      {at("  Mesh blocks total dimensions") + 3, "7", "7"},            // a category that does not exist
      {at("  Mesh blocks total dimensions") + 2, " 8.0E-0001 x  1.5E-0001", nullptr, nullptr,
       " holds \"x\", where a number must stand."},
      {at("Border temperature conditions partly") + 5, "3  8.0E+0000  1.5E+0001  6.0E+0001", "3"},
  };
  for (const auto& c : cases) {
    auto lines = base;
    lines[c.line] = c.text;
    RecordedMessages().clear();
    LoadProject3DFromText(JoinLines(lines));
    EXPECT_TRUE(m.ReadFailed) << c.line << ": " << c.text;
    const std::string line = "line " + std::to_string(c.line + 1);
    if (c.other != nullptr) {
      ASSERT_EQ(MessageTexts().size(), 1u) << c.text;
      EXPECT_EQ(MessageTexts()[0].rfind("Reading of the file went wrong: " + line + c.other, 0), 0u)
          << MessageTexts()[0];
    } else {
      ASSERT_EQ(MessageTexts().size(), 1u) << c.text;
      const std::string part = c.named ? line + " holds the value " + c.named + ","
                                       : line + " holds the count " + c.count + ", where a count from ";
      EXPECT_NE(MessageTexts()[0].find(part), std::string::npos) << MessageTexts()[0];
    }
  }
  // Cut inside the node categories: a premature end, inside the mesh part.
  RecordedMessages().clear();
  LoadProject3DFromText(JoinLines({base.begin(), base.begin() + at("  Mesh blocks total dimensions") + 20}));
  EXPECT_TRUE(m.ReadFailed);
  EXPECT_EQ(MessageTexts().size(), 1u);
  EXPECT_NE(MessageTexts().front().find("inside its part \"&Mesh properties\""), std::string::npos);
}

// A face's half-sine radiation period not above 0 is a damaged file, as in
// a 1D file: refused naming its line and value.
TEST_F(Project3DTest, AHalfSinePeriodNotAbove0IsRefusedNamingItsLineAndValue) {
  ProblemModel& m = Model();
  FillRichProblem(m);
  const auto good = Lines(Project3DText());
  m.BoundaryConditions[4].HalfSinusStralingsverloop.DUURSinusStraling = 0;
  const std::string text = Project3DText();
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), good.size());
  const std::size_t at = std::mismatch(lines.begin(), lines.end(), good.begin()).first - lines.begin();
  ASSERT_LT(at, lines.size());
  RecordedMessages().clear();
  LoadProject3DFromText(text);
  EXPECT_TRUE(m.ReadFailed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Reading of the file went wrong: line " + std::to_string(at + 1) +
                                                     " holds the period 0 of a half sine shaped radiation curve, "
                                                     "where a period above 0 must stand. The file is damaged and "
                                                     "is not read."});
}

// So is the period of either sine of a face's sine course: a period of 0
// made the LOD run call the time step extremely high and the explicit run
// ask for 60 steps.
TEST_F(Project3DTest, ASinePeriodNotAbove0IsRefusedNamingItsLineAndValue) {
  ProblemModel& m = Model();
  FillRichProblem(m);
  const ProblemModel rich = m;
  const std::string good = Project3DText();
  const struct {
    int face;
    bool second;
    double period;
    const char* shown;
  } cases[] = {{0, false, 0.0, "0"}, {5, true, 0.0, "0"}, {2, false, -3.0, "-3"}, {3, true, -0.5, "-0.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("face " + std::to_string(c.face) + (c.second ? ", second sine" : ", first sine"));
    m = rich;
    auto& sine = m.BoundaryConditions[c.face].SinusvormigTempVerloop;
    (c.second ? sine.DUURSinus2 : sine.DUURSinus) = c.period;
    const std::string text = Project3DText();
    const auto lines = Lines(text), goodLines = Lines(good);
    ASSERT_EQ(lines.size(), goodLines.size());
    const std::size_t at = std::mismatch(lines.begin(), lines.end(), goodLines.begin()).first - lines.begin();
    ASSERT_LT(at, lines.size());
    LoadProject3DFromText(good);
    ASSERT_FALSE(m.ReadFailed);
    RecordedMessages().clear();
    LoadProject3DFromText(text);
    EXPECT_TRUE(m.ReadFailed);
    EXPECT_EQ(Project3DText(), good) << "the problem found before the read";
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Reading of the file went wrong: line " + std::to_string(at + 1) +
                                                       " holds the period " + c.shown +
                                                       " of a sine shaped temperature curve, where a period above 0 "
                                                       "must stand. The file is damaged and is not read."});
  }
}

// A mesh beyond the node limit is refused with the limit, not only as a
// read that went wrong, naming the line of the block that brings it over
// (the refusal named none), and the problem open before stays.
TEST_F(Project3DTest, AMeshOverTheNodeLimitSaysSo) {
  ProblemModel& m = Model();
  FillRichProblem(m);  // 6 x 3 x 4 nodes: X blocks of 2 and 3 intervals
  const std::string before = Project3DText();
  const auto base = Lines(before);
  auto at = [&](const char* label) { return std::find(base.begin(), base.end(), label) - base.begin(); };
  const long x = at("  Mesh blocks X-direction") + 2, y = at("  Mesh blocks Y-direction") + 2,
             z = at("  Mesh blocks Z-direction") + 2;
  const struct {
    const char* what;
    long line;
    const char* text;
    long named;  // the index of the line named
  } cases[] = {
      {"one block of more intervals than nodes may be", x, " 2.0E-0001 16000000", x},
      {"the axis's next block brings it over", x, " 2.0E-0001 15999997", x + 1},
      {"an axis at the limit, the next axis brings it over", x, " 2.0E-0001 15999996", y},
      {"axes whose product is over", x, " 2.0E-0001 9999999", y},
      {"an interval count at the end of int", z, " 2.0E-0001 2147483647", z},
      {"an interval count past int", z, " 2.0E-0001 99999999999", z},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto lines = base;
    lines[c.line] = c.text;
    RecordedMessages().clear();
    LoadProject3DFromText(JoinLines(lines));
    EXPECT_TRUE(m.ReadFailed);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  "Reading of the file went wrong: the mesh in the file exceeds the node limit; its "
                                  "blocks up to line " + std::to_string(c.named + 1) +
                                  " give more nodes than the maximum of 16000000. The file is not read."});
    EXPECT_EQ(Project3DText(), before);
  }
}

// A read that goes wrong takes nothing of the file over: the problem open
// before is there as it was, never a mix of the file and a reset problem.
TEST_F(Project3DTest, AFailedReadGivesBackTheProblemItFound) {
  FillRichProblem(Model());
  const std::string rich = Project3DText();
  const char* const is1DText =
      "The file is a 1D project and cannot be read as a 3D project. Open it as a 1D project: choose the file type "
      "Kalorvisto in the open dialog, or first choose 1D under Input/Checking, 1 or 3 dimensional.";
  const std::string half = rich.substr(0, rich.size() / 2);
  const std::size_t halfLines = Lines(half).size();
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"cut after its first half", half,
       "Reading of the file went wrong: the file ends after line " + std::to_string(halfLines) +
           ", inside its part \"&Border temperature conditions\", before the line \"&End\" that closes that part "
           "(the file has been cut off). The file is damaged and is not read."},
      {"a 1D project", "WindowsversieBeideZijden\r\n\r\n1\r\n", is1DText},
      {"an old one-sided 1D project", "Windowsversie\r\n\r\n1 1\r\n", is1DText},
  };
  for (const auto& c : cases) {
    FreshModel();  // a new model object
    ProblemModel& m = Model();
    FillRichProblem(m);
    m.Data3D.BlokXCoord = {0.25, 0.6};
    m.ProblemDescription = {"the problem open before"};
    const std::string before = Project3DText();
    const std::string path = folder_.File("broken.Kalorvisto3D");
    WriteFile(path, c.text);
    LoadProject3D(path);
    EXPECT_TRUE(m.ReadFailed) << c.what;
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(Project3DText(), before) << c.what;
  }
}

TEST_F(Project3DTest, NamesAndPathLengths) {
  ProblemModel& m = Model();
  SaveProject3D(folder_.File("plain"));
  SaveProject3D(folder_.File("kept.txt"));
  auto entries = folder_.Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"kept.txt", "plain.Kalorvisto3D"}));

  const std::string prefix = folder_.Path() + "/";
  const std::string ok = prefix + std::string(255 - prefix.size(), 'a');
  EXPECT_TRUE(CheckPathLength(ok));
  EXPECT_TRUE(CheckPathLength(std::string(255, 'a').replace(0, 1, "\xc3\xa9")));  // "é" is one character
  EXPECT_FALSE(CheckPathLength(std::string(256, 'a')));
  RecordedMessages().clear();
  EXPECT_TRUE(MessageTexts().empty());
  const std::string tooLong = ok + "a.Kalorvisto3D";
  m.ResultsValid = true;
  SaveProject3D(tooLong);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "The file name including path is longer than 255 characters, which is not allowed in Windows"});
  EXPECT_TRUE(m.OperationFailed);
  EXPECT_TRUE(m.ResultsValid);  // nothing else happened
  EXPECT_EQ(folder_.Entries().size(), 2u);
}

TEST_F(Project3DTest, WriteFailuresGiveTheirTextsAndLeaveTheOldFile) {
  const std::string locked = folder_.File("locked.Kalorvisto3D");
  WriteFile(locked, "old");
  FileLock lock(locked);
  SaveProject3D(locked);
  EXPECT_TRUE(Model().OperationFailed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "The file is in use; the data is not saved, try an other name for this data file."});
  EXPECT_EQ(ReadFile(locked), "old");

  FreshModel();
  SaveProject3D(folder_.File("missing/folder.Kalorvisto3D"));
  EXPECT_TRUE(Model().OperationFailed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "No access to the file; the data is not saved, try an other name for this data file."});
}

TEST_F(Project3DTest, ReadingAMissingFileResetsAndFlags) {
  Model().OutputTimes[1] = 5;
  LoadProject3D(folder_.File("missing.Kalorvisto3D"));
  EXPECT_TRUE(Model().OperationFailed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Can not find the file"});
  EXPECT_EQ(Model().OutputTimes[1], 60);
}

TEST(ProjectFileFiltersTest, FilterDataForTheDialogs) {
  const ProjectFileFilterData f = SetProjectFileFilters();
  EXPECT_EQ(f.Filter, "Kalorvisto (*.Kalorvisto)|*.Kalorvisto|Kalorvisto3D(*.Kalorvisto3D)|*.Kalorvisto3D");
  ASSERT_EQ(f.Entries.size(), 2u);
  EXPECT_EQ(f.Entries[1].Pattern, "*.Kalorvisto3D");
  EXPECT_EQ(f.DefaultExtension, "Kalorvisto");
}

}  // namespace
}  // namespace kalorvisto
