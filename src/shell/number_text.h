#pragma once
// Number text: user text to values and values to text by the number-format
// setting. Screen and report numbers use the process-wide decimal separator
// (the system's, or a chosen point or comma); project files never come here.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kalorvisto {

// Converts user text to a Double, accepting either separator; never fails:
// text that is not a number gives 0, values below 1e-28 in magnitude give 0.
double TextToNumber(const std::string& s);

// The value TextToNumber gives a text that reads as a number as a whole: a
// sign, digits with one separator (either one), an exponent with digits, a
// value within the range of a Double (one too small to hold reads as 0, as
// TextToNumber reads it); nothing for any other text, which TextToNumber
// would read as 0 without a word.
std::optional<double> NumberOfText(const std::string& s);

// Either separator is read as the decimal separator, so a text that uses the
// separator other than the chosen one may be a number whose thousands the
// user grouped: "2.400" (how a Dutch engineer writes 2400) with the comma
// chosen, "1,000" with the point. It is such a text when, after an optional
// sign, one to three digits not starting with 0 are followed by groups of
// exactly three digits, each after that other separator, and at most a
// decimal part after the chosen separator: "2.400", "12.345.678" and
// "1.000,5" with the comma chosen. A leading 0 groups nothing ("0.400" and
// "0,040" read one way), nor does the chosen separator ("2,400" with the
// comma chosen is 2.4), nor an exponent.
struct ThousandsReadings {
  double grouped = 0;             // the other separator groups thousands
  std::optional<double> decimal;  // it is the decimal separator: one group, no decimal part
};
// The readings of such a text; nothing for any other text.
std::optional<ThousandsReadings> ReadingsWithThousands(const std::string& s);

// Formats x by the number-format setting (0 exponent, 1 fixed, 2 general).
// widthCode chooses the exponent pattern (4..13); width and decimals build the
// fixed and general patterns.
void FormatNumber(double x, int widthCode, int width, int decimals, std::string& s);
std::string FormatNumber(double x, int widthCode, int width, int decimals);

// A number as a message shows it: FormatNumber without the blanks of its
// field; a value beyond every number (infinite, or no number at all) is
// said to lie outside the range of numbers, never shown as "INF" or "NAN".
std::string NumberForMessage(double x, int widthCode, int width, int decimals);

// The arguments of FormatNumber for values that each have to read as
// themselves, as the captions of the output times do (105 must not read as
// 110): the pattern given while its texts give every value back, else the
// first with more digits, in the format in force, that does; at most 7
// significant digits in the exponent and general formats, 6 decimals fixed.
struct NumberPattern {
  int widthCode = 8, width = 8, decimals = 2;
};
NumberPattern PatternShowingEach(const std::vector<double>& values, NumberPattern pattern);

// Remove every character a number (integer) field does not allow. A number
// field allows both separators, whichever is chosen, as TextToNumber reads
// either.
void StripToNumberChars(std::string& s);
void StripToIntegerChars(std::string& s);

// The allowed characters of number and integer fields.
const std::string& NumberChars();
const std::string& IntegerChars();

// The current decimal separator of number text ('.' or ',').
char DecimalSeparator();
// The separator of the system's locale, stored at start-up. It is in force
// at once while the separator choice is the system's.
void SetLocaleSeparator(char c);
char LocaleSeparator();

// The three number-format settings and their application.
struct NumberFormatSettingsTyp {
  int OutputFormat = 0;            // 0 exponent, 1 fixed, 2 general
  bool AlignLeft = true;           // AlignSign "-"
  int DecimalSeparatorChoice = 0;  // 0 locale, 1 point, 2 comma
};
NumberFormatSettingsTyp& NumberFormatSettings();
// Puts the separator choice in force (and the allowed characters).
void ApplyNumberFormatSettings();
// Read and write "UitvoerNumeriekFormaat", "Uitlijnen" and
// "DecimaalScheidingsTeken" through the settings store, then apply.
void LoadNumberFormatSettings();
void SaveNumberFormatSettings();

// Called at the end of every load and save, so that the status area shows
// the format in force; nothing by default.
void SetNumberFormatRefresh(std::function<void()> refresh);

// Everything back to its start values (the point as locale separator), for
// tests.
void ResetNumberText();

}  // namespace kalorvisto
