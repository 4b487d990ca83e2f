// Project files with one character of a number damaged, and files cut at
// every byte. A blank or a line end in place of a character of a number read
// as other values (the rest of a line shifted by one value, "240" as 2.4), and
// so did a digit in place of a number's sign; a cut file said only that the
// read went wrong. Each such file is refused naming a line, or reads exactly
// as the whole file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "project_test_support.h"
#include "shell/model.h"
#include "shell/project1d.h"
#include "shell/project3d.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;

const std::string kDefault1D = kSource + "/tests/shell/data/default_startup.Kalorvisto";

std::string TextOf(bool is3D) { return is3D ? Project3DText() : Project1DText(); }
void ReadText(bool is3D, const std::string& text) {
  if (is3D) LoadProject3DFromText(text);
  else LoadProject1DFromText(text);
}

// The file as this version writes it after reading it: the whole problem.
std::string Whole(bool is3D, const std::string& file) {
  FreshModel();
  if (is3D) LoadProject3D(file);
  else LoadProject1D(file);
  EXPECT_FALSE(Model().ReadFailed) << file;
  return TextOf(is3D);
}

// The bytes of a 3D text from its second face to the part after the faces:
// each face is read as the first one is, so that one face's damage stands
// for all (and the sweep takes half the time).
struct Range {
  std::size_t from = 0, to = 0;
  bool Holds(std::size_t i) const { return i >= from && i < to; }
};
Range OtherFaces(bool is3D, const std::string& text) {
  if (!is3D) return {};
  const std::size_t first = text.find("\r\nPlane no.\r\n");
  return {text.find("\r\nPlane no.\r\n", first + 1), text.find("\r\nType border temperature conditions partly")};
}

bool IsNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'E' || c == '+' || c == '-'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Whether the sign of a number as the writer writes it stands at `at` (a
// blank or "-", one digit, the point, 14 digits and "E").
bool IsSignOfWrittenNumber(const std::string& text, std::size_t at) {
  return at + 17 < text.size() && (text[at] == ' ' || text[at] == '-') && IsDigit(text[at + 1]) &&
         text[at + 2] == '.' && text[at + 17] == 'E';
}

// How a damaged text read: refused naming a line, read as the whole file,
// read with its step count brought into range (which the read tells, naming
// the line), or none of these (what the test finds wrong).
struct Outcome {
  int refusedNamingALine = 0;
  int readAsTheWhole = 0;
  int stepCountTold = 0;
  std::vector<std::string> wrong;
};

void Judge(bool is3D, const std::string& damaged, const std::string& whole, const std::string& what, Outcome& o) {
  FreshModel();
  ReadText(is3D, damaged);
  if (Model().ReadFailed) {
    const auto texts = MessageTexts();
    if (texts.size() == 1 && texts[0].find("line ") != std::string::npos) ++o.refusedNamingALine;
    else o.wrong.push_back(what + ": refused with \"" + (texts.empty() ? "" : texts.back()) + "\"");
    return;
  }
  const auto texts = MessageTexts();
  if (TextOf(is3D) == whole) ++o.readAsTheWhole;
  else if (Model().ProblemModified && texts.size() == 1 && texts[0].find("holds the step count") != std::string::npos)
    ++o.stepCountTold;
  else o.wrong.push_back(what + ": read as other values");
}

struct DamageCase {
  const char* name;
  bool is3D;
  std::string file;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class NumberDamageTest : public ::testing::TestWithParam<DamageCase> {};

// Every character of every number of the file, in turn a blank, a CR and
// an LF, and the sign of every number a digit (which read "-2.0E+0003" as
// "52.0E+0003" without a word).
TEST_P(NumberDamageTest, IsRefusedNamingALineOrReadsAsTheWhole) {
  const DamageCase& c = GetParam();
  const std::string whole = Whole(c.is3D, c.file);
  Outcome o;
  const Range skipped = OtherFaces(c.is3D, whole);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    const bool signOfNumber = IsSignOfWrittenNumber(whole, i);
    if (!(IsNumberCharacter(whole[i]) || signOfNumber) || skipped.Holds(i)) continue;
    // A character of a label or of a text line is no number's; a line of
    // numbers may end in a water flag.
    const std::size_t begin = whole.rfind('\n', i) + 1;
    std::string_view line(whole.data() + begin, whole.find('\r', i) - begin);
    const std::string_view numbers = line.ends_with(" J") || line.ends_with(" N") ? line.substr(0, line.size() - 2) : line;
    if (i >= begin + numbers.size() || numbers.find_first_not_of(" 0123456789.E+-") != std::string_view::npos) continue;
    // A blank in place of the sign of a number, or of the last digit of an
    // integer of several, leaves a number as the writer writes it: no reader
    // can tell.
    const std::size_t from = i - begin;
    const std::size_t tokenBegin = numbers.rfind(' ', from) == std::string_view::npos ? 0 : numbers.rfind(' ', from) + 1;
    const std::size_t tokenEnd = std::min(numbers.find(' ', from), numbers.size());
    const std::string_view token = numbers.substr(tokenBegin, tokenEnd - tokenBegin);
    const bool sign = from == tokenBegin && token[0] == '-';
    const bool lastDigitOfInteger =
        token.find_first_of(".E") == std::string_view::npos && token.size() > 1 && from + 1 == tokenEnd;
    for (const char by : {' ', '\r', '\n', '5'}) {
      // The digit in place of a sign only, the others in place of a number's
      // characters.
      if (by == '5' ? !signOfNumber : !IsNumberCharacter(whole[i])) continue;
      if (by == ' ' && (sign || lastDigitOfInteger)) continue;
      std::string damaged = whole;
      damaged[i] = by;
      Judge(c.is3D, damaged, whole,
            "byte " + std::to_string(i - begin) + " of \"" + std::string(line) + "\" as " + std::to_string(int(by)), o);
    }
  }
  EXPECT_GT(o.refusedNamingALine, 0);
  const auto readAsOther = std::count_if(o.wrong.begin(), o.wrong.end(),
                                         [](const std::string& w) { return w.ends_with("read as other values"); });
  EXPECT_TRUE(o.wrong.empty()) << o.wrong.size() << " of " << o.wrong.size() + o.refusedNamingALine + o.readAsTheWhole + o.stepCountTold
                               << " damaged files (" << readAsOther << " read as other values), the first: "
                               << o.wrong.front();
  for (std::size_t k = 0; k < o.wrong.size() && k < 40; ++k) std::printf("%s\n", o.wrong[k].c_str());
}

// Every cut of the file: refused naming the line it ends after (or the line
// a cut value stands in), or, cut where the layout of older versions ends,
// read as such a file (which says so).
TEST_P(NumberDamageTest, ACutAtAnyByteIsRefusedNamingALine) {
  const DamageCase& c = GetParam();
  const std::string whole = Whole(c.is3D, c.file);
  int refused = 0, read = 0;
  std::vector<std::string> wrong;
  const Range skipped = OtherFaces(c.is3D, whole);
  for (std::size_t n = 1; n < whole.size(); ++n) {
    if (skipped.Holds(n)) continue;
    FreshModel();
    ReadText(c.is3D, whole.substr(0, n));
    if (!Model().ReadFailed) {
      ++read;
      continue;
    }
    const auto texts = MessageTexts();
    if (texts.size() == 1 && texts[0].find("line ") != std::string::npos) ++refused;
    else wrong.push_back("cut after " + std::to_string(n) + " bytes: \"" + (texts.empty() ? "" : texts.back()) + "\"");
  }
  EXPECT_GT(refused, 0);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << wrong.size() + refused << " refused cut files, the first: "
                             << wrong.front();
}

INSTANTIATE_TEST_SUITE_P(Files, NumberDamageTest,
                         ::testing::Values(DamageCase{"Default1D", false, kDefault1D},
                                           DamageCase{"Example1D", false, kExample1D},
                                           DamageCase{"Block3D", true, kBlock3D}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto
