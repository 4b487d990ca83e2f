#include "shell/number_text.h"

#include <gtest/gtest.h>
#include "case_name.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings.h"

using namespace kalorvisto;

namespace {

// Fresh number text with a given separator in force and a given format.
class NumberTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetNumberText();
    ResetInMemorySettings();
  }
  void TearDown() override {
    ResetNumberText();
    ResetInMemorySettings();
  }
  static void Use(char separator, int format, bool alignLeft = true) {
    NumberFormatSettings().DecimalSeparatorChoice = separator == ',' ? 2 : 1;
    NumberFormatSettings().OutputFormat = format;
    NumberFormatSettings().AlignLeft = alignLeft;
    ApplyNumberFormatSettings();
  }
};

struct ParseCase {
  char separator;
  const char* text;
  double expected;
};

class TextToNumberCases : public NumberTextTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(TextToNumberCases, GivesTheValueOrZero) {
  Use(GetParam().separator, 0);
  EXPECT_DOUBLE_EQ(TextToNumber(GetParam().text), GetParam().expected) << "'" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(Table, TextToNumberCases, ::testing::Values(
    // Either separator is taken, only the first foreign one is changed.
    ParseCase{'.', "1,5", 1.5}, ParseCase{'.', "1.5", 1.5}, ParseCase{'.', "1,234.5", 0},
    ParseCase{'.', "1,2,3", 0}, ParseCase{',', "1.5", 1.5}, ParseCase{',', "2,25", 2.25},
    ParseCase{',', "1.234,5", 0},
    // Blanks and control characters at the ends, signs and exponents.
    ParseCase{'.', "  -2.5E3 ", -2500}, ParseCase{'.', "\t+7\r\n", 7}, ParseCase{'.', "1.5E+0002", 150},
    ParseCase{'.', "2e-3", 0.002}, ParseCase{'.', ".5", 0.5}, ParseCase{'.', "5.", 5},
    ParseCase{',', "-3,5e1", -35},
    // The tiny-value rule: below 1e-28 is zero, 1e-28 itself stays.
    ParseCase{'.', "1e-30", 0}, ParseCase{'.', "-1e-29", 0}, ParseCase{'.', "1e-28", 1e-28},
    ParseCase{'.', "1e-400", 0},
    // Junk gives zero, never an error.
    ParseCase{'.', "-", 0}, ParseCase{'.', "+", 0}, ParseCase{'.', "", 0}, ParseCase{'.', "   ", 0},
    ParseCase{'.', "12a", 0}, ParseCase{'.', "#", 0}, ParseCase{'.', "E", 0}, ParseCase{'.', "1E", 0},
    ParseCase{'.', "1.2.3", 0}, ParseCase{'.', "1 000", 0}, ParseCase{'.', "--1", 0}, ParseCase{'.', "1e5e2", 0},
    ParseCase{'.', "1e999", 0}, ParseCase{'.', "inf", 0}, ParseCase{'.', "nan", 0},
    ParseCase{'.', "\xE2\x88\x92" "5", 0}),  // a typographic minus
    [](const auto& info) {
      return std::string(info.param.separator == ',' ? "WithComma_" : "WithPoint_") + TextCaseName(info.param.text);
    });

// Both separators stay allowed whichever is chosen, since the reading takes
// either as the decimal separator: dropping the other one while typing would
// make 0.05 typed with the comma chosen read as 5.
TEST_F(NumberTextTest, NumberCharsKeepBothSeparatorsWhicheverIsChosen) {
  EXPECT_EQ(NumberChars(), " +,-.0123456789Ee");  // start value
  Use(',', 0);
  EXPECT_EQ(NumberChars(), " +,-.0123456789Ee");
  TextToNumber("12a");  // a failed conversion sets the characters too
  EXPECT_EQ(NumberChars(), " #+,-.0123456789Ee");
  Use('.', 0);
  EXPECT_EQ(NumberChars(), " +,-.0123456789Ee");
  TextToNumber("1");
  EXPECT_EQ(NumberChars(), " #+,-.0123456789Ee");
}

// What a number field keeps of a typed text, and the value read from it,
// with either separator chosen: the other separator is the decimal
// separator too, never dropped so that the number grows by a factor.
struct TypedCase {
  char separator;
  const char* typed;
  const char* kept;
  double value;
};

class TypedNumberCases : public NumberTextTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedNumberCases, KeepsEitherSeparatorAndReadsTheNumberTyped) {
  const TypedCase& c = GetParam();
  Use(c.separator, 0);
  std::string s = c.typed;
  StripToNumberChars(s);
  EXPECT_EQ(s, c.kept);
  EXPECT_DOUBLE_EQ(TextToNumber(s), c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, TypedNumberCases, ::testing::Values(
    TypedCase{',', "0.05", "0.05", 0.05}, TypedCase{',', "0,05", "0,05", 0.05},
    TypedCase{'.', "0,04", "0,04", 0.04}, TypedCase{'.', "0.04", "0.04", 0.04},
    TypedCase{',', "2.5E-2", "2.5E-2", 0.025}, TypedCase{'.', "-1,5e3", "-1,5e3", -1500},
    TypedCase{',', "0.0a5", "0.05", 0.05}),
    [](const auto& info) {
      return std::string(info.param.separator == ',' ? "WithComma_" : "WithPoint_") + TextCaseName(info.param.typed);
    });

// A text whose separator other than the chosen one may group thousands,
// and what it reads as: grouped, and as the plain decimal number where it
// is one. Every other text reads one way only.
struct ThousandsCase {
  char separator;
  const char* text;
  bool groups;
  double grouped;
  double decimal;  // NAN: no plain reading
};

class ThousandsCases : public NumberTextTest, public ::testing::WithParamInterface<ThousandsCase> {};

TEST_P(ThousandsCases, TellTheTextsThatMayGroupThousands) {
  const ThousandsCase& c = GetParam();
  Use(c.separator, 0);
  const std::optional<ThousandsReadings> r = ReadingsWithThousands(c.text);
  ASSERT_EQ(r.has_value(), c.groups);
  if (!r) return;
  EXPECT_DOUBLE_EQ(r->grouped, c.grouped);
  ASSERT_EQ(r->decimal.has_value(), !std::isnan(c.decimal));
  if (r->decimal) {
    EXPECT_DOUBLE_EQ(*r->decimal, c.decimal);
    EXPECT_DOUBLE_EQ(*r->decimal, TextToNumber(c.text));  // the reading TextToNumber takes
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ThousandsCases, ::testing::Values(
    // The other separator before exactly three digits, after one to three
    // leading ones: two readings; more groups, or a decimal part after the
    // chosen separator, read as a number only grouped.
    ThousandsCase{',', "2.400", true, 2400, 2.4}, ThousandsCase{'.', "1,000", true, 1000, 1.0},
    ThousandsCase{',', " -12.500 ", true, -12500, -12.5}, ThousandsCase{',', "+999.999", true, 999999, 999.999},
    ThousandsCase{',', "12.345.678", true, 12345678, NAN}, ThousandsCase{',', "1.000,5", true, 1000.5, NAN},
    ThousandsCase{'.', "1,000.25", true, 1000.25, NAN},
    // One reading only: a leading 0, the chosen separator, no group of
    // exactly three digits, four leading digits, an exponent, a second
    // separator that groups nothing.
    ThousandsCase{',', "0.400", false, 0, 0}, ThousandsCase{'.', "0,040", false, 0, 0},
    ThousandsCase{',', "0.05", false, 0, 0}, ThousandsCase{'.', "0,04", false, 0, 0},
    ThousandsCase{',', "2,400", false, 0, 0}, ThousandsCase{'.', "2.400", false, 0, 0},
    ThousandsCase{',', "2.40", false, 0, 0}, ThousandsCase{',', "2.4000", false, 0, 0},
    ThousandsCase{',', "1234.567", false, 0, 0}, ThousandsCase{',', "2.400E3", false, 0, 0},
    ThousandsCase{',', ".400", false, 0, 0}, ThousandsCase{',', "1.2.3", false, 0, 0},
    ThousandsCase{',', "1.000.00", false, 0, 0}, ThousandsCase{',', "1.000a", false, 0, 0},
    ThousandsCase{',', "", false, 0, 0}, ThousandsCase{',', "-", false, 0, 0}),
    [](const auto& info) {
      return std::string(info.param.separator == ',' ? "WithComma_" : "WithPoint_") + TextCaseName(info.param.text);
    });

struct FormatCase {
  char separator;
  int format;  // 0 exponent, 1 fixed, 2 general
  bool alignLeft;
  double x;
  int code;  // width code = width
  int decimals;
  const char* expected;
};

class FormatNumberCases : public NumberTextTest, public ::testing::WithParamInterface<FormatCase> {};

// A format case is told by what goes in: the value, its width code and
// decimals, the separator and the alignment.
std::string FormatCaseName(const ::testing::TestParamInfo<FormatCase>& info) {
  const FormatCase& c = info.param;
  char value[40];
  std::snprintf(value, sizeof value, "%.9g", c.x);
  return TextCaseName(value) + "_width" + std::to_string(c.code) + "_decimals" + std::to_string(c.decimals) +
         (c.separator == ',' ? "_comma" : "") + (c.alignLeft ? "" : "_right");
}

TEST_P(FormatNumberCases, WritesTheText) {
  const FormatCase& c = GetParam();
  Use(c.separator, c.format, c.alignLeft);
  EXPECT_EQ(FormatNumber(c.x, c.code, c.code, c.decimals), c.expected)
      << "x=" << c.x << " code=" << c.code << " format=" << c.format;
}

INSTANTIATE_TEST_SUITE_P(Exponent, FormatNumberCases, ::testing::Values(
    FormatCase{'.', 0, true, 1234.5, 8, 3, " 1.23E+3"},
    FormatCase{'.', 0, true, 1.5e-12, 8, 3, " 1.50E-12"},
    FormatCase{'.', 0, true, -0.000123, 9, 3, "-1.23E-04"},
    FormatCase{'.', 0, true, 3.14159, 6, 3, " 3.1E+00"},
    FormatCase{'.', 0, true, 3.14159, 4, 3, " 3.1E+00"},
    FormatCase{'.', 0, true, 25, 10, 3, " 2.500E+01"},
    FormatCase{'.', 0, true, 123456.789, 11, 3, " 1.2346E+05"},
    FormatCase{'.', 0, true, -123456.789, 12, 3, "-1.23457E+05"},
    FormatCase{'.', 0, true, 2.0 / 3.0, 13, 3, " 6.666667E-01"},
    FormatCase{'.', 0, true, 1e150, 9, 3, " 1.00E+150"},
    // Rounding carries into the exponent; halves go up.
    FormatCase{'.', 0, true, 9.96, 6, 3, " 1.0E+01"},
    FormatCase{'.', 0, true, 9.999, 8, 3, " 1.00E+1"},
    FormatCase{'.', 0, true, 0.125, 8, 3, " 1.25E-1"},
    FormatCase{'.', 0, true, 1.25, 5, 3, " 1.3E+00"},
    FormatCase{',', 0, true, 1234.5, 8, 3, " 1,23E+3"},
    FormatCase{',', 0, true, -0.000123, 9, 3, "-1,23E-04"},
    // Zero has its own texts (code 8 with two exponent digits).
    FormatCase{'.', 0, true, 0, 8, 3, " 0.00E+00"},
    FormatCase{'.', 0, true, 0, 10, 3, " 0.000E+00"},
    FormatCase{'.', 0, true, 0, 4, 3, " 0.0E+00"},
    FormatCase{'.', 0, true, 0, 13, 3, " 0.000000E+00"},
    FormatCase{'.', 0, true, -0.0, 9, 3, " 0.00E+00"},
    FormatCase{',', 0, true, 0, 11, 3, " 0,0000E+00"},
    // Codes outside 4..13 give "0" whatever the value.
    FormatCase{'.', 0, true, 5, 3, 3, "0"}, FormatCase{'.', 0, true, 5, 14, 3, "0"},
    FormatCase{'.', 0, true, 0, 14, 3, "0"}),
    FormatCaseName);

INSTANTIATE_TEST_SUITE_P(Fixed, FormatNumberCases, ::testing::Values(
    FormatCase{'.', 1, false, 3.14159, 8, 3, "   3.142"},
    FormatCase{'.', 1, true, 3.14159, 8, 3, "3.142   "},
    FormatCase{'.', 1, false, 12345.678, 8, 3, "12345.678"},  // longer than the width, not cut
    FormatCase{'.', 1, false, -3.14159, 8, 3, "  -3.142"},
    FormatCase{'.', 1, false, 0, 8, 3, "   0.000"},
    FormatCase{'.', 1, false, -0.0001, 8, 3, "   0.000"},
    FormatCase{'.', 1, false, 0.0005, 8, 3, "   0.001"},
    FormatCase{'.', 1, false, 999.9996, 8, 3, "1000.000"},
    FormatCase{'.', 1, false, 1e20, 4, 1, "100000000000000000000.0"},
    FormatCase{'.', 1, false, 2.5, 4, 0, "   3"},
    FormatCase{',', 1, true, 3.14159, 8, 3, "3,142   "},
    FormatCase{',', 1, false, -1234.5, 10, 1, "   -1234,5"}),
    FormatCaseName);

INSTANTIATE_TEST_SUITE_P(General, FormatNumberCases, ::testing::Values(
    FormatCase{'.', 2, false, 3.14159, 8, 3, "    3.14"},
    FormatCase{'.', 2, false, 3141.59, 8, 3, "3.14E003"},
    FormatCase{'.', 2, false, 100, 8, 3, "     100"},
    FormatCase{'.', 2, false, 1000, 8, 3, "   1E003"},
    FormatCase{'.', 2, false, 0.000123, 8, 3, "0.000123"},
    FormatCase{'.', 2, false, 0.0000123, 8, 3, "1.23E-005"},
    FormatCase{'.', 2, false, 999.96, 8, 3, "   1E003"},  // rounding moves it past the fixed range
    FormatCase{'.', 2, false, -2.5, 8, 3, "    -2.5"},
    FormatCase{'.', 2, false, 0, 8, 3, "       0"},
    FormatCase{'.', 2, true, 3.14159, 8, 3, "3.14    "},
    FormatCase{'.', 2, false, 1.5e-300, 8, 2, "1.5E-300"},
    FormatCase{'.', 2, false, 1.0 / 3.0, 4, 30, "0.333333333333333"},  // precision above 18 is 15
    FormatCase{',', 2, false, 3.14159, 8, 3, "    3,14"},
    FormatCase{',', 2, false, 0.0000123, 8, 3, "1,23E-005"}),
    FormatCaseName);

TEST_F(NumberTextTest, AFormatOutsideItsRangeTakesTheExponentFormat) {
  Use('.', 0);
  NumberFormatSettings().OutputFormat = 7;
  std::string s = "stale";
  FormatNumber(1234.5, 8, 8, 3, s);
  EXPECT_EQ(s, " 1.23E+3");
}

// The texts of a list of times read as the times: the pattern given where
// it does (every 30 minutes), more digits where it does not (105 beside
// 110), in every format and with either separator.
struct PatternCase {
  const char* name;
  char separator;
  int format;
  std::vector<double> times;
  NumberPattern given;
  std::vector<std::string> texts;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class PatternShowingEachCases : public NumberTextTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternShowingEachCases, EveryTextReadsAsItsValue) {
  const PatternCase& c = GetParam();
  Use(c.separator, c.format);
  const NumberPattern p = PatternShowingEach(c.times, c.given);
  std::vector<std::string> texts;
  for (double t : c.times) texts.push_back(FormatNumber(t, p.widthCode, p.width, p.decimals));
  EXPECT_EQ(texts, c.texts);
}

INSTANTIATE_TEST_SUITE_P(
    OutputTimes, PatternShowingEachCases,
    ::testing::Values(
        PatternCase{"ExponentKeptWhereEnough", '.', 0, {30, 60, 90}, {4, 4, 0}, {" 3.0E+01", " 6.0E+01", " 9.0E+01"}},
        PatternCase{"ExponentGainsDigits", '.', 0, {105, 110}, {4, 4, 0}, {" 1.05E+02", " 1.10E+02"}},
        PatternCase{"ExponentOfTheGraphTabs", '.', 0, {1005, 1010}, {8, 8, 2}, {" 1.005E+03", " 1.010E+03"}},
        PatternCase{"ExponentWithComma", ',', 0, {105, 110}, {4, 4, 0}, {" 1,05E+02", " 1,10E+02"}},
        PatternCase{"FixedKeptWhereEnough", '.', 1, {105, 110}, {4, 4, 0}, {"105 ", "110 "}},
        PatternCase{"FixedGainsDecimals", '.', 1, {30.5, 45.25}, {4, 4, 0}, {"30.50", "45.25"}},
        PatternCase{"GeneralGainsDigits", '.', 2, {105, 110}, {4, 4, 0}, {"105 ", "110 "}},
        PatternCase{"NoEndOfDigits", '.', 0, {1.0 / 3.0}, {4, 4, 0}, {" 3.333333E-01"}}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

struct StripCase {
  bool integer;
  const char* in;
  const char* out;
};

class StripCases : public NumberTextTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(StripCases, KeepsOnlyAllowedCharactersInOrder) {
  Use('.', 0);  // a settings apply: the point chosen, the comma still allowed
  std::string s = GetParam().in;
  if (GetParam().integer) StripToIntegerChars(s); else StripToNumberChars(s);
  EXPECT_EQ(s, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Table, StripCases, ::testing::Values(
    StripCase{false, "a1b2", "12"}, StripCase{false, "3,5", "3,5"}, StripCase{false, "-1.5E+3 ", "-1.5E+3 "},
    StripCase{false, "\xE2\x88\x92" "4", "4"}, StripCase{false, "\xE9" "7", "7"}, StripCase{false, "#1", "1"},
    StripCase{true, "-12.5", "125"}, StripCase{true, " 4 2x", " 4 2"}, StripCase{true, "\xC2\xB2" "9", "9"}),
    [](const auto& info) { return std::string(info.param.integer ? "Integer_" : "Number_") + TextCaseName(info.param.in); });

TEST_F(NumberTextTest, StripBeforeAnySettingsLoadAllowsBothSeparators) {
  std::string s = "3,5.1";
  StripToNumberChars(s);
  EXPECT_EQ(s, "3,5.1");
  EXPECT_EQ(IntegerChars(), " 0123456789");
}

TEST_F(NumberTextTest, LoadWithoutKeysGivesExponentLeftAlignedAndTheSystemSeparator) {
  SetLocaleSeparator(',');
  int refreshed = 0;
  SetNumberFormatRefresh([&] { ++refreshed; });
  LoadNumberFormatSettings();
  EXPECT_EQ(NumberFormatSettings().OutputFormat, 0);
  EXPECT_TRUE(NumberFormatSettings().AlignLeft);
  EXPECT_EQ(NumberFormatSettings().DecimalSeparatorChoice, 0);
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(NumberChars(), " +,-.0123456789Ee");
  EXPECT_EQ(refreshed, 1);
}

TEST_F(NumberTextTest, SubkeysWithoutValuesReadAsTheMissingDefaults) {
  for (const char* key : {"UitvoerNumeriekFormaat", "Uitlijnen", "DecimaalScheidingsTeken"})
    Settings().CreateSubkey(kSettingsRoot, key);
  NumberFormatSettings() = {2, false, 1};
  LoadNumberFormatSettings();
  EXPECT_EQ(NumberFormatSettings().OutputFormat, 0);
  EXPECT_TRUE(NumberFormatSettings().AlignLeft);
  EXPECT_EQ(NumberFormatSettings().DecimalSeparatorChoice, 0);
}

TEST_F(NumberTextTest, SaveWritesAndAppliesAndLoadReadsBack) {
  SetLocaleSeparator('.');
  NumberFormatSettings() = {1, false, 2};
  int refreshed = 0;
  SetNumberFormatRefresh([&] { ++refreshed; });
  SaveNumberFormatSettings();
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(Settings().ReadValue(kSettingsRoot, "UitvoerNumeriekFormaat", "UitvoerNumeriekFormaat"), "1");
  EXPECT_EQ(Settings().ReadValue(kSettingsRoot, "Uitlijnen", "Uitlijnen"), "0");
  EXPECT_EQ(Settings().ReadValue(kSettingsRoot, "DecimaalScheidingsTeken", "DecimaalScheidingsTeken"), "2");
  NumberFormatSettings() = {};
  LoadNumberFormatSettings();
  EXPECT_EQ(NumberFormatSettings().OutputFormat, 1);
  EXPECT_FALSE(NumberFormatSettings().AlignLeft);
  EXPECT_EQ(NumberFormatSettings().DecimalSeparatorChoice, 2);
  EXPECT_EQ(FormatNumber(3.14159, 8, 8, 3), "   3,142");
}

struct RangeCase {
  const char* format;
  const char* separator;
};

class OutOfRangeSettings : public NumberTextTest, public ::testing::WithParamInterface<RangeCase> {};

// A stored format or separator outside 0..2 (or unreadable) takes its default
// instead of leaving the previous separator and format in force.
TEST_P(OutOfRangeSettings, TakeTheirDefaults) {
  SetLocaleSeparator('.');
  NumberFormatSettings() = {1, true, 2};
  ApplyNumberFormatSettings();
  ASSERT_EQ(DecimalSeparator(), ',');
  Settings().WriteValue(kSettingsRoot, "UitvoerNumeriekFormaat", "UitvoerNumeriekFormaat", GetParam().format);
  Settings().WriteValue(kSettingsRoot, "DecimaalScheidingsTeken", "DecimaalScheidingsTeken", GetParam().separator);
  LoadNumberFormatSettings();
  EXPECT_EQ(NumberFormatSettings().OutputFormat, 0);
  EXPECT_EQ(NumberFormatSettings().DecimalSeparatorChoice, 0);
  EXPECT_EQ(DecimalSeparator(), '.');
  EXPECT_EQ(FormatNumber(1234.5, 8, 8, 3), " 1.23E+3");
}

INSTANTIATE_TEST_SUITE_P(Table, OutOfRangeSettings, ::testing::Values(
    RangeCase{"3", "3"}, RangeCase{"-1", "-1"}, RangeCase{"99", "7"}, RangeCase{"x", "two"}),
    [](const auto& info) { return CaseName(std::string("Format ") + info.param.format + " separator " + info.param.separator); });

TEST_F(NumberTextTest, TheLocaleSeparatorIsInForceOnlyWhileTheChoiceIsTheSystem) {
  SetLocaleSeparator(',');
  EXPECT_EQ(DecimalSeparator(), ',');  // before any settings load
  NumberFormatSettings().DecimalSeparatorChoice = 1;
  ApplyNumberFormatSettings();
  SetLocaleSeparator(',');
  EXPECT_EQ(DecimalSeparator(), '.');
  EXPECT_EQ(LocaleSeparator(), ',');
}

}  // namespace
