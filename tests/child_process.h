#pragma once

// Waiting for a child process of a test, always with a bound: a child that
// hangs (or waits for a signal the test run ignores) fails its test instead
// of keeping the whole run waiting.

#include <poll.h>
#include <sys/wait.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <string>

constexpr int kChildSecondsLimit = 120;

namespace child_process_detail {
inline void Nap() {
  const timespec ten{0, 10 * 1000 * 1000};
  ::nanosleep(&ten, nullptr);
}
}  // namespace child_process_detail

// Reaps the child once it has ended, setting *status: true. A child that
// has not ended within the bound is killed, reaped and false is given.
inline bool WaitForChild(pid_t child, int* status = nullptr, int seconds = kChildSecondsLimit) {
  int local = 0;
  int* into = status != nullptr ? status : &local;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    const pid_t got = ::waitpid(child, into, WNOHANG);
    if (got == child) return true;
    if (got < 0) return false;
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, into, 0);  // SIGKILL ends any child at once
      return false;
    }
    child_process_detail::Nap();
  }
}

// Waits until the child has ended, without reaping it: it stays a zombie
// until WaitForChild. False when it did not end within the bound.
inline bool WaitUntilEnded(pid_t child, int seconds = kChildSecondsLimit) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
    if (info.si_pid == child) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    child_process_detail::Nap();
  }
}

// Reads from `fd` until a line has come whole, the writer closed it or the
// bound has passed; the line without its end, or empty.
inline std::string ReadLineFrom(int fd, int seconds = kChildSecondsLimit) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::string got;
  while (got.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  const std::size_t line = got.find('\n');
  return line == std::string::npos ? std::string() : got.substr(0, line);
}
