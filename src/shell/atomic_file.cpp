#include "shell/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace kalorvisto {
namespace {

bool IsDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

// Writes all of data at the file offset; errno tells why it stopped.
bool WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The file a path stands for: symbolic links are followed, also to a name
// that does not exist yet, so that the save replaces (or creates) the file
// and keeps the link.
std::string TargetOf(const std::string& path) {
  std::string p = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0) return p;
    std::string link(buf.data(), static_cast<std::size_t>(n));
    if (link[0] == '/') {
      p = link;
    } else {
      const std::size_t slash = p.rfind('/');
      p = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + link;
    }
  }
  return p;
}

// Makes a finished rename survive a crash of the system.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Removes the temporary files of earlier saves of the same file that were
// killed before they could rename or remove them. A save at work holds a
// lock on its temporary file, so only abandoned ones can be locked here.
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string full = folder + "/" + name;
    const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(full.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

// The old way of saving, for a folder in which no new file may be made:
// the file itself is rewritten. Room for the whole text is claimed first, so
// that a full disk is found before the old contents are touched.
FileWriteResult OverwriteInPlace(const std::string& target, std::string_view contents) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return IsDiskFull(errno) ? FileWriteResult::DiskFull : FileWriteResult::CannotCreate;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FileWriteResult::NotRegularFile;
  }
  if (!contents.empty() &&
      ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(contents.size())) != 0 && IsDiskFull(errno)) {
    ::close(fd);
    return FileWriteResult::DiskFull;
  }
  bool ok = WriteAll(fd, contents) && ::ftruncate(fd, static_cast<off_t>(contents.size())) == 0 &&
            ::fsync(fd) == 0;
  const int error = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok) return FileWriteResult::Ok;
  return IsDiskFull(error) ? FileWriteResult::DiskFull : FileWriteResult::WriteFailed;
}

}  // namespace

std::string TemporarySavePrefix(const std::string& baseName) { return "." + baseName + ".kalorvisto-save-"; }

FileWriteResult ReplaceFileContents(const std::string& path, std::string_view contents) {
  const std::string target = TargetOf(path);
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return FileWriteResult::NotRegularFile;

  const std::size_t slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : target.substr(0, slash));
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string prefix = TemporarySavePrefix(base);
  RemoveStaleTemporaries(folder, prefix);

  std::string tmpl = folder + "/" + prefix + "XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (IsDiskFull(error)) return FileWriteResult::DiskFull;
    if (exists && (error == EACCES || error == EPERM)) return OverwriteInPlace(target, contents);
    return FileWriteResult::CannotCreate;
  }
  const std::string tmpName(name.data());
  // Held until the rename: the next save must not take this file for stale.
  ::flock(fd, LOCK_EX);

  // The new file gets the old file's permissions, or the ordinary ones.
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) {
    // The file keeps the private mode of a temporary file; it is still written.
  }
  bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
  int error = errno;
  if (ok && ::rename(tmpName.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  ::close(fd);
  if (!ok) {
    ::unlink(tmpName.c_str());
    return IsDiskFull(error) ? FileWriteResult::DiskFull : FileWriteResult::WriteFailed;
  }
  SyncFolder(folder);
  return FileWriteResult::Ok;
}

FileReadResult ReadWholeFile(const std::string& path, std::string& contents, std::size_t maxBytes) {
  contents.clear();
  // Looked at before it is opened: opening a pipe or a device for reading
  // can wait for ever.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FileReadResult::CannotOpen;
  // Without waiting, should the name have been replaced by a pipe meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FileReadResult::CannotOpen;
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
