#include "shell/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kalorvisto {
namespace {

bool WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The file a path stands for: a symbolic link is followed so that the
// rename replaces the file, not the link.
std::string TargetOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real) {
      std::string r(real);
      std::free(real);
      return r;
    }
  }
  return path;
}

}  // namespace

FileWriteResult ReplaceFileContents(const std::string& path, std::string_view contents) {
  const std::string target = TargetOf(path);
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string tmpl = (slash == std::string::npos ? std::string() : folder) + "." + base + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return FileWriteResult::CannotCreate;
  const std::string tmpName(name.data());

  // The new file gets the old file's permissions, or the ordinary ones.
  mode_t mode;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  if (::fchmod(fd, mode) != 0) {
    // The file keeps the private mode of a temporary file; it is still written.
  }
  bool ok = WriteAll(fd, contents);
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(tmpName.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(tmpName.c_str());
    return FileWriteResult::WriteFailed;
  }
  return FileWriteResult::Ok;
}

FileReadResult ReadWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes) {
  contents.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileReadResult::CannotOpen;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FileReadResult::CannotOpen;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return FileReadResult::TooLarge;
  }
  contents.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return FileReadResult::ReadFailed;
    }
    if (n == 0) break;
    if (contents.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return FileReadResult::TooLarge;
    }
    contents.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return FileReadResult::Ok;
}

}  // namespace kalorvisto
