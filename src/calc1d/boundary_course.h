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

// The courses over one step of a time loop that has cut its steps at every
// turn of them (LoadCourseTurns, GasCourseTurns): between two turns each
// course is one smooth piece, and a step takes that piece's values at its
// two ends, at `start` as the course leaves it and at `end` as it reaches
// it. The step before a jump (a block's end, a table's drop) so ends at the
// value before it, and the step after starts at the value after it; each
// scheme takes the ends its order asks for. `keep` is returned where the
// course defines no value, as CourseGasTemperature returns it.
struct CourseEnds {
  double start = 0.0, end = 0.0;
};
CourseEnds StepGasTemperatures(const TTempRandvoorwaarden& record, int rabtIndex, double start, double end,
                               double keep, const BoundaryCourseOptions& options);
// The incident radiation [W/m²] before absorption.
CourseEnds StepIncidentRadiation(const TTempRandvoorwaarden& record, double start, double end);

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
// the RABT-ZTV times.
std::vector<double> GasCourseTurns(const TTempRandvoorwaarden& record, int rabtIndex,
                                   const BoundaryCourseOptions& options);
// The same of the radiation course: a block's end, the table points, where
// the half sine ends.
std::vector<double> RadiationCourseTurns(const TTempRandvoorwaarden& record);
// The turns of the courses the record's load type takes (the gas course's
// for gas and both, the radiation course's for radiation and both).
std::vector<double> LoadCourseTurns(const TTempRandvoorwaarden& record, int rabtIndex,
                                    const BoundaryCourseOptions& options);

// The times of `times` within (0, end] [s], ascending, each once: where a
// time loop lands, a step that holds one being taken in two parts.
std::vector<double> LandingTimes(std::vector<double> times, double end);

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
