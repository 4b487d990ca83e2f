#pragma once
// The thermal load of one boundary record at a moment: the gas temperature in
// front of the surface and the absorbed incident radiation. The 1D solvers ask
// it for their two sides, the 3D calculation for its six faces, the course
// graphs for their curves. Times handed in are seconds; course times stored in
// the records are minutes.
#include <vector>

#include "shell/model.h"
#include "shell/rws_tables.h"

namespace kalorvisto {

// What a course takes from the problem it belongs to besides its own
// record, and where the 3D faces evaluate a course differently from the 1D
// sides. A run on a copy of a problem (a companion, a trial of the Advice)
// evaluates the copy's switches, never those of another problem.
struct BoundaryCourseOptions {
  // Use the RWS table without cooling phase whatever InclAfkoelfase says.
  bool rwsWithoutCooling = false;
  // The problem's DoubleSine: a sine course adds its second sine.
  bool doubleSine = false;
  // The problem's RabtZtvTimes, one entry per side or face.
  RabtZtvTimesTyp rabtZtvTimes{};
};

// The options of problem m's 1D sides and of its 3D faces (the RWS table
// without cooling phase).
BoundaryCourseOptions CourseOptions1D(const ProblemModel& m);
BoundaryCourseOptions CourseOptions3D(const ProblemModel& m);

// The time step [s] a scheme takes a course's value for: from `start` for
// `length` seconds.
struct CourseStep {
  double start = 0.0;
  double length = 0.0;
};

// The gas temperature of the record's temperature course at time t [s].
// rabtIndex picks the record's entry of options.rabtZtvTimes (side 0/1 in 1D,
// face 0..5 in 3D). A record without a course kind (0, as the right side of a
// new problem) gives its start temperature TEMPTNUL. `keep` is returned where
// the course defines no value (an RWS table that does not start at 0 before
// its first point).
double CourseGasTemperature(const TTempRandvoorwaarden& record, int rabtIndex, double t,
                            double keep, const BoundaryCourseOptions& options);

// The incident radiation of the record's radiation course at time t [s], in
// W/m², before absorption (the course's kW/m² times 1000).
double CourseIncidentRadiation(const TTempRandvoorwaarden& record, double t);

// The load of one record: the air temperature is written only for load types
// 1 and 3, the absorbed radiation (incident times `absorption`) only for load
// types 2 and 3; any other load type leaves both as they are.
void EvaluateBoundaryCourse(const TTempRandvoorwaarden& record, int rabtIndex, double absorption,
                            double t, double& airTemperature, double& radiationFlux,
                            const BoundaryCourseOptions& options);

// The 1D form: side 0 (left) or 1 (right) of m.BoundaryConditions, its
// radiation absorbed with SurfaceEmissivityLeft or SurfaceEmissivityRight.
void EvaluateBoundaryCourse(const ProblemModel& m, int side, double t, double& airTemperature,
                            double& radiationFlux);

// The values a scheme takes at time t of `step` (t lies in it). A scheme
// samples a course at one or two instants of each step and holds the value
// for the step, so a course that starts or stops with a jump would carry
// its level through the whole step that holds the jump. The courses that
// stop so (the gas block, ISO 834, both hydrocarbon curves, the RWS curve,
// the radiation block; the blocks start so too, at time 0) give, at every
// time of a step that is not wholly within their span, the course's mean
// over the step instead: the course for the part of the step within the
// span (the mean of its values at that part's ends), the value after it
// (TEMPTNUL, no radiation) for the rest. Every other step and course gives
// the course at t, so the heat a step takes is the course's own.
double StepCourseGasTemperature(const TTempRandvoorwaarden& record, int rabtIndex, double t,
                                const CourseStep& step, double keep, const BoundaryCourseOptions& options);
double StepCourseIncidentRadiation(const TTempRandvoorwaarden& record, double t, const CourseStep& step);

// EvaluateBoundaryCourse of `side` for a 1D step, the courses taken as
// StepCourseGasTemperature and StepCourseIncidentRadiation take them.
void EvaluateBoundaryCourseStep(const ProblemModel& m, int side, double t, const CourseStep& step,
                                double& airTemperature, double& radiationFlux);

// The times [s] at which the record's courses that stop with a jump stop
// (the gas course's and a radiation block's; none for the others): a step
// that holds such a time takes the course's mean over it.
std::vector<double> CourseStops(const TTempRandvoorwaarden& record, const BoundaryCourseOptions& options);

// A jump of a table course: two of its points at the same minute with
// different values. A step that holds it takes, unlike a stop, the value
// the course has at the step's start (before the jump) for the whole step;
// a step that starts at the jump takes the value after it. Taking the mean
// over that step instead would show a row whose output time is the jump's
// (taken at the end of that step) already partly past the jump.
struct CourseJump {
  double time = 0.0;                 // [s]
  double before = 0.0, after = 0.0;  // gas temperature [°C] or incident radiation [W/m²]
  bool radiation = false;            // of the radiation table, not absorbed yet
};

// The jumps of the record's table courses that its load type takes: the gas
// table's (gas and both) and the radiation table's (radiation and both),
// each pair of points at the same minute one jump, in the tables' order.
std::vector<CourseJump> TableCourseJumps(const TTempRandvoorwaarden& record);

// The highest gas temperature [°C] that CourseGasTemperature gives for the
// record (with rabtIndex and options as it takes them: the 3D faces' RWS
// table without cooling) from 0 to tEnd [s], or a bound
// above it: the table courses give their highest point, the sines their
// crests, the rising fire curves their value where they end or the run does.
// The start temperature TEMPTNUL counts too, as the air temperature a side
// starts with.
double HighestCourseGasTemperature(const TTempRandvoorwaarden& record, int rabtIndex, double tEnd,
                                   const BoundaryCourseOptions& options);

// The times [s], in no order and possibly repeated, at which the record's gas
// course (with rabtIndex and options as CourseGasTemperature takes them)
// jumps or turns: where it ends, its table points, the ends of its sines,
// the RABT-ZTV times. A run whose steps end there takes each turn at a
// step's end.
std::vector<double> GasCourseTurns(const TTempRandvoorwaarden& record, int rabtIndex,
                                   const BoundaryCourseOptions& options);

// The lowest gas temperature [°C] the record's course can give, the start
// temperature TEMPTNUL (a side's air as a run starts) included: the lowest
// point of its tables, the troughs of its sines, the lower of a block's two
// levels. RABT-ZTV rises from 0 °C.
double LowestCourseGasTemperature(const TTempRandvoorwaarden& record, const BoundaryCourseOptions& options);

// The 1D run's check of problem m's temperatures (a layer's start temperature below
// absolute zero stops the run at its first step): the temperatures of a
// side's course (a side of gas temperature or with an
// imposed one) and the back-radiation temperature in use may not lie below
// absolute zero. The first that does is refused with its message (False).
bool TemperaturesAboveAbsoluteZero1D(const ProblemModel& m);

// The highest incident radiation [W/m²] of the record's radiation course,
// before absorption; 0 for no course.
double HighestCourseIncidentRadiation(const TTempRandvoorwaarden& record);

// Linear interpolation in a course table (points 1..n, times in minutes) at
// t [s], skipping segments of zero width; the later of two matching segments
// wins. Returns false (value untouched) when no segment holds t.
bool InterpolateCourseTable(const XYBEL& x, const XYBEL& y, int n, double t, double& value);

// ---- the RWS fire curve tables ----

// BuildRwsTables: shell/rws_tables.h (the project readers build them too).

// ---- RABT-ZTV ----

// Train tunnel 5/60/170 minutes, car tunnel 5/30/140 minutes.
struct RabtZtvCourseTimes {
  double T1, T2, T3;
};
constexpr RabtZtvCourseTimes kRabtZtvTrain{5, 60, 170};
constexpr RabtZtvCourseTimes kRabtZtvCar{5, 30, 140};

// Sets Train and the three times of entry `index` (side or face) of
// `times` (without it: Model().RabtZtvTimes).
void SetRabtZtvTimes(RabtZtvTimesTyp& times, int index, bool train);
void SetRabtZtvTimes(int index, bool train);

// The RABT-ZTV gas temperature at t [s] for the times in minutes.
double RabtZtvTemperature(double t1, double t2, double t3, double t);

}  // namespace kalorvisto
