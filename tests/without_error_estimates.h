#pragma once
// Runs without the error estimate of the 1D and 3D calculations while the
// object lives. For the tables that run many long runs against converged
// ones: the rows do not depend on the estimate (its own tests show it),
// which would add up to three quarters to each run.
#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "calc3d/calc3d.h"

namespace kalorvisto::test {

class WithoutErrorEstimates {
 public:
  WithoutErrorEstimates() : oneD_(ErrorEstimate1DSetting()), threeD_(ErrorEstimate3DSetting()) {
    ErrorEstimate1DSetting() = false;
    ErrorEstimate3DSetting() = false;
  }
  ~WithoutErrorEstimates() {
    ErrorEstimate1DSetting() = oneD_;
    ErrorEstimate3DSetting() = threeD_;
  }
  WithoutErrorEstimates(const WithoutErrorEstimates&) = delete;
  WithoutErrorEstimates& operator=(const WithoutErrorEstimates&) = delete;

 private:
  bool oneD_, threeD_;
};

}  // namespace kalorvisto::test
