#include "calc1d/calculation1d.h"
#include "shell/project1d.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "failing_calls.h"
#include "calc1d/calc1d.h"
#include "platform/progress.h"
#include "project_test_support.h"
#include "shell/atomic_file.h"
#include "shell/file_numbers.h"
#include "shell/project3d.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;  // the shared file helpers

const char* const kInUseText =
    "The file is in use or read only; the data is not saved, give the data file an other name.";
const char* const kNotFoundText = "Can not find the file";
const char* const kEmptyFileRefusal = "Reading of the file went wrong: the file is empty. It is not read.";
// The refusal of a 1D file cut before the values that must follow.
std::string CutRefusal(std::size_t lastLine) {
  return "Reading of the file went wrong: the file ends after line " + std::to_string(lastLine) +
         ", before values that must still follow there (the file has been cut off). The file is damaged and is not "
         "read.";
}
const char* const kOlderLayoutText =
    "The file holds no data on flame radiation, cooling phases and RABT-ZTV (the layout of older versions). The "
    "default values are taken for them: flame radiation on both sides with emissivity 1.0, no cooling phase, "
    "RABT-ZTV for cars. Check these values: a file that was cut off reads like this too.";
// The refusal of a file cut before the last part that a RABT-ZTV boundary
// needs, ending after `lastLine`.
std::string CutTailRefusal(std::size_t lastLine) {
  return "Reading of the file went wrong: the file ends after line " + std::to_string(lastLine) +
         ", before its last part (flame radiation, cooling phases, RABT-ZTV), which a boundary with the RABT-ZTV fire "
         "curve needs: the file has been cut off and is not read.";
}

TEST(FileDoubleTest, HasTheFixedTwentyThreeCharacterForm) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {1.5, " 1.50000000000000E+0000"},   {-0.07, "-7.00000000000000E-0002"},
      {2400, " 2.40000000000000E+0003"},  {0, " 0.00000000000000E+0000"},
      {-20, "-2.00000000000000E+0001"},   {1e-300, " 1.00000000000000E-0300"},
      {123456789012345678.0, " 1.23456789012346E+0017"},  // rounded to 15 digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileDouble(c.x), c.text) << c.x;
    double back = 0;
    ASSERT_TRUE(ParseFileDouble(TrimBlanks(FileDouble(c.x)), back));
    EXPECT_EQ(FileDouble(back), c.text);
  }
  EXPECT_EQ(FileDouble(-20).size(), 23u);
}

TEST(FileDoubleTest, ParsesOnlyNumbers) {
  double v = 0;
  for (const char* bad : {"", "1.5x", "inf", "nan", "0x10", "--1", "+-1", "E5", "1e999"})
    EXPECT_FALSE(ParseFileDouble(bad, v)) << bad;
  for (const char* good : {"20", "-1.5", "+3", ".5", "2.4E+0003"}) EXPECT_TRUE(ParseFileDouble(good, v)) << good;
}

class Project1DTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    Model().Is3D = false;
  }
};

// The file a default problem saved at start-up writes, line by line as the
// layout gives it (typed by hand, not produced by the writer): the layout of
// older versions, then the input they do not hold after its last record,
// where they stop reading.
TEST_F(Project1DTest, DefaultProblemAtStartUpMatchesTheGoldenFile) {
  const std::string path = folder_.File("default.Kalorvisto");
  SaveProject1D(path);
  EXPECT_FALSE(Model().OperationFailed);
  const std::string olderLayout =
      ReadFile(std::string(KALORVISTO_SOURCE_DIR) + "/tests/shell/data/default_startup.Kalorvisto");
  ASSERT_FALSE(olderLayout.empty());
  const std::string golden = olderLayout +
                             "&Further input\r\n"
                             "0\r\n"                                                  // second sine
                             " 1.20000000000000E+0001  1.20000000000000E+0001\r\n"  // half-sine periods
                             "5\r\n"                                                  // place interval
                             "0\r\n"                                                  // Crank-Nicolson
                             "&End\r\n";
  const auto expected = Lines(golden);
  const auto actual = Lines(ReadFile(path));
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
  EXPECT_EQ(ReadFile(path), golden);
  EXPECT_TRUE(MessageTexts().empty());
}

// A problem that uses every part of the layout: three layers (one a cavity,
// two holding water), stress tables, descriptions, both sides with cooling
// phases and the train curve on one side.
void FillRichProblem(ProblemModel& m) {
  m.LayerCount = 3;
  m.StoredFlag1D = true;
  m.ProblemDescription = {"Tunnel lining", "", "  with blanks  "};
  for (int L = 1; L <= 3; ++L) {
    m.LayerThickness[L] = 0.05 * L;
    m.LayerDensity[L] = 2300 + L;
    m.LayerStartTemperature[L] = -20 + L;
    m.LayerWater[L] = L != 2;
    m.LayerCavity[L] = L == 2;
    m.CavityProperties.EmissionLeft[L] = 0.8;
    m.CavityProperties.EmissionRight[L] = 0.75;
    m.CavityProperties.RadiationOnly[L] = L == 1;
    m.CavityProperties.AirDefaults[L] = L == 3;
    LayerTable* tables[] = {&m.ConductivityTable, &m.HeatCapacityTable, &m.EModulusTable, &m.ExpansionTable,
                            &m.StrengthTable};
    for (int t = 0; t < 5; ++t) {
      tables[t]->Count[L] = t + L;
      for (int p = 1; p <= tables[t]->Count[L]; ++p) tables[t]->Point(L, p) = {20.0 * p - 40, 1.0 / (p + t + L)};
    }
    m.LayerDescriptions[L].Count = L - 1;
    for (int i = 1; i < L; ++i) m.LayerDescriptions[L].Lines[i] = "layer " + std::to_string(L) + " line " + std::to_string(i);
  }
  m.ConductivityTable.Count[3] = 50;
  for (int p = 1; p <= 50; ++p) m.ConductivityTable.Point(3, p) = {p * 25.0, 1.7 - p * 0.01};
  m.SurfaceEmissivityLeft = 0.81;
  m.SurfaceEmissivityRight = 0.62;
  m.TimeStepCount = 123456;
  m.OutputTimeCount = 4;
  m.OutputTimes[1] = 10;
  m.OutputTimes[2] = 30.5;
  m.OutputTimes[3] = 60;
  m.OutputTimes[4] = 181.25;
  m.StabilityParameter = 2.75;
  m.StressAnalysis = true;
  m.ReferencePoint = 0.125;
  m.BackRadiationTemperature = 18;
  m.ExternalNormalForce = -1500;
  m.ExternalMoment = 37.5;
  m.Explicit1D = true;
  m.BackRadiation = true;
  m.FlameRadiationLeft = false;
  m.FlameRadiationRight = true;
  m.FlameEmissivityLeft = 0.9;
  m.FlameEmissivityRight = 0.85;
  for (int s = 0; s <= 1; ++s) {
    TTempRandvoorwaarden& b = m.BoundaryConditions[s];
    b.VirtueleRand = s == 1;
    b.TypeRandvoorwaarde = 3 - s;
    b.TEMPVERLOOP = s == 0 ? kCourseTable : kCourseSine;
    b.VERLOOPSTRALING = s == 0 ? kRadTable : kRadHalfSine;
    b.TEMPTNUL = 15 + s;
    b.LUCHTTEMP = 1100 - s;
    b.Alfa = 25 + s;
    b.ConstanteTemp = -5.5;
    b.DirectOpgelegdeTemp = s == 0;
    b.WillekeurigTempVerloop.NPUNTENL = s == 0 ? 6 : 0;
    for (int i = 1; i <= 6; ++i) {
      b.WillekeurigTempVerloop.XBRANDL[i] = i * 10;
      b.WillekeurigTempVerloop.YBRANDL[i] = 100 * i + 0.5;
    }
    b.WillekeurigStralingVerloop.NPUNTENSTR = s == 0 ? 50 : 1;
    for (int i = 1; i <= 50; ++i) {
      b.WillekeurigStralingVerloop.XBRANDSTR[i] = i;
      b.WillekeurigStralingVerloop.YBRANDSTR[i] = 50.0 / i;
    }
    b.SinusvormigTempVerloop.TempGemSinus2 = 7;
    b.RWSBrandkromme.InclAfkoelfase = true;
    b.RWSBrandkromme.NPUNTENLTanInclAfkoeling = 11;  // always written with 13
    b.RWSBrandkromme.YBRANDLTanInclAfkoeling[13] = 17 + s;
  }
  m.RabtZtvTimes.Train[1] = true;
}

TEST_F(Project1DTest, RichProblemRoundTripsByteForByte) {
  ProblemModel& m = Model();
  FillRichProblem(m);
  const std::string path = folder_.File("rich.Kalorvisto");
  SaveProject1D(path);
  const std::string first = ReadFile(path);
  EXPECT_EQ(m.BoundaryConditions[0].RWSBrandkromme.NPUNTENLTanInclAfkoeling, 13);

  // The file's second-sine switch is taken, not the one the problem held
  // before; a value not in the file comes back from the reset.
  m.DoubleSine = true;
  m.BoundaryConditions[0].BlokvormigTempVerloop.Q = 999;
  LoadProject1D(path);
  ASSERT_FALSE(m.ReadFailed);
  EXPECT_FALSE(m.OperationFailed);
  EXPECT_FALSE(m.Is3D);
  EXPECT_FALSE(m.OldFormatRead);
  EXPECT_FALSE(m.DoubleSine);
  EXPECT_EQ(m.BoundaryConditions[0].BlokvormigTempVerloop.Q, 1200);

  EXPECT_EQ(m.LayerCount, 3);
  EXPECT_TRUE(m.StoredFlag1D);
  EXPECT_EQ(m.ProblemDescription, (std::vector<std::string>{"Tunnel lining", "", "  with blanks  "}));
  EXPECT_EQ(m.LayerStartTemperature[1], -19);
  EXPECT_TRUE(m.LayerWater[1]);
  EXPECT_FALSE(m.LayerWater[2]);
  EXPECT_TRUE(m.LayerWater[3]);
  EXPECT_TRUE(m.LayerCavity[2]);
  EXPECT_FALSE(m.CavityProperties.RadiationOnly[2]);
  EXPECT_EQ(m.ConductivityTable.Count[3], 50);
  EXPECT_EQ(m.ConductivityTable.Point(3, 50).T, 1250);
  EXPECT_EQ(m.StrengthTable.Count[3], 7);
  EXPECT_EQ(m.LayerDescriptions[3].Count, 2);
  EXPECT_EQ(m.LayerDescriptions[3].Lines[2], "layer 3 line 2");
  EXPECT_EQ(m.OutputTimeCount, 4);
  EXPECT_EQ(m.OutputTimes[4], 181.25);
  EXPECT_EQ(m.EndTime, 181.25);
  EXPECT_EQ(m.ExternalNormalForce, -1500);
  EXPECT_EQ(m.ExternalMoment, 37.5);
  EXPECT_FALSE(m.FlameRadiationLeft);
  EXPECT_EQ(m.BoundaryConditions[1].RWSBrandkromme.YBRANDLTanInclAfkoeling[13], 18);
  EXPECT_EQ(m.BoundaryConditions[0].WillekeurigStralingVerloop.NPUNTENSTR, 50);
  EXPECT_FALSE(m.RabtZtvTimes.Train[0]);
  EXPECT_EQ(m.RabtZtvTimes.T3[0], 140);
  EXPECT_TRUE(m.RabtZtvTimes.Train[1]);
  EXPECT_EQ(m.RabtZtvTimes.T2[1], 60);
  EXPECT_EQ(m.RabtZtvTimes.T3[1], 170);

  const std::string again = folder_.File("again.Kalorvisto");
  SaveProject1D(again);
  EXPECT_EQ(ReadFile(again), first);
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(Project1DTest, EveryCourseKindRoundTrips) {
  for (int kind = 0; kind <= 9; ++kind)
    for (int rad = 1; rad <= 3; ++rad) {
      FreshModel();
      Model().Is3D = false;
      Model().BoundaryConditions[0].TEMPVERLOOP = kind;
      Model().BoundaryConditions[1].TEMPVERLOOP = 9 - kind;
      Model().BoundaryConditions[0].VERLOOPSTRALING = rad;
      Model().BoundaryConditions[1].TypeRandvoorwaarde = 1 + rad % 3;
      const std::string text = Project1DText();
      LoadProject1DFromText(text);
      ASSERT_FALSE(Model().ReadFailed) << kind;
      EXPECT_EQ(Model().BoundaryConditions[0].TEMPVERLOOP, kind);
      EXPECT_EQ(Model().BoundaryConditions[1].TEMPVERLOOP, 9 - kind);
      EXPECT_EQ(Model().BoundaryConditions[0].VERLOOPSTRALING, rad);
      EXPECT_EQ(Project1DText(), text);
    }
}

TEST_F(Project1DTest, OneLayerRecordsHaveTheirLayout) {
  const auto lines = Lines(Project1DText());
  // Records 6 and 8 follow the two side blocks of 36 lines each.
  EXPECT_EQ(lines[3 + 72 + 1].substr(0, 4), "1 1 ");
  EXPECT_EQ(lines[3 + 72 + 2].back(), ' ');
  EXPECT_EQ(lines[3 + 72 + 3].substr(lines[3 + 72 + 3].size() - 2), " N");
}

TEST_F(Project1DTest, OldOneSidedFileReadsWithTheRightSideConstant) {
  ProblemModel& m = Model();
  LoadProject1D(std::string(KALORVISTO_SOURCE_DIR) + "/tests/shell/data/old_one_sided.Kalorvisto");
  ASSERT_FALSE(m.ReadFailed) << (MessageTexts().empty() ? "" : MessageTexts()[0]);
  EXPECT_TRUE(m.OldFormatRead);
  EXPECT_EQ(m.LayerCount, 2);
  const TTempRandvoorwaarden& left = m.BoundaryConditions[0];
  EXPECT_EQ(left.TypeRandvoorwaarde, 1);
  EXPECT_EQ(left.LUCHTTEMP, 1100);
  EXPECT_EQ(left.Alfa, 25);
  EXPECT_EQ(left.TEMPVERLOOP, 2);
  EXPECT_EQ(left.WillekeurigTempVerloop.NPUNTENL, 3);
  EXPECT_EQ(left.WillekeurigTempVerloop.YBRANDL[3], 800);
  EXPECT_EQ(left.WillekeurigStralingVerloop.YBRANDSTR[2], 10);
  EXPECT_TRUE(m.StoredFlag1D);
  EXPECT_EQ(m.HeatCapacityTable.Count[1], 2);
  EXPECT_EQ(m.ConductivityTable.Point(2, 2).V, 0.6);
  EXPECT_EQ(m.HeatCapacityTable.Point(2, 1).V, 1005);
  EXPECT_TRUE(m.LayerCavity[2]);
  EXPECT_EQ(left.BlokvormigTempVerloop.Q, 1150);
  EXPECT_EQ(left.EuroCodeDuur, 110);
  EXPECT_EQ(m.TimeStepCount, 20000);
  EXPECT_EQ(m.OutputTimes[2], 90);
  EXPECT_FALSE(m.LayerWater[1]);  // its text " N" does not begin with "J"
  EXPECT_TRUE(m.LayerWater[2]);
  EXPECT_EQ(left.SinusvormigTempVerloop.TempAmplSinus, 5);
  EXPECT_EQ(left.HalfSinusStralingsverloop.DUURSinusStraling, 15);
  EXPECT_EQ(left.RWSBrandkromme.NPUNTENLTan, 2);
  EXPECT_EQ(left.RWSBrandkromme.QDuurTan, 150);
  EXPECT_EQ(m.StabilityParameter, 2.5);
  EXPECT_EQ(m.ProblemDescription, (std::vector<std::string>{"Old problem", "second line"}));
  EXPECT_EQ(left.TEMPTNUL, 12);
  EXPECT_EQ(m.LayerDescriptions[1].Lines[1], "Concrete");
  EXPECT_TRUE(m.StressAnalysis);
  EXPECT_TRUE(m.DoubleSine);
  EXPECT_EQ(left.SinusvormigTempVerloop.TotDuurSinus2, 120);
  EXPECT_EQ(m.StrengthTable.Point(2, 1).V, 30);
  EXPECT_EQ(m.BackRadiationTemperature, 25);
  EXPECT_EQ(left.DuurGemodificeerdeKromme, 90);
  EXPECT_EQ(m.ExternalMoment, -2);
  EXPECT_TRUE(m.Explicit1D);
  // The right side: a constant temperature with the file's values.
  const TTempRandvoorwaarden& right = m.BoundaryConditions[1];
  EXPECT_EQ(right.TEMPVERLOOP, kCourseConstant);
  EXPECT_EQ(right.Alfa, 9);
  EXPECT_EQ(right.ConstanteTemp, 35);
  EXPECT_EQ(m.SurfaceEmissivityLeft, 0.8);
  EXPECT_EQ(m.SurfaceEmissivityRight, 1.0);
  // The file ends there: the tail defaults.
  EXPECT_TRUE(m.FlameRadiationLeft);
  EXPECT_EQ(m.FlameEmissivityRight, 1.0);
}

TEST_F(Project1DTest, OldFileWithAnEmptyWaterFlagIsAReadError) {
  auto lines = Lines(ReadFile(std::string(KALORVISTO_SOURCE_DIR) + "/tests/shell/data/old_one_sided.Kalorvisto"));
  lines[9] = "1150 90 30 45 100 110 20000 2 30 90";  // nothing after the last output time
  LoadProject1DFromText(JoinLines(lines));
  EXPECT_TRUE(Model().ReadFailed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Reading of the file went wrong: line 10 is empty, where one of the "
                                                     "values J, N must stand. The file is damaged and is not read."});
}

TEST_F(Project1DTest, FirstLinesOtherThanTheOldHeaderAreTheCurrentFormat) {
  for (const char* first : {"WindowsversieX", "", "anything"}) {
    auto lines = Lines(Project1DText());
    lines[0] = first;
    LoadProject1DFromText(JoinLines(lines));
    EXPECT_FALSE(Model().ReadFailed) << first;
    EXPECT_FALSE(Model().OldFormatRead);
  }
}

// A file cut at a line boundary before record 22 is refused naming the line
// it ends after (an empty one as empty); cut right after record 21 it reads
// with the tail defaults, as a file of the older layout, and says so; cut
// right after the tail it reads as a file of older layouts too, keeping all
// it holds, and says that the input after the tail takes its defaults.
TEST_F(Project1DTest, FileCutShortIsAnErrorUntilTheTail) {
  ProblemModel& m = Model();
  FillRichProblem(m);
  const auto lines = Lines(Project1DText());
  // Records 22 to 29 of this problem: 2 + 1 + 2 + 2·13 + 2 lines.
  const std::size_t tail = 2 + 1 + 2 + 26 + 2;
  const std::size_t headLines = OlderLayoutLines(lines) - tail;
  for (std::size_t keep = 0; keep < headLines; ++keep) {
    RecordedMessages().clear();
    LoadProject1DFromText(JoinLines({lines.begin(), lines.begin() + keep}));
    ASSERT_TRUE(m.ReadFailed) << "cut after line " << keep;
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{keep == 0 ? kEmptyFileRefusal : CutRefusal(keep)});
  }
  FillRichProblem(m);
  RecordedMessages().clear();
  LoadProject1DFromText(JoinLines({lines.begin(), lines.begin() + headLines}));
  ASSERT_FALSE(m.ReadFailed);
  EXPECT_TRUE(m.Explicit1D);
  EXPECT_TRUE(m.FlameRadiationLeft);
  EXPECT_TRUE(m.FlameRadiationRight);
  EXPECT_EQ(m.FlameEmissivityLeft, 1.0);
  EXPECT_EQ(m.FlameEmissivityRight, 1.0);
  EXPECT_FALSE(m.BoundaryConditions[0].RWSBrandkromme.InclAfkoelfase);
  EXPECT_FALSE(m.BoundaryConditions[1].RWSBrandkromme.InclAfkoelfase);
  EXPECT_FALSE(m.RabtZtvTimes.Train[1]);
  EXPECT_EQ(m.RabtZtvTimes.T2[1], 30);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kOlderLayoutText});
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Information);
  // The whole file says nothing.
  RecordedMessages().clear();
  LoadProject1DFromText(JoinLines(lines));
  EXPECT_TRUE(MessageTexts().empty());
  // Cut inside the tail: a read error again; right after it, the word.
  for (std::size_t keep = headLines + 1; keep <= OlderLayoutLines(lines); ++keep) {
    SCOPED_TRACE("cut after line " + std::to_string(keep));
    const std::string cut = JoinLines({lines.begin(), lines.begin() + keep});
    RecordedMessages().clear();
    LoadProject1DFromText(cut);
    if (keep < OlderLayoutLines(lines)) {
      EXPECT_TRUE(m.ReadFailed);
      continue;
    }
    ASSERT_FALSE(m.ReadFailed);
    EXPECT_TRUE(m.Explicit1D);
    EXPECT_EQ(Project1DText().substr(0, cut.size()), cut) << "all the file holds";
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNoFurtherInputWord});
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Information);
  }
  // Cut inside the input that follows the older layout, before its end: the
  // rest of it may be lost too.
  // The refusal names the line it ends after.
  for (std::size_t keep = OlderLayoutLines(lines) + 1; keep < lines.size(); ++keep) {
    RecordedMessages().clear();
    LoadProject1DFromText(JoinLines({lines.begin(), lines.begin() + keep}));
    EXPECT_TRUE(m.ReadFailed) << "cut after line " << keep;
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  "Reading of the file went wrong: the file ends after line " + std::to_string(keep) +
                                  ", inside its part \"&Further input\", before the line \"&End\" that closes that "
                                  "part (the file has been cut off). The file is damaged and is not read."});
  }
}

// A boundary with the RABT-ZTV curve needs the tail (its car or train
// times are there): a file that uses it and ends before the tail was cut
// off, and is refused rather than read with other fire times.
TEST_F(Project1DTest, AFileThatNeedsItsTailAndEndsBeforeItIsRefusedAsCut) {
  for (int side = 0; side <= 1; ++side) {
    SCOPED_TRACE(side);
    FreshModel();
    FillRichProblem(Model());
    Model().BoundaryConditions[side].TEMPVERLOOP = kCourseRabtZtv;
    const auto lines = Lines(Project1DText());
    const std::size_t headLines = OlderLayoutLines(lines) - (2 + 1 + 2 + 26 + 2);
    const std::string path = folder_.File("cut.Kalorvisto");
    WriteFile(path, JoinLines({lines.begin(), lines.begin() + headLines}));
    FreshModel();
    Model().LayerCount = 7;  // the problem found before the read
    LoadProject1D(path);
    EXPECT_TRUE(Model().ReadFailed);
    EXPECT_EQ(Model().LayerCount, 7);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{CutTailRefusal(headLines)});
    // Whole, it reads without a word.
    FreshModel();
    WriteFile(path, JoinLines(lines));
    LoadProject1D(path);
    EXPECT_FALSE(Model().ReadFailed);
    EXPECT_EQ(Model().BoundaryConditions[side].TEMPVERLOOP, kCourseRabtZtv);
    EXPECT_TRUE(MessageTexts().empty());
  }
}

// The refusal of a count outside the range the model holds: it names the
// line (from 1), the count and the range.
std::string CountRefusal(std::size_t line, int count, int lo, int hi) {
  return "Reading of the file went wrong: line " + std::to_string(line) + " holds the count " +
         std::to_string(count) + ", where a count from " + std::to_string(lo) + " up to " + std::to_string(hi) +
         " must stand. The file is damaged and is not read.";
}

// The refusal of a token that is no number of its field's kind.
std::string NoNumberRefusal(std::size_t line, const std::string& token, bool whole) {
  return "Reading of the file went wrong: line " + std::to_string(line) + " holds \"" + token + "\", where a " +
         (whole ? "whole " : "") + "number must stand. The file is damaged and is not read.";
}

// Content the model cannot hold: a refusal and ReadFailed, never a write
// past an array. A count out of range is named with its line and range, a
// token that is no number with its line and the token.
TEST_F(Project1DTest, CountsOutsideTheLimitsAndBadNumbersAreReadErrors) {
  const auto base = Lines(Project1DText());
  const std::size_t side0 = 3;  // first line of the left side's block
  const std::size_t afterSides = side0 + 72;
  // Line indexes count from 0, the messages from 1.
  const struct {
    std::size_t line;
    const char* text;
    std::string message;
  } cases[] = {
      {2, "0", CountRefusal(3, 0, 1, 25)},                    // no layers
      {2, "26", CountRefusal(3, 26, 1, 25)},                  // more than 25 layers
      {2, "-1", CountRefusal(3, -1, 1, 25)},
      {2, "1.5", NoNumberRefusal(3, "1.5", true)},            // not an integer
      {side0 + 11, "51", CountRefusal(side0 + 12, 51, 0, 50)},  // NPUNTENL above 50
      {side0 + 11, "-3", CountRefusal(side0 + 12, -3, 0, 50)},
      {side0 + 3, "1.0E+0001x", NoNumberRefusal(side0 + 4, "1.0E+0001x", false)},  // not a number
      {side0 + 3, "1,5", NoNumberRefusal(side0 + 4, "1,5", false)},
      {afterSides + 1, "0 1  7.0E-0001  7.0E-0001", CountRefusal(afterSides + 2, 0, 1, 50)},  // a table without points
      {afterSides + 1, "51 1  7.0E-0001  7.0E-0001", CountRefusal(afterSides + 2, 51, 1, 50)},
      {afterSides + 3, "30000 0  6.0E+0001 N", CountRefusal(afterSides + 4, 0, 1, 50)},  // no output times
      {afterSides + 3, "30000 51  6.0E+0001 N", CountRefusal(afterSides + 4, 51, 1, 50)},
      {afterSides + 3, "1000.5 1  6.0E+0001 N", NoNumberRefusal(afterSides + 4, "1000.5", true)},
      {afterSides + 6, "11", CountRefusal(afterSides + 7, 11, 0, 10)},  // 11 description lines of a layer
      {afterSides + 5, "-1",
       "Reading of the file went wrong: line " + std::to_string(afterSides + 6) +
           " holds the count -1, where a count of at least 0 must stand. The file is damaged and is not read."},
      {afterSides + 9, "1 0 1", CountRefusal(afterSides + 10, 0, 1, 50)},  // a stress table without points
      {afterSides + 9, "1 1 2147483648",  // beyond the integer range
       "Reading of the file went wrong: line " + std::to_string(afterSides + 10) +
           " holds the count 2147483648, where a count from 1 up to 50 must stand. The file is damaged and is not "
           "read."},
  };
  for (const auto& c : cases) {
    auto lines = base;
    lines[c.line] = c.text;
    RecordedMessages().clear();
    LoadProject1DFromText(JoinLines(lines));
    EXPECT_TRUE(Model().ReadFailed) << "line " << c.line << ": " << c.text;
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message}) << c.text;
    EXPECT_FALSE(Model().OperationFailed);
  }
}

// The refusal of a half-sine radiation period not above 0: the line (from
// 1) and the value.
std::string PeriodRefusal(std::size_t line, const char* value) {
  return "Reading of the file went wrong: line " + std::to_string(line) + " holds the period " + value +
         " of a half sine shaped radiation curve, where a period above 0 must stand. The file is damaged and is "
         "not read.";
}

// No form takes a half-sine radiation period that is not above 0, and the
// course divides by it (a period of 0 gave no radiation at all, without a
// word): a file that holds one is damaged, on either side, in the current
// layout and the older one-sided one, whatever course the side has. The
// problem open before stays.
TEST_F(Project1DTest, AHalfSinePeriodNotAbove0IsRefusedNamingItsLineAndValue) {
  const std::string path = folder_.File("period.Kalorvisto");
  const struct {
    double period;
    const char* shown;
  } values[] = {{0.0, "0"}, {-12.5, "-12.5"}};
  for (int side = 0; side <= 1; ++side) {
    for (const auto& v : values) {
      FreshModel();
      const auto good = Lines(Project1DText());
      Model().BoundaryConditions[side].HalfSinusStralingsverloop.DUURSinusStraling = v.period;
      const std::string text = Project1DText();
      const auto lines = Lines(text);
      ASSERT_EQ(lines.size(), good.size());
      const std::size_t at = std::mismatch(lines.begin(), lines.end(), good.begin()).first - lines.begin();
      ASSERT_LT(at, lines.size());
      WriteFile(path, text);
      FreshModel();
      Model().LayerCount = 7;  // the problem found before the read
      LoadProject1D(path);
      EXPECT_TRUE(Model().ReadFailed) << side << " " << v.period;
      EXPECT_EQ(Model().LayerCount, 7);
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{PeriodRefusal(at + 1, v.shown)}) << side;
    }
  }
  // The older layout holds the left side's period on line 14, between the
  // total duration and the maximum.
  auto old = Lines(ReadFile(std::string(KALORVISTO_SOURCE_DIR) + "/tests/shell/data/old_one_sided.Kalorvisto"));
  ASSERT_EQ(old[13], "100 15 30");
  old[13] = "100 0 30";
  FreshModel();
  LoadProject1DFromText(JoinLines(old));
  EXPECT_TRUE(Model().ReadFailed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{PeriodRefusal(14, "0")});
}

// The same for the period of either sine of a side's sine course, which a
// run divides by too: a period of 0 ran into "diverges ... NAN".
TEST_F(Project1DTest, ASinePeriodNotAbove0IsRefusedNamingItsLineAndValue) {
  auto refusal = [](std::size_t line, const char* value) {
    return "Reading of the file went wrong: line " + std::to_string(line) + " holds the period " + value +
           " of a sine shaped temperature curve, where a period above 0 must stand. The file is damaged and is "
           "not read.";
  };
  const struct {
    double period;
    const char* shown;
  } values[] = {{0.0, "0"}, {-12.5, "-12.5"}};
  for (int side = 0; side <= 1; ++side) {
    for (const bool second : {false, true}) {
      for (const auto& v : values) {
        SCOPED_TRACE("side " + std::to_string(side) + (second ? ", second sine, " : ", first sine, ") + v.shown);
        FreshModel();
        const auto good = Lines(Project1DText());
        auto& sine = Model().BoundaryConditions[side].SinusvormigTempVerloop;
        (second ? sine.DUURSinus2 : sine.DUURSinus) = v.period;
        const std::string text = Project1DText();
        const auto lines = Lines(text);
        ASSERT_EQ(lines.size(), good.size());
        const std::size_t at = std::mismatch(lines.begin(), lines.end(), good.begin()).first - lines.begin();
        ASSERT_LT(at, lines.size());
        FreshModel();
        Model().LayerCount = 7;  // the problem found before the read
        LoadProject1DFromText(text);
        EXPECT_TRUE(Model().ReadFailed);
        EXPECT_EQ(Model().LayerCount, 7);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{refusal(at + 1, v.shown)});
      }
    }
  }
  // The older layout holds the period of the first sine on line 12, after
  // the total duration.
  auto old = Lines(ReadFile(std::string(KALORVISTO_SOURCE_DIR) + "/tests/shell/data/old_one_sided.Kalorvisto"));
  ASSERT_EQ(old[11], "110 10 25 5");
  old[11] = "110 0 25 5";
  FreshModel();
  LoadProject1DFromText(JoinLines(old));
  EXPECT_TRUE(Model().ReadFailed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{refusal(12, "0")});
}

TEST_F(Project1DTest, FilesThatCannotBeOpenedGiveTheirTextAndFlag) {
  // A pipe would keep the read waiting for a writer for ever.
  const std::string fifo = folder_.File("pipe.Kalorvisto");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& path : {folder_.File("missing.Kalorvisto"), folder_.Path(), fifo}) {
    FreshModel();
    Model().OutputTimes[1] = 5;
    LoadProject1D(path);
    EXPECT_TRUE(Model().OperationFailed) << path;
    EXPECT_FALSE(Model().ReadFailed);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNotFoundText});
    EXPECT_EQ(Model().OutputTimes[1], 60);  // the model was reset
    EXPECT_FALSE(Model().Is3D);
  }
}

// A file larger than a project may be is refused with its size limit and
// name, and the problem open before stays. The file holds no data: only its
// size is that large.
TEST_F(Project1DTest, AFileLargerThanAProjectMayBeIsRefusedNamingTheLimit) {
  const std::string path = folder_.File("huge.Kalorvisto");
  WriteFile(path, "");
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxProjectFileBytes) + 1), 0);
  Model().LayerThickness[1] = 0.37;
  LoadProject1D(path);
  EXPECT_TRUE(Model().ReadFailed);
  EXPECT_FALSE(Model().OperationFailed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The file is larger than 1 GB and is not opened: " + path});
  EXPECT_EQ(Model().LayerThickness[1], 0.37);
}

// A read that goes wrong after the file was opened takes nothing of the
// file over: the problem open before is there as it was (it writes the same
// bytes), never the file's beginning on top of a reset problem.
TEST_F(Project1DTest, AFailedReadGivesBackTheProblemItFound) {
  FillRichProblem(Model());
  const std::string rich = Project1DText();
  ASSERT_GT(rich.size(), 2800u);
  const std::string threeD = "Kalorvisto 3D program by Havrin Doulest.\r\n&HeaderText\r\n0\r\n&End\r\n";
  const char* const is3DText =
      "The file is a 3D project and cannot be read as a 1D project. Open it as a 3D project: choose the file type "
      "Kalorvisto3D in the open dialog, or first choose 3D under Input/Checking, 1 or 3 dimensional.";
  const auto lastLine = [](const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + (text.back() == '\n' ? 0 : 1);
  };
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"cut after 2,800 bytes", rich.substr(0, 2800), CutRefusal(lastLine(rich.substr(0, 2800)))},
      {"cut after its first half", rich.substr(0, rich.size() / 2), CutRefusal(lastLine(rich.substr(0, rich.size() / 2)))},
      {"a 3D project", threeD, is3DText},
  };
  for (const auto& c : cases) {
    FreshModel();  // a new model object
    ProblemModel& m = Model();
    m.Is3D = false;
    m.LayerCount = 2;
    m.LayerThickness[2] = 0.37;
    m.OutputTimes[1] = 45;
    m.ProblemDescription = {"the problem open before"};
    const std::string before = Project1DText();
    const std::string path = folder_.File("broken.Kalorvisto");
    WriteFile(path, c.text);
    LoadProject1D(path);
    EXPECT_TRUE(m.ReadFailed) << c.what;
    EXPECT_FALSE(m.OperationFailed) << c.what;
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_FALSE(m.Is3D) << c.what;
    EXPECT_EQ(Project1DText(), before) << c.what;
  }
}

TEST_F(Project1DTest, EmptyNameOnlyMakesTheProblemOneDimensional) {
  Model().Is3D = true;
  Model().LayerCount = 4;
  LoadProject1D("");
  EXPECT_FALSE(Model().Is3D);
  EXPECT_EQ(Model().LayerCount, 4);
  EXPECT_TRUE(MessageTexts().empty());
}

// The file's method line holds the explicit switch only. A file read
// calculates with the method it holds whatever ran before it: the same
// temperatures as when it is read in a fresh session.
struct MethodBeforeCase {
  const char* name;
  bool explicitBefore, crankNicolsonBefore;
  bool fileExplicit;
};
void PrintTo(const MethodBeforeCase& c, std::ostream* os) { *os << c.name; }

class Project1DMethodTest : public Project1DTest, public ::testing::WithParamInterface<MethodBeforeCase> {
 protected:
  static ArrayOfSingle ReadAndRun(const std::string& text) {
    LoadProject1DFromText(text);
    CalculateTemperatures1D(NullProgress());
    return Model().Temperatures1D;
  }
};

TEST_P(Project1DMethodTest, AFileReadCalculatesWithItsOwnMethodWhateverRanBefore) {
  const MethodBeforeCase& c = GetParam();
  NewProblem();
  Model().TimeStepCount = 1000;  // the least a file holds
  Model().Explicit1D = c.fileExplicit;
  const std::string text = Project1DText();

  FreshModel();
  const ArrayOfSingle fresh = ReadAndRun(text);
  ASSERT_FALSE(fresh.empty());

  FreshModel();  // a model of its own: taken from here on
  ProblemModel& m = Model();
  m.Is3D = false;
  NewProblem();
  m.TimeStepCount = 1000;
  m.Explicit1D = c.explicitBefore;
  m.CrankNicolson1D = c.crankNicolsonBefore;
  CalculateTemperatures1D(NullProgress());
  EXPECT_EQ(ReadAndRun(text), fresh);
  EXPECT_EQ(m.Explicit1D, c.fileExplicit);
  EXPECT_FALSE(m.CrankNicolson1D);
  EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Project1DMethodTest,
    ::testing::Values(MethodBeforeCase{"CrankNicolsonThenImplicitFile", false, true, false},
                      MethodBeforeCase{"CrankNicolsonThenExplicitFile", false, true, true},
                      MethodBeforeCase{"ExplicitThenImplicitFile", true, false, false},
                      MethodBeforeCase{"ImplicitThenExplicitFile", false, false, true}),
    [](const ::testing::TestParamInfo<MethodBeforeCase>& info) { return std::string(info.param.name); });

// A save of the project while another save of the same file is at work is
// refused and says so, in the language chosen, not that the file is in use
// or read-only; the 3D save alike. The save at work completes.
TEST_F(Project1DTest, ASaveWhileAnotherSaveOfTheFileIsAtWorkSaysSo) {
  static std::string s_path;
  s_path = folder_.File("lining.Kalorvisto");
  WriteFile(s_path, "old text");
  // A file of two names is written in place, its old text kept aside.
  ASSERT_EQ(::link(s_path.c_str(), folder_.File("same.Kalorvisto").c_str()), 0);
  static std::vector<std::string> s_texts;
  static std::vector<bool> s_failed;
  s_texts.clear();
  s_failed.clear();
  SetInPlaceStageHook([](InPlaceStage stage) {
    if (stage != InPlaceStage::HalfWritten) return;
    for (const bool dutch : {false, true}) {
      for (const bool is3D : {false, true}) {
        SetLanguage(dutch);
        RecordedMessages().clear();
        Model().OperationFailed = false;
        if (is3D) SaveProject3D(s_path);
        else SaveProject1D(s_path);
        for (const auto& m : RecordedMessages()) s_texts.push_back(m.text);
        s_failed.push_back(Model().OperationFailed);
      }
    }
    SetLanguage(false);
  });
  EXPECT_EQ(ReplaceFileContents(s_path, "the save at work"), FileWriteResult::Ok);
  SetInPlaceStageHook(nullptr);
  const std::string english =
      "Another save of this file is under way (by this program or another); the data is not saved and the file is "
      "unchanged. Try again when it is done, or give the data file an other name.";
  const std::string dutch =
      "Een andere bewaaropdracht van dit bestand is nog bezig (van dit programma of van een ander); de data is niet "
      "bewaard en het bestand is ongewijzigd. Probeer het opnieuw als die klaar is, of geef het bestand een andere "
      "naam.";
  EXPECT_EQ(s_texts, (std::vector<std::string>{english, english, dutch, dutch}));
  EXPECT_EQ(s_failed, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(ReadFile(s_path), "the save at work");
}

// Saving over a file that may not be written leaves it as it was.
TEST_F(Project1DTest, SaveFailuresLeaveTheOldFileUntouched) {
  const std::string readOnly = folder_.File("readonly.Kalorvisto");
  WriteFile(readOnly, "old contents");
  ::chmod(readOnly.c_str(), 0444);
  const std::string locked = folder_.File("locked.Kalorvisto");
  WriteFile(locked, "old contents");
  FileLock lock(locked);
  const std::string noFolder = folder_.File("no/such/folder.Kalorvisto");

  for (const std::string& path : {readOnly, locked, noFolder}) {
    FreshModel();
    SaveProject1D(path);
    EXPECT_TRUE(Model().OperationFailed) << path;
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kInUseText}) << path;
  }
  EXPECT_EQ(ReadFile(readOnly), "old contents");
  EXPECT_EQ(ReadFile(locked), "old contents");
  EXPECT_EQ(folder_.Entries().size(), 2u);  // no temporary file is left behind
}

// A disk that reports an input/output error during the save is named as
// the cause, not a file in use; the old file stays as it was.
TEST_F(Project1DTest, AnInputOutputErrorDuringTheSaveSaysSo) {
  static std::string s_path;
  s_path = folder_.File("wall.Kalorvisto");
  WriteFile(s_path, "old contents");
  const int code = WithFailingCalls({SYS_fsync}, EIO, [] {
    SaveProject1D(s_path);
    const std::string expected =
        "The disk (or the network drive) reported an error while the file was written (an input/output error); the "
        "data is not saved and the file is unchanged. Check the disk or the connection, or save the data on another "
        "disk.";
    return Model().OperationFailed && MessageTexts() == std::vector<std::string>{expected} ? 0 : 1;
  });
  if (code < 0) GTEST_SKIP() << "no system-call filter here";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(s_path), "old contents");
  EXPECT_EQ(folder_.Entries().size(), 1u);
}

// A save that fails for a reason of its own says which.
TEST_F(Project1DTest, ALinkLoopIsNotSavedAndSaysWhy) {
  const std::string a = folder_.File("a.Kalorvisto"), b = folder_.File("b.Kalorvisto");
  ASSERT_EQ(::symlink(b.c_str(), a.c_str()), 0);
  ASSERT_EQ(::symlink(a.c_str(), b.c_str()), 0);
  SaveProject1D(a);
  EXPECT_TRUE(Model().OperationFailed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "The file name is a symbolic link that leads round in a circle (a link loop); the "
                                "data is not saved, give the data file an other name."});
  struct stat st {};
  ASSERT_EQ(::lstat(a.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(Project1DTest, SaveReplacesAnExistingFileAndKeepsItsPermissions) {
  const std::string path = folder_.File("p.Kalorvisto");
  WriteFile(path, std::string(100000, 'x'));
  ::chmod(path.c_str(), 0640);
  SaveProject1D(path);
  EXPECT_FALSE(Model().OperationFailed);
  EXPECT_EQ(ReadFile(path), Project1DText());
  struct stat st {};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"p.Kalorvisto"});
}

}  // namespace
}  // namespace kalorvisto
