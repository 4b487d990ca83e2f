#include "shell/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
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
// and keeps the link. `loop` tells of links that never end in a file.
std::string TargetOf(const std::string& path, bool& loop) {
  loop = false;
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
  loop = true;
  return p;
}

// Makes a finished rename survive a crash of the system.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

constexpr std::string_view kTemporaryMark = ".kalorvisto-save-";
constexpr std::size_t kTemplateLength = 6;  // the XXXXXX of mkostemp

// ".<name>.kalorvisto-save-" and six more characters.
bool IsSaveTemporaryName(const std::string& name) {
  if (name.size() < 1 + 1 + kTemporaryMark.size() + kTemplateLength || name[0] != '.') return false;
  const std::size_t mark = name.size() - kTemplateLength - kTemporaryMark.size();
  return name.compare(mark, kTemporaryMark.size(), kTemporaryMark) == 0;
}

long long ModifiedNs(const struct stat& st) {
  return static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
}

}  // namespace

void RemoveStaleSaveTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsSaveTemporaryName(name)) continue;
    const std::string full = folder + "/" + name;
    const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(full.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

FileStamp StampOfFile(const std::string& path) {
  FileStamp s;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modifiedNs = ModifiedNs(st);
  return s;
}

// ---- PendingFile ----------------------------------------------------------

PendingFile::~PendingFile() { Abandon(); }

void PendingFile::Abandon() {
  if (fd_ >= 0) {
    ::unlink(tmpName_.c_str());
    ::close(fd_);
  }
  fd_ = -1;
  tmpName_.clear();
  inPlace_.clear();
  inPlace_.shrink_to_fit();
  active_ = false;
  ownerInPlace_ = false;
  appendError_ = 0;
}

FileWriteResult PendingFile::Begin(const std::string& path, FileWriteProblem* problem) {
  Abandon();
  if (problem) *problem = FileWriteProblem::None;
  path_ = path;
  bool loop = false;
  target_ = TargetOf(path, loop);
  struct stat st {};
  existed_ = ::stat(target_.c_str(), &st) == 0;
  if (loop || (!existed_ && errno == ELOOP)) {
    if (problem) *problem = FileWriteProblem::LinkLoop;
    return FileWriteResult::NotRegularFile;
  }
  if (existed_ && !S_ISREG(st.st_mode)) return FileWriteResult::NotRegularFile;
  if (existed_) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
    size_ = st.st_size;
    modifiedNs_ = ModifiedNs(st);
    mode_ = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_ = 0666 & ~mask;
  }

  folder_ = FolderOfPath(target_);
  const std::size_t slash = target_.rfind('/');
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  RemoveStaleSaveTemporaries(folder_);

  // Every name of a file with hard links must see the new text: it is
  // written into the file itself.
  bool inPlace = existed_ && st.st_nlink > 1;
  if (!inPlace) {
    std::string tmpl = folder_ + "/" + TemporarySavePrefix(base) + "XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
      const int error = errno;
      if (IsDiskFull(error)) return FileWriteResult::DiskFull;
      if (!existed_ || (error != EACCES && error != EPERM && error != EROFS)) return FileWriteResult::CannotCreate;
      // The folder lets no new file be made; the file itself may still be
      // writable.
      inPlace = true;
    } else {
      tmpName_ = name.data();
      // Held until the rename: the next save must not take this file for stale.
      ::flock(fd_, LOCK_EX);
      // The new file belongs to whom the old one belonged. Who may not give
      // it away writes the old file in place, which keeps owner and group.
      if (existed_ && ::fchown(fd_, st.st_uid, st.st_gid) != 0) {
        ::unlink(tmpName_.c_str());
        ::close(fd_);
        fd_ = -1;
        tmpName_.clear();
        inPlace = true;
        ownerInPlace_ = true;
      }
    }
  }
  active_ = true;
  return FileWriteResult::Ok;
}

bool PendingFile::Append(std::string_view data) {
  if (!active_) {
    errno = EBADF;
    return false;
  }
  if (appendError_ != 0) {
    errno = appendError_;
    return false;
  }
  if (fd_ < 0) {
    try {
      inPlace_.append(data);
    } catch (const std::bad_alloc&) {
      appendError_ = ENOMEM;
      errno = ENOMEM;
      return false;
    }
    return true;
  }
  if (!WriteAll(fd_, data)) {
    appendError_ = errno == 0 ? EIO : errno;
    return false;
  }
  return true;
}

FileWriteResult PendingFile::Commit(FileWriteProblem* problem) {
  if (problem) *problem = FileWriteProblem::None;
  if (!active_) return FileWriteResult::WriteFailed;
  auto fail = [&](FileWriteResult r, FileWriteProblem why = FileWriteProblem::None) {
    if (problem) *problem = why;
    Abandon();
    return r;
  };
  auto failOn = [&](int error) {
    return fail(IsDiskFull(error) ? FileWriteResult::DiskFull : FileWriteResult::WriteFailed);
  };
  // Another program's change of the file since Begin is not written over.
  auto changedMeanwhile = [&](const struct stat* now) {
    if (now == nullptr) return existed_;
    if (!existed_) return true;
    return now->st_dev != device_ || now->st_ino != inode_ || now->st_size != size_ || ModifiedNs(*now) != modifiedNs_;
  };
  if (appendError_ != 0) return failOn(appendError_);

  if (fd_ >= 0) {
    if (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0)
      return fail(FileWriteResult::WriteFailed, FileWriteProblem::PermissionsNotKept);
    if (::fsync(fd_) != 0) return failOn(errno);
    struct stat now {};
    const bool exists = ::stat(target_.c_str(), &now) == 0;
    if (changedMeanwhile(exists ? &now : nullptr))
      return fail(FileWriteResult::WriteFailed, FileWriteProblem::ChangedMeanwhile);
    if (::rename(tmpName_.c_str(), target_.c_str()) != 0) return failOn(errno);
    ::close(fd_);
    fd_ = -1;
    tmpName_.clear();
    active_ = false;
    SyncFolder(folder_);
    return FileWriteResult::Ok;
  }

  // In place. Room for the whole text is claimed first, so that a full disk
  // is found before the old contents are touched. The name was a file, not
  // a link, when the save began: a link put there since is not followed,
  // and the file opened must be the one found then.
  const int fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (IsDiskFull(error)) return fail(FileWriteResult::DiskFull);
    return fail(FileWriteResult::CannotCreate,
                ownerInPlace_ ? FileWriteProblem::OwnerNotKept : FileWriteProblem::None);
  }
  struct stat now {};
  if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
    ::close(fd);
    return fail(FileWriteResult::NotRegularFile);
  }
  if (changedMeanwhile(&now)) {
    ::close(fd);
    return fail(FileWriteResult::WriteFailed, FileWriteProblem::ChangedMeanwhile);
  }
  const std::string_view contents = inPlace_;
  if (!contents.empty() &&
      ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(contents.size())) != 0 && IsDiskFull(errno)) {
    ::close(fd);
    return fail(FileWriteResult::DiskFull);
  }
  bool ok = WriteAll(fd, contents) && ::ftruncate(fd, static_cast<off_t>(contents.size())) == 0 &&
            ::fsync(fd) == 0;
  const int error = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok) return failOn(error);
  Abandon();
  return FileWriteResult::Ok;
}

std::string TemporarySavePrefix(const std::string& baseName) { return "." + baseName + ".kalorvisto-save-"; }

FileWriteResult ReplaceFileContents(const std::string& path, std::string_view contents,
                                    FileWriteProblem* problem) {
  PendingFile file;
  const FileWriteResult begun = file.Begin(path, problem);
  if (begun != FileWriteResult::Ok) return begun;
  if (!file.Append(contents)) {
    const int error = errno;
    file.Abandon();
    return IsDiskFull(error) ? FileWriteResult::DiskFull : FileWriteResult::WriteFailed;
  }
  return file.Commit(problem);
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
