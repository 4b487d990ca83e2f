#pragma once
// The parts the 3D main run takes its steps in: the nominal steps of
// tEnd / steps, cut at every landing time (an output time or a turn of a
// face's course, LandingTimes3D), each part that starts or ends at a
// landing taken in two halves. The main run walks them as it steps; the
// estimate's plan walks them before the run, to fit its companion to the
// run's own parts. Not part of the public interface: only the calc3d
// sources and their tests include it.
#include <cstddef>
#include <vector>

namespace kalorvisto::calc3d {

class StepParts3D {
 public:
  // The parts of `steps` nominal steps over tEnd [s], cut at `landings`
  // (ascending, within (0, tEnd]), which it refers to and does not copy.
  StepParts3D(int steps, double tEnd, const std::vector<double>& landings)
      : steps_(steps), tEnd_(tEnd), dt_(tEnd / steps), same_(1e-9 * (tEnd / steps)), landings_(landings) {}

  struct Part {
    double t0 = 0, t1 = 0;  // [s]
    int step = 0;           // the nominal step it belongs to, from 0
    bool firstOfStep = false;
    bool lastOfStep = false;  // the step ends with it
    bool lastOfRun = false;
    bool atLanding = false;  // it ends on a landing time (within `Same`)
  };

  // The next part into `p`; false after the last.
  bool Next(Part& p) {
    if (n_ >= steps_) return false;
    const double stepEnd = n_ + 1 == steps_ ? tEnd_ : (n_ + 1) * dt_;
    while (next_ < landings_.size() && landings_[next_] <= t0_ + same_) ++next_;
    const bool toStepEnd = next_ == landings_.size() || landings_[next_] >= stepEnd - same_;
    double t1 = toStepEnd ? stepEnd : landings_[next_];
    bool atLanding = !toStepEnd || (next_ < landings_.size() && landings_[next_] <= stepEnd + same_);
    const bool firstPart = !inStep_;
    if ((!firstPart || !toStepEnd) && !secondHalf_) {
      t1 = t0_ + 0.5 * (t1 - t0_);
      secondHalf_ = true;
      atLanding = false;
    } else {
      secondHalf_ = false;
    }
    const bool whole = toStepEnd && !secondHalf_;
    p.t0 = t0_;
    p.t1 = t1;
    p.step = n_;
    p.firstOfStep = firstPart;
    p.lastOfStep = whole;
    p.lastOfRun = whole && n_ + 1 == steps_;
    p.atLanding = atLanding;
    t0_ = t1;
    inStep_ = !whole;
    if (whole) ++n_;
    return true;
  }

  // Two times closer than this are one instant: a landing time that close
  // to a step's end is taken at that end.
  double Same() const { return same_; }

 private:
  int steps_;
  double tEnd_, dt_, same_;
  const std::vector<double>& landings_;
  int n_ = 0;
  size_t next_ = 0;
  double t0_ = 0;
  bool inStep_ = false, secondHalf_ = false;
};

}  // namespace kalorvisto::calc3d
