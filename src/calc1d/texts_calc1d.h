#pragma once
// Ids of the texts of the 1D calculation in the text table, and the filling
// in of their numbers.
#include <initializer_list>
#include <string>

#include "shell/text_table.h"

namespace kalorvisto {

constexpr int kTxtTooManyPlaceSteps = 230;
constexpr int kTxtDecreaseTimeSteps = 231;
constexpr int kTxtDiverges = 232;
constexpr int kTxtIsSized = 233;
constexpr int kTxtTimeStepNo = 234;
constexpr int kTxtDivergesUnsolvable = 235;
constexpr int kTxtBadlyConditioned = 236;
// A run's node outside the range its start temperatures and loads span.
constexpr int kTxtOutsideRange1D = 6000;  // %1 node, %2 step, %3, %4, %5 temperature, lowest, highest [°C]
constexpr int kTxtBelowRange1D = 6001;    // %1 node, %2 step, %3, %4 temperature, lowest [°C]
constexpr int kTxtAboveRange1D = 6002;    // %1 node, %2 step, %3, %4 temperature, highest [°C]
constexpr int kTxtOutsideRangeSteps1D = 6003;
constexpr int kTxtOutsideRangeRadiation1D = 6004;
constexpr int kTxtOutsideRangeCrankNicolson = 6005;

// Refusals before a run and the stress evaluation's report.
constexpr int kTxtCavityAtSurface = 9301;
constexpr int kTxtCavitiesAdjacent = 9302;
constexpr int kTxtNoTimeSteps = 9303;
constexpr int kTxtNoOutputTimes = 9304;
constexpr int kTxtTimeNotPositive = 9305;
constexpr int kTxtNoStiffness = 9306;
constexpr int kTxtTimesNotAscending = 9307;
constexpr int kTxtCourseTableEmptyLeft = 9308;
constexpr int kTxtCourseTableEmptyRight = 9309;
constexpr int kTxtLayerData = 9310;
// The estimate of a run's error: the report's line, the warning at a run's end.
constexpr int kTxtErrorEstimateLine = 5000;     // %1 °C, %2 node, %3 place [m], %4 time [min]
constexpr int kTxtErrorEstimateNone = 5001;
constexpr int kTxtErrorEstimateNotMadeWarning = 5005;  // a finished run whose companion left the range
constexpr int kTxtErrorWarning = 5002;          // %1 °C, %2 node, %3 place [m], %4 time [min]
constexpr int kTxtErrorWarningSteps = 5003;     // %1 steps, %2 bound [°C]
constexpr int kTxtErrorWarningNoSteps = 5004;   // %1 bound [°C]
constexpr int kTxtErrorWarningStepsPredicted = 6200;  // %1 steps, %2 bound [°C]: a count not tried
constexpr int kTxtExplicitUnstableInLayer = 3000;     // %1 layer, %2 steps
constexpr int kTxtExplicitNeverStableInLayer = 3001;  // %1 layer, %2 thickness [m]
// 3001 where no thickness within the range of numbers makes the layer
// stable; 3004 where the highest temperature lies beyond every number.
constexpr int kTxtExplicitNeverStableAtAnyThickness = 5604;  // %1 layer
constexpr int kTxtHighestTemperatureBeyondNumbers = 5605;
constexpr int kTxtExplicitTemperatureOutOfRange = 3004;  // %1 temperature [°C]
constexpr int kTxtExplicitBeyondNodeLimit = 3005;        // %1 layer
constexpr int kTxtStabilityParameter = 9313;
constexpr int kTxtEndTimeTooLarge = 9314;
constexpr int kTxtEndTimeTooSmall = 9315;
constexpr int kTxtBothSidesMissing = 9201;
constexpr int kTxtLayerCountOutOfRange = 9202;

// The text of `id` with %1, %2, … replaced by the arguments in turn.
inline std::string FillIn(int id, std::initializer_list<std::string> args) { return FillIn(Txt(id), args); }

// A formatted number without the blanks of its field width.
inline std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace kalorvisto
