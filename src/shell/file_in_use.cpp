#include "shell/file_in_use.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalorvisto {

bool FileInUse(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return false;  // does not exist
  // A folder, a pipe or a device is never written as a data file; opening
  // one could wait for ever or have effects of its own.
  if (!S_ISREG(st.st_mode)) return true;
  // A file without any write permission is read-only, also for a user whom
  // the system would let write it anyway.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  const int fd = ::open(fileName.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;
  bool inUse = false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    inUse = true;
  } else {
    ::flock(fd, LOCK_UN);
  }
  ::close(fd);
  return inUse;
}

}  // namespace kalorvisto
