#pragma once
// What the control-quantities form does beyond showing widgets: the field
// checks of the output times, the stability parameter, the number of time
// steps and the place-step interval, the method choice, the output-time
// generator, the time-step advice and OK's checks. Everything works on
// Model() and reports through ShowMessageBox, so it runs without windows.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc1d/time_step_advice.h"
#include "shell/model.h"

namespace kalorvisto {

enum ControlTextId : int {
  kTxtStabilityTooSmall = 391,
  kTxtTooManyOutputTimes = 401,      // + "50"
  kTxtTooManyTimeSteps = 402,        // + "25000000"
  kTxtAdviceNeedsOutputTime = 403,
  kTxtGeneratorStepNotPositive = 927,
  kTxtGeneratorTotalNotPositive = 928,
  kTxtGeneratorStepAboveTotal = 929,
  kTxtControlEmergencyClose = 689,
  kTxtPlaceIntervalNotPositive = 9503,
  kTxtTooFewTimeSteps = 9684,        // + "1000" + 9685
  kTxtTooFewTimeStepsTail = 9685,
};

constexpr int kMaxTimeStepCount = 25000000;
constexpr int kMinTimeStepField = 1000;   // the bounds of the time-step field
constexpr int kMaxPlaceInterval = 25;

// What a run computes from the control quantities: stored results belong to
// the quantities they were calculated with, so a change of any of them
// (method, time steps, end and output times, stability parameter, place
// interval of the report) makes them the results of another run. They are
// the control group itself, with the output times beyond their count
// cleared: a time the run does not reach is no quantity of it.
using RunQuantities = ControlQuantities;
RunQuantities CurrentRunQuantities();

// EndTime follows the last output time (OutputTimes[OutputTimeCount]), so
// that the advice and the run see the times the user set.
void FollowEndTime();

// ---- field checks -------------------------------------------------------------
// The output-time count typed in range (1..50: the count field refuses any
// other): it reaches the model and EndTime follows.
void TakeOutputTimeCount(int n);
// The output-time table left: times 1..OutputTimeCount from the cells;
// clears ResultsValid and EndTime follows.
void StoreOutputTimes(const std::vector<std::string>& cells);
// M left: below 2.0 shows text 391 and stores 2.0. Returns what is stored.
double StoreStabilityParameter(double M);
// The time-step field left: above 25,000,000 shows text 402 + "25000000";
// a value below 1000 (empty text included) is refused with text 9684 +
// "1000" + 9685 and the count stored before stays. Returns what is stored.
int StoreTimeStepCount(const std::string& text);
// The place-step interval left, brought into 1..25. Returns what is stored.
int StorePlaceInterval(const std::string& text);

// ---- method ---------------------------------------------------------------------
// The item of the method choice for the model (1D: 0 explicit, 1 implicit,
// 2 Crank-Nicolson; 3D: 0 explicit, 1 LOD, 2 Douglas-Gunn); showing it
// clears Explicit1D when Crank-Nicolson is set.
int ShowMethodChoice();
// Takes the item into the model; returns true for the compact layout of the
// time-step panel (every method but the 1D explicit one).
bool ChooseMethod(int item);

// ---- generator and advice --------------------------------------------------------
// The generator from the texts of its fields: a field that holds no number
// is refused with the message of a field, and none of the value checks
// follows; its refusals (927, 928, 929) leave the model unchanged; more than
// 50 times show text 401 + "50". On success the times reach the model
// (ResultsValid cleared, EndTime follows).
bool GenerateOutputTimesFromFields(const std::string& totalText, const std::string& stepText);

// The advice: refused with text 403 when the first output time is not above
// zero. The 1D explicit estimate is the run's own (ExplicitTimeStepAdvice)
// and leaves the model's run quantities alone.
// In 3D the estimate follows the 3D method: the explicit scheme's stability
// limit on the model's mesh (generated first when its node arrays do not
// fit the blocks), twice the seconds to the last output time for the other
// two, whatever the 1D method flag still holds.
std::optional<TimeStepAdviceResult> AdviseTimeSteps();
// The method in force is an explicit one (the 1D explicit scheme, or the 3D
// explicit scheme in 3D): the estimate is a minimum, not a recommendation.
bool ExplicitMethodInForce();

// ---- OK ---------------------------------------------------------------------------
// Refuses, with its message, control quantities a run cannot use: no output
// times (or more than 50), no time steps, an output time not above zero,
// times not ascending, a place-step interval below 1. A time step longer
// than the interval before an output time is no fault: the run lands on
// every output time. True when OK may go on.
bool CheckControlQuantitiesForOk();
// What OK does after its check: the flags and the check of the output times
// against the left side's course.
void ApplyControlOk();

}  // namespace kalorvisto
