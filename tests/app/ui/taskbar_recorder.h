#pragma once
// The task bar as the main-window tests see it: what the program told it
// of a run, in order.
#include <QList>

#include "platform/taskbar_progress.h"

namespace kalorvisto {

struct TaskbarRecorder : TaskbarProgress {
  QList<int> begun, values;
  int ended = 0;
  void Begin(int maximum) override { begun << maximum; }
  void SetValue(int value) override { values << value; }
  void End() override { ++ended; }
};

}  // namespace kalorvisto
