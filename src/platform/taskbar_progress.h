#pragma once
// The progress of a calculation on the program's task-bar button, where the
// desktop shows such a thing. The progress window drives it; which desktop
// service (if any) draws it is the window side's choice. Until one is
// installed, and wherever no desktop listens, it does nothing.

namespace kalorvisto {

class TaskbarProgress {
 public:
  virtual ~TaskbarProgress() = default;
  // A run starts: progress shown, from 0 to maximum.
  virtual void Begin(int maximum) { (void)maximum; }
  // The part done, 0..maximum.
  virtual void SetValue(int value) { (void)value; }
  // The run is over: no progress shown any more.
  virtual void End() {}
};

// The installed one, or one that does nothing.
TaskbarProgress& Taskbar();
// Installs (nullptr: removes) the task-bar progress; the caller keeps it alive.
void InstallTaskbarProgress(TaskbarProgress* taskbar);

}  // namespace kalorvisto
