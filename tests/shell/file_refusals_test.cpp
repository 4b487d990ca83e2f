// The project readers' refusals of files no version writes: a step count
// outside the model's range, a temperature below absolute zero, NUL bytes,
// a file cut off before a part's "&End" or before a part; the marks of a
// message filled from the table's own text only, whatever a file holds; and
// the blank line before the graphics part's "&End", which is accepted.
// Every refusal leaves the problem open before as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "project_test_support.h"
#include "shell/file_numbers.h"
#include "shell/model.h"
#include "shell/project1d.h"
#include "shell/project3d.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;

std::string TextOf(bool is3D) { return is3D ? Project3DText() : Project1DText(); }
void ReadText(bool is3D, const std::string& text) {
  if (is3D) LoadProject3DFromText(text);
  else LoadProject1DFromText(text);
}

// The block file as this version writes it, with every part.
std::string Block3DText() {
  FreshModel();
  LoadProject3D(kBlock3D);
  EXPECT_FALSE(Model().ReadFailed);
  return Project3DText();
}

// The problem open before a refused read: another one than any file here.
std::string OpenAnotherProblem(bool is3D) {
  FreshModel();
  if (is3D) LoadProject3D(kBlock3D);
  else LoadProject1D(kExample1D);
  EXPECT_FALSE(Model().ReadFailed);
  Model().ProblemDescription = {"the problem open before"};
  Model().OutputTimeCount = 1;
  Model().OutputTimes[1] = 45;
  return TextOf(is3D);
}

// Reads `text` over another problem: refused with exactly `message`, and the
// problem open before is there as it was.
void ExpectRefused(bool is3D, const std::string& text, const std::string& message) {
  const std::string before = OpenAnotherProblem(is3D);
  RecordedMessages().clear();
  ReadText(is3D, text);
  EXPECT_TRUE(Model().ReadFailed);
  EXPECT_FALSE(Model().OperationFailed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{message});
  EXPECT_EQ(TextOf(is3D), before) << "the problem open before is given back";
}

// The 0-based index of the first line that holds `part`.
std::size_t LineHolding(const std::vector<std::string>& lines, const std::string& part) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(part) != std::string::npos) return i;
  ADD_FAILURE() << "no line holds \"" << part << "\"";
  return 0;
}

// ------------------------------------------------------------ FillIn --

TEST(FillIn, FillsOnlyTheMarksOfTheTableText) {
  const struct {
    const char* text;
    std::vector<std::string> args;
    const char* filled;
  } cases[] = {
      {"a %1 b %2 c %3", {"x%3y", "%1", "z"}, "a x%3y b %1 c z"},
      {"%2 before %1", {"one %2", "two %1"}, "two %1 before one %2"},
      {"%1%2%3", {"%2", "%3", "%1"}, "%2%3%1"},
      {"only %1 here", {"a", "b"}, "only a here"},          // no mark for the second
      {"%1 and %1", {"a"}, "a and %1"},                    // each mark once
      {"no marks", {"a"}, "no marks"},
      {"100%1 %", {"%"}, "100% %"},
  };
  for (const auto& c : cases) {
    std::string filled;
    switch (c.args.size()) {
      case 1: filled = FillIn(c.text, {c.args[0]}); break;
      case 2: filled = FillIn(c.text, {c.args[0], c.args[1]}); break;
      default: filled = FillIn(c.text, {c.args[0], c.args[1], c.args[2]}); break;
    }
    EXPECT_EQ(filled, c.filled) << c.text;
  }
}

// A mark in a file's text reached the next argument's place: a label line
// "x%3y" read as "x&Further inputy", a coded value "x%3y" listed the values
// inside the file's text.
TEST(FillIn, AMarkInTheFilesTextIsShownAsItIs) {
  FreshModel();
  LoadProject1D(kExample1D);
  auto lines1D = Lines(Project1DText());
  const std::size_t label = LineHolding(lines1D, "&Further input");
  lines1D[label] = "x%3y";
  ExpectRefused(false, JoinLines(lines1D),
                "Reading of the file went wrong: line " + std::to_string(label + 1) +
                    " holds \"x%3y\", where only the label \"&Further input\" or the end of the file may stand (the "
                    "label is damaged or the file was cut off in it). The file is damaged and is not read.");

  auto lines3D = Lines(Block3DText());
  const std::size_t method = LineHolding(lines3D, "  Calculation method") + 1;
  lines3D[method] = "x%3y";
  ExpectRefused(true, JoinLines(lines3D),
                "Reading of the file went wrong: line " + std::to_string(method + 1) +
                    " holds the value x%3y, where only one of the values 1, 2, 5 may stand. The file is damaged and "
                    "is not read.");
}

// --------------------------------------------------------- step counts --

// The model holds 1000..25,000,000 time steps, and the control form keeps
// to it. Earlier versions and files written by hand hold fewer: such a file
// was refused as damaged. It opens with the count brought to the nearest
// bound, says so and is changed, so that Save asks for it; a count that is
// no whole number is still refused, naming its line and what stands there.
TEST(StepCount, OutsideTheModelsRangeIsBroughtIntoItAndTold) {
  const struct {
    const char* steps;
    int read;           // the count read; 0 where the file is refused
    const char* shown;  // the count read as the message writes it
  } cases[] = {{"240", 1000, "1000"},
               {"60", 1000, "1000"},
               {"999", 1000, "1000"},
               {"0", 1000, "1000"},
               {"-5", 1000, "1000"},
               {"1000", 1000, ""},
               {"25000000", 25'000'000, ""},
               {"25000001", 25'000'000, "25,000,000"},
               {"2147483648", 25'000'000, "25,000,000"},
               {"-2147483649", 1000, "1000"},
               {"1e9", 0, ""},
               {"1000.5", 0, ""},
               {"abc", 0, ""},
               {"1E+999", 0, ""}};
  for (const bool is3D : {false, true}) {
    FreshModel();
    if (is3D) LoadProject3D(kBlock3D);
    else LoadProject1D(kExample1D);
    Model().TimeStepCount = 31234;
    const auto lines = Lines(TextOf(is3D));
    const std::size_t at = is3D ? LineHolding(lines, "  Number of times") + 1 : LineHolding(lines, "31234 ");
    ASSERT_EQ(lines[at].rfind("31234 ", 0), 0u) << lines[at];
    const std::string line = std::to_string(at + 1);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(is3D ? "3D " : "1D ") + c.steps);
      auto damaged = lines;
      damaged[at].replace(0, 5, c.steps);
      if (c.read == 0) {
        ExpectRefused(is3D, JoinLines(damaged),
                      std::string(c.steps) == "1E+999"
                          ? "Reading of the file went wrong: line " + line +
                                " holds the number 1E+999, which lies outside the range of numbers. The file is "
                                "damaged and is not read."
                          : "Reading of the file went wrong: line " + line + " holds \"" + c.steps +
                                "\", where a whole number must stand. The file is damaged and is not read.");
        continue;
      }
      FreshModel();
      ReadText(is3D, JoinLines(damaged));
      EXPECT_FALSE(Model().ReadFailed) << (MessageTexts().empty() ? "" : MessageTexts().front());
      EXPECT_EQ(Model().TimeStepCount, c.read);
      const bool brought = std::to_string(c.read) != c.steps;
      EXPECT_EQ(Model().ProblemModified, brought);
      if (!brought) {
        EXPECT_TRUE(RecordedMessages().empty());
        continue;
      }
      ASSERT_EQ(RecordedMessages().size(), 1u);
      EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Warning);
      EXPECT_EQ(RecordedMessages()[0].text,
                "Line " + line + " of the file holds the step count " + c.steps +
                    ", outside the 1000 up to 25,000,000 time steps the program calculates with. The problem is read "
                    "with " + c.shown + " time steps and is therefore changed; save it to keep this "
                    "count.");
      EXPECT_EQ(Lines(TextOf(is3D))[at].rfind(std::to_string(c.read) + " ", 0), 0u) << "saved with the count read";
    }
  }
}

// The count read is written as the message's own bounds are, in each
// language: a large one grouped in thousands, never "25000000".
TEST(StepCount, TheCountReadIsWrittenAsTheBoundsAre) {
  const struct {
    bool dutch;
    const char* steps;
    const char* said;
  } cases[] = {{false, "30000000", "read with 25,000,000 time steps"},
               {true, "30000000", "ingelezen met 25.000.000 tijdstappen"},
               {false, "240", "read with 1000 time steps"},
               {true, "240", "ingelezen met 1000 tijdstappen"}};
  FreshModel();
  LoadProject1D(kExample1D);
  Model().TimeStepCount = 31234;
  const auto lines = Lines(Project1DText());
  const std::size_t at = LineHolding(lines, "31234 ");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dutch ? "nl " : "en ") + c.steps);
    auto changed = lines;
    changed[at].replace(0, 5, c.steps);
    FreshModel();
    SetLanguage(c.dutch);
    RecordedMessages().clear();
    LoadProject1DFromText(JoinLines(changed));
    SetLanguage(false);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_NE(MessageTexts()[0].find(c.said), std::string::npos) << MessageTexts()[0];
  }
}

// ---------------------------------------------- values that are no number --

// A field of a problem set to a value found nowhere else in its file, so
// that the file's line of it can be found and damaged.
struct MarkedField {
  const char* name;
  bool is3D;
  std::function<void(ProblemModel&, double)> set;
};

const MarkedField kMarkedFields[] = {
    {"LayerThickness", false, [](ProblemModel& m, double v) { m.LayerThickness[1] = v; }},
    {"IsoDurationOfASide", false, [](ProblemModel& m, double v) { m.BoundaryConditions[1].IsoQDUUR = v; }},
    {"FireTablePoint", false,
     [](ProblemModel& m, double v) {
       auto& t = m.BoundaryConditions[0].WillekeurigTempVerloop;
       t.NPUNTENL = 2;
       t.XBRANDL[1] = 0;
       t.YBRANDL[1] = 20;
       t.XBRANDL[2] = 30;
       t.YBRANDL[2] = v;
     }},
    {"SpecificMassOfACategory", true, [](ProblemModel& m, double v) { m.Data3D.SM[1] = v; }},
    {"TransitionOfAFace", true, [](ProblemModel& m, double v) { m.BoundaryConditions[2].Alfa = v; }},
    {"BlockTemperatureOfAFace", true,
     [](ProblemModel& m, double v) { m.BoundaryConditions[1].BlokvormigTempVerloop.Q = v; }},
};

// The lines of the file of the problem with `f` set to the marker, and the
// index of the marker's line.
std::vector<std::string> MarkedLines(const MarkedField& f, double marker, std::size_t& at) {
  FreshModel();
  if (f.is3D) LoadProject3D(kBlock3D);
  else LoadProject1D(kExample1D);
  f.set(Model(), marker);
  auto lines = Lines(TextOf(f.is3D));
  at = LineHolding(lines, FileDouble(marker));
  return lines;
}

class NoNumberTest : public ::testing::TestWithParam<MarkedField> {};

// NaN, infinities, words and numbers beyond every double were refused with
// "Reading of the file went wrong" alone: the line and what stands there are
// named, a number beyond every number as outside the range of numbers.
TEST_P(NoNumberTest, IsRefusedNamingTheLineAndTheToken) {
  const MarkedField& f = GetParam();
  constexpr double kMarker = 17.0625;
  std::size_t at = 0;
  const auto lines = MarkedLines(f, kMarker, at);
  const std::string marker = FileDouble(kMarker);
  const std::string line = std::to_string(at + 1);
  const struct {
    const char* token;
    bool beyond;
  } cases[] = {{"nan", false},     {"NaN", false},  {"-nan", false},   {"inf", false},    {"INF", false},
               {"-inf", false},    {"1.#INF", false}, {"Infinity", false}, {"abc", false}, {"0x1p3", false},
               {"1E+999", true},   {"-1E+999", true}, {"1E-999", true},  {"1.5E+99999", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    auto damaged = lines;
    damaged[at].replace(damaged[at].find(marker), marker.size(), std::string(" ") + c.token);
    ExpectRefused(f.is3D, JoinLines(damaged),
                  c.beyond ? "Reading of the file went wrong: line " + line + " holds the number " + c.token +
                                 ", which lies outside the range of numbers. The file is damaged and is not read."
                           : "Reading of the file went wrong: line " + line + " holds \"" + c.token +
                                 "\", where a number must stand. The file is damaged and is not read.");
  }
}

// The writer puts one digit before the point: a digit in place of a sign
// read "-2.00000000000000E+0003" as 52,000 without a word. A number in the
// writer's form with more digits before its point is refused naming the
// line; one digit still reads, with either sign of number and exponent, and
// so do numbers written by hand with more digits before their point, which
// lack the writer's fourteen digits after it or its exponent.
TEST_P(NoNumberTest, TheWritersNumberWithTwoDigitsBeforeThePointIsRefused) {
  const MarkedField& f = GetParam();
  constexpr double kMarker = 17.0625;
  std::size_t at = 0;
  const auto lines = MarkedLines(f, kMarker, at);
  const std::string marker = FileDouble(kMarker);
  auto with = [&](const char* token) {
    auto damaged = lines;
    damaged[at].replace(damaged[at].find(marker), marker.size(), std::string(" ") + token);
    return JoinLines(damaged);
  };
  for (const char* token : {"52.00000000000000E+0003", "51.70625000000000E-0001", "11.70625000000000E+0000",
                            "-12.00000000000000E+0003", "123.00000000000000E+0000", "52.00000000000000e+0003"}) {
    SCOPED_TRACE(token);
    ExpectRefused(f.is3D, with(token),
                  "Reading of the file went wrong: line " + std::to_string(at + 1) + " holds \"" + token +
                      "\", a number with more than one digit before its point, which no version of the program "
                      "writes (a digit in place of its sign leaves one). The file is damaged and is not read.");
  }
  const struct {
    const char* token;
    double value;
  } reads[] = {{"1.70625000000000E+0001", 17.0625},   {"-1.70625000000000E-0001", -0.170625},
               {"9.99999999999999E+0001", 99.9999999999999}, {"17.0625", 17.0625},
               {"17.0625E+0000", 17.0625},            {"1706.25E-0002", 17.0625},
               {"17.06250000000000", 17.0625},        {"17.06250000000000E+00", 17.0625}};
  for (const auto& r : reads) {
    SCOPED_TRACE(r.token);
    FreshModel();
    ReadText(f.is3D, with(r.token));
    EXPECT_FALSE(Model().ReadFailed);
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
    EXPECT_NE(Lines(TextOf(f.is3D))[at].find(FileDouble(r.value)), std::string::npos) << "the value read";
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, NoNumberTest, ::testing::ValuesIn(kMarkedFields),
                         [](const auto& info) { return std::string(info.param.name); });

// One character of a number a blank, a CR or an LF: "240" read as 2.4, a
// table point (30, 20) as (30, 0), a row of values shifted by one. Each is
// refused naming the line and showing what stands there.
TEST(DamagedNumber, IsRefusedNamingTheLineAndWhatStandsThere) {
  constexpr double kMarker = 1203.125;  // " 1.20312500000000E+0003"
  const std::string pre = "Reading of the file went wrong: line ";
  const std::string post = " The file is damaged and is not read.";
  for (const MarkedField& f : kMarkedFields) {
    SCOPED_TRACE(f.name);
    std::size_t at = 0;
    const auto lines = MarkedLines(f, kMarker, at);
    const std::size_t col = lines[at].find(FileDouble(kMarker));
    const bool lastOnItsLine = TrimBlanks(lines[at].substr(col + 23)).empty();
    const std::string line = std::to_string(at + 1), next = std::to_string(at + 2);
    const std::string rest = FileDouble(kMarker).substr(7);  // after the character at 6
    const struct {
      std::size_t offset;  // in the marker's 23 characters
      char by;
      std::string message;  // the whole message, or where it starts
      bool whole;
    } cases[] = {
        // "1.20312500000000 +0003": the mantissa alone is no number the
        // writer writes.
        {17, ' ', pre + line + " holds \"1.20312500000000\", where a number must stand." + post, true},
        // The exponent's last digit: "1.20312500000000E+000".
        {22, ' ', pre + line + " holds \"1.20312500000000E+000\", where a number must stand." + post, true},
        {22, '\r', pre + line + " holds \"1.20312500000000E+000\", where a number must stand." + post, true},
        // The first digit: ".20312500000000E+0003".
        {1, ' ', pre + line + " holds \".20312500000000E+0003\", where a number must stand." + post, true},
        // A digit in place of the sign: "51.20312500000000E+0003", 51,203.125.
        {0, '5',
         pre + line + " holds \"51.20312500000000E+0003\", a number with more than one digit before its point, "
                      "which no version of the program writes (a digit in place of its sign leaves one)." + post,
         true},
        // A digit of the mantissa: one value more on the line, which no
        // number the writer writes ends.
        {6, ' ',
         lastOnItsLine ? pre + line + " holds more values than belong on it (the line is \""
                       : pre + line + " holds \"" + rest + "\", where a number must stand." + post,
         !lastOnItsLine},
        // An LF there: the line ends before its next value, or the rest of
        // the number stands on the next line.
        {6, '\n', lastOnItsLine ? pre + next + " holds \"" + rest + "\"" : pre + line + " ends before all the values",
         false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.offset) + " as " + std::to_string(int(c.by)));
      auto damaged = lines;
      damaged[at][col + c.offset] = c.by;
      const std::string before = OpenAnotherProblem(f.is3D);
      RecordedMessages().clear();
      ReadText(f.is3D, JoinLines(damaged));
      EXPECT_TRUE(Model().ReadFailed);
      ASSERT_EQ(MessageTexts().size(), 1u);
      if (c.whole) EXPECT_EQ(MessageTexts()[0], c.message);
      else EXPECT_EQ(MessageTexts()[0].rfind(c.message, 0), 0u) << MessageTexts()[0];
      EXPECT_EQ(TextOf(f.is3D), before) << "the problem open before is given back";
    }
  }
}

// What is left of a line that holds several values, and of a count: the
// line ends before its values, is empty, or a count has a leading zero.
TEST(DamagedLine, FewerValuesAnEmptyLineAndALeadingZeroAreNamed) {
  const std::string pre = "Reading of the file went wrong: line ";
  const std::string post = " The file is damaged and is not read.";
  for (const bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "1D");
    FreshModel();
    if (is3D) LoadProject3D(kBlock3D);
    else LoadProject1D(kExample1D);
    Model().TimeStepCount = 30000;
    auto& table = Model().BoundaryConditions[0].WillekeurigTempVerloop;
    table.NPUNTENL = 1;
    table.XBRANDL[1] = 30;
    table.YBRANDL[1] = 800;
    const auto lines = Lines(TextOf(is3D));
    const std::size_t steps = is3D ? LineHolding(lines, "  Number of times") + 1 : LineHolding(lines, "30000 ");
    ASSERT_EQ(lines[steps].rfind("30000 ", 0), 0u) << lines[steps];
    const std::string line = std::to_string(steps + 1);
    // A point line of a table of the first category or layer.
    const std::size_t point = is3D ? LineHolding(lines, "   Heat conduction coefficient") + 2 : 3 + 12;
    ASSERT_EQ(lines[point].size(), 47u) << lines[point];
    const struct {
      const char* name;
      std::size_t line;
      std::function<std::string(std::string&)> damage;  // gives the message
    } cases[] = {
        {"StepCountsFirstDigit", steps,
         [&](std::string& l) {
           l[0] = ' ';
           return pre + line + " holds \"0000\", a whole number with a leading zero, which no version of the program "
                               "writes (a blank in place of its first digit leaves one)." + post;
         }},
        {"PointCutBeforeItsSecondValue", point,
         [&](std::string& l) {
           const std::string first = l.substr(0, 23);
           l = first + "  ";
           return pre + std::to_string(point + 1) + " ends before all the values that belong on it (the line is \"" +
                  std::string(TrimBlanks(first)) + "\")." + post;
         }},
        {"PointLineBlank", point,
         [&](std::string& l) {
           l = "   ";
           return pre + std::to_string(point + 1) + " is empty, where a value must stand." + post;
         }},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      auto damaged = lines;
      const std::string message = c.damage(damaged[c.line]);
      ExpectRefused(is3D, JoinLines(damaged), message);
    }
  }
}

// ------------------------------------------------ below absolute zero --

// A temperature field of a problem, set to a value found nowhere else in
// its file so that the file's line of it can be found and damaged.
struct TemperatureField {
  const char* name;
  bool is3D;
  std::function<void(ProblemModel&, double)> set;
};

const TemperatureField kTemperatureFields[] = {
    {"StartTemperatureOfASide", false, [](ProblemModel& m, double v) { m.BoundaryConditions[0].TEMPTNUL = v; }},
    {"AirTemperatureOfASide", false, [](ProblemModel& m, double v) { m.BoundaryConditions[1].LUCHTTEMP = v; }},
    {"FireTableTemperature", false,
     [](ProblemModel& m, double v) {
       auto& t = m.BoundaryConditions[0].WillekeurigTempVerloop;
       t.NPUNTENL = 2;
       t.XBRANDL[1] = 0;
       t.YBRANDL[1] = 20;
       t.XBRANDL[2] = 30;
       t.YBRANDL[2] = v;
     }},
    {"SineBase", false,
     [](ProblemModel& m, double v) { m.BoundaryConditions[0].SinusvormigTempVerloop.TempGemSinus = v; }},
    {"SecondSineBase", false,
     [](ProblemModel& m, double v) { m.BoundaryConditions[1].SinusvormigTempVerloop.TempGemSinus2 = v; }},
    {"ImposedConstantTemperature", false, [](ProblemModel& m, double v) { m.BoundaryConditions[1].ConstanteTemp = v; }},
    {"LayerStartTemperature", false, [](ProblemModel& m, double v) { m.LayerStartTemperature[1] = v; }},
    {"BackRadiationTemperature", false, [](ProblemModel& m, double v) { m.BackRadiationTemperature = v; }},
    {"StartTemperatureOfAFace", true, [](ProblemModel& m, double v) { m.BoundaryConditions[2].TEMPTNUL = v; }},
    {"AirTemperatureOfAFace", true, [](ProblemModel& m, double v) { m.BoundaryConditions[3].LUCHTTEMP = v; }},
    {"FireTableTemperatureOfAFace", true,
     [](ProblemModel& m, double v) {
       auto& t = m.BoundaryConditions[0].WillekeurigTempVerloop;
       t.NPUNTENL = 1;
       t.XBRANDL[1] = 10;
       t.YBRANDL[1] = v;
     }},
    {"BlockTemperatureOfAFace", true,
     [](ProblemModel& m, double v) { m.BoundaryConditions[1].BlokvormigTempVerloop.Q = v; }},
    {"SineBaseOfAFace", true,
     [](ProblemModel& m, double v) { m.BoundaryConditions[4].SinusvormigTempVerloop.TempGemSinus = v; }},
    {"SecondSineBaseOfAFace", true,
     [](ProblemModel& m, double v) { m.BoundaryConditions[5].SinusvormigTempVerloop.TempGemSinus2 = v; }},
    {"ImposedConstantTemperatureOfAFace", true,
     [](ProblemModel& m, double v) { m.BoundaryConditions[0].ConstanteTemp = v; }},
    {"CategoryStartTemperature", true, [](ProblemModel& m, double v) { m.Data3D.StartTemp[1] = v; }},
    {"AirOfThePartlyFacesRest", true, [](ProblemModel& m, double v) { m.Data3D.TempLucht[2] = v; }},
    {"FixedTemperatureOfThePartlyFacesRest", true, [](ProblemModel& m, double v) { m.Data3D.TempVast[3] = v; }},
};

class BelowAbsoluteZeroTest : public ::testing::TestWithParam<TemperatureField> {};

// A temperature below -273.15 °C was read and run; -273.15 itself is the
// lowest there is and reads.
TEST_P(BelowAbsoluteZeroTest, IsRefusedNamingTheLineAndTheTemperature) {
  const TemperatureField& f = GetParam();
  constexpr double kMarker = 17.0625;
  FreshModel();
  if (f.is3D) LoadProject3D(kBlock3D);
  else LoadProject1D(kExample1D);
  f.set(Model(), kMarker);
  const auto lines = Lines(TextOf(f.is3D));
  const std::string marker = FileDouble(kMarker);
  const std::size_t at = LineHolding(lines, marker);
  const struct {
    double value;
    const char* shown;  // "" for a value that reads
  } cases[] = {{-300, "-300"}, {-273.16, "-273.16"}, {-1e300, "-1e+300"}, {-273.15, ""}, {-100, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto damaged = lines;
    damaged[at].replace(damaged[at].find(marker), marker.size(), FileDouble(c.value));
    if (*c.shown == '\0') {
      FreshModel();
      ReadText(f.is3D, JoinLines(damaged));
      EXPECT_FALSE(Model().ReadFailed) << (MessageTexts().empty() ? "" : MessageTexts().front());
      continue;
    }
    ExpectRefused(f.is3D, JoinLines(damaged),
                  "Reading of the file went wrong: line " + std::to_string(at + 1) + " holds the temperature " +
                      c.shown +
                      " °C, below absolute zero (-273.15 °C), where no temperature can lie. The file is damaged and "
                      "is not read.");
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, BelowAbsoluteZeroTest, ::testing::ValuesIn(kTemperatureFields),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BelowAbsoluteZero, TheMessageIsInDutchToo) {
  FreshModel();
  LoadProject1D(kExample1D);
  Model().BackRadiationTemperature = 17.0625;
  auto lines = Lines(Project1DText());
  const std::size_t at = LineHolding(lines, FileDouble(17.0625));
  lines[at] = FileDouble(-300);
  OpenAnotherProblem(false);
  SetLanguage(true);
  RecordedMessages().clear();
  LoadProject1DFromText(JoinLines(lines));
  SetLanguage(false);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "Het inlezen van het bestand ging niet goed: regel " + std::to_string(at + 1) +
                                " bevat de temperatuur -300 °C, onder het absolute nulpunt (-273,15 °C), waar geen "
                                "temperatuur kan liggen. Het bestand is beschadigd en wordt niet ingelezen."});
}

// The texts of a value that is no number, of the writer's number with a
// digit for its sign and of a step count brought into range are in Dutch
// too.
TEST(NoNumber, TheMessagesAreInDutchToo) {
  std::size_t at = 0;
  auto lines = MarkedLines(kMarkedFields[0], 17.0625, at);
  const std::string marker = FileDouble(17.0625);
  auto damaged = lines;
  damaged[at].replace(damaged[at].find(marker), marker.size(), " nan");
  OpenAnotherProblem(false);
  SetLanguage(true);
  RecordedMessages().clear();
  LoadProject1DFromText(JoinLines(damaged));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Het inlezen van het bestand ging niet goed: regel " +
                                                     std::to_string(at + 1) +
                                                     " bevat \"nan\", waar een getal moet staan. Het bestand is "
                                                     "beschadigd en wordt niet ingelezen."});
  damaged = lines;
  damaged[at].replace(damaged[at].find(marker), marker.size(), " 51.70625000000000E+0001");
  OpenAnotherProblem(false);
  SetLanguage(true);
  RecordedMessages().clear();
  LoadProject1DFromText(JoinLines(damaged));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Het inlezen van het bestand ging niet goed: regel " +
                                                     std::to_string(at + 1) +
                                                     " bevat \"51.70625000000000E+0001\", een getal met meer dan één "
                                                     "cijfer vóór de punt, dat geen versie van het programma schrijft "
                                                     "(een cijfer in plaats van het teken laat er een achter). Het "
                                                     "bestand is beschadigd en wordt niet ingelezen."});
  FreshModel();
  LoadProject1D(kExample1D);
  Model().TimeStepCount = 31234;
  lines = Lines(Project1DText());
  const std::size_t steps = LineHolding(lines, "31234 ");
  lines[steps].replace(0, 5, "240");
  SetLanguage(true);
  LoadProject1DFromText(JoinLines(lines));
  SetLanguage(false);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "Regel " + std::to_string(steps + 1) +
                                " van het bestand bevat het aantal tijdstappen 240, buiten de 1000 tot en met 25.000.000 "
                                "tijdstappen waarmee het programma rekent. Het probleem is ingelezen met 1000 "
                                "tijdstappen en is daardoor gewijzigd; bewaar het om dit aantal te houden."});
}

// ---------------------------------------------------------- NUL bytes --

// The bytes of `text` from the first line holding `label` to its end
// overwritten with NUL bytes; `line` the number of that line.
std::string OverwrittenWithNul(const std::string& text, const std::string& label, std::size_t& line) {
  const std::size_t at = text.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
  std::string damaged = text;
  std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(at), damaged.end(), '\0');
  return damaged;
}

// A part a later version added, overwritten with NUL bytes, read as the
// values of a fresh problem: the readers passed over NUL bytes as blanks. No
// version writes one.
TEST(NulBytes, APartOverwrittenWithThemIsRefusedNamingTheLine) {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "<00>";
  const std::string shown = "(\"" + forty + "\u2026\")";
  const std::string tail = ", which no version of the program writes: the file has been overwritten there. The file "
                           "is damaged and is not read.";
  std::size_t line = 0;
  FreshModel();
  LoadProject1D(kExample1D);
  std::string damaged = OverwrittenWithNul(Project1DText(), "&Further input", line);
  ExpectRefused(false, damaged,
                "Reading of the file went wrong: line " + std::to_string(line) + " holds NUL bytes " + shown + tail);

  damaged = OverwrittenWithNul(Block3DText(), "&Further border temperature conditions", line);
  ExpectRefused(true, damaged,
                "Reading of the file went wrong: line " + std::to_string(line) + " holds NUL bytes " + shown + tail);

  // One NUL byte inside a value's line, where it read as a blank.
  auto lines = Lines(Block3DText());
  const std::size_t at = LineHolding(lines, "  Calculation method") + 1;
  lines[at] = std::string("5\0", 2) + "1";
  ExpectRefused(true, JoinLines(lines),
                "Reading of the file went wrong: line " + std::to_string(at + 1) + " holds NUL bytes (\"5<00>1\")" +
                    tail);
}

// ---------------------------------------------------- cut-off 3D files --

// A file cut just before its last "&End" said only "Reading of the file went
// wrong"; it names the line it ends after, and so does a file cut between
// two parts.
TEST(CutOff3D, TheRefusalNamesTheLineTheFileEndsAfter) {
  const auto lines = Lines(Block3DText());
  ASSERT_EQ(lines.back(), "&End");
  const std::vector<std::string> beforeLastEnd(lines.begin(), lines.end() - 1);
  ExpectRefused(true, JoinLines(beforeLastEnd),
                "Reading of the file went wrong: the file ends after line " + std::to_string(beforeLastEnd.size()) +
                    ", inside its part \"&Further border temperature conditions\", before the line \"&End\" that "
                    "closes that part (the file has been cut off). The file is damaged and is not read.");
  // Without its line end too.
  std::string text = Block3DText();
  text.erase(text.rfind("&End"));
  text.pop_back();
  text.pop_back();
  ExpectRefused(true, text,
                "Reading of the file went wrong: the file ends after line " + std::to_string(beforeLastEnd.size()) +
                    ", inside its part \"&Further border temperature conditions\", before the line \"&End\" that "
                    "closes that part (the file has been cut off). The file is damaged and is not read.");

  const std::size_t graphics = LineHolding(lines, "&Job dependent graphical setups");
  ExpectRefused(true, JoinLines({lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(graphics)}),
                "Reading of the file went wrong: the file ends after line " + std::to_string(graphics) +
                    " without its part \"&Job dependent graphical setups\" (the file has been cut off, or the label "
                    "of that part is damaged). The file is damaged and is not read.");
  ExpectRefused(true, lines[0] + "\r\n",
                "Reading of the file went wrong: the file ends after line 1 without its part \"&HeaderText\" (the "
                "file has been cut off, or the label of that part is damaged). The file is damaged and is not read.");
}

// ------------------------------------- the graphics part's blank line --

// An empty line ends the groups of the graphics part; an "&End" after it
// was refused as a damaged label of the part that follows, or as a cut
// file. It reads as the whole file.
TEST(GraphicsPart, ABlankLineBeforeItsEndIsAccepted) {
  FreshModel();
  LoadProject3D(kBlock3D);
  ASSERT_FALSE(Model().ReadFailed);
  const std::string whole = Project3DText();
  const auto lines = Lines(whole);
  const std::size_t graphics = LineHolding(lines, "&Job dependent graphical setups");
  std::size_t end = graphics;
  while (lines[end] != "&End") ++end;
  for (const std::vector<std::string>& blanks :
       {std::vector<std::string>{""}, std::vector<std::string>{"", "   "}, std::vector<std::string>{" ", "", "\t"}}) {
    auto edited = lines;
    edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(end), blanks.begin(), blanks.end());
    FreshModel();
    LoadProject3DFromText(JoinLines(edited));
    EXPECT_FALSE(Model().ReadFailed) << (MessageTexts().empty() ? "" : MessageTexts().front());
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(Project3DText(), whole);
  }
  // The blank line and no "&End", as the part may end: the part after it
  // still reads.
  auto noEnd = lines;
  noEnd[end] = "";
  FreshModel();
  LoadProject3DFromText(JoinLines(noEnd));
  EXPECT_FALSE(Model().ReadFailed) << (MessageTexts().empty() ? "" : MessageTexts().front());
  EXPECT_EQ(Project3DText(), whole);
  // Anything else after the blank line is still refused.
  auto other = lines;
  other.insert(other.begin() + static_cast<std::ptrdiff_t>(end), {"", "&Ende"});
  FreshModel();
  LoadProject3DFromText(JoinLines(other));
  EXPECT_TRUE(Model().ReadFailed);
}

}  // namespace
}  // namespace kalorvisto
