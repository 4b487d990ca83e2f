#pragma once
// The lines of the progress window: the elapsed calculation time and the
// estimate of the total calculation time.
#include <string>

namespace kalorvisto {

// Text 1168 and the elapsed time in hours, minutes and seconds as far as
// needed: "1 [hour]: 0 [min]: 30 [s]", "2 [min]: 5 [s]" or "45 [s]".
std::string ElapsedTimeText(long long elapsedSeconds);
// Text 940, the estimated total time elapsed / fraction in seconds, text 973
// and the simulated total time in minutes, numbers in the number format.
std::string DurationEstimateText(double elapsedSeconds, double fraction, double totalMinutes);
// The gauge position of a fraction done: Trunc(100 x fraction), 0..100.
int GaugePercent(double fraction);

}  // namespace kalorvisto
