#pragma once
// The texts typed into a number field with the point or the comma chosen as
// decimal separator, and what a field that reads numbers as the forms do
// takes of them: either separator as the decimal separator, a text that may
// group thousands ("1,000" with the point chosen, "2.400" with the comma)
// refused with both readings, and a text that reads as no number refused.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

struct SeparatorCase {
  char separator;               // the chosen decimal separator
  const char* typed;            // the keys typed
  std::optional<double> taken;  // nothing: refused, the value stays
};

inline std::string SeparatorCaseName(const SeparatorCase& c) {
  return std::string(c.separator == ',' ? "CommaChosen_" : "PointChosen_") + CaseName(c.typed);
}
inline void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << SeparatorCaseName(c); }

// The cases; a field that drops letters while typing takes what is left of
// "0,30 m" and refuses "abc" as an emptied field.
inline std::vector<SeparatorCase> SeparatorCases(bool dropsLetters) {
  const std::optional<double> none;
  return {
      {'.', "1,000", none}, {'.', "2.400", 2.4},  {'.', "2,5", 2.5},
      {'.', "0,30 m", dropsLetters ? std::optional<double>(0.3) : none}, {'.', "abc", none},
      {',', "1,000", 1.0},  {',', "2.400", none}, {',', "2,5", 2.5},
      {',', "0,30 m", dropsLetters ? std::optional<double>(0.3) : none}, {',', "abc", none},
  };
}

// Puts the case's separator in force.
inline void ChooseSeparator(char separator) {
  NumberFormatSettings().DecimalSeparatorChoice = separator == ',' ? 2 : 1;
  ApplyNumberFormatSettings();
}

// The message a refusal of the typed text shows: both readings for a text
// that may group thousands, the forms' general refusal for any other.
inline bool IsRefusalOf(const std::string& message, const std::string& typed) {
  if (ReadingsWithThousands(typed)) return message.rfind(Txt(9505) + typed, 0) == 0;
  return message == Txt(9504);
}

}  // namespace kalorvisto
