/*
 * Holds an unowned pointer to the installed progress; while it is null, callers share one
 * do-nothing object.
 */
#include "platform/taskbar_progress.h"

namespace kalorvisto {
namespace {
TaskbarProgress* installed = nullptr;
}  // namespace

TaskbarProgress& Taskbar() {
  static TaskbarProgress none;
  return installed ? *installed : none;
}

void InstallTaskbarProgress(TaskbarProgress* taskbar) { installed = taskbar; }

}  // namespace kalorvisto
