// Damaged project files: coded fields with values the program does not
// know, 3D files cut anywhere and 3D labels with one damaged character. A
// damaged file is refused with a message or reads exactly as the whole one;
// it never reads as another problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "project_test_support.h"
#include "shell/file_numbers.h"
#include "shell/model.h"
#include "shell/project1d.h"
#include "shell/project3d.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;

bool Is3DName(const std::string& path) { return path.size() > 13 && path.ends_with(".Kalorvisto3D"); }

// A readable test name from a file or label: letters and digits only.
std::string NameOf(const std::string& s) {
  std::string n;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) n += c;
  return n.empty() ? "x" : n;
}

// ------------------------------------------------ every file shipped reads --

std::vector<std::string> ShippedProjects() {
  std::vector<std::string> files;
  const std::string folders[] = {kSource + "/resources/examples", kSource + "/tests/shell/data",
                                 kSource + "/fuzz/corpus/fuzz_project1d", kSource + "/fuzz/corpus/fuzz_project3d",
                                 kSource + "/fuzz/corpus/fuzz_calc1d", kSource + "/fuzz/corpus/fuzz_calc3d"};
  for (const auto& folder : folders)
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

class ShippedProjectTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { FreshModel(); }
};

// The example, the test data and the fuzz seeds are files the program wrote
// (or wrote in its older layout): every one still reads without an error.
TEST_P(ShippedProjectTest, ReadsWithoutAnError) {
  const std::string& file = GetParam();
  if (Is3DName(file)) LoadProject3D(file);
  else LoadProject1D(file);
  EXPECT_FALSE(Model().ReadFailed);
  EXPECT_FALSE(Model().OperationFailed);
  for (const auto& msg : RecordedMessages()) EXPECT_NE(msg.kind, MsgKind::Error) << msg.text;
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedProjectTest, ::testing::ValuesIn(ShippedProjects()),
                         [](const auto& info) {
                           const std::filesystem::path p(info.param);
                           return NameOf(p.parent_path().filename().string() + "_" + p.filename().string());
                         });

// ------------------------------------------------------ unknown 1D kinds --

// A line of a 1D file and the value put there.
struct Damage1D {
  const char* name;
  // The 0-based line in the text of the example problem; lineCount is that
  // of the layout of older versions (OlderLayoutLines), the further input
  // after it.
  int (*line)(const ProblemModel& example, std::size_t lineCount);
  const char* value;
};

// The first line of a boundary side's record (side 0 starts at line 3): its
// fields before the arbitrary table, the table, the rest.
int SideStart(const ProblemModel& m, int side) {
  if (side == 0) return 3;
  const auto& b = m.BoundaryConditions[0];
  return 3 + 28 + b.WillekeurigTempVerloop.NPUNTENL + b.WillekeurigStralingVerloop.NPUNTENSTR;
}
// The lines of the cooling points written at the end of the file.
int CoolingLines(const ProblemModel& m) {
  return 13 * (m.BoundaryConditions[0].RWSBrandkromme.InclAfkoelfase + m.BoundaryConditions[1].RWSBrandkromme.InclAfkoelfase);
}

const Damage1D kDamages1D[] = {
    {"CourseKindOfTheFiredSide", [](const ProblemModel& m, std::size_t) { return SideStart(m, 0) + 2; }, "99"},
    {"NegativeCourseKind", [](const ProblemModel& m, std::size_t) { return SideStart(m, 0) + 2; }, "-1"},
    {"CourseKindOfTheOtherSide", [](const ProblemModel& m, std::size_t) { return SideStart(m, 1) + 2; }, "10"},
    {"LoadType", [](const ProblemModel& m, std::size_t) { return SideStart(m, 0) + 1; }, "4"},
    {"RadiationCourse", [](const ProblemModel& m, std::size_t) { return SideStart(m, 1) + 4; }, "7"},
    {"VirtualEdgeSwitch", [](const ProblemModel& m, std::size_t) { return SideStart(m, 1); }, "2"},
    {"ExplicitSwitch",
     [](const ProblemModel& m, std::size_t n) { return static_cast<int>(n) - 9 - CoolingLines(m); }, "3"},
    {"TrainSwitch", [](const ProblemModel&, std::size_t n) { return static_cast<int>(n) - 1; }, "11"},
    {"SecondSineSwitch", [](const ProblemModel&, std::size_t n) { return static_cast<int>(n) + 1; }, "2"},
    {"CrankNicolsonSwitch", [](const ProblemModel&, std::size_t n) { return static_cast<int>(n) + 4; }, "-1"},
};

void PrintTo(const Damage1D& d, std::ostream* os) { *os << d.name; }

class UnknownKind1DTest : public ::testing::TestWithParam<Damage1D> {
 protected:
  void SetUp() override { FreshModel(); }
};

// Before, such a value read as "no load" (or as off): the fire of the
// example became the start temperature everywhere, without a word.
TEST_P(UnknownKind1DTest, IsRefusedNamingTheLineAndTheValue) {
  const Damage1D& c = GetParam();
  LoadProject1D(kExample1D);
  ASSERT_FALSE(Model().ReadFailed);
  auto lines = Lines(Project1DText());
  const int at = c.line(Model(), OlderLayoutLines(lines));
  ASSERT_GE(at, 0);
  ASSERT_LT(at, static_cast<int>(lines.size()));
  lines[at] = c.value;
  Model().OutputTimeCount = 7;  // the problem open before
  RecordedMessages().clear();
  LoadProject1DFromText(JoinLines(lines));
  EXPECT_TRUE(Model().ReadFailed);
  EXPECT_EQ(Model().OutputTimeCount, 7) << "the problem found is given back";
  ASSERT_EQ(RecordedMessages().size(), 1u);
  const std::string& text = RecordedMessages()[0].text;
  EXPECT_NE(text.find("line " + std::to_string(at + 1) + " holds the value " + c.value + ","), std::string::npos)
      << text;
}

INSTANTIATE_TEST_SUITE_P(Fields, UnknownKind1DTest, ::testing::ValuesIn(kDamages1D),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnknownKind1D, AWaterFlagOtherThanJOrNIsRefused) {
  FreshModel();
  LoadProject1D(kExample1D);
  auto lines = Lines(Project1DText());
  // Record 9: the water flag of layer 2 on its own line after record 8,
  // which ends with layer 1's flag.
  const auto rec8 = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.size() > 2 && (l.ends_with(" J") || l.ends_with(" N"));
  });
  ASSERT_NE(rec8, lines.end());
  const int at = static_cast<int>(rec8 - lines.begin()) + 1;
  ASSERT_TRUE(lines[at] == "J" || lines[at] == "N");
  lines[at] = "K";
  RecordedMessages().clear();
  LoadProject1DFromText(JoinLines(lines));
  EXPECT_TRUE(Model().ReadFailed);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_NE(RecordedMessages()[0].text.find("line " + std::to_string(at + 1) + " holds the value \"K\""),
            std::string::npos)
      << RecordedMessages()[0].text;
}

// The writer writes one method switch at most; a file with both the
// explicit and the Crank-Nicolson switch on ran explicit while the control
// form showed Crank-Nicolson. It is refused naming both lines, and the
// problem open before stays; either switch alone reads as its method.
TEST(UnknownKind1D, BothMethodSwitchesOnAreRefusedNamingBothLines) {
  FreshModel();
  LoadProject1D(kExample1D);
  ASSERT_FALSE(Model().ReadFailed);
  ASSERT_TRUE(Model().CrankNicolson1D);
  const auto lines = Lines(Project1DText());
  const std::size_t n = OlderLayoutLines(lines);
  const int explicitAt = static_cast<int>(n) - 9 - CoolingLines(Model());
  const int crankNicolsonAt = static_cast<int>(n) + 4;
  ASSERT_EQ(lines[explicitAt], "0");
  ASSERT_EQ(lines[crankNicolsonAt], "1");
  const struct {
    const char* explicitSwitch;
    const char* crankNicolsonSwitch;
    bool refused;
    bool explicitRead, crankNicolsonRead;
  } cases[] = {{"1", "1", true, false, false},
               {"1", "0", false, true, false},
               {"0", "1", false, false, true},
               {"0", "0", false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("explicit ") + c.explicitSwitch + ", Crank-Nicolson " + c.crankNicolsonSwitch);
    auto damaged = lines;
    damaged[explicitAt] = c.explicitSwitch;
    damaged[crankNicolsonAt] = c.crankNicolsonSwitch;
    FreshModel();
    Model().OutputTimeCount = 7;  // the problem open before
    LoadProject1DFromText(JoinLines(damaged));
    EXPECT_EQ(Model().ReadFailed, c.refused);
    if (c.refused) {
      EXPECT_EQ(Model().OutputTimeCount, 7);
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                    "Reading of the file went wrong: line " + std::to_string(crankNicolsonAt + 1) +
                                    " switches the Crank-Nicolson method on and line " + std::to_string(explicitAt + 1) +
                                    " the explicit method, while a calculation takes one method. The file is "
                                    "damaged and is not read."});
      continue;
    }
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(Model().Explicit1D, c.explicitRead);
    EXPECT_EQ(Model().CrankNicolson1D, c.crankNicolsonRead);
  }
}

// The example 1D file read again with `value` as the load type of its first
// side; the index of the line that holds it.
int ReadWithLoadType(const std::string& value) {
  FreshModel();
  LoadProject1D(kExample1D);
  auto lines = Lines(Project1DText());
  const int at = SideStart(Model(), 0) + 1;  // the load type
  lines[at] = value;
  RecordedMessages().clear();
  LoadProject1DFromText(JoinLines(lines));
  return at;
}

// A refused value megabytes long (a file of one line, a damaged field) is
// shown by its first characters, cut where a character starts: the message
// stays short.
TEST(UnknownKind1D, AValueMegabytesLongIsShownByItsFirstCharacters) {
  const struct {
    const char* what;
    std::string value, shown;
  } cases[] = {
      {"digits", std::string(1 << 20, '7'), std::string(40, '7') + "\u2026"},
      {"letters", "x" + std::string(8 << 20, 'y'), "x" + std::string(39, 'y') + "\u2026"},
      {"two-byte characters", [] {
         std::string v = "a";
         for (int i = 0; i < 100000; ++i) v += "\u00e9";
         return v;
       }(),
       [] {
         std::string v = "a";
         for (int i = 0; i < 19; ++i) v += "\u00e9";
         return v + "\u2026";
       }()},
      {"forty characters", std::string(40, 'z'), std::string(40, 'z')},
  };
  for (const auto& c : cases) {
    const int at = ReadWithLoadType(c.value);
    EXPECT_TRUE(Model().ReadFailed) << c.what;
    ASSERT_EQ(RecordedMessages().size(), 1u) << c.what;
    EXPECT_EQ(RecordedMessages()[0].text, "Reading of the file went wrong: line " + std::to_string(at + 1) +
                                              " holds the value " + c.shown +
                                              ", where only one of the values 0, 1, 2, 3 may stand. The file is "
                                              "damaged and is not read.")
        << c.what;
  }
}

// Whether text is UTF-8 throughout: no stray byte, no cut or overlong
// sequence, no surrogate.
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) return false;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += 1 + extra;
  }
  return true;
}

// A refused value holding bytes of the file's own code page (Windows-1252)
// is shown with those characters: the message stays text. A byte that is no
// character there, or a control character, is shown as its code; a UTF-8
// character (as this program writes text) as it is.
TEST(UnknownKind1D, AValueWithBytesOfTheCodePageIsShownAsItsCharacters) {
  const struct {
    const char* what;
    std::string value, shown;
  } cases[] = {
      {"an accented letter", "4\xE9", "4\u00e9"},
      {"the euro sign", "\x80" "1", "\u20ac" "1"},
      {"a byte without a character", "1\x81", "1<81>"},
      {"a control character", "x\x7Fy", "x<7F>y"},
      {"a UTF-8 letter", "4\u00e9", "4\u00e9"},
      {"a UTF-8 sequence cut short", "\xC3" "1", "\u00c3" "1"},
      {"a code-page letter at the cut", std::string(39, '7') + "\xFC\xFC\xFC", std::string(39, '7') + "\u00fc\u2026"},
  };
  for (const auto& c : cases) {
    ReadWithLoadType(c.value);
    EXPECT_TRUE(Model().ReadFailed) << c.what;
    ASSERT_EQ(RecordedMessages().size(), 1u) << c.what;
    const std::string& text = RecordedMessages()[0].text;
    EXPECT_TRUE(IsUtf8(text)) << c.what;
    EXPECT_NE(text.find(" holds the value " + c.shown + ", where"), std::string::npos) << c.what << ": " << text;
  }
}

// The older one-sided layout was written by older versions, which read any
// switch other than 1 as off: such a file still reads that way, and says
// where, instead of being refused; a kind it does not know is refused.
TEST(UnknownKind1D, AnOlderLayoutReadsAStrangeSwitchAsOffAndSaysSo) {
  FreshModel();
  const std::string old = kSource + "/tests/shell/data/old_one_sided.Kalorvisto";
  auto lines = Lines(ReadFile(old));
  ASSERT_EQ(lines[5], "1");  // the stored flag
  lines[5] = "2";
  LoadProject1DFromText(JoinLines(lines));
  EXPECT_FALSE(Model().ReadFailed);
  EXPECT_FALSE(Model().StoredFlag1D);
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Warning);
  EXPECT_NE(RecordedMessages()[0].text.find("Line 6 holds the value 2"), std::string::npos) << RecordedMessages()[0].text;

  FreshModel();
  lines = Lines(ReadFile(old));
  lines[2] = "2 1 1100.0 25.0 9.0 12 1 3 2";  // the course kind 12
  LoadProject1DFromText(JoinLines(lines));
  EXPECT_TRUE(Model().ReadFailed);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_NE(RecordedMessages()[0].text.find("line 3 holds the value 12,"), std::string::npos) << RecordedMessages()[0].text;
}

// ------------------------------------------------------ unknown 3D kinds --

struct Damage3D {
  const char* name;
  const char* label;  // the label line before the damaged one (first match)
  int offset;         // lines after the label
  const char* value;
};

const Damage3D kDamages3D[] = {
    {"CalculationMethod", "  Calculation method", 1, "3"},
    {"CourseKindOfAFace", "  Type of border condition", 1, "1 99 1"},
    {"LoadTypeOfAFace", "  Type of border condition", 1, "7 3 1"},
    {"RadiationCourseOfAFace", "  Type of border condition", 1, "1 3 4"},
    {"CoolingSwitch", "  RWS fire curve; cooling down", 1, "5"},
    {"VirtualEdgeSwitch", "  Virtual edge plane", 1, "-1"},
    {"DirectTemperatureSwitch", "Direct temperature border condition", 1, "2"},
    {"BoltzmannSwitch", "Boltzmann radiation included", 1, "9"},
    {"OuterSurfacesSwitch", "   Showing outer surfaces only", 1, "2"},
};

void PrintTo(const Damage3D& d, std::ostream* os) { *os << d.name; }

class UnknownKind3DTest : public ::testing::TestWithParam<Damage3D> {
 protected:
  void SetUp() override { FreshModel(); }
};

TEST_P(UnknownKind3DTest, IsRefusedNamingTheLineAndTheValue) {
  const Damage3D& c = GetParam();
  auto lines = Lines(ReadFile(kBlock3D));
  const int at = static_cast<int>(std::find(lines.begin(), lines.end(), c.label) - lines.begin()) + c.offset;
  ASSERT_LT(at, static_cast<int>(lines.size()));
  lines[at] = c.value;
  RecordedMessages().clear();
  LoadProject3DFromText(JoinLines(lines));
  EXPECT_TRUE(Model().ReadFailed);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  const std::string& text = RecordedMessages()[0].text;
  EXPECT_NE(text.find("line " + std::to_string(at + 1) + " holds the value "), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Fields, UnknownKind3DTest, ::testing::ValuesIn(kDamages3D),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------- damaged coded fields, of every kind --

// What a damaged coded field holds instead of its value: no number, a number
// beyond the integer range, a number below or above every kind, nothing.
struct CodedDamage {
  const char* name;
  const char* value;
  bool outOfSet;  // a number that only the field's set of values rules out
};
const CodedDamage kCodedDamages[] = {
    {"NotANumber", "x1", false},      {"BeyondTheIntegerRange", "99999999999", false},
    {"MinusOne", "-1", true},         {"NinetyNine", "99", true},
    {"BlankLine", "", false},
};

// The message of a refused coded field names its line and what it holds.
std::string ExpectedPart(std::size_t line, const CodedDamage& d) {
  if (*d.value == '\0') return "line " + std::to_string(line) + " is empty, where one of the values ";
  return "line " + std::to_string(line) + " holds the value " + d.value + ",";
}

// Puts the damage in place of the token `token` of the line (the whole line
// for a blank line).
void Damage(std::string& line, int token, const CodedDamage& d) {
  if (*d.value == '\0') {
    line.clear();
    return;
  }
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    const std::size_t end = std::min(line.find(' ', start), line.size());
    tokens.push_back(line.substr(start, end - start));
    at = end;
  }
  ASSERT_LT(token, static_cast<int>(tokens.size())) << line;
  tokens[token] = d.value;
  line.clear();
  for (const auto& t : tokens) line += (line.empty() ? "" : " ") + t;
}

struct CodedField1D {
  const char* name;
  int (*line)(const ProblemModel& example, std::size_t lineCount);
};
const CodedField1D kCodedFields1D[] = {
    {"VirtualEdgeSwitch", [](const ProblemModel& m, std::size_t) { return SideStart(m, 0); }},
    {"LoadType", [](const ProblemModel& m, std::size_t) { return SideStart(m, 0) + 1; }},
    {"CourseKind", [](const ProblemModel& m, std::size_t) { return SideStart(m, 1) + 2; }},
    {"RadiationCourse", [](const ProblemModel& m, std::size_t) { return SideStart(m, 0) + 4; }},
    {"DirectTemperatureSwitch", [](const ProblemModel& m, std::size_t) { return SideStart(m, 1) - 2; }},
    {"ExplicitSwitch",
     [](const ProblemModel& m, std::size_t n) { return static_cast<int>(n) - 9 - CoolingLines(m); }},
    {"BackRadiationSwitch",
     [](const ProblemModel& m, std::size_t n) { return static_cast<int>(n) - 8 - CoolingLines(m); }},
    {"FlameRadiationSwitch",
     [](const ProblemModel& m, std::size_t n) { return static_cast<int>(n) - 7 - CoolingLines(m); }},
    {"CoolingSwitch", [](const ProblemModel& m, std::size_t n) { return static_cast<int>(n) - 3 - CoolingLines(m); }},
    {"TrainSwitch", [](const ProblemModel&, std::size_t n) { return static_cast<int>(n) - 1; }},
    {"SecondSineSwitch", [](const ProblemModel&, std::size_t n) { return static_cast<int>(n) + 1; }},
    {"CrankNicolsonSwitch", [](const ProblemModel&, std::size_t n) { return static_cast<int>(n) + 4; }},
};

struct CodedCase1D {
  CodedField1D field;
  CodedDamage damage;
};
void PrintTo(const CodedCase1D& c, std::ostream* os) { *os << c.field.name << " " << c.damage.name; }

std::vector<CodedCase1D> CodedCases1D() {
  std::vector<CodedCase1D> cases;
  for (const auto& f : kCodedFields1D)
    for (const auto& d : kCodedDamages) cases.push_back({f, d});
  return cases;
}

class DamagedCodedField1DTest : public ::testing::TestWithParam<CodedCase1D> {
 protected:
  void SetUp() override { FreshModel(); }
};

// Every damaged coded field of a 1D file is refused with a message naming
// its line and what it holds: also a token that is no number or lies beyond
// the integer range, and a blank line (whose next line's value is not taken
// for it).
TEST_P(DamagedCodedField1DTest, IsRefusedNamingTheLineAndTheValue) {
  const CodedCase1D& c = GetParam();
  LoadProject1D(kExample1D);
  ASSERT_FALSE(Model().ReadFailed);
  auto lines = Lines(Project1DText());
  const int at = c.field.line(Model(), OlderLayoutLines(lines));
  ASSERT_GE(at, 0);
  ASSERT_LT(at, static_cast<int>(lines.size()));
  Damage(lines[at], 0, c.damage);
  RecordedMessages().clear();
  LoadProject1DFromText(JoinLines(lines));
  EXPECT_TRUE(Model().ReadFailed);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  const std::string& text = RecordedMessages()[0].text;
  EXPECT_NE(text.find(ExpectedPart(at + 1, c.damage)), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Fields, DamagedCodedField1DTest, ::testing::ValuesIn(CodedCases1D()),
                         [](const auto& info) {
                           return std::string(info.param.field.name) + "_" + info.param.damage.name;
                         });

struct CodedField3D {
  const char* name;
  const char* label;  // the label line before the field's line (first match)
  int offset;         // lines after the label
  int token;          // the field's place on its line
  bool anyInteger;    // a view setting that takes any integer
  bool afterNumbers = false;  // numbers that are no coded field begin its line: a blank line is theirs
};
const CodedField3D kCodedFields3D[] = {
    {"NodeCategory", "  Mesh blocks total dimensions", 3, 0, false},
    {"CalculationMethod", "  Calculation method", 1, 0, false},
    {"BaseCategory", "&General base material category", 1, 0, false},
    {"CategoryOf8PointVolume", "   8Point material categories", 1, 0, false},
    {"CategoryOfCylinder", "   Cilinder material categories", 1, 0, false},
    {"CategoryOfLayerVolume", "   Layer volume coordinates", 1, 2, false, true},
    {"LayerDirection", "   Layer volume coordinates", 1, 3, false, true},
    {"LoadTypeOfAFace", "  Type of border condition", 1, 0, false},
    {"CourseKindOfAFace", "  Type of border condition", 1, 1, false},
    {"RadiationCourseOfAFace", "  Type of border condition", 1, 2, false},
    {"CoolingSwitch", "  RWS fire curve; cooling down", 1, 0, false},
    {"VirtualEdgeSwitch", "  Virtual edge plane", 1, 0, false},
    {"DirectTemperatureSwitch", "Direct temperature border condition", 1, 0, false},
    {"BoltzmannSwitch", "Boltzmann radiation included", 1, 0, false},
    {"PartialFaceSwitch", "Type border temperature conditions partly", 1, 0, false},
    {"RestOfTheFace", "Border temperature conditions partly", 5, 0, false},
    {"ShownCategorySwitch", "   Showing material categories", 1, 0, false},
    {"ShownPlane", "   Showing plane perpendicular to which axis", 1, 0, true},
    {"OuterSurfacesSwitch", "   Showing outer surfaces only", 1, 0, false},
    {"ShownLatticePlane", "   Showing plane in which lattice points", 1, 0, false},
};

struct CodedCase3D {
  CodedField3D field;
  CodedDamage damage;
};
void PrintTo(const CodedCase3D& c, std::ostream* os) { *os << c.field.name << " " << c.damage.name; }

std::vector<CodedCase3D> CodedCases3D() {
  std::vector<CodedCase3D> cases;
  for (const auto& f : kCodedFields3D)
    for (const auto& d : kCodedDamages)
      if (!(f.anyInteger && d.outOfSet) && !(f.afterNumbers && *d.value == '\0')) cases.push_back({f, d});
  return cases;
}

class DamagedCodedField3DTest : public ::testing::TestWithParam<CodedCase3D> {
 protected:
  void SetUp() override { FreshModel(); }
};

// The same for every coded field of a 3D file: the kinds and switches, the
// partial-face switch, the rest-of-face choice, the layer direction, the
// shown planes and every category number.
TEST_P(DamagedCodedField3DTest, IsRefusedNamingTheLineAndTheValue) {
  const CodedCase3D& c = GetParam();
  auto lines = Lines(ReadFile(kBlock3D));
  const auto label = std::find(lines.begin(), lines.end(), c.field.label);
  ASSERT_NE(label, lines.end()) << c.field.label;
  const int at = static_cast<int>(label - lines.begin()) + c.field.offset;
  ASSERT_LT(at, static_cast<int>(lines.size()));
  Damage(lines[at], c.field.token, c.damage);
  Model().OutputTimeCount = 7;  // the problem open before
  RecordedMessages().clear();
  LoadProject3DFromText(JoinLines(lines));
  EXPECT_TRUE(Model().ReadFailed);
  EXPECT_EQ(Model().OutputTimeCount, 7) << "the problem found is given back";
  ASSERT_EQ(RecordedMessages().size(), 1u);
  const std::string& text = RecordedMessages()[0].text;
  EXPECT_NE(text.find(ExpectedPart(at + 1, c.damage)), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Fields, DamagedCodedField3DTest, ::testing::ValuesIn(CodedCases3D()),
                         [](const auto& info) {
                           return std::string(info.param.field.name) + "_" + info.param.damage.name;
                         });

// A coded field that is the last of several values on its line.
struct LastField3D {
  const char* name;
  const char* label;  // the label line before the field's line (first match)
  int offset;         // lines after the label
  const char* known;  // the values the field may hold
};
void PrintTo(const LastField3D& f, std::ostream* os) { *os << f.name; }

class MissingLastValue3DTest : public ::testing::TestWithParam<LastField3D> {
 protected:
  void SetUp() override { FreshModel(); }
};

// A line that ends before its last value, a coded field, is refused naming
// that line; the next line's value is neither taken for it nor named.
TEST_P(MissingLastValue3DTest, IsRefusedNamingItsOwnLine) {
  const LastField3D& f = GetParam();
  auto lines = Lines(ReadFile(kBlock3D));
  const auto label = std::find(lines.begin(), lines.end(), f.label);
  ASSERT_NE(label, lines.end()) << f.label;
  const int at = static_cast<int>(label - lines.begin()) + f.offset;
  std::string& line = lines[at];
  const std::size_t last = line.find_last_not_of(' ');
  ASSERT_NE(last, std::string::npos);
  const std::size_t blank = line.rfind(' ', last);
  ASSERT_NE(blank, std::string::npos) << "a line of one value: " << line;
  line.erase(blank);
  Model().OutputTimeCount = 7;  // the problem open before
  RecordedMessages().clear();
  LoadProject3DFromText(JoinLines(lines));
  EXPECT_TRUE(Model().ReadFailed);
  EXPECT_EQ(Model().OutputTimeCount, 7);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Reading of the file went wrong: line " + std::to_string(at + 1) +
                                                     " ends before its last value, where one of the values " +
                                                     f.known + " must stand. The file is damaged and is not read."});
}

INSTANTIATE_TEST_SUITE_P(Fields, MissingLastValue3DTest,
                         ::testing::Values(LastField3D{"LayerDirection", "   Layer volume coordinates", 1, "0, 1, 2"},
                                           LastField3D{"RadiationCourseOfAFace", "  Type of border condition", 1,
                                                       "0, 1, 2, 3"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------- cut and damaged 3D files --

// The whole file's problem as the writer writes it back.
std::string WholeBlock() {
  FreshModel();
  LoadProject3D(kBlock3D);
  EXPECT_FALSE(Model().ReadFailed);
  return Project3DText();
}

// The ranges of lines of the block file by section: a section is named by
// its label and runs to the line before the next section label.
struct SectionLines {
  std::string label;
  int first, last;  // 0-based, inclusive
};

std::vector<SectionLines> SectionsOfBlock() {
  const auto lines = Lines(ReadFile(kBlock3D));
  std::vector<SectionLines> sections;
  for (int i = 1; i < static_cast<int>(lines.size()); ++i) {
    if (lines[i].empty() || lines[i][0] != '&' || lines[i] == "&End") continue;
    if (!sections.empty()) sections.back().last = i - 1;
    sections.push_back({lines[i], i, static_cast<int>(lines.size()) - 1});
  }
  return sections;
}

void PrintTo(const SectionLines& s, std::ostream* os) { *os << s.label << " (lines " << s.first + 1 << "-" << s.last + 1 << ")"; }

class CutBlockTest : public ::testing::TestWithParam<SectionLines> {};

// The file cut after every line of the section and in the middle of each:
// refused, or (after its last "&End") the whole problem.
TEST_P(CutBlockTest, ReadsAsTheWholeFileOrIsRefused) {
  const std::string whole = WholeBlock();
  const std::string text = ReadFile(kBlock3D);
  std::vector<std::size_t> starts{0};
  for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) starts.push_back(p + 2);
  const SectionLines& s = GetParam();
  int refused = 0, whole_reads = 0;
  for (int line = s.first; line <= s.last; ++line) {
    const std::size_t begin = starts[line];
    const std::size_t end = starts[line + 1];
    for (std::size_t cut : {begin + (end - begin) / 2, end - 1, end}) {
      FreshModel();
      LoadProject3DFromText(std::string_view(text).substr(0, cut));
      if (Model().ReadFailed) {
        ++refused;
        EXPECT_EQ(RecordedMessages().size(), 1u);
        continue;
      }
      ++whole_reads;
      EXPECT_EQ(Project3DText(), whole) << "cut at byte " << cut << " in line " << line + 1 << " read as another problem";
    }
  }
  // Only cuts after the very last "&End" can read whole.
  if (s.last + 1 < static_cast<int>(starts.size()) - 1) EXPECT_EQ(whole_reads, 0);
  EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Sections, CutBlockTest, ::testing::ValuesIn(SectionsOfBlock()),
                         [](const auto& info) { return NameOf(info.param.label); });

TEST(CutBlock, CutRightAfterTheBorderLabelIsAPrematureEnd) {
  auto lines = Lines(ReadFile(kBlock3D));
  const auto border = std::find(lines.begin(), lines.end(), "&Border temperature conditions");
  FreshModel();
  LoadProject3DFromText(JoinLines({lines.begin(), border + 1}));
  EXPECT_TRUE(Model().ReadFailed);
  const std::size_t last = border - lines.begin() + 1;
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                "Reading of the file went wrong: the file ends after line " + std::to_string(last) +
                                ", inside its part \"&Border temperature conditions\", before the line \"&End\" "
                                "that closes that part (the file has been cut off). The file is damaged and is not "
                                "read."});
}

// Every label line of the section with one character damaged: the damaged
// file is refused or reads exactly as the whole one (labels the reader
// passes over unread, such as "Plane no.").
class DamagedLabelTest : public ::testing::TestWithParam<SectionLines> {};

TEST_P(DamagedLabelTest, ReadsAsTheWholeFileOrIsRefused) {
  const std::string whole = WholeBlock();
  const auto lines = Lines(ReadFile(kBlock3D));
  const SectionLines& s = GetParam();
  int labels = 0;
  for (int line = s.first; line <= s.last; ++line) {
    const std::string_view t = TrimBlanks(lines[line]);
    if (t.empty() || !(t[0] == '&' || std::isalpha(static_cast<unsigned char>(t[0])))) continue;
    ++labels;
    for (std::size_t at : {t.size() / 2, t.size() - 1}) {
      auto damaged = lines;
      const std::size_t col = lines[line].find(t) + at;
      damaged[line][col] = damaged[line][col] == 'x' ? 'y' : 'x';
      FreshModel();
      LoadProject3DFromText(JoinLines(damaged));
      if (Model().ReadFailed) {
        EXPECT_EQ(RecordedMessages().size(), 1u);
        continue;
      }
      EXPECT_EQ(Project3DText(), whole) << "label \"" << damaged[line] << "\" in line " << line + 1
                                        << " read as another problem";
    }
  }
  EXPECT_GT(labels, 0);
}

INSTANTIATE_TEST_SUITE_P(Sections, DamagedLabelTest, ::testing::ValuesIn(SectionsOfBlock()),
                         [](const auto& info) { return NameOf(info.param.label); });

// The message says which group was not found: a section, a group of a
// section, a group of a face (the last two where the writer puts them, with
// the line that stands there).
TEST(DamagedLabel, TheMessageNamesTheGroupNotFound) {
  const auto lines = Lines(ReadFile(kBlock3D));
  const struct {
    const char* label;
    int occurrence;  // 0 the first
    const char* said;
  } cases[] = {
      {"&Material properties", 0, "the group \"&Material properties\" was not found"},
      {"  Mesh blocks Y-direction", 0,
       "line 10 holds \"Mesh blocks Y-directio#\", where the label of the group \"Mesh blocks Y-direction\" must "
       "stand"},
      {"   Specific mass", 0, "the group \"Specific mass\" was not found"},
      {"  Air temperature  Transition coefficient", 2,
       "holds \"Air temperature  Transition coefficien#\", where the label of the group \"Air temperature  "
       "Transition coefficient\" of plane no. 2 must stand"},
  };
  for (const auto& c : cases) {
    auto damaged = lines;
    int seen = 0;
    for (auto& l : damaged)
      if (l == c.label && seen++ == c.occurrence) l.back() = '#';
    FreshModel();
    LoadProject3DFromText(JoinLines(damaged));
    EXPECT_TRUE(Model().ReadFailed) << c.label;
    ASSERT_EQ(RecordedMessages().size(), 1u) << c.label;
    EXPECT_NE(RecordedMessages()[0].text.find(c.said), std::string::npos) << RecordedMessages()[0].text;
  }
}

}  // namespace
}  // namespace kalorvisto
