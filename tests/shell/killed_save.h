#pragma once
// A save in place killed at one of its stages, as a crash or a power cut
// would stop it: it runs in a child process that a hook of the safe writer
// kills there, and leaves the file as such a stop leaves it.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "child_process.h"
#include "shell/atomic_file.h"

namespace kalorvisto::testing {

// The stage the child is killed at (a hook takes no state of its own).
inline InPlaceStage g_killAt = InPlaceStage::HalfWritten;

inline void KillAtStage(InPlaceStage stage) {
  if (stage == g_killAt) ::raise(SIGKILL);
}

// Saves `text` over `path` in a child process that is killed at `stage` of
// the write in place; true when it was killed there.
inline bool SaveKilledAt(const std::string& path, const std::string& text, InPlaceStage stage) {
  g_killAt = stage;
  const pid_t child = ::fork();
  if (child == 0) {
    SetInPlaceStageHook(KillAtStage);
    ReplaceFileContents(path, text);
    ::_exit(0);
  }
  int status = 0;
  WaitForChild(child, &status);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace kalorvisto::testing
