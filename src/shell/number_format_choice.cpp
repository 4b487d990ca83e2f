/*
 * Maps the format group's items to output formats and back, and renders sample numbers by briefly
 * switching the shared number settings to each format in turn.
 */
#include "shell/number_format_choice.h"

#include "shell/number_text.h"

namespace kalorvisto {
namespace {
constexpr double kExampleValue = 3141.592653589793;
constexpr double kPi = 3.141592653589793;
constexpr int kSixDecimalsCode = 13;  // " 0.000000E+00"
}  // namespace

int OutputFormatOfItem(int item) {
  switch (item) {
    case 1: return 2;
    case 2: return 1;
    default: return 0;
  }
}

// Inverse of OutputFormatOfItem: item 1 gives format 2, and format 2 gives item 1 again; unknown
// values become 0 both ways.
int ItemOfOutputFormat(int outputFormat) {
  switch (outputFormat) {
    case 1: return 2;
    case 2: return 1;
    default: return 0;
  }
}

double AnimatedExampleValue(bool large) { return large ? kExampleValue : kPi; }

NumberExamples MakeNumberExamples(int separatorChoice, int formatItem, double animatedValue) {
  NumberFormatSettingsTyp& s = NumberFormatSettings();
  // Must be a copy taken before the first write, since s refers to the shared settings; a return
  // added before the restore would leave the trial separator in force.
  const NumberFormatSettingsTyp kept = s;
  NumberExamples e;
  e.redItem = formatItem >= 0 && formatItem <= 2 ? formatItem : 0;
  s.DecimalSeparatorChoice = separatorChoice;
  s.OutputFormat = 1;
  ApplyNumberFormatSettings();
  e.fixed = FormatNumber(kExampleValue, 0, 8, 3);
  s.OutputFormat = 0;
  e.scientific = FormatNumber(kExampleValue, kSixDecimalsCode, 8, 3);
  s.OutputFormat = 2;
  e.automatic = FormatNumber(animatedValue, 0, 8, 3);
  s = kept;
  // The trial separator was applied above, so the restored settings are applied again too.
  ApplyNumberFormatSettings();
  return e;
}

int OutputFormatNameId(int outputFormat) {
  switch (outputFormat) {
    case 0: return 1114;
    case 1: return 1115;
    case 2: return 1126;
    default: return 0;
  }
}

}  // namespace kalorvisto
