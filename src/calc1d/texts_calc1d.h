#pragma once
// Ids of the texts of the 1D calculation in the text table.
namespace kalorvisto {

constexpr int kTxtTooManyPlaceSteps = 230;
constexpr int kTxtDecreaseTimeSteps = 231;
constexpr int kTxtDiverges = 232;
constexpr int kTxtIsSized = 233;
constexpr int kTxtTimeStepNo = 234;
constexpr int kTxtDivergesUnsolvable = 235;
constexpr int kTxtBadlyConditioned = 236;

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
constexpr int kTxtExplicitUnstable = 9311;
constexpr int kTxtExplicitNeverStable = 9312;
constexpr int kTxtStabilityParameter = 9313;
constexpr int kTxtEndTimeTooLarge = 9314;
constexpr int kTxtEndTimeTooSmall = 9315;
constexpr int kTxtBothSidesMissing = 9201;
constexpr int kTxtLayerCountOutOfRange = 9202;

}  // namespace kalorvisto
