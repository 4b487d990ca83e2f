#include "platform/progress.h"

namespace kalorvisto {

CalculationProgress& NullProgress() {
  static CalculationProgress none;
  return none;
}

}  // namespace kalorvisto
