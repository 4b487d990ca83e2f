/*
 * Formats elapsed and estimated calculation times behind table texts and turns a fraction into a
 * gauge position; the three functions share no state.
 */
#include "shell/progress_text.h"

#include <algorithm>
#include <cmath>

#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

std::string ElapsedTimeText(long long elapsedSeconds) {
  const long long s = std::max(0LL, elapsedSeconds);
  // Hours are not wrapped into days: 90000 s gives 25, 0 and 0.
  const long long hours = s / 3600, minutes = (s / 60) % 60, seconds = s % 60;
  std::string text = Txt(1168);
  if (hours > 0)
    text += std::to_string(hours) + " [hour]: " + std::to_string(minutes) + " [min]: ";
  else if (minutes > 0)
    text += std::to_string(minutes) + " [min]: ";
  return text + std::to_string(seconds) + " [s]";
}

std::string DurationEstimateText(double elapsedSeconds, double fraction, double totalMinutes) {
  // 30 s at fraction 0.25 estimates 120 s; a zero, negative or NaN fraction gives 0 instead of
  // dividing.
  const double estimate = fraction > 0 ? elapsedSeconds / fraction : 0.0;
  return Txt(940) + FormatNumber(estimate, 5, 5, 0) + " [s]" + "; " + Txt(973) + "= " +
         FormatNumber(totalMinutes, 7, 7, 2) + " [min]";
}

int GaugePercent(double fraction) {
  // Written negated so that NaN also returns 0 and never reaches the integer cast.
  if (!(fraction > 0)) return 0;
  return std::clamp(static_cast<int>(std::trunc(100.0 * fraction)), 0, 100);
}

}  // namespace kalorvisto
