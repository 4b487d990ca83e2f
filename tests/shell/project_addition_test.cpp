// What follows the records older versions read: the 1D file's "&Further
// input" after its last record, the 3D file's last section "&Further border
// temperature conditions". Nothing there, or the section whole, reads; a
// label cut short or changed, a section cut inside and anything after it
// are a damaged file, refused with the problem open before kept. Before,
// such a label was passed over without a word and its values were a fresh
// session's: a 90-minute modified-hydrocarbon face burnt for 120 minutes,
// the example ran implicit instead of Crank-Nicolson.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "project_test_support.h"
#include "shell/model.h"
#include "shell/project1d.h"
#include "shell/project3d.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;

const char* const kLabel1D = "&Further input";
const char* const kLabel3D = "&Further border temperature conditions";

// The shipped example as it is: Crank-Nicolson, which only its addition
// holds.
std::string Example1D() { return ReadFile(kSource + "/resources/examples/Example.Kalorvisto"); }

// A block whose addition holds values other than a fresh session's: a
// 90-minute modified-hydrocarbon face, the second sine, a train tunnel.
std::string Block3D() {
  FreshModel();
  LoadProject3D(kSource + "/fuzz/corpus/fuzz_project3d/small_block.Kalorvisto3D");
  EXPECT_FALSE(Model().ReadFailed);
  ProblemModel& m = Model();
  m.BoundaryConditions[0].TEMPVERLOOP = kCourseModifiedHydrocarbon;
  m.BoundaryConditions[0].DuurGemodificeerdeKromme = 90;
  m.DoubleSine = true;
  m.RabtZtvTimes.Train[3] = true;
  return Project3DText();
}

const std::string& Whole(bool is3D) {
  static const std::string whole1D = Example1D(), whole3D = Block3D();
  return is3D ? whole3D : whole1D;
}
const char* LabelOf(bool is3D) { return is3D ? kLabel3D : kLabel1D; }

// Where the addition's label starts in the whole text.
std::size_t LabelAt(bool is3D) {
  const std::size_t at = Whole(is3D).find(std::string("\r\n") + LabelOf(is3D) + "\r\n");
  EXPECT_NE(at, std::string::npos);
  return at + 2;
}

void Read(bool is3D, const std::string& text) {
  if (is3D) LoadProject3DFromText(text);
  else LoadProject1DFromText(text);
}
std::string TextOf(bool is3D) { return is3D ? Project3DText() : Project1DText(); }

// ------------------------------------------------------------- refused --

struct AdditionDamage {
  const char* name;
  // The damaged text, made of the whole one and the size of its label.
  std::string (*damage)(const std::string& whole, std::size_t labelAt, std::size_t labelSize);
  // The line the message names: the label's (0), the one after the
  // section (1); -1 for a damage inside the section, a premature end.
  int named;
};
void PrintTo(const AdditionDamage& d, std::ostream* os) { *os << d.name; }

std::string Cut(const std::string& whole, std::size_t end) { return whole.substr(0, end); }
std::string WithCharacter(std::string text, std::size_t at, char c) {
  text[at] = c;
  return text;
}

const AdditionDamage kDamages[] = {
    {"CutAfterTheAmpersand", [](const std::string& w, std::size_t at, std::size_t) { return Cut(w, at + 1); }, 0},
    {"CutEightBytesIn", [](const std::string& w, std::size_t at, std::size_t) { return Cut(w, at + 8); }, 0},
    {"CutBeforeTheLabelsLastLetter",
     [](const std::string& w, std::size_t at, std::size_t n) { return Cut(w, at + n - 1); }, 0},
    {"CutTwentyBytesIn", [](const std::string& w, std::size_t at, std::size_t) { return Cut(w, at + 20); }, -1},
    {"CutBetweenTheLabelsLineEnds",
     [](const std::string& w, std::size_t at, std::size_t n) { return Cut(w, at + n + 1); }, -1},
    {"CutRightAfterTheLabel", [](const std::string& w, std::size_t at, std::size_t n) { return Cut(w, at + n + 2); },
     -1},
    {"CutInTheMiddleOfTheSection",
     [](const std::string& w, std::size_t at, std::size_t) { return Cut(w, at + (w.size() - at) / 2); }, -1},
    {"CutBeforeTheSectionsEnd",
     [](const std::string& w, std::size_t, std::size_t) { return Cut(w, w.size() - 6); }, -1},
    {"CutInsideTheSectionsEnd",
     [](const std::string& w, std::size_t, std::size_t) { return Cut(w, w.size() - 3); }, -1},
    {"ACapitalLetter",
     [](const std::string& w, std::size_t at, std::size_t) { return WithCharacter(w, w.find(' ', at) + 1, 'I'); }, 0},
    {"ALetterChanged",
     [](const std::string& w, std::size_t at, std::size_t n) { return WithCharacter(w, at + n / 2, 'x'); }, 0},
    {"TheLastLetterChanged",
     [](const std::string& w, std::size_t at, std::size_t n) { return WithCharacter(w, at + n - 1, 'z'); }, 0},
    {"TheAmpersandLost", [](const std::string& w, std::size_t at, std::size_t) { return WithCharacter(w, at, ' '); },
     0},
    {"ALaterSectionInstead",
     [](const std::string& w, std::size_t at, std::size_t n) {
       return w.substr(0, at) + "&A section of a later version" + w.substr(at + n);
     },
     0},
    {"TheSectionsEndChanged",
     [](const std::string& w, std::size_t, std::size_t) { return WithCharacter(w, w.size() - 3, 'f'); }, -1},
    {"ALineAfterTheSection", [](const std::string& w, std::size_t, std::size_t) { return w + "x\r\n"; }, 1},
    {"TheSectionTwice",
     [](const std::string& w, std::size_t at, std::size_t) { return w + w.substr(at); }, 1},
};

struct DamageCase {
  bool is3D;
  AdditionDamage damage;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << (c.is3D ? "3D " : "1D ") << c.damage.name; }

std::vector<DamageCase> DamageCases() {
  std::vector<DamageCase> cases;
  for (const bool is3D : {false, true})
    for (const auto& d : kDamages) cases.push_back({is3D, d});
  return cases;
}

class DamagedAdditionTest : public ::testing::TestWithParam<DamageCase> {};

// Each damage is refused with one message, the line named where a line is
// at fault, and the problem found before the read stays.
TEST_P(DamagedAdditionTest, IsRefusedKeepingTheProblemBefore) {
  const DamageCase& c = GetParam();
  const std::string& whole = Whole(c.is3D);
  const std::size_t at = LabelAt(c.is3D);
  const std::string damaged = c.damage.damage(whole, at, std::string(LabelOf(c.is3D)).size());
  ASSERT_NE(damaged, whole);
  FreshModel();
  Model().Is3D = c.is3D;
  NewProblem();
  Model().OutputTimeCount = 7;  // the problem open before
  Model().OutputTimes[7] = 77;
  Read(c.is3D, damaged);
  EXPECT_TRUE(Model().ReadFailed);
  EXPECT_EQ(Model().OutputTimeCount, 7) << "the problem found is given back";
  EXPECT_EQ(Model().OutputTimes[7], 77);
  ASSERT_EQ(MessageTexts().size(), 1u);
  const std::string text = MessageTexts()[0];
  if (c.damage.named < 0) return;
  // The line: the label's, or the first after the section's end.
  const std::size_t from = c.damage.named == 0 ? at : whole.size();
  const std::size_t line = std::count(damaged.begin(), damaged.begin() + from, '\n') + 1;
  const std::string said = c.damage.named == 0 ? "\", where only the label \"" + std::string(LabelOf(c.is3D)) +
                                                     "\" or the end of the file may stand"
                                               : "\" after the last part of the file, where only the end of the "
                                                 "file may stand";
  EXPECT_NE(text.find("Reading of the file went wrong: line " + std::to_string(line) + " holds \""), std::string::npos)
      << text;
  EXPECT_NE(text.find(said), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedAdditionTest, ::testing::ValuesIn(DamageCases()),
                         [](const auto& info) {
                           return std::string(info.param.is3D ? "ThreeD_" : "OneD_") + info.param.damage.name;
                         });

// The message shows the line found in the file's own characters.
TEST(DamagedAddition, TheMessageShowsTheLineFound) {
  for (const bool is3D : {false, true}) {
    const std::string& whole = Whole(is3D);
    const std::size_t at = LabelAt(is3D);
    FreshModel();
    Read(is3D, whole.substr(0, at) + "&Further Input\r\n");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  "Reading of the file went wrong: line " +
                                  std::to_string(std::count(whole.begin(), whole.begin() + at, '\n') + 1) +
                                  " holds \"&Further Input\", where only the label \"" + LabelOf(is3D) +
                                  "\" or the end of the file may stand (the label is damaged or the file was cut "
                                  "off in it). The file is damaged and is not read."});
  }
}

// -------------------------------------------------------------- reads --

struct Variant {
  const char* name;
  bool older;  // the layout of older versions: the text before the addition
  std::string (*make)(const std::string& text);
};
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
  return text;
}

const Variant kVariants[] = {
    {"AsWritten", false, [](const std::string& t) { return t; }},
    {"WithABlankLineAfter", false, [](const std::string& t) { return t + "\r\n"; }},
    {"WithBlankLinesAndBlanksAfter", false, [](const std::string& t) { return t + "  \r\n\t\r\n\r\n "; }},
    {"WithoutItsLastLineEnd", false, [](const std::string& t) { return t.substr(0, t.size() - 2); }},
    {"WithLineFeedsOnly", false, [](const std::string& t) { return Replaced(t, "\r\n", "\n"); }},
    {"WithCarriageReturnsOnly", false, [](const std::string& t) { return Replaced(t, "\r\n", "\r"); }},
    {"WithAnEndOfFileCharacter", false, [](const std::string& t) { return t + "\x1A"; }},
    {"WithBlankLinesBeforeTheLabel", false,
     [](const std::string& t) {
       const std::size_t at = t.rfind("\r\n&Further");
       return t.substr(0, at) + "\r\n\r\n \r\n" + t.substr(at);
     }},
    {"WithBlanksAroundTheLabel", false,
     [](const std::string& t) {
       const std::size_t at = t.rfind("\r\n&Further") + 2;
       const std::size_t end = t.find("\r\n", at);
       return t.substr(0, at) + "  " + t.substr(at, end - at) + "\t " + t.substr(end);
     }},
    {"OlderLayout", true, [](const std::string& t) { return t; }},
    {"OlderLayoutWithBlankLines", true, [](const std::string& t) { return t + "\r\n\r\n"; }},
    {"OlderLayoutWithoutItsLastLineEnd", true, [](const std::string& t) { return t.substr(0, t.size() - 2); }},
    {"OlderLayoutWithLineFeedsOnly", true, [](const std::string& t) { return Replaced(t, "\r\n", "\n"); }},
};

struct VariantCase {
  bool is3D;
  Variant variant;
};
void PrintTo(const VariantCase& c, std::ostream* os) { *os << (c.is3D ? "3D " : "1D ") << c.variant.name; }

std::vector<VariantCase> VariantCases() {
  std::vector<VariantCase> cases;
  for (const bool is3D : {false, true})
    for (const auto& v : kVariants) cases.push_back({is3D, v});
  return cases;
}

class AdditionReadsTest : public ::testing::TestWithParam<VariantCase> {};

// The whole file with other line ends or blank lines, and the file an
// older version wrote (none of the addition) in the same ways, read as the
// file itself: without a word, but for a 1D file of older layouts, which
// says that it holds none of the input that follows them (the example cut
// there read silently as an implicit problem) and keeps all it holds.
TEST_P(AdditionReadsTest, AsTheFileItself) {
  const VariantCase& c = GetParam();
  const std::string& whole = Whole(c.is3D);
  const std::string file = c.variant.older ? whole.substr(0, LabelAt(c.is3D)) : whole;
  const std::vector<std::string> word =
      c.variant.older && !c.is3D ? std::vector<std::string>{kNoFurtherInputWord} : std::vector<std::string>{};
  FreshModel();
  Read(c.is3D, file);
  ASSERT_FALSE(Model().ReadFailed);
  const std::string expected = TextOf(c.is3D);
  if (!c.variant.older) {
    EXPECT_EQ(expected, whole);
  } else {
    EXPECT_EQ(expected.substr(0, file.size()), file) << "all the file holds";
    if (c.is3D) EXPECT_EQ(Model().BoundaryConditions[0].DuurGemodificeerdeKromme, 120) << "a fresh session's";
    else EXPECT_FALSE(Model().CrankNicolson1D) << "a fresh session's";
  }
  FreshModel();
  Read(c.is3D, c.variant.make(file));
  EXPECT_FALSE(Model().ReadFailed);
  EXPECT_EQ(MessageTexts(), word);
  if (!word.empty() && !RecordedMessages().empty()) EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Information);
  EXPECT_EQ(TextOf(c.is3D), expected);
}

INSTANTIATE_TEST_SUITE_P(Variants, AdditionReadsTest, ::testing::ValuesIn(VariantCases()),
                         [](const auto& info) {
                           return std::string(info.param.is3D ? "ThreeD_" : "OneD_") + info.param.variant.name;
                         });

}  // namespace
}  // namespace kalorvisto
