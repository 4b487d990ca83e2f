#pragma once
// The number-format dialog's choices as plain rules: which output format an
// item of the format group stands for, and the three live examples of a
// separator choice, so that the dialog only shows what these give.
#include <string>

namespace kalorvisto {

// The format group lists scientific, automatic and fixed in that order;
// OutputFormat counts exponent 0, fixed 1, general 2.
int OutputFormatOfItem(int item);
int ItemOfOutputFormat(int outputFormat);

// The examples of the dialog for a separator choice (0 the system's, 1 the
// point, 2 the comma), drawn with the alignment in force.
struct NumberExamples {
  std::string fixed;       // 3141.592653589793 by "%<align>8.3f"
  std::string scientific;  // 3141.592653589793 by " 0.000000E+00;-0.000000E+00"
  std::string automatic;   // the animated value by "%<align>8.3g"
  // The label drawn in red: 0 the scientific, 1 the automatic, 2 the fixed
  // example (the item of the format group).
  int redItem = 0;
};
// Builds the examples with the separator of `separatorChoice`; the
// program's separator and format are left as they were.
NumberExamples MakeNumberExamples(int separatorChoice, int formatItem, double animatedValue);

// The animated example's two values: pi and 3141.592653589793.
double AnimatedExampleValue(bool large);

// The name of an output format on the status indicator (text ids 1114,
// 1115, 1126); 0 for a value outside 0..2, which leaves the name standing.
int OutputFormatNameId(int outputFormat);

}  // namespace kalorvisto
