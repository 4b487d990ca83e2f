#include "platform/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <utility>

namespace kalorvisto {
namespace {

constexpr const char* kPrefix = "kalorvisto-";
constexpr std::size_t kRandomLength = 6;

// ---- the folders this process holds, for the end on a signal ---------------
//
// A handler of SIGTERM may do only what is safe in a signal handler: the
// table is fixed in size, and an entry is filled in before its folder
// descriptor is published.
struct HeldEntry {
  std::atomic<int> fd{-1};  // -1 free, -2 being filled in
  pid_t owner = 0;          // a forked child does not remove its parent's folders
  char name[PATH_MAX] = {};
};
constexpr int kMaxHeld = 32;
HeldEntry g_held[kMaxHeld];

void Register(int fd, const std::string& name) {
  if (name.size() >= PATH_MAX) return;
  for (HeldEntry& e : g_held) {
    int expected = -1;
    if (!e.fd.compare_exchange_strong(expected, -2)) continue;
    e.owner = ::getpid();
    std::memcpy(e.name, name.c_str(), name.size() + 1);
    e.fd.store(fd);
    return;
  }
}

void Unregister(int fd) {
  for (HeldEntry& e : g_held) {
    int expected = fd;
    if (e.fd.compare_exchange_strong(expected, -1)) return;
  }
}

// Removes the files of the folder open as `fd` with system calls alone (the
// run folders hold files, no folders).
void RemoveFilesOnSignal(int fd) {
  alignas(8) static char buffer[8192];
  for (int round = 0; round < 64; ++round) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return;
    bool removed = false;
    for (;;) {
      const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        const auto* d = reinterpret_cast<const struct dirent64*>(buffer + at);
        at += d->d_reclen;
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        if (::unlinkat(fd, name, 0) == 0) removed = true;
      }
    }
    if (!removed) return;
  }
}

void RemoveHeldOnSignal(int signal) {
  const int saved = errno;
  const pid_t self = ::getpid();
  for (HeldEntry& e : g_held) {
    const int fd = e.fd.load();
    if (fd < 0 || e.owner != self) continue;
    RemoveFilesOnSignal(fd);
    ::rmdir(e.name);
  }
  errno = saved;
  // The signal's own end follows, as without this handler.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void InstallSignalRemoval() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal : {SIGTERM, SIGHUP}) {
      struct sigaction old {};
      if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = RemoveHeldOnSignal;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal, &action, nullptr);
    }
  });
}

// ---- removing a folder's contents ---------------------------------------------

// Removes what the folder open as `fd` holds; a link is removed, never
// followed.
void RemoveContents(int fd, int depth = 0) {
  const int listFd = ::dup(fd);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return;
  }
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    struct stat st {};
    if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (depth < 16) {
        const int sub = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0) {
          RemoveContents(sub, depth + 1);
          ::close(sub);
        }
      }
      ::unlinkat(fd, name, AT_REMOVEDIR);
    } else {
      ::unlinkat(fd, name, 0);
    }
  }
  ::closedir(dir);
}

bool SameFile(const struct stat& a, unsigned long long device, unsigned long long inode) {
  return a.st_dev == device && a.st_ino == inode;
}

// A name the user cannot have chosen before: six letters and digits.
std::string RandomPart() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mutex mutex;
  static std::mt19937_64 engine{std::random_device{}()};
  const std::lock_guard<std::mutex> lock(mutex);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
  std::string s;
  for (std::size_t k = 0; k < kRandomLength; ++k) s += kChars[pick(engine)];
  return s;
}

// The process number in a run folder's name "kalorvisto-<pid>-<purpose>-XXXXXX",
// or 0 when the name is no such folder's.
pid_t PidOfRunFolderName(const std::string& name) {
  const std::size_t prefix = std::strlen(kPrefix);
  if (name.compare(0, prefix, kPrefix) != 0) return 0;
  std::size_t at = prefix;
  long long pid = 0;
  while (at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < (1LL << 31)) pid = pid * 10 + (name[at++] - '0');
  if (at == prefix || at >= name.size() || name[at] != '-' || pid <= 0 || pid >= (1LL << 31)) return 0;
  const std::size_t purpose = ++at;
  while (at < name.size() && name[at] >= 'a' && name[at] <= 'z') ++at;
  if (at == purpose || at >= name.size() || name[at] != '-') return 0;
  if (name.size() - at - 1 != kRandomLength) return 0;
  for (std::size_t k = at + 1; k < name.size(); ++k) {
    const char c = name[k];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return 0;
  }
  return static_cast<pid_t>(pid);
}

bool ProcessLives(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string TemporaryFolder() {
  const char* env = std::getenv("TMPDIR");
  std::string folder = env != nullptr && *env != '\0' ? env : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

RunFolder::RunFolder(std::string purpose) : purpose_(std::move(purpose)) {}

RunFolder::~RunFolder() { Remove(); }

bool RunFolder::Make() {
  if (fd_ >= 0) {
    // Removed (or, where it is reached by its name, replaced) behind the
    // program's back: whatever has its name now is not this folder, and is
    // neither used nor removed. A forked child makes folders of its own and
    // leaves its parent's alone.
    struct stat st {};
    if (owner_ == ::getpid() && ::fstat(fd_, &st) == 0 && st.st_nlink > 0 && !PathOf(std::string()).empty())
      return true;
    Drop();
  }
  fault_ = RunFolderFault::None;
  tried_ = TemporaryFolder();
  struct stat st {};
  if (::stat(tried_.c_str(), &st) != 0) {
    fault_ = errno == ENOENT ? RunFolderFault::TemporaryFolderMissing
             : errno == ENOTDIR ? RunFolderFault::TemporaryFolderNotFolder
                                : RunFolderFault::TemporaryFolderRefused;
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    fault_ = RunFolderFault::TemporaryFolderNotFolder;
    return false;
  }
  const int parent = ::open(tried_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) {
    fault_ = RunFolderFault::TemporaryFolderRefused;
    return false;
  }
  const std::string stem = std::string(kPrefix) + std::to_string(::getpid()) + "-" + purpose_ + "-";
  std::string entry;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    entry = stem + RandomPart();
    if (::mkdirat(parent, entry.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      break;
    }
    fd = ::openat(parent, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat made {};
    // Only a folder of the user's that nobody else may enter is used; one
    // that is not (swapped at once) is left where it is.
    if (fd >= 0 && (::fstat(fd, &made) != 0 || made.st_uid != ::geteuid() || (made.st_mode & 077) != 0)) {
      ::close(fd);
      fd = -1;
      break;
    }
    if (fd >= 0) {
      device_ = made.st_dev;
      inode_ = made.st_ino;
    }
  }
  ::close(parent);
  if (fd < 0) {
    fault_ = RunFolderFault::TemporaryFolderRefused;
    return false;
  }
  // Held for as long as this run holds the folder: a later run's clean-up
  // passes over it.
  ::flock(fd, LOCK_EX | LOCK_NB);
  fd_ = fd;
  owner_ = ::getpid();
  name_ = (tried_ == "/" ? std::string() : tried_) + "/" + entry;
  // The system's own name of the open folder reaches the folder itself,
  // whatever becomes of its name; without it, the name is checked at each
  // use.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  struct stat through {};
  reach_ = ::stat(self.c_str(), &through) == 0 && SameFile(through, device_, inode_) ? self : std::string();
  Register(fd, name_);
  InstallSignalRemoval();
  return true;
}

std::string RunFolder::PathOf(const std::string& name) const {
  if (fd_ < 0) return {};
  if (!reach_.empty()) return reach_ + "/" + name;
  // The name must still stand for this very folder, not for a link or a
  // folder put in its place.
  struct stat st {};
  if (::lstat(name_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !SameFile(st, device_, inode_)) return {};
  return name_ + "/" + name;
}

bool RunFolder::Holds(const std::string& path) const {
  if (fd_ < 0) return false;
  auto within = [&path](const std::string& prefix) {
    return !prefix.empty() && path.size() > prefix.size() + 1 && path.compare(0, prefix.size(), prefix) == 0 &&
           path[prefix.size()] == '/';
  };
  return within(reach_) || within(name_);
}

std::string RunFolder::ShownName(const std::string& path) const {
  const bool reached = !reach_.empty() && path.size() > reach_.size() && path.compare(0, reach_.size(), reach_) == 0 &&
                       path[reach_.size()] == '/';
  return reached ? name_ + path.substr(reach_.size()) : path;
}

void RunFolder::Remove() {
  if (fd_ < 0) return;
  // A forked child leaves its parent's folders alone.
  if (owner_ == ::getpid()) {
    RemoveContents(fd_);
    struct stat st {};
    // The name is removed only while it is still this folder's.
    if (::lstat(name_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && SameFile(st, device_, inode_))
      ::rmdir(name_.c_str());
  }
  Drop();
}

void RunFolder::Drop() {
  if (fd_ < 0) return;
  Unregister(fd_);
  ::close(fd_);
  fd_ = -1;
  name_.clear();
  reach_.clear();
}

void RemoveFoldersOfEndedRuns() {
  const std::string folder = TemporaryFolder();
  const int parent = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  const int listFd = ::dup(parent);
  DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (dir == nullptr) {
    if (listFd >= 0) ::close(listFd);
    ::close(parent);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const pid_t pid = PidOfRunFolderName(name);
    if (pid == 0 || pid == ::getpid() || ProcessLives(pid)) continue;
    struct stat st {};
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    if (::fstat(fd, &held) == 0 && SameFile(held, st.st_dev, st.st_ino) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      RemoveContents(fd);
      ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
    }
    ::close(fd);
  }
  ::closedir(dir);
  ::close(parent);
}

}  // namespace kalorvisto
