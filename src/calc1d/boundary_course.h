#pragma once
// The thermal load of one boundary record at a moment: the gas temperature in
// front of the surface and the absorbed incident radiation. The 1D solvers ask
// it for their two sides, the 3D calculation for its six faces, the course
// graphs for their curves. Times handed in are seconds; course times stored in
// the records are minutes.
#include "shell/model.h"
#include "shell/rws_tables.h"

namespace kalorvisto {

// Where the 3D faces evaluate a course differently from the 1D sides.
struct BoundaryCourseOptions {
  // Added to the durations of the block, ISO 834 and both hydrocarbon courses
  // [s] (the 3D faces keep these courses one time step longer).
  double durationExtension = 0.0;
  // Use the RWS table without cooling phase whatever InclAfkoelfase says.
  bool rwsWithoutCooling = false;
};

// The gas temperature of the record's temperature course at time t [s].
// rabtIndex picks the record's entry of Model().RabtZtvTimes (side 0/1 in 1D,
// face 0..5 in 3D). A record without a course kind (0, as the right side of a
// new problem) gives its start temperature TEMPTNUL. `keep` is returned where
// the course defines no value (an RWS table that does not start at 0 before
// its first point).
double CourseGasTemperature(const TTempRandvoorwaarden& record, int rabtIndex, double t,
                            double keep, const BoundaryCourseOptions& options = {});

// The incident radiation of the record's radiation course at time t [s], in
// W/m², before absorption (the course's kW/m² times 1000).
double CourseIncidentRadiation(const TTempRandvoorwaarden& record, double t);

// The load of one record: the air temperature is written only for load types
// 1 and 3, the absorbed radiation (incident times `absorption`) only for load
// types 2 and 3; any other load type leaves both as they are.
void EvaluateBoundaryCourse(const TTempRandvoorwaarden& record, int rabtIndex, double absorption,
                            double t, double& airTemperature, double& radiationFlux,
                            const BoundaryCourseOptions& options = {});

// The 1D form: side 0 (left) or 1 (right) of Model().BoundaryConditions, its
// radiation absorbed with SurfaceEmissivityLeft or SurfaceEmissivityRight.
void EvaluateBoundaryCourse(int side, double t, double& airTemperature, double& radiationFlux);

// The highest gas temperature [°C] that CourseGasTemperature gives for the
// record (with rabtIndex and options as it takes them: the 3D faces' RWS
// table without cooling and longer durations) from 0 to tEnd [s], or a bound
// above it: the table courses give their highest point, the sines their
// crests, the rising fire curves their value where they end or the run does.
// The start temperature TEMPTNUL counts too, as the air temperature a side
// starts with.
double HighestCourseGasTemperature(const TTempRandvoorwaarden& record, int rabtIndex, double tEnd,
                                   const BoundaryCourseOptions& options = {});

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
// Model().RabtZtvTimes.
void SetRabtZtvTimes(int index, bool train);

// The RABT-ZTV gas temperature at t [s] for the times in minutes.
double RabtZtvTemperature(double t1, double t2, double t3, double t);

}  // namespace kalorvisto
