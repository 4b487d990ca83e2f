#pragma once
// Runs a test body in a child process in which chosen system calls fail, as
// on a file system that refuses them or on a full disk.
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <vector>
#include "child_process.h"

namespace kalorvisto::testing {

// From now on, in this process, the system calls `calls` fail with `error`;
// `argument` (0-5), when given, narrows them to the calls whose argument of
// that place has (in its low 32 bits) `value`. False when the filter cannot
// be installed.
inline bool FailCallsFromNow(std::initializer_list<int> calls, int error, int argument = -1, unsigned value = 0) {
  std::vector<sock_filter> filter;
  for (int nr : calls) {
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    if (argument < 0) {
      filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(nr), 0, 1));
    } else {
      filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(nr), 0, 3));
      filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                                static_cast<unsigned>(offsetof(seccomp_data, args) + 8 * argument)));
      filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, 0, 1));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The system calls `calls` fail with `error` (narrowed as by
// FailCallsFromNow) in a child process that runs body. Gives the body's exit
// code, or -1 when the filter cannot be installed (or the child did not
// exit).
inline int WithFailingCalls(std::initializer_list<int> calls, int error, const std::function<int()>& body,
                            int argument = -1, unsigned value = 0) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!FailCallsFromNow(calls, error, argument, value)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  WaitForChild(child, &status);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 100) return -1;
  return WEXITSTATUS(status);
}

}  // namespace kalorvisto::testing
