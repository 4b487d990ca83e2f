#pragma once
// The small problems that the tests of the program's roads calculate for
// real, with the real files and report writers: a wall and a block that
// each run in a moment.
#include <cstddef>

#include "shell/model.h"

namespace kalorvisto {

// The new problem's 1D wall, an hour in 1200 steps, with results at 30 and
// 60 minutes.
inline void SmallWall() {
  ProblemModel& m = Model();
  m.Is3D = false;
  NewProblem();
  m.TimeStepCount = 1200;
  m.OutputTimeCount = 2;
  m.OutputTimes[1] = 30;
  m.OutputTimes[2] = 60;
  m.EndTime = 60;
}

// The new problem's 3D block, five minutes in 50 steps by the 3D scheme
// `method`, with one concrete-like category (2400 kg/m³, λ 1.5 W/(m K),
// c 1000 J/(kg K)) that starts at `startTemp` °C. Its nodes are left without
// a category, as the new problem has them: the grid the run makes gives them
// the one there is.
inline void SmallBlock(int method, double startTemp) {
  ProblemModel& m = Model();
  m.Is3D = true;
  NewProblem();
  m.OutputTimeCount = 1;
  m.OutputTimes[1] = 5;
  m.EndTime = 5;
  m.TimeStepCount = 50;
  m.CalculationMethod = method;
  TData3D& d = m.Data3D;
  d.NCategorien = 1;
  d.SM.assign(2, 0.0);
  d.StartTemp.assign(2, 0.0);
  d.Labda.assign(2, {});
  d.SW.assign(2, {});
  d.LabdaN.assign(2, 0);
  d.SWN.assign(2, 0);
  d.SM[1] = 2400;
  d.StartTemp[1] = startTemp;
  d.Labda[1] = {{}, {20, 1.5}};
  d.SW[1] = {{}, {20, 1000}};
  d.LabdaN[1] = 1;
  d.SWN[1] = 1;
}

}  // namespace kalorvisto
